/*
 * Drives the canteen scene by touch and checks its step number after each stage. The points below
 * say where to press; the fixture's stage helpers press there, let driver time pass for the
 * animations and assert the step reached, so each helper needs the step the one before it left.
 * Step numbers are not in rising order: the hall goes 1, 501, 502, 503, 505, 2. The playTo helpers
 * chain the stages to bring a test to its starting point. A failed ASSERT returns only from the
 * helper it is in, so a chain runs on and later failures may just follow from the first.
 */
#pragma once
// Plays the canteen as a child would, stage by stage, through the test driver: each step taps or
// drags the nodes where they stand on screen. Tests play up to the stage they look at.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "school/Canteen_View.h"

namespace canteen_test {

using engine::Node;
using engine::Vec2;

// clang-format off
// Design points the scene names.
inline constexpr Vec2 kTubMiddle{510.20f, 225.60f};
inline constexpr Vec2 kMopBucketMouth{94.65f, 166.80f};
// From the finger to the mop head. rubWithHeadAt subtracts it: to hold the head over dust 1 at
// (557.07, 249.60) the finger goes to (607.07, 439.60), before the wobble.
inline constexpr Vec2 kMopHeadOffset{-50.0f, -190.0f};
inline constexpr Vec2 kTable1Visible{30.0f, 347.20f};   // the strip of table 1 left in view
inline constexpr Vec2 kTable2Visible{1000.0f, 342.40f};
// Counted from 0, while the pictures count from 1: entry 0 is the place of dust(1).
inline constexpr Vec2 kFloorDustAt[10] = {
    {557.07f, 249.60f}, {340.73f, 351.60f}, {844.62f, 60.00f},  {394.82f, 160.80f},
    {724.73f, 300.00f}, {539.94f, 412.80f}, {724.73f, 129.60f}, {151.44f, 332.40f},
    {528.23f, 333.60f}, {425.46f, 238.80f}};
inline constexpr Vec2 kDishSpotAt[4] = {
    {148.73f, 392.40f}, {108.17f, 261.60f}, {739.15f, 387.60f}, {799.55f, 261.60f}};
inline constexpr Vec2 kTissueSpotAt[2] = {{309.18f, 445.20f}, {687.77f, 439.20f}};
inline constexpr Vec2 kPotThumbAt[5] = {
    {333.52f, 189.60f}, {424.56f, 180.00f}, {518.31f, 181.20f}, {620.17f, 182.40f}, {713.01f, 194.40f}};
// Same order as kPotThumbAt: a piece fits only the place with its own index.
inline constexpr Vec2 kPotTargetAt[5] = {
    {492.17f, 535.20f}, {538.14f, 517.20f}, {514.70f, 474.00f}, {539.94f, 399.60f}, {497.58f, 394.80f}};
inline constexpr Vec2 kRackHit{795.04f, 234.0f};
inline constexpr Vec2 kTapAt{515.61f, 469.2f};
// Both pages of the tray use these places: entry 1 is thumb 2 on the first page and thumb 6 on the
// second.
inline constexpr Vec2 kPatternThumbUp[4] = {
    {305.58f, 49.2f}, {455.79f, 49.2f}, {595.25f, 49.2f}, {742.17f, 49.2f}};
inline constexpr Vec2 kRightArrowUp{850.93f, 49.2f}, kLeftArrowUp{172.17f, 49.2f};
inline constexpr Vec2 kDoneUp{923.94f, 49.2f};
inline constexpr Vec2 kClothPile{513.80f, 51.60f};
inline constexpr Vec2 kDishThumb{437.18f, 51.60f}, kTissueThumb{598.54f, 51.60f};
inline constexpr Vec2 kBrokenPot{500.28f, 563.60f};
inline constexpr Vec2 kNextOnScreen{969.92f, 574.0f};
// The eight bubbles of each plate and the plate's basin place.
inline constexpr Vec2 kBasinAt[5] = {
    {346.14f, 186.0f}, {305.58f, 178.8f}, {347.04f, 214.8f}, {395.72f, 204.0f}, {403.83f, 177.6f}};
inline constexpr Vec2 kBubbles[5][8] = {
    {{291.15f, 219.6f}, {336.23f, 224.4f}, {386.7f, 216.0f}, {417.35f, 190.8f},
     {363.27f, 158.4f}, {303.77f, 164.4f}, {342.54f, 200.4f}, {260.51f, 188.4f}},
    {{230.76f, 186.0f}, {271.32f, 219.6f}, {320.9f, 222.0f}, {374.08f, 212.4f},
     {365.97f, 166.8f}, {309.18f, 154.8f}, {254.2f, 162.0f}, {214.54f, 192.0f}},
    {{278.54f, 231.6f}, {323.61f, 252.0f}, {372.28f, 250.8f}, {411.04f, 232.8f},
     {403.83f, 188.4f}, {364.17f, 169.2f}, {323.61f, 180.0f}, {274.93f, 214.8f}},
    {{319.1f, 216.0f}, {352.45f, 236.4f}, {399.32f, 241.2f}, {439.89f, 232.8f},
     {466.93f, 207.6f}, {445.3f, 188.4f}, {390.31f, 178.8f}, {336.23f, 194.4f}},
    {{328.11f, 186.0f}, {351.55f, 208.8f}, {389.41f, 207.6f}, {424.56f, 208.8f},
     {463.32f, 194.4f}, {453.41f, 154.8f}, {401.13f, 147.6f}, {350.65f, 156.0f}}};
// Bar number for each plate counted from 0: the first plate fills bar 5, the others bars 1 to 4.
inline constexpr int kPlateBar[5] = {5, 1, 2, 3, 4};
// clang-format on

inline bool near(Vec2 a, Vec2 b, float eps = 0.01f) {
  // Each axis is compared on its own, so eps is half the side of a square, edges included, and not
  // a radius.
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps;
}

class CanteenPlay : public ::testing::Test {
 protected:
  engine::testing::Driver d;

