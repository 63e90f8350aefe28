// Drag-to-place for item groups.
#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "game/common/LayerFixture.h"
#include "common/ActivityLayer.h"
#include "common/DragGroup.h"
#include "common/HeldTool.h"
#include "common/RubStage.h"
#include "common/SceneFrame.h"

namespace {

using commontest::LayerTest;
using engine::Vec2;

TEST_F(LayerTest, OverlappingItemsAreTakenTogetherAndPlacedOnTheirOwn) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({110, 100}, 40);
  auto* c = box({300, 300}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  group.add(c, c->getPosition());
  auto* target = box({600, 100}, 40);
  std::vector<size_t> picked, placed, returned;
  EXPECT_EQ(group.pickAt({105, 100}, [&](size_t i) { picked.push_back(i); }), 2);
  EXPECT_EQ(picked, (std::vector<size_t>{0, 1}));
  group.follow({400, 400}, target, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(a->getPosition(), Vec2(400, 400));
  EXPECT_EQ(b->getPosition(), Vec2(400, 400));
  EXPECT_TRUE(placed.empty());
  group.follow({580, 100}, target, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(placed, (std::vector<size_t>{0, 1}));
  EXPECT_FALSE(group.closeIfAllPlaced());
  group.pickAt({300, 300}, [](size_t) {});
  group.releaseHeld([&](size_t i) { returned.push_back(i); });
  EXPECT_EQ(returned, (std::vector<size_t>{2}));
  EXPECT_EQ(group[2].state, common::DragGroup::Waiting);
  group.pickAt({300, 300}, [](size_t) {});
  group.follow({600, 100}, target, [](size_t) {});
  EXPECT_TRUE(group.closeIfAllPlaced());
  EXPECT_FALSE(group.closeIfAllPlaced());  // closed items never pass again
  EXPECT_EQ(group[0].state, common::DragGroup::Closed);
}

// Items picked one at a time and dropped on the first free spot of their own list; the first
// landing ends the move, so the items after it stay where they were.
TEST_F(LayerTest, FirstPickAndFirstFreeSpot) {
  common::DragGroup group;
  EXPECT_FALSE(group.allIn(common::DragGroup::Waiting));  // an empty group is never complete
  auto* a = box({100, 100}, 40);
  auto* b = box({110, 100}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  EXPECT_TRUE(group.allIn(common::DragGroup::Waiting));
  EXPECT_EQ(group.pickFirstAt({105, 100}), 0);  // only the first of two under the finger
  EXPECT_EQ(group[1].state, common::DragGroup::Waiting);
  EXPECT_EQ(group.pickFirstAt({105, 100}), 1);
  EXPECT_EQ(group.pickFirstAt({105, 100}), -1);

  engine::Node* spotsOfA[] = {box({300, 300}, 40), box({500, 300}, 40)};
  engine::Node* spotsOfB[] = {box({500, 300}, 40)};
  auto spotsOf = [&](size_t i) {
    return i == 0 ? std::span<engine::Node* const>(spotsOfA) : std::span<engine::Node* const>(spotsOfB);
  };
  std::vector<std::pair<size_t, size_t>> landed;
  auto onPlace = [&](size_t i, size_t spot) { landed.emplace_back(i, spot); };
  EXPECT_FALSE(group.followToFirstSpot({200, 200}, spotsOf, onPlace));
  EXPECT_EQ(b->getPosition(), Vec2(200, 200));
  EXPECT_TRUE(group.followToFirstSpot({500, 300}, spotsOf, onPlace));
  EXPECT_EQ(landed, (std::vector<std::pair<size_t, size_t>>{{0, 1}}));
  EXPECT_EQ(b->getPosition(), Vec2(200, 200));  // not moved on the landing move
  EXPECT_TRUE(group.followToFirstSpot({500, 300}, spotsOf, onPlace));
  EXPECT_EQ(landed.back(), (std::pair<size_t, size_t>{1, 0}));
  EXPECT_TRUE(group.allIn(common::DragGroup::Placed));
}

// Any of several targets takes any held item; each item held on the same move is tested by itself,
// and the first target it meets is the one reported.
TEST_F(LayerTest, AnyTargetTakesAnyItem) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({110, 100}, 40);
  auto* c = box({300, 300}, 40);
  for (auto* n : {a, b, c}) group.add(n, n->getPosition());
  engine::Node* targets[] = {box({600, 100}, 40), box({640, 100}, 40)};
  std::vector<std::pair<size_t, size_t>> placed;
  auto onPlace = [&](size_t i, size_t t) { placed.emplace_back(i, t); };
  group.pickAt({105, 100}, [](size_t) {});
  group.followToAny({400, 400}, targets, onPlace);
  EXPECT_TRUE(placed.empty());
  group.followToAny({620, 100}, targets, onPlace);  // meets both: the first is reported
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {1, 0}}));
  group.pickAt({300, 300}, [](size_t) {});
  group.followToAny({670, 100}, targets, onPlace);
  EXPECT_EQ(placed.back(), (std::pair<size_t, size_t>{2, 1}));
  EXPECT_EQ(a->getPosition(), Vec2(620, 100));  // a placed item no longer follows
  EXPECT_TRUE(group.closeIfAllPlaced());
}

