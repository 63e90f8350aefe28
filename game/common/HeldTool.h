#pragma once
// A held tool: it waits at its step, is picked by a touch on it (or on its thumb), follows the
// finger (with the hit sprite that does its work at an offset), may arrive at a target, which hands
// over to the scene's next step, and otherwise flies home on release with the tool-back sound.
//
// A tool waits at step `waits` and is held at `waits + 1` (or `waits + pickBy`). A tool that
// serves a family of stages (the same bottle for five plates) waits at waits, waits + stride, ...
// (count of them); `stage()` says which one the current step is.
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "common/Sounds.h"
#include "engine/engine.h"

namespace common {

constexpr const char* kToolBackSound = "general_tools_back_to_place123k.mp3";
// The tag of a FlyAndHide return's actions on the tool and its thumb.
constexpr int kToolReturnTag = 0x7001;

// Tool return: the release sound once, and a move to home in `seconds`.
void returnTool(engine::Node* tool, engine::Vec2 home, float seconds = 0.5f);

// The parts of a pick that sound, in the order they play. The click is the row's pickSound, or
// else the frame's click (the layer's toolPicked, which also hides the hint); the extras are the
// scene's onPick; the loop is the row's rub loop starting.
enum class PickOrder {
  ClickExtrasLoop,  // the click first (most tools with a click of their own)
  ExtrasLoopClick,  // the loop before the click (most School rubbing tools)
  ExtrasClickLoop,  // the scene's extras, the click, then the loop (the playground's welder)
  LoopClickExtras,  // the loop, the click, then the scene's extras (the classroom's floor machine)
};

enum class ToolReturn {
  Fly,         // the release sound, a move home
  FlyAndHide,  // the same, then hidden; the thumb shows again when it lands
  ToPlate,     // a thumb-on-plate tool (bindOnPlate): back to the plate as returnToPlate says
  PutBack,     // the release sound, put back at once where it was picked (its thumb there and
               //   shown, the tool itself parked at home)
  Stays,       // the release sound, no way home: the scene's onRelease sends it on
  Snap,        // at once: its loop stopped, it stands home (hidden, its thumb shown), what it
               //   does once home, the sound
};

struct ToolRow {
  int waits = 0;          // the step it waits at; it is held at waits + 1
  int stride = 0;         // a family of stages: it waits again at waits + stride, ...
  int count = 1;          //   ... count times in all
  engine::Vec2 home{};    // where a release sends it
  ToolReturn back = ToolReturn::Fly;
  float backSeconds = 0.5f;
  bool releaseStopsAll = false;  // a release stops its actions and every sound first (the rubs
                                 // whose sound started at the first contact)
  bool releaseStopsActions = false;  // a release stops the tool's own actions first (an animation)
  const char* releaseSound = nullptr;  // played once at a release, before the tool-back sound
  bool pickClicks = true;         // false: a pick plays no click at all (the hint still hides)
  bool pickStopsReturn = false;  // FlyAndHide: a pick during the way home stops its pending hide
                                 // and the thumb's pending show, so the picked tool stays in sight
  const char* loop = nullptr;    // its rub loop: started at the pick, stopped at a release
  bool loopStartsPaused = true;  //   paused until the first rub
  engine::Vec2 headOffset{};     // where the working hit sprite stands from the finger
  bool headArrives = false;      // the hit sprite (not the tool's picture) must meet the target
  const char* pickSound = nullptr;  // the pick's own click (null: the frame's click)
  PickOrder pickOrder = PickOrder::ClickExtrasLoop;  // the order of the pick's sounds
  const char* backSound = kToolBackSound;  // the tool-back sound of a release (null: none)
  int backBy = 1;  // the steps a release moves its state back: 1 to its waiting step, 2 to a
                   //   resting step before it, from which the scene's hint moves it on
  bool homeAtThumb = false;  // ToPlate, FlyAndHide: a release sends it to where its thumb stands
  bool thumbStays = false;   // a pick leaves the thumb in sight (a slice taken off a pizza)
  bool swapsOnCarry = false;  // its thumb hides and the tool shows at each carry, not at the pick
  bool pickHidesHint = true;  // false: a pick with its own click leaves the frame's hint as it is
  bool pickEndsTouch = false;  // a touch at its waiting step goes no further down the touch
                               //   table, whether it picks the tool or not
  bool backEases = false;      // Fly: the way home eased back in and out
  bool loopStopsFirst = false;  // a release stops the loop before its sounds
  int pickBy = 1;  // the steps a pick moves its state on: -1 for a state that counts down (a mark
                   //   that its node's opacity shows, one below while it is held)
  std::optional<int> carriedZ{};  // the depth each carry raises it to (its head first); none: kept
  engine::Vec2 carriedFrom{};  // where a carry (or the scene's follow) sets it from the finger
  bool homeAtPick = false;  // Fly, FlyAndHide: home is where it (or its thumb) stood at the pick
  bool backSoundOnTheWay = false;  // Fly, FlyAndHide: the tool-back sound plays with the way
                                   //   home's first frame, not at the release
  bool besideTrails = false;  // the nodes beside it stand off where the tool stood before the
                              //   move (a collider placed before the tool moves)
};

class HeldTool {
 public:
  // The tool's nodes: the picture that follows the finger, the thumb that waits in its place
  // until the pick (none: the tool itself waits), the hit sprite that works (none: the tool).
  void bind(const ToolRow& row, engine::Node* tool, engine::Node* thumb = nullptr,
            engine::Node* head = nullptr);
  // The thumb-on-plate variant (the Tollivan tool plate): the tool waits as its thumb on the plate
  // (without a thumb, as itself), a pick takes it off and hides the plate (when one is given), a
  // release with ToolReturn::ToPlate puts it back ("return_tool.mp3", the plate shown, eased home
  // and hidden, the thumb shown as it lands), its loop stopped first.
  void bindOnPlate(const ToolRow& row, engine::Node* tool, engine::Node* thumb, engine::Node* plate,
                   engine::Node* head = nullptr);
  // The hand-off of a stage end: the pair comes onto the plate (thumb and tool eased to their
  // places in 1 s after `wait`), and leaves it (the tool, after `wait`, eased to `spot`, hidden and
  // parked; the thumb shown after `thumbWait` and eased off `thumbThen` later); see ToolPlate.h.
  void comeOntoPlate(float wait, engine::Vec2 thumbAt, engine::Vec2 toolAt) const;
  void leavePlate(float wait, engine::Vec2 spot, engine::Vec2 parked, float thumbWait,
                  float thumbThen, engine::Vec2 thumbParked, bool eased = true) const;

