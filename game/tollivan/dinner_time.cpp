/*
 * Builds the dinner level from data tables and ends its first two stages. Touches run down a list
 * of rows, each tying a state member and a value to a handler, so progress lives in those states
 * and not in one step counter. The list joins hand-written rows with rows generated for each table
 * family and each feeding turn, whose tables are indexed by the same enums and must stay in step.
 * init gives the list to the frame, then creates the nodes in an order that also decides what
 * covers what. The timed members wait for a counter to reach its full count, then open the next
 * state and free the touch lock once the slides are over.
 */
#include "tollivan/dinner_time.h"

#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/dinner_parts.h"

using namespace dinner;

namespace {

// Handed to beginTollivan in init. The names are file names, so their odd spellings must stay as
// the asset files have them; the sounds started by name further down are listed here too.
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
    {.waits = BoySoupWaits, .held = BoySoupHeld, .course = Soup, .boy = true,
     .mouth = {{316.39f, 388.80f}, {330.82f, 391.20f}}, .feedAt = {366.87f, 386.40f},
     .animation = "dinner-time-view-boy-open-mouth", .loops = false, .moodDelay = 1.0f,
     .nextHintFrom = {713.01f, 110.40f}, .nextHintTo = {660.73f, 547.20f}, .nextHintDelay = 4.0f,
     .lock = 4.1f, .returnHintFrom = {460.62f, 126.00f}, .returnHintTo = {379.49f, 374.40f},
     .home = kSpoonAt[0], .wishAt = {175.77f, 570.00f}, .nextWishAfter = 3.0f},
    {.waits = DadSoupWaits, .held = DadSoupHeld, .course = Soup, .boy = false,
     .mouth = {{592.23f, 565.20f}, {616.56f, 565.20f}}, .feedAt = {647.21f, 554.40f},
     .animation = "dinner-time-dad-open-mouth", .loops = false, .moodDelay = 1.0f,
     .nextHintFrom = {388.51f, 171.60f}, .nextHintTo = {374.08f, 375.60f}, .nextHintDelay = 4.0f,
     .lock = 4.1f, .returnHintFrom = {713.01f, 110.40f}, .returnHintTo = {660.73f, 547.20f},
     .home = kSpoonAt[1], .wishAt = {473.24f, 681.60f}, .nextWishAfter = 3.0f},
    {.waits = BoyPizzaWaits, .held = BoyPizzaHeld, .course = Pizza, .boy = true,
     .mouth = {{316.39f, 388.80f}, {330.82f, 391.20f}}, .feedAt = {354.25f, 374.40f},
     .animation = "dinner-time-view-boy-eating", .loops = true, .moodDelay = 1.0f,
     .nextHintFrom = {707.61f, 170.40f}, .nextHintTo = {659.83f, 547.20f}, .nextHintDelay = 4.0f,
     .lock = 4.1f, .returnHintFrom = {388.51f, 171.60f}, .returnHintTo = {374.08f, 375.60f},
     .home = kSliceAt[0], .wishAt = {175.77f, 570.00f}, .nextWishAfter = 3.0f},
    {.waits = DadPizzaWaits, .held = DadPizzaHeld, .course = Pizza, .boy = false,
     .mouth = {{600.34f, 560.40f}, {617.46f, 560.40f}}, .feedAt = {640.00f, 541.20f},
     .animation = "dinner-time-dad-open-eating", .loops = true, .moodDelay = 1.0f,
     .nextHintFrom = {258.70f, 158.40f}, .nextHintTo = {378.59f, 376.80f}, .nextHintDelay = 4.0f,
     .lock = 4.1f, .returnHintFrom = {707.61f, 170.40f}, .returnHintTo = {659.83f, 547.20f},
     .home = kSliceAt[1], .wishAt = {487.66f, 681.60f}, .nextWishAfter = 3.0f},
    {.waits = BoyDrinkWaits, .held = BoyDrinkHeld, .course = Drink, .boy = true,
     .mouth = {{341.63f, 396.00f}, {310.99f, 392.40f}}, .feedAt = {320.00f, 349.20f},
     .animation = "dinner-time-view-boy-open-mouth", .loops = true, .moodDelay = 1.9f,
     .nextHintFrom = {614.76f, 132.00f}, .nextHintTo = {659.83f, 548.40f}, .nextHintDelay = 4.5f,
     .lock = 4.6f, .returnHintFrom = {258.70f, 158.40f}, .returnHintTo = {378.59f, 376.80f},
     .home = kPlaceAt[Glasses][0], .wishAt = {177.58f, 572.40f}, .nextWishAfter = 3.5f},
    {.waits = DadDrinkWaits, .held = DadDrinkHeld, .course = Drink, .boy = false,
     .mouth = {{617.46f, 566.40f}, {600.34f, 566.40f}}, .feedAt = {603.04f, 522.00f},
     .animation = "dinner-time-dad-open-mouth", .loops = true, .moodDelay = 1.9f,
     .lock = 4.6f, .returnHintFrom = {614.76f, 132.00f}, .returnHintTo = {659.83f, 548.40f},
     .home = kPlaceAt[Glasses][1], .wishAt = {475.94f, 680.40f}, .nextWishAfter = 0.0f},
};

