// The bus activity played through the engine's test driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "game/common/StageEnds.h"
#include "game/school/BusStages.h"
#include "school/Bus_View.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;

using bustest::BusTest;

// Each stage's end as its sounds, sparkles, praise and tools' sounds give it, from the touch that
// finished it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"soap: first drop", "sound", "\"dropk.mp3\"", 0.5},
    {"soap: second drop", "sound", "\"dropk.mp3\"", 1.5},
    {"soap: third drop", "sound", "\"dropk.mp3\"", 2.5},
    {"soap: praise", "sound", "play", 3.75, kPraise},
    {"soap: the bottle goes", "sound", "\"Pachhu_gayuk.mp3\"", 4.5},
    {"soap: the sponge comes", "sound", "\"tool_aayuk.mp3\"", 5.5},
    {"sponge in the bucket", "sound", "\"splash_on_waterk.mp3\"", 1.0},
    {"sponge in the bucket: praise", "sound", "play", 1.25, kPraise},
    {"foam: praise", "sound", "play", 1.25, kPraise},
    {"foam: the sponge goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"foam: the shower comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"rinse", "sound", "\"Clapingk.mp3\"", 1.0},
    {"rinse: praise", "sound", "play", 1.25, kPraise},
    {"rinse: the shower goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"ball tapped", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"ball: first bounce", "sound", "\"ball_catchk.mp3\"", 1.0},
    {"ball: second bounce", "sound", "\"ball_catchk.mp3\"", 2.0},
    {"ball: third bounce", "sound", "\"ball_catchk.mp3\"", 3.0},
    {"ball: praise", "sound", "play", 3.25, kPraise},
    {"ball: the pane comes", "sound", "\"tool_aayuk.mp3\"", 4.0},
    {"pane", "sound", "\"put_on_tray_glassk.mp3\"", 1.0},
    {"pane: its sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"pane: praise", "sound", "play", 1.25, kPraise},
    {"tyre opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"tyre: the first pump's praise", "sound", "play", 1.25, kPraise},
    {"tyre: the second pump's praise", "sound", "play", 1.25, kPraise},
    {"tyre: the third pump's praise", "sound", "play", 1.25, kPraise},
    {"tyre pumped", "sound", "\"Clapingk.mp3\"", 1.0},
    {"tyre pumped: praise", "sound", "play", 1.25, kPraise},
    {"tyre: the pump goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"inside", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"trash: praise", "sound", "play", 0.25, kPraise},
    {"trash: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"trash: the bin", "sound", "\"metaldropk.mp3\"", 1.0},
    {"trash: the bin's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"webs: the first web's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"webs: the first web's praise", "sound", "play", 0.01, kPraise},
    {"webs", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"webs: praise", "sound", "play", 1.25, kPraise},
    {"webs: the brush goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"webs: the seat brush comes", "sound", "\"tool_aayuk.mp3\"", 2.0},
    {"seat dust: the first patch's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"seat dust: the first patch's praise", "sound", "play", 0.01, kPraise},
    {"seat dust", "sound", "\"particles_soundk.mp3\"", 0.75},
    {"seat dust: praise", "sound", "play", 1.0, kPraise},
    {"seat dust: the brush goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"seat dust: the mop comes", "sound", "\"tool_aayuk.mp3\"", 1.75},
    {"floor", "sound", "\"particles_soundk.mp3\"", 0.75},
    {"floor: praise", "sound", "play", 1.0, kPraise},
    {"floor: the mop goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"floor: the glass tool comes", "sound", "\"tool_aayuk.mp3\"", 1.75},
    {"glass: the first patch's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"glass: the first patch's praise", "sound", "play", 0.01, kPraise},
    {"glass: the second patch's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"glass: the second patch's praise", "sound", "play", 0.01, kPraise},
    {"glass", "sound", "\"particles_soundk.mp3\"", 0.75},
    {"glass: praise", "sound", "play", 1.0, kPraise},
    {"glass: the tool goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"seat opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"needle on the tear: praise", "sound", "play", 2.25, kPraise},
    {"first stitch: praise", "sound", "play", 1.75, kPraise},
    {"second stitch: praise", "sound", "play", 1.25, kPraise},
    {"third stitch: praise", "sound", "play", 1.25, kPraise},
    {"fourth stitch: praise", "sound", "play", 1.75, kPraise},
    {"last stitch: praise", "sound", "play", 1.0, kPraise},
    {"seat mended: the interior's burst", "sound", "\"particles_soundk.mp3\"", 3.75},
    {"outside", "sound", "\"Clapingk.mp3\"", 0.75},
    {"outside: praise", "sound", "play", 1.0, kPraise},
    {"outside: the needle goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.75},
    {"fuel flap", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"fuel cap", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"fuel: the finish burst", "sound", "\"cheerk.mp3\"", 3.0},
    {"the finish burst: praise", "sound", "play", 3.25, kPraise},
};

TEST_F(BusTest, PlaythroughFromTheSchoolLevelScreenToTheNextActivity) {
  Which_Game = 1;
  openFrom<Level_ScreenSchool>("0001k.png");
  ASSERT_EQ(d.sceneClass(), "Bus_View");
  // The shell's screens check their own pictures; the bus must name nothing that is missing.
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  EXPECT_EQ(Which_Level_School, 1);
  EXPECT_EQ(step(), Bus_View::BottleWaits);

  d.seconds(1.1f);
  EXPECT_GT(d.runningActions(hintHand()), 0u);  // the bottle drag
  praisePause = 0.2f;
  pourSoap();
  dipSponge();
  foam();
  EXPECT_EQ(step(), Bus_View::ShowerWaits);
  EXPECT_EQ(grownFoam(), size_t(Bus_View::kFoamCount));
  EXPECT_FALSE(image("durtk.png")->isVisible());
  rinse();
  EXPECT_EQ(grownFoam(), 0u);
  window();
  tyre();
  EXPECT_FLOAT_EQ(bar(6), 100.0f);
  EXPECT_TRUE(image("bus_tirek.png")->isVisible());
  goInside();
  trash();
  EXPECT_EQ(step(), Bus_View::WebBrushWaits);
  wipeInterior();
  seat();
  goOutside();
  d.seconds(0.8f);  // the outside's tool sound, before the flap is tapped
  openFuel();
  EXPECT_EQ(step(), Bus_View::FuelPipeWaits);
  fill();
  EXPECT_EQ(step(), Bus_View::Finished);

  // The Next button is on screen at once; the finish burst comes 3 s later.
  Node* next = view()->topBar().next();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->getPosition(), Vec2(969.92f, 574.0f));
  const size_t cheersBefore = countSound("cheerk.mp3");
  d.seconds(3.3f);  // and its praise
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore + 1);
  EXPECT_NE(d.findByClass("ParticleSystem"), nullptr);

  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"bus_tirek.png", "bus_fule_closek.png"},
                             {"bus_fule_openk.png", "popup_black_pagek.png", "durtk.png",
                              "bus_puncher_tirek.png", "HandIndicatork.png"});
  EXPECT_TRUE(playtest::seen(next));
  EXPECT_FALSE(playtest::seen(innerNext()));
}

TEST_F(BusTest, StartsWithTheBottleHint) {
  open();
  EXPECT_EQ(view()->getTag(), Bus_View::kTag);
  EXPECT_EQ(images("bubbleek.png").size(), size_t(Bus_View::kFoamCount));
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
  open();
  pourSoap();
  dipSponge();
  d.touchBegan(centre("sponge_thumb2k.png"));
  ASSERT_EQ(step(), Bus_View::Foaming);
  for (Node* f : images("bubbleek.png")) {
    const size_t before = grownFoam();
    d.touchMoved(spongeOver(f));
    if (step() == Bus_View::ShowerWaits) {
      EXPECT_EQ(grownFoam(), size_t(Bus_View::kFoamCount));
      EXPECT_GT(grownFoam(), before);
      break;
    }
    ASSERT_LT(grownFoam(), size_t(Bus_View::kFoamCount));
    EXPECT_LT(bar(7), 100.0f);
  }
  EXPECT_EQ(step(), Bus_View::ShowerWaits);
  EXPECT_FLOAT_EQ(bar(7), 99.0f);  // set back so that it ends once
  d.touchMoved({500, 300});
  EXPECT_EQ(step(), Bus_View::ShowerWaits);
}

TEST_F(BusTest, ReleasingTheSpongeKeepsTheFoamAndTheBar) {
  open();
  pourSoap();
  dipSponge();
  d.touchBegan(centre("sponge_thumb2k.png"));
  d.touchMoved({300, 300});
  const size_t grown = grownFoam();
  const float percent = bar(7);
  ASSERT_GT(grown, 0u);
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 1u);
  d.touchEnded({300, 300});
  EXPECT_EQ(step(), Bus_View::SpongeWaits);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 1u);
  // Taken again while it still flies back: no rub sound until a move finds it at rest.
  d.touchBegan(centre("sponge_thumb2k.png"));
  ASSERT_EQ(step(), Bus_View::Foaming);
  d.touchMoved({300, 300});
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 1u);
  d.seconds(0.6f);
  d.touchMoved({300, 300});
  EXPECT_EQ(countSound("ointment_rubbingk.mp3"), 2u);
  d.touchEnded({300, 300});
  d.seconds(0.6f);
  EXPECT_EQ(grownFoam(), grown);
  EXPECT_FLOAT_EQ(bar(7), percent);
  EXPECT_FALSE(hintHand()->isVisible());
}

