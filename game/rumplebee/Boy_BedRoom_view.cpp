#include "rumplebee/Boy_BedRoom_view.h"

#include "rumplebee/RumplebeeNames.h"
#include "rumplebee/Breakfast_View.h"
#include "rumplebee/RumplebeeFrames.h"

// One line of the story: the text it sets (null: keeps the label's), its voice and typing after a
// delay, the character that acts after a delay, and when change_story runs again.
struct Boy_BedRoom_view::StoryLine {
  const char* text;
  float voiceAfter;
  const char* voice;
  float typeEvery;
  bool boyActs;  // else the mother from the front
  float actAfter;
  const char* animation;
  float next;
};

namespace {

using StoryLine = Boy_BedRoom_view::StoryLine;

constexpr const char* kPreloads[] = {
    "tools_comes.mp3", "button_sound.mp3", "tools_picked.mp3", "particle.mp3",
    "walking.mp3", "starting_story.mp3", "mom_instruction_sound_1.mp3",
    "mom_instruction_sound_2.mp3", "mom_instruction_sound_3.mp3", "mom_instruction_sound_4.mp3",
    "mom_instruction_sound_5.mp3", "kid_1.mp3", "kids_2.mp3", "mom_2.mp3", "kids_3.mp3",
    "Button_Click_16.mp3", "Change_Sound.mp3", "item_back_to_place_2.mp3",
};

constexpr const char* kFirstText = "It was a nice sunny day. His mom yelled out.";
constexpr float kCharacterScale = 0.6f;
constexpr Vec2 kMomFrontAt{275.0f, 465.0f};
constexpr Vec2 kMomFrontStopsAt{315.0f, 255.0f};
constexpr Vec2 kMomBackAt{315.0f, 255.0f};
constexpr Vec2 kBoyAt{512.0f, 268.0f};
constexpr Vec2 kBoyStandsAt{323.0f, 317.0f};
constexpr Vec2 kFloorHint{530.0f, 120.0f};
constexpr Vec2 kBedHint{710.0f, 360.0f};
constexpr Vec2 kSheetHint{530.0f, 300.0f};
constexpr float kFootstep = 0.45f;
// The things go onto the bed: carried at z 2, a jump of 0.5 s, the next pick 0.5 s later.
constexpr BedroomScene::CarryRow kCarry{
    .carriedZ = 2, .landIn = 0.5f, .freeAfter = 0.5f, .boyPause = 2.0f, .backWherePicked = true};

constexpr StoryLine kLines[] = {
    {nullptr, 0.0f, "starting_story.mp3", 0.08f, false, 0.0f, nullptr, 5.2f},
    {"Jimmy your room looks like a garbage bin.", 0.7f, "mom_instruction_sound_1.mp3", 0.08f,
     false, 0.7f, "talking", 4.9f},
    {"Your clothes, toys, & books are all over the floor.", 0.1f, "mom_instruction_sound_2.mp3",
     0.08f, false, 0.1f, "angry_talking", 4.9f},
    {"i need the floor cleaned up with all your things put in place.", 0.1f,
     "mom_instruction_sound_3.mp3", 0.06f, false, 0.1f, "angry_2", 5.7f},
    {"i will be paying a visit to your room pretty soon.", 0.1f, "mom_instruction_sound_4.mp3",
     0.06f, false, 0.1f, "angry", 4.7f},
    {"Did you hear me?", 0.1f, "mom_instruction_sound_5.mp3", 0.08f, false, 0.1f, "angry_2",
     2.3f},
    {"yeah! yeah! loud n clear.", 0.1f, "kid_1.mp3", 0.08f, true, 0.1f, "boy_sitting_ya_ya",
     2.8f},
    {"i will make sure the ground is cleaned up.", 0.1f, "kids_2.mp3", 0.06f, true, 0.1f,
     "boy_sitting", 4.0f},
};
// The closing lines after the bed is made.
// The praise line's mother talks and stops talking on her own sequence.
constexpr StoryLine kPraiseLine{nullptr, 0.7f, "mom_2.mp3", 0.08f, false, 0.0f, nullptr, 5.2f};
constexpr StoryLine kHungryLine{"I am so hungry please feed me something.", 0.1f, "kids_3.mp3",
                                0.08f, true, 0.1f, "boy_standing_tolking", 3.7f};
constexpr const char* kPraiseText = "wow you made it very fast. Good job!";

// The delayed voice of a line is a timer of its own, so that a skip cancels it with the typing.
constexpr const char* kVoiceTimer = "story_voice";

}  // namespace

