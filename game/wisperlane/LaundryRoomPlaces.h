/*
 * Gives the laundry's drops, slides and hints one set of coordinates, times and layers, so that
 * stages in different source files agree on them. The constants and functions are inline, so
 * several source files can include them without clashing definitions. Particle systems are made
 * stopped and hidden by one helper and brought to life later by another, and both put up with a
 * null system.
 */
#pragma once
// The laundry's places, timings and small steps, shared by its source files (the room, its floor
// half's and its washing half's stages).
#include "engine/engine.h"
#include "common/Actions.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/LaundryRoomCleaning.h"
#include "wisperlane/SceneNames.h"

namespace laundry {
inline constexpr Vec2 kAwardFrom{100.0f, 172.0f};
inline constexpr Vec2 kSmallBasketHint{148.73f, 142.8f};
inline constexpr Vec2 kSmallBasketArrow{150.54f, 160.0f};
inline constexpr Vec2 kSmallBasketSparkle{149.63f, 135.6f};
inline constexpr Vec2 kDustbinPoint{138.82f, 140.4f};
inline constexpr Vec2 kIntoBin{150.0f, 250.0f};  // where a dropped cloth or the bottle rises to
inline constexpr Vec2 kClothDropFrom{150.0f, 172.0f};
// Shares x 150 with kIntoBin, so the bottle falls straight down: from y 250 to 76.8, a drop of
// 173.2.
inline constexpr Vec2 kBottleInBin{150.0f, 76.8f};
inline constexpr Vec2 kGumHintFrom{722.028259f, 262.800262f};
inline constexpr Vec2 kGumHintTo{416.450684f, 298.800262f};
inline constexpr Vec2 kCrackArrow{407.44f, 300.0f};
// The gum tool is set here and glides to kGlueTo in 3 s, 214.2 to the right and 7.4 down, while
// the fill runs to 100 over the same time.
inline constexpr Vec2 kGlueFrom{438.08f, 264.0f};
inline constexpr Vec2 kGlueTo{652.28f, 256.6f};
inline constexpr Vec2 kDrumHint{257.8f, 319.2f};
inline constexpr Vec2 kMachineArrow{282.140747f, 357.600281f};
inline constexpr Vec2 kLaundryBasketArrow{500.281677f, 145.200241f};
inline constexpr Vec2 kLineHint{764.394409f, 604.800476f};
inline constexpr Vec2 kDoorTapHint{280.34f, 325.2f};
inline constexpr Vec2 kOpenDoorTapHint{195.605545f, 308.400299f};
inline constexpr Vec2 kPowderBoxTapHint{216.337906f, 454.800323f};
inline constexpr Vec2 kOnTapHint{365.971802f, 462.000336f};
inline constexpr Vec2 kOffTapHint{365.971802f, 432.000336f};
inline constexpr Vec2 kWashedDoorTapHint{284.844971f, 330.000305f};
inline constexpr Vec2 kDrumSparkle{280.337952f, 321.600281f};
inline constexpr Vec2 kPacketPours{272.22525f, 528.000366f};
// Both halves of the laundry basket slide to this one point, so they leave together.
inline constexpr Vec2 kBasketOut{-500.0f, 72.0f};
inline constexpr float kToolSlide = 0.5f;
inline constexpr float kReleaseLock = 0.2f;
inline constexpr float kWash = 5.0f;
inline constexpr float kReHintAfter = 1.5f;  // tool 5: the tap hint on the cracked basket
inline constexpr int kHeldZ = 10;
inline constexpr int kInBasketZ = 2;
// clothInDrum gives the drum's clothes layers 1 up to kClothes, so this has to stay above kClothes
// for the door to cover them.
inline constexpr int kDoorOverClothesZ = 8;
inline constexpr int kHandAngle = 90;

// The points run from right to left along the line. The size comes from the class: too many
// entries would not compile, but too few would leave the rest at (0, 0).
inline constexpr Vec2 kLineClipPoints[LaundryRoomCleaning::kClips] = {
    {946.479065f, 662.400452f}, {912.225464f, 662.400452f}, {871.66217f, 649.200378f},
    {840.112793f, 646.800476f}, {791.436768f, 644.400452f}, {749.971863f, 643.200439f},
    {708.50708f, 648.000427f},  {673.352173f, 649.200378f}, {627.380371f, 646.800476f},
    {593.12677f, 651.600403f},  {548.056396f, 657.600464f}, {512.901428f, 664.800415f}};


inline void entrySound() { common::playOnce(kEntrySound); }

// The sound is spawned with the move inside the delay, so it is heard when the slide starts and
// not when the action is run.
inline engine::ActionPtr slideOut(float delay, Vec2 to, bool withSound) {
  engine::ActionPtr move = easeBackIn(moveTo(kToolSlide, to));
  if (withSound) move = spawn(move, call(entrySound));
  return common::delayed(delay, move);
}

// Returns null when the system could not be made, so callers must allow for that. The system stays
// hidden until restart shows it.
inline engine::ParticleSystem* stoppedParticlesAt(engine::Node* parent, const char* plist, Vec2 at,
                                           int z) {
  engine::ParticleSystem* p = common::addStoppedParticle(parent, plist, z);
  if (!p) return nullptr;
  p->setPosition(at);
  p->setVisible(false);
  return p;
}

inline void restart(engine::ParticleSystem* p) {
  if (!p) return;
  p->resetSystem();
  p->setVisible(true);
}

// The small box a dragged thing must meet: 2 x 2 from the centre of the node's box.
inline engine::Rect centreSpot(const engine::Node* node) {
  // The rectangle starts at the centre and does not surround it: a box at (100, 50) sized 40 x 20
  // gives (120, 60) with width and height 2.
  const engine::Rect box = node->getBoundingBox();
  return {box.getMidX(), box.getMidY(), 2.0f, 2.0f};
}
}  // namespace laundry
