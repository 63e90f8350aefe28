#pragma once
// The scene frame's links to the game shell: the scene top bar (home, More Games, Next), the
// go-home rule, the next-level chain, the icon-ad corner and the banner squeeze.
#include "engine/engine.h"

namespace common {

struct TopBarLayout {
  engine::Vec2 home{859.92f, 684.0f};
  engine::Vec2 more{969.92f, 684.0f};
  engine::Vec2 nextParked{1969.92f, 574.0f};  // off screen until the finish brings it in
  int z = 50;
  // The More Games tap plays the click before opening the more-apps page (false: after it).
  bool clickBeforeMoreApps = true;
};

// Where the Next tap leads: the level variable of the world and the number it stores.
struct NextLevel {
  int* levelVar = nullptr;
  int level = 0;
};

class TopBar {
 public:
  // Home button, More Games button (pulsing), Next button (pulsing, parked), each at layout.z.
  void build(engine::Node* layer, const TopBarLayout& layout);
  // The parts alone, for scenes that build something between them.
  void buildHomeAndMore(engine::Node* layer, const TopBarLayout& layout);
  void buildNext(engine::Node* layer, const TopBarLayout& layout);

  // The three top-bar tests of touch-began, in order; none ends the handling:
  //  home: the go-home rule at popUpZ, and the click in any case;
  //  More Games: the click and the more-apps page;
  //  Next (only while visible): the next-level chain.
  void touch(engine::Node* layer, engine::Vec2 point, const NextLevel& next, int popUpZ = 10000);

  // The finish brings the parked Next button on screen: at once, or after delay over `seconds`.
  void placeNext(engine::Vec2 at);
  void bringNextIn(engine::Vec2 to, float delay, float seconds = 1.0f);

  engine::Sprite* home() const { return home_; }
  engine::Sprite* moreGames() const { return more_; }
  engine::Sprite* next() const { return next_; }

 private:
  engine::Sprite* home_ = nullptr;
  engine::Sprite* more_ = nullptr;
  engine::Sprite* next_ = nullptr;
  bool clickBeforeMoreApps_ = true;
};

// The go-home rule: while no pop-up is open (open_check 0), pause all sounds and the director and
// add the go-home pop-up to the layer at z. If the pop-up cannot be built, sounds and director are
// resumed so that the player is not left in a frozen scene. Returns whether a pop-up was added.
bool openGoHome(engine::Node* layer, int z);

// The next-level chain: store the level, stop all sounds, click, hide the Next button, and fade
// for 0.8 s into the interstitial loading screen.
void runNextLevelChain(const NextLevel& next, engine::Node* nextButton);

// The banner squeeze on the scene layer: GetBannerHeight at once, then every second, forever.
void startBannerSqueeze(engine::Node* layer);

// The activity icon-ad corner: with an icon ad loaded and a banner of 21 pixels or more, the
// pulsing frame "Framek.png" at (80, 661), z 100, the icon ad placed below the banner and the
// position stored (80, 671); otherwise the icon ad hidden and the position cleared. Returns the
// frame or null.
engine::Sprite* placeIconAdCorner(engine::Node* layer);

}  // namespace common
