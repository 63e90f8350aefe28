// The motorbike activity played through the engine's test driver.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "base/globals.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "home/bike_repair_view.h"
#include "shell/Level_ScreenHome.h"
#include "shell/ShellScreens.h"

namespace {

using Bike = bike_repair_view;

// Plays the motorbike as a child would, task by task; each task returns once the next can start.
struct BikeTest : playtest::ActivityPlay<Bike> {
  Bike* bike() const { return view(); }
  engine::ProgressTimer* bar() const {
    return static_cast<engine::ProgressTimer*>(
        d.all([](Node* n) { return dynamic_cast<engine::ProgressTimer*>(n) != nullptr; },
              bike())
            .at(0));
  }
  float percent() const { return bar()->getPercentage(); }
  Node* hand() const {
    for (Node* n : d.findAllByImage("Indicator.png"))
      if (static_cast<engine::Sprite*>(n)->isFlippedY()) return n;
    return nullptr;
  }
  std::vector<Node*> bubbles() const { return d.findAllByImage("bubble_drop_bike.png"); }
  size_t foamed() const {
    size_t n = 0;
    for (Node* b : bubbles()) n += b->getRotation() == 1.0f;
    return n;
  }
  void waitFor(const std::function<bool()>& done, float maxSeconds, const char* what) {
    ASSERT_TRUE(d.runUntil(done, maxSeconds)) << what;
  }
  // ---- the tasks ----
  void pourShampoo() {
    d.seconds(1.1f);  // the bottle is in the tray
    for (const Vec2& ring : Bike::kRings) {
      d.touchBegan({55, 222});
      d.touchMoved(ring);
      d.touchEnded(ring);
      ASSERT_EQ(bike()->shampoo_state, Bike::Pouring);
      d.seconds(5.1f);  // the bottle is held again
    }
    waitFor([&] { return bike()->shampoo_state == Bike::ShampooLocked; }, 3.0f, "shampoo locked");
    d.seconds(1.1f);  // the sponge is in the tray
  }
  // Rubs the sponge over the bubbles in order; returns the bubbles foamed when the foam ended.
  size_t foam() {
    d.touchBegan({57, 182});
    for (const Vec2& at : Bike::kBubbleAt) {
      if (bike()->sponge_state == Bike::Done) break;
      d.touchMoved(at);
    }
    const size_t made = foamed();
    d.touchEnded({500, 400});
    d.seconds(3.6f);  // the shower panel and the bar are in
    return made;
  }
  // The spray point a stands 200 right of and 10 above the finger (the finger stays on screen).
  static Vec2 fingerForSpray(Vec2 bubble) {
    return {std::max(bubble.x - 200.0f, 5.0f), bubble.y - 10.0f};
  }
  void rinse() {
    d.touchBegan({62, 174});
    for (const Vec2& at : Bike::kBubbleAt) d.touchMoved(fingerForSpray(at));
    d.touchEnded({500, 400});
    ASSERT_EQ(bike()->shower_state, Bike::Done);
    d.seconds(3.1f);  // the welding panel is in
  }
  static constexpr Vec2 kTorchOnRing{411.9f + 130.0f, 163.2f - 100.0f};
  int weld() {
    d.touchBegan({45.97f, 169.2f});
    const int moves = rubUntil(kTorchOnRing, [&] { return bike()->weld_state == Bike::Done; }, 400);
    d.touchEnded(kTorchOnRing);
    d.seconds(1.6f);
    return moves;
  }
  void openEngine() {
    d.tap({501, 222});
    d.seconds(3.6f);  // brush panel and bar in
  }
  void brush() {
    d.touchBegan({61, 181});
    for (Vec2 dirt : {Vec2{511, 215}, Vec2{515, 417}, Vec2{512, 557}})
      rubUntil(dirt, [&] { return bike()->brush_state == Bike::Done || opacityAt(dirt) < 5; }, 400);
    d.touchEnded({500, 400});
    ASSERT_EQ(bike()->brush_state, Bike::Done);
    d.seconds(2.6f);  // the oil panel is in
  }
  int opacityAt(Vec2 home) const {
    for (Node* n : d.all([home](Node* n) { return n->getPosition() == home; }, bike()))
      return n->getOpacity();
    return -1;
  }
  void oil() {
    d.tap({59.5f, 200.5f});
    d.seconds(1.1f);
    d.tap({796, 357.5f});  // the cap comes off
    d.seconds(1.6f);
    d.touchBegan({796, 357.5f});
    d.touchMoved(Bike::kOilMouth);
    d.touchEnded(Bike::kOilMouth);
    ASSERT_EQ(bike()->oil_state, Bike::Poured);
    d.seconds(6.8f);  // the plug panel is in
  }
  void plug() {
    d.touchBegan({62, 168});
    d.touchMoved(Bike::kPlugSeat);
    d.touchEnded(Bike::kPlugSeat);
    ASSERT_EQ(bike()->plug_state, Bike::Done);
    d.seconds(2.6f);  // the engine close-up has closed
  }
  void petrol() {
    d.tap({522.5f, 391});
    d.seconds(2.1f);
    d.tap({424.5f, 187});  // the cap comes off
    d.seconds(0.8f);
    d.tap({242.5f, 511});  // the pipe
    ASSERT_EQ(bike()->petrol_state, Bike::PipeConnected);
    waitFor([&] { return image("Petrol_Tank_Cover_1.png") &&
                         image("Petrol_Tank_Cover_1.png")->getOpacity() == 254; },
            12.0f, "petrol done");
  }
  Vec2 leftClaw() const { return image("Drone_Use.png")->getPosition() + Vec2(-35, -110); }
  // Steers until the left claw stands on target (or until done()): a push of 5 units per unit of
  // motion, at most 12 a move, so the finger stays inside the steering radius.
  void steerClawTo(Vec2 target, const std::function<bool()>& done) {
    for (int moves = 0; moves < 400 && !done(); ++moves) {
      const Vec2 delta = target - leftClaw();
      const int dx = std::clamp(int(std::lround(delta.x)), -12, 12);
      const int dy = std::clamp(int(std::lround(delta.y)), -12, 12);
      if (dx == 0 && dy == 0) return;
      d.touchMoved(Bike::kJoystickCentre + Vec2(float(5 * dx), float(5 * dy)));
    }
  }
  void startDrone() {
    d.tap({600, 600});
    ASSERT_EQ(bike()->drone_task, 1);
    d.seconds(2.5f);
  }
  void fetchObjects() {
    d.touchBegan(Bike::kKnobRest);
    ASSERT_EQ(bike()->knob_state, Bike::Held);
    for (int k = 0; k < 3; ++k) {
      steerClawTo(Bike::kPickUpAt[k], [&] { return bike()->carry_state == Bike::Carrying; });
      ASSERT_EQ(bike()->carry_state, Bike::Carrying) << "object " << k;
      steerClawTo({31, 167}, [&] { return bike()->carry_state != Bike::Carrying; });
      ASSERT_EQ(bike()->delivered_count, k < 2 ? k + 1 : 4);
      if (k < 2) d.seconds(0.6f);
    }
    d.touchEnded({842, 133.5f});
    d.seconds(1.8f);  // the drone pop-up has closed
  }
  void stitchSeat() {
    d.tap({383, 381});
    d.seconds(1.1f);
    d.touchBegan({821.5f, 219});
    ASSERT_EQ(bike()->needle_state, Bike::Held);
    for (const Vec2& point : Bike::kStitchAt) d.touchMoved(point - Bike::kNeedleTipOffset);
    d.touchEnded({500, 400});
    ASSERT_EQ(bike()->needle_state, Bike::Done);
    d.seconds(0.8f);
  }
  void playToWelding() {
    pourShampoo();
    foam();
    rinse();
  }
  void playToPetrol() {
    playToWelding();
    weld();
    openEngine();
    brush();
    oil();
    plug();
  }
  void playToDrone() {
    playToPetrol();
    petrol();
    startDrone();
  }
};

// Each task's end, from the touch that finished it: the part sparkle's or the pop-up sparkle's
// sound ("Change_Sound_new.mp3"), a pop-up closing, the tray leaving, the finish's cheer.
constexpr const char* kSparkle = "\"Change_Sound_new.mp3\"";
const playtest::StageEnd kBikeStageEnds[] = {
    {"shampoo ring 1", "sound", kSparkle, 4.2},
    {"shampoo ring 2", "sound", kSparkle, 4.2},
    {"shampoo ring 3", "sound", kSparkle, 4.2},
    {"shampoo ring 4", "sound", kSparkle, 4.2},
    {"shampoo", "sound", "\"woosh-02_new.mp3\"", 1.0 + 5.5},
    {"foam", "sound", kSparkle, 0.0},
    {"rinse", "sound", kSparkle, 0.0},
    {"welding", "sound", kSparkle, 0.0},
    {"brushing", "sound", kSparkle, 0.0},
    {"oil", "sound", kSparkle, 3.0},
    {"spark plug", "sound", kSparkle, 0.5},
    {"engine closes", "sound", "\"pop_up_close.mp3\"", 2.0},
    {"petrol", "sound", kSparkle, 2.0 + 5.1},
    {"petrol closes", "sound", "\"pop_up_close.mp3\"", 2.0 + 5.1 + 1.5},
    {"drone opens", "sound", "\"pop_up_open.mp3\"", 0.0},
    {"drone closes", "sound", "\"pop_up_open.mp3\"", 1.0},
    {"seat, the finish", "sound", "\"cheer.mp3\"", 0.2 + 0.5},
};

TEST_F(BikeTest, PlaythroughFromTheHomeLevelScreenToTheCar) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_4.png");
  ASSERT_EQ(d.sceneClass(), "bike_repair_view");
  EXPECT_EQ(Which_Level_Home, 4);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();  // the table starts here

