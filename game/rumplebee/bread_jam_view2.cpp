/*
 * Runs a sandwich-making scene as a chain of steps held in step_. come_object runs the stage of
 * the current step, which names the next step, does its own work and starts moves; a move ending
 * in next() calls come_object again. At a waiting step the chain rests, mostly with a hint, until
 * a touch handler ends the wait through endStage. The cutting knives and the rubbing tools share
 * the hit sprite, and the rubbing tools also share coat_rub_ and rub_sound, so one tool has to be
 * finished before another starts.
 */
#include "rumplebee/bread_jam_view2.h"

#include <iterator>

#include "rumplebee/RumplebeeNames.h"

namespace {

constexpr const char* kPreloads[] = {
    "laugh__f.mp3", "tool_back_to_place.mp3", "tool_fly_in.mp3", "knife.mp3",
    "coloring_selected.mp3", "scale_up.mp3", "return_tool.mp3", "magical_stars.mp3",
    "earOpen.mp3", "tool_picked.mp3", "item_selection_1.mp3", "rubbing_soap.mp3",
    "change_background_button.mp3", "spa_facial_cleanser.mp3", "first_tune_up.mp3",
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "well done.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "excellent.mp3", "cheer.mp3",
};
// The clips of sound_manage by sound code (0, 4 and others: none).
constexpr const char* kSoundCodes[] = {nullptr,          "tool_back_to_place.mp3",
                                       "tool_fly_in.mp3", "knife.mp3",
                                       nullptr,          "scale_up.mp3",
                                       "return_tool.mp3"};

constexpr Vec2 kIconAt{512.0f, 662.0f};
constexpr float kTopY = 702.0f;
constexpr Vec2 kInDish{228.06f, 141.6f};
constexpr Vec2 kBarPanelIn{963.61f, 351.6f};
constexpr Vec2 kBarPanelOut{1300.0f, 351.6f};
constexpr Vec2 kCrustsAt{713.01f, 166.8f};
constexpr Vec2 kCapAt{84.73f, 154.8f};
constexpr Vec2 kLoafAt{652.62f, 248.4f};
constexpr Vec2 kButterAt{144.23f, 188.4f};

// A crust cut: where the knife is put, where it runs to, and which piece falls (0-based).
struct Cut {
  Vec2 from, to;
  int piece;
};
// Read by cut_counter, as are kCrustHint and kCrustHitAt, so the three tables must keep the same
// order. The pieces fall as 3, 1, 0, 2, each index once: the first cut drops crusts[3], the sprite
// made from cut_4.png.
constexpr Cut kCuts[bread_jam_view2::kCrusts] = {
    {{846.42f, 330.0f}, {343.44f, 224.4f}, 3},
    {{940.17f, 206.4f}, {411.94f, 80.4f}, 1},
    {{475.94f, 288.0f}, {568.79f, 16.8f}, 0},
    {{740.96f, 315.6f}, {886.08f, 40.8f}, 2},
};

using S = bread_jam_view2;
using HandPath = S::HandPath;
// The hand starts at the first point and visits the other two in turn: here it crosses to the loaf
// and then moves 22.8 down onto it.
constexpr HandPath kSliceHint{{208.23f, 322.8f}, {652.62f, 559.2f}, {652.62f, 536.4f}};
constexpr HandPath kCrustHint[bread_jam_view2::kCrusts] = {
    {{295.66f, 349.2f}, {643.61f, 308.4f}, {748.17f, 342.0f}},
    {{287.55f, 327.6f}, {609.35f, 168.0f}, {877.97f, 217.2f}},
    {{256.90f, 345.6f}, {531.83f, 294.0f}, {596.73f, 160.8f}},
    {{256.90f, 345.6f}, {784.23f, 340.8f}, {896.0f, 210.0f}},
};
constexpr HandPath kButterHint{{179.38f, 345.6f}, {609.35f, 313.2f}, {609.35f, 270.0f}};
// Serves the sauce wait as well as the spread knife, so a change here moves both hints.
constexpr HandPath kSpreadHint{{178.48f, 505.2f}, {624.68f, 320.4f}, {624.68f, 264.0f}};
// The start and the first leg are the same point, so the hand stays put for that leg and then
// moves 46.8 down.
constexpr HandPath kTopSliceHint{{148.73f, 289.2f}, {148.73f, 289.2f}, {148.73f, 242.4f}};

// A tool picked with "tool_picked.mp3" and flown home in `back` s with "tool_back_to_place.mp3";
// a rubbing tool's hit sprite at its working point.
constexpr common::ToolRow heldRow(int waits, Vec2 home, float back, Vec2 head = {},
                                  common::PickOrder order = common::PickOrder::ClickExtrasLoop) {
  return {.waits = waits, .home = home, .backSeconds = back, .headOffset = head,
          .pickSound = rumplebee::kToolPicked, .pickOrder = order,
          .backSound = rumplebee::kToolBack};
}

}  // namespace

