// The playground activity played through the engine's test driver, stage by stage as a child would.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "common/StageBars.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "school/Play_View.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using P = Play_View;

// The playground played stage by stage: each taps, drags or rubs the nodes where they stand.
// Tests play up to the stage they look at.
struct PlaygroundTest : ActivityPlay<P> {
  static constexpr int kMaxMoves = 1000;
  static constexpr Vec2 kOverBin2Lid{120, 150};
  int rubUntil(Vec2 p, const std::function<bool()>& done) {
    return ActivityPlay<P>::rubUntil(p, done, kMaxMoves);
  }
  Node* item(int k) const { return view()->trash()[size_t(k)].node; }
  std::vector<Node*> flies() const { return images("flyk.png"); }
  Node* damagedScrew(int k) const { return imageAt("Damage_screwk.png", P::kDamagedScrewAt[k]); }

  // ---- the stages ----
  void litter() {
    d.seconds(1.1f);  // the bins are in
    for (int k = 0; k < P::kTrashCount; ++k) dragTo(centre(item(k)), kOverBin2Lid);
    ASSERT_EQ(step(), P::RacketWaits);
    d.seconds(3.1f);  // the racket is in
  }
  // Swats the flies one after another where they are; returns with the racket let go.
  void swat() {
    d.touchBegan(centre("fly_racketk.png"));
    ASSERT_EQ(step(), P::RacketHeld);
    for (Node* fly : flies())
      if (fly->isVisible()) d.touchMoved(fly->getPosition() - P::kRacketOffset);
    d.touchEnded({500, 400});
  }
  // Drops the cutter on the lawn and mows each patch in turn; returns the moves of each patch.
  std::vector<int> lawn() {
    d.seconds(3.6f);  // the cutter is in
    dragTo(centre("Grass_cutterk.png"), P::kLawnTargetAt - P::kCutterDropOffset);
    EXPECT_EQ(step(), P::LawnOpening);
    waitForStep(P::MotorOff);
    d.touchBegan(centre("Grass_cutterk.png"));
    EXPECT_EQ(step(), P::Mowing);
    std::vector<int> moves;
    for (int k = 0; k < P::kPatches; ++k) {
      Node* patch = view()->grassPatch(k);
      const Vec2 at = P::kPatchAt[k] - P::kCutterMowOffset;
      moves.push_back(rubUntil(at, [&] { return step() == P::LawnDone || patch->getPosition().x > 2000; }));
    }
    d.touchEnded({500, 400});
    return moves;
  }
  void openRide() {
    waitForStep(P::RideWaits);
    d.tap(centre("Damaged_ridek.png"));
    ASSERT_EQ(step(), P::SprayWaits);
    d.seconds(2.1f);  // the spray is in
  }
  // Foams each spot in turn up to 245; returns all the moves.
  int spray() {
    d.touchBegan(centre("Spray1k.png"));
    int moves = 0;
    for (Vec2 spot : P::kFoamAt) {
      Node* foam = imageAt("spray_dropk.png", spot);
      moves += rubUntil(spot - P::kSprayOffset,
                        [&] { return step() != P::Spraying || foam->getOpacity() >= 245; });
    }
    d.touchEnded({500, 400});
    return moves;
  }
  int brush() {
    d.seconds(3.1f);
    d.touchBegan(centre("Brush12k.png"));
    const int moves = rubUntil(P::kDustAt - Vec2(50, 50), [&] { return step() == P::ScrewdriverWaits; });
    d.touchEnded({500, 400});
    return moves;
  }
  // One screw: the screwdriver picked, its tip on the screw, the finger lifted.
  void driveScrew(Vec2 tipAt) {
    d.touchBegan(centre(image("Driver1k.png")));
    ASSERT_EQ(step(), P::ScrewdriverHeld);
    d.touchMoved(tipAt - P::kScrewdriverOffset);
    ASSERT_EQ(step(), P::ScrewTurning);
    d.touchEnded({500, 400});
  }
  void screwsUpToTheLast() {
    d.seconds(3.1f);  // the screwdriver is in
    for (int k = 0; k < 2; ++k) {
      driveScrew(P::kDamagedScrewAt[k]);
      d.seconds(2.7f);  // set back to 14, the screwdriver home
    }
  }
  // The third screw; the screws-done test then waits for the next move: a short drag.
  void lastScrew() {
    driveScrew(P::kDamagedScrewAt[2]);
    d.seconds(2.1f);
    d.touchBegan({500, 600});
    d.touchMoved({510, 600});
    d.touchEnded({510, 600});
    waitForStep(P::HandleWaits);
  }
  int weld() {
    d.tap(centre("handle2k.png"));
    EXPECT_EQ(step(), P::WelderWaits);
    d.seconds(3.1f);
    d.touchBegan(centre("Velderk.png"));
    // Both the tip and the spot hang below their anchors.
    const int moves =
        rubUntil(P::kWeldSpotAt - P::kWelderOffset, [&] { return step() == P::BucketWaits; });
    d.touchEnded({500, 400});
    return moves;
  }
  int grime() {
    d.seconds(3.1f);
    d.touchBegan(centre("bucket2k.png"));
    const int moves =
        rubUntil(P::kGrimeAt - P::kBucketOffset, [&] { return step() == P::OilCanWaits; });
    d.touchEnded({500, 400});
    return moves;
  }
  void oil() {
    d.seconds(3.1f);
    d.touchBegan(centre("oil_k.png"));
    d.touchMoved(P::kOilSpotAt);
    d.touchEnded(P::kOilSpotAt);
  }
  void playToRide() {
    litter();
    swat();
    lawn();
    openRide();
  }
  void playToScrews() {
    playToRide();
    spray();
    brush();
  }
};

