#pragma once
// A rub stage: the held tool's working hit sprite moves over a group of patches, and each patch it
// meets gives way a little while the stage's bar fills:
//   Fade:   a patch above the floor loses stepDown opacity (rub-to-fade); the tool's rub loop
//           wakes on every move that rubbed one (or for each patch rubbed, or never: `wakes`);
//   Grow:   a patch at scale 0 grows to 1 (foam and bubbles); the contact loop starts at a hold's
//           first contact, and the endless empty action on the tool marks it started;
//   Shrink: a patch at scale 1 goes back to 0 (a rinse);
//   Deepen: a patch below `ceiling` opacity gains stepUp (a spray that soaks a stain);
//   Count:  a patch above the floor only counts on the bar and keeps its opacity (a spray that
//           wets the dirt before a sponge takes it off);
//   Trim:   a bar patch (a ProgressTimer) above the floor loses stepDown percent (grass mown);
//           wiped, it is emptied, its actions stopped, and parked.
//   Rise:   a patch below scale riseTo grows by riseStep (water filling a tub).
// With the bar gate, a full bar stops the rubbing (the next move can then end the stage).
// The full-bar latch: once the bar reaches fullAt it is set back to latchTo and the stage ends
// (the bars clamp at 100, so "reaches 100" is "is exactly 100").
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

#include "common/HeldTool.h"
#include "common/Nodes.h"
#include "engine/engine.h"

namespace common {

class ActivityLayer;

enum class RubKind { Fade, Grow, Shrink, Count, Deepen, Trim, Rise };
// When a rub resumes the tool's rub loop: once in a move that rubbed, once for each patch rubbed,
// or never (a loop that plays unpaused from the pick); or at each patch met, rubbed or already at
// its floor (the tool sounds wherever it works); rubEach also knows: at a patch rubbed once the
// tool has missed a patch since the last wake (a run of patches met one after another wakes it
// once).
enum class LoopWake { EachMove, EachPatch, Never, EachContact, AfterMiss };

struct RubRow {
  RubKind kind = RubKind::Fade;
  int bar = 0;         // the stage bar it fills
  double share = 0.0;  // added to the bar for each patch rubbed
  int floor = 10;      // Fade, Count: a patch at or below this opacity no longer rubs (Fade: wiped)
  int stepDown = 1;    // Fade: opacity lost per rub
  float fullAt = 100.0f;
  float latchTo = 99.0f;
  const char* contactLoop = nullptr;  // Grow: the sound a hold's first contact starts
  // Fade, Trim: a patch at the floor is wiped only when the tool meets it again (a fire put out by
  // the next touch), not as soon as it reaches the floor.
  bool wipedOnContact = false;
  int wipedOpacity = -1;  // Fade: the opacity a wiped patch is left at (-1: floor + 1)
  int stepUp = 1;         // Deepen: opacity gained per rub
  int ceiling = 255;      // Deepen: a patch at this opacity or above takes no more
  engine::Vec2 parkAt = kParked;  // Fade: where a wiped patch is parked
  bool loopWakes = false;  // the rub loop wakes on a rubbing move of any kind (else Fade only)
  LoopWake wakes = LoopWake::EachMove;
  bool barGate = false;   // patches give way only while the bar is below fullAt
  // ---- a rub patch by patch (rubEach) ----
  bool onePatch = false;  // only the first open patch met gives way in a move (takeEach: is
                          // taken, the first met and not yet taken)
  int wipedAt = -1;       // a rub that leaves a patch at or below this wipes it where it stands,
                          // at wipedOpacity (-1: none is wiped there)
  const char* countLog = nullptr;  // logged at each rub with the rubs counted so far
  // The rub's sound, played at a rub whenever the pacer node (paceBy) runs no action; the pacer
  // then waits pacedEvery, so a steady rub hears it at that spacing.
  const char* pacedSound = nullptr;
  float pacedEvery = 0.0f;
  // rubEach: every patch met paces the sound and is handed on, one at the floor wiped there once;
  // the splash (splashBy) restarts when idle, then waits splashEvery (0: as the sound plays).
  bool everyContact = false;
  float splashEvery = 0.0f;
  // ---- Rise: the scale gained per rub, and the scale at which it takes no more ----
  float riseStep = 0.1f;
  float riseTo = 1.0f;
  int gaugeTo = 0;  // raiseGauge: the top of a gauge kept in place of a bar node
};

class RubStage {
 public:
  void bind(const RubRow& row, std::vector<engine::Node*> patches, engine::ProgressTimer* bar,
            HeldTool* tool);

