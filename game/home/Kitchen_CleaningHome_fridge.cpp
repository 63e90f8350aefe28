// The wrecked kitchen's fridge close-up: the cobwebs swept, the water tray's old screws out, the
// new brackets and screws in.
#include "base/globals.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

namespace {

// refitEnd eases the popup back to this point while shrinking it to nothing.
const Vec2 kFridgeRest{401.126709f, 104.400162f};
const Vec2 kFridgeDriverHome{940.169f, 114.0f};
const Vec2 kTrayChipHome{939.268f, 66.0f};
const Vec2 kFridgeScrewWaits{941.071f, 55.2f};
const Vec2 kFridgeRingAt[2] = {{321.803f, 354.0f}, {705.803f, 351.6f}};
// Indexed like the old screws, 0 to 3, and kept in pairs by side: takeOutScrew drops the left
// bracket once 0 and 1 are out, the right one once 2 and 3 are. kFridgeScrewOut and kTrayHole are
// read with the same index, so reorder them together.
const Vec2 kFridgeSeat[4] = {{322.704f, 446.4f}, {322.704f, 422.4f}, {704.901f, 447.6f}, {704.901f, 421.2f}};
const Vec2 kFridgeScrewOut[4] = {{325.408f, 382.8f}, {325.408f, 357.6f}, {707.606f, 379.2f},
                                 {707.606f, 357.6f}};
const Vec2 kFridgeHintFrom{908.62f, 81.6f};

}  // namespace

Self::ScrewBoard Self::fridgeBoard() {
  // The values are positional and must follow the order of ScrewBoard's fields. A board is rebuilt
  // for each call, while fridgeMarks_ keeps what is already out, filled and fitted. Brackets start
  // with a null so that side 1 or 2 indexes them as it does the rings. The false makes
  // refitBracket park new screws 2 to 4 off the right edge and leaves the rings' spin alone.
  return {Tray_Screw, Fridge_New_Screw, Fridge_Screw_Head, Fridge_Ring, fridgeMarks_,
          {nullptr, Tray_Chip_Left, Tray_Chip_Right}, Fridge_Driver, Fridge_Driver_Tip,
          Fridge_Screw_Out, kTrayHole, kFridgeSeat, kFridgeScrewOut, kFridgeRingAt,
          kFridgeDriverHome, kFridgeScrewWaits, {530.93f, 354.0f}, false,
          {Vec2{323.606f, 354.0f}, Vec2{706.704f, 354.0f}}, {0, 80.0f}, {0, 70.0f}};
}

