/*
 * Runs the baking as a chain in which each finished step opens the next. The touch table selects a
 * handler by the state of the finger, door, button or Next. A pick binds the held tool, every move
 * tests for a landing, and the tool's row names the work that follows. That work plays as timed
 * sequences whose callbacks bring in a tool or change toolStates_, turnNow_, doorState_ or
 * buttonState_ to admit the next touch. Picks, hints and flights all read homes_, so changing a
 * home redirects them together.
 */
#include "wisperlane/Kitchen_Cake_Making.h"

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/Kitchen_Cake_Decoration.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

namespace {
constexpr int kTag = 130;
constexpr Vec2 kBowlFront{602.0f, 185.0f};
constexpr Vec2 kBowlPoint{594.14f, 232.45f};   // where tools 1 to 4 are pointed
constexpr Vec2 kBowlSparkle{603.35f, 215.04f};
constexpr Vec2 kDoorHint{201.88f, 478.21f};
constexpr Vec2 kButtonHint{419.89f, 548.86f};
constexpr Vec2 kCakeFrom{221.84f, 516.1f};
// Indexed by tool number minus one. The first six points lie inside the zone where their tool
// lands: the bowl's x of 478.99 and y of 188.42 fall within kDishZone, which spans 360 to 580 and
// 145 to 205. The cake's point is the plate itself.
constexpr Vec2 kArrowPoints[] = {{594.14f, 232.45f}, {594.14f, 232.45f}, {594.14f, 232.45f},
                                 {594.14f, 232.45f}, {478.99f, 188.42f}, {203.42f, 470.02f},
                                 {609.49f, 156.67f}};
constexpr const char* kThumbPictures[] = {
    "KV_CM_Thumb_Tool_1.png", "KV_CM_Thumb_Tool_2.png", "KV_CM_Thumb_Tool_3.png",
    "KV_CM_Thumb_Tool_4.png", "KV_CM_Thumb_Tool_5.png", "KV_CM_Thumb_Tool_6.png",
    "KV_CM_Thumb_Tool_6_2.png"};
constexpr const char* kWorkingPictures[] = {
    "KV_CM_Use_Tool_1.png",   "KV_CM_Use_Tool_2.png",     "KV_CM_Use_Tool_3.png",
    "KV_CM_Thumb_Tool_4.png", "KV_CM_Thumb_Tool_5_1.png", "KV_CM_Thumb_Tool_6_1.png",
    "KV_CM_Thumb_Tool_6_2.png"};
// These are in the bowl thumb's space, so the fillings travel with the bowl when it is carried.
constexpr Vec2 kFillingAt[] = {{120.54f, 87.18f}, {120.54f, 102.54f}, {124.68f, 88.32f}};
constexpr Vec2 kDishFillingAt{125.03f, 71.3f};
// This point and the open door's are in the oven's space, because the dish and the door are its
// children when they are placed there.
constexpr Vec2 kDishInOven{227.99f, 160.5f};
constexpr Vec2 kDoorOpenAt{476.7f, 154.36f};
constexpr int kHeldZ = 50;

// Where flour and sugar are tipped over the bowl.
constexpr Vec2 kTipAt[] = {{720.79f, 356.96f}, {686.25f, 365.0f}};
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
using C = Kitchen_Cake_Making;
const C::TouchRow C::kTouchRows[] = {
    on(&C::finger_, FingerFree, Began, &C::pickTool),
    on(&C::doorState_, Waiting, Began, &C::tapOvenDoor),
    on(&C::buttonState_, Waiting, Began, &C::tapOvenButton),
    on(&C::nextState_, Pickable, Began, &C::tapNext),
    on(&C::finger_, ToolHeld, Moved, &C::carryTool),
    on(&C::finger_, ToolHeld, Ended, &C::letGoTool),
};

engine::Scene* Kitchen_Cake_Making::createScene() {
  return common::makeActivityScene<Kitchen_Cake_Making>();
}

bool Kitchen_Cake_Making::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  setTag(kTag);
  overlays_ = wisperlane::beginScene(this, wisperlane::closeUpRow(""),
                                     Hand_Kitchen_Cake_Making, Coin_Kitchen_Cake_Making);
  background_ = common::addSprite(this, "KV_FV_Bg.png", kCentre);
  // Serves as a timer: pickTool refuses every tool while an action is running on this sprite.
  pickGuard_ = common::addSprite(this, "AR_Bg.png", kCentre, 0, {0.5f, 0.5f}, false);
  for (int t = 1; t <= kTools; ++t) {
    thumbs_[size_t(t - 1)] =
        common::addSprite(this, kThumbPictures[t - 1], {1300.0f, homes_[size_t(t - 1)].y}, 2);
    working_[size_t(t - 1)] = common::addSprite(this, kWorkingPictures[t - 1], kParked, 10);
  }
  // Flour alone of the three ingredients keeps its turn from the start. Sugar and milk are already
  // Pickable, so turnNow_ is what holds them back until the one before is finished.
  setTurn(Sugar, false);
  setTurn(Milk, false);
  // The dish waits on the left instead of at x 1300, at the height of its home, so Enter_Tool
  // brings it in level from that side.
  thumb(Dish)->setPosition({-500.0f, 161.0f});
  bowlShadow_ = common::addSprite(thumb(Bowl), "KV_CM_Tool_5_Shadow.png", {121.0f, 13.0f}, -1);
  dishShadow_ = common::addSprite(thumb(Dish), "KV_CM_Tool_6_Shadow.png", {129.0f, 18.0f}, -1);
  flour_ = common::addStoppedParticle(this, "flour.plist", 200);
  if (flour_) {
    flour_->setPosition({610.0f, 373.0f});
    flour_->setRotation(-40.0f);
  }
  // The fillings start at scale 0 and are grown to 1 by the pouring steps. Entries 0 to 2 belong
  // to the bowl and entry 5 to the dish; 3 and 4 stay null.
  for (int f = 1; f <= 3; ++f)
    fillings_[size_t(f - 1)] = common::addSprite(
        thumb(Bowl), common::numbered("KV_CM_Use_Bowl_Img_%d.png", f), kFillingAt[f - 1], 1, 0.0f);
  // The bowl, dish and cake need a later step to make them Pickable. The whisk has no such mark:
  // it is out of reach only because its thumb stays at x 1300 until the milk is poured.
  markTool(Bowl, Waiting);
  markTool(Dish, Waiting);
  fillings_[5] =
      common::addSprite(thumb(Dish), "KV_CM_Use_Bowl_Img_6.png", kDishFillingAt, 1, 0.0f);
  markTool(Cake, Waiting);
  const wisperlane::Oven oven = wisperlane::addClosedOven(this);
  oven_ = oven.body;
  door_ = oven.door;
  button_ = oven.button;
  buildWatch();
  collider_ = common::addSprite(this, "A_dummy_dot.png", {1200.0f, 92.0f}, 1000, {0.5f, 0.5f},
                                false);
  next_ = common::addSprite(this, "Next_Button.png", {950.0f, -500.0f}, 100);
  listenToTouchesAndKeys();
  armKeyBack();
  wisperlane::finishScene(this);
  Enter_Tool(Flour, 1);
  Enter_Tool(Sugar, 2);
  Enter_Tool(Milk, 3);
  Enter_Tool(Bowl, 4);
  // The bowl sets off at 4 s and lands at 4.5 s, so picking opens only after all four entrances
  // are over.
  pickGuard_->runAction(delay(5.0f));
  return true;
}

