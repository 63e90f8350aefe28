// The bus activity played through the engine's test driver.
#include <gtest/gtest.h>

#include "app/globals.h"
#include "game/school/BusPlay.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_ScreenSchool.h"

// What the loading screen opens for School level 2 in these tests.
class SchoolTwoStandIn : public engine::Layer {
 public:
  static engine::Scene* createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::createAutoreleased<SchoolTwoStandIn>());
    return scene;
  }
};

namespace {

using bustest::BusPlay;
using shelltest::countSound;
using engine::Node;
using engine::Vec2;
using engine::testing::Driver;

struct BusTest : ::testing::Test {
  Driver d;
  bustest::AdHost host;
  BusPlay play{d};

  engine::ProgressTimer* bar(int number) const {
    // The bars are created 1 to 7 after the progress frame.
    std::vector<engine::ProgressTimer*> bars;
    for (Node* n : d.all([](Node* n) { return dynamic_cast<engine::ProgressTimer*>(n) != nullptr; },
                         play.bus()))
      bars.push_back(static_cast<engine::ProgressTimer*>(n));
    return bars.at(size_t(number - 1));
  }
  Node* hintHand() const { return play.image("HandIndicatork.png"); }
  size_t grownFoam() const {
    size_t n = 0;
    for (Node* f : play.images("bubbleek.png")) n += f->getScale() == 1.0f;
    return n;
  }
};

TEST_F(BusTest, PlaythroughFromTheSchoolLevelScreenToTheNextActivity) {
  Which_Game = 1;
  routes::addRoute({1, 2, &SchoolTwoStandIn::createScene, engine::Transition::none(), true});
  engine::Director::instance().runWithScene(Level_ScreenSchool::createScene());
  d.frames(1);
  d.tap(d.worldCenter(d.findByImage("0001k.png")));
  d.frames(1);
  ASSERT_EQ(d.sceneClass(), "Bus_View");
  // The shell's screens check their own pictures; the bus must name nothing that is missing.
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  EXPECT_EQ(Which_Level_School, 1);
  EXPECT_EQ(play.step(), 0);

  d.seconds(1.1f);
  EXPECT_GT(d.runningActions(hintHand()), 0u);  // the bottle drag
  play.pourSoap();
  play.dipSponge();
  play.foam();
  EXPECT_EQ(play.step(), 7);
  EXPECT_EQ(grownFoam(), size_t(Bus_View::kFoamCount));
  EXPECT_FALSE(play.image("durtk.png")->isVisible());
  play.rinse();
  EXPECT_EQ(grownFoam(), 0u);
  play.window();
  play.tyre();
  EXPECT_FLOAT_EQ(bar(6)->getPercentage(), 100.0f);
  EXPECT_TRUE(play.image("bus_tirek.png")->isVisible());
  play.goInside();
  play.trash();
  EXPECT_EQ(play.step(), 26);
  play.webs();
  play.seatDust();
  play.floor();
  play.glass();
  play.seat();
  play.goOutside();
  play.openFuel();
  EXPECT_EQ(play.step(), 50);
  play.fill();
  EXPECT_EQ(play.step(), 52);

  // The Next button is on screen at once; the finish burst comes 3 s later.
  Node* next = nullptr;
  for (Node* n : play.images("Next_Button.png"))
    if (n->getPosition() == Vec2(969.92f, 574.0f)) next = n;
  ASSERT_NE(next, nullptr);
  const size_t cheersBefore = countSound("cheerk.mp3");
  d.seconds(3.1f);
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore + 1);
  EXPECT_NE(d.findByClass("ParticleSystem"), nullptr);

  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  d.clearEvents();
  d.tap({969.92f, 574.0f});
  EXPECT_EQ(Which_Level_School, 2);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition=fade"), 1u);
  d.tap({969.92f, 574.0f});  // hidden now: nothing more
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "SchoolTwoStandIn"; }, 9.0f));
}

TEST_F(BusTest, BuildsWithEveryAssetAndStartsWithTheBottleHint) {
  play.open();
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
  EXPECT_EQ(play.bus()->getTag(), Bus_View::kTag);
  EXPECT_EQ(play.images("bubbleek.png").size(), size_t(Bus_View::kFoamCount));
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 0u);
  d.seconds(0.15f);
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 1u);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.9f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_NEAR(hintHand()->getPosition().x, 237.07f, 40.0f);  // on its way from the bottle
}

