/*
 * Sends simulated touches and keys through the dispatcher and checks who receives them and in what
 * order. Listeners tied to nodes are asked from the topmost drawn node down; those that return
 * true from onTouchBegan get the later phases, and a swallowing one stops the search. Buttons are
 * then tested on top of the same rules, with attention to nodes that leave the scene during their
 * own callbacks.
 */
#include "engine/input.h"

#include <gtest/gtest.h>

#include "engine/director.h"
#include "engine/sprite.h"
#include "engine/testing.h"
#include "engine/widgets.h"
#include "engine/support/probe.h"

using engine::Director;
using engine::Node;
using engine::TouchListener;
using engine::Vec2;

namespace {

struct InputTest : ::testing::Test {
  // Members are built in declaration order, so the driver exists before the probe scene is run and
  // is destroyed after the other members.
  engine::testing::Driver d;
  enginetest::Probe* layer = enginetest::runProbeScene();
  std::vector<std::string> seen;

  // A node with a listener that claims touches when `claims` and records every phase it gets.
  Node* listening(const std::string& name, int z, bool claims, bool swallows) {
    auto* node = Node::create();
    layer->addChild(node, z);
    auto* l = TouchListener::create();
    l->setSwallowTouches(swallows);
    l->onTouchBegan = [this, name, claims](engine::Touch*, engine::Event*) {
      // Recorded before the answer is given, so a listener that declines the touch still leaves a
      // "began" entry.
      seen.push_back(name + " began");
      return claims;
    };
    l->onTouchMoved = [this, name](engine::Touch*, engine::Event*) { seen.push_back(name + " moved"); };
    l->onTouchEnded = [this, name](engine::Touch*, engine::Event*) { seen.push_back(name + " ended"); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    return node;
  }
};

TEST_F(InputTest, TheTopmostIsAskedFirstAndOnlyClaimantsSeeTheRest) {
  // Added in an order that differs from the expected one, so z order and not registration order
  // must decide.
  listening("below", 0, true, false);
  listening("top", 5, false, false);
  listening("middle", 0, true, false);  // added later at equal z: drawn above "below"
  d.drag({10, 10}, {20, 20}, 1);
  // "top" declines and therefore has no later entries; the two claimants keep the same order in
  // each phase.
  EXPECT_EQ(seen, (std::vector<std::string>{"top began", "middle began", "below began", "middle moved",
                                            "below moved", "middle ended", "below ended"}));
}

TEST_F(InputTest, ASwallowingClaimantHidesTheTouchFromListenersAfterIt) {
  listening("below", 0, true, false);
  // The claim and the swallow flag are both set; "below" would claim as well but is not even
  // asked.
  listening("swallower", 1, true, true);
  d.tap({10, 10});
  EXPECT_EQ(seen, (std::vector<std::string>{"swallower began", "swallower ended"}));
}

TEST_F(InputTest, TouchLocationsArriveInDesignCoordinates) {
  Vec2 at, previous;
  auto* l = TouchListener::create();
  l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
  l->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
    at = t->getLocation();
    previous = t->getPreviousLocation();
  };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, layer);
  // Two steps go from (100, 700) through (200, 650) to (300, 600), so the last move reports the
  // midpoint as its previous location.
  d.drag({100, 700}, {300, 600}, 2);
  EXPECT_EQ(at, Vec2(300, 600));
  EXPECT_EQ(previous, Vec2(200, 650));
}

TEST_F(InputTest, ANodeRemovedByItsOwnTouchHandlerIsSafe) {
  auto* node = Node::create();
  layer->addChild(node);
  auto* l = TouchListener::create();
  int ended = 0;
  l->onTouchBegan = [node](engine::Touch*, engine::Event*) {
    // After this the listener's own function is still running, so the dispatcher must keep node
    // and listener alive until it returns.
    node->removeFromParent();  // the last reference but the dispatcher's
    return true;
  };
  l->onTouchEnded = [&ended](engine::Touch*, engine::Event*) { ++ended; };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
  d.tap({10, 10});
  EXPECT_TRUE(layer->getChildren().empty());
  // Claiming the touch is not enough to receive its end: removing the node withdraws the listener
  // before that phase.
  EXPECT_EQ(ended, 0);  // its listener left with it
}

