/*
 * Runs a classroom clean-up as one chain of steps: litter, floor, blackboard, a wall repair, the
 * clock's battery and the notice board. The step table sends a touch to the handlers of the
 * current step, which pass it to drag groups, held tools and rub stages. When a group is complete,
 * a tool arrives or a bar is full, the handler calls endStage(), which sets the next step and
 * times the animations, sounds, hint and effect leading to it. Sprites and bars must exist before
 * the tools are bound, since the bindings keep pointers to them.
 */
#include "school/Classroom_Cleaning.h"

#include <cstdio>
#include <string>

#include "school/SchoolScene.h"

using common::BarFrame;
using common::itemsOf;

namespace {

using C = Classroom_Cleaning;

// clang-format off
// ---- litter ----
constexpr Vec2 kTrashLanding{148.90f, 109.2f};
constexpr Vec2 kLastTrashLanding{168.90f, 109.2f};  // item 8 lands 20 further right
// Between the bin's back at z 0 and its front at z 6, so a held item passes behind the front and
// looks as if it goes inside.
constexpr int kHeldTrashZ = 5;
constexpr common::BinRow kBin{.back = "bin_backk.png", .front = "bin_upk.png",
                              .start = {-423.49f, 46.8f}, .home = {123.49f, 46.8f},
                              .backZ = 0, .frontZ = 6, .sparkleAt = {126.55f, 247.47f},
                              .dropSoundFirst = true};

// ---- vacuum and floor machine ----
constexpr Vec2 kVacuumHome{54.08f, 87.6f};
// Entry k here and in the sparkle table below belongs to vacuum patch k, so the orders must stay
// the same; the two floor tables pair up in the same way.
constexpr Vec2 kVacuumPointerAt[C::kVacuumPatches] = {
    {502.08f, 169.2f}, {833.80f, 90.0f}, {298.37f, 88.8f}, {243.38f, 240.0f}};
constexpr Vec2 kVacuumSparkleAt[C::kVacuumPatches] = {
    {563.38f, 124.8f}, {914.03f, 60.0f}, {365.97f, 32.4f}, {318.20f, 223.2f}};
constexpr Vec2 kFloorPointerAt[C::kFloorPatches] = {
    {393.01f, 344.4f}, {946.48f, 570.0f}, {415.55f, 681.6f}, {535.44f, 331.2f},
    {625.58f, 667.2f}, {184.79f, 529.2f}, {76.62f, 477.6f}};
constexpr Vec2 kFloorSparkleAt[C::kFloorPatches] = {
    {317.30f, 300.0f}, {900.51f, 495.6f}, {95.55f, 673.2f}, {453.41f, 295.2f},
    {544.45f, 655.2f}, {137.92f, 435.6f}, {26.14f, 381.6f}};
constexpr Vec2 kMachineHome{137.01f, 66.0f};
// The three machine pictures share this anchor, so they cover the same spot when they take turns.
constexpr Vec2 kMachineAnchor{0.8f, 0.2f};
constexpr Vec2 kPickImageHome{169.46f, 48.0f};
constexpr Vec2 kHeadResting{-500.0f, 87.6f};  // a returned tool's hit sprite
constexpr int kPatchLeftFaint = 6;  // a patch's opacity once its stage is over: what is left stays
// Fade: a patch at 6 or more loses 7 (vacuum) or 9 (machine); at 5 or less it is clean. Both
// tools' loops play unpaused from the pick.
constexpr common::RubRow kVacuumRub{.bar = C::VacuumBar, .share = C::kVacuumShare, .floor = 5,
                                    .stepDown = 7, .wakes = common::LoopWake::Never};
// From full opacity, 27 contacts bring a patch from 255 to 12 and the 28th to 3, which counts as
// clean. The vacuum's smaller step needs 36 contacts, ending at 3 as well.
constexpr common::RubRow kMachineRub{.bar = C::MachineBar, .share = C::kMachineShare, .floor = 5,
                                     .stepDown = 9, .wakes = common::LoopWake::Never};

// ---- blackboard ----
constexpr Vec2 kBoardPointerAt[C::kBoardAreas] = {{360.56f, 472.8f}, {507.49f, 463.2f}, {621.07f, 516.0f}};
// Ties a spray drop to the board area it wets; an area may have several drops.
struct DropRow { Vec2 at; int area; };
constexpr DropRow kDropRows[C::kDrops] = {
    {{384.90f, 420.0f}, 0}, {{393.92f, 450.0f}, 0}, {{415.55f, 448.8f}, 0},
    {{538.14f, 434.4f}, 1}, {{647.21f, 490.8f}, 2}, {{669.75f, 477.6f}, 2}};
// The index of the first drop of each area in kDropRows: area 0 has drops 0 to 2, area 1 has drop
// 3, area 2 has drops 4 and 5. Reordering the drops means changing these numbers too.
constexpr int kLeadingDrop[C::kBoardAreas] = {0, 3, 4};
// Left of the screen; the spray bottle and the sponge both wait here until their stage brings them
// in.
constexpr Vec2 kSprayStart{-545.97f, 76.8f};
constexpr Vec2 kMistHome{76.62f, 183.6f};
constexpr Vec2 kMistOffset{27.0f, 105.0f};
constexpr common::RubRow kChalkRub{.bar = C::DusterBar, .share = C::kDusterShare, .floor = 10, .stepDown = 1};
constexpr int kSprayFull = 250;   // a leading drop at this takes no more spray; above it, fills
// A leading drop starts at 0 and reaches 249 after 83 contacts. That is still below 250, so the
// 84th takes it to 252 and the area is soaked.
constexpr int kSprayRise = 3;     // (opacity + 3.83) truncated
constexpr int kAreaClean = 21;    // a board area below this is clean
constexpr int kDropFilled = 255;  // a drop the spray stage leaves behind
constexpr int kGone = 0;          // chalk dust or a drop not there (not yet sprayed, or wiped)
// The spray soaks an area through its leading drop, by 3 while it is below 250; the sponge fades
// an area above 20 by 1, and one at 20 or less goes at its next contact.
constexpr common::RubRow kSprayRub{.kind = common::RubKind::Deepen, .bar = C::SprayBar,
                                   .share = C::kSprayShare, .stepUp = kSprayRise,
                                   .ceiling = kSprayFull};
// The floor is 20, one below kAreaClean. An area at 255 needs 235 contacts to come down to 20, and
// the next one sets it to 0.
constexpr common::RubRow kBoardScrub{.bar = C::SpongeBar, .share = C::kSpongeShare,
                                     .floor = kAreaClean - 1, .wipedOpacity = kGone,
                                     .wakes = common::LoopWake::EachPatch, .everyContact = true};

// ---- repairs and notice board ----
constexpr Vec2 kScrewHome{151.44f, 160.8f};
constexpr Vec2 kHammerHome{96.45f, 176.4f};
constexpr Vec2 kNewPaperHome{494.87f, 397.2f};
constexpr Vec2 kPinHome{353.35f, 423.6f};
constexpr Vec2 kPaperBinAt{268.62f, 14.4f};
constexpr Vec2 kPaperInBin{340.55f, 34.8f};
// Each paper starts exactly 1024 to the right of its place on the board, at the same height. The
// pop-up starts 1024 to the right too, so papers and board slide in as one picture.
constexpr Vec2 kPaperStart[C::kPapers] = {
    {1935.32f, 127.2f}, {1844.28f, 255.6f}, {1922.70f, 500.4f}, {1780.28f, 508.8f}};
constexpr Vec2 kPaperOnBoard[C::kPapers] = {
    {911.32f, 127.2f}, {820.28f, 255.6f}, {898.70f, 500.4f}, {756.28f, 508.8f}};
// Over the back of the paper bin at z 0 and under its front at z 6, as with the litter.
constexpr int kHeldPaperZ = 5;

// ---- hints (GenRightPointer_Method) ----
using common::HintKind;
constexpr HintKind Drag = HintKind::Drag, Tap = HintKind::Tap;
const common::HintRow kHints[] = {
    {C::TrashWaits, Drag, {395.72f, 200.4f}, {115.38f, 301.2f}},         // litter into the bin
    {C::VacuumWaits, Drag, {99.15f, 202.8f}, {305.58f, 302.4f}},         // vacuum over the dust
    {C::MachineWaits, Drag, {86.54f, 193.2f}, {290.25f, 403.2f}},        // floor machine
    {C::FloorDone, Drag, {681.46f, 457.2f}, {514.7f, 565.2f}},           // duster to the chalk
    {C::SprayWaits, Drag, {83.83f, 178.8f}, {394.82f, 516.0f}},          // spray to the board
    {C::SpongeWaits, Drag, {83.83f, 178.8f}, {394.82f, 516.0f}},         // sponge to the board
    {C::BoardDone, Tap, {347.94f, 394.8f}},                              // the damaged spot
    {C::ZoomOpening, Tap, {355.15f, 332.4f}},                            // the panel
    {C::ScrewWaits, Drag, {116.28f, 278.4f}, {349.75f, 349.2f}},         // screw to its marker
    {C::HammerWaits, Drag, {116.28f, 278.4f}, {349.75f, 349.2f}},        // hammer to the screw
    {C::WallMended, Tap, {229.86f, 712.8f}},                             // the wall clock
    {C::BatteryWaits, Drag, {500.28f, 268.8f}, {506.59f, 530.4f}},       // battery into the clock
    {C::BatteryPlaced, Tap, {242.48f, 568.8f}},                          // the notice board
    {C::NoticeBoardOpening, Drag, {706.7f, 636.0f}, {259.61f, 417.6f}},  // papers into the bin
    {C::NewPaperWaits, Drag, {372.28f, 604.8f}, {776.11f, 602.4f}},      // new paper to the marker
    {C::PinWaits, Drag, {366.87f, 469.2f}, {769.8f, 609.6f}},            // pin to the marker
};

// ---- effects (Etc_Method) ----
const common::EffectRow kEffects[] = {
    {.step = C::VacuumWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = C::MachineWaits, .particle = kSparkle, .at = {499.38f, 138.0f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = C::FloorDone, .particle = kFinishBurst, .at = {512.0f, 384.0f},
     .sounds = {kParticleSound}, .toolBack = 1.0f},
    {.step = C::SprayWaits, .particle = kSparkle, .at = {535.44f, 493.2f},
     .sounds = {kParticleSound}, .toolBack = 1.0f},
    {.step = C::SpongeWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = C::BoardDone, .particle = kSparkle, .at = {535.44f, 493.2f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f},
    {.step = C::ScrewWaits, .toolCome = 1.0f},
    {.step = C::HammerWaits, .toolCome = 1.0f},
    {.step = C::WallMended, .particle = kSparkle, .at = {350.0f, 284.0f}, .sounds = {kParticleSound}},
    {.step = C::BatteryPlaced, .particle = kSparkle, .at = {512.0f, 384.0f}, .sounds = {kParticleSound}},
    {C::NewPaperWaits},
    {C::PinWaits},
    {.step = C::Finished, .particle = kFinishBurst, .at = {512.0f, 384.0f},
     .sounds = {kParticleSound, "cheerk.mp3"}},  // the finish burst
};
// clang-format on

engine::Sprite* putHidden(engine::Node* parent, const std::string& image, Vec2 at, int z = 0,
                          Vec2 anchor = {0.5f, 0.5f}) {
  return addSprite(parent, image, at, z, anchor, false);
}

// Hidden, turning a full circle every 2.5 s.
engine::Sprite* putMarker(engine::Node* parent, Vec2 at, float scale) {
  // The turning starts at once although the marker is hidden, so a stage has only to make it
  // visible.
  engine::Sprite* marker = putHidden(parent, "Roundk.png", at);
  marker->setScale(scale);
  marker->runAction(repeatForever(rotateBy(2.5f, 360.0f)));
  return marker;
}

// Numbered pictures made in a loop at the parking point, then each sent to its own place.
template <size_t N>
std::array<engine::Sprite*, N> putNumbered(engine::Node* parent, const char* format, Vec2 anchor,
                                           const Vec2 (&at)[N], int z = 0) {
  std::array<engine::Sprite*, N> made{};
  // File numbers start at 1, so index k loads picture k + 1.
  for (size_t k = 0; k < N; ++k)
    made[k] = addSprite(parent, numbered(format, int(k + 1)), kParking, z, anchor);
  for (size_t k = 0; k < N; ++k) made[k]->setPosition(at[k]);
  return made;
}

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const Classroom_Cleaning::TouchRow Classroom_Cleaning::kTouchRows[] = {
    on(kAnyStep, Began, &C::touchTopBar),
    on(TrashWaits, Began, &C::pickTrash),
    toolPick(&C::vacuumTool_),
    toolPick(&C::machineTool_),
    toolPick(&C::dusterTool_),
    toolPick(&C::sprayTool_),
    toolPick(&C::spongeTool_),
    on(ZoomWaits, Began, &C::tapDamagedSpot),
    on(PanelWaits, Began, &C::tapPanel),
    toolPick(&C::screwTool_),
    toolPick(&C::hammerTool_),
    on(ClockWaits, Began, &C::tapWallClock),
    toolPick(&C::batteryTool_),
    on(NoticeBoardWaits, Began, &C::tapNoticeBoard),
    on(PapersWait, Began, &C::pickPapers),
    toolPick(&C::newPaperTool_),
    toolPick(&C::pinTool_),

    on(TrashWaits, Moved, &C::carryTrash),
    on(TrashWaits, Moved, &C::closeTrashWhenAllIn),
    toolCarry(&C::vacuumTool_),
    on(VacuumHeld, Moved, &C::vacuumFloor),
    on(VacuumHeld, Moved, &C::sparkleCleanVacuumPatches),
    on(VacuumHeld, Moved, &C::finishVacuumWhenBarFull),
    toolCarry(&C::machineTool_),
    on(MachineHeld, Moved, &C::scrubFloor),
    on(MachineHeld, Moved, &C::sparkleCleanFloorPatches),
    on(MachineHeld, Moved, &C::finishFloorWhenBarFull),
    toolCarry(&C::dusterTool_),
    on(DusterHeld, Moved, &C::wipeChalk),
    on(DusterHeld, Moved, &C::finishDusterWhenBarFull),
    toolCarry(&C::sprayTool_),
    on(SprayHeld, Moved, &C::sprayBoard),
    on(SprayHeld, Moved, &C::finishSprayWhenBarFull),
    toolCarry(&C::spongeTool_),
    on(SpongeHeld, Moved, &C::scrubBoard),
    on(SpongeHeld, Moved, &C::finishSpongeWhenBarFull),
    toolCarry(&C::screwTool_),
    toolCarry(&C::hammerTool_),
    toolCarry(&C::batteryTool_),
    on(PapersWait, Moved, &C::carryPapers),
    on(PapersWait, Moved, &C::closePapersWhenAllIn),
    toolCarry(&C::newPaperTool_),
    toolCarry(&C::pinTool_),

    on(TrashWaits, Ended, &C::returnTrash),
    toolRelease(&C::vacuumTool_),
    toolRelease(&C::machineTool_),
    toolRelease(&C::dusterTool_),
    toolRelease(&C::sprayTool_),
    toolRelease(&C::spongeTool_),
    toolRelease(&C::screwTool_),
    toolRelease(&C::hammerTool_),
    toolRelease(&C::batteryTool_),
    on(PapersWait, Ended, &C::returnPapers),
    toolRelease(&C::newPaperTool_),
    toolRelease(&C::pinTool_),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Classroom_Cleaning::createScene() {
  return common::makeActivityScene<Classroom_Cleaning>();
}

bool Classroom_Cleaning::init() {
  if (!Layer::init()) return false;
  // The shared frame row is copied and changed here, so the places set for this activity don't
  // touch the other users of kSchool.
  common::FrameRow frame = common::frames::kSchool;
  frame.topBar.home = {858.14f, 616.8f};
  frame.topBar.more = {969.92f, 614.4f};
  frame.topBar.nextParked = {1969.92f, 514.4f};
  frame.goHome.keyPopUpZ = 100;
  beginSchool({.frame = frame,
               .nextLevel = 7,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .preloads = kCheerPreload,
               .tag = kTag});

  buildRooms();
  buildTopBar();
  placeIconAdCorner();
  buildWallItems();
  buildBoard();
  buildFloor();
  buildTrash();
  buildPopUps();
  // The rub stages take their bars from bars_ in bindTools(), so the bars have to be built before
  // the binding runs.
  bars_.build(this, 5);
  openScene();
  return true;
}

void Classroom_Cleaning::buildRooms() {
  // Both rooms stand in the same place; mendRoom() swaps which of them is visible.
  damagedRoom_ = addSprite(this, "Bg_Damagedk.png", {512, 384});
  repairedRoom_ = putHidden(this, "Bg_repairdk.png", {512, 384});
}

void Classroom_Cleaning::buildWallItems() {
  wallClock_ = addSprite(this, "watchk.png", {234.37f, 613.2f});
  wallBoard_ = addSprite(this, "Board_cheatsk.png", {237.97f, 445.2f});
  // Takes the place of the cluttered board at the end, so it has the same position and stays
  // hidden until putUpTidyBoard().
  tidyBoard_ = putHidden(this, "Board_usek.png", {237.97f, 445.2f});
}

void Classroom_Cleaning::buildBoard() {
  for (size_t k = 0; k < kBoardAreas; ++k)
    areas_[k] = addSprite(this, numbered("darkdust%dk.png", int(k + 1)), kBoardAreaAt[k]);
  for (size_t k = 0; k < kDrops; ++k) {
    drops_[k] = addSprite(this, "spray_dropk.png", kDropRows[k].at);
    // The drops are hidden by opacity, not by visibility, because the spray stage works by raising
    // their opacity from 0.
    drops_[k]->setOpacity(kGone);
  }
  const common::PointerRow pointer{.sway = {-10.0f, 10.0f}};
  // Spray and sponge each get a set of pointers at the same three places, since each stage hides
  // its own pointer area by area.
  for (size_t k = 0; k < kBoardAreas; ++k)
    sprayPointers_[k] = common::addPointer(this, kBoardPointerAt[k], pointer);
  for (size_t k = 0; k < kBoardAreas; ++k)
    spongePointers_[k] = common::addPointer(this, kBoardPointerAt[k], pointer);
  sprayBottle_ = addSprite(this, "board_sprayk.png", kSprayStart, 0, {0.0f, 0.1f});
  sprayMist_ = common::spawnParticle(this, "cleaningSprayk.plist", kMistHome, 1.0f, 0);
  // The particle may be null, so it is checked before use here, and the bubbles below likewise.
  if (sprayMist_) sprayMist_->setVisible(false);
  spongeBubbles_ = common::spawnParticle(this, "BrushBubblek.plist", kToolCorner, 0.5f, 0);
  if (spongeBubbles_) {
    spongeBubbles_->setVisible(false);
    spongeBubbles_->setAnchorPoint({0.5f, 0.1f});
  }
  sponge_ = addSprite(this, "spongek.png", kSprayStart, 0, {0.0f, 0.1f});
  boardDust_ = addSprite(this, "Dustk.png", {521.92f, 492.0f});
  // Two pictures of the duster with the same place and anchor, one lying and one in use, so
  // swapping them at pick-up doesn't make it jump.
  duster_ = addSprite(this, "Duster1k.png", kDusterHome, 0, {1.0f, 0.5f});
  dusterInUse_ = putHidden(this, "Duster_usek.png", kDusterHome, 0, {1.0f, 0.5f});
}

void Classroom_Cleaning::buildFloor() {
  for (size_t k = 0; k < kFloorPatches; ++k)
    floorPatches_[k] = addSprite(this, numbered("v_dust%dk.png", int(k + 1)), kFloorPatchAt[k]);
  for (size_t k = 0; k < kFloorPatches; ++k)
    floorPointers_[k] =
        common::addPointer(this, kFloorPointerAt[k], {.flipped = true, .sway = {10.0f, 10.0f}});
  // Only the first picture starts off the screen, and finishVacuumWhenBarFull() brings it in. The
  // other two wait hidden at the machine's home, so they need no entrance.
  machine_[0] = addSprite(this, "vroom1k.png", {-437.01f, 66.0f}, 0, kMachineAnchor);
  for (size_t k = 1; k < 3; ++k)
    machine_[k] =
        putHidden(this, numbered("vroom%dk.png", int(k + 1)), kMachineHome, 0, kMachineAnchor);
  for (size_t k = 0; k < kVacuumPatches; ++k)
    vacuumPatches_[k] = addSprite(this, numbered("Dust0%dk.png", int(k + 1)), kVacuumPatchAt[k]);
  for (size_t k = 0; k < kVacuumPatches; ++k)
    vacuumPointers_[k] = common::addPointer(this, kVacuumPointerAt[k], {.sway = {-10.0f, 10.0f}});
  pickImage_ = addSprite(this, "pick_imgk.png", {-554.08f, 87.6f});
  vacuum_ = addSprite(this, "Gun1k.png", {-554.08f, 87.6f}, 0, {0.1f, 0.25f});
}

void Classroom_Cleaning::buildTrash() {
  bin_.buildBack(this, kBin);
  // A litter item is placed at its home and registered with the same point, so a dropped item
  // returns to where it first lay.
  for (int k = 0; k < kTrashCount; ++k)
    trash_.add(addSprite(this, numbered("Dust%dk.png", k + 1), kTrashHome[k], 0, {1.0f, 0.5f}),
               kTrashHome[k]);
  bin_.buildFront(this);
  bin_.rise(0.0f);
}

void Classroom_Cleaning::buildPopUps() {
  zoomPopUp_ = engine::Layer::create();
  // At scale 0 the close-up can't be seen; tapDamagedSpot() scales it up to full size.
  zoomPopUp_->setScale(0.0f);
  addChild(zoomPopUp_, 0);
  zoomBackdrop_ = addSprite(zoomPopUp_, "zoom_bgk.png", {512, 384});
  // Anchored at its top right corner, so it hangs tilted from there until tapPanel() sets the
  // rotation to 0.
  panel_ = addSprite(zoomPopUp_, "upk.png", {1024.0f, 292.8f}, 0, {1.0f, 1.0f});
  panel_->setRotation(-5.0f);
  // The marker, screws and hammer are children of the scene, not of the close-up. They don't
  // shrink with it, so the stages have to hide them or move them away on their own.
  screwMarker_ = putMarker(this, {365.07f, 243.6f}, 1.0f);
  // Screw 1 is the one the player carries and starts off the screen to the left. Screw 2 is the
  // driven one, already in its final place but hidden until the hammer has struck.
  const auto screws = putNumbered(this, "screw%dk.png", {1.0f, 0.0f},
                                  {Vec2{-451.44f, 160.8f}, Vec2{466.03f, 184.8f}});
  screw_ = screws[0];
  drivenScrew_ = screws[1];
  drivenScrew_->setVisible(false);
  hammer_ = addSprite(this, "hammerk.png", {-596.45f, 176.4f});
  hammer_->setRotation(45.0f);

  clockBackdrop_ = addSprite(this, "bgk.png", {512, 384}, 0, 0.0f);
  clockPopUp_ = addSprite(this, "watch_popk.png", {512, 384}, 0, 0.0f);
  lyingBattery_ = addSprite(this, "cellk.png", kBatteryHome, 0, {0.8f, 0.5f});
  lyingBattery_->setScale(0.0f);
  // The battery in the hand is a second picture, a little larger at 1.1; placeBattery() shrinks it
  // to 1.0 as it settles into the clock.
  battery_ = putHidden(this, "cell_usek.png", kBatteryHome, 0, {0.8f, 0.5f});
  battery_->setScale(1.1f);

  noticePopUp_ = engine::Layer::create();
  // One screen width to the right, matching the shift of the papers' starting places.
  noticePopUp_->setPosition(1024.0f, 0.0f);
  addChild(noticePopUp_, 0);
  popUpBoard_ = addSprite(noticePopUp_, "Bg_noticek.png", {512, 384});
  paperBinBack_ = addSprite(this, "backk.png", {-1000.0f, 14.4f});
  const auto papers = putNumbered(this, "Cheat%dk.png", {1.0f, 0.5f}, kPaperStart);
  // The home is the place on the board although the sprite stands off the screen. bringPapersIn()
  // uses it as the target of the entrance, and a paper let go outside the bin goes back to it.
  for (size_t k = 0; k < kPapers; ++k) papers_.add(papers[k], kPaperOnBoard[k]);
  paperBinFront_ = addSprite(this, "Dustbin_upk.png", {-1000.0f, 14.4f}, 6);
  newPaper_ = addSprite(this, "paperk.png", {-594.87f, 397.2f}, 0, {1.0f, 0.5f});
  // One marker serves two tools: the new paper and the pin both arrive here, and the step tells
  // which of them is meant.
  paperMarker_ = putMarker(this, {777.01f, 541.2f}, 0.5f);
  const auto pins = putNumbered(this, "pin_%dk.png", {0.0f, 1.0f},
                                {Vec2{-553.35f, 423.6f}, Vec2{758.08f, 549.6f}});
  pin_ = pins[0];
  // Stands exactly where the flying pin lands, so the change from one picture to the other in
  // pinNewPaper() can't be seen.
  stuckPin_ = pins[1];
  stuckPin_->setVisible(false);
}

void Classroom_Cleaning::buildHitSprites() {
  // The first three are the working heads of the vacuum, the machine and the spray, parked to the
  // left until a tool carries them. The last two are fixed targets: the battery's place in the
  // clock and the damaged spot on the wall.
  nozzleHit_ = common::addHitSprite(this, {-554.08f, 87.6f}, 1.0f, 1.0f, 0);
  machineHit_ = common::addHitSprite(this, {-554.08f, 87.6f}, 1.0f, 1.0f, 0);
  sprayHit_ = common::addHitSprite(this, {-554.08f, 87.6f}, 0.5f, 0.5f, 0);
  batteryHit_ = common::addHitSprite(this, {517.41f, 450.0f}, 0.5f, 0.5f, 0);
  zoomHit_ = common::addHitSprite(this, {362.37f, 357.6f}, 1.0f, 1.0f, 0);
}

void Classroom_Cleaning::bindTools() {
  bindFloorTools();
  bindBoardTools();
  bindRepairTools();
}

void Classroom_Cleaning::bindFloorTools() {
  // The patches are met by the nozzle's hit sprite, held at kNozzleOffset from the tool, and not
  // by the vacuum's whole picture.
  vacuumTool_.bind({.waits = VacuumWaits, .home = kVacuumHome,
                    .releaseSound = "vacuum_clean_back_to_placek.mp3",
                    .loop = "vacuum_clean_workingk.mp3", .loopStartsPaused = false,
                    .headOffset = kNozzleOffset, .pickOrder = PickOrder::ExtrasLoopClick},
                   vacuum_, nullptr, nozzleHit_);
  vacuumTool_.carriesBeside(pickImage_, kNozzleOffset);
  vacuumTool_.onPick([this] { pickImage_->setVisible(true); });
  // The head is sent off the screen almost at once, so a vacuum that has been let go can't stay in
  // contact with a patch. The pick image is hidden and waits at its own home for the next pick.
  vacuumTool_.onRelease([this] {
    nozzleHit_->runAction(moveTo(0.01f, kHeadResting));
    pickImage_->setVisible(false);
    pickImage_->runAction(moveTo(0.01f, kPickImageHome));
  });
  vacuuming_.bind(kVacuumRub, {vacuumPatches_.begin(), vacuumPatches_.end()},
                  bars_.bar(VacuumBar), &vacuumTool_);

  machineTool_.bind({.waits = MachineWaits, .home = kMachineHome, .releaseStopsActions = true,
                     .releaseSound = "machine_buttonk.mp3", .loop = "P031_wash_machinek.mp3",
                     .loopStartsPaused = false, .headOffset = kMachineOffset,
                     .pickOrder = PickOrder::LoopClickExtras},
                    machine_[0], nullptr, machineHit_);
  // The tool itself is the first picture; the other two are carried with no offset, so the three
  // stay on top of each other while dragged.
  for (size_t k = 1; k < 3; ++k) machineTool_.carriesBeside(machine_[k], {});  // its other frames
  machineTool_.onPick([this] { startMachine(); });
  // The release can catch the first picture in the hidden part of its cycle, so it is shown again.
  // The other two must have their cycles stopped before they are hidden, or the next show() would
  // bring them back.
  machineTool_.onRelease([this] {
    machine_[0]->setVisible(true);
    for (size_t k = 1; k < 3; ++k) {
      machine_[k]->stopAllActions();
      machine_[k]->setVisible(false);
      machine_[k]->runAction(moveTo(0.5f, kMachineHome));
    }
    machineHit_->runAction(moveTo(0.01f, kHeadResting));
  });
  scrubbing_.bind(kMachineRub, {floorPatches_.begin(), floorPatches_.end()},
                  bars_.bar(MachineBar), &machineTool_);
}

void Classroom_Cleaning::bindBoardTools() {
  using common::ToolReturn;
  // The picture in use is carried and the lying one stands in for it at rest; on release the
  // carried one flies home and hides.
  dusterTool_.bind({.waits = DusterWaits, .home = kDusterHome, .back = ToolReturn::FlyAndHide,
                    .pickStopsReturn = true, .loop = "Rubber_Squezk.mp3",
                    .pickOrder = PickOrder::ExtrasLoopClick},
                   dusterInUse_, duster_);
  chalk_.bind(kChalkRub, {boardDust_}, bars_.bar(DusterBar), &dusterTool_);

  sprayTool_.bind({.waits = SprayWaits, .home = kToolCorner, .loop = "cleaningSprayk.mp3",
                   .loopStartsPaused = false, .headOffset = kSprayOffset,
                   .pickOrder = PickOrder::ExtrasLoopClick},
                  sprayBottle_, nullptr, sprayHit_);
  sprayTool_.carriesBeside(sprayMist_, kMistOffset);
  sprayTool_.onPick([this] { common::blinkForever(sprayMist_); });
  sprayTool_.onRelease([this] { common::stopBlinking(sprayMist_, kMistHome); });
  std::vector<engine::Node*> leadingDrops;
  // One drop stands for each area, so the stage's index is the area's number, which is what
  // soakArea() expects.
  for (int drop : kLeadingDrop) leadingDrops.push_back(drops_[size_t(drop)]);
  spraying_.bind(kSprayRub, std::move(leadingDrops), bars_.bar(SprayBar), &sprayTool_);
  // Contact is tested against the large areas, while the opacity that rises is that of the small
  // leading drops. Without this the spray would have to hit the drops themselves.
  spraying_.meetThrough({areas_.begin(), areas_.end()});
  spraying_.onGiveWay([this](size_t area) { soakArea(area); });
  // Each area's drops show its leading drop as the spray soaks it, and the area as the sponge
  // fades it.
  std::vector<std::vector<engine::Node*>> areaDrops(kBoardAreas);
  // Gives the lists {0, 1, 2}, {3} and {4, 5}, one for each area.
  for (size_t k = 0; k < kDrops; ++k) areaDrops[size_t(kDropRows[k].area)].push_back(drops_[k]);
  spraying_.shownOn(areaDrops);

  spongeTool_.bind({.waits = SpongeWaits, .home = kToolCorner, .loop = "ointment_rubbingk.mp3",
                    .pickOrder = PickOrder::ExtrasLoopClick},
                   sponge_);
  spongeTool_.carriesAlong(spongeBubbles_);  // and home with it
  boardScrub_.bind(kBoardScrub, {areas_.begin(), areas_.end()}, bars_.bar(SpongeBar), &spongeTool_);
  // The list may be moved from here because this is its last use; the spray stage above has to be
  // given it first.
  boardScrub_.shownOn(std::move(areaDrops));
}

void Classroom_Cleaning::bindRepairTools() {
  using common::ToolReturn;
  screwTool_.bind({.waits = ScrewWaits, .home = kScrewHome}, screw_);
  screwTool_.arrivesAt({screwMarker_}, [this](int) { placeScrew(); });
  hammerTool_.bind({.waits = HammerWaits, .home = kHammerHome}, hammer_);
  // The target is the screw itself, which placeScrew() has by then left standing in the panel.
  hammerTool_.arrivesAt({screw_}, [this](int) { hammerScrew(); });
  batteryTool_.bind({.waits = BatteryWaits, .home = kBatteryHome, .back = ToolReturn::FlyAndHide,
                     .pickStopsReturn = true},
                    battery_, lyingBattery_);
  batteryTool_.arrivesAt({batteryHit_}, [this](int) { placeBattery(); });
  newPaperTool_.bind({.waits = NewPaperWaits, .home = kNewPaperHome}, newPaper_);
  newPaperTool_.arrivesAt({paperMarker_}, [this](int) { placeNewPaper(); });
  pinTool_.bind({.waits = PinWaits, .home = kPinHome}, pin_);
  pinTool_.arrivesAt({paperMarker_}, [this](int) { pinNewPaper(); });
}

void Classroom_Cleaning::scheduleOpening() {
  // The cues on the litter start after a second; carryTrash() stops an item's cue, numbered k + 1,
  // as soon as that item is in the bin.
  trash_.cueWaiting(*this, 1.0f);
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: effects

// The litter's praise, the step's row, then the papers' praise. A burst row's particle is kept
// apart from the step sparkles.
void Classroom_Cleaning::runEffects() {
  // The praise asks for items in the Placed state, so it answers items already dropped in the bin,
  // not ones still waiting or held.
  if (trash_.anyIn(DragGroup::Placed)) praiseAfter(0.25f);
  playStepRows(&burst_);
  if (papers_.anyIn(DragGroup::Placed)) praiseAfter(0.25f);
}

// =============================================================================================
// Scheduled members

void Classroom_Cleaning::TrashZorder_Decrease(float) {
  // Undoes the raised z of a picked item once it has flown home; sendHome() is given this member
  // to schedule.
  for (size_t k = 0; k < trash_.size(); ++k) trash_[k].node->storeLocalZOrder(0);
}

void Classroom_Cleaning::CheatZorder_Decrease(float) {
  for (size_t k = 0; k < papers_.size(); ++k) papers_[k].node->storeLocalZOrder(0);
}

// =============================================================================================
// Litter (step 0)

void Classroom_Cleaning::pickTrash(Vec2 p) { trash_.pick(*this, p, kHeldTrashZ); }

void Classroom_Cleaning::carryTrash(Vec2 p) {
  // The callback runs for an item that has reached the front of the bin; the last index gets the
  // landing point further right.
  trash_.follow(p, bin_.front(), [this](size_t k) {
    bin_.swallow(*this, trash_[k].node, k + 1 == trash_.size() ? kLastTrashLanding : kTrashLanding);
    stopIndicationCue(*this, int(k + 1));
  });
}

void Classroom_Cleaning::closeTrashWhenAllIn(Vec2) {
  // Called on each move right after carryTrash(), so the move that drops the last item also ends
  // the stage.
  if (!trash_.closeIfAllPlaced()) return;
  // Bin and litter use the same movement and delay, so the items leave as if they were lying in
  // the bin.
  const auto out = easeBackIn(moveBy(1.0f, kOut));
  endStage({.next = VacuumWaits,
            .out = {{{bin_.back(), bin_.front()}, out, 1.0f}, {itemsOf(trash_), out, 1.0f}},
            .in = {{{vacuum_}, easeBackOut(moveTo(1.0f, kVacuumHome)), 2.0f}},
            .shown = vacuumPointers_,
            .shownAfter = 3.0f,
            .bars = {&bars_, BarFrame::In, 2.0f},
            .effectAfter = 1.0f,
            .hintAfter = 2.9f});
}

void Classroom_Cleaning::returnTrash(Vec2) {
  trash_.sendHome(*this, ENGINE_SEL(Classroom_Cleaning::TrashZorder_Decrease));
}

// =============================================================================================
// Vacuum and floor machine (steps 1 .. 5)

void Classroom_Cleaning::vacuumFloor(Vec2) { vacuuming_.rub(); }

// A patch rubbed clean sparkles at its own point and leaves.
void Classroom_Cleaning::sparkleCleanVacuumPatches(Vec2) {
  vacuuming_.sparkleWiped(*this, kSparkle, 0.4f, vacuumPointers_, kVacuumSparkleAt);
}

void Classroom_Cleaning::sparkleCleanFloorPatches(Vec2) {
  scrubbing_.sparkleWiped(*this, kSparkle, 0.4f, floorPointers_, kFloorSparkleAt);
}

void Classroom_Cleaning::finishVacuumWhenBarFull(Vec2) {
  if (!vacuuming_.latchFull()) return;
  // The full bar ends the stage even if some patches are not quite clean. The machine rolls in
  // from 1.5 s to 2.5 s, and the floor pointers and the hint come as it stops.
  endStage({.next = MachineWaits,
            .marks = {{vacuumPatches_, kPatchLeftFaint}},
            .hide = vacuumPointers_,
            .tool = &vacuumTool_,
            .headAway = nozzleHit_,
            .out = {{{vacuum_}, homeAndOut(kVacuumHome, 0.5f), 0.0f, true}},
            .own = [this] { putPickImageAway(); },
            .in = {{{machine_[0]}, moveTo(1.0f, kMachineHome), 1.5f}},
            .shown = floorPointers_,
            .shownAfter = 2.5f,
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, VacuumBar},
            .effectAfter = 1.0f,
            .hintAfter = 2.5f});
}

void Classroom_Cleaning::putPickImageAway() {
  pickImage_->setVisible(false);
  // Unlike a normal release, this sends the image off the screen for good, since the vacuum is not
  // used again.
  pickImage_->runAction(moveTo(0.01f, {-1000.0f, 48.0f}));
}

// The three frames take turns, 0.2 s each in every 0.6 s.
void Classroom_Cleaning::startMachine() {
  playOnce("machine_buttonk.mp3");
  // The first picture shows from 0 to 0.2 s, the second from 0.2 to 0.4 s and the third from 0.4
  // to 0.6 s. Each sequence must last 0.6 s in total, or they would drift apart and show two
  // pictures or none.
  machine_[0]->runAction(repeatForever(sequence(delay(0.2f), hide(), delay(0.4f), show())));
  machine_[1]->runAction(
      repeatForever(sequence(delay(0.2f), show(), delay(0.2f), hide(), delay(0.2f))));
  machine_[2]->runAction(repeatForever(sequence(hide(), delay(0.4f), show(), delay(0.2f))));
}

void Classroom_Cleaning::scrubFloor(Vec2) { scrubbing_.rub(); }

void Classroom_Cleaning::stopMachine() {
  for (size_t k = 0; k < 3; ++k) {
    // The cycles are stopped before the visibility is set, otherwise a pending show() or hide()
    // would change it again. The first picture alone is seen leaving.
    machine_[k]->stopAllActions();
    machine_[k]->setVisible(k == 0);
    machine_[k]->runAction(homeAndOut(kMachineHome, 0.5f));
  }
}

void Classroom_Cleaning::finishFloorWhenBarFull(Vec2) {
  if (!scrubbing_.latchFull()) return;
  // FloorDone is a short step in between: its effect comes at 0.5 s and the hint at 1.4 s. The
  // duster's hint row is listed under FloorDone, so the hint has to come before the step changes
  // to DusterWaits at 1.5 s.
  endStage({.next = FloorDone,
            .marks = {{floorPatches_, kPatchLeftFaint}},
            .hide = floorPointers_,
            .tool = &machineTool_,
            .headAway = machineHit_,
            .own = [this] { stopMachine(); },
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, MachineBar},
            .effectAfter = 0.5f,
            .hintAfter = 1.4f,
            .thenStep = DusterWaits,
            .thenAfter = 1.5f});
}

// =============================================================================================
// Blackboard (steps 6 .. 12)

void Classroom_Cleaning::wipeChalk(Vec2) { chalk_.rub(); }

void Classroom_Cleaning::finishDusterWhenBarFull(Vec2) {
  if (!chalk_.latchFull()) return;
  // The carried duster reaches home and hides after 1 s, the moment at which the lying one is
  // shown. The chalk is set to 0 here, because rubbing alone need not take it all the way.
  endStage({.next = SprayWaits,
            .marks = {{{boardDust_}, kGone}},
            .tool = &dusterTool_,
            .out = {{{dusterInUse_}, sequence(moveTo(1.0f, kDusterHome), hide()), 0.0f, true},
                    {{duster_}, show(), 1.0f}},
            .in = {{{sprayBottle_}, easeBackOut(moveTo(1.0f, kToolCorner)), 2.0f}},
            .shown = sprayPointers_,
            .shownAfter = 3.0f,
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, DusterBar},
            .effectAfter = 1.0f,
            .hintAfter = 2.4f});
}

void Classroom_Cleaning::sprayBoard(Vec2) { spraying_.rub(); }

// The area's leading drop soaked to the ceiling: its drops fill, and its pointer goes.
void Classroom_Cleaning::soakArea(size_t area) {
  // Leaves the area as it is until its leading drop can take no more spray; from then on its drops
  // are set to 255, for area 0 drops 0 to 2.
  if (!spraying_.spent(area)) return;
  for (size_t k = 0; k < kDrops; ++k)
    if (size_t(kDropRows[k].area) == area) drops_[k]->setOpacity(kDropFilled);
  sprayPointers_[area]->setVisible(false);
}

void Classroom_Cleaning::finishSprayWhenBarFull(Vec2) {
  if (!spraying_.latchFull()) return;
  // The drops are set to full whichever areas were soaked, so the sponge starts from a fully wet
  // board. Sponge and bubbles are ready together: it lands at 3 s, when they are shown.
  endStage({.next = SpongeWaits,
            .marks = {{drops_, kDropFilled}},
            .hide = common::nodes(sprayPointers_, sprayMist_),
            .tool = &sprayTool_,
            .headAway = sprayHit_,
            .out = {{{sprayBottle_}, homeAndOut(kToolCorner, 1.0f)},
                    {{sprayMist_}, homeAndOut(kMistHome, 1.0f), 0.0f, true}},
            .in = {{{sponge_}, easeBackOut(moveTo(1.0f, kToolCorner)), 2.0f},
                   {{spongeBubbles_}, show(), 3.0f}},
            .shown = spongePointers_,
            .shownAfter = 3.0f,
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, SprayBar},
            .effectAfter = 1.0f,
            .hintAfter = 2.5f});
}

// An area the sponge wipes takes its pointer (its drops show its opacity).
void Classroom_Cleaning::scrubBoard(Vec2) {
  // Patch numbers here are area numbers, because the stage was bound to areas_ in order, so they
  // can index the pointers directly.
  boardScrub_.rubEach([this](const common::RubStage::PatchRub& rub) {
    if (rub.wiped) spongePointers_[rub.patch]->setVisible(false);
  });
}

void Classroom_Cleaning::finishSpongeWhenBarFull(Vec2) {
  if (!boardScrub_.latchFull()) return;
  // Clears the drops together with the stage. The tap on the damaged spot is accepted 2 s later,
  // and its hint is listed under BoardDone, so it comes just before, at 1.9 s.
  endStage({.next = BoardDone,
            .marks = {{drops_, kGone}, {areas_, kAreaClean}},
            .hide = spongePointers_,
            .tool = &spongeTool_,
            .out = {{{sponge_, spongeBubbles_}, homeAndOut(kToolCorner, 1.0f)}},
            .bars = {&bars_, BarFrame::Out, 0.0f, SpongeBar},
            .effectAfter = 1.0f,
            .hintAfter = 1.9f,
            .thenStep = ZoomWaits,
            .thenAfter = 2.0f});
}

// =============================================================================================
// Wall repair (steps 13 .. 20)

void Classroom_Cleaning::tapDamagedSpot(Vec2 p) {
  if (!hits(zoomHit_, p)) return;
  // The close-up takes a second to open after a second's delay.
  endStage({.next = ZoomOpening,
            .sounds = {kWoodClick, kToolCome},
            .in = {{{zoomPopUp_}, scaleTo(1.0f, 1.0f), 1.0f}},
            .hintAfter = 0.9f,
            .thenStep = PanelWaits,
            .thenAfter = 1.0f});
}

// The panel's box is taken in the pop-up's own space, as at full size, whatever its scale.
void Classroom_Cleaning::tapPanel(Vec2 p) {
  if (!hits(panel_, p)) return;
  // The tilt is the sign of the loose panel; a tap straightens it and starts the repair.
  panel_->setRotation(0.0f);
  endStage({.next = ScrewWaits,
            .sounds = {common::kClickSound},
            .in = {{{screw_}, moveTo(1.0f, kScrewHome)}},
            .shown = {screwMarker_},
            .shownAfter = 1.0f,
            .effectAfter = 1.0f,
            .hintAfter = 1.9f});
}

void Classroom_Cleaning::placeScrew() {
  // The screw jumps for 1 s with the throwing sound halfway, at the top of its arc. The hammer
  // comes in during the next second, and the hint waits until 2.5 s, when both are at rest.
  endStage({.next = HammerWaits,
            .hide = {screwMarker_},
            .out = {{{screw_}, jumpTo(1.0f, {497.58f, 178.8f}, 200.0f, 1)}},
            .in = {{{hammer_}, moveTo(1.0f, kHammerHome), 1.0f}},
            .laterSounds = {{"ThrowTrash_Sound", "throwk.mp3", 0.5f}},
            .effectAfter = 1.0f,
            .hintAfter = 2.5f});
}

// Three strikes at 2, 3 and 4 s; the room is mended at once and the close-up closes after 5 s.
void Classroom_Cleaning::hammerScrew() {
  // Timed against the rows below: the hammer arrives at 1 s and is fully down at 2, 3 and 4 s,
  // where the sound plays once and repeats twice. It is upright again at 4.5 s and gone at 5.5 s.
  // A changed duration has to be matched in the sound row and in mendRoom().
  const auto strikes = sequence(moveTo(1.0f, {430.42f, 158.0f}), rotateTo(1.0f, 90.0f),
                                rotateTo(0.5f, 0.0f), rotateTo(0.5f, 90.0f), rotateTo(0.5f, 0.0f),
                                rotateTo(0.5f, 90.0f), rotateTo(0.5f, 0.0f),
                                moveBy(1.0f, {1000.0f, 0.0f}));
  // The loose screw hides at 2.5 s, when mendRoom() shows the driven one. The close-up shrinks
  // from 5 s to 6 s, and the clock can be tapped from then on.
  endStage({.next = WallMended,
            .out = {{{hammer_}, strikes},
                    {{screw_}, hide(), 2.5f},
                    {{panel_}, fadeOut(1.0f), 5.0f},
                    {{zoomBackdrop_}, easeBackIn(scaleTo(1.0f, 0.0f)), 5.0f}},
            .own = [this] { mendRoom(); },
            .laterSounds = {{"Hammer_Sound", "ice_hammerk.mp3", 2.0f, 1.0f, 2}},
            .effectAfter = 5.0f,
            .hintAfter = 5.9f,
            .thenStep = ClockWaits,
            .thenAfter = 6.0f});
}

// The driven screw shows while the close-up stays; the room behind is mended at once.
void Classroom_Cleaning::mendRoom() {
  // Hidden at 5 s, as the close-up begins to shrink. The driven screw is a child of the scene and
  // would otherwise stay hanging over the mended room.
  drivenScrew_->runAction(delayed(2.5f, show(), delay(2.5f), hide()));
  damagedRoom_->setVisible(false);
  repairedRoom_->setVisible(true);
}

// =============================================================================================
// Wall clock (steps 21 .. 24)

void Classroom_Cleaning::tapWallClock(Vec2 p) {
  if (!hits(wallClock_, p)) return;
  // The battery grows a second after the clock, so it appears on a close-up that is already open.
  endStage({.next = BatteryWaits,
            .sounds = {kWoodClick, kToolCome},
            .in = {{{clockBackdrop_, clockPopUp_}, easeBackOut(scaleTo(1.0f, 1.0f))},
                   {{lyingBattery_}, easeBackOut(scaleTo(1.0f, 1.0f)), 1.0f}},
            .hintAfter = 2.0f});
}

void Classroom_Cleaning::placeBattery() {
  // The four small moves add up to 0 (-5 + 10 - 10 + 5), so the battery shakes and ends where it
  // arrived. It settles by 1.5 s, rests for a second and hides at 2.5 s, just as the clock starts
  // to close.
  const auto clicksIn = sequence(moveTo(1.0f, {582.31f, 447.6f}), moveBy(0.1f, {-5.0f, 0.0f}),
                                 moveBy(0.1f, {10.0f, 0.0f}), moveBy(0.1f, {-10.0f, 0.0f}),
                                 moveBy(0.1f, {5.0f, 0.0f}), scaleTo(0.1f, 1.0f), delay(1.0f),
                                 hide());
  // Moved far off the screen once the battery is in, so the target can't be met again.
  batteryHit_->setPosition(2000.0f, 2000.0f);
  // The clock has closed by 3.5 s, when the notice board's hint comes; the board takes taps from
  // 3.6 s.
  endStage({.next = BatteryPlaced,
            .out = {{{battery_}, clicksIn},
                    {{clockPopUp_, clockBackdrop_}, easeBackIn(scaleTo(1.0f, 0.0f)), 2.5f}},
            .laterSounds = {{"Touchwood_Sound", kWoodClick, 1.3f}},
            .effectAfter = 1.5f,
            .hintAfter = 3.5f,
            .thenStep = NoticeBoardWaits,
            .thenAfter = 3.6f});
}

// =============================================================================================
// Notice board (steps 25 .. 32)

void Classroom_Cleaning::tapNoticeBoard(Vec2 p) {
  if (!hits(wallBoard_, p)) return;
  // Board, bins and papers all move between 1 s and 2 s, and the papers can be picked as soon as
  // they stand still.
  endStage({.next = NoticeBoardOpening,
            .own = [this] { bringPapersIn(); },
            .sounds = {kWoodClick, kToolCome},
            .in = {{{noticePopUp_}, moveTo(1.0f, {0.0f, 0.0f}), 1.0f},
                   {{paperBinBack_, paperBinFront_}, moveTo(1.0f, kPaperBinAt), 1.0f}},
            .hintAfter = 2.0f,
            .thenStep = PapersWait,
            .thenAfter = 2.0f});
}

void Classroom_Cleaning::bringPapersIn() {
  // Has to keep the same 1 s delay and 1 s duration as the pop-up's movement, or the papers would
  // slide across the board instead of coming in with it.
  for (size_t k = 0; k < papers_.size(); ++k)
    papers_[k].node->runAction(delayed(1.0f, moveTo(1.0f, papers_[k].home)));
}

void Classroom_Cleaning::pickPapers(Vec2 p) { papers_.pick(*this, p, kHeldPaperZ); }

void Classroom_Cleaning::carryPapers(Vec2 p) {
  papers_.follow(p, paperBinFront_, [this](size_t k) {
    // The throwing sound comes halfway through the jump and the paper sound as it lands. The
    // effect at 1 s goes through runEffects(), which adds the praise for a placed paper a quarter
    // of a second later.
    papers_[k].node->runAction(jumpTo(1.0f, kPaperInBin, 250.0f, 1));
    soundAfter("ThrowTrash_Sound", "throwk.mp3", 0.5f);
    soundAfter("PaperRecycle_Sound", "paper_recycle-01k.mp3", 1.0f);
    effectAfter(1.0f);
  });
}

void Classroom_Cleaning::closePapersWhenAllIn(Vec2) {
  if (!papers_.closeIfAllPlaced()) return;
  const auto out = easeBackIn(moveBy(1.0f, {-1000.0f, 0.0f}));
  // Bin and papers leave to the left from 1 s to 2 s, and the new paper comes in during the
  // following second, so the hint at 3 s finds it at its home.
  endStage({.next = NewPaperWaits,
            .out = {{{paperBinBack_, paperBinFront_}, out, 1.0f}, {itemsOf(papers_), out, 1.0f}},
            .in = {{{newPaper_}, easeBackOut(moveTo(1.0f, kNewPaperHome)), 2.0f}},
            .effectAfter = 2.0f,
            .hintAfter = 3.0f});
}

void Classroom_Cleaning::returnPapers(Vec2) {
  // The raised z of a picked paper is taken back through CheatZorder_Decrease(), as for the
  // litter.
  papers_.sendHome(*this, ENGINE_SEL(Classroom_Cleaning::CheatZorder_Decrease), std::nullopt);
}

void Classroom_Cleaning::placeNewPaper() {
  // The marker appears at 2 s, when the pin has arrived at its home, and shows where the pin has
  // to go.
  endStage({.next = PinWaits,
            .out = {{{newPaper_}, moveTo(1.0f, {894.20f, 427.2f})}},
            .in = {{{pin_}, moveTo(1.0f, kPinHome), 1.0f}},
            .shown = {paperMarker_},
            .shownAfter = 2.0f,
            .effectAfter = 1.0f,
            .hintAfter = 2.0f});
}

void Classroom_Cleaning::pinNewPaper() {
  // The wall board is hidden at once, while the pop-up still covers the room, so the change to the
  // tidy board is not seen. Paper and pop-up board leave between 2 s and 3 s, and the finish burst
  // follows.
  endStage({.next = Finished,
            .hide = {paperMarker_, wallBoard_},
            .out = {{{pin_}, sequence(jumpTo(1.0f, {758.08f, 549.6f}, 100.0f, 1), hide())},
                    {{newPaper_, popUpBoard_}, moveBy(1.0f, {1500.0f, 0.0f}), 2.0f}},
            .own = [this] { putUpTidyBoard(); },
            .effectAfter = 3.0f});
}

// The pin is stuck in and leaves with the board; the tidy board stands on the wall; Next comes.
void Classroom_Cleaning::putUpTidyBoard() {
  // Appears at 1 s, when the carried pin lands and hides. It starts moving at 2 s with the same
  // distance and duration as the paper and the board, so it seems fixed to them.
  stuckPin_->runAction(delayed(1.0f, show(), delay(1.0f), moveBy(1.0f, {1500.0f, 0.0f})));
  tidyBoard_->setVisible(true);
  // Next is called in with a 3 s delay, once the pop-up board has left the screen.
  topBar_.bringNextIn(kNextOnScreen, 3.0f);
}
