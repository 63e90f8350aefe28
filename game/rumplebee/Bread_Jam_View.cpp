#include "rumplebee/Bread_Jam_View.h"

#include "rumplebee/RumplebeeNames.h"
#include "rumplebee/bread_jam_view2.h"

namespace {

using S = Bread_Jam_View;

constexpr const char* kPreloads[] = {
    "tool_back_to_place.mp3", "tool_fly_in.mp3", "dishes.mp3", "coloring_selected.mp3",
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "well done.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "excellent.mp3", "cheer.mp3", "button_sound.mp3", "rubbing_soap.mp3", "towel.mp3",
    "rating_close_sound.mp3", "item_dust.mp3", "cleaningSpray.mp3",
};
// The clips of sound_manage by sound code (0 and others: none).
constexpr const char* kSoundCodes[] = {nullptr, "tool_back_to_place.mp3", "tool_fly_in.mp3",
                                       "dishes.mp3", "coloring_selected.mp3"};

constexpr Vec2 kIconAt{938.0f, 652.0f};
constexpr float kTopY = 702.0f;
constexpr Vec2 kParkedHand{2000.0f, 20000.0f};
constexpr Vec2 kHintAt{616.56f, 421.2f};
constexpr Vec2 kDishesHint{518.31f, 357.6f};
constexpr Vec2 kOldClothHint{537.24f, 388.8f};
constexpr Vec2 kNewClothWaits{127.1f, 230.4f};
constexpr Vec2 kDustbinIn{94.65f, 78.0f};
constexpr Vec2 kBasketIn{109.97f, 50.0f};
constexpr Vec2 kBasketOut{-400.0f, 50.0f};
constexpr Vec2 kDustbinOut{-400.0f, 121.2f};
constexpr Vec2 kBarIn{30.65f, 270.0f};
constexpr Vec2 kBarOut{-300.65f, 270.0f};
constexpr Vec2 kToolOff{-300.0f, 120.0f};
constexpr Vec2 kStainHandAt[Bread_Jam_View::kStains] = {
    {325.41f, 379.2f}, {557.97f, 390.0f}, {689.58f, 400.8f}, {756.45f, 314.8f}};
constexpr Vec2 kSprayParticleAt[Bread_Jam_View::kStains] = {
    {406.54f, 307.2f}, {634.59f, 301.2f}, {747.27f, 314.4f}, {788.73f, 248.4f}};
constexpr Vec2 kBottleAt[Bread_Jam_View::kStains] = {
    {434.48f, 225.6f}, {665.24f, 220.8f}, {779.72f, 235.2f}, {817.58f, 169.2f}};
constexpr float kStainFade[Bread_Jam_View::kStains] = {0.8f, 2.0f, 1.0f, 1.0f};
constexpr Vec2 kSpongePath[4] = {
    {487.66f, 324.0f}, {777.92f, 336.0f}, {840.11f, 337.2f}, {403.83f, 316.8f}};
constexpr Vec2 kTowelPath[4] = {
    {505.69f, 385.2f}, {601.24f, 320.4f}, {747.27f, 342.0f}, {400.23f, 360.0f}};

Vec2 basketDishAt(int k) { return {49.58f + 30.0f * float(k), 150.0f}; }

// A let-go dust's or dish's way home, with the step written as it lands.
constexpr int kReturnFlightTag = 0x7e7;

// A tool picked with "button_sound.mp3" from where it waits, its hit sprite at its working point.
constexpr common::ToolRow heldRow(int waits, common::ToolReturn back, const char* backSound,
                                  Vec2 head) {
  return {.waits = waits, .home = Bread_Jam_View::kToolWaits, .back = back,
          .releaseStopsActions = back == common::ToolReturn::Fly, .headOffset = head,
          .pickSound = "button_sound.mp3", .backSound = backSound};
}

}  // namespace

