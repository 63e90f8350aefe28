/*
 * Lets the child drag the asked-for products, one after another, from a shelf into a basket,
 * paying for each from the coins as it drops. wanted_ drives the visit: Popup_Open shows the
 * product in the bubble, Basket_Action accepts only that number, and Check_Coin pays, raises
 * wanted_ and calls Popup_Open again, until the wanted count is passed and Next slides in. items_,
 * places_, numbers_ and itemDrag_ are filled together in buildItems and share one index. Rooms 4
 * and 6 have a shelf; for other rooms it is empty.
 */
#include "wisperlane/Purchase_Screen.h"

#include "base/globals.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/Money_Give.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using namespace engine::actions;
using common::addSprite;
using common::hits;

namespace {
constexpr const char* kEntry = kEntrySound;
constexpr engine::Rect kBasketBox{356.0f, 155.0f, 180.0f, 31.0f};
constexpr Vec2 kBasketHome{470.55f, 119.81f};

constexpr Vec2 kToyPlaces[] = {{131.26f, 644.1f}, {574.18f, 411.65f}, {393.02f, 406.53f},
                               {583.39f, 636.93f}, {338.0f, 630.78f}, {873.55f, 620.54f},
                               {759.17f, 409.6f},  {169.64f, 434.18f}, {949.54f, 422.91f}};
// One price for each place above: shelf walks both lists and toyName side by side, so all three
// need the same length, nine. The first three, 100, 50 and 150, also stand in Money_Give's row for
// room 4 and must be changed in both.
constexpr int kToyPrices[] = {100, 50, 150, 200, 50, 100, 100, 100, 50};

// Every copy of a wanted product carries its wanted number as its tag.
constexpr Purchase_Screen::ShopItem kBathShelf[] = {
    {"J_BATH_buy_5.png", {947.38f, 432.0f}, 100, 1},   {"J_BATH_buy_2.png", {416.45f, 415.2f}, 50, 2},
    {"J_BATH_buy_4.png", {697.69f, 656.4f}, 150, 3},   {"J_BATH_buy_1.png", {649.01f, 432.0f}, 200, 4},
    {"J_BATH_buy_3.png", {137.01f, 622.8f}, 50, 5},    {"J_BATH_buy_6.png", {455.21f, 637.2f}, 100, 6},
    {"J_BATH_buy_7.png", {898.7f, 660.0f}, 100, 7},    {"J_BATH_buy_4.png", {640.0f, 642.0f}, 150, 3},
    {"J_BATH_buy_4.png", {747.27f, 646.8f}, 150, 3},   {"J_BATH_buy_5.png", {886.08f, 435.6f}, 100, 1},
    {"J_BATH_buy_5.png", {820.28f, 433.2f}, 100, 1},   {"J_BATH_buy_5.png", {916.73f, 423.6f}, 100, 1},
    {"J_BATH_buy_2.png", {312.79f, 416.4f}, 50, 2},    {"J_BATH_buy_1.png", {576.0f, 430.8f}, 200, 14},
    {"J_BATH_buy_1.png", {615.66f, 421.2f}, 200, 15},  {"J_BATH_buy_2.png", {384.0f, 393.6f}, 50, 2},
    {"J_BATH_buy_3.png", {135.21f, 589.2f}, 50, 17},   {"J_BATH_buy_3.png", {141.52f, 664.8f}, 50, 18},
    {"J_BATH_buy_2.png", {282.14f, 391.2f}, 50, 2},    {"J_BATH_buy_6.png", {383.1f, 636.0f}, 100, 20},
    {"J_BATH_buy_6.png", {415.55f, 631.2f}, 100, 21},  {"J_BATH_buy_7.png", {956.39f, 638.4f}, 100, 22},
    {"J_BATH_buy_2.png", {351.55f, 367.2f}, 50, 2},    {"J_BATH_buy_7.png", {872.56f, 628.8f}, 100, 24},
};

// The toys' names are made from their numbers.
const char* toyName(int k) {
  // The shelf rows keep bare pointers to these names, so the strings are static and outlive the
  // lists built from them. k runs from 1 to 9.
  static const std::string names[] = {
      common::numbered("SS_Use_Toy_%d.png", 1), common::numbered("SS_Use_Toy_%d.png", 2),
      common::numbered("SS_Use_Toy_%d.png", 3), common::numbered("SS_Use_Toy_%d.png", 4),
      common::numbered("SS_Use_Toy_%d.png", 5), common::numbered("SS_Use_Toy_%d.png", 6),
      common::numbered("SS_Use_Toy_%d.png", 7), common::numbered("SS_Use_Toy_%d.png", 8),
      common::numbered("SS_Use_Toy_%d.png", 9)};
  return names[k - 1].c_str();
}
}  // namespace

