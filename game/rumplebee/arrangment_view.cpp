/*
 * Runs the room-tidying scene: a timed dream, a typed line, then dragging things to their places
 * group by group. Timers chain the opening, from dreaming through dreaming_close, which has show
 * build the room, to story_method_finish, which opens the toys. From then on kTouchRows chooses
 * the handler by the locks, the counts and holding. A pick sets holding, a carry tests the target
 * and counts the landing, and a lift sends back what is still held. A full count closes its group
 * and opens the next: toys, books, buntings, clothes, then the pot, the lamp and the wall objects.
 */
#include "rumplebee/arrangment_view.h"

#include <functional>
#include <vector>

#include "rumplebee/RumplebeeFrames.h"
#include "rumplebee/RumplebeeNames.h"

namespace {

using A = arrangment_view;

constexpr const char* kPreloads[] = {
    "Button_Drop_Sound.mp3", "pop_up_open.mp3", "pop_up_close.mp3", "coloring_selected.mp3",
    "woosh.mp3",             "Claping.mp3",     "cheer.mp3",        "return_tool.mp3",
};

constexpr const char* kLine = "Let me put all these things in order where they belong to.";
constexpr int kFrontZ = 10;
constexpr int kBasketFrontZ = 5;
// The pulse has its own tag so that it can be found, or stopped, apart from the other actions on
// the same sprite.
constexpr int kPulseTag = 7;

// The clouds: where each grows to and its size.
constexpr Vec2 kCloudTo[4] = {{874, 403}, {786, 422}, {672, 454}, {398, 511}};
constexpr float kCloudScale[4] = {0.5f, 0.7f, 1.0f, 1.0f};
constexpr Vec2 kCloudFrom{899.0f, 392.0f};

constexpr Vec2 kBasketAt{700.0f, 33.0f};
constexpr Vec2 kToyDrop{689.0f, 175.0f};
// Indexed by toy number, which starts at 1, so entry 0 is a filler; the boy reacts to toys 1, 3,
// 5, 7 and 9.
constexpr bool kToyReacts[arrangment_view::kToys + 1] = {false, true,  false, true, false, true,
                                                         false, true,  false, true, false};
constexpr Vec2 kBasketSparkle{691.0f, 160.0f};

// Per thing: where the hand parks at its pick, its sparkle point and whether the boy reacts.
constexpr Vec2 kBookHand{530.0f, 550.0f};
constexpr Vec2 kBookSparkle[arrangment_view::kBooks] = {
    {592, 530}, {572, 530}, {553, 530}, {534, 530}};
constexpr bool kBookReacts[arrangment_view::kBooks] = {true, false, true, false};
constexpr Vec2 kBuntingHand{829.0f, 622.0f};
constexpr Vec2 kBuntingSparkle[arrangment_view::kBuntings] = {
    {988, 618}, {891, 602}, {811, 614}};
constexpr bool kBuntingReacts[arrangment_view::kBuntings] = {false, true, false};
constexpr Vec2 kPantsHand{789.0f, 457.0f};
constexpr Vec2 kShirtSparkle{606.0f, 426.0f};
constexpr Vec2 kPantsSparkle{885.0f, 458.0f};
constexpr Vec2 kPotHand{772.0f, 478.0f};
constexpr Vec2 kPotSparkle{841.0f, 453.0f};
constexpr Vec2 kLampHand{830.0f, 534.0f};
constexpr Vec2 kLampSparkle{917.0f, 502.0f};
constexpr bool kBoyReacts = true;  // to the pot and the lamp
constexpr Vec2 kWallHand{630.0f, 573.0f};
constexpr Vec2 kWallSparkle[arrangment_view::kWallObjects] = {{694, 556}, {768, 525}};
constexpr bool kWallReacts[arrangment_view::kWallObjects] = {false, true};

// The hint paths, phase by phase: from the thing to its place and back, half a second each way.
using common::HintRow;
constexpr HintRow toAndBack(Vec2 from, Vec2 to) {
  return {.step = 0, .kind = common::HintKind::Bob, .from = from, .to = to,
          .timing = {.move = 0.5f, .back = 0.5f}};
}
constexpr HintRow kToyHint = toAndBack({248, 169}, {630, 124});
constexpr HintRow kBookHint = toAndBack({332, 244}, {530, 550});
constexpr HintRow kBuntingHint = toAndBack({697, 360}, {829, 622});
constexpr HintRow kClothesHint = toAndBack({136, 381}, {789, 457});
constexpr HintRow kPotHint = toAndBack({290, 328}, {772, 478});
constexpr HintRow kLampHint = toAndBack({210, 105}, {830, 534});
constexpr HintRow kWallHint = toAndBack({252, 369}, {630, 573});

// A thing let go: the hint shown again this soon, only while nothing of its group is placed.
constexpr std::optional<float> kHintAgainSoon = 0.1f;

// The wardrobe's waiting place, well to the right of a screen whose centre is at x 512.
// closeBuntings brings it in from here and closeClothes sends it back.
constexpr float kWardrobeOut = 1500.0f;
constexpr Vec2 kWardrobeIn{717.0f, 292.0f};

}  // namespace

