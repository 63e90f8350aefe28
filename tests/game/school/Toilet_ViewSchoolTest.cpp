// The toilets activity played through the engine's test driver, area by area as a child would.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "school/Toilet_ViewSchool.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using T = Toilet_ViewSchool;

// The toilets played area by area: each stage taps, drags or rubs the nodes where they stand.
// Tests play up to the stage they look at.
struct ToiletTest : ActivityPlay<T> {
  static constexpr int kMaxRubs = 1000;
  int rubUntil(Vec2 p, const std::function<bool()>& done) {
    return ActivityPlay<T>::rubUntil(p, done, kMaxRubs);
  }
  // The tool of that picture waiting at the corner (bottles and brushes come in threes).
  Node* atRest(const std::string& name) const { return imageAt(name, T::kToolRest); }
  Node* hitAt(Vec2 at) const { return imageAt("Gen_efaultk.png", at); }
  // The finger that puts a brush's hit box over a point.
  static Vec2 brushOver(Vec2 at) { return at - T::kBrushOffset; }

  // ---- the stages ----
  void litter() {
    d.seconds(1.1f);  // the litter pulses
    const Vec2 lid = centre("dust_bin_upk.png");
    for (int k = 1; k <= T::kTrashCount; ++k)
      dragTo(centre("obj_" + std::to_string(k) + "k.png"), lid);
    ASSERT_EQ(step(), T::TrashDone);
    waitForStep(T::ToiletWaits);
  }
  // Picks the brush and rubs the dirt until the stage is done; returns the moves.
  int scrub(Node* dirt, int doneStep) {
    d.touchBegan(centre(atRest("brushk.png")));
    const int moves = rubUntil(brushOver(dirt->getPosition()), [&] { return step() == doneStep; });
    d.touchEnded({600, 100});
    return moves;
  }
  void pourToilet() {
    d.tap(centre("laft_side_toilet_bgk.png"));
    ASSERT_EQ(step(), T::ToiletBottleWaits);
    d.seconds(2.1f);  // the bottle is in
    dragTo(centre(atRest("liqit_bottlek.png")), {522.82f, 303.6f});
    ASSERT_EQ(step(), T::ToiletBrushWaits);
    d.seconds(6.6f);  // the brush is in
  }
  int toilet() {
    pourToilet();
    const int moves = scrub(image("laft_side_toilet_popup_dustk.png"), T::ToiletRubbed);
    waitForStep(T::FlushWaits);
    d.tap({517.41f, 604.8f});
    EXPECT_EQ(step(), T::Flushing);
    waitForStep(T::WashbasinWaits);
    return moves;
  }
  int washbasin() {
    d.tap(centre("bg_washbasink.png"));
    d.seconds(2.1f);
    dragTo(centre(atRest("liqit_bottlek.png")), {525.52f, 381.6f});
    EXPECT_EQ(step(), T::BasinBrushWaits);
    d.seconds(6.6f);
    const int moves = scrub(image("washbasin_popup_dustk.png"), T::BasinRubbed);
    waitForStep(T::FaucetWaits);
    d.tap({521.92f, 502.8f});
    EXPECT_EQ(step(), T::Rinsing);
    waitForStep(T::UrinalsWait);
    return moves;
  }
  Node* urinalDirt(int k) const {
    return imageAt("right_toilet_popup_dustk.png", k == 0 ? Vec2(293.85907f, 303.200256f)
                                                          : Vec2(739.154968f, 303.200256f));
  }
  void pourUrinals() {
    d.tap(centre("right_toilet_bgk.png"));
    d.seconds(2.1f);
    dragTo(centre(atRest("liqit_bottlek.png")), {291.15f, 303.6f});
    ASSERT_EQ(step(), T::LeftPouring);
    waitForStep(T::RightPourWaits);
    dragTo(centre(atRest("liqit_bottlek.png")), {741.86f, 292.8f});
    ASSERT_EQ(step(), T::UrinalBrushWaits);
    d.seconds(6.6f);
  }
  // Rubs the left urinal until its dirt gives no more, then the right until the stage ends.
  std::vector<int> urinals() {
    pourUrinals();
    d.touchBegan(centre(atRest("brushk.png")));
    std::vector<int> moves;
    Node* left = urinalDirt(0);
    moves.push_back(
        rubUntil(brushOver(left->getPosition()), [&] { return left->getOpacity() <= 10; }));
    moves.push_back(rubUntil(brushOver(urinalDirt(1)->getPosition()),
                             [&] { return step() == T::UrinalsRubbed; }));
    d.touchEnded({600, 100});
    waitForStep(T::LeftValveWaits);
    d.tap(centre(imageAt("right_toilet_popup_valk.png", {286.647797f, 618.000427f})));
    EXPECT_EQ(step(), T::LeftFlushing);
    waitForStep(T::RightValveWaits);
    d.tap(centre(imageAt("right_toilet_popup_valk.png", {732.845154f, 618.000427f})));
    EXPECT_EQ(step(), T::RightFlushing);
    waitForStep(T::MirrorWaits);
    return moves;
  }
  int mirror() {
    d.tap(centre("Broken_Mirrork.png"));
    d.seconds(2.1f);
    d.touchBegan(centre(atRest("towelk.png")));
    const int moves = rubUntil(image("mirror_popup_dustk.png")->getPosition(),
                               [&] { return step() == T::MirrorWiped; });
    d.touchEnded({600, 100});
    waitForStep(T::PopUpMirrorWaits);
    d.tap(centre("Big_Broken_Mirrork.png"));
    waitForStep(T::GlassWaits);
    for (int k = 0; k < T::kGlassCount; ++k)
      dragTo(centre("glass_cut_" + std::to_string(k + 1) + "k.png"), T::kGlassPlace[k]);
    EXPECT_EQ(step(), T::MirrorMended);
    waitThenPause(T::TilesWait);
    return moves;
  }
  void knockTilesOff() {
    d.tap(centre("Two_Brokenk.png"));
    waitForStep(T::Tile1FirstKnock);
    for (int tile = 1; tile <= 2; ++tile) {
      for (int knock = 0; knock < 3; ++knock) {
        const int at = step();
        d.tap(centre("Tiles_Broken_" + std::to_string(tile) + "k.png"));
        ASSERT_EQ(step(), at + 1);
        if (tile == 1 || knock < 2) waitThenPause(at + 2);
      }
    }
    waitForStep(T::FirstGlueWaits);
  }
  Node* ring(int k) const {
    return imageAt("Round_Indicatork.png", k == 0 ? Vec2(342.54f, 496.8f) : Vec2(796.85f, 270.0f));
  }
  void glue() {
    dragTo(centre("Glu_Gun_Thumbk.png"), ring(0)->getPosition());
    ASSERT_EQ(step(), T::FirstGluing);
    waitForStep(T::SecondGlueWaits);
    d.seconds(0.5f);  // the gun is back from its path
    dragTo(centre("Glu_Gun_Thumbk.png"), ring(1)->getPosition());
    ASSERT_EQ(step(), T::SecondGluing);
    waitForStep(T::FirstTileWaits);
  }
  void newTiles() {
    dragTo(centre("Tiles_Thumbk.png"), ring(0)->getPosition());
    ASSERT_EQ(step(), T::FirstTileLanding);
    waitThenPause(T::SecondTileWaits);
    dragTo(centre("Tiles_Thumbk.png"), ring(1)->getPosition());
    ASSERT_EQ(step(), T::Finished);
  }
  void playToMirror() {
    litter();
    toilet();
    washbasin();
    urinals();
  }
  void playToNewTiles() {
    playToMirror();
    mirror();
    knockTilesOff();
    glue();
  }
};

