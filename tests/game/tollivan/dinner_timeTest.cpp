// The dinner table played through the engine's test driver, stage by stage as a child would.
#include <gtest/gtest.h>

#include <string>

#include "base/globals.h"
#include "common/ShellLinks.h"
#include "engine/engine.h"
#include "engine/skeleton.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "shell/level_screen.h"
#include "tollivan/dinner_time.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using D = dinner_time;

struct DinnerTest : ActivityPlay<D> {
  // Board 2 of the Tollivan level screen stands off screen; a touch there is the only way in.
  void openAsBoardTwo() {
    Which_Game = 3;  // the world map's choice
    openFrom<level_screen>("popup_2.png");
  }

  void tapAndWait(Vec2 at, float seconds) {
    d.tap(at);
    d.seconds(seconds);
  }
  void dragAndWait(Vec2 from, Vec2 to, float seconds) {
    dragTo(from, to);
    d.seconds(seconds);
  }
  engine::SkeletonNode* skeleton(bool boy) const {
    auto isSkeleton = [](Node* n) { return dynamic_cast<engine::SkeletonNode*>(n) != nullptr; };
    for (Node* n : d.all(isSkeleton))
      if ((n->getPositionX() < 500.0f) == boy) return static_cast<engine::SkeletonNode*>(n);
    return nullptr;
  }
  std::string playing(bool boy) const {
    auto* entry = skeleton(boy)->getCurrent(0);
    return entry ? entry->animation : "";
  }

  // What the child sees of the sprites (the hint hands aside): picture, place, opacity and z.
  std::vector<std::string> visibleSprites() const {
    std::vector<std::string> shown;
    auto isShownSprite = [](Node* n) {
      return dynamic_cast<engine::Sprite*>(n) != nullptr && n->isVisible();
    };
    for (Node* n : d.all(isShownSprite)) {
      const engine::Texture2D* picture = static_cast<engine::Sprite*>(n)->getTexture();
      const std::string name = picture ? picture->getName() : "";
      if (name == "Handpuppy.png") continue;
      shown.push_back(name + " " + std::to_string(n->getPositionX()) + "," +
                      std::to_string(n->getPositionY()) + " op=" + std::to_string(n->getOpacity()) +
                      " z=" + std::to_string(n->getLocalZOrder()));
    }
    return shown;
  }

  // ---- the stages ----
  void chairs() {
    for (Vec2 chair : D::kChairAt) tapAndWait(chair, 0.6f);
    d.seconds(1.6f);  // the characters walk in, the lock ends
  }
  void seat() {
    d.tap(centre("dinner-time-boy-standup_.png"));
    d.tap(centre("dinner-time-dad-standup_.png"));
    d.seconds(2.2f);  // the cloth panel is in
  }
  void cloth(int number = 3) {
    tapAndWait({D::kClothX, D::kClothY[number - 1]}, 1.2f);
    tapAndWait(D::kDoneButton, 2.7f);
  }
  Vec2 slot(int i) const { return i == 1 ? D::kSlotA : D::kSlotB; }
  // Two things of a two-slot family from the panel to their places; the next family is in after.
  void family(D::Family f) {
    dragAndWait(slot(1), D::kPlaceAt[f][0], 0.7f);
    dragAndWait(slot(2), D::kPlaceAt[f][1], 2.7f);
  }
  void plates() {
    dragAndWait({D::kClothX, D::kClothY[0]}, D::kPlaceAt[D::Plates][0], 0.7f);
    dragAndWait({D::kClothX, D::kClothY[1]}, D::kPlaceAt[D::Plates][1], 2.7f);
  }
  void setTable() {
    family(D::Candles);
    plates();
    for (D::Family f : {D::Cutlery, D::Jugs, D::Glasses, D::Bowls}) family(f);
    dragAndWait(slot(1), D::kPlaceAt[D::Food][0], 0.7f);
    dragAndWait(slot(2), D::kPlaceAt[D::Food][1], 1.2f);
  }
  void serve() {
    const Vec2 pot = D::kPlaceAt[D::Food][0], pizza = D::kPlaceAt[D::Food][1];
    dragAndWait(pot, D::kBowlPoints[0][0], 3.7f);
    dragAndWait(pot, D::kBowlPoints[1][0], 4.1f);
    dragAndWait(pizza, D::kSlicePoints[0][0], 0.6f);
    dragAndWait(pizza, D::kSlicePoints[1][0], 0.6f);
    const Vec2 jug = D::kPlaceAt[D::Jugs][1];
    dragAndWait(jug, D::kGlassPoints[0][0], 3.7f);
    dragAndWait(jug, D::kGlassPoints[1][0], 5.2f);
  }
  // A turn's spoon, slice or glass waits at its home.
  Vec2 thingOfTurn(int turn) const { return D::kTurns[turn].home; }
  void feedTurn(int turn, float wait) {
    dragAndWait(thingOfTurn(turn), D::kTurns[turn].mouth[0], wait);
  }
  void playToServing() {
    open();
    chairs();
    seat();
    cloth();
    setTable();
  }
  void playToFeeding() {
    playToServing();
    serve();
  }
};

