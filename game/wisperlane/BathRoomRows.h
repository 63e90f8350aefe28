#pragma once
// The bathroom's rows (the tray's, the picks', the rubbing stages', the choice panels') and small
// actions.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/HeldTool.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/BathRoomVIew.h"
#include "wisperlane/SceneNames.h"

namespace bathroom {
// Each tool, and the bar, waits this far to the left of its working place.
inline constexpr Vec2 kWaitShift{-wisperlane::ToolTray::kParkShift, 0.0f};
inline constexpr Vec2 kBinnedPileAway{20000.0f, 2000.0f};  // a pile once it has dropped in the bin
inline constexpr Vec2 kToolColliderAt{600.0f, 184.79f};
inline constexpr Vec2 kLampColliderWait{-1200.0f, 439.08f};
inline constexpr Vec2 kDragHandAt{405.64f, 716.52f};
inline constexpr Vec2 kTapHandAt{292.06f, 129.6f};
inline constexpr Vec2 kPopUpWait{1200.0f, 0.0f};
inline constexpr Vec2 kBarAt{39.66f, 384.0f};
inline constexpr Vec2 kBarInLeft{27.04f, 384.0f};
inline constexpr Vec2 kBarInRight{73.01f, 384.0f};
inline constexpr Vec2 kBarOut{-472.96f, 384.0f};
inline constexpr Vec2 kBinnedAt{84.73f, 120.0f};
inline constexpr Vec2 kBinSparkleAt{83.83f, 122.4f};
inline constexpr Vec2 kCrackedHintAt{538.14f, 420.0f};
inline constexpr Vec2 kCrackedSparkleAt{533.63f, 469.2f};
inline constexpr Vec2 kBulbInAt{530.93f, 457.2f};
inline constexpr Vec2 kBulbSparkleAt{544.8f, 361.46f};
inline constexpr Vec2 kLampSparkleAt{484.06f, 667.2f};
inline constexpr Vec2 kBoughtSparkleAt{735.55f, 362.4f};
inline constexpr Vec2 kLampHandAt{505.86f, 602.4f};
inline constexpr Vec2 kTrayDownAt{514.70f, -900.4f};
inline constexpr float kPileHeldAbove = 30.0f;
inline constexpr int kRubStep = 2;
inline constexpr int kCleanBelow = 5;
inline constexpr float kReleaseFlight = 0.5f;
inline constexpr int kReturnFlightTag = common::kToolReturnTag;  // a released thing's way home;
                                                                 // a new pick stops it
inline constexpr int kOverlayZ = 10;
inline constexpr int kBurstZ = 100;

// ---- the tray's rows, by stage (1 to 6) ----
inline constexpr int kNoPart = -1;
// Each stage's tool: its entry, and the part that slides with it (the bin's back).
struct TrayTool {
  int tool;
  int partner = kNoPart;
};
inline constexpr TrayTool kTrayTools[] = {
    {BathRoomVIew::BinFront, BathRoomVIew::BinBack}, {BathRoomVIew::MopTool},
    {BathRoomVIew::BrushTool},  {BathRoomVIew::CleanerTool},
    {BathRoomVIew::DusterTool}, {BathRoomVIew::SpiderToolEntry},
};
// Its way in: the drag hand's path, the arrows over the dirt, the collider placed first (the bin's
// mouth, the brush's tip), whether the tool's own actions stop first, the hand's direction, and
// whether the dirt waits pulsing (the bin's piles).
struct ComesRow {
  Vec2 pathStart;
  Vec2 pathEnd;
  int arrowOffsetY;  // the arrows over the dirt, this much above each sprite
  std::optional<Vec2> colliderAt{};
  bool stopsFirst = false;
  int handDirection = 1;
  bool dirtPulses = false;
};
inline constexpr ComesRow kComesRows[] = {
    {.pathStart = {87.44f, 106.8f}, .pathEnd = {554.37f, 104.4f}, .arrowOffsetY = 50,
     .colliderAt = BathRoomVIew::kBinMouth, .handDirection = 2, .dirtPulses = true},  // bin
    {.pathStart = {245.18f, 243.6f}, .pathEnd = {716.62f, 211.2f}, .arrowOffsetY = 20},  // mop
    {.pathStart = {188.39f, 99.6f}, .pathEnd = {421.86f, 98.4f}, .arrowOffsetY = 0,
     .colliderAt = Vec2{275.83f, 144.0f}},  // brush
    {.pathStart = {380.39f, 91.2f}, .pathEnd = {144.23f, 265.2f}, .arrowOffsetY = 20},  // cleaner
    {.pathStart = {253.30f, 54.0f}, .pathEnd = {102.76f, 519.6f}, .arrowOffsetY = 20,
     .stopsFirst = true},  // duster
    {.pathStart = {173.97f, 46.8f}, .pathEnd = {194.70f, 646.8f}, .arrowOffsetY = 20},  // spider
};
// Its way out (the cleaner's own actions stopped first).
struct GoesRow {
  float seconds;
  wisperlane::TrayEase ease;
  const char* sound;
  bool stopsFirst = false;
};
inline constexpr GoesRow kGoesRows[] = {
    {1.5f, wisperlane::TrayEase::BackOut, "tool_fly_back.mp3"},
    {1.0f, wisperlane::TrayEase::BackIn, "tools_comes.mp3"},
    {1.0f, wisperlane::TrayEase::BackOut, "tool_fly_back.mp3"},
    {1.0f, wisperlane::TrayEase::BackOut, "tool_fly_back.mp3", true},
    {1.0f, wisperlane::TrayEase::BackOut, "tools_comes.mp3"},
    {1.0f, wisperlane::TrayEase::BackIn, "tools_comes.mp3"},
};

// ---- the picks ----
struct PickRow {
  int stage;
  const char* rubSound;
  int slot;
  int barMode;
};
inline constexpr PickRow kPickRows[] = {
    {BathRoomVIew::Mop, "rubbing_soap.mp3", BathRoomVIew::MopSound, BathRoomVIew::BarInRight},
    {BathRoomVIew::Brush, "rubbing_soap.mp3", BathRoomVIew::BrushSound, BathRoomVIew::BarInRight},
    {BathRoomVIew::Cleaner, "cleaningSpray.mp3", BathRoomVIew::CleanerSound, BathRoomVIew::NoBar},
    {BathRoomVIew::Duster, "towel_2.mp3", BathRoomVIew::ClothSound, BathRoomVIew::BarInLeft},
    {BathRoomVIew::SpiderTool, "towel_use.mp3", BathRoomVIew::ClothSound,
     BathRoomVIew::BarInRight},
};

// ---- the rubbing stages ----
enum Effect { NoEffect, DustCloud, NetSparkle };
// A rubbing stage: its collider and effect from the tool, the bar's step, where its sparkle
// stands, its rub loop, and whether its end fills the bar (the mop's does not).
struct RubbingRow {
  int stage;
  Vec2 colliderOffset;
  Effect effect;
  Vec2 effectOffset;
  float barStep;
  bool sparkleAtArrow;
  int slot;
  bool fillsBar = true;
};
// clang-format off
inline constexpr RubbingRow kRubbingRows[] = {
    {BathRoomVIew::Mop, {-25.0f, -180.0f}, NoEffect, {}, 0.4f, true, BathRoomVIew::MopSound,
     false},
    {BathRoomVIew::Brush, {-60.0f, -50.0f}, DustCloud, {-60.0f, -90.0f}, 0.266f, false,
     BathRoomVIew::BrushSound},
    {BathRoomVIew::Duster, {10.0f, 50.0f}, DustCloud, {20.0f, 30.0f}, 0.2f, false,
     BathRoomVIew::ClothSound},
    {BathRoomVIew::SpiderTool, {90.0f, 90.0f}, NetSparkle, {110.0f, 70.0f}, 0.4f, false,
     BathRoomVIew::ClothSound},
};
// clang-format on
// A held tool let go: whether what it runs stops (the mop's and the cleaner's; the others let a
// slide-in go on, with its arrows and hand at the arrival), its effect hidden, its rub loop
// stopped, and whether the arrows of what is left show again once it is home.
struct ReleaseRow {
  int stage;
  bool stopsRunning;
  Effect effect;
  int slot;
  bool showsArrows;
};
inline constexpr ReleaseRow kReleaseRows[] = {
    {BathRoomVIew::Mop, true, NoEffect, BathRoomVIew::MopSound, true},
    {BathRoomVIew::Brush, false, DustCloud, BathRoomVIew::BrushSound, true},
    {BathRoomVIew::Cleaner, true, NoEffect, BathRoomVIew::CleanerSound, false},
    {BathRoomVIew::Duster, false, DustCloud, BathRoomVIew::ClothSound, true},
    {BathRoomVIew::SpiderTool, false, NetSparkle, BathRoomVIew::ClothSound, true},
};
inline const ReleaseRow& releaseRow(int stage) { return kReleaseRows[stage - BathRoomVIew::Mop]; }
inline const PickRow& pickRow(int stage) { return kPickRows[stage - BathRoomVIew::Mop]; }
// The tool of a stage as the finger holds it: picked with the click (a way home under way
// stopped), let go where it stands for the room's own flight home.
inline common::ToolRow trayToolRow(int stage) {
  return {.waits = BathRoomVIew::ToolWaits, .back = common::ToolReturn::Stays,
          .releaseStopsActions = releaseRow(stage).stopsRunning, .pickStopsReturn = true,
          .pickSound = "button_touch.mp3", .backSound = nullptr, .besideTrails = true};
}
// The new bulb, taken off its tray (the tray left in sight): its loop before the click.
inline constexpr common::ToolRow kNewBulbRow{
    .waits = BathRoomVIew::ToolWaits, .back = common::ToolReturn::Stays, .pickStopsReturn = true,
    .pickSound = "button_touch.mp3", .pickOrder = common::PickOrder::ExtrasClickLoop,
    .backSound = nullptr, .thumbStays = true};
// Its rub: each dirt the collider meets gives way by kRubStep, waking the stage's loop, and goes
// at kCleanBelow or less.
constexpr common::RubRow rubOf(const RubbingRow& row) {
  return {.share = row.barStep, .floor = 0, .stepDown = kRubStep, .wipedOpacity = 0,
          .wakes = common::LoopWake::EachPatch, .wipedAt = kCleanBelow};
}
inline const RubbingRow* rubbingRow(int stage) {
  for (const RubbingRow& row : kRubbingRows)
    if (row.stage == stage) return &row;
  return nullptr;
}

// ---- the choice panels, in the order a tap tests them for opening ----
struct PanelRow {
  int item;
  int arrow;
  int thumbBase;
  const char* thumbImage;
  std::array<Vec2, 5> slots;
  Vec2 home;
  Vec2 foldTo;
  float firstFlight;
  Vec2 hint;
  float sparkleFlight;
  const char* newImage;
  Vec2 sparkleAt;
};
inline constexpr PanelRow kPanels[] = {
    {BathRoomVIew::Lamp, 1, BathRoomVIew::LampThumbBase, "J_BATH_lamp_panel_%d.png",
     {{{601.24f, 613.2f}, {527.32f, 562.8f}, {447.10f, 540.0f}, {373.18f, 573.6f},
       {299.27f, 619.2f}}},
     {490.37f, 660.0f}, {490.37f, 660.0f}, 0.5f, {610.25f, 610.8f}, 0.3f,
     "J_BATH1_lamp_use_%d.png", {489.46f, 685.2f}},
    {BathRoomVIew::Hanky, 3, BathRoomVIew::HankyThumbBase, "J_BATH_hanky_panel_%d.png",
     {{{334.42f, 570.0f}, {319.10f, 498.0f}, {330.82f, 422.4f}, {316.39f, 346.8f},
       {322.70f, 272.4f}}},
     {229.86f, 375.6f}, {228.96f, 368.4f}, 0.3f, {353.35f, 573.6f}, 0.5f,
     "J_BATH1_hanky_use_%d.png", {228.96f, 368.4f}},
    {BathRoomVIew::Mirror, 2, BathRoomVIew::MirrorThumbBase, "J_BATH_mirror_panel_%d.png",
     {{{55.89f, 311.0f}, {127.10f, 311.0f}, {200.11f, 471.0f}, {201.92f, 388.8f},
       {201.92f, 306.0f}}},
     {102.76f, 463.2f}, {102.76f, 463.2f}, 0.3f, {204.62f, 450.0f}, 0.5f,
     "J_BATH1_mirror_use_%d.png", {100.96f, 452.4f}},
    {BathRoomVIew::Frame, 4, BathRoomVIew::FrameThumbBase, "J_BATH_frame_panel_%d.png",
     {{{942.87f, 652.8f}, {867.16f, 608.4f}, {832.90f, 523.2f}, {861.75f, 440.4f},
       {930.25f, 368.4f}}},
     {943.77f, 517.2f}, {958.20f, 510.0f}, 0.3f, {923.94f, 358.8f}, 0.5f,
     "J_BATH1_frame_use_%d.png", {958.20f, 510.0f}},
};
// The panels' way: each item's own thumbs, the third and those before it sounding once landed, the
// fold's last two as they leave; a chosen thumb held at 254 until the fan has folded.
inline constexpr wisperlane::PanelWay kPanelWay{
    .tapSound = "button_touch.mp3", .flySound = "bandageout.mp3", .shared = false,
    .leaves = 0.0f, .flight = 0.3f, .soundsOnLandingUpTo = 3, .sparkle = "doneParticles.plist",
    .heldOpacity = BathRoomVIew::Held, .foldSoundsFirstUpTo = 2};

struct DirtRow {
  int base;
  const char* image;
  int count;
  int opacity;
  std::array<Vec2, 5> places;
};
// Dirt families, by stage (dust piles at stage 1).
inline constexpr DirtRow kDirt[] = {
    {BathRoomVIew::PileBase, "J_BATH_Dust_%d.png", 5, BathRoomVIew::Waiting,
     {{{536.34f, 212.4f}, {314.59f, 207.6f}, {555.27f, 98.4f}, {366.87f, 135.6f},
       {751.77f, 106.8f}}}},
    {BathRoomVIew::PuddleBase, "J_BATH_water_dirt_use_%d.png", 2, BathRoomVIew::Waiting,
     {{{109.97f, 128.4f}, {714.82f, 211.2f}}}},
    {BathRoomVIew::MudBase, "J_BATH_mud_dirt_%d.png", 3, 255,
     {{{439.89f, 85.2f}, {741.86f, 42.0f}, {599.44f, 349.2f}}}},
    {BathRoomVIew::GreenBase, "J_BATH_green_dirt_%d.png", 4, BathRoomVIew::Waiting,
     {{{134.31f, 302.4f}, {879.77f, 205.2f}, {118.08f, 232.8f}, {232.56f, 280.8f}}}},
    {BathRoomVIew::TissueBase, "J_BATH_tissue%d.png", 4, BathRoomVIew::Waiting,
     {{{488.56f, 664.8f}, {513.80f, 494.4f}, {95.55f, 525.6f}, {720.23f, 483.6f}}}},
    {BathRoomVIew::CobwebBase, "J_BATH_spider_dirt_use_bath_view_%d.png", 2, 255,
     {{{782.42f, 620.4f}, {195.69f, 634.8f}}}},
};
inline const DirtRow& dirtRow(int stage) {
  return kDirt[stage - 1];  // stages 1..6: piles, puddles, mud, green stains, tissues, cobwebs
}

inline engine::ActionPtr pulseForever(float up, float seconds = 0.3f) {
  return repeatForever(sequence(scaleTo(seconds, up), scaleTo(seconds, 1.0f)));
}
inline engine::ActionPtr sound(const char* file) {
  return call([file] { common::playOnce(file); });
}
}  // namespace bathroom
