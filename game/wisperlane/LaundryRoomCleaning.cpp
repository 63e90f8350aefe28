/*
 * Runs a laundry room scene as a chain of stages: clothes gathered from the floor, water mopped,
 * stains brushed, a cracked basket glued, then a washing machine loaded, run and emptied and the
 * clothes hung up. The touch table picks handlers by step_ and touch phase; a handler tests what
 * was touched, writes the next stage and starts actions. Is_Busy stops new touches meanwhile, so a
 * path that sets Busy needs a callback that sets Idle. Hint_Step holds the task whose arrow is
 * shown, Pick_Home where a dropped thing returns. Sprite arrays count from 1, drag groups from 0.
 */
#include "wisperlane/LaundryRoomCleaning.h"

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/LaundryRoomPlaces.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using L = LaundryRoomCleaning;
using namespace laundry;

namespace {
wisperlane::RoomRow laundryRow() {
  wisperlane::RoomRow row;
  row.className = "LaundryRoomCleaning";
  row.coinsToGive = L::kCoinsToGive;
  row.guardPicture = "BCA_bg.png";
  row.thumbPicture = "LCA_Change_Thumb_%d_%d.png";
  // The first number is the category and the second the option: category 2 with option 4 gives
  // LCA_Change_Use_2_4.png.
  row.usePicture = "LCA_Change_Use_%d_%d.png";
  row.panel.flySound = kEntrySound;
  row.arrowLift = 0.0f;
  return row;
}
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const L::TouchRow L::kTouchRows[] = {
    on(kAnyStep, Began, &L::rememberTouch),
    on(&L::Is_Busy, Busy, Began, &L::stopTouch),
    on(FloorClothWaits, Began, &L::pickFloorCloth),
    toolPick(&L::mop_),
    toolPick(&L::bottle_),
    toolPick(&L::brush_),
    toolPick(&L::gum_),  // before the pop-up's tap, which opens its stage
    on(CrackedBasketWaits, Began, &L::openBasketPopup),
    on(MachineDoorWaits, Began, &L::openMachineDoor),
    on(LoadingDrum, Began, &L::pickBasketCloth),
    on(ClothInDrum, Began, &L::closeMachineDoor),
    toolPick(&L::detergent_),  // before the box's tap, which opens its stage
    on(PowderBoxWaits, Began, &L::openPowderBox),
    on(PowderBoxCloses, Began, &L::closePowderBox),
    on(OnSwitchWaits, Began, &L::switchOn),
    on(Washing, Began, &L::switchOff),
    on(WashedDoorWaits, Began, &L::openWashedDoor),
    on(UnloadingDrum, Began, &L::pickDrumCloth),
    on(Hanging, Began, &L::pickCleanCloth),
    pickOptionRow(),
    tapChangeItemRow(),

    on(kAnyStep, Moved, &L::rememberTouch),
    on(FloorClothHeld, Moved, &L::dragFloorCloth),
    toolCarry(&L::mop_),
    on(Mopping, Moved, &L::mop),
    toolCarry(&L::bottle_),
    on(BottleHeld, Moved, &L::dropBottle),
    toolCarry(&L::brush_),
    on(Brushing, Moved, &L::brush),
    toolCarry(&L::gum_),
    on(GumToolHeld, Moved, &L::glueCrack),
    on(LoadingDrum, Moved, &L::dragClothToDrum),
    toolCarry(&L::detergent_),
    on(DetergentHeld, Moved, &L::pourDetergent),
    on(UnloadingDrum, Moved, &L::dragClothToBasket),
    on(Hanging, Moved, &L::dragClothToLine),

    on(kAnyStep, Ended, &L::rememberTouch),
    on(FloorClothHeld, Ended, &L::returnFloorCloth),
    toolRelease(&L::mop_),
    toolRelease(&L::bottle_),
    toolRelease(&L::brush_),
    on(LoadingDrum, Ended, &L::returnBasketCloth),
    toolRelease(&L::gum_),
    on(UnloadingDrum, Ended, &L::returnDrumCloth),
    toolRelease(&L::detergent_),
    on(Hanging, Ended, &L::returnHangingCloth),
};

L::LaundryRoomCleaning() : RoomTemplate(laundryRow()) {}

engine::Scene* L::createScene() { return common::makeActivityScene<L>(); }

// The build order matters. buildClothes hands over the shadows made in buildDecorations, and
// bindHeldThings needs the tools, the category 1 decoration and Mop_Dot, which is made in
// buildBasketPopup. Moving a builder up can pass on a sprite that is still null.
bool L::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  stepReadOnce_ = true;  // each handler switches on the stage it finds
  beginRoom(LC_Hand_Activity_Room, LC_coin_Activity_Room);
  Room_Bg = common::addSprite(this, "laundry-room-bg_LDC.png", kCentre);
  buildGuard();
  buildDecorations();
  buildMachine();
  buildClothes();
  buildFloor();
  buildTools();
  buildBasketPopup();
  bindHeldThings();
  buildChangeItems();
  buildBar();
  finishRoom();
  return true;
}

// ---- building ----

void L::buildDecorations() {
  // Change_Defaults is indexed by category from 1 while kChangeItemPoints starts at 0, so category
  // 4 stands at point 3. The category 3 decoration, the cracked basket, is made in buildFloor.
  Change_Defaults[4] = common::addSprite(this, "LCA_Change_Use_4_6.png", kChangeItemPoints[3]);
  Change_Defaults[2] = common::addSprite(this, "LCA_Change_Use_2_6.png", kChangeItemPoints[1]);
  for (int i = 1; i <= kClothes; ++i)
    Basket_Drop_Points[size_t(i)] = kBasketDropPoints[size_t(i - 1)];
  // The shadows start hidden and become the ghosts of the hanging clothes: a cloth's shadow shows
  // while it is carried and is its only target on the line.
  for (int i = 1; i <= kClothes; ++i)
    Hanger_Shadows[size_t(i)] =
        common::addSprite(this, common::numbered("hangigng-cloths-shadow_%d_LCA.png", i),
                          kShadowPoints[size_t(i - 1)], 0, {0.5f, 0.5f}, false);
  for (int i = 1; i <= kClips; ++i)
    Line_Clips[size_t(i)] =
        common::addSprite(this, "LCA_Change_Use_2_12.png", kLineClipPoints[i - 1], 12);
  Change_Defaults[1] = common::addSprite(this, "LCA_Change_Use_1_4.png", kChangeItemPoints[0]);
  // It lies hidden exactly where the category 1 decoration stands, because that decoration is the
  // box the child sees until the packet is picked up.
  Detergent_Packet = common::addSprite(this, "detergent packet  2-1_LCA.png", kChangeItemPoints[0],
                                       3, {0.5f, 0.5f}, false);
  Detergent_Bubbles = common::spawnParticle(this, "Quorvin_Detergent_Bubble.plist",
                                            {2760.7323f, 271.200256f}, 1.0f, 7);
  // The particle may be null, so its uses here and in switchOn are guarded. It shows only while
  // the wash runs.
  if (Detergent_Bubbles) {
    Detergent_Bubbles->setScaleX(0.7f);
    Detergent_Bubbles->setVisible(false);
  }
  Powder_Particles = stoppedParticlesAt(this, "powernew.plist", {227.1548f, 541.200378f}, 3);
}

