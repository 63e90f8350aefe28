// The dinner served and eaten: the soup poured, the pizza sliced, the juice poured, then the boy
// and his father fed in turns, each turn's wish shown in a bubble.
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"
#include "tollivan/dinner_time.h"

using namespace dinner;

void dinner_time::tapServing(Vec2 p) {
  FamilyNodes& food = families_[Food];
  Sprite* pot = food.places[1];
  Sprite* pizza = food.places[2];
  auto takeSlice = [&](int slice, const char* left, int next) {
    hideHint();
    playOnce("button_touch.mp3");
    pizza_pieces[slice]->setVisible(true);
    pizza_drag->setVisible(true);
    pizza_drag->setPosition(pizza->getPosition());
    pizza->setTexture(left);
    lockTouches();
    food.state = next;
  };
  switch (food.state) {
    case PotWaits:
      if (!hits(pot, p)) return;
      hideHint();
      playOnce("button_touch.mp3");
      lockTouches();
      food.state = PotHeld;
      return;
    case PizzaWaits:
      if (hits(pizza, p)) takeSlice(1, "dinner_pizza_piece_2.png", FirstSliceHeld);
      return;
    case SecondPizzaWaits:
      if (hits(pizza, p)) takeSlice(2, "dinner_pizza_piece_3.png", SecondSliceHeld);
      return;
    default:
      return;
  }
}

void dinner_time::tapJuiceJug(Vec2 p) {
  Sprite* jug = families_[Jugs].places[2];
  if (!hits(jug, p)) return;
  hideHint();
  playOnce("button_touch.mp3");
  jug->setVisible(false);
  jug_pour->setVisible(true);
  juice_state = JugHeld;  // this tap leaves the touch lock as it is
}

Sprite* dinner_time::feedingThing(int turn) const {
  switch (turn / 2) {
    case 0: return spoons[turn % 2 + 1];
    case 1: return pizza_pieces[turn % 2 + 1];
    default: return families_[Glasses].thumbs[turn % 2 + 1];
  }
}

void dinner_time::tapFeedingThing(Vec2 p) {
  if (feed_state > DadDrinkWaits || feed_state % 2 != 0) return;
  const int turn = feed_state / 2;
  Sprite* thing = feedingThing(turn);
  if (!hits(thing, p)) return;
  hideHint();
  playOnce("button_touch.mp3");
  if (turn < 2) thing->setTexture("dinner_spoon_soup.png");
  lockTouches();
  ++feed_state;
  if (turn == 0) endThisTouch();
}

void dinner_time::pourSoup(Vec2 p) {
  if (families_[Food].state != PotHeld) return;
  Sprite* pot = families_[Food].places[1];
  pot->setPosition(p);
  for (int bowl = 0; bowl < 2; ++bowl)
    if (soups[bowl + 1]->getScale() == 0.0f &&
        (hits(pot, kBowlPoints[bowl][0]) || hits(pot, kBowlPoints[bowl][1])))
      pourSoupInto(bowl);
  if (soup_count != 2) return;
  hideHint();
  swayHint(kPizzaSway[0], kPizzaSway[1], 3.5f);
  soup_count = 3;
  writeLater(&families_[Food].state, PizzaWaits, 3.5f);  // after the pour's own reset to 3
  touchManageAfter(4.0f);
}

void dinner_time::pourSoupInto(int bowl) {
  Sprite* pot = families_[Food].places[1];
  ++soup_count;
  pot->setPosition(kPotAtBowl[bowl]);
  pot->runAction(sequence(delay(0.2f), animate(potPour()), moveTo(0.5f, kPotHome)));
  soups[bowl + 1]->runAction(delayed(1.0f, scaleTo(1.0f, 1.0f)));
  runAction(pourSound());
  appreciateAfter(3.0f);
  writeLater(&families_[Food].state, PotWaits, 3.5f);
  touchManageAfter(3.6f);
  families_[Food].state = Pouring;
}

