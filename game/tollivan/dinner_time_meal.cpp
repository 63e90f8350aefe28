// The dinner served and eaten: the soup poured, the pizza sliced, the juice poured, then the boy
// and his father fed in turns, each turn's wish shown in a bubble.
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"
#include "tollivan/dinner_time.h"

using namespace dinner;

// Each thing is taken with the click (the hint hidden) and let go back home as a plate tool goes,
// eased, with "return_tool.mp3" (no plate shown).
using common::plateToolRow;

// The pot and each slice lock the touches (the jug leaves the lock as it is). A slice is taken
// off the pizza, which stays, and carried as its own picture; let go, it eases back to the pizza.
void dinner_time::bindServingTools() {
  pot_.bind(plateToolRow(PotWaits, kPlaceAt[Food][0]), pot());
  pot_.onPick([this] { lockTouches(); });
  pot_.onRelease([this] {
    hideHint();
    if (soup_count == 0) armHint(kPotHint, 0.5f);
    touchManageAfter(0.6f);
  });
  common::ToolRow slice = plateToolRow(PizzaWaits, {});
  slice.stride = SecondPizzaWaits - PizzaWaits;
  slice.count = kPair;
  slice.homeAtThumb = true;
  slice.thumbStays = true;
  slice_.bind(slice, pizza_drag, pizza());
  slice_.onPick([this] {
    pizza_pieces[slice_.stage() + 1]->setVisible(true);
    pizza_drag->setPosition(pizza()->getPosition());
    pizza()->setTexture(kSlices[slice_.stage()].pizzaLeft);
    lockTouches();
  });
  slice_.onRelease([this] {
    hideHint();
    swayHint(kPizzaSway[0], kPizzaSway[1], 0.5f);
    pizza_pieces[slice_.stage() + 1]->setVisible(false);
    const char* back = kSlices[slice_.stage()].pizzaBack;
    pizza()->runAction(delayed(
        0.5f, callN([back](engine::Node* n) { static_cast<Sprite*>(n)->setTexture(back); })));
    touchManageAfter(0.6f);
  });
  jug_.bind(plateToolRow(JugWaits, kJugPourHome), jug_pour, juiceJug());
  jug_.onRelease([this] {
    hideHint();
    if (juice_count == 0) armHint(kJugHint, 0.5f);
    juiceJug()->setOpacity(kFull);
    touchManageAfter(0.6f);
  });
  soup_pour_.bind({}, {soups[1], soups[2]}, nullptr, &pot_);
  soup_pour_.meetAt({kBowlPoints[0], kBowlPoints[1]});
  juice_pour_.bind({}, {juice_fills[1], juice_fills[2]}, nullptr, &jug_);
  juice_pour_.meetAt({kGlassPoints[0], kGlassPoints[1]});
}

// Each turn's thing, tapped (the spoon loaded with soup), is carried to the mouth above the table
// (a glass with its juice along, under it); let go, it goes home and the turn's hint shows again.
void dinner_time::bindFeeders() {
  for (int n = 0; n < kTurnCount; ++n) {
    const Turn& t = kTurns[n];
    common::HeldTool& tool = this->*kFeeders[n];
    common::ToolRow row = plateToolRow(t.waits, t.home);
    row.carriedZ = 10;
    tool.bind(row, feedingThing(t));
    if (kCourseRows[t.course].withJuice) tool.carriesAlong(juice_fills[seatOf(t)], 9);
    tool.onPick([this, &t] {
      if (const char* loaded = kCourseRows[t.course].loaded) feedingThing(t)->setTexture(loaded);
      lockTouches();
      endThisTouch();
    });
    tool.onRelease([this, &t] {
      pathHintAfter(t.returnHintFrom, t.returnHintTo, 0.5f);
      touchManageAfter(0.6f);
    });
  }
}

// What a turn feeds, by its course: the seat's spoon, slice or glass.
Sprite* dinner_time::feedingThing(const Turn& t) const {
  const int seat = seatOf(t);
  Sprite* const things[kCourses] = {spoons[seat], pizza_pieces[seat],
                                    families_[Glasses].thumbs[seat]};
  return things[t.course];
}

void dinner_time::pourSoup(Vec2) {
  soup_pour_.takeEach([this](size_t bowl) { pourSoupInto(int(bowl)); });
  if (soup_count != kPair) return;
  endStage({.writes = {{&soup_count, pastLast(kPair)}},
            .own =
                [this] {
                  hideHint();
                  swayHint(kPizzaSway[0], kPizzaSway[1], 3.5f);
                  writeLater(&food_state, PizzaWaits, 3.5f);  // after the pour's own reset
                },
            .later = {unlockLater(4.0f)}});
}