// Rows are matched by step and touch phase, which keeps one tool live at a time. A rubbing tool's
// carry row stands ahead of its rub row: the carry moves the tool with the hit sprite at its
// working point, and the rub then tests where they have come to.
const bread_jam_view2::TouchRow bread_jam_view2::kTouchRows[] = {
    on(kAnyStep, Began, &S::tapHome),
    on(kAnyStep, Began, &S::tapMoreGames),
    toolPick(&S::sliceKnife_),
    toolPick(&S::crustKnife_),
    toolPick(&S::butterKnife_),
    on(ChoiceWaiting, Began, &S::chooseSpread),
    toolPick(&S::spreadKnife_),
    on(TopSliceWaiting, Began, &S::tapTopSlice),
    toolPick(&S::sauce_),
    toolCarry(&S::sliceKnife_),
    toolCarry(&S::crustKnife_),
    toolCarry(&S::butterKnife_),
    on(ButterKnifeHeld, Moved, &S::butter),
    toolCarry(&S::spreadKnife_),
    on(SpreadKnifeHeld, Moved, &S::spread),
    toolCarry(&S::sauce_),
    on(SauceHeld, Moved, &S::drawSauce),
    toolRelease(&S::sliceKnife_),
    toolRelease(&S::crustKnife_),
    toolRelease(&S::butterKnife_),
    toolRelease(&S::spreadKnife_),
    toolRelease(&S::sauce_),
};

// clang-format off
const bread_jam_view2::WaitRow bread_jam_view2::kWaits[] = {
    {SliceKnifeWaiting,  &bread_jam_view2::slice_knife,  &kSliceHint,    1,       true},
    {CrustKnifeWaiting,  &bread_jam_view2::crust_knife,  kCrustHint,     kCrusts, true},
    {ButterKnifeWaiting, &bread_jam_view2::butter_knife, &kButterHint,   1,       true},
    {SpreadKnifeWaiting, &bread_jam_view2::spread_knife, &kSpreadHint,   1,       true},
    {TopSliceWaiting,    &bread_jam_view2::top_slice,    &kTopSliceHint, 1,       false},
    {SauceWaiting,       &bread_jam_view2::sauce,        &kSpreadHint,   1,       true},
};

// clang-format on

engine::Scene* bread_jam_view2::createScene() {
  return common::makeActivityScene<bread_jam_view2>();
}

// The order of the builders matters: bindTools hands the tools the sprites and sparkles that
// buildTools makes and the coats that buildDish makes, so it has to come after both.
bool bread_jam_view2::init() {
  if (!Layer::init()) return false;
  beginBreadJam(kPreloads, kIconAt, 0);
  soundCodes_ = kSoundCodes;
  touchRows_ = kTouchRows;
  step_ = LoafComing;

  buildKitchen();
  buildDish();
  buildTools();
  bindTools();
  placeIconAdCorner();
  listenToTouchesAndKeys();
  // The first stage is started through an action and not called directly, so that the rest of
  // init, beginActivity included, is done before the loaf moves.
  runAction(delayed(0.0f, callMember(this, ENGINE_SEL(bread_jam_view2::come_object))));
  // Repeats every 14 s. The boy's happy spell lasts about 2 s, so one is over long before the next
  // begins.
  schedule(ENGINE_SEL(bread_jam_view2::animation_change), 14.0f);
  beginActivity(0);
  return true;
}

void bread_jam_view2::buildKitchen() {
  bg = common::addSprite(this, "bread_jan_bg_2.png", kCentre);
  boy = addCharacter(kBoy, {759.89f, 120.0f}, 1.0f, 0.6f);
  if (boy) boy->setAnimation(3, "boy_standing_normal", true);
  mom = addCharacter(kMom, {320.0f, -100.0f}, 1.0f, 0.6f);
  if (mom) mom->setAnimation(0, "normal", true);
  table = common::addSprite(this, "bread_jan_bg_2_table.png", kCentre);
  buildTopButtons(kTopY);
  loaf = common::addSprite(this, "big_bread_1.png", {652.62f, -800.0f});
  // Lies close to where the whole loaf lands and stays hidden until the knife's stroke shows it.
  sliced_loaf = common::addSprite(this, "big_bread_cut_2.png", {643.61f, 231.6f});
  sliced_loaf->setVisible(false);
  slice_knife = common::addSprite(this, "cut_knife.png", {217.24f, -800.0f});
}

void bread_jam_view2::buildDish() {
  dish_ = common::addSprite(this, "cut_bread_on_dish.png", {713.01f, -300.0f});
  // The coats, the top slice and the face are children of dish_: their positions are in the dish's
  // own space, and they travel with it when it moves.
  butter_layer = common::addSprite(dish_, "butter_on_bread.png", kInDish);
  // Fully transparent, not hidden: rubbing raises the opacity step by step.
  butter_layer->setOpacity(0);
  spread_layer = common::addSprite(dish_, "chocolate_on_bread2.png", kInDish);
  spread_layer->setOpacity(0);
  top_slice = common::addSprite(dish_, "5.up_bread.png", {-1000.0f, 128.4f});
  sauce_face = common::addSprite(dish_, "face.png", {228.06f, 194.4f});
  sauce_face->setOpacity(0);
  buildBarPanel(kBarPanelOut, kBarPanelOut, kBarPanelIn, 0.3f, common::BarEase::BackIn);
  // The crusts are children of the scene and not of the dish, so that each can fall alone. They
  // wait at kCrustsAt, the point the dish flies to in DishComing, and are shown after 0.5 s, just
  // as it lands there.
  for (int k = 0; k < kCrusts; ++k) {
    crusts[k] = common::addSprite(this, common::numbered("cut_%d.png", k + 1), kCrustsAt);
    crusts[k]->setVisible(false);
  }
}