  pourShampoo();
  EXPECT_EQ(bike()->shampoo_count, 5);
  foam();
  EXPECT_EQ(bike()->sponge_state, Bike::Done);
  rinse();
  weld();
  EXPECT_EQ(static_cast<engine::Sprite*>(image("Stret_Silencer.png")) != nullptr, true);
  openEngine();
  brush();
  oil();
  plug();
  petrol();
  startDrone();
  fetchObjects();
  EXPECT_EQ(bike()->knob_state, Bike::Done);
  stitchSeat();
  EXPECT_NE(d.findByClass("ParticleSystem"), nullptr);
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(228, 673));
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  playtest::expectStageEnds(d, kBikeStageEnds);
  // The straight silencer, no dirt, foam or stitch marks left; Next in.
  playtest::expectEndPicture(d, {"Stret_Silencer.png", "Next_Button.png"},
                             {"Band_Silencer.png", "Mud_Dirt_use_1.png", "Mud_Dirt_use_2.png",
                              "Mud_Dirt_use_3.png", "bubble_drop_bike.png", "Dirt_Step_1.png",
                              "Dirt_Step_2.png", "Dirt_Step_3.png", "Round_Hint_1.png",
                              "dote_blue.png", "Stich_Use.png"});
}

TEST_F(BikeTest, BuildsTheHomeFrame) {
  open();
  EXPECT_EQ(bike()->getTag(), Bike::kTag);
  EXPECT_EQ(bubbles().size(), size_t(Bike::kBubbles));
  EXPECT_EQ(bike()->stitch_phase, Bike::BeforeFirstPoint);
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(46, 673));
  EXPECT_EQ(image("Level_Screen_Button.png")->getLocalZOrder(), 30);
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(2280, 673));
  EXPECT_EQ(d.count("sound", "preload"), 27u);
  // No icon ad in these tests: no frame, and the corner is cleared.
  EXPECT_EQ(image("Velvetpaw_Frame.png"), nullptr);
  EXPECT_EQ(StoreiconadX, 0.0f);
  // The first hint bobs over the bike at once; the bottle's arrival turns it into the sweep.
  d.frames(2);
  EXPECT_EQ(hand()->getPosition().x, 529.0f);
  d.seconds(1.1f);
  EXPECT_NEAR(hand()->getPosition().y, 345.0f, 30.0f);
}