// The pot at the bowl pours and goes home; the soup grows in the bowl.
void dinner_time::pourSoupInto(int bowl) {
  pot()->setPosition(kPotAtBowl[bowl]);  // the other bowl's test reads where it stands
  endStage({.next = Pouring,
            .state = &food_state,
            .writes = {{&soup_count, soup_count + 1}},
            .out = {{{pot()}, sequence(delay(0.2f), animate(potPour()), moveTo(0.5f, kPlaceAt[Food][0]))}},
            .own = [this] { pourSoundThenWait(&food_state, PotWaits); },
            .in = {{{soups[bowl + 1]}, scaleTo(1.0f, 1.0f), 1.0f}},
            .later = {praiseLater(3.0f), unlockLater(3.6f)}});
}

// A pour's sound, and its state back at waiting 3.5 s on.
void dinner_time::pourSoundThenWait(int* state, int waiting) {
  runAction(pourSound());
  writeLater(state, waiting, 3.5f);
}

void dinner_time::carrySlice(Vec2) {
  const int k = slice_.stage();
  const SliceRow& slice = kSlices[k];
  if (!hits(pizza_drag, kSlicePoints[k][0]) && !hits(pizza_drag, kSlicePoints[k][1])) return;
  Sprite* piece = pizza_pieces[k + 1];
  common::StageEnd end{.next = slice.served,
                       .state = &food_state,
                       .marks = {{common::nodes(piece), kFull}},
                       .hide = {pizza_drag},
                       .own =
                           [this, &slice, piece] {
                             hideHint();
                             armHint(slice.next, slice.nextAfter);
                             sparkle("okicon.plist", piece->getPosition(), 0.5f);
                           },
                       .sounds = {"coloring_selected.mp3"},
                       .later = {praiseLater(0.1f), unlockLater(0.5f)}};
  if (slice.served == FoodServed) end.writes.push_back({&juice_state, JugWaits});  // the jug next
  endStage(end);
}

void dinner_time::pourJuice(Vec2) {
  juice_pour_.takeEach([this](size_t glass) { pourJuiceInto(int(glass)); });
  if (juice_count != kPair) return;
  endStage({.next = kTurns[0].waits,
            .state = &feed_state,
            .writes = {{&juice_count, pastLast(kPair)}},
            .own =
                [this] {
                  writeLater(&juice_state, JuiceDone, 3.5f);  // after the pour's own reset
                  openWish(kTurns[0], 4.0f);
                  pathHintAfter(kTurns[0].returnHintFrom, kTurns[0].returnHintTo, 5.0f);
                },
            .later = {unlockLater(5.1f)}});
}

// The jug at the glass pours and goes home; the juice fades in, the jug is back on the table.
// No praise follows a juice pour.
void dinner_time::pourJuiceInto(int glass) {
  jug_pour->setPosition(kJugAtGlass[glass]);  // the other glass's test reads where it stands
  endStage(
      {.next = JuicePouring,
       .state = &juice_state,
       .writes = {{&juice_count, juice_count + 1}},
       .out = {{{jug_pour},
                sequence(delay(0.2f), animate(jugPour()), moveTo(0.5f, kJugPourHome), hide())}},
       .own = [this] { pourSoundThenWait(&juice_state, JugWaits); },
       .in = {{{juice_fills[glass + 1]}, fadeTo(1.0f, kFull), 1.0f},
              {{juiceJug()}, show(), 3.45f}},
       .later = {unlockLater(3.6f)}});
}

// A turn's wish: its bubble (the boy's is 1, the father's 2) and its pictures.
std::vector<Sprite*> dinner_time::wishPictures(const Turn& t) const {
  std::vector<Sprite*> pictures;
  for (std::array<Sprite*, 3> dinner_time::*wish : kCourseRows[t.course].wish)
    if (wish) pictures.push_back((this->*wish)[seatOf(t)]);
  return pictures;
}

void dinner_time::openWish(const Turn& t, float wait) {
  think_bubbles[seatOf(t)]->runAction(
      delayed(wait, spawn(scaleTo(1.0f, 1.0f), soundNow("panel_come.mp3"))));
  for (Sprite* picture : wishPictures(t))
    picture->runAction(delayed(wait, spawn(scaleTo(1.0f, 0.7f), moveTo(1.0f, t.wishAt))));
}