// Pairs of ends: each held end is tested against its own partner only.
TEST_F(LayerTest, AnItemIsPlacedOnlyOnItsOwnTarget) {
  common::DragGroup ends;
  auto* a = box({100, 100}, 20);
  auto* b = box({300, 100}, 20);
  auto* partnerA = box({100, 400}, 20);
  auto* partnerB = box({300, 400}, 20);
  ends.add(a, a->getPosition());
  ends.add(b, b->getPosition());
  auto partnerOf = [&](size_t i) -> const engine::Node* { return i == 0 ? partnerA : partnerB; };
  std::vector<size_t> placed;
  ends.pickAt({100, 100}, [](size_t) {});
  ends.followToOwnTarget({300, 400}, partnerOf, [&](size_t i) { placed.push_back(i); });
  EXPECT_TRUE(placed.empty());  // over b's partner
  EXPECT_EQ(a->getPosition(), Vec2(300, 400));
  ends.followToOwnTarget({105, 400}, partnerOf, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(placed, (std::vector<size_t>{0}));
  EXPECT_EQ(ends[0].state, common::DragGroup::Placed);
  EXPECT_EQ(ends[1].state, common::DragGroup::Waiting);
}

// Both ends of a pair in one group: a held end follows only while its partner waits, so two held
// ends stay put; a pair meets as one, reported at its first end, pairs in the order of it.
TEST_F(LayerTest, APairMovesOnlyWhileItsPartnerWaitsAndJoinsAtItsFirstEnd) {
  common::DragGroup ends;
  for (Vec2 at : {Vec2(100, 100), Vec2(300, 100), Vec2(100, 400), Vec2(300, 400)})
    ends.add(box(at, 20), at);
  auto partnerOf = [](size_t i) { return (i + 2) % 4; };
  std::vector<size_t> joined;
  auto join = [&](size_t i) { joined.push_back(i); };
  EXPECT_TRUE(ends.take(2));
  ends.followToPartner({200, 250}, partnerOf, join);
  EXPECT_EQ(ends[2].node->getPosition(), Vec2(200, 250));  // the second end follows too
  EXPECT_TRUE(ends.take(0));
  ends.followToPartner({100, 120}, partnerOf, join);  // both held: neither moves
  EXPECT_EQ(ends[0].node->getPosition(), Vec2(100, 100));
  EXPECT_EQ(ends[2].node->getPosition(), Vec2(200, 250));
  EXPECT_TRUE(joined.empty());
  ends.releaseHeld([](size_t) {});
  ends[2].node->setPosition({300, 120});  // left by the other pair's upper end
  EXPECT_TRUE(ends.take(3));
  EXPECT_TRUE(ends.take(0));
  ends.followToPartner({300, 110}, partnerOf, join);  // both pairs meet on one move
  EXPECT_EQ(joined, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(ends[0].node->getPosition(), Vec2(300, 110));
  EXPECT_EQ(ends[3].node->getPosition(), Vec2(300, 110));
  EXPECT_TRUE(ends.allIn(common::DragGroup::Placed));
}

// A node beside a pair goes to the finger while either end is held, also while both are and
// neither moves, and stays where the pair joined.
TEST_F(LayerTest, ANodeBesideAPairFollowsWhileEitherEndIsHeld) {
  common::DragGroup ends;
  for (Vec2 at : {Vec2(100, 100), Vec2(300, 100)}) ends.add(box(at, 20), at);
  auto* spark = box({0, 0}, 10);
  ends.carriesBesidePair(0, spark);
  auto partnerOf = [](size_t i) { return 1 - i; };
  std::vector<size_t> joined;
  auto join = [&](size_t i) { joined.push_back(i); };
  ends.followToPartner({50, 50}, partnerOf, join);
  EXPECT_EQ(spark->getPosition(), Vec2(0, 0));  // no end held
  EXPECT_TRUE(ends.take(1));
  ends.followToPartner({200, 250}, partnerOf, join);  // the second end held
  EXPECT_EQ(spark->getPosition(), Vec2(200, 250));
  EXPECT_TRUE(ends.take(0));
  ends.followToPartner({150, 150}, partnerOf, join);  // both held: only the spark moves
  EXPECT_EQ(spark->getPosition(), Vec2(150, 150));
  EXPECT_EQ(ends[1].node->getPosition(), Vec2(200, 250));
  ends.releaseHeld([](size_t) {});
  EXPECT_TRUE(ends.take(0));
  ends.followToPartner({195, 245}, partnerOf, join);
  EXPECT_EQ(joined, (std::vector<size_t>{0}));
  EXPECT_EQ(spark->getPosition(), Vec2(195, 245));
  ends.followToPartner({400, 400}, partnerOf, join);  // joined: nothing held
  EXPECT_EQ(spark->getPosition(), Vec2(195, 245));
}

// The scene's own tests: an item taken only while waiting, and placed when the scene's test of
// where it stands holds (here: its box holds a point), each held item by itself.
TEST_F(LayerTest, TakenAndPlacedByTheScenesOwnTests) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({300, 100}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  EXPECT_TRUE(group.take(1));
  EXPECT_FALSE(group.take(1));  // already held
  EXPECT_EQ(group[0].state, common::DragGroup::Waiting);
  auto holdsSpot = [&](size_t i) { return common::hits(group[i].node, {500, 500}); };
  std::vector<size_t> placed;
  group.followUntil({400, 400}, holdsSpot, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(b->getPosition(), Vec2(400, 400));
  EXPECT_EQ(a->getPosition(), Vec2(100, 100));  // not held: stays
  EXPECT_TRUE(placed.empty());
  group.followUntil({490, 490}, holdsSpot, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(placed, (std::vector<size_t>{1}));
  EXPECT_EQ(group[1].state, common::DragGroup::Placed);
  EXPECT_FALSE(group.take(1));  // a placed item is not taken again
  group.followUntil({100, 100}, holdsSpot, [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(b->getPosition(), Vec2(490, 490));  // a placed item no longer follows
  group.add(nullptr, {0, 0});  // could not be made: held, but never moved nor asked
  EXPECT_TRUE(group.take(2));
  group.followUntil({490, 490}, [](size_t) { return ADD_FAILURE(), true; },
                    [&](size_t i) { placed.push_back(i); });
  EXPECT_EQ(placed, (std::vector<size_t>{1}));
}

// Pieces carried with hit boxes of their own: a piece is placed only when its hit box meets its
// own place, not when its wide picture covers a place, nor on another piece's place.
TEST_F(LayerTest, APieceIsPlacedByItsHitBoxOnItsOwnPlace) {
  common::DragGroup pieces;
  auto* a = box({100, 100}, 200);
  auto* b = box({300, 100}, 40);
  pieces.add(a, a->getPosition());
  pieces.add(b, b->getPosition());
  engine::Node* hits[] = {box({0, 0}, 10), box({0, 0}, 10)};
  engine::Node* places[] = {box({600, 400}, 20), box({600, 100}, 20)};
  std::vector<size_t> placed;
  auto onPlace = [&](size_t i) { placed.push_back(i); };
  pieces.take(0);
  pieces.take(1);
  pieces.followByHit({600, 330}, hits, places, onPlace);  // a's picture covers its place
  EXPECT_TRUE(placed.empty());
  EXPECT_EQ(hits[0]->getPosition(), Vec2(600, 330));
  EXPECT_EQ(b->getPosition(), Vec2(600, 330));
  pieces.followByHit({600, 100}, hits, places, onPlace);  // b's place only
  EXPECT_EQ(placed, (std::vector<size_t>{1}));
  EXPECT_EQ(pieces[0].state, common::DragGroup::Held);
  pieces.followByHit({600, 400}, hits, places, onPlace);
  EXPECT_EQ(placed, (std::vector<size_t>{1, 0}));
  EXPECT_EQ(hits[1]->getPosition(), Vec2(600, 100));  // a placed piece's hit box stays
  EXPECT_TRUE(pieces.closeIfAllPlaced());
}

// Toys carried by hit boxes to the first free slot: the first held toy whose hit box meets any slot
// is placed there, by the slot met first, and the toys after it stay where they were this move.
TEST_F(LayerTest, TheFirstToyWhoseHitBoxMeetsASlotIsPlacedAndTheRestWait) {
  common::DragGroup toys;
  auto* a = box({100, 100}, 200);
  auto* b = box({100, 100}, 40);
  toys.add(a, a->getPosition());
  toys.add(b, b->getPosition());
  engine::Node* hits[] = {box({0, 0}, 10), box({0, 0}, 10)};
  engine::Node* slots[] = {box({600, 100}, 20), box({605, 100}, 20), box({400, 400}, 20)};
  std::vector<std::pair<size_t, size_t>> placed;
  auto onPlace = [&](size_t i, size_t slot) { placed.emplace_back(i, slot); };
  toys.take(0);
  toys.take(1);
  EXPECT_FALSE(toys.followByHitToFirstSpot({500, 200}, hits, slots, onPlace));  // a's picture only
  EXPECT_EQ(b->getPosition(), Vec2(500, 200));
  EXPECT_EQ(hits[1]->getPosition(), Vec2(500, 200));
  EXPECT_TRUE(toys.followByHitToFirstSpot({603, 100}, hits, slots, onPlace));
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{0, 0}}));
  EXPECT_EQ(b->getPosition(), Vec2(500, 200));  // the toy after it waits for the next move
  EXPECT_TRUE(toys.followByHitToFirstSpot({400, 400}, hits, slots, onPlace));
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {1, 2}}));
}