void bread_jam_view2::buildTools() {
  crust_knife = common::addSprite(this, "knife_cut.png", {245.18f, -400.0f});
  butter_block = common::addSprite(this, "butter.png", {144.23f, -400.0f});
  butter_knife = common::addSprite(this, "butter_knife1.png", {197.41f, -400.0f});
  // Hiding the jar hides its labels and cap too, since they are its children. chooseSpread shows
  // it together with the one label that was chosen.
  jar = common::addSprite(this, "jam_botal_back.png", {182.08f, 261.6f});
  jar->setVisible(false);
  for (int k = 0; k < kChoices; ++k) {
    jar_labels[k] =
        common::addSprite(jar, common::numbered("chocolate_final%d.png", k + 1), {82.93f, 159.6f});
    jar_labels[k]->setVisible(false);
  }
  cap = common::addSprite(jar, "cap.png", kCapAt);
  // Scale 0 keeps the pop-up and its choices out of sight until their stages grow them to 1.
  spread_popup = common::addSprite(this, "jam_popup.png", kCentre, 0, 0.0f);
  for (int k = 0; k < kChoices; ++k)
    choices[k] =
        common::addSprite(this, common::numbered("popup_chocolate%d.png", k + 1), kChoiceAt[k], 0,
                          0.0f);
  spread_knife = common::addSprite(this, "jam_knife.png", {264.11f, -400.0f});
  sauce = common::addSprite(this, "sauce.png", {158.65f, -600.0f});
  buildHintHand({.image = "hand.png", .at = kSliceHint.start, .rotation = 90.0f, .z = 0});
  // One sprite serves the tools in turn: first the place a cutting knife has to reach, later the
  // working point of a rubbing tool. It starts where the slicing knife must arrive.
  hit = common::addSprite(this, "hand.png", kSliceHitAt, 0, {0.5f, 0.5f}, false);
  butter_sparkle = common::spawnParticle(this, "buildingFixed.plist", kParked, 1.0f, 0);
  // A duration of -1 keeps the effect emitting without end, so it is shown and hidden by
  // visibility and not spawned for each rub. The butter knife and the spread knife share this one.
  if (butter_sparkle) {
    butter_sparkle->setDuration(-1.0f);
    butter_sparkle->setVisible(false);
  }
  sauce_sparkle = common::spawnParticle(this, "magic_comb.plist", kParked, 1.0f, 0);
  if (sauce_sparkle) {
    sauce_sparkle->setDuration(-1.0f);
    sauce_sparkle->setVisible(false);
  }
  parkIconImage({60000.0f, 427.0f});
}

// ---- routines ----

engine::ActionPtr bread_jam_view2::next() {
  // An action belongs to the sequence it is put into, so each call builds a new one.
  return callMember(this, ENGINE_SEL(bread_jam_view2::come_object));
}

engine::ActionPtr bread_jam_view2::hint() {
  return callMember(this, ENGINE_SEL(bread_jam_view2::effect_random));
}

void bread_jam_view2::smallSparkle(Vec2 at, float scale, float emission) {
  small_sparkle = common::spawnParticle(this, "clean.plist", at, scale, 0);
  if (small_sparkle) small_sparkle->setDuration(emission);
}

void bread_jam_view2::animation_change(float) {
  playOnce("laugh__f.mp3");
  if (!boy) return;
  engine::SkeletonNode* who = boy;
  // The tracks and the pose are cleared first because the boy's animations use different tracks, 3
  // at the start and then 1 and 2. Without this an older loop would go on playing together with
  // the new one.
  auto change = [who](int track, const char* animation) {
    return call([who, track, animation] {
      who->clearTracks();
      who->setToSetupPose();
      who->setAnimation(track, animation, true);
    });
  };
  // The boy runs this sequence himself, so the raw pointer held in its closures is not used after
  // he is gone.
  who->runAction(sequence(change(1, "boy_standing_happy(thinking_elephant_view)"), delay(2.0f),
                          change(2, "boy_standing_normal")));
}

// Null at a step that is not a wait, such as while a tool is held or a stage is moving; this is
// what makes a late hint do nothing. ChoiceWaiting has no row either, so no hand is shown there.
const bread_jam_view2::WaitRow* bread_jam_view2::waitRow() const {
  for (const WaitRow& row : kWaits)
    if (row.step == step_) return &row;
  return nullptr;
}

