#include "tollivan/dinner_time.h"

#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"

using namespace dinner;

namespace {

constexpr const char* kPreloads[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "coloring_selected.mp3", "chair_slide.mp3", "button_touch.mp3", "starTouch.mp3",
    "pour_water.mp3", "eating_short.mp3", "drink.mp3", "return_tool.mp3", "drink_soup.mp3",
};

}  // namespace

// ---- the feeding turns: the boy and the father in turns, soup, pizza, then a drink ----
const dinner_time::Turn dinner_time::kTurns[kTurnCount] = {
    {BoySoupWaits, BoySoupHeld, Soup, true, {{316.39f, 388.80f}, {330.82f, 391.20f}},
     {366.87f, 386.40f}, "dinner-time-view-boy-open-mouth", false, 1.0f, {713.01f, 110.40f},
     {660.73f, 547.20f}, 4.0f, 4.1f, {460.62f, 126.00f}, {379.49f, 374.40f}, {425.46f, 136.80f},
     {175.77f, 570.00f}, 3.0f},
    {DadSoupWaits, DadSoupHeld, Soup, false, {{592.23f, 565.20f}, {616.56f, 565.20f}},
     {647.21f, 554.40f}, "dinner-time-dad-open-mouth", false, 1.0f, {388.51f, 171.60f},
     {374.08f, 375.60f}, 4.0f, 4.1f, {713.01f, 110.40f}, {660.73f, 547.20f}, {676.96f, 124.80f},
     {473.24f, 681.60f}, 3.0f},
    {BoyPizzaWaits, BoyPizzaHeld, Pizza, true, {{316.39f, 388.80f}, {330.82f, 391.20f}},
     {354.25f, 374.40f}, "dinner-time-view-boy-eating", true, 1.0f, {707.61f, 170.40f},
     {659.83f, 547.20f}, 4.0f, 4.1f, {388.51f, 171.60f}, {374.08f, 375.60f}, {347.04f, 187.20f},
     {175.77f, 570.00f}, 3.0f},
    {DadPizzaWaits, DadPizzaHeld, Pizza, false, {{600.34f, 560.40f}, {617.46f, 560.40f}},
     {640.00f, 541.20f}, "dinner-time-dad-open-eating", true, 1.0f, {258.70f, 158.40f},
     {378.59f, 376.80f}, 4.0f, 4.1f, {707.61f, 170.40f}, {659.83f, 547.20f}, {656.23f, 184.80f},
     {487.66f, 681.60f}, 3.0f},
    {BoyDrinkWaits, BoyDrinkHeld, Drink, true, {{341.63f, 396.00f}, {310.99f, 392.40f}},
     {320.00f, 349.20f}, "dinner-time-view-boy-open-mouth", true, 1.9f, {614.76f, 132.00f},
     {659.83f, 548.40f}, 4.5f, 4.6f, {258.70f, 158.40f}, {378.59f, 376.80f}, {208.23f, 181.20f},
     {177.58f, 572.40f}, 3.5f},
    {DadDrinkWaits, DadDrinkHeld, Drink, false, {{617.46f, 566.40f}, {600.34f, 566.40f}},
     {603.04f, 522.00f}, "dinner-time-dad-open-mouth", true, 1.9f, {}, {}, 0.0f, 4.6f,
     {614.76f, 132.00f}, {659.83f, 548.40f}, {560.68f, 157.20f}, {475.94f, 680.40f}, 0.0f},
};

const dinner_time::CourseRow dinner_time::kCourseRows[kCourses] = {
    {"dinner_spoon_soup.png", true, false, 1.5f, {&dinner_time::think_food, nullptr},
     &dinner_time::eatSoup},
    {nullptr, true, false, 1.5f, {&dinner_time::think_pizza, nullptr}, &dinner_time::eatSlice},
    {nullptr, false, true, 2.5f, {&dinner_time::think_water, &dinner_time::think_juice},
     &dinner_time::drinkJuice},
};

int dinner_time::*const dinner_time::kFamilyStates[kFamilies] = {
    &dinner_time::candles_state, &dinner_time::plates_state,  &dinner_time::cutlery_state,
    &dinner_time::jugs_state,    &dinner_time::glasses_state, &dinner_time::bowls_state,
    &dinner_time::food_state};

