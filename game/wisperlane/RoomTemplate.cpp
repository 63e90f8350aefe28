#include "wisperlane/RoomTemplate.h"

#include <span>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/coin_panal.h"

namespace act = engine::actions;
using engine::Vec2;

namespace wisperlane {

namespace {
constexpr Vec2 kCentre{512.0f, 384.0f};
constexpr Vec2 kColliderWaits{1200.0f, 92.0f};
constexpr float kToolSlide = 0.5f;
constexpr float kBarSlide = 1.0f;
constexpr float kPanelGuard = 2.0f;
constexpr float kChoiceGuard = 1.0f;
constexpr float kThumbsParkAfter = 0.5f;
constexpr int kThumbZ = 110;
constexpr int kItemZ = 2;

void entrySound() { common::playOnce("Entry_SFX.mp3"); }
}  // namespace

// ---- the init-time frame ----

void RoomTemplate::beginRoom(Hand_Indication*& handGlobal, coin_panal*& coinGlobal) {
  cancelReleases_ = true;
  SceneRow row;
  row.startLog = room_.className;
  row.coinsToGive = room_.coinsToGive;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  overlays_ = beginScene(this, row, handGlobal, coinGlobal);
}

void RoomTemplate::buildGuard() {
  Guard_Node = common::addSprite(this, room_.guardPicture, kCentre, 0, {0.5f, 0.5f}, false);
}

void RoomTemplate::buildTool(int k, Vec2 home, const char* thumbPicture, const char* usePicture) {
  Tool_Homes[size_t(k)] = home;
  Tool_Thumbs[size_t(k)] = common::addSprite(this, thumbPicture, {kToolOutX, home.y}, 1);
  Tool_Uses[size_t(k)] = common::addSprite(this, usePicture, kParked, 10);
}

void RoomTemplate::buildBar() {
  Progress_Back = common::addSprite(this, "AR_Progress_Back.png", kBarOut, 1);
  Progress_Bar = engine::ProgressTimer::create(engine::Sprite::create("AR_Progress.png"));
  if (!Progress_Bar || !Progress_Back) return;
  Progress_Bar->setType(engine::ProgressTimer::Type::BAR);
  Progress_Bar->setMidpoint({0.5f, 0.0f});
  Progress_Bar->setBarChangeRate({0.0f, 1.0f});
  Progress_Bar->setPercentage(0.0f);
  const engine::Size size = Progress_Back->getContentSize();
  Progress_Bar->setPosition({size.width / 2, size.height / 2});
  Progress_Back->addChild(Progress_Bar, 0);
}

void RoomTemplate::buildCollider() {
  Collider_Dot =
      common::addSprite(this, "A_dummy_dot.png", kColliderWaits, 1000, {0.5f, 0.5f}, false);
}

void RoomTemplate::buildChangePanel(const std::array<Vec2, kCategories>& points,
                                    const Vec2 (&spots)[kCategories][kOptions]) {
  for (int c = 1; c <= kCategories; ++c) Change_Item_Points[size_t(c)] = points[size_t(c - 1)];
  for (int o = 1; o <= kOptions; ++o)
    Change_Thumbs[size_t(o)] =
        common::addSprite(this, common::pairPicture(room_.thumbPicture, 1, 1), kParked, kThumbZ);
  for (int c = 1; c <= kCategories; ++c) {
    engine::Sprite* item = common::addSprite(this, common::pairPicture(room_.usePicture, c, 1),
                                             Change_Item_Points[size_t(c)], kItemZ, {0.5f, 0.5f},
                                             false);
    item->setTag(Locked);
    Change_Items[size_t(c)] = item;
  }
  for (int c = 1; c <= kCategories; ++c)
    for (int o = 1; o <= kOptions; ++o)
      Thumb_Spots[size_t(c)][size_t(o)] = spots[c - 1][o - 1];
}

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
  if (k == room_.standingTool) {
    Current_Tool = k;
    thumb->setTag(Free);
    show_arrow_hint();
    return;
  }
  thumb->runAction(common::delayed(
      delay, act::spawn(act::easeBackIn(act::moveTo(kToolSlide, Tool_Homes[size_t(k)])),
                        act::call(entrySound)),
      act::call([this, k] {
        show_hand_hint(k);
        if (k != 1) return;
        Tool_Uses[1]->setVisible(true);
        Tool_Uses[1]->setPosition(Tool_Use_Start);
      })));
}

void RoomTemplate::Exit_Tool(int k, float delay) {
  Tool_Thumbs[size_t(k)]->runAction(common::delayed(
      delay, act::spawn(act::easeBackIn(act::moveTo(kToolSlide, {kToolOutX, Tool_Homes[size_t(k)].y})),
                        act::call(entrySound))));
}

void RoomTemplate::pickTool(int k, Vec2 at) {
  engine::Sprite* use = Tool_Uses[size_t(k)];
  use->stopAllActions();
  Tool_Thumbs[size_t(k)]->setVisible(false);
  use->setVisible(true);
  use->setPosition(at);
}