// The story gate, the groups' locks, their counts and what the finger holds are the states the
// rows read; a row's handler tests only the thing under the finger.
const arrangment_view::TouchRow arrangment_view::kTouchRows[] = {
    on(kAnyStep, Began, &A::touchTopBar),
    on(&A::toy_lock, StoryRunning, Began, &A::stopWhileStory),
    on(&A::toy_lock, PlayOpen, Began, &A::pickToy),
    on(&A::book_lock, PlayOpen, Began, &A::pickBook),
    on(&A::bunting_lock, PlayOpen, Began, &A::pickBunting),
    on(&A::clothes_lock, PlayOpen, Began, &A::pickClothes),
    on(&A::objects_lock, PlayOpen, Began, &A::pickPot),
    on(&A::objects_lock, PlayOpen, Began, &A::pickLamp),
    on(&A::objects_lock, PlayOpen, Began, &A::pickWallObject),
    on(&A::toy_lock, StoryRunning, Moved, &A::stopWhileStory),
    on(&A::holding, AToy, Moved, &A::carryToy),
    on(&A::toy_count, kToys, Moved, &A::closeToys),
    on(&A::holding, ABook, Moved, &A::carryBook),
    on(&A::book_count, kBooks, Moved, &A::closeBooks),
    on(&A::holding, ABunting, Moved, &A::carryBunting),
    on(&A::bunting_count, kBuntings, Moved, &A::closeBuntings),
    on(&A::holding, Clothes, Moved, &A::carryClothes),
    on(&A::clothes_count, kClothes, Moved, &A::closeClothes),
    on(&A::holding, ThePot, Moved, &A::carryPot),
    on(&A::holding, TheLamp, Moved, &A::carryLamp),
    on(&A::holding, AWallObject, Moved, &A::carryWallObject),
    on(&A::wall_count, kWallObjects, Moved, &A::checkFinish),
    on(&A::toy_lock, StoryRunning, Ended, &A::stopWhileStory),
    on(&A::holding, AToy, Ended, &A::returnToy),
    on(&A::holding, ABook, Ended, &A::returnBook),
    on(&A::holding, ABunting, Ended, &A::returnBunting),
    on(&A::holding, Clothes, Ended, &A::returnClothes),
    on(&A::holding, ThePot, Ended, &A::returnPot),
    on(&A::holding, TheLamp, Ended, &A::returnLamp),
    on(&A::holding, AWallObject, Ended, &A::returnWallObject),
};

engine::Scene* arrangment_view::createScene() {
  return common::makeActivityScene<arrangment_view>();
}

bool arrangment_view::init() {
  if (!Layer::init()) return false;
  beginStory(kPreloads, rumplebee::frames::arrangement());
  next_ = {&Which_Level_Rumplebee, kNextLevel};
  touchRows_ = kTouchRows;
  touch_lock = false;  // the toy lock is this scene's gate
  // Black like the label itself, in place of the dark grey that typed letters have in the other
  // scenes by default.
  typedInk_ = {0, 0, 0};

  buildDream();
  // Both timers count from the build. The boy's part of the dream takes 2.2 s of waiting, 5 s of
  // walking and a 1.2 s pause, so it reaches its last, looping animation at 3 + 8.4 = 11.4 s,
  // before dreaming_close at 13 s. Lengthening those steps means moving the 13 as well.
  scheduleOnce(ENGINE_SEL(arrangment_view::dreaming), 3.0f);
  scheduleOnce(ENGINE_SEL(arrangment_view::dreaming_close), 13.0f);
  buildFront();
  endStory();
  return true;
}

void arrangment_view::buildDream() {
  bg = common::addSprite(this, "arengment_view_bg.png", kCentre);
  common::addSprite(this, "bad.png", {512.0f, 354.0f});
  sleeping_boy = addCharacter(kBoy, {694.0f, 324.0f}, 1.0f, 0.6f, 0.7f);
  if (sleeping_boy) sleeping_boy->setAnimation(0, "boy_seeping", true);
  sleeping_sheet = common::addSprite(this, "bedsheet_3_after_boy_sleeping_bad.png", {727, 302});
  // Sprites of equal z draw in the order they were added, so the overlay covers the bed and the
  // sleeping boy but not the clouds, which are added after it.
  dream_overlay = common::addSprite(this, "trans-bg.png", kCentre);
  for (int i = 0; i < 4; ++i) {
    clouds[i] = common::addSprite(this, i < 3 ? "dream_popup_cloud.png" : "dream_popup_cloud_2.png",
                                  kCloudFrom, 0, 0.0f);
    clouds[i]->runAction(
        delayed(1.0f, spawn(scaleTo(0.5f, kCloudScale[i]), moveTo(0.5f, kCloudTo[i]))));
  }
  playLater("pop_up_open.mp3", 1.0f);
  // Made at scale 0, as are the book and the dream boy, and grown by dreaming. Their z of 5 keeps
  // them in front of the clouds at z 0.
  dream_popup = common::addSprite(this, "dream_popup_main.png", kCentre, 5, 0.0f);
  dream_book = common::addSprite(this, "dream_book.png", kCentre, 5, 0.0f);
  dream_boy = addCharacter(kBoy, kCentre, 1.0f, 0.6f, 0.0f, 5);
  if (dream_boy) dream_boy->setAnimation(0, "boy_dreaming_walking", false);
}

