/*
 * Gives the rooms their common scene work: touch forwarding, the hand and coin overlays, the
 * purchase story, shop picking and price tags, and the pop-up that leads back to the level screen.
 * beginScene sets the shared globals before it builds the overlays and places the icon ad. The
 * purchase flow also runs on globals: openPurchaseStory raises flags and paymentArrived uses up
 * the one that reports a payment. NoCoinPopUp is built once out of view and then brought in by
 * open.
 */
#include "wisperlane/WisperlaneRoom.h"

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/Velmora.h"
#include "common/Nodes.h"
#include "common/ShellLinks.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/coin_panal.h"

using namespace engine::actions;

namespace wisperlane {

namespace {
engine::Vec2 layerPoint(const engine::Node* layer, const engine::Touch* touch) {
  // The view location goes to GL coordinates and then into the layer's own space, so handlers can
  // compare it with the positions of the layer's children.
  return layer->convertToNodeSpace(
      engine::Director::instance().convertToGL(touch->getLocationInView()));
}
}  // namespace

void listenTouches(engine::Layer* layer, bool swallow, TouchHandler began, TouchHandler moved,
                   TouchHandler ended, TouchHandler cancelled) {
  auto* touches = engine::TouchListener::create();
  touches->setSwallowTouches(swallow);
  touches->onTouchBegan = [layer, began](engine::Touch* t, engine::Event*) {
    if (began) began(layerPoint(layer, t));
    // Claims the touch even when `began` is empty, since the moved and ended calls follow only for
    // a claimed touch.
    return true;
  };
  touches->onTouchMoved = [layer, moved](engine::Touch* t, engine::Event*) {
    if (moved) moved(layerPoint(layer, t));
  };
  touches->onTouchEnded = [layer, ended](engine::Touch* t, engine::Event*) {
    if (ended) ended(layerPoint(layer, t));
  };
  if (cancelled)
    touches->onTouchCancelled = [layer, cancelled](engine::Touch* t, engine::Event*) {
      cancelled(layerPoint(layer, t));
    };
  engine::Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches,
                                                                                          layer);
}

Overlays beginScene(engine::Layer* layer, const SceneRow& row, Hand_Indication*& handGlobal,
                    coin_panal*& coinGlobal) {
  Velmora::removeVelmoraRewardListener();
  // A negative value in the row means "leave the global as it is"; 0 is a real value and is
  // written.
  if (row.coinsToGive >= 0) How_Many_Coin_Give = row.coinsToGive;
  if (row.iconAdType >= 0) icon_ad_pos_type = row.iconAdType;
  if (row.startLog && *row.startLog) engine::log("%s", row.startLog);
  if (row.opensStory) MoneyStoryVar = 0;
  Overlays overlays;
  overlays.hand = engine::createAutoreleased<Hand_Indication>();
  if (overlays.hand) layer->addChild(overlays.hand, row.handZ);
  overlays.coin = engine::createAutoreleased<coin_panal>();
  if (overlays.coin) layer->addChild(overlays.coin, row.coinZ);
  // Both globals are written before Story_Call, and they become null when an overlay could not be
  // made, so they do not keep pointing at the previous scene's overlays.
  handGlobal = overlays.hand;
  coinGlobal = overlays.coin;
  if (row.opensStory && overlays.coin) overlays.coin->Story_Call();
  placeIconAd(layer, row);
  return overlays;
}

void placeIconAd(engine::Layer* layer, const SceneRow& row) {
  common::IconAdCorner corner;
  corner.frame = "Frame.png";
  corner.frameAt = row.iconFrameAt;
  corner.z = 1000;
  corner.adAt = row.iconAdAt;
  corner.pulseTo = 1.1f;
  common::placeIconAdCorner(layer, corner);
}

void finishScene(engine::Layer* layer) { viewScale(layer); }

void openPurchaseStory(coin_panal* coin, bool itemShop) {
  MoneyStoryVar = 1;
  is_purchse_screen_open = true;
  if (itemShop)
    is_shoping_screen_open = true;
  else
    money_cut = true;
  if (coin) coin->Story_Call();
}

bool paymentArrived() {
  // Reading uses the flag up: the first call after a payment gives true, and further calls give
  // false until it is set again.
  if (!is_payment_done) return false;
  is_payment_done = false;
  return true;
}

void slideNextIn(engine::Sprite* next, engine::Vec2 to, float wait) {
  if (!next) return;
  // The pulse swings between this scale and 1.1 times it, so a button drawn at 0.8 pulses up to
  // 0.88. The repeat count is the largest 32-bit unsigned value; at 0.4 s a round it is endless in
  // practice.
  const float s = next->getScale();
  next->runAction(sequence(
      delay(wait),
      spawn(easeBackOut(moveTo(0.5f, to)), call([] { common::playOnce("Entry_SFX.mp3"); })),
      repeat(sequence(scaleTo(0.2f, s * 1.1f), scaleTo(0.2f, s)), 4294967295u)));
}