// Each stage ends on the panel or a wish bubble coming or going ("panel_come.mp3",
// "tool_fly_back.mp3"), on its sparkle or on its pour, timed from the touch that finished it.
const playtest::StageEnd kDinnerStageEnds[] = {
    {"chairs out: the boy and the father come", "sound", "\"panel_come.mp3\"", 1.0},
    {"both seated: the cloths in", "sound", "\"panel_come.mp3\"", 1.0},
    {"cloth laid", "sound", "\"coloring_selected.mp3\"", 1.0},
    {"cloth done: the candles in", "sound", "\"panel_come.mp3\"", 1.5},
    {"candles placed: the plates in", "sound", "\"panel_come.mp3\"", 1.5},
    {"plates placed: the knives and spoons in", "sound", "\"panel_come.mp3\"", 1.5},
    {"knives and spoons placed: the jugs in", "sound", "\"panel_come.mp3\"", 1.5},
    {"jugs placed: the glasses in", "sound", "\"panel_come.mp3\"", 1.5},
    {"glasses placed: the bowls in", "sound", "\"panel_come.mp3\"", 1.5},
    {"bowls placed: the food in", "sound", "\"panel_come.mp3\"", 1.5},
    {"food placed: the panel out", "sound", "\"tool_fly_back.mp3\"", 0.5},
    {"bowl 1 filled", "sound", "\"pour_water.mp3\"", 0.2},
    {"bowl 2 filled", "sound", "\"pour_water.mp3\"", 0.2},
    {"slice 1 served", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"slice 2 served", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"glass 1 filled", "sound", "\"pour_water.mp3\"", 0.2},
    {"glass 2 filled", "sound", "\"pour_water.mp3\"", 0.2},
    {"glass 2 filled: the boy's first wish", "sound", "\"panel_come.mp3\"", 4.0},
    {"boy's soup: his bubble closes", "sound", "\"panel_come.mp3\"", 1.5},
    {"boy's soup: the father's wish", "sound", "\"panel_come.mp3\"", 3.0},
    {"father's soup: his bubble closes", "sound", "\"panel_come.mp3\"", 1.5},
    {"father's soup: the boy's wish", "sound", "\"panel_come.mp3\"", 3.0},
    {"boy's pizza: his bubble closes", "sound", "\"panel_come.mp3\"", 1.5},
    {"boy's pizza: the father's wish", "sound", "\"panel_come.mp3\"", 3.0},
    {"father's pizza: his bubble closes", "sound", "\"panel_come.mp3\"", 1.5},
    {"father's pizza: the boy's wish", "sound", "\"panel_come.mp3\"", 3.0},
    {"boy's drink: his bubble closes", "sound", "\"panel_come.mp3\"", 2.5},
    {"boy's drink: the father's wish", "sound", "\"panel_come.mp3\"", 3.5},
    {"father's drink: his bubble closes", "sound", "\"panel_come.mp3\"", 2.5},
    {"the finish", "sound", "\"Claping.mp3\"", 5.0},
};

