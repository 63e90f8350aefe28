// The kitchen played through the engine's test driver, stage by stage as a child would.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "shell/ActivityRoutes.h"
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
  void dragAndWait(Vec2 from, Vec2 to, float seconds) {
    dragTo(from, to);
    d.seconds(seconds);
  }
  // A tool picked at `from`, rubbed `moves` times at each point, then let go.
  void rubEach(Vec2 from, std::initializer_list<Vec2> points, int moves, Vec2 tip = {}) {
    d.touchBegan(from);
    for (Vec2 p : points) rubAt(p - tip, moves);
    d.touchEnded(from);
  }
  template <size_t N>
  void rubAll(Vec2 from, const Vec2 (&points)[N], int moves, Vec2 tip = {}) {
    d.touchBegan(from);
    for (Vec2 p : points) rubAt(p - tip, moves);
    d.touchEnded(from);
  }

  // ---- the stages ----
  void tidyTable() {
    for (int i = 0; i < 6; ++i) dragAndWait(K::kTablePoints[i], K::kShelfPoints[i], 1.1f);
    d.seconds(0.6f);  // the plate and the spray are in
  }
  void cleanPlatform() {
    rubAll(K::kSprayOnPlate, K::kPlatformDropPoints, 245, K::kSprayTip);
    d.seconds(4.2f);
    rubAll(K::kSpongeOnPlate, K::kPlatformFoamPoints, 245);
    d.seconds(4.2f);
    rubAll(K::kSprayOnPlate, K::kPlatformFoamPoints, 245, K::kSprayTip);
    d.seconds(4.2f);
    rubAll(K::kTowelOnPlate, K::kPlatformPoints, 245);
    d.seconds(4.2f);
  }
  void cleanWall() {
    rubAll(K::kSprayOnPlate, K::kWallDropPoints, 245, K::kSprayTip);
    d.seconds(4.2f);
    rubAll(K::kSpongeOnPlate, K::kWallDropPoints, 245);
    d.seconds(4.2f);
    rubAll(K::kBrushOnPlate, K::kWallPoints, 245, K::kBrushTip);
    d.seconds(4.2f);
  }
  void openBasinAndPourGel() {
    tapAndWait(K::kBasin, 1.4f);
    tapAndWait(K::kCockOpen, 3.6f);
    tapAndWait(K::kCockOpen, 1.7f);
    dragAndWait(K::kGelOnPlate, K::kGelPoints[0], 6.7f);
  }
  void washDish(int n) {
    dragAndWait(K::kDishOpen[n - 1], kBasinWater, 0.7f);
    tapAndWait(K::kDishInBasin[n - 1], 2.2f);
    rubEach(K::kDishSpongeOnPlate, {K::kDishCounter[n - 1]}, 95);
    d.seconds(2.7f);
    tapAndWait(K::kDishCounter[n - 1], 1.7f);
    tapAndWait(K::kDishInBasin[n - 1], 2.2f);
  }
  void basin() {
    openBasinAndPourGel();
    for (int n = 1; n <= 5; ++n) washDish(n);
    d.seconds(2.0f);  // the close-up has shrunk, the basin is done
  }
  void tapGerms() {
    tapAndWait(K::kFridge, 1.8f);
    for (int g = 0; g < 8; ++g) {
      Node* germ = nullptr;
      for (Node* n : visible("germ.png")) germ = n;
      ASSERT_NE(germ, nullptr);
      tapAndWait(centre(germ), 0.7f);
    }
    d.seconds(1.5f);  // the bins are in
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
    tapAndWait(K::kStove, 2.8f);
    rubAll(kitchenStoveTowel(), K::kStoveDirtsOpen, 245);
    d.seconds(4.2f);
    dragAndWait(K::kCrackPipeOpen, K::kPipeDropPoints[1], 3.1f);
    tapAndWait(K::kPipeChoicesOpen[1], 2.2f);
    tapAndWait(K::kKnob, 2.2f);
    dragAndWait({903.21f, 129.6f}, K::kKnob - K::kScrewTip, 4.7f);
    tapAndWait(K::kKnobOff, 0.7f);
    tapAndWait(K::kBurner, 2.7f);
    rubAll(kitchenStoveTowel(), K::kBurnerDustsOpen, 245);
    d.seconds(4.2f);
    rubAll({901.41f, 128.4f}, K::kBurnerHolesOpen, 245, K::kRemoverTip);
  }
  static Vec2 kitchenStoveTowel() { return {904.45f, 150.0f}; }
  void playToBasin() {
    open();
    tidyTable();
    cleanPlatform();
    cleanWall();
  }
};

TEST_F(KitchenTest, PlayedFromBoardOneThroughEveryStageToNextAndItsRoute) {
  openAsBoardOne();
  ASSERT_EQ(d.sceneClass(), "kitchen_cleaning");
  EXPECT_EQ(d.count("scene", "replace kitchen_cleaning transition"), 0u);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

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

  d.clearEvents();
  d.tap(K::kNext);
  EXPECT_EQ(Which_Level_Tollivan, 4);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition"), 0u);
  EXPECT_EQ(next->getOpacity(), 254);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  // The loading screen opens Tollivan 4 where a scene answers it, else the level screen.
  const std::string after = routes::isRouted(3, 4) ? "bath_room_cleaning" : "level_screen";
  EXPECT_TRUE(d.runUntil([&] { return d.sceneClass() == after; }, 9.0f)) << d.sceneClass();
}

TEST_F(KitchenTest, NoAssetIsMissing) {
  open();
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
}

}  // namespace
