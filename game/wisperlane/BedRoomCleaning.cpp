/*
 * Runs a bedroom clean-up as a chain of touch tasks: litter binned, panes sprayed and wiped,
 * stains brushed, filling swept, a chair refilled and zipped, a lamp bought and lit. A table of
 * touch rows ties a state member, the value it must hold and a touch phase to a handler, so a task
 * opens or closes by changing Current_Tool, Is_Busy, zipState_ or lampState_. A drag handler moves
 * the held thing and then calls its task's action, which looks for contact or a finished patch.
 * When a task is complete, the room template's stage helpers send the tool home and hand over to
 * the next one. Much of this happens in timed callbacks, so the states are set in a deliberate
 * order around the animations.
 */
#include "wisperlane/BedRoomCleaning.h"

#include <algorithm>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using B = BedRoomCleaning;

namespace {
constexpr const char* kToolPictures[B::kTools] = {
    "AR_Thumb_Tool_1.png",       "BCA_glass_cleaner_use.png",     "BCA_hanky_use.png",
    "BCA_brush_use_remove_dirt.png", "BCA_broom_use_1.png",        "BCA_bean_frame_ani_use_1.png"};
constexpr const char* kDustbinInUse = "AR_Use_Tool_1.png";
constexpr Vec2 kSprayHeld{65.0f, -45.0f};   // at the pick, from the finger
constexpr Vec2 kWiperHeld{100.0f, 87.0f};   // hanky and brush at the pick
constexpr Vec2 kBroomHeld{196.51f, 393.6f};
constexpr Vec2 kBroomSweepsFrom{980.92f, 259.6f};
constexpr Vec2 kDustpanAt{763.49f, 116.4f};
constexpr Vec2 kDustpanWaits{7630.49f, 116.4f};
constexpr Vec2 kSprayParticlesFrom{-27.0f, 75.0f};
constexpr Vec2 kDustParticlesFrom{65.0f, -45.0f};
constexpr Vec2 kBagPours{690.48f, 571.2f};
constexpr Vec2 kZipTapHint{630.99f, 528.0f};
constexpr Vec2 kChairArrow{895.1f, 357.6f};
constexpr Vec2 kBagArrow{621.97f, 572.4f};
constexpr Vec2 kLampArrow{612.06f, 540.0f};
constexpr Vec2 kBoughtLampAt{596.73f, 474.8f};
constexpr float kLitterPulse = 1.05f;
// The largest 32-bit unsigned value, endless in practice: at 0.4 seconds a pulse it lasts over
// fifty years.
constexpr unsigned kLitterPulses = 4294967295u;
constexpr float kPickGuard = 0.5f;
constexpr float kDropGuard = 1.0f;

engine::ActionPtr litterPulse() {
  return repeat(sequence(scaleTo(0.2f, kLitterPulse), scaleTo(0.2f, 1.0f)), kLitterPulses);
}
}  // namespace

// One rubbing task: its rub (one patch a move, the sound paced by the room's picture), what it
// rubs with their points, the tag a wiped patch takes (0: it keeps its own) and the particles
// restarted with its sound (none: the hanky's).
struct B::RubTask {
  int task;
  common::RubRow rub;
  // A pointer to a member function, because the table is static while the sprites belong to one
  // room. It is called through this when a rub is bound or a patch is wiped.
  std::span<engine::Sprite* const> (B::*patches)() const;
  // Runs parallel to the patches, and its size is also the number of patches that completes the
  // task.
  std::span<const Vec2> points;
  int wipedTag;
  engine::ParticleSystem* B::*particles;
};

// A pane sprayed is left at PaneSprayed, which no longer sprays.
const B::RubTask B::kRubTasks[] = {
    {Spray,
     {.share = 0.31f, .floor = PaneSprayed, .stepDown = 1, .wipedOpacity = PaneSprayed,
      .onePatch = true, .wipedAt = PaneSprayed, .countLog = "temp_cnt %d",
      .pacedSound = "Quorvin_spray.mp3", .pacedEvery = 0.34f},
     &B::panes, kGlassPoints, Sprayed, &B::Spray_Particles},
    {Hanky, wisperlane::roomRub(0.45f, "towel_use.mp3", 2.77f, 2, "Tool2_Dirt---temp_cnt %d"),
     &B::panes, kGlassPoints, Clean, nullptr},
    {Brush, wisperlane::roomRub(0.16f, "towel_use.mp3", 2.77f, 2, "Tool3_Dirt temp_cnt %d"),
     &B::stains, kMudPoints, 0, &B::Dust_Particles},
};