  // May be called again within one test: a scene already running is replaced instead of started
  // beside.
  void openCanteen() {
    auto& director = engine::Director::instance();
    if (director.getRunningScene())
      director.replaceScene(Canteen_View::createScene());
    else
      director.runWithScene(Canteen_View::createScene());
    d.frames(1);
  }
  Canteen_View* view() const { return dynamic_cast<Canteen_View*>(d.layer()); }
  // Gives -1 when the running layer is not the canteen, so a step check then fails with a plain
  // mismatch instead of reading through null.
  int step() const { return view() ? view()->stepNumber() : -1; }

  Node* image(const std::string& name) const { return d.findByImage(name); }
  std::vector<Node*> images(const std::string& name) const { return d.findAllByImage(name); }
  Node* dirtyDish(int k) const { return image("durty_dish_" + std::to_string(k) + "k.png"); }
  Node* dust(int k) const { return image("floor_dust_" + std::to_string(k) + "k.png"); }
  // The one node of an image that stands at a point (several share some pictures).
  Node* imageAt(const std::string& name, Vec2 at) const {
    // Half a unit of slack on getPosition(), which is the node's own position and not the screen
    // centre that center() gives.
    for (Node* n : images(name))
      if (near(n->getPosition(), at, 0.5f)) return n;
    return nullptr;
  }
  std::vector<Node*> visible(const std::string& name) const {
    std::vector<Node*> out;
    for (Node* n : images(name))
      if (n->isVisible()) out.push_back(n);
    return out;
  }
  Vec2 center(const Node* n) const { return d.worldCenter(n); }
  // Counts plays in the event log, which starts afresh at clearEvents(). The quotes around the
  // name keep a longer file name with the same ending from counting.
  size_t countPlays(const std::string& file) const {
    size_t n = 0;
    for (const auto& e : d.events("sound", "play"))
      if (e.text.find("\"" + file + "\"") != std::string::npos) ++n;
    return n;
  }
  // Needs the canteen to be the running layer: unlike step(), it does not check view() for null.
  float bar(int number) const { return view()->stageBar(number)->getPercentage(); }