void arrangment_view::buildFront() {
  // Waits below the screen's edge; dreaming_close slides it up to y 47 and story_method_finish
  // sends it down again. The scene builds its own panel and label here, so buildStoryPanel is not
  // called.
  text_panel = common::addSprite(this, "arrangment_text_penal.png", {517.0f, -70.0f}, kFrontZ);
  story_label = engine::Label::createWithTTF(kLine, "arial.ttf", 35.0f, {800.0f, 80.0f},
                                             engine::TextHAlignment::LEFT,
                                             engine::TextVAlignment::TOP);
  if (story_label) {
    story_label->setPosition({540.0f, 40.0f});
    story_label->setColor({0, 0, 0});
    story_label->setOpacity(0);
    addChild(story_label, kFrontZ);
  }
  buildHintHand(
      {.image = "arrangment_hand.png", .at = kToyHint.from, .rotation = 30.0f, .z = kFrontZ});
  next_hint = &kToyHint;
  buildTopBar();
  // Home and More Games are flattened in x only and show opens them again; Next is shrunk both
  // ways and stays so until checkFinish.
  topBar_.moreGames()->setScaleX(0.0f);
  topBar_.home()->setScaleX(0.0f);
  topBar_.next()->setScale(0.0f);
  common::addSprite(this, "Icon_Image.png", {40000.0f, 83.0f});
}

// While toy_lock is StoryRunning, the rows bring a touch's start, moves and end here ahead of the
// pick, carry and return rows. Only the top bar's row stands before them, so its buttons still get
// the touch during the story.
void arrangment_view::stopWhileStory(Vec2) { endThisTouch(); }

// ---- the dream and the line ----

void arrangment_view::dreaming(float) {
  playLater("pop_up_open.mp3", 1.2f);
  dream_popup->runAction(delayed(1.2f, scaleTo(1.0f, 1.0f)));
  dream_book->runAction(delayed(1.2f, spawn(scaleTo(1.0f, 1.0f), moveTo(1.0f, {348, 187}))));
  if (!dream_boy) return;
  engine::SkeletonNode* who = dream_boy;
  who->runAction(delayed(1.2f, spawn(scaleTo(1.0f, 0.7f), moveTo(1.0f, {758, 133})),
                         call([who] { who->setAnimation(0, "boy_dreaming_walking", true); })));
  // Runs beside the sequence above, whose move ends at 1.2 + 1.0 = 2.2 s, just when this walk
  // begins. Changing one wait without the other would leave two moves pulling at the boy together.
  who->runAction(delayed(2.2f, moveTo(5.0f, {470, 133}), call([who] {
                           // The next animations go on tracks 1 and 2, so the walk has to be
                           // cleared from track 0 or it would go on playing beneath them.
                           who->clearTracks();
                           who->setToSetupPose();
                           who->addAnimation(1, "boy_dreaming", false, 0.0f);
                         }),
                         delay(1.2f), call([who] {
                           who->clearTracks();
                           who->setSlotsToSetupPose();
                           who->setPosition({513, 142});
                           who->addAnimation(2, "boy_dreaming2", true, 0.0f);
                         })));
}

void arrangment_view::dreaming_close(float) {
  dream_overlay->setVisible(false);
  sleeping_sheet->setVisible(false);
  if (sleeping_boy) {
    sleeping_boy->setVisible(false);
    sleeping_boy->setPosition(kParked);
  }
  for (Sprite* cloud : clouds) cloud->runAction(spawn(scaleTo(0.5f, 0.0f), moveTo(0.5f, kCentre)));
  playOnce("pop_up_close.mp3");
  dream_popup->runAction(scaleTo(1.0f, 0.0f));
  dream_book->runAction(spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, kCentre)));
  if (dream_boy) {
    dream_boy->addAnimation(2, "boy_dreaming2", false, 0.0f);
    dream_boy->runAction(spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, kCentre)));
  }
  text_panel->runAction(delayed(2.0f, moveTo(1.0f, {517.0f, 47.0f})));
  scheduleOnce(ENGINE_SEL(arrangment_view::show), 0.1f);
  // The panel waits 2 s and slides for 1 s, so typing starts as it arrives. The 58 characters of
  // kLine at 0.1 s each are out by about 3 + 5.8 = 8.8 s, ahead of the finish at 10 s; a longer
  // line needs a later finish.
  scheduleOnce(ENGINE_SEL(arrangment_view::story_method), 3.0f);
  scheduleOnce(ENGINE_SEL(arrangment_view::story_method_finish), 10.0f);
}

void arrangment_view::story_method(float) {
  startTyping(0.1f);
  scheduleOnce(ENGINE_SEL(arrangment_view::Soundcall), 0.1f);
}

// The panel takes the typed text away.
void arrangment_view::typed() {}

void arrangment_view::Soundcall(float) {
  // Cuts off whatever is still sounding from the dream, so that the spoken line is heard alone.
  engine::AudioEngine::stopAll();
  playOnce("arrangementview.mp3");
}

void arrangment_view::story_method_finish(float) {
  text_panel->runAction(moveTo(0.5f, {517.0f, -100.0f}));
  if (story_label) story_label->runAction(fadeOut(0.5f));
  // The opening ends here: counted from the build, the toys can be picked after about 13 + 10 +
  // 0.7 = 23.7 s, once the panel has finished its 0.5 s slide.
  writeLater(&toy_lock, PlayOpen, 0.7f);
  scheduleOnce(ENGINE_SEL(arrangment_view::Pointer_movement), 0.6f);
}

// next_hint is read when the timer fires, not when it is set, so a path changed in between is the
// one shown.
void arrangment_view::Pointer_movement(float) { hint_.show(*next_hint); }