// Each stage's end as its sparkle, its praise, its tools' sounds and its timers give it, from the
// touch that finished it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"litter", "sound", "\"Clapingk.mp3\"", 1.0},
    {"litter: praise", "sound", "play", 1.25, kPraise},
    {"litter: the bins go", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"litter: the racket comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"flies: the last fly's praise", "sound", "play", 0.25, kPraise},
    {"flies", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"flies: praise", "sound", "play", 1.25, kPraise},
    {"flies: the racket goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"flies: the cutter comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"cutter on the lawn", "sound", "\"tool_aayuk.mp3\"", 0.0},
    {"cutter on the lawn: its sound", "sound", "\"tool_aayuk.mp3\"", 0.1},
    {"lawn: the centre burst", "sound", "\"particles_soundk.mp3\"", 0.5},
    {"lawn", "sound", "\"Clapingk.mp3\"", 2.0},
    {"lawn: praise", "sound", "play", 2.25, kPraise},
    {"lawn: the cutter goes", "sound", "\"Pachhu_gayuk.mp3\"", 3.0},
    {"lawn: the next tool sound", "sound", "\"tool_aayuk.mp3\"", 4.0},
    {"ride opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"spray: praise", "sound", "play", 1.25, kPraise},
    {"spray: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"spray: the brush comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"brush: praise", "sound", "play", 1.0, kPraise},
    {"brush: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"brush: the screwdriver comes", "sound", "\"tool_aayuk.mp3\"", 2.75},
    {"screw 1: praise", "sound", "play", 1.8, kPraise},
    {"screw 2: praise", "sound", "play", 1.8, kPraise},
    {"screw 3: praise", "sound", "play", 1.8, kPraise},
    {"screws", "sound", "\"particles_soundk.mp3\"", 3.0},
    {"screws: praise", "sound", "play", 3.25, kPraise},
    {"screws: the screwdriver goes", "sound", "\"Pachhu_gayuk.mp3\"", 4.0},
    {"screws: the next tool sound", "sound", "\"tool_aayuk.mp3\"", 5.0},
    {"handle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"handle: praise", "sound", "play", 1.25, kPraise},
    {"handle: the welder comes", "sound", "\"tool_aayuk.mp3\"", 2.0},
    {"welding", "sound", "\"particles_soundk.mp3\"", 0.75},
    {"welding: praise", "sound", "play", 1.0, kPraise},
    {"welding: the welder goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"welding: the buckets come", "sound", "\"tool_aayuk.mp3\"", 2.75},
    {"grime", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"grime: praise", "sound", "play", 1.25, kPraise},
    {"grime: the buckets go", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"grime: the oil can comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"oil: first drop", "sound", "\"dropk.mp3\"", 1.0},
    {"oil: second drop", "sound", "\"dropk.mp3\"", 2.0},
    {"oil: third drop", "sound", "\"dropk.mp3\"", 3.0},
    {"oil: praise", "sound", "play", 3.5, kPraise},
    {"finish burst", "sound", "\"cheerk.mp3\"", 7.0},
    {"the finish burst: praise", "sound", "play", 7.25, kPraise},
};

TEST_F(PlaygroundTest, PlaythroughFromTheSchoolLevelScreenToTheFinishBurst) {
  Which_Game = 1;
  shelltest::run(Level_ScreenSchool::createScene());
  d.frames(1);
  d.clearEvents();
  d.tap({816.74f, 244.5f});
  d.frames(1);
  ASSERT_EQ(d.sceneClass(), "Play_View");
  EXPECT_EQ(Which_Level_School, 7);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  litter();
  EXPECT_EQ(image("fly_racketk.png")->getPosition(), Vec2(116.28f, 98.4f));
  swat();
  EXPECT_EQ(step(), P::CutterWaits);
  lawn();
  EXPECT_EQ(step(), P::LawnDone);
  EXPECT_FALSE(image("Grassk.png")->isVisible());
  d.seconds(4.1f);  // the lawn's tool sounds, before the ride is opened
  openRide();
  EXPECT_EQ(spray(), 249);
  EXPECT_EQ(step(), P::BrushWaits);
  EXPECT_EQ(brush(), 90);
  screwsUpToTheLast();
  lastScrew();
  d.seconds(1.1f);  // the screws' tool sounds, before the handle is tapped
  EXPECT_EQ(weld(), 99);
  EXPECT_EQ(grime(), 250);
  oil();
  EXPECT_EQ(step(), P::Finished);
  EXPECT_TRUE(image("ridek.png")->isVisible());
  EXPECT_FALSE(image("Damaged_ridek.png")->isVisible());

  const size_t cheers = countSound("cheerk.mp3");
  d.seconds(6.9f);
  EXPECT_TRUE(particles("View_Endk.plist").empty());
  d.seconds(0.2f);
  EXPECT_EQ(particles("View_Endk.plist").size(), 1u);
  EXPECT_EQ(countSound("cheerk.mp3"), cheers + 1);
  EXPECT_EQ(countSound("dropk.mp3"), 3u);
  d.seconds(0.2f);  // the burst's praise
  EXPECT_EQ(image("Next_Button.png"), nullptr);  // the world's last activity
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"ridek.png", "Level_Screen_Button.png", "More_Games.png"},
                             {"Damaged_ridek.png", "HandIndicatork.png", "Grassk.png",
                              "Next_Button.png"});

  // Nothing reacts any more but the top bar and the keys.
  d.tap({512, 384});
  d.tap(centre("ridek.png"));
  EXPECT_EQ(step(), P::Finished);
  EXPECT_EQ(Which_Level_School, 7);
  d.key();
  Node* popUp = d.findByClass("Exit_PopUp_Ad_ViewHome");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->getLocalZOrder(), 100);
}