// The baking clock over everything: a backdrop that takes every touch, the clock and its hands.
void Kitchen_Cake_Making::buildWatch() {
  watch_ = engine::Layer::create();
  addChild(watch_, 999);
  // At scale 0 the whole clock layer is invisible; open_watch_layer and close_watch_layer show and
  // hide it by scaling alone.
  watch_->setScale(0.0f);
  engine::Button* backdrop = engine::Button::create("black_bg.png");
  if (!backdrop) return;
  backdrop->setPressedActionEnabled(false);
  backdrop->setPosition(kCentre);
  watch_->addChild(backdrop);
  engine::Sprite* clock = common::addSprite(backdrop, "CM_Clock.png", kCentre);
  // The anchor near the lower end makes the hand turn about that end rather than about its middle.
  bigHand_ = common::addSprite(clock, "CM_big_hand.png", {128.46f, 139.19f}, 0, {0.5f, 0.1f});
  common::addSprite(clock, "CM_small_hand.png", {102.37f, 126.9f}, 0, {0.5f, 0.0f});
  const engine::Size size = clock->getContentSize();
  common::addSprite(clock, "CM_clock_dot.png", {size.width / 2, size.height / 2});
}

void Kitchen_Cake_Making::Enter_Tool(int tool, float delay) {
  thumb(tool)->runAction(common::delayed(delay,
                                         spawn(easeCircleIn(moveTo(0.5f, homes_[size_t(tool - 1)])),
                                               call([] { common::playOnce(kEntrySound); })),
                                         call([this, tool] {
                                           // The bowl is the last of the opening four to arrive,
                                           // so its landing starts the first hint. Its working
                                           // picture is laid at z 10 over the thumb at z 2, at the
                                           // same point as the bowl's first home.
                                           if (tool != Bowl) return;
                                           working(Bowl)->setPosition(kBowlFront);
                                           show_hand_hint(Flour);
                                         })));
}