void L::buildMachine() {
  // The machine stays hidden until the purchase is paid. Its anchor is the middle of its bottom
  // edge, so the rocking in switchOn turns it about its foot. Clothes, closed door and switches
  // are its children and rock with it; a touch must go through inMachine before it is tested
  // against them.
  Washing_Machine =
      common::addSprite(this, "washing-machine_LDC.png", kMachineAt, 0, {0.5f, 0.0f}, false);
  for (int i = 1; i <= kClothes; ++i)
    Machine_Clothes[size_t(i)] =
        common::addSprite(Washing_Machine, common::numbered("dirty-cloths-machine_%d_LCA.png", i),
                          kMachineClothPoints[size_t(i - 1)], 0, {0.5f, 0.5f}, false);
  Machine_Door_Closed = common::addSprite(Washing_Machine, "washing machine close-door_LDC.png",
                                          {46.87f, 156.0f}, 0, {0.0f, 0.5f});
  // The open door is a child of the scene, not of the machine, so it is tested with the plain
  // touch point and has to be shown and hidden separately from the closed one.
  Machine_Door_Open = common::addSprite(this, "washing machine open-door_LDC.png", {193.8f, 300.0f},
                                        0, {0.5f, 0.5f}, false);
  Machine_On = common::addSprite(Washing_Machine, "washing machine on_LDC.png", {214.54f, 294.2f});
  Machine_Off =
      common::addSprite(Washing_Machine, "washing machine off_LDC.png", {214.54f, 269.2f});
  // A hidden touch area over the switch picture. At scale 2 it is twice as wide and twice as high
  // as its own picture, and switchOn tests this box instead of the visible switch.
  On_Hit = common::addSprite(Washing_Machine, "CloseNormal.png", Machine_On->getPosition(), 0,
                             {0.5f, 0.5f}, false);
  On_Hit->setScale(2.0f);
  Off_Hit = common::addSprite(Washing_Machine, "CloseNormal.png", Machine_Off->getPosition(), 0,
                              {0.5f, 0.5f}, false);
  Off_Hit->setScale(2.0f);
  Powder_Box_Open = common::addSprite(this, "washing machine powder-box-open_LDC.png",
                                      {214.535095f, 445.200348f}, 0, {0.5f, 0.5f}, false);
}

// Basket, clothes and basket front take z 1, 2 and 3, so the clothes appear to lie inside the
// basket.
void L::buildClothes() {
  Laundry_Basket = common::addSprite(this, "clothe-basket_LDC.png", {-200.0f, 72.0f}, 1);
  for (int i = 1; i <= kClothes; ++i) {
    const Vec2 at = kBasketClothPoints[size_t(i - 1)];
    Basket_Cloth_Points[size_t(i)] = at;
    // Each cloth starts off screen at x -200 but at its final height, so the later slide is purely
    // sideways. The drag group gets the final point as its home, not this starting place.
    Basket_Clothes[size_t(i)] = common::addSprite(
        this, common::numbered("dirty-cloths-on-floor_%d_LCA.png", i), {-200.0f, at.y}, 2);
    basketClothes_.add(Basket_Clothes[size_t(i)], at);
  }
  for (int i = 1; i <= kClothes; ++i)
    Clean_Clothes[size_t(i)] =
        common::addSprite(this, common::numbered("clean-cloths-basket_%d_LCA.png", i),
                          Basket_Cloth_Points[size_t(i)], 2, {0.5f, 0.5f}, false);
  for (int i = 1; i <= kClothes; ++i) {
    Hanging_Clothes[size_t(i)] =
        common::addSprite(this, common::numbered("hangigng-clothes_%d_LCA.png", i),
                          Basket_Cloth_Points[size_t(i)], 2, {0.5f, 0.5f}, false);
    // Three sprites make one cloth here: the clean picture lying in the basket, the hanging
    // picture that is carried in its place, and the shadow that shows where it belongs.
    cleanClothes_.addCarried(Clean_Clothes[size_t(i)], {.copy = Hanging_Clothes[size_t(i)],
                                                        .ghost = Hanger_Shadows[size_t(i)]});
  }
  Laundry_Basket_Front =
      common::addSprite(this, "clothe-basket-front_LDC.png", {-200.0f, 72.0f}, 3);
}

void L::buildFloor() {
  for (int i = 1; i <= kStains; ++i) {
    Stain_Points[size_t(i)] = kStainPoints[size_t(i - 1)];
    Liquid_Stains[size_t(i)] = common::addSprite(
        this, common::numbered("cleaning-liquid-%d_LDC.png", i), Stain_Points[size_t(i)]);
  }
  for (int i = 1; i <= kPatches; ++i) {
    Water_Points[size_t(i)] = kWaterPoints[size_t(i - 1)];
    Floor_Water[size_t(i)] = common::addSprite(this, common::numbered("floor water%d_LDC.png", i),
                                               Water_Points[size_t(i)]);
  }
  // These floor clothes are separate sprites from the Basket_Clothes with the same pictures: these
  // go into the small basket and slide out with it, the others come with the washing machine.
  for (int i = 1; i <= kClothes; ++i) {
    Floor_Cloth_Points[size_t(i)] = kFloorClothPoints[size_t(i - 1)];
    engine::Sprite* cloth =
        common::addSprite(this, common::numbered("dirty-cloths-on-floor_%d_LCA.png", i),
                          Floor_Cloth_Points[size_t(i)], 3);
    floorClothes_.add(cloth, Floor_Cloth_Points[size_t(i)]);
    Floor_Clothes[size_t(i)] = cloth;
  }
  Liquid_Bottle = common::addSprite(this, "cleaning-liquid-bottle_LDC.png", {618.37f, 237.6f}, 3);
  Change_Defaults[3] =
      common::addSprite(this, "laundry room basket_crack_LCA.png", kChangeItemPoints[2]);
}

