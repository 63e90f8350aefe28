#include "rumplebee/Breakfast_View.h"

#include "rumplebee/RumplebeeNames.h"
#include "rumplebee/Boy_BedRoom_View_last.h"
#include "rumplebee/RumplebeeFrames.h"

namespace {

constexpr const char* kPreloads[] = {
    "Milk.mp3", "tools_comes.mp3", "button_sound.mp3",
    "tools_picked.mp3", "particle.mp3", "drink.mp3",
};

constexpr Vec2 kOff{Breakfast_View::kOffScreen, 0.0f};
constexpr Vec2 kMilkOverCup{600.0f, 337.0f};
constexpr Vec2 kCupAtMouth{549.0f, 241.0f};
constexpr Vec2 kSpoonAtMouth{474.0f, 306.0f};
constexpr Vec2 kLoadedSpoonRests{515.0f, 145.0f};
constexpr Vec2 kMilkHintFrom{790.0f, 170.0f};
constexpr Vec2 kMilkHintTo{560.0f, 190.0f};
constexpr Vec2 kCupHintFrom{620.0f, 150.0f};
constexpr Vec2 kSpoonHintFrom{375.0f, 148.0f};
constexpr int kFrontZ = 14;
constexpr int kCarriedZ = 3;

using B = Breakfast_View;

// How each state of the milk, the cup and the spoon shows.
constexpr uint8_t kMilkMarks[] = {B::Waiting, B::Held, B::Done};
constexpr uint8_t kCupMarks[] = {B::Waiting, B::Waiting, B::Held, B::Done};
constexpr uint8_t kSpoonMarks[] = {B::Waiting, B::Waiting,   B::Held,
                                   B::Done,    B::JustEaten, B::Waiting};

// A thing picked with "tools_picked.mp3", carried over the others and flown home in 0.1 s.
constexpr common::ToolRow heldRow(int waits, Vec2 home) {
  return {.waits = waits, .home = home, .backSeconds = 0.1f, .pickSound = "tools_picked.mp3",
          .backSound = nullptr, .carriedZ = kCarriedZ};
}

}  // namespace

// Rows over each thing's state: a spoon loaded on one move is carried on by the next row.
const B::TouchRow B::kTouchRows[] = {
    on(kAnyStep, Began, &B::touchTopBar),
    toolPick(&B::milk_tool_, &B::milk_state),
    toolPick(&B::cup_tool_, &B::cup_state),
    toolPick(&B::spoon_tool_, &B::spoon_state),
    toolCarry(&B::milk_tool_, &B::milk_state),
    toolCarry(&B::cup_tool_, &B::cup_state),
    on(&B::spoon_state, SpoonHeld, Moved, &B::tiltEmptySpoon),
    toolCarry(&B::spoon_tool_, &B::spoon_state),
    toolCarry(&B::loaded_spoon_, &B::spoon_state),
    toolRelease(&B::milk_tool_, &B::milk_state),
    toolRelease(&B::cup_tool_, &B::cup_state),
    toolRelease(&B::spoon_tool_, &B::spoon_state),
    toolRelease(&B::loaded_spoon_, &B::spoon_state),
};

engine::Scene* Breakfast_View::createScene() {
  return common::makeActivityScene<Breakfast_View>();
}

bool Breakfast_View::init() {
  if (!Layer::init()) return false;
  beginStory(kPreloads, rumplebee::frames::breakfast());
  touchRows_ = kTouchRows;
  touch_lock = true;
  feeding_count = 0;

  buildKitchen();
  slideInCup();
  scheduleOnce(ENGINE_SEL(RumplebeeStory::get_touch), 1.5f);
  buildTopBar();
  buildHintHand(kMilkHintFrom, 180.0f);
  runHandPath({kMilkHintTo, kMilkHintFrom}, 1.7f);
  mouth_hit = common::addSprite(this, "CloseNormal.png", kMouthHitAt, kFrontZ, {0.5f, 0.5f}, false);
  dish_hit = common::addSprite(this, "CloseNormal.png", kDishHitAt, kFrontZ, {0.5f, 0.5f}, false);
  dish_hit->setScale(0.7f);
  bindTools();
  endStory();
  return true;
}