// A thing carried as its copy from where it stands when picked (its panel has moved it since it
// was added), its ghost shown; let go, the copy eases back there and hides, the thing shows as it
// lands and the ghost hides. Another thing, carried itself, lands only on the target it may take.
TEST_F(LayerTest, ACopyIsCarriedWhileTheGhostShowsAndGoesBackToWhereItWasPicked) {
  common::DragGroup things;
  auto* thumb = box({100, 100}, 40);
  auto* copy = box({900, 900}, 40);
  auto* ghost = box({500, 100}, 40);
  auto* with = box({520, 100}, 10);
  auto* plain = box({100, 300}, 40);
  things.addCarried(thumb, {.copy = copy, .ghost = ghost, .withGhost = with});
  things.addCarried(plain, {});
  for (auto* n : {thumb, plain}) n->setVisible(true);
  thumb->setPosition({150, 100});
  EXPECT_EQ(things.pickCarried({20, 20}), -1);
  EXPECT_EQ(things.pickCarried({150, 100}), 0);
  EXPECT_FALSE(thumb->isVisible());
  EXPECT_TRUE(copy->isVisible() && ghost->isVisible() && with->isVisible());
  EXPECT_EQ(copy->getPosition(), Vec2(150, 100));
  EXPECT_EQ(things.carriedNode(0), copy);

  engine::Node* const targets[] = {box({300, 500}, 40), box({340, 500}, 40)};
  auto onlySecond = [](size_t, size_t t) { return t == 1; };
  std::vector<std::pair<size_t, size_t>> placed;
  auto onPlace = [&](size_t i, size_t t) { placed.emplace_back(i, t); };
  things.carryToTargets({400, 400}, targets, onlySecond, onPlace);
  EXPECT_EQ(copy->getPosition(), Vec2(400, 400));
  EXPECT_EQ(thumb->getPosition(), Vec2(150, 100));  // the copy goes, not the thumb
  things.returnCarried([&](size_t i) { placed.emplace_back(i, 99); });
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{0, 99}}));
  EXPECT_EQ(things[0].state, common::DragGroup::Waiting);
  EXPECT_FALSE(ghost->isVisible() || with->isVisible());
  d.seconds(0.6f);
  EXPECT_EQ(copy->getPosition(), Vec2(150, 100));
  EXPECT_FALSE(copy->isVisible());
  EXPECT_TRUE(thumb->isVisible());

  placed.clear();
  EXPECT_EQ(things.pickCarried({100, 300}), 1);
  EXPECT_EQ(things.carriedNode(1), plain);
  EXPECT_TRUE(plain->isVisible());
  things.carryToTargets({300, 500}, targets, onlySecond, onPlace);  // meets both, may take one
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{1, 1}}));
  EXPECT_EQ(things[1].state, common::DragGroup::Placed);
  things.carryToTargets({340, 500}, targets, onlySecond, onPlace);  // a placed thing stays
  EXPECT_EQ(plain->getPosition(), Vec2(300, 500));

  // Where any free target takes it, one wide drag takes both.
  common::DragGroup wide;
  wide.addCarried(box({100, 100}, 40), {});
  wide.pickCarried({100, 100});
  placed.clear();
  wide.carryToTargets({320, 500}, targets, [](size_t, size_t) { return true; }, onPlace);
  EXPECT_EQ(placed, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 1}}));
}