// Indexed by Course, so the rows must stand as Soup, Pizza, Drink. BoyDrink's turn has course 2
// and reads the last row: the glass keeps its picture, no praise follows, the juice goes with it.
// A wish must close before the next turn's opens: 1.5 s against 3.0 s for soup and pizza, 2.5 s
// against 3.5 s for the boy's drink.
const dinner_time::CourseRow dinner_time::kCourseRows[kCourses] = {
    {"dinner_spoon_soup.png", true, false, 1.5f, {&dinner_time::think_food, nullptr},
     &dinner_time::eatSoup},
    {nullptr, true, false, 1.5f, {&dinner_time::think_pizza, nullptr}, &dinner_time::eatSlice},
    {nullptr, false, true, 2.5f, {&dinner_time::think_water, &dinner_time::think_juice},
     &dinner_time::drinkJuice},
};

// Stands in the order of Family, since familyState, stateOf and the generated rows index it by
// that enum; a swapped pair would let one family's touches drive another's state. Food's state is
// also the serving's: its 3 is both Closed and PotWaits, and its 10 is both Locked before the
// family opens and FoodServed at the end.
int dinner_time::*const dinner_time::kFamilyStates[kFamilies] = {
    &dinner_time::candles_state, &dinner_time::plates_state,  &dinner_time::cutlery_state,
    &dinner_time::jugs_state,    &dinner_time::glasses_state, &dinner_time::bowls_state,
    &dinner_time::food_state};

// ---- the step table, in the order the touch handlers test their blocks: rows over the chairs'
// and the cloth's states, then the rows each table family yields, the serving's and the juice's,
// then the rows each feeding turn yields (touchRows) ----
using D = dinner_time;
// The top bar's row stands before the lock's, so the bar is tested even while touches are locked.
// The lock has a row for Began only: a thing already held can still be carried and let go. In
// Chosen both cloth rows match, so the child may lay another cloth or tap Done.
const D::TouchRow D::kOpeningRows[] = {
    on(kAnyStep, Began, &D::touchTopBar),
    on(&D::touchLock_, TouchesLocked, Began, &D::stopWhileLocked),
    on(&D::chair_phase, ChairsWait, Began, &D::pullChair),
    on(&D::chair_phase, CharactersWait, Began, &D::seatCharacters),
    on(&D::cloth_state, {Open, Chosen}, Began, &D::chooseCloth),
    on(&D::cloth_state, Chosen, Began, &D::tapClothDone),
};
// The pot and the slice share food_state while the jug has juice_state, so the juice moves on
// independently of the soup and pizza. Each carry row stands just before the row that tests its
// target, and that order should be kept: the target test is about where the thing has been carried
// to.
const D::TouchRow D::kServingRows[] = {
    toolPick(&D::pot_, &D::food_state),
    toolPick(&D::slice_, &D::food_state),
    toolPick(&D::jug_, &D::juice_state),
    toolCarry(&D::pot_, &D::food_state),
    on(&D::food_state, PotHeld, Moved, &D::pourSoup),
    toolCarry(&D::slice_, &D::food_state),
    on(&D::food_state, {FirstSliceHeld, SecondSliceHeld}, Moved, &D::carrySlice),
    toolCarry(&D::jug_, &D::juice_state),
    on(&D::juice_state, JugHeld, Moved, &D::pourJuice),
    toolRelease(&D::pot_, &D::food_state),
    toolRelease(&D::slice_, &D::food_state),
    toolRelease(&D::jug_, &D::juice_state),
};
// Parallel to kTurns: entry T is the thing fed in turn T, the boy at even numbers and his father
// at odd ones. Turn T waits at feed_state 2T and is held at 2T + 1, so dad_slice_, entry 3, goes
// with DadPizzaWaits = 6 and DadPizzaHeld = 7.
common::HeldTool D::*const D::kFeeders[kTurnCount] = {&D::boy_spoon_, &D::dad_spoon_,
                                                      &D::boy_slice_, &D::dad_slice_,
                                                      &D::boy_glass_, &D::dad_glass_};

