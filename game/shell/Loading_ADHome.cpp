/*
 * Fills a progress bar while an interstitial is requested, then opens the activity chosen by the
 * globals. init sets up the sprites and a one-shot timer; progressbar_fill_start then schedules
 * progress_done, which advances the bar and finally calls finish. The world and level are read in
 * finish and not at entry, so they must hold the wanted values when the bar is full.
 */
#include "shell/Loading_ADHome.h"

#include <cstdio>

#include "base/globals.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

constexpr float kFillStartDelay = 2.0f;
constexpr float kTickInterval = 0.1f;
// From an empty bar, 50 ticks of 2 % at 0.1 s take about 5 seconds; with the start delay the
// screen lasts about 7.
constexpr float kStep = 2.0f;
constexpr float kRateUsAbove = 50.0f;
constexpr engine::Vec2 kIconFrameAt{882.0f, 222.0f};

engine::Label* addHiddenLabel(engine::Node* layer, const char* text, float size, engine::Vec2 at) {
  engine::Label* label = engine::Label::createWithTTF(text, "Candy Beans.otf", size);
  label->setTextColor(engine::Color4B::WHITE);
  label->setPosition(at);
  label->setVisible(false);
  layer->addChild(label, 0);
  return label;
}

// Where a player goes when no activity is routed for the pair: the world's level screen (or the
// world map), rather than a full bar that never leaves.
void leaveForWorldScreen(int world, int level) {
  engine::log("loading screen: nothing to open for world %d level %d; back to the world's screen",
              world, level);
  engine::Director::instance().replaceScene(routes::createWorldScreen(world));
}

}  // namespace

engine::Scene* Loading_ADHome::createScene() { return common::makeScene<Loading_ADHome>(); }

Loading_ADHome* Loading_ADHome::create() { return engine::createAutoreleased<Loading_ADHome>(); }

bool Loading_ADHome::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();
  Velmora::hideBannerAds();
  Velmora::showInterstitialAds();

  background_ = common::addSprite(this, "Loading_Screen_Bg.png", {512.0f, 384.0f});
  // Starts a full 1024 units left of its resting place, waits a second and springs in. The bar
  // itself is in place from the start but empty.
  barFrame_ = common::addSprite(this, "Progress_L_2.png", {-512.0f, 149.0f});
  barFrame_->runAction(
      sequence(delay(1.0f), easeElasticInOut(moveTo(0.5f, {512.0f, 149.0f}), 0.3f)));

  bar_ = common::addFillBar(this, "Progress_L_1.png", {0.0f, 1.0f}, {512.0f, 150.0f});

  moreGames_ = common::addSprite(this, "More_Games.png", {1200.0f, 540.0f});
  moreGames_->runAction(easeBackOut(moveTo(0.2f, {879.0f, 540.0f})));
  rateUs_ = common::addSprite(this, "Rate_Us_Button.png", {1200.0f, 390.0f});
  percentLabel_ = addHiddenLabel(this, "0%", 40, {704.000061f, 82.800163f});
  loadingLabel_ = addHiddenLabel(this, "Loading....", 50, {534.535217f, 86.400169f});
  title_ = common::addSprite(this, "LoadAd_Title_L.png", {599.587402f, 254.578552f}, -1);

  // This screen places the frame without the activities' banner test.
  common::placeIconAdCorner(this, shell::screenIconAd("Velvetpaw_Frame.png", kIconFrameAt, 100, kIconFrameAt));

  scheduleOnce(ENGINE_SEL(Loading_ADHome::progressbar_fill_start), kFillStartDelay);
  video_ = shell::addVideoButton(this, {105.0f, 391.0f});

  common::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  return true;
}

// Runs once, after the start delay. The repeating tick is scheduled here and not in init, so the
// bar stays at 0 until the label appears.
void Loading_ADHome::progressbar_fill_start(float) {
  loadingLabel_->setVisible(true);
  schedule(ENGINE_SEL(Loading_ADHome::progress_done), kTickInterval);
}

// Called on every tick, so three conditions hold it back: the bar past 50 %, the prompt armed
// through RateUsManage, and no earlier request on this screen. With steps of 2 the tick that reads
// 50 does nothing and the one that reads 52 asks.
void Loading_ADHome::askRateUsOnce(float percent) {
  if (percent <= kRateUsAbove || !RateUsManage || rateAsked_) return;
  rateAsked_ = true;
  AdSponsor::RateGame();
}

void Loading_ADHome::progress_done(float) {
  // The value before this tick's step. The tick that reads 98 sets 100 and shows it; the next one
  // reads 100 and finishes, so the full bar stays visible for one interval.
  const float percent = bar_->getPercentage();
  askRateUsOnce(percent);
  if (percent < 100.0f) {
    percentLabel_->setVisible(true);
    bar_->setPercentage(percent + kStep);
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", double(bar_->getPercentage()));
    percentLabel_->setString(text);
    return;
  }
  finish();
}

void Loading_ADHome::finish() {
  percentLabel_->setVisible(false);
  loadingLabel_->setVisible(false);
  // Without this the tick would find the bar full again and call finish repeatedly until the scene
  // is gone.
  unschedule(ENGINE_SEL(Loading_ADHome::progress_done));
  Velmora::showBannerAdsTop();
  Velmora::hideRectangleBanner();
  const int world = Which_Game;
  // levelVariable can return null for a world without a level number; level 0 then goes into the
  // route lookup.
  const int* levelVar = routes::levelVariable(world);
  const int level = levelVar ? *levelVar : 0;
  // The route is looked up before it is opened, so a pair without one falls back to the world's
  // screen and the player is not left at a full bar.
  if (routes::findRoute(world, level, true) != nullptr) routes::openActivity(world, level, true);
  else leaveForWorldScreen(world, level);
}

bool Loading_ADHome::onTouchBegan(engine::Vec2 at) {
  if (common::hits(moreGames_, at)) {
    shell::openMoreApps("button_sound.mp3");
  }
  if (common::hits(rateUs_, at)) common::playOnce("button_sound.mp3");
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
  }
  return true;
}
