// The kitchen played through the engine's test driver, stage by stage as a child would.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "shell/level_screen.h"
#include "tollivan/kitchen_cleaning.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using K = kitchen_cleaning;

constexpr Vec2 kBasinWater{566.99f, 238.8f};

struct KitchenTest : ActivityPlay<K> {
  void openAsBoardOne() {
    Which_Game = 3;
    openFrom<level_screen>("popup_1.png");
  }
  void tapAndWait(Vec2 at, float seconds) {
    d.tap(at);
    d.seconds(seconds);
  }
  // A pick whose lock touch_manage clears `lock` seconds later; then the wait makes `wait` in all.
  void tapUnlocking(Vec2 at, float lock, float wait) {
    d.tap(at);
    EXPECT_TRUE(view()->touchLocked()) << at.x << "," << at.y;
    d.seconds(lock - 0.05f);
    EXPECT_TRUE(view()->touchLocked()) << at.x << "," << at.y;
    d.seconds(0.1f);
    EXPECT_FALSE(view()->touchLocked()) << at.x << "," << at.y << " after " << lock;
    d.seconds(wait - lock - 0.05f);
  }
  void dragAndWait(Vec2 from, Vec2 to, float seconds) {
    dragTo(from, to);
    d.seconds(seconds);
  }
  // A tool picked at `from`, rubbed `moves` times at each point (less the tool's tip), then let go.
  void rubAll(Vec2 from, std::span<const Vec2> points, int moves, Vec2 tip = {}) {
    d.touchBegan(from);
    for (Vec2 p : points) rubAt(p - tip, moves);
    d.touchEnded(from);
  }