// The task chain: while the shampoo task is open it claims every touch; after each pour the bottle
// is held again by back_method (opacity 255) and the next drag, begun anywhere, pours on.
TEST_F(BikeTest, ShampooChainAndItsOpacityMarks) {
  open();
  d.seconds(1.1f);
  d.tap({57, 600});  // nowhere near the bottle: nothing is picked
  EXPECT_EQ(bike()->shampoo_state, Bike::BottleReady);
  d.touchBegan({55, 222});
  EXPECT_EQ(bike()->shampoo_state, Bike::BottleHeld);
  EXPECT_EQ(image("shempoo_Panel.png")->getOpacity(), 254);
  EXPECT_TRUE(hand()->isVisible());  // a pick leaves the hint; the first pour parks it
  d.touchMoved(Bike::kRings[0]);
  EXPECT_EQ(bike()->shampoo_state, Bike::Pouring);
  d.touchEnded(Bike::kRings[0]);
  EXPECT_EQ(countSound("tool_return.mp3"), 0u);
  d.seconds(4.9f);
  EXPECT_EQ(bike()->shampoo_state, Bike::Pouring);
  d.seconds(0.2f);
  EXPECT_EQ(bike()->shampoo_state, Bike::BottleHeld);
  EXPECT_EQ(image("shempoo_Panel.png")->getOpacity(), 255);
  d.touchBegan({900, 600});  // anywhere
  d.touchMoved(Bike::kRings[0]);  // ring 1 has had its pour
  EXPECT_EQ(bike()->shampoo_count, 1);
  d.touchMoved(Bike::kRings[1]);
  EXPECT_EQ(bike()->shampoo_count, 2);
  d.seconds(5.1f);
  d.touchBegan({900, 600});
  d.touchEnded({900, 600});  // held again: the release returns it
  EXPECT_EQ(bike()->shampoo_state, Bike::BottleReady);
  EXPECT_EQ(countSound("tool_return.mp3"), 1u);
}