// Things lying one over another are taken together, each carried as its copy to its own target;
// let go, a put-back copy is home and hidden at once and its thing shown, and a put-back thing
// carried itself is home at once.
TEST_F(LayerTest, CarriedThingsPickedTogetherArePutBackAtOnce) {
  common::DragGroup things;
  auto* under = box({100, 100}, 40);
  auto* over = box({110, 100}, 40);
  auto* apart = box({400, 100}, 40);
  auto* underCopy = box({900, 900}, 40);
  auto* overCopy = box({900, 900}, 40);
  things.addCarried(under, {.copy = underCopy, .putBack = true});
  things.addCarried(over, {.copy = overCopy, .putBack = true});
  things.addCarried(apart, {.putBack = true});
  for (auto* n : {under, over, apart}) n->setVisible(true);
  std::vector<size_t> picked;
  EXPECT_EQ(things.pickCarriedAt({105, 100}, [&](size_t k) { picked.push_back(k); }), 2);
  EXPECT_EQ(picked, (std::vector<size_t>{0, 1}));
  EXPECT_FALSE(under->isVisible() || over->isVisible());
  EXPECT_TRUE(underCopy->isVisible() && overCopy->isVisible());
  EXPECT_EQ(overCopy->getPosition(), Vec2(110, 100));

  auto* shelf = box({300, 500}, 40);
  std::vector<size_t> placed;
  auto toShelf = [&](Vec2 p) {
    things.followToOwnTarget(p, [&](size_t k) { return k == 1 ? shelf : nullptr; },
                             [&](size_t k) { placed.push_back(k); });
  };
  toShelf({300, 400});
  EXPECT_EQ(overCopy->getPosition(), Vec2(300, 400));  // the copies go, not the things
  EXPECT_EQ(over->getPosition(), Vec2(110, 100));
  toShelf({300, 490});
  EXPECT_EQ(placed, (std::vector<size_t>{1}));
  things.returnCarried([](size_t) {});
  EXPECT_EQ(things[0].state, common::DragGroup::Waiting);
  EXPECT_EQ(underCopy->getPosition(), Vec2(100, 100));
  EXPECT_EQ(underCopy->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(underCopy->isVisible());
  EXPECT_TRUE(under->isVisible());
  EXPECT_EQ(overCopy->getPosition(), Vec2(300, 490));  // placed: it stays

  EXPECT_EQ(things.pickCarriedAt({400, 100}, [](size_t) {}), 1);
  things.followToOwnTarget({700, 700}, [](size_t) { return nullptr; }, [](size_t) {});
  things.returnCarried([](size_t) {});
  EXPECT_EQ(apart->getPosition(), Vec2(400, 100));
  EXPECT_TRUE(apart->isVisible());
}

// The item the finger holds, named by the group: none before a pick, none once it is let go or
// placed.
TEST_F(LayerTest, TheGroupNamesTheItemItHolds) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({300, 100}, 40);
  auto* target = box({600, 100}, 40);
  group.addCarried(a, {});
  group.addCarried(b, {});
  EXPECT_EQ(group.held(), -1);
  group.pickCarried({300, 100});
  EXPECT_EQ(group.held(), 1);
  group.returnCarried([](size_t) {});
  EXPECT_EQ(group.held(), -1);
  group.pickCarried({100, 100});
  EXPECT_EQ(group.held(), 0);
  group.followToOwnTarget({600, 100}, [&](size_t) { return target; }, [](size_t) {});
  EXPECT_EQ(group.held(), -1);
}