  // ---- the stages ----
  void tidyTable() {
    for (int i = 0; i < 6; ++i) dragAndWait(K::kTablePoints[i], K::kShelfPoints[i], 1.1f);
    d.seconds(0.6f);  // the plate and the spray are in
  }
  // One step of 245 rubs a spot, then the wait until the next tool is on the plate.
  void rubStep(Vec2 from, std::span<const Vec2> points, Vec2 tip = {}) {
    rubAll(from, points, 245, tip);
    d.seconds(4.2f);
  }
  void cleanPlatform() {
    rubStep(K::kSprayOnPlate, K::kPlatformDropPoints, K::kSprayTip);
    rubStep(K::kSpongeOnPlate, K::kPlatformFoamPoints);
    rubStep(K::kSprayOnPlate, K::kPlatformFoamPoints, K::kSprayTip);
    rubStep(K::kTowelOnPlate, K::kPlatformPoints);
  }
  void cleanWall() {
    rubStep(K::kSprayOnPlate, K::kWallDropPoints, K::kSprayTip);
    rubStep(K::kSpongeOnPlate, K::kWallDropPoints);
    rubStep(K::kBrushOnPlate, K::kWallPoints, K::kBrushTip);
  }
  void openBasinAndPourGel() {
    tapUnlocking(K::kBasin, 1.3f, 1.4f);
    tapUnlocking(K::kCockOpen, 3.5f, 3.6f);
    tapUnlocking(K::kCockOpen, 1.6f, 1.7f);
    dragAndWait(K::kGelOnPlate, K::kGelPoints[0], 6.7f);
  }
  void washDish(int n) {
    dragAndWait(K::kDishOpen[n - 1], kBasinWater, 0.7f);
    tapUnlocking(K::kDishInBasin[n - 1], 2.1f, 2.2f);
    rubAll(K::kDishSpongeOnPlate, {&K::kDishCounter[n - 1], 1}, 95);
    d.seconds(2.7f);
    tapUnlocking(K::kDishCounter[n - 1], 1.6f, 1.7f);
    tapUnlocking(K::kDishInBasin[n - 1], 2.1f, 2.2f);
  }
  void basin() {
    openBasinAndPourGel();
    for (int n = 1; n <= 5; ++n) washDish(n);
    d.seconds(2.0f);  // the close-up has shrunk, the basin is done
  }
  void tapGerms() {
    tapUnlocking(K::kFridge, 1.7f, 1.8f);  // the pop-up 0.2 s later clears it 1.5 s on
    for (int g = 0; g < 8; ++g) {
      Node* germ = nullptr;
      for (Node* n : visible("germ.png")) germ = n;
      ASSERT_NE(germ, nullptr);
      if (g < 7)
        tapUnlocking(centre(germ), 0.6f, 0.7f);
      else
        tapUnlocking(centre(germ), 2.1f, 2.2f);  // the bins come in
    }
  }
  void binOldItems() {
    for (int bin = 0; bin < 2; ++bin)
      for (int j = 0; j < 5; ++j)
        dragAndWait(bin == 0 ? K::kBin1ItemsOpen[j] : K::kBin2ItemsOpen[j], K::kBinIn[bin], 0.9f);
    d.seconds(3.4f);  // the bins leave, the spray comes
  }
  void cleanFridge() {
    rubAll(K::kSprayOnPlate, K::kFridgeSpotPoints, 123, K::kSprayTip);
    d.seconds(4.2f);
    rubAll(K::kSpongeOnPlate, K::kFridgeDustOpen, 120);
    d.seconds(4.7f);  // the first new item is on the plate
  }
  int fruitOnPlate() const {
    for (int m = 1; m <= 9; ++m)
      if (view()->fruitItem(m)->getOpacity() == 254) return m;
    return 0;
  }
  void placeFruits() {
    for (int i = 0; i < 9; ++i) {
      ASSERT_TRUE(d.runUntil([&] { return fruitOnPlate() != 0 && !view()->touchLocked(); }, 5.0f));
      d.seconds(0.1f);  // the plate has stopped
      const int m = fruitOnPlate();
      dragTo(K::kFruitOnPlate, K::kFruitPoints[m - 1]);
      d.seconds(1.0f);
    }
    d.seconds(2.6f);  // the close-up closes, the stove opens
  }
  void repairStove() {
    tapUnlocking(K::kStove, 2.7f, 2.8f);
    rubStep(kitchenStoveTowel(), K::kStoveDirtsOpen);
    dragAndWait(K::kCrackPipeOpen, K::kPipeDropPoints[1], 3.1f);
    tapUnlocking(K::kPipeChoicesOpen[1], 2.1f, 2.2f);  // the choice closes 0.6 s later, 1.5 s on
    tapUnlocking(K::kKnob, 2.1f, 2.2f);
    dragAndWait({903.21f, 129.6f}, K::kKnob - K::kScrewTip, 4.7f);
    tapUnlocking(K::kKnobOff, 0.6f, 0.7f);
    tapUnlocking(K::kBurner, 2.6f, 2.7f);
    rubStep(kitchenStoveTowel(), K::kBurnerDustsOpen);
    rubAll({901.41f, 128.4f}, K::kBurnerHolesOpen, 245, K::kRemoverTip);
  }
  static Vec2 kitchenStoveTowel() { return {904.45f, 150.0f}; }
  void playToBasin() {
    open();
    tidyTable();
    cleanPlatform();
    cleanWall();
  }
  void playToFridge() {
    playToBasin();
    basin();
  }
  void playToStove() {
    playToFridge();
    tapGerms();
    binOldItems();
    cleanFridge();
    placeFruits();
  }
  Node* hand() const { return image("Handpuppy.png"); }

  // What one move does to the looped `file` started by the last pick: its resumes and pauses.
  std::vector<std::string> loopVerbsOfMove(Vec2 at, const std::string& file) {
    int id = 0;
    for (const engine::TraceEvent& e : d.events("sound", "play "))
      if (e.text.find("\"" + file + "\" loop=1") != std::string::npos) id = std::stoi(e.text.substr(5));
    const size_t before = d.events("sound").size();
    d.touchMoved(at);
    std::vector<std::string> verbs;
    const std::vector<engine::TraceEvent> sounds = d.events("sound");
    for (size_t i = before; i < sounds.size(); ++i) {
      std::istringstream words(sounds[i].text);
      std::string verb;
      int of = 0;
      words >> verb >> of;
      if (of == id && (verb == "resume" || verb == "pause")) verbs.push_back(verb);
    }
    return verbs;
  }
  // A rub's spot finished by a move that also rubs the next one (`both`), after `moves` on the
  // first alone: what that move does to the tool's loop.
  struct InOrderRub {
    const char* what;
    Vec2 pick, alone;
    int moves;
    Vec2 both;
    const char* loop;
    std::vector<std::string> verbs;
  };
  void finishOneRubbingTheNext(const InOrderRub& rub) {
    SCOPED_TRACE(rub.what);
    d.touchBegan(rub.pick);
    rubAt(rub.alone, rub.moves);
    EXPECT_EQ(loopVerbsOfMove(rub.both, rub.loop), rub.verbs);
  }
  // The rest of a rub's spots, then the tool let go and the next one in.
  void rubTheRest(std::span<const Vec2> points, int moves, Vec2 tip = {}) {
    for (Vec2 p : points) rubAt(p - tip, moves);
    d.touchEnded(points.back() - tip);
    d.seconds(4.7f);
  }
};

