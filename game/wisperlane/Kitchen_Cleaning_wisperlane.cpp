/*
 * Builds the kitchen room and walks the child through it as a chain of stages, each one's end
 * setting up the next. Touches go through kTouchRows, whose rows are chosen by three shared
 * values: fridgeTurn_ for single taps that must come in turn, Is_Busy for whether something is
 * held, and Current_Tool for what the held thing is. A pick sets Busy, moves drag the tool or food
 * and test its goal, and reaching the goal sets Idle and starts the follow-up. The foods' arrays
 * use index n - 1 while the methods take n from 1, so conversions between them must stay in step.
 */
#include "wisperlane/Kitchen_Cleaning_wisperlane.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/Kitchen_Cake_Making.h"
#include "wisperlane/Kitchen_Fruit_Collect.h"
#include "wisperlane/Kitchen_Niddle_Repair.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using K = Kitchen_Cleaning_wisperlane;

namespace {
constexpr int kTag = 120;
constexpr const char* kThumbPictures[] = {"KV_Table_Fruit.png", "KV_Thumb_Tool_2.png",
                                          "KV_Thumb_Tool_3.png", "KV_Thumb_Tool_4.png",
                                          "KV_Ovan_Popup.png"};
constexpr Vec2 kFruitTableArrow{818.28f, 447.01f};
constexpr Vec2 kTapArrow{36.85f, 357.38f};
constexpr Vec2 kSwitchHint{617.0f, 497.0f};
constexpr Vec2 kDoorHint{438.31f, 394.24f};
constexpr Vec2 kClothHint{857.43f, 270.34f};
constexpr Vec2 kFridgeCoinsFrom{436.01f, 370.69f};
constexpr Vec2 kPanelUp{487.0f, 144.0f};
constexpr Vec2 kPanelDown{487.0f, -500.0f};
constexpr common::RubRow kWipe = wisperlane::roomRub(0.78f, "HS_towel_rub.mp3", 0.79f);

struct ItemRow {
  const char* picture;
  Vec2 start;
  float scale;
  int z;
};
// Rows 1 to 4 become the change items and row 5 the second basket. The two basket rows, 2 and 5,
// start near each other at scale 0.8 until Basket_Set_Back sets them apart.
constexpr ItemRow kItemRows[] = {
    {"KV_FV_Change_Use_1_0_1.png", {858.96f, 273.41f}, 1.0f, 2},
    {"KV_FV_Change_Use_2_0.png", {799.86f, 292.86f}, 0.8f, 2},
    {"KV_FV_Change_Use_3_0.png", {210.33f, 381.95f}, 1.0f, 3},
    {"KV_FV_Change_Use_4_0.png", {957.22f, 476.16f}, 1.0f, 2},
    {"KV_FV_Change_Use_2_0.png", {913.46f, 290.82f}, 0.8f, 2},
};

std::string triplePicture(int a, int b, int c) {
  char name[64];
  std::snprintf(name, sizeof name, "KV_FV_Change_Use_%d_%d_%d.png", a, b, c);
  return name;
}
Vec2 boxCentre(const engine::Node* n) {
  const engine::Rect box = n->getBoundingBox();
  return {box.getMidX(), box.getMidY()};
}

// The template's row: the quicker panel of "KV_..." pictures, its arrows at points of their own;
// a change tap ends the touch; a cancelled touch goes unheard; the bar above the kitchen's things.
wisperlane::RoomRow kitchenRow() {
  wisperlane::RoomRow row;
  row.className = "Kitchen_Cleaning_wisperlane";
  row.coinsToGive = K::kCoinsToGive;
  row.thumbPicture = "KV_Change_Thumb_%d_%d.png";
  row.usePicture = "KV_FV_Change_Use_%d_%d.png";
  row.firstThumbPicture = "KV_Change_Thumb_2_1.png";
  row.arrowPoints = K::kChangeHints.data();
  row.arrowLift = 0.0f;
  row.endsTouch = true;
  row.cancelEndsTouch = false;
  row.barZ = 10;
  return wisperlane::quickPanel(row);
}
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const K::TouchRow K::kTouchRows[] = {
    on(&K::fridgeTurn_, SwitchWaits, Began, &K::tapFridgeSwitch),
    on<K>(&K::Is_Busy, Idle, Began, &K::tapThumbOrPickFood),
    pickOptionRow(),
    tapChangeItemRow(),
    on(&K::fridgeTurn_, DoorToOpen, Began, &K::openFridge),
    on(&K::fridgeTurn_, DoorToClose, Began, &K::closeFridge),
    on(&K::fridgeTurn_, ClothWaits, Began, &K::tapCloth),
    on(&K::Is_Busy, Idle, Moved, &K::stopTouch),
    on<K>(&K::Current_Tool, Oven, Moved, &K::dragFood),
    on<K>(&K::Current_Tool, Screwer, Moved, &K::dragScrewer),
    on<K>(&K::Current_Tool, Wiper, Moved, &K::dragWiper),
    on(&K::Is_Busy, Idle, Ended, &K::stopTouch),
    on<K>(&K::Current_Tool, Oven, Ended, &K::releaseFood),
    on<K>(&K::Current_Tool, {Wiper, Screwer}, Ended, &K::letGoTool),
    on(&K::Is_Busy, Busy, Ended, &K::endHold),
};

K::Kitchen_Cleaning_wisperlane() : RoomTemplate(kitchenRow()) {}

engine::Scene* K::createScene() { return common::makeActivityScene<K>(); }

bool K::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  setTag(kTag);
  beginRoom(Hand_Kitchen_Cleaning_wisperlane, coin_Kitchen_Cleaning_wisperlane);
  background_ = common::addSprite(this, "KV_Main_Bg.png", kCentre);
  buildGuard();
  // tapFridgeSwitch tests this sprite and not the thumb, so at scale 3 a tap somewhat beside the
  // switch still counts.
  switchArea_ = common::addSprite(this, "KV_Thumb_Tool_4.png", kToolHomes[FridgeSwitch - 1], 0,
                                  {0.5f, 0.5f}, false);
  switchArea_->setScale(3.0f);
  buildTools();
  dirt_ = common::addSprite(this, "KV_Tool_Dirt_2.png", kDirtAt);
  dust_ = common::addStoppedParticle(this, "HS_Dust_Particle.plist", 2);
  if (dust_) {
    dust_->setPosition({45.0f, 60.0f});
    dust_->setVisible(false);
  }
  drip_ = common::spawnParticle(this, "DT_Dettol_drop_part.plist", {87.0f, 397.0f}, 0.8f, 0);
  if (drip_) {
    const engine::Color4F blue{89.0f / 255.0f, 179.0f / 255.0f, 225.0f / 255.0f, 1.0f};
    drip_->setStartColor(blue);
    drip_->setEndColor(blue);
  }
  buildFridge();
  buildChangeItems();
  buildBar();
  buildCollider();
  carryWith(Wiper, {}, dust_, {0, 10});
  // This offset is the tip's, not the tool's: Tool3_Action tests the collider, which stands 30
  // left of the tool and 30 above it.
  carryWith(Screwer, kScrewTipFrom);
  rubStage_.paceBy(background_);
  bindRub(kWipe, {&dirt_, 1});
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  after("EnabledKeyBack", wisperlane::kKeyBackAfter, [this] { EnabledKeyBack(0); });
  if (hand()) hand()->Arrow1Indi(kFruitTableArrow, 0, 1, -1);
  return true;
}

