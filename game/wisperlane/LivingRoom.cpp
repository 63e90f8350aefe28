/*
 * Drives the room as a chain of tasks in which finishing one sets the state that wakes the next.
 * Touches go through a table that chooses handlers by Is_Busy, Current_Tool and tvState_, so
 * changing one of these fields changes which touches are answered. Done_Count is shared by the
 * litter, the rubbing and the pot pieces, and has to be back at 0 before the next of them counts.
 * Delayed actions on the sprites time the hand-overs, and the hints are worked out from the live
 * state each time they are asked for.
 */
#include "wisperlane/LivingRoom.h"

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

using L = LivingRoom;

namespace {
constexpr float kPopupOpenScale = 1.0f;  // the mean design scale
constexpr common::RubRow kPatchRub =  // the duster's and the broom's
    wisperlane::roomRub(0.4f, "DT_cotton_rub.mp3", 0.63f);
constexpr int kLitterZ = 1, kHeldZ = 10;
// Chooses the patch the arrow points at: opacity 11 still counts as dirty, 10 does not.
bool stillDirty(const engine::Sprite* patch) { return patch->getOpacity() >= L::kStillDirty; }

// Entry 0 is a filler so that tool k reads entry k; the tools are numbered from 1.
constexpr const char* kToolThumbNames[] = {"", "AR_Thumb_Tool_1.png", "AR_Thumb_Tool_2.png",
                                           "AR_Thumb_Tool_3.png"};
constexpr const char* kToolUseNames[] = {"", "AR_Use_Tool_1.png", "AR_Thumb_Tool_2.png",
                                         "AR_Thumb_Tool_3.png"};

struct FurnitureRow {
  const char* picture;
  Vec2 at;
};
// The mat, frame and pillow stand at the same coordinates as entries 4, 3 and 2 of
// kChangeItemPoints, for example (512, 132) for the mat. Move both together, or a new decoration
// and the old one will no longer match.
constexpr FurnitureRow kMat{"mat0LR.png", {512, 132}};
constexpr FurnitureRow kFrame{"frame0LR.png", {312, 577}};
constexpr FurnitureRow kPillow{"pillow0LR.png", {293, 380}};
constexpr FurnitureRow kTable{"tableLR.png", {512, 184}};

wisperlane::RoomRow livingRoomRow() {
  wisperlane::RoomRow row;
  row.className = "LivingRoom";
  row.coinsToGive = L::kCoinsToGive;
  row.guardPicture = "living-room-bgLR.png";
  row.thumbPicture = "LR_Change_Thumb_%d_%d.png";
  row.usePicture = "LR_Change_Use_%d_%d.png";
  row.panel.flySound = kEntrySound;
  row.hidesColliderOnEnter = true;
  // The array is static and constexpr, so this pointer stays valid for the whole run.
  row.hintPoints = L::kChangeItemPoints.data();
  return row;
}

// Makes a new pulse on each call, because one action instance cannot drive several nodes.
// buildTargets runs one per piece, and returnLitter hands over the function itself.
engine::ActionPtr litterPulse() { return common::pulse(1.05f, 1.0f, 0.2f); }
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const L::TouchRow L::kTouchRows[] = {
    on(&L::Is_Busy, Busy, Began, &L::stopTouch),
    on<L>(&L::Is_Busy, Idle, Began, &L::pickLitterOrTool),
    on<L>(&L::Current_Tool, PotTask, Began, &L::pickPotPiece),
    on(&L::tvState_, TvForSale, Began, &L::buyTv),
    on(&L::tvState_, TvDelivered, Began, &L::switchTvOn),  // the change rows test this touch too
    pickOptionRow(),
    tapChangeItemRow(),
    // The tasks' rows stand in reverse order of the tasks, so a drag that finishes one task
    // cannot wake the next task's row in the same move.
    on(&L::Is_Busy, Idle, Moved, &L::stopTouch),
    on<L>(&L::Current_Tool, Cobwebs, Moved, &L::dragBroom),
    on<L>(&L::Current_Tool, Dust, Moved, &L::dragDuster),
    on<L>(&L::Current_Tool, Litter, Moved, &L::dragLitter),
    on<L>(&L::Current_Tool, PotTask, Moved, &L::dragPotPiece),
    on(&L::Is_Busy, Idle, Ended, &L::stopTouch),
    on<L>(&L::Current_Tool, Litter, Ended, &L::returnLitter),
    on<L>(&L::Current_Tool, {Dust, Cobwebs}, Ended, &L::letGoTool),
    on<L>(&L::Current_Tool, PotTask, Ended, &L::returnPiece),
    on(&L::Is_Busy, Busy, Ended, &L::endHold),
};

L::LivingRoom() : RoomTemplate(livingRoomRow()) {}

engine::Scene* L::createScene() { return common::makeActivityScene<L>(); }

bool L::init() {
  if (!Layer::init()) return false;
  // The table is static, so it outlives the room; its row order decides which handler sees a touch
  // first.
  touchRows_ = kTouchRows;
  beginRoom(Hand_Activity_Room1, coin_Activity_Room1);
  Room_Bg = common::addSprite(this, "living-room-bgLR.png", kCentre);
  rubStage_.paceBy(Room_Bg);
  common::addSprite(this, "window-shadowLR.png", {602, 223});
  buildGuard();
  Mat = common::addSprite(this, kMat.picture, kMat.at);
  Picture_Frame = common::addSprite(this, kFrame.picture, kFrame.at);
  Pillow = common::addSprite(this, kPillow.picture, kPillow.at);
  Table = common::addSprite(this, kTable.picture, kTable.at);
  Tv = common::addSprite(this, "tv-old.png", kTvAt);
  Cat = common::addSprite(this, "cat1LR.png", {895, 393}, 0, {0.5f, 0.5f}, false);
  buildTools();
  buildTargets();
  buildPotPopup();
  buildChangePanel(kChangeItemPoints, kThumbSpots);
  for (int o = 1; o <= kOptions; ++o) changeThumb(o)->setTexture("LR_Change_Thumb_4_1.png");
  buildBar();
  buildCollider();
  // These two calls must follow buildTargets, which creates the particle systems; before it the
  // pointers would still be null.
  carryWith(Dust, kDustCollider, Dust_Particles, {65, -45});
  carryWith(Cobwebs, kWebCollider, Web_Particles, {-40, 45});
  finishRoom();
  return true;
}

// ---- building ----

void L::buildTools() {
  // Indexed by k - 1, unlike the name tables above, which are indexed by k. The bin, tool 1, is
  // not carried and keeps a zero offset.
  static constexpr Vec2 kCarriedFrom[kTools] = {{}, kDusterFrom, kBroomFrom};
  for (int k = 1; k <= kTools; ++k) {
    buildTool(k, kToolHomes[size_t(k - 1)], kToolThumbNames[k], kToolUseNames[k],
              kCarriedFrom[k - 1]);
    // One layer above the litter, the dust and the webs, which lie at 1.
    toolThumb(k)->setLocalZOrder(2);
  }
  Tool_Use_Start = kToolUseStart;
  Tool_Thumbs[Cobwebs]->setFlippedX(true);
  Tool_Uses[Cobwebs]->setFlippedX(true);
}

void L::buildTargets() {
  for (int i = 1; i <= kLitter; ++i) {
    engine::Sprite* piece = common::addSprite(this, common::numbered("garbage%dLR.png", i),
                                              kGarbageHomes[size_t(i - 1)], kLitterZ);
    piece->runAction(litterPulse());
    Garbage[size_t(i - 1)] = piece;
    // Pieces enter the group in the same order as the Garbage array, so piece i has index i - 1 in
    // both. Taking and binning a piece rely on that match.
    pieces_.add(piece, kGarbageHomes[size_t(i - 1)]);
  }
  for (int i = 1; i <= 2; ++i)
    Dust_[size_t(i - 1)] = common::addSprite(this, common::numbered("dust_%dLR.png", i),
                                             kDustPoints[size_t(i - 1)], 1);
  Dust_Particles = common::addStoppedParticle(this, "HS_Dust_Particle.plist", 2);
  if (Dust_Particles) {
    Dust_Particles->setPosition({45, 60});
    Dust_Particles->setVisible(false);
  }
  for (int i = 1; i <= 2; ++i)
    Webs[size_t(i - 1)] = common::addSprite(this, "web_1LR.png", kWebPoints[size_t(i - 1)], 1);
  Web_Particles = common::addStoppedParticle(this, "SC_Spider_Dirt.plist", 2);
  if (Web_Particles) Web_Particles->setVisible(false);
  Pot = common::addSprite(this, "pot0LR.png", kPotAt);
  markThumb(PotTask, Waiting);
  // The pot stands in as the fourth thumb, so pickLitterOrTool can test it like a tool. Its
  // Waiting mark keeps taps unanswered until cobwebsDone makes it Ready.
  Tool_Thumbs[PotTask] = Pot;
}

// The pop-up is built once and kept at scale 0; opening and closing it only changes the scale.
// Each pot piece has two sprites at the same tray point: the picture in the tray and a hidden twin
// that is dragged. The drag group holds the twins.
void L::buildPotPopup() {
  Pot_Popup = engine::Node::create();
  addChild(Pot_Popup, 10);
  Pot_Popup->setScale(0.0f);
  common::addSprite(Pot_Popup, "black_bg.png", kCentre);
  common::addSprite(Pot_Popup, "popupLR.png", kCentre);
  common::addSprite(Pot_Popup, "popup_panelLR.png", {512, 69});
  for (int i = 1; i <= kPieces; ++i)
    Pot_Shadows[size_t(i - 1)] = common::addSprite(
        Pot_Popup, common::numbered("shadow%dLR.png", i), kShadowPoints[size_t(i - 1)]);
  for (int i = 1; i <= kPieces; ++i)
    Panel_Pots[size_t(i - 1)] = common::addSprite(
        Pot_Popup, common::numbered("panelpot%dLR.png", i), kTrayPoints[size_t(i - 1)], 1);
  for (int i = 1; i <= kPieces; ++i) {
    Popup_Pots[size_t(i - 1)] =
        common::addSprite(Pot_Popup, common::numbered("popuppot%dLR.png", i),
                          kTrayPoints[size_t(i - 1)], 1, {0.5f, 0.5f}, false);
    potPieces_.add(Popup_Pots[size_t(i - 1)], kTrayPoints[size_t(i - 1)]);
  }
}

// ---- touch began, in the handler's order ----

// Only litter still on the floor is taken: a binned piece keeps its box, hidden at scale 0.
// The first answer ends this block; the later blocks still test the same touch.
void L::pickLitterOrTool(Vec2 point) {
  // One loop serves two sets: i is a litter piece from 1 to 10 and, for 2 to 4, also a tool thumb
  // or the pot. Where they overlap, piece 2 wins over thumb 2, but thumb 2 wins over piece 3.
  for (int i = 1; i <= kLitter; ++i) {
    if (common::hits(garbage(i), point) && !guardRuns() && takePiece(i, Litter)) return;
    if (i < Dust || i > PotTask) continue;
    if (common::hits(toolThumb(i), point) && !guardRuns() && thumbState(i) == Ready)
      return tapTool(i, point);
  }
}

// Sets the task first, then readies the tool, and turns Is_Busy to Busy so that the drag rows take
// over. For the pot, openPotPopup turns it back to Idle after 0.6 s.
void L::tapTool(int k, Vec2 point) {
  tapSound();
  Current_Tool = k;
  if (hand()) hand()->HideHand();
  armGuard(0.5f);
  if (k == PotTask) {
    openPotPopup();
  } else if (k == Dust) {
    // The tool is held off the finger: a tap at (90, 80) plus (65, -45) puts the duster at (155,
    // 35).
    heldTool(k).take(point + kDusterPick);
    // Widens the contact box for the duster alone; rubbingDone sets the scale back to 1, so the
    // broom does not inherit it.
    Collider_Dot->setScaleX(4.0f);
    bindRub(kPatchRub, Dust_);
  } else {
    heldTool(k).take(point + kBroomFrom);
    bindRub(kPatchRub, Webs);
  }
  Is_Busy = Busy;
  show_arrow_hint();
  // The pot is mended by fitting pieces and has no rubbing progress to show.
  if (k != PotTask) Enter_Progress_Bar();
}

void L::showPieceState(int i) {
  static constexpr uint8_t kOpacities[] = {kInTray, kPicked, kPlaced};
  // Reads the state from the group, so call it after the group has changed. The three opacities
  // lie one step apart, and the picture looks almost the same in each.
  panelPot(i)->setOpacity(kOpacities[potPieces_[size_t(i - 1)].state]);
}

void L::openPotPopup() {
  // Done is no longer Ready, so a second tap on the pot cannot open the pop-up again.
  markThumb(PotTask, Done);
  Pot->runAction(common::delayed(0.5f, call([this] { show_hand_hint(PotPieces); })));
  common::playOnce("pop_up_open.mp3");
  Pot_Popup->runAction(
      sequence(easeBackIn(scaleTo(0.5f, kPopupOpenScale)), call([this] { popupOpen_ = true; })));
  // Touches are freed 0.1 s after the 0.5 s opening ends, by which time popupOpen_ is already
  // true.
  Pot_Popup->runAction(common::delayed(0.6f, call([this] { Is_Busy = Idle; })));
}

// The pieces answer only while the pop-up stands open (its opening done, the pot not yet mended),
// whatever the window's scale makes its full size. A piece let go is waiting again at once, but
// the guard outlasts its 0.2 s way back to the tray.
void L::pickPotPiece(Vec2 point) {
  if (!popupOpen_) return;
  // The pieces are children of the scaled pop-up, so the layer's point goes through world space
  // into the pop-up's own space before it is compared with their boxes.
  const Vec2 inPopup = Pot_Popup->convertToNodeSpace(convertToWorldSpace(point));
  for (int i = 1; i <= kPieces; ++i) {
    engine::Sprite* piece = panelPot(i);
    // take stands last because it changes the group's state: it must run only for a piece that was
    // hit while the guard is idle. It also turns down pieces that are not waiting, such as placed
    // ones.
    if (!common::hits(piece, inPopup) || guardRuns() || !potPieces_.take(size_t(i - 1))) continue;
    if (hand()) hand()->HideHand();
    tapSound();
    piece->setVisible(false);
    popupPot(i)->setVisible(true);
    showPieceState(i);
    armGuard(0.2f);
    Is_Busy = Busy;
    return;
  }
}

void L::buyTv(Vec2 point) {
  if (!common::hits(Tv, point)) return;
  // Ends the touch here, so that the later rows do not test the tap that bought the TV.
  endThisTouch();
  if (hand()) {
    hand()->HideHand();
    hand()->HideArrow1();
  }
  MoneyStoryVar = 1;
  // Leaves TvForSale at once, so a second tap cannot start the purchase again while the TV is
  // still bouncing. The story opens after 0.2 + 0.2 + 0.1 = 0.5 s and polling for the payment
  // starts at 1.5 s.
  tvState_ = TvIdle;
  Is_Busy = Idle;
  Tv->setOpacity(kTvTapped);
  Tv->runAction(sequence(scaleTo(0.2f, 1.1f), scaleTo(0.2f, 1.0f), delay(0.1f),
                         call([this] { wisperlane::openPurchaseStory(coinOverlay(), false); }),
                         delay(1.0f), call([this] { pollPayment(); })));
}

void L::switchTvOn(Vec2 point) {
  if (!common::hits(Tv, point)) return;
  if (hand()) {
    hand()->HideHand();
    hand()->HideArrow1();
  }
  Tv->setTexture("tv-new-on.png");
  // The cat was built hidden; the show() at the head of the cycle reveals it.
  Cat->runAction(
      repeatForever(sequence(show(), animate(common::frameAnimation("cat%dLR.png", 1, 8, 0.2f)))));
  tvState_ = TvIdle;
  Show_Change_Item_Hint(0);
}

// The old decoration goes as the new one comes, with a squash.
void L::optionChosen(int category, int) {
  // Categories 1 to 4 are the pot, the pillow, the picture frame and the mat. Choosing again in
  // the same category hides a sprite that is already hidden, which changes nothing.
  changeItem(category)->runAction(common::squash());
  if (category == 1) Pot->setVisible(false);
  if (category == 2) Pillow->setVisible(false);
  if (category == 3) Picture_Frame->setVisible(false);
  if (category == 4) {
    Table->setLocalZOrder(5);  // the new mat (z 2) lies under the table
    Mat->setVisible(false);
  }
}

// ---- touch moved ----

void L::dragLitter(Vec2 point) {
  // The piece rides 110 above the finger so that it stays visible: a finger at (100, 20) carries
  // it to (100, 130), a point inside kBin, which spans x 32 to 162 and y 103 to 143.
  carryPiece(point + kLitterAbove, Litter, kBin, 1.0f, kBinDrop, Done_Count, kBinHint,
             [this] { litterBinned(); });
}

void L::dragDuster(Vec2 point) {
  // The tool moves before the rub is tested, so the test uses this move's position and not the
  // last one.
  heldTool(Dust).follow(point);
  Tool2_Action();
}

void L::dragBroom(Vec2 point) {
  heldTool(Cobwebs).follow(point);
  Tool3_Action();
}

void L::dragPotPiece(Vec2 point) {
  const int held = potPieces_.held();
  // A negative index means that no piece is held, as after a piece has found its outline while the
  // finger is still down.
  if (held < 0) return;
  popupPot(held + 1)->setLocalZOrder(kHeldZ);
  // A piece is tested against the shadow with its own index only, so another piece's outline never
  // accepts it.
  const auto fits = [this](size_t i) { return common::meets(Popup_Pots[i], Pot_Shadows[i]); };
  potPieces_.followUntil(Pot_Popup->convertToNodeSpace(convertToWorldSpace(point)), fits,
                         [this](size_t i) { pieceFits(int(i) + 1); });
}

// ---- touch ended (a cancelled touch ends the same way) ----

void L::returnLitter(Vec2) { sendPieceHome(litterPulse, false); }

// The piece is in the tray again at once, shown there once its way back is done.
void L::returnPiece(Vec2) {
  if (potPieces_.held() < 0) return;
  if (hand()) hand()->HideHand();
  potPieces_.releaseHeld([this](size_t k) {
    const int i = int(k) + 1;
    // The twin glides home in 0.2 s and hides just as the tray picture reappears after the same
    // 0.2 s; change both times together, or the piece will show twice or vanish for a moment.
    popupPot(i)->runAction(sequence(easeBackInOut(moveTo(0.2f, potPieces_[k].home)), hide()));
    engine::Sprite* tray = panelPot(i);
    tray->runAction(common::delayed(0.2f, call([this, tray, i] {
                                      tray->setVisible(true);
                                      showPieceState(i);
                                      show_hand_hint(PotPieces);
                                    })));
  });
  armGuard(0.3f);
}

// ---- task 1: litter into the bin ----

void L::litterBinned() {
  // Done_Count is the counter handed to carryPiece. Pieces 1 to 9 bring the hint back for the next
  // one; the tenth ends the stage and passes from Litter to Dust.
  if (Done_Count < kLitter) return show_hand_hint(Current_Tool);
  endStage(dropStageEnd(Litter, Dust, Done_Count, kBinDrop, 2.5f, 1.5f));
}

// ---- tasks 2 and 3: rubbing ----

void L::Tool2_Action() { rub(kDustPoints, Dust_Particles, &L::dustingDone); }
void L::Tool3_Action() { rub(kWebPoints, Web_Particles, &L::cobwebsDone); }

void L::rub(const std::array<Vec2, 2>& points, engine::ParticleSystem* particles,
            void (L::*next)()) {
  // points is captured by reference; both callers pass static arrays, so it outlives the callback.
  rubWith(particles, [this, &points, particles, next](size_t n) {
    if (hand()) hand()->Particle(points[n], 0.5f, false);
    ++Done_Count;
    show_arrow_hint();
    if (Done_Count == 2) rubbingDone(particles, next);
  });
}

// The thumb is marked finished here, at the stage end: it shows at home for a while before it
// leaves, and a pick there would bring the bar in again.
void L::rubbingDone(engine::ParticleSystem* particles, void (L::*next)()) {
  // Copied because the callbacks run after the tool has gone home, when Current_Tool may have
  // moved on.
  const int k = Current_Tool;
  endStage({.next = 0,
            .state = &Done_Count,
            .writes = {{thumbStateOf(k), Finished}},
            .out = {useHome(k)},
            .onceHome = {[this, k] { thumbBack(k, kToolHomes[size_t(k - 1)]); }, 1.0f,
                         [this, next] { (this->*next)(); }},
            .own = [this, particles] {
              Collider_Dot->setVisible(false);
              Collider_Dot->setScale(1.0f);
              if (hand()) hand()->HideArrow1();
              rubStage_.stopPacedSound();
              if (Progress_Bar) Progress_Bar->setPercentage(100.0f);
              wisperlane::stopAndHide(particles);
              Is_Busy = Idle;
            }});
}

void L::dustingDone() {
  handOver(Dust, Cobwebs, 1.0f);
  toolUse(Dust)->setScale(1.0f);
}

void L::cobwebsDone() {
  Exit_Tool(Cobwebs, 0);
  // Wakes the pot's touch rows, but pickPotPiece still turns touches away until the pop-up stands
  // open.
  Current_Tool = PotTask;
  markThumb(PotTask, Ready);
  show_hand_hint(PotTask);
}

// ---- task 4: the pot's pieces ----

void L::pieceFits(int i) {
  engine::Sprite* piece = popupPot(i);
  engine::Sprite* shadow = Pot_Shadows[size_t(i - 1)];
  // Freed before the piece has finished its 0.3 s slide, so the next piece can be picked without
  // waiting.
  Is_Busy = Idle;
  ++Done_Count;
  const Vec2 at = shadow->getPosition();
  piece->runAction(moveTo(0.3f, at));
  // The outline's position is in the pop-up's space, while the sparkle and the coin use the
  // layer's, so it is converted by way of world space. The coin waits 0.3 s, until the piece has
  // settled.
  const Vec2 world = Pot_Popup->convertToWorldSpace(at);
  piece->runAction(common::delayed(0.3f, call([this, world] {
                                     if (coinOverlay())
                                       coinOverlay()->Coin_Add(convertToNodeSpace(world));
                                   })));
  if (hand()) hand()->Particle(convertToNodeSpace(world), 0.3f, false);
  showPieceState(i);
  if (Done_Count == kPieces) potMended();
}

// Closes the piece picking at once and spaces the rest out: the pop-up starts to shrink at 1.0 s,
// is gone at 1.5 s, and the TV goes on sale at 2.0 s. The pot's picture is swapped straight away,
// before the pop-up starts to close.
void L::potMended() {
  if (hand()) hand()->HideHand();
  popupOpen_ = false;
  Pot->runAction(common::delayed(1.0f, call([] { common::playOnce("pop_up_open.mp3"); })));
  Pot_Popup->runAction(common::delayed(1.0f, easeBackOut(scaleTo(0.5f, 0.0f))));
  Pot->setTexture("potLR.png");
  Current_Tool = TvTask;
  Tv->runAction(common::delayed(2.0f, call([this] {
                                  show_hand_hint(TvTask);
                                  tvState_ = TvForSale;
                                })));
  Done_Count = 0;
}

// ---- task 5: the TV bought ----

void L::paymentReceived() {
  if (hand()) {
    hand()->HideHand();
    hand()->HideArrow1();
  }
  // Wakes the switchTvOn row, so the next tap on the TV turns it on instead of buying it.
  tvState_ = TvDelivered;
  Tv->setTexture("tv-new-off.png");
  Current_Tool = TvTask;
  Tv->runAction(call([this] { show_hand_hint(TvTask); }));
  Is_Busy = Idle;
}

// ---- hints ----

// Each task's hand hint, where its things stand now: a piece of litter to the bin, a tool to its
// first patch, a blink on the pot or the TV, a pot piece still in the tray to its outline.
const L::HandHintRow<L> L::kHandHints[] = {
    {Litter,
     [](const L& l) -> Way {
       // The first piece left is looked up on each call, so the hint follows the litter still on
       // the floor; with none left it gives no hint.
       if (const Place at = l.firstPieceLeft()) return HintWay{*at, kBinHint};
       return std::nullopt;
     }},
    {Dust, [](const L&) -> Way { return HintWay{kToolHomes[Dust - 1], kDustPoints[0]}; }},
    {Cobwebs, [](const L&) -> Way { return HintWay{kToolHomes[Cobwebs - 1], kWebPoints[0]}; }},
    {PotTask,
     [](const L& l) -> Way { return HintWay{l.Pot->getPosition(), {}, HintWay::Blink, 0}; }},
    {PotPieces,
     [](const L& l) -> Way {
       // Held and placed pieces are passed over, so the hand points from the first piece still in
       // the tray to its own outline.
       for (size_t i = 0; i < kPieces; ++i)
         if (l.potPieces_[i].state == common::DragGroup::Waiting)
           return HintWay{kTrayPoints[i], kShadowPoints[i]};
       return std::nullopt;
     }},
    {TvTask,
     [](const L& l) -> Way { return HintWay{l.Tv->getPosition(), {}, HintWay::Blink, 0}; }},
};

// The held tool's arrow: the bin while litter is left, the first patch still dirty.
const L::ArrowRow<L> L::kArrows[] = {
    {Litter,
     [](const L& l) -> Place {
       if (l.firstPieceLeft()) return kBinHint;
       return std::nullopt;
     }},
    {Dust, [](const L& l) { return wisperlane::firstOpenPoint(l.Dust_, kDustPoints, stillDirty); }},
    {Cobwebs, [](const L& l) { return wisperlane::firstOpenPoint(l.Webs, kWebPoints, stillDirty); }},
};

void L::show_hand_hint(int task) { showHandHint(kHandHints, task); }

// Looks up the row by the current task. The pot and the TV have no row in kArrows, so only litter,
// dust and cobwebs can give a place for the arrow.
void L::show_arrow_hint() { showArrow(kArrows, Current_Tool); }