// ---- the step table, in the order the touch handlers test their blocks: rows over the chairs',
// the cloth's, each family's, the serving's, the juice's and the feeding's own states ----
using D = dinner_time;
const D::TouchRow D::kTouchRows[] = {
    on(kAnyStep, Began, &D::touchTopBar),
    on(kAnyStep, Began, &D::stopWhileLocked),
    on(&D::chair_phase, ChairsWait, Began, &D::pullChair),
    on(&D::chair_phase, CharactersWait, Began, &D::seatCharacters),
    on(&D::cloth_state, Open, Began, &D::chooseCloth),
    on(kAnyStep, Began, &D::tapClothDone),
    on(&D::candles_state, Open, Began, &D::pickFrom<Candles>),
    on(&D::plates_state, Open, Began, &D::pickFrom<Plates>),
    on(&D::cutlery_state, Open, Began, &D::pickFrom<Cutlery>),
    on(&D::jugs_state, Open, Began, &D::pickFrom<Jugs>),
    on(&D::glasses_state, Open, Began, &D::pickFrom<Glasses>),
    on(&D::bowls_state, Open, Began, &D::pickFrom<Bowls>),
    on(&D::food_state, Open, Began, &D::pickFrom<Food>),
    on(&D::food_state, PotWaits, Began, &D::takePot),
    on(&D::food_state, PizzaWaits, Began, &D::takeSlice),
    on(&D::food_state, SecondPizzaWaits, Began, &D::takeSlice),
    on(&D::juice_state, JugWaits, Began, &D::tapJuiceJug),
    on(&D::feed_state, BoySoupWaits, Began, &D::tapFeedingThing),
    on(&D::feed_state, DadSoupWaits, Began, &D::tapFeedingThing),
    on(&D::feed_state, BoyPizzaWaits, Began, &D::tapFeedingThing),
    on(&D::feed_state, DadPizzaWaits, Began, &D::tapFeedingThing),
    on(&D::feed_state, BoyDrinkWaits, Began, &D::tapFeedingThing),
    on(&D::feed_state, DadDrinkWaits, Began, &D::tapFeedingThing),
    on(&D::candles_state, Dragging, Moved, &D::carryFrom<Candles>),
    on(&D::plates_state, Dragging, Moved, &D::carryFrom<Plates>),
    on(&D::cutlery_state, Dragging, Moved, &D::carryFrom<Cutlery>),
    on(&D::jugs_state, Dragging, Moved, &D::carryFrom<Jugs>),
    on(&D::glasses_state, Dragging, Moved, &D::carryFrom<Glasses>),
    on(&D::bowls_state, Dragging, Moved, &D::carryFrom<Bowls>),
    on(&D::food_state, Dragging, Moved, &D::carryFrom<Food>),
    on(&D::food_state, PotHeld, Moved, &D::pourSoup),
    on(&D::food_state, FirstSliceHeld, Moved, &D::carrySlice),
    on(&D::food_state, SecondSliceHeld, Moved, &D::carrySlice),
    on(&D::juice_state, JugHeld, Moved, &D::pourJuice),
    on(&D::feed_state, BoySoupHeld, Moved, &D::feed),
    on(&D::feed_state, DadSoupHeld, Moved, &D::feed),
    on(&D::feed_state, BoyPizzaHeld, Moved, &D::feed),
    on(&D::feed_state, DadPizzaHeld, Moved, &D::feed),
    on(&D::feed_state, BoyDrinkHeld, Moved, &D::feed),
    on(&D::feed_state, DadDrinkHeld, Moved, &D::feed),
    on(&D::candles_state, Dragging, Ended, &D::returnTo<Candles>),
    on(&D::plates_state, Dragging, Ended, &D::returnTo<Plates>),
    on(&D::cutlery_state, Dragging, Ended, &D::returnTo<Cutlery>),
    on(&D::jugs_state, Dragging, Ended, &D::returnTo<Jugs>),
    on(&D::glasses_state, Dragging, Ended, &D::returnTo<Glasses>),
    on(&D::bowls_state, Dragging, Ended, &D::returnTo<Bowls>),
    on(&D::food_state, Dragging, Ended, &D::returnTo<Food>),
    on(&D::food_state, PotHeld, Ended, &D::returnPot),
    on(&D::food_state, FirstSliceHeld, Ended, &D::giveBackSlice),
    on(&D::food_state, SecondSliceHeld, Ended, &D::giveBackSlice),
    on(&D::juice_state, JugHeld, Ended, &D::returnJuiceJug),
    on(&D::feed_state, BoySoupHeld, Ended, &D::returnFeedingThing),
    on(&D::feed_state, DadSoupHeld, Ended, &D::returnFeedingThing),
    on(&D::feed_state, BoyPizzaHeld, Ended, &D::returnFeedingThing),
    on(&D::feed_state, DadPizzaHeld, Ended, &D::returnFeedingThing),
    on(&D::feed_state, BoyDrinkHeld, Ended, &D::returnFeedingThing),
    on(&D::feed_state, DadDrinkHeld, Ended, &D::returnFeedingThing),
};