// The sponge and the shower, taken off their thumbs, fly home and hide at a release while the
// thumb shows again 0.5 s later. Picked again on that way, the tool stays in the hand (the shower
// with its water), the thumb hidden; let go again, it goes home as before; a pick after the way
// home takes it as the first did.
TEST_F(BusTest, AToolPickedAgainOnItsWayHomeStaysInTheHand) {
  open();
  pourSoap();
  Node* pipe = particles("WaterPipe_Particlek.plist").at(0);
  auto pickAgainOnTheWayHome = [&](const char* thumbImage, const char* toolImage, int held) {
    SCOPED_TRACE(toolImage);
    Node* thumb = image(thumbImage);
    Node* tool = image(toolImage);
    const Vec2 thumbAt = centre(thumb);
    dragTo(thumbAt, {300, 300});
    d.seconds(0.2f);
    holdOffItsThumb(thumb, thumbAt, tool, held, {310, 300}, 0.6f);  // past the way home's 0.5 s
    if (held == Bus_View::Rinsing) {
      EXPECT_TRUE(pipe->isVisible());
      EXPECT_EQ(pipe->getPosition(), Vec2(310, 300) + Vec2(9, 21));
    }
    d.touchEnded({310, 300});
    d.seconds(0.6f);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(thumb->isVisible());
    holdOffItsThumb(thumb, thumbAt, tool, held, {320, 300}, 0.6f);
    d.touchEnded({320, 300});
    d.seconds(0.6f);
  };
  pickAgainOnTheWayHome("sponge_thumb1k.png", "sponge_thumb2k.png", Bus_View::SpongeThumbHeld);
  dipSponge();
  foam();
  pickAgainOnTheWayHome("shower_thumb1k.png", "shower_thumb2k.png", Bus_View::Rinsing);
}