void bread_jam_view2::hand_hint(float) {
  const WaitRow* row = waitRow();
  if (!row) return;
  // The crust wait has one path per cut: with cut_counter at 2 the third path is taken. The modulo
  // keeps the index inside the table, and a row with a single path uses index 0.
  const HandPath& path = row->paths[row->pathCount > 1 ? cut_counter % row->pathCount : 0];
  const Vec2 legs[] = {path.a, path.b};
  // Shown at once; a returning hand hides after each pass and flies back to the start.
  hint_.reveal();
  // The row's handReturns picks the kind. The top slice, which is tapped and not dragged, is the
  // one row that uses Legs.
  hint_.show({.step = 0, .kind = row->handReturns ? common::HintKind::Path : common::HintKind::Legs,
              .from = path.start, .timing = {.move = 0.5f, .back = 0.1f}, .path = legs});
}

// Runs when something to be used has flown in, and again when a released tool is home. If the step
// has moved on by then, it leaves quietly.
void bread_jam_view2::effect_random(float) {
  const WaitRow* row = waitRow();
  if (!row) return;
  hand_hint(0.0f);
  // The row holds a pointer to member, so the static table can name a sprite that each scene
  // object has for itself.
  wiggle(this->*row->thing);
}

// ---- the step sequencer ----

void bread_jam_view2::come_object(float) { runStage(); }  // none at a waiting or held value

// In the order the child meets them: the step come_object finds, the step it writes, the stage's
// own work and clip, and what comes or goes (each move ending in the next stage, the hint or
// nothing).
void bread_jam_view2::buildStages() {
  for (auto part : {&bread_jam_view2::breadStages, &bread_jam_view2::butterStages,
                    &bread_jam_view2::spreadStages, &bread_jam_view2::topStages}) {
    // Held in a local so that begin and end belong to the same vector; the rows are then moved out
    // of it, not copied.
    std::vector<Stage> rows = (this->*part)();
    stages_.insert(stages_.end(), std::make_move_iterator(rows.begin()),
                   std::make_move_iterator(rows.end()));
  }
}

// CrustCut leads back to CrustKnifeWaiting, which makes a loop of four cuts. After the fourth,
// crustOff leaves the loop by ending the stage at CrustsDone, so the row's next step has to be
// written before its own work runs. CrustsDone then slides the trimmed bread to kDishAt.
std::vector<BreadJamScene::Stage> bread_jam_view2::breadStages() {
  return {
      {LoafComing, {.next = SliceKnifeComing, .own = clipPart(BackToPlaceClip, 0.6f),
                    .in = {thenNext(loaf, easeBackOut(moveTo(1.0f, kLoafAt)))}}},
      {SliceKnifeComing,
       {.next = SliceKnifeWaiting, .own = clipPart(BackToPlaceClip, 0.6f),
        .in = {thenHint(slice_knife, easeBackOut(moveTo(1.0f, kSliceKnifeAt)))}}},
      {SliceDone,
       {.next = LoafFading, .own = stagePart(&S::praiseWithBurst), .in = {nextAfter(0.3f)}}},
      {LoafFading, {.next = DishComing, .sounds = {"magical_stars.mp3"},
                    .in = {{{loaf}, fadeOut(1.0f), 0.1f},
                           thenNext(sliced_loaf, fadeOut(1.0f), 0.1f)}}},
      {DishComing, {.next = CrustKnifeComing, .own = clipPart(BackToPlaceClip, 0.3f),
                    .in = {thenNext(dish_, moveTo(0.5f, kCrustsAt))},
                    .shown = crusts, .shownAfter = 0.5f}},
      {CrustKnifeComing, {.next = CrustKnifeWaiting, .own = clipPart(BackToPlaceClip, 0.3f),
                          .in = {thenHint(crust_knife, moveTo(0.5f, kCrustKnifeAt))}}},
      {CrustCut, {.next = CrustKnifeWaiting, .own = stagePart(&S::crustOff)}},
      {CrustsDone, {.next = ButterComing, .own = clipPart(BackToPlaceClip, 0.1f),
                    .in = {thenNext(dish_, moveTo(0.3f, kDishAt))}}},
  };
}

// Where a stage leads on by itself, one of its moves carries next() and the others just move. In
// ButterDone the knife goes home in 0.3 s and drops out in 0.3 s, so ButterLeaving starts after
// 0.6 s; there the bar panel's exit, not the butter block's, opens the pop-up.
std::vector<BreadJamScene::Stage> bread_jam_view2::butterStages() {
  const Vec2 knifeOut{kButterKnifeAt.x, -400.0f};
  return {
      {ButterComing, {.next = ButterKnifeComing, .own = clipPart(BackToPlaceClip, 0.6f),
                      .in = {thenNext(butter_block, easeBackOut(moveTo(1.0f, kButterAt)))}}},
      {ButterKnifeComing,
       {.next = ButterKnifeWaiting, .own = clipPart(BackToPlaceClip, 0.6f),
        .in = {bar_panel_.comeIn(),
               thenHint(butter_knife, easeBackOut(moveTo(1.0f, kButterKnifeAt)))}}},
      {ButterDone,
       {.next = ButterLeaving,
        .out = {{{butter_knife},
                 sequence(moveTo(0.3f, kButterKnifeAt), moveTo(0.3f, knifeOut), next()), 0.0f,
                 true}},
        .own = burstPart(FlyInClip, 0.5f)}},
      {ButterLeaving,
       {.next = PopUpOpening, .own = emptiedPart(FlyInClip, 0.3f),
        .in = {{{butter_block}, moveTo(0.5f, {kButterAt.x, -400.0f})}, bar_panel_.goOut(next())}}},
  };
}