engine::Scene* dinner_time::createScene() { return common::makeActivityScene<dinner_time>(); }

bool dinner_time::init() {
  if (!Layer::init()) return false;
  beginTollivan({.frame = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd),
                 .nextLevel = kNextLevel, .rows = kTouchRows, .preloads = kPreloads, .tag = kTag});

  buildCharacters();
  buildChairs();
  buildPanel();
  buildTableFamilies();
  buildServing();
  buildBubbles();
  buildFrame();
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* dinner_time::add(const std::string& image, Vec2 at, bool visible, int opacity,
                         float scale) {
  Sprite* sprite = common::addSprite(this, image, at, 0, scale);
  if (!sprite) return nullptr;
  sprite->setVisible(visible);
  sprite->setOpacity(uint8_t(opacity));
  return sprite;
}

void dinner_time::buildCharacters() {
  background = add("dinner_bg.png", {512.0f, 384.0f});
  boy_standing = add("dinner-time-boy-standup_.png", kBoyStandsAt - Vec2(500, 0));
  dad_standing = add("dinner-time-dad-standup_.png", {827.49f + 500.0f, 396.00f});
  for (Sprite*& hand : character_hands) {
    hand = add("Handpuppy.png", {}, false);
    hand->setRotation(90.0f);
    hand->setLocalZOrder(10);
  }
  character_hands[0]->setPosition(kBoyHand);
  character_hands[1]->setPosition(kDadHand);
}

void dinner_time::buildChairs() {
  for (int k = 0; k < 4; ++k) chairs[k] = add(numbered("chair_%dXV.png", k + 1), {});
  for (int k = 0; k < 4; ++k) chairs[k]->setPosition(kChairAt[k]);
  auto seated = [this](const char* file, Vec2 at, const char* animation) {
    auto* who = engine::SkeletonNode::createWithJsonFile(std::string(file) + ".json",
                                                         std::string(file) + ".atlas", 1.0f);
    who->setPosition(at);
    who->setTimeScale(0.2f);
    who->setAnimation(0, animation, true);
    addChild(who);
    who->setVisible(false);
    return who;
  };
  boy_skeleton =
      seated("dinner-time-view-boy", {333.52f, 223.20f}, "dinner-time-view-boy-normal");
  dad_skeleton = seated("dinner-time-view-dad", {630.08f, 141.60f}, "dinner-time-dad-normal");
  table = add("dinner_table.png", {512.0f, 123.60f});
}

void dinner_time::buildPanel() {
  panel = add("dress_up_panel.png", kPanelOut);
  for (int k = 0; k < 5; ++k) cloth_thumbs[k] = add(numbered("thum_cloth_%d.png", k + 1), {});
  for (int k = 0; k < 5; ++k) cloth_thumbs[k]->setPosition({kClothX - kOff, kClothY[k]});
  table_cloth = add("use_cloth_1.png", kTableClothAt, false);
  cloth_flash = add("use_cloth_1.png", kTableClothAt, true, 255, 0.0f);
  cloth_done_button = add("button_done_.png", kDoneButton, false);
}