  // ---- the hall ----
  void clearDishes() {
    d.seconds(1.1f);  // the tub rises into the hall during the first second
    for (int k = 1; k <= 10; ++k) d.drag(center(dirtyDish(k)), kTubMiddle, 3);
    ASSERT_EQ(step(), 1);
    d.seconds(3.1f);  // the tub sinks and comes back empty
  }
  void clearTissuesAndCloths() {
    std::vector<Node*> items = images("durty_tissuek.png");
    for (Node* cloth : images("Dirty_clothsk.png")) items.push_back(cloth);
    for (Node* item : items) d.drag(center(item), kTubMiddle, 3);
    ASSERT_EQ(step(), 501);
    d.seconds(2.2f);
    // The step moves from 501 to 502 by itself while time passes, with no touch in between.
    ASSERT_EQ(step(), 502);
  }
  void moveTablesAside() {
    d.tap(center(image("canteen_table_laft1k.png")));
    ASSERT_EQ(step(), 503);
    d.seconds(1.2f);
    d.tap(center(image("canteen_table_laft2k.png")));
    ASSERT_EQ(step(), 505);
    d.seconds(2.2f);
    ASSERT_EQ(step(), 2);
  }
  void pourDetergentAndDipMop() {
    d.drag(center(image("Drop_Bottle_usek.png")), kMopBucketMouth, 4);
    ASSERT_EQ(step(), 4);
    d.seconds(6.6f);  // the mop comes in after the pour
    d.drag(center(image("sponge_thumb01k.png")), kMopBucketMouth, 4);
    ASSERT_EQ(step(), 6);
    d.seconds(1.1f);
  }
  void playToMopping() {
    openCanteen();
    clearDishes();
    clearTissuesAndCloths();
    moveTablesAside();
    pourDetergentAndDipMop();
  }
  // Takes the mop from the bucket: the finger stays down for the rubs that follow.
  void takeMop() {
    d.touchBegan(center(image("sponge_thumb02k.png")));
    ASSERT_EQ(step(), 7);
  }
  // n moves with the mop head over a point, wobbling by a unit so that every move is a new one.
  void rubWithHeadAt(Vec2 head, int n) {
    for (int i = 0; i < n; ++i) d.touchMoved(head - kMopHeadOffset + Vec2(i % 2 ? 1.0f : -1.0f, 0));
  }
  void mopWholeFloor() {
    takeMop();
    // Ten dusts at 123 moves make 1230, but the floor is full on rub 1225. The step is looked at
    // only between dusts, so the last five moves come after step 8 is reached.
    for (int k = 0; k < 10 && step() == 7; ++k) rubWithHeadAt(kFloorDustAt[k], 123);
    ASSERT_EQ(step(), 8);
    // The finger may lift only now: letting go during step 7 puts the mop back and returns to step
    // 6.
    d.touchEnded({500, 500});
    d.seconds(2.2f);
    ASSERT_EQ(step(), 9);
  }

  // ---- table setting ----
  void bringTablesBack() {
    d.tap(kTable1Visible);
    ASSERT_EQ(step(), 10);
    d.seconds(1.2f);
    d.tap(kTable2Visible);
    ASSERT_EQ(step(), 12);
    d.seconds(1.1f);
  }
  // A laid cloth (anchor 0.8, 0.3) covers a pointer when the finger is 78 right and 32 below it.
  void layCloths() {
    for (int i = 0; i < 4; ++i) {
      // Listed anew for every cloth, because a covered pointer stays visible and is merely parked
      // at (2000, 2000).
      std::vector<Node*> free;
      for (Node* p : visible("Pointerk.png"))
        if (!near(p->getPosition(), {2000, 2000})) free.push_back(p);
      ASSERT_FALSE(free.empty());
      d.touchBegan(kClothPile);
      d.touchMoved(free.front()->getPosition() + Vec2(78, -32));
      d.touchEnded(free.front()->getPosition() + Vec2(78, -32));
    }
    EXPECT_EQ(step(), 12);  // the group closes on a later move
    // A touch away from the cloths, made just to supply that move; setTable ends its group the
    // same way.
    d.touchBegan({512, 600});
    d.touchMoved({512, 610});
    d.touchEnded({512, 610});
    ASSERT_EQ(step(), 13);
    d.seconds(2.1f);
    ASSERT_EQ(step(), 14);
  }
  void tapDone() {
    d.tap(kDoneUp);
    ASSERT_EQ(step(), 16);
    d.seconds(2.2f);
    ASSERT_EQ(step(), 17);
  }
  void setTable() {
    for (Vec2 spot : kDishSpotAt) d.drag(kDishThumb, spot, 2);
    for (Vec2 spot : kTissueSpotAt) d.drag(kTissueThumb, spot, 2);
    EXPECT_EQ(step(), 17);
    d.touchBegan({512, 600});
    d.touchMoved({512, 610});
    d.touchEnded({512, 610});
    ASSERT_EQ(step(), 18);
    d.seconds(2.2f);
    ASSERT_EQ(step(), 19);
  }
  void openPot() {
    d.tap(kBrokenPot);
    ASSERT_EQ(step(), 20);
    d.seconds(1.2f);
    ASSERT_EQ(step(), 25);
  }
  void mendPot() {
    for (int k = 0; k < 5; ++k) d.drag(kPotThumbAt[k], kPotTargetAt[k], 3);
    ASSERT_EQ(step(), 26);
    d.seconds(3.1f);
    ASSERT_EQ(step(), 27);
  }
  void playToPot() {
    playToMopping();
    mopWholeFloor();
    bringTablesBack();
    layCloths();
    tapDone();
    setTable();
    openPot();
  }

