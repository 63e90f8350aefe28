// The wrecked kitchen's three close-ups (the burner, the drawer, the fridge), the repair panel and
// the finish. Each close-up is a container layer on the scene: scale 0 closed, its full (design)
// scale open; its children stand in the scene's own coordinates while it is open.
#include <algorithm>
#include <span>
#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using namespace engine::actions;
using common::addSprite;
using common::delayed;
using common::hits;
using common::meets;
using common::playOnce;
using engine::ActionPtr;
using engine::Vec2;
using Self = Kitchen_CleaningHome;
using namespace kitchen;

const Vec2 Self::kDrawerHole[4] = {{777.9f, 498.0f}, {778.8f, 468.0f}, {773.4f, 213.6f}, {770.7f, 178.8f}};
const Vec2 Self::kTrayHole[4] = {{323.606f, 366.0f}, {323.606f, 340.8f}, {705.803f, 366.0f},
                                 {705.803f, 340.8f}};
const Vec2 Self::kPiecePlace[3] = {{481.352f, 626.4f}, {840.113f, 624.0f}, {708.507f, 439.2f}};
const Vec2 Self::kThumbAt[3] = {{358.76f, 79.2f}, {521.014f, 82.8f}, {703.099f, 86.4f}};

namespace {

constexpr const char* kZoomIn = "Quorvin_zoom_in_sfx.mp3";
constexpr const char* kZoomOut = "Quorvin_zoom_out_sfx.mp3";
constexpr const char* kFitting = "Quorvin_Screw_Fitting.mp3";

// ---- the burner ----
const Vec2 kBurnerRest{-50.0f, 10.0f};
const Vec2 kGrateHome{890.6f, 76.8f};
const Vec2 kJugHome{925.7f, 126.0f};
const Vec2 kLemonHome{923.0f, 66.0f};
const Vec2 kPowderHome{945.6f, 109.2f};
const Vec2 kStirHome{496.7f, 376.8f};
const Vec2 kBrushHome{881.6f, 79.2f};
const Vec2 kBowlDrop{499.4f, 378.0f};
const Vec2 kBurnerHintFrom{848.2f, 44.4f};
const Vec2 kBurnerHintTo{475.9f, 376.8f};
const Vec2 kStirPath[] = {{366.9f, 283.2f}, {491.3f, 220.8f}, {642.7f, 253.2f}, {656.2f, 344.4f},
                          {615.7f, 357.6f}, {656.2f, 344.4f}, {642.7f, 253.2f}, {491.3f, 220.8f},
                          {366.9f, 283.2f}, {498.5f, 344.4f}};
// ---- the drawer ----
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
// ---- the fridge ----
const Vec2 kFridgeRest{401.126709f, 104.400162f};
const Vec2 kBroomHome{922.141f, 157.2f};
const Vec2 kFridgeDriverHome{940.169f, 114.0f};
const Vec2 kTrayChipHome{939.268f, 66.0f};
const Vec2 kFridgeScrewWaits{941.071f, 55.2f};
const Vec2 kFridgeRingAt[2] = {{321.803f, 354.0f}, {705.803f, 351.6f}};
const Vec2 kFridgeSeat[4] = {{322.704f, 446.4f}, {322.704f, 422.4f}, {704.901f, 447.6f}, {704.901f, 421.2f}};
const Vec2 kFridgeScrewOut[4] = {{325.408f, 382.8f}, {325.408f, 357.6f}, {707.606f, 379.2f},
                                 {707.606f, 357.6f}};
const Vec2 kFridgeHintFrom{908.62f, 81.6f};
// ---- the repair panel ----
const Vec2 kThumbStart[3] = {{358.76f, -200.0f}, {521.014f, -200.0f}, {703.099f, -200.0f}};
const Vec2 kShadowAt[3] = {{482.254f, 627.6f}, {840.113f, 624.0f}, {708.507f, 439.2f}};
// Each piece's window: a 60 by 60 square, its bounds included.
struct Window {
  float x0, x1, y0, y1;
  bool holds(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};
const Window kWindow[3] = {{451.0f, 511.0f, 597.6f, 657.6f},
                           {810.113f, 870.113f, 594.0f, 654.0f},
                           {678.507f, 738.507f, 409.2f, 469.2f}};

const Vec2 kRingsAway{20000.0f, 20000.0f};

// The screwdriver's press and the screw turning out or in.
ActionPtr driverTurns() {
  return frames({"popup_screw_driwer_animation_2.png", "popup_screw_driwer_animation_1.png",
                 "popup_screw_driwer_animation_2.png"},
                0.2f);
}
// A tool that comes back as the next one: off to the right edge, then in to where it waits.
ActionPtr comesBack(Vec2 waits, float wait = 0.7f) {
  return sequence(hide(), eased(0.1f, {1200.0f, waits.y}), delay(wait), show(), eased(0.5f, waits));
}
ActionPtr dropsAway(engine::Node* node, float wait) {
  return delayed(wait, delay(0.3f), jump(0.3f, {node->getPositionX(), -200.0f}));
}
void showAfterHalf(std::initializer_list<engine::Node*> nodes) {
  for (engine::Node* node : nodes)
    if (node) node->runAction(sequence(hide(), delay(0.5f), show()));
}
// Rings 1 and 2 of a 1-based pair.
std::span<engine::Sprite* const> bothOf(const std::array<engine::Sprite*, 3>& rings) {
  return {rings.data() + 1, 2};
}
void sendHome(engine::Node* node, Vec2 home) {
  if (node) node->runAction(eased(0.5f, home));
}

}  // namespace

// ---- building ----

engine::Layer* Self::addPopup(Vec2 at, const char* panel, Vec2 panelAt) {
  engine::Layer* popup = engine::Layer::create();
  if (!popup) return nullptr;
  popup->setPosition(at);
  popup->setScale(0.0f);
  addChild(popup, 0);
  addSprite(popup, "popup_dark_shadow.png", {512, 384});
  addSprite(popup, panel, panelAt);
  return popup;
}

void Self::buildBurnerPopup() {
  Burner_Popup = addPopup(kBurnerRest, "popup_panel.png", {502.985901f, 333.600311f});
  engine::Layer* p = Burner_Popup;
  if (!p) return;
  const Vec2 bowl{509.3f, 259.2f};
  addSprite(p, "bowl_shadow.png", bowl);
  Burner_Bowl_Back = addSprite(p, "bowl_back.png", bowl);
  Burner_Bowl_Water = addSprite(p, "bowl_water.png", {511.1f, 164.4f}, 0, {0.5f, 0.2f});
  if (Burner_Bowl_Water) Burner_Bowl_Water->setScale(0.0f);
  Jug_Pour = addSprite(p, "jug_animation_1.png", {619.3f, 327.6f}, 0, {0.5f, 0.5f}, false);
  Burner_Bowl_Front = addSprite(p, "YY_bowl_front.png", bowl, 2);
  for (int n = 1; n <= 2; ++n) {
    Burner_Grate[n] = addSprite(p, "YY_burner.png", {1200.0f, n == 1 ? 76.8f : 259.2f}, 2,
                                {0.5f, 0.5f}, false);
    if (Burner_Grate[n]) Grate_Dust[n] = addSprite(Burner_Grate[n], "YY_burner_dust_1.png", {60.4f, 34.0f}, 0, 0.9f);
  }
  Water_Jug = addSprite(p, "water_jug_back.png", {1200.0f, 126.0f}, 2, {0.5f, 0.5f}, false);
  Lemon = addSprite(p, "lemon_animation_1.png", {1200.0f, 66.0f}, 2, {0.5f, 0.5f}, false);
  Lime_Drop = common::spawnParticle(p, "Quorvin_Lime_Drop.plist", {497.6f, 438.0f}, 1.0f, 2);
  if (Lime_Drop) Lime_Drop->setVisible(false);
  Powder_Spoon = addSprite(p, "spoon_animation_1.png", {1200.0f, 109.2f}, 2, {0.7f, 0.9f}, false);
  Stir_Spoon = addSprite(p, "spoon.png", kStirHome, 0, {0.5f, 0.5f}, false);
  Detergent_Bubbles = common::spawnParticle(p, "Quorvin_Detergent_Bubble.plist", {502.1f, 273.6f}, 1.0f, 0);
  if (Detergent_Bubbles) Detergent_Bubbles->setVisible(false);
  Burner_Brush = addSprite(p, "burner_cleaner_brush.png", {1200.0f, 79.2f}, 2, {0.5f, 0.5f}, false);
  if (Burner_Brush) Burner_Brush->setFlippedX(true);
  Brush_Tip = addSprite(p, "CloseNormal.png", {1200.0f, 79.2f}, 2, {0.5f, 0.5f}, false);
}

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
  Drawer_Driver_Tip = addSprite(p, "CloseNormal.png", {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
  Drawer_Screw_Out = addSprite(p, "popup_screw_animation_3.png", {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
}

void Self::buildFridgePopup() {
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
  Fridge_Driver_Tip = addSprite(p, "CloseNormal.png", {1200.0f, 114.0f}, 0, {0.5f, 0.5f}, false);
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
  Fridge_Bowl_Water = addSprite(p, "freeze_repair_part_bowl_water_animation_1.png", {691.38f, 132.0f}, 2,
                                {0.5f, 0.5f}, false);
  Fridge_Bowl_Front = addSprite(p, "freeze_repair_part_bowl_up.png", {1200.0f, 132.0f}, 2, {0.5f, 0.5f}, false);
}

void Self::buildRepairPanel() {
  Repair_Panel = addSprite(this, "kitchen-panel.png", {541.746f, -200.0f});
  for (int k = 1; k <= 3; ++k) {
    Panel_Thumb[k] = addSprite(this, common::numbered("Thumb_%d.png", k), {2000.0f, 80.4f});
    if (Panel_Thumb[k]) Panel_Thumb[k]->setPosition(kThumbStart[k - 1]);
  }
  for (int k = 1; k <= 3; ++k) {
    Piece_Shadow[k] = addSprite(this, common::numbered("bg_shadhow_%d.png", k), {2000.0f, 80.4f}, 0,
                                {0.5f, 0.5f}, false);
    if (Piece_Shadow[k]) Piece_Shadow[k]->setPosition(kShadowAt[k - 1]);
  }
  for (int k = 1; k <= 3; ++k)
    Panel_Piece[k] = addSprite(this, common::numbered("bg_use_%d.png", k), kThumbStart[k - 1], 0,
                               {0.5f, 0.5f}, false);
  Panel_Piece_Extra = addSprite(this, "bg_use_3_1.png", {847.324f, 578.4f}, 0, {0.5f, 0.5f}, false);
}

// ---- the pop-up chain ----

// Picks only while a container stands at its full scale; opening and closing are in between.
bool Self::isOpen(const engine::Node* popup) const {
  return popup && popup->getScale() == kFullScale;
}
bool Self::isClosed(const engine::Node* popup) const { return popup && popup->getScale() == 0.0f; }

void Self::raiseTopBarOver(engine::Node* popup) {
  playOnce(kZoomIn);
  Touch_Busy = 1;
  const int z = popup->getLocalZOrder() + 1;
  for (engine::Sprite* button : {topBar_.next(), topBar_.home(), topBar_.moreGames()})
    if (button) button->setLocalZOrder(z);
}

void Self::touchPopups(Vec2 p) {
  endThisTouch();
  if (isClosed(Burner_Popup) && Dirty_Burner && Dirty_Burner->getOpacity() == kUnopened)
    openBurner(p);
  else if (isOpen(Burner_Popup))
    pickBurnerTool(p);
  else if (isClosed(Drawer_Popup) && Broken_Drawer && Broken_Drawer->getOpacity() == kUnopened)
    openDrawer(p);
  else if (isOpen(Drawer_Popup))
    pickDrawerTool(p);
  else if (isClosed(Fridge_Popup) && Fridge_Tap_Target && Fridge_Tap_Target->getOpacity() == kUnopened)
    openFridge(p);
  else if (isOpen(Fridge_Popup))
    pickFridgeTool(p);
  else if (isClosed(Fridge_Popup) && Item_State[Drilling] == 3)
    pickThumb(p);
}

// ---- the burner ----

void Self::openBurner(Vec2 p) {
  if (!hits(Dirty_Burner, p)) return;
  raiseTopBarOver(Burner_Popup);
  markOpacity(Dirty_Burner, kOpened);
  Burner_Popup->runAction(spawn(rotateBy(0.5f, 0.0f), scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  if (Hit_Sprite) Hit_Sprite->setPosition(kBowlDrop);
  for (engine::Node* tool : {static_cast<engine::Node*>(Burner_Grate[1]), static_cast<engine::Node*>(Burner_Grate[2]),
                             static_cast<engine::Node*>(Water_Jug), static_cast<engine::Node*>(Lemon),
                             static_cast<engine::Node*>(Burner_Brush), static_cast<engine::Node*>(Powder_Spoon)})
    if (tool) tool->runAction(delayed(0.5f, show()));
  hint_.hide();
  if (Hint_Hand) Hint_Hand->setFlippedY(false);
  dragHint(kBurnerHintFrom, kBurnerHintTo, 1.3f);
  if (Burner_Grate[1]) Burner_Grate[1]->runAction(delayed(0.8f, eased(0.5f, kGrateHome)));
  toolSound(0.8f);
  unlock(1.3f);
}

void Self::pickBurnerTool(Vec2 p) {
  int* entry = nullptr;
  int value = 0;
  engine::Node* tool = nullptr;
  if (Item_State[Grates] == 2) {
    entry = &Item_State[Grates], value = SecondHeld, tool = Burner_Grate[2];
  } else if (Item_State[Grates] == 0) {
    entry = &Item_State[Grates], value = Held, tool = Burner_Grate[1];
  } else if (Item_State[Jug] == 0) {
    entry = &Item_State[Jug], value = Held, tool = Water_Jug;
  } else if (Item_State[LemonState] == 0 || Item_State[LemonState] == 3) {
    if (!hits(Lemon, p)) return;
    if (Item_State[LemonState] == 3) return squeezeLemon();
    entry = &Item_State[LemonState], value = Held, tool = Lemon;
  } else if (Item_State[Spoons] == 2) {
    if (!hits(Stir_Spoon, p)) return;
    stirSound_.start("Quorvin_mix.mp3", true);
    Item_State[StirSound] = stirSound_.id();
    entry = &Item_State[Spoons], value = SecondHeld, tool = Stir_Spoon;
  } else if (Item_State[Spoons] == 0) {
    entry = &Item_State[Spoons], value = Held, tool = Powder_Spoon;
  } else if (Item_State[Brush] == 0) {
    if (!hits(Burner_Brush, p)) return;
    brushSound_.start("Quorvin_brush_brushing_hair.mp3", true);
    Item_State[BrushSound] = brushSound_.id();
    entry = &Item_State[Brush], value = Held, tool = Burner_Brush;
    if (Hint_Hand) Hint_Hand->setVisible(true);  // it carries the scrub hint
  } else {
    return;
  }
  if (!hits(tool, p)) return;
  pickSound();
  *entry = value;
  Touch_Busy = 1;
}

void Self::moveBurnerTool(Vec2 p) {
  auto dragTo = [&](engine::Node* tool) {
    tool->setPosition(p);
    return meets(tool, Hit_Sprite);
  };
  if (Item_State[Grates] == Held && dragTo(Burner_Grate[1])) dropGrate(1);
  if (Item_State[Grates] == SecondHeld && dragTo(Burner_Grate[2])) dropGrate(2);
  if (Item_State[Jug] == Held && dragTo(Water_Jug)) pourJug();
  if (Item_State[LemonState] == Held && dragTo(Lemon)) dropLemon();
  if (Item_State[Spoons] == Held && dragTo(Powder_Spoon)) emptyPowder();
  if (Item_State[Spoons] == SecondHeld) stir(p);
  if (Item_State[Brush] == Held) scrub(p);
}

void Self::dropGrate(int n) {
  playOnce(kBubblePop);
  Item_State[Grates] = n == 1 ? Done : SecondDone;
  if (n == 1 && Dirty_Burner) Dirty_Burner->setVisible(false);
  const Vec2 fall = n == 1 ? Vec2{437.2f, 238.8f} : Vec2{582.3f, 238.8f};
  if (Hit_Sprite) Hit_Sprite->runAction(sequence(moveTo(0.1f, fall), delay(0.5f), moveTo(0.1f, kBowlDrop)));
  hint_.hide();
  if (Hint_Hand) Hint_Hand->setPosition(kBurnerHintFrom);
  engine::Sprite* grate = Burner_Grate[n];
  grate->setLocalZOrder(Burner_Popup->getLocalZOrder() + 1);
  grate->runAction(sequence(spawn(jump(0.5f, n == 1 ? Vec2{439.9f, 200.4f} : Vec2{579.6f, 198.0f}, 300.0f),
                                  rotateBy(0.5f, 360.0f)),
                            call([] { playOnce("Quorvin_biscuit_drop_sound.mp3"); })));
  if (n == 1) {
    if (Burner_Grate[2]) Burner_Grate[2]->runAction(delayed(0.8f, eased(0.5f, kGrateHome)));
  } else {
    if (Water_Jug) Water_Jug->runAction(delayed(0.8f, eased(0.5f, kJugHome)));
    dragHint(kBurnerHintFrom, kBurnerHintTo, 1.3f);
  }
  sparkle(0.5f);
  praise(0.7f);
  toolSound(0.8f);
  unlock(1.3f);
}

void Self::pourJug() {
  playOnce(kBubblePop);
  Item_State[Jug] = Done;
  hint_.hide();
  if (Hint_Hand) Hint_Hand->setPosition(kBurnerHintFrom);
  Water_Jug->runAction(sequence(jump(0.5f, {619.3f, 327.6f}), hide()));
  runAction(delayed(0.7f, call([] { playOnce("Quorvin_pouring.mp3"); })));
  if (Jug_Pour)
    Jug_Pour->runAction(delayed(0.5f, show(), numberedFrames("jug_animation_%d.png", 6, 0.2f), delay(0.3f),
                                spawn(eased(0.5f, {845.5f, 116.4f}), rotateTo(0.5f, 80.0f)), delay(0.3f),
                                eased(0.5f, {1200.0f, 116.4f}), hide()));
  if (Burner_Bowl_Water) Burner_Bowl_Water->runAction(delayed(0.7f, scaleTo(1.0f, kFullScale)));
  if (Lemon) Lemon->runAction(delayed(4.0f, eased(0.5f, kLemonHome)));
  dragHint(kBurnerHintFrom, kBurnerHintTo, 4.5f);
  sparkle(2.2f);
  praise(2.4f);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 3.0f);
  unlock(4.5f);
}

void Self::dropLemon() {
  playOnce(kBubblePop);
  Item_State[LemonState] = Done;
  tapWobble({554.4f, 441.6f}, -90.0f, -115.0f, -1.0f);
  if (Hint_Hand)
    Hint_Hand->runAction(delayed(0.5f, show(), call([this] { Item_State[LemonState] = SecondHeld; })));
  Lemon->runAction(jump(0.5f, {497.6f, 438.0f}));
  sparkle(0.5f);
  praise(0.7f);
  unlock(0.5f);
}

void Self::squeezeLemon() {
  Item_State[SqueezeSound] = engine::AudioEngine::play2d("Quorvin_drop.mp3", true, 1.0f);
  Item_State[LemonState] = SecondDone;
  Touch_Busy = 1;
  hint_.hide();
  dragHint(kBurnerHintFrom, kBurnerHintTo, 3.7f);
  Lemon->setTexture(engine::TextureCache::instance().addImage("lemon_animation_2.png"));
  if (Lime_Drop) {
    const int squeeze = Item_State[SqueezeSound];
    Lime_Drop->runAction(sequence(show(), delay(1.8f), hide(),
                                  call([squeeze] { engine::AudioEngine::stop(squeeze); })));
  }
  Lemon->runAction(delayed(2.2f, eased(0.5f, {1200.0f, Lemon->getPositionY()}), hide()));
  if (Powder_Spoon) Powder_Spoon->runAction(delayed(3.2f, eased(0.5f, kPowderHome)));
  sparkle(2.0f);
  praise(2.2f);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 2.2f);
  unlock(3.7f);
}

void Self::emptyPowder() {
  playOnce(kBubblePop);
  runAction(delayed(0.5f, call([this] {
                      Item_State[PowderSound] = engine::AudioEngine::play2d("Quorvin_maker_pouring_powder.mp3");
                    }),
                    delay(1.25f), call([this] { engine::AudioEngine::stop(Item_State[PowderSound]); })));
  Item_State[Spoons] = Done;
  hint_.hide();
  hint_.show({.step = 0,
              .kind = common::HintKind::Path,
              .from = {498.5f, 344.4f},
              .timing = {.move = 0.5f, .back = 0.0f, .hidesOnBack = false, .startAfter = 2.25f},
              .rotation = 0.0f,
              .path = kStirPath});
  Powder_Spoon->runAction(jump(0.5f, {576.0f, 519.6f}));
  Powder_Spoon->runAction(delayed(0.5f,
                                  frames({"spoon_animation_1.png", "spoon_animation_2.png",
                                          "spoon_animation_3.png", "spoon_animation_4.png",
                                          "spoon_animation_4.png"},
                                         0.25f),
                                  hide()));
  if (Stir_Spoon) Stir_Spoon->runAction(delayed(1.75f, show()));
  if (Progress_Panel) {
    Progress_Panel->setLocalZOrder(10);
    Progress_Panel->runAction(delayed(1.75f, eased(0.5f, kPanelIn)));
  }
  sparkle(1.75f);
  praise(1.77f);
  unlock(2.25f);
}

void Self::stir(Vec2 p) {
  Vec2 at = p;
  if (at.y >= 376.0f) at.y = 375.8f;
  if (at.y <= 247.2f) at.y = 248.2f;
  if (at.x <= 370.48f) at.x = 371.48f;
  if (at.x >= 647.21f) at.x = 646.21f;
  Stir_Spoon->setPosition(at);
  if (!meets(Stir_Spoon, Burner_Bowl_Water)) return;
  stirSound_.resume();
  const float percent = Progress_Bar ? Progress_Bar->getPercentage() : 100.0f;
  if (percent >= 10.0f && Detergent_Bubbles && Detergent_Bubbles->getRotation() == 0.0f) {
    Detergent_Bubbles->setVisible(true);
    Detergent_Bubbles->setRotation(1.0f);
  }
  if (percent <= 98.0f) {
    common::StageBars::add(Progress_Bar, 1.0);
    return;
  }
  stirSound_.stop();
  Item_State[Spoons] = SecondDone;
  if (Detergent_Bubbles) Detergent_Bubbles->setVisible(false);
  if (Progress_Bar) Progress_Bar->setPercentage(100.0f);
  hint_.hide();
  hint_.show({.step = 0,
              .kind = common::HintKind::Bob,
              .from = {414.6f, 411.6f},
              .to = {605.7f, 412.8f},
              .timing = {.move = 0.5f, .back = 0.5f, .showAfter = 2.3f}});
  if (Hint_Hand) Hint_Hand->setFlippedY(true);
  Stir_Spoon->setLocalZOrder(Burner_Popup->getLocalZOrder() + 2);
  Stir_Spoon->runAction(delayed(0.3f, eased(0.5f, {1200.0f, Stir_Spoon->getPositionY()}), hide()));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.3f, eased(0.5f, kPanelOut), delay(0.5f), eased(0.5f, kPanelIn)));
  if (Progress_Bar) Progress_Bar->runAction(delayed(0.8f, progressTo(0.1f, 0.0f)));
  for (int n = 1; n <= 2; ++n)
    if (Burner_Grate[n])
      Burner_Grate[n]->runAction(delayed(1.8f, moveTo(0.5f, Burner_Grate[n]->getPosition() + Vec2(0, 110))));
  if (Burner_Brush) Burner_Brush->runAction(delayed(1.8f, moveTo(0.5f, kBrushHome)));
  sparkle(0.0f);
  praise(0.2f);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.5f, 1, 0.3f);
  unlock(2.3f);
}

void Self::scrub(Vec2 p) {
  Burner_Brush->setPosition(p);
  if (Brush_Tip) Brush_Tip->setPosition(p + Vec2(-120.0f, -20.0f));
  for (int n = 1; n <= 2; ++n) {
    if (!Burner_Grate[n] || !Grate_Dust[n] || !meets(Brush_Tip, Burner_Grate[n])) continue;
    brushSound_.resume();
    if (n == 1 && Hint_Hand) Hint_Hand->setVisible(false);
    if (Grate_Dust[n]->getOpacity() >= 30) {
      markOpacity(Grate_Dust[n], Grate_Dust[n]->getOpacity() - 3);
      common::StageBars::add(Progress_Bar, 0.66666);
    } else {
      Grate_Dust[n]->setOpacity(0);
    }
  }
  if (!Grate_Dust[1] || !Grate_Dust[2] || Grate_Dust[1]->getOpacity() != 0 ||
      Grate_Dust[2]->getOpacity() != 0)
    return;
  brushSound_.stop();
  Item_State[Brush] = Done;
  Burner_Brush->runAction(delayed(0.3f, eased(0.5f, kBrushHome), delay(0.5f),
                                  eased(0.5f, {1200.0f, 79.2f}), hide()));
  if (Progress_Panel) Progress_Panel->runAction(delayed(0.3f, eased(0.5f, kPanelOut)));
  for (engine::Sprite* part : {Burner_Bowl_Water, Burner_Bowl_Back, Burner_Bowl_Front})
    if (part) part->runAction(delayed(0.8f, eased(0.5f, {-200.0f, part->getPositionY()}), hide()));
  Burner_Popup->runAction(delayed(2.0f, call([] { playOnce(kZoomOut); }),
                                  spawn(rotateBy(0.5f, 0.0f), scaleTo(0.5f, 0.0f), eased(0.5f, kBurnerRest))));
  tapWobble({794.1f, 586.8f}, -90.0f, -115.0f, 2.5f);
  if (Hint_Hand) Hint_Hand->setFlippedY(false);
  sparkle(0.0f);
  praise(0.2f);
  toolSound(1.3f);
  scheduleOnce(ENGINE_SEL(Self::Popup_Cmplt_Method), 1.3f);
  unlock(2.5f);
}

void Self::releaseBurnerTool(Vec2) {
  struct Return {
    int entry, held, back;
    engine::Node* tool;
    Vec2 home;
  };
  const Return rows[] = {
      {Grates, Held, Waiting, Burner_Grate[1], kGrateHome},
      {Grates, SecondHeld, Done, Burner_Grate[2], kGrateHome},
      {Jug, Held, Waiting, Water_Jug, kJugHome},
      {LemonState, Held, Waiting, Lemon, kLemonHome},
      {Spoons, Held, Waiting, Powder_Spoon, kPowderHome},
      {Spoons, SecondHeld, Done, Stir_Spoon, kStirHome},
      {Brush, Held, Waiting, Burner_Brush, kBrushHome},
  };
  for (const Return& row : rows) {
    if (Item_State[row.entry] != row.held) continue;
    if (row.tool == Stir_Spoon) stirSound_.stop();
    if (row.tool == Burner_Brush) {
      brushSound_.stop();
      if (Hint_Hand) Hint_Hand->setVisible(false);
    }
    returnSound();
    Item_State[row.entry] = row.back;
    sendHome(row.tool, row.home);
    unlock(0.5f);
  }
}

// ---- the drawer: old screws and the door ----

void Self::openDrawer(Vec2 p) {
  if (!hits(Broken_Drawer, p)) return;
  raiseTopBarOver(Drawer_Popup);
  markOpacity(Broken_Drawer, kOpened);
  Drawer_Popup->runAction(spawn(scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  showAfterHalf({Drawer_Driver, New_Door, Drawer_New_Screw[1], Drawer_New_Screw[2],
                 Drawer_New_Screw[3], Drawer_New_Screw[4]});
  if (Hint_Hand) Hint_Hand->setPosition(kDrawerHintFrom);
  onePassHints(kDrawerHintFrom, {740.1f, 440.4f}, 1.3f, true);
  if (Drawer_Driver) Drawer_Driver->runAction(delayed(0.8f, eased(0.5f, kDrawerDriverHome)));
  toolSound(0.8f);
  unlock(1.3f);
}

void Self::pickDrawerTool(Vec2 p) {
  const auto pick = [&](engine::Node* tool) {
    if (!hits(tool, p)) return false;
    pickSound();
    Touch_Busy = 1;
    return true;
  };
  if (Item_State[OldScrewDriver] == 3) {
    if (!pick(Broken_Door)) return;
    Item_State[OldScrewDriver] = SecondDone;
    hint_.hide();
    onePassHints(kDrawerHintFrom, {603.0f, 476.4f}, 1.8f, false);
    if (Hit_Sprite) Hit_Sprite->setPosition({603.0f, 476.4f});
    Broken_Door->runAction(sequence(eased(0.5f, {1400.0f, Broken_Door->getPositionY()}), hide()));
    if (New_Door) New_Door->runAction(delayed(0.8f, eased(0.5f, kNewDoorHome)));
    scheduleOnce(ENGINE_SEL(Self::Particle_Sound_Method), 0.5f);
    praise(0.7f);
    toolSound(0.8f);
    unlock(1.3f);
  } else if (Item_State[OldScrewDriver] == 0) {
    if (!pick(Drawer_Driver)) return;
    Item_State[OldScrewDriver] = Held;
    Loop_Index = 1;
    showRings(bothOf(Drawer_Ring));
  } else if (Item_State[NewDoor] == 0) {
    if (pick(New_Door)) Item_State[NewDoor] = Held;
  } else {
    ScrewBoard board = drawerBoard();
    pickRefitTool(board, p, Item_State[Brackets], Item_State[NewScrews], Item_State[HeldScrew],
                  Item_State[FitDriver], Item_State[OldScrewDriver]);
  }
}

// The second half of a close-up: the second bracket (once the first is in), the first bracket,
// a new screw, then the screwdriver again (its old phase entry then marks the old screws' stage
// closed).
void Self::pickRefitTool(ScrewBoard& b, Vec2 p, int& brackets, int& screws, int& heldScrew,
                         int& driver, int& oldPhase) {
  const auto pick = [&](engine::Node* tool) {
    if (!hits(tool, p)) return false;
    pickSound();
    Touch_Busy = 1;
    return true;
  };
  if (brackets == Done) {
    if (!pick(b.brackets[2])) return;
    brackets = SecondHeld;
    if (b.rings[2]) b.rings[2]->setVisible(true);
  } else if (brackets == Waiting) {
    if (!pick(b.brackets[1])) return;
    brackets = Held;
    if (b.rings[1]) b.rings[1]->setVisible(true);
  } else if (screws == Waiting) {
    // A screw already in its hole stays there: picking it again would leave that hole marked
    // filled and run the count ahead of the screws really placed.
    int held = 0;
    for (int k = 1; k <= 4; ++k)
      if (!b.placed[k] && hits(b.newScrews[k], p)) held = k;
    if (held == 0) return;
    pickSound();
    Touch_Busy = 1;
    screws = Held;
    heldScrew = held;
    showRings(bothOf(b.rings));
  } else if (driver == Waiting) {
    if (!pick(b.driver)) return;
    driver = Held;
    oldPhase = Closed;
    Loop_Index = 1;
    showRings(bothOf(b.rings));
  }
}

void Self::moveDrawerTool(Vec2 p) {
  if (Item_State[OldScrewDriver] == Held) unscrewDrawer(p);
  if (Item_State[NewDoor] == Held) dragDoor(p);
  if (Item_State[Brackets] == Held || Item_State[Brackets] == SecondHeld) dragBracket(p);
  if (Item_State[NewScrews] == Held) dragNewScrew(p);
  if (Item_State[FitDriver] == Held) fitNewScrew(p);
}

Self::ScrewBoard Self::drawerBoard() {
  return {Drawer_Screw, Drawer_New_Screw, Drawer_Screw_Head, Drawer_Ring, drawerScrewPlaced_,
          {nullptr, Door_Chip_Up, Door_Chip_Down}, Drawer_Driver, Drawer_Driver_Tip,
          Drawer_Screw_Out, kDrawerHole, kDrawerSeat, kDrawerScrewOut, kDrawerRingAt,
          kDrawerDriverHome, kNewScrewWaits, {723.8f, 316.8f}, true,
          {Vec2{778.8f, 482.4f}, Vec2{771.6f, 196.8f}}, 90.0f};
}

Self::ScrewBoard Self::fridgeBoard() {
  return {Tray_Screw, Fridge_New_Screw, Fridge_Screw_Head, Fridge_Ring, fridgeScrewPlaced_,
          {nullptr, Tray_Chip_Left, Tray_Chip_Right}, Fridge_Driver, Fridge_Driver_Tip,
          Fridge_Screw_Out, kTrayHole, kFridgeSeat, kFridgeScrewOut, kFridgeRingAt,
          kFridgeDriverHome, kFridgeScrewWaits, {530.93f, 354.0f}, false,
          {Vec2{323.606f, 354.0f}, Vec2{706.704f, 354.0f}}, 80.0f};
}

int Self::takeOutScrew(ScrewBoard& b, Vec2 p) {
  b.driver->setPosition(p);
  if (b.tip) b.tip->setPosition(p + kTipBelow);
  for (int j = 1; j <= 4; ++j) {
    engine::Sprite* screw = b.oldScrews[j];
    if (!screw || screw->getRotation() != 0.0f || !meets(screw, b.tip)) continue;
    playOnce(kBubblePop);
    // The tap hint for the next step, hidden until the last screw is out.
    tapWobble(b.wobbleAt, -90.0f, -115.0f, -1.0f);
    if (Hit_Sprite) Hit_Sprite->setPosition(screw->getPosition());
    hideRings(bothOf(b.rings));
    screw->runAction(delayed(0.7f, hide()));
    screw->setRotation(1.0f);
    // A bracket falls once both its screws are out; the first screw's opacity marks it fallen.
    for (int side = 1; side <= 2; ++side) {
      engine::Sprite* first = b.oldScrews[2 * side - 1];
      engine::Sprite* second = b.oldScrews[2 * side];
      if (first->getRotation() != 1.0f || second->getRotation() != 1.0f || first->getOpacity() != 255)
        continue;
      if (b.rings[side]) {
        b.rings[side]->setVisible(false);
        b.rings[side]->setPosition(kFar);
      }
      markOpacity(first, 254);
      if (b.brackets[side]) b.brackets[side]->runAction(dropsAway(b.brackets[side], 1.7f));
    }
    if (b.screwOut) {
      b.screwOut->setVisible(false);
      b.screwOut->setTexture(engine::TextureCache::instance().addImage("popup_screw_animation_3.png"));
    }
    b.driver->runAction(jump(0.3f, b.seats[j - 1]));
    if (b.screwOut) b.screwOut->setPosition(b.outAt[j - 1]);
    endThisTouch();
    return j;
  }
  return 0;
}

bool Self::screwComesOut(ScrewBoard& b, int* phase, int allOutValue) {
  playOnce(kFitting);
  b.driver->runAction(moveTo(0.6f, b.driver->getPosition() + Vec2(0, 40)));
  b.driver->runAction(sequence(driverTurns(), delay(0.3f), eased(0.5f, b.driverHome)));
  if (b.screwOut)
    b.screwOut->runAction(sequence(
        hide(), delay(0.2f), show(),
        frames({"popup_screw_animation_3.png", "popup_screw_animation_2.png", "popup_screw_animation_1.png"}, 0.2f),
        call([] { playOnce("Quorvin_P043_screw_putdown.mp3"); }),
        jumpTo(0.3f, {b.screwOut->getPositionX(), -200.0f}, 50.0f, 1)));
  sparkle(0.7f);
  praise(0.9f);
  bool allOut = true;
  for (int j = 1; j <= 4; ++j) allOut = allOut && b.oldScrews[j]->getRotation() == 1.0f;
  if (allOut) {
    // The screwdriver leaves and the tap hint for the next step shows.
    *phase = allOutValue;
    b.driver->runAction(delayed(1.4f, delay(0.3f), eased(0.5f, {1200.0f, b.driver->getPositionY()})));
    if (Hint_Hand) Hint_Hand->runAction(delayed(2.2f, show()));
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
  ScrewBoard board = drawerBoard();
  if (takeOutScrew(board, p) == 0) return;
  Item_State[OldScrewDriver] = Done;
  scheduleOnce(ENGINE_SEL(Self::Screw_Driver_Action), 0.5f);
}

void Self::Screw_Driver_Action(float) {
  ScrewBoard board = drawerBoard();
  if (screwComesOut(board, &Item_State[OldScrewDriver], 3)) Drawer_Screw[1]->setRotation(2.0f);
}

void Self::dragDoor(Vec2 p) {
  New_Door->setPosition(p);
  if (!meets(New_Door, Hit_Sprite)) return;
  playOnce(kBubblePop);
  Item_State[NewDoor] = Done;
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

bool Self::bracketLands(engine::Sprite* bracket, engine::Sprite* ring, Vec2 p, float lift) {
  bracket->setPosition(p + Vec2(0, lift));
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
void Self::refitBracket(ScrewBoard& b, int& brackets, Vec2 p) {
  const bool first = brackets == Held;
  engine::Sprite* bracket = b.brackets[first ? 1 : 2];
  if (!bracketLands(bracket, b.rings[first ? 1 : 2], p, b.bracketLift)) return;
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
  ScrewBoard board = drawerBoard();
  refitBracket(board, Item_State[Brackets], p);
}

int Self::placeNewScrew(ScrewBoard& b, Vec2 p, float lift, NewScrewCounts counts) {
  const int held = counts.held;
  engine::Sprite* screw = b.newScrews[held];
  screw->setPosition(p + Vec2(0, lift));
  for (int j = 1; j <= 4; ++j) {
    if (!meets(b.oldScrews[j], screw) || b.newScrews[j]->getOpacity() != 255) continue;
    playOnce(kBubblePop);
    *counts.state = Done;
    *counts.placed += 1;
    b.placed[held] = true;
    if (Hit_Sprite) Hit_Sprite->setPosition(b.holes[j - 1]);
    markOpacity(b.newScrews[j], 254);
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
    return j;
  }
  return 0;
}

int Self::meetNewScrew(ScrewBoard& b, Vec2 p, Vec2 seatBy) {
  b.driver->setPosition(p);
  b.driver->setLocalZOrder(10);
  if (b.tip) b.tip->setPosition(p + kTipBelow);
  for (int k = 1; k <= 4; ++k) {
    engine::Sprite* screw = b.newScrews[k];
    if (!screw || screw->getRotation() != 0.0f || !meets(screw, b.tip)) continue;
    if (Hit_Sprite) Hit_Sprite->setPosition(screw->getPosition());
    hideRings(bothOf(b.rings));
    b.driver->runAction(jump(0.3f, screw->getPosition() + seatBy));
    screw->setRotation(1.0f);
    b.driver->setLocalZOrder(screw->getLocalZOrder() + 1);
    endThisTouch();
    return k;
  }
  return 0;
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
  ScrewBoard board = drawerBoard();
  placeNewScrew(board, p, 80.0f,
                {&Item_State[NewScrews], Item_State[HeldScrew], &Item_State[ScrewsPlaced],
                 &Item_State[UpperCount], &Item_State[LowerCount]});
}

void Self::fitNewScrew(Vec2 p) {
  ScrewBoard board = drawerBoard();
  const int k = meetNewScrew(board, p, {1, 105});
  if (k == 0) return;
  Item_State[FitDriver] = Done;
  Item_State[FittedScrew] = k;
  scheduleOnce(ENGINE_SEL(Self::Screw_Drill), 0.5f);
}

void Self::Screw_Drill(float) {
  ScrewBoard board = drawerBoard();
  Item_State[ScrewsFitted] += 1;
  const float y = Drawer_Driver->getPositionY();
  if (y >= 391.2f && ++Item_State[UpperCount] == 4) Drawer_Ring[1]->setPosition(kRingsAway);
  if (y <= 350.0f && ++Item_State[LowerCount] == 4) Drawer_Ring[2]->setPosition(kRingsAway);
  drillIn(board, Item_State[FittedScrew]);
  if (Item_State[ScrewsFitted] == 4) {
    Drawer_New_Screw[1]->setRotation(2.0f);
    Item_State[ScrewsFitted] = 5;
    Item_State[LowerCount] = 5;
    Item_State[FitDriver] = 3;
    Drawer_Driver->runAction(delayed(1.4f, delay(0.3f), eased(0.5f, {1200.0f, Drawer_Driver->getPositionY()}), hide()));
    Drawer_Popup->runAction(delayed(2.5f, call([] { playOnce(kZoomOut); }),
                                    spawn(scaleTo(0.5f, 0.0f), eased(0.5f, kDrawerRest))));
    tapWobble({857.2f, 476.4f}, 90.0f, 115.0f, 3.0f);
    unlock(3.0f);
    toolSound(1.7f);
    scheduleOnce(ENGINE_SEL(Self::Popup_Cmplt_Method), 2.0f);
  } else {
    runAction(delayed(1.4f, call([this] { Item_State[FitDriver] = Waiting; })));
    unlock(1.4f);
  }
}

void Self::releaseDrawerTool(Vec2) {
  enum Rings { NoRing, UpperRing, LowerRing, BothRings };
  struct Return {
    int entry, held, back;
    engine::Node* tool;
    Vec2 home;
    Rings rings;
  };
  const Return rows[] = {
      {OldScrewDriver, Held, Waiting, Drawer_Driver, kDrawerDriverHome, BothRings},
      {NewDoor, Held, Waiting, New_Door, kNewDoorHome, NoRing},
      {Brackets, Held, Waiting, Door_Chip_Up, kChipHome, UpperRing},
      {Brackets, SecondHeld, Done, Door_Chip_Down, kChipHome, LowerRing},
      {NewScrews, Held, Waiting, Drawer_New_Screw[std::clamp(Item_State[HeldScrew], 0, 4)],
       kNewScrewWaits, BothRings},
      {FitDriver, Held, Waiting, Drawer_Driver, kDrawerDriverHome, BothRings},
  };
  for (const Return& row : rows) {
    if (Item_State[row.entry] != row.held) continue;
    returnSound();
    Item_State[row.entry] = row.back;
    sendHome(row.tool, row.home);
    if (row.rings == BothRings) hideRings(bothOf(Drawer_Ring));
    if (row.rings == UpperRing || row.rings == LowerRing) Drawer_Ring[row.rings]->setVisible(false);
    unlock(0.5f);
  }
}

// ---- the fridge: cobwebs, old screws, the water tray ----

void Self::openFridge(Vec2 p) {
  if (!hits(Fridge_Tap_Target, p)) return;
  raiseTopBarOver(Fridge_Popup);
  if (Hint_Hand) Hint_Hand->setVisible(false);
  markOpacity(Fridge_Tap_Target, kOpened);
  if (Progress_Bar) Progress_Bar->setPercentage(0.0f);
  Fridge_Popup->runAction(spawn(scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  showAfterHalf({Fridge_Driver, Fridge_Broom, Fridge_New_Screw[1], Fridge_New_Screw[2],
                 Fridge_New_Screw[3], Fridge_New_Screw[4], Fridge_Bowl_Back, Fridge_Bowl_Front});
  if (Fridge_Broom) Fridge_Broom->runAction(delayed(0.8f, eased(0.5f, kBroomHome)));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.8f, eased(0.5f, {50.479f, Progress_Panel->getPositionY()})));
  toolSound(0.8f);
  unlock(1.3f);
}

void Self::pickFridgeTool(Vec2 p) {
  const int phase = Item_State[FridgePhase];
  if (Item_State[Broom] == 0) {
    if (!hits(Fridge_Broom, p)) return;
    pickSound();
    broomSound_.start("Quorvin_broom1.mp3", true);
    Item_State[BroomSound] = broomSound_.id();
    Item_State[Broom] = Held;
    lockPick();
    showRings(bothOf(Cobweb_Ring));
  } else if (phase == TrayFull || phase == TrayPoured) {
    if (!hits(Tray_Water, p)) return;
    pickSound();
    Touch_Busy = 1;
    if (Tray_Water->getOpacity() == 255) {
      Item_State[FridgePhase] = TrayPoured;
      markOpacity(Tray_Water, 254);
      Tray_Water->setVisible(false);
      Tray_Water->setTexture(engine::TextureCache::instance().addImage("tray_empty.png"));
      Tray_Water->runAction(sequence(hide(), delay(1.4f), show()));
      if (Hint_Hand) Hint_Hand->setVisible(false);
      if (Tray_Pour) {
        Tray_Pour->setVisible(true);
        Tray_Pour->runAction(sequence(show(), delay(0.2f),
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
      if (Hint_Hand) Hint_Hand->runAction(delayed(2.4f, show()));
      toolSound(1.9f);
      unlock(2.4f);
    } else {
      Item_State[FridgePhase] = BracketPhase;
      if (Hint_Hand) Hint_Hand->setVisible(false);
      Tray_Water->setVisible(false);
      if (Tray_Joint) Tray_Joint->setVisible(true);
      if (Tray_Chip_Left) Tray_Chip_Left->runAction(comesBack(kTrayChipHome, 0.2f));
      for (int r = 1; r <= 2; ++r)
        if (Fridge_Ring[r]) Fridge_Ring[r]->setPosition(kFridgeRingAt[r - 1]);
      toolSound(0.3f);
      unlock(0.8f);
    }
  } else if (phase == JointWaits) {
    if (!hits(Tray_Joint, p)) return;
    pickSound();
    Item_State[FridgePhase] = TrayFull;
    Touch_Busy = 1;
    Tray_Joint->setVisible(false);
    if (Tray_Water) Tray_Water->setVisible(true);
    for (engine::Sprite* part : {Fridge_Bowl_Back, Fridge_Bowl_Front})
      if (part) part->runAction(eased(0.5f, {691.38f, 132.0f}));
    if (Hint_Hand) {
      Hint_Hand->setPosition({548.958f, 282.0f});
      Hint_Hand->runAction(sequence(hide(), delay(0.5f), show()));
    }
    toolSound(0.0f);
    unlock(0.5f);
  } else if (phase == DriverWaits) {
    if (!hits(Fridge_Driver, p)) return;
    pickSound();
    Item_State[FridgePhase] = DriverHeld;
    lockPick();
    showRings(bothOf(Fridge_Ring));
  } else {
    pickFridgeSecondHalf(p);
  }
}

void Self::moveFridgeTool(Vec2 p) {
  if (Item_State[Broom] == Held) sweep(p);
  if (Item_State[FridgePhase] == DriverHeld) unscrewTray(p);
  if (Item_State[FridgeBrackets] == Held || Item_State[FridgeBrackets] == SecondHeld) dragFridgeBracket(p);
  if (Item_State[FridgeScrews] == Held) dragFridgeScrew(p);
  if (Item_State[Drilling] == Held) drillFridgeScrew(p);
}

void Self::sweep(Vec2 p) {
  Fridge_Broom->setPosition(p);
  for (int k = 1; k <= 2; ++k) {
    engine::Sprite* web = Cobweb[k];
    if (!web || !meets(Fridge_Broom, web)) continue;
    if (Cobweb_Ring[k]) Cobweb_Ring[k]->setVisible(false);
    if (web->getOpacity() >= 30) {
      broomSound_.resume();
      markOpacity(web, web->getOpacity() - 2);
      common::StageBars::add(Progress_Bar, 0.4444);
    } else if (web->getRotation() == 0.0f) {
      finishPatch(web, Cobweb_Ring[k], broomSound_);
    }
  }
  if (Cobweb[1]->getRotation() != 1.0f || Cobweb[2]->getRotation() != 1.0f) return;
  broomSound_.stop();
  Item_State[Broom] = Done;
  Fridge_Broom->runAction(delayed(0.3f, eased(0.5f, kBroomHome), hide()));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.3f, eased(0.5f, {-200.0f, Progress_Panel->getPositionY()})));
  if (Fridge_Driver) Fridge_Driver->runAction(delayed(1.3f, show(), eased(0.5f, kFridgeDriverHome)));
  onePassHints(kFridgeHintFrom, {293.859f, 338.4f}, 1.8f, true);
  if (Hint_Hand) Hint_Hand->setVisible(true);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 0.3f);
  unlock(1.8f);
}

void Self::unscrewTray(Vec2 p) {
  ScrewBoard board = fridgeBoard();
  if (takeOutScrew(board, p) == 0) return;
  Item_State[FridgePhase] = ScrewComingOut;
  scheduleOnce(ENGINE_SEL(Self::Fridge_Screw_Driver_Action), 0.5f);
}

void Self::Fridge_Screw_Driver_Action(float) {
  ScrewBoard board = fridgeBoard();
  screwComesOut(board, &Item_State[FridgePhase], JointWaits);
}

// ---- the fridge: new brackets and screws ----

void Self::pickFridgeSecondHalf(Vec2 p) {
  ScrewBoard board = fridgeBoard();
  pickRefitTool(board, p, Item_State[FridgeBrackets], Item_State[FridgeScrews],
                Item_State[FridgeHeldScrew], Item_State[Drilling], Item_State[FridgePhase]);
}

void Self::dragFridgeBracket(Vec2 p) {
  ScrewBoard board = fridgeBoard();
  refitBracket(board, Item_State[FridgeBrackets], p);
}

void Self::dragFridgeScrew(Vec2 p) {
  ScrewBoard board = fridgeBoard();
  placeNewScrew(board, p, 70.0f,
                {&Item_State[FridgeScrews], Item_State[FridgeHeldScrew], &Item_State[FridgeScrewsPlaced],
                 &Item_State[LeftCount], &Item_State[RightCount]});
}

void Self::drillFridgeScrew(Vec2 p) {
  ScrewBoard board = fridgeBoard();
  const int k = meetNewScrew(board, p, {0, 105});
  if (k == 0) return;
  playOnce(kBubblePop);
  Item_State[Drilling] = Done;
  Item_State[DrilledScrew] = k;
  scheduleOnce(ENGINE_SEL(Self::Fridge_Screw_Drill), 0.5f);
}

void Self::Fridge_Screw_Drill(float) {
  ScrewBoard board = fridgeBoard();
  Item_State[ScrewsDrilled] += 1;
  const float x = Fridge_Driver->getPositionX();
  if (x <= 400.0f && ++Item_State[LeftCount] == 4) Fridge_Ring[1]->setPosition(kRingsAway);
  if (x >= 500.0f && ++Item_State[RightCount] == 4) Fridge_Ring[2]->setPosition(kRingsAway);
  drillIn(board, Item_State[DrilledScrew]);
  if (Item_State[ScrewsDrilled] == 4) {
    Item_State[Drilling] = 3;
    Fridge_Driver->runAction(delayed(1.4f, delay(0.3f), eased(0.5f, {1200.0f, Fridge_Driver->getPositionY()}), hide()));
    Fridge_Popup->runAction(delayed(2.5f, call([] { playOnce(kZoomOut); }),
                                    spawn(scaleTo(0.5f, 0.0f), eased(0.5f, kFridgeRest))));
    if (Repair_Panel) Repair_Panel->runAction(delayed(3.5f, eased(0.5f, {541.746f, 80.4f})));
    for (int t = 1; t <= 3; ++t)
      if (Panel_Thumb[t]) Panel_Thumb[t]->runAction(delayed(3.5f + 0.3f * float(t), eased(0.5f, kThumbAt[t - 1])));
    unlock(3.0f);
    toolSound(1.7f);
    runAction(delayed(3.0f, call([this] { schedule(ENGINE_SEL(Self::Tool_Come_Sound), 0.3f, 3, 0.5f); })));
    scheduleOnce(ENGINE_SEL(Self::Popup_Cmplt_Method), 2.0f);
  } else {
    runAction(delayed(1.4f, call([this] { Item_State[Drilling] = Waiting; })));
    unlock(1.4f);
  }
}

void Self::releaseFridgeTool(Vec2) {
  if (Item_State[Broom] == Held) {
    broomSound_.stop();
    returnSound();
    Item_State[Broom] = Waiting;
    sendHome(Fridge_Broom, kBroomHome);
    hideRings(bothOf(Cobweb_Ring));
    unlock(0.5f);
  }
  struct Return {
    int entry, held, back;
    engine::Node* tool;
    Vec2 home;
    engine::Sprite* ring;  // the one ring hidden (null: both)
  };
  const Return rows[] = {
      {FridgePhase, DriverHeld, DriverWaits, Fridge_Driver, kFridgeDriverHome, nullptr},
      {FridgeBrackets, Held, Waiting, Tray_Chip_Left, kTrayChipHome, Fridge_Ring[1]},
      {FridgeBrackets, SecondHeld, Done, Tray_Chip_Right, kTrayChipHome, Fridge_Ring[2]},
      {FridgeScrews, Held, Waiting, Fridge_New_Screw[std::clamp(Item_State[FridgeHeldScrew], 0, 4)],
       kFridgeScrewWaits, nullptr},
      {Drilling, Held, Waiting, Fridge_Driver, kFridgeDriverHome, nullptr},
  };
  for (const Return& row : rows) {
    if (Item_State[row.entry] != row.held) continue;
    returnSound();
    Item_State[row.entry] = row.back;
    sendHome(row.tool, row.home);
    if (row.ring)
      row.ring->setVisible(false);
    else
      hideRings(bothOf(Fridge_Ring));
    unlock(0.5f);
  }
}

// ---- the repair panel and the finish ----

void Self::pickThumb(Vec2 p) {
  for (int k = 1; k <= 3; ++k) {
    int& entry = Item_State[PanelPiece1 + k - 1];
    if (entry != Waiting || !hits(Panel_Thumb[k], p)) continue;
    pickSound();
    entry = Held;
    Touch_Busy = 1;
    if (Piece_Shadow[k]) Piece_Shadow[k]->setVisible(true);
  }
}

void Self::dragPiece(Vec2 p) {
  for (int k = 1; k <= 3; ++k) {
    int& entry = Item_State[PanelPiece1 + k - 1];
    if (entry != Held || !Panel_Piece[k]) continue;
    Panel_Piece[k]->setPosition(p);
    Panel_Piece[k]->setVisible(true);
    if (Panel_Thumb[k]) {
      Panel_Thumb[k]->setVisible(false);
      Panel_Thumb[k]->setPosition(kThumbAt[k - 1]);
    }
    if (!kWindow[k - 1].holds(Panel_Piece[k]->getPosition())) continue;
    playOnce(kBubblePop);
    entry = Done;
    Panel_Piece[k]->runAction(jump(0.5f, kPiecePlace[k - 1]));
    if (Piece_Shadow[k]) Piece_Shadow[k]->runAction(delayed(0.5f, hide()));
    if (k == 2 && Panel_Piece_Extra) Panel_Piece_Extra->runAction(delayed(0.5f, show()));
    if (Hit_Sprite && Piece_Shadow[k]) Hit_Sprite->setPosition(Piece_Shadow[k]->getPosition());
    sparkle(0.5f);
    praise(0.7f);
    unlock(0.5f);
    scheduleOnce(ENGINE_SEL(Self::Panel_Out), 0.5f);
  }
}

void Self::releasePiece(Vec2) {
  for (int k = 1; k <= 3; ++k) {
    int& entry = Item_State[PanelPiece1 + k - 1];
    if (entry != Held) continue;
    returnSound();
    entry = Waiting;
    if (Panel_Piece[k] && Panel_Thumb[k])
      Panel_Piece[k]->runAction(sequence(eased(0.5f, Panel_Thumb[k]->getPosition()), hide()));
    if (Panel_Thumb[k]) Panel_Thumb[k]->runAction(delayed(0.5f, show()));
    unlock(0.5f);
  }
}

void Self::Panel_Out(float) {
  for (int k = 0; k < 3; ++k)
    if (Item_State[PanelPiece1 + k] != Done) return;
  Item_State[PanelPiece1] = 3;
  if (Repair_Panel)
    Repair_Panel->runAction(delayed(0.5f, eased(0.5f, {Repair_Panel->getPositionX(), -200.0f})));
  toolSound(0.5f);
  scheduleOnce(ENGINE_SEL(Self::View_Cmplt_Method), 1.2f);
}

void Self::View_Cmplt_Method(float) {
  playOnce("Quorvin_cheer.mp3");
  Finish_Particle = common::spawnParticle(this, "Quorvin_Wobbet_Fullscreen.plist", {512, 384}, 1.0f, 0);
  topBar_.bringNextIn(kNextIn, 0.0f, 0.5f, true);
}