const Bread_Jam_View::TouchRow Bread_Jam_View::kTouchRows[] = {
    on(kAnyStep, Began, &Bread_Jam_View::tapHome),
    on(kAnyStep, Began, &Bread_Jam_View::tapMoreGames),
    on(DustsWaiting, Began, &Bread_Jam_View::pickDust),
    on(DishesWaiting, Began, &Bread_Jam_View::pickDish),
    toolPick(&S::spray_tool_),
    toolPick(&S::sponge_tool_),
    toolPick(&S::towel_tool_),
    on(OldClothWaiting, Began, &Bread_Jam_View::tapOldCloth),
    on(NewClothWaiting, Began, &Bread_Jam_View::tapNewCloth),
    on(DustHeld, Moved, &Bread_Jam_View::dragDust),
    on(DishHeld, Moved, &Bread_Jam_View::dragDish),
    toolCarry(&S::spray_tool_),
    on(SprayHeld, Moved, &Bread_Jam_View::sprayStains),
    toolCarry(&S::sponge_tool_),
    on(SpongeHeld, Moved, &Bread_Jam_View::rubWithSponge),
    toolCarry(&S::towel_tool_),
    on(TowelHeld, Moved, &Bread_Jam_View::rubWithTowel),
    on(DustHeld, Ended, &Bread_Jam_View::releaseDust),
    on(DishHeld, Ended, &Bread_Jam_View::releaseDish),
    toolRelease(&S::spray_tool_),
    toolRelease(&S::sponge_tool_),
    toolRelease(&S::towel_tool_),
};

// clang-format off
// What effect_random cues at each step: the first waiting thing of a group jumps, or a tool wiggles.
const Bread_Jam_View::CueRow Bread_Jam_View::kCues[] = {
    {DustsWaiting,    nullptr,                    &Bread_Jam_View::dust_group_},
    {DishesWaiting,   nullptr,                    &Bread_Jam_View::dish_group_},
    {SprayComing,     &Bread_Jam_View::spray,     nullptr},
    {SprayWaiting,    &Bread_Jam_View::spray,     nullptr},
    {SpongeComing,    &Bread_Jam_View::sponge,    nullptr},
    {SpongeWaiting,   &Bread_Jam_View::sponge,    nullptr},
    {TowelComing,     &Bread_Jam_View::towel,     nullptr},
    {TowelWaiting,    &Bread_Jam_View::towel,     nullptr},
    {NewClothWaiting, &Bread_Jam_View::new_cloth, nullptr},
};

// clang-format on

engine::Scene* Bread_Jam_View::createScene() {
  return common::makeActivityScene<Bread_Jam_View>();
}

bool Bread_Jam_View::init() {
  if (!Layer::init()) return false;
  beginBreadJam(kPreloads, kIconAt, 10);
  touchRows_ = kTouchRows;
  step_ = DustsWaiting;
  soundCodes_ = kSoundCodes;
  sound_code = FlyInClip;

  buildTable();
  buildTools();
  bindTools();
  parkIconImage({946000.0f, 606.0f});
  placeIconAdCorner();
  listenToTouchesAndKeys();
  schedule(ENGINE_SEL(Bread_Jam_View::effect_random), kCueEvery);
  soundAfter(FlyInClip, 0.5f);
  beginActivity(0);
  return true;
}