// A step of the story: the step change_story finds, the step it writes, what it does before and
// after its line.
struct Boy_BedRoom_view::StoryStep {
  int step;
  int then;
  const StoryLine* line;
  void (Boy_BedRoom_view::*first)() = nullptr;
  void (Boy_BedRoom_view::*last)() = nullptr;
};

// clang-format off
const Boy_BedRoom_view::StoryStep Boy_BedRoom_view::kStorySteps[] = {
    {StoryWaits, Scolding2, &kLines[0],    nullptr,                         &Boy_BedRoom_view::showSkip},
    {Scolding2,  Scolding3, &kLines[1],    nullptr,                         &Boy_BedRoom_view::panelBackIn},
    {Scolding3,  Scolding4, &kLines[2]},
    {Scolding4,  Scolding5, &kLines[3]},
    {Scolding5,  Scolding6, &kLines[4]},
    {Scolding6,  Answer7,   &kLines[5],    nullptr,                         &Boy_BedRoom_view::momCalms},
    {Answer7,    Answer8,   &kLines[6],    &Boy_BedRoom_view::endPizza},
    {Answer8,    HandOver,  &kLines[7],    nullptr,                         &Boy_BedRoom_view::closeMorning},
    {HandOver,   Tidying,   nullptr,       &Boy_BedRoom_view::startTidying},
    {Praise12,   Hungry13,  &kPraiseLine,  &Boy_BedRoom_view::motherPraises},
    {Hungry13,   Leaving14, &kHungryLine},
    {Leaving14,  StoryOver, nullptr,       &Boy_BedRoom_view::closeEvening},
};
// clang-format on

// The skip serves the morning's lines (at StoryWaits it has not grown yet) and the closing ones.
const Boy_BedRoom_view::TouchRow Boy_BedRoom_view::kTouchRows[] = {
    on(kAnyStep, Began, &Boy_BedRoom_view::touchTopBar),
    on({Scolding2, Scolding3, Scolding4, Scolding5, Scolding6, Answer7, Answer8, HandOver}, Began,
       &Boy_BedRoom_view::skipMorning),
    on({BedToMake, Praise12, Hungry13, Leaving14}, Began, &Boy_BedRoom_view::skipClosing),
    on(Tidying, Began, &Boy_BedRoom_view::pickObject),
    on(BedToMake, Began, &Boy_BedRoom_view::makeBed),
    on(Tidying, Moved, &Boy_BedRoom_view::dragObject),
    on(Tidying, Ended, &Boy_BedRoom_view::releaseObject),
};

engine::Scene* Boy_BedRoom_view::createScene() {
  return common::makeActivityScene<Boy_BedRoom_view>();
}

bool Boy_BedRoom_view::init() {
  if (!Layer::init()) return false;
  beginStory(kPreloads, rumplebee::frames::bedroom());
  touchRows_ = kTouchRows;
  touch_lock = true;
  step_ = StoryWaits;

  buildRoom();
  buildCharacters();
  buildStoryPanel(kFirstText);
  buildTopBar();
  buildSkipButton();
  buildHintHand(kParked);
  startOpening();
  endStory();
  return true;
}