  // Arriving: when the tool's box meets the target of its stage (targets[stage], or the only
  // one), `arrive` runs with the stage. Without targets the tool only follows.
  void arrivesAt(std::vector<engine::Node*> targets, std::function<void(int stage)> arrive);
  // Scene extras at the pick and at the release (after the tool's own work).
  void onPick(std::function<void()> fn) { onPick_ = std::move(fn); }
  void onRelease(std::function<void()> fn) { onRelease_ = std::move(fn); }
  // Called as a released tool lands home (after it is hidden, for FlyAndHide).
  void onHome(std::function<void()> fn) { onHome_ = std::move(fn); }
  // A node that goes home beside the tool at a release (its mist, its water jet): its way runs as
  // part of the tool's return, so a pick that keeps the tool in sight (pickStopsReturn) stops it
  // too, and the node stays with the tool. A null node is left out.
  void returnBeside(engine::Node* node, engine::ActionPtr way);

  // A pick, or a release, that the scene allows only while its test holds (none: always).
  void pickIf(std::function<bool()> allows) { pickIf_ = std::move(allows); }
  void releaseIf(std::function<bool()> allows) { releaseIf_ = std::move(allows); }

  // Its stage for a step it waits at (waiting) or is held at (held); -1 for any other step.
  int stageWaiting(int step) const;
  int stageHeld(int step) const;

  // The three phases. pick() and release() take the step number and move it on; pick() returns
  // whether it took the tool. The pick plays its sounds in the row's order; at the click it plays
  // the row's pickSound and then calls `clicked` (the frame's click and the hint hidden).
  bool pick(int& step, engine::Vec2 point, const std::function<void()>& clicked = {});
  void carry(int step, engine::Vec2 point);
  void release(int& step);

