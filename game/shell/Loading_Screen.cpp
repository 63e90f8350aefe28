/*
 * Plays the title's entrance, then counts a bar up to the world map. The title's action sequence
 * ends in startFilling, which schedules both the tick and a poll for an interstitial; the poll can
 * switch the tick to a faster rate. ticks_ decides when finish runs, and finish stops both timers,
 * updates the stored rating flag and leaves.
 */
#include "shell/Loading_Screen.h"

#include <cstdio>

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

// A full count of 100 ticks takes about 60 seconds at this rate and about 5 at the fast one.
constexpr float kSlowTick = 0.6f;
constexpr float kFastTick = 0.05f;
constexpr float kPollInterval = 1.0f;
constexpr int kFullTicks = 100;
constexpr engine::Vec2 kBarAt{512.0f, 265.200256f};
constexpr const char* kTap = "button_tap_new.mp3";

void playTap() { engine::SimpleAudio::playEffect(kTap, false, 1.0f, 0.0f, 1.0f); }

}  // namespace

engine::Scene* Loading_Screen::createScene() { return common::makeScene<Loading_Screen>(); }

Loading_Screen* Loading_Screen::create() { return engine::createAutoreleased<Loading_Screen>(); }

bool Loading_Screen::init() {
  if (!Layer::init()) return false;
  viewScale(this);

  common::addSprite(this, "Loding_Screen_Landscape_Bg.png", {512.0f, 384.0f});
  engine::Sprite* title =
      common::addSprite(this, "Loding_Screen_Title.png", {493.070435f, 480.000366f});
  // The last step starts the filling, 2.5 seconds in: a one-second wait and three scalings of half
  // a second. Taking the call out of the sequence would leave the bar empty for good.
  title->runAction(sequence(delay(1.0f), scaleTo(0.5f, 1.0f, 1.0f), scaleTo(0.5f, 0.0f, 1.0f),
                            scaleTo(0.5f, 1.0f, 1.0f), call([this] { startFilling(); })));

  engine::Sprite* frame =
      common::addSprite(this, "Loding_Screen_Progress_2.png", {-512.0f, kBarAt.y});
  frame->runAction(easeBackInOut(moveTo(0.5f, kBarAt)));

  bar_ = common::addFillBar(this, "Loding_Screen_Progress_1.png", {0.0f, 0.5f}, kBarAt);

  percentLabel_ =
      engine::Label::createWithTTF("0", "arial.ttf", 40, engine::Size(),
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
  percentLabel_->setTextColor(engine::Color4B::WHITE);
  percentLabel_->setPosition(508.394379f, 198.000244f);
  // Hidden by its scale until the first tick sets it to 1, so the starting text is not seen.
  percentLabel_->setScale(0.0f);
  addChild(percentLabel_, 0);

  play_ = common::addSprite(this, "play.png", {512.0f, -200.0f});
  moreGames_ = common::addSprite(this, "more-games.png", {1250.0f, 111.0f}, 0, 1.2f);

  common::listenKeyRelease(this, [] { engine::Director::instance().end(); });
  common::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  return true;
}

void Loading_Screen::startFilling() {
  schedule(ENGINE_SEL(Loading_Screen::progress_done), kSlowTick);
  schedule(ENGINE_SEL(Loading_Screen::AdLoad), kPollInterval);
}

// Once an interstitial is ready the poll removes itself, then the tick is taken off and scheduled
// anew at the fast interval. ticks_ and the bar keep their values: if this happens at 20 %, the
// other 80 ticks take about 4 seconds instead of 48.
void Loading_Screen::AdLoad(float) {
  if (!Velmora::isInterstitalADLoaded()) return;
  unschedule(ENGINE_SEL(Loading_Screen::AdLoad));
  unschedule(ENGINE_SEL(Loading_Screen::progress_done));
  schedule(ENGINE_SEL(Loading_Screen::progress_done), kFastTick);
}

void Loading_Screen::progress_done(float) {
  if (bar_->getPercentage() < 100.0f) bar_->setPercentage(bar_->getPercentage() + 1.0f);
  // Tick 100 raises the count to 100 and shows it; the call after that finds the limit reached and
  // finishes. The bar gains one per cent on the same ticks, so both arrive together.
  if (ticks_ >= kFullTicks) {
    finish();
    return;
  }
  percentLabel_->setScale(1.0f);
  ++ticks_;
  char text[16];
  std::snprintf(text, sizeof text, "%d %%", ticks_);
  percentLabel_->setString(text);
}

void Loading_Screen::finish() {
  // The poll is still scheduled here if no interstitial became ready during the fill.
  unschedule(ENGINE_SEL(Loading_Screen::AdLoad));
  unschedule(ENGINE_SEL(Loading_Screen::progress_done));
  percentLabel_->runAction(scaleTo(0.5f, 0.0f));
  percentLabel_->setVisible(false);
  AdSponsor::AppOpenMethod();
  engine::Store& store = engine::Store::instance();
  // A run that finds the flag unset only stores it and does not touch RateUsManage. A later run
  // that reads it as true arms the prompt, which Loading_ADHome tests while its bar fills.
  if (store.getBool("FirstTimeRateUs")) {
    RateUsManage = true;
  } else {
    store.setBool("FirstTimeRateUs", true);
    store.flush();  // kept for the next launch, which arms the prompt
  }
  shell::goToWorldMap();
}

void Loading_Screen::onTouchBegan(engine::Vec2 at) {
  if (common::hits(play_, at)) {
    playTap();
    shell::goToWorldMap();
    Velmora::ShowOverlayAD();
  }
  if (common::hits(moreGames_, at)) {
    playTap();
    Velmora::showMoreApps();
  }
}