void Kitchen_Cake_Making::Exit_Tool(int tool, float delay) {
  thumb(tool)->runAction(
      common::delayed(delay, spawn(easeBackIn(moveTo(0.5f, {1500.0f, homes_[size_t(tool - 1)].y})),
                                   call([] { common::playOnce(kEntrySound); }))));
}

void Kitchen_Cake_Making::show_hand_hint(int tool) {
  // The hint covers tools 1 to 4, which all end at the bowl; other numbers are ignored.
  if (hand() && tool >= Flour && tool <= Whisk)
    hand()->OneWayMove(homes_[size_t(tool - 1)], kBowlPoint, 0, 0, 1, -1);
}

void Kitchen_Cake_Making::show_arrow_hint() {
  if (hand() && tool_ >= 1 && tool_ <= kTools) hand()->Arrow1Indi(kArrowPoints[tool_ - 1], 0, 1, -1);
}

// ---- the touches ----

// A pick stops the tool's own flight home, so the flight cannot hide or move it under the finger.
void Kitchen_Cake_Making::pickTool(Vec2 point) {
  for (int t = 1; t <= kTools; ++t) {
    engine::Sprite* th = thumb(t);
    // A thumb must be under the finger, Pickable and in its turn, with the guard idle. Overlapping
    // thumbs go to the lowest tool number, since the loop returns at the first match.
    if (!common::hits(th, point) || runs(pickGuard_) || toolStates_[size_t(t - 1)] != Pickable ||
        !turnNow_[size_t(t - 1)])
      continue;
    common::playOnce(kTapSound);
    tool_ = t;
    if (hand()) hand()->HideHand();
    // Refuses another pick for half a second, counted from this pick and not from the release.
    pickGuard_->runAction(delay(0.5f));
    show_arrow_hint();
    finger_ = ToolHeld;
    bindHeld(t);
    // The bowl and dish start from where their thumb stands. The other tools are shown by a
    // working sprite that may be parked elsewhere, so it starts at the finger.
    held_.take(dragsThumb(t) ? th->getPosition() : point);
    held_.node()->setLocalZOrder(kHeldZ);
    if (dragsThumb(t)) shadowOf(t)->setVisible(false);
    return;
  }
}

// The tool in hand: its working picture in its thumb's stead (the bowl and the dish are carried
// as their thumbs, whose shadows show again once home), the collider beside it; let go, home in
// 0.2 s.
void Kitchen_Cake_Making::bindHeld(int tool) {
  const bool itself = dragsThumb(tool);
  held_.dropBeside();
  // The home is read at each pick, so a bowl let go after Bowl_Move_To_Side returns to kBowlAside.
  // A working sprite hides on arrival because its thumb takes its place again; a tool dragged as
  // its own thumb must stay visible.
  held_.bind({.home = homes_[size_t(tool - 1)],
              .back = itself ? common::ToolReturn::Fly : common::ToolReturn::FlyAndHide,
              .backSeconds = 0.2f, .backSound = nullptr, .carriedFrom = toolRow(tool)->held},
             itself ? thumb(tool) : working(tool), itself ? nullptr : thumb(tool));
  held_.carriesBeside(collider_, toolRow(tool)->dot);
  engine::Sprite* shadow = itself ? shadowOf(tool) : nullptr;
  // Passing null clears the handler left by an earlier pick of the bowl or dish, which would
  // otherwise act on the wrong shadow.
  held_.onHome(shadow ? std::function<void()>([shadow] { shadow->setVisible(true); }) : nullptr);
}