// ---- the room ----

void arrangment_view::show(float) {
  topBar_.home()->runAction(scaleTo(0.5f, 1.0f));
  topBar_.moreGames()->runAction(scaleTo(0.5f, 1.0f));
  boy = addCharacter(kBoy, {280.0f, 385.0f}, 1.0f, 0.3f, 0.5f);
  if (boy) boy->setAnimation(0, "boy_standing_normal", true);
  // The basket is two sprites with room between them: the back is added before the toys, the front
  // stands at z 5. A carried toy at z 6 passes in front of both, and a placed one at z 4 sits
  // inside.
  basket_back = common::addSprite(this, "toy_basket_down.png", kBasketAt);
  buildToys();
  basket_front = common::addSprite(this, "toy_basket_up.png", kBasketAt, kBasketFrontZ);
  // carryToy tests the held toy against this sprite, not against the basket's pictures, so moving
  // the basket means moving this too.
  basket_hit = common::addSprite(this, "CloseNormal.png", kBasketHitAt, 0, {0.5f, 0.5f}, false);
  buildItems();
}

void arrangment_view::buildToys() {
  // toys counts from 1, like the picture names, while the group toys_ counts from 0: toys[k] is
  // toys_[k - 1]. Each callback from the group has to add 1 to get back to the sprite.
  for (int k = 1; k <= kToys; ++k) {
    toys[k] = common::addSprite(this, common::numbered("toy_%d.png", k), kToyAt[k]);
    toys_.add(toys[k], kToyAt[k]);
  }
}

// The families: all their nodes made first, then placed, in the table's order.
void arrangment_view::buildItems() {
  auto family = [this](Group& group, ItemSet* sets, int n, const char* floor, const char* outline,
                       const char* carried, const Vec2* at, const Vec2* target) {
    for (int k = 0; k < n; ++k) sets[k].floor = common::addSprite(this, common::numbered(floor, k + 1), at[k]);
    for (int k = 0; k < n; ++k)
      sets[k].outline = common::addSprite(this, common::numbered(outline, k + 1), target[k]);
    for (int k = 0; k < n; ++k) {
      sets[k].carried = common::addSprite(this, common::numbered(carried, k + 1), at[k]);
      sets[k].carried->setVisible(false);
      // Items join the group in the order of k, so the index that the group later hands to a
      // callback is also the index into sets and into the sparkle and reaction tables.
      group.addCarried(sets[k].floor, {.copy = sets[k].carried, .putBack = true});
    }
  };
  family(books_, books, kBooks, "book_on_floor_%d.png", "book_shadow_%d.png", "book_use_%d.png", kBookAt,
         kBookShelf);
  common::addSprite(this, "bunting_on_bg.png", {518.0f, 384.0f});
  family(buntings_, buntings, kBuntings, "bounting_on_floor_%d.png", "bounting_shadow_%d.png",
         "bounting_use_%d.png", kBuntingAt, kBuntingWall);
  auto single = [this](Group& group, ItemSet& set, const char* floor, const char* outline,
                       const char* carried, Vec2 at, Vec2 target) {
    set.floor = common::addSprite(this, floor, at);
    set.outline = common::addSprite(this, outline, target);
    set.carried = common::addSprite(this, carried, at);
    set.carried->setVisible(false);
    group.addCarried(set.floor, {.copy = set.carried, .putBack = true});
    // The pot, the lamp and the wall objects share objects_lock, so it is the item's own state
    // that makes them take turns. closeClothes sets the pot to Waiting, the pot's landing does it
    // for the lamp, and the lamp's landing for both wall objects.
    setState(set.floor, group[0], NotOpenYet);
  };
  single(pot_, pot, "flwer_on_flore.png", "flwer_pot_af.png", "flwer_pot.png", kPotAt, kPotOutline);
  family(walls_, walls, kWallObjects, "wall_ob_%d_on_flor.png", "wall_ob_%d_on_wall_af.png",
         "wall_ob_%d_on_wall.png", kWallAt, kWallOutline);
  for (int k = 0; k < kWallObjects; ++k) setState(walls[k].floor, walls_[k], NotOpenYet);
  single(lamp_, lamp, "lemp_on_flore.png", "lemp_alpha.png", "newlemp.png", kLampAt, kLampOutline);
  t_shirt = common::addSprite(this, "t_shirt_on_bg.png", kShirtAt);
  pant = common::addSprite(this, "pant_on_bg.png", kPantsAt);
  // The shirt is added before the pants because the handlers compare the group's index with kShirt
  // and kPants; swapping these lines would swap their targets and folded pictures.
  clothes_.addCarried(t_shirt, {.putBack = true});
  clothes_.addCarried(pant, {.putBack = true});
  wardrobe = common::addSprite(this, "newpenal.png", {kWardrobeOut, 292.0f});
  folded_shirt = common::addSprite(this, "t_shirt1.png", {kWardrobeOut, 428.0f});
  // The folded clothes slide in with the wardrobe unseen, and placeCloth shows each one when its
  // piece is put away.
  folded_shirt->setVisible(false);
  folded_pants = common::addSprite(this, "pant1.png", {kWardrobeOut, 421.0f});
  folded_pants->setVisible(false);
}

// ---- the shared rules ----

void arrangment_view::random_sound_arrange_view() {
  rendomsound();
}