// ---- building ----

void K::buildTools() {
  for (int t = 1; t <= 5; ++t) {
    addToolThumb(t, kToolHomes[size_t(t - 1)], kThumbPictures[t - 1], 2);
    if (t == Wiper || t == Screwer)
      addToolUse(t, kThumbPictures[t - 1], 10, t == Wiper ? kWiperAbove : kScrewerFrom);
  }
  toolThumb(FruitTable)->setPosition(kToolHomes[FruitTable - 1]);
  toolThumb(FruitTable)->setLocalZOrder(3);
  toolThumb(FridgeSwitch)->setPosition(kToolHomes[FridgeSwitch - 1]);
}

void K::buildFridge() {
  door_ = common::addSprite(this, "KC_Fridge_Close.png", {525.05f, 405.0f}, 3);
  panel_ = common::addSprite(this, "KC_fridge_object_panal.png", kPanelDown);
  for (int n = 1; n <= kFoods; ++n) {
    engine::Sprite* place = common::addSprite(
        this, common::numbered("KV_Fridge_Use_Object_%d.png", n), kFridgePlaces[size_t(n - 1)],
        3 + n);
    // The place sprite has three looks: unseen at opacity 0, a black shape at 150 while its food
    // is held, and full colour once Fridge_Item_Action sets white and 255. Black here is what
    // makes the middle look a silhouette.
    place->setOpacity(0);
    place->setColor(engine::Color3B::BLACK);
    places_[size_t(n - 1)] = place;
    // Foods 7 to 11 have no slot yet. They wait at the origin with scale 0 until change_position
    // gives them a size and a spot.
    const Vec2 at = n <= kPanelSlots ? kPanelSlotsAt[size_t(n - 1)] : Vec2();
    engine::Sprite* food =
        common::addSprite(this, common::numbered("KV_Fridge_Panal_Object_%d.png", n), at, 0, 0.0f);
    slots_[size_t(n - 1)] = n;
    foods_[size_t(n - 1)] = food;
    fridgeItems_.add(food, at);
  }
}