// ---- the step table, in the touch handlers' order ----
const B::TouchRow B::kTouchRows[] = {
    on(&B::Is_Busy, Busy, Began, &B::stopTouch),
    on<B>(&B::Is_Busy, Idle, Began, &B::pickLitterOrTool),
    on<B>(&B::Current_Tool, Filling, Began, &B::tapChair),
    on<B>(&B::Is_Busy, Idle, Began, &B::pickBag),
    on(&B::zipState_, ZipWaits, Began, &B::closeZip),
    on(&B::lampState_, LampForSale, Began, &B::buyLamp),
    on(&B::lampState_, LampPaid, Began, &B::switchLampOn),
    pickOptionRow(),
    tapChangeItemRow(),
    on(&B::Is_Busy, Idle, Moved, &B::stopTouch),
    on<B>(&B::Current_Tool, Litter, Moved, &B::dragLitter),
    on<B>(&B::Current_Tool, Spray, Moved, &B::dragSpray),
    on<B>(&B::Current_Tool, Hanky, Moved, &B::dragHanky),
    on<B>(&B::Current_Tool, Brush, Moved, &B::dragBrush),
    on<B>(&B::Current_Tool, Broom, Moved, &B::dragBroom),
    on<B>(&B::Current_Tool, Filling, Moved, &B::dragBag),
    on(&B::Is_Busy, Idle, Ended, &B::stopTouch),
    on<B>(&B::Current_Tool, Litter, Ended, &B::returnLitter),
    on<B>(&B::Current_Tool, {Spray, Hanky, Brush, Broom, Filling}, Ended, &B::letGoTool),
    on(&B::Is_Busy, Busy, Ended, &B::endHold),
};

namespace {
// Called while the base class is being constructed, before this class's own members exist, so it
// may use only constants.
wisperlane::RoomRow bedroomRow() {
  wisperlane::RoomRow row;
  row.className = "BedRoomCleaning";
  row.coinsToGive = B::kCoinsToGive;
  row.guardPicture = "BCA_bg.png";
  row.thumbPicture = "BCA_Change_Thumb_%d_%d.png";
  row.usePicture = "BCA_Change_Use_%d_%d.png";
  row.panel.flySound = "HS_Dustbin_Catch.mp3";
  row.standingTool = B::Filling;
  return row;
}
}  // namespace

B::BedRoomCleaning() : RoomTemplate(bedroomRow()) {}

engine::Scene* B::createScene() { return common::makeActivityScene<B>(); }

// The order matters. paceBy needs the background from buildRoom, and carryWith needs the particle
// systems from buildDirt, which would still be null if it came earlier.
bool B::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  beginRoom(BC_Hand_Activity_Room, BC_coin_Activity_Room);
  buildRoom();
  rubStage_.paceBy(Room_Bg);
  buildTools();
  buildDirt();
  buildPopup();
  buildBar();
  buildCollider();
  carryWith(Spray, kSprayDot, Spray_Particles, kSprayParticlesFrom);
  carryWith(Hanky, kHankyDot);
  carryWith(Brush, kBrushDot, Dust_Particles, kDustParticlesFrom);
  carryWith(Broom, kBroomDot);
  buildChangePanel(kChangeItemPoints, kThumbSpots);
  finishRoom();
  return true;
}

// ---- building ----

void B::buildRoom() {
  Room_Bg = common::addSprite(this, "BCA_bg.png", kCentre);
  buildGuard();
  Light_Down = common::addSprite(this, "BCA_light_lamp_down_2.png", {587.72f, 321.6f}, 0,
                                 {0.5f, 0.5f}, false);
  Light_Up = common::addSprite(this, "BCA_light_lamp_up_1.png", {587.72f, 674.4f}, 0,
                               {0.5f, 0.5f}, false);
  Lamp_Cord = common::addSprite(this, "BCA_dori_hanging_lamp.png", {616.56f, 453.6f}, 0,
                                {0.5f, 0.5f}, false);
  Lamp = common::addSprite(this, "BCA_damage_lamp.png", kLampAt);
  // markLamp writes to the Lamp sprite, so it can only be called once the sprite exists.
  markLamp(LampLocked);
  Stool = common::addSprite(this, "BCA_default_stool_use.png", kChangeItemPoints[1]);
  Bed_Sheet = common::addSprite(this, "BCA_bed_sheet_use_default.png", kChangeItemPoints[3]);
  Mat = common::addSprite(this, "BCA_mat_default_use.png", kChangeItemPoints[2]);
  Chair = common::addSprite(this, "BCA_torn_chair_use_1.png", kChangeItemPoints[0]);
  // Stands far to the right, at x 7630.49, until bringDustpan moves it to x 763.49 at the same
  // height.
  Dustpan = common::addSprite(this, "BCA_supadi_use_tool_new.png", kDustpanWaits);
  // A child of the dustpan: its position is measured inside the dustpan, and it falls with it when
  // the sweep ends.
  Dustpan_Beans = common::addSprite(Dustpan, "BCA_thermocol_in_dustpan.png", {73.01f, 51.6f}, 0,
                                    {0.5f, 0.5f}, false);
  Dustpan_Beans->setFlippedX(true);
  // The sprite arrays count from 1 and leave slot 0 null, while the point arrays count from 0,
  // hence the i - 1 here and in buildDirt.
  for (int i = 1; i <= kFilling; ++i)
    Thermocol[size_t(i)] = common::addSprite(
        this, common::numbered("BCA_thermocol_dirt_use_%d.png", i), kThermocolPoints[size_t(i - 1)], 1);
}