void arrangment_view::stepSparkleAt(Vec2 at) {
  random_sound_arrange_view();
  last_sparkle = common::spawnParticle(this, "progress_bar_star_pa.plist", at, 1.0f, kFrontZ);
  if (last_sparkle) last_sparkle->setDuration(0.5f);
  playOnce("coloring_selected.mp3");
}

void arrangment_view::boyReaction() {
  // Both times count from this call, so the boy is happy for about 1.9 s before he stands normally
  // again.
  scheduleOnce(ENGINE_SEL(arrangment_view::boy_animation_happy), 0.1f);
  scheduleOnce(ENGINE_SEL(arrangment_view::boy_animation_normal), 2.0f);
}

void arrangment_view::boy_animation_happy(float) {
  boyPlays(1, "boy_standing_happy(thinking_elephant_view)");
}

void arrangment_view::boy_animation_normal(float) { boyPlays(0, "boy_standing_normal"); }

void arrangment_view::boyPlays(int track, const char* animation) {
  if (!boy) return;
  // The happy animation plays on track 1 and the normal one on track 0. Without clearing, the
  // happy one would stay on top of the normal one and the boy would not calm down.
  boy->clearTracks();
  boy->setToSetupPose();
  boy->addAnimation(track, animation, true, 0.0f);
  boy->setTimeScale(0.5f);
}

// Without showAfter the path is only noted and no timer is set. The address is kept, not a copy,
// so a path must outlive the call; the callers here pass this file's constants.
void arrangment_view::hintPath(const HintRow& path, std::optional<float> showAfter) {
  next_hint = &path;
  if (showAfter) scheduleOnce(ENGINE_SEL(arrangment_view::Pointer_movement), *showAfter);
}

void arrangment_view::restartHint(const HintRow& path, std::optional<float> showAfter) {
  // Unlike hintPath alone, this stops a hand that is already moving, so the old path is not seen
  // while the new one waits for its timer.
  hint_.stop();
  hintPath(path, showAfter);
}

// One pulse takes 1 s, down to nine tenths and back, and repeats without end. The timers call this
// again every 5 s, so the tag test keeps a second pulse from being stacked on the first, and a
// thing that was put back meanwhile joins at the next tick.
void arrangment_view::pulseIfWaiting(Sprite* s, int state) {
  if (state != Group::Waiting || s->getActionByTag(kPulseTag)) return;  // waiting, not pulsing yet
  engine::ActionPtr pulse = repeatForever(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 1.0f)));
  pulse->setTag(kPulseTag);
  s->runAction(pulse);
}

// A toy's landing starts this timer and the next pick stops it, so no toy pulses before the first
// one is in the basket. The timers for books and buntings work the same way.
void arrangment_view::toy_scale(float) {
  for (int k = 1; k <= kToys; ++k) pulseIfWaiting(toys[k], toys_[k - 1].state);
}

void arrangment_view::book_scale(float) {
  for (int k = 0; k < kBooks; ++k) pulseIfWaiting(books[k].floor, books_[k].state);
}

void arrangment_view::bounting_scale(float) {
  for (int k = 0; k < kBuntings; ++k) pulseIfWaiting(buntings[k].floor, buntings_[k].state);
}

// ---- the things' states and how they show ----

void arrangment_view::showState(engine::Node* shown, int state) {
  // A state is an index into this table, so it must be 0 to 5 and the entries must keep the order
  // of the states. A new state needs its own entry, or the read below runs past the end.
  static constexpr uint8_t kLook[] = {Waiting, Held, Placed, Closed, Locked, FlyingBack};
  shown->setOpacity(kLook[state]);
}

void arrangment_view::setState(engine::Node* shown, Group::Item& item, int state) {
  // Writes the item as well as the look, for changes the scene itself decides. Where the group
  // tracks the change, as at a pick or a landing, the handlers call showState alone.
  item.state = state;
  showState(shown, state);
}

// ---- the things carried as a copy (books, buntings, the pot, the lamp, the wall objects) ----

// Its group shows the copy in the floor sprite's stead.
void arrangment_view::takeThing(ItemSet& set, const Vec2* handAt, Holding what) {
  playOnce("Button_Drop_Sound.mp3");
  // Null leaves the hand as it is, which is what the second wall object's pick asks for.
  if (handAt) hint_.stopAt(*handAt);
  showState(set.floor, Group::Held);
  holding = what;
}

// A copy that meets its outline lands on it with its sparkle (and the boy's joy, where asked);
// landed(k) runs right after, before the next held copy moves.
void arrangment_view::carryThings(Group& group, std::span<ItemSet> sets, Vec2 point,
                                  const Vec2* sparkles, const bool* reacts,
                                  const std::function<void(size_t)>& landed) {
  group.followToOwnTarget(
      point, [sets](size_t k) { return sets[k].outline; },
      [&](size_t k) {
        ItemSet& set = sets[k];
        // A copy only has to meet its outline, so it can land off centre; this snaps it to the
        // exact place before the outline is hidden.
        set.carried->setPosition(set.outline->getPosition());
        showState(set.floor, Group::Placed);
        // The stage's step takes its sparkle point and reaction flag by value. k and the table
        // pointers belong to this call, and a step that ran after it could not use them by
        // reference.
        endStage({.hide = {set.outline},
                  .own = [this, at = sparkles[k], boyReacts = reacts[k]] {
                    stepSparkleAt(at);
                    if (boyReacts) boyReaction();
                  }});
        landed(k);
      });
}