// The foam bar gains 100/335 per grown sprite; the stage ends on the move that grows the last one.
TEST_F(BusTest, FoamEndsExactlyWhenTheLastSpriteGrows) {
  play.open();
  play.pourSoap();
  play.dipSponge();
  d.touchBegan(play.centre("sponge_thumb2k.png"));
  ASSERT_EQ(play.step(), 6);
  for (Node* f : play.images("bubbleek.png")) {
    const size_t before = grownFoam();
    d.touchMoved(f->getPosition() - Vec2(15, 35));
    if (play.step() == 7) {
      EXPECT_EQ(grownFoam(), size_t(Bus_View::kFoamCount));
      EXPECT_GT(grownFoam(), before);
      break;
    }
    ASSERT_LT(grownFoam(), size_t(Bus_View::kFoamCount));
    EXPECT_LT(bar(7)->getPercentage(), 100.0f);
  }
  EXPECT_EQ(play.step(), 7);
  EXPECT_FLOAT_EQ(bar(7)->getPercentage(), 99.0f);  // set back so that it ends once
  d.touchMoved({500, 300});
  EXPECT_EQ(play.step(), 7);
}

TEST_F(BusTest, ReleasingTheSpongeKeepsTheFoamAndTheBar) {
  play.open();
  play.pourSoap();
  play.dipSponge();
  d.touchBegan(play.centre("sponge_thumb2k.png"));
  d.touchMoved({300, 300});
  const size_t grown = grownFoam();
  const float percent = bar(7)->getPercentage();
  ASSERT_GT(grown, 0u);
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 1u);
  d.touchEnded({300, 300});
  EXPECT_EQ(play.step(), 5);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 1u);
  // Taken again while it still flies back: no rub sound until a move finds it at rest.
  d.touchBegan(play.centre("sponge_thumb2k.png"));
  ASSERT_EQ(play.step(), 6);
  d.touchMoved({300, 300});
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 1u);
  d.seconds(0.6f);
  d.touchMoved({300, 300});
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 2u);
  d.touchEnded({300, 300});
  d.seconds(0.6f);
  EXPECT_EQ(grownFoam(), grown);
  EXPECT_FLOAT_EQ(bar(7)->getPercentage(), percent);
  EXPECT_FALSE(hintHand()->isVisible());
}

TEST_F(BusTest, ToolsLetGoShortOfTheirTargetGoHomeAndTheStepWaitsAgain) {
  play.open();
  d.seconds(1.2f);
  const Vec2 bottleHome = play.image("liqud_bottlek.png")->getPosition();
  play.dragTo(bottleHome, {400, 400});
  EXPECT_EQ(play.step(), 0);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(play.image("liqud_bottlek.png")->getPosition(), bottleHome);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(3.0f);
  EXPECT_FALSE(hintHand()->isVisible());  // no hint until the next finished step
}

TEST_F(BusTest, TheSpongeHintComesSixAndAHalfSecondsAfterThePour) {
  play.open();
  d.seconds(1.2f);
  play.dragTo(play.centre("liqud_bottlek.png"), {94, 250});
  ASSERT_EQ(play.step(), 2);
  d.seconds(6.3f);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.4f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_NEAR(hintHand()->getPositionY(), 263.0f, 5.0f);  // on the drag to the bucket
}

TEST_F(BusTest, APumpTapWhilePumpingDoesNothing) {
  play.open();
  play.playTo(10);
  play.window();
  d.tap(play.centre("bus_puncher_tirek.png"));
  d.seconds(2.1f);
  d.tap(play.centre("air_campresan_01k.png"));
  EXPECT_EQ(play.step(), 16);
  EXPECT_FLOAT_EQ(bar(6)->getPercentage(), 25.0f);
  d.seconds(0.5f);
  d.tap(play.centre("air_campresan_02k.png"));  // the compressor stands in the same place
  EXPECT_EQ(play.step(), 16);
  EXPECT_FLOAT_EQ(bar(6)->getPercentage(), 25.0f);
  play.waitForStep(17);
}

