#pragma once
// Rumplebee level 1, scene 3: bedtime. The child pulls the sheet back, Jimmy says his bed is full,
// the child drags the fifteen things off the bed onto the floor, then Jimmy into bed, pulls the
// sheet over him and switches the lamp off. Night falls with the moon, hearts and z marks, and
// Next leads to level 2 through the interstitial loading screen.
#include "rumplebee/BedroomFrame.h"

class Boy_BedRoom_View_last : public BedroomScene {
 public:
  // The placed count is the scene's step counter.
  enum PlacedCount : int {
    NothingPicked = kNothingPicked,  // until the first pick
    FirstPicked = 0,     // 1..14: the things on the floor so far
    AllOnFloor = 16,     // the fifteenth placed (15 moves on at once): drag the boy to bed
    BoyInBed = 17,       // tap the sheet
    BoyCovered = 18,     // tap the lamp
    Night = 19,          // Next
  };
  // The sheet's opacity marks.
  // The sheet's state, shown as its opacity.
  enum SheetMark : int { SheetWaits = 255, SheetPulledBack = 254, StoryTold = 253 };

  static constexpr int kHearts = 4;
  static constexpr int kZMarks = 3;
  static constexpr int kNextLevel = 2;
  static constexpr engine::Vec2 kOnBed{730.0f, 375.0f};
  static constexpr engine::Vec2 kFloorHitAt{515.0f, 260.0f};
  static constexpr engine::Vec2 kBedHitAt{920.0f, 360.0f};
  static constexpr engine::Vec2 kBoyAt{323.0f, 317.0f};
  static constexpr engine::Vec2 kBoyInBed{740.0f, 355.0f};
  static constexpr engine::Vec2 kSheetAt{730.14f, 324.0f};
  static constexpr engine::Vec2 kLampAt{967.0f, 545.0f};
  // Where a heart or z mark may stand, its tilt and its pause between swells: [low, high).
  static constexpr float kNightX[2] = {20.0f, 950.0f};
  static constexpr float kNightY[2] = {10.0f, 700.0f};
  static constexpr float kNightTilt[2] = {-15.0f, 20.0f};
  static constexpr float kNightPause[2] = {2.0f, 5.0f};
  static constexpr float kSwell = 5.0f;
  static constexpr float kVanish = 0.1f;

  static engine::Scene* createScene();
  bool init() override;

  void change_story(float);  // the boy's line, once the sheet is pulled back

  engine::Sprite* bedSheet() const { return bed_sheet; }
  engine::Sprite* lamp() const { return lemp; }
  engine::Sprite* floorHit() const { return floor_hit; }
  engine::Sprite* bedHit() const { return bed_hit; }
  // The night's seven nodes: hearts 1..4, then z marks 1..3, with the pause each keeps.
  engine::Sprite* nightNode(int i) const { return i < kHearts ? hearts[i] : z_marks[i - kHearts]; }
  float nightPause(int i) const { return night_pause[i]; }

 private:
  static const TouchRow kTouchRows[];

  void buildRoom();
  void buildNight();
  void buildFrontNodes();

  // ---- touches ----
  void pickObject(engine::Vec2 point);
  void pullSheetBack(engine::Vec2 point);
  void pickBoy(engine::Vec2 point);
  void coverBoy(engine::Vec2 point);
  void switchLampOff(engine::Vec2 point);
  void dragObject(engine::Vec2 point);
  void dragBoy(engine::Vec2 point);
  void releaseObject(engine::Vec2 point);
  void releaseBoy(engine::Vec2 point);
  void allOffTheBed();
  void boyToBed();
  void startNight();
  void startNightCycle(engine::Sprite* node, float pause);
  void placeNightNode(engine::Sprite* node);

  float night_pause[kHearts + kZMarks] = {};
  int sheet_state = SheetWaits;
  common::DragGroup boy_drag_;  // the boy, held from his pick until he is in bed or let go

  engine::Sprite* bed = nullptr;
  engine::Sprite* lemp = nullptr;
  engine::Sprite* led = nullptr;
  engine::Sprite* bed_sheet = nullptr;
  engine::Sprite* night_screen = nullptr;
  engine::Sprite* moon = nullptr;
  engine::Sprite* hearts[kHearts] = {};
  engine::Sprite* z_marks[kZMarks] = {};
  engine::Sprite* floor_hit = nullptr;
  engine::Sprite* bed_hit = nullptr;
};