void Self::buildFridgePopup() {
  // This is a child of the kitchen, not of the popup, and is made before the popup's null check.
  // It borrows the drawer door's picture merely as a touch box, cut to half its width and 0.3 of
  // its height.
  Fridge_Tap_Target = addSprite(this, "popup_drawer_door.png", {915.831f, 483.6f}, 0, {0.5f, 0.5f}, false);
  if (Fridge_Tap_Target) Fridge_Tap_Target->setScale(0.5f, 0.3f);
  Fridge_Popup = addPopup(kFridgeRest, "popup_freeze.png", {520.112671f, 333.600311f});
  engine::Layer* p = Fridge_Popup;
  if (!p) return;
  Tray_Joint = addSprite(p, "freeze_repair_part_water_tray_joint.png", {520.113f, 343.2f});
  Tray_Chip_Right = addSprite(p, "freeze_repair_part_water_tray_chip_right.png", {706.704f, 354.0f});
  Tray_Chip_Left = addSprite(p, "freeze_repair_part_water_tray_chip_left.png", {323.606f, 354.0f});
  for (int k = 1; k <= 4; ++k)
    Tray_Screw[k] = addSprite(p, "freeze_repair_part_water_tray_chip_screw.png", {4220.76f, 430.8f});
  for (int k = 1; k <= 4; ++k)
    if (Tray_Screw[k]) Tray_Screw[k]->setPosition(kTrayHole[k - 1]);
  for (int r = 1; r <= 2; ++r) Fridge_Ring[r] = addRing(p, kFridgeRingAt[r - 1]);
  Fridge_Driver = addSprite(p, "freeze_repair_part_screw_driwer_animation_1.png", {1200.0f, 114.0f}, 1,
                            {0.5f, 0.5f}, false);
  Fridge_Driver_Tip = addSprite(p, kHitBox, {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
  Fridge_Screw_Out = addSprite(p, "popup_screw_animation_1.png", {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
  for (int k = 1; k <= 4; ++k)
    Fridge_New_Screw[k] = addSprite(p, "popup_screw_animation_1.png", {1200.0f, 55.2f}, 0, {0.5f, 0.5f}, false);
  for (int k = 1; k <= 4; ++k)
    Fridge_Screw_Head[k] = addSprite(p, "popup_screw.png", {4220.76f, 430.8f}, 0, {0.5f, 0.5f}, false);
  const Vec2 cobwebAt[2] = {{295.662f, 418.8f}, {676.056f, 241.2f}};
  for (int k = 1; k <= 2; ++k) {
    Cobweb[k] = addSprite(p, common::numbered("popup_freeze_spider_jal_%d.png", k), cobwebAt[k - 1]);
    Cobweb_Ring[k] = addRing(p, cobwebAt[k - 1]);
  }
  Fridge_Broom = addSprite(p, "popup_freeze_spider_jal_tool.png", {1200.0f, 157.2f}, 0, {0.5f, 0.4f}, false);
  if (Fridge_Broom) {
    Fridge_Broom->setFlippedY(true);
    Fridge_Broom->setRotation(-60.0f);
  }
  Tray_Water = addSprite(p, "tray_water.png", {519.211f, 301.2f}, 1, {0.5f, 0.5f}, false);
  Tray_Pour = addSprite(p, "freeze_repair_part_water_tray_animation_1.png", {482.254f, 234.0f}, 1,
                        {0.5f, 0.5f}, false);
  Fridge_Bowl_Back = addSprite(p, "freeze_repair_part_bowl_back.png", {1200.0f, 132.0f}, 0, {0.5f, 0.5f}, false);
  // The water waits hidden at x 691.38, the spot takeTrayJoint slides the bowl's back and front
  // to. Move one without the other and the water fills beside the bowl.
  Fridge_Bowl_Water = addSprite(p, "freeze_repair_part_bowl_water_animation_1.png", {691.38f, 132.0f}, 2,
                                {0.5f, 0.5f}, false);
  Fridge_Bowl_Front = addSprite(p, "freeze_repair_part_bowl_up.png", {1200.0f, 132.0f}, 2, {0.5f, 0.5f}, false);
  // This comes last because the board hands the tools the sprites made above. Picking a new screw
  // later writes its number to fridge_held_screw, and picking the driver for the fitting sets
  // fridge_phase to Closed.
  bindRefitTools(fridgeTools_, fridgeBoard(), kTrayChipHome, fridge_held_screw, fridge_phase);
}

// ---- the fridge: cobwebs, old screws, the water tray ----

void Self::openFridge(Vec2 p) {
  endThisTouch();
  if (!hits(Fridge_Tap_Target, p)) return;
  raiseTopBarOver(Fridge_Popup);
  showHand(false);
  markOpacity(Fridge_Tap_Target, kOpened);
  if (Progress_Bar) Progress_Bar->setPercentage(0.0f);
  zoomIn(Fridge_Popup, fridge_closeup, spawn(scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  showAfterHalf({Fridge_Driver, Fridge_Broom, Fridge_New_Screw[1], Fridge_New_Screw[2],
                 Fridge_New_Screw[3], Fridge_New_Screw[4], Fridge_Bowl_Back, Fridge_Bowl_Front});
  // The zoom is over at 0.5 s; broom and progress panel start at 0.8 s and arrive at 1.3 s, just
  // as the touches are freed.
  if (Fridge_Broom) Fridge_Broom->runAction(delayed(0.8f, eased(0.5f, kBroomHome)));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.8f, eased(0.5f, {50.479f, Progress_Panel->getPositionY()})));
  toolSound(0.8f);
  unlock(1.3f);
}

// Routes a touch by stage. The tray and the old screws go by fridge_phase; past those,
// pickRefitTool goes by the states of the brackets, the new screws and the driver. DriverWaits has
// to equal Waiting, the value screwComesOut writes back and the one the old driver is bound to.
void Self::pickFridgeTool(Vec2 p) {
  // The return must stay ahead of endThisTouch, or the touch would be ended before the broom could
  // have it.
  if (broom == Waiting) return;  // the broom's row below takes the touch
  endThisTouch();
  const int phase = fridge_phase;
  if (phase == TrayFull || phase == TrayPoured)
    tapTray(p);
  else if (phase == JointWaits)
    takeTrayJoint(p);
  else if (phase == DriverWaits)
    fridgeTools_.oldDriver.pick(fridge_phase, p);
  else
    pickRefitTool(fridgeTools_, p, fridge_brackets, fridge_screws, drilling);
}

// The full tray is tipped into the bowl; the empty one is taken out.
void Self::tapTray(Vec2 p) {
  if (!hits(Tray_Water, p)) return;
  pickSound();
  // Touches are locked here and freed by the branch taken, after 2.4 s for pouring or 0.8 s for
  // taking out, so a new branch needs an unlock of its own.
  Touch_Busy = kTouchBusy;
  if (fridge_phase == TrayFull)
    pourTray();
  else
    takeOutTray();
}

void Self::pourTray() {
  // The phase moves on at once although the empty tray is not yet in view; the lock keeps a second
  // tap from reaching takeOutTray too early.
  fridge_phase = TrayPoured;
  markOpacity(Tray_Water, kTrayPoured);
  Tray_Water->setVisible(false);
  Tray_Water->setTexture(engine::TextureCache::instance().addImage("tray_empty.png"));
  // The pouring takes 0.2 s plus six frames of 0.2 s, 1.4 s in all, so the empty tray appears just
  // as the pouring sprite hides.
  Tray_Water->runAction(sequence(hide(), delay(1.4f), show()));
  showHand(false);
  if (Tray_Pour) {
    Tray_Pour->setVisible(true);
    Tray_Pour->runAction(
        sequence(show(), delay(0.2f),
                 numberedFrames("freeze_repair_part_water_tray_animation_%d.png", 6, 0.2f),
                 hide()));
  }
  runAction(delayed(0.2f, call([] { playOnce("Quorvin_pouring.mp3"); })));
  if (Fridge_Bowl_Water)
    Fridge_Bowl_Water->runAction(delayed(
        0.6f, show(), numberedFrames("freeze_repair_part_bowl_water_animation_%d.png", 4, 0.2f),
        delay(0.5f), eased(0.5f, {1200.0f, Fridge_Bowl_Water->getPositionY()}), hide()));
  for (engine::Sprite* part : {Fridge_Bowl_Back, Fridge_Bowl_Front})
    if (part) part->runAction(delayed(1.9f, eased(0.5f, {1200.0f, part->getPositionY()}), hide()));
  hint_.showAfter(2.4f);
  toolSound(1.9f);
  unlock(2.4f);
}

void Self::takeOutTray() {
  fridge_phase = BracketPhase;
  showHand(false);
  Tray_Water->setVisible(false);
  if (Tray_Joint) Tray_Joint->setVisible(true);
  // Just the left bracket comes back here; refitBracket brings the right one once this one is
  // seated.
  if (Tray_Chip_Left) Tray_Chip_Left->runAction(comesBack(kTrayChipHome, 0.2f));
  // takeOutScrew moved the rings far away as the brackets fell. They must be back in place, since
  // a bracket lands by meeting its ring.
  for (int r = 1; r <= 2; ++r)
    if (Fridge_Ring[r]) Fridge_Ring[r]->setPosition(kFridgeRingAt[r - 1]);
  toolSound(0.3f);
  unlock(0.8f);
}

void Self::takeTrayJoint(Vec2 p) {
  if (!hits(Tray_Joint, p)) return;
  pickSound();
  fridge_phase = TrayFull;
  Touch_Busy = kTouchBusy;
  Tray_Joint->setVisible(false);
  if (Tray_Water) Tray_Water->setVisible(true);
  for (engine::Sprite* part : {Fridge_Bowl_Back, Fridge_Bowl_Front})
    if (part) part->runAction(eased(0.5f, {691.38f, 132.0f}));
  hint_.placeAt({548.958f, 282.0f});
  hint_.hideFor(0.5f);
  toolSound(0.0f);
  unlock(0.5f);
}

void Self::moveFridgeTool(Vec2 p) {
  if (fridge_phase == DriverHeld) unscrewTray(p);
  // The guard matters: refitBracket takes any state other than Held for the second bracket.
  if (fridge_brackets == Held || fridge_brackets == SecondHeld) dragFridgeBracket(p);
  if (fridge_screws == Held) dragFridgeScrew(p);
  if (drilling == Held) drillFridgeScrew(p);
}

void Self::sweep(Vec2) {
  broomRub_.rubEach([this](const common::RubStage::PatchRub& rub) {
    // Patches count from 0, the cobweb arrays from 1. A ring hides at the first rub, while the
    // cobweb is finished only when its patch is wiped.
    const size_t k = rub.patch + 1;
    if (Cobweb_Ring[k]) Cobweb_Ring[k]->setVisible(false);
    if (rub.wiped) finishPatch(Cobweb[k], cobweb_state[k], Cobweb_Ring[k], broomTool_.loop());
  });
  // Nothing below runs until both cobwebs are done. Setting broom to Done then opens the gate at
  // the top of pickFridgeTool.
  if (cobweb_state[1] != PatchRubbed || cobweb_state[2] != PatchRubbed) return;
  broomTool_.loop().stop();
  broom = Done;
  Fridge_Broom->runAction(delayed(0.3f, eased(0.5f, kBroomHome), hide()));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.3f, eased(0.5f, {-200.0f, Progress_Panel->getPositionY()})));
  if (Fridge_Driver) Fridge_Driver->runAction(delayed(1.3f, show(), eased(0.5f, kFridgeDriverHome)));
  onePassHints(kFridgeHintFrom, {293.859f, 338.4f}, 1.8f, true);
  showHand(true);
  // One repeat after 1.0 s, starting at 0.3 s: the sound plays at 0.3 s as the broom leaves and at
  // 1.3 s as the screwdriver comes in.
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 0.3f);
  unlock(1.8f);
}

void Self::unscrewTray(Vec2 p) {
  fridgeTools_.oldDriver.carry(fridge_phase, p);
  ScrewBoard board = fridgeBoard();
  if (takeOutScrew(board) == 0) return;
  // Leaving DriverHeld stops further moves from carrying the driver. The 0.5 s wait lets its 0.3 s
  // jump to the seat finish, because screwComesOut works out the lift from where the driver then
  // stands.
  fridge_phase = ScrewComingOut;
  scheduleOnce(ENGINE_SEL(Self::Fridge_Screw_Driver_Action), 0.5f);
}

void Self::Fridge_Screw_Driver_Action(float) {
  ScrewBoard board = fridgeBoard();
  // With screws left, the phase returns to Waiting after 1.4 s; after the fourth it becomes
  // JointWaits at once.
  screwComesOut(board, &fridge_phase, JointWaits);
}

// ---- the fridge: new brackets and screws ----

void Self::dragFridgeBracket(Vec2 p) {
  fridgeTools_.brackets[0].carry(fridge_brackets, p), fridgeTools_.brackets[1].carry(fridge_brackets, p);
  ScrewBoard board = fridgeBoard();
  refitBracket(board, fridge_brackets);
}

void Self::dragFridgeScrew(Vec2 p) {
  // fridge_held_screw runs from 1 to 4 and is set by the pick that leads to Held. A 0 here would
  // wrap round to a huge index.
  fridgeTools_.screws[size_t(fridge_held_screw - 1)].carry(fridge_screws, p);
  ScrewBoard board = fridgeBoard();
  placeNewScrew(board, {&fridge_screws, fridge_held_screw, &fridge_screws_placed, &left_count,
                        &right_count});
}

void Self::drillFridgeScrew(Vec2 p) {
  fridgeTools_.fitDriver.carry(drilling, p);
  ScrewBoard board = fridgeBoard();
  // Returns 0 when the tip meets no unfitted screw, and the driver stays in hand. Otherwise the
  // driver jumps to 105 above the screw met.
  const int k = meetNewScrew(board, {0, 105});
  if (k == 0) return;
  playOnce(kBubblePop);
  drilling = Done;
  // Kept in a member because the scheduled Fridge_Screw_Drill receives nothing but the elapsed
  // time.
  drilled_screw = k;
  scheduleOnce(ENGINE_SEL(Self::Fridge_Screw_Drill), 0.5f);
}

void Self::Fridge_Screw_Drill(float) {
  ScrewBoard board = fridgeBoard();
  screws_drilled += 1;
  const float x = Fridge_Driver->getPositionX();
  // The counts carry on from placeNewScrew: two screws placed at a ring bring its count to 2, two
  // drilled bring it to 4, and the ring goes away. The driver's x picks the side, with the rings
  // near 322 and 706; between 400 and 500 neither count moves.
  if (x <= 400.0f && ++left_count == 4) Fridge_Ring[1]->setPosition(kRingsAway);
  if (x >= 500.0f && ++right_count == 4) Fridge_Ring[2]->setPosition(kRingsAway);
  drillIn(board, drilled_screw);
  if (screws_drilled == 4) {
    fridgeRefitted();
  } else {
    runAction(delayed(1.4f, call([this] { drilling = Waiting; })));
    unlock(1.4f);
  }
}

// The fourth screw in: the driver leaves, the close-up closes after 2.5 s and the repair panel
// comes in with its three thumbs.
void Self::fridgeRefitted() {
  common::StageEnd row = refitEnd(Fridge_Driver, Fridge_Popup, fridge_closeup, kFridgeRest);
  // Any value but Waiting keeps pickRefitTool from handing out the driver again.
  row.writes = {{&drilling, ScrewsAllIn}};
  row.in = {{{Repair_Panel}, eased(0.5f, {541.746f, 80.4f}), 3.5f}};
  // The thumbs follow the panel at 3.8, 4.1 and 4.4 s.
  for (int t = 1; t <= 3; ++t)
    row.in.push_back({{Panel_Thumb[t]}, eased(0.5f, kThumbAt[t - 1]), 3.5f + 0.3f * float(t)});
  // Called at 3.0 s with a 0.5 s delay and three repeats 0.3 s apart, the sound falls at 3.5, 3.8,
  // 4.1 and 4.4 s, once for the panel and once for each thumb. Change these times together.
  row.in.push_back({{this},
                    call([this] { schedule(ENGINE_SEL(Self::Tool_Come_Sound), 0.3f, 3, 0.5f); }),
                    3.0f});
  endStage(row);
}

void Self::releaseFridgeTool(Vec2) {
  fridgeTools_.oldDriver.release(fridge_phase);
  // The new screws are skipped while fridge_held_screw is 0.
  releaseRefitTools(fridgeTools_, fridge_brackets, fridge_screws, fridge_held_screw, drilling);
}