std::vector<Purchase_Screen::ShopItem> Purchase_Screen::shelf(int room) {
  std::vector<ShopItem> items;
  if (room == 4)
    for (int k = 1; k <= int(std::size(kToyPlaces)); ++k)
      items.push_back({toyName(k), kToyPlaces[k - 1], kToyPrices[k - 1], k});
  if (room == 6) items.assign(std::begin(kBathShelf), std::end(kBathShelf));
  return items;
}

engine::Scene* Purchase_Screen::createScene() { return common::makeScene<Purchase_Screen>(); }

bool Purchase_Screen::init() {
  if (!Layer::init()) return false;
  wisperlane::SceneRow frame;
  frame.iconAdType = 3;
  frame.opensStory = false;
  frame.coinZ = wisperlane::kShopCoinZ;
  wisperlane::beginScene(this, frame, Hand_Purchase_Screen, coin_Purchase_Screen);

  background_ = addSprite(this, "SS_Purchase_Bg.png", {512.0f, 384.0f}, 0);
  girl_ = engine::SkeletonNode::createWithJsonFile("girl.json", "girl.atlas", 1.0f);
  if (girl_) {
    girl_->setPosition({16.0f, 530.0f});
    girl_->setScale(0.5f);
    girl_->setTimeScale(0.4f);
    girl_->setAnimation(0, "happy_animation", false);
    girl_->addAnimation(0, "normal_animation", true);
    addChild(girl_, 3);
  }
  buildBasket();
  const std::vector<ShopItem> items = shelf(Which_Level_Wisperlane);
  if (!items.empty()) {
    Fix_Total_Item_Purchase = kWanted;
    Total_Item_Display = int(items.size());
    // Slot 0 stays unused. The first three rows of both shelves carry the tags 1 to 3, so
    // Final_Price[wanted_] in Check_Coin is the wanted product's price; the wanted products must
    // stay first in the list. buildItems reads these prices for its tags, so it comes after.
    for (size_t k = 0; k < items.size() && k + 1 < size_t(kFinalPriceSlots); ++k)
      Final_Price[k + 1] = items[k].price;
  }
  buildItems(items);
  bubble_ = addSprite(this, "SS_Ch_Popup.png", {330.0f, 478.0f}, 3, 0.0f);
  if (bubble_) {
    bubble_->setAnchorPoint({0.2f, 0.1f});
    const engine::Size box = bubble_->getContentSize();
    bubblePicture_ = addSprite(bubble_, "SS_Use_Toy_1.png",
                               {box.width * 0.5f, box.height * 0.5f + 20.0f}, 1, 0.7f);
  }
  next_ = addSprite(this, "Next_Button.png", {780.0f, -500.0f}, 100);
  noCoin_.build(this);
  wisperlane::listenTouches(this, false, [this](Vec2 at) { onTouchBegan(at); },
                            [this](Vec2 at) { onTouchMoved(at); },
                            [this](Vec2 at) { onTouchEnded(at); });
  wisperlane::finishScene(this);
  scheduleOnce(ENGINE_SEL(Purchase_Screen::EnabledKeyBack), wisperlane::kKeyBackAfter);
  // Must come before Popup_Open, which looks for this number among the items built above. The
  // basket is in place after 2.5 seconds and the bubble starts to grow at 3.
  wanted_ = 1;
  Enter_Trolly();
  Popup_Open(3.0f);
  return true;
}

