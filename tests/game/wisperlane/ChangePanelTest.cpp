// The change panel both ways: the template rooms' shared thumbs fanned out of the item and parked
// again behind the guard node, and the bathroom's own thumbs grown from where they wait, their
// taps kept off until each flight ends.
#include "wisperlane/ChangePanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ActivityLayer.h"
#include "game/common/LayerFixture.h"
#include "wisperlane/SceneNames.h"

namespace {

using wisperlane::ChangePanel;

// Items stand 200 apart at y 600, well above the thumbs' targets (y 310 to 340) and away from
// kHome, so a point passed to openAt or chooseAt can mean only one thing.
constexpr Vec2 kItemAt[] = {{100, 600}, {300, 600}, {500, 600}, {700, 600}};
constexpr Vec2 kHome{900, 100};

class PanelRoom : public common::ActivityLayer {
 public:
  // Goes straight to Layer::init; the sprites come later from build(), which each test calls first
  // with the way it wants to try.
  bool init() override { return Layer::init(); }
  // Four items; `shared`: one set of five thumbs parked, else five of each item's own at kHome,
  // at scale 0.
  void build(const wisperlane::PanelWay& way, bool withGuard) {
    // Without a guard node, a refused tap can only come from the panel's own state.
    guard = withGuard ? common::addHitSprite(this, kCentre, 1, 1, 0) : nullptr;
    std::vector<engine::Sprite*> shared;
    // Both sets of thumbs are created whichever way is tested; item.thumbs decides which the panel
    // drives. With shared thumbs, all four items point at the same five sprites.
    for (int n = 1; n <= ChangePanel::kThumbs; ++n)
      shared.push_back(common::addSprite(this, "AR_Change_Thumb_4_1.png", kParked, 110));
    for (int c = 1; c <= ChangePanel::kItems; ++c) {
      ChangePanel::Item& item = panel.item(c);
      item.node = common::addSprite(this, "AR_Change_Use_1_1.png", kItemAt[c - 1]);
      // For own thumbs this is kHome, not the item's place, yet the tests still open the item by
      // tapping at kItemAt.
      item.at = way.shared ? kItemAt[c - 1] : kHome;
      // The shared pattern takes two numbers, item and option (item 2, option 4 gives
      // AR_Change_Use_2_4.png); the other takes the option alone, and its pair is 0.
      item.usePicture = way.shared ? "AR_Change_Use_%d_%d.png" : "J_BATH1_lamp_use_%d.png";
      item.thumbPicture = "AR_Change_Thumb_%d_%d.png";
      item.pair = way.shared ? c : 0;
      item.sparkleFlight = 0.5f;
      for (int n = 1; n <= ChangePanel::kThumbs; ++n) {
        // Each item gets its own row, 10 higher than the last, so a thumb sent to another item's
        // target fails the position checks. Item 2's fourth thumb belongs at (600, 320).
        item.targets[size_t(n - 1)] = {150.0f * float(n), 300.0f + 10.0f * float(c)};
        engine::Sprite* own = common::addSprite(this, "J_BATH_lamp_panel_1.png", kHome);
        if (!way.shared) own->setScale(0.0f);
        item.thumbs[size_t(n - 1)] = way.shared ? shared[size_t(n - 1)] : own;
      }
    }
    // The panel writes the open item's number into `open`, 0 once folded. The callbacks log to
    // `events`, so one comparison checks which fired, in what order and how often.
    panel.bind(way, this, open, guard,
               {.ready = [this](int c) { events.push_back("ready " + std::to_string(c)); },
                .restyled = [this](int c) { events.push_back("restyled " + std::to_string(c)); },
                .folded = [this](int c) { events.push_back("folded " + std::to_string(c)); },
                .chosen = [this](int c, int o) {
                  events.push_back("chosen " + std::to_string(c) + " " + std::to_string(o));
                }});
  }
  engine::Sprite* thumb(int c, int n) const { return panel.item(c).thumbs[size_t(n - 1)]; }
  Vec2 target(int c, int n) const { return panel.item(c).targets[size_t(n - 1)]; }