TEST_F(BusTest, ToolsLetGoShortOfTheirTargetGoHomeAndTheStepWaitsAgain) {
  open();
  d.seconds(1.2f);
  const Vec2 bottleHome = image("liqud_bottlek.png")->getPosition();
  dragTo(bottleHome, {400, 400});
  EXPECT_EQ(step(), Bus_View::BottleWaits);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(image("liqud_bottlek.png")->getPosition(), bottleHome);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(3.0f);
  EXPECT_FALSE(hintHand()->isVisible());  // no hint until the next finished step
}

TEST_F(BusTest, TheSpongeHintComesSixAndAHalfSecondsAfterThePour) {
  open();
  d.seconds(1.2f);
  dragTo(centre("liqud_bottlek.png"), Bus_View::kBucketMouth);
  ASSERT_EQ(step(), Bus_View::SpongeThumbWaits);
  d.seconds(6.3f);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.4f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_NEAR(hintHand()->getPositionY(), 263.0f, 5.0f);  // on the drag to the bucket
}

TEST_F(BusTest, APumpTapWhilePumpingDoesNothing) {
  open();
  playTo(Bus_View::BallWaits);
  window();
  d.tap(centre("bus_puncher_tirek.png"));
  d.seconds(2.1f);
  d.tap(centre("air_campresan_01k.png"));
  EXPECT_EQ(step(), Bus_View::Pump1Done);
  EXPECT_FLOAT_EQ(bar(6), 25.0f);
  d.seconds(0.5f);
  d.tap(centre("air_campresan_02k.png"));  // the compressor stands in the same place
  EXPECT_EQ(step(), Bus_View::Pump1Done);
  EXPECT_FLOAT_EQ(bar(6), 25.0f);
  waitForStep(Bus_View::Pump2Waits);
}