void L::buildTools() {
  // Enter_Tool and Exit_Tool look a tool's home up by its task number, so the order of kToolHomes
  // has to follow the order of the tasks.
  for (int k = 1; k <= 4; ++k) Tool_Homes[size_t(k)] = kToolHomes[size_t(k - 1)];
  Small_Basket = common::addSprite(this, "clothe-basket_LDC.png", {-147.83f, 75.6f});
  // The front already stands at the basket's final place and is hidden; enterBasket shows it once
  // the basket itself has arrived behind it.
  Small_Basket_Front = common::addSprite(this, "clothe-basket-front_LDC.png", Tool_Homes[1], 3,
                                         {0.5f, 0.5f}, false);
  Mop = common::addSprite(this, "mop-cleaning floor water_LDC.png", {-114.48f, 238.8f}, 3,
                          {0.2f, 0.8f});
  Mop_Water_Particles = stoppedParticlesAt(this, "Water_Mob_Particle.plist", {45.0f, 60.0f}, 2);
  Dustbin_Back = common::addSprite(this, "BCA_dust_bin_back.png", {-200.0f, 79.2f}, 1);
  Dustbin_Front = common::addSprite(this, "BCA_dust_bin_front.png", Tool_Homes[3], 3, {0.5f, 0.5f},
                                    false);
  Brush = common::addSprite(this, "BCA_brush_use_remove_dirt.png", {-200.0f, 79.2f}, 3);
  Brush_Water_Particles = stoppedParticlesAt(this, "Water_Mob_Particle.plist", {45.0f, 60.0f}, 2);
}

void L::buildBasketPopup() {
  // The pop-up starts at scale 0 and opens to scale 1 at the origin. From then on its children's
  // coordinates equal the scene's, which is why the scene's Mop_Dot can meet the crack inside it.
  Basket_Popup = engine::Node::create();
  addChild(Basket_Popup, 3);
  Basket_Popup->setScale(0.0f);
  Popup_Shade = common::addSprite(Basket_Popup, "trans-bg_LCA.png", kCentre);
  common::addSprite(Basket_Popup, "Basket_popup_LCA.png", kCentre);
  common::addSprite(Basket_Popup, "popup-basket_LCA.png", {504.79f, 369.6f});
  Popup_Crack = common::addSprite(Basket_Popup, "popup-basket-crack_LCA.png", {500.28f, 295.2f});
  Gum_Tool = common::addSprite(Basket_Popup, "popup-basket-gum-tool_LCA.png", kGumToolHome);
  Gum_Tool->setScale(0.0f);
  Gum_Fill = engine::ProgressTimer::create(engine::Sprite::create("popup-basket-gum.png"));
  if (Gum_Fill) {
    // A bar with its midpoint at x 0 and a change rate of 1 across and 0 up is uncovered from left
    // to right at full height as its percentage rises from 0 to 100.
    Gum_Fill->setType(engine::ProgressTimer::Type::BAR);
    Gum_Fill->setMidpoint({0.0f, 1.0f});
    Gum_Fill->setBarChangeRate({1.0f, 0.0f});
    Gum_Fill->setPercentage(0.0f);
    Gum_Fill->setPosition({500.28f, 295.2f});
    Basket_Popup->addChild(Gum_Fill, 0);
  }
  // One hidden contact marker shared by the mop, the brush and the gum. It starts at scale 2 for
  // rubbing, and glueCrack brings it down to 1.
  Mop_Dot = common::addSprite(this, "A_dummy_dot.png", {-114.48f, 238.8f}, 3, {0.5f, 0.5f}, false);
  Mop_Dot->setScale(2.0f);
}

// The things the child carries to their place: each waits at its stage and is held at the next,
// taken with the tap sound for its task (the hand hidden, its arrow shown), carried `from` the
// finger with what goes along, and sent back to where it was picked in `back` s, its hand hint
// again once home. The detergent waits as its box (the category 1 decoration).
struct L::HeldThing {
  // Tool and sprite are named as pointers to members, so one static table serves whichever scene
  // object bindHeldThings runs on, including sprites that do not exist until its builders have
  // run.
  common::HeldTool L::*held;
  engine::Sprite* L::*node;
  int waits, task, hint;
  Vec2 from;
  // With 0 the thing is back at its home at once instead of flying there.
  float back;
  void (L::*taken)();  // what its pick brings (none: nothing)
};
const L::HeldThing L::kHeldThings[] = {
    {&L::mop_, &L::Mop, MopWaits, MopTask, MopHint, {}, kReturnFlight, &L::Enter_Progress_Bar},
    {&L::bottle_, &L::Liquid_Bottle, BottleWaits, BottleTask, BottleHint, kBottleAboveFinger,
     kReturnFlight, &L::showDustbinFront},
    // the brush jumps home
    {&L::brush_, &L::Brush, BrushWaits, BrushTask, BrushHint, kBrushFromFinger, 0.0f,
     &L::Enter_Progress_Bar},
    {&L::gum_, &L::Gum_Tool, GumToolWaits, GumTask, GumHint, kGumFromFinger, kReturnFlight,
     nullptr},
    {&L::detergent_, &L::Detergent_Packet, DetergentWaits, DetergentTask, DetergentHint,
     kClothAboveFinger, kReturnFlight, nullptr},
};

