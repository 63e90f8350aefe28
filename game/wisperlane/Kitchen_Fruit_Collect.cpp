/*
 * Has the child sort vegetables and fruits into two baskets. finger_ decides which touch step
 * runs: a free finger may pick, a held item may be carried or let go. items_, itemDrag_ and
 * kItemRows share one index, so an item's picture, kind, start and drop point are found by the
 * same number. An item that reaches its own zone is counted and flown into the basket, and when
 * both counts are full change_scene is scheduled.
 */
#include "wisperlane/Kitchen_Fruit_Collect.h"

#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

namespace {
constexpr int kTag = 140;
constexpr Vec2 kBasketsComeFrom{700.0f, 0.0f};
constexpr float kPickGuardSeconds = 0.1f;
constexpr float kDropGuardSeconds = 1.0f;
constexpr float kReturnSeconds = 0.2f;
constexpr float kPopAfter = 5.0f;
constexpr int kHeldZ = 50;
constexpr Vec2 kVegetableHint{474.39f, 260.0f};
constexpr Vec2 kFruitHint{716.95f, 260.0f};
constexpr Vec2 kVegetableArrow{474.39f, 226.3f};
constexpr Vec2 kFruitArrow{716.95f, 225.28f};
constexpr Vec2 kVegetableSparkle{474.39f, 226.3f};
constexpr Vec2 kFruitSparkle{615.0f, 226.3f};

const char* pictureFormat(Kitchen_Fruit_Collect::ItemState kind) {
  return kind == Kitchen_Fruit_Collect::Vegetable ? "KV_FV_Vegetable_%d.png" : "KV_FV_Fruit_%d.png";
}
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const Kitchen_Fruit_Collect::TouchRow Kitchen_Fruit_Collect::kTouchRows[] = {
    on(&Kitchen_Fruit_Collect::finger_, FingerFree, Began, &Kitchen_Fruit_Collect::pickItem),
    on(&Kitchen_Fruit_Collect::finger_, ItemHeld, Moved, &Kitchen_Fruit_Collect::carryItem),
    on(&Kitchen_Fruit_Collect::finger_, ItemHeld, Ended, &Kitchen_Fruit_Collect::letGoItem),
};

engine::Scene* Kitchen_Fruit_Collect::createScene() {
  return common::makeActivityScene<Kitchen_Fruit_Collect>();
}

bool Kitchen_Fruit_Collect::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  setTag(kTag);
  overlays_ = wisperlane::beginScene(this, wisperlane::closeUpRow("A1111111"),
                                     Hand_Kitchen_Fruit_Collect, coin_Kitchen_Fruit_Collect);
  background_ = common::addSprite(this, "KV_FV_Bg.png", kCentre);
  // Used as a timer, not a picture: while an action runs on it, pickItem refuses new picks.
  pickGuard_ = common::addSprite(this, "AR_Bg.png", kCentre, 0, {0.5f, 0.5f}, false);
  int front = 1;
  // front is 1 for the vegetable basket and 2 for the fruit basket, and picks both the resting
  // point and the front picture.
  for (engine::Sprite** basket : {&vegBasket_, &fruitBasket_}) {
    const Vec2 rest = front == 1 ? kVegetableBasketAt : kFruitBasketAt;
    *basket = common::addSprite(this, "KV_Basket_Main.png", rest + kBasketsComeFrom);
    if (*basket) {
      const engine::Size size = (*basket)->getContentSize();
      // Goes to layer 20 so that items dropped in at kItems - k - 1 lie behind it; the layer must
      // stay above that range.
      common::addSprite(*basket, common::numbered("KV_Basket_Up_%d.png", front),
                        {size.width / 2, size.height / 2}, 20);
    }
    ++front;
  }
  for (size_t i = 0; i < kItems; ++i) {
    const Item& row = kItemRows[i];
    items_[i] = common::addSprite(this, common::numbered(pictureFormat(row.kind), row.picture),
                                  row.start);
    if (items_[i]) items_[i]->setTag(row.kind);
    itemDrag_.add(items_[i], row.start);
  }
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  armKeyBack();
  Basket_Enter();
  return true;
}

// The vegetable basket leaves at 0.5 s and lands at 1.0 s, when the hint starts; the fruit basket
// sets off then and lands at 1.5 s.
void Kitchen_Fruit_Collect::Basket_Enter() {
  auto slideIn = [](Vec2 to) {
    return spawn(easeBackOut(moveTo(0.5f, to)), call([] { common::playOnce(kEntrySound); }));
  };
  if (vegBasket_)
    vegBasket_->runAction(
        common::delayed(0.5f, slideIn(kVegetableBasketAt), call([this] { show_hand_hint(); })));
  if (fruitBasket_) fruitBasket_->runAction(common::delayed(1.0f, slideIn(kFruitBasketAt)));
}

// The ghost of vegetable 1 (or, once it is in, fruit 1) drifting to its basket.
void Kitchen_Fruit_Collect::show_hand_hint() {
  if (!hand() || !hand()->handB()) return;
  // Relies on kItemRows listing the vegetables before the first fruit; if both tried items are
  // placed, no hint appears.
  for (int n : {1, kVegetables + 1}) {
    const Item& row = kItemRows[size_t(n - 1)];
    if (!item(n) || itemDrag_[size_t(n - 1)].state == common::DragGroup::Placed) continue;
    hand()->handB()->setTexture(common::numbered(pictureFormat(row.kind), row.picture));
    hand()->OneWayMove_Blink(row.start, row.kind == Vegetable ? kVegetableHint : kFruitHint, 0, 0,
                             1, -1);
    return;
  }
}