// clang-format off
const C::CakeTool C::kToolRows[] = {
    {Flour, {0, 60},     {},         &kBowlZone, Used,   false, &C::tipHeld},
    {Sugar, {0, 60},     {},         &kBowlZone, Used,   false, &C::tipHeld},
    {Milk,  {0, 60},     {0, 40},    &kBowlZone, Used,   false, &C::pourMilk},
    {Whisk, {-35, -180}, {-35, -90}, &kBowlZone, Used,   false, &C::stir},
    {Bowl,  {0, 60},     {},         &kDishZone, Used,   false, &C::pourBowl, &C::bowlShadow_},
    {Dish,  {0, 60},     {},         &kOvenZone, InOven, true,  &C::putDishInOven, &C::dishShadow_},
    {Cake,  {0, 60},     {},         nullptr,    Used,   false, &C::putCakeOnPlate},
};
// clang-format on

const Kitchen_Cake_Making::CakeTool* Kitchen_Cake_Making::toolRow(int tool) {
  for (const CakeTool& row : kToolRows)
    if (row.tool == tool) return &row;
  return nullptr;
}

bool Kitchen_Cake_Making::dragsThumb(int tool) {
  const CakeTool* row = toolRow(tool);
  return row && row->shadow;
}

engine::Sprite* Kitchen_Cake_Making::shadowOf(int tool) const {
  // Valid only for a tool whose dragsThumb is true: a row without a shadow holds a null member
  // pointer. Both callers test that first.
  return this->*toolRow(tool)->shadow;
}

void Kitchen_Cake_Making::carryTool(Vec2 point) {
  held_.follow(point);
  // Landing is tested on every move, so a tool drops as soon as it reaches its zone, without
  // waiting for the finger to lift.
  dropTest();
}

void Kitchen_Cake_Making::dropTest() {
  const CakeTool* row = toolRow(tool_);
  if (!row) return;
  // Tools with a zone land when the collider's box touches it, not the picture's. The cake has no
  // zone and lands when its working sprite covers the plate's point.
  const bool over = row->zone ? collider_->getBoundingBox().intersectsRect(*row->zone)
                              : common::hits(working(tool_), kPlateAt);
  // Only a Pickable tool can land, so once the row's mark is written the same tool cannot land
  // again.
  if (!over || toolStates_[size_t(tool_ - 1)] != Pickable) return;
  const NodeState mark = NodeState(row->mark);
  if (row->marksFirst) markTool(tool_, mark);
  dropped();
  if (!row->marksFirst) markTool(tool_, mark);
  (this->*row->lands)();
}

// What every landing does first: the put sound, the collider parked, the arrow gone, the drag over.
void Kitchen_Cake_Making::dropped() {
  common::playOnce("HS_Put_Sound.mp3");
  collider_->setPosition(kParked);
  if (hand()) hand()->HideArrow1();
  // With the finger free, the Ended row no longer matches and letGoTool does not run for a landed
  // tool. Its flight home would otherwise compete with the sequence the landing starts.
  finger_ = FingerFree;
}

void Kitchen_Cake_Making::letGoTool(Vec2) {
  // This is a release short of the zone. The tool's state is untouched, so it can be picked again.
  held_.letGo();
  if (hand()) hand()->HideArrow1();
  finger_ = FingerFree;
  collider_->setPosition(kParked);
}

// ---- the work of each tool ----

// A tool's state and its thumb's tag, written together here only.
void Kitchen_Cake_Making::markTool(int tool, NodeState state) {
  mark(toolStates_[size_t(tool - 1)], thumb(tool), state);
}

// Whether it is an ingredient's turn, and so its thumb's opacity, written here only.
void Kitchen_Cake_Making::setTurn(int tool, bool now) {
  turnNow_[size_t(tool - 1)] = now;
  thumb(tool)->setOpacity(now ? kTurnNow : kNotNow);
}

// Tools 1 to 3 done: the thumb back at half opacity, the next one at full, the coins.
void Kitchen_Cake_Making::toolDone(int tool) {
  // The landing skipped the flight home that would have brought the thumb back, so it is shown
  // here.
  thumb(tool)->setVisible(true);
  setTurn(tool, false);
  if (overlays_.coin) overlays_.coin->Coin_Add(homes_[size_t(tool - 1)]);
}

