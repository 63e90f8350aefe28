#pragma once
// The scene frame, as data: what an activity's frame looks like and does differs between worlds
// (and a little between scenes), so each world has one row (frames::kSchool, kHome, kTollivan,
// kRumplebee) and a scene starts from its world's row and changes only what is its own.
//
//  - the top bar: home, More Games and Next buttons, their images, places, z, the order a touch
//    tests them and the click each plays;
//  - what Next does: the level it stores, whether it stops all sounds, its transition (or none),
//    whether it hides or marks itself tapped;
//  - the go-home rule: the pop-up's z for the home button and the back key, whether the director
//    pauses;
//  - the icon-ad corner: frame image, its place and z, the ad's place, the banner it needs;
//  - the praise voice: the clip table and the random draw that picks a row;
//  - the touch listener: whether it swallows.
// The hint hand's style and the stage bars' layout have their own rows (HintHand.h, StageBars.h).
#include <span>

#include "engine/engine.h"

namespace common {

constexpr const char* kClickSound = "button_touch123k.mp3";

enum class TopButton { Home, MoreGames, Next };

struct TopBarRow {
  std::span<const TopButton> order{};  // the order a touch tests the buttons; empty: home, More, Next
  const char* homeImage = "Level_Screen_Button.png";
  const char* moreImage = "More_Games.png";
  const char* nextImage = "Next_Button.png";
  engine::Vec2 home{859.92f, 684.0f};
  engine::Vec2 more{969.92f, 684.0f};
  engine::Vec2 nextParked{1969.92f, 574.0f};  // off screen until the finish brings it in
  int z = 50;
  bool hasNext = true;      // a world's last activity has none
  bool nextHidden = false;  // Next waits hidden where it stands (else parked off screen)
  const char* homeClick = kClickSound;  // null: home has no click of its own
  bool homeClickFirst = false;      // the click before the go-home rule (else after it)
  const char* moreClick = kClickSound;
  bool clickBeforeMoreApps = true;  // false: the page opens first, then the click
  float morePulse = 1.1f;           // 0: More Games does not pulse
  float nextPulse = 1.1f;           // 0: Next does not pulse
  float nextPulseSeconds = 0.5f;    //   each way
  bool waitsForPopUpReset = false;  // the buttons answer only once level_check_var is 0 again
  float rock = 0.0f;  // other than 0: every button rocks to +rock and -rock degrees, 1 s each way
  bool stopsAllFirst = false;  // home and More Games stop every sound before their click
  bool pressEffect = false;    // home and More Games press: scale to 0.9 in 0.1 s, back in 0.1 s
  // Played once after the go-home rule has paused the sounds, before it adds the pop-up (null: none).
  const char* homeClickAfterPause = nullptr;
};

struct NextRule {
  const char* click = kClickSound;
  bool stopsAllSounds = true;
  engine::Transition transition = engine::Transition::fade(0.8f);
  bool hides = true;     // the tapped button hides, so a second tap finds nothing
  int readyOpacity = 0;  // other than 0: only a button at this opacity answers
  int markOpacity = 0;   // other than 0: the tapped button is set to this opacity
  bool pressEffect = false;  // the tapped button's actions stop and it runs the press effect
};

// Where the Next tap leads: the level variable of the world and the number it stores.
struct NextLevel {
  int* levelVar = nullptr;
  int level = 0;
};

struct GoHomeRule {
  int homePopUpZ = 10000;
  int keyPopUpZ = 10000;
  bool pausesDirector = true;
};

struct IconAdCorner {
  bool shown = true;  // false: the scene hides the icon ad and clears its position
  const char* frame = "Framek.png";
  engine::Vec2 frameAt{80.0f, 661.0f};
  int z = 100;
  engine::Vec2 adAt{80.0f, 671.0f};  // what the go-home pop-up remembers
  int minBanner = 21;                // below this banner height no ad shows (0: any banner)
  bool lowersByBanner = true;        // the ad's y drops by the banner's share of the screen
  bool clearsWhenNone = true;        // without an ad the remembered position becomes (0, 0)
  float pulseTo = 0.9f;              // the frame pulses to this scale and back
};

enum class PraiseDraw {
  Random32,  // the platform's 32-bit random number, modulo the number of clips
  Counter,   // app_cnt, modulo the number of clips, then counted on
};

struct PraiseTable {
  std::span<const char* const> clips{};  // a null entry is a silent draw
  PraiseDraw draw = PraiseDraw::Random32;
};

struct FrameRow {
  TopBarRow topBar;
  NextRule next;
  GoHomeRule goHome;
  IconAdCorner iconAd;
  PraiseTable praise;
  bool swallowsTouches = false;
};

namespace frames {
extern const FrameRow kSchool;
extern const FrameRow kSchoolLate;  // the science lab, the toilets, the playground
extern const FrameRow kHome;
extern const FrameRow kHomeGarden;  // the Home world's last activity: no Next, a rocking bar
extern const FrameRow kTollivan;
extern const FrameRow kRumplebee;
// The Tollivan row at a scene's places: home, More Games, Next (none: a scene without Next) and
// the icon-ad point, whose frame stands 10 below it.
FrameRow tollivanAt(engine::Vec2 home, engine::Vec2 more, const engine::Vec2* next,
                    engine::Vec2 iconAd);

// The praise tables the scenes of a world choose from (each world's row carries its usual one).
extern const PraiseTable kSchoolPraise;      // eight clips, the low three bits
extern const PraiseTable kHomePraise;        // eleven clips (the wrecked kitchen, the garden's spelling aside)
extern const PraiseTable kHomeBikePraise;    // ten clips
extern const PraiseTable kHomeBathPraise;    // eleven clips, "perfect.mp3" twice
extern const PraiseTable kHomeGardenPraise;  // the eleven Home clips, "you_are_very_telented.mp3"
extern const PraiseTable kTollivanPraise;    // eleven draws, the last silent
extern const PraiseTable kRumplebeePraise;   // seven clips
extern const PraiseTable kLivingRoomPraise;  // the living room's eight, the low three bits
extern const PraiseTable kStudyRoomPraise;   // the study room's seven
}  // namespace frames

class TopBar {
 public:
  // Home button, More Games button (pulsing), Next button (pulsing, parked), each at the row's z.
  void build(engine::Node* layer, const TopBarRow& row);
  // The parts alone, for scenes that build something between them.
  void buildHomeAndMore(engine::Node* layer, const TopBarRow& row);
  void buildNext(engine::Node* layer, const TopBarRow& row);