// Its group has put the copy back and shown the floor sprite.
void arrangment_view::returnThing(const ItemSet& set) {
  playOnce("woosh.mp3");
  showState(set.floor, Group::Waiting);
}

// The hint is shown again at once only while nothing of the group is placed.
void arrangment_view::returnThings(Group& group, std::span<ItemSet> sets, const HintRow& hint,
                                   bool lowers) {
  // A landing leaves holding unchanged, so the lift that follows it comes through here too and
  // clears it. The callback below is for copies that are still being carried.
  holding = Nothing;
  group.returnCarried([&](size_t k) {
    // Only books are raised at their pick, so only returnBook asks for this.
    if (lowers) sets[k].floor->setLocalZOrder(0);
    restartHint(hint, group.anyIn(Group::Placed) ? std::nullopt : kHintAgainSoon);
    returnThing(sets[k]);
  });
}

// ---- toys ----

void arrangment_view::pickToy(Vec2 point) {
  // Gives the group's index, or a negative number when no toy is picked; the toy's own number is
  // one higher.
  const int i = toys_.pickFirstAt(point);
  if (i < 0) return;
  hint_.stopAt(kToyHint.to);
  unschedule(ENGINE_SEL(arrangment_view::toy_scale));
  // Only the pulses stop: a toy flying back keeps its flight and the state it brings home.
  for (int j = 1; j <= kToys; ++j) {
    // A pulse cut short can leave a toy at any size between 0.9 and 1, which is why the scale is
    // set back as well.
    toys[j]->stopActionByTag(kPulseTag);
    toys[j]->setScale(1.0f);
  }
  playOnce("Button_Drop_Sound.mp3");
  showState(toys[i + 1], Group::Held);
  holding = AToy;
}

// Only the held toy is tested: a settled toy or a second one never counts again.
void arrangment_view::carryToy(Vec2 point) {
  // The toy is raised on a move, not at its pick, so a toy that is tapped without moving keeps its
  // z.
  for (int k = 1; k <= kToys; ++k)
    if (toys_[k - 1].state == Group::Held) toys[k]->setLocalZOrder(kBasketFrontZ + 1);
  toys_.follow(point, basket_hit, [this](size_t i) { placeToy(int(i) + 1); });
}

// The toy drops into the basket; the toys answer again a second later.
void arrangment_view::placeToy(int k) {
  Sprite* toy = toys[k];
  toy->setLocalZOrder(kBasketFrontZ - 1);
  // The toy is put at the drop point first, so the jump to that same point below is a hop of 20 on
  // the spot, followed by the slide to the toy's own place in the basket.
  toy->setPosition(kToyDrop);
  hint_.setOpacity(kHandAfterAToy);
  showState(toy, Group::Placed);
  // JustPlaced takes toy_lock off PlayOpen, so no other toy can be picked while this one settles.
  // The hop and the slide take 0.5 + 0.5 = 1 s, and toy_manage_tool opens the lock at that moment;
  // the three times must change together.
  endStage({.next = JustPlaced,
            .state = &toy_lock,
            .writes = {{&toy_count, toy_count + 1}},
            .out = {{{toy},
                     sequence(jumpTo(0.5f, kToyDrop, 20.0f, 1), moveTo(0.5f, kToyInBasket[k]))}},
            .own =
                [this, k] {
                  schedule(ENGINE_SEL(arrangment_view::toy_scale), 5.0f);
                  stopHand();
                  scheduleOnce(ENGINE_SEL(arrangment_view::particle_toy), 0.1f);
                  if (kToyReacts[k]) boyReaction();
                },
            .later = {{ENGINE_SEL(arrangment_view::toy_manage_tool), 1.0f}}});
}

void arrangment_view::toy_manage_tool(float) { toy_lock = PlayOpen; }

void arrangment_view::particle_toy(float) { stepSparkleAt(kBasketSparkle); }

// Closes once, at ten: its count then passes the row's.
void arrangment_view::closeToys(Vec2) {
  // Called from a finger move that finds the count full, not from the landing itself. Toys and
  // basket all go down to y -100, each at its own x, so they leave the screen as one heap.
  std::vector<common::NodeMove> away;
  for (int k = 1; k <= kToys; ++k)
    away.push_back({{toys[k]}, moveTo(0.5f, {kToyInBasket[k].x, -100.0f}), 0.5f});
  away.push_back({{basket_back, basket_front}, moveTo(0.5f, {kBasketAt.x, -100.0f}), 0.5f});
  endStage({.writes = {{&toy_count, closedCount(kToys)}},
            .out = std::move(away),
            .own = openGroup(kBookHint, 1.0f, book_lock, 1.1f)});
}

// The hint is shown again soon only while no toy is in the basket; the toy is on its way back
// through the whole flight, and waiting once it lands.
void arrangment_view::returnToy(Vec2) {
  holding = Nothing;
  toys_.releaseHeld([this](size_t i) {
    Sprite* toy = toys[i + 1];
    hintPath(kToyHint, toys_.anyIn(Group::Placed) ? std::nullopt : kHintAgainSoon);
    playOnce("return_tool.mp3");
    // Set before the flight starts, so that toy_scale passes the toy by during its 0.3 s. A pulse
    // would otherwise begin in mid-air; the flight's last step makes the toy Waiting again.
    setState(toy, toys_[i], OnItsWayBack);
    toy->runAction(sequence(easeBackInOut(moveTo(0.3f, toys_[i].home)),
                            call([this, toy, i] { setState(toy, toys_[i], Group::Waiting); })));
  });
}