int pickForShop(common::DragGroup& things, engine::Node* guard, engine::Vec2 at, int heldZ) {
  // The guard node serves as a lock: the 0.2 s delay started below counts as a running action, so
  // a second pick within that time is refused. Any other action on the guard blocks picking too.
  if (things.held() >= 0 || !guard || guard->getNumberOfRunningActions() > 0) return -1;
  const int k = things.pickFirstAt(at);
  if (k < 0) return -1;
  guard->runAction(delay(0.2f));
  common::playOnce("tapbutton.mp3");
  engine::Node* thing = things[size_t(k)].node;
  thing->stopAllActions();
  thing->setPosition(at);
  thing->setLocalZOrder(heldZ);
  return k;
}

bool tapShopNext(engine::Sprite* next, int& state, engine::Vec2 at, engine::ActionPtr after) {
  if (!next || state != NextWaits || !common::hits(next, at)) return false;
  common::playOnce("tapbutton.mp3");
  // Ends the endless pulse from slideNextIn, which can stop at any size, hence the scale reset.
  // The state has left NextWaits by the end of the tap, so a second tap is refused.
  next->stopAllActions();
  next->setScale(1.0f);
  next->setTag(state = NextTapped);
  engine::ActionPtr rock = sequence(rotateBy(0.2f, 5.0f), rotateBy(0.2f, -5.0f));
  next->runAction(after ? sequence(rock, after) : rock);
  return true;
}

void addPriceTag(engine::Sprite* item, int price, bool shown) {
  if (!item) return;
  engine::Sprite* tag =
      common::addSprite(item, "SS_Price_Tag.png", {item->getContentSize().width * 0.5f, 0.0f});
  if (!tag) return;
  tag->setVisible(shown);
  engine::Label* label = engine::Label::createWithTTF("100", "arial.ttf", 30);
  if (!label) return;
  label->setColor(engine::Color3B{0, 0, 0});
  label->setRotation(40.0f);
  label->setPosition({tag->getContentSize().width * 0.5f, tag->getContentSize().height * 0.5f});
  label->setString(std::to_string(price));
  // The label has its own visible flag besides the tag's, so a price built hidden needs both
  // turned on to be seen.
  label->setVisible(shown);
  tag->addChild(label);
}

namespace {
engine::Button* addPopUpButton(engine::Node* parent, const char* image, engine::Vec2 at) {
  engine::Button* b = engine::Button::create(image);
  if (!b) return nullptr;
  b->setPressedActionEnabled(false);
  b->setPosition(at);
  parent->addChild(b);
  return b;
}
}  // namespace

void NoCoinPopUp::build(engine::Node* parent) {
  layer = engine::Node::create();
  if (!layer) return;
  // Waits out of view at scale 0 until open moves it to the origin and scales it up.
  layer->setPosition({2000.0f, 2000.0f});
  layer->setScale(0.0f);
  parent->addChild(layer, 999);
  addPopUpButton(layer, "black_bg.png", {512.0f, 384.0f});
  addPopUpButton(layer, "NC_popup.png", {512.0f, 384.0f});
  engine::Button* button = addPopUpButton(layer, "Level_Screen_Button.png", {512.0f, 290.0f});
  if (!button) return;
  button->setTag(kHomeWaits);
  // The listener captures `this`, so the pop-up object must outlive the button. It acts on touch
  // down, and homeState lets only the first press leave the room.
  button->addTouchEventListener([this, button](engine::Ref*, engine::Button::TouchEventType type) {
    if (type != engine::Button::TouchEventType::BEGAN || homeState != kHomeWaits) return;
    button->setTag(homeState = kHomePressed);
    common::playOnce("tapbutton.mp3");
    leaveToLevelScreen();
  });
  home = button;
}

void NoCoinPopUp::open(bool soundWithScaling) {
  if (!layer) return;
  layer->setPosition({0.0f, 0.0f});
  engine::ActionPtr sound = call([] { common::playOnce("Entry_SFX.mp3"); });
  // With the flag the sound starts together with the 0.3 s growth; without it the sound waits
  // until the growth is done.
  if (soundWithScaling)
    layer->runAction(spawn(scaleTo(0.3f, 1.0f), sound));
  else
    layer->runAction(sequence(scaleTo(0.3f, 1.0f), sound));
}

void leaveToLevelScreen() {
  const common::ShellScreens& shell = common::shellScreens();
  // The shell may have no level screen function, or the function may return null; either way the
  // current scene stays and only a log line is written.
  engine::Scene* level = shell.wisperlaneLevelScreen ? shell.wisperlaneLevelScreen() : nullptr;
  if (!level) {
    engine::log("Wisperlane level screen could not be built");
    return;
  }
  engine::Director::instance().replaceSceneStack(level, engine::Transition::fade(0.5f));
}

}  // namespace wisperlane
