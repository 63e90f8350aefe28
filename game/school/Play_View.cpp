/*
 * Runs a playground activity as one chain of steps: litter goes into bins, flies are swatted, the
 * lawn is mown, and a damaged ride is foamed, brushed, screwed, welded, scrubbed and oiled.
 * Touches reach the handlers through kTouchRows; within one move the held tool is carried first,
 * then does its work, then the stage is tested for its end. A handler that ends a stage hands
 * endStage a record with the next step, the nodes that leave and enter, and delays in seconds. The
 * sprites are built once, kept in members and moved on and off the screen by those records. Their
 * delays are tuned to each other, so changing one usually means changing its neighbours.
 */
#include "school/Play_View.h"

#include <string>

#include "school/SchoolScene.h"

namespace {

constexpr const char* kScrewSound = "P043_screw_rotatek.mp3";
// Left of the screen, so the hit boxes of tools not yet in play start away from the targets.
constexpr Vec2 kOffScreenHit{-554.08f, 87.6f};
using P = Play_View;
using common::BarFrame;

// clang-format off
// ---- litter ----
constexpr int kHeldTrashZ = 5;
constexpr Vec2 kBinAnchor{0.5f, 0.1f};
constexpr Vec2 kBinSparkleAt{185.16626f, 179.200058f};
// The layers put a held item between the two pictures: body at z 0, held litter at kHeldTrashZ
// (5), front at 6. An item carried to the bin therefore passes behind its front and before its
// back.
constexpr common::BinRow kBin2{.back = "bin2k.png", .front = "bin2_upk.png",
                               .start = {-1092.84f, 46.8f}, .home = {92.84f, 46.8f},
                               .backZ = 0, .frontZ = 6, .sparkleAt = kBinSparkleAt,
                               .sparkleScale = 1.0f};
constexpr common::BinRow kBin1{.back = "bin1k.png", .front = "bin1_upk.png",
                               .start = {-569.52f, 46.8f}, .home = {269.52f, 46.8f},
                               .backZ = 0, .frontZ = 6, .sparkleAt = kBinSparkleAt,
                               .sparkleScale = 1.0f};
// The numbers cross over: shadow 1 belongs to bin 2 (home x 99.15 against 92.84) and shadow 2 to
// bin 1 (266.82 against 269.52).
constexpr Vec2 kShadow1Start{-1099.15f, 46.8f}, kShadow1Home{99.15f, 26.4f};
constexpr Vec2 kShadow2Start{-466.82f, 46.8f}, kShadow2Home{266.82f, 26.4f};

// ---- flies and lawn ----
constexpr Vec2 kFlyAt[P::kFlies] = {
    {886.99f, 565.2f}, {644.42f, 332.4f}, {240.68f, 301.2f}, {175.77f, 561.6f}, {900.54f, 610.8f}};
// The value given to setFlippedX at the start. For a flying fly it must equal the last flipX of
// its flight, or the fly would face differently from the second round on.
constexpr bool kFlyFacesRight[P::kFlies] = {false, true, true, true, false};
constexpr Vec2 kFlyGone{-5000.0f, 512.0f};
constexpr Vec2 kRacketHome{116.28f, 98.4f};
constexpr Vec2 kPatchParked{3000.0f, 2000.0f};
constexpr Vec2 kCutterHome{88.34f, 256.4f};
// From the mower's touch point to the clippings, for as long as the mower is inside its limits.
constexpr Vec2 kGardeningSprayOffset{110.0f, -180.0f};
// The mower stays inside the screen; the clippings jump with it.
constexpr float kMowerRight = 829.99292f, kMowerLeft = 55.887154f;
constexpr float kMowerBottom = 177.777969f, kMowerTop = 732.000427f;
// Absolute places, not offsets. At the right edge the offset alone would give x of about 940; the
// clippings go to 862.65 instead.
constexpr float kSprayAtRight = 862.648071f, kSprayAtLeft = 254.197113f;
constexpr float kSprayAtBottom = 329.014191f, kSprayAtTop = 7.200172f;
// A patch of grass the cutter meets loses one percent down to 5; it is cut at the next contact.
constexpr common::RubRow kLawnRub{.kind = common::RubKind::Trim, .bar = P::GrassBar,
                                  .share = P::kGrassShare, .floor = 5, .fullAt = 98.0f,
                                  .latchTo = 97.0f, .wipedOnContact = true, .parkAt = kPatchParked,
                                  .loopWakes = true, .wakes = common::LoopWake::EachPatch};

// Past an edge the mower snaps just inside it, and its clippings to their own place on that side.
Vec2 mowerKept(Vec2 p) {
  // The snapped values lie just inside the limits, so a kept point passes through unchanged a
  // second time. The axes are tested apart: (900, 100) becomes (829, 178).
  p.x = p.x >= kMowerRight ? 829.0f : p.x <= kMowerLeft ? 56.0f : p.x;
  p.y = p.y <= kMowerBottom ? 178.0f : p.y >= kMowerTop ? 731.0f : p.y;
  return p;
}
Vec2 clippingsAt(Vec2 p) {
  // Takes the raw touch point, not the one mowerKept returns, so both functions must test the same
  // limits. (400, 400) gives (510, 220); (900, 400) gives (862.65, 220), with just x replaced.
  Vec2 at = p + kGardeningSprayOffset;
  at.x = p.x >= kMowerRight ? kSprayAtRight : p.x <= kMowerLeft ? kSprayAtLeft : at.x;
  at.y = p.y <= kMowerBottom ? kSprayAtBottom : p.y >= kMowerTop ? kSprayAtTop : at.y;
  return at;
}

// ---- ride: foam and brush ----
constexpr Vec2 kToolCorner{45.97f, 76.8f};
constexpr Vec2 kSprayStart{-545.97f, 76.8f};
constexpr Vec2 kMistHome{146.03f, 228.0f};
// Agrees with kMistHome: the bottle at kToolCorner plus this offset is (145.97, 226.8), about a
// point from the mist's resting place, so a change to one calls for a change to the other.
constexpr Vec2 kMistOffset{100.0f, 150.0f};
// Each spot the spray meets rises by 5 while it is below 245 and fills the bar by one share.
constexpr common::RubRow kFoamRub{.kind = common::RubKind::Deepen, .bar = P::SprayBar,
                                  .share = P::kSprayShare, .stepUp = 5, .ceiling = 245};
// The brush fades the six foam spots together while it meets the dust: a spot at the floor goes
// at the next contact, and the dust with it.
constexpr common::RubRow kBrushRub{.bar = P::BrushBar, .share = P::kBrushShare, .fullAt = 99.0f,
                                   .latchTo = 98.0f, .wipedOpacity = 0,
                                   .wakes = common::LoopWake::EachPatch, .everyContact = true};
constexpr int kFoamFull = 255;  // every foam spot once the spray's stage ends
constexpr int kGone = 0;        // the foam, the dust or the grime rubbed away
constexpr Vec2 kScrewAt[P::kScrews] = {{642.70f, 246.0f}, {688.68f, 244.8f}, {737.35f, 250.8f}};

// ---- ride: screws, weld, grime, oil ----
constexpr Vec2 kScrewdriverHome{101.86f, 258.0f};
constexpr Vec2 kDriverAnchor{0.5f, 1.0f};
// The driver is placed by its top middle (kDriverAnchor), so these points lie some 250 above the
// screws: y 499.2 for the screw at 246.0.
constexpr Vec2 kDrivePoint[P::kScrews] = {{640.0f, 499.2f}, {684.17f, 495.6f}, {735.55f, 502.8f}};
constexpr Vec2 kWelderHome{100.96f, 60.0f};
constexpr Vec2 kWelderHitStart{101.86f, 258.0f};
constexpr Vec2 kSparkHome{210.93f, 237.6f};
// Matches kSparkHome in the same way as the mist: the welder's home plus this offset is (210.96,
// 235.0).
constexpr Vec2 kSparkOffset{110.0f, 175.0f};
constexpr Vec2 kBucket1Home{123.49f, 128.4f};
constexpr Vec2 kBucket2Home{56.79f, 301.2f};
constexpr Vec2 kOilCanHome{71.21f, 134.4f};
constexpr Vec2 kPouringAt{484.96f, 254.4f};
constexpr Vec2 kScrewsSparkleAt{718.80f, 263.11f};
// Values in screwMarks_. A screw gets 1 when its turn begins; once all are 1 they all become 5,
// which keeps the finish test from passing again and switches on the screws' sparkle in
// runEffects.
constexpr int kScrewDriven = 1, kScrewsClosed = 5;
// The welder's tip counts on the bar while it meets the joint, up to 99.
constexpr common::RubRow kWeldRub{.kind = common::RubKind::Count, .bar = P::WeldBar,
                                  .share = P::kWeldShare, .fullAt = 99.0f, .latchTo = 100.0f,
                                  .loopWakes = true, .barGate = true};
// The bucket fades the grime down to 5; it goes at the next contact.
constexpr common::RubRow kGrimeRub{.bar = P::GrimeBar, .share = P::kGrimeShare, .floor = 5,
                                   .wipedOpacity = 0, .everyContact = true};

// ---- hints (GenRightPointer_Method) ----
using common::HintKind;
constexpr HintKind Drag = HintKind::Drag, Tap = HintKind::Tap;
constexpr Vec2 kToolCornerHint{83.83f, 178.8f};
// A row is keyed by the step in force when its hint comes due, which is not always the step that
// takes the touch. The mower's hint comes at 2.0 s, before MotorOff starts at 2.1 s, so its row
// names LawnOpening; the ride's row names LawnDone for the same reason.
const common::HintRow kHints[] = {
    {P::TrashWaits, Drag, {630.08f, 141.6f}, {255.10f, 254.4f}},     // litter into a bin
    {P::RacketWaits, Drag, {136.11f, 351.6f}, {627.38f, 394.8f}},    // racket to the flies
    {P::CutterWaits, Drag, {282.14f, 207.6f}, {656.23f, 435.6f}},    // cutter to the grass
    {P::LawnOpening, Tap, {88.34f, 376.4f}},                         // start the mower
    {P::LawnDone, Tap, {843.72f, 402.0f}},                           // the damaged ride
    {P::SprayWaits, Drag, kToolCornerHint, {526.42f, 340.8f}},       // spray to the ride
    {P::BrushWaits, Drag, kToolCornerHint, {526.42f, 340.8f}},       // brush to the ride
    {P::ScrewdriverWaits, Drag, kToolCornerHint, {634.59f, 342.0f}}, // screwdriver to the screws
    {P::HandleWaits, Tap, {550.76f, 595.2f}},                        // the broken handle
    {P::WelderWaits, Drag, kToolCornerHint, {662.54f, 493.2f}},      // welder to the joint
    {P::BucketWaits, Drag, kToolCornerHint, {662.54f, 493.2f}},      // bucket to the grime
    {P::OilCanWaits, Drag, kToolCornerHint, {697.69f, 344.4f}},      // oil can to the oil spot
};

// ---- effects (Etc_Method) ----
const common::EffectRow kEffects[] = {
    {.step = P::RacketWaits, .particle = kSparkle, .at = {427.27f, 222.0f},
     .sounds = {kClap}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::CutterWaits, .particle = kSparkle, .at = {407.44f, 501.6f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::LawnDone, .particle = kSparkle, .at = {688.68f, 326.4f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::BrushWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::ScrewdriverWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::WelderWaits, .toolCome = 1.0f},
    {.step = P::BucketWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::OilCanWaits, .particle = kSparkle, .at = {694.99f, 284.4f},
     .sounds = {kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = P::Finished, .particle = kFinishBurst, .at = {512.0f, 384.0f},
     .sounds = {"cheerk.mp3", kParticleSound}},  // the finish burst
};
// clang-format on

engine::Sprite* putHidden(engine::Node* parent, const std::string& image, Vec2 at, int z = 0,
                          Vec2 anchor = {0.5f, 0.5f}) {
  // The closing false leaves the picture invisible until a stage calls setVisible(true) on it.
  return addSprite(parent, image, at, z, anchor, false);
}

// Pictures made in a loop at the parking point, then each sent to its own place.
template <size_t N>
std::array<engine::Sprite*, N> putParked(engine::Node* parent, const std::string (&images)[N],
                                         const Vec2 (&at)[N], int z, Vec2 anchor = {0.5f, 0.5f}) {
  // N is deduced from both arrays, so a list of names and a list of places of different lengths do
  // not compile.
  std::array<engine::Sprite*, N> made{};
  for (size_t k = 0; k < N; ++k) made[k] = addSprite(parent, images[k], kParking, z, anchor);
  for (size_t k = 0; k < N; ++k) made[k]->setPosition(at[k]);
  return made;
}

// With numberedFromOne, "Spray%dk.png" gives the names for 1 and 2, not 0 and 1. Without it the
// format is copied unchanged into each slot, for pictures that share one file.
template <size_t N>
void fillNames(std::string (&names)[N], const char* format, bool numberedFromOne = true) {
  for (size_t k = 0; k < N; ++k) names[k] = numberedFromOne ? numbered(format, int(k + 1)) : format;
}

// The flights of the five flies, one period each, repeated for ever.
engine::ActionPtr flightOf(size_t fly) {
  // Each flight must end at the fly's place in kFlyAt and with its first facing, because
  // buildFlies repeats it for ever and a difference would show as a jump or drift at each round.
  // Unflipped, the flies face left.
  switch (fly) {
    case 0:
      return sequence(moveTo(10.0f, {459.72f, 565.2f}), flipX(true), delay(3.0f),
                      moveTo(5.0f, {686.99f, 565.2f}), delay(2.0f), moveTo(5.0f, {886.99f, 565.2f}),
                      delay(3.0f), flipX(false));
    case 2:
      return sequence(moveTo(2.0f, {555.27f, 475.2f}), moveTo(1.0f, {588.62f, 343.2f}),
                      delay(3.0f), flipX(false), moveTo(2.0f, {285.75f, 463.2f}),
                      moveTo(1.0f, {240.68f, 301.2f}), flipX(true), delay(2.0f));
    case 3:
      return sequence(moveTo(5.0f, {275.77f, 561.6f}), flipX(false),
                      moveTo(5.0f, {175.77f, 561.6f}), flipX(true));
    case 4: {
      // Eight zigzag steps of 1 s each way, the first of each run upward.
      std::vector<engine::ActionPtr> steps;
      // Even steps rise 30 and odd ones fall 30, so a run of eight ends at its starting height. In
      // x the fly goes from 900.54 to 100.54 and back, 16 s for the round.
      for (float dx : {-100.0f, 100.0f}) {
        for (int k = 0; k < 8; ++k)
          steps.push_back(spawn(moveBy(1.0f, {dx, 0.0f}), moveBy(1.0f, {0.0f, k % 2 ? -30.0f : 30.0f})));
        // After the leftward run this flips the fly to face right for the way back; after the
        // rightward run it restores the unflipped start.
        steps.push_back(flipX(dx < 0.0f));
      }
      return sequence(std::move(steps));
    }
    default:
      return nullptr;  // fly 2 sits still
  }
}

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const Play_View::TouchRow Play_View::kTouchRows[] = {
    on(kAnyStep, Began, &P::touchTopBar),
    on(TrashWaits, Began, &P::pickTrash),
    toolPick(&P::racketTool_),
    toolPick(&P::cutterTool_),
    toolPick(&P::mowerTool_),
    on(RideWaits, Began, &P::tapRide),
    toolPick(&P::sprayTool_),
    toolPick(&P::brushTool_),
    toolPick(&P::screwdriverTool_),
    on(HandleWaits, Began, &P::tapHandle),
    toolPick(&P::welderTool_),
    toolPick(&P::bucketTool_),
    toolPick(&P::oilCanTool_),

    on(TrashWaits, Moved, &P::carryTrash),
    on(TrashWaits, Moved, &P::closeTrashWhenAllIn),
    toolCarry(&P::racketTool_),
    on(RacketHeld, Moved, &P::swatFlies),
    on(RacketHeld, Moved, &P::finishFliesWhenAllGone),
    toolCarry(&P::cutterTool_),
    toolCarry(&P::mowerTool_),
    on(Mowing, Moved, &P::mowLawn),
    on(Mowing, Moved, &P::finishLawnWhenBarFull),
    toolCarry(&P::sprayTool_),
    on(Spraying, Moved, &P::sprayFoam),
    on(Spraying, Moved, &P::finishSprayWhenBarFull),
    toolCarry(&P::brushTool_),
    on(Brushing, Moved, &P::brushRide),
    on(Brushing, Moved, &P::finishBrushWhenBarFull),
    toolCarry(&P::screwdriverTool_),
    on(ScrewdriverHeld, Moved, &P::driveScrew),
    on({ScrewdriverWaits, ScrewdriverHeld, ScrewTurning}, Moved, &P::finishScrewsWhenAllDriven),
    toolCarry(&P::welderTool_),
    on(Welding, Moved, &P::weldHandle),
    on(Welding, Moved, &P::finishWeldWhenBarFull),
    toolCarry(&P::bucketTool_),
    on(Rubbing, Moved, &P::rubGrime),
    on(Rubbing, Moved, &P::finishGrimeWhenBarFull),
    toolCarry(&P::oilCanTool_),

    on(TrashWaits, Ended, &P::returnTrash),
    toolRelease(&P::racketTool_),
    toolRelease(&P::cutterTool_),
    toolRelease(&P::mowerTool_),
    toolRelease(&P::sprayTool_),
    toolRelease(&P::brushTool_),
    toolRelease(&P::screwdriverTool_),
    toolRelease(&P::welderTool_),
    toolRelease(&P::bucketTool_),
    toolRelease(&P::oilCanTool_),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Play_View::createScene() { return common::makeActivityScene<Play_View>(); }

bool Play_View::init() {
  if (!Layer::init()) return false;
  // A copy, so clearing hasNext below leaves the shared kSchoolLate row as it is for its other
  // users.
  common::FrameRow frame = common::frames::kSchoolLate;
  frame.topBar.hasNext = false;  // the world's last activity
  beginSchool({.frame = frame,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .preloads = kCheerPreload,
               .tag = kTag});

  // Build order is also drawing order among children of equal z: the background comes first at z
  // 0, and later pictures at z 0 lie over it.
  buildPlayground();
  buildTopBar();
  placeIconAdCorner();
  buildBins();
  buildTrash();
  buildFlies();
  buildLawnPopUp();
  buildRidePopUp();
  buildRideTools();
  bars_.build(this, 5, kLateBars);
  openScene(kLateHintHand);
  return true;
}

void Play_View::buildPlayground() {
  addSprite(this, "bg_parkk.png", {512, 384});
  longGrass_ = addSprite(this, "Grassk.png", {637.30f, 331.2f});
  // Both rides stand at the same point. The repaired one stays hidden until pourOil hides this one
  // and shows the other.
  damagedRide_ = addSprite(this, "Damaged_ridek.png", {905.01f, 244.8f});
  repairedRide_ = putHidden(this, "ridek.png", {905.01f, 244.8f});
}

// Shadows, bin bodies and lids slide in together from the left.
void Play_View::buildBins() {
  // Each shadow is added just before the bin body it lies under; both are at z 0, so swapping the
  // two would draw the shadow over the bin.
  shadow1_ = addSprite(this, "Shadowk.png", kShadow1Start, 0, kBinAnchor);
  bin2_.buildBack(this, kBin2);
  shadow2_ = addSprite(this, "Shadowk.png", kShadow2Start, 0, kBinAnchor);
  bin1_.buildBack(this, kBin1);
  shadow1_->runAction(easeBackOut(moveTo(1.0f, kShadow1Home)));
  shadow2_->runAction(easeBackOut(moveTo(1.0f, kShadow2Home)));
}

void Play_View::buildTrash() {
  std::string names[kTrashCount];
  fillNames(names, "0%dk.png");
  // The items are added after the bin bodies and before the fronts. The anchor is the middle of
  // the right edge, so kTrashHome names that point and not the centre.
  const auto items = putParked(this, names, kTrashHome, 0, {1.0f, 0.5f});
  // The home is stored with the item, so that one let go outside the bins can be sent back by
  // returnTrash.
  for (size_t k = 0; k < kTrashCount; ++k) trash_.add(items[k], kTrashHome[k]);
  bin2_.buildFront(this);
  bin1_.buildFront(this);
  // The bins start to move here and not in buildBins because their fronts did not exist yet; body
  // and front have to leave together.
  bin2_.rise(0.0f);
  bin1_.rise(0.0f);
}

void Play_View::buildFlies() {
  flySmoke_ = hiddenParticle(this, "FlyDeathSmokek.plist", {846.42f, 619.2f}, 0);
  flyHitSparkle_ = hiddenParticle(this, kSparkle, {497.58f, 622.8f}, 0);
  std::string names[kFlies];
  // All the flies use one picture, so the name is copied without a number.
  fillNames(names, "flyk.png", false);
  const auto flies = putParked(this, names, kFlyAt, 0);
  for (size_t k = 0; k < kFlies; ++k) {
    flies_[k] = flies[k];
    flies_[k]->setFlippedX(kFlyFacesRight[k]);
    // flightOf returns null for the fly that sits still, and that fly gets no action.
    if (engine::ActionPtr flight = flightOf(k)) flies_[k]->runAction(repeatForever(flight));
  }
  racket_ = addSprite(this, "fly_racketk.png", {-416.28f, 98.4f}, 0, {0.3f, 0.2f});
}

void Play_View::buildLawnPopUp() {
  // The close-up waits at scale 0 and is opened by scaling to 1. The cutter and the clippings are
  // children of the scene instead, so they keep their size while the lawn opens and closes.
  lawnPopUp_ = engine::Layer::create();
  lawnPopUp_->setScale(0.0f);
  addChild(lawnPopUp_, 10);
  addSprite(lawnPopUp_, "Grass_cutter_bgk.png", {512, 384}, 10);
  for (size_t k = 0; k < kPatches; ++k) {
    auto* patch =
        engine::ProgressTimer::create(engine::Sprite::create(numbered("00%dk.png", int(k + 1))));
    patches_[k] = patch;
    // A patch that could not be made stays in patches_ as null, so the other indices still match
    // kPatchAt; finishLawnWhenBarFull skips null entries too.
    if (!patch) continue;
    patch->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint on the right edge and a change rate in x alone make the patch shrink sideways:
    // what is left of the grass stays at its right side.
    patch->setMidpoint({1.0f, 0.5f});
    patch->setBarChangeRate({1.0f, 0.0f});
    // Full grass. At one percent a contact, 95 contacts bring a patch to the floor of 5, and the
    // next one cuts it.
    patch->setPercentage(100.0f);
    patch->setPosition(P::kPatchAt[k]);
    lawnPopUp_->addChild(patch, 10);
  }
  gardeningSpray_ = hiddenParticle(this, "Gardeningk.plist", {156.0f, 150.54f}, 10);
  cutter_ = addSprite(this, "Grass_cutterk.png", {-588.34f, 256.4f}, 10, {0.25f, 0.7f});
  cutter_->setScale(0.7f);
}

void Play_View::buildRidePopUp() {
  ridePopUp_ = engine::Layer::create();
  ridePopUp_->setScale(0.0f);
  // Grime, dust, handles and screws are children of this layer and scale with it. The tools and
  // the foam are added to the scene at the same z afterwards, so they lie over the close-up.
  addChild(ridePopUp_, 10);
  addSprite(ridePopUp_, "zoom_bg2k.png", {512, 384}, 10);
  addSprite(ridePopUp_, "Ride2k.png", {716.62f, 270.0f}, 10);
  grime_ = addSprite(ridePopUp_, "Dust2000k.png", kGrimeAt, 10);
  brokenHandle_ = addSprite(ridePopUp_, "handle2k.png", {526.42f, 381.6f}, 10);
  newHandle_ = putHidden(ridePopUp_, "handlek.png", {579.61f, 321.6f}, 10);
  dust_ = addSprite(ridePopUp_, "Dustsk.png", kDustAt, 10);

  std::string spots[kFoamSpots];
  fillNames(spots, "spray_dropk.png", false);
  for (size_t k = 0; k < kFoamSpots; ++k) {
    foam_[k] = addSprite(this, spots[k], kParking, 10);
    // The foam is hidden by opacity and not by setVisible, since the spray raises that same value:
    // from 0 in steps of 5, 49 contacts reach the ceiling of 245.
    foam_[k]->setOpacity(kGone);  // until the spray raises it
  }
  for (size_t k = 0; k < kFoamSpots; ++k) foam_[k]->setPosition(kFoamAt[k]);
  std::string sprays[2];
  fillNames(sprays, "Spray%dk.png");
  // The first picture waits off screen and slides in at tapRide. The second already stands hidden
  // in the corner, so nothing has to bring it in.
  sprayFrames_ = putParked(this, sprays, {kSprayStart, kToolCorner}, 10, {0.0f, 0.1f});
  sprayFrames_[1]->setVisible(false);
  sprayMist_ = hiddenParticle(this, "cleaningSprayk.plist", kMistHome, 10);
  brush_ = addSprite(this, "Brush12k.png", kSprayStart, 10, {0.0f, 0.1f});

  std::string screws[kScrews], damaged[kScrews];
  fillNames(screws, "screwk.png", false);
  fillNames(damaged, "Damage_screwk.png", false);
  // The new screws are made hidden; driveScrewNumber shows each one as its damaged partner
  // disappears.
  newScrews_ = putParked(ridePopUp_, screws, kScrewAt, 10);
  for (engine::Sprite* screw : newScrews_) screw->setVisible(false);
  damagedScrews_ = putParked(ridePopUp_, damaged, kDamagedScrewAt, 10);
}

void Play_View::buildRideTools() {
  // The first pointer stands left of its screw, the other two stand right of theirs and are
  // mirrored, hence the opposite sign of the sway in x.
  screwPointers_[0] = common::addPointer(this, {618.37f, 298.8f}, {.z = 10, .sway = {-10, 10}});
  screwPointers_[1] =
      common::addPointer(this, {732.85f, 301.2f}, {.z = 10, .flipped = true, .sway = {10, 10}});
  screwPointers_[2] =
      common::addPointer(this, {781.52f, 294.0f}, {.z = 10, .flipped = true, .sway = {10, 10}});
  std::string drivers[2];
  fillNames(drivers, "Driver%dk.png");
  // As with the spray, the first picture starts off screen and the second waits hidden at home.
  // The two alternate while a screw is turned.
  screwdriver_ = putParked(this, drivers, {Vec2{-401.86f, 258.0f}, kScrewdriverHome}, 10,
                           kDriverAnchor);
  screwdriver_[1]->setVisible(false);
  weldGlow_ = hiddenParticle(this, "welding_particlek.plist", {682.37f, 428.4f}, 10);
  weldSpark_ = hiddenParticle(this, "Welding_sparkk.plist", kSparkHome, 10);
  weldPointer_ =
      common::addPointer(this, {712.37f, 458.4f}, {.z = 10, .flipped = true, .sway = {10, 10}});
  welder_ = addSprite(this, "Velderk.png", {-400.96f, 60.0f}, 10, {0.1f, 0.1f});
  std::string buckets[2];
  fillNames(buckets, "bucket%dk.png");
  // The second bucket is the one the player holds; bindTools binds it to bucketTool_. The first
  // just slides in and out beside it.
  buckets_ = putParked(this, buckets, {Vec2{-423.49f, 128.4f}, Vec2{-556.79f, 301.2f}}, 10);
  buckets_[1]->setAnchorPoint({0.1f, 0.9f});
  oilCan_ = addSprite(this, "oil_k.png", {-571.21f, 134.4f}, 10, {0.2f, 0.4f});
  std::string drops[3];
  fillNames(drops, "oil_dropk.png", false);
  // All the drops start on the oil spot; pourOil lets them fall one after another.
  oilDrops_ = putParked(this, drops, {kOilSpotAt, kOilSpotAt, kOilSpotAt}, 10);
  for (engine::Sprite* drop : oilDrops_) drop->setVisible(false);
}

void Play_View::buildHitSprites() {
  // One scale serves both axes and sets the reach of a tool or target. It ranges from 0.5 for the
  // screwdriver, whose new screws stand only 46 to 49 apart, to 2.5 for the racket.
  auto hit = [this](Vec2 at, float scale, int z) {
    return common::addHitSprite(this, at, scale, scale, z);
  };
  welderHit_ = hit(kParking, 1.0f, 10);
  // Tip box and joint are both anchored at the top middle, so their positions name the upper edge
  // of the box and not its centre.
  welderHit_->setAnchorPoint(kDriverAnchor);
  welderHit_->setPosition(kWelderHitStart);
  weldSpot_ = hit(kParking, 1.0f, 10);
  weldSpot_->setAnchorPoint(kDriverAnchor);
  weldSpot_->setPosition(kWeldSpotAt);
  oilSpot_ = hit(kOilSpotAt, 1.0f, 10);
  bucketHit_ = hit(kOffScreenHit, 1.0f, 10);
  sprayHit_ = hit(kOffScreenHit, 1.0f, 10);
  screwdriverHit_ = hit(kOffScreenHit, 0.5f, 10);
  racketHit_ = hit(kOffScreenHit, 2.5f, 0);
  lawnTarget_ = hit(kLawnTargetAt, 2.0f, 10);
  cutterHit_ = hit(kOffScreenHit, 1.0f, 10);
}

// The spray bottle: its two pictures and its mist blink in turn while it is held, and its foam
// rises over the ride.
void Play_View::bindSpray() {
  // The first picture's endless blink is left to releaseStopsActions, which is why onRelease stops
  // actions on the second picture but not on the first.
  sprayTool_.bind({.waits = SprayWaits, .home = kToolCorner, .releaseStopsActions = true,
                   .loop = "cleaningSprayk.mp3", .loopStartsPaused = false,
                   .headOffset = kSprayOffset, .pickOrder = PickOrder::ExtrasLoopClick},
                  sprayFrames_[0], nullptr, sprayHit_);
  // An empty offset keeps the second picture exactly on the first, so the blink looks like one
  // bottle changing.
  sprayTool_.carriesBeside(sprayFrames_[1], {});
  sprayTool_.carriesBeside(sprayMist_, kMistOffset);
  foamRub_.bind(kFoamRub, {foam_.begin(), foam_.end()}, bars_.bar(kFoamRub.bar), &sprayTool_);
  sprayTool_.onPick([this] {
    // The two sequences are opposite halves of the same 0.4 s period, so one picture shows while
    // the other is hidden. They must be started together to stay in step.
    sprayFrames_[0]->runAction(repeatForever(sequence(show(), delay(0.2f), hide(), delay(0.2f))));
    sprayFrames_[1]->runAction(repeatForever(sequence(hide(), delay(0.2f), show(), delay(0.2f))));
    common::blinkForever(sprayMist_);
  });
  // A release can fall in either half of the blink, so the visibility of both pictures is set
  // outright. The second is also sent home here, on its own half-second move.
  sprayTool_.onRelease([this] {
    sprayFrames_[0]->setVisible(true);
    sprayFrames_[1]->stopAllActions();
    sprayFrames_[1]->setVisible(false);
    sprayFrames_[1]->runAction(moveTo(0.5f, kToolCorner));
    common::stopBlinking(sprayMist_, kMistHome);
  });
}

// Binds each tool to its sprites, hit boxes, rub stage and callbacks. These are handed over as
// pointers, so the pictures, the hit sprites and the bars must have been built before.
void Play_View::bindTools() {
  racketTool_.bind({.waits = RacketWaits, .home = kRacketHome, .headOffset = kRacketOffset},
                   racket_, nullptr, racketHit_);
  // Each fly is a patch that can be taken once; with no bar, the stage ends on allTaken instead of
  // on a bar's value.
  swatted_.bind({}, {flies_.begin(), flies_.end()}, nullptr, &racketTool_);
  racketTool_.carriesBeside(flySmoke_, kRacketOffset);  // the puff and sparkle at its head
  racketTool_.carriesBeside(flyHitSparkle_, kRacketOffset);
  cutterTool_.bind({.waits = CutterWaits, .home = kCutterHome, .headOffset = kCutterDropOffset,
                    .headArrives = true},
                   cutter_, nullptr, cutterHit_);
  // There is one target, so its index is ignored. Arriving there opens the lawn, and from then on
  // the same sprite and hit box serve mowerTool_.
  cutterTool_.arrivesAt({lawnTarget_}, [this](int) { dropCutterOnLawn(); });
  // On the lawn the cutter is the mower: its motor runs while it is held, and it stays where it
  // is let go.
  mowerTool_.bind({.waits = MotorOff, .back = common::ToolReturn::Stays,
                   .loop = "washing-machine-3k.mp3", .loopStartsPaused = false,
                   .headOffset = kCutterMowOffset,
                   .pickOrder = PickOrder::LoopClickExtras, .backSound = nullptr},
                  cutter_, nullptr, cutterHit_);
  // Limits the mower itself; the clippings get their own limits in mowLawn through clippingsAt.
  mowerTool_.keepsTo(mowerKept);
  mowing_.bind(kLawnRub, {patches_.begin(), patches_.end()}, bars_.bar(GrassBar), &mowerTool_);
  mowerTool_.onPick([this] {
    if (gardeningSpray_) gardeningSpray_->setVisible(true);
    playOnce("machine_buttonk.mp3");
  });
  mowerTool_.onRelease([this] { if (gardeningSpray_) gardeningSpray_->setVisible(false); });

  bindSpray();
  brushTool_.bind({.waits = BrushWaits, .home = kToolCorner, .loop = "ointment_rubbingk.mp3",
                   .pickOrder = PickOrder::ExtrasLoopClick},
                  brush_);
  brushRub_.bind(kBrushRub, {foam_.begin(), foam_.end()}, bars_.bar(BrushBar), &brushTool_);
  // One entry for each foam spot, all the same dust node. Contact is therefore tested against the
  // dust, and a touch there counts for all the spots at once, wherever each lies.
  brushRub_.meetThrough(std::vector<engine::Node*>(kFoamSpots, dust_));
  // Each spot the brush fades takes one off the dust; a spot gone at the floor takes the dust away.
  brushRub_.stepsBeside(dust_, -1, kGone);

  screwdriverTool_.bind({.waits = ScrewdriverWaits, .home = kScrewdriverHome,
                         .headOffset = kScrewdriverOffset},
                        screwdriver_[0], nullptr, screwdriverHit_);
  screwdriverTool_.carriesAlong(screwdriver_[1]);  // its turn picture, home with it
  // With onePatch a move takes at most one screw, even if the tip box covers two.
  screwsDriven_.bind({.onePatch = true}, {damagedScrews_.begin(), damagedScrews_.end()}, nullptr,
                     &screwdriverTool_);
  // The welder shows its pointer and spark, clicks, then starts its loop; the bucket clicks first.
  welderTool_.bind({.waits = WelderWaits, .home = kWelderHome, .loop = "Electrick.mp3",
                    .headOffset = kWelderOffset, .pickOrder = PickOrder::ExtrasClickLoop},
                   welder_, nullptr, welderHit_);
  welderTool_.carriesBeside(weldSpark_, kSparkOffset);
  welding_.bind(kWeldRub, {weldSpot_}, bars_.bar(WeldBar), &welderTool_);
  welderTool_.onPick([this] {
    weldPointer_->setVisible(true);
    if (weldSpark_) weldSpark_->setVisible(true);
  });
  // The spark is hidden before its half-second trip home so the trip is not seen. The glow has to
  // be put out here because weldHandle changes it only on a move that meets the joint.
  welderTool_.onRelease([this] {
    weldPointer_->setVisible(false);
    if (weldSpark_) weldSpark_->runAction(sequence(hide(), moveTo(0.5f, kSparkHome)));
    if (weldGlow_) weldGlow_->setVisible(false);
  });
  bucketTool_.bind({.waits = BucketWaits, .home = kBucket2Home, .loop = "rubbing_creamk.mp3",
                    .headOffset = kBucketOffset},
                   buckets_[1], nullptr, bucketHit_);
  grimeRub_.bind(kGrimeRub, {grime_}, bars_.bar(GrimeBar), &bucketTool_);
  oilCanTool_.bind({.waits = OilCanWaits, .home = kOilCanHome}, oilCan_);
  oilCanTool_.arrivesAt({oilSpot_}, [this](int) { pourOil(); });
}

void Play_View::scheduleOpening() {
  // The litter's cues and the hint wait one second, the time the shadows need to slide in.
  trash_.cueWaiting(*this, 1.0f);
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: effects

// The screws' sparkle (once all are in, in every run from then on), the litter's praise, then the
// step's row. The finish burst is kept apart from the step sparkles.
void Play_View::runEffects() {
  // Starts true and survives only if every mark is kScrewsClosed. Screws that are driven but not
  // yet closed, with mark 1, do not bring the sparkle.
  bool screwsClosed = true;
  for (int mark : screwMarks_) screwsClosed = screwsClosed && mark == kScrewsClosed;
  if (screwsClosed) {
    addSparkle(kSparkle, kScrewsSparkleAt);
    playOnce(kParticleSound);
    praiseAfter(0.25f);
  }
  if (trash_.anyIn(DragGroup::Placed)) praiseAfter(0.25f);
  playStepRows(&burst_);
}

// Takes all items back from kHeldTrashZ to z 0, so it need not know which one was held.
// returnTrash passes it on as the callback; the float is unused.
void Play_View::TrashZorder_Decrease(float) {
  for (size_t k = 0; k < trash_.size(); ++k) trash_[k].node->storeLocalZOrder(0);
}

// =============================================================================================
// Litter (step 0)

void Play_View::pickTrash(Vec2 p) { trash_.pick(*this, p, kHeldTrashZ); }

// Either lid takes any item; the item jumps into its own bin, which wobbles.
void Play_View::carryTrash(Vec2 p) {
  engine::Node* lids[] = {bin2_.front(), bin1_.front()};
  trash_.followToAny(p, lids, [this](size_t k, size_t) {
    // The item's index picks the bin, not the lid it touched: the first kItemsOfBin2 items go to
    // bin 2 and the rest to bin 1.
    const bool ofBin2 = k < size_t(kItemsOfBin2);
    (ofBin2 ? bin2_ : bin1_).swallow(*this, trash_[k].node, ofBin2 ? kBin2Jump : kBin1Jump);
    // Cues count from 1 and items from 0, so item 0 stops cue 1.
    stopIndicationCue(*this, int(k + 1));
  });
}

void Play_View::closeTrashWhenAllIn(Vec2) {
  if (!trash_.closeIfAllPlaced()) return;
  // A relative move, so one action suits all the pieces: bin 2 goes from x 92.84 to -907.16 and
  // bin 1 from 269.52 to -730.48.
  const auto leave = easeBackIn(moveBy(1.0f, {-1000.0f, 0.0f}));
  // The delays form a chain: bins and litter leave from 1.0 to 2.0 s, the racket comes in from 2.0
  // to 3.0 s, and the hint follows at 3.0 s.
  endStage({.next = RacketWaits,
            .out = {{{bin2_.back(), bin2_.front(), bin1_.back(), bin1_.front(), shadow1_, shadow2_},
                     leave, 1.0f},
                    {common::itemsOf(trash_), leave, 1.0f}},
            .in = {{{racket_}, easeBackOut(moveTo(1.0f, kRacketHome)), 2.0f}},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

void Play_View::returnTrash(Vec2) {
  trash_.sendHome(*this, ENGINE_SEL(Play_View::TrashZorder_Decrease));
}

// =============================================================================================
// Flies and lawn (steps 1 .. 8)

// A fly under the racket's head puffs away and parks, once; its flight goes on, hidden.
void Play_View::swatFlies(Vec2) {
  swatted_.takeEach([this](size_t fly) {
    if (flySmoke_) flySmoke_->runAction(sequence(show(), delay(0.5f), hide()));
    if (flyHitSparkle_) flyHitSparkle_->runAction(sequence(show(), delay(1.0f), hide()));
    // Hiding is what keeps the fly out of sight, because its flight still runs and goes on moving
    // it after the jump to kFlyGone.
    flies_[fly]->setVisible(false);
    flies_[fly]->setPosition(kFlyGone);
    playOnce("Electrick.mp3");
    praiseAfter(0.25f);
  });
}

// The move that swats the last fly ends the flies.
void Play_View::finishFliesWhenAllGone(Vec2) {
  if (!swatted_.allTaken()) return;
  // The racket waits 1.0 s, goes home in 0.5 s and leaves in 1.0 s, so it is gone at 2.5 s. The
  // cutter starts then, arrives at 3.5 s, and the hint comes at that moment.
  endStage({.next = CutterWaits,
            .out = {{flies_, sequence(hide(), moveTo(0.01f, kFlyGone), show()), 0.0f, true},
                    {{racket_}, delayed(1.0f, moveTo(0.5f, kRacketHome), moveBy(1.0f, kOut)), 0.0f,
                     true}},
            .in = {{{cutter_}, moveTo(1.0f, kCutterHome), 2.5f, true}},
            .effectAfter = 1.0f,
            .hintAfter = 3.5f});
}

void Play_View::dropCutterOnLawn() {
  // The mower cannot be picked up while the lawn opens, since mowerTool_ waits for MotorOff, and
  // that step begins at 2.1 s.
  endStage({.next = LawnOpening,
            .own = [this] { bars_.frameIn(1.0f); },
            .sounds = {kToolCome},
            .in = {{{lawnPopUp_}, scaleTo(1.0f, 1.0f)}, {{cutter_}, moveTo(1.0f, kCutterHome)}},
            .later = {{ENGINE_SEL(SchoolFrame::ToolCome_Sound), 0.1f}},
            .hintAfter = 2.0f,
            .thenStep = MotorOff,
            .thenAfter = 2.1f});
}

void Play_View::mowLawn(Vec2 p) {
  if (gardeningSpray_) gardeningSpray_->setPosition(clippingsAt(p));
  // Rubbing comes before takeWiped, so a patch cut by this move is cleared away in the same move.
  mowing_.rub();
  mowing_.takeWiped();
}

void Play_View::finishLawnWhenBarFull(Vec2) {
  // False until the bar reaches its mark. Latching then sets the bar to 97, below the 98 that
  // kLawnRub asks for.
  if (!mowing_.latchFull()) return;
  // The bar can be full while some patches still have grass, so the remaining ones are emptied,
  // stopped and parked as well.
  for (engine::ProgressTimer* patch : patches_) {
    if (!patch) continue;
    patch->setPercentage(0.0f);
    patch->stopAllActions();
    patch->setPosition(kPatchParked);
  }
  // The cutter leaves at once, the lawn closes from 2.0 s, the hint on the ride comes at 2.1 s and
  // the tap is accepted from 2.2 s.
  endStage({.next = LawnDone,
            .hide = {gardeningSpray_, longGrass_},
            .tool = &mowerTool_,
            .out = {{{cutter_}, homeAndOut(kCutterHome), 0.0f, true},
                    {{lawnPopUp_}, scaleTo(1.0f, 0.0f), 2.0f}},
            .own = [this] { areaBurstAfter(*this, "GrassCleaningParticle_Method", 0.5f); },
            .bars = {&bars_, BarFrame::Out, 0.0f, GrassBar},
            .effectAfter = 2.0f,
            .hintAfter = 2.1f,
            .thenStep = RideWaits,
            .thenAfter = 2.2f});
}

// =============================================================================================
// Ride: foam and brush (steps 9 .. 13)

void Play_View::tapRide(Vec2 p) {
  // A tap beside the ride changes nothing, and RideWaits goes on.
  if (!hits(damagedRide_, p)) return;
  // The close-up opens during the first second, the bottle slides in during the next, and the hint
  // comes when it has arrived.
  endStage({.next = SprayWaits,
            .own = [this] { bars_.frameIn(1.0f); },
            .sounds = {kWoodClick, kToolCome},
            .in = {{{ridePopUp_}, scaleTo(1.0f, 1.0f)},
                   {{sprayFrames_[0]}, easeBackOut(moveTo(1.0f, kToolCorner)), 1.0f}},
            .hintAfter = 2.0f});
}

void Play_View::sprayFoam(Vec2) { foamRub_.rub(); }

void Play_View::finishSprayWhenBarFull(Vec2) {
  if (!foamRub_.latchFull()) return;
  // Whatever opacity each spot has reached, all are set to 255, so the brush starts from an even
  // foam. The bottle's way out begins with show() because the blink may have left it hidden. The
  // bars use OutAndBack since the brush needs one next.
  endStage({.next = BrushWaits,
            .marks = {{foam_, kFoamFull}},
            .tool = &sprayTool_,
            .headAway = sprayHit_,
            .out = {{{sprayFrames_[0]}, sequence(show(), homeAndOut(kToolCorner)), 0.0f, true},
                    {{sprayFrames_[1]}, hideHomeAndOut(kToolCorner), 0.0f, true},
                    {{sprayMist_}, sequence(hide(), moveTo(1.0f, kMistHome)), 0.0f, true}},
            .in = {{{brush_}, easeBackOut(moveTo(1.0f, kToolCorner)), 2.0f}},
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, SprayBar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

void Play_View::brushRide(Vec2) {
  // The empty callback adds nothing per spot; the fading, the dust and the bar are handled by the
  // stage as bindTools set it up.
  brushRub_.rubEach([](const common::RubStage::PatchRub&) {});
}

void Play_View::finishBrushWhenBarFull(Vec2) {
  if (!brushRub_.latchFull()) return;
  // The bar fills at 99, when traces may remain, so foam and dust are set to 0 here. The bars go
  // Out and stay out, as the screws use none; tapHandle brings them in again for the weld.
  endStage({.next = ScrewdriverWaits,
            .marks = {{common::nodes(foam_, dust_), kGone}},
            .tool = &brushTool_,
            .out = {{{brush_}, homeAndOut(kToolCorner)}},
            .in = {{{screwdriver_[0]}, moveTo(1.0f, kScrewdriverHome), 2.0f}},
            .shown = screwPointers_,
            .shownAfter = 2.0f,
            .bars = {&bars_, BarFrame::Out, 0.0f, BrushBar},
            .effectAfter = 0.75f,
            .hintAfter = 3.0f});
}

// =============================================================================================
// Ride: screws, weld, grime and oil (steps 14 .. 24)

// The first undone screw (in number order) under the tip box is driven; that ends the move.
void Play_View::driveScrew(Vec2) {
  // Ending the touch takes the driver from the finger, because the actions started by
  // driveScrewNumber now move it.
  if (screwsDriven_.takeEach([this](size_t k) { driveScrewNumber(k); }) > 0) endThisTouch();
}

// Screw k turned out and the new one in; the effect comes without hiding the hint hand.
void Play_View::driveScrewNumber(size_t k) {
  const Vec2 drive = kDrivePoint[k], lowered = drive - Vec2(0.0f, 10.0f);
  // A quarter second keeps both driver pictures in step. Both arrive at 0.5 s; the first is hidden
  // from 0.75 to 1.0 s and from 1.25 to 1.5 s, exactly when the second shows. The damaged screw
  // starts flipping at 0.75 s and vanishes at 1.5 s, when the new one appears. A change to q must
  // be carried into those fixed delays.
  const float q = 0.25f;
  // The mark is written when the turn starts, not when it ends. The finish test can thus pass
  // during ScrewTurning, which is why its touch row lists that step as well.
  common::StageEnd row{
      .next = ScrewTurning,
      .writes = {{&screwMarks_[k], kScrewDriven}},
      .hide = {screwPointers_[k]},
      .out = {{{screwdriver_[0]},
               sequence(moveTo(0.5f, drive), delay(q), hide(), delay(q), show(), delay(q), hide(),
                        delay(q), show(), moveTo(0.1f, lowered), delay(0.5f),
                        moveTo(0.5f, kScrewdriverHome))},
              {{screwdriver_[1]}, sequence(moveTo(0.5f, drive), delay(q), show(), delay(q), hide(),
                                           delay(q), show(), delay(q), hide())},
              {{damagedScrews_[k]}, sequence(flipX(true), delay(q), flipX(false), delay(q),
                                             flipX(true), delay(q), flipX(false), hide()),
               0.75f}},
      .in = {{{newScrews_[k]}, show(), 1.5f}},
      .laterSounds = {{"Screw_Sound", kScrewSound, 0.75f}},
      .later = {{ENGINE_SEL(FramedActivity::rendomsound), 1.8f},
                {ENGINE_SEL(SchoolFrame::Etc_Method), 1.0f}},
      // After the third screw the screws-done test waits for the next move of any touch.
      .thenStep = ScrewdriverWaits,
      .thenAfter = 2.0f};
  // Depends on the screw's number, not on the order of driving: screw 0 sounds at once and again
  // at 0.75 s, the others just at 0.75 s.
  if (k == 0) row.sounds = {kScrewSound};
  endStage(row);
}

void Play_View::finishScrewsWhenAllDriven(Vec2) {
  for (int mark : screwMarks_)
    if (mark != kScrewDriven) return;
  // Must happen once the loop has passed: with marks of 5, the next move returns in the loop and
  // cannot start this ending twice.
  screwMarks_.fill(kScrewsClosed);
  // No next step is named, so the step changes through thenStep at 4.0 s. The hint waits until 4.1
  // s because its row is keyed by HandleWaits.
  endStage({.out = {{screwdriver_, homeAndOut(kScrewdriverHome), 2.0f}},
            .effectAfter = 3.0f,
            .hintAfter = 4.1f,
            .thenStep = HandleWaits,
            .thenAfter = 4.0f});
}

void Play_View::tapHandle(Vec2 p) {
  if (!hits(brokenHandle_, p)) return;
  endStage({.next = WelderWaits,
            .hide = {brokenHandle_},
            .own =
                [this] {
                  // Shown in the same stage end that hides the broken handle, so the two are
                  // swapped and not seen side by side.
                  newHandle_->setVisible(true);
                  bars_.frameIn(0.0f);
                },
            .sounds = {common::kClickSound},
            .in = {{{welder_}, easeBackOut(moveTo(1.0f, kWelderHome))}},
            .effectAfter = 1.0f,
            .hintAfter = 3.1f});
}

// While the tip meets the joint the bar counts up to 99 and the glow shows; at 99 the glow goes.
void Play_View::weldHandle(Vec2) {
  const bool welded = welding_.rub() > 0;
  // Away from the joint the glow is left as it was; letting go of the welder or finishing the weld
  // hides it.
  if (weldGlow_ && meets(welderHit_, weldSpot_)) weldGlow_->setVisible(welded);
}

// The one playground bar left full: at 99 it is set to 100.
void Play_View::finishWeldWhenBarFull(Vec2) {
  if (!welding_.latchFull()) return;
  // Both buckets come in together from 2.0 to 3.0 s, and the hint follows at 3.0 s. The bars come
  // back because the grime stage fills one too.
  endStage({.next = BucketWaits,
            .hide = {weldPointer_, weldGlow_},
            .tool = &welderTool_,
            .out = {{{welder_}, homeAndOut(kWelderHome)},
                    {{weldSpark_}, hideHomeAndOut(kSparkHome)}},
            .in = {{{buckets_[0]}, moveTo(1.0f, kBucket1Home), 2.0f},
                   {{buckets_[1]}, moveTo(1.0f, kBucket2Home), 2.0f}},
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, WeldBar},
            .effectAfter = 0.75f,
            .hintAfter = 3.0f});
}

void Play_View::rubGrime(Vec2) {
  grimeRub_.rubEach([](const common::RubStage::PatchRub&) {});
}

void Play_View::finishGrimeWhenBarFull(Vec2) {
  if (!grimeRub_.latchFull()) return;
  // The held bucket goes at once, its companion at 1.0 s, and the oil can comes in from 2.0 s.
  // Grime still showing when the bar is full is set to 0.
  endStage({.next = OilCanWaits,
            .marks = {{{grime_}, kGone}},
            .tool = &bucketTool_,
            .out = {{{buckets_[1]}, homeAndOut(kBucket2Home)}, {{buckets_[0]}, moveBy(1.0f, kOut), 1.0f}},
            .in = {{{oilCan_}, easeBackOut(moveTo(1.0f, kOilCanHome)), 2.0f, true}},
            .bars = {&bars_, BarFrame::Out, 0.0f, GrimeBar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

// The oil can pours, the close-up closes and the playground shows the mended ride.
void Play_View::pourOil() {
  // The can reaches its pouring place at 0.5 s and stays until 3.5 s. The close-up shrinks from
  // 5.5 to 6.5 s, and the effects for Finished run at 7.0 s, once the playground is in view.
  common::StageEnd row{
      .next = Finished,
      .hide = {damagedRide_},
      .out = {{{oilCan_}, sequence(moveTo(0.5f, kPouringAt), delay(3.0f), homeAndOut(kOilCanHome)),
               0.0f, true},
              {{ridePopUp_}, scaleTo(1.0f, 0.0f), 5.5f}},
      .own =
          [this] {
            // The spot is moved far off the screen, out of the can's way. The rides are swapped at
            // the start, while the close-up is still open.
            oilSpot_->setPosition(2000.0f, 2000.0f);
            repairedRide_->setVisible(true);
          },
      .laterSounds = {{"Drop_Sound", "dropk.mp3", 1.0f, 1.0f, 2}},
      .later = {{ENGINE_SEL(FramedActivity::rendomsound), 3.5f},
                {ENGINE_SEL(SchoolFrame::Etc_Method), 7.0f}}};  // the hint hand as it is
  // The drops start at 0.5, 1.5 and 2.5 s and fall 100 in one second each, so the last one ends at
  // 3.5 s, just as the can stops pouring.
  for (size_t k = 0; k < oilDrops_.size(); ++k)
    row.out.push_back({{oilDrops_[k]}, sequence(show(), moveBy(1.0f, {0.0f, -100.0f}), hide()),
                       0.5f + float(k)});
  endStage(row);
}