void dinner_time::buildTableFamilies() {
  auto places = [this](Family f) {
    const FamilyRow& row = kFamilyRows[f];
    for (int i = 1; i <= 2; ++i)
      families_[f].places[i] = add(numbered(row.place, i), kPlaceAt[f][i - 1], false,
                                   row.ghostOpacity, f == Jugs ? 0.7f : 1.0f);
  };
  auto thumbs = [this](Family f) {
    const FamilyRow& row = kFamilyRows[f];
    for (int i = 1; i <= row.things; ++i) {
      const float scale = f == Jugs || (f == Food && i == 1) ? 0.7f : 1.0f;
      families_[f].thumbs[i] = add(numbered(row.thumb, i), slotOf(row, i, false), true, 255, scale);
    }
  };
  places(Candles);
  thumbs(Candles);
  thumbs(Plates);
  places(Plates);
  Sprite* plateCopy = add(numbered(kFamilyRows[Plates].copy, 1), kParked, false);
  families_[Plates].copies.fill(plateCopy);  // one copy for all five
  places(Cutlery);
  thumbs(Cutlery);
  thumbs(Bowls);
  places(Bowls);
  for (int i = 1; i <= 2; ++i) spoons[i] = add("dinner_spoon.png", kSpoonAt[i - 1], false, 200);
  for (int i = 1; i <= 2; ++i) families_[Bowls].with[i] = spoons[i];
  soups[1] = add("dinner_small_bowl_soup.png", {379.49f, 128.40f}, true, 255, 0.0f);
  soups[2] = add("dinner_small_bowl_soup.png", {634.59f, 115.20f}, true, 255, 0.0f);
  places(Jugs);
  thumbs(Jugs);
  Sprite* jugCopy = add(numbered(kFamilyRows[Jugs].copy, 1), kParked, false);
  families_[Jugs].copies.fill(jugCopy);
  for (int i = 1; i <= 2; ++i)
    juice_fills[i] = add("use_glass_orange_juise.png", kGlassAt[i - 1], true, kNotPoured);
  places(Glasses);
  thumbs(Glasses);
  thumbs(Food);
  for (int i = 1; i <= 2; ++i)
    families_[Food].copies[i] = add(numbered(kFamilyRows[Food].copy, i), kParked, false);
  pizza_plate = add("dinner_pizza_plate.png", {589.52f, 63.60f}, false, 180);
  families_[Food].with[2] = pizza_plate;
  places(Food);
}

void dinner_time::buildServing() {
  for (int i = 1; i <= 2; ++i)
    pizza_pieces[i] = add("dinner_pizza_piece_1.png", kSliceAt[i - 1], false, 180);
  pizza_drag = add("dinner_pizza_piece_1.png", kParked, false);
  jug_pour = add("use_jug_animation_0.png", kJugPourHome, false);
  for (int k = 0; k < 4; ++k) {
    chair_hands[k] = add("Handpuppy.png", kChairAt[k]);
    chair_hands[k]->setRotation(-180.0f);
  }
}

void dinner_time::buildBubbles() {
  auto bubble = [this](int who, Vec2 at, bool flipped) {
    think_bubbles[who] = add(numbered("thinking_popup_%d.png", who), at, true, 255, 0.0f);
    think_bubbles[who]->setAnchorPoint({1.0f, 0.1f});
    think_bubbles[who]->setFlippedX(flipped);
  };
  bubble(1, kBoyWishBase, false);
  bubble(2, {576.90f, 634.80f}, true);
  auto pictures = [this](std::array<Sprite*, 3>& pair, const char* image, Vec2 dadAt) {
    pair[1] = add(image, kBoyWishBase, true, 255, 0.0f);
    pair[2] = add(image, dadAt, true, 255, 0.0f);
    wishBase_.emplace_back(pair[1], kBoyWishBase);
    wishBase_.emplace_back(pair[2], dadAt);
  };
  pictures(think_food, "ready_thumb_1.png", {560.68f, 649.20f});
  pictures(think_pizza, "dinner_pizza_piece_1.png", {572.39f, 640.80f});
  pictures(think_water, "use_glass_2.png", {556.17f, 652.80f});
  pictures(think_juice, "use_glass_orange_juise.png", {556.17f, 652.80f});
  juice_drink_glasses[0] = add("drink_glass_orange_juise.png", {284.84f, 390.00f}, false);
  juice_drink_glasses[1] = add("drink_glass_orange_juise.png", {566.99f, 561.60f}, false);
  drink_glasses[0] = add("drink_glass_1.png", {288.45f, 393.60f}, false);
  drink_glasses[1] = add("drink_glass_1.png", {569.69f, 562.80f}, false);
}