void dinner_time::carrySlice(Vec2 p) {
  int& state = families_[Food].state;
  if (state != FirstSliceHeld && state != SecondSliceHeld) return;
  const int plate = state == FirstSliceHeld ? 0 : 1;
  pizza_drag->setPosition(p);
  if (!hits(pizza_drag, kSlicePoints[plate][0]) && !hits(pizza_drag, kSlicePoints[plate][1]))
    return;
  hideHint();
  if (plate == 0) {
    swayHint(kPizzaSway[0], kPizzaSway[1], 0.3f);
  } else {
    hintFrom_ = {347.04f, 75.60f};
    hintTo_ = {607.55f, 141.60f};
    handPointerAfter(0.5f);
  }
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  Sprite* slice = pizza_pieces[plate + 1];
  if (auto* sparkle = addSparkle("okicon.plist", slice->getPosition(), 1.0f, 10))
    sparkle->setDuration(0.5f);
  slice->setOpacity(255);
  pizza_drag->setVisible(false);
  touchManageAfter(0.5f);
  state = plate == 0 ? SecondPizzaWaits : FoodServed;
  if (plate == 1) juice_state = JugWaits;
}

void dinner_time::pourJuice(Vec2 p) {
  jug_pour->setPosition(p);
  for (int glass = 0; glass < 2; ++glass)
    if (juice_fills[glass + 1]->getOpacity() == 0 &&
        (hits(jug_pour, kGlassPoints[glass][0]) || hits(jug_pour, kGlassPoints[glass][1])))
      pourJuiceInto(glass);
  if (juice_count != 2) return;
  juice_count = 3;
  writeLater(&juice_state, JuiceDone, 3.5f);  // after the pour's own reset to 0
  openWish(1, {think_food[1]}, {175.77f, 570.00f}, 4.0f);
  hideHint();
  hintFrom_ = kTurns[0].returnHintFrom;
  hintTo_ = kTurns[0].returnHintTo;
  handPointerAfter(5.0f);
  feed_state = BoySoupWaits;
  touchManageAfter(5.1f);
}

void dinner_time::pourJuiceInto(int glass) {
  ++juice_count;
  jug_pour->setPosition(kJugAtGlass[glass]);
  jug_pour->runAction(
      sequence(delay(0.2f), animate(jugPour()), moveTo(0.5f, kJugPourHome), hide()));
  juice_fills[glass + 1]->runAction(delayed(1.0f, fadeTo(1.0f, 255)));
  runAction(pourSound());
  families_[Jugs].places[2]->runAction(delayed(3.45f, show()));
  writeLater(&juice_state, JugWaits, 3.5f);
  touchManageAfter(3.6f);
  juice_state = JuicePouring;  // no praise follows a juice pour
}

void dinner_time::openWish(int who, std::initializer_list<Sprite*> pictures, Vec2 to, float wait) {
  think_bubbles[who]->runAction(
      delayed(wait, spawn(scaleTo(1.0f, 1.0f), soundNow("panel_come.mp3"))));
  for (Sprite* picture : pictures)
    picture->runAction(delayed(wait, spawn(scaleTo(1.0f, 0.7f), moveTo(1.0f, to))));
}

void dinner_time::closeWish(int who, std::initializer_list<Sprite*> pictures, float wait) {
  think_bubbles[who]->runAction(
      delayed(wait, spawn(scaleTo(1.0f, 0.0f), soundNow("panel_come.mp3"))));
  for (Sprite* picture : pictures) {
    Vec2 base = kBoyWishBase;
    for (const auto& [node, at] : wishBase_)
      if (node == picture) base = at;
    picture->runAction(delayed(wait, spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, base))));
  }
}