void Bread_Jam_View::buildTable() {
  bg = common::addSprite(this, "bread_jan_bg_1.png", kCentre);
  buildTopButtons(kTopY);
  chairs[0] = common::addSprite(this, "chair_1.png", {851.83f, 187.2f});
  chairs[1] = common::addSprite(this, "chair_2.png", {250.59f, 134.4f});
  table = common::addSprite(this, "newtable.png", {576.9f, 158.4f});
  old_cloth = common::addSprite(this, "table_sheel_1.png", kOldClothAt);
  new_cloth = common::addSprite(this, "table_sheel_2.png", {-500.0f, 138.0f}, 0, 0.4f);
  towel_stain = common::addSprite(this, "main_dust_3.png", kTowelStainAt);
  for (int k = 0; k < kStains; ++k)
    spray_stains[k] = common::addSprite(this, common::numbered("spray-inj-%d.png", k + 1), kStainAt[k]);
  sponge_stain = common::addSprite(this, "main_dust_2.png", kSpongeStainAt);
  for (int k = 0; k < kDishes; ++k) {
    table_dishes[k] = common::addSprite(this, "dish.png", kDishAt[k]);
    dish_group_.add(table_dishes[k], kDishAt[k]);
  }
  for (int k = 0; k < kDusts; ++k) {
    dusts[k] = common::addSprite(this, common::numbered("dust_%d.png", k + 1), kDustAt[k]);
    dust_group_.add(dusts[k], kDustAt[k]);
  }
  buildHintHand({.image = "hand.png", .at = kHintAt, .rotation = 90.0f, .z = 0, .visible = true});
  bobHandAt(kHintAt);
}

void Bread_Jam_View::buildTools() {
  dustbin = common::addSprite(this, "dustbin_down.png", {-500.0f, 78.0f});
  dustbin->runAction(easeBackOut(moveTo(1.0f, kDustbinIn)));
  common::addSprite(dustbin, "dustbin_up_1.png", {96.45f, 141.6f});
  basket = common::addSprite(this, "basket_down'.png", {-500.0f, 50.0f});
  for (int k = 0; k < kDishes; ++k) {
    basket_dishes[k] = common::addSprite(basket, "dish.png", basketDishAt(k));
    basket_dishes[k]->setRotation(90.0f);
    basket_dishes[k]->setVisible(false);
  }
  basket_front = common::addSprite(basket, "basket_up.png", {109.07f, 110.4f});
  for (int k = 0; k < kStains; ++k) {
    Sprite* hand = common::addSprite(this, "hand.png", kStainHandAt[k], 0, 0.7f);
    hand->setRotation(90.0f);
    hand->setVisible(false);
    stain_hands[k].adopt(hand);
  }
  buildBarPanel({-400.0f, 270.0f}, kBarOut, kBarIn, 0.5f, common::BarEase::None);
  spray = common::addSprite(this, "tool_1_spary_1.png", kToolOff);
  foam = common::spawnParticle(this, "foam-ld.plist", {88.34f, -300.0f}, 1.0f, 0);
  if (foam) foam->setVisible(false);
  sponge = common::addSprite(this, "tool_2spong.png", kToolOff);
  towel = common::addSprite(this, "tool_3_towel.png", kToolOff, 0, 0.7f);
  bin_hand.build(this, {.image = "hand.png", .at = {93.75f, 275.4f}, .rotation = 90.0f, .z = 0});
  bob(bin_hand, false);
  hit = common::addSprite(this, "hand.png", kHitAt, 0, {0.5f, 0.5f}, false);
}

// ---- cues ----

// A hand bobbing from where it stands, down 10 first and then up, shown or left as hidden.
void Bread_Jam_View::bob(common::HintHand& hand, bool shown) {
  hand.show(common::bobRow(hand.node()->getPosition(), shown ? 0.0f : -1.0f, -10.0f));
}