// Where a release case starts, and how far the game is played to reach it.
enum class Reach { Start, OnePlaced, TableDone, GelWaits, DishWaits, OldItems, Fruit, Pipe, Screwdriver };

struct ReleaseCase {
  const char* name;
  Reach reach;
  Vec2 pick;
  int rubMoves;  // moves on `rubAt` before the finger goes away (work done that stays)
  Vec2 rubAt;
  Vec2 away;     // where the finger is lifted: nothing is reached there
  int (K::*state)() const;
  int back;                 // the waiting value restored
  std::optional<bool> hint; // the hint hand shown again 0.5 s later (none: left as it was)
  const char* thing;        // the image of what flies back
  Vec2 home;
};

const ReleaseCase kReleases[] = {
    {"table object, nothing placed", Reach::Start, K::kTablePoints[0], 0, {}, {700, 350},
     &K::tableState, K::TableWaits, true, "table_object_1.png", K::kTablePoints[0]},
    {"table object, one placed", Reach::OnePlaced, K::kTablePoints[1], 0, {}, {700, 350},
     &K::tableState, K::TableWaits, false, "table_object_2.png", K::kTablePoints[1]},
    {"spray, bar at 0", Reach::TableDone, K::kSprayOnPlate, 0, {}, {600, 400}, &K::cleaningState,
     K::SprayWaits, true, "spray_1.png", K::kSprayOnPlate},
    {"spray, a spot begun", Reach::TableDone, K::kSprayOnPlate, 10,
     K::kPlatformDropPoints[0] - K::kSprayTip, {600, 400}, &K::cleaningState, K::SprayWaits, false,
     "spray_1.png", K::kSprayOnPlate},
    {"gel bottle", Reach::GelWaits, K::kGelOnPlate, 0, {}, {600, 600}, &K::basinState, K::GelWaits,
     true, "gel_bottle_1.png", K::kGelOnPlate},
    {"first dish", Reach::DishWaits, K::kDishOpen[0], 0, {}, {800, 600}, &K::basinState,
     K::DishWaits, true, "basin_object_1.png", K::kDishOpen[0]},
    {"first old item", Reach::OldItems, K::kBin1ItemsOpen[0], 0, {}, {100, 650}, &K::fridgeState,
     K::OldItemWaits, true, "dustbin_1_west_1.png", K::kBin1ItemsOpen[0]},
    {"cracked pipe", Reach::Pipe, K::kCrackPipeOpen, 0, {}, {500, 500}, &K::stoveState,
     K::PipeWaits, true, "stove_crack_pipe.png", K::kCrackPipeOpen},
    {"screwdriver", Reach::Screwdriver, {903.21f, 129.6f}, 0, {}, {300, 600}, &K::stoveState,
     K::ScrewdriverWaits, true, "screw_driver_1_use.png", {890.59f, 147.6f}},
};

