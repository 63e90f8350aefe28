// The cake's baking, pushed over a stand-in kitchen, played as a child would through to the
// dressing and back.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/shell/ShellTestKit.h"
#include "game/common/StageEnds.h"
#include "game/wisperlane/KitchenPlay.h"
#include "wisperlane/Kitchen_Cake_Making.h"

namespace {

using engine::Vec2;
using M = Kitchen_Cake_Making;

struct CakeMakingTest : playtest::ActivityPlay<M> {
  void SetUp() override {
    How_Many_Coin_Give = 30;
    kitchenplay::pushOverStandIn<M>(d);
  }
  M* scene() const { return dynamic_cast<M*>(d.findByClass("Kitchen_Cake_Making")); }
  static Vec2 home(int tool) { return M::kToolHomes[size_t(tool - 1)]; }
  Vec2 onOven(engine::Node* child) const { return d.worldCenter(child); }

  void bake() { kitchenplay::bake(d); }
};

using wisperplay::kFrame;
// Each stage's sparkle (its delay after the drop or tap, or its sequence's end), the cheer, Next.
const playtest::StageEnd kCakeEnds[] = {
    {"flour in", "sound", "\"tool_complete.mp3\"", 2.0 - kFrame},
    {"sugar in", "sound", "\"tool_complete.mp3\"", 2.0 - kFrame},
    {"milk poured", "sound", "\"tool_complete.mp3\"", 4.6 - kFrame},
    {"stirred", "sound", "\"tool_complete.mp3\"", 1.6 - kFrame},
    {"poured into the dish", "sound", "\"tool_complete.mp3\"", 4.1 - kFrame},
    {"oven opened", "sound", "\"tool_complete.mp3\"", 0.2 - kFrame},
    {"dish in the oven", "sound", "\"tool_complete.mp3\"", 0.2 - kFrame},
    {"oven on", "sound", "\"tool_complete.mp3\"", 0.2 - kFrame},
    {"baked: the clock closes", "sound", "\"tool_complete.mp3\"", 9.0 - kFrame},
    {"oven opened again", "sound", "\"tool_complete.mp3\"", 0.2 - kFrame},
    {"cake on the plate", "sound", "\"tool_complete.mp3\"", 0.5 - kFrame},
    {"cake on the plate: the cheer", "sound", "\"cheer.mp3\"", 1.5 - kFrame},
    {"cake on the plate: Next in", "sound", "\"Entry_SFX.mp3\"", 3.0 - kFrame},
    {"Next: the dressing", "scene", "replace Kitchen_Cake_Decoration", 0.4 - kFrame},
};

TEST_F(CakeMakingTest, BakesTheCakeAndNextLeadsToTheDressingAboveTheKitchen) {
  EXPECT_EQ(d.count("log", "\"Kitchen_Cake_Making\""), 0u);  // no start line
  d.clearEvents();  // the stage ends from the first pick
  const int before = Total_Coin;
  bake();
  EXPECT_EQ(scene()->thumb(M::Cake)->getTag(), M::Used);
  d.seconds(4.0f);
  EXPECT_EQ(Total_Coin - before, 150);  // five awards of three coins
  EXPECT_EQ(countSound("cheer.mp3"), 1u);
  EXPECT_EQ(countSound("DT_snd_liquidsuck.mp3"), 4u);
  EXPECT_TRUE(liveLoops().empty());  // the clock's tick stopped
  playtest::expectEndPicture(
      d, {"KV_CM_oven_door_Close.png", "KV_CM_oven_off_btn.png", "Next_Button.png"},
      {"KV_CM_oven_door_Open.png", "KV_CM_oven_on_btn.png"});
  d.tap(M::kNextAt);
  d.seconds(0.5f);
  EXPECT_EQ(d.sceneClass(), "Kitchen_Cake_Decoration");
  EXPECT_EQ(engine::Director::instance().sceneStackDepth(), 2u);
  playtest::expectStageEnds(d, kCakeEnds);
}

TEST_F(CakeMakingTest, RefusedPicksAndTaps) {
  d.seconds(4.8f);
  dragTo(home(M::Flour), {600, 160});  // before 5 s
  EXPECT_EQ(scene()->thumb(M::Flour)->getTag(), M::Pickable);
  d.seconds(0.5f);
  dragTo(home(M::Sugar), {600, 160});  // still at half opacity
  EXPECT_EQ(scene()->thumb(M::Sugar)->getTag(), M::Pickable);
  d.tap(onOven(scene()->ovenDoor()));  // the bowl is not poured
  d.tap(onOven(scene()->ovenButton()));
  EXPECT_EQ(scene()->ovenDoor()->getTag(), M::Pickable);
  EXPECT_EQ(scene()->ovenButton()->getTag(), M::Pickable);
  d.key();
  d.frames(2);
  EXPECT_EQ(d.sceneClass(), "Kitchen_Cake_Making");
}

// Caught again on its way home, a tool stays with the finger: the pick stops the flight.
TEST_F(CakeMakingTest, APickDuringTheReturnFlightKeepsTheToolInHand) {
  d.seconds(5.1f);
  d.touchBegan(home(M::Flour));
  d.touchMoved({300, 300});
  d.seconds(0.6f);  // the pick guard is over while the tool is held
  d.touchEnded({300, 300});
  d.frames(2);      // the tool is on its 0.2 s way home
  d.touchBegan(home(M::Flour));
  d.touchMoved({250, 250});
  d.seconds(0.3f);
  EXPECT_TRUE(scene()->working(M::Flour)->isVisible());
  EXPECT_TRUE(near(scene()->working(M::Flour)->getPosition(), Vec2(250, 310)));
  d.touchEnded({250, 250});
}

}  // namespace