TEST_F(PlaygroundTest, StartsWithTheLitterHint) {
  open();
  EXPECT_EQ(view()->getTag(), P::kTag);
  EXPECT_EQ(step(), P::TrashWaits);
  d.seconds(0.15f);
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 1u);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.9f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_GT(d.runningActions(item(0)), 0u);  // the litter pulses
  EXPECT_EQ(image("bin2_upk.png")->getPosition(), Vec2(92.84f, 46.8f));
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(859.915649f, 705.600525f));
  EXPECT_EQ(image("More_Games.png")->getPosition(), Vec2(969.915649f, 705.600525f));
}

// The frame's hint hand, its bars' frame and its five bars wait at their places to the last digit.
TEST_F(PlaygroundTest, TheHintHandAndTheBarsStandAtTheirExactPlaces) {
  open();
  EXPECT_EQ(hintHand()->getPosition(), Vec2(395.718262f, 200.400208f));
  EXPECT_EQ(image("progress_framek.png")->getPosition(), Vec2(1992.450928f, 318.000305f));
  for (int k = 1; k <= 5; ++k)
    EXPECT_EQ(view()->stageBars().bar(k)->getPosition(), Vec2(992.450928f, 318.000305f)) << k;
}

// Each tap target, and each tool at its rest point, holds the point the hand's tip shows (65
// below the row's point).
TEST_F(PlaygroundTest, TapTargetsHoldTheirHintPoints) {
  open();
  struct Case {
    const char* image;
    Vec2 rest;  // where it stands when its hint shows
    Vec2 hint;
  };
  const Vec2 corner{83.83f, 178.8f};
  const Case cases[] = {
      {"07k.png", P::kTrashHome[6], {630.08f, 141.6f}},
      {"fly_racketk.png", {116.28f, 98.4f}, {136.11f, 351.6f}},
      {"Grass_cutterk.png", {88.34f, 256.4f}, {282.14f, 207.6f}},
      {"Grass_cutterk.png", {88.34f, 256.4f}, {88.34f, 376.4f}},
      {"Damaged_ridek.png", {905.01f, 244.8f}, {843.72f, 402.0f}},
      {"Spray1k.png", {45.97f, 76.8f}, corner},
      {"Brush12k.png", {45.97f, 76.8f}, corner},
      {"Driver1k.png", {101.86f, 258.0f}, corner},
      {"handle2k.png", {526.42f, 381.6f}, {550.76f, 595.2f}},
      {"Velderk.png", {100.96f, 60.0f}, corner},
      {"bucket2k.png", {56.79f, 301.2f}, corner},
      {"oil_k.png", {71.21f, 134.4f}, corner},
  };
  for (const Case& c : cases) {
    Node* n = image(c.image);
    engine::Rect box = n->getBoundingBox();
    box.origin = box.origin + (c.rest - n->getPosition());
    EXPECT_TRUE(box.containsPoint(c.hint - Vec2(0, 65))) << c.image;
  }
  // The damaged screws stay apart, so the tip box between two meets both only there.
  for (int k = 0; k + 1 < P::kScrews; ++k)
    EXPECT_FALSE(damagedScrew(k)->getBoundingBox().intersectsRect(damagedScrew(k + 1)->getBoundingBox()));
}