void Boy_BedRoom_view::buildRoom() {
  common::addSprite(this, "back_room.png", kCentre);
  common::addSprite(this, "bedroom_bg.png", kCentre);
  bed = common::addSprite(this, "bed.png", kSheetAt);
  bed_sheet = common::addSprite(this, "bedsheet_1.png", kSheetAt);
  boy_shadow = common::addSprite(this, "boy_sitting_shadow.png", {512.0f, 395.0f}, 0, 0.95f);
  common::addSprite(this, "lemp_light.png", {967.0f, 545.0f});
  led = common::addSprite(this, "led_animation_1.png", kCentre);
  led->runAction(repeatForever(animate(common::frameAnimation("led_animation_%d.png", 1, 7, 0.25f))));
  for (int k = 1; k <= kObjects; ++k)
    room_objects[k] = common::addSprite(this, common::numbered("room_object_%d.png", k), kParked);
  for (int k = 1; k <= kObjects; ++k) room_objects[k]->setPosition(kObjectAt[k]);
  addThings();
  bed_hit = common::addSprite(this, "CloseSelected.png", kBedHitAt, 0, {0.5f, 0.5f}, false);
}

void Boy_BedRoom_view::buildCharacters() {
  mom_front = addCharacter(kMom, kMomFrontAt, kCharacterScale, kMomTimeScale, 0.5f);
  mom_front->setOpacity(0);
  mom_front->setAnimation(0, "walking", true);
  mom_back = addCharacter(kMomBack, kMomBackAt, kCharacterScale, kMomTimeScale);
  mom_back->setVisible(false);
  mom_back->setAnimation(0, "walking", true);
  boy = addCharacter(kBoy, kBoyAt, kCharacterScale, kBoyTimeScale);
}

void Boy_BedRoom_view::startOpening() {
  momWalksIn(1.0f, kMomFrontStopsAt);
  boy->runAction(repeatForever(sequence(changeTo(boy, "boy_sitting", true), delay(3.0f),
                                        changeTo(boy, "boy_sitting_eating_pizaa", false),
                                        delay(3.5f))));
  scheduleOnce(ENGINE_SEL(Boy_BedRoom_view::Start_story), kStartStory);
}

// From 1 s on, the mother walks in from the front over 8 s, growing to `scale`, with her steps.
void Boy_BedRoom_view::momWalksIn(float scale, Vec2 to) {
  mom_front->runAction(common::delayed(1.0f, scaleTo(8.0f, scale)));
  mom_front->runAction(common::delayed(1.0f, fadeIn(1.0f)));
  mom_front->runAction(common::delayed(1.0f, moveTo(8.0f, to)));
  walkSounds(1.0f);
}

void Boy_BedRoom_view::walkSounds(float wait) {
  schedule(ENGINE_SEL(Boy_BedRoom_view::waking_sound), kFootstep, engine::kRepeatForever, wait);
}

void Boy_BedRoom_view::waking_sound(float) { playOnce("walking.mp3"); }

void Boy_BedRoom_view::Start_story(float) {
  unschedule(ENGINE_SEL(Boy_BedRoom_view::waking_sound));
  mom_front->runAction(common::delayed(0.0f, changeTo(mom_front, "normal", true)));
  text_panel->runAction(fadeIn(0.5f));
  scheduleOnce(ENGINE_SEL(Boy_BedRoom_view::change_story), 0.5f);
}

// ---- the story ----

void Boy_BedRoom_view::change_story(float) {
  for (const StoryStep& row : kStorySteps) {
    if (row.step != step_) continue;
    step_ = row.then;
    if (row.first) (this->*row.first)();
    if (row.line) tellLine(*row.line);
    if (row.last) (this->*row.last)();
    return;
  }
  // the tidying and the bed wait for the child
}

void Boy_BedRoom_view::showSkip() {
  scaleSkip(0.0f, true, 1.0f);
  text_panel->runAction(common::delayed(4.0f, fadeOut(0.5f)));
}