// The change thumbs, each followed by one of the room's things (the four change items and the
// second basket); the baskets carry their fruit piles, fronts and shadows.
void K::buildChangeItems() {
  setChangeAnchors(kItemPlaces, kThumbTargets);
  for (int i = 1; i <= 5; ++i) {
    addChangeThumb(i);
    const ItemRow& row = kItemRows[i - 1];
    engine::Sprite* item = common::addSprite(this, row.picture, row.start, row.z, row.scale);
    if (i <= kChangeItems) setChangeItem(i, item);
    else secondBasket_ = item;
    if (i != 2 && i != 5) continue;
    const bool first = i == 2;
    engine::Sprite* pile =
        common::addSprite(item, common::numbered("KV_Main_Item_%d.png", first ? 1 : 2),
                          first ? Vec2(66, 64) : Vec2(66, 67), 0, first ? 1.0f : 1.2f);
    pile->setVisible(false);
    fruitPiles_[first ? 0 : 1] = pile;
    const engine::Size size = item->getContentSize();
    engine::Sprite* front = common::addSprite(item, "KV_FV_Change_Use_2_0_1.png",
                                              {size.width / 2, size.height / 2});
    if (first) basketFront_ = front;
    common::addSprite(item, "KV_FV_Shadow.png", {62.71f, 17.54f}, -1);
  }
}

// ---- touch began, in the dispatch's order; a reaction ends the touch ----

void K::tapFridgeSwitch(Vec2 point) {
  engine::Sprite* sw = toolThumb(FridgeSwitch);
  if (!common::hits(switchArea_, point)) return;
  // Cleared before anything else, so a second tap during the one second before the door hint finds
  // the switch's row closed.
  fridgeTurn_ = NoTurn;
  endThisTouch();
  tapSound();
  Current_Tool = FridgeSwitch;
  if (hand()) hand()->HideHand();
  armGuard(0.5f);
  sw->runAction(common::delayed(1.0f, call([this] { Show_Fridge_Open_Hint(); })));
  sw->setTexture("KV_Thumb_Tool_4_1.png");
  if (hand()) hand()->Particle(kToolHomes[FridgeSwitch - 1], 0.5f, false);
}

void K::tapThumbOrPickFood(Vec2 point) {
  // Thumb n is tested before food n, and both before number n + 1, so the lower number wins where
  // they overlap: food 2 beats thumb 3. The switch is skipped because its tap has its own row in
  // the table.
  for (int n = 1; n <= kFoods; ++n) {
    if (n <= 5 && n != FridgeSwitch) {
      engine::Sprite* th = toolThumb(n);
      if (common::hits(th, point) && thumbState(n) == Ready && guardIdle()) {
        endThisTouch();
        tapThumb(n, point);
        return;
      }
    }
    engine::Sprite* f = food(n);
    // take comes last in the test because it claims the food; run earlier, it would claim foods
    // the finger missed or the guard should hold back.
    if (common::hits(f, point) && guardIdle() && fridgeItems_.take(size_t(n - 1))) {
      endThisTouch();
      pickFood(n);
      return;
    }
  }
}

const K::ThumbTap K::kThumbTaps[] = {
    {FruitTable, &K::tapFruitTable, {}, false},
    {Wiper, nullptr, kWiperAbove, true},
    {Screwer, nullptr, kScrewerFrom, false},
    {Oven, &K::tapOven, {}, false},
};