// What a fed turn closes and opens: the boy is bubble 1, the father bubble 2.
void dinner_time::changeWishes(int turn) {
  switch (turn) {
    case 0:
      closeWish(1, {think_food[1]}, 1.5f);
      openWish(2, {think_food[2]}, {473.24f, 681.60f}, 3.0f);
      break;
    case 1:
      closeWish(2, {think_food[2]}, 1.5f);
      openWish(1, {think_pizza[1]}, {175.77f, 570.00f}, 3.0f);
      break;
    case 2:
      closeWish(1, {think_pizza[1]}, 1.5f);
      openWish(2, {think_pizza[2]}, {487.66f, 681.60f}, 3.0f);
      break;
    case 3:
      closeWish(2, {think_pizza[2]}, 1.5f);
      openWish(1, {think_water[1], think_juice[1]}, {177.58f, 572.40f}, 3.0f);
      break;
    case 4:
      closeWish(1, {think_water[1], think_juice[1]}, 2.5f);
      openWish(2, {think_water[2], think_juice[2]}, {475.94f, 680.40f}, 3.5f);
      break;
    default:
      closeWish(2, {think_water[2], think_juice[2]}, 2.5f);
      break;
  }
}

// Every change of animation starts from a clean track 0 and the setup pose.
void dinner_time::setAnimation(engine::SkeletonNode* who, const char* animation, bool loop) {
  who->clearTrack(0);
  who->setToSetupPose();
  who->setAnimation(0, animation, loop);
}

void dinner_time::moodAfter(engine::SkeletonNode* who, bool boy, float wait) {
  const char* happy = boy ? "dinner-time-view-boy-happy" : "dinner-time-dad-happy";
  const char* normal = boy ? "dinner-time-view-boy-normal" : "dinner-time-dad-normal";
  auto mood = [this, who](const char* animation, bool loop) {
    return call([this, who, animation, loop] { setAnimation(who, animation, loop); });
  };
  who->runAction(sequence(delay(wait), mood(happy, false), delay(2.0f), mood(normal, true)));
}

void dinner_time::runFeedingActions(int turn, engine::Node* thing) {
  const Vec2 home = kTurns[turn].home;
  const int who = turn % 2;
  switch (turn / 2) {
    case 0:  // a spoon: emptied, then home
      thing->runAction(sequence(
          delay(1.0f), callN([](engine::Node* n) {
            static_cast<Sprite*>(n)->setTexture("dinner_spoon.png");
          }),
          moveTo(0.5f, home)));
      playOnce("drink_soup.mp3");
      break;
    case 1: {  // a slice: eaten
      const Vec2 mouth = who == 0 ? Vec2(333.52f - 10.0f, 382.80f + 10.0f) : Vec2(614.76f, 554.40f);
      thing->runAction(sequence(delay(0.2f), spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, mouth))));
      runAction(sequence(delay(0.2f),
                         call([] { engine::AudioEngine::play2d("eating_short.mp3", true); }),
                         delay(0.8f), call([] { engine::AudioEngine::stopAll(); })));
      break;
    }
    default:  // a glass: drunk at the mouth, then home; its juice is used up
      thing->runAction(sequence(delay(0.2f), hide(), delay(2.0f), show(), delay(0.2f),
                                moveTo(0.5f, home)));
      juice_fills[who + 1]->runAction(sequence(delay(0.2f), hide()));
      drink_glasses[who]->runAction(sequence(delay(0.2f), show(), delay(2.0f), hide()));
      juice_drink_glasses[who]->runAction(
          sequence(delay(0.2f), show(), delay(0.2f), fadeTo(1.5f, 0)));
      runAction(sequence(delay(0.2f), soundNow("drink.mp3"), delay(1.1f),
                         call([] { engine::AudioEngine::stopAll(); })));
      break;
  }
}