// A family yields its rows over its own state: a thumb picked while it is open, the thing carried
// and let go while it is dragged. A turn yields its rows over the feeding state: its thing tapped
// while it waits, carried to the mouth and let go while it is held. Rows of one phase run in the
// order they stand here.
template <int... F, int... T>
std::vector<D::TouchRow> D::yieldedRows(std::integer_sequence<int, F...>,
                                        std::integer_sequence<int, T...>) {
  // The opening rows go in first so that the lock row precedes every other Began row added below.
  // The comma folds then insert in index order, with F and T as compile-time constants because
  // pickFrom and feedTurn take them as template arguments. The list comes to 6 + 7 * 3 + 12 + 6 *
  // 4 = 63 rows.
  std::vector<TouchRow> rows(std::begin(kOpeningRows), std::end(kOpeningRows));
  (rows.insert(rows.end(), {on(kFamilyStates[F], Open, Began, &D::pickFrom<Family(F)>),
                            on(kFamilyStates[F], Dragging, Moved, &D::carryFrom<Family(F)>),
                            on(kFamilyStates[F], Dragging, Ended, &D::returnTo<Family(F)>)}),
   ...);
  rows.insert(rows.end(), std::begin(kServingRows), std::end(kServingRows));
  (rows.insert(rows.end(), {toolPick(kFeeders[T], &D::feed_state),
                            toolCarry(kFeeders[T], &D::feed_state),
                            on(&D::feed_state, kTurns[T].held, Moved, &D::feedTurn<T>),
                            toolRelease(kFeeders[T], &D::feed_state)}),
   ...);
  return rows;
}

std::span<const D::TouchRow> D::touchRows() {
  // Built on the first call and never changed after, so the returned span stays valid for the rest
  // of the program. The rows hold pointers to members, not to an object, which lets one list serve
  // each new scene.
  static const std::vector<TouchRow> rows = yieldedRows(
      std::make_integer_sequence<int, kFamilies>{}, std::make_integer_sequence<int, kTurnCount>{});
  return rows;
}

engine::Scene* dinner_time::createScene() { return common::makeActivityScene<dinner_time>(); }

bool dinner_time::init() {
  if (!Layer::init()) return false;
  beginTollivan({.frame = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd),
                 .nextLevel = kNextLevel, .rows = touchRows(), .preloads = kPreloads, .tag = kTag});

  // Siblings with the same z are drawn in the order they were added, so moving a builder changes
  // what covers what. buildServing must come before buildFrame, which shows the chair hands built
  // there. The tools and feeders are bound after the sprites exist, and listening starts last so
  // no touch meets a half-built table.
  buildCharacters();
  buildChairs();
  buildPanel();
  buildTableFamilies();
  buildServing();
  buildBubbles();
  buildFrame();
  bindServingTools();
  bindFeeders();
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* dinner_time::add(const std::string& image, Vec2 at, bool visible, int opacity,
                         float scale) {
  Sprite* sprite = common::addSprite(this, image, at, 0, scale);
  // A failed image gives null back to the caller before anything is set on it.
  if (!sprite) return nullptr;
  sprite->setVisible(visible);
  // Opacity must lie in 0 to 255, as the cast wraps: 256 would become 0 and hide the sprite.
  sprite->setOpacity(uint8_t(opacity));
  return sprite;
}