  // The same for a tool that is no HeldTool: its working hit sprite and its rub loop (either may
  // be null).
  void bind(const RubRow& row, std::vector<engine::Node*> patches, engine::ProgressTimer* bar,
            engine::Node* head, LoopSound* loop);

  // Each patch is met through the box of another node (a bath poured where the grime is); a null
  // entry, or none given, meets the patch itself.
  void meetThrough(std::vector<engine::Node*> contacts) { contacts_ = std::move(contacts); }

  // One move of the tool over the patches; returns how many it rubbed.
  int rub();
  // How many patches the last rub() met, rubbed or not.
  int met() const { return met_; }
  // Whether the bar has reached fullAt; if so it is set back to latchTo (true once per filling).
  bool latchFull();
  // The Fade patches wiped down to the floor since the last call, each parked off screen at
  // opacity floor + 1 (or the row's wipedOpacity), so it goes once; the caller sparkles them at
  // their homes. With wipedOnContact only the patches the tool met at the floor count.
  std::vector<size_t> takeWiped();
  // The wiped patches (takeWiped) on the layer: each sparkles at its home (plist at scale), plays
  // the particle sound and the layer's praise after 0.01 s; its pointer (when given) hides. A
  // patch with a point of its own in sparkleAt sparkles there instead of at its home.
  void sparkleWiped(ActivityLayer& layer, const char* plist, float scale,
                    std::span<engine::Node* const> pointers = {},
                    std::span<const engine::Vec2> sparkleAt = {});

  // ---- patch by patch, its sound paced (a Fade row) ----
  struct PatchRub {
    size_t patch;
    bool sounded;  // the paced sound played at this rub
    bool wiped;    // the rub left it at or below wipedAt: it now stands at wipedOpacity
  };
  // One move: each open patch the tool meets, in order (the first only, with onePatch), loses
  // stepDown (never below 0), adds its share to the bar, wakes the loop (EachPatch, AfterMiss), is
  // counted (and logged) and paces the sound, then is handed to `rubbed`; a null patch (a node that
  // could not be made) is passed over. Returns how many it rubbed.
  int rubEach(const std::function<void(const PatchRub&)>& rubbed);
  void paceBy(engine::Node* pacer) { pacer_ = pacer; }
  engine::Node* pacer() const { return pacer_; }
  // The latest paced play stopped (a release, a stage's end); a second stop touches nothing.
  void stopPacedSound();
  // The rubs counted from 0 again (a bind keeps the count).
  void restartCount() { rubCount_ = 0; }
  int pacedId() const { return pacedId_; }  // the latest paced play (0: none yet)
  void splashBy(engine::ParticleSystem* splash) { splash_ = splash; }  // restarted at rubs
  // Whether rubEach has missed a patch since it last rubbed one (AfterMiss: since the loop last
  // woke; a scene may pause the loop a while after the pick unless a rub keeps it going).
  bool missed() const { return missed_; }

  // ---- a rub the scene ends itself (a layer rubbed in or away to its end) ----
  // Whether no patch gives way any more: each Fade or Count patch at its floor, each Deepen one at
  // its ceiling, each grown or shrunk one turned, each risen one at riseTo.
  bool spent() const;
  bool spent(size_t patch) const { return !rubs(patches_[patch]); }  // this one patch

  // ---- each patch taken once, its look the scene's (a foam raised, a rinse) ----
  // Which patches are taken is kept here, never read from the nodes. A patch is met by the tool's
  // head or, once given, by any of several heads (a shower's two spray points).
  void meetBy(std::vector<engine::Node*> heads) { heads_ = std::move(heads); }
  // One move: each patch met and not yet taken is taken, in order (the first only, with onePatch):
  // the loop wakes (EachPatch), the patch goes to `taken`, then its share to the bar. Returns how
  // many it took.
  int takeEach(const std::function<void(size_t)>& taken);
  bool taken(size_t patch) const { return taken_[patch]; }
  bool allTaken() const { return !taken_.empty() && std::ranges::all_of(taken_, std::identity{}); }

