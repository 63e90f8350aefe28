#pragma once
// The small mechanisms the activities share: hit sprites, pulses, tool return, looping rub sounds,
// rub-to-fade and drag-to-place.
#include <functional>
#include <span>
#include <vector>

#include "engine/engine.h"

namespace common {

constexpr const char* kToolBackSound = "general_tools_back_to_place123k.mp3";
constexpr const char* kClickSound = "button_touch123k.mp3";
constexpr const char* kWoodClickSound = "button_touch_Woodk.mp3";
constexpr const char* kToolComeSound = "tool_aayuk.mp3";

// A hidden sprite kept only for its bounding box ("Gen_efaultk.png" in the School).
engine::Sprite* addHitSprite(engine::Node* parent, engine::Vec2 at, float scaleX, float scaleY,
                             int z, float rotation = 0.0f, const char* image = "Gen_efaultk.png");

// A sprite from an image at a point and z on a parent (scale 1, visible).
engine::Sprite* addSprite(engine::Node* parent, const char* image, engine::Vec2 at, int z = 0);

// Runs forever: scale to `up` in 0.5 s, scale to `back` in 0.5 s.
void pulseForever(engine::Node* node, float up = 1.1f, float back = 1.0f);

bool hits(const engine::Node* node, engine::Vec2 point);      // box contains the point
bool meets(const engine::Node* a, const engine::Node* b);     // boxes intersect (edges count)

// Tool return: the release sound once, and a move to home in `seconds`.
void returnTool(engine::Node* tool, engine::Vec2 home, float seconds = 0.5f);

// A tool's looping sound. start() plays it looped at volume 1 (paused at once when asked);
// resume() wakes it; stop() ends it. The next start() makes a new id.
class LoopSound {
 public:
  void start(const char* file, bool paused);
  void resume() const;
  void pause() const;
  void stop();
  int id() const { return id_; }

 private:
  int id_ = 0;
};

// Rub-to-fade: for each patch in order whose box meets the head's and whose opacity is above
// `floor`, the opacity drops by `stepDown` and the bar gains inc (see StageBars::add). Returns how
// many patches were rubbed (the caller resumes its rub sound when any was).
int rubPatches(const engine::Node* head, std::span<engine::Node* const> patches, int floor,
               int stepDown, engine::ProgressTimer* bar, double inc);

// Drag-to-place for a group of items with states 0 waiting, 1 held, 2 placed, 3 closed.
// Several waiting items under one touch are all taken and follow the finger together.
class DragGroup {
 public:
  enum State { Waiting = 0, Held = 1, Placed = 2, Closed = 3 };
  struct Item {
    engine::Node* node = nullptr;
    engine::Vec2 home;
    int state = Waiting;
  };

  void add(engine::Node* node, engine::Vec2 home) { items_.push_back({node, home, Waiting}); }
  size_t size() const { return items_.size(); }
  Item& operator[](size_t i) { return items_[i]; }
  const Item& operator[](size_t i) const { return items_[i]; }

  // Every waiting item whose box holds the point becomes held; onPick(index) runs for each.
  // Returns how many were taken.
  int pickAt(engine::Vec2 point, const std::function<void(size_t)>& onPick);
  // Only the first waiting item (in group order) whose box holds the point becomes held.
  // Returns its index, or -1 when none was taken.
  int pickFirstAt(engine::Vec2 point);
  // Every held item goes to the point; one whose box then meets the target becomes placed and
  // onPlace(index) runs.
  void follow(engine::Vec2 point, const engine::Node* target,
              const std::function<void(size_t)>& onPlace);
  // Drag to one of several spots: each held item in order goes to the point and is tested against
  // its spots (spotsOf(index)) in order; the first item that meets one becomes placed,
  // onPlace(index, spot) runs, and the items after it do not move on this call. Returns whether
  // an item was placed (a taken spot is the caller's to move out of reach).
  bool followToFirstSpot(engine::Vec2 point,
                         const std::function<std::span<engine::Node* const>(size_t)>& spotsOf,
                         const std::function<void(size_t, size_t)>& onPlace);
  // When every item is placed, all become closed and true is returned (once).
  bool closeIfAllPlaced();
  // Every held item becomes waiting again; onReturn(index) runs for each (the caller moves it).
  void releaseHeld(const std::function<void(size_t)>& onReturn);
  bool anyIn(State state) const;
  bool allIn(State state) const;  // false for an empty group

 private:
  std::vector<Item> items_;
};

}  // namespace common