void L::bindHeldThings() {
  for (const HeldThing& thing : kHeldThings) {
    common::HeldTool& held = this->*thing.held;
    engine::Sprite* node = this->*thing.node;
    const bool boxed = thing.held == &L::detergent_;
    held.bind({.waits = thing.waits,
               .back = boxed ? common::ToolReturn::FlyAndHide : common::ToolReturn::Fly,
               .backSeconds = thing.back, .pickSound = kTapSound, .backSound = nullptr,
               .carriedFrom = thing.from, .homeAtPick = true},
              node, boxed ? Change_Defaults[1] : nullptr);
    // Capturing thing by reference is sound because it refers to an entry of the static table,
    // which outlives the loop and the scene. A copy local to the loop would not do.
    held.onPick([this, &thing, node] {
      // The task must be written before show_arrow_hint below, which reads Hint_Step to choose the
      // arrow.
      Hint_Step = thing.task;
      Is_Busy = Busy;
      // The place is noted at the moment of picking, since rubbingDone later sends the tool there
      // and pays its coins from that point.
      Pick_Home = node->getPosition();
      if (hand()) hand()->HideHand();
      show_arrow_hint();
      if (thing.taken) (this->*thing.taken)();
    });
    held.onRelease([this] { released(); });
    held.onHome([this, &thing] { show_hand_hint(thing.hint); });
  }
  // The dot and the water share one offset from the finger, so the splashes appear where the mop
  // wipes.
  mop_.carriesBeside(Mop_Dot, kMopDotFromFinger);
  mop_.carriesBeside(Mop_Water_Particles, kMopDotFromFinger);
  mop_.onRelease([this] {
    wisperlane::stopAndHide(Mop_Water_Particles);
    released();
  });
  brush_.carriesBeside(Brush_Water_Particles, {65, -45});
  brush_.carriesBeside(Mop_Dot, kDotFromBrush);
  gum_.carriesBeside(Mop_Dot, kDotFromGum);
}

void L::showDustbinFront() { Dustbin_Front->setVisible(true); }

// The template's thumbs and items, then this room's looks: every item but the basket's shows
// option 4 from the start, the clothes line's item 30 left of its anchor.
void L::buildChangeItems() {
  buildChangePanel(kChangeItemPoints, kThumbSpots);
  for (int o = 1; o <= kOptions; ++o) changeThumb(o)->setTexture("LCA_Change_Thumb_2_3.png");
  for (int c = 1; c <= kCategories; ++c) {
    engine::Sprite* item = changeItem(c);
    item->setTexture(common::pairPicture(room_.usePicture, c, 4));
    // Category 3 stays hidden because the cracked basket still stands there and has yet to be
    // mended.
    item->setVisible(c != 3);
  }
  changeItem(2)->setPosition(changePoint(2) - Vec2(30.0f, 0.0f));
}

// ---- tools in and out ----

// The tools that fly in and slide out as their task comes and goes; the first sprite of a row is
// the one that flies in.
const L::ToolSlide L::kToolSlides[] = {
    {ClothesTask, {}, &L::enterBasket, &L::exitBasket},
    {MopTask, {&L::Mop, nullptr}},
    {BottleTask, {&L::Dustbin_Back, &L::Dustbin_Front}},
    {BrushTask, {&L::Brush, nullptr}},
    {BasketTapTask, {}, &L::awaitBasketTap},
};

// Gives null for a task with no row, which Enter_Tool and Exit_Tool both take as nothing to slide.
const L::ToolSlide* L::toolSlide(int task) {
  for (const ToolSlide& row : kToolSlides)
    if (row.task == task) return &row;
  return nullptr;
}

// The tool's arrival frees the touch and shows its hint.
engine::ActionPtr L::toolArrives(int task) {
  // The task number is passed on as a hint number, so the tasks that arrive this way rely on their
  // hint having the same value as the task.
  return call([this, task] {
    Is_Busy = Idle;
    show_hand_hint(task);
  });
}

// The rub is bound before the tool flies in, so the patches, the sound and the progress share are
// ready when the mop or brush first touches the floor. A row with its own enters method takes over
// completely; otherwise only the row's first sprite flies in.
void L::Enter_Tool(int k, float delay) {
  bindToolRub(k);
  const ToolSlide* row = toolSlide(k);
  if (!row) return;
  if (row->enters) return (this->*row->enters)(delay);
  wisperlane::flyThumb(this->*row->sprites[0], delay, Tool_Homes[size_t(k)], toolArrives(k));
}

// Nothing slides: the brush only waits before the next hint.
void L::awaitBasketTap(float) {
  // The brush serves purely as a carrier for the timer. Stopping its actions during the wait would
  // also cancel the unlocking of the touch and the hint.
  Brush->runAction(common::delayed(kReHintAfter, toolArrives(BasketTapTask)));
}

void L::enterBasket(float delay) {
  wisperlane::flyThumb(Small_Basket, delay, Tool_Homes[1], call([this] {
                         show_hand_hint(ClothesHint);
                         Small_Basket_Front->setVisible(true);
                       }));
}

// A row with its own exits method handles the whole departure; otherwise its sprites slide out at
// the height of the task's home. Empty sprite places are skipped, so a row with one sprite or none
// works too.
void L::Exit_Tool(int k, float delay) {
  const ToolSlide* row = toolSlide(k);
  if (!row) return;
  if (row->exits) return (this->*row->exits)(delay);
  // The dustbin's front leaves first, as it was laid over its back.
  for (auto it = row->sprites.rbegin(); it != row->sprites.rend(); ++it)
    if (*it) (this->**it)->runAction(slideOut(delay, {kToolOutX, Tool_Homes[size_t(k)].y}, true));
}

// Basket, front and clothes share the same delay so they leave together. The clothes slide at the
// heights of their drop points, which keeps them in place inside the moving basket. The coins are
// paid as the slide begins, not when it ends.
void L::exitBasket(float after) {
  Small_Basket->runAction(sequence(
      delay(after), call([this] { award(kAwardFrom); }),
      spawn(easeBackIn(moveTo(kToolSlide, {kToolOutX, Tool_Homes[1].y})), call(entrySound))));
  Small_Basket_Front->runAction(slideOut(after, {kToolOutX, Tool_Homes[1].y}, true));
  for (int i = 1; i <= kClothes; ++i)
    Floor_Clothes[size_t(i)]->runAction(
        slideOut(after, {kToolOutX, Basket_Drop_Points[size_t(i)].y}, false));
}

// The delayed end of the touch lock that released() sets up.
void L::TouchMethod(float) { Is_Busy = Idle; }

// ---- small shared steps ----

