/*
 * Shows the story pictures of world 4 and opens the activity of the one tapped. A touch is offered
 * to the more-games and back buttons first and to the pictures only if neither takes it. pickStory
 * leaves the number in Which_Level_Rumplebee, and Sound() reads it back from there once the
 * picture's squash has ended.
 */
#include "shell/LevelScene.h"

#include <string>

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "shell/ActivityRoutes.h"
#include "common/Actions.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

constexpr int kWorld = 4;
constexpr float kTapGuard = 1.0f;
constexpr const char* kClick = "button_touch123k.mp3";

// Entry 0 is a filler, so that story numbers from 1 index this array and pictures_ directly. The
// pictures stand 339 apart around the middle: 512 - 339 = 173 and 512 + 339 = 851.
constexpr engine::Vec2 kPictureAt[LevelScene::kStories + 1] = {
    {}, {173.0f, 337.364f}, {512.0f, 337.364f}, {851.0f, 337.364f}};

}  // namespace

engine::Scene* LevelScene::createScene() { return common::makeScene<LevelScene>(); }

bool LevelScene::init() {
  if (!Layer::init()) return false;
  // The next scenes load their pictures afresh; sprites still on screen keep the textures they hold.
  engine::TextureCache::instance().removeAllTextures();
  common::listenTouches(this, true, [this](engine::Vec2 at) { onTouchBegan(at); });

  background_ = common::addSprite(this, "levelbg.png", {512.0f, 384.0f});
  for (int n = 1; n <= kStories; ++n)
    pictures_[n] =
        common::addSprite(this, "RB_Level_" + std::to_string(n) + ".png", kPictureAt[n]);
  sparkle_ = common::addStoppedParticle(this, "end_parti.plist", 0);
  buttons_ =
      shell::addLevelButtons(this, {875.324158f, 710.0f}, {975.324158f, 710.0f}, 50, 1.1f);

  Velmora::hideIconAd();
  Velmora::hideBannerAds();
  shell::backKeyToWorldMap(this);
  return true;
}

void LevelScene::onTouchBegan(engine::Vec2 at) {
  if (shell::tapMoreGamesOrBack(buttons_, at, kClick)) return;
  pickStory(at);
}

void LevelScene::pickStory(engine::Vec2 at) {
  // The delay run on the background changes nothing visible and serves as a timer: a tap 0.4 s
  // after a pick is ignored, one after 1.2 s counts. The buttons are tested earlier and are not
  // held back.
  if (background_->getNumberOfRunningActions() > 0) return;
  for (int n = 1; n <= kStories; ++n) {
    if (!common::hits(pictures_[n], at)) continue;
    background_->runAction(delay(kTapGuard));
    Which_Level_Rumplebee = n;
    pictures_[n]->runAction(sequence(common::squash(), call([this] { Sound(); })));
    common::playOnce("button_sound.mp3");
    common::burstAt(sparkle_, pictures_[n]->getPosition());
    return;
  }
}

// Plays no sound: it opens the chosen story, and an unrouted one leaves this screen in place.
void LevelScene::Sound() {
  if (Which_Level_Rumplebee < 1 || Which_Level_Rumplebee > kStories) return;
  if (!routes::isRouted(kWorld, Which_Level_Rumplebee)) return;
  shell::openWithAds(kWorld, Which_Level_Rumplebee);
}