void Boy_BedRoom_view::panelBackIn() { text_panel->runAction(common::delayed(0.2f, fadeIn(0.5f))); }

void Boy_BedRoom_view::momCalms() {
  mom_front->runAction(common::delayed(2.0f, changeTo(mom_front, "normal", true)));
}

void Boy_BedRoom_view::endPizza() { boy->stopAllActions(); }

void Boy_BedRoom_view::closeMorning() {
  scaleSkip(4.0f, false);
  text_panel->runAction(common::delayed(4.0f, fadeOut(0.5f)));
  object_index = 0;
}

void Boy_BedRoom_view::startTidying() {
  boy->stopAllActions();
  led->stopAllActions();
  handOver();
}

void Boy_BedRoom_view::motherPraises() {
  text_panel->runAction(fadeIn(0.5f));
  scaleSkip(0.6f, true);
  mom_front->runAction(delayed(0.5f, changeTo(mom_front, "talking", true), delay(3.8f),
                                changeTo(mom_front, "normal", true)));
}

void Boy_BedRoom_view::closeEvening() {
  engine::AudioEngine::stopAll();
  boy->runAction(common::delayed(0.1f, changeTo(boy, "boy_standing_normal", true)));
  text_panel->runAction(common::delayed(0.1f, fadeOut(0.5f)));
  scaleSkip(0.1f, false);
  leaveForBreakfast(0.6f);
}

// A line: its text at once, its voice with the typing after a delay, the character's animation
// after its own, the next line after the line's time.
void Boy_BedRoom_view::tellLine(const StoryLine& line) {
  if (line.text) story_label->setString(line.text);
  if (line.voiceAfter == 0.0f) {
    playOnce(line.voice);
    startTyping(line.typeEvery);
  } else {
    after(kVoiceTimer, line.voiceAfter, [this, voice = line.voice, every = line.typeEvery] {
      playOnce(voice);
      startTyping(every);
    });
  }
  if (line.animation) {
    engine::SkeletonNode* who = line.boyActs ? boy : mom_front;
    who->runAction(common::delayed(line.actAfter, changeTo(who, line.animation, true)));
  }
  scheduleOnce(ENGINE_SEL(Boy_BedRoom_view::change_story), line.next);
}

// The mother turns and walks out, the boy stands up 8 s later, and the tidying opens 8.1 s later.
void Boy_BedRoom_view::handOver() {
  motherLeaves();
  object_index = 0;
  runHandPath({kBedHint, kFloorHint}, kHandOverTouch, kFloorHint);
  after("object_pulse", kHandOverTouch, [this] {
    for (int k = 1; k <= kObjects; ++k)
      room_objects[k]->runAction(
          repeatForever(sequence(scaleTo(1.0f, 1.05f), scaleTo(1.0f, 1.0f))));
  });
  scheduleOnce(ENGINE_SEL(RumplebeeStory::get_touch), kHandOverTouch);
}

void Boy_BedRoom_view::motherLeaves() {
  mom_front->setOpacity(0);
  mom_back->setVisible(true);
  boy_shadow->setVisible(false);
  mom_back->runAction(common::delayed(0.1f, scaleTo(8.0f, 0.5f)));
  mom_back->runAction(common::delayed(6.8f, fadeOut(1.0f)));
  mom_back->runAction(common::delayed(0.1f, moveTo(8.0f, kMomFrontAt)));
  walkSounds(0.1f);
  mom_front->setScale(0.5f);
  mom_front->setPosition(kMomFrontAt);
  boy->runAction(common::delayed(8.0f, call([this] {
    unschedule(ENGINE_SEL(Boy_BedRoom_view::waking_sound));
    boy->setPosition(kBoyStandsAt);
    setCharacter(boy, "boy_standing_normal", true);
  })));
}

// ---- the skip ----