Vec2 L::inMachine(Vec2 point) const {
  // Going through world space takes the machine's place, scale and present rotation into account,
  // so a tap is matched correctly even while the machine rocks.
  return Washing_Machine->convertToNodeSpace(convertToWorldSpace(point));
}

// Tests the stored Touch_Point, not a handler's own argument. This works because rememberTouch
// stands first in the table for each touch phase and has already run.
bool L::tapsNode(const engine::Node* node) const { return common::hits(node, Touch_Point); }

// The stage moves on at once while the touch stays locked, so the next stage's taps are refused
// until the caller's actions set Idle. The lock stops only the start of a touch; moves and
// releases still reach their handlers, which a drag begun under Busy depends on.
void L::busyAt(int stage) {
  Is_Busy = Busy;
  step_ = stage;
}

void L::sparkle(Vec2 at, float delay) {
  if (hand()) hand()->Particle(at, delay, false);
}

void L::award(Vec2 from) {
  if (coin()) coin()->Coin_Add(from);
}

// An id of 0 counts as no loop running. The id itself is not cleared here.
void L::stopLoopSound() {
  if (Loop_Sound_Id != 0) engine::AudioEngine::stop(Loop_Sound_Id);
}

void L::tapSequence(engine::Node* node, float first, float second, std::function<void()> done) {
  node->runAction(sequence(delay(first), call([this] { sparkle(Touch_Point, 0.1f); }),
                           delay(second), call([this, done = std::move(done)] {
                             // done runs before the unlock, so the next hint is already up when
                             // the child can touch again.
                             done();
                             Is_Busy = Idle;
                           })));
}

// ---- touch began ----

void L::rememberTouch(Vec2 point) { Touch_Point = point; }

// A cloth already in the small basket answers too; its drop is refused and it goes back.
void L::pickFloorCloth(Vec2 point) {
  const int k = floorClothes_.pickFirstAtOrPlaced(point);
  if (k < 0) return;
  tapSound();
  busyAt(FloorClothHeld);
  Hint_Step = ClothesTask;
  // This is where the cloth lies now, not its floor point, so a cloth picked out of the small
  // basket goes back into the basket.
  Pick_Home = floorClothes_[size_t(k)].node->getPosition();
  if (hand()) hand()->HideHand();
  show_arrow_hint();
}

void L::openBasketPopup(Vec2) {
  if (!tapsNode(Change_Defaults[3])) return;
  common::playOnce("open_the_popup.mp3");
  if (hand()) hand()->HideHand();
  busyAt(GumToolWaits);
  // The pop-up takes 0.5 s to open; the gum tool starts growing at 0.8 s and is full size at 1.0
  // s, when the hint appears and the touch is freed. The 0.2 s delay below must match the tool's
  // growth, which runs as an action of its own.
  Basket_Popup->runAction(spawn(easeBackIn(moveTo(0.5f, {0.0f, 0.0f})), scaleTo(0.5f, 1.0f)));
  Gum_Tool->runAction(sequence(delay(0.8f), call([this] {
                                 Gum_Tool->runAction(scaleTo(0.2f, 1.0f));
                                 entrySound();
                               }),
                               delay(0.2f), call([this] {
                                 show_hand_hint(GumHint);
                                 Is_Busy = Idle;
                               })));
}

void L::openMachineDoor(Vec2) {
  if (!common::hits(Machine_Door_Closed, inMachine(Touch_Point))) return;
  tapSound();
  Machine_Door_Closed->setVisible(false);
  Machine_Door_Open->setVisible(true);
  busyAt(LoadingDrum);
  if (hand()) hand()->HideHand();
  tapSequence(Machine_Door_Closed, 0.5f, 0.5f, [this] { show_hand_hint(IntoDrumHint); });
}

// Loading has no separate held stage: step_ stays at LoadingDrum from pick to release, and the
// drag group remembers which cloth is in hand. The move and release handlers of the same stage
// find it there.
void L::pickBasketCloth(Vec2 point) {
  const int k = basketClothes_.pickFirstAt(point);
  if (k < 0) return;
  engine::Node* cloth = basketClothes_[size_t(k)].node;
  tapSound();
  Is_Busy = Busy;
  Hint_Step = LoadingTask;
  markCloth(basketClothes_, size_t(k));
  // Lifted above the basket's front for the drag; returnBasketCloth lowers it again only after the
  // flight home, so it does not slip behind the front on the way.
  cloth->setLocalZOrder(kHeldZ);
  if (hand()) hand()->HideHand();
  Pick_Home = cloth->getPosition();
  show_arrow_hint();
  endThisTouch();
}

void L::closeMachineDoor(Vec2) {
  if (!tapsNode(Machine_Door_Open)) return;
  tapSound();
  Machine_Door_Closed->setVisible(true);
  // The clothes now in the drum are children of the same machine, so the closing door has to be
  // raised over them to cover them.
  Machine_Door_Closed->setLocalZOrder(kDoorOverClothesZ);
  Machine_Door_Open->setVisible(false);
  busyAt(PowderBoxWaits);
  if (hand()) hand()->HideHand();
  tapSequence(Machine_Door_Closed, 0.5f, 0.5f, [this] {
    if (hand()) hand()->TapEffect(kPowderBoxTapHint, 0.1f, 1.0f, -1, kHandAngle);
  });
}

// The closed box is hidden, but its box answers.
void L::openPowderBox(Vec2) {
  if (!tapsNode(Powder_Box_Open)) return;
  tapSound();
  Powder_Box_Open->setVisible(true);
  busyAt(DetergentWaits);
  if (hand()) hand()->HideHand();
  tapSequence(Machine_Door_Closed, 0.5f, 0.5f, [this] {
    if (hand())
      hand()->OneWayMove(Change_Defaults[1]->getPosition(), Powder_Box_Open->getPosition(),
                         kHandAngle, 0, 1, -1);
  });
}

void L::closePowderBox(Vec2) {
  if (!tapsNode(Powder_Box_Open)) return;
  tapSound();
  Powder_Box_Open->setVisible(false);
  busyAt(OnSwitchWaits);
  if (hand()) hand()->HideHand();
  tapSequence(Machine_Door_Closed, 0.5f, 0.5f, [this] {
    if (hand()) hand()->TapEffect(kOnTapHint, 0.1f, 1.0f, -1, kHandAngle);
  });
}

