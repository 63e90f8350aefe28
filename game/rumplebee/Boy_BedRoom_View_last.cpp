/*
 * Runs the bedtime scene as a chain of states that decide which touch handler answers. sheet_state
 * leads from the covered bed to the told story, and placed_count then counts the things on the
 * floor and goes on through the boy's steps to the night. Handlers that end a step set touch_lock
 * and pass the next state to endStage, mostly with a delay after which touches are free again.
 * Drawing order carries part of the story too, since the sheet and the boy change their z as he is
 * put to bed.
 */
#include "rumplebee/Boy_BedRoom_View_last.h"

#include "rumplebee/RumplebeeFrames.h"
#include "rumplebee/RumplebeeNames.h"

namespace {

using L = Boy_BedRoom_View_last;

constexpr const char* kPreloads[] = {
    "tools_comes.mp3", "button_sound.mp3", "tools_picked.mp3",
    "particle.mp3", "kids_4.mp3", "Button_Click_16.mp3", "Change_Sound.mp3", "cheer.mp3",
    "item_back_to_place_2.mp3",
};

constexpr const char* kBedText = "oh no My bed is full of objects! hmm lets throw them out.";
constexpr float kCharacterScale = 0.6f;
constexpr float kMoonDrop = 700.0f;
constexpr Vec2 kMoonAt{280.0f, 475.0f};
constexpr Vec2 kSheetHint{530.0f, 300.0f};
constexpr Vec2 kLampHint{980.0f, 450.0f};
constexpr Vec2 kSparkleAtSheet{695.0f, 355.0f};
constexpr float kSparkleEmission = 0.3f;
constexpr int kNightZ = 5;
constexpr int kFrontZ = 14;
// The things go onto the floor: carried at z 3, a jump of 0.2 s, the next pick 0.25 s later.
constexpr BedroomScene::CarryRow kCarry{
    .carriedZ = 3, .landIn = 0.2f, .freeAfter = 0.25f, .boyPause = 3.0f, .backWherePicked = false};

}  // namespace

// The things' index (0: none held or landing), the sheet's state and the placed count are the
// states the rows read: a thing is carried only once the story is told (the picks wait for it).
const Boy_BedRoom_View_last::TouchRow Boy_BedRoom_View_last::kTouchRows[] = {
    on(kAnyStep, Began, &L::touchTopBar),
    on<L>(&L::object_index, 0, Began, &L::pickObject),
    on<L>(&L::sheet_state, SheetWaits, Began, &L::pullSheetBack),
    on<L>(&L::placed_count, AllOnFloor, Began, &L::pickBoy),
    on<L>(&L::placed_count, BoyInBed, Began, &L::coverBoy),
    on<L>(&L::placed_count, BoyCovered, Began, &L::switchLampOff),
    on<L>(&L::sheet_state, StoryTold, Moved, &L::dragObject),
    on<L>(&L::placed_count, AllOnFloor, Moved, &L::dragBoy),
    on<L>(&L::sheet_state, StoryTold, Ended, &L::releaseObject),
    on<L>(&L::placed_count, AllOnFloor, Ended, &L::releaseBoy),
};

engine::Scene* Boy_BedRoom_View_last::createScene() {
  return common::makeActivityScene<Boy_BedRoom_View_last>();
}

bool Boy_BedRoom_View_last::init() {
  if (!Layer::init()) return false;
  beginStory(kPreloads, rumplebee::frames::bedtime());
  next_ = {&Which_Level_Rumplebee, kNextLevel};
  touchRows_ = kTouchRows;
  touch_lock = true;
  // The pick row wants 0 here, so no thing can be picked until pullSheetBack writes it.
  object_index = 1;
  placed_count = NothingPicked;

  buildRoom();
  buildNight();
  buildStoryPanel(kBedText);
  buildFrontNodes();
  bobHand(kSheetHint, 0.5f);
  scheduleOnce(ENGINE_SEL(RumplebeeStory::get_touch), 0.5f);
  endStory();
  return true;
}

