#pragma once
// The canteen stages on the activity play fixture, shared by the canteen's tests and the region
// drawing test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/common/ActivityPlay.h"
#include "school/Canteen_View.h"

namespace canteentest {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using Canteen = Canteen_View;

// The canteen played stage by stage: each taps or drags the nodes where they stand on screen.
// Tests play up to the stage they look at.
struct CanteenTest : ActivityPlay<Canteen> {
  static constexpr Vec2 onTray(float x) { return {x, Canteen::kTrayUpY}; }

  Node* dirtyDish(int k) const { return image("durty_dish_" + std::to_string(k) + "k.png"); }
  Node* dust(int k) const { return image("floor_dust_" + std::to_string(k) + "k.png"); }
  Node* washedPlate(int plate) const {
    return imageAt("washbasin_dish_durty2k.png", Canteen::kPlateRows[plate].basin);
  }
  Vec2 tub() const { return centre("bucket_upk.png"); }
  // The middle of the part of a table on screen: all of it, or the strip left in view while it
  // stands aside.
  Vec2 tableOnScreen(const std::string& name) const {
    const engine::Rect box = image(name)->getBoundingBox();
    const float screenWidth = engine::Director::instance().getVisibleSize().width;
    return {(std::max(box.getMinX(), 0.0f) + std::min(box.getMaxX(), screenWidth)) / 2,
            box.getMidY()};
  }
  // A touch down, one move and up away from everything, on which a finished group closes.
  void moveOnce() {
    d.touchBegan({512, 600});
    d.touchMoved({512, 610});
    d.touchEnded({512, 610});
  }
  // n moves of the held mop with its head over a point.
  void mopAt(Vec2 head, int n) { rubAt(head - Canteen::kMopHeadOffset, n); }

