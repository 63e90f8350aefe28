// The wrecked kitchen's drawer close-up: the old screws out, the new door, the brackets and the
// new screws in.
#include <functional>

#include "base/globals.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

namespace {

const Vec2 kDrawerRest{176.675919f, 208.800232f};
const Vec2 kDrawerDriverHome{940.2f, 114.0f};
const Vec2 kNewDoorHome{953.7f, 75.6f};
const Vec2 kChipHome{939.3f, 66.0f};
const Vec2 kNewScrewWaits{941.1f, 55.2f};
const Vec2 kScrewPark{1200.0f, 55.2f};
const Vec2 kDrawerRingAt[2] = {{777.9f, 484.8f}, {772.5f, 195.6f}};
const Vec2 kDrawerSeat[4] = {{777.9f, 577.2f}, {777.9f, 549.6f}, {774.3f, 294.0f}, {770.7f, 260.4f}};
const Vec2 kDrawerScrewOut[4] = {{779.7f, 516.0f}, {779.7f, 486.0f}, {776.1f, 229.2f}, {772.5f, 195.6f}};
const Vec2 kDrawerHintFrom{908.6f, 81.6f};
const Vec2 kTipBelow{0.0f, -62.0f};

}  // namespace

void Self::buildDrawerPopup() {
  Drawer_Popup = addPopup(kDrawerRest, "popup_drawer.png", {520.112671f, 333.600311f});
  engine::Layer* p = Drawer_Popup;
  if (!p) return;
  Broken_Door = addSprite(p, "popup_drawer_door_brocken.png", {791.4f, 334.8f}, 0, {1.0f, 0.5f});
  New_Door = addSprite(p, "popup_drawer_door.png", {1200.0f, 75.6f}, 0, {0.5f, 0.5f}, false);
  Door_Chip_Up = addSprite(p, "popup_drawer_door_chip_up.png", {778.8f, 482.4f});
  Door_Chip_Down = addSprite(p, "popup_drawer_door_chip_down.png", {771.6f, 196.8f});
  for (int j = 1; j <= 4; ++j) Drawer_Screw[j] = addSprite(p, "popup_screw.png", kDrawerHole[j - 1]);
  for (int j = 1; j <= 4; ++j)
    Drawer_New_Screw[j] = addSprite(p, "popup_screw_animation_1.png", kScrewPark, 0, {0.5f, 0.5f}, false);
  for (int j = 1; j <= 4; ++j)
    Drawer_Screw_Head[j] = addSprite(p, "popup_screw.png", {4220.8f, 430.8f}, 0, {0.5f, 0.5f}, false);
  for (int r = 1; r <= 2; ++r) Drawer_Ring[r] = addRing(p, kDrawerRingAt[r - 1]);
  Drawer_Driver = addSprite(p, "popup_screw_driwer_animation_1.png", {1200.0f, 114.0f}, 1, {0.5f, 0.5f}, false);
  Drawer_Driver_Tip = addSprite(p, kHitBox, {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
  Drawer_Screw_Out = addSprite(p, "popup_screw_animation_3.png", {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
  bindCloseUpTool(drawerTools_.door, New_Door, kNewDoorHome, Waiting, {});
  drawerTools_.door.arrivesAt({Hit_Sprite}, [this](int) { doorFits(); });
  bindRefitTools(drawerTools_, drawerBoard(), kChipHome, drawer_held_screw, old_driver);
}

// ---- the drawer: old screws and the door ----

void Self::openDrawer(Vec2 p) {
  endThisTouch();
  if (!hits(Broken_Drawer, p)) return;
  raiseTopBarOver(Drawer_Popup);
  markOpacity(Broken_Drawer, kOpened);
  zoomIn(Drawer_Popup, drawer_closeup, spawn(scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  showAfterHalf({Drawer_Driver, New_Door, Drawer_New_Screw[1], Drawer_New_Screw[2],
                 Drawer_New_Screw[3], Drawer_New_Screw[4]});
  onePassHints(kDrawerHintFrom, {740.1f, 440.4f}, 1.3f, true);
  if (Drawer_Driver) Drawer_Driver->runAction(delayed(0.8f, eased(0.5f, kDrawerDriverHome)));
  toolSound(0.8f);
  unlock(1.3f);
}

// The first of the drawer's tools whose state waits takes the touch, picked or not: the broken
// door (a tap, once the old screws are out), the screwdriver, the new door, then the refit's tools.
void Self::pickDrawerTool(Vec2 p) {
  endThisTouch();
  if (old_driver == 3) {
    if (hits(Broken_Door, p)) takeOffBrokenDoor();
  } else if (old_driver == Waiting) {
    drawerTools_.oldDriver.pick(old_driver, p);
  } else if (new_door == Waiting) {
    drawerTools_.door.pick(new_door, p);
  } else {
    pickRefitTool(drawerTools_, p, drawer_brackets, drawer_screws, fit_driver);
  }
}

void Self::takeOffBrokenDoor() {
  pickSound();
  lockPick();
  old_driver = SecondDone;
  hint_.hide();
  onePassHints(kDrawerHintFrom, {603.0f, 476.4f}, 1.8f, false);
  if (Hit_Sprite) Hit_Sprite->setPosition({603.0f, 476.4f});
  Broken_Door->runAction(sequence(eased(0.5f, {1400.0f, Broken_Door->getPositionY()}), hide()));
  if (New_Door) New_Door->runAction(delayed(0.8f, eased(0.5f, kNewDoorHome)));
  scheduleOnce(ENGINE_SEL(Self::Particle_Sound_Method), 0.5f);
  praise(0.7f);
  toolSound(0.8f);
  unlock(1.3f);
}

// The second half of a close-up: the second bracket (once the first is in), the first bracket,
// a new screw (the last one under the touch that is not yet in a hole), then the screwdriver again.
void Self::pickRefitTool(CloseUpTools& tools, Vec2 p, int& brackets, int& screws, int& driver) {
  if (brackets == Done) {
    tools.brackets[1].pick(brackets, p);
  } else if (brackets == Waiting) {
    tools.brackets[0].pick(brackets, p);
  } else if (screws == Waiting) {
    for (size_t k = tools.screws.size(); k-- > 0;)
      if (tools.screws[k].pick(screws, p)) break;
  } else if (driver == Waiting) {
    tools.fitDriver.pick(driver, p);
  }
}

// A close-up tool: picked with the touches locked and its rings shown; let go, eased home with
// the woosh, its rings hidden, the touches free half a second later.
void Self::bindCloseUpTool(common::HeldTool& tool, engine::Node* node, Vec2 home, int waits,
                           std::span<engine::Sprite* const> rings, std::function<void()> picked,
                           Vec2 from, std::optional<int> z) {
  common::ToolRow row = kitchenTool(home);
  row.waits = waits, row.carriedFrom = from, row.carriedZ = z;
  tool.bind(row, node);
  tool.onPick([this, rings, picked] {
    lockPick();
    if (picked) picked();
    showRings(rings);
  });
  tool.onRelease([this, rings] { hideRings(rings), unlock(0.5f); });
}

// The close-up's screwdriver with its tip, then the refit's tools: each bracket with its own ring,
// the new screws (one placed in a hole is not picked again: that hole would stay marked filled and
// the count run ahead of the screws really placed), each carried above the finger, and the
// screwdriver again, raised over the screws, whose pick closes the old screws' stage.
void Self::bindRefitTools(CloseUpTools& tools, const ScrewBoard& b, Vec2 bracketHome,
                          int& heldScrew, int& oldPhase) {
  bindCloseUpTool(tools.oldDriver, b.driver, b.driverHome, Waiting, bothOf(b.rings));
  bindCloseUpTool(tools.brackets[0], b.brackets[1], bracketHome, Waiting, {&b.rings[1], 1}, {}, b.bracketLift);
  bindCloseUpTool(tools.brackets[1], b.brackets[2], bracketHome, Done, {&b.rings[2], 1}, {}, b.bracketLift);
  for (int k = 1; k <= 4; ++k) {
    common::HeldTool& screw = tools.screws[size_t(k - 1)];
    bindCloseUpTool(screw, b.newScrews[k], b.newScrewWaits, Waiting, bothOf(b.rings),
                    [&heldScrew, k] { heldScrew = k; }, b.screwLift);
    screw.pickIf([&placed = b.marks.placed, k] { return !placed[size_t(k)]; });
  }
  bindCloseUpTool(tools.fitDriver, b.driver, b.driverHome, Waiting, bothOf(b.rings),
                  [&oldPhase] { oldPhase = Closed; }, {}, 10);
  tools.oldDriver.carriesBeside(b.tip, kTipBelow), tools.fitDriver.carriesBeside(b.tip, kTipBelow);
  // The tip takes out each old screw once and fits each new one once; each hole takes one screw.
  const auto four = [](const std::array<engine::Sprite*, 5>& s) {
    return std::vector<engine::Node*>(s.begin() + 1, s.end());
  };
  b.marks.out.bind({.onePatch = true}, four(b.oldScrews), nullptr, b.tip, nullptr);
  b.marks.filled.bind({.onePatch = true}, four(b.oldScrews), nullptr, nullptr, nullptr);
  b.marks.fitted.bind({.onePatch = true}, four(b.newScrews), nullptr, b.tip, nullptr);
}

void Self::releaseRefitTools(CloseUpTools& tools, int& brackets, int& screws, int heldScrew,
                             int& driver) {
  tools.brackets[0].release(brackets), tools.brackets[1].release(brackets);
  if (heldScrew > 0) tools.screws[size_t(heldScrew - 1)].release(screws);
  tools.fitDriver.release(driver);
}

void Self::moveDrawerTool(Vec2 p) {
  if (old_driver == Held) unscrewDrawer(p);
  drawerTools_.door.carry(new_door, p);
  if (drawer_brackets == Held || drawer_brackets == SecondHeld) dragBracket(p);
  if (drawer_screws == Held) dragNewScrew(p);
  if (fit_driver == Held) fitNewScrew(p);
}

Self::ScrewBoard Self::drawerBoard() {
  return {Drawer_Screw, Drawer_New_Screw, Drawer_Screw_Head, Drawer_Ring, drawerMarks_,
          {nullptr, Door_Chip_Up, Door_Chip_Down}, Drawer_Driver, Drawer_Driver_Tip,
          Drawer_Screw_Out, kDrawerHole, kDrawerSeat, kDrawerScrewOut, kDrawerRingAt,
          kDrawerDriverHome, kNewScrewWaits, {723.8f, 316.8f}, true,
          {Vec2{778.8f, 482.4f}, Vec2{771.6f, 196.8f}}, {0, 90.0f}, {0, 80.0f}};
}

int Self::takeOutScrew(ScrewBoard& b) {
  return b.marks.out.takeEach([&](size_t i) {
    engine::Sprite* screw = b.oldScrews[i + 1];
    playOnce(kBubblePop);
    // The tap hint for the next step, hidden until the last screw is out.
    tapWobble(b.wobbleAt, -90.0f, -115.0f, -1.0f);
    if (Hit_Sprite) Hit_Sprite->setPosition(screw->getPosition());
    hideRings(bothOf(b.rings));
    screw->runAction(delayed(0.7f, hide()));
    screw->setRotation(1.0f);
    // A bracket falls once both its screws are out.
    for (int side = 1; side <= 2; ++side) {
      const bool bothOut = b.marks.out.taken(2 * side - 2) && b.marks.out.taken(2 * side - 1);
      if (!bothOut || b.marks.fallen[side]) continue;
      if (b.rings[side]) {
        b.rings[side]->setVisible(false);
        b.rings[side]->setPosition(kFar);
      }
      setMarked(b.marks.fallen[side], b.oldScrews[2 * side - 1], kBracketFallen);
      if (b.brackets[side]) b.brackets[side]->runAction(dropsAway(b.brackets[side], 1.7f));
    }
    if (b.screwOut) {
      b.screwOut->setVisible(false);
      b.screwOut->setTexture(engine::TextureCache::instance().addImage("popup_screw_animation_3.png"));
    }
    b.driver->runAction(jump(0.3f, b.seats[i]));
    if (b.screwOut) b.screwOut->setPosition(b.outAt[i]);
    endThisTouch();
  });
}

bool Self::screwComesOut(ScrewBoard& b, int* phase, int allOutValue) {
  playOnce(kFitting);
  b.driver->runAction(moveTo(0.6f, b.driver->getPosition() + Vec2(0, 40)));
  b.driver->runAction(sequence(driverTurns(), delay(0.3f), eased(0.5f, b.driverHome)));
  if (b.screwOut)
    b.screwOut->runAction(sequence(
        hide(), delay(0.2f), show(),
        playFrames({"popup_screw_animation_3.png", "popup_screw_animation_2.png", "popup_screw_animation_1.png"}, 0.2f),
        call([] { playOnce("Quorvin_P043_screw_putdown.mp3"); }),
        jumpTo(0.3f, {b.screwOut->getPositionX(), -200.0f}, 50.0f, 1)));
  sparkle(0.7f);
  praise(0.9f);
  bool allOut = true;
  for (size_t j = 0; j < 4; ++j) allOut = allOut && b.marks.out.taken(j);
  if (allOut) {
    // The screwdriver leaves and the tap hint for the next step shows.
    *phase = allOutValue;
    b.driver->runAction(delayed(1.4f, delay(0.3f), eased(0.5f, {1200.0f, b.driver->getPositionY()})));
    hint_.showAfter(2.2f);
    unlock(2.2f);
    toolSound(1.7f);
  } else {
    // The screwdriver can be picked again for the next screw.
    runAction(delayed(1.4f, call([phase] { *phase = Waiting; })));
    unlock(1.4f);
  }
  return allOut;
}

void Self::unscrewDrawer(Vec2 p) {
  drawerTools_.oldDriver.carry(old_driver, p);
  ScrewBoard board = drawerBoard();
  if (takeOutScrew(board) == 0) return;
  old_driver = Done;
  scheduleOnce(ENGINE_SEL(Self::Screw_Driver_Action), 0.5f);
}

void Self::Screw_Driver_Action(float) {
  ScrewBoard board = drawerBoard();
  if (screwComesOut(board, &old_driver, 3)) Drawer_Screw[1]->setRotation(2.0f);  // as the dumps know it
}

// The new door carried onto the drawer.
void Self::doorFits() {
  playOnce(kBubblePop);
  new_door = Done;
  New_Door->runAction(jump(0.5f, {658.0f, 332.4f}));
  hint_.hide();
  if (Broken_Drawer) Broken_Drawer->runAction(delayed(0.5f, hide()));
  if (Door_Chip_Up) Door_Chip_Up->runAction(comesBack(kChipHome));
  for (int r = 1; r <= 2; ++r)
    if (Drawer_Ring[r]) Drawer_Ring[r]->setPosition(kDrawerRingAt[r - 1]);
  sparkle(0.5f);
  praise(0.7f);
  toolSound(0.8f);
  unlock(0.5f);
}

// ---- the drawer: brackets and new screws ----

bool Self::bracketLands(engine::Sprite* bracket, engine::Sprite* ring) {
  if (!meets(bracket, ring)) return false;
  playOnce(kBubblePop);
  if (Hit_Sprite) Hit_Sprite->setPosition(ring->getPosition());
  ring->setVisible(false);
  sparkle(0.5f);
  praise(0.7f);
  toolSound(0.8f);
  return true;
}

// The first bracket in brings the second; the second brings the first new screw, the old screws'
// sprites going back to the holes as their boxes (the fridge also parks the other new screws off
// its right edge).
void Self::refitBracket(ScrewBoard& b, int& brackets) {
  const bool first = brackets == Held;
  engine::Sprite* bracket = b.brackets[first ? 1 : 2];
  if (!bracketLands(bracket, b.rings[first ? 1 : 2])) return;
  brackets = first ? Done : SecondDone;
  bracket->runAction(jump(0.5f, b.bracketAt[first ? 0 : 1]));
  if (first) {
    if (b.brackets[2]) b.brackets[2]->runAction(comesBack(b.newScrewWaits));
    unlock(0.5f);
    return;
  }
  for (int j = 1; j <= 4; ++j) b.oldScrews[j]->setPosition(b.holes[j - 1]);
  if (b.newScrews[1]) b.newScrews[1]->runAction(comesBack(b.newScrewWaits));
  if (!b.spinsRingsAgain)
    for (int k = 2; k <= 4; ++k)
      if (b.newScrews[k]) b.newScrews[k]->runAction(sequence(hide(), eased(0.1f, {1200.0f, 55.2f}), show()));
  unlock(1.3f);
}

void Self::dragBracket(Vec2 p) {
  drawerTools_.brackets[0].carry(drawer_brackets, p), drawerTools_.brackets[1].carry(drawer_brackets, p);
  ScrewBoard board = drawerBoard();
  refitBracket(board, drawer_brackets);
}

int Self::placeNewScrew(ScrewBoard& b, NewScrewCounts counts) {
  const int held = counts.held;
  engine::Sprite* screw = b.newScrews[held];
  b.marks.filled.meetBy({screw});
  return b.marks.filled.takeEach([&](size_t hole) {
    const int j = int(hole) + 1;
    playOnce(kBubblePop);
    *counts.state = Done;
    *counts.placed += 1;
    b.marks.placed[held] = true;
    if (Hit_Sprite) Hit_Sprite->setPosition(b.holes[j - 1]);
    markOpacity(b.newScrews[j], kHoleFilled);
    for (int r = 1; r <= 2; ++r) {
      int& count = *(r == 1 ? counts.first : counts.second);
      if (!meets(screw, b.rings[r]) || ++count != 2) continue;
      if (b.spinsRingsAgain) b.rings[r]->stopAllActions();
      b.rings[r]->setPosition(kRingsAway);
    }
    hideRings(bothOf(b.rings));
    if (*counts.placed == 4) {
      // All in: the screwdriver comes back and the rings and hole boxes return for the fitting.
      *counts.state = ScrewsAllIn;
      b.driver->setLocalZOrder(10);
      b.driver->runAction(delayed(0.8f, eased(0.5f, b.driverHome)));
      for (int r = 1; r <= 2; ++r) {
        b.rings[r]->setPosition(b.ringAt[r - 1]);
        if (b.spinsRingsAgain) b.rings[r]->runAction(repeatForever(rotateBy(0.5f, 360.0f)));
      }
      for (int h = 1; h <= 4; ++h) {
        b.oldScrews[h]->setRotation(0.0f);
        b.oldScrews[h]->setPosition(b.holes[h - 1]);
      }
    } else if (engine::Sprite* nextScrew = b.newScrews[*counts.placed + 1]) {
      int* state = counts.state;
      nextScrew->runAction(delayed(0.8f, eased(0.5f, b.newScrewWaits), call([state] { *state = Waiting; })));
    }
    sparkle(0.5f);
    praise(0.7f);
    unlock(1.3f);
    toolSound(0.8f);
    screw->runAction(jump(0.3f, b.holes[j - 1] + Vec2(0, 16)));
    if (b.heads[held]) b.heads[held]->setPosition(b.holes[j - 1]);
    screw->setLocalZOrder(2 * j - 1);
    endThisTouch();
  });
}

int Self::meetNewScrew(ScrewBoard& b, Vec2 seatBy) {
  int met = 0;
  b.marks.fitted.takeEach([&](size_t i) {
    engine::Sprite* screw = b.newScrews[met = int(i) + 1];
    if (Hit_Sprite) Hit_Sprite->setPosition(screw->getPosition());
    hideRings(bothOf(b.rings));
    b.driver->runAction(jump(0.3f, screw->getPosition() + seatBy));
    screw->setRotation(1.0f);
    b.driver->setLocalZOrder(screw->getLocalZOrder() + 1);
    endThisTouch();
  });
  return met;
}

void Self::drillIn(ScrewBoard& b, int k) {
  playOnce(kFitting);
  b.driver->runAction(moveTo(0.6f, b.driver->getPosition() - Vec2(0, 34)));
  if (b.newScrews[k])
    b.newScrews[k]->runAction(sequence(numberedFrames("popup_screw_animation_%d.png", 3, 0.2f), hide()));
  if (b.heads[k]) b.heads[k]->runAction(delayed(0.6f, show()));
  b.driver->runAction(sequence(driverTurns(), delay(0.3f), eased(0.5f, b.driverHome)));
  sparkle(0.7f);
  praise(0.9f);
}

void Self::dragNewScrew(Vec2 p) {
  drawerTools_.screws[size_t(drawer_held_screw - 1)].carry(drawer_screws, p);
  ScrewBoard board = drawerBoard();
  placeNewScrew(board, {&drawer_screws, drawer_held_screw, &drawer_screws_placed, &upper_count,
                        &lower_count});
}

void Self::fitNewScrew(Vec2 p) {
  drawerTools_.fitDriver.carry(fit_driver, p);
  ScrewBoard board = drawerBoard();
  const int k = meetNewScrew(board, {1, 105});
  if (k == 0) return;
  fit_driver = Done;
  fitted_screw = k;
  scheduleOnce(ENGINE_SEL(Self::Screw_Drill), 0.5f);
}

void Self::Screw_Drill(float) {
  ScrewBoard board = drawerBoard();
  screws_fitted += 1;
  const float y = Drawer_Driver->getPositionY();
  if (y >= 391.2f && ++upper_count == 4) Drawer_Ring[1]->setPosition(kRingsAway);
  if (y <= 350.0f && ++lower_count == 4) Drawer_Ring[2]->setPosition(kRingsAway);
  drillIn(board, fitted_screw);
  if (screws_fitted == 4) {
    drawerRefitted();
  } else {
    runAction(delayed(1.4f, call([this] { fit_driver = Waiting; })));
    unlock(1.4f);
  }
}

// A close-up's last screw in: its driver leaves after 1.7 s, the close-up closes with its zoom
// after 2.5 s back to its place in the kitchen, the touches are free after 3 s.
common::StageEnd Self::refitEnd(engine::Sprite* driver, engine::Node* popup, int& closeUp, Vec2 rest) {
  return {.out = {{{driver}, sequence(delay(0.3f), eased(0.5f, {1200.0f, driver->getPositionY()}), hide()), 1.4f},
                  {{popup}, zoomOut(closeUp, spawn(scaleTo(0.5f, 0.0f), eased(0.5f, rest))), 2.5f}},
          .later = {{ENGINE_SEL(Self::Touch_Method), 3.0f},
                    {ENGINE_SEL(Self::Tool_Come_Sound), 1.7f},
                    {ENGINE_SEL(Self::Popup_Cmplt_Method), 2.0f}}};
}

void Self::drawerRefitted() {
  Drawer_New_Screw[1]->setRotation(2.0f);  // as the dumps know it
  tapWobble({857.2f, 476.4f}, 90.0f, 115.0f, 3.0f);
  common::StageEnd row = refitEnd(Drawer_Driver, Drawer_Popup, drawer_closeup, kDrawerRest);
  row.writes = {{&screws_fitted, 5}, {&lower_count, 5}, {&fit_driver, 3}};
  endStage(row);
}

void Self::releaseDrawerTool(Vec2) {
  drawerTools_.oldDriver.release(old_driver), drawerTools_.door.release(new_door);
  releaseRefitTools(drawerTools_, drawer_brackets, drawer_screws, drawer_held_screw, fit_driver);
}
