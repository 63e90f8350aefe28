// The living room's cabinet: the termite door's three cleaning stages and the drawer repair that
// follows in the same pop-up.
#include <algorithm>
#include <string>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "home/roomCleanning.h"
#include "home/HomeKit.h"

using namespace home;

const Vec2 roomCleanning::kOldScrewAt[4] = {
    {241.58f, 229.20f}, {247.89f, 194.40f}, {249.69f, 519.60f}, {244.28f, 487.20f}};

namespace {

constexpr Vec2 kHintTray{894.20f, 189.60f};
constexpr Vec2 kHintAfterRelease{646.80f, 460.62f};
constexpr Vec2 kSprayReady{868.06f, 176.40f};
constexpr Vec2 kNozzle{-50, 60};  // the spray's and the napkin's working tip, from the finger
constexpr Vec2 kDoorPlace{374.08f, 339.60f};
const Vec2 kOldHingeAt[2] = {{242.48f, 196.80f}, {245.18f, 487.20f}};
constexpr float kBarFull = 98.0f;

engine::Animation* screwFrames(std::initializer_list<int> frames) {
  engine::Animation* a = engine::Animation::create();
  for (int f : frames) a->addSpriteFrameWithFile(common::numbered("screw_anim_%d.png", f));
  a->setDelayPerUnit(0.3f);
  return a;
}

// The screwdriver turning: its two pictures by turns, forever.
engine::ActionPtr driverTurning(engine::Sprite* driver) {
  return repeatForever(sequence(call([driver] { driver->setTexture("screw_driver_2.png"); }),
                                delay(0.4f),
                                call([driver] { driver->setTexture("screw_driver_1.png"); }),
                                delay(0.3f)));
}

}  // namespace

// ---- building ----

void roomCleanning::buildTermiteDoor() {
  termiteDoor = addSprite(this, "termite_door.png", {451.61f, 319.20f});
}

void roomCleanning::buildDoorPopUp() {
  doorLayer = engine::Layer::create();
  doorLayer->setPosition(1200, 0);
  doorLayer->setScale(0.0f);
  addChild(doorLayer);
  addSprite(doorLayer, "pw_popap.png", {512, 384});
  addSprite(doorLayer, "popap_drower.png", {512.90f, 340.80f});
  crackDoor = addSprite(doorLayer, "crack_door.png", kDoorPlace);
  for (size_t k = 0; k < 2; ++k)
    oldHinges[k] = addSprite(doorLayer, "pw_screw_driver_use.png", kOldHingeAt[k]);
  oldHinges[0]->setFlippedY(true);
  for (size_t k = 0; k < 4; ++k) {
    oldScrews[k] = addSprite(doorLayer, "screw_anim_4.png", kOldScrewAt[k]);
    setPart(oldScrews[k], oldScrewState[k], k % 2 == 0 ? PartShut : PartOpen);
  }
  doorDust = addSprite(doorLayer, "nepkin_use.png", kDoorPlace);
  termiteDamage = addSprite(doorLayer, "termite_remover_use.png", kDoorPlace);
  termiteRemover = addSprite(this, "termite_remover.png", {1200, 98.40f}, 0, 0.0f);
  for (auto& termite : termites) termite = addSprite(doorLayer, "kill_spray_use.png", {384, 512});
  jumsAction();
  killSpray = addSprite(this, "kill_spray.png", {1200, 98.40f});
  killSpray->setFlippedX(true);
  napkin = addSprite(this, "nepkin_dust_remover.png", {1200, 98.40f});
  napkin->setFlippedX(true);
  buildDrawerParts();
}