void Boy_BedRoom_View_last::buildRoom() {
  common::addSprite(this, "back_room.png", kCentre);
  common::addSprite(this, "bedroom_bg.png", kCentre);
  bed = common::addSprite(this, "bed.png", kSheetAt);
  lemp = common::addSprite(this, "lemp_light.png", kLampAt);
  led = common::addSprite(this, "led_animation_1.png", kCentre);
  for (int k = kObjects; k >= 1; --k)  // object 1 drawn on top
    room_objects[k] = common::addSprite(this, common::numbered("room_object_%d.png", k), kOnBed);
  // This must follow the loop, because the group takes each thing's current position as its home.
  // They were made at kOnBed, so a thing let go too early flies back there.
  addThings();
  bed_sheet = common::addSprite(this, "bedsheet_3_after_object_on_bad.png", kSheetAt);
  boy = addCharacter(kBoy, kBoyAt, kCharacterScale, kBoyTimeScale);
  boy->setAnimation(0, "boy_standing_normal", true);
  boy_drag_.add(boy, kBoyAt);
}

void Boy_BedRoom_View_last::buildNight() {
  night_screen = common::addSprite(this, "night_screen.png", kCentre, kNightZ, 0.0f);
  // The moon waits 700 above its final place, at y 1175 (475 + 700), until startNight lets it
  // down.
  moon = common::addSprite(this, "moon.png", kMoonAt + Vec2(0.0f, kMoonDrop), kNightZ);
  moon->setRotation(-45.0f);
  for (Sprite*& heart : hearts) {
    // The anchor at the bottom centre makes a heart grow upwards from its foot when it is scaled.
    heart = common::addSprite(this, "heart.png", kParked, kNightZ, {0.5f, 0.0f});
    heart->setScale(0.0f);
  }
  for (Sprite*& z : z_marks) {
    z = common::addSprite(this, "z.png", kParked, kNightZ, {0.5f, 0.0f});
    z->setScale(0.0f);
  }
}

void Boy_BedRoom_View_last::buildFrontNodes() {
  buildTopBar();
  // The button is kept at scale 0 until startNight swells it. It can be null, so both places test
  // it.
  if (Sprite* next = topBar_.next()) next->setScale(0.0f);
  floor_hit = common::addSprite(this, "HelloWorld.png", kFloorHitAt, kFrontZ, {0.5f, 0.5f}, false);
  // The hit sprite is stretched to five times its width and a tenth of its height, which gives a
  // flat strip across the floor as the drop target.
  floor_hit->setScaleX(5.0f);
  floor_hit->setScaleY(0.1f);
  bed_hit = common::addSprite(this, "CloseSelected.png", kBedHitAt, kFrontZ, {0.5f, 0.5f}, false);
  buildHintHand(kSheetHint, -90.0f);
}

// ---- the sheet and the story ----

void Boy_BedRoom_View_last::pullSheetBack(Vec2 point) {
  if (!hits(bed_sheet, point) || touch_lock) return;
  touch_lock = true;
  playOnce(rumplebee::kChange);  // before the sparkle's sounds
  // Leaving SheetWaits takes this handler's row out of play, so a second tap can't pull the sheet
  // again.
  mark(bed_sheet, sheet_state, SheetPulledBack);
  endStage({.writes = {{&object_index, 0}},
            .own =
                [this] {
                  bed_sheet->setLocalZOrder(1);
                  bed_sheet->setTexture("bedsheet_1.png");
                  stopHand();
                  stepSparkle("cake_cream_tool_for_pa_final_1.plist", kSparkleAtSheet,
                              kSparkleEmission, true);
                },
            .in = {{{text_panel}, fadeIn(0.5f), 0.6f}},
            .later = {{ENGINE_SEL(Boy_BedRoom_View_last::change_story), 1.0f}}});
}

