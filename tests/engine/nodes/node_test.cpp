/*
 * Checks node geometry, child order, lookup, opacity and class names through the engine's public
 * calls. The fixture holds a driver for the length of a test and makes a standard node; tests then
 * change a property or two and compare with numbers worked out by hand. Boxes are in the parent's
 * coordinates, with the rectangle's origin at its lower-left corner.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine/testing.h"
#include "engine/support/probe.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Compares to 0.001 because scaled and rotated corners go through float arithmetic. EXPECT rather
// than ASSERT lets all four values be reported together, with the name of the case.
void expectRect(const Rect& got, const Rect& want, const char* what) {
  EXPECT_NEAR(got.getMinX(), want.getMinX(), 1e-3f) << what;
  EXPECT_NEAR(got.getMinY(), want.getMinY(), 1e-3f) << what;
  EXPECT_NEAR(got.size.width, want.size.width, 1e-3f) << what;
  EXPECT_NEAR(got.size.height, want.size.height, 1e-3f) << what;
}

struct NodeTest : ::testing::Test {
  engine::testing::Driver d;
  // 100 x 40 content at (200, 300), anchor in the middle, as a sprite has it.
  Node* box() {
    // The position places the anchor point, not the corner, so the plain box starts at 200 - 100 *
    // 0.5 = 150 and 300 - 40 * 0.5 = 280.
    auto* n = Node::create();
    n->setContentSize(Size(100, 40));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(200, 300);
    return n;
  }
};

TEST_F(NodeTest, BoundingBoxesFollowAnchorScaleAndRotationWhetherShownOrHidden) {
  struct Case {
    const char* name;
    std::function<void(Node*)> set;
    Rect want;
  };
  // The box is the upright rectangle around the node after scaling and turning about its anchor.
  // At 2 x 0.5 that is 200 x 20 from (200 - 100, 300 - 10); at 45 degrees the half extent is (50 +
  // 20) * 0.7071 = 49.4975 both ways. A negative scale mirrors about the middle anchor, so the box
  // stays the same.
  const Case cases[] = {
      {"plain", [](Node*) {}, Rect(150, 280, 100, 40)},
      {"anchor lower left", [](Node* n) { n->setAnchorPoint(Vec2(0, 0)); }, Rect(200, 300, 100, 40)},
      {"scaled 2 x 0.5", [](Node* n) { n->setScale(2.0f, 0.5f); }, Rect(100, 290, 200, 20)},
      {"negative scale", [](Node* n) { n->setScaleX(-1.0f); }, Rect(150, 280, 100, 40)},
      {"rotated 90", [](Node* n) { n->setRotation(90); }, Rect(180, 250, 40, 100)},
      {"rotated 45", [](Node* n) { n->setRotation(45); },
       Rect(200 - 49.4975f, 300 - 49.4975f, 98.995f, 98.995f)},
      {"hidden", [](Node* n) { n->setVisible(false); }, Rect(150, 280, 100, 40)},
      {"scale 0: no size, at its position", [](Node* n) { n->setScale(0.0f); }, Rect(200, 300, 0, 0)},
  };
  for (const Case& c : cases) {
    // A fresh node for each case, so no setter carries over into the next.
    Node* n = box();
    c.set(n);
    expectRect(n->getBoundingBox(), c.want, c.name);
  }
}

TEST_F(NodeTest, AZeroSizeBoxMeetsAnotherOnlyWhereThatOneContainsItsPositionEdgesIncluded) {
  Node* dot = box();
  dot->setScale(0.0f);
  Node* other = box();
  other->setPosition(250, 320);  // its lower-left corner is the dot's position
  EXPECT_TRUE(other->getBoundingBox().intersectsRect(dot->getBoundingBox()));
  EXPECT_TRUE(other->getBoundingBox().containsPoint(Vec2(200, 300)));
  // The left edge is now at 200.01, just past the dot at 200, so touching turns into missing.
  other->setPosition(250.01f, 320);
  EXPECT_FALSE(other->getBoundingBox().intersectsRect(dot->getBoundingBox()));
}

TEST_F(NodeTest, ALayerKeepsItsLowerLeftCornerAndScalesAboutItsAnchorWithoutMoving) {
  auto* layer = engine::Layer::create();
  EXPECT_EQ(layer->getContentSize(), Size(1024, 768));
  layer->setPosition(0, 0);
  expectRect(layer->getBoundingBox(), Rect(0, 0, 1024, 768), "layer");
  layer->setAnchorPoint(Vec2(0, 0));  // a pivot only: nothing moves
  expectRect(layer->getBoundingBox(), Rect(0, 0, 1024, 768), "anchor changed");
  // Halving about (512, 384) puts the corner at 512 - 256 = 256 and 384 - 192 = 192.
  layer->setAnchorPoint(Vec2(0.5f, 0.5f));
  layer->setScale(0.5f);  // about the window's centre
  expectRect(layer->getBoundingBox(), Rect(256, 192, 512, 384), "scaled");
}

TEST_F(NodeTest, ConvertToNodeSpaceInvertsASqueezedRootLayer) {
  auto* scene = engine::Scene::create();
  auto* layer = engine::Layer::create();
  scene->addChild(layer);
  layer->setScaleY(0.9f);  // the banner squeeze
  auto* child = box();
  layer->addChild(child);
  // The child's lower edge is at y 280 in the layer, so local y 20 is 300 there. The layer scales
  // about its middle at 384, which gives 384 - 84 * 0.9 = 308.4.
  const Vec2 world = child->convertToWorldSpace(Vec2(10, 20));
  EXPECT_NEAR(world.y, 384 + (280 + 20 - 384) * 0.9f, 1e-3f);
  const Vec2 back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 10, 1e-3f);
  EXPECT_NEAR(back.y, 20, 1e-3f);
  // The inverse divides by the scale: 90 above the centre in the world is 90 / 0.9 = 100 in the
  // layer.
  const Vec2 inLayer = layer->convertToNodeSpace(Vec2(512, 384 + 90));
  EXPECT_NEAR(inLayer.y, 384 + 100, 1e-3f);
  auto* collapsed = box();
  collapsed->setScale(0);
  EXPECT_EQ(collapsed->convertToNodeSpace(Vec2(5, 5)), Vec2(0, 0));  // no division by zero
}

TEST_F(NodeTest, EqualZDrawsInTheOrderAddedAndTheStoringSetterWaitsForTheNextSort) {
  auto* parent = Node::create();
  Node* a = box();
  Node* b = box();
  Node* c = box();
  parent->addChild(a, 1);
  parent->addChild(b, 0);
  parent->addChild(c, 1);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
  b->storeLocalZOrder(5);  // stored, not yet sorted
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c}));
  a->setLocalZOrder(2);  // re-sorts, the stored value included
  // The sort now sees c at 1, a at 2 and b at its stored 5.
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, a, b}));
  c->setLocalZOrder(1);  // unchanged: keeps its place
  EXPECT_EQ(parent->getChildren().front(), c);
}

TEST_F(NodeTest, TreeQueriesAndRemovalByTag) {
  auto* parent = Node::create();
  Node* a = box();
  parent->addChild(a, 0, 7);
  a->setName("wheel");
  EXPECT_EQ(a->getTag(), 7);
  // A node that was given no tag reports -1.
  EXPECT_EQ(box()->getTag(), -1);
  EXPECT_EQ(parent->getChildByTag(7), a);
  EXPECT_EQ(parent->getChildByName("wheel"), a);
  parent->addChild(a);  // already adopted: refused
  EXPECT_EQ(parent->getChildrenCount(), 1u);
  parent->removeChildByTag(7);
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhereEnabled) {
  auto* parent = Node::create();
  Node* child = box();
  parent->addChild(child);
  parent->setOpacity(0);
  child->setOpacity(200);
  EXPECT_EQ(child->getDisplayedOpacity(), 200);
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  // 200 * 128 / 255 is 100.4, kept as 100. Before cascading was enabled, the parent's 0 left the
  // child at 200.
  EXPECT_EQ(child->getDisplayedOpacity(), 100);
}

TEST_F(NodeTest, ClassNamesDropNamespaces) {
  EXPECT_EQ(box()->getClassName(), "Node");
  EXPECT_EQ(enginetest::makeLayer<enginetest::Probe>()->getClassName(), "Probe");
}

}  // namespace