void roomCleanning::buildDrawerParts() {
  const Vec2 ringAt[2] = {{241.58f, 190.00f}, {242.48f, 488.40f}};
  for (size_t k = 0; k < 2; ++k) {
    pairRings[k] = addSprite(this, "circle.png", ringAt[k], 10);
    pairRings[k]->setVisible(false);
    common::pulseForever(pairRings[k], 0.95f, 1.0f, 0.3f);
  }
  removeDriver = addSprite(this, "screw_driver_1.png", {1200, 132.0f}, 10);
  removeDriver->setFlippedX(true);
  newDoor = addSprite(doorLayer, "drower_door.png", {-4000, 339.60f});
  for (size_t k = 0; k < 2; ++k) {
    newHinges[k] = addSprite(doorLayer, "pw_screw_driver_use.png", {1200, 99.60f}, 0, 0.0f);
    hingeGhosts[k] = addSprite(doorLayer, "pw_screw_driver_use.png", kOldHingeAt[k]);
    hingeGhosts[k]->setOpacity(0);
  }
  hingeGhosts[0]->setFlippedY(true);
  for (size_t k = 0; k < 4; ++k) {
    newScrews[k] = addSprite(doorLayer, "screw_anim_1.png", {1200, 512}, 0, 0.0f);
    screwGhosts[k] = addSprite(doorLayer, "screw_anim_1.png", kOldScrewAt[k]);
    screwGhosts[k]->setOpacity(0);
  }
  fitDriver = addSprite(this, "screw_driver_1.png", {1200, 132.0f}, 10);
  bindNewParts();
}

// A new screw or hinge: taken while none is (screwDrag, hingeDrag) and it is open, its ghost and
// its pair's ring shown; carried above the finger; let go short of its place, back in the tray at
// once.
void roomCleanning::bindNewParts() {
  auto partRow = [](Vec2 tray, float lift) {
    return common::ToolRow{.waits = NoneHeld, .home = tray, .back = common::ToolReturn::Snap,
                           .pickSound = "button.mp3", .backSound = nullptr, .carriedFrom = {0, lift}};
  };
  for (size_t k = 0; k < 4; ++k) {
    newScrewTools_[k].bind(partRow(kNewScrewTray, 70), newScrews[k]);
    newScrewTools_[k].pickIf([this, k] { return newScrewState[k] == PartOpen; });
    newScrewTools_[k].onPick([this, k] {
      screwGhosts[k]->setOpacity(150);
      pairRings[k < 2 ? 0 : 1]->setVisible(true);
      newScrewIndex = int(k) + 1;
    });
  }
  for (size_t k = 0; k < 2; ++k) {
    newHingeTools_[k].bind(partRow(kNewHingeTray, 80), newHinges[k]);
    newHingeTools_[k].pickIf([this, k] { return newHingeState[k] == PartOpen; });
    newHingeTools_[k].onPick([this, k] {
      hint_.conceal();
      pairRings[k]->setVisible(true);
      hingeGhosts[k]->setOpacity(150);
      if (k == 0) newHinges[0]->setFlippedY(true);
      hingeIndex = int(k) + 1;
    });
  }
}

// ---- the door: opening and the three tools ----

void roomCleanning::openTermiteDoor(Vec2 p) {
  if (!hits(termiteDoor, p)) return;
  playOnce(kPopUpOpen);
  setMark(termiteDoor, termiteDoorMark, kOpened);
  zoomIn(doorLayer, doorPopUp, 0.7f);
  doorLayer->setPosition(0, 0);
  hint_.conceal();
  termiteRemover->runAction(delayed(1.0f, call([this] { termiteRemover->setScale(1.0f); }),
                                    easeBackOut(moveTo(0.7f, kTray))));
  barIn(1.0f, false);
  requestToolsComes(1.2f);
  for (auto* part : newScrews) part->runAction(delayed(2.0f, scaleTo(0.7f, 1.0f)));
  for (auto* part : newHinges) part->runAction(delayed(2.0f, scaleTo(0.7f, 1.0f)));
  at(1.6f, [this] { handPointer(HintDoorTool); });
}

