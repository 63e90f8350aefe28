#pragma once
// The pointing hand that shows the next move. A scene keeps a table of rows keyed by its step number
// (or by a hint number of its own); showing a key runs its row's motion forever (a key without a
// row leaves the hand as it is). The motions, with their timings from the row:
//   Drag:   show, wait `lead`, move to `to` in `move`, wait `pause`, hide (unless the row keeps it),
//           move back to `from` in `back`, wait `tail`;
//   Tap:    in place: shown 0.5 s, hidden 0.5 s;
//   PressAndSlide: show, press (scale 0.8 and back, 0.5 s each), slide to `to` in 0.5 s, press
//           again, slide back in 0.5 s (never hidden inside the loop);
//   Bob:    between `from` and `to`: there in `move`, back (to `backTo` when the row names one) in
//           `back`, never hidden once shown;
//   Hop:    in place: one jump of `amount` high in `move`;
//   Pulse:  in place: scale to `amount` in `move` and back to 1 in `back`;
//   Path:   show, through the path's points in `move` each (or in the row's own time per leg),
//           hide, back to `from` in `back`;
//   Wobble: in place: turn to `amount` degrees in `move` and back to the row's rotation in `back`;
// The Wisperlane overlay's hands are shown by their opacity (`shownOpacity`), not their
// visibility, and run a number of passes (`passes`) after the lead, then are faded out at once and
// parked (at `parkAt`, when the row names it):
//   FadedDrag:  (turned upright), shown, to `to` in `move`, (the flourish), faded out in `back`,
//               back at `from` at once;
//   FadedBlink: faded in in `move` and out in `back`, in place;
//   Press:      hidden until the lead ends, then shown at once and pressing in place: scale to
//               `amount` - 0.1 in 0.3 s and back to `amount` in 0.3 s; left shown.
//   Legs:   through the path's points in `move` each (or in the row's own time per leg), forever,
//           never hidden by the motion (unless on its last leg, as the row says); shown at once for
//           a `showAfter` of 0, else after it (left as it was until then).
// A row may also turn the hand and set its global z first; both stay for the rows after it, as the
// worlds whose hands carry them expect.
#include <optional>
#include <span>

#include "engine/engine.h"

namespace common {

enum class HintKind { Drag, Tap, PressAndSlide, Bob, Hop, Pulse, Path, Wobble, Legs, FadedDrag,
                      FadedBlink, Press };
// What a FadedDrag does at `to` before it fades: nothing, a wiggle (10 right and back, twice, 0.2 s
// each), a rock (5 degrees and back, three times, 0.2 s each).
enum class HintFlourish { None, Wiggle, Rock };

struct HintTiming {
  float lead = 0.0f;
  float move = 1.0f;
  float pause = 0.0f;
  float back = 0.5f;
  float tail = 0.0f;
  bool hidesOnBack = true;
  // The in-place motions (Bob, Hop, Pulse, Wobble): 0 shows the hand at once; a positive delay
  // keeps it hidden that long first; a negative one leaves it hidden (armed, not shown).
  float showAfter = 0.0f;
  // The moving motions: other than 0, the hand waits hidden this long before its loop starts (a
  // pick that stops the hand in the meantime stops the start too).
  float startAfter = 0.0f;
  // Drag, Path: other than 0, the loop ends by showing the hand again and holding it this long.
  float reshownTail = 0.0f;
  // Other than 0: one pass of the motion is started as an action of its own every restartEvery
  // seconds, forever (a new pass begins while the one before may still run); restartHides hides
  // the hand before each wait.
  float restartEvery = 0.0f;
  bool restartHides = true;
};

// The Tollivan scenes' path hint (`callhandpointer`): wait 0.5 s, move 1 s, wait 0.5 s, hide,
// back in 0.1 s, wait 0.5 s, shown again; 2.6 s a cycle.
inline constexpr HintTiming kHandPointerTiming{
    .lead = 0.5f, .move = 1.0f, .pause = 0.5f, .back = 0.1f, .tail = 0.5f};

// The Home bathroom's path hint: out in 0.5 s, wait 0.5 s, hidden back in 0.1 s, wait 0.5 s,
// shown again for 0.5 s; 2.1 s a cycle.
inline constexpr HintTiming kBathHandPointerTiming{
    .move = 0.5f, .pause = 0.5f, .back = 0.1f, .tail = 0.5f, .reshownTail = 0.5f};

struct HintRow {
  int step;  // the step number (or the scene's hint number) the row answers
  HintKind kind;
  engine::Vec2 from;  // the start, the tap point of the in-place motions
  engine::Vec2 to{};
  HintTiming timing{};
  std::optional<float> rotation{};  // turned before the motion, and kept after it
  std::optional<float> globalZ{};
  std::span<const engine::Vec2> path{};
  float amount = 0.0f;  // Hop: height; Pulse: scale; Wobble: angle
  std::optional<engine::Vec2> backTo{};  // Bob: where the second move goes (else `from`)
  std::span<const float> pathSeconds{};   // Path, Legs: each leg's own time (else `move` for every leg)
  bool keepsPlace = false;  // the hand starts where it stands, not at `from` (a pulse in place)
  bool hiddenOnLastLeg = false;  // Legs: hidden on the last leg, shown again at its end
  // ---- the passes of the opacity-shown kinds ----
  std::optional<unsigned> passes{};       // that many passes after `timing.lead` (none: forever)
  std::optional<engine::Vec2> parkAt{};   // after the passes: faded out at once and moved here
  std::optional<float> scale{};           // set before the motion
  uint8_t shownOpacity = 255;
  bool keepsRunning = false;  // the motions already running on the hand go on beside this one
  bool upright = false;       // FadedDrag: turned to 0 degrees as each pass starts
  HintFlourish flourish = HintFlourish::None;
  std::optional<bool> flippedY{};  // set before the motion, and kept after it
  std::optional<int> localZ{};     // set before the motion, and kept after it
};

// The bob of a tap cue: placed at `at`, shown after showAfter, then forever `amount` above and
// `amount` below it, 0.5 s each way.
HintRow bobRow(engine::Vec2 at, float showAfter, float amount = 10.0f);

// The hand itself: its picture, where and how it waits, its z.
struct HintStyle {
  const char* image = "HandIndicatork.png";
  engine::Vec2 at{395.72f, 200.4f};
  float rotation = 90.0f;
  int z = 100;
  bool flippedY = false;
  bool visible = false;
};

class HintHand {
 public:
  void build(engine::Node* layer, const HintStyle& style = {});
  // Runs the row for the key; returns false (and changes nothing) when no row has that key.
  bool showFor(int key, std::span<const HintRow> rows);
  void show(const HintRow& row);
  void hide();
  engine::Sprite* node() const { return hand_; }

