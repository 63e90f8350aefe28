/*
 * Runs an activity in which fires are doused, litter is binned, stains are soaked and wiped, and
 * an electric box is repaired with wires, tape and a fuse. One step number drives it: kTouchRows
 * sends each touch to the handlers of the current step, in table order, so on a move the tool is
 * carried first, then the rub works, then the stage's end is tested. A finished stage calls
 * endStage, which sets the next step and times the motions, hint and effect. Where a pause is
 * needed, an in-between step without touch rows holds the play until thenStep opens the next one.
 */
#include "school/ScienceLab_View.h"

#include <string>

#include "school/SchoolScene.h"

namespace {

using S = ScienceLab_View;
using common::BarFrame;

// clang-format off
// ---- fire ----
constexpr Vec2 kFlameBelow{0.0f, -5.0f};
// The second and third fires have no smoke, so their entries in smokes_ stay null and code that
// uses a single smoke has to test it first.
constexpr bool kHasSmoke[S::kFires] = {true, false, false, true, true, true, true};
// A tool starts off the left edge at the height of its home, so it slides in level. Here the start
// is minus the home's x and 500 more: 47.77 gives -547.77.
constexpr Vec2 kExtinguisherStart{-547.774467f, 128.400177f};
constexpr Vec2 kExtinguisherHome{47.774467f, 128.400177f};
constexpr Vec2 kJetHome{173.070312f, 198.000244f};  // where the jet and the spent hit sprites rest
constexpr Vec2 kJetOffset{130.0f, 70.0f};
// A fire at 21 or more loses 16 a touch; at 20 or less the next touch puts it out.
// The extinguisher's loop plays from the pick.
constexpr common::RubRow kFireRub{.bar = S::FireBar, .share = S::kFireShare, .floor = 20,
                                  .stepDown = 16, .wipedOnContact = true, .wipedOpacity = 0,
                                  .wakes = common::LoopWake::Never};

// ---- trash ----
constexpr Vec2 kTrashLanding{171.267471f, 100.800179f};
// Lies between the bin's back at 0 and its front at 6, so a held item passes over the lying ones
// but drops in behind the bin's front.
constexpr int kHeldTrashZ = 5;
constexpr int kSmallTrash = 5;  // item 6 stands at scale 0.8
constexpr common::BinRow kBin{.back = "dust_bin_back00k.png", .front = "dust_bin_up00k.png",
                              .start = {-410.873093f, 40.800144f},
                              .home = {110.873093f, 40.800144f}, .scale = 0.8f, .backZ = 0,
                              .frontZ = 6, .sparkleAt = {118.170631f, 199.111893f},
                              .dropSoundFirst = true};

// ---- stains ----
constexpr Vec2 kSprayStart{-568.506874f, 114.000214f};
constexpr Vec2 kSprayHome{68.506874f, 114.000214f};
constexpr Vec2 kWiperStart{-481.182968f, 216.000259f};
constexpr Vec2 kWiperHome{181.182968f, 216.000259f};
constexpr Vec2 kMistHome{118.084366f, 183.600235f};
constexpr Vec2 kMistOffset{40.0f, 65.0f};
constexpr Vec2 kHitSpriteStart{94.64772f, 166.800217f};
// Spray: a stain at 244 or less soaks by 1 (up to 245). Wiper: a stain at 11 or more fades by 2.
constexpr common::RubRow kSoakRub{.kind = common::RubKind::Deepen, .bar = S::StainBar,
                                  .share = S::kStainShare, .stepUp = 1, .ceiling = 245};
// The spray's stage leaves the stains at 255. From there 122 wipes of 2 bring one down to 11,
// which is still above the floor, and the next wipe takes it to 9.
constexpr common::RubRow kWipeRub{.bar = S::WiperBar, .share = S::kWiperShare, .floor = 10,
                                  .stepDown = 2, .wakes = common::LoopWake::EachPatch};
constexpr int kSoakedFull = 255;  // every stain once the spray's stage ends
constexpr int kFireOut = 0;       // a fire's opacity once the fires are out
// The stains begin faint so that the spray has room to deepen them: from 100 to the ceiling of 245
// is 145 steps of 1.
constexpr int kStainStart = 100;

// ---- electric box ----
constexpr Vec2 kCentre{512.0f, 384.0f};
constexpr Vec2 kFullWireAt[S::kWires] = {
    {473.239441f, 387.600342f}, {532.732422f, 385.200287f}, {505.690155f, 386.400299f}};
constexpr Vec2 kUpperHalfAt[S::kWires] = {
    {474.140808f, 542.400391f}, {520.112671f, 548.40033f}, {506.591553f, 517.200378f}};
constexpr Vec2 kLowerHalfAt[S::kWires] = {
    {457.014069f, 230.400208f}, {533.633789f, 225.60025f}, {510.197174f, 255.60025f}};
constexpr Vec2 kTapeStripAt[S::kWires] = {
    {448.901367f, 370.800293f}, {504.788727f, 350.400299f}, {557.070496f, 319.200287f}};
constexpr float kTapeStripTurn[S::kWires] = {0.0f, 10.0f, 5.0f};
constexpr Vec2 kUpperHandleAway{2222.0f, 4444.0f};
constexpr Vec2 kLowerHandleAway{-2222.0f, 4444.0f};
constexpr int kJoined = 250, kWired = 255;  // a wire's look once joined, and once wired
constexpr Vec2 kPanelStart{-589.239273f, 160.800201f};
constexpr Vec2 kPanelHome{89.239273f, 160.800201f};
constexpr Vec2 kTapeStart{-409.070267f, 111.600197f};
constexpr Vec2 kTapeHome{109.070267f, 111.600197f};
constexpr Vec2 kNewFuseStart{-417.182953f, 164.400192f};
constexpr Vec2 kNewFuseHome{117.182953f, 164.400192f};
constexpr Vec2 kOldFuseAt{762.591675f, 384.000336f};
// One tape pass per wire: the wire it binds (full wire 1, 3, 2), where the thumb stops, the step
// once it is done, the step it then opens and the delays of the setter and the next hint.
struct TapePass {
  int wire;
  Vec2 stop;
  // The thumb moves during `done`, a step without touch rows, so the tape cannot be picked again
  // before `next` opens.
  int done, next;
  // Kept 0.1 s longer than hintDelay, so the hint comes while the step is still `done`, the step
  // its row in kHints is filed under.
  float setterDelay;
  float hintDelay;
};
// The passes run from left to right on the screen: the full wires stand at x 473, 506 and 533 in
// the order 0, 2, 1. The last pass takes a second longer because the thumb also leaves the screen.
constexpr TapePass kTapePasses[S::kWires] = {
    {0, {413.74646f, 370.800293f}, S::FirstTapeDone, S::SecondTapeWaits, 2.1f, 2.0f},
    {2, {466.929535f, 345.600311f}, S::SecondTapeDone, S::ThirdTapeWaits, 2.1f, 2.0f},
    {1, {520.112671f, 314.400299f}, S::ThirdTapeDone, S::OldFuseWaits, 3.1f, 3.0f},
};

// ---- hints (GenRightPointer_Method) ----
using common::HintKind;
constexpr HintKind Drag = HintKind::Drag, Tap = HintKind::Tap;
constexpr Vec2 kTapeHintFrom{89.239273f, 195.60022f};
constexpr Vec2 kOldFuseHint{754.478943f, 570.000427f};
// Filed under the step that is current when the hint falls due, which is often the in-between step
// and not the waiting one. After the fires, for example, the hint comes at 3.0 s under FiresOut,
// and TrashWaits opens at 3.1 s.
const common::HintRow kHints[] = {
    {S::ExtinguisherWaits, Drag, {81.126587f, 300.000305f}, {263.211182f, 244.800232f}},
    {S::FiresOut, Drag, {267.718231f, 229.200272f}, {102.760406f, 342.000336f}},   // trash to bin
    {S::SprayWaits, Drag, {87.436447f, 261.60025f}, {341.633698f, 310.800262f}},
    {S::WiperWaits, Drag, {142.422394f, 255.60025f}, {348.845001f, 291.600281f}},
    {S::StainsDone, Tap, {190.197067f, 705.600525f}},                              // the box
    {S::BoxOpening, Tap, {492.169006f, 457.200348f}},                              // its cover
    {S::CoverLeaving, Tap, {221.746353f, 505.200348f}},                            // On button
    {S::WiresWait, Drag, {429.971802f, 568.800415f}, {404.732361f, 342.000336f}},  // wire 1
    {S::TapeWaits, Drag, kTapeHintFrom, {435.380249f, 448.800323f}},
    {S::FirstTapeDone, Drag, kTapeHintFrom, {497.577454f, 430.800354f}},
    {S::SecondTapeDone, Drag, kTapeHintFrom, {548.056396f, 392.400299f}},
    {S::ThirdTapeDone, Tap, kOldFuseHint},
    {S::OldFuseLoosened, Tap, kOldFuseHint},
    {S::NewFuseWaits, Drag, {108.168854f, 310.800262f}, {749.971863f, 566.400391f}},
};

// ---- effects (Etc_Method) ----
constexpr Vec2 kWiresSparkleAt{510.197174f, 387.600342f};
// Also filed by the step current when effectAfter runs out. A stage end that changes its delays
// must keep the effect ahead of thenStep, or the row for its step is no longer the one in force.
const common::EffectRow kEffects[] = {
    {.step = S::FiresOut, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = S::SprayWaits, .particle = kSparkle, .at = {500.281677f, 152.400177f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = S::WiperWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = S::StainsDone, .particle = kSparkle, .at = {575.970032f, 162.133698f},
     .sounds = {kClap, kParticleSound}, .toolBack = 1.0f},
    {.step = S::TapeWaits, .particle = kSparkle, .at = kWiresSparkleAt,
     .sounds = {kClap, kParticleSound}, .toolCome = 1.0f},
    {.step = S::NewFuseWaits, .toolBack = 1.0f, .toolCome = 1.0f},
    {.step = S::Repaired, .particle = kSparkle, .at = kWiresSparkleAt,
     .sounds = {kParticleSound}, .toolBack = 1.0f},
};
// clang-format on

// The old fuse's wiggle: 10 left, 20 right, 20 left, 10 right, a quarter second each.
engine::ActionPtr wiggle() {
  // The four moves add up to zero, so the fuse ends where it began and the second tap's wiggle
  // starts from the same place as the first.
  return sequence(moveBy(0.25f, {-10, 0}), moveBy(0.25f, {20, 0}), moveBy(0.25f, {-20, 0}),
                  moveBy(0.25f, {10, 0}));
}

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const ScienceLab_View::TouchRow ScienceLab_View::kTouchRows[] = {
    on(kAnyStep, Began, &S::touchTopBar),
    toolPick(&S::extinguisherTool_),
    on(TrashWaits, Began, &S::pickTrash),
    toolPick(&S::sprayTool_),
    toolPick(&S::wiperTool_),
    on(BoxWaits, Began, &S::tapElectricBox),
    on(CoverWaits, Began, &S::tapBoxCover),
    on(SwitchWaits, Began, &S::tapOnButton),
    on(WiresWait, Began, &S::pickWireEnd),
    toolPick(&S::tapeTool_),
    on(OldFuseWaits, Began, &S::tapOldFuse),
    on(OldFuseWaitsAgain, Began, &S::tapOldFuseAgain),
    toolPick(&S::newFuseTool_),

    toolCarry(&S::extinguisherTool_),
    on(ExtinguisherHeld, Moved, &S::sprayFires),
    on(ExtinguisherHeld, Moved, &S::putOutReachedFires),
    on(ExtinguisherHeld, Moved, &S::finishFiresWhenBarFull),
    on(TrashWaits, Moved, &S::carryTrash),
    on(TrashWaits, Moved, &S::closeTrashWhenAllIn),
    toolCarry(&S::sprayTool_),
    on(SprayHeld, Moved, &S::sprayStains),
    on(SprayHeld, Moved, &S::finishSprayWhenBarFull),
    toolCarry(&S::wiperTool_),
    on(WiperHeld, Moved, &S::wipeStains),
    on(WiperHeld, Moved, &S::sparkleWipedStains),
    on(WiperHeld, Moved, &S::finishWiperWhenBarFull),
    on(WiresWait, Moved, &S::carryWireEnd),
    on(WiresWait, Moved, &S::finishWiringWhenAllJoined),
    toolCarry(&S::tapeTool_),
    toolCarry(&S::newFuseTool_),

    toolRelease(&S::extinguisherTool_),
    on(TrashWaits, Ended, &S::returnTrash),
    toolRelease(&S::sprayTool_),
    toolRelease(&S::wiperTool_),
    on(WiresWait, Ended, &S::dropWireEnd),
    toolRelease(&S::tapeTool_),
    toolRelease(&S::newFuseTool_),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* ScienceLab_View::createScene() {
  return common::makeActivityScene<ScienceLab_View>();
}

// The order matters: beginSchool fills frame_, which the top bar reads; the nodes and bars come
// next; openScene is last because bindTools takes pointers to the fires, stains, tools and bars
// built before it.
bool ScienceLab_View::init() {
  if (!Layer::init()) return false;
  // The group in praising is handed over by address and is still empty here; buildTrash fills it
  // afterwards.
  beginSchool({.frame = common::frames::kSchoolLate,
               .nextLevel = 3,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .praising = {&trash_},
               .preloads = kCheerPreload,
               .tag = kTag});

  addSprite(this, "science_leboletry_bgk.png", kCentre);
  topBar_.buildHomeAndMore(this, frame_.topBar);
  placeIconAdCorner();
  topBar_.buildNext(this, frame_.topBar);
  buildStainsAndTools();
  buildTrash();
  buildFires();
  buildExtinguisher();
  buildElectricBox();
  // Three bars, for the fire, the spray and the wiper. They have to exist before openScene, since
  // bindTools asks for each of them by number.
  bars_.build(this, 3, kLateBars);
  bars_.frameIn();
  // The handles belong to the scene and not to the pop-up, so they do not scale with it; they lie
  // over the wire ends once the pop-up stands at full size.
  buildWireHandles();
  openScene(kLateHintHand);
  return true;
}

void ScienceLab_View::buildStainsAndTools() {
  for (size_t k = 0; k < kStains; ++k) {
    stains_[k] = addSprite(this, numbered("liqet_%dk.png", int(k + 1)), kStainAt[k]);
    stains_[k]->setOpacity(kStainStart);
    // Made hidden but already turning. closeTrashWhenAllIn shows the rings when the spray's turn
    // comes, and each goes again once its stain is soaked.
    rings_[k] = addSprite(this, "round1k.png", kStainAt[k], 0, {0.5f, 0.5f}, false);
    rings_[k]->runAction(repeatForever(rotateBy(5.0f, 360.0f)));
  }
  sprayBottle_ = addSprite(this, "sprayk.png", kSprayStart, 0, {0.1f, 0.5f});
  wiper_ = addSprite(this, "viperk.png", kWiperStart, 0, {0.7f, 0.6f});
  sprayMist_ = hiddenParticle(this, "OrangeSprayk.plist", kMistHome, 0);
}

void ScienceLab_View::buildTrash() {
  // The back goes in before the items because both stand at z 0, where the order of adding decides
  // what is in front.
  bin_.buildBack(this, kBin);
  for (int k = 0; k < kTrashCount; ++k) {
    engine::Sprite* item = addSprite(this, numbered("dustbin_obj_%dk.png", k + 1), kTrashHome[k],
                                     0, {1.0f, 0.5f});
    // This item rests at 0.8, so the pulse cues set elsewhere for it must swing around 0.8 and not
    // around 1.0.
    if (k == kSmallTrash) item->setScale(0.8f);
    // The group's index k is the item's number less one; the cues use k + 1, both when they start
    // and when they stop.
    trash_.add(item, kTrashHome[k]);
  }
  bin_.buildFront(this);
}

// The fires are visible hit sprites whose opacity is their strength; the flames and smokes are
// only their picture.
void ScienceLab_View::buildFires() {
  for (size_t k = 0; k < kFires; ++k) {
    fires_[k] = addSprite(this, "Gen_efaultk.png", kFireAt[k], 0, 0.5f);
    fires_[k]->setOpacity(255);
  }
  // Separate loops keep the layers apart at the shared z 0: the flames are added after all the
  // fires, and the smokes after all the flames.
  for (size_t k = 0; k < kFires; ++k)
    flames_[k] = common::spawnParticle(this, "FireFinalk.plist", kFireAt[k] + kFlameBelow, 1.0f, 0);
  for (size_t k = 0; k < kFires; ++k)
    if (kHasSmoke[k]) smokes_[k] = hiddenParticle(this, "Olvayeluk.plist", kFireAt[k] + kFlameBelow, 0);
}

void ScienceLab_View::buildExtinguisher() {
  extinguisher_ = addSprite(this, "fire_bottlek.png", kExtinguisherStart, 0, {0.1f, 0.5f});
  // The only tool that comes in without waiting for a stage to end; it takes 1 s, the same delay
  // scheduleOpening gives the first hint.
  extinguisher_->runAction(easeBackOut(moveTo(1.0f, kExtinguisherHome)));
  extinguisherSpray_ = hiddenParticle(this, "Fire_Extinguisherk.plist", kJetHome, 0);
}

void ScienceLab_View::buildElectricBox() {
  electricBox_ = addSprite(this, "bg_boxk.png", {210.929459f, 620.400391f});
  // Made at scale 0, so the close-up is out of sight until tapElectricBox grows it to 1;
  // placeNewFuse shrinks it to 0 again.
  boxPopUp_ = engine::Layer::create();
  boxPopUp_->setScale(0.0f);
  addChild(boxPopUp_, 10);
  addSprite(boxPopUp_, "popup_bgk.png", kCentre);
  addSprite(boxPopUp_, "box_downk.png", kCentre);
  onButton_ = addSprite(boxPopUp_, "On_buttonk.png", {226.253433f, 386.400299f});
  offButton_ =
      addSprite(boxPopUp_, "Off_buttonk.png", {225.352005f, 316.800262f}, 0, {0.5f, 0.5f}, false);
  oldFuse_ = addSprite(boxPopUp_, "fuse_yousk.png", kOldFuseAt);
  for (size_t k = 0; k < kWires; ++k) {
    const int n = int(k + 1);
    fullWires_[k] = addSprite(boxPopUp_, numbered("full_green_vier0%dk.png", n), kFullWireAt[k]);
    // Opacity 0 means not joined. The wire goes to 250 when its two ends meet and to 255 when all
    // are joined.
    fullWires_[k]->setOpacity(0);
    upperHalves_[k] = addSprite(boxPopUp_, numbered("cut_green_vier%dk.png", n), kUpperHalfAt[k]);
    // Both halves use the same picture. A half turn together with a horizontal flip mirrors it top
    // to bottom, so the upper half points down at the lower one.
    upperHalves_[k]->setRotation(180.0f);
    upperHalves_[k]->setFlippedX(true);
    lowerHalves_[k] = addSprite(boxPopUp_, numbered("cut_green_vier%dk.png", n), kLowerHalfAt[k]);
  }
  for (size_t k = 0; k < kWires; ++k) {
    // Stored by tape pass and not by wire: the strips stand at x 449, 505 and 557, from left to
    // right like the passes.
    tapeStrips_[k] =
        addSprite(boxPopUp_, "sellotape_yousk.png", kTapeStripAt[k], 0, {0.5f, 0.5f}, false);
    tapeStrips_[k]->setRotation(kTapeStripTurn[k]);
  }
  // Added last in the pop-up, so it covers the wires, the switch and the old fuse until it is
  // tapped away.
  boxCover_ = addSprite(boxPopUp_, "box_upk.png", kCentre);
  // The panel shares z 10 with the pop-up but is added later, so it lies over it; the tape and the
  // new fuse at 15 lie over the panel.
  toolPanel_ = addSprite(this, "panel00k.png", kPanelStart, 10);
  tapeThumb_ = addSprite(this, "sellotape_thumbk.png", kTapeStart, 15);
  // Stands slightly enlarged at 1.05 while it waits and is carried; placeNewFuse shrinks it to
  // 1.0, the old fuse's size, as it settles in the slot.
  newFuse_ = addSprite(this, "fuse_yousk.png", kNewFuseStart, 15, 1.05f);
}

void ScienceLab_View::buildWireHandles() {
  // All the upper handles go in before the lower ones. The wire code relies on this: handle k and
  // handle k + kWires are the two ends of wire k.
  for (Vec2 at : kUpperHandleAt) handles_.add(common::addHitSprite(this, at, 0.5f, 0.5f, 0), at);
  for (Vec2 at : kLowerHandleAt) handles_.add(common::addHitSprite(this, at, 0.5f, 0.5f, 0), at);
}

// Called by openScene just before bindTools, which passes these sprites on as tool heads and, for
// fuseSlot_, as the place where the new fuse arrives.
void ScienceLab_View::buildHitSprites() {
  nozzleHit_ = common::addHitSprite(this, kHitSpriteStart, 5.0f, 1.0f, 0);
  fuseSlot_ = common::addHitSprite(this, {764.394409f, 385.200287f}, 1.0f, 1.0f, 0);
  sprayHit_ = common::addHitSprite(this, kHitSpriteStart, 2.0f, 1.0f, 0);
  wiperHit_ = common::addHitSprite(this, kHitSpriteStart, 0.5f, 0.5f, 0);
  tapeHit_ = common::addHitSprite(this, kHitSpriteStart, 0.5f, 0.5f, 0);
}

void ScienceLab_View::bindTools() {
  // The extinguisher's jet starts at the pick with no click, and a release is silent.
  extinguisherTool_.bind({.waits = ExtinguisherWaits, .home = kExtinguisherHome,
                          .pickClicks = false,
                          .loop = "fire_Extinguisher_sprayk.mp3", .loopStartsPaused = false,
                          .headOffset = kNozzleOffset, .backSound = nullptr},
                         extinguisher_, nullptr, nozzleHit_);
  extinguisherTool_.carriesBeside(extinguisherSpray_, kJetOffset);
  // The jet may be null if its particle list could not be read, so both callbacks test it and the
  // extinguisher still works without its picture.
  extinguisherTool_.onPick([this] {
    if (extinguisherSpray_) extinguisherSpray_->setVisible(true);
  });
  extinguisherTool_.onRelease([this] {
    // Hidden before it moves, so the jet is not seen sliding back to its rest.
    if (extinguisherSpray_) extinguisherSpray_->runAction(sequence(hide(), moveTo(0.5f, kJetHome)));
  });
  // The rub is given the fires, the bar and the tool here, which is why sprayFires can call rub()
  // without passing on the touch point.
  dousing_.bind(kFireRub, {fires_.begin(), fires_.end()}, bars_.bar(FireBar), &extinguisherTool_);

  sprayTool_.bind({.waits = SprayWaits, .home = kSprayHome, .loop = "cleaningSprayk.mp3",
                   .loopStartsPaused = false, .headOffset = kSprayOffset,
                   .pickOrder = PickOrder::ExtrasLoopClick},
                  sprayBottle_, nullptr, sprayHit_);
  sprayTool_.carriesBeside(sprayMist_, kMistOffset);
  sprayTool_.onPick([this] { common::blinkForever(sprayMist_); });
  // Undoes the endless blink begun at the pick and sends the mist to its rest; the two callbacks
  // have to stay a pair.
  sprayTool_.onRelease([this] { common::stopBlinking(sprayMist_, kMistHome); });
  soaking_.bind(kSoakRub, {stains_.begin(), stains_.end()}, bars_.bar(StainBar), &sprayTool_);
  // The callback can come for a stain that is not yet done, so spent(k) is asked first; the ring
  // stays as long as the stain still needs spray.
  soaking_.onGiveWay([this](size_t k) {  // a stain soaked through loses its ring
    if (soaking_.spent(k)) rings_[k]->setVisible(false);
  });

  wiperTool_.bind({.waits = WiperWaits, .home = kWiperHome, .loop = "ointment_rubbingk.mp3",
                   .headOffset = kWiperOffset, .pickOrder = PickOrder::ExtrasLoopClick},
                  wiper_, nullptr, wiperHit_);
  wiping_.bind(kWipeRub, {stains_.begin(), stains_.end()}, bars_.bar(WiperBar), &wiperTool_);

  // One tool serves all the tape passes: its waiting step moves on by the stride from pass to
  // pass, so the tape steps must stay evenly spaced in the step enum.
  tapeTool_.bind({.waits = TapeWaits, .stride = SecondTapeWaits - TapeWaits, .count = kWires,
                  .home = kTapeHome, .headOffset = kTapeOffset, .headArrives = true},
                 tapeThumb_, nullptr, tapeHit_);
  // This order must match the rows of kTapePasses, because tapeWire receives only the number of
  // the pass and not the wire that was reached.
  tapeTool_.arrivesAt({fullWires_[0], fullWires_[2], fullWires_[1]},
                      [this](int pass) { tapeWire(pass); });
  // Bound without a hit sprite, so the fuse itself is what has to reach fuseSlot_.
  newFuseTool_.bind({.waits = NewFuseWaits, .home = kNewFuseHome}, newFuse_);
  newFuseTool_.arrivesAt({fuseSlot_}, [this](int) { placeNewFuse(); });
}

void ScienceLab_View::scheduleOpening() {
  // The fire's sound runs from the opening until finishFiresWhenBarFull hands the loop to
  // endStage.
  fireLoop_.start("p6_firek.mp3", false);
  toolComeAfter(0.1f);
  hintAfter(1.0f);
}

// =============================================================================================
// Scheduled members

void ScienceLab_View::TrashZorder_Decrease(float) {
  // Lowers the whole group, not just the item let go. returnTrash runs it half a second late, so
  // the returning item stays above the others on its way.
  for (size_t k = 0; k < trash_.size(); ++k) trash_[k].node->storeLocalZOrder(0);
}

void ScienceLab_View::ViewEnd_Particle(float) {
  // Scheduled by placeNewFuse for the moment the close-up has shrunk away, so the burst plays over
  // the open scene.
  addSparkle("View_Endk.plist", kBurstAt);
  playOnce({kParticleSound, "cheerk.mp3"});
}

// =============================================================================================
// Fire (steps 0 .. 2)

void ScienceLab_View::sprayFires(Vec2) { dousing_.rub(); }

// A fire met at 20 or less goes out once: its flame goes, its smoke rises, and a quick praise.
void ScienceLab_View::putOutReachedFires(Vec2) {
  // Relies on sprayFires having run earlier in the same move, as the touch table orders it;
  // otherwise a fire would go out one move late.
  for (size_t k : dousing_.takeWiped()) {
    if (flames_[k]) flames_[k]->setVisible(false);
    if (smokes_[k]) smokes_[k]->setVisible(true);
    praiseAfter(0.01f);
  }
}

// The bar can fill before every fire is out: what burns then goes with the rest. Every sound
// stops with the fire (the banner squeeze brings the music back within a second).
void ScienceLab_View::finishFiresWhenBarFull(Vec2) {
  // Tested on every move while the extinguisher is held; until the bar is full nothing below
  // happens.
  if (!dousing_.latchFull()) return;
  // The step goes to FiresOut at once, and no touch row names that step, so the trash cannot be
  // picked while the extinguisher leaves and the bin rises. TrashWaits opens at 3.1 s, just after
  // the hint.
  endStage({.next = FiresOut,
            .marks = {{fires_, kFireOut}},
            .hide = flames_,
            .loop = &fireLoop_,
            .out = {{smokes_, hide(), 1.5f},
                    {{extinguisher_}, sequence(moveTo(1.0f, kExtinguisherHome), moveBy(1.0f, kOut)),
                     0.0f, true},
                    {{extinguisherSpray_, nozzleHit_}, hideHomeAndOut(kJetHome, 1.0f)}},
            .own = [this] { clearFiresForTrash(); },
            .bars = {&bars_, BarFrame::Out, 0.0f, FireBar},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f,
            .thenStep = TrashWaits,
            .thenAfter = 3.1f});
}

// The fires parked, the trash's cues armed, every sound stopped and the bin risen.
void ScienceLab_View::clearFiresForTrash() {
  // A fire at opacity 0 is still a sprite in its place, so it is also moved away from where the
  // trash is played.
  for (engine::Sprite* fire : fires_) fire->setPosition(kParked);
  for (size_t k = 0; k < trash_.size(); ++k) {
    const bool small = int(k) == kSmallTrash;
    // The cues start at 3.0 s, about when TrashWaits opens. Item 5 pulses between 0.8 and 0.85,
    // the others between 1.0 and 1.05, so none changes its resting size.
    pulseCueAfter(*this, int(k + 1), trash_[k].node, 3.0f, small ? 0.85f : 1.05f, small ? 0.8f : 1.0f);
  }
  for (size_t k = 0; k < trash_.size(); ++k) startIndicationCue(*this, int(k + 1), trash_[k].home);
  // Also ends the extinguisher's loop, which has been playing since the pick.
  engine::AudioEngine::stopAll();
  bin_.rise(2.0f);
}

// =============================================================================================
// Trash (step 3)

void ScienceLab_View::pickTrash(Vec2 p) { trash_.pick(*this, p, kHeldTrashZ); }

void ScienceLab_View::carryTrash(Vec2 p) {
  trash_.follow(p, bin_.front(), [this](size_t k) {
    // Ends the pulse and any flight home first, so that they do not pull against the motion
    // swallow gives the item.
    trash_[k].node->stopAllActions();
    bin_.swallow(*this, trash_[k].node, kTrashLanding);
    // Takes the same number, k + 1, that clearFiresForTrash started the cue with.
    stopIndicationCue(*this, int(k + 1));
  });
}

// The sixth item in: the bin and the trash leave, the spray bottle and the stain bar come.
void ScienceLab_View::closeTrashWhenAllIn(Vec2) {
  if (!trash_.closeIfAllPlaced()) return;
  const auto out = easeBackIn(moveBy(1.0f, kOut));
  // The bin and trash leave from 1.0 to 2.0 s, the bottle comes in from 2.0 to 3.0 s, and the
  // rings and the hint appear as it arrives.
  endStage({.next = SprayWaits,
            .out = {{{bin_.back(), bin_.front()}, out, 1.0f}, {common::itemsOf(trash_), out, 1.0f}},
            .in = {{{sprayBottle_}, easeBackOut(moveTo(1.0f, kSprayHome)), 2.0f}},
            .shown = rings_,
            .shownAfter = 3.0f,
            .bars = {&bars_, BarFrame::In, 2.0f},
            .effectAfter = 1.0f,
            .hintAfter = 3.0f});
}

void ScienceLab_View::returnTrash(Vec2) {
  trash_.releaseHeld([this](size_t k) {
    common::returnTool(trash_[k].node, trash_[k].home);
    const bool small = int(k) == kSmallTrash;
    // Picking up and carrying disturb the pulse, so it is armed again after half a second, with
    // the item's own resting scale.
    pulseCueAfter(*this, int(k + 1), trash_[k].node, 0.5f, small ? 0.85f : 1.05f, small ? 0.8f : 1.0f);
    scheduleOnce(ENGINE_SEL(ScienceLab_View::TrashZorder_Decrease), 0.5f);
  });
}

// =============================================================================================
// Stains (steps 4 .. 8)

void ScienceLab_View::sprayStains(Vec2) { soaking_.rub(); }

void ScienceLab_View::finishSprayWhenBarFull(Vec2) {
  if (!soaking_.latchFull()) return;
  // All stains are set to 255, past the spray's ceiling of 245, so the wiper starts from equal
  // stains even if the bar filled before some were soaked. The bottle needs 1 s home and 1 s out,
  // and the wiper enters at 2.0 s.
  endStage({.next = WiperWaits,
            .marks = {{stains_, kSoakedFull}},
            .hide = rings_,
            .tool = &sprayTool_,
            .out = {{{sprayBottle_}, sequence(moveTo(1.0f, kSprayHome), moveBy(1.0f, kOut))},
                    {{sprayMist_}, hideHomeAndOut(kMistHome, 1.0f), 0.0f, true},
                    {{sprayHit_}, hideHomeAndOut(kJetHome, 1.0f)}},
            .in = {{{wiper_}, easeBackOut(moveTo(1.0f, kWiperHome)), 2.0f}},
            .bars = {&bars_, BarFrame::OutAndBack, 0.0f, StainBar},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f});
}

void ScienceLab_View::wipeStains(Vec2) { wiping_.rub(); }

// Comes after wipeStains in the touch table, so a stain wiped away by this move sparkles in the
// same move.
void ScienceLab_View::sparkleWipedStains(Vec2) { wiping_.sparkleWiped(*this, kSparkle, 0.4f); }

// The bar fills one wipe before the last stain would go: that stain stays, faint, unsparkled.
void ScienceLab_View::finishWiperWhenBarFull(Vec2) {
  if (!wiping_.latchFull()) return;
  // The mark is floor + 1 = 11, the lowest value the wiper would still act on. StainsDone has no
  // touch rows, so the box answers only from 2.1 s on.
  endStage({.next = StainsDone,
            .marks = {{stains_, kWipeRub.floor + 1}},
            .tool = &wiperTool_,
            .out = {{{wiper_}, sequence(moveTo(0.5f, kWiperHome), moveBy(1.0f, kOut))},
                    {{wiperHit_}, hideHomeAndOut(kJetHome, 0.5f)}},
            .bars = {&bars_, BarFrame::Out, 0.0f, WiperBar},
            .effectAfter = 1.0f,
            .hintAfter = 2.0f,
            .thenStep = BoxWaits,
            .thenAfter = 2.1f});
}

// =============================================================================================
// Electric box (steps 9 .. 29)

void ScienceLab_View::tapElectricBox(Vec2 p) {
  if (!hits(electricBox_, p)) return;
  // The pop-up takes 1 s to grow and CoverWaits opens at 1.1 s, so the cover cannot be tapped
  // while it is still growing.
  endStage(popUpOpens(BoxOpening, boxPopUp_, CoverWaits));
}

// The cover flies off to the right and waits back in its place, hidden, until the fuse is in.
void ScienceLab_View::tapBoxCover(Vec2 p) {
  if (!hits(boxCover_, p)) return;
  // The motion lasts 2 s but SwitchWaits opens at 1.1 s; the way back is hidden, so the switch can
  // be used meanwhile. The cover must be back in place because placeNewFuse only shows it and does
  // not move it.
  endStage({.next = CoverLeaving,
            .out = {{{boxCover_},
                     sequence(moveTo(1.0f, {2000.0f, 384.0f}), hide(), moveTo(1.0f, kCentre))}},
            .sounds = {common::kClickSound},
            .later = {{ENGINE_SEL(FramedActivity::rendomsound), 1.0f}},
            .hintAfter = 1.0f,
            .thenStep = SwitchWaits,
            .thenAfter = 1.1f});
}

void ScienceLab_View::tapOnButton(Vec2 p) {
  if (!hits(onButton_, p)) return;
  // No in-between step here: the wire ends can be picked at once, while the hint follows after 1
  // s.
  endStage({.next = WiresWait,
            .hide = {onButton_},
            .own = [this] { offButton_->setVisible(true); },
            .sounds = {"On_Switchk.mp3"},
            .hintAfter = 1.0f});
}

// Handles 0..2 are the upper ends, 3..5 the lower ones; pair k is handle k with handle k + 3.
void ScienceLab_View::pickWireEnd(Vec2 p) {
  handles_.pickAt(p, [this](size_t h) {
    // Both ends of a wire share one sound: handles 1 and 4 both give 1. Joining or dropping has to
    // stop the same index.
    electricSounds_[h % kWires].start("Electrick.mp3", false);
    acceptPick();
  });
}

void ScienceLab_View::carryWireEnd(Vec2 p) {
  // The partner is three places on, wrapping at six: handle 1 looks for 4, and handle 4 gives 7 %
  // 6 = 1. Either end can therefore be carried to the other.
  handles_.followToPartner(
      p, [](size_t h) { return (h + kWires) % (2 * kWires); },
      [this](size_t pair) {
        // `pair` is the number of the upper end, 0 to 2, so adding kWires gives the lower one. The
        // two go far off to opposite sides, where they can neither be picked nor meet again.
        handles_[pair].node->setPosition(kUpperHandleAway);
        handles_[pair + kWires].node->setPosition(kLowerHandleAway);
        // The whole wire replaces its two halves in the same move, so no gap shows between them.
        fullWires_[pair]->setOpacity(kJoined);
        lowerHalves_[pair]->setVisible(false);
        upperHalves_[pair]->setVisible(false);
        electricSounds_[pair].stop();
        praiseAfter(0.25f);
      });
}

void ScienceLab_View::finishWiringWhenAllJoined(Vec2) {
  if (!handles_.closeIfAllPlaced()) return;
  // The panel and the tape slide in from 1.0 to 2.0 s, and the hint comes as they arrive.
  endStage({.next = TapeWaits,
            .marks = {{fullWires_, kWired}},
            .in = {{{toolPanel_}, moveTo(1.0f, kPanelHome), 1.0f},
                   {{tapeThumb_}, moveTo(1.0f, kTapeHome), 1.0f}},
            .effectAfter = 0.5f,
            .hintAfter = 2.0f});
}

void ScienceLab_View::dropWireEnd(Vec2) {
  handles_.releaseHeld([this](size_t h) {
    // The handle alone flies home; the wire halves were never moved, so they need no reset.
    handles_[h].node->runAction(moveTo(0.5f, handles_[h].home));
    electricSounds_[h % kWires].stop();
  });
}

// Plays one tape pass, chosen by its number. The passes differ in their row of kTapePasses, and
// the last one also clears the tools away.
void ScienceLab_View::tapeWire(int pass) {
  const TapePass& row = kTapePasses[pass];
  const bool last = pass + 1 == kWires;
  // Half a second to the wire, one second drawn 10 to the left and half a second home: 2.0 s in
  // all, which the delays in kTapePasses are built on.
  engine::ActionPtr stopAndBack =
      sequence(moveTo(0.5f, row.stop), moveBy(1.0f, {-10, 0}), moveTo(0.5f, kTapeHome));
  // The strip appears at 1.5 s, just as the thumb finishes its slow pull and starts for home.
  common::StageEnd end{.next = row.done,
                       .out = {{{tapeThumb_}, last ? sequence(stopAndBack, moveBy(1.0f, kOut))
                                                   : stopAndBack}},
                       .sounds = {"box_dress_up_sticker_placedk.mp3"},
                       .in = {{{tapeStrips_[size_t(pass)]}, show(), 1.5f}},
                       .later = {{ENGINE_SEL(FramedActivity::rendomsound), 2.0f}},
                       .hintAfter = row.hintDelay,
                       .thenStep = row.next,
                       .thenAfter = row.setterDelay};
  // The panel leaves at 2.0 s, the moment the thumb has come home and starts to leave too, so they
  // go together.
  if (last) end.out.push_back({{toolPanel_}, moveBy(1.0f, kOut), 2.0f});
  endStage(end);
}

void ScienceLab_View::tapOldFuse(Vec2 p) {
  if (!hits(oldFuse_, p)) return;
  // The first tap only loosens the fuse. The wiggle lasts 1.0 s and the next tap counts from 1.1
  // s, so two wiggles cannot overlap.
  endStage({.next = OldFuseLoosened,
            .out = {{{oldFuse_}, wiggle()}},
            .sounds = {kWoodClick},
            .later = {{ENGINE_SEL(FramedActivity::rendomsound), 1.0f}},
            .hintAfter = 1.0f,
            .thenStep = OldFuseWaitsAgain,
            .thenAfter = 1.1f});
}

void ScienceLab_View::tapOldFuseAgain(Vec2 p) {
  if (!hits(oldFuse_, p)) return;
  // Wiggle, swell and drop take 1.0 + 0.25 + 0.25 = 1.5 s, and then the panel and the new fuse
  // come in. The drop of 700 takes the fuse from y 384 to -316, below the screen.
  endStage({.next = NewFuseWaits,
            .out = {{{oldFuse_},
                     sequence(wiggle(), scaleTo(0.25f, 1.1f), moveBy(0.25f, {0, -700}), hide())}},
            .sounds = {kWoodClick},
            .in = {{{toolPanel_}, moveTo(1.0f, kPanelHome), 1.5f},
                   {{newFuse_}, moveTo(1.0f, kNewFuseHome), 1.5f}},
            .effectAfter = 1.5f,
            .hintAfter = 2.5f});
}

// The repair is done: Next is on screen at once, the burst comes 4.5 s later.
void ScienceLab_View::placeNewFuse() {
  // The new fuse stands above the pop-up, so it hides at 1.0 + 0.5 + 1.0 = 2.5 s, exactly when the
  // cover comes back; otherwise it would show on top of it. The close-up then shrinks from 3.5 to
  // 4.5 s, when the burst is due.
  endStage({.next = Repaired,
            .out = {{{newFuse_},
                     sequence(moveTo(1.0f, kOldFuseAt), scaleTo(0.5f, 1.0f), delay(1.0f), hide())},
                    {{toolPanel_}, moveBy(1.0f, kOut), 1.5f},
                    {{boxPopUp_}, scaleTo(1.0f, 0.0f), 3.5f}},
            .own = [this] { topBar_.placeNext(kNextOnScreen); },
            .in = {{{boxCover_}, show(), 2.5f}},
            .later = {{ENGINE_SEL(ScienceLab_View::ViewEnd_Particle), 4.5f}},
            .effectAfter = 1.5f});
}
