/*
 * Builds a scene's top bar from its row, answers touches on it, and holds the ways out of the
 * scene. A touch goes through TopBar::touch(), which opens the go-home pop-up, opens the more-apps
 * page or runs the next-level chain. The pop-up and the loading screen come from factories that
 * the shell must have linked before; without them the code logs and stays in the scene. The
 * globals open_check and level_check_var are only read here, to hold buttons back.
 */
#include "common/SceneFrame.h"

#include <algorithm>

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/ShellLinks.h"
#include "common/Sounds.h"

namespace common {

using namespace engine::actions;

namespace {
constexpr TopButton kHomeMoreNext[] = {TopButton::Home, TopButton::MoreGames, TopButton::Next};
}  // namespace

// Rocking changes only the rotation, so it can run beside the scale pulses. With rock 5 a button
// turns from 0 to 5 degrees in the first second, then swings between 5 and -5.
void TopBar::build(engine::Node* layer, const TopBarRow& row) {
  buildHomeAndMore(layer, row);
  buildNext(layer, row);
  if (row.rock == 0.0f) return;
  for (engine::Sprite* button : {home_, more_, next_})
    if (button)
      button->runAction(
          repeatForever(sequence(rotateTo(1.0f, row.rock), rotateTo(1.0f, -row.rock))));
}

void TopBar::buildHomeAndMore(engine::Node* layer, const TopBarRow& row) {
  home_ = addSprite(layer, row.homeImage, row.home, row.z);
  more_ = addSprite(layer, row.moreImage, row.more, row.z);
  if (row.morePulse != 0.0f) pulseForever(more_, row.morePulse, 1.0f);
}

// A hidden Next gets no pulse here because showNext() starts its own; two endless scale loops on
// one button would fight.
void TopBar::buildNext(engine::Node* layer, const TopBarRow& row) {
  if (!row.hasNext) return;
  next_ = addSprite(layer, row.nextImage, row.nextParked, row.z);
  if (!next_) return;
  if (row.nextHidden)
    next_->setVisible(false);
  else if (row.nextPulse != 0.0f)
    pulseForever(next_, row.nextPulse, 1.0f, row.nextPulseSeconds);
}

namespace {
// A button kept at scale 0 (or at width 0) until its stage has no area: its bare centre point does
// not count as a hit.
bool hasArea(const engine::Node* button) {
  const engine::Rect box = button->getBoundingBox();
  return box.size.width > 0.0f && box.size.height > 0.0f;
}
}  // namespace

bool TopBar::nextAnswers(const NextRule& rule) const {
  if (!next_ || !next_->isVisible() || !hasArea(next_)) return false;
  // Some go-home pop-ups let touches through to the scene under them. Leaving from under one
  // would carry its paused director and its open_check into the next scene, which then never
  // moves and never opens a pop-up again.
  if (open_check != 0) return false;
  // With readyOpacity 255 and markOpacity 254, say, the first tap passes and sets 254, so a second
  // tap is refused even if the button stays visible.
  return rule.readyOpacity == 0 || next_->getOpacity() == rule.readyOpacity;
}

void TopBar::touch(engine::Node* layer, engine::Vec2 point, const FrameRow& frame,
                   const NextLevel& next) {
  const TopBarRow& row = frame.topBar;
  if (row.waitsForPopUpReset && level_check_var != 0) return;
  std::span<const TopButton> order = row.order.empty() ? kHomeMoreNext : row.order;
  // A break leaves only the switch, so the loop still tests the remaining buttons and one touch
  // can reach two that overlap.
  for (TopButton button : order) {
    switch (button) {
      case TopButton::Home:
        if (!hits(home_, point) || !hasArea(home_)) break;
        // Stopped before the click, which would otherwise be cut off with the rest.
        if (row.stopsAllFirst) engine::AudioEngine::stopAll();
        if (row.homeClickFirst && row.homeClick) playOnce(row.homeClick);
        if (row.pressEffect) home_->runAction(pressEffect());
        openGoHome(layer, frame.goHome.homePopUpZ, frame.goHome.pausesDirector,
                   row.homeClickAfterPause);
        // Played after the go-home rule has paused the running sounds, so the click is not among
        // them. The result of openGoHome() is ignored: the click comes even when no pop-up opened.
        if (!row.homeClickFirst && row.homeClick) playOnce(row.homeClick);
        break;
      case TopButton::MoreGames:
        if (!hits(more_, point) || !hasArea(more_)) break;
        if (row.stopsAllFirst) engine::AudioEngine::stopAll();
        if (row.clickBeforeMoreApps) playOnce(row.moreClick);
        if (row.pressEffect) more_->runAction(pressEffect());
        Velmora::showMoreApps();
        if (!row.clickBeforeMoreApps) playOnce(row.moreClick);
        break;
      case TopButton::Next:
        if (nextAnswers(frame.next) && hits(next_, point))
          runNextLevelChain(frame.next, next, next_);
        break;
    }
  }
}

void TopBar::placeNext(engine::Vec2 at) {
  if (next_) next_->setPosition(at);
}

void TopBar::bringNextIn(engine::Vec2 to, float wait, float seconds, bool easeBackInOut) {
  if (!next_) return;
  engine::ActionPtr move = moveTo(seconds, to);
  if (easeBackInOut) move = engine::actions::easeBackInOut(move);
  next_->runAction(delayed(wait, move));
}

// Making the button visible also lets nextAnswers() accept it. The pulse relies on no other scale
// loop running, as after buildNext() with nextHidden.
void TopBar::showNext(float pulseTo, float seconds) {
  if (!next_) return;
  next_->setVisible(true);
  next_->runAction(repeatForever(sequence(scaleTo(seconds, pulseTo), scaleTo(seconds, 1.0f))));
}

engine::Sprite* addInnerNext(engine::Node* layer, engine::Vec2 at) {
  engine::Sprite* next = addSprite(layer, "Next_Button.png", at, 50, {0.5f, 0.5f}, false);
  // The two moves cancel out, so the button does not drift: from x 500 it goes to 520 and back
  // once a second.
  if (next) next->runAction(repeatForever(sequence(moveBy(0.5f, {20, 0}), moveBy(0.5f, {-20, 0}))));
  return next;
}

engine::ActionPtr pressEffect() { return sequence(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)); }