void Kitchen_Cake_Making::tipIngredient(int tool) {
  if (hand()) hand()->Particle(kBowlSparkle, 2, false);
  engine::Sprite* filling = fillings_[size_t(tool - 1)];
  // Works for flour and sugar only, as kTipAt has two entries. The sequence takes 0.2 + 0.2 + 2.2
  // + 0.2 + 0.2 = 3 s, and the filling's 2 s of growth fits inside the 2.2 s wait. The next
  // ingredient gets its turn in the last callback, so two cannot be tipped at once.
  working(tool)->runAction(
      sequence(place(kTipAt[tool - 1]), rotateTo(0.2f, -60.0f), delay(0.2f), call([this, filling] {
                 if (flour_) flour_->resetSystem();
                 filling->runAction(scaleTo(2.0f, 1.0f));
                 common::playOnce("add_powder.mp3");
               }),
               delay(2.2f), rotateTo(0.2f, 0.0f), moveTo(0.2f, homes_[size_t(tool - 1)]), hide(),
               call([this, tool] {
                 toolDone(tool);
                 setTurn(tool + 1, true);
                 show_hand_hint(tool + 1);
               })));
}

void Kitchen_Cake_Making::pourMilk() {
  engine::Sprite* milk = working(Milk);
  milk->runAction(sequence(
      place({699.0f, 361.0f}), rotateTo(0.2f, -70.0f), delay(0.2f), call([this, milk] {
        // The animation runs beside the sequence, which goes on counting its 3 s wait; the filling
        // needs 2.4 s of that. The tilt is undone here, before the pouring frames are shown.
        milk->runAction(animate(common::frameAnimation("KV_CM_Water_Anim_%d.png", 1, 6, 0.5f)));
        milk->setRotation(0.0f);
        milk->setPosition({671.0f, 321.0f});
        fillings_[2]->runAction(scaleTo(2.4f, 1.0f));
        common::playOnce("Pour_water.mp3");
      }),
      delay(3.0f), call([milk] {
        // Puts the still picture back after the frames, so the milk flies home as it was carried.
        milk->setTexture("KV_CM_Use_Tool_3.png");
        milk->setPosition({692.0f, 382.0f});
        milk->setRotation(0.0f);
      }),
      delay(1.0f), moveTo(0.2f, homes_[Milk - 1]), hide(), call([this] {
        toolDone(Milk);
        // Bringing the whisk on is what makes it usable, since its state and turn already allow a
        // pick.
        Enter_Tool(Whisk, 1);
        if (hand()) hand()->Particle(kBowlSparkle, 0, false);
      })));
}

void Kitchen_Cake_Making::stir() {
  // The second filling plays the stirring for the whole mixture; the first and third are scaled
  // away once the strokes end.
  fillings_[1]->runAction(animate(common::frameAnimation("KV_CM_Floor_Anim_%d.png", 1, 4, 0.5f)));
  engine::Sprite* whisk = working(Whisk);
  whisk->setTexture("KV_CM_Use_Tool_4.png");
  whisk->setPosition({548.85f, 278.53f});
  auto stroke = sequence(call([] { common::playOnce("DT_snd_liquidsuck.mp3"); }),
                         moveBy(0.2f, {137.0f, 0.0f}), moveBy(0.2f, {-137.0f, 0.0f}));
  // Each stroke moves 137 right and 137 back, so four of them end where they began, after 4 x 0.4
  // = 1.6 s.
  whisk->runAction(sequence(repeat(stroke, 4), call([this, whisk] {
                              whisk->setTexture("KV_CM_Thumb_Tool_4.png");
                              fillings_[0]->setScale(0.0f);
                              fillings_[2]->setScale(0.0f);
                              if (overlays_.coin) overlays_.coin->Coin_Add(homes_[Whisk - 1]);
                              if (hand()) hand()->Particle(kBowlSparkle, 0, false);
                            }),
                            moveTo(0.2f, homes_[Whisk - 1]), hide(), call([this] {
                              // The thumb must be visible before Exit_Tool, which moves the thumb
                              // and not the working sprite that has just been hidden. Its 0.5 s
                              // exit is over before the bowl moves 1 s later.
                              thumb(Whisk)->setVisible(true);
                              Exit_Tool(Whisk, 0);
                            }),
                            delay(1.0f), call([this] { Bowl_Move_To_Side(); })));
}