// ---- books and buntings ----

// A book is raised above the others when picked and every book's pulse stops; a bunting is not.
void arrangment_view::pickBook(Vec2 point) {
  books_.pickCarriedAt(point, [this](size_t k) {
    // Lifts the book's floor sprite above its neighbours; returnThings puts it back to 0.
    books[k].floor->setLocalZOrder(2);
    unschedule(ENGINE_SEL(arrangment_view::book_scale));
    for (ItemSet& other : books) {
      // Unlike the toys' pick, this stops every action on the books, not just the tagged pulse, so
      // any other action given to a book would end here too.
      other.floor->stopAllActions();
      other.floor->setScale(1.0f);
    }
    takeThing(books[k], &kBookHand, ABook);
  });
}

void arrangment_view::carryBook(Vec2 point) {
  carryThings(books_, books, point, kBookSparkle, kBookReacts, [this](size_t) {
    // The fourth landing brings the count to kBooks, the value that closeBooks' row waits for.
    ++book_count;
    schedule(ENGINE_SEL(arrangment_view::book_scale), 5.0f);
    stopHand();
  });
}

void arrangment_view::closeBooks(Vec2) {
  endStage({.writes = {{&book_count, closedCount(kBooks)}},
            .own = openGroup(kBuntingHint, 0.5f, bunting_lock, 0.5f)});
}

void arrangment_view::returnBook(Vec2) { returnThings(books_, books, kBookHint, true); }

void arrangment_view::pickBunting(Vec2 point) {
  buntings_.pickCarriedAt(point, [this](size_t k) {
    unschedule(ENGINE_SEL(arrangment_view::bounting_scale));
    takeThing(buntings[k], &kBuntingHand, ABunting);
  });
}

void arrangment_view::carryBunting(Vec2 point) {
  carryThings(buntings_, buntings, point, kBuntingSparkle, kBuntingReacts, [this](size_t) {
    ++bunting_count;
    schedule(ENGINE_SEL(arrangment_view::bounting_scale), 5.0f);
    stopHand();
  });
}

void arrangment_view::closeBuntings(Vec2) {
  // The wardrobe takes 1 s to slide in and clothes_lock opens at 1.1 s, so a piece cannot be
  // picked before its target stands still. A slower slide needs a later opening. The folded
  // clothes move at the same pace to stay in their places on it.
  endStage({.writes = {{&bunting_count, closedCount(kBuntings)}},
            .own = openGroup(kClothesHint, 1.0f, clothes_lock, 1.1f),
            .in = {{{wardrobe}, moveTo(1.0f, kWardrobeIn)},
                   {{folded_shirt}, moveTo(1.0f, kFoldedShirtIn)},
                   {{folded_pants}, moveTo(1.0f, kFoldedPantsIn)}}});
}

// The next group's hint after a while, and its lock open a little later.
std::function<void()> arrangment_view::openGroup(const HintRow& hint, float hintAfter, int& lock,
                                                 float opensAfter) {
  // The hint and the lock are captured by reference, so both must still exist when the step runs;
  // the callers pass this file's constants and the scene's own members.
  return [this, &hint, hintAfter, &lock, opensAfter] {
    restartHint(hint, hintAfter);
    writeLater(&lock, PlayOpen, opensAfter);
  };
}

void arrangment_view::returnBunting(Vec2) { returnThings(buntings_, buntings, kBuntingHint, false); }

// ---- clothes: the t-shirt and the pants, each carried itself ----

void arrangment_view::pickClothes(Vec2 point) {
  clothes_.pickAt(point, [this](size_t k) {
    playOnce("Button_Drop_Sound.mp3");
    // kPantsHand is the end of the clothes' hint path. The shirt's pick leaves the hand running,
    // and returnClothes likewise restarts it for the pants alone.
    if (k == kPants) hint_.stopAt(kPantsHand);
    showState(clothes_[k].node, Group::Held);
    holding = Clothes;
  });
}

// A piece counts once its box holds one of its two wardrobe points.
void arrangment_view::carryClothes(Vec2 point) {
  // The wardrobe is added after the clothes, so at equal z it would hide the piece being carried
  // over it.
  for (size_t k = 0; k < kClothes; ++k)
    if (clothes_[k].state == Group::Held)
      clothes_[k].node->setLocalZOrder(wardrobe->getLocalZOrder() + 1);
  clothes_.followUntil(
      point,
      [this](size_t k) {
        const Vec2* points = k == kPants ? kPantsPoints : kShirtPoints;
        return hits(clothes_[k].node, points[0]) || hits(clothes_[k].node, points[1]);
      },
      [this](size_t k) { placeCloth(k); });
}

void arrangment_view::placeCloth(size_t k) {
  Sprite* cloth = k == kPants ? pant : t_shirt;
  Sprite* folded = k == kPants ? folded_pants : folded_shirt;
  const Vec2 sparkleAt = k == kPants ? kPantsSparkle : kShirtSparkle;
  showState(cloth, Group::Placed);
  ++clothes_count;
  // The carried piece disappears and its folded picture shows in the wardrobe instead, so the
  // piece needs no snapping to a final position.
  endStage({.hide = {cloth},
            .own = [this, folded, sparkleAt] {
              stepSparkleAt(sparkleAt);
              folded->setVisible(true);
              boyReaction();
            }});
  if (k == kPants) stopHand();
}

