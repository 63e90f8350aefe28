#include "tollivan/dinner_time.h"

#include "base/globals.h"
#include "tollivan/TollivanNames.h"

namespace {

// ---- places and timings ----
constexpr float kOff = 300.0f;  // a thumb waits this far left of its panel slot
constexpr Vec2 kPanelIn{70.31f, 392.40f};
constexpr Vec2 kPanelOut{70.31f - kOff, 392.40f};
constexpr Vec2 kParked{2000.0f, 2000.0f};
constexpr Vec2 kChairPulledAt[4] = {
    {155.94f, 140.40f}, {337.13f, 271.20f}, {630.99f, 272.40f}, {883.38f, 139.20f}};
constexpr Vec2 kBoyStandsAt{169.46f, 452.40f};
constexpr Vec2 kDadStandsAt{677.49f, 396.00f};
constexpr Vec2 kBoyHand{87.44f, 396.00f};
constexpr Vec2 kDadHand{697.69f, 531.60f};
constexpr Vec2 kTableClothAt{512.0f, 121.20f};
constexpr Vec2 kPotHome{414.65f, 39.60f};
constexpr Vec2 kPotAtBowl[2] = {{314.59f, 206.40f}, {565.18f, 194.40f}};
constexpr Vec2 kJugPourHome{283.94f, 42.00f};
constexpr Vec2 kJugAtGlass[2] = {{271.32f, 265.20f}, {623.77f, 249.60f}};
constexpr Vec2 kPizzaSway[2] = {{710.31f, 56.40f}, {691.38f, 56.40f}};
constexpr Vec2 kBoyWishBase{281.24f, 525.60f};

constexpr const char* kPreloads[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
    "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3",
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "coloring_selected.mp3", "chair_slide.mp3", "button_touch.mp3", "starTouch.mp3",
    "pour_water.mp3", "eating_short.mp3", "drink.mp3", "return_tool.mp3", "drink_soup.mp3",
};

// ---- the table families ----
enum class Carry { Thumb, Copy };
struct FamilyHint {
  bool path;  // the path hint (callhandpointer), else the sway
  Vec2 from, to;
};
struct FamilyRow {
  const char* thumb;  // "%d" is the thing's number
  int things;
  bool onClothSlots;  // five thumbs on the cloth slots, else two on the panel slots
  const char* place;
  int ghostOpacity;
  Carry carry;
  const char* drag;
  const char* sparkle;
  FamilyHint hint;  // the family's own hint: armed when it opens, again at a release
};
constexpr FamilyRow kFamilyRows[dinner_time::kFamilies] = {
    {"candle_%d.png", 2, false, "candle_%d.png", 120, Carry::Thumb, nullptr, "okicon.plist",
     {false, {161.35f, 478.80f}, {172.17f, 478.80f}}},
    {"dinner_thum_plate_%d.png", 5, true, "dinner_use_plate_1.png", 255, Carry::Copy,
     "dinner_use_plate_1.png", "Back_Level_Button.plist",
     {true, {133.41f, 530.40f}, {395.72f, 180.00f}}},
    {"knife_and_spoon.png", 2, false, "knife_and_spoon.png", 180, Carry::Thumb, nullptr,
     "okicon.plist", {false, {190.20f, 500.40f}, {171.27f, 501.60f}}},
    {"jug_thumb_%d.png", 2, false, "jug_use_%d.png", 180, Carry::Copy, "jug_use_1.png",
     "okicon.plist", {false, {178.48f, 498.00f}, {167.66f, 498.00f}}},
    {"use_glass_1.png", 2, false, "use_glass_1.png", 180, Carry::Thumb, nullptr, "okicon.plist",
     {false, {164.96f, 498.00f}, {155.04f, 498.00f}}},
    {"small_soup_bowl_thum.png", 2, false, "dinner_small_bowl.png", 200, Carry::Thumb, nullptr,
     "okicon.plist", {false, {172.17f, 495.60f}, {161.35f, 494.40f}}},
    {"ready_thumb_%d.png", 2, false, "ready_use_%d.png", 180, Carry::Copy, nullptr,
     "okicon.plist", {false, {175.77f, 498.00f}, {164.06f, 498.00f}}},
};
// The soup pot's hint, armed when the ready food closes.
constexpr FamilyHint kPotHint{true, {469.63f, 45.60f}, {438.08f, 123.60f}};

Vec2 slotOf(const FamilyRow& row, int i, bool in) {
  const float x = row.onClothSlots ? dinner_time::kClothX : dinner_time::kSlotA.x;
  const float y = row.onClothSlots ? dinner_time::kClothY[i - 1]
                                   : (i == 1 ? dinner_time::kSlotA.y : dinner_time::kSlotB.y);
  return {in ? x : x - kOff, y};
}

engine::ActionPtr easedHome(Vec2 to) { return easeBackInOut(moveTo(0.5f, to)); }

engine::ActionPtr soundNow(const char* file) {
  return call([file] { playOnce(file); });
}

engine::Animation* frames(std::initializer_list<std::string> images, float perFrame) {
  engine::Animation* animation = engine::Animation::create();
  for (const std::string& image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(perFrame);
  return animation;
}

// The pot's pour: four frames, the last pour frame six times, then the pot again.
engine::Animation* potPour() {
  return frames({"dinner_buwl_animation_1.png", "dinner_buwl_animation_2.png",
                 "dinner_buwl_animation_3.png", "dinner_buwl_animation_4.png",
                 "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png",
                 "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png",
                 "dinner_buwl_animation_5.png", "dinner_buwl_animation_5.png", "ready_use_1.png"},
                0.25f);
}
engine::Animation* jugPour() {
  return frames({"use_jug_animation_1.png", "use_jug_animation_2.png", "use_jug_animation_3.png",
                 "use_jug_animation_4.png", "use_jug_animation_5.png", "use_jug_animation_6.png",
                 "use_jug_animation_7.png", "use_jug_animation_7.png", "use_jug_animation_7.png",
                 "use_jug_animation_7.png", "use_jug_animation_0.png"},
                0.25f);
}

// A pour's sound: the loop 0.2 s in, every sound stopped 1.8 s later.
engine::ActionPtr pourSound() {
  return sequence(delay(0.2f), call([] { engine::AudioEngine::play2d("pour_water.mp3", true); }),
                  delay(1.8f), call([] { engine::AudioEngine::stopAll(); }));
}

}  // namespace

// ---- the feeding turns ----
const dinner_time::Turn dinner_time::kTurns[6] = {
    {{{316.39f, 388.80f}, {330.82f, 391.20f}}, {366.87f, 386.40f}, true,
     "dinner-time-view-boy-open-mouth", false, 1.0f, {713.01f, 110.40f}, {660.73f, 547.20f}, 4.0f,
     4.1f, {460.62f, 126.00f}, {379.49f, 374.40f}, {425.46f, 136.80f}},
    {{{592.23f, 565.20f}, {616.56f, 565.20f}}, {647.21f, 554.40f}, false,
     "dinner-time-dad-open-mouth", false, 1.0f, {388.51f, 171.60f}, {374.08f, 375.60f}, 4.0f, 4.1f,
     {713.01f, 110.40f}, {660.73f, 547.20f}, {676.96f, 124.80f}},
    {{{316.39f, 388.80f}, {330.82f, 391.20f}}, {354.25f, 374.40f}, true,
     "dinner-time-view-boy-eating", true, 1.0f, {707.61f, 170.40f}, {659.83f, 547.20f}, 4.0f, 4.1f,
     {388.51f, 171.60f}, {374.08f, 375.60f}, {347.04f, 187.20f}},
    {{{600.34f, 560.40f}, {617.46f, 560.40f}}, {640.00f, 541.20f}, false,
     "dinner-time-dad-open-eating", true, 1.0f, {258.70f, 158.40f}, {378.59f, 376.80f}, 4.0f, 4.1f,
     {707.61f, 170.40f}, {659.83f, 547.20f}, {656.23f, 184.80f}},
    {{{341.63f, 396.00f}, {310.99f, 392.40f}}, {320.00f, 349.20f}, true,
     "dinner-time-view-boy-open-mouth", true, 1.9f, {614.76f, 132.00f}, {659.83f, 548.40f}, 4.5f,
     4.6f, {258.70f, 158.40f}, {378.59f, 376.80f}, {208.23f, 181.20f}},
    {{{617.46f, 566.40f}, {600.34f, 566.40f}}, {603.04f, 522.00f}, false,
     "dinner-time-dad-open-mouth", true, 1.9f, {}, {}, 0.0f, 4.6f, {614.76f, 132.00f},
     {659.83f, 548.40f}, {560.68f, 157.20f}},
};

// ---- the step table, in the order the touch handlers test their blocks ----
const dinner_time::TouchRow dinner_time::kTouchRows[] = {
    on(kAnyStep, Began, &dinner_time::touchTopBar),
    on(kAnyStep, Began, &dinner_time::stopWhileLocked),
    on(kAnyStep, Began, &dinner_time::pullChair),
    on(kAnyStep, Began, &dinner_time::seatCharacters),
    on(kAnyStep, Began, &dinner_time::chooseCloth),
    on(kAnyStep, Began, &dinner_time::tapClothDone),
    on(kAnyStep, Began, &dinner_time::pickTableThing),
    on(kAnyStep, Began, &dinner_time::tapServing),
    on(kAnyStep, Began, &dinner_time::tapJuiceJug),
    on(kAnyStep, Began, &dinner_time::tapFeedingThing),
    on(kAnyStep, Moved, &dinner_time::dragTableThing),
    on(kAnyStep, Moved, &dinner_time::pourSoup),
    on(kAnyStep, Moved, &dinner_time::carrySlice),
    on(kAnyStep, Moved, &dinner_time::pourJuice),
    on(kAnyStep, Moved, &dinner_time::feed),
    on(kAnyStep, Ended, &dinner_time::returnTableThing),
    on(kAnyStep, Ended, &dinner_time::returnServing),
    on(kAnyStep, Ended, &dinner_time::returnJuiceJug),
    on(kAnyStep, Ended, &dinner_time::returnFeedingThing),
};

engine::Scene* dinner_time::createScene() { return common::makeActivityScene<dinner_time>(); }

bool dinner_time::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd);
  next_ = {&Which_Level_Tollivan, kNextLevel};
  touchRows_ = kTouchRows;
  finishBurst_ = common::kTollivanFinishBurst;
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
  beginActivity(kTag);
  for (int f = Candles; f < kFamilies; ++f) families_[f].state = Locked;
  families_[Glasses].state = Open;  // its thumbs wait off screen until the panel brings them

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
  families_[Plates].drag = add("dinner_use_plate_1.png", kParked, false);
  places(Cutlery);
  thumbs(Cutlery);
  thumbs(Bowls);
  places(Bowls);
  for (int i = 1; i <= 2; ++i) spoons[i] = add("dinner_spoon.png", kSpoonAt[i - 1], false, 200);
  soups[1] = add("dinner_small_bowl_soup.png", {379.49f, 128.40f}, true, 255, 0.0f);
  soups[2] = add("dinner_small_bowl_soup.png", {634.59f, 115.20f}, true, 255, 0.0f);
  places(Jugs);
  thumbs(Jugs);
  families_[Jugs].drag = add("jug_use_1.png", kParked, false);
  for (int i = 1; i <= 2; ++i)
    juice_fills[i] = add("use_glass_orange_juise.png", kGlassAt[i - 1], true, 0);
  places(Glasses);
  thumbs(Glasses);
  thumbs(Food);
  for (int i = 1; i <= 2; ++i) food_drags[i] = add(numbered("ready_use_%d.png", i), kParked, false);
  pizza_plate = add("dinner_pizza_plate.png", {589.52f, 63.60f}, false, 180);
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