void B::buildTools() {
  // Indexed by tool number less one. Litter has a zero offset, and the sixth entry, left out, is
  // zero as well, so the bag is carried at the finger itself.
  static constexpr Vec2 kCarriedFrom[kTools] = {{}, kSprayFrom, kHankyFrom, kBrushFrom, kBroomFrom};
  for (int k = 1; k <= kTools; ++k)
    buildTool(k, kToolHomes[size_t(k - 1)], kToolPictures[k - 1],
              k == Litter ? kDustbinInUse : kToolPictures[k - 1], kCarriedFrom[k - 1]);
  Tool_Use_Start = kToolHomes[0];
  Tool_Uses[Broom]->setFlippedX(true);
  Tool_Thumbs[Filling]->setPosition(Tool_Homes[Filling]);
  // The bag's thumb has no size until tapChair scales it up.
  Tool_Thumbs[Filling]->setScale(0.0f);
}

void B::buildDirt() {
  for (int i = 1; i <= kLitter; ++i) {
    engine::Sprite* piece = common::addSprite(
        this, common::numbered("BCA_dustbin_dust_use_%d.png", i), kGarbageHomes[size_t(i - 1)], 1);
    // Each piece gets a pulse of its own. returnLitter passes the same maker on, so that a piece
    // sent home can be given a fresh one.
    piece->runAction(litterPulse());
    Garbage[size_t(i)] = piece;
    pieces_.add(piece, kGarbageHomes[size_t(i - 1)]);
  }
  for (int i = 1; i <= kPanes; ++i) {
    Glass_Dust[size_t(i)] = common::addSprite(
        this, common::numbered("BCA_remove_dust_on_glass_use_%d.png", i), kGlassPoints[size_t(i - 1)], 1);
    Glass_Dust[size_t(i)]->setTag(Dusty);
  }
  for (int i = 1; i <= kStains; ++i)
    Mud[size_t(i)] = common::addSprite(this, common::numbered("BCA_mud_remove_use_%d.png", i),
                                       kMudPoints[size_t(i - 1)], 1);
  Spray_Particles = common::addStoppedParticle(this, "spraynew.plist", 2);
  Dust_Particles = common::addStoppedParticle(this, "HS_Dust_Particle.plist", 2);
  for (engine::ParticleSystem* p : {Spray_Particles, Dust_Particles}) {
    // A particle system may be missing. The pointer then stays null, and the room is built without
    // it.
    if (!p) continue;
    p->setPosition({45.0f, 60.0f});
    p->setVisible(false);
  }
}

void B::buildPopup() {
  Chair_Popup = engine::Layer::create();
  addChild(Chair_Popup, 3);
  // The pop-up is complete but shrunk to nothing. tapChair grows it to scale 1 and closeZip
  // shrinks it again.
  Chair_Popup->setScale(0.0f);
  common::addSprite(Chair_Popup, "BCA_Chair_popup.png", kCentre);
  Popup_Chair = common::addSprite(Chair_Popup, "BCA_repair_chair_popup_use_1.png", {506.59f, 454.8f});
  Popup_Chain = common::addSprite(Chair_Popup, "BCA_open_chain_beans_use_1.png", kChainAt);
  Popup_Pour = common::addSprite(Chair_Popup, "BCA_bean_frame_ani_use_1.png", {705.48f, 571.2f}, 0,
                                 {0.5f, 0.5f}, false);
}