// Each stage's end as its sounds, bursts, praise and tools' sounds give it, from the touch that
// finished it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"trash: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"trash: the bin", "sound", "\"plastic_recyclek.mp3\"", 1.0},
    {"trash: the bin's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"trash", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"trash: praise", "sound", "play", 1.25, kPraise},
    {"toilet opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"toilet pour: first squeeze", "sound", "\"cream_squeezk.mp3\"", 0.5},
    {"toilet pour: second squeeze", "sound", "\"cream_squeezk.mp3\"", 1.7},
    {"toilet pour: third squeeze", "sound", "\"cream_squeezk.mp3\"", 2.9},
    {"toilet pour: praise", "sound", "play", 4.75, kPraise},
    {"toilet pour: the bottle goes", "sound", "\"Pachhu_gayuk.mp3\"", 5.5},
    {"toilet pour: the brush comes", "sound", "\"tool_aayuk.mp3\"", 6.5},
    {"toilet brushed: praise", "sound", "play", 1.25, kPraise},
    {"toilet brushed: the brush goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"flush", "sound", "\"P061_toilet_flushk.mp3\"", 0.0},
    {"flush: the toilet's burst", "sound", "\"particles_soundk.mp3\"", 4.8},
    {"flush: toilet clean", "sound", "\"Clapingk.mp3\"", 6.0},
    {"flush: praise", "sound", "play", 6.25, kPraise},
    {"washbasin opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"basin pour: first squeeze", "sound", "\"cream_squeezk.mp3\"", 0.5},
    {"basin pour: second squeeze", "sound", "\"cream_squeezk.mp3\"", 1.7},
    {"basin pour: third squeeze", "sound", "\"cream_squeezk.mp3\"", 2.9},
    {"basin pour: praise", "sound", "play", 4.75, kPraise},
    {"basin pour: the bottle goes", "sound", "\"Pachhu_gayuk.mp3\"", 5.5},
    {"basin pour: the brush comes", "sound", "\"tool_aayuk.mp3\"", 6.5},
    {"basin brushed: praise", "sound", "play", 1.25, kPraise},
    {"basin brushed: the brush goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"faucet", "sound", "\"Effect_waterk.mp3\"", 0.0},
    {"faucet: the basin's burst", "sound", "\"particles_soundk.mp3\"", 2.8},
    {"faucet: basin clean", "sound", "\"Clapingk.mp3\"", 4.0},
    {"faucet: praise", "sound", "play", 4.25, kPraise},
    {"urinals opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"left pour: first squeeze", "sound", "\"cream_squeezk.mp3\"", 0.5},
    {"left pour: second squeeze", "sound", "\"cream_squeezk.mp3\"", 1.7},
    {"left pour: third squeeze", "sound", "\"cream_squeezk.mp3\"", 2.9},
    {"left pour: praise", "sound", "play", 3.75, kPraise},
    {"right pour: first squeeze", "sound", "\"cream_squeezk.mp3\"", 0.5},
    {"right pour: second squeeze", "sound", "\"cream_squeezk.mp3\"", 1.7},
    {"right pour: third squeeze", "sound", "\"cream_squeezk.mp3\"", 2.9},
    {"right pour: praise", "sound", "play", 3.75, kPraise},
    {"right pour: the bottle goes", "sound", "\"Pachhu_gayuk.mp3\"", 4.5},
    {"right pour: the brush comes", "sound", "\"tool_aayuk.mp3\"", 5.5},
    {"urinals brushed: praise", "sound", "play", 1.25, kPraise},
    {"left valve", "sound", "\"Effect_waterk.mp3\"", 0.0},
    {"left valve: praise", "sound", "play", 3.15, kPraise},
    {"right valve", "sound", "\"Effect_waterk.mp3\"", 0.0},
    {"right valve: the urinals' burst", "sound", "\"particles_soundk.mp3\"", 2.8},
    {"right valve: urinals clean", "sound", "\"Clapingk.mp3\"", 4.0},
    {"right valve: praise", "sound", "play", 4.25, kPraise},
    {"mirror opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"mirror wiped", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"mirror wiped: praise", "sound", "play", 1.25, kPraise},
    {"mirror wiped: the towel goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"shard board opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"glass: the last piece lands", "sound", "\"plastic_recyclek.mp3\"", 1.0},
    {"glass: the mirror's burst", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"glass: mirror mended", "sound", "\"Clapingk.mp3\"", 4.0},
    {"glass: praise", "sound", "play", 4.25, kPraise},
    {"tile 1, first knock: praise", "sound", "play", 1.25, kPraise},
    {"tile 1, second knock: praise", "sound", "play", 1.25, kPraise},
    {"tile 1, third knock: praise", "sound", "play", 1.25, kPraise},
    {"tile 2, first knock: praise", "sound", "play", 1.25, kPraise},
    {"tile 2, second knock: praise", "sound", "play", 1.25, kPraise},
    {"tile 2, third knock: praise", "sound", "play", 1.25, kPraise},
    {"first glue: praise", "sound", "play", 3.75, kPraise},
    {"second glue: praise", "sound", "play", 3.75, kPraise},
    {"first new tile: praise", "sound", "play", 1.25, kPraise},
    {"tiles: the wall's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"finish burst", "sound", "\"cheerk.mp3\"", 3.0},
    {"finish burst: praise", "sound", "play", 3.25, kPraise},
    {"finish: the tray goes", "sound", "\"Pachhu_gayuk.mp3\"", 4.0},
};

TEST_F(ToiletTest, PlaythroughFromTheSchoolLevelScreenToTheLockerRoomsRoute) {
  Which_Game = 1;
  openFrom<Level_ScreenSchool>("0003k.png");
  ASSERT_EQ(d.sceneClass(), "Toilet_ViewSchool");
  EXPECT_EQ(Which_Level_School, 3);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  praisePause = 0.2f;

  litter();
  Node* last = image("obj_8k.png");
  EXPECT_FALSE(last->isVisible());
  EXPECT_FLOAT_EQ(last->getScale(), 0.8f);  // the last item shrinks into the bin
  EXPECT_EQ(last->getPosition(), Vec2(320.68f, 210.0f));
  EXPECT_GE(countSound("plastic_recyclek.mp3"), 1u);
  EXPECT_EQ(countSound("metaldropk.mp3"), 0u);
  EXPECT_EQ(toilet(), 245);
  EXPECT_FALSE(image("Left_Dirty_Toiletk.png")->isVisible());
  EXPECT_EQ(washbasin(), 245);
  EXPECT_FALSE(image("bg_washbasin_dustk.png")->isVisible());
  EXPECT_EQ(urinals(), (std::vector<int>{123, 122}));
  EXPECT_FALSE(image("right_toilet_dustk.png")->isVisible());
  EXPECT_EQ(mirror(), 245);
  EXPECT_TRUE(image("mirror_bgk.png")->isVisible());
  EXPECT_FALSE(image("Broken_Mirrork.png")->isVisible());
  knockTilesOff();
  glue();
  newTiles();
  EXPECT_FALSE(image("Two_Brokenk.png")->isVisible());

  // Next slides in from 3 s to 4 s, with the finish burst at 3 s.
  const size_t cheersBefore = countSound("cheerk.mp3");
  d.seconds(4.1f);
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore + 1);
  EXPECT_EQ(view()->topBar().next()->getPosition(), Vec2(859.915649f, 604.400452f));
  EXPECT_EQ(particles("View_Endk.plist").size(), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"Next_Button.png", "mirror_bgk.png"},
                             {"Left_Dirty_Toiletk.png", "bg_washbasin_dustk.png",
                              "right_toilet_dustk.png", "Broken_Mirrork.png",
                              "mirror_bg_dusttk.png", "Two_Brokenk.png", "HandIndicatork.png"});
}