TEST_F(DinnerTest, PlayedFromBoardTwoToNextAndBackToTheLevelScreen) {
  openAsBoardTwo();
  ASSERT_EQ(d.sceneClass(), "dinner_time");
  EXPECT_EQ(d.count("scene", "replace dinner_time"), 1u);
  EXPECT_EQ(d.count("scene", "replace dinner_time transition"), 0u);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();

  chairs();
  EXPECT_EQ(view()->chairsPulled(), 5);
  seat();
  cloth(2);
  EXPECT_EQ(view()->familyState(D::Candles), D::Open);
  setTable();
  for (int f = D::Candles; f < D::kFamilies; ++f)
    EXPECT_EQ(view()->familyState(D::Family(f)), D::Closed) << "family " << f;
  serve();
  EXPECT_EQ(view()->familyState(D::Food), D::FoodServed);
  EXPECT_EQ(view()->juiceState(), D::JuiceDone);
  EXPECT_EQ(view()->feedState(), D::BoySoupWaits);
  for (int turn = 0; turn < 6; ++turn) feedTurn(turn, 4.7f);
  EXPECT_EQ(view()->feedState(), D::Fed);

  const engine::RefPtr<Node> next = view()->topBar().next();  // outlives the scene
  EXPECT_FALSE(next->isVisible());
  d.seconds(0.4f);  // 5 s after the last drink
  EXPECT_TRUE(next->isVisible());
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 1u);
  EXPECT_EQ(countSound("Claping.mp3"), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kDinnerStageEnds);
  // The two seated at the laid table; the standing two, the cloths' done button and the pouring
  // jug gone.
  playtest::expectEndPicture(d, {"dinner_table.png", "Next_Button.png"},
                             {"dinner-time-boy-standup_.png", "dinner-time-dad-standup_.png",
                              "button_done_.png", "use_jug_animation_0.png", "Handpuppy.png"});
}

TEST_F(DinnerTest, BuildsItsSkeletonAnimations) {
  open();
  for (const char* name : {"dinner-time-view-boy-normal", "dinner-time-view-boy-happy",
                           "dinner-time-view-boy-open-mouth", "dinner-time-view-boy-eating"})
    EXPECT_TRUE(skeleton(true)->hasAnimation(name)) << name;
  for (const char* name : {"dinner-time-dad-normal", "dinner-time-dad-happy",
                           "dinner-time-dad-open-mouth", "dinner-time-dad-open-eating"})
    EXPECT_TRUE(skeleton(false)->hasAnimation(name)) << name;
  EXPECT_EQ(skeleton(true)->getTimeScale(), 0.2f);
  EXPECT_EQ(playing(true), "dinner-time-view-boy-normal");
  EXPECT_EQ(playing(false), "dinner-time-dad-normal");
}

// A closing queues its state write after the placement's reset, and the pours do the same: when
// both fall due in one frame the later write stands.
TEST_F(DinnerTest, SameFrameWritesEndClosedPizzaWaitingAndJuiceDone) {
  open();
  chairs();
  seat();
  cloth();
  dragAndWait(slot(1), D::kPlaceAt[D::Candles][0], 0.7f);
  dragTo(slot(2), D::kPlaceAt[D::Candles][1]);
  EXPECT_EQ(view()->familyState(D::Candles), D::Placed);
  d.seconds(0.6f);
  EXPECT_EQ(view()->familyState(D::Candles), D::Closed);
  EXPECT_EQ(view()->familyState(D::Plates), D::Open);
  d.seconds(2.1f);
  plates();
  for (D::Family f : {D::Cutlery, D::Jugs, D::Glasses, D::Bowls}) family(f);
  dragAndWait(slot(1), D::kPlaceAt[D::Food][0], 0.7f);
  dragAndWait(slot(2), D::kPlaceAt[D::Food][1], 1.2f);
  EXPECT_EQ(view()->familyState(D::Food), D::PotWaits);

  const Vec2 pot = D::kPlaceAt[D::Food][0];
  dragAndWait(pot, D::kBowlPoints[0][1], 3.7f);
  EXPECT_EQ(view()->familyState(D::Food), D::PotWaits);
  dragTo(pot, D::kBowlPoints[1][1]);
  EXPECT_EQ(view()->soupCount(), 3);
  d.seconds(3.6f);
  EXPECT_EQ(view()->familyState(D::Food), D::PizzaWaits);

  d.seconds(0.5f);
  dragAndWait(D::kPlaceAt[D::Food][1], D::kSlicePoints[0][1], 0.6f);
  dragAndWait(D::kPlaceAt[D::Food][1], D::kSlicePoints[1][1], 0.6f);
  const Vec2 jug = D::kPlaceAt[D::Jugs][1];
  dragAndWait(jug, D::kGlassPoints[0][1], 3.7f);
  EXPECT_EQ(view()->juiceState(), D::JugWaits);
  dragTo(jug, D::kGlassPoints[1][1]);
  d.seconds(3.6f);
  EXPECT_EQ(view()->juiceState(), D::JuiceDone);
}

