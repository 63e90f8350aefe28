#pragma once
// The shell's ways between screens, which its level screens and the go-home pop-up share: to the
// world map, into an activity with its advertisements, the Back and More Games buttons, the
// sponsor video, and the level screens' icon-ad corner.
#include <optional>

#include "common/SceneFrame.h"
#include "engine/engine.h"

namespace shell {

// A new world map in place of every scene on the stack, at once.
void goToWorldMap();
// A key listener on the level screen: any key release goes to the world map, silently.
void backKeyToWorldMap(engine::Node* layer);
// The back button of most level screens: the reward listener removed, the world map, the click.
void backButtonToWorldMap(const char* sound);
// The click, then the more-apps page.
void openMoreApps(const char* sound);

// The Back and More Games buttons every level screen has.
struct LevelButtons {
  engine::Sprite* back = nullptr;
  engine::Sprite* moreGames = nullptr;
};
// Back, then More Games, at z; More Games pulses to pulseTo and back to 1 when one is given.
LevelButtons addLevelButtons(engine::Node* layer, engine::Vec2 backAt, engine::Vec2 moreAt, int z,
                             std::optional<float> pulseTo);
// For the level screens whose handling ends at either button: More Games opens the more-apps
// page, else Back goes to the world map (backButtonToWorldMap). Whether the touch hit one.
bool tapMoreGamesOrBack(const LevelButtons& buttons, engine::Vec2 at, const char* sound);

// A level screen's way into an activity: the interstitial, the top banner unless left out, then
// the routed scene. False when nothing is routed (logged by the routes).
bool openWithAds(int world, int level, bool topBanner = true);
// The pulsing video button at scale 0.5, z 12, and its tap: the click and the sponsor video.
engine::Sprite* addVideoButton(engine::Node* layer, engine::Vec2 at);
void openSponsorVideo();

// The shell screens' icon-ad corner: when an icon ad is ready, the pulsing frame at framePos (z)
// and the ad itself at adPos, which the go-home pop-up remembers; otherwise the ad is hidden and
// the remembered position left alone. No banner test, no lowering.
constexpr common::IconAdCorner screenIconAd(const char* frame, engine::Vec2 framePos, int z,
                                            engine::Vec2 adPos) {
  return {.frame = frame, .frameAt = framePos, .z = z, .adAt = adPos, .minBanner = 0,
          .lowersByBanner = false, .clearsWhenNone = false};
}

}  // namespace shell