void L::switchOn(Vec2) {
  if (!common::hits(On_Hit, inMachine(Touch_Point))) return;
  // The id is kept so that switchOff can end the machine's sound.
  Loop_Sound_Id = engine::AudioEngine::play2d("washing-machine-3.mp3");
  // The touch stays locked for the whole wash. The delayed action below unlocks it after kWash
  // seconds, so the off switch cannot answer earlier.
  busyAt(Washing);
  if (Detergent_Bubbles) Detergent_Bubbles->setVisible(true);
  if (hand()) hand()->HideHand();
  for (size_t k = 0; k < kClothes; ++k) {
    // Group entry k matches machine picture k + 1. 720 degrees in kWash seconds is two full turns
    // per wash, and the turning goes on until switchOff stops it.
    Machine_Clothes[k + 1]->runAction(repeatForever(rotateBy(kWash, 720.0f)));
    basketClothes_[k].state = common::DragGroup::Waiting;  // to be taken out, washed
    markCloth(basketClothes_, k);
  }
  // One rock takes 0.3 s: 0.1 s to -0.3 degrees and 0.2 s to 2 degrees. It never ends by itself,
  // and the timer below runs beside it on the same node.
  Washing_Machine->runAction(repeatForever(sequence(rotateTo(0.1f, -0.3f), rotateTo(0.2f, 2.0f))));
  Washing_Machine->runAction(common::delayed(kWash, call([this] {
                                               if (Detergent_Bubbles)
                                                 Detergent_Bubbles->setVisible(false);
                                               if (hand())
                                                 hand()->TapEffect(kOffTapHint, 0.1f, 1.0f, -1,
                                                                   kHandAngle);
                                               Is_Busy = Idle;
                                             })));
}

// Machine and clothes stop at whatever angle they had.
void L::switchOff(Vec2) {
  if (!common::hits(Off_Hit, inMachine(Touch_Point))) return;
  tapSound();
  stopLoopSound();
  busyAt(WashedDoorWaits);
  if (hand()) hand()->HideHand();
  // This must come before the new sequence below, which runs on the same node and would otherwise
  // be cancelled with the rocking.
  Washing_Machine->stopAllActions();
  for (int i = 1; i <= kClothes; ++i) {
    engine::Sprite* cloth = Machine_Clothes[size_t(i)];
    cloth->setTexture(common::numbered("clean-cloths-machine_%d_LCA.png", i));
    cloth->stopAllActions();
  }
  Washing_Machine->runAction(
      sequence(delay(0.2f), call([this] { sparkle(Washing_Machine->getPosition(), 0.1f); }),
               delay(0.2f), call([this] {
                 if (hand()) hand()->TapEffect(kWashedDoorTapHint, 0.1f, 1.0f, -1, kHandAngle);
                 Is_Busy = Idle;
               })));
}

void L::openWashedDoor(Vec2) {
  if (!common::hits(Machine_Door_Closed, inMachine(Touch_Point))) return;
  tapSound();
  Machine_Door_Closed->setVisible(false);
  Machine_Door_Open->setVisible(true);
  // Starts the count again for unloading; returnDrumCloth repeats its hint only while it is 0.
  Done_Count = 0;
  busyAt(UnloadingDrum);
  if (hand()) hand()->HideHand();
  // The shorter waits make this lock 0.4 s, against the full second when the door was opened for
  // loading.
  tapSequence(Machine_Door_Closed, 0.2f, 0.2f, [this] { show_hand_hint(OutOfDrumHint); });
}

void L::pickDrumCloth(Vec2) {
  const Vec2 inDrum = inMachine(Touch_Point);
  for (size_t k = 0; k < kClothes; ++k) {
    // The hit test comes first because take changes the group's state: a cloth is claimed only if
    // the finger is on it. If it cannot be taken, the search goes on to the next cloth under the
    // finger.
    if (!common::hits(Machine_Clothes[k + 1], inDrum) || !basketClothes_.take(k)) continue;
    tapSound();
    Is_Busy = Busy;
    Hint_Step = UnloadingTask;
    markCloth(basketClothes_, k);
    // The picture in the drum is swapped for the matching basket cloth, which is the one carried
    // from here on.
    Machine_Clothes[k + 1]->setVisible(false);
    basketClothes_[k].node->setVisible(true);
    if (hand()) hand()->HideHand();
    // A fixed point in the scene serves for any cloth, since the drum pictures' own positions are
    // in the machine's space and cannot be used as a flight target here.
    Pick_Home = kDrumPickHome;
    show_arrow_hint();
    endThisTouch();
    return;
  }
}

// The clean cloth gives way to its hanging picture, its shadow on the line shown.
void L::pickCleanCloth(Vec2 point) {
  const int k = cleanClothes_.pickCarried(point);
  if (k < 0) return;
  tapSound();
  Is_Busy = Busy;
  markCloth(cleanClothes_, size_t(k));
  cleanClothes_.carriedNode(size_t(k))->setLocalZOrder(kHeldZ);
  if (hand()) hand()->HideHand();
  Pick_Home = cleanClothes_[size_t(k)].home;
  endThisTouch();
}

// The old decoration goes; the clothes line's clips take the option's own pictures (7 to 11).
void L::optionChosen(int category, int option) {
  Change_Defaults[size_t(category)]->setVisible(false);
  // Only category 2, the clothes line, has clips to repaint; for the others hiding the old
  // decoration is enough.
  if (category != 2) return;
  for (int i = 1; i <= kClips; ++i)
    Line_Clips[size_t(i)]->setTexture(common::pairPicture(room_.usePicture, 2, option + 6));
}

// ---- touch moved ----

void L::dragFloorCloth(Vec2 point) {
  const auto inMouth = [this](size_t i) {
    // The test also lifts the cloth, so it is drawn above the things it is dragged across.
    floorClothes_[i].node->setLocalZOrder(kHeldZ);
    return floorClothes_[i].node->getBoundingBox().intersectsRect(kSmallBasketMouth);
  };
  floorClothes_.followUntil(point, inMouth, [this](size_t i) { floorClothIn(i); });
}

// What the carried things do where they are now (the carry set them and the dot first).
void L::dropBottle(Vec2) {
  if (Liquid_Bottle->getBoundingBox().intersectsRect(kDustbinMouth)) bottleIn();
}