// JarLeaving has no next() of its own, because SpreadDone ends in two: the cap's after 0.1 + 0.5 s
// and the knife's after 0.6 s. The first call runs JarLeaving, which writes TopSliceComing, and
// the second runs that stage. Taking one of the two away would stop the chain at TopSliceComing,
// and adding one to JarLeaving would run a stage too many.
std::vector<BreadJamScene::Stage> bread_jam_view2::spreadStages() {
  // In ChoicesGrowing the three start at 0.1, 0.3 and 0.6 s and take 1 s each, so the third is the
  // last to finish, at 1.6 s, and it alone carries next().
  return {
      {PopUpOpening, {.next = ChoicesGrowing, .own = clipPart(ScaleUpClip, 0.3f),
                      .in = {thenNext(spread_popup, easeBackOut(scaleTo(0.5f, 1.0f)))}}},
      {ChoicesGrowing,
       {.next = ChoicesSwinging, .own = stagePart(&S::returnToolClips),
        .in = {{{choices[0]}, easeBackOut(scaleTo(1.0f, 1.0f)), 0.1f},
               {{choices[1]}, easeBackOut(scaleTo(1.0f, 1.0f)), 0.3f},
               thenNext(choices[2], easeBackOut(scaleTo(1.0f, 1.0f)), 0.6f)}}},
      {ChoicesSwinging, {.next = ChoiceWaiting, .own = stagePart(&S::swingChoices)}},
      {ChoiceMade, {.next = PopUpClosing, .own = stagePart(&S::shrinkChoices)}},
      {PopUpClosing, {.next = JarOpening, .own = clipPart(ScaleUpClip, 0.1f),
                      .in = {thenNext(spread_popup, easeBackIn(scaleTo(0.5f, 0.0f)))}}},
      {JarOpening, {.next = SpreadKnifeComing, .sounds = {"earOpen.mp3"},
                    .in = {bar_panel_.comeIn(),
                           thenNext(cap, moveTo(0.5f, {-40.0f, -100.0f}), 0.1f)}}},
      {SpreadKnifeComing,
       {.next = SpreadKnifeWaiting, .own = stagePart(&S::sparkleAtJar, FlyInClip, 0.3f),
        .in = {thenHint(spread_knife, moveTo(0.5f, kSpreadKnifeAt))}}},
      // The cap's return and the knife's exit each run the next stage, both 0.6 s from now.
      {SpreadDone, {.next = JarLeaving, .own = clipPart(BackToPlaceClip, 0.3f),
                    .in = {thenNext(cap, moveTo(0.5f, kCapAt), 0.1f), bar_panel_.goOut(),
                           thenNext(spread_knife, easeBackIn(moveBy(0.6f, {0.0f, -1000.0f})))}}},
      {JarLeaving, {.next = TopSliceComing, .own = clipPart(BackToPlaceClip, 0.3f),
                    .in = {{{jar}, easeBackIn(moveBy(0.6f, {-1000.0f, 0.0f}))}}}},
  };
}

std::vector<BreadJamScene::Stage> bread_jam_view2::topStages() {
  // The resting picture replaces sauce_use.png once the bottle is back at its place, and the
  // bottle then leaves to the left. With the next() that thenNext adds, FinishBurst starts after
  // 0.3 + 0.3 = 0.6 s.
  const engine::ActionPtr sauceAway =
      sequence(moveTo(0.3f, kSauceAt), call([this] { sauce->setTexture("sauce.png"); }),
               moveTo(0.3f, {-1200.0f, kSauceAt.y}));
  // In TopSliceComing the order inside the sequence counts: top_slice_in turns true once the slice
  // has arrived, then it fades to kTopSliceReady, and the hint comes last.
  return {
      {TopSliceComing,
       {.next = TopSliceWaiting, .own = clipPart(BackToPlaceClip, 0.6f),
        .in = {thenHint(top_slice,
                        sequence(moveTo(1.0f, {-250.0f, 128.4f}),
                                 call([this] { top_slice_in = true; }),
                                 fadeTo(0.1f, uint8_t(kTopSliceReady))),
                        0.1f)}}},
      {TopSliceLaid,
       {.next = SauceComing, .own = stagePart(&S::praiseTopSlice), .in = {nextAfter(0.6f)}}},
      {SauceComing, {.next = SauceWaiting, .own = emptiedPart(BackToPlaceClip, 0.2f),
                     .in = {bar_panel_.comeIn(), thenHint(sauce, moveTo(0.5f, kSauceAt))}}},
      {SauceDone, {.next = FinishBurst, .own = stagePart(&S::praise, BackToPlaceClip, 0.3f),
                   .in = {bar_panel_.goOut(), thenNext(sauce, sauceAway)}}},
      {FinishBurst, {.next = Finished, .own = stagePart(&S::finishBurst)}},
  };
}

// ---- the stages' own work ----

common::NodeMove bread_jam_view2::nextAfter(float seconds) { return {{this}, next(), seconds}; }