  // ---- washbasin ----
  // The inner Next button bobs sideways at y 326.4; the top bar's Next stands at y 574.
  Node* innerNext() const {
    // Finds the button even while it is hidden, so a result that is not null does not mean it can
    // be tapped.
    for (Node* n : images("Next_Button.png"))
      if (std::abs(n->getPositionY() - 326.4f) < 0.5f) return n;
    return nullptr;
  }
  void openWashbasin() {
    d.tap(center(innerNext()));
    ASSERT_EQ(step(), 28);
    d.seconds(2.2f);
    ASSERT_EQ(step(), 30);
  }
  void pourLiquid(int plate) {
    d.drag(center(image("liquid_bottle_usek.png")), kBasinAt[plate], 3);
    // Each plate takes six steps: plate 0 pours at 32 and is ready to scrub at 33, plate 4 at 56
    // and 57.
    ASSERT_EQ(step(), 32 + 6 * plate);
    d.seconds(2.7f);
    ASSERT_EQ(step(), 33 + 6 * plate);
  }
  void washPlate(int plate) {
    pourLiquid(plate);
    d.touchBegan(center(image("sponge_usek.png")));
    // All eight bubbles must show before the plate is done. The step is 34 + 6 * plate while the
    // sponge is held, and the move that shows the last bubble makes it 35 + 6 * plate.
    for (Vec2 bubble : kBubbles[plate]) d.touchMoved(bubble);
    d.touchEnded(kBubbles[plate][7]);
    ASSERT_EQ(step(), 35 + 6 * plate);
    // After plates 0 to 3 the next plate still has to slide in; after plate 4 none follows and the
    // step becomes 60.
    d.seconds(plate < 4 ? 3.2f : 2.2f);
  }
  void rinse() {
    ASSERT_EQ(step(), 60);
    d.tap(kTapAt);
    ASSERT_EQ(step(), 61);
    // A tap on the water tap does nothing at step 61, so the second one has to wait.
    d.seconds(2.2f);
    d.tap(kTapAt);
    ASSERT_EQ(step(), 63);
  }
  Node* washedPlate(int plate) const {
    // The plates share one picture, so the place tells them apart; a plate moved off its basin
    // place is no longer found.
    return imageAt("washbasin_dish_durty2k.png", kBasinAt[plate]);
  }
  void rackPlates() {
    // Last plate first, as the rack takes only the plate in turn. Taking and racking are a step
    // each, so five plates lead from 63 to 73.
    for (int plate = 4; plate >= 0; --plate) {
      Node* p = washedPlate(plate);
      ASSERT_NE(p, nullptr);
      d.drag(center(p), kRackHit, 3);
    }
    ASSERT_EQ(step(), 73);
  }
  // Ends at step 30 with the first plate waiting for its liquid, where pourLiquid(0) or
  // washPlate(0) can start.
  void playToWashbasin() {
    playToPot();
    mendPot();
    openWashbasin();
  }
};

}  // namespace canteen_test