// The door's three tools: each pick parks the hint over the tray and starts a new loop (the one a
// release only paused is stopped first) before the click; a release puts it back in the tray. The
// working tip goes beside each (the remover's from where it stood), the spray's mist with it.
void roomCleanning::bindDoorTools() {
  auto row = [](Vec2 home, bool trails = false) {
    return common::ToolRow{.waits = kReady, .home = home, .pickSound = kButtonSound,
                           .pickOrder = common::PickOrder::ExtrasClickLoop, .besideTrails = trails};
  };
  bindMarked(remover_, termiteRemover, removerMark, row(kTray, true),
             [this] {
               parkHint(kHintTray);
               rubSound_.start("broom1.mp3", true);
             },
             [this] {
               parkHint(kHintAfterRelease);
               rubSound_.pause();
               handPointer(HintDoorTool);
             });
  bindMarked(spray_, killSpray, sprayMark, row(kTrayHigh),
             [this] {
               sprayFx->setPosition(kSprayReady);
               sprayFx->setVisible(true);
               parkHint(kHintTray);
               rubSound_.start("spa_essence.mp3", true);
             },
             [this] {
               parkHint(kHintAfterRelease);
               sprayFx->setPosition(kSprayReady);
               sprayFx->setVisible(false);
               rubSound_.stop();
             });
  bindMarked(napkin_, napkin, napkinMark, row(kTrayHigh),
             [this] {
               parkHint(kHintTray);
               rubSound_.start("towel_face_clean.mp3", true);
             },
             [this] {
               parkHint(kHintAfterRelease);
               rubSound_.stop();
               handPointer(HintDoorTool);
             });
  remover_.carriesBeside(tipHit, {-30, -30});
  spray_.carriesBeside(tipHit, kNozzle);
  spray_.carriesBeside(sprayFx, kNozzle);
  napkin_.carriesBeside(tipHit, kNozzle);
}

// The rubs of the door, the ceiling and the floor: the working tip over a patch (the plaster over
// the mended picture's place) wakes the loop; a patch still at 6 or more gives way, the bar fills.
void roomCleanning::bindRubs() {
  auto row = [](int step, double share) {
    return common::RubRow{.share = share, .floor = 5, .stepDown = step,
                          .wakes = common::LoopWake::EachContact};
  };
  termiteRub_.bind(row(1, 0.6), {termiteDamage}, stageBar(), tipHit, &rubSound_);
  sprayed_.bind({.share = 10.0}, {termites.begin(), termites.end()}, stageBar(), tipHit, nullptr);
  dustRub_.bind(row(1, 0.6), {doorDust}, stageBar(), tipHit, &rubSound_);
  paintRub_.bind(row(2, 0.4), {paintPatch1, paintPatch2}, stageBar(), tipHit, &rubSound_);
  plasterRub_.bind(row(1, 0.39), {oldCeiling}, stageBar(), tipHit, &rubSound_);
  plasterRub_.meetThrough({repairedCeiling});
  floorRub_.bind(row(1, 0.6), {floorDust}, stageBar(), tipHit, &rubSound_);
  // The stir, once its tip is on the mix: the mix deepens up to 250 and the pours fade with it.
  mixRub_.bind({.kind = common::RubKind::Deepen, .share = 0.5, .ceiling = 250, .loopWakes = true,
                .wakes = common::LoopWake::EachContact},
               {mixOverlay}, stageBar(), tipHit, &rubSound_);
  pourRub_.bind({.floor = 5, .wakes = common::LoopWake::Never}, {waterPour, cementPour, liquidPour},
                nullptr, tipHit, &rubSound_);
  pourRub_.meetThrough({mixOverlay, mixOverlay, mixOverlay});
}

// A move of the tip: whether it met a patch (the hint then goes).
bool roomCleanning::rubMet(common::RubStage& rub) {
  rub.rub();
  if (rub.met() > 0) hint_.hide();
  return rub.met() > 0;
}

// The common end of a rubbing stage: the tool done and gone, the sparkle, one whoosh, the bar out.
void roomCleanning::rubStageDone(engine::Sprite* tool, int& mark, Vec2 home) {
  stageBar()->setPercentage(100.0f);
  tool->setPosition(home);
  endStage({.writes = {{&mark, kUsed}},
            .marks = {{{tool}, kUsed}},
            .loop = &rubSound_,
            .out = {{{tool}, moveTo(0.8f, {1200, home.y}), 0.5f}},
            .own =
                [this] {
                  sparkleStep();
                  requestToolsComes(1.2f);
                  rubSound_.stop();
                  requestToolsComes(0.7f);
                  barOut();
                }});
}