void L::glueCrack(Vec2) {
  // The dot's box shrinks with its scale, so this must come before the test: going from 2 to 1
  // halves the box's width and height and the gum has to come closer to the crack. Hiding the dot
  // does not affect its box.
  Mop_Dot->setScale(1.0f);
  Mop_Dot->setVisible(false);
  if (Mop_Dot->getBoundingBox().intersectsRect(kCrack)) gumOnCrack();
}

void L::mop(Vec2) {
  rubWith(Mop_Water_Particles, [this](size_t patch) {
    // patchWiped returns the count including this patch, so the last one ends the mopping from
    // inside the rub.
    if (patchWiped(patch) == kPatches) rubbingDone(BottleWaits, Mop, Mop_Water_Particles);
  });
  // The id of the paced rubbing sound is copied on each move so that stopLoopSound has it when the
  // tool is let go.
  Loop_Sound_Id = rubStage_.pacedId();
}

void L::brush(Vec2) {
  rubWith(Brush_Water_Particles, [this](size_t patch) { patchWiped(patch); });
  Loop_Sound_Id = rubStage_.pacedId();
  // The count is compared after the rub has handled this move. rubbingDone sets it back to 0 and
  // moves the stage on, so the brushing ends once.
  if (Done_Count == kStains) rubbingDone(CrackedBasketWaits, Brush, Brush_Water_Particles);
}

// Sets up the shared rub for the mop or the brush and leaves it untouched for other tasks. The
// patch list starts at element 1 because element 0 of these arrays is unused, so patch 0 of the
// rub is Floor_Water[1] or Liquid_Stains[1]. Their counts must match the arrays, as the rub works
// from a bare pointer.
void L::bindToolRub(int k) {
  if (k != MopTask && k != BrushTask) return;
  const bool mop = k == MopTask;
  bindRub({.share = mop ? kMopBarStep : kBrushBarStep, .floor = kRubFloor - 1, .stepDown = kRubStep,
           .wipedOpacity = 0, .pacedSound = mop ? "Water_Mob.mp3" : "towel_use.mp3",
           .pacedEvery = mop ? 0.72f : 2.77f, .everyContact = true, .splashEvery = mop ? 0 : 0.75f},
          {mop ? &Floor_Water[1] : &Liquid_Stains[1], size_t(mop ? kPatches : kStains)}, Mop_Dot);
  rubStage_.paceBy(mop ? Mop : Brush);
}

int L::patchWiped(size_t patch) {
  engine::Node* wiped = rubStage_.patches()[patch];
  wiped->setRotation(kPatchFinished);
  sparkle(wiped->getPosition(), 0.1f);
  return ++Done_Count;
}

void L::rubbingDone(int next, engine::Sprite* tool, engine::ParticleSystem* particles) {
  wisperlane::stopAndHide(particles);
  // Copied because the closing steps run after the flight, by which time another pick may have
  // overwritten Pick_Home.
  const Vec2 home = Pick_Home;
  // Done_Count goes back to 0 for the next task that counts. Once the tool is home the coins are
  // paid and the progress bar leaves, and one second later the next task takes over. Hint_Step + 1
  // relies on consecutive task numbers, as from the mop to the bottle.
  endStage({.next = next,
            .writes = {{&Done_Count, 0}},
            .out = {{{tool}, moveTo(kReturnFlight, home)}},
            .onceHome = {[this, home] {
                           award(home);
                           Exit_Progress_Bar();
                         },
                         1.0f, [this] { handOver(Hint_Step, Hint_Step + 1, 1.0f); }}});
}

// Shared by loading and unloading, which differ only in the target area and in what happens on
// arrival. The cloth is carried above the finger, and it is the cloth's box, not the finger, that
// has to meet the mouth.
void L::dragBasketCloth(Vec2 point, const engine::Rect& mouth, void (L::*in)(size_t)) {
  basketClothes_.followUntil(
      point + kClothAboveFinger,
      [this, &mouth](size_t k) {
        return basketClothes_[k].node->getBoundingBox().intersectsRect(mouth);
      },
      [this, in](size_t k) { (this->*in)(k); });
}

void L::dragClothToDrum(Vec2 point) { dragBasketCloth(point, kDrumOpening, &L::clothInDrum); }

void L::pourDetergent(Vec2) {
  if (Detergent_Packet->getBoundingBox().intersectsRect(centreSpot(Powder_Box_Open))) detergentIn();
}

void L::dragClothToBasket(Vec2 point) {
  dragBasketCloth(point, kLaundryBasketMouth, &L::clothInBasket);
}

// Only the cloth's own shadow takes it.
void L::dragClothToLine(Vec2 point) {
  cleanClothes_.followToOwnTarget(
      point + kClothAboveFinger, [this](size_t k) { return cleanClothes_[k].carried.ghost; },
      [this](size_t k) { clothHung(k); });
}

// ---- touch ended ----

void L::released() {
  // The common end of a drag: sound and arrow go at once, but Is_Busy stays Busy for kReleaseLock
  // seconds, so a new touch straight after letting go is refused. The stage is left as it is;
  // callers that need another one set it themselves.
  stopLoopSound();
  if (hand()) hand()->HideArrow1();
  after("TouchMethod", kReleaseLock, [this] { TouchMethod(0); });
}

// Puts the stage back to waiting before the flight starts, while the lock in released() still
// holds off the next pick. The hint returns only when the item has landed.
void L::sendBack(engine::Node* item, int stage, int hint, float seconds) {
  step_ = stage;
  released();
  item->runAction(
      sequence(moveTo(seconds, Pick_Home), call([this, hint] { show_hand_hint(hint); })));
}

void L::returnFloorCloth(Vec2) {
  floorClothes_.releaseHeld([this](size_t i) {
    sendBack(floorClothes_[i].node, FloorClothWaits, ClothesHint, kReturnFlight);
  });
}

void L::returnBasketCloth(Vec2) {
  basketClothes_.releaseHeld([this](size_t k) {
    released();
    engine::Node* cloth = basketClothes_[k].node;
    markCloth(basketClothes_, k);
    cloth->runAction(sequence(moveTo(kReturnFlight, Pick_Home), call([this, cloth] {
                                // The hint comes back only while no cloth has been counted yet;
                                // after the first success the child is taken to know the move.
                                if (Done_Count == 0) show_hand_hint(IntoDrumHint);
                                cloth->setLocalZOrder(kInBasketZ);
                              })));
  });
}