  // A hand the scene built itself (its picture, place and z its own), run from rows from now on.
  void adopt(engine::Sprite* hand) { hand_ = hand; }
  // Stopped, faded out at once and moved to `at` (the Wisperlane overlay's way of hiding).
  void park(engine::Vec2 at);

  // ---- one pass beside the running hint ----
  // One pass of the row's motion from its `from`, at once, the motions already running left going
  // (a pass that the scene's own timer starts again).
  void showOnce(const HintRow& row);

  // ---- a tap hand pulsing from the moment it is built (the Wisperlane bathroom's and pool's) ----
  // Built hidden at `scale` and pulsing forever (to `pulseTo` and back, `seconds` each); pointAt
  // and conceal only move, show and hide it, so the pulse runs on through them.
  void buildPulsing(engine::Node* layer, const HintStyle& style, float scale = 0.5f,
                    float pulseTo = 0.6f, float seconds = 0.3f);
  void pointAt(engine::Vec2 at);
  void reveal();  // shown where it stands
  void conceal();

  // ---- stopped, its look left as it is (where park also fades it out) ----
  // Its motions stopped where it stands, or with it moved to `at` (the arrangement's hand, waiting
  // at the next thing's pick until its hint runs again).
  void stop();
  void stopAt(engine::Vec2 at);

  // ---- shown or hidden on a timer of its own, its motion running on ----
  // Shown after `seconds`; hidden after `seconds`; hidden now and shown again after `seconds` (a
  // tap that the hint pointed at).
  void showAfter(float seconds);
  void hideAfter(float seconds);
  void hideFor(float seconds);

  // ---- its motion running on: moved to `at`; shown where it stands at local z `z` ----
  void placeAt(engine::Vec2 at);
  void revealOver(int z);

  // ---- turned, its motion running on (kept by the rows after it that name no turn) ----
  void turnTo(float degrees) { if (hand_) hand_->setRotation(degrees); }

  // ---- its opacity set, its motion and visibility left as they are (a hand a shade lighter
  // once the scene's thing is met or placed) ----
  void setOpacity(uint8_t opacity);

 private:
  engine::ActionPtr motionOf(const HintRow& row) const;
  engine::ActionPtr passesOf(const HintRow& row) const;

  engine::Sprite* hand_ = nullptr;
};

}  // namespace common
