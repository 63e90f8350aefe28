#pragma once
// The stage progress bars, in the two styles the worlds use.
//
// StageBars (the School, the car): a progress frame and one bar per stage. Every bar is a bar-type
// progress timer over its own "progress_bar_ink.png" that fills from its bottom edge upward
// (midpoint (1, -1), change rate (0, 1)); all bars stand at the working point at 0 % (invisible
// while empty) and only the frame is parked off screen. A stage brings the frame in, fills its bar,
// and at its end sends the bar out and the frame out (and back for the next bar).
//
// StageBarPanel (the other Home scenes, Tollivan): one panel with one bar as its child (and a top
// picture over it), parked off screen; it slides in for a stage, slides out after it, and the bar
// is emptied for the next stage.
#include <optional>
#include <vector>

#include "engine/engine.h"

namespace common {

struct NodeMove;

struct StageBarsLayout {
  engine::Vec2 at{992.45f, 318.0f};         // working point of the frame and the bars
  engine::Vec2 framePark{1992.45f, 318.0f};  // the frame waits here
  int z = 200;
  const char* frameImage = "progress_framek.png";
  const char* barImage = "progress_bar_ink.png";
  const char* topImage = nullptr;  // a picture over the bars, a child of the frame (none: no top)
  engine::Vec2 topAt{};            //   in the frame
  float topGlobalZ = 0.0f;
};

class StageBars {
 public:
  // The frame, then `count` bars in the order 1..count, on the layer.
  void build(engine::Node* layer, int count, const StageBarsLayout& layout = {});

  engine::ProgressTimer* bar(int number) const;  // 1-based; null outside 1..count
  engine::Sprite* frame() const { return frame_; }
  int count() const { return int(bars_.size()); }

  // Adds inc to the bar: the float percentage widened to double, the sum stored back as float
  // (the bar clamps to 0..100).
  static void add(engine::ProgressTimer* bar, double inc);

  // The frame comes to the working point in `seconds` after delay, plain or with an ease-back-out.
  void frameIn(float delay = 0.0f, bool easeBackOut = false, float seconds = 1.0f);
  // After delay the frame moves by (500, 0) in 1 s; comeBack appends a move by (-500, 0) in 1 s
  // so that it frames the next bar.
  void frameOut(bool comeBack, float delay = 1.0f);
  // After delay the bar moves by (500, 0) in 1 s and stays out.
  void barOut(int number, float delay = 1.0f);

 private:
  engine::Sprite* frame_ = nullptr;
  std::vector<engine::ProgressTimer*> bars_;
  engine::Vec2 at_;
};

enum class BarEase { None, BackOut, BackInOut, BackIn };

struct BarPanelRow {
  const char* panel;
  const char* bar;
  const char* top = nullptr;  // a picture over the bar, a child of the panel
  engine::Vec2 parked;        // where the panel waits
  engine::Vec2 shown;         // where it stands during a stage
  int z = 10;
  engine::Vec2 barAt{};       // in the panel
  int barZ = 0;               // the bar's z in the panel
  engine::Vec2 barAnchor{0.5f, 0.5f};
  engine::Vec2 midpoint{1.0f, 0.0f};
  engine::Vec2 changeRate{0.0f, 1.0f};
  engine::Vec2 topAt{};
  float inSeconds = 1.0f;
  float outSeconds = 1.0f;
  BarEase ease = BarEase::None;
  std::optional<BarEase> outEase{};  // the way out eased otherwise (none: `ease`)
  int topZ = 1;                      // the top picture's z in the panel
  float topScale = 1.0f;             // 0: the top picture is never seen
  float startPercent = 0.0f;         // the bar's fill as built
  bool barCentred = false;           // the bar at the panel's middle (not at `barAt`)
  int inViewTag = -1;  // the bar's tag while in view by `enter` (-1, the engine's, when out)
  bool topUnder = false;                  // the top picture built before the bar (under it)
  std::optional<engine::Vec2> builtAt{};  // where the panel stands as built (none: parked)
};

// The Tollivan stage bar: "progress_bar.png" parked at x -100 and shown at x 23.44 (at height y),
// its "progress_bar_top.png" filling upwards from the bottom, out in 0.5 s, both ways eased.
BarPanelRow tollivanBarPanel(float y);

class StageBarPanel {
 public:
  void build(engine::Node* layer, const BarPanelRow& row);
  // After delay the panel slides to its place (or back to its parking place).
  void slideIn(float delay = 0.0f);
  void slideOut(float delay = 0.0f);
  void empty();  // the bar back to 0 % for the next stage
  // The way out (with its sound, if any, as the slide starts), the bar emptied once the panel is
  // parked: the stage end of the Home bathroom and the Tollivan scenes.
  void slideOutAndEmpty(float delay = 0.0f, const char* sound = nullptr);

  engine::Sprite* panel() const { return panel_; }
  engine::ProgressTimer* bar() const { return bar_; }

  // ---- the Wisperlane rooms' ways in and out ----
  // In with `sound` as it starts, only from out of view (a second pick brings it in once).
  void enter(const char* sound);
  // Out with `sound` as it starts, emptied once parked; out of view from then on.
  void exit(const char* sound);
  bool inView() const { return inView_; }
  // The tool tray's: whatever the panel was doing stopped, to a place of the room's (emptied as
  // it starts in, keeping its value on the way out).
  void slideInTo(engine::Vec2 to);
  void slideOutTo(engine::Vec2 to);

  // ---- a stage end's slides, as moves of its row (`then` runs once the panel is parked) ----
  NodeMove comeIn() const;
  NodeMove goOut(engine::ActionPtr then = nullptr) const;

 private:
  engine::ActionPtr slideTo(engine::Vec2 to, float seconds, BarEase ease) const;
  void setInView(bool inView);

  BarPanelRow row_{};
  engine::Sprite* panel_ = nullptr;
  engine::ProgressTimer* bar_ = nullptr;
  bool inView_ = false;
};

}  // namespace common