void dinner_time::feed(Vec2 p) {
  if (feed_state > DadDrinkHeld || feed_state % 2 != 1) return;
  const int turn = feed_state / 2;
  const Turn& t = kTurns[turn];
  Sprite* thing = feedingThing(turn);
  thing->setPosition(p);
  thing->setLocalZOrder(10);
  Sprite* fill = turn >= 4 ? juice_fills[turn % 2 + 1] : nullptr;
  if (fill) {
    fill->setPosition(p);
    fill->setLocalZOrder(9);
  }
  if (!hits(thing, t.mouth[0]) && !hits(thing, t.mouth[1])) return;
  if (feed_state != DadDrinkHeld) {
    hideHint();
    hintFrom_ = t.nextHintFrom;
    hintTo_ = t.nextHintTo;
    handPointerAfter(t.nextHintDelay);
  }
  thing->setPosition(t.feedAt);
  if (fill) fill->setPosition(t.feedAt);
  runFeedingActions(turn, thing);
  engine::SkeletonNode* who = t.boy ? boy_skeleton : dad_skeleton;
  setAnimation(who, t.animation, t.loops);
  moodAfter(who, t.boy, t.moodDelay);
  if (turn < 4) appreciateAfter(1.5f);
  changeWishes(turn);
  touchManageAfter(t.lock);
  feed_state = feed_state + 1;
  if (feed_state == Fed) endParticleAfter(5.0f);
  endThisTouch();
}

void dinner_time::returnServing(Vec2) {
  int& state = families_[Food].state;
  Sprite* pizza = families_[Food].places[2];
  auto giveBackSlice = [&](int slice, const char* left, int waits) {
    hideHint();
    swayHint(kPizzaSway[0], kPizzaSway[1], 0.5f);
    playOnce("return_tool.mp3");
    pizza_pieces[slice]->setVisible(false);
    pizza_drag->runAction(sequence(easedHome(pizza->getPosition()), hide()));
    pizza->runAction(delayed(0.5f, callN([left](engine::Node* n) {
                                 static_cast<Sprite*>(n)->setTexture(left);
                               })));
    touchManageAfter(0.6f);
    state = waits;
  };
  switch (state) {
    case PotHeld:
      hideHint();
      if (soup_count == 0) {
        hintFrom_ = kPotHint.from;
        hintTo_ = kPotHint.to;
        handPointerAfter(0.5f);
      }
      playOnce("return_tool.mp3");
      families_[Food].places[1]->runAction(easedHome(kPotHome));
      touchManageAfter(0.6f);
      state = PotWaits;
      return;
    case FirstSliceHeld:
      giveBackSlice(1, "ready_use_2.png", PizzaWaits);
      return;
    case SecondSliceHeld:
      giveBackSlice(2, "dinner_pizza_piece_2.png", SecondPizzaWaits);
      return;
    default:
      return;
  }
}

void dinner_time::returnJuiceJug(Vec2) {
  hideHint();
  if (juice_count == 0) {
    hintFrom_ = {347.04f, 75.60f};
    hintTo_ = {607.55f, 141.60f};
    handPointerAfter(0.5f);
  }
  playOnce("return_tool.mp3");
  jug_pour->runAction(sequence(easedHome(kJugPourHome), hide()));
  Sprite* jug = families_[Jugs].places[2];
  jug->runAction(delayed(0.5f, show()));
  jug->setOpacity(255);
  touchManageAfter(0.6f);
  juice_state = JugWaits;
}

void dinner_time::returnFeedingThing(Vec2) {
  if (feed_state > DadDrinkHeld || feed_state % 2 != 1) return;
  const int turn = feed_state / 2;
  const Turn& t = kTurns[turn];
  hideHint();
  hintFrom_ = t.returnHintFrom;
  hintTo_ = t.returnHintTo;
  handPointerAfter(0.5f);
  playOnce("return_tool.mp3");
  feedingThing(turn)->runAction(easedHome(t.home));
  if (turn >= 4) juice_fills[turn % 2 + 1]->runAction(easedHome(t.home));
  touchManageAfter(0.6f);
  --feed_state;
}
