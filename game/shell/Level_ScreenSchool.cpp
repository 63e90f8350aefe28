/*
 * Shows the School world's pictures and opens the one touched. init builds the buttons, the
 * icon-ad corner and the pictures before it installs the listeners that use them. A touch goes
 * first to the shared More Games and Back handling, and when neither is hit to openPicked, which
 * marks the chosen picture through its opacity and hands over to shell::openWithAds.
 */
#include "shell/Level_ScreenSchool.h"

#include <string>

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

constexpr int kWorld = 1;
constexpr uint8_t kReady = 255;
// One step below kReady: the eye can hardly tell them apart, yet openPicked can.
constexpr uint8_t kChosen = 254;
constexpr const char* kClick = "button_touch123k.mp3";

constexpr engine::Vec2 kPictureAt[Level_ScreenSchool::kActivities + 1] = {
    {},
    {218.0f, 699.46f},
    {525.82f, 699.46f},
    {816.74f, 699.46f},  // top row
    {525.82f, 469.84f},  // middle
    {218.0f, 244.5f},
    {525.82f, 244.5f},
    {816.74f, 244.5f},  // bottom row
};

}  // namespace

engine::Scene* Level_ScreenSchool::createScene() {
  return common::makeScene<Level_ScreenSchool>();
}

bool Level_ScreenSchool::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();

  common::addSprite(this, "Dhunk.png", {512.0f, 384.0f});
  buttons_ = shell::addLevelButtons(this, {46.0f, 722.0f}, {46.0f, 632.0f}, 50, 1.1f);
  video_ = shell::addVideoButton(this, {920.0f, 390.0f});

  Velmora::hideBannerAds();
  common::placeIconAdCorner(this, shell::screenIconAd("Framek.png", {80.0f, 384.0f}, 1010, {80.0f, 394.0f}));

  for (int n = 1; n <= kActivities; ++n) {
    pictures_[n] =
        common::addSprite(this, "000" + std::to_string(n) + "k.png", kPictureAt[n], 5, 0.95f);
    pictures_[n]->setOpacity(kReady);
    // The table's points lie near each picture's upper edge, nine tenths of the way up, so most of
    // a picture hangs below its y value. Changing the anchor shifts both the image and its touch
    // area.
    pictures_[n]->setAnchorPoint({0.5f, 0.9f});
  }

  common::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  shell::backKeyToWorldMap(this);
  return true;
}

void Level_ScreenSchool::onTouchBegan(engine::Vec2 at) {
  if (shell::tapMoreGamesOrBack(buttons_, at, kClick)) return;
  openPicked(at);
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
  }
}

bool Level_ScreenSchool::openPicked(engine::Vec2 at) {
  for (int n = 1; n <= kActivities; ++n) {
    // A picture already at 254 is passed over, so a second tap on it neither clicks nor opens
    // again, while the others, still at 255, stay open to a tap.
    if (!common::hits(pictures_[n], at) || pictures_[n]->getOpacity() != kReady) continue;
    if (!routes::isRouted(kWorld, n)) return false;
    Velmora::removeVelmoraRewardListener();
    Which_Level_School = n;
    common::playOnce(kClick);
    pictures_[n]->setOpacity(kChosen);
    return shell::openWithAds(kWorld, n);
  }
  return false;
}