TEST_F(ToiletTest, StartsWithTheLitterHint) {
  open();
  EXPECT_EQ(view()->getTag(), T::kTag);
  EXPECT_EQ(step(), T::TrashWaits);
  EXPECT_EQ(view()->stageBars().count(), 4);
  d.seconds(0.95f);
  EXPECT_FALSE(hintHand()->isVisible());
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 0u);  // no tool comes at the start here
  d.seconds(0.1f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_GT(d.runningActions(image("obj_1k.png")), 0u);  // the litter pulses
}

// The top bar, the urinal area and the urinal hit boxes stand at their places to the last digit.
TEST_F(ToiletTest, TheTopBarAndTheUrinalsStandAtTheirExactPlaces) {
  open();
  struct Case {
    const char* image;
    Vec2 at;
  };
  const Case cases[] = {
      {"Level_Screen_Button.png", {859.915649f, 705.600525f}},
      {"More_Games.png", {969.915649f, 705.600525f}},
      {"Next_Button.png", {1859.915649f, 604.400452f}},
      {"right_toilet_bgk.png", {886.084717f, 345.600311f}},
      {"right_toilet_dustk.png", {886.084717f, 345.600311f}},
      {"Gen_efaultk.png", {291.154846f, 303.600281f}},
      {"Gen_efaultk.png", {741.859253f, 292.800262f}},
      {"Gen_efaultk.png", {-522.816895f, 303.600281f}},
  };
  for (const Case& c : cases) {
    const std::vector<Node*> nodes = images(c.image);
    const auto there = [&](Node* n) { return n->getPosition() == c.at; };
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), there))
        << c.image << " at " << c.at.x << ", " << c.at.y;
  }
}

