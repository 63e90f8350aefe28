// The car repair played through the engine's test driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/globals.h"
#include "game/home/CarPlay.h"
#include "shell/Level_ScreenHome.h"

namespace {

using cartest::C;
using cartest::CarPlay;
using engine::Node;
using engine::Vec2;
using engine::testing::Driver;
using shelltest::countSound;

struct CarTest : ::testing::Test {
  Driver d;
  shelltest::AdHost host;
  CarPlay play{d};

  Node* hintHand() const { return play.image("Indicator.png"); }
  Node* next() const {
    for (Node* n : play.images("Next_Button.png"))
      if (n->isVisible()) return n;
    return nullptr;
  }
  // The ids of the plays of a file, in order.
  std::vector<std::string> playIds(const std::string& file) const {
    std::vector<std::string> ids;
    for (const engine::TraceEvent& e : d.events("sound", "play "))
      if (e.text.find("\"" + file + "\"") != std::string::npos)
        ids.push_back(e.text.substr(5, e.text.find(' ', 5) - 5));
    return ids;
  }
  bool happened(const std::string& text) const {
    for (const engine::TraceEvent& e : d.events("sound"))
      if (e.text == text) return true;
    return false;
  }
};

TEST_F(CarTest, PlaythroughFromTheHomeLevelScreenToTheLoadingScreensRoute) {
  Which_Game = 2;
  engine::Director::instance().runWithScene(Level_ScreenHome::createScene());
  d.frames(1);
  d.tap({521.014099f, 328.800262f});  // picture 5
  d.frames(2);
  ASSERT_EQ(d.sceneClass(), "Car_Repairing");
  EXPECT_EQ(Which_Level_Home, 5);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  EXPECT_EQ(play.step(), C::DrillWaits);

  play.playTo(C::SprayWaits);
  EXPECT_EQ(play.spray(), 249);
  EXPECT_EQ(play.car()->whiteBody()->getOpacity(), 255);
  play.colour();
  EXPECT_TRUE(play.image("car_3.png")->isVisible());
  play.refuel();

  // The finish comes 6 s after the pipe reaches the lid; Next slides in over 0.5 s.
  const size_t cheers = countSound("Quorvin_cheer.mp3");
  d.seconds(5.9f);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), cheers);
  d.seconds(0.7f);
  EXPECT_EQ(countSound("Quorvin_cheer.mp3"), cheers + 1);
  ASSERT_NE(next(), nullptr);
  EXPECT_EQ(next()->getPosition(), C::kNextAt);

  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  d.clearEvents();
  d.tap(C::kNextAt);
  EXPECT_EQ(Which_Level_Home, 6);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  const std::vector<engine::TraceEvent> replaced = d.events("scene", "replace Loading_ADHome");
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_EQ(replaced[0].text, "replace Loading_ADHome");  // no transition
  // Home level 6 has no activity yet: the loading screen falls back to the Home level screen.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Level_ScreenHome"; }, 12.0f));
}

}  // namespace