void dinner_time::buildCharacters() {
  background = add("dinner_bg.png", {512.0f, 384.0f});
  // The boy starts 500 to the left of his standing place and his father 500 to the right, at x
  // 1327.49; character_come slides both in. The hands get z 10 to stay above the scenery at z 0.
  boy_standing = add("dinner-time-boy-standup_.png", kBoyStandsAt - Vec2(500, 0));
  dad_standing = add("dinner-time-dad-standup_.png", {827.49f + 500.0f, 396.00f});
  character_hands[0].build(this, {.image = "Handpuppy.png", .at = kBoyHand, .z = 10});
  character_hands[1].build(this, {.image = "Handpuppy.png", .at = kDadHand, .z = 10});
}

void dinner_time::buildChairs() {
  // The array counts from 0 and the image files from 1: chairs[0] shows chair_1XV.png.
  for (int k = 0; k < 4; ++k) chairs[k] = add(numbered("chair_%dXV.png", k + 1), {});
  for (int k = 0; k < 4; ++k) chairs[k]->setPosition(kChairAt[k]);
  auto seated = [this](const char* file, Vec2 at, const char* animation) {
    auto* who = engine::SkeletonNode::createWithJsonFile(std::string(file) + ".json",
                                                         std::string(file) + ".atlas", 1.0f);
    who->setPosition(at);
    // The time scale belongs to the node, not to this one animation, so later ones also run at a
    // fifth of their speed until it is set again: 1 s of animation takes 5 s.
    who->setTimeScale(0.2f);
    who->setAnimation(0, animation, true);
    addChild(who);
    who->setVisible(false);
    return who;
  };
  boy_skeleton =
      seated("dinner-time-view-boy", {333.52f, 223.20f}, "dinner-time-view-boy-normal");
  dad_skeleton = seated("dinner-time-view-dad", {630.08f, 141.60f}, "dinner-time-dad-normal");
  // Added after the seated pair so that the table covers the part of them behind it.
  table = add("dinner_table.png", {512.0f, 123.60f});
}

void dinner_time::buildPanel() {
  panel = add("dress_up_panel.png", kPanelOut);
  for (int k = 0; k < 5; ++k) cloth_thumbs[k] = add(numbered("thum_cloth_%d.png", k + 1), {});
  // The thumbs wait kOff to the left, the same x panelWithCloths sends them back to; the two must
  // agree.
  for (int k = 0; k < 5; ++k) cloth_thumbs[k]->setPosition({kClothX - kOff, kClothY[k]});
  table_cloth = add("use_cloth_1.png", kTableClothAt, false);
  // Unlike the cloth itself, which is hidden, the flash is visible at scale 0, so scaling it up is
  // enough to show it.
  cloth_flash = add("use_cloth_1.png", kTableClothAt, true, 255, 0.0f);
  cloth_done_button = add("button_done_.png", kDoneButton, false);
}