void Boy_BedRoom_View_last::change_story(float) {
  // The line is told once: the next statement moves the state on, so a repeated call returns here.
  if (sheet_state != SheetPulledBack) return;
  mark(bed_sheet, sheet_state, StoryTold);
  playOnce("kids_4.mp3");
  startTyping(0.08f);
  // The end of the line is timed in small steps: the panel starts to fade at 5.0 s, the boy stands
  // normally again from about 5.1 s, get_touch runs at 5.3 s and the hand sets off at 5.4 s.
  text_panel->runAction(delayed(5.0f, fadeOut(0.5f)));
  scheduleOnce(ENGINE_SEL(RumplebeeStory::get_touch), 5.3f);
  boy->runAction(delayed(0.1f, changeTo(boy, "boy_standing_tolking_feeling_sleepy", true),
                          delay(5.0f), changeTo(boy, "boy_standing_normal", true)));
  runHandPath({{785.0f, 335.0f}, {525.0f, 145.0f}}, 5.4f);
}

// ---- the fifteen things ----

void Boy_BedRoom_View_last::pickObject(Vec2 point) { pickThing(point, kCarry); }

void Boy_BedRoom_View_last::dragObject(Vec2 point) {
  if (!carryThing(point, floor_hit, kCarry)) return;
  // object_index still names the landed thing, as landThing clears it only after kCarry.freeAfter.
  // It counts from 1, and so does kFloorSpot, whose entry 0 is empty.
  landThing(kFloorSpot[object_index], kCarry);
  // The count must include the thing just landed by the time landThing returns. The fifteenth
  // makes it 15, and allOffTheBed moves it straight on to 16.
  if (placed_count == kObjects) allOffTheBed();
}

// No pick answers any more: the things' index leaves the fifteen.
void Boy_BedRoom_View_last::allOffTheBed() {
  touch_lock = true;
  endStage({.next = AllOnFloor,
            .state = &placed_count,
            .writes = {{&object_index, AllOnFloor}},
            .own =
                [this] {
                  stepSparkle("day.plist", kCentre, kSparkleEmission, false);
                  runHandPath({{330.0f, 400.0f}, {851.0f, 345.0f}}, 1.0f);
                },
            .later = {touchesFreeAfter(1.0f)}});
}

void Boy_BedRoom_View_last::releaseObject(Vec2) { letGoThing(); }

// ---- the boy to bed ----

void Boy_BedRoom_View_last::pickBoy(Vec2 point) {
  // The boy is the single item of his group, so any result below 0 means that the touch missed him
  // or he can't be picked.
  if (touch_lock || boy_drag_.pickFirstAt(point) < 0) return;
  playOnce(rumplebee::kPickClick);
  stopHand();
}

void Boy_BedRoom_View_last::dragBoy(Vec2 point) {
  // Moves also arrive when the touch began beside the boy; without a held item they are ignored.
  if (boy_drag_.held() < 0) return;
  boy->setLocalZOrder(4);
  boy_drag_.follow(point, bed_hit, [this](size_t) { boyToBed(); });
}

void Boy_BedRoom_View_last::boyToBed() {
  touch_lock = true;
  endStage({.next = BoyInBed,
            .state = &placed_count,
            .own =
                [this] {
                  // The cycle begun at the first pick repeats forever and would soon switch him
                  // back to a standing animation, so it is stopped before the sleeping one is set.
                  boy->stopAllActions();
                  setCharacter(boy, "boy_seeping", true);
                  boy->setPosition(kBoyInBed);
                  // At z 2 he lies above the sheet, which pullSheetBack put at 1, until coverBoy
                  // raises the sheet to 4.
                  boy->setLocalZOrder(2);
                  bobHand(kSheetHint, 1.0f);
                  stepSparkle("cake_cream_tool_for_pa_final_1.plist", kCentre, kSparkleEmission,
                              true);
                },
            .later = {touchesFreeAfter(0.9f)}});
}