// The spray's pick stops its wiggle (the tilt stays where it stopped) and shows the hands of the
// stains left; the sponge and the towel start their rubs; each release sends its tool home.
void Bread_Jam_View::bindTools() {
  spray_tool_.bind(heldRow(SprayWaiting, common::ToolReturn::Fly, rumplebee::kToolBack, kSprayTip),
                   spray, nullptr, hit);
  spray_tool_.onPick([this] {
    spray->stopAllActions();
    spray->setRotation(0.0f);
    hit->setScale(0.3f);
    showStainHands();
  });
  spray_tool_.onRelease([this] {
    for (common::HintHand& h : stain_hands) h.conceal();
  });
  spray_tool_.onHome([this] { effect_random(0.0f); });
  // The spray puffs at every stain its tip meets and sprays the first one left.
  sprays_.bind({.share = kBarPerStain, .onePatch = true},
               {std::begin(spray_stains), std::end(spray_stains)}, bar(), &spray_tool_);
  sprays_.onMeeting([this](size_t) {
    for (common::HintHand& h : stain_hands) h.conceal();
    spray->runAction(repeatForever(
        animate(common::frameAnimation({"tool_1_spary_1.png", "tool_1_spary_2.png"}, 0.1f))));
  });
  sponge_tool_.bind(heldRow(SpongeWaiting, common::ToolReturn::Snap, nullptr, kSpongeFace), sponge,
                    nullptr, hit);
  sponge_tool_.carriesBeside(foam, kSpongeFace);
  sponge_tool_.onPick([this] { startRub("rubbing_soap.mp3", sponge_stain, kSpongePath, 0.3f); });
  sponge_tool_.onRelease([this] {
    releaseRub();
    if (foam) foam->setVisible(false);
  });
  towel_tool_.bind(heldRow(TowelWaiting, common::ToolReturn::Snap, nullptr, kTowelFace), towel,
                   nullptr, hit);
  towel_tool_.onPick([this] { startRub("towel.mp3", towel_stain, kTowelPath, 0.4f); });
  towel_tool_.onRelease([this] { releaseRub(); });
}

void Bread_Jam_View::hideAndParkHand() {
  stopHand();
  hint_.placeAt(kParkedHand);
}

// The hint hand shown bobbing over a point: down first, then up.
void Bread_Jam_View::bobHandAt(Vec2 at) { hint_.show(common::bobRow(at, 0.0f, -10.0f)); }

void Bread_Jam_View::jumpInPlace(engine::Node* object) {
  object->runAction(
      spawn(jumpTo(1.0f, object->getPosition(), 20.0f, 2), rotateBy(1.0f, 360.0f)));
}

void Bread_Jam_View::effect_random(float) {
  for (const CueRow& row : kCues) {
    if (row.step != step_) continue;
    if (row.wiggles) return wiggle(this->*row.wiggles);
    const common::DragGroup& group = this->*row.jumps;
    for (size_t k = 0; k < group.size(); ++k)
      if (group[k].state == common::DragGroup::Waiting) return jumpInPlace(group[k].node);
    return;
  }
}

void Bread_Jam_View::tool_hand(float) {
  if (step_ == DishesWaiting) bobHandAt(kDishesHint);
}

common::NodeMove Bread_Jam_View::toolIn(Sprite* tool) {
  return {{tool}, sequence(easeBackOut(moveTo(0.5f, kToolWaits)),
                           callMember(this, ENGINE_SEL(Bread_Jam_View::effect_random)),
                           completed())};
}

// Its wiggle stopped first.
common::NodeMove Bread_Jam_View::toolOut(Sprite* tool) {
  return {{tool}, sequence(moveTo(0.2f, kToolWaits), moveTo(0.3f, kToolOff), completed()), 0.0f,
          true};
}

// ---- dusts and dishes ----

void Bread_Jam_View::pickObject(common::DragGroup& group, Vec2 point, int heldStep) {
  const int k = group.pickFirstAt(point);
  if (k < 0) return;
  hideAndParkHand();
  playOnce("button_sound.mp3");
  bin_hand.reveal();
  unschedule(ENGINE_SEL(Bread_Jam_View::effect_random));
  step_ = heldStep;
  saved_start = group[k].node->getPosition();
}

void Bread_Jam_View::pickDust(Vec2 point) { pickObject(dust_group_, point, DustHeld); }

void Bread_Jam_View::pickDish(Vec2 point) {
  if (basket_in) pickObject(dish_group_, point, DishHeld);
}

void Bread_Jam_View::dragDust(Vec2 point) {
  engine::Node* dust = dust_group_[dust_group_.held()].node;
  dust->stopActionByTag(kReturnFlightTag);  // a new touch takes it back from its way home
  dust->setLocalZOrder(dustbin->getLocalZOrder() + 1);
  dust_group_.follow(point, hit, [this, dust](size_t) { binDust(dust); });
}