// The wait given in after comes before the motion, and the next stage after both: a 0.5 s move
// with after at 0.1 leads on at 0.6 s.
common::NodeMove bread_jam_view2::thenNext(Sprite* node, engine::ActionPtr motion, float after) {
  return {{node}, sequence(std::move(motion), next()), after};
}

// For a stage that ends in a wait: the chain is not advanced, and the hand and the wiggle start
// instead.
common::NodeMove bread_jam_view2::thenHint(Sprite* node, engine::ActionPtr motion, float after) {
  return {{node}, sequence(std::move(motion), hint()), after};
}

// A crust off: the knife back for the next, or after the fourth out of the picture.
void bread_jam_view2::crustOff() {
  smallSparkle(saved_cut_point, 0.5f, 0.5f);
  praise();
  // Counted before the hint runs, so that the hint path and the next pick's target belong to the
  // next crust: after the first cut both are read at index 1.
  ++cut_counter;
  soundAfter(BackToPlaceClip, 0.1f);
  // After the fourth cut the step is CrustsDone, which has no wait row, so a hint from here would
  // show nothing.
  crust_knife->runAction(sequence(moveTo(0.2f, kCrustKnifeAt), hint()));
  if (cut_counter < kCrusts) return;
  // The last two cuts are made with the knife turned to -90 degrees, so it is set straight before
  // it leaves.
  crust_knife->setRotation(0.0f);
  // cut_counter goes back to 0, so the four-entry tables are not read at index 4. The knife's exit
  // takes 0.1 + 0.3 = 0.4 s and then runs CrustsDone.
  endStage({.next = CrustsDone,
            .writes = {{&cut_counter, 0}},
            .out = {{{crust_knife},
                     sequence(moveTo(0.1f, kCrustKnifeAt), moveTo(0.3f, {kCrustKnifeAt.x, -400.0f}),
                              next()),
                     0.0f, true}},
            .own = [this] { starBurst(); }});
}

// "return_tool.mp3" twice, 0.5 s apart, from 0.5 s.
void bread_jam_view2::returnToolClips() {
  // sound_code must keep this value until the second clip at 1.0 s. The stage itself lasts 1.6 s,
  // so the next one comes later than that.
  sound_code = ReturnToolClip;
  schedule(ENGINE_SEL(BreadJamScene::sound_manage), 0.5f, 1, 0.5f);
}

void bread_jam_view2::swingChoices() {
  for (int k = 0; k < kChoices; ++k) {
    // The middle choice starts the other way, so neighbours swing against each other.
    const float first = k == 1 ? -4.0f : 4.0f;
    choices[k]->runAction(repeatForever(sequence(rotateTo(0.5f, first), rotateTo(0.5f, -first))));
  }
}

void bread_jam_view2::shrinkChoices() {
  praise();
  for (int k = 0; k < kChoices; ++k) {
    // The swing repeats for ever; left running, it would turn the picture again after the reset
    // below.
    choices[k]->stopAllActions();
    choices[k]->setRotation(0.0f);
    engine::ActionPtr shrink = easeBackIn(scaleTo(0.5f, 0.0f));
    // The choices shrink in the same 0.5 s, so the last one alone carries next(); one on each
    // would run a stage per choice.
    choices[k]->runAction(k + 1 < kChoices ? shrink : sequence(shrink, next()));
  }
}

void bread_jam_view2::sparkleAtJar() { smallSparkle({180.28f, 380.4f}, 1.0f, 0.6f); }

void bread_jam_view2::praiseTopSlice() {
  top_slice->stopAllActions();
  praiseWithBurst();
}

void bread_jam_view2::finishBurst() {
  // This is the end of the chain: nothing here calls come_object, so the scene rests at Finished
  // while the sparkle emits for 5 s.
  if (auto* p = common::spawnParticle(this, "dressblink-ipad.plist", kCentre, 1.0f, 0))
    p->setDuration(5.0f);
  playOnce(rumplebee::kCheer);
}

// ---- picks ----

// A knife's pick stops the hint and its wiggle, its tilt put back.
void bread_jam_view2::pickTool(Sprite* tool) {
  stopHand();
  tool->stopAllActions();
  // Has to follow stopAllActions, as a running wiggle would set the angle again.
  tool->setRotation(0.0f);
}