void K::tapThumb(int tool, Vec2 point) {
  tapSound();
  // Set before the row is run: show_arrow_hint picks its arrow by Current_Tool, as do the drag
  // rows.
  Current_Tool = tool;
  if (hand()) hand()->HideHand();
  armGuard(0.5f);
  for (const ThumbTap& row : kThumbTaps) {
    if (row.tool != tool) continue;
    if (row.taps) return (this->*row.taps)();
    // Needed for dragging: while Is_Busy is Idle the stopTouch row, which stands before the tools'
    // rows, answers the move first.
    Is_Busy = Busy;
    show_arrow_hint();
    // The tool stands off the finger, which keeps it in sight: a tap at (60, 70) takes the wiper
    // to (60, 170).
    heldTool(tool).take(point + row.heldFrom);
    if (row.bringsBar) Enter_Progress_Bar();
    return;
  }
}

void K::tapFruitTable() {
  if (hand()) hand()->HideArrow1();
  engine::Sprite* table = toolThumb(FruitTable);
  markThumb(FruitTable, Taken);
  table->runAction(sequence(
      call([] { engine::Director::instance().pushScene(Kitchen_Fruit_Collect::createScene()); }),
      delay(0.1f), hide(), call([this] { Basket_Set_Back(); })));
}

void K::tapOven() {
  engine::Sprite* oven = toolThumb(Oven);
  markThumb(Oven, Taken);
  oven->runAction(sequence(
      call([] { engine::Director::instance().pushScene(Kitchen_Cake_Making::createScene()); }),
      delay(0.1f), call([this] { Show_Change_Item_Hint(0); })));
}

void K::pickFood(int n) {
  // Foods borrow the oven's number, so the Oven rows for move, end and arrow serve them. The oven
  // itself is tapped and not dragged, so the two uses do not meet.
  Current_Tool = Oven;
  Is_Busy = Busy;
  tapSound();
  armGuard(0.5f);
  engine::Sprite* f = food(n);
  // Read afresh at each pick, because change_position shifts foods along the panel; releaseFood
  // sends the food back to this point.
  fridgeItems_[size_t(n - 1)].home = f->getPosition();
  f->setLocalZOrder(kHeldFoodZ);
  engine::Sprite* place = fridgePlace(n);
  place->setOpacity(150);
  place->runAction(repeatForever(sequence(scaleTo(0.2f, 0.95f), scaleTo(0.2f, 1.0f))));
  if (hand()) hand()->HideHand();
  show_arrow_hint();
}

// The first basket's front takes the chosen weave too.
void K::optionChosen(int category, int option) {
  // Option 3, for example, loads "KV_FV_Change_Use_2_3_3.png". Other categories have no front to
  // change.
  if (category == 2 && basketFront_) basketFront_->setTexture(triplePicture(2, option, option));
}


// ---- touch moved and ended ----

// No drag moves the tool on while the touch is down, so one tool's row answers each move.
void K::dragScrewer(Vec2 point) {
  // The tool moves first so that the collider test in Tool3_Action sees this move's position and
  // not the last one's.
  heldTool(Screwer).follow(point);
  Tool3_Action();
}

void K::dragWiper(Vec2 point) {
  heldTool(Wiper).follow(point);
  Tool2_Action();
}

// ---- tools, hints, bar ----

// Each tool's hand hint: hand B, showing `picture`, on its way from the tool to its use (the
// fruit table's: only the arrow at it).
namespace {
using HandWay = void (Hand_Indication::*)(Vec2, Vec2, int, float, float, int);
struct HandBHint {
  int tool;
  HandWay way;  // null: the arrow at `from`
  const char* picture;
  Vec2 from, to;
};
// There is no row for the switch, whose hint is a blink of its own, so show_hand_hint does nothing
// for tool 4. The oven's row shows food 1 going from panel slot 1 to its place.
constexpr HandBHint kHandHints[] = {
    {K::FruitTable, nullptr, nullptr, kFruitTableArrow, {}},
    {K::Wiper, &Hand_Indication::OneWayMove_MoveTool, kThumbPictures[K::Wiper - 1],
     K::kToolHomes[K::Wiper - 1], K::kDirtAt},
    {K::Screwer, &Hand_Indication::OneWayMove_Rotate, kThumbPictures[K::Screwer - 1],
     K::kToolHomes[K::Screwer - 1], K::kScrewAt},
    {K::Oven, &Hand_Indication::OneWayMove_Blink, "KV_Fridge_Use_Object_1.png", K::kPanelSlotsAt[0],
     K::kFridgePlaces[0]},
};
}  // namespace