void Kitchen_Cake_Making::Bowl_Move_To_Side() {
  Enter_Tool(Dish, 0);
  // The new home is stored before the bowl becomes Pickable, so a pick, a return and the later
  // exit all use the aside position.
  homes_[Bowl - 1] = kBowlAside;
  thumb(Bowl)->setTexture("KV_CM_Thumb_Tool_5_2.png");
  thumb(Bowl)->runAction(moveTo(0.2f, kBowlAside));
  markTool(Bowl, Pickable);
  fillings_[1]->setScale(0.0f);
  working(Bowl)->setVisible(false);
  if (hand()) hand()->OneWayMove(kBowlAside, homes_[Dish - 1], 0, 0.3f, 1, -1);
  // Holds off picks for 1 s while the dish takes 0.5 s to come in and the bowl 0.2 s to slide
  // aside.
  pickGuard_->runAction(delay(1.0f));
}

void Kitchen_Cake_Making::pourBowl() {
  engine::Sprite* bowl = thumb(Bowl);
  bowl->runAction(sequence(
      place({530.0f, 274.0f}), delay(0.2f), call([this, bowl] {
        bowl->runAction(animate(common::frameAnimation("KV_CM_Bowl_Anim_%d.png", 1, 6, 0.5f)));
        fillings_[5]->runAction(scaleTo(2.4f, 1.0f));
        common::playOnce("Pour_water.mp3");
      }),
      delay(3.0f), rotateTo(0.2f, 45.0f), moveTo(0.2f, homes_[Bowl - 1]), call([this] {
        Exit_Tool(Bowl, 1);
        if (hand()) hand()->Particle({474.39f, 190.46f}, 0.5f, false);
        // Only now can the door be tapped, and the dish stays Waiting until it is open.
        Show_Oven_Open_Hint();
      })));
}

void Kitchen_Cake_Making::putDishInOven() {
  engine::Sprite* dish = thumb(Dish);
  // Taking the dish off this layer gives up the parent's reference, so one is held until the oven
  // has its own. Passing false keeps the sprite's actions and callbacks from being cleaned up on
  // the way.
  dish->retain();
  dish->removeFromParentAndCleanup(false);
  // At z 1 the dish is drawn behind the door and button, which sit at z 2.
  oven_->addChild(dish, 1);
  dish->release();
  dish->setPosition(kDishInOven);
  door_->runAction(common::delayed(1.0f, call([this] {
                                     common::playOnce("CM_door_close.mp3");
                                     door_->setTexture("KV_CM_oven_door_Close.png");
                                     door_->setPosition(wisperlane::kOvenDoorAt);
                                     Show_Oven_Btn_Hint();
                                   })));
  if (hand()) hand()->Particle(kDoorHint, 0.2f, false);
}

void Kitchen_Cake_Making::putCakeOnPlate() {
  working(Cake)->setPosition(kPlateAt);
  if (hand()) hand()->Particle(kPlateAt, 0.5f, false);
  // The door shuts at 0.5 s, the cheer follows at 1.5 s and Next sets off at 3 s, so the finish
  // plays out in order.
  door_->runAction(common::delayed(0.5f, call([this] {
                                     if (overlays_.coin) overlays_.coin->Coin_Add(kPlateAt);
                                     door_->setTexture("KV_CM_oven_door_Close.png");
                                     door_->setPosition(wisperlane::kOvenDoorAt);
                                     common::playOnce("CM_door_close.mp3");
                                     background_->runAction(common::delayed(
                                         1.0f, call([] { common::playOnce("cheer.mp3"); })));
                                     if (hand()) hand()->Particle(kCentre, 1, true);
                                   })));
  Enter_Kitchen_Next_Btn(3);
}

// ---- the oven ----

Vec2 Kitchen_Cake_Making::ovenPoint(Vec2 point) const {
  // The door and button are positioned in the oven's space, so a touch in this layer's space goes
  // through world space before it is tested against them.
  return oven_->convertToNodeSpace(convertToWorldSpace(point));
}