void Bread_Jam_View::binDust(engine::Node* dust) {
  dust->setPosition({91.94f, 285.4f});
  const auto wobble = [](float f, float r) {
    return spawn(scaleTo(0.2f, 1.0f, f), rotateTo(0.2f, r));
  };
  endStage({.next = DustDropping,
            .marks = {{{dust}, Done}},
            .hide = {bin_hand.node()},
            .out = {{{dust}, sequence(spawn(rotateBy(0.5f, 360.0f),
                                            jumpTo(0.5f, {91.94f, 275.4f}, 20.0f, 1)),
                                      moveTo(0.2f, {91.94f, 195.4f}), hide(), completed())},
                    {{dustbin}, sequence(wobble(1.1f, -2.0f), wobble(1.2f, 0.0f),
                                         wobble(1.1f, 2.0f), wobble(1.0f, 0.0f))}},
            .own =
                [this] {
                  if (auto* p = common::spawnParticle(this, "dust_bin_pa_black1111111.plist",
                                                      {94.65f, 192.0f}, 0.6f, 0))
                    p->setDuration(0.5f);
                },
            .sounds = {"item_dust.mp3"}});
}

void Bread_Jam_View::dragDish(Vec2 point) {
  engine::Node* dish = dish_group_[dish_group_.held()].node;
  dish->stopActionByTag(kReturnFlightTag);
  dish->setLocalZOrder(5);
  dish_group_.follow(point, hit, [this, dish](size_t) { basketDish(dish); });
}

void Bread_Jam_View::basketDish(engine::Node* dish) {
  const int n = basket_count + 1;
  const Vec2 inBasket = basketDishAt(n - 1);
  dish->setPosition({93.75f, 214.8f});
  endStage({.next = DishFlying,
            .writes = {{&basket_count, n}},
            .marks = {{{dish}, Done}},
            .hide = {bin_hand.node()},
            .out = {{{dish}, sequence(spawn(rotateBy(0.5f, 360.0f), moveTo(0.5f, inBasket)), hide(),
                                      moveTo(0.1f, kParked))}},
            .own =
                [this, inBasket] {
                  soundAfter(DishesClip, 0.5f);
                  if (auto* p = common::spawnParticle(this, "clean.plist", inBasket, 0.5f, 0))
                    p->setDuration(0.5f);
                },
            .in = {{{basket_dishes[n - 1]}, sequence(show(), completed()), 0.5f}}});
}

// The object flies home; until it lands it and the step stay held, so a new touch's moves and
// release take it as a held one. A flight so taken is stopped: the object then follows the finger alone, a
// drop leaves no landing behind to write the waiting step over the drop's, and a release sends it
// home from where it is (two flights at once would add up and carry it past its place).
void Bread_Jam_View::sendBack(engine::ActionPtr turn, int waitingStep) {
  common::DragGroup& group = step_ == DustHeld ? dust_group_ : dish_group_;
  engine::Node* object = group[group.held()].node;
  playOnce(rumplebee::kToolBack);
  bin_hand.conceal();
  schedule(ENGINE_SEL(Bread_Jam_View::effect_random), kCueEvery);
  object->stopActionByTag(kReturnFlightTag);
  engine::ActionPtr flight = sequence(spawn(std::move(turn), moveTo(0.5f, saved_start)),
                                      call([this, &group, waitingStep] {
                                        step_ = waitingStep;
                                        group.releaseHeld([](size_t) {});
                                      }));
  flight->setTag(kReturnFlightTag);
  object->runAction(flight);
}

void Bread_Jam_View::releaseDust(Vec2) { sendBack(rotateBy(0.5f, 360.0f), DustsWaiting); }
void Bread_Jam_View::releaseDish(Vec2) { sendBack(rotateTo(0.5f, 360.0f), DishesWaiting); }

// ---- the spray ----