// 40 new bubbles fill the foam bar to exactly 100; the rinse needs all 45 (45 x 2 = 90).
TEST_F(BikeTest, WashBarsFoamAtFortyAndRinseAtFortyFive) {
  open();
  pourShampoo();
  d.touchBegan({57, 182});
  for (const Vec2& at : Bike::kBubbleAt) {
    d.touchMoved(at);
    const size_t made = foamed();
    if (bike()->sponge_state == Bike::Done) {
      EXPECT_GE(made, 40u);
      break;
    }
    ASSERT_LT(made, 40u);
    EXPECT_FLOAT_EQ(percent(), 2.5f * float(made));
  }
  d.touchEnded({500, 400});
  ASSERT_EQ(bike()->sponge_state, Bike::Done);
  d.seconds(3.6f);
  for (Node* b : bubbles()) EXPECT_GE(b->getScale(), 1.0f);  // the rest appeared at the end
  EXPECT_EQ(percent(), 0.0f);
  d.touchBegan({62, 174});
  auto rinsed = [&] {
    size_t n = 0;
    for (Node* b : bubbles()) n += b->getOpacity() == 254;
    return n;
  };
  for (const Vec2& at : Bike::kBubbleAt) {
    d.touchMoved(fingerForSpray(at));
    if (bike()->shower_state == Bike::Done) break;
    ASSERT_LT(rinsed(), 45u);
    EXPECT_FLOAT_EQ(percent(), 2.0f * float(rinsed()));
  }
  EXPECT_EQ(rinsed(), 45u);
  EXPECT_EQ(bike()->shower_state, Bike::Done);
  d.touchEnded({500, 400});
  EXPECT_TRUE(liveLoops().empty());
}

TEST_F(BikeTest, WeldingTakesTwoHundredScoringMoves) {
  open();
  playToWelding();
  d.touchBegan({45.97f, 169.2f});
  rubUntil({700, 500}, [] { return false; }, 20);  // off the ring: the fire, no progress
  EXPECT_EQ(percent(), 0.0f);
  const int moves = rubUntil(kTorchOnRing, [&] { return bike()->weld_state == Bike::Done; }, 400);
  EXPECT_EQ(moves, 200);
  EXPECT_EQ(image("Band_Silencer.png"), nullptr);
  d.touchEnded(kTorchOnRing);
}

