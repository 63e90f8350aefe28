#pragma once
// What every School scene's source uses: the shared helpers it calls by their short names, the
// world's sounds, particle lists and places, and the small helpers every School scene needs.
// Included by the scenes' .cpp files only (it brings these names into the including file's scope).
#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/HintHand.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/RubStage.h"
#include "common/SceneFrame.h"
#include "common/Sounds.h"
#include "common/StageBars.h"
#include "common/StageEnd.h"
#include "common/SceneUsings.h"

namespace school {

// ---- sounds ----
inline constexpr const char* kClick = common::kClickSound;
inline constexpr const char* kWoodClick = "button_touch_Woodk.mp3";
inline constexpr const char* kToolCome = "tool_aayuk.mp3";
inline constexpr const char* kToolBack = common::kToolBackSound;
inline constexpr const char* kParticleSound = "particles_soundk.mp3";
inline constexpr const char* kClap = "Clapingk.mp3";
inline constexpr const char* kRubSound = "ointment_rubbingk.mp3";

// ---- particle lists ----
inline constexpr const char* kSparkle = "Gen_Park.plist";
inline constexpr const char* kFinishBurst = "View_Endk.plist";

// ---- places ----
inline constexpr engine::Vec2 kOut{-500.0f, 0.0f};  // a move off the left edge
inline constexpr engine::Vec2 kParking{200000.0f, 20000.0f};  // where hit-sprite groups are made
using common::kParked;  // used-up targets, wiped dusts

// The later scenes (the science lab, the toilets, the playground) stand their hint hand and their
// bars' frame to the last digit, where the earlier scenes keep the rounded places.
inline constexpr common::HintStyle kLateHintHand{.at = {395.718262f, 200.400208f}};
inline constexpr common::StageBarsLayout kLateBars{.at = {992.450928f, 318.000305f},
                                                   .framePark = {1992.450928f, 318.000305f}};

// ---- helpers ----

// A particle system at a point, hidden until its stage shows it. Null (logged) when its list
// cannot be read.
inline engine::ParticleSystem* hiddenParticle(engine::Node* parent, const char* plist,
                                              engine::Vec2 at, int z, float scale = 1.0f) {
  engine::ParticleSystem* particle = common::spawnParticle(parent, plist, at, scale, z);
  if (particle) particle->setVisible(false);
  return particle;
}

// A finished tool's part hidden, back to its rest in `seconds`, and out to the left (a spray's
// mist, a tool's hit sprite).
inline engine::ActionPtr hideHomeAndOut(engine::Vec2 home, float seconds = 1.0f) {
  return sequence(hide(), moveTo(seconds, home), moveBy(1.0f, kOut));
}

// A let-go item flies back in `seconds` with the tool-back sound and hides there (a book to the
// floor, a table item to its pile, a tile to its tray).
inline void returnAndHide(engine::Node* item, engine::Vec2 home, float seconds) {
  common::playOnce(kToolBack);
  item->runAction(engine::actions::sequence(engine::actions::moveTo(seconds, home),
                                            engine::actions::hide()));
}

// A tapped close-up opens: the wood click and the tool sound, the pop-up grows in (or comes in by
// `in`) in 1 s, the hint after 1 s and the step `then` after 1.1 s.
inline common::StageEnd popUpOpens(int next, engine::Node* popUp, int then,
                                   engine::ActionPtr in = nullptr) {
  return {.next = next,
          .sounds = {kWoodClick, kToolCome},
          .in = {{{popUp}, in ? in : engine::actions::scaleTo(1.0f, 1.0f)}},
          .hintAfter = 1.0f,
          .thenStep = then,
          .thenAfter = 1.1f};
}

}  // namespace school

using namespace school;
using common::addHitSprite;
using common::addSprite;
using common::DragGroup;
using common::homeAndOut;
using common::numbered;
using common::PickOrder;
using common::StageBars;