void dinner_time::buildTableFamilies() {
  auto places = [this](Family f) {
    const FamilyRow& row = kFamilyRows[f];
    // Things and places count from 1, as the image files do, while kPlaceAt counts from 0. The
    // places are hidden and take the family's ghost opacity, ready to show as drop targets.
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
  // The calls follow the layering, not the Family enum, so they can't be folded into one loop:
  // candles add their places first, plates their thumbs first, and the bowls come before the jugs.
  places(Candles);
  thumbs(Candles);
  thumbs(Plates);
  places(Plates);
  // One copy can stand for each plate because a thumb is picked only in Open and the state is
  // Dragging while one is carried. The jugs share a copy for the same reason.
  Sprite* plateCopy = add(numbered(kFamilyRows[Plates].copy, 1), kParked, false);
  families_[Plates].copies.fill(plateCopy);  // one copy for all five
  places(Cutlery);
  thumbs(Cutlery);
  thumbs(Bowls);
  places(Bowls);
  for (int i = 1; i <= 2; ++i) spoons[i] = add("dinner_spoon.png", kSpoonAt[i - 1], false, 200);
  for (int i = 1; i <= 2; ++i) families_[Bowls].with[i] = spoons[i];
  // Soup waits at scale kNotFilled and is added after the bowls, so it lies on top of them. The
  // juice below waits by opacity instead, and is added before the glasses so that they are drawn
  // over it.
  soups[1] = add("dinner_small_bowl_soup.png", {379.49f, 128.40f}, true, 255, kNotFilled);
  soups[2] = add("dinner_small_bowl_soup.png", {634.59f, 115.20f}, true, 255, kNotFilled);
  places(Jugs);
  thumbs(Jugs);
  Sprite* jugCopy = add(numbered(kFamilyRows[Jugs].copy, 1), kParked, false);
  families_[Jugs].copies.fill(jugCopy);
  for (int i = 1; i <= 2; ++i)
    juice_fills[i] = add("use_glass_orange_juise.png", kPlaceAt[Glasses][i - 1], true, kNotPoured);
  places(Glasses);
  thumbs(Glasses);
  thumbs(Food);
  for (int i = 1; i <= 2; ++i)
    families_[Food].copies[i] = add(numbered(kFamilyRows[Food].copy, i), kParked, false);
  pizza_plate = add("dinner_pizza_plate.png", {589.52f, 63.60f}, false, 180);
  families_[Food].with[2] = pizza_plate;
  places(Food);
  // Runs last because the drag groups take the sprite pointers made above. Adding from thing 1
  // shifts the numbering: thing i is entry i - 1 in the group. A family with anyPlace gets no
  // ghost of its own per thing, since either place will do.
  for (int f = 0; f < kFamilies; ++f) {
    FamilyNodes& fam = families_[f];
    for (int i = 1; i <= kFamilyRows[f].things; ++i)
      fam.things.addCarried(fam.thumbs[i],
                            {.copy = fam.copies[i],
                             .ghost = kFamilyRows[f].anyPlace ? nullptr : fam.places[i],
                             .withGhost = fam.with[i]});
  }
}

void dinner_time::buildServing() {
  // The two slices lie hidden at their plates from the start, while one parked pizza_drag is the
  // slice that can be carried.
  for (int i = 1; i <= 2; ++i)
    pizza_pieces[i] = add("dinner_pizza_piece_1.png", kSliceAt[i - 1], false, 180);
  pizza_drag = add("dinner_pizza_piece_1.png", kParked, false);
  jug_pour = add("use_jug_animation_0.png", kJugPourHome, false);
  for (int k = 0; k < 4; ++k)
    chair_hands[k].build(this, {.image = "Handpuppy.png", .at = kChairAt[k], .rotation = -180.0f,
                                .z = 0, .visible = true});
}

void dinner_time::buildBubbles() {
  auto bubble = [this](int who, Vec2 at, bool flipped) {
    think_bubbles[who] = add(numbered("thinking_popup_%d.png", who), at, true, 255, 0.0f);
    // The anchor sits at the right edge near the bottom, so a bubble scaled up from 0 grows out of
    // that point and not from its middle.
    think_bubbles[who]->setAnchorPoint({1.0f, 0.1f});
    think_bubbles[who]->setFlippedX(flipped);
  };
  bubble(1, kBoyWishBase, false);
  bubble(2, {576.90f, 634.80f}, true);
  auto pictures = [this](std::array<Sprite*, 3>& pair, const char* image, Vec2 dadAt) {
    pair[1] = add(image, kBoyWishBase, true, 255, 0.0f);
    pair[2] = add(image, dadAt, true, 255, 0.0f);
    // The starting place is recorded because a turn shows its picture elsewhere: the father's soup
    // waits at (560.68, 649.20) but its turn's wishAt is (473.24, 681.60). Four calls leave eight
    // entries.
    wishBase_.emplace_back(pair[1], kBoyWishBase);
    wishBase_.emplace_back(pair[2], dadAt);
  };
  pictures(think_food, "ready_thumb_1.png", {560.68f, 649.20f});
  pictures(think_pizza, "dinner_pizza_piece_1.png", {572.39f, 640.80f});
  pictures(think_water, "use_glass_2.png", {556.17f, 652.80f});
  // Stands at the same points as the water glass and is added after it, so the juice is drawn over
  // the glass.
  pictures(think_juice, "use_glass_orange_juise.png", {556.17f, 652.80f});
  // These pairs count from 0, the boy first, unlike the wish pictures, which count from 1. Here
  // the juice is added before the glass and so shows behind it.
  juice_drink_glasses[0] = add("drink_glass_orange_juise.png", {284.84f, 390.00f}, false);
  juice_drink_glasses[1] = add("drink_glass_orange_juise.png", {566.99f, 561.60f}, false);
  drink_glasses[0] = add("drink_glass_1.png", {288.45f, 393.60f}, false);
  drink_glasses[1] = add("drink_glass_1.png", {569.69f, 562.80f}, false);
}

void dinner_time::buildFrame() {
  buildTopBar();
  // The chair hands bob from the start, as chair_phase begins at ChairsWait. The shared hint hand
  // is built hidden with z 50, above the beckoning hands at 10.
  for (int k = 0; k < 4; ++k) chair_hands[k].show(common::bobRow(kChairAt[k], 0.0f));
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
  // Does nothing until the count is exactly kChairs, so it may be called after each chair. Ending
  // the stage writes the counter past that number, which keeps a further call from bringing the
  // pair in twice. The lock is freed at 1.1 s, just after the 1 s walk, so neither can be tapped
  // on the way.
  if (chairs_pulled != kChairs) return;
  endStage({.next = CharactersWait,
            .state = &chair_phase,
            .writes = {{&chairs_pulled, pastLast(kChairs)}},
            .own = [this] { beckon(); },
            .sounds = {"panel_come.mp3"},
            .in = {{{boy_standing}, easeBackInOut(moveTo(1.0f, kBoyStandsAt))},
                   {{dad_standing}, easeBackInOut(moveTo(1.0f, kDadStandsAt))}},
            .later = {unlockLater(1.1f)}});
}

// Each hand shown after 1 s, bobbing to the left of where it waits (the father's back short of it).
void dinner_time::beckon() {
  // The 1 s wait equals the walk-in time in character_come, so each hand appears as its character
  // arrives; change the two together.
  constexpr common::HintTiming kBeckon{.move = 0.5f, .back = 0.5f, .showAfter = 1.0f};
  character_hands[0].show({0, common::HintKind::Bob, kBoyHand, {70.0f, 396.00f}, kBeckon});
  common::HintRow dad{0, common::HintKind::Bob, kDadHand, {533.00f, 531.60f}, kBeckon};
  dad.backTo = Vec2{547.69f, 531.60f};
  character_hands[1].show(dad);
}

// Both are seated: the panel brings the cloths.
void dinner_time::table_panel_cloth(float) {
  // The same guard as character_come: one seated character is not enough, and the count is moved
  // on so the panel comes once. cloth_state turns Open here, but the lock holds until 1.1 s, after
  // the 1 s slide, so a cloth can't be picked while it is moving.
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
  // Gives six moves of equal length, so panel and thumbs travel as one piece. Only the panel's
  // move carries a sound; giving it to the thumbs as well would play it six times over.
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
  // cloth_choice is read when this runs, not when the cloth was tapped, so it must already hold
  // the image's number: 3 loads use_cloth_3.png. Its starting 0 means none chosen yet.
  table_cloth->setTexture(numbered("use_cloth_%d.png", cloth_choice));
  sparkle("Back_Level_Button.plist", table_cloth->getPosition(), 0.4f);
}

// A sparkle of `list` at `at`, emitting for `seconds`.
void dinner_time::sparkle(const char* list, Vec2 at, float seconds) {
  // The duration limits only how long new particles are sent out; those already in the air finish
  // their own lives. With no burst made, there is nothing to set.
  if (auto* burst = addSparkle(list, at, 1.0f, kSparkleZ)) burst->setDuration(seconds);
}