// The welding's full bar stays at 100 while its frame slides out, also when the engine opens at
// once; a brush taken before the frame has gone and emptied it does not end on its first rub.
TEST_F(BikeTest, WeldingsBarStaysFullUntilItsFrameHasGone) {
  open();
  playToWelding();
  d.touchBegan({45.97f, 169.2f});
  rubUntil(kTorchOnRing, [&] { return bike()->weld_state == Bike::Done; }, 400);
  d.touchEnded(kTorchOnRing);
  d.tap({501, 222});
  EXPECT_EQ(bike()->engine_open_state, 1);
  EXPECT_EQ(percent(), 100.0f);
  d.seconds(1.25f);  // the brush panel is on its way in, the bar frame still leaving
  Node* panel = image("Engine_Clean_Brush_Panel.png");
  ASSERT_GT(panel->getPositionX(), 0.0f);
  d.touchBegan(panel->getPosition());
  d.touchMoved({511, 215});
  EXPECT_EQ(bike()->brush_state, Bike::Held);
  EXPECT_EQ(percent(), 100.0f);
  d.seconds(0.3f);  // the frame has gone and emptied the bar
  EXPECT_EQ(percent(), 0.0f);
  d.touchMoved({512, 215});
  EXPECT_EQ(bike()->brush_state, Bike::Held);
  d.touchEnded({511, 215});
  EXPECT_EQ(countSound("tool_return.mp3"), 1u);
  EXPECT_TRUE(liveLoops().empty());
}

// The brush's loop wakes once for each dirt a move rubs, also where one move meets two dirts.
TEST_F(BikeTest, BrushWakesItsLoopForEachDirtRubbed) {
  open();
  playToWelding();
  weld();
  openEngine();
  d.touchBegan({61, 181});
  const Vec2 dirts[] = {{511, 215}, {515, 417}, {512, 557}};
  auto totalOpacity = [&] {
    int sum = 0;
    for (Vec2 dirt : dirts) sum += opacityAt(dirt);
    return sum;
  };
  bool metTwo = false;
  for (float y = 215; y <= 557; y += 6) {
    const int before = totalOpacity();
    const size_t woken = d.count("sound", "resume");
    d.touchMoved({512, y});
    const size_t rubbed = size_t(before - totalOpacity());
    EXPECT_EQ(d.count("sound", "resume") - woken, rubbed) << "at y " << y;
    metTwo = metTwo || rubbed == 2;
  }
  EXPECT_TRUE(metTwo);
  d.touchEnded({512, 557});
}