// The change categories' furniture, 1 to 4 (any other: the bed sheet).
engine::Sprite* B::furniture(int c) const {
  // The order follows the category numbers and kChangeItemPoints: chair, stool, mat, bed sheet.
  static constexpr engine::Sprite* B::*kFurniture[] = {&B::Chair, &B::Stool, &B::Mat,
                                                        &B::Bed_Sheet};
  if (c < 1 || c > kCategories) c = kCategories;
  return this->*kFurniture[size_t(c - 1)];
}

void B::markLamp(int state) {
  // Indexed by LampState, so a new state needs an entry here. LampPaid, for example, gives the tag
  // LampBought and the opacity 254, while LampForSale gives Free and 255.
  static constexpr int kTags[] = {0, Free, LampBought, LampOn};
  lampState_ = state;
  Lamp->setTag(kTags[state]);
  Lamp->setOpacity(state >= LampPaid ? LampTapped : Untouched);
}

// ---- touch began ----

// Litter and tools 2 to 5, piece by piece: the first that answers is picked. Only litter still
// lying free answers (a binned piece keeps its box at the bin).
void B::pickLitterOrTool(Vec2 point) {
  // One counter serves both the litter piece and the tool of the same number. Where they overlap,
  // piece 2 is tried before the spray and the spray before piece 3. The tools run up to 5, so
  // kLitter must not fall below Broom or the last tools could not be picked.
  for (int i = 1; i <= kLitter; ++i) {
    if (common::hits(Garbage[size_t(i)], point) && guardIdle() && takePiece(i, Litter)) return;
    if (i < Spray || i > Broom) continue;
    if (common::hits(Tool_Thumbs[size_t(i)], point) && guardIdle() && thumbState(i) == Free)
      return pickToolThumb(i, point);
  }
}

const B::ToolPick B::kToolPicks[] = {
    {Spray, kSprayHeld, true, &B::widenCollider},
    {Hanky, kWiperHeld, true, nullptr},
    {Brush, kWiperHeld, true, nullptr},
    {Broom, kBroomHeld, false, &B::bringDustpan},
};

// The wider collider lasts for the whole spraying task. rubbingDone sets the scale back to 1.
void B::widenCollider() { Collider_Dot->setScaleX(4.0f); }

void B::bringDustpan() {
  Dustpan->setPosition(kDustpanAt);
  Dustpan->setVisible(true);
}

// Current_Tool is set first because show_arrow_hint reads it at the end. Is_Busy then turns Busy,
// which lets the drag rows answer the following moves.
void B::pickToolThumb(int k, Vec2 point) {
  tapSound();
  Current_Tool = k;
  if (hand()) hand()->HideHand();
  armGuard(kPickGuard);
  for (const ToolPick& row : kToolPicks) {
    if (row.tool != k) continue;
    // The spray, hanky and brush are placed relative to the finger and the broom at a fixed point.
    // A spray picked at (100, 110) appears at (165, 65), while the broom appears at kBroomHeld
    // wherever its thumb was touched.
    heldTool(k).take(row.fromFinger ? point + row.held : row.held);
    if (row.brings) (this->*row.brings)();
    break;
  }
  // The broom has no row here, so no rub is bound for it. It also goes without the progress bar.
  for (const RubTask& task : kRubTasks)
    if (task.task == k) bindRub(task.rub, (this->*task.patches)());
  Is_Busy = Busy;
  show_arrow_hint();
  if (k != Broom) Enter_Progress_Bar();
}

// chairOpened_ lets the pop-up be asked for only once. It is set at the tap, whereas popupOpen_
// waits for the half-second opening to finish, because the pour must not start on a moving pop-up.
void B::tapChair(Vec2 point) {
  if (!common::hits(Chair, point) || chairOpened_ || !guardIdle()) return;
  common::playOnce("open_the_popup.mp3");
  if (hand()) hand()->HideArrow1();
  armGuard(1.0f);
  engine::Sprite* bag = Tool_Thumbs[Filling];
  // pickBag accepts the bag only while its thumb is marked Free.
  markThumb(Filling, Free);
  // The bag and its in-use sprite must draw above the pop-up, which was added at order 3.
  bag->setLocalZOrder(6);
  Tool_Uses[Filling]->setVisible(true);
  Tool_Uses[Filling]->setLocalZOrder(10);
  Tool_Uses[Filling]->setScale(1.0f);
  chairOpened_ = true;
  Chair->setOpacity(ChairOpened);
  Chair_Popup->runAction(sequence(spawn(easeBackIn(moveTo(0.5f, {})), scaleTo(0.5f, 1.0f)),
                                  call([this] { popupOpen_ = true; })));
  // The bag starts to grow at 0.8 seconds, after the pop-up has opened at 0.5, and the hand hint
  // follows at 1.0, when the guard armed above runs out.
  bag->runAction(sequence(delay(0.8f), call([bag] {
                            bag->runAction(scaleTo(0.2f, 1.0f));
                            common::playOnce(kEntrySound);
                          }),
                          delay(0.2f), call([this] { show_hand_hint(Current_Tool); })));
}

