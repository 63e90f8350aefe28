// The laundry's washing half, where each thing lands: a cloth in the drum, the detergent in its
// box, a washed cloth in the basket, a cloth on the line.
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

// ---- the washing half's drops ----

// A cloth's opacity shows its state in its group (waiting, held, placed).
void L::markCloth(const common::DragGroup& clothes, size_t k) {
  // The table is indexed by the group's state, so its order must stay that of the states: waiting,
  // held, placed. A fourth state would read past its end.
  static constexpr uint8_t kOpacities[] = {kClothFree, kClothPicked, kClothPlaced};
  clothes[k].node->setOpacity(kOpacities[clothes[k].state]);
}

// A carried cloth arrives (its group placed it): the pop, the step, one more counted, the arrow
// hidden, and the cloth marked placed (and hidden, where its twin shows in its stead).
void L::clothArrives(int step, common::DragGroup& clothes, size_t k, bool hidden) {
  common::playOnce("bubble_pop 2.mp3");
  step_ = step;
  // The callers compare Done_Count with kClothes right after this returns, so the arriving cloth
  // has to be counted here, once per arrival.
  ++Done_Count;
  if (hand()) hand()->HideArrow1();
  markCloth(clothes, k);
  if (hidden) clothes[k].node->setVisible(false);
}

// The carried cloth is hidden and its twin appears in the drum; groups count from 0 and the sprite
// arrays from 1, hence k + 1. The step stays at ClothInDrum after the last cloth, while an earlier
// one puts it back to LoadingDrum once its turn is done.
void L::clothInDrum(size_t k) {
  clothArrives(ClothInDrum, basketClothes_, k, true);
  engine::Sprite* inDrum = Machine_Clothes[k + 1];
  inDrum->setVisible(true);
  // The count serves as the layer: the first cloth gets 1, the second 2, so later clothes lie over
  // earlier ones. It must be read before the reset below.
  inDrum->setLocalZOrder(Done_Count);
  if (Done_Count == kClothes) {
    Done_Count = 0;
    inDrum->runAction(
        sequence(rotateBy(0.3f, 360.0f), call([this] { sparkle(kDrumSparkle, 0.1f); }),
                 call([this] { award(Laundry_Basket->getPosition()); }), delay(0.3f), call([this] {
                   if (hand()) hand()->TapEffect(kOpenDoorTapHint, 0.1f, 1.0f, -1, kHandAngle);
                   Is_Busy = Idle;
                 })));
    return;
  }
  inDrum->runAction(sequence(rotateBy(0.3f, 360.0f), call([this] {
                               Is_Busy = Idle;
                               step_ = LoadingDrum;
                               sparkle(kDrumSparkle, 0.1f);
                             })));
}

// Two timelines run side by side and must stay in step. The packet pours for 2 s and takes 0.2 s
// to go home, so the box picture waits 2.2 s before it shows; the award follows at 2.5 s and
// touches are freed at 2.8 s.
void L::detergentIn() {
  Loop_Sound_Id = engine::AudioEngine::play2d("washing_powder.mp3", true);
  step_ = PowderBoxCloses;
  if (hand()) hand()->HideArrow1();
  restart(Powder_Particles);
  // Copied now because the award uses it 2.5 s later, when the member may already hold another
  // pick's home.
  const Vec2 home = Pick_Home;
  Detergent_Packet->setPosition(kPacketPours);
  Detergent_Packet->runAction(
      sequence(delay(2.0f), moveTo(0.2f, home), hide(), call([this] { stopLoopSound(); })));
  Change_Defaults[1]->runAction(
      sequence(delay(2.2f), show(), call([this] { sparkle(Powder_Box_Open->getPosition(), 0.1f); }),
               delay(0.3f), call([this, home] { award(home); }), delay(0.3f), call([this] {
                 Is_Busy = Idle;
                 if (hand())
                   hand()->TapEffect(Powder_Box_Open->getPosition(), 0.1f, 1.0f, -1, kHandAngle);
               })));
}

// Every arrival sets the step to Hanging, but only the last cloth leaves it there; the others
// return it to UnloadingDrum after their 0.3 s turn.
void L::clothInBasket(size_t k) {
  clothArrives(Hanging, basketClothes_, k, true);
  engine::Sprite* clean = Clean_Clothes[k + 1];
  clean->setVisible(true);
  if (Done_Count == kClothes) {
    Machine_Door_Open->setVisible(false);
    Machine_Door_Closed->setVisible(true);
    Done_Count = 0;
    clean->runAction(sequence(
        rotateBy(0.3f, 360.0f), call([this, clean] { sparkle(clean->getPosition(), 0.1f); }),
        call([this] { award(Laundry_Basket->getPosition()); }), delay(0.3f), call([this] {
          show_hand_hint(OntoLineHint);
          Is_Busy = Idle;
        })));
    return;
  }
  clean->runAction(sequence(rotateBy(0.3f, 360.0f), call([this, clean] {
                              Is_Busy = Idle;
                              step_ = UnloadingDrum;
                              sparkle(clean->getPosition(), 0.1f);
                            })));
}

// Passes false for hidden, so the carried node stays in view. The hung sprite snaps onto its
// hanger shadow before it turns.
void L::clothHung(size_t k) {
  clothArrives(Hung, cleanClothes_, k, false);
  engine::Sprite* hung = Hanging_Clothes[k + 1];
  hung->setPosition(Hanger_Shadows[k + 1]->getPosition());
  if (Done_Count < kClothes) {
    hung->runAction(sequence(rotateBy(0.3f, 360.0f), call([this, hung] {
                               Is_Busy = Idle;
                               step_ = Hanging;
                               sparkle(hung->getPosition(), 0.1f);
                             })));
    return;
  }
  Done_Count = 0;
  hung->runAction(
      sequence(rotateBy(0.3f, 360.0f), call([this, hung] { sparkle(hung->getPosition(), 0.1f); })));
  // The basket's back waits 0.4 + 1.0 = 1.4 s and its front is delayed by 1.4 s, so both halves
  // slide out together. Touches are freed at 1.9 s, when the slide is over.
  Laundry_Basket->runAction(
      sequence(delay(0.4f), call([this] { award(Laundry_Basket->getPosition()); }), delay(1.0f),
               call(entrySound), easeBackInOut(moveTo(kToolSlide, kBasketOut))));
  Laundry_Basket_Front->runAction(
      common::delayed(1.4f, easeBackInOut(moveTo(kToolSlide, kBasketOut)), call([this] {
                        Is_Busy = Idle;
                        Show_Change_Item_Hint(0);
                      })));
}
