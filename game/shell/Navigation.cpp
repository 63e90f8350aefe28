/*
 * Gathers the screen changes and shared buttons of the shell, so that the level screens react
 * alike. The functions hold no state: callers keep the sprites returned by the add functions and
 * pass touches back for testing. Leaving for the map goes through goToWorldMap, and entering an
 * activity through the routes, after the advertisements.
 */
#include "shell/Navigation.h"

#include "base/globals.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_Screen_Five.h"

namespace shell {

// The whole stack: a go-home Yes in a pushed Wisperlane scene must not leave its room below.
void goToWorldMap() {
  engine::Director::instance().replaceSceneStack(Level_Screen_Five::createScene());
}

void backKeyToWorldMap(engine::Node* layer) {
  common::listenKeyRelease(layer, [] { goToWorldMap(); });
}

void backButtonToWorldMap(const char* sound) {
  Velmora::removeVelmoraRewardListener();
  goToWorldMap();
  common::playOnce(sound);
}

void openMoreApps(const char* sound) {
  common::playOnce(sound);
  Velmora::showMoreApps();
}

LevelButtons addLevelButtons(engine::Node* layer, engine::Vec2 backAt, engine::Vec2 moreAt, int z,
                             std::optional<float> pulseTo) {
  LevelButtons buttons;
  buttons.back = common::addSprite(layer, "Back_Button.png", backAt, z);
  buttons.moreGames = common::addSprite(layer, "More_Games.png", moreAt, z);
  // With std::nullopt the button stays still; a value such as 1.1 makes it swing between that and
  // 1.
  if (pulseTo) common::pulseForever(buttons.moreGames, *pulseTo, 1.0f);
  return buttons;
}

bool tapMoreGamesOrBack(const LevelButtons& buttons, engine::Vec2 at, const char* sound) {
  // Where the two buttons overlap, More Games wins. True tells the caller to stop, so a picture
  // beneath is not opened too.
  if (common::hits(buttons.moreGames, at)) {
    openMoreApps(sound);
    return true;
  }
  if (common::hits(buttons.back, at)) {
    backButtonToWorldMap(sound);
    return true;
  }
  return false;
}

bool openWithAds(int world, int level, bool topBanner) {
  Velmora::showInterstitialAds();
  if (topBanner) Velmora::showBannerAdsTop();
  // Comes before the route is opened, so the banner request goes out even if openActivity then
  // returns false.
  return routes::openActivity(world, level, false);
}

engine::Sprite* addVideoButton(engine::Node* layer, engine::Vec2 at) {
  engine::Sprite* video = common::addSprite(layer, "YoutubeButton.png", at, 12, 0.5f);
  common::pulseForever(video, 0.6f, 0.5f);
  return video;
}

void openSponsorVideo() {
  common::playOnce("button_touch.mp3");
  AdSponsor::showVideoSponsorAds();
}

}  // namespace shell
