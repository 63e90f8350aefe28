/*
 * Shows the go-home pop-up over an activity and ends the pause once it is answered.
 * openGoHomePopUp does the pausing and adds the layer, while the answer handlers do the resuming,
 * so a change to one side needs its match on the other. init raises open_check, which blocks a
 * second pop-up, and close() lowers it for both Yes and No. The member open_ tells onExit whether
 * the pop-up was still unanswered when its scene went away.
 */
#include "shell/Exit_PopUp_Ad_ViewHome.h"

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/Velmora.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/widgets.h"
#include "common/Listeners.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

constexpr const char* kSound = "button_sound.mp3";
// Lowest banner height at which the icon ad may return: at 20 it is hidden, at 21 it can show.
constexpr int kLowestBannerForIcon = 21;
constexpr float kYesResetDelay = 1.0f;
constexpr float kNoResetDelay = 0.5f;
constexpr engine::Vec2 kClosedButtonsAt{10000.0f, 10000.0f};  // once No closes it, out of every touch

using Pressed = void (Exit_PopUp_Ad_ViewHome::*)();

struct PopUpButton {
  const char* image;
  engine::Vec2 at;
};

constexpr PopUpButton kButtons[] = {
    {"trans-bg.png", {512.0f, 384.0f}},              // backdrop: keeps touches from the scene below
    {"Exit_Popup_Box_Panal.png", {512.0f, 130.0f}},  // panel
    {"Exit_Popup_Yes.png", {900.0f, 600.0f}},
    {"Exit_Popup_No.png", {900.0f, 450.0f}},
    {"More_Games.png", {900.0f, 300.0f}},
};
// Positions in kButtons, and so in buttons_ too. An image inserted ahead of Yes shifts all three,
// and another row also needs a larger buttons_ and loop bound in init.
constexpr int kYes = 2, kNo = 3, kMore = 4;

}  // namespace

Exit_PopUp_Ad_ViewHome* Exit_PopUp_Ad_ViewHome::create() {
  return engine::createAutoreleased<Exit_PopUp_Ad_ViewHome>();
}

engine::Button* Exit_PopUp_Ad_ViewHome::addButton(const char* image, engine::Vec2 at) {
  engine::Button* button = engine::Button::create(image, image);
  button->setPosition(at);
  addChild(button, 0);
  return button;
}

bool Exit_PopUp_Ad_ViewHome::init() {
  if (!Layer::init()) return false;
  // Raised here and not in the opener, so a pop-up made directly through create() blocks
  // openGoHomePopUp as well.
  open_check = 1;
  open_ = true;
  Velmora::hideIconAd();
  Velmora::hideBannerAds();
  Velmora::showRectangleBanner(Velmora::POSITION_4);

  for (int i = 0; i < 5; ++i) buttons_[i] = addButton(kButtons[i].image, kButtons[i].at);
  const auto onPress = [this](Pressed action) {
    return [this, action](engine::Ref*, engine::Button::TouchEventType type) {
      // The action runs as the finger goes down; the other touch events are ignored.
      if (type == engine::Button::TouchEventType::BEGAN) (this->*action)();
    };
  };
  buttons_[kYes]->addTouchEventListener(onPress(&Exit_PopUp_Ad_ViewHome::onYes));
  buttons_[kNo]->addTouchEventListener(onPress(&Exit_PopUp_Ad_ViewHome::onNo));
  buttons_[kMore]->addTouchEventListener(onPress(&Exit_PopUp_Ad_ViewHome::onMore));

  common::listenTouches(this, false, [](engine::Vec2) {});
  return true;
}

void Exit_PopUp_Ad_ViewHome::onYes() {
  common::playOnce(kSound);
  close();
  // Stopping comes before resumeAll below, so the activity's paused sounds do not start again on
  // the way to the map.
  engine::AudioEngine::stopAll();
  engine::Director::instance().resume();
  Velmora::showBannerAdsTop();
  Velmora::hideRectangleBanner();
  Velmora::showInterstitialAds();
  engine::AudioEngine::resumeAll();
  shell::goToWorldMap();
  scheduleOnce(ENGINE_SEL(Exit_PopUp_Ad_ViewHome::level_varigale_manage), kYesResetDelay);
}

void Exit_PopUp_Ad_ViewHome::onNo() {
  common::playOnce(kSound);
  close();
  engine::AudioEngine::resumeAll();
  engine::Director::instance().resume();
  Velmora::showBannerAdsTop();
  Velmora::hideRectangleBanner();
  placeIconAdAfterClose();
  // The layer stays in the scene, where its timer still has to run, so the images are moved away
  // instead. The backdrop must go with them, or it would keep blocking touches.
  for (engine::Button* button : buttons_) button->setPosition(kClosedButtonsAt);
  scheduleOnce(ENGINE_SEL(Exit_PopUp_Ad_ViewHome::level_varigale_manage), kNoResetDelay);
}

// Clearing open_ matters after No, because the closed layer leaves only later: onExit would
// otherwise lower open_check and resume the sounds while a newer pop-up may be holding both.
void Exit_PopUp_Ad_ViewHome::close() {
  open_ = false;
  open_check = 0;
  level_check_var = 1;
}

// A pop-up taken away with its scene while open (a scene that replaces itself under it) would
// leave open_check set, so home and back would never answer again, and the sounds it paused would
// stay paused.
void Exit_PopUp_Ad_ViewHome::onExit() {
  if (open_) {
    open_ = false;
    open_check = 0;
    engine::AudioEngine::resumeAll();
  }
  Layer::onExit();
}

// Does not call close(), so the pop-up still waits for Yes or No afterwards.
void Exit_PopUp_Ad_ViewHome::onMore() {
  common::playOnce(kSound);
  Velmora::showMoreApps();
}

// The icon ad goes back where the banner squeeze has moved its frame.
void Exit_PopUp_Ad_ViewHome::placeIconAdAfterClose() {
  if (!Velmora::isIconADLoaded() || Velmora::getBannerHeight() < kLowestBannerForIcon) {
    Velmora::hideIconAd();
    // With x at zero, the test below keeps the icon hidden on later closes until a new position is
    // stored.
    StoreiconadX = StoreiconadY = 0.0f;
    return;
  }
  if (StoreiconadX > 0.0f) {
    // The lowered y is not written back to StoreiconadY, so repeated closes do not add up.
    const float y = bannerLoweredY(StoreiconadY, Velmora::getBannerHeight());
    Velmora::showIconAd(StoreiconadX, y, 100.0f, 100.0f);
  } else {
    Velmora::hideIconAd();
  }
}

void Exit_PopUp_Ad_ViewHome::level_varigale_manage(float) { level_check_var = 0; }

Exit_PopUp_Ad_ViewHome* openGoHomePopUp(engine::Node* layer, int z, bool pauseDirector,
                                        const char* soundAfterPause) {
  // Tested before anything is paused, so a repeated press changes nothing.
  if (open_check != 0) return nullptr;
  engine::AudioEngine::pauseAll();
  if (pauseDirector) engine::Director::instance().pause();
  // Started after pauseAll, which would otherwise pause this sound with the rest.
  if (soundAfterPause) engine::AudioEngine::play2d(soundAfterPause);
  Exit_PopUp_Ad_ViewHome* popUp = Exit_PopUp_Ad_ViewHome::create();
  if (popUp != nullptr) layer->addChild(popUp, z);
  return popUp;
}