// The frame's hint hand and bars, the washbasin's room pictures and hit boxes, and the tools and
// brush bubbles waiting off screen stand at their places to the last digit.
TEST_F(ToiletTest, TheFrameTheWashbasinAndTheWaitingToolsStandAtTheirExactPlaces) {
  open();
  struct Case {
    const char* image;
    Vec2 at;
    size_t count;  // the nodes of that picture standing there
  };
  const Case cases[] = {
      {"HandIndicatork.png", {395.718262f, 200.400208f}, 1},
      {"progress_framek.png", {1992.450928f, 318.000305f}, 1},
      {"bg_washbasink.png", {443.49292f, 304.800262f}, 1},
      {"bg_washbasin_dustk.png", {443.49292f, 304.800262f}, 1},
      {"Gen_efaultk.png", {525.521118f, 381.600311f}, 1},  // the basin
      {"Gen_efaultk.png", {522.816895f, 303.600281f}, 1},  // the washbasin brush's
      {"Gen_efaultk.png", {521.915466f, 502.800385f}, 1},  // the tap
      {"liqit_bottlek.png", {-409.070267f, 147.600204f}, 3},
      {"brushk.png", {-409.070267f, 147.600204f}, 3},
      {"towelk.png", {-409.070267f, 147.600204f}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<Node*> nodes = images(c.image);
    const auto there = [&](Node* n) { return n->getPosition() == c.at; };
    EXPECT_EQ(size_t(std::count_if(nodes.begin(), nodes.end(), there)), c.count)
        << c.image << " at " << c.at.x << ", " << c.at.y;
  }
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(view()->stageBars().bar(k)->getPosition(), Vec2(992.450928f, 318.000305f)) << k;
  const auto bubbles = particles("BrushBubblek.plist");
  ASSERT_EQ(bubbles.size(), 3u);
  for (Node* n : bubbles) EXPECT_EQ(n->getPosition(), Vec2(79.323761f, 199.200272f));
}

// The bin's sparkle, the hint's drag from the tool corner and the washbasin's bottle at rest stand
// at their exact points too.
TEST_F(ToiletTest, TheBinSparkleTheToolRestAndTheWashbasinHintAreExact) {
  open();
  litter();
  const auto sparkles = particles("Gen_Park.plist");
  const auto atBin = [](Node* n) { return n->getPosition() == Vec2(282.401306f, 280.17746f); };
  EXPECT_TRUE(std::any_of(sparkles.begin(), sparkles.end(), atBin));
  toilet();
  d.tap(centre("bg_washbasink.png"));
  ASSERT_TRUE(d.runUntil([&] { return hintHand()->isVisible(); }, 2.5f));  // the bottle's hint
  EXPECT_EQ(hintHand()->getPosition(), Vec2(87.436447f, 306.000305f));
  d.seconds(0.1f);  // the bottle is in
  EXPECT_EQ(imageAt("liqit_bottlek.png", {109.07f, 147.6f})->getPosition(),
            Vec2(109.070267f, 147.600204f));
}

// Each tap target holds the fingertip of its hint (65 below the row's point), and each drag hint
// starts on the thing it drags.
TEST_F(ToiletTest, TapTargetsHoldTheirHintPoints) {
  open();
  image("Big_Broken_Mirrork.png")->setScale(1.0f);  // as its close-up opens it
  struct Case {
    const char* image;
    Vec2 hint;
    float tip;
  };
  const Case cases[] = {
      {"laft_side_toilet_bgk.png", {47.77f, 373.2f}, 65},
      {"bg_washbasink.png", {437.18f, 445.2f}, 65},
      {"right_toilet_bgk.png", {809.46f, 391.2f}, 65},
      {"Broken_Mirrork.png", {438.08f, 658.8f}, 65},
      {"Two_Brokenk.png", {362.37f, 140.4f}, 65},
      {"Big_Broken_Mirrork.png", {486.76f, 478.8f}, 65},
      {"Tiles_Broken_1k.png", {329.92f, 582.0f}, 65},
      {"Tiles_Broken_2k.png", {789.63f, 308.4f}, 65},
      {"glass_cut_1k.png", {189.30f, 537.6f}, 0},
  };
  for (const Case& c : cases) {
    const engine::Rect box = image(c.image)->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(c.hint - Vec2(0, c.tip))) << c.image;
  }
  const Vec2 valveHints[] = {{275.83f, 686.4f}, {718.42f, 686.4f}};
  const auto valves = images("right_toilet_popup_valk.png");
  ASSERT_EQ(valves.size(), 2u);
  for (size_t k = 0; k < 2; ++k)
    EXPECT_TRUE(valves[k]->getBoundingBox().containsPoint(valveHints[k] - Vec2(0, 65))) << k;
  // At their rest points the tools hold their drag hints' start.
  for (const char* tool : {"liqit_bottlek.png", "brushk.png", "towelk.png"}) {
    Node* n = images(tool)[0];
    n->setPosition(T::kToolRest);
    EXPECT_TRUE(n->getBoundingBox().containsPoint({87.44f, 306.0f - 65.0f})) << tool;
  }
  for (const char* tool : {"Glu_Gun_Thumbk.png", "Tiles_Thumbk.png"}) {
    Node* n = image(tool);
    n->setPosition(std::string(tool) == "Glu_Gun_Thumbk.png" ? T::kGunRest : T::kTrayRest);
    EXPECT_TRUE(n->getBoundingBox().containsPoint({141.52f, 291.6f})) << tool;
  }
}