void dinner_time::closeWish(const Turn& t, float wait) {
  think_bubbles[seatOf(t)]->runAction(
      delayed(wait, spawn(scaleTo(1.0f, 0.0f), soundNow("panel_come.mp3"))));
  for (Sprite* picture : wishPictures(t)) {
    Vec2 base = kBoyWishBase;
    for (const auto& [node, at] : wishBase_)
      if (node == picture) base = at;
    picture->runAction(delayed(wait, spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, base))));
  }
}

// A fed turn closes its own wish and opens the next turn's.
void dinner_time::changeWishes(int turn) {
  const Turn& t = kTurns[turn];
  closeWish(t, kCourseRows[t.course].wishClosesAfter);
  if (turn < kLastTurn) openWish(kTurns[turn + 1], t.nextWishAfter);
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

// A spoon: emptied, then home.
void dinner_time::eatSoup(const Turn& t, Sprite* spoon) {
  spoon->runAction(sequence(delay(1.0f), callN([](engine::Node* n) {
                              static_cast<Sprite*>(n)->setTexture("dinner_spoon.png");
                            }),
                            moveTo(0.5f, t.home)));
  playOnce("drink_soup.mp3");
}

// A slice: eaten.
void dinner_time::eatSlice(const Turn& t, Sprite* slice) {
  const Vec2 mouth = kSliceEatenAt[seatOf(t) - kBoySeat];
  slice->runAction(sequence(delay(0.2f), spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, mouth))));
  runAction(sequence(delay(0.2f),
                     call([] { engine::AudioEngine::play2d("eating_short.mp3", true); }),
                     delay(0.8f), call([] { engine::AudioEngine::stopAll(); })));
}

// A glass: drunk at the mouth, then home; its juice is used up.
void dinner_time::drinkJuice(const Turn& t, Sprite* glass) {
  const int seat = seatOf(t);
  glass->runAction(
      sequence(delay(0.2f), hide(), delay(2.0f), show(), delay(0.2f), moveTo(0.5f, t.home)));
  juice_fills[seat]->runAction(sequence(delay(0.2f), hide()));
  drink_glasses[seat - kBoySeat]->runAction(sequence(delay(0.2f), show(), delay(2.0f), hide()));
  juice_drink_glasses[seat - kBoySeat]->runAction(
      sequence(delay(0.2f), show(), delay(0.2f), fadeTo(1.5f, 0)));
  runAction(sequence(delay(0.2f), soundNow("drink.mp3"), delay(1.1f),
                     call([] { engine::AudioEngine::stopAll(); })));
}

// The thing carried to the mouth (a glass with its juice); at the mouth, the turn's end.
void dinner_time::feed(int turn, Vec2) {
  const Turn& t = kTurns[turn];
  Sprite* thing = feedingThing(t);
  Sprite* juice = kCourseRows[t.course].withJuice ? juice_fills[seatOf(t)] : nullptr;
  if (!hits(thing, t.mouth[0]) && !hits(thing, t.mouth[1])) return;
  thing->setPosition(t.feedAt);
  if (juice) juice->setPosition(t.feedAt);
  endStage(turnEnd(turn, thing));
  endThisTouch();
}

// A fed turn: the next turn's hint, the eating, the character's animation and mood, the wishes
// changed; the praise (not after a drink), the lock freed, and after the last turn the finish.
common::StageEnd dinner_time::turnEnd(int turn, Sprite* thing) {
  const Turn& t = kTurns[turn];
  const CourseRow& course = kCourseRows[t.course];
  const bool last = turn == kLastTurn;
  common::StageEnd end{.next = last ? int(Fed) : int(kTurns[turn + 1].waits),
                       .state = &feed_state,
                       .own = [this, &t, &course, turn, last, thing] {
                         if (!last) pathHintAfter(t.nextHintFrom, t.nextHintTo, t.nextHintDelay);
                         (this->*course.eat)(t, thing);
                         engine::SkeletonNode* who = t.boy ? boy_skeleton : dad_skeleton;
                         setAnimation(who, t.animation, t.loops);
                         moodAfter(who, t.boy, t.moodDelay);
                         changeWishes(turn);
                       }};
  if (course.praised) end.later.push_back({ENGINE_SEL(FramedActivity::appreciate_sound), 1.5f});
  end.later.push_back({ENGINE_SEL(TollivanFrame::touch_manage), t.lock});
  if (last) end.later.push_back({ENGINE_SEL(TollivanFrame::end_particle), 5.0f});
  return end;
}