// Each stage ends on its tool going ("tool_fly_back.mp3", "return_tool.mp3") or the next one
// coming in ("panel_come.mp3"), or on its close-up opening or closing, timed from the touch that
// finished it.
const playtest::StageEnd kKitchenStageEnds[] = {
    {"table tidied: the spray in", "sound", "\"panel_come.mp3\"", 0.5},
    {"platform sprayed", "sound", "\"panel_come.mp3\"", 3.0},
    {"platform foamed", "sound", "\"panel_come.mp3\"", 3.0},
    {"platform rinsed", "sound", "\"panel_come.mp3\"", 3.0},
    {"platform dried", "sound", "\"panel_come.mp3\"", 3.0},
    {"wall sprayed", "sound", "\"panel_come.mp3\"", 3.0},
    {"wall foamed", "sound", "\"panel_come.mp3\"", 3.0},
    {"wall brushed", "sound", "\"tool_fly_back.mp3\"", 1.0},
    {"basin open", "sound", "\"pop_up_open.mp3\"", 0.2},
    {"tap off: the gel in", "sound", "\"panel_come.mp3\"", 0.5},
    {"gel poured", "sound", "\"tool_fly_back.mp3\"", 6.0},
    {"dish 1: the sponge in", "sound", "\"panel_come.mp3\"", 1.0},
    {"dish 1 scrubbed", "sound", "\"return_tool.mp3\"", 1.0},
    {"dish 2: the sponge in", "sound", "\"panel_come.mp3\"", 1.0},
    {"dish 2 scrubbed", "sound", "\"return_tool.mp3\"", 1.0},
    {"dish 3: the sponge in", "sound", "\"panel_come.mp3\"", 1.0},
    {"dish 3 scrubbed", "sound", "\"return_tool.mp3\"", 1.0},
    {"dish 4: the sponge in", "sound", "\"panel_come.mp3\"", 1.0},
    {"dish 4 scrubbed", "sound", "\"return_tool.mp3\"", 1.0},
    {"dish 5: the sponge in", "sound", "\"panel_come.mp3\"", 1.0},
    {"dish 5 scrubbed", "sound", "\"return_tool.mp3\"", 1.0},
    {"basin closed", "sound", "\"close_popup_2.mp3\"", 2.1},
    {"fridge open", "sound", "\"pop_up_open.mp3\"", 0.2},
    {"germs gone: the bins in", "sound", "\"panel_come.mp3\"", 1.0},
    {"old items binned: the bins out", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"old items binned: the spray in", "sound", "\"panel_come.mp3\"", 3.0},
    {"fridge sprayed: the sponge in", "sound", "\"panel_come.mp3\"", 3.0},
    {"fridge wiped: the first new item in", "sound", "\"panel_come.mp3\"", 3.5},
    {"new items placed: the fridge closes", "sound", "\"close_popup_2.mp3\"", 1.5},
    {"stove open", "sound", "\"pop_up_open.mp3\"", 0.1},
    {"stove open: the towel in", "sound", "\"panel_come.mp3\"", 1.6},
    {"stove wiped: the pipe in", "sound", "\"panel_come.mp3\"", 3.0},
    {"cracked pipe out: the choice opens", "sound", "\"pop_up_open.mp3\"", 1.5},
    {"new pipe chosen", "sound", "\"close_popup_2.mp3\"", 0.6},
    {"knob open: the screwdriver in", "sound", "\"panel_come.mp3\"", 1.0},
    {"screws in: the plate out", "sound", "\"tool_fly_back.mp3\"", 4.0},
    {"burner open", "sound", "\"pop_up_open.mp3\"", 0.0},
    {"burner open: the towel in", "sound", "\"panel_come.mp3\"", 1.5},
    {"burner wiped: the remover in", "sound", "\"panel_come.mp3\"", 3.0},
    {"holes cleaned: the burner closes", "sound", "\"close_popup_2.mp3\"", 2.5},
    {"stove closed", "sound", "\"pop_up_open.mp3\"", 4.0},
    {"the finish", "sound", "\"Claping.mp3\"", 5.5},
};

TEST_F(KitchenTest, PlayedFromBoardOneThroughEveryStageToNextAndItsRoute) {
  openAsBoardOne();
  ASSERT_EQ(d.sceneClass(), "kitchen_cleaning");
  EXPECT_EQ(d.count("scene", "replace kitchen_cleaning transition"), 0u);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();

  tidyTable();
  EXPECT_EQ(view()->tableState(), K::TableClosed);
  EXPECT_EQ(view()->cleaningState(), K::SprayWaits);
  cleanPlatform();
  EXPECT_EQ(view()->cleaningState(), K::WallSprayWaits);
  cleanWall();
  EXPECT_EQ(view()->cleaningState(), K::CleaningDone);
  EXPECT_EQ(view()->basinState(), K::BasinWaits);
  basin();
  EXPECT_EQ(view()->basinState(), K::BasinDone);
  EXPECT_EQ(view()->fridgeState(), K::FridgeWaits);
  tapGerms();
  EXPECT_EQ(view()->fridgeState(), K::OldItemWaits);
  binOldItems();
  EXPECT_EQ(view()->fridgeCleanState(), K::FridgeSprayWaits);
  cleanFridge();
  EXPECT_EQ(view()->fridgeCleanState(), K::FruitWaits);
  placeFruits();
  EXPECT_EQ(view()->fruitsPlaced(), 10);
  EXPECT_EQ(view()->stoveState(), K::StoveWaits);
  repairStove();
  EXPECT_EQ(view()->stoveState(), K::StoveDone);

  const engine::RefPtr<Node> next = view()->topBar().next();
  EXPECT_FALSE(next->isVisible());
  d.seconds(5.6f);  // the stove closes after 4 s, the burst comes 1.5 s later
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 1u);
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kKitchenStageEnds);
  // The objects on the shelf, the platform and the wall clean, the germs gone, the stove mended.
  playtest::expectEndPicture(
      d, {"plateform_object_1.png", "plateform_object_2.png", "plateform_object_3.png",
          "plateform_object_4.png", "plateform_object_5.png", "plateform_object_6.png",
          "small_clean_stove.png", "Next_Button.png"},
      {"table_object_1.png", "table_object_2.png", "table_object_3.png", "table_object_4.png",
       "table_object_5.png", "table_object_6.png", "plateform_shadow_1.png",
       "plateform_shadow_6.png", "platform_dirt_1.png", "platform_dirt_2.png", "platform_dirt_3.png",
       "platform_dirt_4.png", "platform_dirt_5.png", "platform_dirt_6.png",
       "cupboard_wall_durt_1.png", "cupboard_wall_durt_2.png", "cupboard_wall_durt_3.png",
       "cupboard_wall_durt_4.png", "cupboard_wall_durt_5.png", "germ.png", "black_bg.png",
       "Handpuppy.png"});
}