void roomCleanning::rubTermiteDamage(Vec2) {
  if (!rubMet(termiteRub_)) return;
  if (stageBar()->getPercentage() < kBarFull) return;
  termiteDamage->setOpacity(0);
  passDoorTool(termiteRemover, removerMark, kTray, killSpray);
}

// A door tool done hands over to the next: it comes into the tray, the bar in and emptied, the hint.
void roomCleanning::passDoorTool(engine::Sprite* tool, int& mark, Vec2 home, engine::Sprite* next) {
  rubStageDone(tool, mark, home);
  bringToolIn(next, kTrayHigh, 1.0f);
  barIn(1.0f, true);
  requestToolsComes(1.5f);
  at(1.5f, [this] { handPointer(HintDoorTool); });
}

void roomCleanning::sprayTermites(Vec2) {
  rubSound_.resume();
  engine::Sprite* last = nullptr;
  sprayed_.takeEach([this, &last](size_t k) {
    last = termites[k];
    jumsSound();
    last->setRotation(float(Sprayed));
    last->stopAllActions();
    last->runAction(scaleTo(0.2f, 0.0f));
    hint_.hide();
  });
  // The tenth termite fills the bar: it is the last one this move sprayed.
  if (!last || sprayMark != kHeld || stageBar()->getPercentage() < kBarFull) return;
  sprayFx->setPosition(1200, 176.40f);
  sprayFx->setVisible(false);
  last->setScale(0.0f);
  passDoorTool(killSpray, sprayMark, kTrayHigh, napkin);
}

void roomCleanning::wipeDoorDust(Vec2) {
  if (!rubMet(dustRub_)) return;
  if (stageBar()->getPercentage() < kBarFull) return;
  doorDust->setOpacity(0);
  rubStageDone(napkin, napkinMark, kTrayHigh);  // the bar stays out: the drawer has none
  bringToolIn(removeDriver, kTrayHigh, 1.0f);
  requestToolsComes(1.5f);
  at(1.5f, [this] {
    handPointer(HintDrawerScrewdriver);
    for (auto* ring : pairRings) ring->setVisible(true);
    openFirstOfPairs(oldScrews, oldScrewState);
  });
}

// ---- the drawer ----

// The screwdrivers, in the open pop-up: the first answers while old screws are in (it still waits
// in the tray a while after the last one is out), the second once they are all out. A pick parks
// the hint over the tray; a release puts the driver back in the tray at once.
void roomCleanning::bindDrivers() {
  const common::ToolRow row{.waits = kReady, .home = kTrayHigh, .headOffset = {0, -73},
                            .pickSound = kButtonSound};
  auto parkOverTray = [this] { hint_.placeAt(kHintTray); };
  auto parkAfterRelease = [this] { parkHint(kHintAfterRelease); };
  bindMarked(removeDriver_, removeDriver, removeDriverMark, row, parkOverTray, parkAfterRelease,
             screwTipHit);
  bindMarked(fitDriver_, fitDriver, fitDriverMark, row, parkOverTray, parkAfterRelease,
             screwTipHit);
  removeDriver_.pickIf([this] { return doorPopUp == PopUpOpen && drawerPhase == OldScrewsIn; });
  fitDriver_.pickIf([this] { return doorPopUp == PopUpOpen && drawerPhase == OldScrewsOut; });
  // Each screw turned once by its driver's tip, while it is open to it (its pair's turn).
  oldScrewsOut_.bind({}, {oldScrews.begin(), oldScrews.end()}, nullptr, screwTipHit, nullptr);
  oldScrewsOut_.takesInTurn([this](size_t s) { return oldScrewState[s] == PartOpen; });
  newScrewsIn_.bind({}, {newScrews.begin(), newScrews.end()}, nullptr, screwTipHit, nullptr);
  newScrewsIn_.takesInTurn([this](size_t s) { return newScrewState[s] == PartOpen; });
}