// The engine and petrol steps wait for their opacity marks: the oil bottle is taken only at 254
// (1.5 s after its cap came off), the pipe only once the petrol bottle has 254 (0.7 s after the
// tank's cap), and the drone starts only once the tank's cover carries 254.
TEST_F(BikeTest, EngineAndPetrolStepsWaitForTheirMarks) {
  open();
  playToWelding();
  weld();
  openEngine();
  brush();
  d.tap({59.5f, 200.5f});
  d.seconds(1.1f);
  d.tap({796, 357.5f});
  EXPECT_EQ(bike()->oil_state, Bike::CapOff);
  d.touchBegan({796, 357.5f});  // still 255: passes on and does nothing
  EXPECT_EQ(bike()->oil_state, Bike::CapOff);
  d.touchEnded({796, 357.5f});
  d.seconds(1.6f);
  d.touchBegan({796, 357.5f});
  EXPECT_EQ(bike()->oil_state, Bike::OilHeld);
  d.touchMoved({700, 500});
  d.touchEnded({700, 500});  // released short of the engine: back, at 254
  EXPECT_EQ(bike()->oil_state, Bike::CapOff);
  EXPECT_EQ(image("Oil_Bottle_Use.png")->getPosition(), Vec2(796, 357.5f));
  EXPECT_EQ(image("Oil_Bottle_Use.png")->getOpacity(), 254);
  d.touchBegan({796, 357.5f});
  d.touchMoved(Bike::kOilMouth);
  d.touchEnded(Bike::kOilMouth);
  d.seconds(6.8f);
  d.tap({522.5f, 391});  // the tank before the plug: nothing
  EXPECT_EQ(bike()->petrol_state, Bike::PetrolClosed);
  plug();
  EXPECT_EQ(image("Pipe_Panel.png")->getOpacity(), 254);
  d.tap({522.5f, 391});
  d.seconds(2.1f);
  d.tap({424.5f, 187});
  d.tap({242.5f, 511});  // the bottle is still at 255
  EXPECT_EQ(bike()->petrol_state, Bike::PetrolCapOff);
  d.seconds(0.8f);
  d.tap({242.5f, 511});
  EXPECT_EQ(bike()->petrol_state, Bike::PipeConnected);
  d.seconds(3.0f);
  d.tap({600, 600});  // filling: the drone waits for the cover's mark
  EXPECT_EQ(bike()->drone_task, 0);
  waitFor([&] { return image("Petrol_Tank_Cover_1.png") &&
                       image("Petrol_Tank_Cover_1.png")->getOpacity() == 254; },
          10.0f, "cover");
  EXPECT_EQ(percent(), 0.0f);
  d.tap({600, 600});
  EXPECT_EQ(bike()->drone_task, 1);
}

// Steering: the offset is truncated toward zero and divided by 5 with truncation, so pushes under
// 5 units move nothing on that axis; fingers at 0.46 base widths or beyond are ignored.
TEST_F(BikeTest, DroneSteeringIsTruncated) {
  open();
  playToDrone();
  d.touchBegan(Bike::kKnobRest);
  const Vec2 start = image("Drone_Use.png")->getPosition();
  d.touchMoved(Bike::kKnobRest);  // offset (-2, -5): up by 1, not sideways
  EXPECT_EQ(bike()->knob_offset, (std::array<int, 2>{-2, -5}));
  EXPECT_EQ(image("Drone_Use.png")->getPosition(), start + Vec2(0, 1));
  d.touchMoved({840 - 14.9f, 128 + 9.9f});  // offset (14, -9): left 2, up 1
  EXPECT_EQ(image("Drone_Use.png")->getPosition(), start + Vec2(-2, 2));
  const Vec2 knob = image("Drone_Control_Button.png")->getPosition();
  d.touchMoved({840 + 92, 128});  // at the radius: ignored
  EXPECT_EQ(image("Drone_Control_Button.png")->getPosition(), knob);
  EXPECT_EQ(image("Drone_Use.png")->getPosition(), start + Vec2(-2, 2));
  d.touchEnded({0, 0});
  EXPECT_EQ(image("Drone_Control_Button.png")->getPosition(), Vec2(842.0f, 133.5f));
}

// A drone out of range goes back 50 units; one standing exactly on an edge (x 5 or 1000, y 760)
// counts as out of range too, instead of freezing there.
TEST_F(BikeTest, DroneOnAnEdgeIsPushedBack) {
  open();
  playToDrone();
  d.touchBegan(Bike::kKnobRest);
  Node* drone = image("Drone_Use.png");
  struct Case {
    Vec2 at, after;
  };
  const Case cases[] = {
      {{1000, 400}, {950, 400}}, {{5, 400}, {55, 400}}, {{500, 760}, {500, 710}},
      {{500, 5}, {500, 55}},     {{1040, 400}, {990, 400}},
  };
  for (const Case& c : cases) {
    drone->setPosition(c.at);
    d.touchMoved({840, 100});  // a push that would move the drone down
    EXPECT_EQ(drone->getPosition(), c.after) << c.at.x << ", " << c.at.y;
  }
  drone->setPosition({500, 400});
  d.touchMoved({840, 100});
  EXPECT_EQ(drone->getPosition(), Vec2(500, 395));  // in range: it moves
}