// The bars add 100/245 as the float percentage widened to double and stored back as float: the
// toilet, the washbasin and the mirror end on the 245th counted rub (99.592102 after 244), the
// last their dirt allows; summed in double, the shares stall below 100 for good.
TEST(ToiletBars, EachStageFillsOnItsTwoHundredAndFortyFifthRub) {
  engine::testing::Driver d;
  engine::ProgressTimer* bar =
      engine::ProgressTimer::create(engine::Sprite::create("Gen_efaultk.png"));
  ASSERT_NE(bar, nullptr);
  bar->retain();
  for (int k = 0; k < 244; ++k) common::StageBars::add(bar, T::kRubShare);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 99.592102f);
  common::StageBars::add(bar, T::kRubShare);
  EXPECT_EQ(bar->getPercentage(), 100.0f);
  bar->release();
  double sum = 0.0;
  for (int k = 0; k < 245; ++k) sum += T::kRubShare;
  EXPECT_LT(sum, 100.0);
}

TEST_F(ToiletTest, TheRubStagesEndOnTheirLastCountedRub) {
  open();
  litter();
  pourToilet();
  Node* dirt = image("laft_side_toilet_popup_dustk.png");
  Node* bubbles = images("Bubbles_on_Toiletk.png")[0];
  d.touchBegan(centre(atRest("brushk.png")));
  rubAt(brushOver(dirt->getPosition()), 244);
  EXPECT_EQ(step(), T::ToiletBrushHeld);
  EXPECT_FLOAT_EQ(bar(T::ToiletBar), 99.592102f);
  EXPECT_EQ(dirt->getOpacity(), 11);
  EXPECT_EQ(bubbles->getOpacity(), 244);
  rubAt(brushOver(dirt->getPosition()), 1);
  EXPECT_EQ(step(), T::ToiletRubbed);
  EXPECT_EQ(bar(T::ToiletBar), 99.0f);
  EXPECT_EQ(dirt->getOpacity(), 0);
  EXPECT_EQ(bubbles->getOpacity(), 255);
  d.touchEnded({600, 100});
}