// Each tool's arrow while it is held: at its use (the oven's at the picked food's place).
const K::ArrowRow<K> K::kArrows[] = {
    {Wiper, [](const K&) -> Place { return kDirtAt; }},
    {Screwer, [](const K&) -> Place { return kTapArrow; }},
    {Oven,
     [](const K& k) -> Place {
       if (k.fridgeItems_.held() < 0) return std::nullopt;
       return kFridgePlaces[size_t(k.fridgeItems_.held())];
     }},
};

void K::show_hand_hint(int tool) {
  if (!hand()) return;
  for (const HandBHint& row : kHandHints) {
    if (row.tool != tool) continue;
    if (!row.way) return hand()->Arrow1Indi(row.from, 0, 1, -1);
    hand()->handB()->setTexture(row.picture);
    return (hand()->*row.way)(row.from, row.to, 0, 0, 1, -1);
  }
}

void K::show_arrow_hint() { showArrow(kArrows, Current_Tool); }

// ---- stage 1: the fruit table's follow-up ----

void K::Basket_Set_Back() {
  // Runs once the fruit close-up has popped. The first basket grows from 0.8 to full size and the
  // second goes over to x 260, then both show their piles and the wiper is brought in.
  changeItem(2)->setPosition(kItemPlaces[1]);
  changeItem(2)->setScale(1.0f);
  secondBasket()->setPosition(kSecondBasketPlace);
  secondBasket()->setScale(0.8f);
  for (engine::Sprite* pile : fruitPiles_) pile->setVisible(true);
  if (hand()) {
    hand()->Particle(kItemPlaces[1], 0.1f, false);
    hand()->Particle1(kSecondBasketPlace, 0.1f, false);
  }
  Enter_Tool(Wiper, 1.5f);
}

// ---- stage 2: wiping ----

void K::Tool2_Action() { rubWith(dust_, [this](size_t) { wipingDone(); }); }

// The thumb is marked done at once: a tap on its home during the flight there would stop the
// flight and, with it, the rest of the stage's end.
void K::wipingDone() {
  markThumb(Wiper, Openable);
  if (hand()) hand()->Particle(kDirtAt, 0.5f, false);
  if (coinOverlay()) coinOverlay()->Coin_Add(kDirtAt);
  endStage({.next = Screwer,
            .state = &Current_Tool,
            .out = {useHome(Wiper)},
            .onceHome = {[this] { thumbBack(Wiper, kToolHomes[Wiper - 1]); }, 2.0f,
                         [this] { handOver(Wiper, Screwer, 1.0f); }},
            .own = [this] {
              rubStage_.stopPacedSound();
              bar()->setPercentage(100.0f);
              wisperlane::stopAndHide(dust_);
              Is_Busy = Idle;
            }});
}

// ---- stage 3: the tap ----

void K::Tool3_Action() {
  // The zone spans x 22 to 47 and y 335 to 365. The collider stands at the finger plus (-80, 80),
  // so a finger at (115, 270) puts the tool at (65, 320) and the collider at (35, 350), inside.
  // The Ready test lets this run once, as the stage's end writes Screwed.
  if (!Collider_Dot->getBoundingBox().intersectsRect(kTapZone) || thumbState(Screwer) != Ready)
    return;
  Is_Busy = Idle;
  if (hand()) hand()->HideArrow1();
  // Handed to the flight as its last step. It brings the thumb back where the carried tool has
  // just been hidden, stops the drip and opens the fridge stage.
  const auto tapMended = [this] {
    toolThumb(Screwer)->setVisible(true);
    wisperlane::stopAndHide(drip_);
    if (coinOverlay()) coinOverlay()->Coin_Add(kToolHomes[Screwer - 1]);
    Exit_Tool(Screwer, 1);
    if (hand()) hand()->Particle(kTapArrow, 0.2f, false);
    Show_Fridge_Switch_Hint();
  };
  // The two turns cancel out, so the tool ends at the angle it began. Three rocks of 0.4 s take
  // 1.2 s before the 0.2 s flight home.
  const auto rock = sequence(rotateBy(0.2f, 5.0f), rotateBy(0.2f, -5.0f));
  // The landing is the flight's own last step: chained on it, it would come a frame later.
  endStage({.writes = {{thumbStateOf(Screwer), Screwed}},
            .out = {{{toolUse(Screwer)},
                     sequence(place(kScrewAt), repeat(rock, 3),
                              moveTo(0.2f, kToolHomes[Screwer - 1]), hide(), call(tapMended))}},
            .sounds = {"KV_Screw.mp3"}});
}