TEST_F(DinnerTest, APlateDragCoveringBothPlacesFillsBothAndClosesThePlates) {
  open();
  chairs();
  seat();
  cloth();
  family(D::Candles);
  d.seconds(0.1f);
  const Vec2 between = (D::kPlaceAt[D::Plates][0] + D::kPlaceAt[D::Plates][1]) * 0.5f;
  d.touchBegan({D::kClothX, D::kClothY[3]});  // design 4
  d.touchMoved(between);
  EXPECT_EQ(view()->familyCount(D::Plates), 3);  // both placed, and closed in that move
  d.touchEnded(between);
  for (Vec2 at : D::kPlaceAt[D::Plates]) {
    Node* place = imageAt("dinner_use_plate_4.png", at);
    ASSERT_NE(place, nullptr);
    EXPECT_TRUE(place->isVisible());
  }
  EXPECT_EQ(countSound("return_tool.mp3"), 0u);
  d.seconds(0.6f);
  EXPECT_EQ(view()->familyState(D::Plates), D::Closed);
  EXPECT_EQ(view()->familyState(D::Cutlery), D::Open);
}

// A thing let go away from its place goes home, and the table shows what it showed before the
// pick: each family's first thing (the food's second too: the pizza plate's ghost goes), the pot,
// each pizza slice and the jug; each stage then goes on as before.
TEST_F(DinnerTest, AThingLetGoAwayFromItsPlaceGoesHomeAndTheTableIsAsBefore) {
  open();
  chairs();
  seat();
  cloth();
  const Vec2 away{512.0f, 440.0f};  // no place, bowl, glass or mouth near
  auto letGoAway = [&](Vec2 from, const std::string& what) {
    const std::vector<std::string> before = visibleSprites();
    dragAndWait(from, away, 0.7f);
    EXPECT_EQ(visibleSprites(), before) << what;
  };
  letGoAway(slot(1), "a candle");
  family(D::Candles);
  letGoAway({D::kClothX, D::kClothY[0]}, "a plate");
  plates();
  const char* names[] = {"a knife and spoon", "a jug", "a glass", "a bowl"};
  for (D::Family f : {D::Cutlery, D::Jugs, D::Glasses, D::Bowls}) {
    letGoAway(slot(1), names[f - D::Cutlery]);
    family(f);
  }
  letGoAway(slot(1), "the pot");
  letGoAway(slot(2), "the pizza");
  dragAndWait(slot(1), D::kPlaceAt[D::Food][0], 0.7f);
  dragAndWait(slot(2), D::kPlaceAt[D::Food][1], 1.2f);
  EXPECT_EQ(countSound("return_tool.mp3"), 8u);

  const Vec2 pot = D::kPlaceAt[D::Food][0], pizza = D::kPlaceAt[D::Food][1];
  letGoAway(pot, "the pot, serving");
  dragAndWait(pot, D::kBowlPoints[0][0], 3.7f);
  dragAndWait(pot, D::kBowlPoints[1][0], 4.1f);
  letGoAway(pizza, "the first slice");
  dragAndWait(pizza, D::kSlicePoints[0][0], 0.6f);
  letGoAway(pizza, "the second slice");
  dragAndWait(pizza, D::kSlicePoints[1][0], 0.6f);
  const Vec2 jug = D::kPlaceAt[D::Jugs][1];
  letGoAway(jug, "the jug");
  dragAndWait(jug, D::kGlassPoints[0][0], 3.7f);
  dragAndWait(jug, D::kGlassPoints[1][0], 5.2f);
  EXPECT_EQ(countSound("return_tool.mp3"), 12u);
  EXPECT_EQ(view()->familyState(D::Food), D::FoodServed);
  EXPECT_EQ(view()->juiceState(), D::JuiceDone);
  EXPECT_EQ(view()->feedState(), D::BoySoupWaits);
}