// Bars 4, 3, 2 and 1 end at 99 %: after 486, 486, 243 and 728 rubs of one patch at a time.
TEST_F(BusTest, WipingStagesEndOnTheRubThatPassesNinetyNine) {
  open();
  playTo(Bus_View::WebBrushWaits);
  // Each patch fires after 245 rubs (255 down to 10); the last one is cut short by the bar.
  const std::vector<int> moves[4] = {{245, 241}, {245, 241}, {243}, {245, 245, 238}};
  for (size_t k = 0; k < 4; ++k) {
    Node* last = image(kWipeStages[k].patches.back());
    ASSERT_NE(last, nullptr);
    const Vec2 home = last->getPosition();
    EXPECT_EQ(wipe(k), moves[k]) << k;
    EXPECT_EQ(last->getPosition(), home);  // the last patch never fires by itself
    EXPECT_LE(last->getOpacity(), 11);
  }
  EXPECT_EQ(step(), Bus_View::TearWaits);
}

TEST_F(BusTest, InnerNextTapsMoveInsideAndBackOutside) {
  open();
  playTo(Bus_View::InsideWaits);
  EXPECT_EQ(step(), Bus_View::InsideWaits);
  ASSERT_TRUE(images("Next_Button.png").size() == 2u);
  goInside();
  EXPECT_EQ(step(), Bus_View::TrashWaits);
  EXPECT_FALSE(image("busk.png")->isVisible());
  trash();
  wipeInterior();
  seat();
  // The button shows only 4.75 s after the last stitch, but its place answers at once.
  d.tap(centre(innerNext()));
  EXPECT_EQ(step(), Bus_View::GoingOutside);
  waitForStep(Bus_View::FuelFlapWaits);
  EXPECT_TRUE(image("busk.png")->isVisible());
  d.seconds(4.0f);
  d.tap(centre(innerNext()));  // shown by the pending show, it no longer answers
  EXPECT_EQ(step(), Bus_View::FuelFlapWaits);
}