void roomCleanning::pickDrawerParts(Vec2 p) {
  tapCrackedDoor(p);
  tapNewDoor(p);
  if (screwDrag == NoneHeld && pickNewScrew(p)) return;
  if (hingeDrag == NoneHeld) pickNewHinge(p);
}

// The cracked door answers one tap: a second one during its exit would restart the new door's
// slide and could leave it off its place.
void roomCleanning::tapCrackedDoor(Vec2 p) {
  if (crackDoorTapped_ || crackDoorMark != kDue || !hits(crackDoor, p)) return;
  crackDoorTapped_ = true;
  playOnce("button.mp3");
  crackDoor->runAction(easeBackInOut(moveTo(0.8f, {-1200, crackDoor->getPosition().y})));
  requestToolsComes(0.7f);
  at(0.5f, [this] { sparkleStep(); });
  hint_.conceal();
  newDoor->runAction(delayed(1.2f, call([] { playOnce("whoosh.mp3"); }),
                             easeBackInOut(moveTo(1.0f, {298.37f, 339.60f}))));
  at(1.8f, [this] { handPointer(HintTapHere); });
}

void roomCleanning::tapNewDoor(Vec2 p) {
  if (newDoorMark != kReady || !hits(newDoor, p)) return;
  setMark(newDoor, newDoorMark, kTapped);
  playOnce("button.mp3");
  hint_.hide();
  newDoor->runAction(jumpTo(0.7f, kDoorPlace, 150.0f, 1));
  at(1.2f, [this] { sparkleStep(); });
  for (auto* hinge : newHinges) {
    hinge->stopAllActions();
    hinge->runAction(delayed(1.8f, call([] { playOnce("whoosh.mp3"); }),
                             easeBackInOut(moveTo(1.0f, kNewHingeTray))));
  }
  hint_.placeAt({911.32f, 198.0f});
  at(3.0f, [this] { handPointer(HintTapHere); });
}

// A new screw or hinge taken ends the touch.
bool roomCleanning::pickNewScrew(Vec2 p) {
  for (common::HeldTool& screw : newScrewTools_) {
    hint_.conceal();
    if (!screw.pick(screwDrag, p)) continue;
    endThisTouch();
    return true;
  }
  return false;
}

bool roomCleanning::pickNewHinge(Vec2 p) {
  for (common::HeldTool& hinge : newHingeTools_) {
    if (!hinge.pick(hingeDrag, p)) continue;
    endThisTouch();
    return true;
  }
  return false;
}

// Carried with its tip 73 below the finger (a driver is held only in its own phase).
void roomCleanning::unscrewOldScrews(Vec2) {
  screwTipHit->setScale(0.2f);
  oldScrewsOut_.takeEach([this](size_t s) { takeOutScrew(int(s)); });
}

// A screwdriver turns screw s (its frames in `frames` order, 0.6 s on, 0.3 s each), from `start`
// above the screw down (or up) to `end` in a 1.2 s jump, then back to the tray; at work (kAtWork)
// for 3.1 s. The times count from this move.
void roomCleanning::turnScrew(engine::Sprite* driver, int& mark, engine::Sprite* screw, int& state,
                              std::initializer_list<int> frames, float start, float end) {
  const Vec2 at0 = screw->getPosition();
  driver->runAction(driverTurning(driver));
  setPart(screw, state, PartShut);
  screw->runAction(delayed(0.6f, animate(screwFrames(frames))));
  at(0.5f, [] { playOnce("Screw Fitting.mp3"); });
  at(1.8f, [this] { setRandom_Sound(); });
  at(1.8f, [] { playOnce("P043_screw_putdown.mp3"); });
  driver->setPosition(at0.x, at0.y + start);
  driver->runAction(sequence(delay(0.6f), jumpTo(1.2f, {at0.x, at0.y + end}, 10.0f, 1),
                             delay(0.8f), moveTo(0.5f, kTrayHigh)));
  setMark(driver, mark, kAtWork);
  at(3.1f, [driver, &mark] {
    driver->stopAllActions();
    setMark(driver, mark, kReady);
  });
}