TEST_F(InputTest, KeysReachEveryKeyListener) {
  std::vector<engine::KeyCode> released;
  auto* keys = engine::KeyListener::create();
  keys->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { released.push_back(k); };
  Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
  d.key(engine::KeyCode::BACK);
  // One press gives exactly one release entry.
  EXPECT_EQ(released, std::vector<engine::KeyCode>{engine::KeyCode::BACK});
}

struct ButtonTest : InputTest {
  std::vector<engine::Button::TouchEventType> events;
  engine::Button* button(Node* parent, Vec2 at) {
    // The placeholder's 2 x 2 size times the scale of 50 gives the 100 x 100 area that the touch
    // positions in these tests rely on.
    auto* b = engine::Button::create("no-such-button.png");  // a 2 x 2 placeholder
    b->setScale(50);  // 100 x 100 on screen
    b->setPosition(at);
    b->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType t) { events.push_back(t); });
    parent->addChild(b);
    return b;
  }
};

TEST_F(ButtonTest, AButtonSwallowsTheTouchesThatFallOnItAndEndsOutsideAsCancelled) {
  // At z -1 this listener lies under the button and would claim any touch that the button lets
  // through.
  listening("layer", -1, true, false);
  button(layer, {500, 400});
  d.tap({530, 430});
  EXPECT_TRUE(seen.empty());
  // The drag ends 300 units to the right, far outside the 100 unit wide button, so it finishes as
  // CANCELED instead of ENDED.
  d.drag({500, 400}, {800, 400}, 1);
  using T = engine::Button::TouchEventType;
  EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED, T::BEGAN, T::MOVED, T::CANCELED}));
  // This point misses the button, which shows that the layer's listener was working and had only
  // been shadowed before.
  d.tap({700, 100});
  EXPECT_EQ(seen, (std::vector<std::string>{"layer began", "layer ended"}));
}

TEST_F(ButtonTest, AHiddenDisabledOrCollapsedButtonCatchesNothing) {
  auto* holder = Node::create();
  layer->addChild(holder);
  engine::Button* b = button(holder, {500, 400});
  // Each case pairs a way to switch the button off with its undo, so one loop can test both
  // states.
  struct Case { const char* name; std::function<void()> off, on; };
  const Case cases[] = {
      {"parent at scale 0", [&] { holder->setScale(0); }, [&] { holder->setScale(1); }},
      {"hidden", [&] { b->setVisible(false); }, [&] { b->setVisible(true); }},
      {"disabled", [&] { b->setEnabled(false); }, [&] { b->setEnabled(true); }},
  };
  for (const Case& c : cases) {
    events.clear();
    c.off();
    d.tap({500, 400});
    d.tap({0, 0});  // where a collapsed transform would map every point
    EXPECT_TRUE(events.empty()) << c.name;
    c.on();
    d.tap({500, 400});
    // BEGAN and ENDED from the single tap; this proves the silence above came from the
    // switched-off state and not from a missed position.
    EXPECT_EQ(events.size(), 2u) << c.name;
  }
}

TEST_F(ButtonTest, AButtonThatRemovesItselfInItsCallbackIsSafe) {
  engine::Button* b = button(layer, {500, 400});
  // The callback already runs on the first event, so the button leaves its parent while the tap is
  // still being delivered.
  b->addTouchEventListener([b](engine::Ref*, engine::Button::TouchEventType) { b->removeFromParent(); });
  d.tap({500, 400});
  EXPECT_TRUE(layer->getChildren().empty());
}

}  // namespace