void Purchase_Screen::buildBasket() {
  // The layers make a product seem to lie inside: the back is the parent, Check_Coin adds the
  // product at 1, and the front at 2 and the handle at 3 cover it.
  basket_ = addSprite(this, "SS_basket_back_use.png", {470.55f, -500.0f}, 0);
  if (!basket_) return;
  const engine::Size box = basket_->getContentSize();
  addSprite(basket_, "SS_basket_front_use.png", {box.width * 0.5f, box.height * 0.5f}, 2);
  addSprite(basket_, "SS_basket_shadow_use.png", {152.0f, 5.01f}, -1);
  addSprite(basket_, "SS_handle_basket_use.png", {156.6f, 174.99f}, 3);
}

void Purchase_Screen::buildItems(const std::vector<ShopItem>& shelf) {
  const bool pricesShown = Which_Level_Wisperlane != 4;
  for (size_t i = 0; i < shelf.size(); ++i) {
    const ShopItem& row = shelf[i];
    if (!pricesShown) engine::log("Image Name is %s", row.picture);
    engine::Sprite* item = addSprite(this, row.picture, row.place, 2, 0.0f);
    if (!item) continue;
    item->setTag(row.tag);
    items_.push_back(item);
    places_.push_back(row.place);
    numbers_.push_back(row.tag);
    itemDrag_.add(item, row.place);
    wisperlane::addPriceTag(item, Final_Price[i + 1], pricesShown);
    item->runAction(sequence(
        delay(float(i + 1) * 0.3f),
        spawn(easeBounceOut(scaleTo(0.2f, 1.0f)), call([] { common::playOnce("button_touch.mp3"); })),
        moveBy(0.5f, {0, 5}), moveBy(0.5f, {0, -5})));
  }
}

engine::Sprite* Purchase_Screen::item(int k) const {
  return k >= 1 && k <= int(items_.size()) ? items_[size_t(k - 1)] : nullptr;
}

// ---- the visit ----

void Purchase_Screen::Enter_Trolly() {
  if (!basket_) return;
  basket_->runAction(sequence(delay(2.0f), spawn(easeBackOut(moveTo(0.5f, kBasketHome)),
                                                 call([] { common::playOnce(kEntry); }))));
}

void Purchase_Screen::Popup_Open(float wait) {
  if (wanted_ > Fix_Total_Item_Purchase) {
    Enter_Shoping_Next_Btn(2.0f);
    return;
  }
  if (bubble_)
    bubble_->runAction(sequence(delay(wait), spawn(scaleTo(0.5f, 1.0f),
                                                   call([] { common::playOnce(kEntry); }))));
  // Stops at the first match: bath product 3 has three copies, and the hand starts from the one
  // listed first. Basket_Action compares numbers, not places, so either of the other copies is
  // accepted too.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (numbers_[i] != wanted_) continue;
    if (bubblePicture_) {
      bubblePicture_->setTexture(shelf(Which_Level_Wisperlane)[i].picture);
      bubbleWants_ = wanted_;
    }
    if (Hand_Purchase_Screen)
      Hand_Purchase_Screen->OneWayMove(places_[i], kBasketPoint, 0, wait + 0.5f, 1.0f, -1);
    break;
  }
}

bool Purchase_Screen::Basket_Action(size_t k) {
  engine::log("%d %d", numbers_[k], bubbleWants_);
  // The product's box has to touch the strip from 356 to 536 across and 155 to 186 up. The
  // background must be idle as well: Check_Coin keeps it busy for 1 second after each sale, so a
  // second product cannot drop in during that time.
  return items_[k]->getBoundingBox().intersectsRect(kBasketBox) &&
         background_->getNumberOfRunningActions() == 0 && numbers_[k] == bubbleWants_;
}