// Each its bob started again from where it stopped.
void Bread_Jam_View::showStainHands() {
  for (int k = 0; k < kStains; ++k)
    if (!sprays_.taken(k)) bob(stain_hands[k], true);
}

void Bread_Jam_View::sprayStains(Vec2) {
  sprays_.takeEach([this](size_t k) { sprayStain(int(k)); });
}

// The stain fades away under the spray, which rests by it until the sequencer takes it back.
void Bread_Jam_View::sprayStain(int k) {
  Sprite* stain = spray_stains[k];
  sprayed_stain_point = stain->getPosition();
  spray->setPosition(kBottleAt[k]);
  endStage({.next = StainSprayed,
            .marks = {{{stain}, Done}},
            .out = {{{stain}, sequence(fadeOut(kStainFade[k]), moveTo(0.1f, kParked))}},
            .own =
                [this, k] {
                  engine::AudioEngine::play2d("cleaningSpray.mp3", true, 1.0f);
                  if (auto* p = common::spawnParticle(this, "cleaningSpray.plist",
                                                      kSprayParticleAt[k], 1.0f, 0))
                    p->setDuration(0.8f);
                },
            .in = {{{spray}, completed(), 0.8f}}});
}

// ---- the sponge and the towel ----

// The hand runs the path from its last point.
void Bread_Jam_View::startRub(const char* clip, Sprite* stain, const Vec2 (&path)[4],
                              float hitScale) {
  hit->setScale(hitScale);
  rub_sound.start(clip, true);
  stain_rub_.bind({.share = kBarPerRub, .floor = kRubEnd, .stepDown = kRubStep}, {stain}, bar(),
                  hit, &rub_sound);
  hint_.show({.step = 0, .kind = common::HintKind::Legs, .from = path[3], .timing = {.move = 0.3f},
              .path = path});
}

// One counting move on a large stain; true when it was the last.
bool Bread_Jam_View::rubStain() {
  if (stain_rub_.rub() == 0) return false;
  stopHand();
  return stain_rub_.spent();
}

void Bread_Jam_View::rubWithSponge(Vec2) {
  if (foam) foam->setVisible(true);
  if (!rubStain()) return;
  if (foam) {
    foam->setDuration(0.1f);
    foam->setPosition({20000.0f, 20000.0f});
  }
  stainRubbedAway(sponge_stain, SpongeStainClean, 0.1f);
}

void Bread_Jam_View::rubWithTowel(Vec2) {
  if (rubStain()) stainRubbedAway(towel_stain, TowelStainClean, 0.0f);
}

// Every sound stopped before the praise; then the sequencer's stage of the clean stain.
void Bread_Jam_View::stainRubbedAway(Sprite* stain, int cleanStep, float praiseAfter) {
  endStage({.next = cleanStep,
            .marks = {{{stain}, kWipedAway}},
            .own = [] { engine::AudioEngine::stopAll(); },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), praiseAfter}}});
  tool_completed(0.0f);
}

// The rub loop ends with the release, before the tool-back sound: a paused loop would be resumed
// by the pop-up's No, and the next pick starts a loop of its own.
void Bread_Jam_View::releaseRub() {
  hint_.conceal();
  rub_sound.stop();
  playOnce(rumplebee::kToolBack);
  schedule(ENGINE_SEL(Bread_Jam_View::effect_random), kCueEvery);
}

// ---- the cloths ----

void Bread_Jam_View::tapOldCloth(Vec2 point) {
  if (!hits(old_cloth, point)) return;
  const Vec2 at = old_cloth->getPosition();
  endStage({.next = OldClothSliding,
            .out = {{{old_cloth}, sequence(moveTo(0.8f, {at.x, at.y - 600.0f}), completed())}},
            .own = [this] { stopHand(); },
            .sounds = {"rating_close_sound.mp3"}});
}