void Kitchen_Cake_Making::tapOvenDoor(Vec2 point) {
  if (!common::hits(door_, ovenPoint(point))) return;
  if (hand()) hand()->HideHand();
  common::playOnce("CM_door_close.mp3");
  door_->setTexture("KV_CM_oven_door_Open.png");
  door_->setPosition(kDoorOpenAt);
  // Opened takes the door out of the touch table until Show_Oven_Open_Hint sets it to Waiting
  // again.
  mark(doorState_, door_, Opened);
  if (hand()) hand()->Particle(kDoorHint, 0.2f, false);
  // The door is opened twice, and the dish's state tells which time it is: Waiting means the dish
  // goes in, InOven means the cake comes out. It must be read before markTool below overwrites it.
  if (toolStates_[Dish - 1] == Waiting) {
    if (hand()) hand()->OneWayMove(homes_[Dish - 1], kArrowPoints[Dish - 1], 0, 0.3f, 1, -1);
  } else if (toolStates_[Dish - 1] == InOven) {
    if (hand()) hand()->OneWayMove(kCakeFrom, kPlateAt, 0, 1, 1, -1);
    thumb(Cake)->runAction(common::delayed(1.0f, call([this] { markTool(Cake, Pickable); })));
  }
  // At the second opening this changes the tag of a dish that close_watch_layer has already hidden
  // and parked.
  markTool(Dish, Pickable);
}

void Kitchen_Cake_Making::tapOvenButton(Vec2 point) {
  if (!common::hits(button_, ovenPoint(point))) return;
  if (hand()) hand()->HideHand();
  common::playOnce("jump_once.mp3");
  button_->setTexture("KV_CM_oven_on_btn.png");
  button_->runAction(common::delayed(0.2f, call([this] { open_watch_layer(); })));
  // A second tap is ignored, since the table takes the button only while it is Waiting.
  mark(buttonState_, button_, Opened);
  if (hand()) hand()->Particle({418.35f, 550.91f}, 0.2f, false);
}

void Kitchen_Cake_Making::Show_Oven_Open_Hint() {
  if (hand()) hand()->Blink(kDoorHint, 0, 0, 1, -1);
  mark(doorState_, door_, Waiting);
}

void Kitchen_Cake_Making::Show_Oven_Btn_Hint() {
  mark(buttonState_, button_, Waiting);
  if (hand()) hand()->Blink(kButtonHint, 0, 1, 1, -1);
}

void Kitchen_Cake_Making::open_watch_layer() {
  // The clock waits 1 s and grows for 0.5 s, which is why the hand and its sound start at 1.5 s.
  // One full turn takes 7 s, so closing begins 8.5 s after this call.
  watch_->runAction(common::delayed(
      1.0f, spawn(easeBackOut(scaleTo(0.5f, 1.0f)), call([] { common::playOnce(kEntrySound); }))));
  if (!bigHand_) return;
  bigHand_->runAction(common::delayed(1.5f, call([this] { clock_.start("HS_Clock.mp3", false); }),
                                      rotateBy(kClockSeconds, 360.0f),
                                      call([this] { close_watch_layer(); })));
}

void Kitchen_Cake_Making::close_watch_layer() {
  watch_->runAction(
      sequence(spawn(easeBackOut(scaleTo(0.2f, 0.0f)), call([] { common::playOnce(kEntrySound); })),
               call([this] {
                 // The swap waits until the clock has shrunk away: the cake's thumb is put at its
                 // home in place of the dish. The cake is still Waiting and becomes Pickable 1 s
                 // after the door is opened again.
                 button_->setTexture("KV_CM_oven_off_btn.png");
                 fillings_[5]->setScale(0.0f);
                 thumb(Dish)->setTexture("KV_CM_Thumb_Tool_6_2.png");
                 thumb(Cake)->setPosition(homes_[Cake - 1]);
                 thumb(Cake)->setVisible(true);
                 thumb(Dish)->setVisible(false);
                 thumb(Dish)->setPosition(kParked);
                 Show_Oven_Open_Hint();
               })));
  // Runs at once and does not wait for the 0.2 s shrink, so the ticking ends as the clock starts
  // to close.
  clock_.stop();
  if (hand()) hand()->Particle({221.84f, 500.74f}, 0.3f, false);
}

// ---- Next ----

void Kitchen_Cake_Making::Enter_Kitchen_Next_Btn(float delay) {
  wisperlane::slideNextIn(next_, kNextAt, delay);
}

void Kitchen_Cake_Making::tapNext(Vec2 point) {
  // nextState_ is Pickable from the start; until the button slides in, its place at y -500 keeps
  // it out of reach.
  wisperlane::tapShopNext(next_, nextState_, point, call([] {
    engine::Director::instance().replaceScene(Kitchen_Cake_Decoration::createScene());
  }));
}