  ChangePanel panel;
  int open = 0;
  engine::Node* guard = nullptr;
  std::vector<std::string> events;
};
using ChangePanelTest = commontest::ActivitySceneTest<PanelRoom>;

TEST_F(ChangePanelTest, SharedThumbsFanOutOfTheItemAndParkOnceOneIsChosenBehindTheGuard) {
  scene->build(wisperlane::PanelWay{}, true);
  // A scale left over from earlier use; opening must bring it back to 1.
  scene->thumb(2, 1)->setScale(0.4f);
  ASSERT_TRUE(scene->panel.openAt(kItemAt[1]));
  EXPECT_EQ(scene->open, 2);
  EXPECT_EQ(scene->thumb(2, 1)->getScale(), 1.0f);
  EXPECT_NE(d.findByImage("AR_Change_Thumb_2_5.png", scene), nullptr);  // the item's pictures
  d.seconds(0.5f);
  EXPECT_EQ(scene->thumb(2, 3)->getPosition(), kParked);  // the third leaves after 0.6 s
  d.seconds(0.9f);
  for (int n = 1; n <= ChangePanel::kThumbs; ++n)
    EXPECT_EQ(scene->thumb(2, n)->getPosition(), scene->target(2, n)) << n;
  EXPECT_EQ(plays("Entry_SFX.mp3"), 5u);
  // Only 1.4 s have passed (0.5 + 0.9), so the guard refuses both calls although the thumbs have
  // landed. At 2.1 s it is over, and the next refusal is due to item 2 being open.
  EXPECT_FALSE(scene->panel.openAt(kItemAt[2]));  // the guard's 2 s
  EXPECT_FALSE(scene->panel.chooseAt(scene->target(2, 4)));
  d.seconds(0.7f);
  EXPECT_FALSE(scene->panel.openAt(kItemAt[1]));  // the item open already
  ASSERT_TRUE(scene->panel.chooseAt(scene->target(2, 4)));
  EXPECT_TRUE(scene->panel.done(2));
  EXPECT_NE(d.findByImage("AR_Change_Use_2_4.png", scene), nullptr);
  // No time has run since the choice: this way restyles at once, with no sparkle to wait for.
  EXPECT_EQ(scene->events, (std::vector<std::string>{"chosen 2 4", "restyled 2"}));
  d.seconds(0.6f);
  for (int n = 1; n <= ChangePanel::kThumbs; ++n)
    EXPECT_EQ(scene->thumb(2, n)->getPosition(), kParked) << n;
  EXPECT_EQ(scene->open, 0);
  // One for the accepted opening and one for the choice; the three refused calls stay silent.
  EXPECT_EQ(plays("tapbutton.mp3"), 2u);
}

TEST_F(ChangePanelTest, OwnThumbsGrowOutAndShrinkBackAndTapsWaitForEachFlight) {
  const wisperlane::PanelWay way{.tapSound = "button_touch.mp3", .flySound = "bandageout.mp3",
                                 .shared = false, .leaves = 0.0f, .flight = 0.3f,
                                 .soundsOnLandingUpTo = 3, .sparkle = "doneParticles.plist",
                                 .heldOpacity = 254, .foldSoundsFirstUpTo = 2};
  scene->build(way, false);
  ASSERT_TRUE(scene->panel.openAt(kItemAt[0]));
  d.seconds(0.6f);
  EXPECT_FALSE(scene->panel.chooseAt(scene->target(1, 1)));  // the fifth still flies
  EXPECT_FALSE(scene->panel.openAt(kItemAt[3]));
  d.seconds(0.6f);
  // At 1.2 s the fan has landed, and "ready" is reported once, for the whole fan.
  EXPECT_EQ(scene->events, (std::vector<std::string>{"ready 1"}));
  EXPECT_FALSE(scene->panel.openAt(kItemAt[3]));  // one panel at a time
  d.seconds(0.6f);  // the wobbles done
  for (int n = 1; n <= ChangePanel::kThumbs; ++n) {
    EXPECT_EQ(scene->thumb(1, n)->getPosition(), scene->target(1, n)) << n;
    EXPECT_FLOAT_EQ(scene->thumb(1, n)->getScale(), 1.0f) << n;
  }
  EXPECT_EQ(plays("bandageout.mp3"), 5u);
  ASSERT_TRUE(scene->panel.chooseAt(scene->target(1, 2)));
  EXPECT_EQ(scene->thumb(1, 2)->getOpacity(), 254);
  // The new picture waits for the 0.5 s sparkleFlight: absent right after the choice, there 0.6 s
  // later.
  EXPECT_EQ(d.findByImage("J_BATH1_lamp_use_2.png", scene), nullptr);  // the sparkle flies first
  d.seconds(0.6f);
  EXPECT_NE(d.findByImage("J_BATH1_lamp_use_2.png", scene), nullptr);
  EXPECT_FALSE(scene->panel.openAt(kItemAt[3]));  // folding
  d.seconds(2.0f);
  for (int n = 1; n <= ChangePanel::kThumbs; ++n) {
    EXPECT_EQ(scene->thumb(1, n)->getPosition(), kHome) << n;
    EXPECT_FLOAT_EQ(scene->thumb(1, n)->getScale(), 0.0f) << n;
  }
  // The chosen thumb was held at 254; folding must restore it.
  EXPECT_EQ(scene->thumb(1, 2)->getOpacity(), 255);
  EXPECT_EQ(scene->events,
            (std::vector<std::string>{"ready 1", "chosen 1 2", "restyled 1", "folded 1"}));
  // Five going out and five coming back, one for each thumb.
  EXPECT_EQ(plays("bandageout.mp3"), 10u);
  EXPECT_EQ(scene->panel.choices(), 1);
  // Once folded, the panel accepts another item, the same one it refused in flight, while open and
  // while folding.
  EXPECT_TRUE(scene->panel.openAt(kItemAt[3]));
}

// Sent where the fan folds back (the pool's pieces), the sparkle lands there, not on the item.
TEST_F(ChangePanelTest, OwnThumbsSparkleMayFlyToWhereTheFanFolds) {
  scene->build({.shared = false, .leaves = 0.0f, .sparkle = "doneParticles.plist",
                .sparklesToFold = true},
               false);
  ASSERT_TRUE(scene->panel.openAt(kItemAt[0]));
  d.seconds(1.8f);
  ASSERT_TRUE(scene->panel.chooseAt(scene->target(1, 2)));
  // Just past the 0.5 s flight, so the sparkle has arrived and is still in the scene to be found.
  d.seconds(0.6f);
  const auto sparkles =
      d.all([](engine::Node* n) { return dynamic_cast<engine::ParticleSystem*>(n) != nullptr; });
  ASSERT_EQ(sparkles.size(), 1u);
  EXPECT_EQ(sparkles[0]->getPosition(), kHome);
  EXPECT_NE(d.findByImage("J_BATH1_lamp_use_2.png", scene), nullptr);
}

}  // namespace