// One urinal gives 123 counted rubs and leaves the bar at 50.2; the other's 122 finish it.
TEST_F(ToiletTest, TheUrinalsNeedBothDirts) {
  open();
  litter();
  toilet();
  washbasin();
  pourUrinals();
  d.touchBegan(centre(atRest("brushk.png")));
  rubAt(brushOver(urinalDirt(0)->getPosition()), 200);
  EXPECT_EQ(step(), T::UrinalBrushHeld);
  EXPECT_EQ(urinalDirt(0)->getOpacity(), 9);
  EXPECT_NEAR(bar(T::UrinalBar), 50.2f, 0.01f);
  d.touchEnded({600, 100});  // a release keeps the work
  EXPECT_EQ(step(), T::UrinalBrushWaits);
  d.seconds(0.6f);
  d.touchBegan(centre(atRest("brushk.png")));
  const int right = rubUntil(brushOver(urinalDirt(1)->getPosition()),
                             [&] { return step() == T::UrinalsRubbed; });
  EXPECT_EQ(right, 122);
  EXPECT_EQ(urinalDirt(1)->getOpacity(), 0);
  d.touchEnded({600, 100});
}

// Each fill rises from 0.5 s after its drop, one point a tick, and holds at 100 with one tick
// timer; the fills' timers are never stopped and end with the scene.
TEST_F(ToiletTest, TheToiletFillRisesFromHalfASecondAfterTheDropAndHolds) {
  open();
  litter();
  d.tap(centre("laft_side_toilet_bgk.png"));
  d.seconds(2.1f);
  dragTo(centre(atRest("liqit_bottlek.png")), {522.82f, 303.6f});
  auto* fill = dynamic_cast<engine::ProgressTimer*>(d.all([](Node* n) {
    auto* p = dynamic_cast<engine::ProgressTimer*>(n);
    return p && p->getType() == engine::ProgressTimer::Type::RADIAL;
  })[0]);
  ASSERT_NE(fill, nullptr);
  d.seconds(0.45f);
  EXPECT_EQ(fill->getPercentage(), 0.0f);
  d.seconds(1.05f);
  EXPECT_GT(fill->getPercentage(), 20.0f);
  EXPECT_LE(fill->getPercentage(), 1.0f / 0.027f + 1.0f);
  d.seconds(4.0f);
  EXPECT_EQ(fill->getPercentage(), 100.0f);
  const std::vector<std::string> timers = d.pendingTimers(view());
  EXPECT_EQ(std::count(timers.begin(), timers.end(), "LeftZoomLiquid_Method"), 1);
  EXPECT_EQ(std::count(timers.begin(), timers.end(), "LeftZoomLiquid_MethodStart"), 1);
}