void Boy_BedRoom_view::skipMorning(Vec2 point) {
  if (!skipAnswers(point)) return;
  stopTheStory("boy_sitting");
  step_ = Tidying;
  handOver();
}

void Boy_BedRoom_view::skipClosing(Vec2 point) {
  if (!skipAnswers(point)) return;
  stopTheStory("boy_standing_normal");
  step_ = StoryOver;
  leaveForBreakfast(0.6f);
}

// What both skips do first: the boy and the LED stopped (the boy then set to his pose), every
// sound, the typing, the pending voice and story step stopped, the text faded out, the skip's own
// press, and no object held.
void Boy_BedRoom_view::stopTheStory(const char* boyPose) {
  boy->stopAllActions();
  led->stopAllActions();
  boy->runAction(common::delayed(0.0f, changeTo(boy, boyPose, true)));
  engine::AudioEngine::stopAll();
  stopTyping();
  cancel(kVoiceTimer);
  unschedule(ENGINE_SEL(Boy_BedRoom_view::change_story));
  fadeStoryOut();
  pressSkip();
  object_index = 0;
}

void Boy_BedRoom_view::leaveForBreakfast(float wait) {
  runAction(common::delayed(wait, call([] {
    engine::Director::instance().replaceScene(Breakfast_View::createScene(),
                                              engine::Transition::fade(0.5f));
  })));
}

// ---- the tidying ----

void Boy_BedRoom_view::pickObject(Vec2 point) { pickThing(point, kCarry); }

void Boy_BedRoom_view::dragObject(Vec2 point) {
  if (carryThing(point, bed_hit, kCarry)) placeOnBed();
}

void Boy_BedRoom_view::placeOnBed() {
  landThing(kBedHitAt, kCarry);
  if (placed_count == kObjects) endTidying();
}

void Boy_BedRoom_view::releaseObject(Vec2) { letGoThing(); }

void Boy_BedRoom_view::endTidying() {
  endStage({.next = BedToMake, .own = [this] {
              boy->stopAllActions();
              setCharacter(boy, "boy_standing_happy(thinking_elephant_view)", true);
              sparkleNextFrame("day.plist", kCentre, false);
              bobHand(kSheetHint, 0.5f, -90.0f);
            }});
}

// A step sparkle started by an action on the layer, once its frame comes.
void Boy_BedRoom_view::sparkleNextFrame(const char* plist, Vec2 at, bool praise) {
  runAction(common::delayed(0.0f, call([this, plist, at, praise] {
    stepSparkle(plist, at, 0.2f, praise);
  })));
}

// The sheet over the bed: the sparkle, the boy to the front, the mother in to praise him; her
// line 10 s later.
void Boy_BedRoom_view::makeBed(Vec2 point) {
  if (!common::hits(bed_sheet, point)) return;
  endStage({.next = Praise12,
            .writes = {{&letter_index, 0}},
            .own = [this] { bedMade(); },
            .sounds = {rumplebee::kChange},
            .later = {{ENGINE_SEL(Boy_BedRoom_view::change_story), 10.0f}}});
}

void Boy_BedRoom_view::bedMade() {
  bed_sheet->setLocalZOrder(2);
  stopHand();
  bed_sheet->setTexture("bedsheet_3_after_object_on_bad.png");
  sparkleNextFrame("cake_cream_tool_for_pa_final_1.plist", {695.0f, 355.0f}, true);
  boy->setPosition({300.0f, 5.0f});
  boy->setScale(1.2f);
  mom_front->setAnimation(0, "walking", true);
  momWalksIn(1.3f, {160.0f, 5.0f});
  mom_front->runAction(common::delayed(9.0f, call([this] {
    unschedule(ENGINE_SEL(Boy_BedRoom_view::waking_sound));
    setCharacter(mom_front, "normal", true);
  })));
  story_label->setString(kPraiseText);
  setCharacter(boy, "boy_standing_normal", true);
  stopTyping();
}