// Each turn: the character's own animation at the feed, happy after the mood delay, normal 2 s
// later; a thing taken to the wrong mouth goes home with the same turn's hint.
TEST_F(DinnerTest, EachFeedingPlaysItsAnimationAndItsMoodCallbacks) {
  playToFeeding();
  // The boy's spoon at the father's mouth is no feed.
  d.tap(D::kSpoonAt[0]);
  dragAndWait(D::kSpoonAt[0] + Vec2(0, 1), D::kTurns[1].mouth[0], 0.7f);
  EXPECT_EQ(view()->feedState(), D::BoySoupWaits);
  EXPECT_EQ(countSound("return_tool.mp3"), 1u);

  // Each turn's animation at the feed, whether it loops, and when the mood turns happy.
  struct Feed {
    const char* animation;
    bool loops;
    float moodDelay;
  };
  const Feed feeds[6] = {
      {"dinner-time-view-boy-open-mouth", false, 1.0f}, {"dinner-time-dad-open-mouth", false, 1.0f},
      {"dinner-time-view-boy-eating", true, 1.0f},      {"dinner-time-dad-open-eating", true, 1.0f},
      {"dinner-time-view-boy-open-mouth", true, 1.9f},  {"dinner-time-dad-open-mouth", true, 1.9f},
  };
  for (int turn = 0; turn < 6; ++turn) {
    const D::Turn& t = D::kTurns[turn];
    const Feed& feed = feeds[turn];
    const bool boy = t.boy;
    const std::string happy = boy ? "dinner-time-view-boy-happy" : "dinner-time-dad-happy";
    const std::string normal = boy ? "dinner-time-view-boy-normal" : "dinner-time-dad-normal";
    dragTo(thingOfTurn(turn), t.mouth[1]);
    EXPECT_EQ(view()->feedState(), 2 * turn + 2) << "turn " << turn;
    EXPECT_EQ(playing(boy), feed.animation) << "turn " << turn;
    EXPECT_EQ(skeleton(boy)->getCurrent(0)->loop, feed.loops) << "turn " << turn;
    d.seconds(feed.moodDelay + 0.05f);
    EXPECT_EQ(playing(boy), happy) << "turn " << turn;
    d.seconds(2.0f);
    EXPECT_EQ(playing(boy), normal) << "turn " << turn;
    EXPECT_TRUE(skeleton(boy)->getCurrent(0)->loop);
    d.seconds(t.lock - feed.moodDelay - 2.0f);
  }
  // The slices are eaten, the glasses home again without their juice.
  EXPECT_EQ(imageAt("dinner_pizza_piece_1.png", D::kSliceAt[0]), nullptr);
  for (Vec2 at : D::kPlaceAt[D::Glasses]) {
    size_t shown = 0;
    for (Node* glass : visible("use_glass_1.png")) shown += near(glass->getPosition(), at, 0.5f);
    EXPECT_EQ(shown, 1u);
    for (Node* fill : images("use_glass_orange_juise.png"))
      if (near(fill->getPosition(), at, 0.5f)) {
        EXPECT_FALSE(fill->isVisible());
      }
  }
}

TEST_F(DinnerTest, TheLockAnswersOnlyTheTopBarUntilTouchManage) {
  open();
  d.tap(D::kChairAt[0]);
  EXPECT_TRUE(view()->touchLocked());
  d.seconds(0.45f);  // the chair phase is open again, the lock still holds
  d.tap(D::kChairAt[1]);
  EXPECT_EQ(view()->chairsPulled(), 1);
  d.tap(D::kMore);
  EXPECT_EQ(countSound("button_touch.mp3"), 1u);
  d.seconds(0.1f);
  EXPECT_FALSE(view()->touchLocked());
  d.tap(D::kChairAt[1]);
  EXPECT_EQ(view()->chairsPulled(), 2);
}

}  // namespace