  // ---- each patch met at points of its own, not by its box (a bowl at two points of its rim) ----
  // takeEach meets patch i when a head's box holds one of points[i] (a bind forgets them).
  void meetAt(std::initializer_list<std::span<const engine::Vec2>> points);

  // ---- takeEach: a patch taken only in its turn ----
  // The scene's test of whether a patch may be taken now (a screw that waits for the one before
  // it); none: any may. A bind drops it.
  void takesInTurn(std::function<bool(size_t patch)> inTurn) { inTurn_ = std::move(inTurn); }

  // ---- each patch takeEach meets, taken or not, handed on first (a spray puffing at any stain) ----
  void onMeeting(std::function<void(size_t patch)> met) { meeting_ = std::move(met); }

  // ---- takeEach: each patch met by the scene's own test, not by a head (marks the finger
  // passes); a bind drops it ----
  void meetWhen(std::function<bool(size_t patch)> met) { meetWhen_ = std::move(met); }

  // ---- each patch rub() gives way, handed on (the nodes that go with it) ----
  void onGiveWay(std::function<void(size_t patch)> gaveWay) { gaveWay_ = std::move(gaveWay); }

  // ---- the bar stepped on the scene's own timer, not by the takes (a spray's puffs after a shot) ----
  // Its fill is kept here from the bar's percentage at the bind, never read back from the bar: a
  // step adds `by` to it and runs the bar to it in `seconds`, after `wait`.
  void stepBar(float by, float wait, float seconds);
  float barFill() const { return barFill_; }
  // ---- a gauge kept here in place of a bar node (a fuel gauge's needle written from gauge()):
  // raised by one a step while the tool meets a patch, up to gaugeTo; latched as a bar is ----
  bool raiseGauge();
  bool latchGauge();  // whether it has reached fullAt; if so it is set back to latchTo
  int gauge() const { return gauge_; }

  // ---- patch i's opacity shown on nodes[i] as rub() or rubEach() leaves it (a soaked area's
  // drops) ----
  void shownOn(std::vector<std::vector<engine::Node*>> nodes) { shownOn_ = std::move(nodes); }

  // ---- a node beside the patches that shows the rub (the bubbles that rise as the dirt goes, a
  // dust that thins at each contact): its level starts at its opacity, each patch that gives way
  // (rubEach: each handed on) moves it by `step` within 0..255, and a rubEach wipe sets it to
  // `atWipe` (-1: one more step); its opacity is written from the level, never read back ----
  void stepsBeside(engine::Node* node, int step, int atWipe = -1);

  // ---- the share each patch adds to the bar, the scene's (a furrow's last marks add more); in
  // rub() a patch given 0 gives no way on this move (a furrow that grows only while the blade keeps
  // up with the hand ahead of it); a bind drops it ----
  void sharesBy(std::function<double(size_t patch)> share) { shareOf_ = std::move(share); }

  // ---- a node set at the head by each rub() that gives way (a brush's dust); a bind drops it ----
  void placesAtHead(engine::Node* node) { placedAtHead_ = node; }

  const std::vector<engine::Node*>& patches() const { return patches_; }
  engine::Vec2 home(size_t patch) const { return homes_[patch]; }
  engine::ProgressTimer* bar() const { return bar_; }
  const RubRow& row() const { return row_; }

 private:
  engine::Node* rubber() const { return tool_ ? tool_->head() : head_; }
  LoopSound* loop() const { return tool_ ? &tool_->loop() : loop_; }
  engine::Node* contactOf(size_t i) const {
    return i < contacts_.size() && contacts_[i] ? contacts_[i] : patches_[i];
  }
  bool rubs(engine::Node* patch) const;
  bool wipes() const { return row_.kind == RubKind::Fade || row_.kind == RubKind::Trim; }
  static engine::ProgressTimer* trimmed(engine::Node* patch) {
    return dynamic_cast<engine::ProgressTimer*>(patch);
  }
  void giveWay(engine::Node* patch) const;
  void wipe(size_t patch);