// One old screw out of pair P (screws 1, 2 the lower hinge, 3, 4 the upper).
void roomCleanning::takeOutScrew(int s) {
  const bool lower = s < 2;
  int& out = lower ? lowerOut : upperOut;
  ++out;
  engine::Sprite* screw = oldScrews[size_t(s)];
  turnScrew(removeDriver, removeDriverMark, screw, oldScrewState[size_t(s)], {4, 3, 2, 1}, 70.0f,
            110.0f);
  screw->runAction(delayed(1.8f, jumpTo(0.4f, {screw->getPositionX(), -1200}, 100.0f, 1)));
  const size_t first = lower ? 0 : 2, other = lower ? 2 : 0;
  if (out == 1)
    at(3.5f, [this, first] {
      setPart(oldScrews[first], oldScrewState[first], PartOpen);
      setPart(oldScrews[first + 1], oldScrewState[first + 1], PartOpen);
    });
  if (out == 2) {
    engine::Sprite* hinge = oldHinges[lower ? 0 : 1];
    hinge->runAction(
        delayed(3.5f, jumpTo(0.7f, {hinge->getPosition().x, -1200}, 500.0f, 1)));
    at(3.7f, [this, other, lower] {
      playOnce("whoosh.mp3");
      removeDriver->stopAllActions();
      setPart(oldScrews[other], oldScrewState[other], PartOpen);
      setPart(oldScrews[other + 1], oldScrewState[other + 1], PartOpen);
      pairRings[lower ? 0 : 1]->setVisible(false);
    });
  }
  if (lowerOut == 2 && upperOut == 2) {
    drawerPhase = OldScrewsOut;
    oldScrews[0]->setOpacity(kGroupDone);
    hint_.placeAt({373.18f, 561.60f});
    at(5.0f, [this] {
      removeDriver->stopAllActions();
      removeDriver->runAction(moveTo(0.8f, {1200, removeDriver->getPosition().y}));
      sparkleStep();
    });
    requestToolsComes(5.0f);
    at(6.0f, [this] {
      handPointer(HintTapHere);
      setMark(crackDoor, crackDoorMark, kDue);
    });
  }
}

void roomCleanning::carryNewScrew(Vec2 p) {
  const size_t i = size_t(newScrewIndex - 1);
  engine::Sprite* screw = newScrews[i];
  if (newScrewState[i] != PartOpen) return;
  newScrewTools_[i].follow(p);
  if (!meets(screw, screwGhosts[i])) return;
  pairRings[i < 2 ? 0 : 1]->setVisible(false);
  playOnce("button_press.mp3");
  setPart(screw, newScrewState[i], PartShut);
  screw->runAction(jumpTo(0.4f, screwGhosts[i]->getPosition(), 100.0f, 1));
  at(0.4f, [this] { setRandom_Sound(); });
  if (!std::ranges::all_of(newScrewState, [](int state) { return state == PartShut; })) return;
  screwDrag = AllPlaced;
  bringToolIn(fitDriver, kTrayHigh, 1.0f);
  for (auto* ghost : screwGhosts) ghost->setOpacity(0);
  openFirstOfPairs(newScrews, newScrewState);
  for (auto* ring : pairRings) ring->setVisible(true);
}