// A placed item may be taken again (a cloth lifted back out of its basket): the first under the
// point, placed or waiting, is held; it is never placed a second time, and let go it is placed
// again, while a waiting one goes back to waiting.
TEST_F(LayerTest, APlacedItemIsTakenAgainButNeverPlacedTwice) {
  common::DragGroup group;
  auto* a = box({100, 100}, 40);
  auto* b = box({100, 100}, 40);
  group.add(a, a->getPosition());
  group.add(b, b->getPosition());
  int placed = 0;
  const auto reached = [&](size_t i) { return group[i].node->getPosition().x > 500; };
  ASSERT_EQ(group.pickFirstAtOrPlaced({100, 100}), 0);
  group.followUntil({600, 100}, reached, [&](size_t) { ++placed; });
  ASSERT_EQ(group[0].state, common::DragGroup::Placed);

  EXPECT_EQ(group.pickFirstAtOrPlaced({100, 100}), 1);  // the waiting one, first in order here
  group.releaseHeld([](size_t) {});
  EXPECT_EQ(group[1].state, common::DragGroup::Waiting);
  EXPECT_EQ(group.pickFirstAtOrPlaced({600, 100}), 0);
  EXPECT_EQ(group[0].state, common::DragGroup::Held);
  EXPECT_TRUE(group.placedOrRetaken(0));
  group.followUntil({650, 100}, reached, [&](size_t) { ++placed; });
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(group[0].state, common::DragGroup::Held);
  std::vector<size_t> returned;
  group.releaseHeld([&](size_t i) { returned.push_back(i); });
  EXPECT_EQ(returned, (std::vector<size_t>{0}));
  EXPECT_EQ(group[0].state, common::DragGroup::Placed);
  EXPECT_FALSE(group.placedOrRetaken(1));
  EXPECT_EQ(group.pickFirstAt({650, 100}), -1);  // the plain pick leaves a placed item alone
}