void arrangment_view::closeClothes(Vec2) {
  std::vector<common::NodeMove> away;
  // Each keeps its own y and goes out to the right. They wait 0.5 s and move for 1 s, so they are
  // gone at 1.5 s, just as the pot's hint is due; the pot itself opens at 1.6 s.
  for (Sprite* s : {wardrobe, folded_shirt, folded_pants})
    away.push_back({{s}, moveTo(1.0f, {kWardrobeOut, s->getPosition().y}), 0.5f});
  // The pot opens, and with it the last things' picks, when its fade would end.
  away.push_back({{pot.floor}, call([this] {
                    setState(pot.floor, pot_[0], Group::Waiting);
                    objects_lock = PlayOpen;
                  }),
                  1.6f});
  setState(t_shirt, clothes_[kShirt], Group::Closed);
  endStage({.writes = {{&clothes_count, closedCount(kClothes)}},
            .out = std::move(away),
            .own = [this] { restartHint(kPotHint, 1.5f); }});
}

void arrangment_view::returnClothes(Vec2) {
  holding = Nothing;
  clothes_.returnCarried([this](size_t k) {
    if (k == kPants) restartHint(kClothesHint, 0.1f);
    playOnce("woosh.mp3");
    // Undoes the raise made in carryClothes.
    clothes_[k].node->setLocalZOrder(0);
    showState(clothes_[k].node, Group::Waiting);
  });
}

// ---- flower pot, lamp, wall objects ----

void arrangment_view::pickPot(Vec2 point) {
  pot_.pickCarriedAt(point, [this](size_t) { takeThing(pot, &kPotHand, ThePot); });
}

void arrangment_view::pickLamp(Vec2 point) {
  lamp_.pickCarriedAt(point, [this](size_t) { takeThing(lamp, &kLampHand, TheLamp); });
}

// The hand parks at the first wall object's pick only.
void arrangment_view::pickWallObject(Vec2 point) {
  walls_.pickCarriedAt(point, [this](size_t k) {
    takeThing(walls[k], k == 0 ? &kWallHand : nullptr, AWallObject);
  });
}

void arrangment_view::carryPot(Vec2 point) {
  // A single thing is handled as a family of one: a span of one set and pointers to one sparkle
  // point and one flag, read only at index 0.
  carryThings(pot_, {&pot, 1}, point, &kPotSparkle, &kBoyReacts, [this](size_t) {
    setState(lamp.floor, lamp_[0], Group::Waiting);
    endStage({.own = [this] {
                stopHand();
                hintPath(kLampHint, 0.5f);
              }});
  });
}

void arrangment_view::carryLamp(Vec2 point) {
  carryThings(lamp_, {&lamp, 1}, point, &kLampSparkle, &kBoyReacts, [this](size_t) {
    // Both wall objects open together, so the child may hang them in either order.
    for (int k = 0; k < kWallObjects; ++k) setState(walls[k].floor, walls_[k], Group::Waiting);
    endStage({.own = [this] { restartHint(kWallHint, 0.5f); }});
  });
}

void arrangment_view::carryWallObject(Vec2 point) {
  carryThings(walls_, walls, point, kWallSparkle, kWallReacts, [this](size_t) {
    ++wall_count;
    stopHand();
  });
}

void arrangment_view::checkFinish(Vec2) {
  setState(walls[1].floor, walls_[1], Group::Closed);
  // Writing the closed count keeps later moves from running this again. Next grows from scale 0 in
  // 0.5 s, and the closing particles start when it has reached full size.
  endStage({.writes = {{&wall_count, closedCount(kWallObjects)}},
            .in = {{{topBar_.next()}, scaleTo(0.5f, 1.0f)}},
            .later = {{ENGINE_SEL(arrangment_view::arrangment_view_story_finish_particle), 0.5f}}});
}

void arrangment_view::returnPot(Vec2) { returnThings(pot_, {&pot, 1}, kPotHint, false); }

void arrangment_view::returnLamp(Vec2) { returnThings(lamp_, {&lamp, 1}, kLampHint, false); }

// Only the first wall object's return shows the hint again, whatever is placed.
void arrangment_view::returnWallObject(Vec2) {
  holding = Nothing;
  walls_.returnCarried([this](size_t k) {
    if (k == 0) restartHint(kWallHint, 0.1f);
    returnThing(walls[k]);
  });
}

void arrangment_view::arrangment_view_story_finish_particle(float) {
  // The emission is in seconds, and a negative one means without end: the second burst goes on
  // until the scene is left, while the other two stop emitting after 5 s.
  struct Burst {
    const char* plist;
    Vec2 at;
    float emission;
  };
  static constexpr Burst kBursts[] = {{"okicon.plist", {512, 226}, 5.0f},
                                      {"effect_juqing01_star01.plist", {512, 384}, -1.0f},
                                      {"effect_juqing03_star01.plist", {527, 472}, 5.0f}};
  // A burst that cannot be made is passed over, and the others and the cheering still come.
  for (const Burst& b : kBursts)
    if (engine::ParticleSystem* p = common::spawnParticle(this, b.plist, b.at, 1.0f, kFrontZ))
      p->setDuration(b.emission);
  playOnce({"Claping.mp3", "cheer.mp3"});
}