void roomCleanning::carryNewHinge(Vec2 p) {
  const size_t i = size_t(hingeIndex - 1);
  engine::Sprite* hinge = newHinges[i];
  if (newHingeState[i] != PartOpen) return;
  newHingeTools_[i].follow(p);
  if (!meets(hinge, hingeGhosts[i])) return;
  pairRings[i]->setVisible(false);
  playOnce("button_press.mp3");
  setPart(hinge, newHingeState[i], PartShut);
  hinge->runAction(jumpTo(0.4f, hingeGhosts[i]->getPosition(), 100.0f, 1));
  at(0.4f, [this] { setRandom_Sound(); });
  if (!std::ranges::all_of(newHingeState, [](int state) { return state == PartShut; })) return;
  hingeDrag = AllPlaced;
  for (auto* screw : newScrews)
    screw->runAction(delayed(1.0f, call([] { playOnce("whoosh.mp3"); }),
                             easeBackOut(moveTo(0.7f, kNewScrewTray))));
  hint_.showAfter(1.8f);
}

void roomCleanning::openFirstOfPairs(const std::array<engine::Sprite*, 4>& screws,
                                     std::array<int, 4>& states) {
  for (size_t k = 0; k < 4; ++k) setPart(screws[k], states[k], k % 2 == 0 ? PartOpen : PartShut);
}

void roomCleanning::driveNewScrews(Vec2) {
  screwTipHit->setScale(0.2f);
  newScrewsIn_.takeEach([this](size_t s) { driveInScrew(int(s)); });
}

void roomCleanning::driveInScrew(int s) {
  const bool lower = s < 2;
  int& in = lower ? lowerIn : upperIn;
  ++in;
  turnScrew(fitDriver, fitDriverMark, newScrews[size_t(s)], newScrewState[size_t(s)], {1, 2, 3, 4},
            110.0f, 60.0f);
  const size_t second = lower ? 1 : 3;
  if (in == 1)
    at(3.5f, [this, second] { setPart(newScrews[second], newScrewState[second], PartOpen); });
  if (in == 2) at(3.7f, [this, lower] { pairRings[lower ? 0 : 1]->setVisible(false); });
  if (lowerIn == 2 && upperIn == 2) drawerDone(lower);
}

void roomCleanning::drawerDone(bool lowerLast) {
  hint_.placeAt(lowerLast ? Vec2{449.80f, 686.40f} : Vec2{446.20f, 687.60f});
  endStage({.next = NewScrewsIn,
            .state = &drawerPhase,
            .marks = {{{newScrews[0]}, kGroupDone}},
            .own = [this, lowerLast] { closeDrawerLater(lowerLast); }});
}

// After 5 s the driver leaves and the close-up closes; after 6 s the ceiling's task waits.
void roomCleanning::closeDrawerLater(bool lowerLast) {
  at(5.0f, [this] {
    fitDriver->stopAllActions();
    fitDriver->runAction(moveTo(0.8f, {1200, fitDriver->getPosition().y}));
    sparkleStep();
    doorLayer->runAction(delayed(0.5f, call([this] { doorPopUp = PopUpClosing; }),
                                 scaleTo(0.5f, 0.0f), call([] { playOnce(kPopUpClose); })));
  });
  requestToolsComes(5.0f);
  if (lowerLast) at(5.5f, [this] { completeParticlePos(452.51f, 327.60f); });
  at(6.0f, [this] {
    handPointer(HintTapHere);
    setMark(ceilingDust, ceilingDustMark, kDue);
    termiteDoor->setVisible(false);
    completeParticlePos(446.0f, 316.0f);
  });
}

void roomCleanning::releaseNewScrew(Vec2) {
  screwDrag = NoneHeld;
  for (auto* ghost : screwGhosts) ghost->setOpacity(0);
  for (auto* ring : pairRings) ring->setVisible(false);
  const size_t i = size_t(newScrewIndex - 1);
  if (newScrewState[i] == PartOpen) newScrewTools_[i].letGo();
}

void roomCleanning::releaseNewHinge(Vec2) {
  hingeDrag = NoneHeld;
  for (auto* ghost : hingeGhosts) ghost->setOpacity(0);
  for (auto* ring : pairRings) ring->setVisible(false);
  if (newHingeState[0] == PartOpen) newHinges[0]->setFlippedY(false);
  const size_t i = size_t(hingeIndex - 1);
  if (newHingeState[i] == PartOpen) newHingeTools_[i].letGo();
}