// A tray tap within 0.5 s of a new tile's return takes the tile up again: the return (and its
// pending hide) is stopped first, so the tile stays in sight in the hand and lands on its bed.
TEST_F(ToiletTest, ATrayTapDuringANewTilesReturnKeepsTheTileInSight) {
  open();
  playToNewTiles();
  Node* tile = image("Use_Tiles_1k.png");
  dragTo(centre("Tiles_Thumbk.png"), {600, 100});
  ASSERT_EQ(step(), T::FirstTileWaits);
  d.seconds(0.2f);
  d.touchBegan(centre("Tiles_Thumbk.png"));
  ASSERT_EQ(step(), T::FirstTileHeld);
  d.seconds(0.5f);
  EXPECT_TRUE(tile->isVisible());
  d.touchMoved(ring(0)->getPosition());
  EXPECT_EQ(step(), T::FirstTileLanding);
  d.touchEnded(ring(0)->getPosition());
  d.seconds(1.1f);
  EXPECT_TRUE(tile->isVisible());
  EXPECT_EQ(tile->getPosition(), Vec2(339.83f, 499.2f));
}

// Glass pieces fit only their own places; one let go short flies home.
TEST_F(ToiletTest, AGlassPieceFitsOnlyItsOwnPlace) {
  open();
  playToMirror();
  d.tap(centre("Broken_Mirrork.png"));
  d.seconds(2.1f);
  d.touchBegan(centre(atRest("towelk.png")));
  rubUntil(image("mirror_popup_dustk.png")->getPosition(),
           [&] { return step() == T::MirrorWiped; });
  d.touchEnded({600, 100});
  waitForStep(T::PopUpMirrorWaits);
  d.tap(centre("Big_Broken_Mirrork.png"));
  waitForStep(T::GlassWaits);
  dragTo(centre("glass_cut_1k.png"), T::kGlassPlace[1]);
  EXPECT_EQ(view()->glass()[0].state, common::DragGroup::Waiting);
  d.seconds(0.6f);
  EXPECT_EQ(image("glass_cut_1k.png")->getPosition(), Vec2(221.75f, 558.0f));
  dragTo(centre("glass_cut_1k.png"), T::kGlassPlace[0]);
  EXPECT_EQ(view()->glass()[0].state, common::DragGroup::Placed);
}

}  // namespace