// Every phase but the table waits locked; only shelf shadow 1 shows; the hint runs 0.1 s in and
// the table objects pulse from 0.6 s.
TEST_F(KitchenTest, OpensWithEveryPhaseButTheTableLocked) {
  open();
  EXPECT_EQ(view()->tableState(), K::TableWaits);
  EXPECT_EQ(view()->cleaningState(), K::CleaningLocked);
  EXPECT_EQ(view()->basinState(), K::BasinLocked);
  EXPECT_EQ(view()->fridgeState(), K::FridgeLocked);
  EXPECT_EQ(view()->fridgeCleanState(), K::FridgeCleanLocked);
  EXPECT_EQ(view()->stoveState(), K::StoveLocked);
  EXPECT_EQ(visible("plateform_shadow_1.png").size(), 1u);
  EXPECT_TRUE(visible("plateform_shadow_2.png").empty());
  EXPECT_EQ(d.runningActions(image("table_object_3.png")), 0u);
  d.seconds(0.2f);
  EXPECT_EQ(hand()->getPosition(), view()->hintFrom());
  EXPECT_TRUE(hand()->isVisible());
  d.seconds(0.45f);
  EXPECT_GT(d.runningActions(image("table_object_3.png")), 0u);
  // A locked phase answers no tap; the lock leaves the top bar working.
  for (Vec2 p : {K::kBasin, K::kFridge, K::kStove}) d.tap(p);
  EXPECT_FALSE(view()->touchLocked());
  EXPECT_EQ(view()->basinState(), K::BasinLocked);
  d.tap(K::kTablePoints[2]);
  EXPECT_TRUE(view()->touchLocked());
  d.touchEnded(K::kTablePoints[2]);
  d.tap(K::kTablePoints[3]);
  EXPECT_EQ(view()->tableState(), K::TableWaits);
  const size_t clicks = countSound("button_touch.mp3");
  d.tap(K::kMore);
  EXPECT_EQ(countSound("button_touch.mp3"), clicks + 1);
}

// The sixth object schedules the hint after 0.5 s and again after 1.5 s: the later one stands. Its
// state reset and the phase's end both fall due 1 s later; the end's 2 stays.
TEST_F(KitchenTest, TheTablesEndRestartsItsHintAndKeepsTheTableClosed) {
  open();
  for (int i = 0; i < 5; ++i) dragAndWait(K::kTablePoints[i], K::kShelfPoints[i], 1.1f);
  dragTo(K::kTablePoints[5], K::kShelfPoints[5]);
  EXPECT_EQ(view()->cleaningState(), K::SprayWaits);
  d.seconds(1.0f);
  EXPECT_FALSE(hand()->isVisible());
  EXPECT_EQ(view()->tableState(), K::TableClosed);
  d.seconds(0.55f);
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_EQ(hand()->getPosition(), Vec2(787.83f, 150.0f));
  d.seconds(5.0f);
  EXPECT_EQ(view()->tableState(), K::TableClosed);
}