void Breakfast_View::buildKitchen() {
  background = common::addSprite(this, "kitchen_bgRB.png", kCentre);
  mom = addCharacter(kMom, {240.0f, -150.0f}, 1.0f, kMomTimeScale);
  mom->setAnimation(0, "normal", true);
  boy = addCharacter(kBoy, {535.0f, 10.0f}, 1.0f, kBoyTimeScale);
  boy->setAnimation(0, "boy_standing_normal", true);
  table = common::addSprite(this, "tableRB.png", kCentre);
  cup_back = common::addSprite(this, "cup_back.png", kCupAt + kOff, 1);
  milk = common::addSprite(this, "milk.png", kMilkAt + kOff, 1);
  cup_front = common::addSprite(this, "cup_up.png", kCupAt + kOff, 2);
  pasta_dish = common::addSprite(this, "pasta_dish.png", kDishAt + kOff, 1);
  pasta = common::addSprite(this, "pasta.png", kDishAt + kOff, 1);
  spoon = common::addSprite(this, "spoon_on_table.png", kSpoonAt + kOff, 1);
}

void Breakfast_View::slideInCup() {
  for (Sprite* s : {cup_back, cup_front, milk})
    s->runAction(delayed(0.5f, easeBackOut(moveTo(1.0f, s->getPosition() - kOff))));
}

void Breakfast_View::sparkle(const char* plist, bool praise) {
  stepSparkle(plist, kCentre, 0.2f, praise);
}

// The cup waits from the pour on, the spoon from the drink on, nothing while the touches are
// locked; the cup is carried with its back, the spoon loaded at the dish. A pick hides the hint.
// Once loaded, the spoon is held again: it follows every move, wherever the touch began, and let
// go it rests beside the dish, still loaded (its state kept).
void Breakfast_View::bindTools() {
  milk_tool_.bind(heldRow(MilkWaits, kMilkAt), milk);
  milk_tool_.arrivesAt({cup_front}, [this](int) { pourMilk(); });
  milk_tool_.onRelease([this] { showStates(); });
  cup_tool_.bind(heldRow(CupWaits, kCupAt), cup_front, nullptr, cup_back);
  cup_tool_.arrivesAt({mouth_hit}, [this](int) { drinkMilk(); });
  cup_tool_.onRelease([this] {
    showStates();
    cup_back->runAction(moveTo(0.1f, kCupAt));
  });
  spoon_tool_.bind(heldRow(SpoonWaits, kSpoonAt), spoon);
  spoon_tool_.arrivesAt({dish_hit}, [this](int) { loadSpoon(); });
  spoon_tool_.onRelease([this] {
    showStates();
    spoon->setTexture("spoon_on_table.png");
  });
  common::ToolRow loaded = heldRow(SpoonHeld, kLoadedSpoonRests);
  loaded.backBy = 0;
  loaded_spoon_.bind(loaded, spoon);
  loaded_spoon_.arrivesAt({mouth_hit}, [this](int) { eatSpoonful(); });
  loaded_spoon_.onRelease([this] { spoon->setTexture("spoon1.png"); });
  for (common::HeldTool* tool : {&milk_tool_, &cup_tool_, &spoon_tool_}) {
    tool->pickIf([this] { return !touch_lock; });
    tool->onPick([this] {
      showStates();
      stopHand();
    });
  }
}

// Each thing's opacity, written from its state: the one place either shows.
void Breakfast_View::showStates() {
  milk->setOpacity(kMilkMarks[milk_state]);
  cup_front->setOpacity(kCupMarks[cup_state]);
  spoon->setOpacity(kSpoonMarks[spoon_state]);
}

// The pour, from the drop: over the cup at once, the pour frames from 0.5 s, the sparkle at 4 s,
// the milk away from 4.2 s, the lock off at 5 s.
void Breakfast_View::pourMilk() {
  touch_lock = true;
  milk_state = MilkPoured;
  cup_state = CupWaits;
  showStates();
  endStage({.out = {{{milk}, moveTo(0.2f, kMilkOverCup)}},
            .own =
                [this] {
                  milk->setLocalZOrder(1);
                  runHandPath({{580.0f, 200.0f}, {580.0f, 300.0f}}, 5.1f, kCupHintFrom);
                  runAction(pourTimeline());
                },
            .later = {touchesFreeAfter(5.0f)}});
}