void Purchase_Screen::Check_Coin(size_t k) {
  engine::Sprite* held = items_[k];
  if (Hand_Purchase_Screen) Hand_Purchase_Screen->HideArrow1();
  // Read before wanted_ is raised further down, so the price checked here is the one charged.
  // Having exactly enough coins passes.
  const int price = wanted_ < kFinalPriceSlots ? Final_Price[wanted_] : 0;
  // Coins on their way count: a payment still flying out is spent already.
  if (coin_panal::spendable() < price) {
    itemDrag_[k].state = common::DragGroup::Waiting;  // back on its shelf
    dropBack(k);
    lock();
    No_Coin_Popup_Open();
    engine::log("No Coin");
    return;
  }
  background_->runAction(delay(1.0f));
  common::playOnce("HS_Put_Sound.mp3");
  // Leaving the layer gives up the layer's hold on the product; this extra one keeps it alive
  // until the basket has taken it.
  held->retain();
  held->removeFromParentAndCleanup(false);
  if (basket_) basket_->addChild(held, 1);
  held->release();
  // From here the position counts from the basket: up from 299 to 379, then down by 300 to 79,
  // while turning twice and shrinking to 0.6.
  held->setPosition({150.0f, 299.0f});
  held->setTag(kInBasketTag);
  const float sideways = float(engine::random(10, 20));
  held->runAction(sequence(moveBy(0.2f, {0, 80}),
                           spawn(moveBy(0.5f, {sideways, -300.0f}), rotateTo(0.5f, 720.0f),
                                 scaleTo(0.5f, 0.6f),
                                 call([] { common::playOnce("HS_Dustbin_Catch.mp3"); }))));
  engine::log("You Have Enough Coin");
  if (coin_Purchase_Screen) coin_Purchase_Screen->Coin_Reduce(kCoinsTo, price);
  ++No_Of_Item_Purchase_By_User;
  engine::log("No_Of_Item_Purchase_By_User %d", No_Of_Item_Purchase_By_User);
  ++wanted_;
  // Popup_Open changes the picture at once but waits 2 seconds before scaling, so setting the
  // bubble to zero right after it hides the swap and gives the next pop-up its starting size.
  // After the last product the bubble simply stays hidden.
  Popup_Open(2.0f);
  if (bubble_) bubble_->setScale(0.0f);
  if (Hand_Purchase_Screen) Hand_Purchase_Screen->Particle({469.0f, 133.0f}, 1.0f, false);
}

void Purchase_Screen::No_Coin_Popup_Open() { noCoin_.open(true); }

void Purchase_Screen::Enter_Shoping_Next_Btn(float wait) {
  wisperlane::slideNextIn(next_, kNextAt, wait);
}

// ---- touches ----

void Purchase_Screen::onTouchBegan(Vec2 at) {
  if (pickItem(at)) return;
  tapNext(at);
}

// Only items on the shelf are taken (not those in the basket); a pick stops the item's own
// actions, so its pop-up bob does not move it under the finger.
bool Purchase_Screen::pickItem(Vec2 at) {
  if (locked_) return false;
  const int k = wisperlane::pickForShop(itemDrag_, background_, at, 10);
  if (k < 0) return false;
  // The pick may have stopped the item's growth halfway, so the full size is set here.
  items_[size_t(k)]->setScale(1.0f);
  if (Hand_Purchase_Screen) {
    Hand_Purchase_Screen->HideHand();
    Hand_Purchase_Screen->Arrow1Indi(kBasketPoint, 0.0f, 1.0f, -1);
  }
  return true;
}

void Purchase_Screen::onTouchMoved(Vec2 at) {
  // The product rides 100 above the finger, and Check_Coin runs at the first move that
  // Basket_Action accepts, before the finger lifts.
  itemDrag_.followUntil(at + Vec2(0, 100), [this](size_t k) { return Basket_Action(k); },
                        [this](size_t k) { Check_Coin(k); });
}

void Purchase_Screen::onTouchEnded(Vec2) {
  itemDrag_.releaseHeld([this](size_t k) {
    dropBack(k);
    if (Hand_Purchase_Screen) Hand_Purchase_Screen->HideArrow1();
  });
}

void Purchase_Screen::dropBack(size_t k) {
  items_[k]->setPosition(places_[k]);
  items_[k]->setLocalZOrder(2);
}

// Stops further picks through locked_, which pickItem asks first. Check_Coin calls this once the
// unpaid product is back on the shelf.
void Purchase_Screen::lock() {
  locked_ = true;
  background_->setTag(kLockedTag);
}

// The counter takes the shop's place once Next has rocked.
void Purchase_Screen::tapNext(Vec2 at) {
  // The counter is created only when this call runs. It replaces the shop instead of being pushed
  // over it, because the counter ends with popScene, which then leads to the scene below and not
  // back into the shop.
  wisperlane::tapShopNext(next_, nextState_, at, call([] {
    engine::Director::instance().replaceScene(Money_Give::createScene());
  }));
}