// ---- stage 4: the fridge ----

void K::Show_Fridge_Switch_Hint() {
  if (hand()) hand()->Blink(kSwitchHint, -90, 1, 1, -1);
  fridgeTurn_ = SwitchWaits;
}

void K::Show_Fridge_Open_Hint() {
  if (hand()) hand()->Blink(kDoorHint, -90, 0.5f, 1, -1);
  fridgeTurn_ = DoorToOpen;
}

void K::Show_Fridge_Close_Hint() {
  if (hand()) hand()->Blink(kDoorHint, -90, 0.5f, 1, -1);
  fridgeTurn_ = DoorToClose;
}

void K::openFridge(Vec2 point) {
  if (!common::hits(door_, point)) return;
  fridgeTurn_ = NoTurn;
  if (hand()) hand()->HideHand();
  common::playOnce("CM_door_close.mp3");
  door_->setTexture("KC_Fridge_Open.png");
  if (hand()) hand()->Particle(kDoorHint, 0.3f, false);
  after("Enter_Panal", 1.0f, [this] { Enter_Panal(0); });
}

void K::Enter_Panal(float) {
  panel_->runAction(sequence(
      spawn(easeBounceIn(moveTo(0.5f, kPanelUp)), call([] { common::playOnce(kEntrySound); })),
      delay(3.0f), call([this] { show_hand_hint(Oven); })));
  // Food i starts growing 0.5 + 0.26 * i seconds in: food 1 at 0.76 and food 6 at 2.06, full size
  // at 2.36. The hand hint follows at 3.5.
  for (int i = 1; i <= kPanelSlots; ++i)
    food(i)->runAction(sequence(delay(0.5f), delay(float(i) * 0.26f),
                                spawn(easeExponentialInOut(scaleTo(0.3f, 1.0f)),
                                      call([] { common::playOnce(kEntrySound); }))));
  // Outlasts the growing foods and the wait for the hint, so no food can be picked before then.
  armGuard(4.0f);
}

void K::Exit_Panal() {
  panel_->runAction(
      spawn(easeBounceIn(moveTo(0.5f, kPanelDown)), call([] { common::playOnce(kEntrySound); })));
}

// Accepted when the item's centre comes within 15 of its own place's centre on both axes.
void K::dragFood(Vec2 point) {
  // Each axis is tested alone, so the accepted area is a square. For place 1 at (409.14, 403.46) a
  // food centred at (420, 395) is off by 10.86 and 8.46 and is accepted; one at (425, 403) is off
  // by 15.86 in x and is not.
  const auto atItsPlace = [this](size_t i) {
    const Vec2 a = boxCentre(foods_[i]), b = boxCentre(places_[i]);
    return std::abs(a.x - b.x) <= kDropSquare && std::abs(a.y - b.y) <= kDropSquare;
  };
  fridgeItems_.followUntil(point + kFoodAbove, atItsPlace,
                           [this](size_t i) { Fridge_Item_Action(int(i) + 1); });
}

void K::Fridge_Item_Action(int n) {
  engine::Sprite* place = fridgePlace(n);
  food(n)->setVisible(false);
  common::playOnce("HS_Put_Sound.mp3");
  change_position(n);
  ++fridgeCount_;
  place->setColor(engine::Color3B::WHITE);
  // The pulse from pickFood repeats forever; left running, it would fight the closing bounce over
  // the scale.
  place->stopAllActions();
  place->setOpacity(255);
  place->runAction(sequence(scaleTo(0.2f, 0.95f), scaleTo(0.2f, 1.0f)));
  if (hand()) {
    hand()->HideArrow1();
    hand()->Particle(kFridgePlaces[size_t(n - 1)], 0.5f, false);
  }
  Is_Busy = Idle;
  if (fridgeCount_ < kFoods) return;
  Exit_Panal();
  fridgeCount_ = 0;
  Show_Fridge_Close_Hint();
  if (coinOverlay()) coinOverlay()->Coin_Add(kFridgeCoinsFrom);
}