void Kitchen_Fruit_Collect::show_arrow_hint(size_t k) {
  if (!hand()) return;
  const bool vegetable = kItemRows[k].kind == Vegetable;
  hand()->Arrow1Indi(vegetable ? kVegetableArrow : kFruitArrow, 0, 1, -1);
}

// ---- the items ----

// Only items still on the table are taken: a placed one lies in its basket for good. A pick
// stops the item's own return flight, so the flight cannot carry it off under the finger.
void Kitchen_Fruit_Collect::pickItem(Vec2 point) {
  if (runs(pickGuard_)) return;
  const int k = itemDrag_.pickFirstAt(point);
  if (k < 0) return;
  engine::Node* it = itemDrag_[size_t(k)].node;
  common::playOnce(kTapSound);
  it->stopAllActions();
  it->setLocalZOrder(kHeldZ);
  if (hand()) hand()->HideHand();
  finger_ = ItemHeld;
  show_arrow_hint(size_t(k));
  if (pickGuard_) pickGuard_->runAction(delay(kPickGuardSeconds));
}

void Kitchen_Fruit_Collect::carryItem(Vec2 point) {
  itemDrag_.followUntil(point + Vec2(0, kHeldAbove), [this](size_t k) { return overItsZone(k); },
                        [this](size_t k) { Basket_Item_Action(k); });
}

// Tests just the zone of the item's own kind, so over the wrong basket it simply stays in hand.
bool Kitchen_Fruit_Collect::overItsZone(size_t k) const {
  const ItemState kind = kItemRows[k].kind;
  engine::log("Basket_Item[%d]=Tag %d", int(k) + 1, int(kind));
  const engine::Rect& zone = kind == Vegetable ? kVegetableZone : kFruitZone;
  return items_[k]->getBoundingBox().intersectsRect(zone);
}

void Kitchen_Fruit_Collect::Basket_Item_Action(size_t k) {
  const bool vegetable = kItemRows[k].kind == Vegetable;
  engine::Node* target = vegetable ? vegBasket_ : fruitBasket_;
  if (target) target->runAction(common::squash());
  int& count = vegetable ? vegetables_ : fruits_;
  ++count;
  if (hand()) hand()->Particle(vegetable ? kVegetableSparkle : kFruitSparkle, 1.0f, false);
  const int all = vegetable ? kVegetables : kFruits;
  // Equality and not >=, so the coins come once, with the last item of that kind.
  if (count == all && overlays_.coin)
    overlays_.coin->Coin_Add(vegetable ? kVegetableBasketAt : kFruitBasketAt);
  Goes_To_Basket(k);
}

void Kitchen_Fruit_Collect::Goes_To_Basket(size_t k) {
  engine::Sprite* it = items_[k];
  const Item& row = kItemRows[k];
  engine::Node* target = basket(row.kind);
  if (hand()) hand()->HideArrow1();
  // Outlasts the 0.7 s flight (0.2 up, 0.5 over), so no other item can be picked before this one
  // has landed.
  if (pickGuard_) pickGuard_->runAction(delay(kDropGuardSeconds));
  common::playOnce("HS_Put_Sound.mp3");
  if (target) {
    // Taking the item off the room drops the parent's hold on it; the extra retain keeps it alive
    // until the basket owns it.
    it->retain();
    it->removeFromParentAndCleanup(false);
    target->addChild(it, kItems - int(k) - 1);
    it->release();
  }
  // Now measured from the basket, the item's new parent, as is row.drop.
  it->setPosition({108.0f, 135.0f});
  it->setTag(Placed);
  it->runAction(sequence(moveBy(0.2f, {0, 40}),
                         spawn(moveTo(0.5f, row.drop), rotateTo(0.5f, 720.0f),
                               call([] { common::playOnce("HS_Dustbin_Catch.mp3"); })),
                         call([this] {
                           // placed_ has been raised by the time this runs, so it is 1 after the
                           // first drop and the hint shows again; after the second it is 2 and the
                           // hint stays away.
                           if (placed_ <= 1) show_hand_hint();
                         })));
  // Freed here so that the lift that follows does not reach letGoItem, which would stop the drop
  // guard.
  finger_ = FingerFree;
  ++placed_;
  if (vegetables_ >= kVegetables && fruits_ >= kFruits) completeCollection();
}

void Kitchen_Fruit_Collect::completeCollection() {
  vegetables_ = 0;
  fruits_ = 0;
  engine::log("Collection Complete");
  if (background_)
    background_->runAction(common::delayed(1.0f, call([] { common::playOnce("cheer.mp3"); })));
  if (hand()) hand()->Particle(kCentre, 1.0f, true);
  after("change_scene", kPopAfter, [this] { change_scene(0); });
}

void Kitchen_Fruit_Collect::letGoItem(Vec2) {
  itemDrag_.releaseHeld([this](size_t k) {
    engine::Node* it = itemDrag_[k].node;
    // The item keeps layer 50 for the 0.2 s flight and goes to 1 on landing. A pick in that time
    // cancels both, and pickItem sets 50 again.
    it->runAction(sequence(moveTo(kReturnSeconds, itemDrag_[k].home),
                           call([it] { it->setLocalZOrder(1); })));
  });
  finger_ = FingerFree;
  if (hand()) hand()->HideArrow1();
  // Clears what is left of the 0.1 s pick guard, so the next pick need not wait.
  if (pickGuard_) pickGuard_->stopAllActions();
}