void B::pickBag(Vec2 point) {
  engine::Sprite* bag = Tool_Thumbs[Filling];
  if (!common::hits(bag, point) || !guardIdle() || thumbState(Filling) != Free) return;
  Current_Tool = Filling;
  tapSound();
  if (hand()) hand()->HideHand();
  // Taken up at the thumb's own place, not at the finger. The first move brings it to the finger.
  heldTool(Filling).take(bag->getPosition());
  Is_Busy = Busy;
  show_arrow_hint();
}

void B::closeZip(Vec2 point) {
  if (!common::hits(Popup_Chain, point) || !guardIdle()) return;
  common::playOnce("paper-rip-.mp3");
  // Changed at the tap, before the long closing sequence, so a second tap no longer matches the
  // touch row and cannot add coins twice.
  zipState_ = ZipClosed;
  if (hand()) hand()->HideHand();
  Popup_Chain->setTexture("BCA_close_chain_use.png");
  // The sweep moves only the first filling sprite. The others lie in the room until they are
  // hidden here, behind the pop-up.
  for (int i = 1; i <= kFilling; ++i) Thermocol[size_t(i)]->setVisible(false);
  Popup_Chain->runAction(call([this] {
    if (hand()) hand()->Particle(Popup_Chain->getPosition(), 0.5f, false);
    if (coinOverlay()) coinOverlay()->Coin_Add(Popup_Chain->getPosition());
  }));
  Chair->setTexture("BCA_repair_chair_use_2.png");
  Chair_Popup->runAction(
      sequence(delay(2.0f), call([this] { popupOpen_ = false; }),
               call([] { common::playOnce("popup_close.mp3"); }),
               spawn(easeBackOut(moveTo(0.5f, {0.0f, 0.0f})), scaleTo(0.5f, 0.0f)), call([this] {
                 // The lamp's turn starts 2.5 seconds after the zip is tapped: 2.0 waiting and 0.5
                 // shrinking. Current_Tool must change before the arrow is asked for, and leaving
                 // Filling also shuts off the chair's touch rows.
                 Current_Tool = LampTask;
                 show_arrow_hint();
                 markLamp(LampForSale);
               })));
}

void B::buyLamp(Vec2 point) {
  if (!common::hits(Lamp, point) || !guardIdle()) return;
  // The guard outlasts the steps below: the purchase story opens at 0.5 seconds and the polling
  // starts at 1.5. The lamp stays LampForSale throughout, so until payment arrives it can be
  // tapped again once the guard ends.
  armGuard(2.0f);
  tapSound();
  MoneyStoryVar = 1;
  Lamp->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f), delay(0.1f),
                           call([this] { wisperlane::openPurchaseStory(coinOverlay(), false); }),
                           delay(1.0f), call([this] { pollPayment(); })));
}

void B::paymentReceived() {
  // Moving to LampPaid retires the buying row and brings in the one that switches the lamp on.
  markLamp(LampPaid);
  Lamp->setTexture("BCA_repair_lamp_after_purchase.png");
  Lamp->setPosition(kBoughtLampAt);
  Lamp_Cord->setVisible(true);
  Current_Tool = LampTask;
  runAction(call([this] { show_arrow_hint(); }));
}

void B::switchLampOn(Vec2 point) {
  if (!common::hits(Lamp, point) || !guardIdle()) return;
  common::playOnce("lamp 2.mp3");
  // No touch row answers to LampLit, so the lamp can be switched on only once.
  markLamp(LampLit);
  if (hand()) hand()->HideArrow1();
  const Vec2 cord = Lamp_Cord->getPosition();
  // The lights come on when the cord has been drawn down 6 units, at 0.5 seconds. The restyling
  // hint follows at 0.8.
  Lamp_Cord->runAction(sequence(moveTo(0.5f, {cord.x, cord.y - 6.0f}), call([this] {
                                  common::playOnce("lampOn.mp3");
                                  Light_Up->setVisible(true);
                                  Light_Down->setVisible(true);
                                }),
                                delay(0.3f), call([this] { Show_Change_Item_Hint(0); })));
  armGuard(0.5f);
  endThisTouch();
}