void RoomTemplate::returnTool(int k) {
  engine::Sprite* thumb = Tool_Thumbs[size_t(k)];
  Tool_Uses[size_t(k)]->runAction(act::sequence(act::moveTo(kReturnFlight, Tool_Homes[size_t(k)]),
                                                act::hide(),
                                                act::call([thumb] { thumb->setVisible(true); })));
}

void RoomTemplate::finishTool(int k) { Tool_Thumbs[size_t(k)]->setTag(Finished); }

// ---- the bar ----

void RoomTemplate::Enter_Progress_Bar() {
  if (Progress_Bar->getTag() != Free) return;
  Progress_Bar->setTag(Finished);
  Progress_Back->runAction(
      act::spawn(act::easeBackOut(act::moveTo(kBarSlide, kBarIn)), act::call(entrySound)));
}

void RoomTemplate::Exit_Progress_Bar() {
  Progress_Bar->setTag(Free);
  Progress_Back->runAction(act::sequence(
      act::spawn(act::easeBackOut(act::moveTo(kBarSlide, kBarOut)), act::call(entrySound)),
      act::call([this] { Progress_Bar->setPercentage(0.0f); })));
}

// ---- the guard ----

bool RoomTemplate::guardIdle() const { return Guard_Node->getNumberOfRunningActions() == 0; }

void RoomTemplate::armGuard(float seconds) { Guard_Node->runAction(act::delay(seconds)); }

void RoomTemplate::tapSound() const { common::playOnce("tapbutton.mp3"); }

// ---- the change panel ----

int RoomTemplate::changeItemAt(Vec2 point) const {
  for (int c = 1; c <= kCategories; ++c) {
    const engine::Sprite* item = Change_Items[size_t(c)];
    if (common::hits(item, point) && guardIdle() && Change_Category != c &&
        item->getTag() == Free)
      return c;
  }
  return 0;
}

int RoomTemplate::optionThumbAt(Vec2 point) const {
  for (int o = 1; o <= kOptions; ++o) {
    const engine::Sprite* th = Change_Thumbs[size_t(o)];
    if (common::hits(th, point) && guardIdle() && th->getNumberOfRunningActions() == 0 &&
        th->getTag() == Free && Change_Category != 0)
      return o;
  }
  return 0;
}

void RoomTemplate::openCategory(int c) {
  tapSound();
  Change_Category = c;
  if (overlays_.hand)
    for (int a = 1; a <= kCategories; ++a) overlays_.hand->HideArrow2(a);
  Open_Change_Thumb();
}

void RoomTemplate::Open_Change_Thumb() {
  const int c = Change_Category;
  fanOutThumbs(std::span(Change_Thumbs).subspan(1), room_.thumbPicture, c,
               Change_Item_Points[size_t(c)], &Thumb_Spots[size_t(c)][1], kParked,
               room_.flyOutSound);
  armGuard(kPanelGuard);
}

void RoomTemplate::chooseOption(int o) {
  const int c = Change_Category;
  Change_Done[size_t(c)] = true;
  tapSound();
  for (int i = 1; i <= kOptions; ++i) {
    Change_Thumbs[size_t(i)]->setScale(1.0f);
    Change_Thumbs[size_t(i)]->stopAllActions();
  }
  Change_Thumbs[size_t(o)]->runAction(common::pulse(1.05f, 1.0f, 0.2f));
  optionChosen(c, o);
  engine::Sprite* item = Change_Items[size_t(c)];
  item->setTexture(common::pairPicture(room_.usePicture, c, o));
  item->setVisible(true);
  armGuard(kChoiceGuard);
  if (overlays_.hand) overlays_.hand->Particle(Change_Item_Points[size_t(c)], 0.5f, false);
  Hide_Change_Thumb(kThumbsParkAfter);
  Check_View_Done();
}

void RoomTemplate::Hide_Change_Thumb(float delay) {
  foldThumbs(std::span(Change_Thumbs).subspan(1), delay, kParked, [this] { Change_Category = 0; });
  after("Show_Change_Item_Hint", delay, [this] { Show_Change_Item_Hint(0); });
}

void RoomTemplate::Show_Change_Item_Hint(float) {
  if (room_.hintPoints)
    for (int c = 1; c <= kCategories; ++c) Change_Item_Points[size_t(c)] = room_.hintPoints[c - 1];
  for (int c = 1; c <= kCategories; ++c) {
    Change_Items[size_t(c)]->setTag(Free);
    if (Change_Done[size_t(c)] || !overlays_.hand) continue;
    const Vec2 at = Change_Item_Points[size_t(c)];
    overlays_.hand->Arrow2Indi({at.x, at.y + room_.arrowLift}, 0.1f, 1.0f, -1, c);
  }
}

void RoomTemplate::Check_View_Done() {
  for (int c = 1; c <= kCategories; ++c)
    if (!Change_Done[size_t(c)]) return;
  if (Next_Shown) return;
  if (overlays_.coin) overlays_.coin->Enter_Next_Btn();
  Next_Shown = true;
}

}  // namespace wisperlane