// The bars add each share as the float percentage widened to double and stored back as float;
// each stage ends on its counted move.
TEST(PlaygroundBars, EachStageEndsOnItsCountedMove) {
  engine::testing::Driver d;
  struct Case {
    const char* stage;
    double share;
    int sharesPerMove;
    float endsAt;
    int moves;
  };
  const Case cases[] = {
      {"grass", P::kGrassShare, 1, 98.0f, 280}, {"spray", P::kSprayShare, 1, 100.0f, 249},
      {"brush", P::kBrushShare, 6, 99.0f, 90},  {"weld", P::kWeldShare, 1, 99.0f, 99},
      {"grime", P::kGrimeShare, 1, 100.0f, 250},
  };
  for (const Case& c : cases) {
    engine::ProgressTimer* bar =
        engine::ProgressTimer::create(engine::Sprite::create("Gen_efaultk.png"));
    ASSERT_NE(bar, nullptr);
    bar->retain();
    int moves = 0;
    while (bar->getPercentage() < c.endsAt && moves < 2000) {
      for (int k = 0; k < c.sharesPerMove; ++k) common::StageBars::add(bar, c.share);
      ++moves;
    }
    EXPECT_EQ(moves, c.moves) << c.stage;
    bar->release();
  }
}

// Either lid takes any item, and the item jumps into its own bin, which wobbles.
TEST_F(PlaygroundTest, AnItemOnTheOtherBinsLidJumpsIntoItsOwnBin) {
  open();
  d.seconds(1.1f);
  Node* item3 = item(2);
  dragTo(centre(item3), {300, 150});  // over the lid of bin 1; item 3 belongs to bin 2
  EXPECT_EQ(view()->trash()[2].state, common::DragGroup::Placed);
  EXPECT_GT(d.runningActions(image("bin2k.png")), 0u);
  EXPECT_GT(d.runningActions(image("bin2_upk.png")), 0u);
  EXPECT_EQ(d.runningActions(image("bin1k.png")), 0u);
  d.seconds(1.05f);
  EXPECT_EQ(item3->getPosition(), Vec2(138.82f, 70.8f));
  EXPECT_EQ(countSound("metaldropk.mp3"), 1u);
  // Item 8 dropped on bin 2's lid goes to bin 1.
  dragTo(centre(item(7)), kOverBin2Lid);
  d.seconds(1.05f);
  EXPECT_EQ(item(7)->getPosition(), Vec2(320.9f, 75.6f));
}