// Bars 4, 3, 2 and 1 end at 99 %: after 486, 486, 243 and 728 rubs of one patch at a time.
TEST_F(BusTest, WipingStagesEndOnTheRubThatPassesNinetyNine) {
  play.open();
  play.playTo(26);
  struct Case {
    std::vector<int> (BusPlay::*stage)();
    std::vector<int> moves;
    Vec2 lastPatch;
  };
  // Each patch fires after 245 rubs (255 down to 10); the last one is cut short by the bar.
  const Case cases[] = {
      {&BusPlay::webs, {245, 241}, {278.54f, 578.4f}},
      {&BusPlay::seatDust, {245, 241}, {248.79f, 250.8f}},
      {&BusPlay::floor, {243}, {516.51f, 200.4f}},
      {&BusPlay::glass, {245, 245, 238}, {155.04f, 442.8f}},
  };
  for (const Case& c : cases) {
    Node* last = play.patchAt(c.lastPatch);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((play.*c.stage)(), c.moves);
    EXPECT_EQ(last->getPosition(), c.lastPatch);  // the last patch never fires by itself
    EXPECT_LE(last->getOpacity(), 11);
  }
  EXPECT_EQ(play.step(), 35);
}

TEST_F(BusTest, InnerNextTapsMoveInsideAndBackOutside) {
  play.open();
  play.playTo(23);
  EXPECT_EQ(play.step(), 23);
  ASSERT_TRUE(play.images("Next_Button.png").size() == 2u);
  play.goInside();
  EXPECT_EQ(play.step(), 25);
  EXPECT_FALSE(play.image("busk.png")->isVisible());
  play.trash();
  play.webs();
  play.seatDust();
  play.floor();
  play.glass();
  play.seat();
  // The button shows only 4.75 s after the last stitch, but its place answers at once.
  const Vec2 innerNext = play.innerNext();
  d.tap(innerNext);
  EXPECT_EQ(play.step(), 48);
  play.waitForStep(49);
  EXPECT_TRUE(play.image("busk.png")->isVisible());
  d.seconds(4.0f);
  d.tap(play.innerNext());  // shown by the pending show, it no longer answers
  EXPECT_EQ(play.step(), 49);
}

TEST_F(BusTest, FuelGaugeClimbsOnlyWhileTheNozzleRestsOnTheInlet) {
  play.open();
  play.playTo(49);
  play.openFuel();
  Node* needle = play.image("fuel_gauge_meter_katok.png");
  ASSERT_FLOAT_EQ(needle->getRotation(), -45.0f);
  d.touchBegan({950, 100});
  ASSERT_EQ(play.step(), 51);
  // Sliding on the inlet restarts the tick on every move: the gauge holds.
  for (int i = 0; i < 60; ++i) d.touchMoved(BusPlay::kOnInlet + Vec2(float(i % 2), 0));
  EXPECT_FLOAT_EQ(needle->getRotation(), -45.0f);
  // Resting lets it climb one degree per 0.1 s, up to 45, with the oil sound paused there.
  d.seconds(1.05f);
  EXPECT_NEAR(needle->getRotation(), -35.0f, 1.0f);
  d.touchMoved({200, 600});  // off the inlet: the tick stops
  const float held = needle->getRotation();
  d.seconds(1.0f);
  EXPECT_FLOAT_EQ(needle->getRotation(), held);
  d.touchMoved(BusPlay::kOnInlet);
  d.seconds(12.0f);
  EXPECT_FLOAT_EQ(needle->getRotation(), 45.0f);
  EXPECT_EQ(play.step(), 51);
  // The next move ends the stage and sets the gauge back to 39.
  d.touchMoved(BusPlay::kOnInlet);
  EXPECT_EQ(play.step(), 52);
  EXPECT_FLOAT_EQ(needle->getRotation(), 39.0f);
  d.touchEnded(BusPlay::kOnInlet);
  EXPECT_EQ(play.step(), 52);
}

