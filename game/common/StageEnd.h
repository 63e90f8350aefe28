#pragma once
// A stage's end, as one row: what the scene writes, marks and hides when the child finishes a
// stage, which tools go out and home, which come in for the next stage and after how long, what
// the bars do, which timers it arms and the step's effect and hint. The scene tests its own latch
// (a full bar, the last item placed, a tap on the right spot) and hands the row to
// ActivityLayer::endStage, which runs its parts in the order of the row's fields (StageEnd below).
//
// A part left empty does nothing. Node lists take any range of node pointers (an array of sprites,
// a braced list).
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "engine/engine.h"

namespace common {

class StageBars;

// Some nodes of a scene, taken from whatever range holds them. A node that could not be made (a
// particle without its list) is left out.
class NodeList {
 public:
  NodeList() = default;
  NodeList(std::initializer_list<engine::Node*> nodes) {
    for (engine::Node* node : nodes) add(node);
  }
  template <class Range>
  requires(!std::is_convertible_v<Range, engine::Node*>) NodeList(const Range& nodes) {
    for (engine::Node* node : nodes) add(node);
  }

  void add(engine::Node* node) {
    if (node) nodes_.push_back(node);
  }
  auto begin() const { return nodes_.begin(); }
  auto end() const { return nodes_.end(); }
  bool empty() const { return nodes_.empty(); }

 private:
  std::vector<engine::Node*> nodes_;
};

// Nodes and ranges of nodes in one list, in the order given.
template <class... Parts>
NodeList nodes(const Parts&... parts) {
  NodeList list;
  auto addPart = [&list](const auto& part) {
    if constexpr (std::is_convertible_v<decltype(part), engine::Node*>)
      list.add(part);
    else
      for (engine::Node* node : part) list.add(node);
  };
  (addPart(parts), ...);
  return list;
}

NodeList itemsOf(const DragGroup& group);

// A state mark left on the stage's nodes: their opacity (and tag) set at once.
struct OpacityMark {
  NodeList nodes;
  int opacity = -1;  // negative: left as it is
  int tag = -1;      // negative: left as it is
};

// A counter or state of the scene written at once (a count back to 0, a sentinel past its last).
struct StateWrite {
  int* state;
  int value;
};

// A state written after its delay, by an action of the layer (writes falling due in one frame land
// in the order they were started).
struct LaterWrite {
  int* state;
  int value;
  float delay;
};

// One action, copied onto each node: after `after` seconds (their other actions stopped first
// when asked).
struct NodeMove {
  NodeList nodes;
  engine::ActionPtr action;
  float after = 0.0f;
  bool stopsFirst = false;
};

// What the tool that flies home starts once it is home: `landed` at once, `later` after `wait`
// (the next tool's entry that waits for the last one's landing).
struct OnceHome {
  std::function<void()> landed;
  float wait = 0.0f;
  std::function<void()> later;
};

// The School style's bars at a stage end.
enum class BarFrame { Stays, OutAndBack, Out, In };
struct StageBarsEnd {
  StageBars* bars = nullptr;
  BarFrame frame = BarFrame::Stays;
  float frameAfter = 0.0f;  // In: the frame comes after this long (eased back out)
  int barOut = 0;           // the stage's bar sent out (0: none)
};

// A member of the layer scheduled once after its delay.
struct LaterMember {
  engine::Selector member;
  float delay;
};

// A sound member: the named timer plays the file once after its delay.
struct LaterSound {
  const char* name;
  const char* file;
  float delay;
  float interval = 0.0f;
  unsigned repeat = 0;
};

// A row names its fields in the order declared (a designated initialiser must), which is the order
// they run: so a row reads as its run, in the six steps below, all at once; what comes later comes
// by an action or a timer, and timers falling due in one frame fire in the order they were armed.
struct StageEnd {
  // 1. the states written: the step (or `state`), the counters, the states written later
  std::optional<int> next{};          // the step (or `state`) the stage hands over to (none: kept)
  int* state = nullptr;               //   null: the layer's step
  std::vector<StateWrite> writes{};   // counters and other states written with it
  std::vector<LaterWrite> laterWrites{};  // by the layer's actions (the next stage's waiting value)
  // 2. what the stage leaves behind: its marks, its pointers and cues hidden
  std::vector<OpacityMark> marks{};
  NodeList hide{};
  // 3. the tool put away: its loop stopped, its hit sprite sent off, the moves out and home
  HeldTool* tool = nullptr;           // its rub loop stopped
  LoopSound* loop = nullptr;          // a loop that is no held tool's, stopped
  engine::Node* headAway = nullptr;   // the working hit sprite sent off screen
  std::vector<NodeMove> out{};        // the tool out and home (the first one may chain OnceHome)
  OnceHome onceHome{};                //   chained on the first move of `out`
  // 4. the scene's own part, between the tools out and in
  std::function<void()> own{};
  // 5. what comes next: sounds at once, the next tools in (each after its delay), the next
  // stage's pointers shown after shownAfter
  std::vector<const char*> sounds{};
  std::vector<NodeMove> in{};
  NodeList shown{};
  float shownAfter = 0.0f;
  // 6. the timers, armed in this order: the bars', the sound members, the layer's members, the
  // step's effect and hint (the hint hand hidden when either is given: stepCue), and the step
  // setter "GenVar_<thenStep>" after thenAfter
  StageBarsEnd bars{};
  std::vector<LaterSound> laterSounds{};
  std::vector<LaterMember> later{};
  std::optional<float> effectAfter{};
  std::optional<float> hintAfter{};
  std::optional<int> thenStep{};
  float thenAfter = 0.0f;
};

// The world's off-screen point of a finished tool's hit sprite.
constexpr engine::Vec2 kHeadAway{-1000.0f, 0.0f};

}  // namespace common