  // The top-bar tests of touch-began, in the row's order; none ends the handling:
  //  home: the go-home rule, and the click in any case;
  //  More Games: the click and the more-apps page;
  //  Next (only while it answers): the next-level chain.
  void touch(engine::Node* layer, engine::Vec2 point, const FrameRow& frame,
             const NextLevel& next);

  // The finish brings the parked Next button on screen: at once, or after delay over `seconds`.
  void placeNext(engine::Vec2 at);
  void bringNextIn(engine::Vec2 to, float delay, float seconds = 1.0f, bool easeBackInOut = false);
  // The finish shows a Next that waits hidden in place, pulsing to `pulseTo` over `seconds` a way.
  void showNext(float pulseTo, float seconds);

  engine::Sprite* home() const { return home_; }
  engine::Sprite* moreGames() const { return more_; }
  engine::Sprite* next() const { return next_; }

 private:
  bool nextAnswers(const NextRule& rule) const;

  engine::Sprite* home_ = nullptr;
  engine::Sprite* more_ = nullptr;
  engine::Sprite* next_ = nullptr;
};

// The School's inner Next button, which moves the activity between its places (outside, inside, a
// close-up): "Next_Button.png" at z 50, hidden until its stage, swaying 20 units sideways.
engine::Sprite* addInnerNext(engine::Node* layer, engine::Vec2 at);

// The press effect of a button: scale to 0.9 in 0.1 s, then back to 1 in 0.1 s.
engine::ActionPtr pressEffect();

// The go-home rule: while no pop-up is open (open_check 0), pause all sounds (and the director, as
// the rule says), play `soundAfterPause` (if any) and add the go-home pop-up to the layer at z. If
// the pop-up cannot be built, sounds and director are resumed so that the player is not left in a
// frozen scene. Returns whether a pop-up was added.
bool openGoHome(engine::Node* layer, int z, bool pauseDirector = true,
                const char* soundAfterPause = nullptr);

// The next-level chain: store the level, stop all sounds (as the rule says), click, hide or mark
// the Next button, and go to the interstitial loading screen with the rule's transition.
void runNextLevelChain(const NextRule& rule, const NextLevel& next, engine::Node* nextButton);

// The banner squeeze on the scene layer: GetBannerHeight at once, then every second, forever.
void startBannerSqueeze(engine::Node* layer);

// The icon-ad corner: with an icon ad loaded (and a banner of the row's height or more), the
// pulsing frame at the row's place and z, the icon ad shown (lowered by the banner's share when the
// row says so) and its place remembered; otherwise the icon ad hidden (and the place cleared when
// the row says so). Returns the frame or null.
engine::Sprite* placeIconAdCorner(engine::Node* layer, const IconAdCorner& corner);

}  // namespace common