// Its wiggle stops where it is, its tilt put back.
void Bread_Jam_View::tapNewCloth(Vec2 point) {
  if (!hits(new_cloth, point)) return;
  new_cloth->setRotation(0.0f);
  endStage({.next = NewClothSpreading,
            .out = {{{new_cloth},
                     delayed(0.0f, spawn(scaleTo(1.0f, 1.0f), moveTo(1.0f, kOldClothAt)),
                             completed()),
                     0.0f, true}},
            .own = clipPart(SelectedClip, 0.6f)});
}

// ---- the step sequencer ----

void Bread_Jam_View::tool_completed(float) { runStage(); }

engine::ActionPtr Bread_Jam_View::completed() {
  return callMember(this, ENGINE_SEL(Bread_Jam_View::tool_completed));
}

// In the order the child meets them: the step tool_completed finds, the step it writes, the
// stage's own work and clip, and what comes or goes.
void Bread_Jam_View::buildStages() {
  // clang-format off
  stages_ = {
      {DustDropping,      {.next = DustsWaiting,     .own = stagePart(&S::dustInBin)}},
      {DishFlying,        {.next = DishesWaiting,    .own = stagePart(&S::dishInBasket)}},
      {BasketLeaving,     {.next = SprayComing,      .own = clipPart(FlyInClip, 0.3f),
                           .in = {toolIn(spray)}}},
      {SprayComing,       {.next = SprayWaiting,     .own = clipPart(FlyInClip, 0.3f),
                           .in = {bar_panel_.comeIn()}}},
      {StainSprayed,      {.next = SprayWaiting,     .own = stagePart(&S::stainGone)}},
      {SprayLeaving,      {.next = SprayBarLeaving,  .own = clipPart(BackToPlaceClip, 0.2f),
                           .in = {bar_panel_.goOut(completed())}}},
      {SprayBarLeaving,   {.next = SpongeComing,
                           .own = emptiedPart(FlyInClip, 0.3f),
                           .in = {toolIn(sponge)}}},
      {SpongeComing,      {.next = SpongeWaiting,    .own = clipPart(FlyInClip, 0.3f),
                           .in = {bar_panel_.comeIn()}}},
      {SpongeStainClean,  {.next = SpongeLeaving,    .out = {toolOut(sponge)},
                           .own = stagePart(&S::praiseWithBurst, FlyInClip, 0.3f)}},
      {SpongeLeaving,     {.next = SpongeBarLeaving, .own = clipPart(BackToPlaceClip, 0.2f),
                           .in = {bar_panel_.goOut(completed())}}},
      {SpongeBarLeaving,  {.next = TowelComing,
                           .own = emptiedPart(FlyInClip, 0.3f),
                           .in = {toolIn(towel)}}},
      {TowelComing,       {.next = TowelWaiting,     .own = clipPart(FlyInClip, 0.3f),
                           .in = {bar_panel_.comeIn()}}},
      {TowelStainClean,   {.next = TowelLeaving,     .out = {toolOut(towel)},
                           .own = stagePart(&S::praiseWithBurst, FlyInClip, 0.3f)}},
      {TowelLeaving,      {.next = TowelBarLeaving,  .own = clipPart(BackToPlaceClip, 0.2f),
                           .in = {bar_panel_.goOut(completed())}}},
      {TowelBarLeaving,   {.next = OldClothWaiting,  .own = stagePart(&S::showOldClothHint)}},
      {OldClothSliding,   {.next = NewClothWaiting,
                           .own = stagePart(&S::praiseWithBurst, FlyInClip, 0.5f),
                           .in = {newClothToCorner()}}},
      {NewClothSpreading, {.next = Finish,           .own = stagePart(&S::finish)}},
      {Finish,            {.next = Sandwich,         .own = stagePart(&S::toSandwich)}},
  };
  // clang-format on
}

// The new cloth, small, to where it waits for its tap.
common::NodeMove Bread_Jam_View::newClothToCorner() {
  return {{new_cloth}, delayed(0.0f, spawn(scaleTo(0.8f, 0.3f), moveTo(1.0f, kNewClothWaits)),
                               callMember(this, ENGINE_SEL(Bread_Jam_View::effect_random)))};
}