void B::optionChosen(int category, int) {
  engine::Sprite* node = furniture(category);
  // Only the category matters here. The piece's first sprite is hidden whichever option was
  // chosen.
  node->setVisible(false);
  if (category == 1) node->setLocalZOrder(5);
}

// ---- touch moved and ended ----

// No drag moves the task on while the touch is down, so one task's row answers each move.
void B::dragLitter(Vec2 point) {
  // The piece rides 110 above the finger, so the finger stays well below the bin's mouth. A finger
  // at (90, 10) holds the piece at (90, 120), inside kDustbinMouth, which spans x 32 to 162 and y
  // 103 to 143.
  carryPiece(point + kLitterAbove, Litter, kDustbinMouth, kDropGuard, kDropAt, Done_Count,
             kBinPoint, [this] { litterBinned(); });
}

void B::dragSpray(Vec2 point) {
  // The tool is moved before its action runs, so the rub works from the new position and not the
  // last one. The other drags keep this order too.
  heldTool(Spray).follow(point);
  Tool2_Action();
}

void B::dragHanky(Vec2 point) {
  heldTool(Hanky).follow(point);
  Tool3_Action();
}

void B::dragBrush(Vec2 point) {
  heldTool(Brush).follow(point);
  Tool4_Action();
}

void B::dragBroom(Vec2 point) {
  // Brushing ended with the collider back at scale 1 and the broom's pick does not widen it, so it
  // is widened here. Repeating this on each move changes nothing.
  Collider_Dot->setScaleX(5.0f);
  heldTool(Broom).follow(point);
  Tool5_Action();
}

void B::dragBag(Vec2 point) {
  heldTool(Filling).follow(point);
  Tool6_Action();
}

void B::returnLitter(Vec2) { sendPieceHome(litterPulse, true); }

// ---- task 1: litter into the bin ----

void B::litterBinned() {
  // Until the sixth piece is in, the hand only shows the way again. The sixth ends the stage and
  // moves on to Spray.
  if (Done_Count < kLitter) return show_hand_hint(Current_Tool);
  endStage(dropStageEnd(Litter, Spray, Done_Count, kDropAt, 2.0f, 1.0f));
}

// ---- tasks 2 to 4: rubbing ----

void B::Tool2_Action() { rub(kRubTasks[0]); }
// The index is the task number less two, so the rows of kRubTasks must stay in the order Spray,
// Hanky, Brush.
void B::Tool3_Action() { rub(kRubTasks[1]); }
void B::Tool4_Action() { rub(kRubTasks[2]); }

// The callback runs for a wiped patch. Its index counts from 0 and fits both the patches and the
// points: patch 0 of the panes is Glass_Dust[1], at kGlassPoints[0]. The task is captured by
// reference, which holds because the table is static.
void B::rub(const RubTask& task) {
  engine::ParticleSystem* particles = task.particles ? this->*task.particles : nullptr;
  rubWith(particles, [this, &task, particles](size_t patch) {
    if (task.wipedTag) (this->*task.patches)()[patch]->setTag(task.wipedTag);
    if (hand()) hand()->Particle(task.points[patch], 0.5f, false);
    ++Done_Count;
    show_arrow_hint();
    // Equality works only if Done_Count starts each task at zero. rubbingDone therefore hands it
    // to endStage with a next value of 0.
    if (Done_Count == int(task.points.size())) rubbingDone(task.task, particles);
  });
}

// The tool's thumb is marked done at once, so it cannot be picked again while it waits at home.
void B::rubbingDone(int k, engine::ParticleSystem* particles) {
  engine::Sprite* use = Tool_Uses[size_t(k)];
  engine::Sprite* thumb = Tool_Thumbs[size_t(k)];
  endStage({.next = 0,
            .state = &Done_Count,
            .writes = {{thumbStateOf(k), Finished}},
            .out = {useHome(k)},
            .onceHome = {[this, k, thumb] { thumbBack(k, thumb->getPosition()); }, 1.0f,
                         [this, k, use] {
                           // The next tool is simply k + 1, which relies on Spray, Hanky, Brush
                           // and Broom having consecutive numbers.
                           handOver(k, k + 1, 1.0f);
                           use->setScale(0.0f);
                           finishTool(k);
                         }},
            .own = [this, particles] {
              // Undoes what the task left behind: the spray's wide collider, the paced sound, the
              // rub count and the particles. With Is_Busy back at Idle, a finger still down drags
              // nothing more.
              Collider_Dot->setScale(1.0f);
              if (hand()) hand()->HideArrow1();
              rubStage_.stopPacedSound();
              rubStage_.restartCount();
              Progress_Bar->setPercentage(100.0f);
              wisperlane::stopAndHide(particles);
              Is_Busy = Idle;
            }});
}