engine::ActionPtr Breakfast_View::pourTimeline() {
  return sequence(
      delay(0.2f),
      call([this] { milk->runAction(repeatForever(sequence(scaleTo(0.5f, 1.05f), scaleTo(0.5f, 1.0f)))); }),
      delay(0.3f),
      call([this] {
        engine::AudioEngine::play2d("Milk.mp3", true);
        milk->runAction(animate(common::frameAnimation(
            {"milk_animation_1.png", "milk_animation_2.png", "milk_animation_3.png",
             "milk_animation_4.png", "milk_animation_4.png", "milk_animation_4.png",
             "milk_animation_4.png", "milk_animation_4.png", "milk_animation_4.png",
             "milk_animation_4.png", "milk_animation_3.png", "milk_animation_2.png",
             "milk_animation_1.png", "milk.png"},
            0.25f)));
      }),
      delay(3.4f), call([] { engine::AudioEngine::stopAll(); }),
      delay(0.1f), call([this] { sparkle("hair_pa.plist", true); }),
      delay(0.2f),
      call([this] {
        milk->stopAllActions();
        milk->runAction(moveTo(0.5f, kMilkAt));
      }),
      delay(0.6f), call([this] { milk->runAction(easeBackIn(moveTo(0.5f, kMilkAt + kOff))); }));
}

// The drink, from the drop: the boy drinks from 0.2 s to 4.2 s, the cup goes at 4.6 s, the dish,
// pasta and spoon come at 6.5 s, the lock is off at 7.5 s.
void Breakfast_View::drinkMilk() {
  touch_lock = true;
  cup_state = CupDrunk;
  spoon_state = SpoonWaits;
  showStates();
  endStage({.out = {{{cup_back, cup_front}, moveTo(0.2f, kCupAtMouth)}},
            .own =
                [this] {
                  boy->runAction(drinkTimeline());
                  runAction(cupAwayTimeline());
                  runHandPath(
                      {{586.0f, 144.0f}, {578.0f, 315.0f}, {586.0f, 144.0f}, kSpoonHintFrom}, 7.5f,
                      kSpoonHintFrom);
                },
            .later = {touchesFreeAfter(7.5f)}});
}

// The boy drinks from 0.2 s to 4.2 s.
engine::ActionPtr Breakfast_View::drinkTimeline() {
  return delayed(0.2f, call([this] {
                            engine::AudioEngine::play2d("drink.mp3", true);
                            setCharacter(boy, "drinking_milk", true);
                          }),
                          delay(4.0f), call([this] {
                            engine::AudioEngine::stopAll();
                            setCharacter(boy, "boy_standing_normal", true);
                          }));
}

// The cup goes at 4.6 s, the dish, pasta and spoon come at 6.5 s.
engine::ActionPtr Breakfast_View::cupAwayTimeline() {
  return delayed(4.6f, call([this] {
                       for (Sprite* s : {cup_back, cup_front})
                         s->runAction(sequence(moveTo(0.5f, kCupAt), delay(0.6f),
                                               easeBackIn(moveTo(0.5f, kCupAt + kOff))));
                       sparkle("day.plist", true);
                     }),
                     delay(1.9f), call([this] {
                       for (Sprite* s : {pasta_dish, pasta, spoon})
                         s->runAction(easeBackOut(moveBy(1.0f, Vec2(-kOffScreen, 0.0f))));
                     }));
}

void Breakfast_View::tiltEmptySpoon(Vec2) { spoon->setTexture("spoon2.png"); }

void Breakfast_View::loadSpoon() {
  spoon_state = SpoonLoaded;
  showStates();
  pasta->setScale(pasta_left -= 0.1f);
  spoon->setTexture("spoon1.png");
}

// A spoonful eaten; after the last the sparkle, then bedtime.
void Breakfast_View::eatSpoonful() {
  ++feeding_count;
  touch_lock = true;
  spoon_state = SpoonAtMouth;
  showStates();
  common::StageEnd end{.own = [this] { feed(); }};
  if (feeding_count < kSpoonfuls) {
    end.later = {touchesFreeAfter(2.2f)};
  } else {
    end.in = {{{this}, call([this] { sparkle("hair_pa.plist", false); }), 0.7f}};
    end.later = {{ENGINE_SEL(Breakfast_View::change_story), 2.1f}};
  }
  endStage(end);
}

// The spoon at the mouth, then back on the table from 0.6 s.
void Breakfast_View::feed() {
  spoon->setPosition(kSpoonAtMouth);
  setCharacter(boy, "eating_pasta", true);
  rendomsound();
  runAction(delayed(0.5f, call([this] {
                       spoon->setTexture("spoon_on_table.png");
                       setCharacter(boy, "boy_standing_normal", true);
                       spoon_state = feeding_count < kSpoonfuls ? SpoonWaits : SpoonDone;
                       showStates();
                     }),
                     delay(0.1f),
                     call([this] { spoon->runAction(easeBackOut(moveTo(1.0f, kSpoonAt))); })));
}

void Breakfast_View::change_story(float) {
  engine::Director::instance().replaceScene(Boy_BedRoom_View_last::createScene(),
                                            engine::Transition::none());
}