  // ---- picked and let go by the scene's own tests (a state of its own, not a step) ----
  // Taken: every action of the tool stopped (a way home still under way cannot hide it under the
  // finger) with its thumb's pending show, the thumb hidden, the tool shown at `at`.
  void take(engine::Vec2 at);
  // Let go: home as a release sends it (its sounds, its way back), the step left alone.
  void letGo();

  // ---- where it is carried, and what goes along ----
  // The scene's rule for where the carried tool stands, from the finger's point (the bath's pipe
  // kept to the tub's sides, the garden's fork on its rail); its head still follows the finger.
  void keepsTo(std::function<engine::Vec2(engine::Vec2)> rule) { keepsTo_ = std::move(rule); }
  // A node carried along at the finger (the juice in its glass, the roller's rolling picture),
  // raised to `z` after the tool at each carry when given, and sent home by the tool's own way at
  // a release (a Fly or a plate tool's).
  void carriesAlong(engine::Node* node, std::optional<int> z = {});
  // A node that follows the tool at each carry and follow (its dust, a hit sprite at its tip),
  // `from` the tool, moved after it in the order they were given. A null node is left out.
  void carriesBeside(engine::Node* node, engine::Vec2 from);
  // Carried by the scene's own rows (after take): the tool at the finger plus the row's
  // carriedFrom, the nodes beside it after it.
  void follow(engine::Vec2 point);

  // The stage of the last pick (of the tool held now, while it is held).
  int stage() const { return stage_; }
  engine::Node* node() const { return tool_; }
  engine::Node* thumb() const { return thumb_; }  // where it waits on the plate (null: none)
  engine::Node* head() const { return head_ ? head_ : tool_; }

  // ---- what a tool flown home does as it lands (a Fly return; FlyAndHide: its thumb shown) ----
  // The steps that follow its way home in the same sequence (a fade to its ready look, a hint).
  void landsWith(std::function<engine::ActionPtr()> landing) { landing_ = std::move(landing); }

  const ToolRow& row() const { return row_; }
  LoopSound& loop() { return loop_; }

  // ---- one tool rebound for each stage: the nodes beside it are the stage's ----
  void dropBeside() {
    carried_.clear();
    carriedAfter_.clear();
  }

  // ---- a node beside it placed from where the tool stands after the move, even when the row's
  // other nodes trail (the pool net's front, drawn over the water) ----
  void carriesBesideAfter(engine::Node* node, engine::Vec2 from);

 private:
  enum class PickPart { Click, Extras, Loop };
  static std::array<PickPart, 3> pickParts(PickOrder order);
  void playPickPart(PickPart part, const std::function<void()>& clicked);
  void stopReturn();
  engine::ActionPtr wayHome() const;
  engine::ActionPtr flownHome() const;
  engine::ActionPtr soundedOnTheWay(engine::ActionPtr way) const;
  engine::Vec2 home() const {
    if (row_.homeAtThumb && thumb_) return thumb_->getPosition();
    return row_.homeAtPick ? pickedAt_ : row_.home;
  }
  void snapHome();
  void sendAlongHome(engine::Vec2 home) const;

  ToolRow row_;
  engine::Node* tool_ = nullptr;
  engine::Node* thumb_ = nullptr;
  engine::Node* head_ = nullptr;
  engine::Node* plate_ = nullptr;
  std::vector<engine::Node*> targets_;
  std::function<void(int)> arrive_;
  std::function<void()> onPick_, onRelease_, onHome_;
  std::function<bool()> pickIf_, releaseIf_;
  std::function<engine::ActionPtr()> landing_;
  engine::Vec2 pickedAt_{};  // where the thumb (or the tool without one) stood at the pick
  std::vector<engine::Node*> beside_;  // the nodes whose way home returnBeside ran
  std::function<engine::Vec2(engine::Vec2)> keepsTo_;
  std::vector<std::pair<engine::Node*, std::optional<int>>> along_;  // carried along, their z
  std::vector<std::pair<engine::Node*, engine::Vec2>> carried_;  // carriesBeside, in order
  LoopSound loop_;
  int stage_ = 0;
  std::vector<std::pair<engine::Node*, engine::Vec2>> carriedAfter_;  // carriesBesideAfter
};

}  // namespace common