TEST_F(BikeTest, DroneCarriesOneObjectAtATimeToThePanel) {
  open();
  playToDrone();
  d.touchBegan(Bike::kKnobRest);
  steerClawTo(Bike::kPickUpAt[0], [&] { return bike()->carry_state == Bike::Carrying; });
  ASSERT_EQ(bike()->carry_state, Bike::Carrying);
  const int first = bike()->carried_index;
  EXPECT_EQ(d.findAllByImage("Obj_Use_" + std::to_string(first) + ".png")[0]->getOpacity(), 254);
  for (const Vec2& other : Bike::kPickUpAt) steerClawTo(other, [] { return false; });
  EXPECT_EQ(bike()->carried_index, first);  // nothing else is taken while carrying
  steerClawTo({31, 167}, [&] { return bike()->carry_state != Bike::Carrying; });
  EXPECT_EQ(bike()->carry_state, Bike::JustDelivered);
  EXPECT_EQ(bike()->delivered_count, 1);
  d.seconds(0.6f);
  EXPECT_EQ(bike()->carry_state, Bike::DroneFree);
}

// The needle waits for the pop-up at its full scale; the points must be reached in order; a
// release before the first point sends the needle home, a later one does not.
TEST_F(BikeTest, SeatStitchesInOrder) {
  open();
  playToDrone();
  fetchObjects();
  d.tap({383, 381});
  d.seconds(0.5f);
  d.touchBegan({821.5f, 219});  // still growing
  EXPECT_EQ(bike()->needle_state, Bike::Free);
  d.touchEnded({821.5f, 219});
  d.seconds(0.6f);
  d.touchBegan({821.5f, 219});
  ASSERT_EQ(bike()->needle_state, Bike::Held);
  d.touchMoved({700, 500});
  d.touchEnded({700, 500});
  EXPECT_EQ(bike()->needle_state, Bike::Free);
  EXPECT_EQ(countSound("tool_return.mp3"), 1u);
  d.touchBegan({821.5f, 219});
  d.touchMoved(Bike::kStitchAt[0] - Bike::kNeedleTipOffset);
  EXPECT_EQ(bike()->stitch_counter, 1);
  d.touchMoved(Bike::kStitchAt[3] - Bike::kNeedleTipOffset);  // point 1 is the target
  EXPECT_EQ(bike()->stitch_counter, 1);
  d.touchEnded({500, 400});  // sewing: the needle stays held
  EXPECT_EQ(bike()->needle_state, Bike::Held);
  EXPECT_EQ(countSound("tool_return.mp3"), 1u);
  d.touchBegan({500, 400});  // a new touch carries it on
  for (int k = 1; k < Bike::kStitchPoints; ++k) {
    d.touchMoved(Bike::kStitchAt[k] - Bike::kNeedleTipOffset);
    EXPECT_EQ(bike()->stitch_counter, k + 1);
  }
  EXPECT_EQ(bike()->needle_state, Bike::Done);
  d.seconds(0.3f);
  for (Node* n : d.findAllByImage("Round_Hint_1.png")) EXPECT_FALSE(n->isVisible());
}

// Each pick starts a new paused loop; a re-pick, a release or the pop-up's No leaves none behind.
TEST_F(BikeTest, NoLoopIsLeftWithoutAnOwner) {
  open();
  pourShampoo();
  d.clearEvents();
  for (int pick = 0; pick < 3; ++pick) {
    d.touchBegan({57, 182});
    d.touchMoved({523, 403});
    d.touchEnded({523, 403});
    d.seconds(0.1f);
    d.touchBegan(image("Sponge_Use.png")->getPosition());
    EXPECT_EQ(liveLoops().size(), 1u);  // the new pick's own
    d.touchEnded(image("Sponge_Use.png")->getPosition());
    EXPECT_TRUE(liveLoops().empty());
  }
  d.touchBegan({57, 182});
  d.touchEnded({46, 673});  // release over the home button
  d.tap({46, 673});
  ASSERT_EQ(open_check, 1);
  d.tap(d.worldCenter(d.findByImage("Exit_Popup_No.png")));
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(liveLoops().empty());
}

}  // namespace