// Each tool's hint starts again once it is home; a knife's tilt is put back as it is let go.
void bread_jam_view2::bindTools() {
  sliceKnife_.bind(heldRow(SliceKnifeWaiting, kSliceKnifeAt, 0.5f), slice_knife);
  sliceKnife_.onPick([this] { pickTool(slice_knife); });
  // buildTools has already put hit at kSliceHitAt, so this knife's pick need not place its target.
  sliceKnife_.arrivesAt({hit}, [this](int) { slice(); });
  crustKnife_.bind(heldRow(CrustKnifeWaiting, kCrustKnifeAt, 0.5f), crust_knife);
  // The tilt comes after pickTool, which sets the angle to 0: at cut_counter 0 and 1 the knife
  // stays as it is, at 2 and 3 it turns to -90. The target is placed at each pick because slice
  // and cutCrust send it far off the screen.
  crustKnife_.onPick([this] {
    pickTool(crust_knife);
    if (cut_counter >= 2) crust_knife->setRotation(-90.0f);
    hit->setScale(1.0f);
    hit->setPosition(kCrustHitAt[cut_counter]);
  });
  crustKnife_.arrivesAt({hit}, [this](int) { cutCrust(); });
  for (common::HeldTool* knife : {&sliceKnife_, &crustKnife_}) {
    // Captures the sprite itself and not the loop's pointer, which is gone by the time a knife is
    // released.
    knife->onRelease([node = knife->node()] { node->setRotation(0.0f); });
    knife->onHome([this] { effect_random(0.0f); });
  }
  butterKnife_.bind(heldRow(ButterKnifeWaiting, kButterKnifeAt, 0.3f, kKnifeFace), butter_knife,
                    nullptr, hit);
  // The same offset as the one bound for the hit sprite, so the sparkle shows where the butter is
  // being laid.
  butterKnife_.carriesBeside(butter_sparkle, kKnifeFace);
  butterKnife_.onPick([this] {
    pickTool(butter_knife);
    startRub("rubbing_soap.mp3", butter_layer);
    butter_knife->setTexture("butter_knife2.png");
  });
  homeRubbingTool(butterKnife_, butter_knife, "butter_knife1.png", butter_sparkle);
  spreadKnife_.bind(heldRow(SpreadKnifeWaiting, kSpreadKnifeAt, 0.3f, kKnifeFace), spread_knife,
                    nullptr, hit);
  spreadKnife_.carriesBeside(butter_sparkle, kKnifeFace);
  spreadKnife_.onPick([this] {
    pickTool(spread_knife);
    startRub("rubbing_soap.mp3", spread_layer);
    // chosen_spread counts from 1, as the picture names do: the second choice gives
    // chocolate_knife2.png here and chocolate_on_bread2.png below. The pictures are set at the
    // pick because the choice is not known when the sprites are built.
    spread_knife->setTexture(common::numbered("chocolate_knife%d.png", chosen_spread));
    spread_layer->setTexture(common::numbered("chocolate_on_bread%d.png", chosen_spread));
  });
  homeRubbingTool(spreadKnife_, spread_knife, "jam_knife.png", butter_sparkle);
  // The sauce's loop starts before its click, and its tilt stays where the wiggle stopped.
  sauce_.bind(heldRow(SauceWaiting, kSauceAt, 0.3f, kSauceFace, common::PickOrder::ExtrasClickLoop),
              sauce, nullptr, hit);
  sauce_.carriesBeside(sauce_sparkle, kSauceSparkle);
  sauce_.onPick([this] {
    startRub("spa_facial_cleanser.mp3", sauce_face);
    sauce->stopAllActions();
    stopHand();
  });
  homeRubbingTool(sauce_, sauce, "sauce.png", sauce_sparkle);
}

// The rub loop ends with the release: a paused loop would be resumed by the pop-up's No, and the
// next pick starts a loop of its own. Home, the tool shows its resting picture.
void bread_jam_view2::homeRubbingTool(common::HeldTool& tool, Sprite* node, const char* picture,
                                      engine::Node* sparkle) {
  tool.onRelease([this, sparkle] {
    if (sparkle) sparkle->setVisible(false);
    rub_sound.stop();
  });
  tool.onHome([this, node, picture] {
    node->setTexture(picture);
    effect_random(0.0f);
  });
}

void bread_jam_view2::startRub(const char* clip, Sprite* layer) {
  // The crust knife's pick left hit at full size; rubbing works with half of that.
  hit->setScale(0.5f);
  rub_sound.start(clip, true);
  // Bound again at each pick because butter, spread and sauce share coat_rub_. A rub raises the
  // layer by kRubStep towards kRubDone and the bar by kBarPerRub, so change these together to keep
  // the bar in step with the coat.
  coat_rub_.bind({.kind = common::RubKind::Deepen, .share = kBarPerRub, .stepUp = kRubStep,
                  .ceiling = kRubDone, .loopWakes = true},
                 {layer}, bar(), hit, &rub_sound);
  // The coat's position is in dish space and that of hit in scene space, so the dish is named as
  // the node between them.
  coat_rub_.meetThrough({dish_});
}

void bread_jam_view2::chooseSpread(Vec2 point) {
  for (int k = 0; k < kChoices; ++k) {
    if (!hits(choices[k], point)) continue;
    // The step leaves ChoiceWaiting at once, so a second tap in the 0.5 s before come_object finds
    // no row. k counts from 0 and chosen_spread from 1: a tap on choices[1] stores 2 and shows
    // jar_labels[1], made from chocolate_final2.png.
    endStage({.next = ChoiceMade,
              .writes = {{&chosen_spread, k + 1}},
              .own =
                  [this, k] {
                    choices[k]->stopAllActions();
                    smallSparkle(choices[k]->getPosition(), 1.0f, 0.6f);
                    jar->setVisible(true);
                    jar_labels[k]->setVisible(true);
                  },
              .sounds = {"item_selection_1.mp3"},
              .later = {{ENGINE_SEL(bread_jam_view2::come_object), 0.5f}}});
    return;
  }
}

