#include "school/Locker_View.h"

#include <algorithm>
#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"

using common::addSprite;
using common::delayed;
using common::DragGroup;
using common::hits;
using common::meets;
using common::numbered;
using common::playOnce;
using engine::Vec2;
using namespace engine::actions;

namespace {

// ---------------------------------------------------------------------------------------------
// Sounds, particles and shared places
constexpr const char* kClick = common::kClickSound;
constexpr const char* kWoodClick = "button_touch_Woodk.mp3";
constexpr const char* kToolCome = "tool_aayuk.mp3";
constexpr const char* kToolBack = common::kToolBackSound;
constexpr const char* kParticlesSound = "particles_soundk.mp3";
constexpr const char* kRubSound = "ointment_rubbingk.mp3";
constexpr const char* kSparkle = "Gen_Park.plist";
constexpr const char* kFinishBurst = "View_Endk.plist";
constexpr Vec2 kParked = common::RubStage::kParked;
constexpr Vec2 kOutLeft{-500.0f, 0.0f};
constexpr Vec2 kBarsAt{992.45f, 298.0f};
constexpr Vec2 kMadeOffScreen{200000.0f, 20000.0f};  // where the hit-sprite groups are first made

// The tables keep one row a line.
// clang-format off
// ---------------------------------------------------------------------------------------------
// Books, garbage, floor
constexpr Vec2 kBookJumpTo[Locker_View::kBooks] = {{215.44f, 517.2f}, {329.92f, 418.8f}, {330.82f, 514.8f}};
constexpr float kBookJumpTime[Locker_View::kBooks] = {0.5f, 1.0f, 1.0f};
constexpr float kPulseUp = 1.05f;
constexpr Vec2 kGarbageInBin{271.32f, 67.2f};
constexpr common::BinRow kDustbin{.back = "dust_bin_backk.png", .front = "dust_bin_upk.png",
                                  .start = {-339.77f, 33.6f}, .home = Locker_View::kDustbinHome,
                                  .backZ = 0, .frontZ = 6, .sparkleAt = {239.6f, 157.16f},
                                  .dropSoundFirst = true};
constexpr common::BucketRow kBucket{.start = {-394.65f, 86.4f}, .home = {294.65f, 86.4f},
                                    .particleAt = {284.73f, 183.6f}, .dropTop = {291.94f, 288.0f},
                                    .dropBottom = {291.94f, 177.6f}, .foamAt = {302.76f, 186.0f},
                                    .image = "bucket_downk.png", .upImage = "bucket_up00k.png",
                                    .dropAt = Vec2{291.18f, 288.0f}};
constexpr Vec2 kBottleStart{-151.49f, 105.6f}, kBottleHome{451.49f, 105.6f};
constexpr Vec2 kMopStart{-164.23f, 244.8f}, kMopHome{464.23f, 244.8f};
constexpr Vec2 kMopDipped{322.7f, 340.8f}, kMopOverBucket{322.7f, 390.8f};
constexpr common::PourRow kPour{{375.18f, 312.0f}, kBottleHome, kMopHome};
constexpr Vec2 kVacuumStart{-498.31f, 109.2f}, kVacuumHome{198.31f, 109.2f};
constexpr Vec2 kNozzleAway{-500.0f, 87.6f};
constexpr const char* kVacuumBack = "vacuum_clean_back_to_placek.mp3";

constexpr common::RubRow kVacuumRub{.kind = common::RubKind::Fade, .bar = Locker_View::kVacuumBar.bar,
                                    .share = Locker_View::kVacuumBar.share, .floor = 10, .stepDown = 2,
                                    .latchTo = Locker_View::kVacuumBar.latchTo,
                                    .wakes = common::LoopWake::Never};  // it plays from the pick
constexpr common::RubRow kFloorRub{.kind = common::RubKind::Fade, .bar = Locker_View::kFloorBar.bar,
                                   .share = Locker_View::kFloorBar.share, .floor = 10, .stepDown = 1,
                                   .latchTo = Locker_View::kFloorBar.latchTo};
constexpr common::RubRow kSprayRub{.kind = common::RubKind::Count, .bar = Locker_View::kSprayBar.bar,
                                   .share = Locker_View::kSprayBar.share, .floor = 10,
                                   .latchTo = Locker_View::kSprayBar.latchTo};
constexpr common::RubRow kSpongeRub{.kind = common::RubKind::Fade, .bar = Locker_View::kSpongeBar.bar,
                                    .share = Locker_View::kSpongeBar.share, .floor = 10, .stepDown = 1,
                                    .latchTo = Locker_View::kSpongeBar.latchTo};

// ---------------------------------------------------------------------------------------------
// Torn book
constexpr Vec2 kGlueStart{-491.1f, 292.8f};
constexpr Vec2 kPieceStart[Locker_View::kOutlines] = {
    {-311.83f, 483.6f}, {1301.35f, 483.6f}, {-311.83f, 283.2f}, {1301.35f, 283.2f}};
constexpr Vec2 kGlueStrokeFrom[Locker_View::kOutlines] = {
    {403.83f, 399.6f}, {574.2f, 392.4f}, {411.04f, 199.2f}, {564.28f, 193.2f}};
constexpr Vec2 kGlueStrokeTo[Locker_View::kOutlines] = {
    {466.93f, 400.8f}, {612.06f, 393.6f}, {460.62f, 198.0f}, {620.17f, 195.6f}};
constexpr int kGlueStride = 3;  // the glue waits at 14, 17, 20, 23

// ---------------------------------------------------------------------------------------------
// Locker, washing
constexpr Vec2 kLockerParked{1024.0f, 0.0f};
constexpr Vec2 kClosedDoorAt[4] = {{250.59f, 349.2f}, {512.9f, 349.2f}, {774.31f, 349.2f}, {1055.31f, 349.2f}};
constexpr Vec2 kOpenDoorAt{743.66f, 343.2f};
constexpr Vec2 kToolParked{-452.34f, 327.6f};
constexpr Vec2 kSprayMistAt{202.82f, 391.2f}, kSprayMistOffset{50.0f, 65.0f};
constexpr Vec2 kBubblesAt{212.73f, 328.8f}, kBubblesOffset{60.0f, 0.0f};
constexpr Vec2 kWashHitAway{173.07f, 198.0f};
constexpr float kCardScale = 0.8f;

// ---------------------------------------------------------------------------------------------
// Toys, freshener, flower, stickers
constexpr Vec2 kToyPanelStart{-563.1f, 346.8f}, kToyPanelHome{63.1f, 346.8f};
constexpr float kToyScale[Locker_View::kToys] = {1, 1, 0.8f, 0.85f, 0.8f, 0.8f, 1, 1};
constexpr float kToySlidesFromX = -548.68f;  // thumbs 1 to 3 slide in from here
constexpr int kToysShownAtStart = 3;
constexpr Vec2 kToyRowUp{0.0f, 150.0f};
constexpr uint8_t kPlacedMark = 250;
constexpr Vec2 kFreshenerStart{-481.18f, 326.4f}, kFreshenerJump{398.42f, 297.6f};
constexpr Vec2 kFreshenerMistAt{442.59f, 393.6f};
constexpr Vec2 kFlowerBurstAt{521.92f, 355.2f};
constexpr Vec2 kStickerPanelDown{512.0f, -560.0f}, kStickerPanelUp{512.0f, 63.6f};
constexpr Vec2 kDoneDown{120.79f, -563.6f};
constexpr float kStickerDownY = -510.8f;
constexpr Vec2 kStickerGap{-100.0f, 0.0f}, kPanelDown{0.0f, -500.0f};
constexpr int kLastTwoStickers = 6;  // thumbs 7 and 8 (index 6, 7) wait hidden

// ---------------------------------------------------------------------------------------------
// Hints (GenRightPointer_Method)
using common::HintKind;
using common::HintRow;
constexpr HintRow kBooksHint{Locker_View::BooksWait, HintKind::Drag, {267.72f, 132.0f}, {310.08f, 549.6f}};
constexpr Vec2 kGlueHintFrom{177.58f, 456.0f}, kWashHintFrom{186.59f, 468.0f}, kWashHintTo{498.48f, 422.4f};
constexpr Vec2 kBucketHintFrom{439.89f, 241.2f}, kBucketHintTo{286.65f, 264.0f};
const HintRow kHints[] = {
    {Locker_View::BooksShelved, HintKind::Drag, {418.25f, 230.4f}, {226.25f, 202.8f}},
    {Locker_View::GarbageBinned, HintKind::Drag, {381.3f, 112.8f}, {574.2f, 240.0f}},
    {Locker_View::BottleWaits, HintKind::Drag, kBucketHintFrom, kBucketHintTo},
    {Locker_View::MopWaits, HintKind::Drag, kBucketHintFrom, kBucketHintTo},
    {Locker_View::WetMopWaits, HintKind::Drag, {292.06f, 324.0f}, {631.89f, 174.0f}},
    {Locker_View::FloorDone, HintKind::Tap, {109.97f, 154.8f}},
    {Locker_View::Glue1Waits, HintKind::Drag, kGlueHintFrom, {414.65f, 595.2f}},
    {Locker_View::Outline1Glued, HintKind::Drag, kGlueHintFrom, {575.1f, 604.8f}},
    {Locker_View::Outline2Glued, HintKind::Drag, kGlueHintFrom, {415.55f, 394.8f}},
    {Locker_View::Outline3Glued, HintKind::Drag, kGlueHintFrom, {572.39f, 410.4f}},
    {Locker_View::Outline4Glued, HintKind::Drag, {178.48f, 607.2f}, {417.35f, 616.8f}},
    {Locker_View::JigsawDone, HintKind::Tap, {785.13f, 493.2f}},
    {Locker_View::LockerOpening, HintKind::Tap, {437.18f, 541.2f}},
    {Locker_View::CardsComing, HintKind::PressAndSlide, {569.92f, 685.51f}, {572.71f, 541.16f}},
    {Locker_View::SprayWaits, HintKind::Drag, kWashHintFrom, kWashHintTo},
    {Locker_View::SpongeWaits, HintKind::Drag, kWashHintFrom, kWashHintTo},
    {Locker_View::ToysWait, HintKind::Drag, {48.68f, 588.0f}, {457.92f, 580.8f}},
    {Locker_View::ToysPlaced, HintKind::Drag, {239.77f, 529.2f}, {503.89f, 496.8f}},
    {Locker_View::FreshenerSprayed, HintKind::Tap, {501.18f, 470.4f}},
};

// ---------------------------------------------------------------------------------------------
// Effects (Etc_Method): {step, particle, at, sounds, praise, ToolBack delay, ToolCome delay}
const common::EffectRow kEffects[] = {
    {Locker_View::BooksShelved, kSparkle, {88.34f, 522.0f}, {kParticlesSound}, true, 0.0f, 2.0f},
    {Locker_View::GarbageWaits, nullptr, {}, {}, true, 1.0f, 2.0f},
    {Locker_View::GarbageBinned, nullptr, {}, {}, true, 1.0f, 2.0f},
    {Locker_View::BottleWaits, kSparkle, {677.86f, 123.6f}, {kParticlesSound}, true, 1.0f, 2.0f},
    {Locker_View::MopWaits, nullptr, {}, {}, true, 1.0f, 2.0f},
    {Locker_View::FloorDone, kSparkle, {679.66f, 127.2f}, {"Clapingk.mp3", kParticlesSound}, true, 1.0f},
    {Locker_View::JigsawDone, kSparkle, {512.0f, 384.0f}, {kParticlesSound}},
    {Locker_View::SprayWaits, kFinishBurst, {512.0f, 384.0f}, {"Clapingk.mp3", kParticlesSound}, false, 0.0f, 2.0f},
    {Locker_View::SpongeWaits, nullptr, {}, {}, true, 1.0f, 2.0f},
    {Locker_View::ToysWait, kSparkle, {512.0f, 384.0f}, {kParticlesSound}, true, 1.0f, 2.0f},
};
// clang-format on

// ---------------------------------------------------------------------------------------------
constexpr Vec2 kCentre{0.5f, 0.5f};

engine::ParticleSystem* putHiddenParticle(engine::Node* parent, const char* plist, Vec2 at, int z) {
  engine::ParticleSystem* particle = common::spawnParticle(parent, plist, at, 1.0f, z);
  if (particle) particle->setVisible(false);
  return particle;
}

std::string toyImage(size_t toy) { return numbered("locker_room_toy_thumb_%dk.png", int(toy) + 1); }

// A group of hit sprites is made off screen, all of it in turn, and then placed one by one.
template <size_t N, class Place>
void placeHitGroup(engine::Node* parent, std::array<engine::Node*, N>& group, float scale,
                   Vec2 anchor, Place at) {
  for (engine::Node*& hit : group) {
    hit = common::addHitSprite(parent, kMadeOffScreen, scale, scale, 0);
    hit->setAnchorPoint(anchor);
  }
  for (size_t i = 0; i < N; ++i) group[i]->setPosition(at(i));
}

// A tool that has done its work goes back to its rest point and on out of the screen.
void sendOff(engine::Node* node, Vec2 rest, float seconds = 1.0f) {
  node->runAction(sequence(moveTo(seconds, rest), moveBy(1.0f, kOutLeft)));
}

// A card turns about its vertical axis (a full turn) and hides; its twin shows half way.
void turnAway(engine::Node* card, float degrees) {
  card->runAction(sequence(rotateYBy(0.5f, degrees), hide()));
}

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const Locker_View::TouchRow Locker_View::kTouchRows[] = {
    on(kAnyStep, Began, &Locker_View::touchTopBar),
    on(BooksWait, Began, &Locker_View::pickBooks),
    on(GarbageWaits, Began, &Locker_View::pickGarbage),
    toolPick(&Locker_View::vacuumTool_),
    toolPick(&Locker_View::bottleTool_),
    toolPick(&Locker_View::dryMopTool_),
    toolPick(&Locker_View::wetMopTool_),
    on(TornPageWaits, Began, &Locker_View::tapTornPage),
    toolPick(&Locker_View::glueTool_),
    on(PiecesWait, Began, &Locker_View::pickPieces),
    on(LockerWaits, Began, &Locker_View::tapLocker),
    on(DoorWaits, Began, &Locker_View::tapDoor),
    on(MemoryGame, Began, &Locker_View::turnCard),
    toolPick(&Locker_View::sprayTool_),
    toolPick(&Locker_View::spongeTool_),
    on(ToysWait, Began, &Locker_View::pickToy),
    toolPick(&Locker_View::freshenerTool_),
    on(FlowerWaits, Began, &Locker_View::tapFlower),
    on(Stickers, Began, &Locker_View::pickStickerOrTapDone),

    on(kAnyStep, Moved, &Locker_View::dragBooks),
    on(kAnyStep, Moved, &Locker_View::closeBooksWhenShelved),
    on(kAnyStep, Moved, &Locker_View::dragGarbage),
    on(kAnyStep, Moved, &Locker_View::closeGarbageWhenBinned),
    toolCarry(&Locker_View::vacuumTool_),
    on(VacuumHeld, Moved, &Locker_View::vacuumPatches),
    on(kAnyStep, Moved, &Locker_View::sparkleVacuumedPatches),
    on(kAnyStep, Moved, &Locker_View::finishVacuumWhenBarFull),
    toolCarry(&Locker_View::bottleTool_),
    toolCarry(&Locker_View::dryMopTool_),
    toolCarry(&Locker_View::wetMopTool_),
    on(WetMopHeld, Moved, &Locker_View::mopFloor),
    on(kAnyStep, Moved, &Locker_View::finishFloorWhenBarFull),
    toolCarry(&Locker_View::glueTool_),
    on(kAnyStep, Moved, &Locker_View::dragPieces),
    on(kAnyStep, Moved, &Locker_View::closeJigsawWhenComplete),
    toolCarry(&Locker_View::sprayTool_),
    on(SprayHeld, Moved, &Locker_View::sprayLocker),
    on(kAnyStep, Moved, &Locker_View::finishSprayWhenBarFull),
    toolCarry(&Locker_View::spongeTool_),
    on(SpongeHeld, Moved, &Locker_View::scrubLocker),
    on(kAnyStep, Moved, &Locker_View::finishSpongeWhenBarFull),
    on(kAnyStep, Moved, &Locker_View::dragToys),  // a placed toy ends this move
    on(kAnyStep, Moved, &Locker_View::fadeInRisenToys),
    on(kAnyStep, Moved, &Locker_View::closeToysWhenAllPlaced),
    toolCarry(&Locker_View::freshenerTool_),
    on(kAnyStep, Moved, &Locker_View::dragStickers),

    on(kAnyStep, Ended, &Locker_View::returnBooks),
    on(kAnyStep, Ended, &Locker_View::returnGarbage),
    toolRelease(&Locker_View::vacuumTool_),
    toolRelease(&Locker_View::bottleTool_),
    toolRelease(&Locker_View::dryMopTool_),
    toolRelease(&Locker_View::wetMopTool_),
    toolRelease(&Locker_View::glueTool_),
    on(kAnyStep, Ended, &Locker_View::returnPieces),
    toolRelease(&Locker_View::sprayTool_),
    toolRelease(&Locker_View::spongeTool_),
    on(kAnyStep, Ended, &Locker_View::returnToys),
    toolRelease(&Locker_View::freshenerTool_),
    on(kAnyStep, Ended, &Locker_View::releaseStickers),
    on(kAnyStep, Ended, &Locker_View::revealLastStickers),
    on(kAnyStep, Ended, &Locker_View::finishWhenAllStickersPlaced),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Locker_View::createScene() { return common::makeActivityScene<Locker_View>(); }

bool Locker_View::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::kSchool;
  frame_.topBar.home = {969.92f, 705.6f};
  frame_.topBar.more = {969.92f, 594.4f};
  frame_.topBar.nextParked = {1859.92f, 594.4f};
  frame_.goHome.keyPopUpZ = 100;
  frame_.iconAd.shown = false;  // the locker room never shows the icon ad
  next_ = {&Which_Level_School, 5};
  hintRows_ = kHints;
  effectRows_ = kEffects;
  touchRows_ = kTouchRows;
  praisingGroups_ = {&books_, &garbage_};
  beginActivity(kTag);
  placeIconAdCorner();
  engine::AudioEngine::preload("cheerk.mp3");

  buildRoom();
  buildTopBar();
  placeIconAdCorner();
  buildFloorStage();
  buildBooks();
  buildJigsaw();
  buildLockerPopUp();
  buildWashTools();
  buildToys();
  buildStickerStage();
  buildCards();
  bars_.build(this, 4, {.at = kBarsAt, .framePark = kBarsAt + Vec2(1000, 0)});
  buildHitSprites();
  hint_.build(this);
  bindTools();
  scheduleOpening();
  listenToTouchesAndKeys();
  return true;
}

void Locker_View::buildRoom() {
  addSprite(this, "locker_view_bgk.png", {512, 384});
  addSprite(this, "locker_room_bgk.png", {707.61f, 355.2f});
  addSprite(this, "library_boardk.png", {457.92f, 664.8f});
  tornPage_ = addSprite(this, "book_page_Jigsaw_bgk.png", kTornPageAt);
}

void Locker_View::buildFloorStage() {
  floorDust_ = addSprite(this, "floor_dust00k.png", kFloorDustAt);
  bucket_.build(this, kBucket, false);
  bottle_ = addSprite(this, "Liquid_bottelk.png", kBottleStart);
  mop_ = addSprite(this, "Mop_yous00k.png", kMopStart, 0, {0.6f, 0.6f});
  for (int k = 0; k < 2; ++k)
    vacuumPatches_[size_t(k)] =
        addSprite(this, numbered("Vacuem_dust_%dk.png", k + 1), kVacuumPatchAt[k]);
  vacuum_ = addSprite(this, "Vacuem_yousk.png", kVacuumStart, 0, {0.1f, 0.3f});
  dustbin_.buildBack(this, kDustbin);
  for (int k = 0; k < kGarbage; ++k)
    garbage_.add(addSprite(this, numbered("Food_Garbage_obj_%dk.png", k + 1), kGarbageHome[k], 0,
                           {1.0f, 0.5f}),
                 kGarbageHome[k]);
  dustbin_.buildFront(this);
}

void Locker_View::buildBooks() {
  for (int i = 0; i < kBooks; ++i)
    bookShadows_[size_t(i)] = addSprite(this, numbered("blue_book_shadow%dk.png", kBookNumber[i]),
                                        kBookShadowAt[i], 0, kCentre, false);
  for (int i = 0; i < kBooks; ++i)
    floorBooks_[size_t(i)] =
        addSprite(this, numbered("blue_book_floor%dk.png", kBookNumber[i]), kBookFloorAt[i]);
  for (int i = 0; i < kBooks; ++i)
    books_.add(addSprite(this, numbered("blue_book%dk.png", kBookNumber[i]), kBookFloorAt[i], 0,
                         {1.0f, 0.1f}, false),
               kBookFloorAt[i]);
}

void Locker_View::buildJigsaw() {
  jigsawPage_ = addSprite(this, "black_page00k.png", {512, 384}, 6, kCentre, false);
  jigsawPopUp_ = engine::Layer::create();
  jigsawPopUp_->setScale(0.0f);
  addChild(jigsawPopUp_, 10);
  addSprite(jigsawPopUp_, "book_Jigsaw_popupk.png", {512, 384});
  addSprite(jigsawPopUp_, "book_Jigsaw_popup_bookk.png", {497.58f, 387.6f});
  for (int k = 0; k < kOutlines; ++k)
    outlines_[size_t(k)] =
        addSprite(jigsawPopUp_, numbered("shap_1_shadow%dk.png", k + 1), kOutlineAt[k]);
  glue_ = addSprite(this, "Glue_bottlek.png", kGlueStart, 10);
  for (int k = 0; k < kOutlines; ++k)
    pieces_.add(addSprite(this, numbered("shap_1_thumb%dk.png", k + 1), kPieceStart[k], 10),
                kPieceHome[k]);
}

void Locker_View::buildLockerPopUp() {
  lockerPopUp_ = engine::Layer::create();
  lockerPopUp_->setPosition(kLockerParked);
  addChild(lockerPopUp_, 10);
  addSprite(lockerPopUp_, "locker_room_popup_bgk.png", {512, 384});
  lockerInside_ =
      addSprite(lockerPopUp_, "locker_room_insidek.png", kDustOverlayAt, 0, kCentre, false);
  dustOverlay_ =
      addSprite(lockerPopUp_, "locker_room_spong_dustk.png", kDustOverlayAt, 0, kCentre, false);
  for (size_t d = 0; d < closedDoors_.size(); ++d)
    closedDoors_[d] = addSprite(lockerPopUp_, "locker_room_close_dork.png", kClosedDoorAt[d]);
  openDoor_ = addSprite(lockerPopUp_, "locker_room_open_dork.png", kOpenDoorAt, 0, kCentre, false);
}

void Locker_View::buildWashTools() {
  spray_ = addSprite(this, "locker_room_spry_yousk.png", kToolParked, 10, {0.0f, 0.5f});
  sprayMist_ = putHiddenParticle(this, "cleaningSprayk.plist", kSprayMistAt, 10);
  spongeBubbles_ = putHiddenParticle(this, "BrushBubblek.plist", kBubblesAt, 10);
  sponge_ = addSprite(this, "locker_room_spong_yousk.png", kToolParked, 10, {0.0f, 0.5f});
}

void Locker_View::buildToys() {
  toyPanel_ = addSprite(this, "locker_room_toy_panelk.png", kToyPanelStart, 10);
  for (size_t k = 0; k < kToys; ++k) {
    engine::Sprite* thumb = addSprite(this, toyImage(k), kMadeOffScreen, 10, {0.5f, 0.0f});
    thumb->setOpacity(0);
    toyThumbs_[k] = thumb;
  }
  for (size_t k = 0; k < kToys; ++k) {
    engine::Sprite* thumb = toyThumbs_[k];
    const bool shown = k < size_t(kToysShownAtStart);
    thumb->setScale(kToyScale[k]);
    thumb->setPosition(shown ? Vec2(kToySlidesFromX, kToyAt[k].y) : kToyAt[k]);
    thumb->setOpacity(shown ? 255 : 0);
    toys_.add(thumb, thumb->getPosition());
  }
  for (size_t j = 0; j < kToys; ++j) {
    engine::Sprite* placed = engine::Sprite::create();
    placed->setPosition(kParked);
    placed->setAnchorPoint({0.5f, 0.0f});
    placed->setVisible(false);
    addChild(placed, 10);
    placedToys_[j] = placed;
  }
}

void Locker_View::buildStickerStage() {
  done_ = addSprite(this, "Done_Buttonk.png", kDoneDown, 10);
  stickerPanel_ = addSprite(this, "sticker_panelk.png", kStickerPanelDown, 10);
  for (int n = 1; n <= kStickers; ++n) {
    engine::Sprite* thumb = addSprite(this, numbered("sticker_thumb_%dk.png", n),
                                      {stickerUp(n).x, kStickerDownY}, 10, {0.5f, 0.0f});
    if (n > kLastTwoStickers) thumb->setOpacity(0);
    stickerThumbs_[size_t(n - 1)] = thumb;
  }
  freshener_ = addSprite(this, "air_freshener_yous00k.png", kFreshenerStart, 20, {0.0f, 0.5f});
  flower_ = addSprite(this, "flower0k.png", kFlowerAt, 20);
  flower_->setOpacity(0);
  flower_->runAction(repeatForever(rotateBy(8.0f, 360.0f)));
  freshenerMist_ = putHiddenParticle(this, "YellowSprayk.plist", kFreshenerMistAt, 20);
  flowerBurst_ = putHiddenParticle(this, "Flower_Particlek.plist", kFlowerBurstAt, 20);
}

void Locker_View::buildCards() {
  memoryPage_ = addSprite(this, "black_page00k.png", {512, 384}, 10, kCentre, false);
  for (int k = 1; k <= kCards; ++k) {
    backs_[size_t(k)] = addSprite(this, "__boxk.png", kCardAt[k], 10);
    backs_[size_t(k)]->setScale(0.0f);
  }
  // Faces 13 to 24 show the picture of face k - 12: the same loaded texture, so a pair is two
  // faces holding one texture.
  for (int k = 1; k <= kCards; ++k) {
    const int picture = k <= kPairs ? k : 1;
    engine::Sprite* face =
        addSprite(this, numbered("animal_box_%dk.png", picture), kCardAt[k], 10, kCentre, false);
    face->setScale(kCardScale);
    faces_[size_t(k)] = face;
  }
  for (int k = kPairs + 1; k <= kCards; ++k)
    faces_[size_t(k)]->setTexture(numbered("animal_box_%dk.png", k - kPairs));
}

void Locker_View::buildHitSprites() {
  placeHitGroup(this, slotMarkers_, 1.0f, {0.5f, 0.0f}, [](size_t j) { return kSlotAt[j]; });
  placeHitGroup(this, toyHits_, 1.0f, {0.5f, 0.0f},
                [](size_t k) { return Vec2(-kSlotAt[k].x, kSlotAt[k].y); });
  placeHitGroup(this, outlineHits_, 0.5f, {0.5f, 0.5f}, [](size_t k) { return kOutlineAt[k]; });
  placeHitGroup(this, pieceHits_, 0.5f, {0.5f, 0.5f},
                [](size_t k) { return Vec2(-kOutlineAt[k].x, kOutlineAt[k].y); });
  lockerHit_ = common::addHitSprite(this, kLockerHitAt, 3.0f, 8.0f, 0);
  stickerArea_ = common::addHitSprite(this, kStickerAreaAt, 16.0f, 8.0f, 10);
  doorHit_ = common::addHitSprite(this, kDoorHitAt, 6.0f, 12.0f, 10);
  nozzleHit_ = common::addHitSprite(this, {94.65f, 166.8f}, 1.0f, 1.0f, 0);
  bucketHit_ = common::addHitSprite(this, kBucketHitAt, 1.0f, 1.0f, 0);
  mopHeadHit_ = common::addHitSprite(this, kBucketHitAt, 1.0f, 1.0f, 0);
  sprayHit_ = common::addHitSprite(this, {94.65f, 166.8f}, 2.0f, 1.0f, 0);
  spongeHit_ = common::addHitSprite(this, {94.65f, 166.8f}, 0.5f, 0.5f, 0);
}

void Locker_View::bindTools() {
  vacuumTool_.bind({.waits = VacuumWaits,
                    .home = kVacuumHome,
                    .releaseSound = kVacuumBack,
                    .loop = "vacuum_clean_workingk.mp3",
                    .loopStartsPaused = false,
                    .headOffset = kNozzleOffset},
                   vacuum_, nullptr, nozzleHit_);
  vacuumTool_.onRelease([this] { nozzleHit_->runAction(moveTo(0.01f, kNozzleAway)); });
  vacuumRub_.bind(kVacuumRub, {vacuumPatches_.begin(), vacuumPatches_.end()},
                  bars_.bar(kVacuumRub.bar), &vacuumTool_);

  bottleTool_.bind({.waits = BottleWaits, .home = kBottleHome}, bottle_);
  bottleTool_.arrivesAt({bucketHit_}, [this](int) { pourLiquid(); });
  dryMopTool_.bind({.waits = MopWaits, .home = kMopHome}, mop_);
  dryMopTool_.arrivesAt({bucketHit_}, [this](int) { dipMop(); });
  wetMopTool_.bind({.waits = WetMopWaits,
                    .home = kMopOverBucket,
                    .releaseStopsAll = true,
                    .loop = kRubSound,
                    .headOffset = kMopHeadOffset},
                   mop_, nullptr, mopHeadHit_);
  floorRub_.bind(kFloorRub, {floorDust_}, bars_.bar(kFloorRub.bar), &wetMopTool_);

  glueTool_.bind(
      {.waits = Glue1Waits, .stride = kGlueStride, .count = kOutlines, .home = kGlueHome}, glue_);
  glueTool_.arrivesAt({outlineHits_.begin(), outlineHits_.end()},
                      [this](int k) { glueOutline(k); });

  sprayTool_.bind({.waits = SprayWaits,
                   .home = kToolRest,
                   .loop = "cleaningSprayk.mp3",
                   .loopStartsPaused = false,
                   .headOffset = kSprayHitOffset},
                  spray_, nullptr, sprayHit_);
  sprayTool_.onPick([this] {
    if (!sprayMist_) return;
    sprayMist_->stopAllActions();
    sprayMist_->runAction(repeatForever(sequence(show(), delay(0.2f), hide(), delay(0.2f))));
  });
  sprayTool_.onRelease([this] {
    if (!sprayMist_) return;
    sprayMist_->stopAllActions();
    sprayMist_->runAction(sequence(hide(), moveTo(0.5f, kSprayMistAt)));
  });
  sprayRub_.bind(kSprayRub, {dustOverlay_}, bars_.bar(kSprayRub.bar), &sprayTool_);

  spongeTool_.bind({.waits = SpongeWaits, .home = kToolRest, .loop = kRubSound}, sponge_, nullptr,
                   spongeHit_);
  spongeTool_.onRelease([this] {
    if (spongeBubbles_) spongeBubbles_->runAction(moveTo(0.5f, kBubblesAt));
  });
  spongeRub_.bind(kSpongeRub, {dustOverlay_}, bars_.bar(kSpongeRub.bar), &spongeTool_);

  freshenerTool_.bind({.waits = FreshenerWaits, .home = kFreshenerHome}, freshener_);
  freshenerTool_.arrivesAt({doorHit_}, [this](int) { sprayFreshener(); });
}

void Locker_View::scheduleOpening() {
  for (size_t i = 0; i < kBooks; ++i) {
    engine::Node* book = floorBooks_[i];
    after("BookScale_" + std::to_string(kBookNumber[i]), 1.0f,
          [book] { common::pulseForever(book, kPulseUp, 1.0f); });
  }
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: hints

void Locker_View::showHint() {
  if (books_.allIn(DragGroup::Waiting)) hint_.show(kBooksHint);  // whatever the step
  hint_.showFor(step_, kHints);
}

// =============================================================================================
// Scheduled members

void Locker_View::TrashZorder_Decrease(float) {
  for (size_t k = 0; k < garbage_.size(); ++k) garbage_[k].node->storeLocalZOrder(0);
}

void Locker_View::Mop_ZorderDecrease(float) {
  bucket_.rim()->setLocalZOrder(4);
  mop_->setLocalZOrder(3);
  bucket_.foam()->setLocalZOrder(2);
  bucket_.bucket()->setLocalZOrder(1);
}

void Locker_View::Mop_ZorderIncrease(float) {
  bucket_.rim()->setLocalZOrder(3);
  bucket_.foam()->setLocalZOrder(2);
  mop_->setLocalZOrder(4);
  bucket_.bucket()->setLocalZOrder(1);
}

void Locker_View::JigsawFixZorder_Decrease(float) {
  for (size_t k = 0; k < pieces_.size(); ++k) pieces_[k].node->storeLocalZOrder(10);
}

void Locker_View::ToysZorder_Decrease(float) {
  for (engine::Sprite* thumb : toyThumbs_) thumb->storeLocalZOrder(10);
}

// =============================================================================================
// Books

void Locker_View::pickBooks(Vec2 p) {
  for (size_t i = 0; i < books_.size(); ++i) {
    DragGroup::Item& book = books_[i];
    if (book.state != DragGroup::Waiting || !hits(floorBooks_[i], p)) continue;
    book.state = DragGroup::Held;
    for (size_t j = 0; j < books_.size(); ++j) books_[j].node->setLocalZOrder(j == i ? 5 : 0);
    // A book picked again during its flight home keeps neither the flight's hide nor its floor
    // twin's show.
    book.node->stopAllActions();
    floorBooks_[i]->stopAllActions();
    floorBooks_[i]->setVisible(false);
    book.node->setVisible(true);
    bookShadows_[i]->setVisible(true);
    acceptPick();
  }
}

void Locker_View::dragBooks(Vec2 p) {
  for (size_t i = 0; i < books_.size(); ++i) {
    DragGroup::Item& book = books_[i];
    if (book.state != DragGroup::Held) continue;
    book.node->setPosition(p);
    if (!meets(book.node, bookShadows_[i])) continue;
    book.state = DragGroup::Placed;
    book.node->stopAllActions();
    book.node->runAction(jumpTo(kBookJumpTime[i], kBookJumpTo[i], 100, 1));
    soundAfter("Paper_Sound", "p12_paper_popk.mp3", 0.5f);
    common::spawnParticle(this, kSparkle, kBookJumpTo[i], 0.4f);
    playOnce(kParticlesSound);
    effectAfter(1.0f);
  }
}

void Locker_View::closeBooksWhenShelved(Vec2) {
  if (!books_.closeIfAllPlaced()) return;
  step_ = BooksShelved;
  dustbin_.rise(1.0f);
  for (size_t k = 0; k < garbage_.size(); ++k)
    pulseCueAfter(int(k) + 1, garbage_[k].node, 2.0f, kPulseUp);
  toolComeAfter(1.0f);
  for (size_t k = 0; k < garbage_.size(); ++k) startIndicationCue(int(k) + 1, garbage_[k].home);
  setStepAfter(GarbageWaits, 2.1f);
  stepDone(1.0f, 2.0f);
}

void Locker_View::returnBooks(Vec2) {
  books_.releaseHeld([this](size_t i) {
    playOnce(kToolBack);
    books_[i].node->runAction(sequence(moveTo(0.5f, kBookFloorAt[i]), hide()));
    floorBooks_[i]->runAction(delayed(0.5f, show()));
    engine::Node* book = floorBooks_[i];
    after("BookScale_" + std::to_string(kBookNumber[i]), 0.5f,
          [book] { common::pulseForever(book, kPulseUp, 1.0f); });
    bookShadows_[i]->setVisible(false);
  });
}

// =============================================================================================
// Garbage

void Locker_View::pickGarbage(Vec2 p) {
  garbage_.pickAt(p, [this](size_t k) {
    if (k != 1) garbage_[k].node->stopAllActions();  // item 2 keeps pulsing in the hand
    for (size_t j = 0; j < garbage_.size(); ++j) garbage_[j].node->setLocalZOrder(j == k ? 5 : 0);
    acceptPick();
  });
}

void Locker_View::dragGarbage(Vec2 p) {
  garbage_.follow(p, dustbin_.front(), [this](size_t k) {
    engine::Node* item = garbage_[k].node;
    item->stopAllActions();
    item->runAction(spawn(jumpTo(1.0f, kGarbageInBin, 250, 1), rotateBy(1.0f, -360.0f)));
    dustbin_.react(*this);
    stopIndicationCue(int(k) + 1);
  });
}

void Locker_View::closeGarbageWhenBinned(Vec2) {
  if (!garbage_.closeIfAllPlaced()) return;
  step_ = GarbageBinned;
  auto leave = [](engine::Node* n) {
    n->runAction(delayed(1.0f, easeBackIn(moveBy(1.0f, kOutLeft))));
  };
  leave(dustbin_.back());
  leave(dustbin_.front());
  for (size_t k = 0; k < garbage_.size(); ++k) leave(garbage_[k].node);
  vacuum_->runAction(delayed(2.0f, easeBackOut(moveTo(1.0f, kVacuumHome))));
  bars_.frameIn(2.0f, true);
  setStepAfter(VacuumWaits, 3.1f);
  stepDone(1.0f, 3.0f);
}

void Locker_View::returnGarbage(Vec2) {
  returnDragItems(garbage_, ENGINE_SEL(Locker_View::TrashZorder_Decrease), kPulseUp);
}

// =============================================================================================
// Vacuum, bottle, mop

// A full bar leaves with the frame after a second; the frame comes back when asked.
void Locker_View::sendBarOut(int bar, bool frameComesBack) {
  bars_.frameOut(frameComesBack, 1.0f);
  bars_.barOut(bar, 1.0f);
}

void Locker_View::vacuumPatches(Vec2) { vacuumRub_.rub(); }

void Locker_View::sparkleVacuumedPatches(Vec2) { sparkleWiped(vacuumRub_, kSparkle, 0.25f); }

void Locker_View::finishVacuumWhenBarFull(Vec2) {
  if (!vacuumRub_.latchFull()) return;
  step_ = BottleWaits;
  for (engine::Sprite* patch : vacuumPatches_) patch->setOpacity(uint8_t(kVacuumRub.floor + 1));
  playOnce({kVacuumBack, kToolBack});
  sendOff(vacuum_, kVacuumHome);
  nozzleHit_->runAction(moveTo(0.01f, kNozzleAway));
  vacuumTool_.loop().stop();
  bucket_.slideIn(2.0f);
  bottle_->runAction(delayed(2.0f, easeBackOut(moveTo(1.0f, kBottleHome))));
  sendBarOut(kVacuumRub.bar, false);
  stepDone(1.0f, 3.0f);
}

void Locker_View::pourLiquid() {
  step_ = MopWaits;
  bucket_.pour(*this, bottle_, mop_, kPour);
  stepDone(3.5f, 6.5f);
}

void Locker_View::dipMop() {
  step_ = WetMopWaits;
  mop_->runAction(sequence(jumpTo(0.5f, kMopDipped, 250, 1), moveTo(0.5f, kMopOverBucket)));
  scheduleOnce(ENGINE_SEL(Locker_View::Mop_ZorderDecrease), 0.01f);
  scheduleOnce(ENGINE_SEL(Locker_View::Mop_ZorderIncrease), 1.0f);
  soundAfter("Splash_Sound", "splash_on_waterk.mp3", 1.0f);
  bars_.frameIn(0.0f);
  stepDone(1.0f, 2.0f);
  hintAfter(1.0f);  // asked again: the later request wins
}

void Locker_View::mopFloor(Vec2) {
  const bool faint = meets(mopHeadHit_, floorDust_) && floorDust_->getOpacity() <= kFloorRub.floor;
  if (faint)
    floorDust_->setOpacity(0);
  else
    floorRub_.rub();
}

void Locker_View::finishFloorWhenBarFull(Vec2) {
  if (!floorRub_.latchFull()) return;
  step_ = FloorDone;
  floorDust_->setOpacity(0);
  wetMopTool_.loop().stop();
  sendOff(mop_, kMopOverBucket);
  bucket_.sendAway(1.0f);
  sendBarOut(kFloorRub.bar, false);
  setStepAfter(TornPageWaits, 2.1f);
  stepDone(1.0f, 2.0f);
}

// =============================================================================================
// Torn book

void Locker_View::tapTornPage(Vec2 p) {
  if (!hits(tornPage_, p)) return;
  step_ = Glue1Waits;
  jigsawPage_->setVisible(true);
  jigsawPopUp_->runAction(scaleTo(1.0f, 1.0f));
  glue_->runAction(delayed(1.0f, moveTo(1.0f, kGlueHome)));
  playOnce({kWoodClick, kToolCome, kClick});
  hideHint();
  hintAfter(2.0f);
}

void Locker_View::glueOutline(int k) {
  step_ += 1;
  const bool last = k == kOutlines - 1;
  engine::ActionPtr stroke = sequence(jumpTo(0.5f, kGlueStrokeFrom[k], 100, 1),
                                      moveTo(1.0f, kGlueStrokeTo[k]), moveTo(0.5f, kGlueHome));
  glue_->runAction(last ? sequence(stroke, moveBy(1.0f, kOutLeft)) : stroke);
  soundAfter("Glue_Sound", "Glue_Smallk.mp3", 0.5f);
  praiseAfter(1.5f);
  hideHint();
  if (!last) {
    setStepAfter(step_ + 1, 2.1f);
    hintAfter(2.0f);
    return;
  }
  for (size_t i = 0; i < pieces_.size(); ++i)
    pieces_[i].node->runAction(delayed(3.0f, easeBackOut(moveTo(1.0f, pieces_[i].home))));
  setStepAfter(PiecesWait, 4.1f);
  hintAfter(4.0f);
}

void Locker_View::pickPieces(Vec2 p) {
  for (size_t k = 0; k < pieces_.size(); ++k) {
    DragGroup::Item& piece = pieces_[k];
    if (piece.state != DragGroup::Waiting || !hits(piece.node, p)) continue;
    piece.state = DragGroup::Held;
    piece.node->stopAllActions();
    for (size_t j = 0; j < pieces_.size(); ++j) pieces_[j].node->setLocalZOrder(j == k ? 11 : 10);
    acceptPick();
  }
}

void Locker_View::dragPieces(Vec2 p) {
  for (size_t k = 0; k < pieces_.size(); ++k) {
    DragGroup::Item& piece = pieces_[k];
    if (piece.state != DragGroup::Held) continue;
    piece.node->setPosition(p);
    pieceHits_[k]->setPosition(p);
    if (!meets(pieceHits_[k], outlineHits_[k])) continue;  // a piece fits only its own outline
    piece.state = DragGroup::Placed;
    piece.node->runAction(jumpTo(1.0f, kOutlineAt[k], 50, 1));
    soundAfter("Paper_Sound", "p12_paper_popk.mp3", 0.25f);
    common::spawnParticle(this, kSparkle, kOutlineAt[k], 0.5f);
    playOnce(kParticlesSound);
    effectAfter(1.0f);
  }
}

void Locker_View::closeJigsawWhenComplete(Vec2) {
  if (!pieces_.closeIfAllPlaced()) return;
  step_ = JigsawDone;
  for (size_t k = 0; k < pieces_.size(); ++k)
    pieces_[k].node->runAction(delayed(1.0f, fadeOut(1.0f)));
  for (engine::Sprite* outline : outlines_) outline->runAction(delayed(1.0f, fadeOut(1.0f)));
  jigsawPopUp_->runAction(delayed(2.0f, scaleTo(1.0f, 0.0f)));
  jigsawPage_->runAction(delayed(3.0f, hide()));
  tornPage_->setVisible(false);
  setStepAfter(LockerWaits, 4.1f);
  stepDone(1.0f, 4.0f);
}

void Locker_View::returnPieces(Vec2) {
  returnDragItems(pieces_, ENGINE_SEL(Locker_View::JigsawFixZorder_Decrease), std::nullopt);
}

// =============================================================================================
// Locker and memory game

void Locker_View::tapLocker(Vec2 p) {
  if (!hits(lockerHit_, p)) return;
  step_ = LockerOpening;
  lockerPopUp_->runAction(moveTo(1.0f, {0, 0}));
  playOnce({kWoodClick, kToolCome});
  setStepAfter(DoorWaits, 1.1f);
  hideHint();
  hintAfter(1.0f);
}

void Locker_View::tapDoor(Vec2 p) {
  if (!hits(doorHit_, p)) return;
  step_ = CardsComing;
  memoryPage_->setVisible(true);
  for (int k = 1; k <= kCards; ++k)
    backs_[size_t(k)]->runAction(
        easeBackOut(spawn(rotateBy(1.0f, 360.0f), scaleTo(1.0f, kCardScale))));
  playOnce({kWoodClick, kToolCome, "door_closek.mp3"});
  setStepAfter(MemoryGame, 1.1f);
  hideHint();
  hintAfter(1.0f);
}

void Locker_View::turnCard(Vec2 p) {
  int k = 1;
  while (k <= kCards &&
         !(hits(backs_[size_t(k)], p) && backs_[size_t(k)]->isVisible() && k != firstPick_))
    ++k;
  if (k > kCards || (firstPick_ != 0 && secondPick_ != 0)) return;  // nothing, or Compare pending
  const bool first = firstPick_ == 0;
  (first ? firstPick_ : secondPick_) = k;
  turnAway(backs_[size_t(k)], 360.0f);
  faces_[size_t(k)]->runAction(delayed(0.5f, show()));
  playOnce({kClick, "game002wrongk.mp3"});
  if (first)
    hideHint();
  else
    scheduleOnce(ENGINE_SEL(Locker_View::Compare), 1.0f);
  endThisTouch();
}

void Locker_View::Compare(float) {
  const int a = firstPick_, b = secondPick_;
  if (a == 0 || b == 0) return;
  firstPick_ = secondPick_ = 0;
  if (faces_[size_t(a)]->getTexture() != faces_[size_t(b)]->getTexture()) {
    turnAway(faces_[size_t(b)], -360.0f);
    turnAway(faces_[size_t(a)], -360.0f);
    backs_[size_t(a)]->runAction(delayed(0.5f, show()));
    backs_[size_t(b)]->runAction(delayed(0.5f, show()));
    return;
  }
  playOnce({"thats_right-05k.mp3", "game001_win_stark.mp3"});
  ++pairsFound_;
  praiseAfter(0.01f);
  if (pairsFound_ >= kPairs) endMemoryGame();
}

void Locker_View::endMemoryGame() {
  step_ = SprayWaits;
  closedDoors_[1]->setVisible(false);
  openDoor_->setVisible(true);
  lockerInside_->setVisible(true);
  dustOverlay_->setVisible(true);
  memoryPage_->runAction(delayed(2.0f, hide()));
  for (int k = 1; k <= kCards; ++k) {
    faces_[size_t(k)]->runAction(delayed(1.0f, easeBackIn(scaleTo(1.0f, 0.0f))));
    backs_[size_t(k)]->runAction(delayed(1.0f, easeBackIn(scaleTo(1.0f, 0.0f))));
  }
  stepDone(0.01f, 3.0f);
  spray_->runAction(delayed(2.0f, moveTo(1.0f, kToolRest)));
  bars_.frameIn(2.0f);
}

// =============================================================================================
// Washing the locker

void Locker_View::sprayLocker(Vec2 p) {
  if (sprayMist_) sprayMist_->setPosition(p + kSprayMistOffset);
  sprayRub_.rub();
}

void Locker_View::finishSprayWhenBarFull(Vec2) {
  if (!sprayRub_.latchFull()) return;
  step_ = SpongeWaits;
  sendOff(spray_, kToolRest);
  if (sprayMist_) {
    sprayMist_->stopAllActions();
    sprayMist_->runAction(sequence(hide(), moveTo(1.0f, kSprayMistAt), moveBy(1.0f, kOutLeft)));
  }
  sprayTool_.loop().stop();
  sprayHit_->runAction(sequence(hide(), moveTo(1.0f, kWashHitAway), moveBy(1.0f, kOutLeft)));
  sponge_->runAction(delayed(2.0f, easeBackOut(moveTo(1.0f, kToolRest))));
  if (spongeBubbles_) spongeBubbles_->runAction(delayed(3.0f, show()));
  sendBarOut(kSprayRub.bar, true);  // the frame comes back round the sponge's bar
  stepDone(1.0f, 3.0f);
}

void Locker_View::scrubLocker(Vec2 p) {
  if (spongeBubbles_) spongeBubbles_->setPosition(p + kBubblesOffset);
  spongeRub_.rub();
}

void Locker_View::finishSpongeWhenBarFull(Vec2) {
  if (!spongeRub_.latchFull()) return;
  step_ = ToysWait;
  sendOff(sponge_, kToolRest);
  if (spongeBubbles_)
    spongeBubbles_->runAction(sequence(moveTo(0.5f, kBubblesAt), moveBy(1.0f, kOutLeft)));
  spongeTool_.loop().stop();
  spongeHit_->runAction(sequence(hide(), moveTo(1.0f, kWashHitAway), moveBy(1.0f, kOutLeft)));
  toyPanel_->runAction(delayed(2.0f, moveTo(1.0f, kToyPanelHome)));
  for (size_t k = 0; k < size_t(kToysShownAtStart); ++k)
    toyThumbs_[k]->runAction(delayed(2.0f, moveTo(1.0f, kToyAt[k])));
  sendBarOut(kSpongeRub.bar, false);
  stepDone(1.0f, 3.0f);
}

// =============================================================================================
// Toys into the slots

void Locker_View::pickToy(Vec2 p) {
  for (size_t k = 0; k < toys_.size(); ++k) {
    DragGroup::Item& toy = toys_[k];
    engine::Sprite* thumb = toyThumbs_[k];
    // A moving thumb (sliding in, rising a row, flying home, fading in) is not taken.
    if (toy.state != DragGroup::Waiting || !hits(thumb, p) ||
        thumb->getNumberOfRunningActions() > 0)
      continue;
    toy.home = thumb->getPosition();
    toy.state = DragGroup::Held;
    for (size_t j = 0; j < toyThumbs_.size(); ++j) toyThumbs_[j]->setLocalZOrder(j == k ? 15 : 10);
    acceptPick();
  }
}

void Locker_View::dragToys(Vec2 p) {
  for (size_t k = 0; k < toys_.size(); ++k) {
    if (toys_[k].state != DragGroup::Held) continue;
    toyThumbs_[k]->setPosition(p);
    toyHits_[k]->setPosition(p);
    for (size_t j = 0; j < slotMarkers_.size(); ++j) {
      if (!meets(slotMarkers_[j], toyHits_[k])) continue;
      placeToy(k, j);
      endThisTouch();
      return;
    }
  }
}

void Locker_View::placeToy(size_t k, size_t j) {
  toys_[k].state = DragGroup::Placed;
  slotMarkers_[j]->setPosition(kParked);  // taken at once: no second toy can land in it
  engine::Sprite* thumb = toyThumbs_[k];
  thumb->stopAllActions();
  thumb->setOpacity(kPlacedMark);
  thumb->runAction(sequence(jumpTo(0.09f, kSlotAt[j], 50, 1), hide()));
  praiseAfter(1.0f);
  engine::Sprite* placed = placedToys_[j];
  placed->setTexture(toyImage(k));  // the dropped toy's own picture
  placed->setPosition(kSlotAt[j]);
  placed->setScale(1.0f);
  placed->setAnchorPoint({0.5f, 0.0f});
  placed->setVisible(false);
  placed->runAction(delayed(k == kToys - 1 ? 0.5f : 0.09f, show()));
  for (size_t m = k + 1; m < toys_.size(); ++m) {
    const uint8_t opacity = toyThumbs_[m]->getOpacity();
    const bool inPanel = opacity == 255 || (m >= size_t(kToysShownAtStart) && opacity == 0);
    if (!inPanel) continue;
    toyThumbs_[m]->runAction(moveBy(0.5f, kToyRowUp));
    if (m >= size_t(kToysShownAtStart)) ++toyShifts_[m];
  }
}

void Locker_View::fadeInRisenToys(Vec2) {
  for (size_t m = size_t(kToysShownAtStart); m < toys_.size(); ++m)
    if (toyShifts_[m] == int(m) + 1 - kToysShownAtStart)  // it has reached the lowest row
      toyThumbs_[m]->runAction(delayed(0.5f, fadeTo(0.01f, 255)));
}

void Locker_View::closeToysWhenAllPlaced(Vec2) {
  if (!toys_.closeIfAllPlaced()) return;
  step_ = ToysPlaced;
  toyPanel_->runAction(moveBy(0.5f, kOutLeft));
  addSparkle(kFinishBurst, {512, 384});
  playOnce({"Clapingk.mp3", kParticlesSound});
  praiseAfter(0.25f);
  freshener_->runAction(delayed(1.0f, moveTo(1.0f, kFreshenerHome)));
  hideHint();
  hintAfter(2.0f);
  setStepAfter(FreshenerWaits, 2.1f);
}

void Locker_View::returnToys(Vec2) {
  toys_.releaseHeld([this](size_t k) {
    common::returnTool(toyThumbs_[k], toys_[k].home);
    scheduleOnce(ENGINE_SEL(Locker_View::ToysZorder_Decrease), 0.5f);
  });
}

// =============================================================================================
// Freshener, flower, stickers

void Locker_View::sprayFreshener() {
  step_ = FreshenerSprayed;
  freshener_->runAction(sequence(jumpTo(0.5f, kFreshenerJump, 100, 1), delay(0.6f),
                                 moveTo(1.0f, kFreshenerHome), moveBy(1.0f, kOutLeft)));
  playOnce("cleaningSprayk.mp3");
  if (freshenerMist_) {
    freshenerMist_->stopAllActions();
    freshenerMist_->runAction(sequence(delay(0.5f), show(), delay(0.2f), hide(), delay(0.2f),
                                       show(), delay(0.2f), hide()));
  }
  flower_->runAction(delayed(1.0f, fadeIn(1.0f)));
  setStepAfter(FlowerWaits, 3.2f);
  stepDone(1.0f, 3.1f);
}

void Locker_View::tapFlower(Vec2 p) {
  if (!hits(flower_, p)) return;
  step_ = Stickers;
  flower_->setVisible(false);
  if (flowerBurst_) flowerBurst_->runAction(sequence(show(), delay(3.0f), hide()));
  playOnce({"wowk.mp3", kClick});
  hideHint();
  // The locker closes after 3 s, the close-up leaves after 4 s, the sticker row comes up after 5 s.
  openDoor_->runAction(delayed(3.0f, hide()));
  lockerInside_->runAction(delayed(3.0f, hide()));
  closedDoors_[1]->runAction(delayed(3.0f, show()));
  for (engine::Sprite* thumb : toyThumbs_) thumb->runAction(delayed(3.0f, fadeOut(0.01f)));
  for (engine::Sprite* placed : placedToys_) placed->runAction(delayed(3.0f, fadeOut(0.01f)));
  soundAfter("Door_Sound", "door_closek.mp3", 3.0f);
  lockerPopUp_->runAction(delayed(4.0f, moveTo(1.0f, kLockerParked)));
  stickerPanel_->runAction(delayed(5.0f, moveTo(1.0f, kStickerPanelUp)));
  done_->runAction(delayed(5.0f, moveTo(1.0f, kDoneUp)));
  for (int n = 1; n <= kStickers; ++n)
    stickerThumbs_[size_t(n - 1)]->runAction(delayed(5.0f, moveTo(1.0f, stickerUp(n))));
}

void Locker_View::pickStickerOrTapDone(Vec2 p) {
  for (size_t n = 0; n < stickerThumbs_.size(); ++n) {
    engine::Sprite* thumb = stickerThumbs_[n];
    if (stickerStates_[n] != 0 || thumb->getOpacity() != 255 || !hits(thumb, p) ||
        thumb->getNumberOfRunningActions() > 0)
      continue;
    stickerStates_[n] = 1;
    stickerHome_ = thumb->getPosition();
    acceptPick();
    endThisTouch();
    return;
  }
  if (!hits(done_, p)) return;
  for (size_t n = 0; n < stickerThumbs_.size(); ++n) {
    const uint8_t opacity = stickerThumbs_[n]->getOpacity();
    if (opacity == 255 || (n >= size_t(kLastTwoStickers) && opacity == 0))
      stickerThumbs_[n]->runAction(moveBy(0.5f, kPanelDown));
  }
  finish(false);
  endThisTouch();
}

void Locker_View::dragStickers(Vec2 p) {
  for (size_t n = 0; n < stickerThumbs_.size(); ++n) {
    if (stickerStates_[n] != 1) continue;
    engine::Sprite* thumb = stickerThumbs_[n];
    thumb->setPosition(p);
    thumb->setOpacity(meets(thumb, stickerArea_) ? kPlacedMark : 255);
  }
}

void Locker_View::releaseStickers(Vec2) {
  for (size_t n = 0; n < stickerThumbs_.size(); ++n) {
    if (stickerStates_[n] != 1) continue;
    engine::Sprite* thumb = stickerThumbs_[n];
    if (thumb->getOpacity() == 255) {
      stickerStates_[n] = 0;
      common::returnTool(thumb, stickerHome_);
      continue;
    }
    if (thumb->getOpacity() != kPlacedMark) continue;
    stickerStates_[n] = 3;  // stays where it was dropped
    for (size_t m = n + 1; m < stickerThumbs_.size(); ++m) {
      const uint8_t opacity = stickerThumbs_[m]->getOpacity();
      const bool lastTwo = m >= size_t(kLastTwoStickers);
      if (!(opacity == 255 || (lastTwo && opacity == 0))) continue;
      stickerThumbs_[m]->runAction(moveBy(0.5f, kStickerGap));
      if (lastTwo) --stickerShifts_[m - size_t(kLastTwoStickers)];
    }
  }
}

void Locker_View::revealLastStickers(Vec2) {
  for (size_t i = 0; i < stickerShifts_.size(); ++i) {
    engine::Sprite* thumb = stickerThumbs_[size_t(kLastTwoStickers) + i];
    if (stickerShifts_[i] == -int(i + 1) && thumb->getOpacity() == 0)
      thumb->runAction(delayed(0.5f, fadeTo(0.01f, 255)));
  }
}

void Locker_View::finishWhenAllStickersPlaced(Vec2) {
  if (!std::all_of(stickerStates_.begin(), stickerStates_.end(), [](int s) { return s == 3; }))
    return;
  finish(true);
}

void Locker_View::finish(bool allPlaced) {
  stickerStates_.fill(4);
  step_ = Finished;
  stickerPanel_->runAction(moveBy(0.5f, kPanelDown));
  done_->runAction(moveBy(0.5f, kPanelDown));
  addSparkle(kFinishBurst, {512, 384});
  playOnce({"cheerk.mp3", kParticlesSound});
  praiseAfter(0.25f);
  topBar_.bringNextIn(allPlaced ? kNextAfterAllStickers : kNextAfterDone, 1.0f);
}