// False means either that a pop-up was open already, and then nothing is resumed, or that none
// could be made.
bool openGoHome(engine::Node* layer, int z, bool pauseDirector, const char* soundAfterPause) {
  if (open_check != 0) return false;
  const ShellScreens& shell = shellScreens();
  if (shell.openGoHomePopUp &&
      shell.openGoHomePopUp(layer, z, pauseDirector, soundAfterPause) != nullptr)
    return true;
  // Sounds and director may be paused by now; without a pop-up nothing would ever resume them.
  engine::log("go-home pop-up could not be built");
  engine::Director::instance().resume();
  engine::AudioEngine::resumeAll();
  return false;
}

void runNextLevelChain(const NextRule& rule, const NextLevel& next, engine::Node* nextButton) {
  // Stored before the loading screen is made, since that screen opens the next activity.
  if (next.levelVar) *next.levelVar = next.level;
  if (rule.stopsAllSounds) engine::AudioEngine::stopAll();
  playOnce(rule.click);
  if (nextButton && rule.hides) nextButton->setVisible(false);
  if (nextButton && rule.markOpacity != 0) nextButton->setOpacity(uint8_t(rule.markOpacity));
  if (nextButton && rule.pressEffect) {
    // The endless pulse would keep setting the scale against the press effect.
    nextButton->stopAllActions();
    nextButton->runAction(pressEffect());
  }
  const ShellScreens& shell = shellScreens();
  engine::Scene* loading = shell.loadingScreen ? shell.loadingScreen() : nullptr;
  if (!loading) {
    engine::log("interstitial loading screen could not be built");
    return;
  }
  engine::Director::instance().replaceScene(loading, rule.transition);
}

void startBannerSqueeze(engine::Node* layer) { viewScale(layer); }

engine::Sprite* placeIconAdCorner(engine::Node* layer, const IconAdCorner& corner) {
  const bool ready = corner.shown && Velmora::isIconADLoaded() &&
                     (corner.minBanner == 0 || Velmora::getBannerHeight() >= corner.minBanner);
  if (!ready) {
    Velmora::hideIconAd();
    if (corner.clearsWhenNone) StoreiconadX = StoreiconadY = 0.0f;
    return nullptr;
  }
  engine::Sprite* frame = addSprite(layer, corner.frame, corner.frameAt, corner.z);
  pulseForever(frame, corner.pulseTo, 1.0f);
  const float adY = corner.lowersByBanner
                        ? bannerLoweredY(corner.adAt.y, Velmora::getBannerHeight())
                        : corner.adAt.y;
  Velmora::showIconAd(corner.adAt.x, adY, 100.0f, 100.0f);
  StoreiconadX = corner.adAt.x;
  // The row's own y is remembered, not adY, so the stored place does not include the lowering by
  // the banner.
  StoreiconadY = corner.adAt.y;
  return frame;
}

}  // namespace common