// Any touch that gets this far counts: the background covers the screen.
void bread_jam_view2::tapTopSlice(Vec2 point) {
  const bool onSlice = top_slice_in && hits(top_slice, point);
  if (!onSlice && !hits(bg, point)) return;
  // The target point is in dish space, like the slice itself. TopSliceLaid runs when the 1 s move
  // is over.
  endStage({.next = TopSliceLaid,
            .out = {{{top_slice}, sequence(moveTo(1.0f, {232.56f, 175.2f}), next()), 0.0f, true}},
            .own = [this] { stopHand(); },
            .sounds = {"change_background_button.mp3"}});
}

// ---- moves ----

void bread_jam_view2::slice() {
  // Puts the target out of reach, so the knife cannot arrive a second time during its stroke.
  hit->setPosition({20000.0f, 20000.0f});
  // A jump to the start of the stroke, so the cut looks the same wherever the knife was brought
  // in.
  slice_knife->setPosition({773.41f, 440.4f});
  // The step stays at SliceDone for the whole stroke of 0.5 + 0.5 + 0.3 + 0.3 = 1.6 s; the next()
  // at its end then runs that stage.
  endStage({.next = SliceDone,
            .out = {thenNext(slice_knife, sliceThroughAndOut())},
            .own = [this] {
              knifeClips();
              stopHand();
            }});
}

// The knife through the loaf (the slice shown, then cut), back to its place and out.
engine::ActionPtr bread_jam_view2::sliceThroughAndOut() {
  return sequence(moveTo(0.5f, {707.61f, 176.4f}), call([this] { sliced_loaf->setVisible(true); }),
                  moveTo(0.5f, {726.54f, 145.2f}),
                  call([this] { sliced_loaf->setTexture("big_bread_cut_3.png"); }),
                  moveTo(0.3f, kSliceKnifeAt), moveTo(0.3f, {kSliceKnifeAt.x, -400.0f}));
}

// "knife.mp3" at 0.5 s and 1.2 s.
void bread_jam_view2::knifeClips() {
  // The code is set once for both clips, so it must not change before the second one.
  sound_code = KnifeClip;
  runAction(delayed(0.5f, callMember(this, ENGINE_SEL(BreadJamScene::sound_manage)),
                     delay(0.7f), callMember(this, ENGINE_SEL(BreadJamScene::sound_manage))));
}

void bread_jam_view2::cutCrust() {
  hit->setPosition({2000.0f, 20000.0f});
  // cut_counter is 0 to 3 here, since crustOff puts it back to 0 after the fourth cut.
  const Cut& cut = kCuts[cut_counter];
  Sprite* piece = crusts[cut.piece];
  // Kept before the piece starts to fall, because crustOff sparkles at this point after the cut.
  saved_cut_point = piece->getPosition();
  crust_knife->setPosition(cut.from);
  // The knife runs for 0.5 s and then calls the CrustCut stage; the piece waits the same 0.5 s
  // before it falls, so it drops as the cut ends.
  endStage({.next = CrustCut,
            .out = {thenNext(crust_knife, moveTo(0.5f, cut.to)),
                    {{piece}, moveBy(0.5f, {0.0f, -600.0f}), 0.5f}},
            .own = [this] { stopHand(); },
            .sounds = {"first_tune_up.mp3"}});
}

// One rubbing move; true when it finished the layer.
bool bread_jam_view2::rub(engine::Node* sparkle, Sprite* tool) {
  // At 0 this move did not deepen the coat, so the hint, the picture and the sparkle are left as
  // they are.
  if (coat_rub_.rub() == 0) return false;
  stopHand();
  // The sauce alone passes its sprite here; the two knives changed their pictures at the pick.
  if (tool) tool->setTexture("sauce_use.png");
  if (sparkle) sparkle->setVisible(true);
  return coat_rub_.spent();
}

// Every sound stopped before the praise; then the stage the rub hands over to.
void bread_jam_view2::finishRub(int nextStep, Sprite* layer, engine::Node* sparkle) {
  endStage({.next = nextStep,
            .marks = {{{layer}, kFullCoat}},
            .hide = {sparkle},
            .own = [this] {
              // stopAll also ends the rub loop. The praise has to follow it, or it would be
              // silenced too.
              engine::AudioEngine::stopAll();
              praise();
            }});
  // Called directly because no move above carries next(). endStage must come first, since the
  // stage is looked up by the step it writes.
  come_object(0.0f);
}

// The touch point is not needed: the tool has been carried already, and the rub works from the hit
// sprite.
void bread_jam_view2::butter(Vec2) {
  if (rub(butter_sparkle))
    finishRub(ButterDone, butter_layer, butter_sparkle);
}

void bread_jam_view2::spread(Vec2) {
  if (rub(butter_sparkle))
    finishRub(SpreadDone, spread_layer, butter_sparkle);
}

void bread_jam_view2::drawSauce(Vec2) {
  if (!rub(sauce_sparkle, sauce)) return;
  // Must come before finishRub, which runs SauceDone at once: stopping the actions afterwards
  // would cancel the bottle's exit and the next() at its end.
  sauce->stopAllActions();
  finishRub(SauceDone, sauce_face, sauce_sparkle);
}
