#pragma once
// The kitchen's sewing close-up: the torn dining cloth and a needle. Each time the dragged needle
// touches the tear it sews one stitch on its own and comes back to rest; seven stitches close the
// tear, a sparkle follows and the scene pops back to the kitchen 2 s later. No coins.
#include <array>

#include "wisperlane/KitchenCloseUp.h"

class Kitchen_Niddle_Repair : public wisperlane::CloseUp {
 public:
  // The needle's state, the scene's step: its tag's values, and held (tagged ready while held).
  enum NeedleState : int {
    NeedleReady = -1,
    NeedleHeld = 1,
    NeedleSewing = 10,
    NeedleFinished = 20,
  };

  static constexpr engine::Vec2 kNeedleRest{721.0f, 249.0f};
  static constexpr engine::Vec2 kClothAt{512.0f, 384.0f};
  static constexpr engine::Vec2 kTipOffset{-100.0f, 125.0f};  // the tip marker from the needle
  static constexpr std::array<engine::Vec2, 8> kStitchPoints{{
      {624.07f, 194.56f}, {624.07f, 202.75f}, {624.07f, 217.09f}, {623.3f, 234.5f},
      {622.54f, 252.93f}, {622.54f, 274.43f}, {623.3f, 291.84f}, {622.54f, 324.61f}}};
  static constexpr int kStitches = 7;

  static engine::Scene* createScene();
  bool init() override;

  int stitchNumber() const { return stitch_; }

 private:
  static const TouchRow kTouchRows[];

  void Niddle_Action();  // the tip on the tear: one stitch
  void endStitch();
  void setNeedle(NeedleState state);

  engine::Sprite* cloth_ = nullptr;
  engine::Sprite* needle_ = nullptr;
  engine::Sprite* tip_ = nullptr;
  common::HeldTool needleTool_;  // over the step, its tip marker the head that meets the tear
  int stitch_ = 1;
};