void dinner_time::buildFrame() {
  buildTopBar();
  for (int k = 0; k < 4; ++k) {
    const Vec2 at = kChairAt[k];
    chair_hands[k]->runAction(
        repeatForever(sequence(moveTo(0.5f, at + Vec2(0, 10)), moveTo(0.5f, at - Vec2(0, 10)))));
  }
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png",
                     .at = {118.08f, 331.20f},
                     .rotation = 90.0f,
                     .z = 50,
                     .flippedY = true,
                     .visible = false});
}

// ---- timed members ----

// The chairs are out: the boy and the father walk in, a hand beckoning each to his chair.
void dinner_time::character_come(float) {
  if (chairs_pulled != kChairs) return;
  endStage({.next = CharactersWait,
            .state = &chair_phase,
            .writes = {{&chairs_pulled, pastLast(kChairs)}},
            .own = [this] { beckon(); },
            .sounds = {"panel_come.mp3"},
            .in = {{character_hands, show(), 1.0f},
                   {{boy_standing}, easeBackInOut(moveTo(1.0f, kBoyStandsAt))},
                   {{dad_standing}, easeBackInOut(moveTo(1.0f, kDadStandsAt))}},
            .later = {unlockLater(1.1f)}});
}

void dinner_time::beckon() {
  Sprite* boyHand = character_hands[0];
  boyHand->setPosition(kBoyHand);
  boyHand->runAction(
      repeatForever(sequence(moveTo(0.5f, {70.0f, 396.00f}), moveTo(0.5f, kBoyHand))));
  Sprite* dadHand = character_hands[1];
  dadHand->setPosition(kDadHand);
  dadHand->runAction(repeatForever(
      sequence(moveTo(0.5f, {533.00f, 531.60f}), moveTo(0.5f, {547.69f, 531.60f}))));
}

// Both are seated: the panel brings the cloths.
void dinner_time::table_panel_cloth(float) {
  if (seated_count != kPair) return;
  endStage({.next = Open,
            .state = &cloth_state,
            .writes = {{&seated_count, pastLast(kPair)}},
            .own = [this] { swayHint({167.66f, 540.00f}, {180.28f, 540.00f}, 1.0f); },
            .in = panelWithCloths(true, 1.0f),
            .later = {unlockLater(1.1f)}});
}

// The panel and its five cloths sliding in (or out, the way they go), each over `seconds`.
std::vector<common::NodeMove> dinner_time::panelWithCloths(bool in, float seconds) {
  std::vector<common::NodeMove> moves{
      {{panel}, in ? common::slideWithSound(kPanelIn, seconds, "panel_come.mp3")
                   : common::slideWithSound(kPanelOut, seconds, "tool_fly_back.mp3")}};
  for (int k = 0; k < 5; ++k)
    moves.push_back({{cloth_thumbs[k]}, moveTo(seconds, {in ? kClothX : kClothX - kOff, kClothY[k]})});
  return moves;
}

void dinner_time::cloth_change(float) {
  playOnce("coloring_selected.mp3");
  table_cloth->setVisible(true);
  table_cloth->setTexture(numbered("use_cloth_%d.png", cloth_choice));
  sparkle("Back_Level_Button.plist", table_cloth->getPosition(), 0.4f);
}

// A sparkle of `list` at `at`, emitting for `seconds`.
void dinner_time::sparkle(const char* list, Vec2 at, float seconds) {
  if (auto* burst = addSparkle(list, at, 1.0f, kSparkleZ)) burst->setDuration(seconds);
}

