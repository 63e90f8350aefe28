// The laundry's floor half, where each thing lands: a floor cloth in the small basket, the bottle
// in the bin, the gum on the cracked basket.
#include "wisperlane/LaundryRoomCleaning.h"

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/LaundryRoomPlaces.h"
#include "wisperlane/RoomParts.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

using L = LaundryRoomCleaning;
using namespace laundry;

// ---- the floor half's drops ----

// The fall into a basket or bin: a turn, a scale, and the catch sound as it starts.
static engine::ActionPtr dropInto(Vec2 at, float scale) {
  return spawn(moveTo(0.5f, at), rotateTo(0.5f, 720.0f), scaleTo(0.5f, scale),
               call([] { common::playOnce("HS_Dustbin_Catch.mp3"); }));
}

void L::floorClothIn(size_t i) {
  engine::Sprite* cloth = Floor_Clothes[i + 1];
  cloth->setPosition(kClothDropFrom);
  const int count = Done_Count + 1;
  endStage({.next = MopWaits,
            .writes = {{&Done_Count, count}},
            .out = {{{cloth},
                     sequence(moveTo(0.2f, kIntoBin),
                              call([cloth] { cloth->setLocalZOrder(kInBasketZ); }),
                              dropInto(Basket_Drop_Points[size_t(count)], 1.0f))}},
            .onceHome = {[this] { floorClothLanded(); }, 0.0f, nullptr},
            // its drop sound comes before the basket's sparkle
            .own =
                [this] {
                  common::playOnce("Puzzle_Put.mp3");
                  if (hand()) hand()->HideArrow1();
                  sparkle(kSmallBasketSparkle, 1.0f);
                },
            .in = {{{Small_Basket_Front, Small_Basket}, common::squash()}}});
}

void L::floorClothLanded() {
  if (Done_Count < kClothes) {
    Is_Busy = Idle;
    step_ = FloorClothWaits;
    show_hand_hint(Hint_Step);
    return;
  }
  Done_Count = 0;
  if (hand()) hand()->HideHand();
  handOver(Hint_Step, Hint_Step + 1, 2.0f, 1.0f);
}

void L::bottleIn() {
  endStage(
      {.next = BrushWaits,
       .out = {{{Liquid_Bottle},
                sequence(moveTo(0.2f, kIntoBin), call([this] { Liquid_Bottle->setLocalZOrder(2); }),
                         dropInto(kBottleInBin, 0.5f), hide(), scaleTo(0.0f, 0.0f))}},
       .onceHome = {[this] {
                      award(kAwardFrom);
                      handOver(Hint_Step, Hint_Step + 1, 2.0f, 1.0f);
                      sparkle(kDustbinPoint, 1.0f);
                    },
                    0.0f, nullptr},
       .own =
           [this] {
             common::playOnce("Puzzle_Put.mp3");
             if (hand()) hand()->HideArrow1();
           },
       .in = {{{Dustbin_Front, Dustbin_Back}, common::squash()}}});
}

// The glue runs along the crack for 3 s, the basket is mended, the pop-up closes and the washing
// machine is asked for; the lock stays until the machine's basket has come in.
void L::gumOnCrack() {
  Gum_Tool->setLocalZOrder(kHeldZ);
  Gum_Tool->setPosition(kGlueFrom);
  endStage({.next = Gluing,
            .writes = {{&MoneyStoryVar, 1}},
            .out = {{{Gum_Tool}, gumMendsBasket()}},
            .own =
                [this] {
                  Loop_Sound_Id = engine::AudioEngine::play2d("BB_Cream.mp3", true);
                  if (hand()) hand()->HideArrow1();
                },
            .in = {{{Gum_Fill}, progressTo(3.0f, 100.0f)}}});
}

engine::ActionPtr L::gumMendsBasket() {
  const Vec2 home = Pick_Home;
  return sequence(moveTo(3.0f, kGlueTo), call([this] {
                    stopLoopSound();
                    Change_Defaults[3]->setTexture("LCA_Change_Use_3_6.png");
                  }),
                  delay(0.3f), call([this] { sparkle(Popup_Crack->getPosition(), 0.1f); }),
                  moveTo(0.2f, home), call([this, home] { award(home); }), delay(1.0f),
                  call(entrySound), scaleTo(0.2f, 0.0f),
                  call([this] { Popup_Shade->runAction(fadeOut(1.0f)); }), call([this] {
                    common::playOnce("popup_close.mp3");
                    Basket_Popup->runAction(
                        spawn(easeBackInOut(moveTo(0.5f, {0.0f, 0.0f})), scaleTo(0.5f, 0.0f)));
                  }),
                  delay(1.0f), call([this] { wisperlane::openPurchaseStory(coin(), false); }),
                  delay(1.0f), call([this] { pollPayment(); }));
}