// A hit fly goes on flying, hidden; the flies-done test fires once, at the fifth hit.
TEST_F(PlaygroundTest, HiddenFliesFlyOnAndTheFliesDoneTestFiresOnce) {
  open();
  litter();
  Node* fly1 = flies()[0];
  ASSERT_FLOAT_EQ(fly1->getPosition().y, 565.2f);  // fly 1, on its way left
  d.touchBegan(centre("fly_racketk.png"));
  d.touchMoved(fly1->getPosition() - P::kRacketOffset);
  EXPECT_FALSE(fly1->isVisible());
  const Vec2 parked = fly1->getPosition();
  d.seconds(1.0f);
  EXPECT_FALSE(fly1->isVisible());
  EXPECT_NE(fly1->getPosition(), parked);  // on its way back to its route
  for (Node* fly : flies())
    if (fly->isVisible()) d.touchMoved(fly->getPosition() - P::kRacketOffset);
  ASSERT_EQ(step(), P::CutterWaits);
  d.seconds(1.0f);
  d.touchMoved({500, 300});  // the flies are back in sight, far off: nothing fires again
  d.touchEnded({500, 300});
  d.seconds(2.6f);  // the cutter came in 2.5 s after the fifth hit, in 1 s
  EXPECT_EQ(image("Grass_cutterk.png")->getPosition(), Vec2(88.34f, 256.4f));
  EXPECT_EQ(step(), P::CutterWaits);
}

// Past an edge of the lawn the mower snaps just inside it (not onto the edge) and its clippings to
// their own place on that side; inside, the clippings stand at their offset from the finger.
TEST_F(PlaygroundTest, TheMowerSnapsInsideTheLawnsEdgesWithItsClippings) {
  open();
  litter();
  swat();
  d.seconds(3.6f);
  dragTo(centre("Grass_cutterk.png"), P::kLawnTargetAt - P::kCutterDropOffset);
  waitForStep(P::MotorOff);
  d.touchBegan(centre("Grass_cutterk.png"));
  ASSERT_EQ(step(), P::Mowing);
  Node* mower = image("Grass_cutterk.png");
  Node* clippings = particles("Gardeningk.plist").front();
  struct Case {
    Vec2 finger, mower, clippings;
  };
  const Case cases[] = {
      {{900, 400}, {829, 400}, {862.648071f, 220}},   // right
      {{20, 400}, {56, 400}, {254.197113f, 220}},     // left
      {{400, 100}, {400, 178}, {510, 329.014191f}},   // bottom
      {{400, 760}, {400, 731}, {510, 7.200172f}},     // top
      {{900, 100}, {829, 178}, {862.648071f, 329.014191f}},  // a corner
      {{400, 400}, {400, 400}, {510, 220}},           // inside
  };
  for (const Case& c : cases) {
    d.touchMoved(c.finger);
    EXPECT_EQ(mower->getPosition(), c.mower) << c.finger.x << ", " << c.finger.y;
    EXPECT_EQ(clippings->getPosition(), c.clippings) << c.finger.x << ", " << c.finger.y;
  }
}

// The lawn reaches 98 on its 280th cut, with five cuts of grass still standing, and is left at 97.
TEST_F(PlaygroundTest, TheLawnEndsOnItsTwoHundredAndEightiethCutAtNinetySeven) {
  open();
  litter();
  swat();
  const std::vector<int> moves = lawn();
  // 95 cuts and one move that clears each of the first two patches, 90 cuts of the third.
  EXPECT_EQ(moves, (std::vector<int>{96, 96, 90}));
  EXPECT_EQ(step(), P::LawnDone);
  EXPECT_FLOAT_EQ(bar(P::GrassBar), 97.0f);
  d.seconds(0.55f);
  EXPECT_EQ(particles("Gen_Park.plist").back()->getPosition(), Vec2(512, 384));  // the lawn burst
}