  RubRow row_;
  std::vector<engine::Node*> patches_;
  std::vector<engine::Vec2> homes_;
  engine::ProgressTimer* bar_ = nullptr;
  HeldTool* tool_ = nullptr;
  engine::Node* head_ = nullptr;
  LoopSound* loop_ = nullptr;
  int met_ = 0;
  std::vector<bool> wiped_;
  std::vector<engine::Node*> contacts_;  // a patch is reported wiped once, whatever opacity it is left at
  std::vector<size_t> metAtFloor_;  // wipedOnContact: met at the floor since the last takeWiped
  bool countAndPace();
  int leftAtWipe() const { return row_.wipedOpacity >= 0 ? row_.wipedOpacity : row_.floor + 1; }
  engine::Node* pacer_ = nullptr;
  int rubCount_ = 0;
  int pacedId_ = 0;
  bool pacedLive_ = false;  // played and not stopped since
  engine::ParticleSystem* splash_ = nullptr;
  void splash(bool sounded);
  bool missed_ = true;
  std::vector<engine::Node*> heads_;
  std::vector<bool> taken_;
  std::function<void(size_t)> gaveWay_;
  std::vector<std::vector<engine::Vec2>> points_;
  std::function<bool(size_t)> inTurn_;
  std::function<void(size_t)> meeting_;
  std::function<bool(size_t)> meetWhen_;
  float barFill_ = 0.0f;
  int gauge_ = 0;
  std::vector<std::vector<engine::Node*>> shownOn_;
  void showOn(size_t patch) const;

  struct Beside { engine::Node* node; int level, step, atWipe; };
  std::vector<Beside> besides_;
  void stepBeside(bool wiped);

  std::function<double(size_t)> shareOf_;
  engine::Node* placedAtHead_ = nullptr;
};

// Spots rubbed one opacity step a move (the Tollivan rubs). A spot whose box meets the tester and
// is still open changes by `step` (raising: while below raiseDoneAt; lowering: while above
// lowerOpenAbove) and adds `share` to the bar; a raised spot that reaches raiseDoneAt is done at
// 255, a lowered one at lowerDoneAt or below is done at 0. A done spot no longer meets the open
// test, so it counts once.
struct SpotRub {
  int step = 1;  // > 0 raises (spray, foam), < 0 lowers (wipe, scrub)
  double share = 0.065f;  // added to the bar as given (a double share is not rounded to float)
  int raiseDoneAt = 245;
  int lowerOpenAbove = 10;
  int lowerDoneAt = 10;
  bool keepsDoneOpacity = false;  // a finished spot keeps the opacity it reached (else 255 or 0)
};
struct SpotRubResult {
  std::vector<size_t> rubbed;  // the spots this move changed, in order
  std::vector<size_t> done;    // those of them it finished
};
SpotRubResult rubSpots(const engine::Node* tester, std::span<engine::Sprite* const> spots,
                       const SpotRub& row, engine::ProgressTimer* bar);
// The same, each spot met through its own node (met[i]: the crack under a glue's fill).
SpotRubResult rubSpotsMetThrough(const engine::Node* tester, std::span<engine::Sprite* const> spots,
                                 std::span<engine::Sprite* const> met, const SpotRub& row,
                                 engine::ProgressTimer* bar);
// Whether a spot is still open to the row (the same test the rub makes).
bool spotOpen(const engine::Node* spot, const SpotRub& row);
// The spots a rub changed, in order, each handed to `rubbed` and, where the move finished it, to
// `done` right after it: a scene's effects then keep the order of a rub written spot by spot, also
// when one move rubs several spots.
template <class Rubbed, class Done>
void forEachRubbed(const SpotRubResult& rub, Rubbed&& rubbed, Done&& done) {
  for (size_t i : rub.rubbed) {
    rubbed(i);
    if (std::find(rub.done.begin(), rub.done.end(), i) != rub.done.end()) done(i);
  }
}

}  // namespace common