// Let go, each held item over the target is placed and any other held one waits again, in order;
// items not held are left as they are.
TEST_F(LayerTest, ItemsLetGoOverTheTargetArePlacedAndTheRestWaitAgain) {
  common::DragGroup group;
  auto* area = box({500, 500}, 100);
  engine::Node* items[] = {box({500, 500}, 40), box({100, 100}, 40), box({520, 500}, 40),
                           box({510, 500}, 40)};
  for (engine::Node* item : items) group.add(item, {});
  for (size_t k = 0; k < 3; ++k) ASSERT_TRUE(group.take(k));
  std::vector<std::pair<size_t, bool>> handed;  // each item and whether it was placed
  auto hand = [&](size_t k) { handed.emplace_back(k, group[k].state == common::DragGroup::Placed); };
  group.releaseOnto(area, hand, hand);
  EXPECT_EQ(handed, (std::vector<std::pair<size_t, bool>>{{0, true}, {1, false}, {2, true}}));
  EXPECT_EQ(group[1].state, common::DragGroup::Waiting);
  EXPECT_EQ(group[3].state, common::DragGroup::Waiting);  // over the area, but never held
}

// A layer with no frame owns a drag group and a rub stage as a School scene does: the pick clicks,
// the return flies home with the tool-back sound and pulses again, the cues come on the layer's
// timers, and a wiped patch sparkles with its sound (and no praise voice to call).
class BareLayer : public common::ActivityLayer {
 public:
  bool init() override { return Layer::init(); }
  void ZReset(float) { ++zResets; }
  int zResets = 0;
};
using BareLayerTest = commontest::ActivitySceneTest<BareLayer>;

TEST_F(BareLayerTest, ALayerWithNoFrameOwnsADragGroupAndARubStage) {
  common::DragGroup items;
  engine::Sprite* item = common::addHitSprite(scene, {100, 100}, 1, 1, 0);
  items.add(item, item->getPosition());
  items.cueWaiting(*scene, 1.0f);
  d.seconds(1.1f);
  EXPECT_GT(d.runningActions(item), 0u);  // the pulse cue
  items.pick(*scene, {100, 100}, 5);
  EXPECT_EQ(items[0].state, common::DragGroup::Held);
  EXPECT_EQ(d.runningActions(item), 0u);
  EXPECT_EQ(plays(common::kClickSound), 1u);
  item->setPosition({300, 300});
  items.sendHome(*scene, ENGINE_SEL(BareLayer::ZReset));
  EXPECT_EQ(plays(common::kToolBackSound), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(item->getPosition(), Vec2(100, 100));
  EXPECT_EQ(scene->zResets, 1);
  EXPECT_GT(d.runningActions(item), 0u);  // pulsing again
  auto particles = [this] {
    return d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n); });
  };
  d.seconds(6.5f);  // the indication cue's first run, 8 s after it was armed
  EXPECT_EQ(particles().size(), 1u);

  common::RubStage stage;
  engine::Sprite* patch = common::addHitSprite(scene, {400, 400}, 1, 1, 0);
  stage.bind({.floor = 5}, {patch}, nullptr, nullptr, nullptr);
  patch->setOpacity(3);
  stage.sparkleWiped(*scene, "Gen_Park.plist", 0.4f);
  EXPECT_EQ(particles().size(), 2u);
  EXPECT_EQ(plays("particles_soundk.mp3"), 1u);
}

}  // namespace