// The panel queue: the items from the placed one on move one slot down; the next waiting one
// comes into slot 6 at once.
void K::change_position(int placed) {
  // With food 3 placed first, food 4 goes from slot 4 to 3, food 7 from 7 to 6 and into view, and
  // food 8 to 7, still waiting. An unplaced food's slot is its number less the count of
  // lower-numbered foods already placed, so no gap opens.
  for (int n = placed; n <= kFoods; ++n) {
    engine::Sprite* f = food(n);
    int& slot = slots_[size_t(n - 1)];
    slot = std::max(0, slot - 1);
    if (slot >= 1 && slot <= kPanelSlots) f->setPosition(kPanelSlotsAt[size_t(slot - 1)]);
    // Foods 7 to 11 were made at scale 0 and get their size here, even those still waiting, which
    // is why the loop below parks them.
    f->setScale(1.0f);
  }
  for (int n = 1; n <= kFoods; ++n)
    if (slots_[size_t(n - 1)] > kPanelSlots) food(n)->setPosition(kParked);
}

void K::releaseFood(Vec2) {
  // Undoes pickFood for a food let go short of its place: layer, position and outline. The pulse
  // may stop partway, hence the scale set back to 1.
  fridgeItems_.releaseHeld([this](size_t i) {
    foods_[i]->setLocalZOrder(kFoodZ);
    foods_[i]->setPosition(fridgeItems_[i].home);
    places_[i]->stopAllActions();
    places_[i]->setOpacity(0);
    places_[i]->setScale(1.0f);
  });
}

void K::closeFridge(Vec2 point) {
  if (!common::hits(door_, point)) return;
  fridgeTurn_ = NoTurn;
  if (hand()) hand()->HideHand();
  common::playOnce("CM_door_close.mp3");
  door_->setTexture("KC_Fridge_Close.png");
  if (hand()) hand()->Particle(kDoorHint, 0.3f, false);
  // The places lie at layers 4 to 14 and the door at 3, so without this the stored foods would
  // show in front of the closed door.
  for (engine::Sprite* place : places_) place->setVisible(false);
  after("Stich_Dining_Cloth_Hint", 0.5f, [this] { Stich_Dining_Cloth_Hint(0); });
}

// ---- stages 5 and 6: the cloth, then the oven bought ----

void K::Stich_Dining_Cloth_Hint(float) {
  if (hand()) hand()->Blink(kClothHint, 0, 0.5f, 1, -1);
  fridgeTurn_ = ClothWaits;
}

void K::tapCloth(Vec2 point) {
  engine::Sprite* cloth = changeItem(1);
  if (!common::hits(cloth, point)) return;
  fridgeTurn_ = NoTurn;
  endThisTouch();
  tapSound();
  if (hand()) hand()->HideHand();
  // The push comes 0.2 s in. After the close-up pops, 0.1 s passes before the cloth gets its
  // mended picture, another second before the purchase story and one more before the payment is
  // polled. The captured cloth stays valid because the action runs on that very sprite.
  cloth->runAction(sequence(
      scaleTo(0.1f, 1.1f), scaleTo(0.1f, 1.0f),
      call([] { engine::Director::instance().pushScene(Kitchen_Niddle_Repair::createScene()); }),
      delay(0.1f), call([this, cloth] {
        if (hand()) hand()->Particle(kItemPlaces[0], 0, false);
        cloth->setTexture("KV_FV_Change_Use_1_0.png");
        if (coinOverlay()) coinOverlay()->Coin_Add(kItemPlaces[0]);
      }),
      delay(1.0f), call([this] { wisperlane::openPurchaseStory(coinOverlay(), false); }),
      delay(1.0f), call([this] { pollPayment(); })));
}

void K::paymentReceived() {
  const Vec2 home = kToolHomes[Oven - 1];
  // Puts the oven's thumb at its home, where a tap on it leads through tapThumb to tapOven.
  toolThumb(Oven)->setPosition(home);
  if (coinOverlay()) coinOverlay()->Coin_Add(home);
  if (hand()) {
    hand()->Particle(home, 0.1f, false);
    hand()->Blink(home, 0, 0.1f, 1, -1);
  }
}

// ---- stage 8: restyling ----

void K::everythingChosen() {
  background_->runAction(common::delayed(1.0f, call([] { common::playOnce("cheer.mp3"); })));
  if (hand()) hand()->Particle(kCentre, 1, true);
}