void L::returnDrumCloth(Vec2) {
  basketClothes_.releaseHeld([this](size_t k) {
    released();
    markCloth(basketClothes_, k);
    // Undoes the swap made in pickDrumCloth: the carried cloth flies to the drum and hides, and
    // only then does its picture in the machine reappear, so the two are not seen together.
    basketClothes_[k].node->runAction(
        sequence(moveTo(kReturnFlight, Pick_Home), hide(), call([this, k] {
                   Machine_Clothes[k + 1]->setVisible(true);
                   if (Done_Count == 0) show_hand_hint(OutOfDrumHint);
                 })));
  });
}

void L::returnHangingCloth(Vec2) {
  cleanClothes_.releaseHeld([this](size_t k) {
    released();
    markCloth(cleanClothes_, k);
    // The shadow goes at once, while the hanging picture is still flying; the clean cloth in the
    // basket returns only after the flight.
    cleanClothes_[k].carried.ghost->setVisible(false);
    cleanClothes_.carriedNode(k)->runAction(
        sequence(moveTo(kReturnFlight, Pick_Home), hide(), call([this, k] {
                   cleanClothes_[k].node->setVisible(true);
                   if (Done_Count == 0) show_hand_hint(OntoLineHint);
                 })));
  });
}

// ---- the purchase ----

void L::paymentReceived() {
  // Showing the machine also brings up its visible children: closed door and switches. The touch
  // is not freed here but by the basket front's action below.
  Washing_Machine->setVisible(true);
  Hint_Step = LoadingTask;
  auto slideIn = [](Vec2 to) { return easeBackInOut(moveTo(kToolSlide, to)); };
  Laundry_Basket->runAction(common::delayed(1.0f, call(entrySound), slideIn(kLaundryBasketIn)));
  // Front, basket and clothes use the same one-second wait, slide time and easing, so they move as
  // one. The front's arrival opens the machine door's stage and frees the touch.
  Laundry_Basket_Front->runAction(common::delayed(1.0f, slideIn(kLaundryBasketIn), call([this] {
                                                    Is_Busy = Idle;
                                                    step_ = MachineDoorWaits;
                                                  })));
  for (int i = 1; i <= kClothes; ++i)
    Basket_Clothes[size_t(i)]->runAction(
        common::delayed(1.0f, slideIn(Basket_Cloth_Points[size_t(i)])));
  runAction(common::delayed(kReHintAfter, call([this] {
                              if (hand())
                                hand()->TapEffect(kDoorTapHint, 0.1f, 1.0f, -1, kHandAngle);
                            })));
}

// ---- hints ----

// Each hand hint's way, read where the things stand now.
const L::HandHintRow<L> L::kHandHints[] = {
    {ClothesHint,
     [](const L& l) -> Way {
       // Points at the lowest-numbered cloth still on the floor, so the hint moves on as clothes
       // are gathered.
       for (int i = 1; i <= kClothes; ++i)
         if (l.floorClothState(i) == OnFloor)
           return HintWay{l.Floor_Cloth_Points[size_t(i)], kSmallBasketHint};
       // With no cloth left on the floor there is no way to show.
       return std::nullopt;
     }},
    {MopHint, [](const L& l) -> Way { return HintWay{l.Tool_Homes[2], l.Water_Points[1]}; }},
    {BottleHint,
     [](const L& l) -> Way { return HintWay{l.Liquid_Bottle->getPosition(), kDustbinPoint}; }},
    {BrushHint, [](const L& l) -> Way { return HintWay{l.Tool_Homes[4], l.Stain_Points[1]}; }},
    {BasketTapHint,
     [](const L& l) -> Way {
       const Vec2 at = l.Change_Defaults[3]->getPosition();
       // A press in one spot instead of a path between two points, 18 above the decoration's
       // centre.
       return HintWay{{at.x, at.y + 18.0f}, {}, HintWay::Press};
     }},
    {GumHint, [](const L&) -> Way { return HintWay{kGumHintFrom, kGumHintTo}; }},
    {IntoDrumHint,
     [](const L& l) -> Way { return HintWay{l.Laundry_Basket->getPosition(), kDrumHint}; }},
    {DetergentHint,
     [](const L& l) -> Way {
       // The start is the box decoration, not the packet, because the packet is hidden while it
       // waits.
       return HintWay{l.Change_Defaults[1]->getPosition(), l.Powder_Box_Open->getPosition()};
     }},
    {OutOfDrumHint,
     [](const L& l) -> Way { return HintWay{kDrumHint, l.Laundry_Basket->getPosition()}; }},
    {OntoLineHint,
     [](const L& l) -> Way { return HintWay{l.Laundry_Basket->getPosition(), kLineHint}; }},
};

// Each task's arrow: at its target, or at the first patch or stain still to clean.
const L::ArrowRow<L> L::kArrows[] = {
    {ClothesTask, [](const L&) -> Place { return kSmallBasketArrow; }},
    {MopTask,
     [](const L& l) {
       return wisperlane::firstOpenPoint(l.Floor_Water, l.Water_Points,
                                         wisperlane::notRubbedAway, 1);
     }},
    {BottleTask, [](const L&) -> Place { return kDustbinPoint; }},
    {BrushTask,
     [](const L& l) {
       return wisperlane::firstOpenPoint(l.Liquid_Stains, l.Stain_Points, wisperlane::notRubbedAway,
                                         1);
     }},
    {GumTask, [](const L&) -> Place { return kCrackArrow; }},
    {LoadingTask, [](const L&) -> Place { return kMachineArrow; }},
    {DetergentTask,
     [](const L& l) -> Place { return l.Powder_Box_Open->getPosition(); }},
    {UnloadingTask, [](const L&) -> Place { return kLaundryBasketArrow; }},
};

// The table covers the things to be carried and the cracked basket's tap. The taps on doors,
// powder box and switches are shown by their handlers with TapEffect directly.
void L::show_hand_hint(int hint) { showHandHint(kHandHints, hint); }

// Hint_Step must already hold the task being started, or the arrow points at the previous task's
// target.
void L::show_arrow_hint() { showArrow(kArrows, Hint_Step); }