// ---- task 5: the sweep ----

void B::Tool5_Action() {
  engine::Sprite* first = Thermocol[1];
  // Only the first filling sprite starts the sweep, and fillingSwept_ keeps it from starting
  // twice.
  if (!common::meets(Collider_Dot, first) || fillingSwept_) return;
  common::playOnce("broom-sound.mp3");
  // Takes the broom away from the finger before it is placed for its own run.
  Is_Busy = Idle;
  if (hand()) hand()->HideArrow1();
  engine::Sprite* broom = Tool_Uses[Broom];
  engine::Sprite* thumb = Tool_Thumbs[Broom];
  broom->setPosition(kBroomSweepsFrom);
  thumb->setLocalZOrder(10);
  fillingSwept_ = true;
  first->setOpacity(Swept);
  const auto swept = [broom] {
    // Stops every sound the audio engine is playing, not just the broom's.
    engine::AudioEngine::stopAll();
    broom->setTexture("BCA_broom_use_1.png");
  };
  endStage({.writes = {{thumbStateOf(Broom), Finished}},
            .out = {{{broom},
                     sequence(moveBy(2.0f, {-150.0f, 0.0f}), call(swept),
                              moveTo(kReturnFlight, kBroomHeld), hide())}},
            .onceHome = {[this, thumb] {
                           thumbBack(Broom, thumb->getPosition());
                           if (hand()) hand()->Particle(Dustpan->getPosition(), 0.5f, false);
                         },
                         1.0f,
                         [this] {
                           handOver(Broom, Filling, 1.5f);
                           finishTool(Broom);
                         }}});
  // Keeps pace with the broom: both travel for 2 seconds, and the filling goes from x 911.32 to
  // 751.32, close to the dustpan. There it is swapped for the beans in the pan, and a second later
  // the pan drops off the bottom.
  first->runAction(
      sequence(moveBy(2.0f, {-160.0f, 0.0f}), call([this, first] {
                 Dustpan_Beans->setVisible(true);
                 first->setVisible(false);
               }),
               delay(1.0f), call([this, first] {
                 // Built inside the callback so that the x is read after the sweep. Read earlier,
                 // it would pull the sprite back to where it started.
                 first->runAction(easeBackIn(moveTo(0.5f, {first->getPositionX(), -300.0f})));
                 Dustpan->runAction(easeBackIn(moveTo(0.5f, {Dustpan->getPositionX(), -300.0f})));
               })));
  // An endless action cannot be a step in a sequence, so the sweeping frames run as a separate
  // action beside the broom's movement.
  broom->runAction(repeatForever(
      animate(common::frameAnimation({"BCA_broom_use_1.png", "BCA_broom_use_2.png"}, 0.25f))));
}

// ---- task 6: the pour ----

void B::Tool6_Action() {
  engine::Sprite* bag = Tool_Uses[Filling];
  engine::Sprite* thumb = Tool_Thumbs[Filling];
  // The boxes are compared directly, though the chain's is in the pop-up's coordinates. They agree
  // only when the pop-up stands at its full scale with no offset, which popupOpen_ ensures.
  if (!popupOpen_ || !bag->getBoundingBox().intersectsRect(Popup_Chain->getBoundingBox())) return;
  bag->runAction(common::delayed(0.25f, call([] { common::playOnce("pour_seeds.mp3"); })));
  // Ends the drag, so that further moves cannot start a second pour.
  Is_Busy = Idle;
  if (hand()) hand()->HideArrow1();
  bag->setPosition(kBagPours);
  finishTool(Filling);
  // The bag is hidden for 1 second, exactly as long as the pouring picture takes with four frames
  // of 0.25. It then reappears and flies home.
  bag->runAction(sequence(hide(), delay(1.0f), show(), moveTo(kReturnFlight, thumb->getPosition()),
                          hide(), call([this, thumb] {
                            thumb->setVisible(true);
                            if (coinOverlay()) coinOverlay()->Coin_Add(thumb->getPosition());
                          }),
                          delay(0.25f), call([this, thumb] {
                            thumb->runAction(scaleTo(0.25f, 0.0f));
                            if (hand()) hand()->Particle(Popup_Chain->getPosition(), 0.5f, false);
                          }),
                          delay(0.5f), call([this] {
                            if (hand()) hand()->TapEffect(kZipTapHint, 0.25f, 1.0f, -1, 90);
                            // Only now can the zip be tapped, 0.75 seconds after the bag is home.
                            zipState_ = ZipWaits;
                          })));
  Popup_Pour->runAction(sequence(
      show(), animate(common::frameAnimation("BCA_bean_frame_ani_use_%d.png", 1, 4, 0.25f)),
      call([this] {
        Popup_Chair->setTexture("BCA_torn_chair_popoup_use_2.png");
        Popup_Chain->setTexture("BCA_open_chain_beans_use_2.png");
      }),
      hide()));
}

