// The room template under rows other than the bedroom's: a room whose tool entry hides the
// collider, whose change arrows stand on their anchors, and whose anchors are rewritten by every
// arrow hint (the living room's and the laundry's ways).
#include <gtest/gtest.h>

#include <vector>

#include "base/globals.h"
#include "common/Particles.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/wisperlane/WisperlanePlay.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/RoomTemplate.h"

namespace {

using engine::Vec2;
using wisperlane::RoomTemplate;

constexpr Vec2 kRewritten[RoomTemplate::kCategories] = {
    {436.0f, 464.0f}, {293.0f, 380.0f}, {312.0f, 577.0f}, {512.0f, 132.0f}};
constexpr std::array<Vec2, RoomTemplate::kCategories> kAnchors{
    {{100.0f, 100.0f}, {200.0f, 200.0f}, {300.0f, 300.0f}, {400.0f, 400.0f}}};
constexpr Vec2 kSpots[RoomTemplate::kCategories][RoomTemplate::kOptions] = {};

wisperlane::RoomRow standInRow() {
  wisperlane::RoomRow row;
  row.className = "TemplateStandIn";
  row.guardPicture = "BCA_bg.png";
  row.thumbPicture = "BCA_Change_Thumb_%d_%d.png";
  row.usePicture = "BCA_Change_Use_%d_%d.png";
  row.arrowLift = 0.0f;
  row.hidesColliderOnEnter = true;
  row.hintPoints = kRewritten;
  return row;
}

class TemplateStandIn : public RoomTemplate {
 public:
  static inline Hand_Indication* hand = nullptr;
  static inline coin_panal* coin = nullptr;
  TemplateStandIn() : RoomTemplate(standInRow()) {}
  bool init() override {
    if (!Layer::init()) return false;
    beginRoom(hand, coin);
    buildGuard();
    buildTool(1, {90.0f, 80.0f}, "AR_Thumb_Tool_1.png", "AR_Use_Tool_1.png");
    buildTool(2, {100.0f, 110.0f}, "AR_Thumb_Tool_2.png", "AR_Thumb_Tool_2.png", {60, -45});
    dust = common::addStoppedParticle(this, "HS_Dust_Particle.plist", 2);
    buildBar();
    buildCollider();
    carryWith(2, {40, -45}, dust, {65, -45});
    buildChangePanel(kAnchors, kSpots);
    finishRoom();
    return true;
  }
  std::vector<int> handHints;
  engine::ParticleSystem* dust = nullptr;
  using RoomTemplate::heldTool;

 protected:
  void show_hand_hint(int k) override { handHints.push_back(k); }
  void show_arrow_hint() override {}
};

struct RoomTemplateRowTest : wisperplay::WisperlanePlay {
  TemplateStandIn* room = nullptr;
  void SetUp() override {
    Which_Game = 5;
    Which_Level_Wisperlane = 3;
    shelltest::run(common::makeActivityScene<TemplateStandIn>());
    d.frames(1);
    room = top<TemplateStandIn>();
    ASSERT_NE(room, nullptr);
  }
};

TEST_F(RoomTemplateRowTest, TheFirstToolComesInAfterASecondAndItsEntryHidesTheCollider) {
  room->collider()->setVisible(true);
  room->Enter_Tool(1, 0.0f);  // the row's first step runs at once
  EXPECT_FALSE(room->collider()->isVisible());
  d.seconds(1.6f);
  EXPECT_EQ(room->toolThumb(1)->getPosition(), Vec2(90.0f, 80.0f));
  EXPECT_EQ(room->toolUse(1)->getPosition(), Vec2(0.0f, 0.0f));  // tool 1 in use at Tool_Use_Start, (0, 0) here
  EXPECT_FALSE(room->handHints.empty());
  room->Exit_Tool(1, 0.0f);
  d.seconds(0.6f);
  EXPECT_EQ(room->toolThumb(1)->getPosition(), Vec2(-500.0f, 80.0f));
}

TEST_F(RoomTemplateRowTest, ArrowHintsRewriteTheAnchorsAndStandOnThem) {
  for (int c = 1; c <= RoomTemplate::kCategories; ++c)
    EXPECT_EQ(room->changePoint(c), kAnchors[size_t(c - 1)]) << c;
  room->Show_Change_Item_Hint(0);
  d.seconds(0.2f);
  for (int c = 1; c <= RoomTemplate::kCategories; ++c) {
    EXPECT_EQ(room->changePoint(c), kRewritten[c - 1]) << c;
    EXPECT_TRUE(room->changeItemsOpen()) << c;
    EXPECT_EQ(TemplateStandIn::hand->arrow2(c)->getPosition().x, kRewritten[c - 1].x) << c;
    EXPECT_NEAR(TemplateStandIn::hand->arrow2(c)->getPosition().y, kRewritten[c - 1].y, 10.5f) << c;  // bouncing by 10
  }
}

// A tool the room carries: its in-use sprite off the finger by its row, its dust and the collider
// along at their offsets from it; let go, the dust stops and hides as the tool flies home.
TEST_F(RoomTemplateRowTest, ACarriedToolTakesItsDustAndTheColliderAlong) {
  ASSERT_NE(room->dust, nullptr);
  room->heldTool(2).take({300, 300});
  room->heldTool(2).follow({300, 300});
  EXPECT_EQ(room->toolUse(2)->getPosition(), Vec2(360, 255));
  EXPECT_EQ(room->dust->getPosition(), Vec2(425, 210));
  EXPECT_EQ(room->collider()->getPosition(), Vec2(400, 210));
  room->dust->resetSystem();
  room->dust->setVisible(true);
  room->heldTool(1).take({0, 0});  // another tool's let-go leaves the dust alone
  room->heldTool(1).letGo();
  EXPECT_TRUE(room->dust->isVisible());
  room->heldTool(2).letGo();
  EXPECT_FALSE(room->dust->isVisible());
  EXPECT_FALSE(room->dust->isActive());
  d.seconds(0.3f);
  EXPECT_EQ(room->toolUse(2)->getPosition(), Vec2(100, 110));
  EXPECT_FALSE(room->toolUse(2)->isVisible());
  EXPECT_TRUE(room->toolThumb(2)->isVisible());
}

}  // namespace
