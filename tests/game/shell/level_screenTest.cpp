/*
 * Drives the Tollivan level screen by touch and checks which boards stand on screen, what choosing
 * one changes and where it leads. Opening leaves the trace empty, so the sound counts cover only
 * what the touches cause.
 */
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "shell/level_screen.h"

namespace {

using TollivanLevels = shelltest::LevelScreenTest<level_screen>;

TEST_F(TollivanLevels, OnlyFourBoardsStandOnScreen) {
  open();
  for (int k = 1; k <= 7; ++k) {
    engine::Node* board = driver.findByImage("popup_" + std::to_string(k) + ".png");
    const bool onScreen = board->getPositionX() < 1024.0f && board->getPositionY() < 768.0f;
    // Boards 2, 3 and 7 must still exist in the scene, each at x 1024 or more or at y 768 or more.
    EXPECT_EQ(onScreen, k == 1 || k == 4 || k == 5 || k == 6) << "board " << k;
  }
}

TEST_F(TollivanLevels, ABoardOpensItsActivityAndIsMarked) {
  RoutedStandIn::routeAt(3, 5);
  open();
  const engine::RefPtr<engine::Node> board =
      driver.findByImage("popup_5.png");  // outlives the screen
  // The choice, the mark and the sound come with the touch-down, so they are checked before the
  // release.
  driver.touchBegan({858.96f, 500.0f});
  EXPECT_EQ(Which_Level_Tollivan, 5);
  EXPECT_EQ(board->getOpacity(), 253);
  EXPECT_EQ(shelltest::countSound("bring2.mp3"), 1u);
  driver.touchEnded({858.96f, 500.0f});
  EXPECT_EQ(driver.sceneClass(), "RoutedStandIn");
}

TEST_F(TollivanLevels, AChosenBoardCannotBeChosenAgain) {
  RoutedStandIn::unroute(3, 6);  // so that the screen stays for a second tap
  open();
  driver.tap({858.96f, 220.0f});
  driver.tap({858.96f, 220.0f});
  EXPECT_EQ(shelltest::countSound("bring2.mp3"), 1u);
  EXPECT_EQ(driver.sceneClass(), "level_screen");
}
}  // namespace
