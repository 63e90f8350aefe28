// The wrecked kitchen played through the engine's test driver.
#include <gtest/gtest.h>

#include <functional>

#include "app/globals.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/shell/ShellTestKit.h"
#include "home/Kitchen_CleaningHome.h"
#include "shell/Level_ScreenHome.h"

namespace {

using K = Kitchen_CleaningHome;

// Plays the kitchen as a child would, stage by stage; each stage returns once the next can start.
struct KitchenTest : playtest::ActivityPlay<K> {
  K* kitchen() const { return view(); }
  int& entry(int e) const { return kitchen()->Item_State[e]; }
  void drag(Vec2 from, Vec2 to, float thenWait) {
    dragTo(from, to);
    d.seconds(thenWait);
  }
  static constexpr Vec2 kLid{930.0f, 142.8f};

  void putOutFires() {
    for (int i = 0; i < 5; ++i) drag(K::kBucketHome, K::kFireRing[i], i < 4 ? 2.8f : 4.6f);
  }
  void binRubbish() {
    for (int k = 0; k < 10; ++k) drag(K::kWestHome[k], kLid, k < 9 ? 0.8f : 3.0f);
  }
  void loadTrolley() {
    for (int k = 0; k < 6; ++k) drag(K::kThingHome[k], K::kTrolleyDrop, k < 5 ? 1.1f : 2.6f);
  }
  void sprayDust() {
    for (int k = 0; k < 9; ++k)
      drag(K::kSprayHome, K::kFoamAt[k] - K::kNozzleOffset, k < 8 ? 2.5f : 4.1f);
  }
  // Rubs each patch with the held tool until it is finished (its rotation mark turns 1).
  void rubAll(std::span<engine::Sprite* const> patches, std::span<const Vec2> at) {
    for (size_t k = 0; k < at.size(); ++k)
      rubUntil(at[k], [&] { return patches[k + 1]->getRotation() == 1.0f; }, 200);
  }
  void spongeAndTowel() {
    d.touchBegan(K::kSpongeHome);
    rubAll(kitchen()->Foam_Patch, K::kFoamAt);
    d.touchEnded({500, 400});
    d.seconds(2.9f);
    d.touchBegan(K::kTowelHome + Vec2(0, 10));
    rubAll(kitchen()->Dirt_Patch, K::kDirtAt);
    d.touchEnded({500, 400});
    d.seconds(1.9f);
  }
  static constexpr Vec2 kBowlDrop{499.4f, 378.0f};
  void repairBurner() {
    d.tap(kitchen()->Dirty_Burner->getPosition());
    d.seconds(1.4f);
    drag({890.6f, 76.8f}, kBowlDrop, 1.4f);   // grate 1
    drag({890.6f, 76.8f}, kBowlDrop, 1.4f);   // grate 2
    drag({925.7f, 126.0f}, kBowlDrop, 4.6f);  // the jug
    drag({923.0f, 66.0f}, kBowlDrop, 0.6f);   // the lemon
    d.tap({497.6f, 438.0f});                  // squeezed
    d.seconds(3.8f);
    drag({930.0f, 85.0f}, kBowlDrop, 2.35f);  // the powder
    d.touchBegan({496.7f, 376.8f});
    rubUntil({500, 300}, [&] { return entry(K::Spoons) == K::SecondDone; }, 200);
    d.touchEnded({500, 300});
    d.seconds(2.4f);
    d.touchBegan({881.6f, 79.2f});
    for (int n = 1; n <= 2; ++n) {
      engine::Sprite* dust = kitchen()->Grate_Dust[n];
      rubUntil(kitchen()->Burner_Grate[n]->getPosition() + Vec2(120, 20),
               [&] { return dust->getOpacity() == 0; }, 200);
    }
    d.touchEnded({500, 400});
    d.seconds(2.6f);
  }
  static constexpr Vec2 kDriverHome{940.2f, 114.0f};
  static constexpr Vec2 kTipAbove{0.0f, 62.0f};
  void repairDrawer() {
    d.tap(kitchen()->Broken_Drawer->getPosition());
    d.seconds(1.4f);
    for (int j = 0; j < 4; ++j) drag(kDriverHome, K::kDrawerHole[j] + kTipAbove, j < 3 ? 2.0f : 2.8f);
    d.tap({711.4f, 334.8f});  // the broken door flies away
    d.seconds(1.4f);
    drag({953.7f, 75.6f}, {603.0f, 476.4f}, 1.4f);         // the new door
    drag({939.3f, 66.0f}, {777.9f, 484.8f - 90.0f}, 1.4f);  // the upper bracket
    drag({941.1f, 55.2f}, {772.5f, 195.6f - 90.0f}, 1.4f);  // the lower bracket
    for (int k = 0; k < 4; ++k) drag({941.1f, 55.2f}, K::kDrawerHole[k] - Vec2(0, 80), 1.4f);
    for (int k = 1; k <= 4; ++k)
      drag(kDriverHome, kitchen()->Drawer_New_Screw[k]->getPosition() + kTipAbove, k < 4 ? 2.0f : 3.6f);
  }
  static constexpr Vec2 kFridgeDriverHome{940.169f, 114.0f};
  void repairFridge() {
    d.tap(kitchen()->Fridge_Tap_Target->getPosition());
    d.seconds(1.4f);
    d.touchBegan({922.141f, 157.2f});
    for (int k = 1; k <= 2; ++k) {
      engine::Sprite* web = kitchen()->Cobweb[k];
      rubUntil(web->getPosition(), [&] { return web->getRotation() == 1.0f; }, 300);
    }
    d.touchEnded({500, 400});
    d.seconds(1.9f);
    for (int k = 0; k < 4; ++k) drag(kFridgeDriverHome, K::kTrayHole[k] + kTipAbove, k < 3 ? 2.0f : 2.8f);
    d.tap({520.113f, 343.2f});  // the tray joint
    d.seconds(0.6f);
    d.tap({519.211f, 301.2f});  // the water pours
    d.seconds(2.5f);
    d.tap({519.211f, 301.2f});  // the empty tray goes back
    d.seconds(0.9f);
    drag({939.268f, 66.0f}, {321.803f, 354.0f - 80.0f}, 1.4f);
    drag({941.071f, 55.2f}, {705.803f, 351.6f - 80.0f}, 1.4f);
    for (int k = 0; k < 4; ++k) drag({941.071f, 55.2f}, K::kTrayHole[k] - Vec2(0, 70), 1.4f);
    for (int k = 1; k <= 4; ++k)
      drag(kFridgeDriverHome, kitchen()->Fridge_New_Screw[k]->getPosition() + kTipAbove,
           k < 4 ? 2.0f : 5.0f);
  }
  void fillPanel() {
    for (int k = 0; k < 3; ++k) drag(K::kThumbAt[k], K::kPiecePlace[k], k < 2 ? 0.6f : 2.3f);
  }
  void playToBurner() {
    d.seconds(5.7f);
    putOutFires();
    binRubbish();
    loadTrolley();
    sprayDust();
    spongeAndTowel();
  }
};

TEST_F(KitchenTest, PlaythroughFromTheHomeLevelScreenToTheLoadingScreen) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_1.png");
  ASSERT_EQ(d.sceneClass(), "Kitchen_CleaningHome");
  EXPECT_EQ(Which_Level_Home, 1);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.seconds(5.5f);
  EXPECT_EQ(kitchen()->Touch_Busy, 1);  // the opening holds the touches until 5.6 s
  d.seconds(0.2f);
  EXPECT_EQ(kitchen()->Touch_Busy, 0);
  putOutFires();
  EXPECT_EQ(kitchen()->Fire_Count, 6);
  binRubbish();
  EXPECT_EQ(entry(K::BinCount), 11);
  EXPECT_EQ(kitchen()->Trolley->getOpacity(), K::kOpened);
  loadTrolley();
  EXPECT_EQ(entry(K::OnTrolley), 7);
  sprayDust();
  EXPECT_EQ(entry(K::SprayBottle), K::Closed);
  spongeAndTowel();
  EXPECT_EQ(entry(K::Wiped), 10);
  EXPECT_EQ(entry(K::Dried), 12);
  repairBurner();
  EXPECT_EQ(entry(K::Brush), K::Done);
  EXPECT_EQ(kitchen()->Burner_Popup->getScale(), 0.0f);
  repairDrawer();
  EXPECT_EQ(entry(K::ScrewsFitted), 5);
  EXPECT_EQ(kitchen()->Drawer_Popup->getScale(), 0.0f);
  repairFridge();
  EXPECT_EQ(entry(K::Drilling), 3);
  EXPECT_EQ(kitchen()->Fridge_Popup->getScale(), 0.0f);
  fillPanel();
  EXPECT_EQ(entry(K::PanelPiece1), 3);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), 1u);
  EXPECT_EQ(particles("Quorvin_Wobbet_Fullscreen.plist").size(), 1u);
  EXPECT_EQ(view()->topBar().next()->getPosition(), K::kNextIn);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  d.clearEvents();
  d.tap(K::kNextIn);
  EXPECT_EQ(Which_Level_Home, 2);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition="), 0u);  // a cut
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  // No living room yet: the loading screen falls back to the Home level screen.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Level_ScreenHome"; }, 9.0f));
}

TEST_F(KitchenTest, BuildsWithEveryAssetAndTheKitchenFrame) {
  open();
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
  for (const engine::TraceEvent& e : d.events("log", "\"catalogue error")) ADD_FAILURE() << e.text;
  EXPECT_EQ(kitchen()->getTag(), K::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 38u);
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(54.985741f, 706.800415f));
  EXPECT_EQ(image("Level_Screen_Button.png")->getLocalZOrder(), 0);
  EXPECT_EQ(image("Next_Button.png")->getPosition(), Vec2(-200.0f, 478.800354f));
  EXPECT_EQ(image("Velvetpaw_Frame.png"), nullptr);  // no icon ad in these tests
  EXPECT_EQ(StoreiconadX, 0.0f);
}

TEST_F(KitchenTest, IconAdCornerAtTheKitchensPoints) {
  host.iconReady(true);
  host.bannerHeight("50");
  open();
  ASSERT_NE(image("Velvetpaw_Frame.png"), nullptr);
  EXPECT_EQ(image("Velvetpaw_Frame.png")->getPosition(), Vec2(932, 658));
  EXPECT_EQ(StoreiconadX, 932.0f);
  EXPECT_EQ(StoreiconadY, 668.0f);
}

}  // namespace