  // ---- the hall ----
  void clearDishes() {
    d.seconds(1.1f);  // the tub rises into the hall during the first second
    for (int k = 1; k <= 10; ++k) dragTo(centre(dirtyDish(k)), tub());
    ASSERT_EQ(step(), Canteen::LinenWaits);
    d.seconds(3.1f);  // the tub sinks and comes back empty
  }
  void clearTissuesAndCloths() {
    std::vector<Node*> items = images("durty_tissuek.png");
    for (Node* cloth : images("Dirty_clothsk.png")) items.push_back(cloth);
    for (Node* item : items) dragTo(centre(item), tub());
    ASSERT_EQ(step(), Canteen::TubLeaving);
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::Table1AsideWaits);
  }
  // Taps table 1 and, once it has moved (and `settle` more seconds), table 2; each tap moves the
  // step on to the value given.
  void tapTables(Canteen::Step afterTable1, Canteen::Step afterTable2, float settle = 0) {
    d.tap(tableOnScreen("canteen_table_laft1k.png"));
    ASSERT_EQ(step(), afterTable1);
    d.seconds(1.2f + settle);
    d.tap(tableOnScreen("canteen_table_laft2k.png"));
    ASSERT_EQ(step(), afterTable2);
  }
  void moveTablesAside() {
    tapTables(Canteen::Table1Moving, Canteen::Table2Moving);
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::DetergentWaits);
  }
  void pourDetergentAndDipMop() {
    dragTo(centre("Drop_Bottle_usek.png"), Canteen::kMopBucketMouth);
    ASSERT_EQ(step(), Canteen::MopThumbWaits);
    d.seconds(6.6f);  // the mop comes in after the pour
    dragTo(centre("sponge_thumb01k.png"), Canteen::kMopBucketMouth);
    ASSERT_EQ(step(), Canteen::MopWaits);
    d.seconds(1.3f);  // the mop is ready after 1.1 s, its praise plays at 1.25 s
  }
  void playToMopping() {
    open();
    clearDishes();
    clearTissuesAndCloths();
    moveTablesAside();
    pourDetergentAndDipMop();
  }
  // Takes the mop from the bucket: the finger stays down for the rubs that follow.
  void takeMop() {
    d.touchBegan(centre("sponge_thumb02k.png"));
    ASSERT_EQ(step(), Canteen::MopHeld);
  }
  void mopWholeFloor() {
    takeMop();
    for (int k = 0; k < Canteen::kFloorDusts && step() == Canteen::MopHeld; ++k)
      rubUntil(Canteen::kFloorDustAt[k] - Canteen::kMopHeadOffset,
               [&] { return step() != Canteen::MopHeld; }, 123);
    ASSERT_EQ(step(), Canteen::FloorDone);
    d.touchEnded({500, 500});
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::Table1BackWaits);
  }

  // ---- table setting ----
  // `settle` seconds more after each table, for its sounds to end first.
  void bringTablesBack(float settle = 0) {
    tapTables(Canteen::Table1Returning, Canteen::ClothPileWaits, settle);
    d.seconds(1.1f + settle);
  }
  // A laid cloth (anchor 0.8, 0.3) covers a pointer when the finger is 78 right and 32 below it.
  // `settle` seconds pass after each cloth.
  void layCloths(float settle = 0) {
    for (int i = 0; i < 4; ++i) {
      std::vector<Node*> free;
      for (Node* p : visible("Pointerk.png"))
        if (!near(p->getPosition(), {2000, 2000})) free.push_back(p);
      ASSERT_FALSE(free.empty());
      d.touchBegan(Canteen::kClothPileUp);
      d.touchMoved(free.front()->getPosition() + Vec2(78, -32));
      d.touchEnded(free.front()->getPosition() + Vec2(78, -32));
      d.seconds(settle);
    }
    EXPECT_EQ(step(), Canteen::ClothPileWaits);  // the group closes on a later move
    moveOnce();
    ASSERT_EQ(step(), Canteen::ClothsLaid);
    d.seconds(2.1f);
    ASSERT_EQ(step(), Canteen::PatternTrayWaits);
  }
  void tapDone() {
    d.tap(onTray(Canteen::kDoneX));
    ASSERT_EQ(step(), Canteen::TrayClosing);
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::TablewareWaits);
  }
  // `settle` seconds pass after each dish and tissue.
  void setTable(float settle = 0) {
    for (Vec2 spot : Canteen::kDishSpotAt) {
      d.drag(Canteen::kDishThumbUp, spot, 2);
      d.seconds(settle);
    }
    for (Vec2 pointer : Canteen::kTissuePointerAt) {
      d.drag(Canteen::kTissueThumbUp, pointer, 2);
      d.seconds(settle);
    }
    EXPECT_EQ(step(), Canteen::TablewareWaits);
    moveOnce();
    ASSERT_EQ(step(), Canteen::TableSet);
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::PotWaits);
  }
  void openPot() {
    d.tap(Canteen::kFlowerPotAt);
    ASSERT_EQ(step(), Canteen::PotOpening);
    d.seconds(1.2f);
    ASSERT_EQ(step(), Canteen::PotPiecesWait);
  }
  void mendPot() {
    for (int k = 0; k < 5; ++k) d.drag(Canteen::kPotThumbAt[k], Canteen::kPotTargetAt[k], 3);
    ASSERT_EQ(step(), Canteen::PotMended);
    d.seconds(3.1f);
    ASSERT_EQ(step(), Canteen::WashbasinWaits);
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
  // A plate's value of a washbasin step, as the scene names it.
  static int plateStep(int plate, Canteen::Step first) {
    return Canteen::washStep(first, plate);
  }
  void openWashbasin() {
    d.tap(centre(innerNext()));
    ASSERT_EQ(step(), Canteen::WashbasinOpening);
    d.seconds(2.2f);
    ASSERT_EQ(step(), Canteen::PlateBottleWaits);
  }
  void pourLiquid(int plate) {
    dragTo(centre("liquid_bottle_usek.png"), Canteen::kPlateRows[plate].basin);
    ASSERT_EQ(step(), plateStep(plate, Canteen::PlatePouring));
    d.seconds(2.7f);
    ASSERT_EQ(step(), plateStep(plate, Canteen::PlateSpongeWaits));
  }
  void washPlate(int plate) {
    const auto& bubbles = Canteen::kPlateRows[plate].bubbles;
    pourLiquid(plate);
    const int washed = plateStep(plate, Canteen::PlateWashed);
    d.touchBegan(centre("sponge_usek.png"));
    for (Vec2 bubble : bubbles)
      if (step() != washed) d.touchMoved(bubble);  // the finger lifts once the plate is done
    d.touchEnded(bubbles[Canteen::kBubblesPerPlate - 1]);
    ASSERT_EQ(step(), washed);
    d.seconds(plate < Canteen::kPlates - 1 ? 3.2f : 2.2f);
  }
  void rinse() {
    ASSERT_EQ(step(), Canteen::TapWaits);
    d.tap(Canteen::kTapAt);
    ASSERT_EQ(step(), Canteen::TapRunning);
    d.seconds(2.2f);
    d.tap(Canteen::kTapAt);
    ASSERT_EQ(step(), Canteen::RackWaits);
  }
  // `settle` seconds pass after each plate.
  void rackPlates(float settle = 0) {
    for (int plate = Canteen::kPlates - 1; plate >= 0; --plate) {
      Node* p = washedPlate(plate);
      ASSERT_NE(p, nullptr);
      d.drag(centre(p), Canteen::kRackHitAt, 3);
      d.seconds(settle);
    }
    ASSERT_EQ(step(), Canteen::WashbasinCloseWaits);
  }
  void playToWashbasin() {
    playToPot();
    mendPot();
    openWashbasin();
  }
};

}  // namespace canteentest
