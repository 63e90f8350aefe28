#pragma once
// Step sparkles and the praise voice.
#include <cstdint>
#include <span>
#include <vector>

#include "common/Particles.h"
#include "common/SceneFrame.h"
#include "engine/engine.h"

namespace common {

// One row of a scene's effect table (Etc_Method): for the step number, an optional particle at a
// point, sounds played at once in order, the praise voice after 0.25 s, and the tool sounds after
// their delays (0: none).
struct EffectRow {
  int step;
  const char* particle = nullptr;
  engine::Vec2 at{};
  std::vector<const char*> sounds{};
  bool praise = true;
  float toolBack = 0.0f;  // ToolBack_Sound delay
  float toolCome = 0.0f;  // ToolCome_Sound delay
  float scale = 1.0f;
  int z = kSparkleZ;       // the particle's z on the layer
  float emission = 0.0f;   // other than 0: the particle emits for this long (else the list says)
  bool ownMember = false;  // the particle is kept apart from the step sparkle (a member of its own)
};

// A finish burst (`end_particle` of the Tollivan scenes): particle systems, each at its point with
// its own duration (-1: endless) and z, then the sounds, in order.
struct FinishParticle {
  const char* plist;
  engine::Vec2 at;
  float duration;
  int z = 10;
  bool keepsListDuration = false;  // the list's own duration, `duration` unused
};
struct FinishBurst {
  std::span<const FinishParticle> particles{};
  std::span<const char* const> sounds{};
};
void playFinishBurst(engine::Node* layer, const FinishBurst& burst);
// The Tollivan scenes' burst: "okicon.plist" (392, 512) for 5 s, the endless
// "effect_juqing01_star01.plist" (512, 512), "effect_juqing03_star01.plist" (377, 427) for 5 s,
// all at z 10, then "Claping.mp3" and "cheer.mp3".
extern const FinishBurst kTollivanFinishBurst;

// The clip a draw picks from the table (null: a silent draw, or an empty table).
const char* praiseClip(const PraiseTable& table, uint32_t draw);
// Draws as the table says and plays the clip once at volume 1.
void playPraise(const PraiseTable& table);

}  // namespace common