TEST_F(BusTest, FuelGaugeClimbsOnlyWhileTheNozzleRestsOnTheInlet) {
  open();
  playTo(Bus_View::FuelFlapWaits);
  openFuel();
  Node* needle = image("fuel_gauge_meter_katok.png");
  ASSERT_FLOAT_EQ(needle->getRotation(), -45.0f);
  d.touchBegan(fuelPipe());
  ASSERT_EQ(step(), Bus_View::FuelPipeHeld);
  // Sliding on the inlet restarts the tick on every move: the gauge holds.
  rubAt(kOnInlet, 60);
  EXPECT_FLOAT_EQ(needle->getRotation(), -45.0f);
  // Resting lets it climb one degree per 0.1 s, up to 45, with the oil sound paused there.
  d.seconds(1.05f);
  EXPECT_NEAR(needle->getRotation(), -35.0f, 1.0f);
  d.touchMoved({200, 600});  // off the inlet: the tick stops
  const float held = needle->getRotation();
  d.seconds(1.0f);
  EXPECT_FLOAT_EQ(needle->getRotation(), held);
  d.touchMoved(kOnInlet);
  d.seconds(12.0f);
  EXPECT_FLOAT_EQ(needle->getRotation(), 45.0f);
  EXPECT_EQ(step(), Bus_View::FuelPipeHeld);
  // The next move ends the stage and sets the gauge back to 39.
  d.touchMoved(kOnInlet);
  EXPECT_EQ(step(), Bus_View::Finished);
  EXPECT_FLOAT_EQ(needle->getRotation(), 39.0f);
  d.touchEnded(kOnInlet);
  EXPECT_EQ(step(), Bus_View::Finished);
}

TEST_F(BusTest, AFillReleasedAtFortyEndsOnTheNextMoveOfAnyTouch) {
  open();
  playTo(Bus_View::FuelFlapWaits);
  openFuel();
  d.touchBegan(fuelPipe());
  d.touchMoved(kOnInlet);
  d.seconds(8.6f);
  d.touchEnded(kOnInlet);
  EXPECT_EQ(step(), Bus_View::FuelPipeWaits);
  EXPECT_GE(image("fuel_gauge_meter_katok.png")->getRotation(), 40.0f);
  d.touchBegan({100, 700});
  d.touchMoved({110, 700});
  EXPECT_EQ(step(), Bus_View::Finished);
}

TEST_F(BusTest, TrashShortOfTheBinFliesHomeAndKeepsItsIndication) {
  open();
  playTo(Bus_View::InsideWaits);
  goInside();
  // Risen to y -85 with its anchor at a tenth of its height, the bin's mouth must be in view.
  EXPECT_GT(image("dust_bin_back1k.png")->getBoundingBox().getMaxY(), 50.0f);
  Node* item = image("obj_03k.png");
  ASSERT_EQ(item->getPosition(), Bus_View::kTrashHome[2]);
  dragTo(centre(item), {400, 500});
  EXPECT_EQ(step(), Bus_View::TrashWaits);
  d.seconds(0.6f);
  EXPECT_EQ(item->getPosition(), Vec2(922.14f, 181.2f));
  auto pending = d.pendingTimers(view());
  EXPECT_NE(std::find(pending.begin(), pending.end(), "Trash_Particle3"), pending.end());
  EXPECT_GT(d.runningActions(item), 0u);  // pulsing again
  dragTo(centre(item), centre("dust_bin_back1k.png"));
  pending = d.pendingTimers(view());
  EXPECT_EQ(std::find(pending.begin(), pending.end(), "Trash_Particle3"), pending.end());
}

TEST_F(BusTest, TouchesHitTheirObjectsWhileTheBannerSqueezesTheLayer) {
  Device_Resosultion_Height = 768;
  host.bannerHeight("90");
  open();
  ASSERT_LT(view()->getScaleY(), 1.0f);
  d.seconds(1.2f);
  d.tap(centre("liqud_bottlek.png"));
  EXPECT_EQ(step(), Bus_View::BottleWaits);  // a tap alone picks and returns it
  d.touchBegan(centre("liqud_bottlek.png"));
  EXPECT_EQ(step(), Bus_View::BottleHeld);
}

TEST_F(BusTest, TheParkedNextButtonCannotBeTapped) {
  open();
  d.tap(Bus_View::kNextOnScreen);
  EXPECT_EQ(Which_Level_School, 0);
  EXPECT_EQ(d.count("scene", "replace"), 0u);
}

}  // namespace
