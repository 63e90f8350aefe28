/*
 * Carries a room through its course: tools slide in, are used and slide out, then four things are
 * restyled and Next comes in. A room calls beginRoom first, since it supplies the overlays, then
 * the builders, then finishRoom, which starts the touches and sends for tool 1. Stages pass from
 * tool to tool through handOver, and each pick in the change panel leads to Check_View_Done.
 * Is_Busy says whether a touch holds something, while an action running on Guard_Node marks a
 * short pause for taps.
 */
#include "wisperlane/RoomTemplate.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

namespace wisperlane {

namespace {
constexpr Vec2 kColliderWaits{1200.0f, 92.0f};
constexpr float kToolSlide = 0.5f;
// Above the change items (2) and the tools in use (10 by default), so an open fan isn't covered by
// them.
constexpr int kThumbZ = 110;
constexpr int kItemZ = 2;

void entrySound() { common::playOnce(kEntrySound); }
}  // namespace

// The row is a copy, so the caller's own stays as it was. What is written here replaces the
// caller's values; the option pictures and hint points pass through.
RoomRow quickPanel(RoomRow row) {
  row.guardPicture = "AR_Bg.png";
  row.arrowDelay = 1.0f;
  row.arrowsVanish = true;
  row.panel.openGuard = 1.5f;
  row.panel.choiceGuard = 0.5f;
  row.panel.squashesChoice = true;
  return row;
}

// ---- the init-time frame ----

void RoomTemplate::beginRoom(Hand_Indication*& handGlobal, coin_panal*& coinGlobal) {
  SceneRow row;
  row.startLog = room_.className;
  row.coinsToGive = room_.coinsToGive;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  beginRoom(row, handGlobal, coinGlobal);
}

void RoomTemplate::beginRoom(const SceneRow& row, Hand_Indication*& handGlobal,
                             coin_panal*& coinGlobal) {
  // Taken from the row before finishRoom starts listening, so the first touch already follows the
  // room's rule for cancelled touches.
  cancelReleases_ = room_.cancelEndsTouch;
  overlays_ = beginScene(this, row, handGlobal, coinGlobal);
}

void RoomTemplate::buildGuard() {
  Guard_Node = common::addSprite(this, room_.guardPicture, kCentre, 0, {0.5f, 0.5f}, false);
  // The category opened doesn't matter: the arrows of all four go, either in one call that makes
  // them vanish or one by one.
  const auto hideArrows = [this](int) {
    if (room_.arrowsVanish && hand()) hand()->HideAllArrow2(kCategories);
    else if (hand())
      for (int a = 1; a <= kCategories; ++a) hand()->HideArrow2(a);
  };
  // The guard has to exist by now, because the panel is handed it here.
  panel_.bind(room_.panel, this, Change_Category, Guard_Node,
              {.opened = hideArrows,
               .restyled = [this](int c) {
                 if (hand()) hand()->Particle(changePoint(c), 0.5f, false);
               },
               .chosen = [this](int c, int o) { optionChosen(c, o); }});
}

void RoomTemplate::buildTool(int k, Vec2 home, const char* thumbPicture, const char* usePicture,
                             Vec2 carriedFrom) {
  addToolThumb(k, home, thumbPicture);
  addToolUse(k, usePicture, 10, carriedFrom);
}

// Starting at the home's height makes the slide level: a home at (150, 300) starts from (-500,
// 300). The stored home also serves Enter_Tool, Exit_Tool and addToolUse. The arrays hold
// kMaxTools + 1 entries, so k may be at most 20.
engine::Sprite* RoomTemplate::addToolThumb(int k, Vec2 home, const char* picture, int z) {
  Tool_Homes[size_t(k)] = home;
  return Tool_Thumbs[size_t(k)] = common::addSprite(this, picture, {kToolOutX, home.y}, z);
}

// Thumb k must be added first: its home and its sprite are read here for the binding.
engine::Sprite* RoomTemplate::addToolUse(int k, const char* picture, int z, Vec2 carriedFrom) {
  engine::Sprite* use = Tool_Uses[size_t(k)] = common::addSprite(this, picture, kParked, z);
  tools_[size_t(k)].bind({.home = Tool_Homes[size_t(k)], .back = common::ToolReturn::FlyAndHide,
                          .backSeconds = kReturnFlight, .backSound = nullptr,
                          .carriedFrom = carriedFrom},
                         use, Tool_Thumbs[size_t(k)]);
  return use;
}

void RoomTemplate::carryWith(int k, Vec2 dotFrom, engine::ParticleSystem* particles,
                             Vec2 particlesFrom) {
  heldTool(k).carriesBeside(particles, particlesFrom);
  heldTool(k).carriesBeside(Collider_Dot, dotFrom);
  // Letting go deals with the particles only; the collider is parked by endHold. The particle node
  // must live as long as the tool that keeps this pointer.
  if (particles) heldTool(k).onRelease([particles] { stopAndHide(particles); });
}

void RoomTemplate::buildBar() {
  stageBar_.build(this, roomBarPanel(room_.barOut, room_.barIn, room_.barZ));
  // bindRub passes Progress_Bar on, so the bar must be built before any rub is bound.
  Progress_Bar = stageBar_.bar();
}

void RoomTemplate::buildCollider() {
  Collider_Dot =
      common::addSprite(this, "A_dummy_dot.png", kColliderWaits, 1000, {0.5f, 0.5f}, false);
}

void RoomTemplate::buildChangePanel(const std::array<Vec2, kCategories>& points,
                                    const Vec2 (&spots)[kCategories][kOptions]) {
  // The anchors come first because changePoint, used for the items below, reads them.
  setChangeAnchors(points, spots);
  for (int o = 1; o <= kOptions; ++o) addChangeThumb(o);
  for (int c = 1; c <= kCategories; ++c) {
    setChangeItem(c, common::addSprite(this, common::pairPicture(room_.usePicture, c, 1),
                                       changePoint(c), kItemZ, {0.5f, 0.5f}, false));
  }
}

void RoomTemplate::setChangeAnchors(const std::array<Vec2, kCategories>& points,
                                    const Vec2 (&spots)[kCategories][kOptions]) {
  for (int c = 1; c <= kCategories; ++c) {
    panel_.item(c) = {.at = points[size_t(c - 1)], .usePicture = room_.usePicture,
                      .thumbPicture = room_.thumbPicture, .pair = c};
    std::copy(std::begin(spots[c - 1]), std::end(spots[c - 1]), panel_.item(c).targets.begin());
  }
}

engine::Sprite* RoomTemplate::addChangeThumb(int o) {
  const std::string picture = room_.firstThumbPicture ? room_.firstThumbPicture
                                                      : common::pairPicture(room_.thumbPicture, 1, 1);
  engine::Sprite* thumb = common::addSprite(this, picture, kParked, kThumbZ);
  // The four categories share one sprite for each option, which is why changeThumb can read it
  // from category 1.
  for (int c = 1; c <= kCategories; ++c) panel_.item(c).thumbs[size_t(o - 1)] = thumb;
  return thumb;
}

// Unless tool 1 is the standing tool, its thumb and in-use sprite must exist by now, as Enter_Tool
// uses both untested.
void RoomTemplate::finishRoom() {
  listenToTouchesAndKeys();
  after("EnabledKeyBack", kKeyBackAfter, [this] { EnabledKeyBack(0); });
  Enter_Tool(1, kFirstToolAfter);
  finishScene(this);
}

void RoomTemplate::EnabledKeyBack(float) {}  // keys arrive from now on; every one is ignored

// ---- tools ----

void RoomTemplate::Enter_Tool(int k, float delay) {
  if (room_.hidesColliderOnEnter && Collider_Dot) Collider_Dot->setVisible(false);
  engine::Sprite* thumb = Tool_Thumbs[size_t(k)];
  // The standing tool ignores the delay: it becomes the current tool at once and shows the arrow,
  // not the hand.
  if (k == room_.standingTool) {
    Current_Tool = k;
    markThumb(k, Free);
    show_arrow_hint();
    return;
  }
  // The hand waits for the slide to end: with a delay of 1 s it shows at 1.5 s. The steps run on
  // the thumb, so stopping its actions would also drop the hint.
  thumb->runAction(common::delayed(
      delay, spawn(easeBackIn(moveTo(kToolSlide, Tool_Homes[size_t(k)])), call(entrySound)),
      call([this, k] {
        show_hand_hint(k);
        // Only the first tool's in-use sprite is brought out of its parking place here.
        if (k != 1) return;
        Tool_Uses[1]->setVisible(true);
        Tool_Uses[1]->setPosition(Tool_Use_Start);
      })));
}

void RoomTemplate::Exit_Tool(int k, float delay) {
  Tool_Thumbs[size_t(k)]->runAction(common::delayed(
      delay, spawn(easeBackIn(moveTo(kToolSlide, {kToolOutX, Tool_Homes[size_t(k)].y})),
                   call(entrySound))));
}

// The patches are copied into a list of nodes, so the caller's span may end after the call, but
// the sprites must live on.
void RoomTemplate::bindRub(const common::RubRow& row, std::span<engine::Sprite* const> patches,
                           engine::Node* head) {
  rubStage_.bind(row, std::vector<engine::Node*>(patches.begin(), patches.end()), Progress_Bar,
                 head ? head : Collider_Dot, nullptr);
}

void RoomTemplate::rubWith(engine::ParticleSystem* particles,
                           const std::function<void(size_t)>& wiped) {
  rubStage_.splashBy(particles);
  // `wiped` is held by reference, so this callback is good only during the call. It must not be an
  // empty function, since it is called untested.
  rubStage_.rubEach([this, &wiped](const common::RubStage::PatchRub& rubbed) {
    if (hand()) hand()->HideArrow1();
    if (rubbed.wiped) wiped(rubbed.patch);
  });
}

void RoomTemplate::endHold(Vec2) {
  Is_Busy = Idle;
  if (hand()) hand()->HideArrow1();
  rubStage_.stopPacedSound();
  // Parked far outside the window, the collider meets no patch between two holds.
  Collider_Dot->setPosition(kParked);
  if (engine::Node* pacer = rubStage_.pacer()) pacer->stopAllActions();
}

common::NodeMove RoomTemplate::useHome(int k) const {
  return {{Tool_Uses[size_t(k)]}, sequence(moveTo(kReturnFlight, Tool_Homes[size_t(k)]), hide())};
}

// Showing the thumb doesn't change its state; finishTool is what keeps it from being picked again.
void RoomTemplate::thumbBack(int k, Vec2 coinFrom) {
  Tool_Thumbs[size_t(k)]->setVisible(true);
  if (overlays_.coin) overlays_.coin->Coin_Add(coinFrom);
  Exit_Progress_Bar();
}

// With `after` 1 and `outAfter` 0 the old thumb is gone at 0.5 s and the next one lands at 1.5 s.
// Both calls are virtual, so a room's own slides are used.
void RoomTemplate::handOver(int k, int next, float after, float outAfter) {
  Exit_Tool(k, outAfter);
  Enter_Tool(next, after);
}

// ---- hints ----

void RoomTemplate::showHintWay(const Way& way) {
  if (!hand() || !way) return;
  switch (way->kind) {
    case HintWay::Move: return hand()->OneWayMove(way->from, way->to, way->angle, 0, 1, -1);
    case HintWay::Press: return hand()->TapEffect(way->from, 0.1f, 1.0f, -1, way->angle);
    case HintWay::Blink: return hand()->Blink(way->from, way->angle, 0, 1, -1);
  }
}

void RoomTemplate::showArrowAt(const Place& at) {
  if (hand() && at) hand()->Arrow1Indi(*at, 0, 1, -1);
}

bool RoomTemplate::takePiece(int i, int task) {
  // A piece that can't be taken leaves the task, the lock and the hints untouched.
  if (!pieces_.take(size_t(i - 1))) return false;
  engine::Node* piece = pieces_[size_t(i - 1)].node;
  Current_Tool = task;
  tapSound();
  // This stops the pulse, which would go on changing the scale, and also a flight home, whose end
  // would put the piece back to z 1 in the child's hand.
  piece->stopAllActions();
  piece->setScale(1.0f);
  piece->setLocalZOrder(10);
  if (hand()) hand()->HideHand();
  Is_Busy = Busy;
  show_arrow_hint();
  return true;
}

void RoomTemplate::carryPiece(Vec2 at, int k, engine::Rect mouth, float guard, Vec2 entry,
                              int& count, Vec2 sparkleAt, std::function<void()> fallen) {
  // `mouth` is in the coordinates of the pieces' parent, as getBoundingBox is.
  const auto inMouth = [this, mouth](size_t i) {
    return pieces_[i].node->getBoundingBox().intersectsRect(mouth);
  };
  pieces_.followUntil(at, inMouth, [&](size_t i) {
    engine::Node* piece = pieces_[i].node;
    armGuard(guard);
    // The lock opens at the drop, not after the fall, so the guard armed above covers the moment
    // between.
    Is_Busy = Idle;
    Tool_Uses[size_t(k)]->runAction(common::squash());
    Tool_Thumbs[size_t(k)]->runAction(common::squash());
    common::playOnce("Puzzle_Put.mp3");
    if (hand()) hand()->HideArrow1();
    piece->setPosition(entry);
    ++count;
    // From an entry at y 300 the piece rises to 380 in 0.2 s, goes to z 3 behind an in-use sprite
    // at z 10, and falls to 180 in 0.5 s. `fallen` therefore runs after 0.7 s, though the piece
    // was counted at the drop.
    piece->runAction(
        sequence(moveBy(0.2f, {0, 80}), call([piece] { piece->setLocalZOrder(3); }),
                 spawn(moveBy(0.5f, {0, -200}), rotateTo(0.5f, 720.0f), scaleTo(0.5f, 0.5f),
                       call([] { common::playOnce("HS_Dustbin_Catch.mp3"); })),
                 hide(), scaleTo(0.0f, 0.0f), call(std::move(fallen))));
    if (hand()) hand()->Particle(sparkleAt, 1.0f, false);
  });
}

void RoomTemplate::sendPieceHome(engine::ActionPtr (*pulse)(), bool pulseInWay) {
  pieces_.releaseHeld([this, pulse, pulseInWay](size_t i) {
    engine::Node* piece = pieces_[i].node;
    // Here the pulse is made at once and belongs to the sequence; below it is made on arrival and
    // runs as an action of its own. In both cases takePiece can stop it.
    if (pulseInWay) {
      piece->runAction(sequence(moveTo(kReturnFlight, pieces_[i].home),
                                call([piece] { piece->setLocalZOrder(1); }), pulse()));
      return;
    }
    piece->runAction(sequence(moveTo(kReturnFlight, pieces_[i].home), call([piece, pulse] {
                                piece->setLocalZOrder(1);
                                piece->runAction(pulse());
                              })));
  });
}

// A piece in the child's hand still counts as left, because only placed ones are skipped.
std::optional<Vec2> RoomTemplate::firstPieceLeft() const {
  for (size_t i = 0; i < pieces_.size(); ++i)
    if (pieces_[i].state != common::DragGroup::Placed) return pieces_[i].home;
  return std::nullopt;
}

common::StageEnd RoomTemplate::dropStageEnd(int k, int next, int& count, Vec2 coinFrom,
                                            float after, float outAfter) {
  // The row keeps the address of `count`, so the counter must outlive it: a member of the room,
  // not a local.
  return {.writes = {{&count, 0}, {thumbStateOf(k), Finished}},
          .own = [this, k, next, coinFrom, after, outAfter] {
            if (overlays_.coin) overlays_.coin->Coin_Add(coinFrom);
            if (hand()) hand()->HideHand();
            Tool_Uses[size_t(k)]->setScale(0.0f);
            handOver(k, next, after, outAfter);
          }};
}

// ---- the bar ----

void RoomTemplate::Enter_Progress_Bar() { stageBar_.enter(kEntrySound); }

void RoomTemplate::Exit_Progress_Bar() { stageBar_.exit(kEntrySound); }

// ---- the guard ----

bool RoomTemplate::guardIdle() const { return Guard_Node->getNumberOfRunningActions() == 0; }

// The delay does nothing itself; guardIdle counts it as a running action. Overlapping guards run
// side by side: 1.5 s, with 0.5 s added at 0.2 s, still ends at 1.5 s.
void RoomTemplate::armGuard(float seconds) { Guard_Node->runAction(delay(seconds)); }

void RoomTemplate::tapSound() const { common::playOnce(kTapSound); }

// ---- the payment poll ----

void RoomTemplate::pollPayment() {
  Polling_Payment = true;
  scheduleUpdate();
}

void RoomTemplate::update(float) {
  if (!Polling_Payment) return;
  engine::log("%s", room_.pollLog);
  if (!paymentArrived()) return;
  // The hook runs before the poll is ended, so a hook that starts a new poll would have it stopped
  // by the next two lines.
  paymentReceived();
  Polling_Payment = false;
  unscheduleUpdate();
}

// ---- the change panel ----

void RoomTemplate::pickChangeOption(Vec2 point) {
  // A touch that hits no option changes nothing and stays open to the rows after this one.
  if (!panel_.chooseAt(point)) return;
  if (room_.endsTouch) endThisTouch();
  after("Show_Change_Item_Hint", room_.panel.foldsAfter, [this] { Show_Change_Item_Hint(0); });
  // Asked at once, not after the fold, so Next doesn't wait for the hint; after the last pick the
  // delayed hint finds every item done and shows no arrow.
  Check_View_Done();
}

void RoomTemplate::tapChangeItem(Vec2 point) {
  if (panel_.openAt(point) && room_.endsTouch) endThisTouch();
}

void RoomTemplate::Show_Change_Item_Hint(float) {
  // Written before the arrows are placed, since changePoint reads these anchors when the row has
  // no arrowPoints.
  if (room_.hintPoints)
    for (int c = 1; c <= kCategories; ++c) panel_.item(c).at = room_.hintPoints[c - 1];
  // Set even without a hand overlay, because tapChangeItemRow takes taps only in this state.
  changeItems_ = ItemsOpen;
  for (int c = 1; c <= kCategories; ++c) {
    if (panel_.done(c) || !hand()) continue;
    const Vec2 at = room_.arrowPoints ? room_.arrowPoints[c - 1] : changePoint(c);
    // An anchor at y 300 with the usual lift of 30 puts the arrow at 330. It carries the number c,
    // by which buildGuard's callback hides it again.
    hand()->Arrow2Indi({at.x, at.y + room_.arrowLift}, room_.arrowDelay, 1.0f, -1, c);
  }
}

void RoomTemplate::Check_View_Done() {
  for (int c = 1; c <= kCategories; ++c)
    if (!panel_.done(c)) return;
  // Choosing again after all four are done must not bring Next in twice. The flag is set last, so
  // everythingChosen must not call back into this check.
  if (Next_Shown) return;
  everythingChosen();
  if (overlays_.coin) overlays_.coin->Enter_Next_Btn();
  Next_Shown = true;
}

}  // namespace wisperlane