// A thing of a counted stage is done: the cue timer again, the praise, the stage's waiting step;
// true when it was the stage's last (the count then starts again and the cue timer stops).
bool Bread_Jam_View::countDone(int waiting, int of) {
  schedule(ENGINE_SEL(Bread_Jam_View::effect_random), kCueEvery);
  praise();
  step_ = waiting;
  if (++stage_count < of) return false;
  stage_count = 0;
  return true;
}

// The fifth dust: the dustbin out, the basket in after 1 s, the cue timer started again.
void Bread_Jam_View::dustInBin() {
  if (!countDone(DustsWaiting, kDusts)) return;
  endStage({.next = DishesWaiting,
            .out = {{{dustbin},
                     sequence(easeBackIn(moveTo(1.0f, kDustbinOut)),
                              callMember(this, ENGINE_SEL(Bread_Jam_View::tool_hand)))}},
            .own =
                [this] {
                  restartCue();
                  backThenFlyInClips();
                  starBurst();
                },
            .in = {{{basket}, sequence(easeBackIn(moveTo(1.0f, kBasketIn)),
                                       call([this] { basket_in = true; }), fadeTo(0.1f, Done)),
                    1.0f}}});
}

// The cue timer killed and armed anew: it now fires after every timer armed before it.
void Bread_Jam_View::restartCue() {
  unschedule(ENGINE_SEL(Bread_Jam_View::effect_random));
  schedule(ENGINE_SEL(Bread_Jam_View::effect_random), kCueEvery);
}

// The tool's clip after 0.6 s, the fly-in's 1.5 s later.
void Bread_Jam_View::backThenFlyInClips() {
  sound_code = BackToPlaceClip;
  runAction(delayed(0.6f, callMember(this, ENGINE_SEL(BreadJamScene::sound_manage)),
                     delay(1.5f), call([this] { sound_code = FlyInClip; }),
                     callMember(this, ENGINE_SEL(BreadJamScene::sound_manage))));
}

// The fifth dish: the basket out, and the cue timer stopped.
void Bread_Jam_View::dishInBasket() {
  if (!countDone(DishesWaiting, kDishes)) return;
  endStage({.next = BasketLeaving,
            .out = {{{basket}, sequence(easeBackIn(moveTo(1.0f, kBasketOut)), completed())}},
            .own = [this] {
              unschedule(ENGINE_SEL(Bread_Jam_View::effect_random));
              soundAfter(BackToPlaceClip, 0.6f);
              starBurst();
            }});
}

// A stain sprayed away: the spray back for the next, or after the fourth out with the bar.
void Bread_Jam_View::stainGone() {
  if (auto* p = common::spawnParticle(this, "clean.plist", sprayed_stain_point, 0.5f, 0))
    p->setDuration(0.5f);
  engine::AudioEngine::stopAll();
  praise();
  spray->stopAllActions();
  spray->runAction(sequence(moveTo(0.3f, kToolWaits),
                            callMember(this, ENGINE_SEL(Bread_Jam_View::effect_random))));
  step_ = SprayWaiting;
  if (++stage_count < kStains) return;
  endStage({.next = SprayLeaving,
            .writes = {{&stage_count, 0}},
            .out = {toolOut(spray)},
            .own = burstPart(BackToPlaceClip, 0.3f)});
}

void Bread_Jam_View::showOldClothHint() { bobHandAt(kOldClothHint); }

// Every timer stops (the cue among them); the sandwich 3 s later.
void Bread_Jam_View::finish() {
  unscheduleAllCallbacks();
  playOnce(rumplebee::kCheer);
  starBurst(2.0f);
  runAction(delayed(3.0f, completed()));
}

void Bread_Jam_View::toSandwich() {
  engine::Director::instance().replaceScene(bread_jam_view2::createScene());
}
