#pragma once
// The Wisperlane hint-hand overlay: two pointing hands (a drag or tap hint; the second one
// half-transparent, whose image a room may swap for a ghost of the object to move), one arrow and
// fifteen numbered arrows that bounce over a target, the completion particles with their sounds,
// and the praise voice that follows a finished piece of work. No touch or key handling: a scene
// calls its operations, each of which runs one sequence on one of its nodes; the two hands are
// common::HintHands, each hint one of their rows.
//
// Idle nodes wait at the parking place (10000, 10000). `times` is taken as unsigned, so -1 repeats
// the hint until the matching hide stops it.
#include "common/HintHand.h"
#include "engine/engine.h"

class Hand_Indication : public engine::Layer {
 public:
  static constexpr engine::Vec2 kParking{10000.0f, 10000.0f};
  static constexpr int kNumberedArrows = 15;
  static constexpr float kPraiseGuard = 1.6f;  // one praise per 1.6 s and overlay

  bool init() override;

  // ---- hand A ----
  // A drag hint: placed at from (angle, scale) at once; after delay, `times` passes of (shown, 1 s
  // to `to`, 0.5 s fade, back to from); then faded and parked. Does not stop a running hint.
  void OneWayMove(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale, int times);
  // A tap hint in place: stops hand A first; `times` passes of a 0.5 s fade in and out.
  void Blink(engine::Vec2 pos, int angle, float delay, float scale, int times);
  // A pressing hint (times before angle): hand A stays shown where it is until HideHand.
  void TapEffect(engine::Vec2 pos, float delay, float scale, int times, int angle);
  // Both hands stopped, faded out and parked.
  void HideHand();

  // ---- hand B (opacity 150 while shown) ----
  void OneWayMove_Blink(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale,
                        int times);
  // As OneWayMove_Blink, each pass turned to 0 degrees first and wiggling at `to`.
  void OneWayMove_MoveTool(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale,
                           int times);
  // As OneWayMove_MoveTool, rocking by 5 degrees three times instead of the wiggle.
  void OneWayMove_Rotate(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale,
                         int times);

  // ---- arrows ----
  void Arrow1Indi(engine::Vec2 pos, float delay, float scale, int times);
  // Numbered arrow 1..15; other indices do nothing.
  void Arrow2Indi(engine::Vec2 pos, float delay, float scale, int times, int index);
  void HideArrow1();
  void HideArrow2(int index);   // stopped, opacity 0, parked (still visible in the node sense)
  void HideAllArrow2(int n);    // arrows 1..n (at most 15) stopped, hidden, parked

  // ---- particles and praise ----
  // A stopped burst ("bg_sparkle.plist" full, "toolComplete.plist" small) placed at pos now; after
  // delay it starts with "NB_Full_Screen.mp3", or "tool_complete.mp3" and the praise.
  void Particle(engine::Vec2 pos, float delay, bool full);
  // The same with "fullscreen_star.plist" and "DD_Full_Screen.mp3" for the full burst.
  void Particle1(engine::Vec2 pos, float delay, bool full);
  // The praise cycle over the ten clips, shared through app_cnt with the bathroom's picker.
  void Appriciation();
  static const char* praiseClip(int count);  // 1..10, else null

  // The whole overlay shown or hidden, the bursts still waiting to start cancelled.
  void ShowOverlay(bool shown);

  // Nodes the rooms and tests reach.
  engine::Sprite* handA() const { return handA_.node(); }
  engine::Sprite* handB() const { return handB_.node(); }  // a room may set its image
  engine::Sprite* arrow1() const { return arrow1_; }
  engine::Sprite* arrow2(int index) const;  // null outside 1..15

 private:
  enum Slot { SmallBurst, FullBurst, SmallBurst1, FullBurst1, kSlots };
  void burstAfter(Slot slot, const char* plist, engine::Vec2 pos, float delay, const char* sound,
                  bool praise);
  void ghostPass(engine::Vec2 from, engine::Vec2 to, int angle, float delay, float scale, int times,
                 common::HintFlourish atTarget, bool turnsUpright);
  void bounceArrow(engine::Sprite* arrow, engine::Vec2 pos, float delay, float scale, int times);

  engine::Sprite* praiseGuard_ = nullptr;
  common::HintHand handA_;
  common::HintHand handB_;
  engine::Sprite* rings_[20] = {};
  engine::Sprite* arrow1_ = nullptr;
  engine::Sprite* arrows2_[kNumberedArrows + 1] = {};  // from 1
  engine::ParticleSystem* slots_[kSlots] = {};
};