TEST_F(BusTest, AFillReleasedAtFortyEndsOnTheNextMoveOfAnyTouch) {
  play.open();
  play.playTo(49);
  play.openFuel();
  d.touchBegan({950, 100});
  d.touchMoved(BusPlay::kOnInlet);
  d.seconds(8.6f);
  d.touchEnded(BusPlay::kOnInlet);
  EXPECT_EQ(play.step(), 50);
  EXPECT_GE(play.image("fuel_gauge_meter_katok.png")->getRotation(), 40.0f);
  d.touchBegan({100, 700});
  d.touchMoved({110, 700});
  EXPECT_EQ(play.step(), 52);
}

TEST_F(BusTest, TrashShortOfTheBinFliesHomeAndKeepsItsIndication) {
  play.open();
  play.playTo(23);
  play.goInside();
  // Risen to y -85 with its anchor at a tenth of its height, the bin's mouth must be in view.
  EXPECT_GT(play.image("dust_bin_back1k.png")->getBoundingBox().getMaxY(), 50.0f);
  Node* item = play.image("obj_03k.png");
  const Vec2 home = item->getPosition();
  play.dragTo(d.worldCenter(item), {400, 500});
  EXPECT_EQ(play.step(), 25);
  d.seconds(0.6f);
  EXPECT_EQ(item->getPosition(), home);
  auto pending = d.pendingTimers(play.bus());
  EXPECT_NE(std::find(pending.begin(), pending.end(), "Trash_Particle3"), pending.end());
  EXPECT_GT(d.runningActions(item), 0u);  // pulsing again
  play.dragTo(d.worldCenter(item), {650, 100});
  pending = d.pendingTimers(play.bus());
  EXPECT_EQ(std::find(pending.begin(), pending.end(), "Trash_Particle3"), pending.end());
}

TEST_F(BusTest, HomeButtonAndBackKeyOpenOneGoHomePopUp) {
  play.open();
  d.key();
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(engine::Director::instance().isPaused());
  EXPECT_EQ(countSound("button_touch123k.mp3"), 0u);  // the key plays no click
  Node* popUp = d.findByClass("Exit_PopUp_Ad_ViewHome");
  ASSERT_NE(popUp, nullptr);
  EXPECT_EQ(popUp->getLocalZOrder(), 10000);
  d.key();  // with a pop-up open: nothing
  EXPECT_EQ(d.all([](Node* n) { return n->getClassName() == "Exit_PopUp_Ad_ViewHome"; }).size(), 1u);
}

TEST_F(BusTest, HomeTapPausesAndClicks) {
  play.open();
  d.tap({859.92f, 684});
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(d.count("sound", "pause-all"), 1u);
  EXPECT_EQ(d.count("director", "pause"), 1u);
  EXPECT_EQ(countSound("button_touch123k.mp3"), 1u);
}

TEST(BusIconAd, CornerNeedsABannerOfTwentyOnePixels) {
  struct Case { int banner; bool frame; float x, y; };
  for (const Case c : {Case{20, false, 0, 0}, Case{21, true, 80, 671}}) {
    Driver driver;
    bustest::AdHost ads;
    ads.iconReady(true);
    ads.bannerHeight(std::to_string(c.banner));
    engine::Director::instance().runWithScene(Bus_View::createScene());
    driver.frames(1);
    EXPECT_EQ(driver.findByImage("Framek.png") != nullptr, c.frame) << c.banner;
    EXPECT_EQ(StoreiconadX, c.x);
    EXPECT_EQ(StoreiconadY, c.y);
  }
}

TEST_F(BusTest, TouchesHitTheirObjectsWhileTheBannerSqueezesTheLayer) {
  Device_Resosultion_Height = 768;
  host.bannerHeight("90");
  play.open();
  ASSERT_LT(play.bus()->getScaleY(), 1.0f);
  d.seconds(1.2f);
  d.tap(play.centre("liqud_bottlek.png"));
  EXPECT_EQ(play.step(), 0);  // a tap alone picks and returns it
  d.touchBegan(play.centre("liqud_bottlek.png"));
  EXPECT_EQ(play.step(), 1);
}

TEST_F(BusTest, TheParkedNextButtonCannotBeTapped) {
  play.open();
  d.tap({969.92f, 574});
  EXPECT_EQ(Which_Level_School, 0);
  EXPECT_EQ(d.count("scene", "replace"), 0u);
}

}  // namespace