// ---- hints ----

// The tasks that clear patches: the hand moves from the tool to the first patch; the arrow stands
// at the first patch not yet at the task's done opacity.
const B::PatchHint B::kPatchHints[] = {
    {Spray, &B::panes, kGlassPoints, PaneSprayed},
    {Hanky, &B::panes, kGlassPoints, 0},
    {Brush, &B::stains, kMudPoints, 0},
    {Broom, &B::filling, kThermocolPoints, 0},
};

// Drops the unused slot 0, so that index 0 of the span matches index 0 of the points. The two
// functions below do the same.
std::span<engine::Sprite* const> B::panes() const { return std::span(Glass_Dust).subspan(1); }
std::span<engine::Sprite* const> B::stains() const { return std::span(Mud).subspan(1); }
std::span<engine::Sprite* const> B::filling() const { return std::span(Thermocol).subspan(1); }

B::Way B::toolToFirstPatch(int task) const {
  // The hand goes to the first point even if that patch is already done. Only the arrow follows
  // the progress.
  for (const PatchHint& row : kPatchHints)
    if (row.task == task) return HintWay{Tool_Homes[size_t(task)], row.points[0]};
  return std::nullopt;
}

B::Place B::firstPatchLeft(int task) const {
  for (const PatchHint& row : kPatchHints) {
    if (row.task != task) continue;
    const auto left = [&row](const engine::Sprite* p) {
      // What counts as done depends on the task. A pane at opacity 150 is finished for the spray
      // but still open for the hanky. With panes at 150, 255 and 255 during spraying, the arrow
      // stands at the second pane.
      return p->getOpacity() != row.doneOpacity;
    };
    return wisperlane::firstOpenPoint((this->*row.patches)(), row.points, left);
  }
  return std::nullopt;
}

// Each task's hand hint: a free litter piece to the bin, a tool to its first patch, the bag to
// the chain.
const B::HandHintRow<B> B::kHandHints[] = {
    {Litter,
     [](const B& b) -> Way {
       // Once no piece is left free there is nothing to point from, and the hint is empty.
       if (const Place at = b.firstPieceLeft()) return HintWay{*at, kBinPoint};
       return std::nullopt;
     }},
    {Spray, [](const B& b) { return b.toolToFirstPatch(Spray); }},
    {Hanky, [](const B& b) { return b.toolToFirstPatch(Hanky); }},
    {Brush, [](const B& b) { return b.toolToFirstPatch(Brush); }},
    {Broom, [](const B& b) { return b.toolToFirstPatch(Broom); }},
    {Filling,
     [](const B& b) -> Way {
       return HintWay{b.Tool_Homes[Filling], b.Popup_Chain->getPosition()};
     }},
};

// Each task's arrow: the bin while litter is free, the first patch left, the chair and then the
// bag, the lamp.
const B::ArrowRow<B> B::kArrows[] = {
    {Litter,
     [](const B& b) -> Place {
       if (b.firstPieceLeft()) return kBinPoint;
       return std::nullopt;
     }},
    {Spray, [](const B& b) { return b.firstPatchLeft(Spray); }},
    {Hanky, [](const B& b) { return b.firstPatchLeft(Hanky); }},
    {Brush, [](const B& b) { return b.firstPatchLeft(Brush); }},
    {Broom, [](const B& b) { return b.firstPatchLeft(Broom); }},
    {Filling, [](const B& b) -> Place { return b.popupOpen_ ? kBagArrow : kChairArrow; }},
    {LampTask, [](const B&) -> Place { return kLampArrow; }},
};

// LampTask has no row in this table. Its only hint is the arrow.
void B::show_hand_hint(int k) { showHandHint(kHandHints, k); }

// Reads Current_Tool at the moment of the call, so a caller that changes the task must do so
// first.
void B::show_arrow_hint() { showArrow(kArrows, Current_Tool); }