// A release steps back to the waiting value, sends the thing home in 0.5 s, brings the hint back
// only on its condition and frees the touches 0.6 s later; work already done stays.
TEST_F(KitchenTest, ReleasesStepBackWithTheirHintAndUnlockAfterAFraction) {
  for (const ReleaseCase& c : kReleases) {
    SCOPED_TRACE(c.name);
    open();
    if (c.reach != Reach::Start) {
      if (c.reach == Reach::OnePlaced) {
        d.seconds(0.1f);
        dragAndWait(K::kTablePoints[0], K::kShelfPoints[0], 1.1f);
      } else {
        tidyTable();
      }
    }
    if (c.reach >= Reach::GelWaits) {
      cleanPlatform();
      cleanWall();
      tapAndWait(K::kBasin, 1.4f);
      tapAndWait(K::kCockOpen, 3.6f);
      tapAndWait(K::kCockOpen, 1.7f);
    }
    if (c.reach >= Reach::DishWaits) {
      dragAndWait(K::kGelOnPlate, K::kGelPoints[0], 6.7f);
    }
    if (c.reach >= Reach::OldItems) {
      for (int n = 1; n <= 5; ++n) washDish(n);
      d.seconds(2.0f);
      tapGerms();
    }
    if (c.reach >= Reach::Pipe) {
      binOldItems();
      cleanFridge();
      placeFruits();
      tapAndWait(K::kStove, 2.8f);
      rubStep(kitchenStoveTowel(), K::kStoveDirtsOpen);
    }
    if (c.reach == Reach::Screwdriver) {
      dragAndWait(K::kCrackPipeOpen, K::kPipeDropPoints[1], 3.1f);
      tapAndWait(K::kPipeChoicesOpen[1], 2.2f);
      tapAndWait(K::kKnob, 2.2f);
    }
    ASSERT_FALSE(view()->touchLocked());
    const int before = (view()->*c.state)();
    d.touchBegan(c.pick);
    ASSERT_NE((view()->*c.state)(), before) << "not picked";
    const bool locked = view()->touchLocked();  // the old items are picked without the lock
    rubAt(c.rubAt, c.rubMoves);
    const float bar = view()->barPercent();
    d.touchMoved(c.away);
    d.touchEnded(c.away);
    EXPECT_EQ((view()->*c.state)(), c.back);
    EXPECT_EQ(view()->barPercent(), bar);
    d.seconds(0.55f);
    EXPECT_EQ(view()->touchLocked(), locked);
    EXPECT_NE(imageAt(c.thing, c.home), nullptr) << "not home";
    if (c.hint) {
      EXPECT_EQ(hand()->isVisible(), *c.hint);
    }
    d.seconds(0.1f);
    EXPECT_FALSE(view()->touchLocked());
  }
}

// Each spot takes 245 rubs: the bar stands at 6 x 245 x 0.065 on the work surface and 5 x 245 x
// 0.075 on the wall as the last spot finishes, and the step's end sets it to 100.
TEST_F(KitchenTest, EverySpotTakes245RubsAndTheBarEndsAt100) {
  open();
  tidyTable();
  auto lastSpot = [&](Vec2 plate, std::span<const Vec2> spots, Vec2 tip, int waitingNext,
                      float full) {
    d.touchBegan(plate);
    for (size_t k = 0; k + 1 < spots.size(); ++k) rubAt(spots[k] - tip, 245);
    rubAt(spots.back() - tip, 244);
    EXPECT_NEAR(view()->barPercent(), full - (full / (245.0f * spots.size())), 0.01f);
    rubAt(spots.back() - tip, 1);
    EXPECT_EQ(view()->cleaningState(), waitingNext);
    EXPECT_EQ(view()->barPercent(), 100.0f);
    d.touchEnded(plate);
    d.seconds(4.2f);
    EXPECT_EQ(view()->barPercent(), 0.0f);  // emptied once the frame has left
  };
  lastSpot(K::kSprayOnPlate, K::kPlatformDropPoints, K::kSprayTip, K::SpongeWaits, 95.55f);
  rubStep(K::kSpongeOnPlate, K::kPlatformFoamPoints);
  rubStep(K::kSprayOnPlate, K::kPlatformFoamPoints, K::kSprayTip);
  rubStep(K::kTowelOnPlate, K::kPlatformPoints);
  lastSpot(K::kSprayOnPlate, K::kWallDropPoints, K::kSprayTip, K::WallSpongeWaits, 91.875f);
}