void dinner_time::character_come(float) {
  if (chairs_pulled != 4) return;
  Sprite* boyHand = character_hands[0];
  boyHand->setPosition(kBoyHand);
  boyHand->runAction(
      repeatForever(sequence(moveTo(0.5f, {70.0f, 396.00f}), moveTo(0.5f, kBoyHand))));
  Sprite* dadHand = character_hands[1];
  dadHand->setPosition(kDadHand);
  dadHand->runAction(repeatForever(
      sequence(moveTo(0.5f, {533.00f, 531.60f}), moveTo(0.5f, {547.69f, 531.60f}))));
  for (Sprite* hand : character_hands) hand->runAction(delayed(1.0f, show()));
  playOnce("panel_come.mp3");
  boy_standing->runAction(easeBackInOut(moveTo(1.0f, kBoyStandsAt)));
  dad_standing->runAction(easeBackInOut(moveTo(1.0f, kDadStandsAt)));
  chair_phase = CharactersWait;
  ++chairs_pulled;
  touchManageAfter(1.1f);
}

void dinner_time::table_panel_cloth(float) {
  if (seated_count != 2) return;
  swayHint({167.66f, 540.00f}, {180.28f, 540.00f}, 1.0f);
  ++seated_count;
  panel->runAction(common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3"));
  for (int k = 0; k < 5; ++k) cloth_thumbs[k]->runAction(moveTo(1.0f, {kClothX, kClothY[k]}));
  cloth_state = Open;
  touchManageAfter(1.1f);
}

void dinner_time::cloth_change(float) {
  playOnce("coloring_selected.mp3");
  table_cloth->setVisible(true);
  table_cloth->setTexture(numbered("use_cloth_%d.png", cloth_choice));
  if (auto* sparkle = addSparkle("Back_Level_Button.plist", table_cloth->getPosition(), 1.0f, 10))
    sparkle->setDuration(0.4f);
}

// ---- touch-began: the picks ----

void dinner_time::pullChair(Vec2 p) {
  if (chair_phase != ChairsWait) return;
  for (int k = 0; k < 4; ++k) {
    Sprite* chair = chairs[k];
    if (!hits(chair, p) || chair->getOpacity() != 255) continue;
    ++chairs_pulled;
    playOnce("chair_slide.mp3");
    appreciateAfter(0.1f);
    chair->setPosition(kChairPulledAt[k]);
    chair->setOpacity(254);
    chair_hands[k]->stopAllActions();
    chair_hands[k]->setVisible(false);
    chair_phase = ChairJustPulled;
    lockTouches();
    setStateLater(&chair_phase, ChairsWait, 0.4f);
    touchManageAfter(0.5f);
    scheduleOnce(ENGINE_SEL(dinner_time::character_come), 1.0f);
    return;
  }
}

void dinner_time::seatCharacters(Vec2 p) {
  if (chair_phase != CharactersWait) return;
  auto seat = [this, p](Sprite* standing, Sprite* hand, engine::SkeletonNode* seated) {
    if (!hits(standing, p) || standing->getOpacity() != 255) return;
    hand->stopAllActions();
    hand->setVisible(false);
    hand->setPosition(kParked);
    appreciateAfter(0.1f);
    ++seated_count;
    standing->setVisible(false);
    standing->setOpacity(254);
    seated->setVisible(true);
    scheduleOnce(ENGINE_SEL(dinner_time::table_panel_cloth), 1.0f);
  };
  seat(boy_standing, character_hands[0], boy_skeleton);
  seat(dad_standing, character_hands[1], dad_skeleton);
}

void dinner_time::chooseCloth(Vec2 p) {
  if (cloth_state != Open) return;
  for (int k = 0; k < 5; ++k) {
    if (!hits(cloth_thumbs[k], p)) continue;
    hideHint();
    cloth_thumbs[k]->setOpacity(254);
    lockTouches();
    cloth_choice = k + 1;
    cloth_done_button->setVisible(true);
    playOnce("starTouch.mp3");
    cloth_flash->setPosition(table_cloth->getPosition());
    cloth_flash->setVisible(true);
    cloth_flash->setScale(0.0f);
    cloth_flash->setLocalZOrder(2);
    cloth_flash->setTexture(numbered("use_cloth_%d.png", cloth_choice));
    cloth_flash->runAction(sequence(scaleTo(1.0f, 1.0f), hide()));
    touchManageAfter(1.1f);
    appreciateAfter(0.8f);
    scheduleOnce(ENGINE_SEL(dinner_time::cloth_change), 1.0f);
    setStateLater(&cloth_state, Open, 1.0f);
    cloth_state = Dragging;
    return;
  }
}

void dinner_time::tapClothDone(Vec2 p) {
  if (!cloth_done_button->isVisible() || !hits(cloth_done_button, p)) return;
  armFamilyHint(Candles, 2.5f);
  panel->runAction(common::slideWithSound(kPanelOut, 0.5f, "tool_fly_back.mp3"));
  for (int k = 0; k < 5; ++k)
    cloth_thumbs[k]->runAction(moveTo(0.5f, {kClothX - kOff, kClothY[k]}));
  cloth_done_button->setVisible(false);
  panel->runAction(common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3", 1.5f));
  for (int i = 1; i <= 2; ++i)
    families_[Candles].thumbs[i]->runAction(
        delayed(1.5f, moveTo(1.0f, slotOf(kFamilyRows[Candles], i, true))));
  touchManageAfter(2.6f);
  families_[Candles].state = Open;
  lockTouches();
}

void dinner_time::pickTableThing(Vec2 p) {
  for (int f = Candles; f < kFamilies; ++f) {
    if (families_[f].state != Open) continue;
    for (int i = 1; i <= kFamilyRows[f].things; ++i) {
      Sprite* thumb = families_[f].thumbs[i];
      if (!hits(thumb, p) || thumb->getOpacity() != 255) continue;
      pickThing(Family(f), i);
      break;
    }
  }
}

void dinner_time::pickThing(Family f, int i) {
  FamilyNodes& fam = families_[f];
  Sprite* thumb = fam.thumbs[i];
  hideHint();
  playOnce("button_touch.mp3");
  fam.pickPos = thumb->getPosition();
  fam.index = i;
  lockTouches();
  fam.state = Dragging;
  thumb->setOpacity(254);
  switch (f) {
    case Plates:
      fam.drag->setVisible(true);
      fam.drag->setTexture(numbered("dinner_use_plate_%d.png", i));
      thumb->setVisible(false);
      fam.drag->setPosition(thumb->getPosition());
      fam.drag->setLocalZOrder(2);
      break;
    case Jugs:
      fam.drag->setPosition(thumb->getPosition());
      fam.drag->setTexture(numbered("jug_use_%d.png", i));
      fam.drag->setVisible(true);
      thumb->setVisible(false);
      fam.places[i]->setVisible(true);
      break;
    case Food:
      thumb->setVisible(false);
      fam.places[i]->setVisible(true);
      food_drags[i]->setPosition(thumb->getPosition());
      food_drags[i]->setVisible(true);
      if (i == 2) pizza_plate->setVisible(true);
      food_drags[i]->setTexture(numbered("ready_use_%d.png", i));
      break;
    case Bowls:
      fam.places[i]->setVisible(true);
      spoons[i]->setVisible(true);
      break;
    default:  // candles, knife-and-spoon sets, glasses
      fam.places[i]->setVisible(true);
      break;
  }
}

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
  if (juice_state != JugWaits || !hits(jug, p)) return;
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

// ---- touch-moved: setting the table ----

Sprite* dinner_time::draggedThing(Family f) const {
  const FamilyNodes& fam = families_[f];
  if (f == Food) return food_drags[fam.index];
  return kFamilyRows[f].carry == Carry::Copy ? fam.drag : fam.thumbs[fam.index];
}

void dinner_time::dragTableThing(Vec2 p) {
  for (int f = Candles; f < kFamilies; ++f) {
    FamilyNodes& fam = families_[f];
    if (fam.state != Dragging) continue;
    Sprite* dragged = draggedThing(Family(f));
    dragged->setPosition(p);
    if (f == Plates) {
      // Both places are tested in the same move: one wide drag may fill both.
      for (int slot = 1; slot <= 2; ++slot)
        if (!fam.places[slot]->isVisible() && common::meets(dragged, fam.places[slot]))
          placeThing(Plates, slot);
    } else if (common::meets(dragged, fam.places[fam.index])) {
      placeThing(Family(f), fam.index);
    }
    if (fam.count == 2) closeFamily(Family(f));
  }
}

void dinner_time::placeThing(Family f, int slot) {
  FamilyNodes& fam = families_[f];
  Sprite* place = fam.places[slot];
  Sprite* thumb = fam.thumbs[fam.index];
  ++fam.count;
  switch (f) {
    case Plates:
      fam.drag->setVisible(false);
      place->setTexture(numbered("dinner_use_plate_%d.png", fam.index));
      place->setVisible(true);
      break;
    case Jugs:
      fam.drag->setPosition(place->getPosition());
      fam.drag->setVisible(false);
      thumb->setOpacity(253);
      place->setOpacity(255);
      place->setVisible(true);
      break;
    case Bowls:
      thumb->setVisible(false);
      thumb->setOpacity(253);
      spoons[slot]->setOpacity(255);
      place->setOpacity(255);
      spoons[slot]->setVisible(true);
      place->setVisible(true);
      break;
    case Food:
      food_drags[slot]->setVisible(false);
      place->setOpacity(255);
      place->setVisible(true);
      if (slot == 2) {
        pizza_plate->setOpacity(255);
        pizza_plate->setVisible(true);
      }
      break;
    default:  // the thumb itself stands in its place
      thumb->setPosition(place->getPosition());
      thumb->setOpacity(253);
      place->setVisible(false);
      break;
  }
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  if (auto* sparkle = addSparkle(kFamilyRows[f].sparkle, place->getPosition(), 1.0f, 10))
    sparkle->setDuration(0.5f);
  setStateLater(&fam.state, Open, 0.5f);
  touchManageAfter(0.6f);
  fam.state = Placed;
}

// The closing's state write is queued after the placement's reset to 0, so when both fall due in
// the same frame the family ends closed.
void dinner_time::closeFamily(Family f) {
  FamilyNodes& fam = families_[f];
  fam.count = 3;
  setStateLater(&fam.state, Closed, 0.5f);
  hideHint();
  panel->runAction(common::slideWithSound(kPanelOut, 0.5f, "tool_fly_back.mp3", 0.5f));
  if (f == Food) {
    hintFrom_ = kPotHint.from;
    hintTo_ = kPotHint.to;
    handPointerAfter(0.5f);
    touchManageAfter(1.1f);
    return;
  }
  const Family next = Family(f + 1);
  armFamilyHint(next, 2.5f);
  panel->runAction(common::slideWithSound(kPanelIn, 1.0f, "panel_come.mp3", 1.5f));
  if (f == Plates)
    for (int i = 1; i <= 5; ++i)
      fam.thumbs[i]->runAction(delayed(0.5f, moveTo(0.5f, slotOf(kFamilyRows[f], i, false))));
  for (int i = 1; i <= kFamilyRows[next].things; ++i)
    families_[next].thumbs[i]->runAction(
        delayed(1.5f, moveTo(1.0f, slotOf(kFamilyRows[next], i, true))));
  families_[next].state = Open;
  touchManageAfter(2.6f);
}

// A family's own hint: the path hint scheduled, or the sway, shown after `showAfter` (negative:
// armed and left hidden).
void dinner_time::armFamilyHint(Family f, float showAfter) {
  const FamilyHint& hint = kFamilyRows[f].hint;
  if (!hint.path) {
    swayHint(hint.from, hint.to, showAfter);
    return;
  }
  hintFrom_ = hint.from;
  hintTo_ = hint.to;
  if (showAfter >= 0.0f) handPointerAfter(showAfter);
}

void dinner_time::setStateLater(int* state, int value, float delay) {
  runAction(delayed(delay, call([state, value] { *state = value; })));
}

// ---- touch-moved: serving ----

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
  setStateLater(&families_[Food].state, PizzaWaits, 3.5f);  // after the pour's own reset to 3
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
  setStateLater(&families_[Food].state, PotWaits, 3.5f);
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
  if (juice_state != JugHeld) return;
  jug_pour->setPosition(p);
  for (int glass = 0; glass < 2; ++glass)
    if (juice_fills[glass + 1]->getOpacity() == 0 &&
        (hits(jug_pour, kGlassPoints[glass][0]) || hits(jug_pour, kGlassPoints[glass][1])))
      pourJuiceInto(glass);
  if (juice_count != 2) return;
  juice_count = 3;
  setStateLater(&juice_state, JuiceDone, 3.5f);  // after the pour's own reset to 0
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
  setStateLater(&juice_state, JugWaits, 3.5f);
  touchManageAfter(3.6f);
  juice_state = JuicePouring;  // no praise follows a juice pour
}

// ---- the wish bubbles ----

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

// ---- touch-moved: feeding ----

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

// ---- touch-ended: the way home ----

void dinner_time::returnTableThing(Vec2) {
  for (int f = Candles; f < kFamilies; ++f) {
    FamilyNodes& fam = families_[f];
    if (fam.state != Dragging) continue;
    const int i = fam.index;
    Sprite* thumb = fam.thumbs[i];
    hideHint();
    armFamilyHint(Family(f), fam.count == 0 ? 0.5f : -1.0f);
    playOnce("return_tool.mp3");
    thumb->setOpacity(255);
    switch (f) {
      case Plates:
      case Jugs:
        fam.drag->runAction(sequence(easedHome(thumb->getPosition()), hide()));
        thumb->runAction(delayed(0.5f, show()));
        if (f == Jugs) fam.places[i]->setVisible(false);
        break;
      case Food:
        food_drags[i]->runAction(sequence(easedHome(fam.pickPos), hide()));
        thumb->runAction(delayed(0.5f, show()));
        if (i == 2) pizza_plate->setVisible(false);
        fam.places[i]->setVisible(false);
        break;
      default:
        thumb->runAction(easedHome(fam.pickPos));
        fam.places[i]->setVisible(false);
        if (f == Bowls) spoons[i]->setVisible(false);
        break;
    }
    touchManageAfter(0.6f);
    fam.state = Open;
  }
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
  if (juice_state != JugHeld) return;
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
