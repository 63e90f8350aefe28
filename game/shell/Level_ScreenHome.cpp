/*
 * Fills the Home level screen and turns a touch into a change of screen. init lays out the
 * sprites, then installs one touch handler and a back-key listener. The touch handler tests More
 * Games, Back, the pictures and the video button in that order, and a tapped picture goes through
 * openPicked, which records the number in Which_Level_Home before shell::openWithAds switches
 * scenes.
 */
#include "shell/Level_ScreenHome.h"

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

constexpr int kWorld = 2;
constexpr const char* kClick = "button_touch123k.mp3";
constexpr const char* kTouch = "button_touch.mp3";

// Indexed by activity number, so entry 0 is a filler that the loops starting at 1 skip.
constexpr engine::Vec2 kPictureAt[Level_ScreenHome::kActivities + 1] = {
    {},
    {207.323822f, 549.600342f},
    {521.014099f, 548.40033f},
    {841.915649f, 550.800354f},
    {207.323822f, 328.800262f},
    {521.014099f, 328.800262f},
    {841.915649f, 328.800262f},
    {523.718323f, 111.600197f},
};

}  // namespace

engine::Scene* Level_ScreenHome::createScene() { return common::makeScene<Level_ScreenHome>(); }

Level_ScreenHome* Level_ScreenHome::create() {
  return engine::createAutoreleased<Level_ScreenHome>();
}

bool Level_ScreenHome::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();
  Velmora::hideBannerAds();
  level_check_var = 0;

  common::addSprite(this, "NlS_Level_Screen_bg.png", {512.0f, 384.0f});
  buttons_ = shell::addLevelButtons(this, {52.281498f, 710.400452f}, {154.140686f, 710.400452f},
                                       50, std::nullopt);
  for (int n = 1; n <= kActivities; ++n)
    pictures_[n] =
        common::addSprite(this, "NlS_LevelFrame_" + std::to_string(n) + ".png", kPictureAt[n]);
  video_ = shell::addVideoButton(this, {105.0f, 89.0f});
  common::placeIconAdCorner(this, shell::screenIconAd("Velvetpaw_Frame.png", {939.0f, 96.0f}, 100, {939.0f, 106.0f}));

  common::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  shell::backKeyToWorldMap(this);
  return true;
}

void Level_ScreenHome::onTouchBegan(engine::Vec2 at) {
  if (common::hits(buttons_.moreGames, at)) {  // the handling goes on
    shell::openMoreApps(kClick);
  }
  // Back ends the handling, since the world map has already been asked to replace this scene and a
  // picture under the same touch must not open as well.
  if (common::hits(buttons_.back, at)) {
    shell::backButtonToWorldMap(kClick);
    return;
  }
  openPicked(at);
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
  }
}

void Level_ScreenHome::openPicked(engine::Vec2 at) {
  for (int n = 1; n <= kActivities; ++n) {
    if (!common::hits(pictures_[n], at)) continue;
    // An unrouted activity leaves before the sound, the global and the advertisements, so the tap
    // changes nothing. Where two pictures overlap, the lower number is found first and decides.
    if (!routes::isRouted(kWorld, n)) return;
    common::playOnce(kTouch);
    Which_Level_Home = n;
    Velmora::removeVelmoraRewardListener();
    shell::openWithAds(kWorld, n);
    return;
  }
}