// The spots of a rub are worked in order within a move: one finished is done at once (its look
// and its loop) before the next is rubbed, so a move that finishes a spot and rubs the next leaves
// the spray spraying and the loop playing. Each rubbed spot resumes the loop.
const std::vector<std::string> kResumed{"resume", "resume"};
const std::vector<std::string> kPausedThenResumed{"resume", "pause", "resume"};
// The spray's tip stands 50 left of and 80 above the finger.
const KitchenTest::InOrderRub kPlatformSpray{"the spray on drop 5, then on drops 5 and 6",
                                             K::kSprayOnPlate, {918.06f, 94.0f}, 244,
                                             {885.0f, 64.0f}, "cleaningSpray.mp3", kResumed};
const KitchenTest::InOrderRub kPlatformSponge{"the sponge on foam 5, then on foams 5 and 6",
                                              K::kSpongeOnPlate, {820.0f, 190.0f}, 244,
                                              {810.0f, 131.0f}, "sponge.mp3", kPausedThenResumed};
const KitchenTest::InOrderRub kPlatformTowel{"the towel on dirt 5, then on dirts 5 and 6",
                                             K::kTowelOnPlate, {900.0f, 185.0f}, 244,
                                             {840.0f, 132.0f}, "towel_use.mp3", kPausedThenResumed};
const KitchenTest::InOrderRub kFridgeSponge{"the sponge on dust 4, then on dusts 4 and 5",
                                            K::kSpongeOnPlate, {250.0f, 318.0f}, 119,
                                            {348.0f, 317.0f}, "sponge.mp3", kPausedThenResumed};
const KitchenTest::InOrderRub kStoveTowel{"the towel on stove dirt 1, then on dirts 1 and 2",
                                          {904.45f, 150.0f}, {110.0f, 240.0f}, 244,
                                          {160.0f, 185.0f}, "towel_use.mp3", kPausedThenResumed};

TEST_F(KitchenTest, ASpotFinishedWithinAMoveIsDoneBeforeTheNextOnTheWorkSurface) {
  open();
  tidyTable();
  finishOneRubbingTheNext(kPlatformSpray);
  engine::ParticleSystem* mist = particles("spray.plist").at(0);
  Node* spraying = mist->getParent();
  EXPECT_TRUE(mist->isVisible());
  EXPECT_TRUE(spraying->isVisible());
  for (Node* bottle : images("spray_1.png"))
    EXPECT_TRUE(bottle == spraying || !bottle->isVisible());  // the bottle at rest hidden
  rubTheRest(K::kPlatformDropPoints, 245, K::kSprayTip);
  finishOneRubbingTheNext(kPlatformSponge);
  rubTheRest(K::kPlatformFoamPoints, 245);
  rubStep(K::kSprayOnPlate, K::kPlatformFoamPoints, K::kSprayTip);
  finishOneRubbingTheNext(kPlatformTowel);
  rubTheRest(K::kPlatformPoints, 245);
  EXPECT_EQ(view()->cleaningState(), K::WallSprayWaits);
}

TEST_F(KitchenTest, ASpotFinishedWithinAMoveIsDoneBeforeTheNextInTheFridgeAndOnTheStove) {
  playToFridge();
  tapGerms();
  binOldItems();
  rubAll(K::kSprayOnPlate, K::kFridgeSpotPoints, 123, K::kSprayTip);
  d.seconds(4.2f);
  finishOneRubbingTheNext(kFridgeSponge);
  rubTheRest(K::kFridgeDustOpen, 120);
  placeFruits();
  tapUnlocking(K::kStove, 2.7f, 2.8f);
  finishOneRubbingTheNext(kStoveTowel);
  rubTheRest(K::kStoveDirtsOpen, 245);
  EXPECT_EQ(view()->stoveState(), K::PipeWaits);
}