// Welding counts 99 moves and is set to 100; the glow stays after the tip leaves the joint.
TEST_F(PlaygroundTest, WeldingEndsAtNinetyNineAndIsLeftFull) {
  open();
  playToScrews();
  screwsUpToTheLast();
  lastScrew();
  EXPECT_EQ(weld(), 99);
  EXPECT_FLOAT_EQ(bar(P::WeldBar), 100.0f);
  EXPECT_EQ(step(), P::BucketWaits);
}

// The welder's pick clicks after showing its pointer and spark and before its loop starts; the
// bucket's pick clicks before its loop too.
TEST_F(PlaygroundTest, TheWelderAndTheBucketClickBeforeTheirLoopsStart) {
  open();
  playToScrews();
  screwsUpToTheLast();
  lastScrew();
  d.tap(centre("handle2k.png"));
  d.seconds(3.1f);
  d.clearEvents();
  d.touchBegan(centre("Velderk.png"));
  ASSERT_EQ(step(), P::Welding);
  using Sounds = std::vector<std::string>;
  EXPECT_EQ(soundsPlayed(), (Sounds{"button_touch123k.mp3", "Electrick.mp3"}));
  const int moves =
      rubUntil(P::kWeldSpotAt - P::kWelderOffset, [&] { return step() == P::BucketWaits; });
  EXPECT_EQ(moves, 99);
  d.touchEnded({500, 400});
  d.seconds(3.1f);
  d.clearEvents();
  d.touchBegan(centre("bucket2k.png"));
  ASSERT_EQ(step(), P::Rubbing);
  EXPECT_EQ(soundsPlayed(), (Sounds{"button_touch123k.mp3", "rubbing_creamk.mp3"}));
}

// The screws go in any order, by the tip box; where it meets two undone screws, the lower number.
TEST_F(PlaygroundTest, ScrewsGoInAnyOrderTheLowerNumberFirst) {
  open();
  playToScrews();
  d.seconds(3.1f);
  driveScrew(P::kDamagedScrewAt[2]);
  EXPECT_EQ(view()->screwMark(2), 1);
  d.seconds(2.7f);
  const Vec2 between = (P::kDamagedScrewAt[0] + P::kDamagedScrewAt[1]) * 0.5f;
  driveScrew(between);
  EXPECT_EQ(view()->screwMark(0), 1);
  EXPECT_EQ(view()->screwMark(1), 0);
  d.seconds(2.7f);
  driveScrew(between);
  EXPECT_EQ(view()->screwMark(1), 1);
}

// After the third screw a lifted finger leaves the step at 14, with no hint, until the next move
// of any touch runs the screws-done test.
TEST_F(PlaygroundTest, ALiftedFingerAfterTheThirdScrewWaitsForTheNextMove) {
  open();
  playToScrews();
  screwsUpToTheLast();
  driveScrew(P::kDamagedScrewAt[2]);
  d.seconds(2.1f);
  EXPECT_EQ(step(), P::ScrewdriverWaits);
  d.seconds(8.0f);
  EXPECT_EQ(step(), P::ScrewdriverWaits);
  EXPECT_EQ(view()->screwMark(0), 1);
  EXPECT_FALSE(hintHand()->isVisible());
  d.tap({500, 600});  // a tap does not move
  EXPECT_EQ(view()->screwMark(0), 1);
  d.touchBegan({500, 600});
  d.touchMoved({510, 600});
  d.touchEnded({510, 600});
  EXPECT_EQ(view()->screwMark(0), 5);
  waitForStep(P::HandleWaits, 4.1f);
  d.seconds(0.2f);
  EXPECT_TRUE(hintHand()->isVisible());
}

// A drag that goes on after the third screw ends the screws on its next move, still at step 16.
TEST_F(PlaygroundTest, ADragThatGoesOnEndsTheScrewsOnItsNextMove) {
  open();
  playToScrews();
  screwsUpToTheLast();
  d.touchBegan(centre(image("Driver1k.png")));
  d.touchMoved(P::kDamagedScrewAt[2] - P::kScrewdriverOffset);
  EXPECT_EQ(view()->screwMark(2), 1);  // the driving move ends the call
  d.touchMoved({400, 400});
  EXPECT_EQ(view()->screwMark(0), 5);
  EXPECT_EQ(step(), P::ScrewTurning);
  d.touchEnded({400, 400});
  waitForStep(P::HandleWaits, 4.5f);
}

}  // namespace
