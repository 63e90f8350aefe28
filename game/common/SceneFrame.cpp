#include "common/SceneFrame.h"

#include "app/GameApplication.h"
#include "app/globals.h"
#include "bridges/Velmora.h"
#include "common/Effects.h"
#include "common/Mechanics.h"
#include "shell/Exit_PopUp_Ad_ViewHome.h"
#include "shell/Loading_ADHome.h"

namespace common {

void TopBar::build(engine::Node* layer, const TopBarLayout& layout) {
  buildHomeAndMore(layer, layout);
  buildNext(layer, layout);
}

void TopBar::buildHomeAndMore(engine::Node* layer, const TopBarLayout& layout) {
  clickBeforeMoreApps_ = layout.clickBeforeMoreApps;
  home_ = addSprite(layer, "Level_Screen_Button.png", layout.home, layout.z);
  more_ = addSprite(layer, "More_Games.png", layout.more, layout.z);
  pulseForever(more_);
}

void TopBar::buildNext(engine::Node* layer, const TopBarLayout& layout) {
  next_ = addSprite(layer, "Next_Button.png", layout.nextParked, layout.z);
  pulseForever(next_);
}

void TopBar::touch(engine::Node* layer, engine::Vec2 point, const NextLevel& next, int popUpZ) {
  if (hits(home_, point)) {
    openGoHome(layer, popUpZ);
    playOnce(kClickSound);
  }
  if (hits(more_, point)) {
    if (clickBeforeMoreApps_) playOnce(kClickSound);
    Velmora::showMoreApps();
    if (!clickBeforeMoreApps_) playOnce(kClickSound);
  }
  if (next_ && next_->isVisible() && hits(next_, point)) runNextLevelChain(next, next_);
}

void TopBar::placeNext(engine::Vec2 at) {
  if (next_) next_->setPosition(at);
}

void TopBar::bringNextIn(engine::Vec2 to, float wait, float seconds) {
  using namespace engine::actions;
  if (next_) next_->runAction(sequence(delay(wait), moveTo(seconds, to)));
}

bool openGoHome(engine::Node* layer, int z) {
  if (open_check != 0) return false;
  if (openGoHomePopUp(layer, z) != nullptr) return true;
  // Sounds and director are paused by now; without a pop-up nothing would ever resume them.
  engine::log("go-home pop-up could not be built");
  engine::Director::instance().resume();
  engine::AudioEngine::resumeAll();
  return false;
}

void runNextLevelChain(const NextLevel& next, engine::Node* nextButton) {
  if (next.levelVar) *next.levelVar = next.level;
  engine::AudioEngine::stopAll();
  playOnce(kClickSound);
  if (nextButton) nextButton->setVisible(false);
  engine::Director::instance().replaceScene(Loading_ADHome::createScene(),
                                            engine::Transition::fade(0.8f));
}

void startBannerSqueeze(engine::Node* layer) { viewScale(layer); }

engine::Sprite* placeIconAdCorner(engine::Node* layer) {
  if (!Velmora::isIconADLoaded() || Velmora::getBannerHeight() < 21) {
    Velmora::hideIconAd();
    StoreiconadX = 0;
    StoreiconadY = 0;
    return nullptr;
  }
  auto* frame = addSprite(layer, "Framek.png", {80.0f, 661.0f});
  if (frame) {
    frame->setLocalZOrder(100);
    pulseForever(frame, 0.9f, 1.0f);
  }
  Velmora::showIconAd(80.0f, bannerLoweredY(671.0f, Velmora::getBannerHeight()), 100.0f, 100.0f);
  StoreiconadX = 80;
  StoreiconadY = 671;
  return frame;
}

}  // namespace common