// The fridge spray raises a spot by 2 (123 moves), the sponge lowers it by 2 down to 15 (120
// moves), a dish is scrubbed in 95 moves.
TEST_F(KitchenTest, FridgeSprayAndWipeAndDishScrubCounts) {
  playToBasin();
  openBasinAndPourGel();
  dragAndWait(K::kDishOpen[0], kBasinWater, 0.7f);
  tapAndWait(K::kDishInBasin[0], 2.2f);
  d.touchBegan(K::kDishSpongeOnPlate);
  rubAt(K::kDishCounter[0], 94);
  EXPECT_EQ(view()->basinState(), K::Scrubbing);
  rubAt(K::kDishCounter[0], 1);
  EXPECT_EQ(view()->basinState(), K::RinseDishWaits);
  d.touchEnded(K::kDishCounter[0]);
  d.seconds(2.7f);
  tapAndWait(K::kDishCounter[0], 1.7f);
  tapAndWait(K::kDishInBasin[0], 2.2f);
  for (int n = 2; n <= 5; ++n) washDish(n);
  d.seconds(2.0f);
  tapGerms();
  binOldItems();

  Node* drop = imageAt("water_drops.png", K::kFridgeSpotPoints[0]);
  ASSERT_NE(drop, nullptr);
  d.touchBegan(K::kSprayOnPlate);
  rubAt(K::kFridgeSpotPoints[0] - K::kSprayTip, 122);
  EXPECT_EQ(drop->getOpacity(), 244);
  rubAt(K::kFridgeSpotPoints[0] - K::kSprayTip, 1);
  EXPECT_EQ(drop->getOpacity(), 255);
  for (int k = 1; k < 8; ++k) rubAt(K::kFridgeSpotPoints[k] - K::kSprayTip, 123);
  EXPECT_EQ(view()->fridgeCleanState(), K::FridgeSpongeWaits);
  d.touchEnded(K::kSprayOnPlate);
  d.seconds(4.2f);

  Node* dust = image("freeze_dust_1.png");
  d.touchBegan(K::kSpongeOnPlate);
  rubAt(K::kFridgeDustOpen[0], 119);
  EXPECT_EQ(dust->getOpacity(), 17);
  rubAt(K::kFridgeDustOpen[0], 1);
  EXPECT_EQ(dust->getOpacity(), 0);
  for (int k = 1; k < 8; ++k) rubAt(K::kFridgeDustOpen[k], 120);
  EXPECT_EQ(view()->fridgeCleanState(), K::FruitWaits);
  d.touchEnded(K::kSpongeOnPlate);
}

// Seeded, the nine new items come once each in a random order; a draw of a used item draws again
// on the next frame; after the fridge closes no draw runs.
TEST_F(KitchenTest, TheNewItemsComeOnceEachAndNoDrawRunsAfterTheFridgeCloses) {
  engine::seedPlatformRandom(17);
  playToFridge();
  tapGerms();
  binOldItems();
  cleanFridge();
  auto drawPending = [&] {
    for (const std::string& name : d.pendingTimers(view()))
      if (name == "random_come_fruit_item") return true;
    return false;
  };
  std::vector<int> order;
  int redrawFrames = 0;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(d.runUntil(
        [&] {
          if (fruitOnPlate() == 0 && drawPending()) ++redrawFrames;
          return fruitOnPlate() != 0 && !view()->touchLocked();
        },
        5.0f));
    d.seconds(0.1f);
    const int m = fruitOnPlate();
    order.push_back(m);
    dragTo(K::kFruitOnPlate, K::kFruitPoints[m - 1]);
    EXPECT_EQ(view()->fruitItem(m)->getOpacity(), 252);
  }
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_GT(redrawFrames, 0);
  d.seconds(1.6f);  // both fall due: the draw goes on drawing until the close drops it
  EXPECT_EQ(view()->fruitsPlaced(), 10);
  EXPECT_EQ(view()->stoveState(), K::StoveWaits);
  const size_t panels = countSound("panel_come.mp3");
  for (int f = 0; f < 120; ++f) {
    d.frames(1);
    EXPECT_FALSE(drawPending());
  }
  EXPECT_EQ(countSound("panel_come.mp3"), panels);
}

// The cracked pipe and the gel bottle at rest leave the points they are carried to uncovered, so
// neither is dropped by the first move of a pick.
TEST_F(KitchenTest, PipeAndGelBottleAtRestLeaveTheirDropPointsFree) {
  open();
  auto atRest = [](const char* image, Vec2 at) {
    engine::Sprite* s = engine::Sprite::create(image);
    s->setPosition(at);
    return engine::RefPtr<engine::Sprite>(s);
  };
  const auto pipe = atRest("stove_crack_pipe.png", K::kCrackPipeOpen);
  for (Vec2 p : K::kPipeDropPoints) EXPECT_FALSE(common::hits(pipe.get(), p));
  const auto gel = atRest("gel_bottle_1.png", K::kGelOnPlate);
  for (Vec2 p : K::kGelPoints) EXPECT_FALSE(common::hits(gel.get(), p));
}

}  // namespace