void Boy_BedRoom_View_last::releaseBoy(Vec2) {
  // He flies back to kBoyAt, the point also registered as his home. Once he is in bed the state
  // has changed, so this row no longer answers.
  boy_drag_.releaseHeld([this](size_t) {
    playOnce(rumplebee::kDroppedBack);
    boy->runAction(moveTo(0.1f, kBoyAt));
  });
}

void Boy_BedRoom_View_last::coverBoy(Vec2 point) {
  if (!hits(bed_sheet, point) || touch_lock) return;
  touch_lock = true;
  playOnce(rumplebee::kChange);  // before the sparkle's sounds
  endStage({.next = BoyCovered,
            .state = &placed_count,
            .own =
                [this] {
                  // The sheet has to rise above the boy's z of 2, or he would be drawn on top of
                  // his cover.
                  bed_sheet->setLocalZOrder(4);
                  bobHand(kLampHint, 0.5f);
                  bed_sheet->setTexture("bedsheet_3_after_boy_sleeping_bad.png");
                  stepSparkle("hair_pa.plist", kSparkleAtSheet, kSparkleEmission, true);
                },
            .later = {touchesFreeAfter(0.5f)}});
}

// ---- the night ----

void Boy_BedRoom_View_last::switchLampOff(Vec2 point) {
  if (!hits(lemp, point) || touch_lock) return;
  touch_lock = true;  // for good
  endStage({.next = Night,
            .state = &placed_count,
            .own =
                [this] {
                  stopHand();
                  lemp->setTexture("lemp.png");
                  playOnce(rumplebee::kChange);
                  startNight();
                }});
}

void Boy_BedRoom_View_last::startNight() {
  night_screen->setScale(1.0f);
  moon->runAction(delayed(0.3f, easeBackOut(moveTo(1.0f, kMoonAt))));
  // This runs beside the descent above. The two don't disturb each other, as one changes the
  // position and the other the scale.
  moon->runAction(repeatForever(sequence(scaleTo(1.0f, 0.9f), scaleTo(1.0f, 1.0f), delay(0.2f))));
  if (Sprite* next = topBar_.next())
    next->runAction(repeatForever(sequence(scaleTo(1.0f, 1.0f), scaleTo(1.0f, 0.9f))));
  for (int i = 0; i < kHearts + kZMarks; ++i) {
    // The pause is drawn once per node and kept. A full round takes 5.1 s plus the pause, so
    // between 7.1 and 10.1 s, and the seven nodes drift out of step.
    night_pause[i] = float(engine::random(double(kNightPause[0]), double(kNightPause[1])));
    startNightCycle(nightNode(i), night_pause[i]);
  }
  // The stars and the cheer wait 0.1 s, so they come after the lamp's own sound has started.
  runAction(delayed(0.1f, call([this] {
    stepSparkle("star_final_one.plist", kCentre, -1.0f, true);
    playOnce(rumplebee::kCheer);
  })));
}

// Forever: a new place and tilt, a swell from the bottom centre, a vanish, the node's own pause.
void Boy_BedRoom_View_last::startNightCycle(Sprite* node, float pause) {
  // The new place is chosen at the start of a round, while the node's scale is still 0, so the
  // jump from one spot to another isn't seen.
  node->runAction(repeatForever(sequence(call([this, node] { placeNightNode(node); }),
                                         scaleTo(kSwell, 1.0f), scaleTo(kVanish, 0.0f),
                                         delay(pause))));
}

void Boy_BedRoom_View_last::placeNightNode(Sprite* node) {
  // The ranges are stored as floats and widened for the random call; the results are narrowed
  // again when they are set on the node.
  const double x = engine::random(double(kNightX[0]), double(kNightX[1]));
  const double y = engine::random(double(kNightY[0]), double(kNightY[1]));
  const double tilt = engine::random(double(kNightTilt[0]), double(kNightTilt[1]));
  node->setPosition({float(x), float(y)});
  node->setRotation(float(tilt));
}
