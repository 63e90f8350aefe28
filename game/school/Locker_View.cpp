/*
 * Runs a school clean-up activity as a chain of steps, from shelving books through mopping, a
 * jigsaw and a memory game to washing a locker, toys and stickers. kTouchRows pairs a step and a
 * touch phase with a handler, and on a move the drag or rub handler comes before the one that
 * tests for completion. That test hands endStage a row with the next step and the timed moves,
 * sounds, bars and hint. The delays in a row must fit the lengths of the actions they wait for.
 * Sprites, hit sprites and bars_ must exist before bindTools links them to the tools.
 */
#include "school/Locker_View.h"

#include <algorithm>
#include <string>

#include "school/SchoolScene.h"

namespace {

// ---------------------------------------------------------------------------------------------
// Shared places
constexpr Vec2 kBarsAt{992.45f, 298.0f};

// The tables keep one row a line.
// clang-format off
// ---------------------------------------------------------------------------------------------
// Books, garbage, floor
constexpr Vec2 kBookJumpTo[Locker_View::kBooks] = {{215.44f, 517.2f}, {329.92f, 418.8f}, {330.82f, 514.8f}};
// Flight seconds for the jump onto the shelf, indexed by book like kBookJumpTo; dragBooks reads
// both with the same i.
constexpr float kBookJumpTime[Locker_View::kBooks] = {0.5f, 1.0f, 1.0f};
constexpr float kPulseUp = 1.05f;
constexpr Vec2 kGarbageInBin{271.32f, 67.2f};
// The back sits at z 0 and the front at 6. pickGarbage raises the held item to 5, so it drops
// behind the front wall yet before the back one; a held z above 6 would draw the item over the
// bin.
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
// The mop jumps to the dipped point and then rises straight up: x stays 322.7 and y goes from
// 340.8 to 390.8, 50 units. The upper point is also the home of wetMopTool_, so a released wet mop
// returns over the bucket and not to kMopHome.
constexpr Vec2 kMopDipped{322.7f, 340.8f}, kMopOverBucket{322.7f, 390.8f};
constexpr common::PourRow kPour{{375.18f, 312.0f}, kBottleHome, kMopHome};
constexpr Vec2 kVacuumStart{-498.31f, 109.2f}, kVacuumHome{198.31f, 109.2f};
// Left of the screen, where the nozzle's hit sprite goes when the vacuum is let go or finished, so
// that it no longer lies on a dust patch.
constexpr Vec2 kNozzleAway{-500.0f, 87.6f};
constexpr const char* kVacuumBack = "vacuum_clean_back_to_placek.mp3";

// The bar index, share and latch value come from kVacuumBar in the class, so the bar's settings
// are changed there and not here.
constexpr common::RubRow kVacuumRub{.kind = common::RubKind::Fade, .bar = Locker_View::kVacuumBar.bar,
                                    .share = Locker_View::kVacuumBar.share, .floor = 10, .stepDown = 2,
                                    .latchTo = Locker_View::kVacuumBar.latchTo,
                                    .wakes = common::LoopWake::Never};  // it plays from the pick
// 10 + 1 = 11, just above the rub's floor, so a vacuumed patch keeps a faint trace. The mopped
// floor dust differs: it ends at kDustGone.
constexpr int kPatchLeftFaint = kVacuumRub.floor + 1;  // what is left of a patch once vacuumed
constexpr common::RubRow kFloorRub{.kind = common::RubKind::Fade, .bar = Locker_View::kFloorBar.bar,
                                   .share = Locker_View::kFloorBar.share, .floor = 10, .stepDown = 1,
                                   .latchTo = Locker_View::kFloorBar.latchTo,
                                   .wipedOpacity = 0, .everyContact = true};
// No stepDown is given here: spray and sponge work on the same dust overlay, and the fading
// belongs to kSpongeRub. Lowering the overlay while spraying would leave the sponge less to
// remove.
constexpr common::RubRow kSprayRub{.kind = common::RubKind::Count, .bar = Locker_View::kSprayBar.bar,
                                   .share = Locker_View::kSprayBar.share, .floor = 10,
                                   .latchTo = Locker_View::kSprayBar.latchTo};
constexpr common::RubRow kSpongeRub{.kind = common::RubKind::Fade, .bar = Locker_View::kSpongeBar.bar,
                                    .share = Locker_View::kSpongeBar.share, .floor = 10, .stepDown = 1,
                                    .latchTo = Locker_View::kSpongeBar.latchTo};

// ---------------------------------------------------------------------------------------------
// Torn book
constexpr Vec2 kGlueStart{-491.1f, 292.8f};
// Pieces 0 and 2 wait beyond the left edge, 1 and 3 beyond the right, so they slide in from both
// sides once the last outline is glued.
constexpr Vec2 kPieceStart[Locker_View::kOutlines] = {
    {-311.83f, 483.6f}, {1301.35f, 483.6f}, {-311.83f, 283.2f}, {1301.35f, 283.2f}};
// Start of the glue's stroke on outline k; kGlueStrokeTo holds its end under the same index.
constexpr Vec2 kGlueStrokeFrom[Locker_View::kOutlines] = {
    {403.83f, 399.6f}, {574.2f, 392.4f}, {411.04f, 199.2f}, {564.28f, 193.2f}};
constexpr Vec2 kGlueStrokeTo[Locker_View::kOutlines] = {
    {466.93f, 400.8f}, {612.06f, 393.6f}, {460.62f, 198.0f}, {620.17f, 195.6f}};
// The waiting steps must stay exactly this far apart in the step enum, because glueTool_ counts
// them from Glue1Waits: for outline 2, counted from 0, that is 14 + 2 * 3 = 20. A step added in
// between shifts the later ones off their outlines.
constexpr int kGlueStride = 3;  // the glue waits at 14, 17, 20, 23

// ---------------------------------------------------------------------------------------------
// Locker, washing
constexpr Vec2 kClosedDoorAt[4] = {{250.59f, 349.2f}, {512.9f, 349.2f}, {774.31f, 349.2f}, {1055.31f, 349.2f}};
constexpr Vec2 kOpenDoorAt{743.66f, 343.2f};
constexpr Vec2 kToolParked{-452.34f, 327.6f};
constexpr Vec2 kSprayMistAt{202.82f, 391.2f}, kSprayMistOffset{50.0f, 65.0f};
constexpr Vec2 kBubblesAt{212.73f, 328.8f}, kBubblesOffset{60.0f, 0.0f};
constexpr Vec2 kWashHitAway{173.07f, 198.0f};
constexpr int kDustGone = 0;  // the floor's dust once it is mopped
constexpr float kCardScale = 0.8f;

// ---------------------------------------------------------------------------------------------
// Hints (GenRightPointer_Method)
using common::HintKind;
using common::HintRow;
// Kept out of kHints because showHint chooses it by the state of the books and not by the step.
constexpr HintRow kBooksHint{Locker_View::BooksWait, HintKind::Drag, {267.72f, 132.0f}, {310.08f, 549.6f}};
constexpr Vec2 kGlueHintFrom{177.58f, 456.0f}, kWashHintFrom{186.59f, 468.0f}, kWashHintTo{498.48f, 422.4f};
constexpr Vec2 kBucketHintFrom{439.89f, 241.2f}, kBucketHintTo{286.65f, 264.0f};
// Rows are found by the step in force when the hint fires, which is often the closing step and not
// the waiting one. After the books, the hint comes at 2.0 s and GarbageWaits starts at 2.1 s, so
// the garbage hint is filed under BooksShelved. Changing the order of those two delays would miss
// the row.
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
// Effects (Etc_Method)
const common::EffectRow kEffects[] = {
    {.step = Locker_View::BooksShelved, .particle = kSparkle, .at = {88.34f, 522.0f},
     .sounds = {kParticleSound}, .toolCome = 2.0f},
    {.step = Locker_View::GarbageWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Locker_View::GarbageBinned, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Locker_View::BottleWaits, .particle = kSparkle, .at = {677.86f, 123.6f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Locker_View::MopWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Locker_View::FloorDone, .particle = kSparkle, .at = {679.66f, 127.2f},
     .sounds = {"Clapingk.mp3", kParticleSound}, .toolBack = 1.0f},
    {.step = Locker_View::JigsawDone, .particle = kSparkle, .at = {512.0f, 384.0f},
     .sounds = {kParticleSound}},
    {.step = Locker_View::SprayWaits, .particle = kFinishBurst, .at = {512.0f, 384.0f},
     .sounds = {"Clapingk.mp3", kParticleSound}, .praise = false, .toolCome = 2.0f},
    {.step = Locker_View::SpongeWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = Locker_View::ToysWait, .particle = kSparkle, .at = {512.0f, 384.0f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
};
// clang-format on

// ---------------------------------------------------------------------------------------------
constexpr Vec2 kCentre{0.5f, 0.5f};


// A group of hit sprites is made off screen, all of it in turn, and then placed one by one.
template <size_t N, class Place>
void placeHitGroup(engine::Node* parent, std::array<engine::Node*, N>& group, float scale,
                   Vec2 anchor, Place at) {
  for (engine::Node*& hit : group) {
    hit = common::addHitSprite(parent, kParking, scale, scale, 0);
    hit->setAnchorPoint(anchor);
  }
  // A second pass, so the whole group exists before at(i) gives each sprite its place; at receives
  // the array index, counted from 0.
  for (size_t i = 0; i < N; ++i) group[i]->setPosition(at(i));
}

// A card turns about its vertical axis (a full turn) and hides; its twin shows half way.
void turnAway(engine::Node* card, float degrees) {
  // The 0.5 s must match the delayed(0.5f, show()) given to the other side in turnCard and
  // Compare: one side hides as the other appears. A longer turn here would leave both visible for
  // a while.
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

    on(BooksWait, Moved, &Locker_View::dragBooks),
    on(BooksWait, Moved, &Locker_View::closeBooksWhenShelved),
    on(GarbageWaits, Moved, &Locker_View::dragGarbage),
    on(GarbageWaits, Moved, &Locker_View::closeGarbageWhenBinned),
    toolCarry(&Locker_View::vacuumTool_),
    on(VacuumHeld, Moved, &Locker_View::vacuumPatches),
    on(VacuumHeld, Moved, &Locker_View::sparkleVacuumedPatches),
    on(VacuumHeld, Moved, &Locker_View::finishVacuumWhenBarFull),
    toolCarry(&Locker_View::bottleTool_),
    toolCarry(&Locker_View::dryMopTool_),
    toolCarry(&Locker_View::wetMopTool_),
    on(WetMopHeld, Moved, &Locker_View::mopFloor),
    on(WetMopHeld, Moved, &Locker_View::finishFloorWhenBarFull),
    toolCarry(&Locker_View::glueTool_),
    on(PiecesWait, Moved, &Locker_View::dragPieces),
    on(PiecesWait, Moved, &Locker_View::closeJigsawWhenComplete),
    toolCarry(&Locker_View::sprayTool_),
    on(SprayHeld, Moved, &Locker_View::sprayLocker),
    on(SprayHeld, Moved, &Locker_View::finishSprayWhenBarFull),
    toolCarry(&Locker_View::spongeTool_),
    on(SpongeHeld, Moved, &Locker_View::scrubLocker),
    on(SpongeHeld, Moved, &Locker_View::finishSpongeWhenBarFull),
    on(ToysWait, Moved, &Locker_View::dragToys),  // a placed toy ends this move
    // a toy risen to the lowest row fades in again at every move from then on
    onRun(ToysWait, Finished, 1, Moved, &Locker_View::fadeInRisenToys),
    on(ToysWait, Moved, &Locker_View::closeToysWhenAllPlaced),
    toolCarry(&Locker_View::freshenerTool_),
    on(Stickers, Moved, &Locker_View::dragStickers),

    on(BooksWait, Ended, &Locker_View::returnBooks),
    on(GarbageWaits, Ended, &Locker_View::returnGarbage),
    toolRelease(&Locker_View::vacuumTool_),
    toolRelease(&Locker_View::bottleTool_),
    toolRelease(&Locker_View::dryMopTool_),
    toolRelease(&Locker_View::wetMopTool_),
    toolRelease(&Locker_View::glueTool_),
    on(PiecesWait, Ended, &Locker_View::returnPieces),
    toolRelease(&Locker_View::sprayTool_),
    toolRelease(&Locker_View::spongeTool_),
    on(ToysWait, Ended, &Locker_View::returnToys),
    toolRelease(&Locker_View::freshenerTool_),
    on(Stickers, Ended, &Locker_View::releaseStickers),
    on(Stickers, Ended, &Locker_View::revealLastStickers),
    on(Stickers, Ended, &Locker_View::finishWhenAllStickersPlaced),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Locker_View::createScene() { return common::makeActivityScene<Locker_View>(); }

// Returns false before building anything if the base layer fails. Otherwise beginSchool receives
// the frame and tables first, then the sprites are built, then the bars, and openScene comes last.
bool Locker_View::init() {
  if (!Layer::init()) return false;
  // A copy of the shared school frame, so the changed positions and flags below apply to this
  // scene alone.
  common::FrameRow frame = common::frames::kSchool;
  frame.topBar.home = {969.92f, 705.6f};
  frame.topBar.more = {969.92f, 594.4f};
  frame.topBar.nextParked = {1859.92f, 594.4f};
  frame.goHome.keyPopUpZ = 100;
  frame.iconAd.shown = false;  // the locker room never shows the icon ad
  beginSchool({.frame = frame,
               .nextLevel = 5,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .praising = {&books_, &garbage_},
               .tag = kTag});
  placeIconAdCorner();  // before the preload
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
  // Four bars: vacuum, floor, spray and sponge. The frame is parked 1000 units to the right, at x
  // 992.45 + 1000 = 1992.45, off the screen until a stage calls it in.
  bars_.build(this, 4, {.at = kBarsAt, .framePark = kBarsAt + Vec2(1000, 0)});
  openScene();
  return true;
}

// The parts here are added from back to front, with the background first, since they are given no
// z of their own.
void Locker_View::buildRoom() {
  addSprite(this, "locker_view_bgk.png", {512, 384});
  addSprite(this, "locker_room_bgk.png", {707.61f, 355.2f});
  addSprite(this, "library_boardk.png", {457.92f, 664.8f});
  tornPage_ = addSprite(this, "book_page_Jigsaw_bgk.png", kTornPageAt);
}

// The dust and garbage lie in view from the start, while the bottle, mop and vacuum begin at
// negative x and are brought in by the stage that needs them. Arrays count from 0 but picture
// files from 1, hence k + 1 in the names.
void Locker_View::buildFloorStage() {
  floorDust_ = addSprite(this, "floor_dust00k.png", kFloorDustAt);
  bucket_.build(this, kBucket, false);
  bottle_ = addSprite(this, "Liquid_bottelk.png", kBottleStart);
  mop_ = addSprite(this, "Mop_yous00k.png", kMopStart, 0, {0.6f, 0.6f});
  for (int k = 0; k < 2; ++k)
    vacuumPatches_[size_t(k)] =
        addSprite(this, numbered("Vacuem_dust_%dk.png", k + 1), kVacuumPatchAt[k]);
  vacuum_ = addSprite(this, "Vacuem_yousk.png", kVacuumStart, 0, {0.1f, 0.3f});
  // The back is built before the garbage and the front after it, so the items lie between the two
  // halves of the bin.
  dustbin_.buildBack(this, kDustbin);
  for (int k = 0; k < kGarbage; ++k)
    garbage_.add(addSprite(this, numbered("Food_Garbage_obj_%dk.png", k + 1), kGarbageHome[k], 0,
                           {1.0f, 0.5f}),
                 kGarbageHome[k]);
  dustbin_.buildFront(this);
}

// Book i has three sprites under one index: the shadow on the shelf, the picture lying on the
// floor, and the copy that is dragged. Shadow and copy start hidden; pickBooks swaps the floor
// picture for the copy, and returnBooks swaps them back. The file number comes from kBookNumber,
// not from i.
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

// The outlines are children of the pop-up and scale with it, but the glue and the pieces are
// children of the scene. They therefore need their own entrances and exits, as in glueOutline and
// closeJigsawWhenComplete.
void Locker_View::buildJigsaw() {
  jigsawPage_ = addSprite(this, "black_page00k.png", {512, 384}, 6, kCentre, false);
  jigsawPopUp_ = engine::Layer::create();
  // Zero scale keeps the pop-up unseen until tapTornPage grows it to 1.
  jigsawPopUp_->setScale(0.0f);
  addChild(jigsawPopUp_, 10);
  addSprite(jigsawPopUp_, "book_Jigsaw_popupk.png", {512, 384});
  addSprite(jigsawPopUp_, "book_Jigsaw_popup_bookk.png", {497.58f, 387.6f});
  for (int k = 0; k < kOutlines; ++k)
    outlines_[size_t(k)] =
        addSprite(jigsawPopUp_, numbered("shap_1_shadow%dk.png", k + 1), kOutlineAt[k]);
  glue_ = addSprite(this, "Glue_bottlek.png", kGlueStart, 10);
  // The sprite starts off screen at kPieceStart, while the group is given kPieceHome as its home;
  // glueOutline later moves each piece from the one to the other.
  for (int k = 0; k < kOutlines; ++k)
    pieces_.add(addSprite(this, numbered("shap_1_thumb%dk.png", k + 1), kPieceStart[k], 10),
                kPieceHome[k]);
}

// The parts are placed in screen coordinates inside a parked layer, so moving that layer to {0, 0}
// brings them to their places together. The inside, its dust and the open door stay hidden until
// endMemoryGame.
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

// Spray and sponge share one parking place off the left edge and later one rest, kToolRest; the
// spray has to leave before the sponge slides in. Both are anchored at the middle of their left
// edge.
void Locker_View::buildWashTools() {
  spray_ = addSprite(this, "locker_room_spry_yousk.png", kToolParked, 10, {0.0f, 0.5f});
  sprayMist_ = hiddenParticle(this, "cleaningSprayk.plist", kSprayMistAt, 10);
  spongeBubbles_ = hiddenParticle(this, "BrushBubblek.plist", kBubblesAt, 10);
  sponge_ = addSprite(this, "locker_room_spong_yousk.png", kToolParked, 10, {0.0f, 0.5f});
}

// Cards are numbered from 1, because 0 in firstPick_ and secondPick_ means that no card is chosen.
// Each number has a back and a face at the same place, and the face starts hidden.
void Locker_View::buildCards() {
  memoryPage_ = addSprite(this, "black_page00k.png", {512, 384}, 10, kCentre, false);
  for (int k = 1; k <= kCards; ++k) {
    backs_[size_t(k)] = addSprite(this, "__boxk.png", kCardAt[k], 10);
    // Grown to kCardScale by tapDoor, when the game is laid out.
    backs_[size_t(k)]->setScale(0.0f);
  }
  // Faces 13 to 24 show the picture of face k - 12: the same loaded texture, so a pair is two
  // faces holding one texture.
  for (int k = 1; k <= kCards; ++k) {
    // A card above kPairs takes picture 1 for the moment, as the number in its name would
    // otherwise run past the pictures; the loop below gives it the right texture.
    const int picture = k <= kPairs ? k : 1;
    engine::Sprite* face =
        addSprite(this, numbered("animal_box_%dk.png", picture), kCardAt[k], 10, kCentre, false);
    face->setScale(kCardScale);
    faces_[size_t(k)] = face;
  }
  // Card 17, for example, gets the picture of card 17 - 12 = 5, so 5 and 17 match. Pairs are fixed
  // by number, and kCardAt decides where they lie.
  for (int k = kPairs + 1; k <= kCards; ++k)
    faces_[size_t(k)]->setTexture(numbered("animal_box_%dk.png", k - kPairs));
}

// Contact is tested on small separate sprites, so a tool works with its nozzle, head or tip and
// not with its whole picture. bindTools passes several of them on, so they have to be made before
// it runs.
void Locker_View::buildHitSprites() {
  placeHitGroup(this, slotMarkers_, 1.0f, {0.5f, 0.0f}, [](size_t j) { return kSlotAt[j]; });
  // The x of the slot is negated, so a slot on the screen gives a start left of it, and no toy's
  // hit sprite begins on its own marker.
  placeHitGroup(this, toyHits_, 1.0f, {0.5f, 0.0f},
                [](size_t k) { return Vec2(-kSlotAt[k].x, kSlotAt[k].y); });
  placeHitGroup(this, outlineHits_, 0.5f, {0.5f, 0.5f}, [](size_t k) { return kOutlineAt[k]; });
  // Mirrored to the left like the toys' sprites, so a piece does not count as lying on its outline
  // before it is dragged there.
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

// Each tool gets its waiting step, home, sounds and, where it has one, the hit sprite that travels
// with it. arrivesAt names targets and what happens on reaching one; the rubs instead join a tool
// to dust sprites and a bar.
void Locker_View::bindTools() {
  // The loop does not start paused, and kVacuumRub never wakes it: the motor runs from the pick
  // on, whether or not the nozzle is on dust.
  vacuumTool_.bind({.waits = VacuumWaits,
                    .home = kVacuumHome,
                    .releaseSound = kVacuumBack,
                    .loop = "vacuum_clean_workingk.mp3",
                    .loopStartsPaused = false,
                    .headOffset = kNozzleOffset,
                    .pickOrder = PickOrder::ExtrasLoopClick},
                   vacuum_, nullptr, nozzleHit_);
  // Without this the nozzle's hit sprite would stay where the vacuum was dropped, possibly on a
  // patch.
  vacuumTool_.onRelease([this] { nozzleHit_->runAction(moveTo(0.01f, kNozzleAway)); });
  vacuumRub_.bind(kVacuumRub, {vacuumPatches_.begin(), vacuumPatches_.end()},
                  bars_.bar(kVacuumRub.bar), &vacuumTool_);

  bottleTool_.bind({.waits = BottleWaits, .home = kBottleHome}, bottle_);
  bottleTool_.arrivesAt({bucketHit_}, [this](int) { pourLiquid(); });
  // The dry and the wet mop are two tools on the one sprite mop_. They differ in waiting step and
  // home, and dipMop passes from the first to the second.
  dryMopTool_.bind({.waits = MopWaits, .home = kMopHome}, mop_);
  dryMopTool_.arrivesAt({bucketHit_}, [this](int) { dipMop(); });
  wetMopTool_.bind({.waits = WetMopWaits,
                    .home = kMopOverBucket,
                    .releaseStopsAll = true,
                    .loop = kRubSound,
                    .headOffset = kMopHeadOffset,
                    .pickOrder = PickOrder::ExtrasLoopClick},
                   mop_, nullptr, mopHeadHit_);
  floorRub_.bind(kFloorRub, {floorDust_}, bars_.bar(kFloorRub.bar), &wetMopTool_);

  // One tool serves the four outlines: the stride moves its waiting step on, and the index of the
  // outline reached is passed to glueOutline.
  glueTool_.bind(
      {.waits = Glue1Waits, .stride = kGlueStride, .count = kOutlines, .home = kGlueHome}, glue_);
  glueTool_.arrivesAt({outlineHits_.begin(), outlineHits_.end()},
                      [this](int k) { glueOutline(k); });

  sprayTool_.bind({.waits = SprayWaits,
                   .home = kToolRest,
                   .loop = "cleaningSprayk.mp3",
                   .loopStartsPaused = false,
                   .headOffset = kSprayHitOffset,
                   .pickOrder = PickOrder::ExtrasLoopClick},
                  spray_, nullptr, sprayHit_);
  sprayTool_.carriesBeside(sprayMist_, kSprayMistOffset);
  // The mist blinks only while the spray is held: the pick starts it, and the release stops it at
  // its resting place, from where the next pick can start again.
  sprayTool_.onPick([this] { common::blinkForever(sprayMist_); });
  sprayTool_.onRelease([this] { common::stopBlinking(sprayMist_, kSprayMistAt); });
  sprayRub_.bind(kSprayRub, {dustOverlay_}, bars_.bar(kSprayRub.bar), &sprayTool_);

  spongeTool_.bind({.waits = SpongeWaits, .home = kToolRest, .loop = kRubSound,
                    .pickOrder = PickOrder::ExtrasLoopClick},
                   sponge_, nullptr, spongeHit_);
  spongeTool_.carriesBeside(spongeBubbles_, kBubblesOffset);
  spongeTool_.onRelease([this] {
    if (spongeBubbles_) spongeBubbles_->runAction(moveTo(0.5f, kBubblesAt));
  });
  spongeRub_.bind(kSpongeRub, {dustOverlay_}, bars_.bar(kSpongeRub.bar), &spongeTool_);

  freshenerTool_.bind({.waits = FreshenerWaits, .home = kFreshenerHome}, freshener_);
  freshenerTool_.arrivesAt({doorHit_}, [this](int) { sprayFreshener(); });
}

// The three books start pulsing after a second, when the first hint is due too. The timer's name
// is built from the book number, and returnBooks uses the same names to start the pulse again.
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
  // kHints has no row for BooksWait, so this test is what gives the opening its hint.
  if (books_.allIn(DragGroup::Waiting)) hint_.show(kBooksHint);  // whatever the step
  hint_.showFor(step_, kHints);
}

// =============================================================================================
// Scheduled members

void Locker_View::TrashZorder_Decrease(float) {
  // Handed to sendHome by returnGarbage: it undoes the z of 5 that pickGarbage gave the held item.
  for (size_t k = 0; k < garbage_.size(); ++k) garbage_[k].node->storeLocalZOrder(0);
}

// Runs 0.01 s into dipMop. With the rim at 4, the mop at 3, the foam at 2 and the bucket at 1, the
// mop goes down behind the rim but before the foam.
void Locker_View::Mop_ZorderDecrease(float) {
  bucket_.rim()->setLocalZOrder(4);
  mop_->setLocalZOrder(3);
  bucket_.foam()->setLocalZOrder(2);
  bucket_.bucket()->setLocalZOrder(1);
}

// Runs 1.0 s into dipMop, when the 0.5 s jump and the 0.5 s lift are over. Mop and rim change
// places, so the mop is drawn in front of the bucket from then on.
void Locker_View::Mop_ZorderIncrease(float) {
  bucket_.rim()->setLocalZOrder(3);
  bucket_.foam()->setLocalZOrder(2);
  mop_->setLocalZOrder(4);
  bucket_.bucket()->setLocalZOrder(1);
}

// Puts the pieces back to 10, the z they were built with, after pickPieces raised one to 11.
void Locker_View::JigsawFixZorder_Decrease(float) {
  for (size_t k = 0; k < pieces_.size(); ++k) pieces_[k].node->storeLocalZOrder(10);
}

void Locker_View::ToysZorder_Decrease(float) {
  for (engine::Sprite* thumb : toyThumbs_) thumb->storeLocalZOrder(10);
}

// =============================================================================================
// Books

void Locker_View::pickBooks(Vec2 p) {
  // The touch is tested on the floor picture, not on the hidden copy. take(i) is asked only after
  // a hit, and a refusal leaves that book as it is.
  for (size_t i = 0; i < books_.size(); ++i) {
    if (!hits(floorBooks_[i], p) || !books_.take(i)) continue;
    // The held book goes to 5 and the other two to 0, so it passes over them.
    for (size_t j = 0; j < books_.size(); ++j) books_[j].node->setLocalZOrder(j == i ? 5 : 0);
    // A book picked again during its flight home keeps neither the flight's hide nor its floor
    // twin's show.
    engine::Node* book = books_[i].node;
    book->stopAllActions();
    floorBooks_[i]->stopAllActions();
    floorBooks_[i]->setVisible(false);
    book->setVisible(true);
    // The shadow shows where this book belongs while it is held; returnBooks hides it again if the
    // book is let go elsewhere.
    bookShadows_[i]->setVisible(true);
    acceptPick();
  }
}

// A book lands only on its own shadow.
void Locker_View::dragBooks(Vec2 p) {
  auto shadowOf = [this](size_t i) -> const engine::Node* { return bookShadows_[i]; };
  books_.followToOwnTarget(p, shadowOf, [this](size_t i) {
    // Ends earlier actions on the book first, so that nothing else moves or hides it during the
    // jump to the shelf.
    books_[i].node->stopAllActions();
    books_[i].node->runAction(jumpTo(kBookJumpTime[i], kBookJumpTo[i], 100, 1));
    soundAfter("Paper_Sound", "p12_paper_popk.mp3", 0.5f);
    common::spawnParticle(this, kSparkle, kBookJumpTo[i], 0.4f);
    playOnce(kParticleSound);
    effectAfter(1.0f);
  });
}

void Locker_View::closeBooksWhenShelved(Vec2) {
  // Tested on each move, straight after dragBooks in the table, so the move that places the last
  // book can also close the stage.
  if (!books_.closeIfAllPlaced()) return;
  // The bin rises at 1.0 s and the garbage starts pulsing at 2.0 s. It can be picked from 2.1 s,
  // when GarbageWaits begins; until then the step is BooksShelved, for which the table has no row
  // of its own.
  endStage({.next = BooksShelved,
            .own =
                [this] {
                  dustbin_.rise(1.0f);
                  garbage_.cueWaiting(*this, 2.0f, kPulseUp);
                },
            .later = {{ENGINE_SEL(SchoolFrame::ToolCome_Sound), 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = GarbageWaits,
            .thenAfter = 2.1f});
}

// The copy takes 0.5 s to fly home and hide, and the floor picture appears after the same 0.5 s,
// so the book does not vanish or show twice. Its pulse restarts then too.
void Locker_View::returnBooks(Vec2) {
  books_.releaseHeld([this](size_t i) {
    returnAndHide(books_[i].node, kBookFloorAt[i], 0.5f);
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

// Items are matched against the front of the bin. On arrival the item's pulse is stopped before
// the jump, and the arc and the full backward turn share the same second.
void Locker_View::dragGarbage(Vec2 p) {
  garbage_.follow(p, dustbin_.front(), [this](size_t k) {
    engine::Node* item = garbage_[k].node;
    item->stopAllActions();
    item->runAction(spawn(jumpTo(1.0f, kGarbageInBin, 250, 1), rotateBy(1.0f, -360.0f)));
    dustbin_.react(*this);
    // The cue numbers count from 1, so item 0 has cue 1.
    stopIndicationCue(*this, int(k) + 1);
  });
}

void Locker_View::closeGarbageWhenBinned(Vec2) {
  if (!garbage_.closeIfAllPlaced()) return;
  const auto leave = easeBackIn(moveBy(1.0f, kOut));
  // The bin and its contents leave together after 1.0 s, which gives the last item's 1.0 s jump
  // time to end. The vacuum starts at 2.0 s and is home at 3.0 s, when the hint comes; it can be
  // picked from 3.1 s.
  endStage({.next = GarbageBinned,
            .out = {{{dustbin_.back(), dustbin_.front()}, leave, 1.0f},
                    {common::itemsOf(garbage_), leave, 1.0f}},
            .in = {{{vacuum_}, easeBackOut(moveTo(1.0f, kVacuumHome)), 2.0f}},
            .bars = {&bars_, common::BarFrame::In, 2.0f},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f,
            .thenStep = VacuumWaits,
            .thenAfter = 3.1f});
}

void Locker_View::returnGarbage(Vec2) {
  garbage_.sendHome(*this, ENGINE_SEL(Locker_View::TrashZorder_Decrease), kPulseUp);
}

// =============================================================================================
// Vacuum, bottle, mop

void Locker_View::vacuumPatches(Vec2) { vacuumRub_.rub(); }

void Locker_View::sparkleVacuumedPatches(Vec2) { vacuumRub_.sparkleWiped(*this, kSparkle, 0.25f); }

// Third of the vacuum's move handlers, after the rub and the sparkle, so it sees the bar as this
// move left it. Until latchFull reports a full bar, nothing happens.
void Locker_View::finishVacuumWhenBarFull(Vec2) {
  if (!vacuumRub_.latchFull()) return;
  // No thenStep: the step is BottleWaits at once, and the hint at 3.0 s finds that row. The bottle
  // has arrived by then, 2.0 s of waiting plus a 1.0 s slide. The mark sets both patches to the
  // same faint rest, however far each was rubbed.
  endStage({.next = BottleWaits,
            .marks = {{vacuumPatches_, kPatchLeftFaint}},
            .out = {{{vacuum_}, homeAndOut(kVacuumHome)},
                    {{nozzleHit_}, moveTo(0.01f, kNozzleAway)}},
            .own =
                [this] {
                  // the way-back sounds start over the loop's last note, then it stops
                  playOnce({kVacuumBack, kToolBack});
                  vacuumTool_.loop().stop();
                  bucket_.slideIn(2.0f);
                },
            .in = {{{bottle_}, easeBackOut(moveTo(1.0f, kBottleHome)), 2.0f}},
            .bars = {&bars_, common::BarFrame::Out, 0.0f, kVacuumRub.bar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

// Called when the bottle reaches the bucket. The step moves to MopWaits at once, while the pour
// goes on; the late effect at 3.5 s and hint at 6.5 s leave it room.
void Locker_View::pourLiquid() {
  endStage({.next = MopWaits,
            .own = [this] { bucket_.pour(*this, bottle_, mop_, kPour); },
            .effectAfter = 3.5f,
            .hintAfter = 6.5f});
}

// The dip lasts 0.5 + 0.5 = 1.0 s, and the two z changes frame it: the first puts the mop inside
// the bucket, the second brings it out. Changing a duration here means changing the second delay
// as well.
void Locker_View::dipMop() {
  endStage({.next = WetMopWaits,
            .out = {{{mop_},
                     sequence(jumpTo(0.5f, kMopDipped, 250, 1), moveTo(0.5f, kMopOverBucket))}},
            .own = [this] { bars_.frameIn(0.0f); },
            .laterSounds = {{"Splash_Sound", "splash_on_waterk.mp3", 1.0f}},
            .later = {{ENGINE_SEL(Locker_View::Mop_ZorderDecrease), 0.01f},
                      {ENGINE_SEL(Locker_View::Mop_ZorderIncrease), 1.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 1.0f});
}

// The dust fades while the mop meets it; once at the floor it goes at the next contact.
void Locker_View::mopFloor(Vec2) { floorRub_.rubEach([](const common::RubStage::PatchRub&) {}); }

// The mark sets the dust to 0, so it is gone even if the bar fills before the rubbing has cleared
// it. The tool is handed to endStage, and the mop goes by way of its place over the bucket, its
// home as a wet mop.
void Locker_View::finishFloorWhenBarFull(Vec2) {
  if (!floorRub_.latchFull()) return;
  endStage({.next = FloorDone,
            .marks = {{{floorDust_}, kDustGone}},
            .tool = &wetMopTool_,
            .out = {{{mop_}, homeAndOut(kMopOverBucket)}},
            .own = [this] { bucket_.sendAway(1.0f); },
            .bars = {&bars_, common::BarFrame::Out, 0.0f, kFloorRub.bar},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = TornPageWaits,
            .thenAfter = 2.1f});
}

// =============================================================================================
// Torn book

void Locker_View::tapTornPage(Vec2 p) {
  // A tap elsewhere changes nothing. The pop-up needs 1.0 s to grow, the glue follows from 1.0 to
  // 2.0 s, and the hint comes as it arrives.
  if (!hits(tornPage_, p)) return;
  endStage({.next = Glue1Waits,
            .own = [this] { jigsawPage_->setVisible(true); },
            .sounds = {kWoodClick, kToolCome, kClick},
            .in = {{{jigsawPopUp_}, scaleTo(1.0f, 1.0f)}, {{glue_}, moveTo(1.0f, kGlueHome), 1.0f}},
            .hintAfter = 2.0f});
}

namespace {
// The glue's stages: the step once outline k is glued, and the step after it.
struct GlueStage {
  int glued, next;
};
// Row k belongs to outline k, counted from 0. The first three lead to the next glue wait and the
// last to the pieces; the waits named here must agree with kGlueStride.
constexpr GlueStage kGlueStages[Locker_View::kOutlines] = {
    {Locker_View::Outline1Glued, Locker_View::Glue2Waits},
    {Locker_View::Outline2Glued, Locker_View::Glue3Waits},
    {Locker_View::Outline3Glued, Locker_View::Glue4Waits},
    {Locker_View::Outline4Glued, Locker_View::PiecesWait},
};
}  // namespace

// A stroke along outline k; after the last one the glue leaves and the pieces come in.
void Locker_View::glueOutline(int k) {
  const bool last = k == kOutlines - 1;
  // 0.5 s to the start of the stroke, 1.0 s along it and 0.5 s home: 2.0 s in all. So the glue
  // sound starts at 0.5 s, the random sound comes at 1.5 s, and the next step at 2.1 s finds the
  // glue at rest.
  engine::ActionPtr stroke = sequence(jumpTo(0.5f, kGlueStrokeFrom[k], 100, 1),
                                      moveTo(1.0f, kGlueStrokeTo[k]), moveTo(0.5f, kGlueHome));
  common::StageEnd row{.next = kGlueStages[k].glued,
                       .out = {{{glue_}, last ? sequence(stroke, moveBy(1.0f, kOut)) : stroke}},
                       .laterSounds = {{"Glue_Sound", "Glue_Smallk.mp3", 0.5f}},
                       .later = {{ENGINE_SEL(FramedActivity::rendomsound), 1.5f}},
                       .hintAfter = 2.0f,
                       .thenStep = kGlueStages[k].next,
                       .thenAfter = 2.1f};
  // After the 2.0 s stroke the glue takes another second to leave. The pieces then slide in from
  // 3.0 to 4.0 s, so the hint moves from 2.0 to 4.0 s and the next step from 2.1 to 4.1 s.
  if (last) {
    for (size_t i = 0; i < pieces_.size(); ++i)
      row.in.push_back({{pieces_[i].node}, easeBackOut(moveTo(1.0f, pieces_[i].home)), 3.0f});
    row.hintAfter = 4.0f;
    row.thenAfter = 4.1f;
  }
  endStage(row);
}

// The held piece gets z 11 and the others 10, which puts it above them.
void Locker_View::pickPieces(Vec2 p) { pieces_.pick(*this, p, 11, 10); }

// A piece fits only its own outline.
void Locker_View::dragPieces(Vec2 p) {
  // Piece k is compared with outline k through the two hit groups, so both must keep the same
  // order.
  pieces_.followByHit(p, pieceHits_, outlineHits_, [this](size_t k) {
    pieces_[k].node->runAction(jumpTo(1.0f, kOutlineAt[k], 50, 1));
    soundAfter("Paper_Sound", "p12_paper_popk.mp3", 0.25f);
    common::spawnParticle(this, kSparkle, kOutlineAt[k], 0.5f);
    playOnce(kParticleSound);
    effectAfter(1.0f);
  });
}

void Locker_View::closeJigsawWhenComplete(Vec2) {
  if (!pieces_.closeIfAllPlaced()) return;
  // First the pieces and outlines fade, from 1.0 to 2.0 s, then the pop-up shrinks until 3.0 s,
  // and the dark page goes last. The pieces are not children of the pop-up, so shrinking it alone
  // would leave them on the screen.
  endStage({.next = JigsawDone,
            .hide = {tornPage_},
            .out = {{common::nodes(common::itemsOf(pieces_), outlines_), fadeOut(1.0f), 1.0f},
                    {{jigsawPopUp_}, scaleTo(1.0f, 0.0f), 2.0f},
                    {{jigsawPage_}, hide(), 3.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 4.0f,
            .thenStep = LockerWaits,
            .thenAfter = 4.1f});
}

void Locker_View::returnPieces(Vec2) {
  // No pulse scale is passed, unlike in returnGarbage, so the pieces have none to resume.
  pieces_.sendHome(*this, ENGINE_SEL(Locker_View::JigsawFixZorder_Decrease), std::nullopt);
}

// =============================================================================================
// Locker and memory game

void Locker_View::tapLocker(Vec2 p) {
  // The hit sprite stands for the locker here, as the pop-up is still parked. Its layer then moves
  // to {0, 0}, where its parts stand at their own coordinates.
  if (!hits(lockerHit_, p)) return;
  endStage(popUpOpens(LockerOpening, lockerPopUp_, DoorWaits, moveTo(1.0f, {0, 0})));
}

void Locker_View::tapDoor(Vec2 p) {
  if (!hits(doorHit_, p)) return;
  // The dark page shows at once, and the backs grow from 0 to 0.8 with a full turn in 1.0 s.
  // MemoryGame starts at 1.1 s, so a card cannot be turned while it is still growing.
  endStage({.next = CardsComing,
            .own = [this] { memoryPage_->setVisible(true); },
            .sounds = {kWoodClick, kToolCome, "door_closek.mp3"},
            .in = {{backs_, easeBackOut(spawn(rotateBy(1.0f, 360.0f), scaleTo(1.0f, kCardScale)))}},
            .hintAfter = 1.0f,
            .thenStep = MemoryGame,
            .thenAfter = 1.1f});
}

// Finds the first visible back under the touch. The first pick has to be excluded by number,
// because its back stays visible for the 0.5 s of its turn and a second tap would pair the card
// with itself.
void Locker_View::turnCard(Vec2 p) {
  int k = 1;
  while (k <= kCards &&
         !(hits(backs_[size_t(k)], p) && backs_[size_t(k)]->isVisible() && k != firstPick_))
    ++k;
  // With no hit, k ends at kCards + 1. With both picks set, touches are ignored until Compare
  // clears them, so a third card cannot replace one that is being judged.
  if (k > kCards || (firstPick_ != 0 && secondPick_ != 0)) return;  // nothing, or Compare pending
  const bool first = firstPick_ == 0;
  (first ? firstPick_ : secondPick_) = k;
  turnAway(backs_[size_t(k)], 360.0f);
  faces_[size_t(k)]->runAction(delayed(0.5f, show()));
  playOnce({kClick, "game002wrongk.mp3"});
  // The second card starts the comparison after 1.0 s: 0.5 s for the turn and 0.5 s to look at the
  // face.
  if (first)
    hideHint();
  else
    scheduleOnce(ENGINE_SEL(Locker_View::Compare), 1.0f);
  endThisTouch();
}

// Needs two picks and does nothing without them. Both are cleared before the comparison, so a
// match and a mismatch alike leave the game ready for the next card.
void Locker_View::Compare(float) {
  const int a = firstPick_, b = secondPick_;
  if (a == 0 || b == 0) return;
  firstPick_ = secondPick_ = 0;
  // Textures are compared, not numbers, as the two cards of a pair have different numbers. On a
  // mismatch the faces turn the other way and hide, and the backs return after the same 0.5 s.
  if (faces_[size_t(a)]->getTexture() != faces_[size_t(b)]->getTexture()) {
    turnAway(faces_[size_t(b)], -360.0f);
    turnAway(faces_[size_t(a)], -360.0f);
    backs_[size_t(a)]->runAction(delayed(0.5f, show()));
    backs_[size_t(b)]->runAction(delayed(0.5f, show()));
    return;
  }
  playOnce({"thats_right-05k.mp3", "game001_win_stark.mp3"});
  // Matched faces stay up and their backs stay hidden; the visibility test in turnCard thereby
  // keeps them out of play. The twelfth pair ends the game.
  ++pairsFound_;
  praiseAfter(0.01f);
  if (pairsFound_ >= kPairs) endMemoryGame();
}

// The locker stands open, dusty inside; the cards shrink away and the spray comes.
void Locker_View::endMemoryGame() {
  // The cards shrink from 1.0 to 2.0 s and the dark page hides at 2.0 s. The closed door is
  // exchanged for the open one at once, while that page is still up. The spray then arrives by 3.0
  // s, together with the hint.
  endStage({.next = SprayWaits,
            .hide = {closedDoors_[1]},
            .out = {{{memoryPage_}, hide(), 2.0f},
                    {common::nodes(faces_, backs_), easeBackIn(scaleTo(1.0f, 0.0f)), 1.0f}},
            .own =
                [this] {
                  for (engine::Sprite* inside : {openDoor_, lockerInside_, dustOverlay_})
                    inside->setVisible(true);
                  bars_.frameIn(2.0f);
                },
            .in = {{{spray_}, moveTo(1.0f, kToolRest), 2.0f}},
            .effectAfter = 0.01f,
            .hintAfter = 3.0f});
}

// =============================================================================================
// Washing the locker

void Locker_View::sprayLocker(Vec2) { sprayRub_.rub(); }

// The sponge's step starts at once, but the spray, its mist and its hit sprite leave first. The
// sponge slides in from 2.0 to 3.0 s, and its bubbles show only when it has arrived.
void Locker_View::finishSprayWhenBarFull(Vec2) {
  if (!sprayRub_.latchFull()) return;
  endStage({.next = SpongeWaits,
            .tool = &sprayTool_,
            .out = {{{spray_}, homeAndOut(kToolRest)},
                    {{sprayMist_}, hideHomeAndOut(kSprayMistAt), 0.0f, true},
                    {{sprayHit_}, hideHomeAndOut(kWashHitAway)}},
            .in = {{{sponge_}, easeBackOut(moveTo(1.0f, kToolRest)), 2.0f},
                   {{spongeBubbles_}, show(), 3.0f}},
            // the frame comes back round the sponge's bar
            .bars = {&bars_, common::BarFrame::OutAndBack, 0.0f, kSprayRub.bar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

void Locker_View::scrubLocker(Vec2) { spongeRub_.rub(); }

// The bar, not the dust, decides when scrubbing ends. The tool, its bubbles and its hit sprite are
// sent off separately, since they are separate nodes, and bringToysIn starts the next stage's
// entrance.
void Locker_View::finishSpongeWhenBarFull(Vec2) {
  if (!spongeRub_.latchFull()) return;
  endStage({.next = ToysWait,
            .tool = &spongeTool_,
            .out = {{{sponge_}, homeAndOut(kToolRest)},
                    {{spongeBubbles_}, homeAndOut(kBubblesAt, 0.5f)},
                    {{spongeHit_}, hideHomeAndOut(kWashHitAway)}},
            .own = [this] { bringToysIn(); },
            .bars = {&bars_, common::BarFrame::Out, 0.0f, kSpongeRub.bar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}
