/*
 * Checks that a character loaded from a JSON skeleton and a text atlas is posed, animated and
 * drawn as the files say, and that bad input is reported instead of stopping the program. The
 * fixture writes both files to a temporary folder; a test loads them with kid(), starts animations
 * on numbered tracks, advances time with step() and reads the result from pieces() or
 * getCurrent(). Except in the last test, the node is in no scene and its update is called
 * directly. Problems are looked up in the event stream, which is shared by the whole process and
 * so has to be reset between tests.
 */
#include "engine/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/support/temp_dir.h"
#include "engine/testing.h"
#include "engine/texture.h"
#include "skeleton/skeleton_data.h"

using engine::EventStream;
using engine::Rect;
using engine::SkeletonNode;

namespace {

constexpr float kFrame = 0.016666668f;

// A body with an arm: "wave" turns the arm 90 degrees over 1 s and back (2 s); "blink" is 0.5 s
// (its last key) and swaps the face; "still" is 1 s without keys.
const char* kJson = R"({
  "skeleton": { "x": -50, "y": 0, "width": 100, "height": 200 },
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 100 },
    { "name": "arm", "parent": "body", "x": 50 }
  ],
  "slots": [
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "arm", "bone": "arm", "attachment": "arm" },
    { "name": "face", "bone": "body", "attachment": "face_normal", "color": "ffffff80" }
  ],
  "skins": { "default": {
    "body": { "body": { "region": "body", "width": 100, "height": 200 } },
    "arm":  { "arm":  { "region": "arm", "x": 20 } },
    "face": { "face_normal": { "region": "face" }, "face_blink": { "region": "face" } }
  } },
  "animations": {
    "wave": { "duration": 2, "bones": { "arm": { "rotate": [
      { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 }, { "time": 2, "angle": 0 } ] } } },
    "blink": { "slots": { "face": {
      "attachment": [ { "time": 0, "name": "face_blink" }, { "time": 0.5, "name": null } ],
      "color": [ { "time": 0, "color": "ff0000ff", "curve": "stepped" }, { "time": 0.5, "color": "00ff00ff" } ] } } },
    "still": { "duration": 1 }
  }
})";

// Each region line gives a name, then x, y, width and height, and belongs to the page named above
// it. Both face attachments use the one face region, so a swap between them leaves the number of
// pieces unchanged.
const char* kAtlas =
    "# test atlas\n"
    "page kid.png\n"
    "region body 0 0 100 200\n"
    "region arm 100 0 40 10\n"
    "region face 140 0 30 30\n";

// The event stream, file paths and texture cache are singletons that outlive a test, so they are
// put back around each one.
class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventStream::instance().reset();
    engine::FileUtils::instance().setSearchPaths({dir.path()});
    dir.write("kid.json", kJson);
    dir.write("kid.atlas", kAtlas);
  }
  void TearDown() override {
    // The pool is drained first, so that autoreleased nodes are gone before the textures they draw
    // with are dropped from the cache.
    engine::drainAutoreleasePool();
    engine::TextureCache::instance().removeAllTextures();
    engine::FileUtils::instance().reset();
  }
  static SkeletonNode* kid(float scale = 1.0f) {
    return SkeletonNode::createWithJsonFile("kid.json", "kid.atlas", scale);
  }
  // Time is rounded to whole frames: 0.25 s becomes 15 updates. Many small updates, not one large
  // one, let queued entries and listeners act at the frame where they fall due.
  static void step(SkeletonNode* node, float seconds) {
    for (int i = 0, n = int(std::lround(seconds / kFrame)); i < n; ++i) node->update(kFrame);
  }
  // The arm's quad, by its region.
  static std::optional<SkeletonNode::Piece> arm(const std::vector<SkeletonNode::Piece>& pieces) {
    // Found by region, not by index, since hidden attachments drop out of the list; the result is
    // empty when the arm is not drawn.
    for (const auto& p : pieces)
      if (p.region == Rect(100, 0, 40, 10)) return p;
    return std::nullopt;
  }
  enginetest::TempDir dir;
};

TEST_F(SkeletonTest, DurationsComeFromTheFile) {
  SkeletonNode* node = kid();
  EXPECT_TRUE(node->hasAnimation("wave"));
  EXPECT_FALSE(node->hasAnimation("dance"));
  EXPECT_EQ(node->animationDuration("wave"), 2.0f);
  EXPECT_EQ(node->animationDuration("blink"), 0.5f);  // its last key
  EXPECT_EQ(node->animationDuration("still"), 1.0f);
  // An unknown name gives 0 and, as the next check shows, merely asking about it logs nothing.
  EXPECT_EQ(node->animationDuration("dance"), 0.0f);
  EXPECT_EQ(EventStream::instance().count("log"), 0u);
}

TEST_F(SkeletonTest, ThePoseDrawsAtlasRegionsWhereTheBonesPutThem) {
  SkeletonNode* node = kid();
  std::vector<SkeletonNode::Piece> pieces = node->pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].texture, engine::TextureCache::instance().getTextureForKey("kid.png"));
  EXPECT_EQ(pieces[0].corners[0], engine::Vec2(-50, 0));  // body: 100 x 200 about (0, 100)
  EXPECT_EQ(pieces[0].corners[2], engine::Vec2(50, 200));
  std::optional<SkeletonNode::Piece> a = arm(pieces);
  ASSERT_TRUE(a);  // the region's own size, 20 right of the arm bone at (50, 100)
  EXPECT_EQ(a->corners[0], engine::Vec2(50, 95));
  EXPECT_EQ(a->corners[2], engine::Vec2(90, 105));
  // Pieces come in slot order, so index 2 is the face; its slot colour ffffff80 has alpha 0x80 =
  // 128.
  EXPECT_NEAR(pieces[2].color.a, 128.0f / 255.0f, 1e-6f);

  // The box spans the drawn pieces, not the width of 100 in the file: x runs from the body's -50
  // to the arm's 90, which makes 140.
  EXPECT_EQ(node->getBoundingBox(), Rect(-50, 0, 140, 200));
  node->setScale(0.5f);
  node->setPosition(100, 10);
  // The box is scaled, then moved: x = 100 - 50 * 0.5 = 75, width 140 * 0.5 = 70.
  EXPECT_EQ(node->getBoundingBox(), Rect(75, 10, 70, 100));
  EXPECT_EQ(kid(2.0f)->getBoundingBox(), Rect(-100, 0, 280, 400));  // load scale
}

TEST_F(SkeletonTest, AnimationsMoveBonesAndSwapAttachments) {
  SkeletonNode* node = kid();
  node->setAnimation(0, "wave", true);
  step(node, 1.0f);  // arm straight up: the 40 x 10 quad now stands 10 wide and 40 tall
  std::optional<SkeletonNode::Piece> a = arm(node->pieces());
  ASSERT_TRUE(a);
  // Corner 0 lies (0, -5) from the arm bone at (50, 100); turned by 90 degrees that is (5, 0),
  // hence (55, 100). Corner 2 goes from (40, 5) to (-5, 40), hence (45, 140).
  EXPECT_NEAR(a->corners[0].x, 55.0f, 0.01f);
  EXPECT_NEAR(a->corners[0].y, 100.0f, 0.01f);
  EXPECT_NEAR(a->corners[2].x, 45.0f, 0.01f);
  EXPECT_NEAR(a->corners[2].y, 140.0f, 0.01f);
  step(node, 0.5f);  // half way back: 45 degrees; the corner (-20, -5) from the quad's centre
  a = arm(node->pieces());
  EXPECT_NEAR(a->corners[0].x, 50.0f + 5.0f * 0.70711f, 0.01f);
  EXPECT_NEAR(a->corners[0].y, 100.0f - 5.0f * 0.70711f, 0.01f);

  node->setAnimation(1, "blink", false);
  step(node, 0.25f);
  std::vector<SkeletonNode::Piece> pieces = node->pieces();
  ASSERT_EQ(pieces.size(), 3u);
  // The key's colour replaces the slot's own, so the alpha is now 1, not 128/255.
  EXPECT_EQ(pieces[2].color, (engine::Color4F{1, 0, 0, 1}));  // stepped: no blend yet
  step(node, 0.5f);
  EXPECT_EQ(node->pieces().size(), 2u);  // the face attachment is hidden at 0.5 s and stays so
  node->setSlotsToSetupPose();
  EXPECT_EQ(node->pieces().size(), 3u);
}

TEST_F(SkeletonTest, QueuedEntriesStartWhenTheOneBeforeEnds) {
  SkeletonNode* node = kid();
  std::vector<std::string> log;
  node->setStartListener([&](int t, const std::string& a) { log.push_back("start " + std::to_string(t) + " " + a); });
  node->setCompleteListener([&](int t, const std::string& a) { log.push_back("end " + std::to_string(t) + " " + a); });

  node->addAnimation(0, "blink", false);  // empty track: starts at once
  node->addAnimation(0, "still", true, 0.25f);
  step(node, 0.5f);
  EXPECT_EQ(node->getCurrent(0)->animation, "still");
  EXPECT_GT(node->getCurrent(0)->delay, 0.0f);  // waits its own delay after blink ended
  // 0.25 s of delay and 1 s of loop end at 1.25 s, so "still" is about 0.05 s into its second loop
  // when the log is read. A looping entry reports completion without leaving the track.
  step(node, 1.3f);  // its delay, then one loop
  EXPECT_EQ(log, (std::vector<std::string>{"start 0 blink", "end 0 blink", "start 0 still", "end 0 still"}));

  node->addAnimation(0, "blink", false);  // after a loop: at the end of the current loop
  // About 0.55 s into the loop, so blink has to wait; the next half second passes the loop's end
  // at 1 s and lets it in.
  step(node, 0.5f);
  EXPECT_EQ(node->getCurrent(0)->animation, "still");
  step(node, 0.5f);
  EXPECT_EQ(node->getCurrent(0)->animation, "blink");

  node->setAnimation(2, "wave", true);
  node->addAnimation(2, "blink", false);
  node->setAnimation(2, "still", false);  // replaces and drops the queue
  // Long enough for "still" to finish after 1 s and for a leftover blink to take over. A finished
  // entry that doesn't loop stays current, marked completed.
  step(node, 3.0f);
  EXPECT_EQ(node->getCurrent(2)->animation, "still");
  EXPECT_TRUE(node->getCurrent(2)->completed);

  node->clearTracks();
  EXPECT_EQ(node->getCurrent(0), nullptr);
  EXPECT_EQ(node->getCurrent(2), nullptr);
}

TEST_F(SkeletonTest, TheTimeScaleStretchesEveryTrack) {
  SkeletonNode* node = kid();
  node->setAnimation(0, "still", false);
  node->setTimeScale(0.2f);
  // At a scale of 0.2 the 1 s animation lasts 5 s: 4.9 s gives 0.98 s of track time, and 0.2 s
  // more gives 1.02 s.
  step(node, 4.9f);
  EXPECT_FALSE(node->getCurrent(0)->completed);
  step(node, 0.2f);
  EXPECT_TRUE(node->getCurrent(0)->completed);
}

TEST_F(SkeletonTest, ListenersMayChangeTheAnimationTheyAreToldAbout) {
  SkeletonNode* node = kid();
  // The listener clears the very track whose end is being reported, so the update has to cope with
  // its entry being replaced during the call. Wave then has about 0.5 s of its 2 s to run, too
  // little to call the listener again.
  node->setCompleteListener([node](int track, const std::string&) {
    node->clearTracks();
    node->setAnimation(track, "wave", true);
  });
  node->setAnimation(0, "blink", false);
  step(node, 1.0f);
  EXPECT_EQ(node->getCurrent(0)->animation, "wave");
}

TEST_F(SkeletonTest, BadFilesAreReportedAndGiveAnEmptyCharacter) {
  // Even with both files missing a node is returned, so callers can go on using it: animations are
  // refused with null, and updating or drawing it does nothing.
  SkeletonNode* missing = SkeletonNode::createWithJsonFile("nobody.json", "nobody.atlas", 1.0f);
  EXPECT_EQ(EventStream::instance().count("asset", R"(missing "nobody.json")"), 1u);
  EXPECT_EQ(EventStream::instance().count("asset", R"(missing "nobody.atlas")"), 1u);
  EXPECT_EQ(missing->setAnimation(0, "wave", true), nullptr);
  EXPECT_EQ(missing->addAnimation(0, "wave", true), nullptr);
  step(missing, 1.0f);
  EXPECT_TRUE(missing->pieces().empty());

  SkeletonNode* node = kid();
  EXPECT_EQ(node->setAnimation(0, "dance", true), nullptr);
  EXPECT_EQ(node->setAnimation(-1, "wave", true), nullptr);
  EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"kid.json\" has no animation \"dance\")"), 1u);
  EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"kid.json\": track -1)"), 1u);

  // In turn: cut short, an unknown parent, text where a number belongs, a slot on an unknown bone,
  // an animation of an unknown slot. One error rejects the whole file: the last case has a valid
  // bone, yet none is kept.
  for (const char* json : {"{", R"({"bones": [{"name": "a", "parent": "nobody"}]})",
                           R"({"bones": [{"name": "a", "x": "left"}]})",
                           R"({"bones": [], "slots": [{"name": "s", "bone": "a"}]})",
                           R"({"slots": [], "bones": [{"name": "a"}], "animations": {"x": {"slots": {"s": {}}}}})"}) {
    EventStream::instance().clear();
    engine::SkeletonData d = engine::parseSkeletonJson(json, "bad.json");
    EXPECT_TRUE(d.bones.empty() && d.animations.empty()) << json;
    EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"bad.json\" is not a usable)"), 1u) << json;
  }
  // References are checked when the files are read: a page that is no asset, a region the atlas lacks.
  EventStream::instance().clear();
  dir.write("short.atlas", "page short.png\nregion body 0 0 100 200\n");
  SkeletonNode* shortAtlas = SkeletonNode::createWithJsonFile("kid.json", "short.atlas", 1.0f);
  EXPECT_EQ(EventStream::instance().count("asset", R"(missing "short.png")"), 1u);
  EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"kid.json\": attachment \"arm\" names the region \"arm\")"), 1u);
  // Unlike a bad skeleton file, a missing region costs only the attachments that use it: arm and
  // face go, the body stays.
  EXPECT_EQ(shortAtlas->pieces().size(), 1u);  // only the body can be drawn

  EventStream::instance().clear();
  // Faulty atlas lines are skipped one by one: the first region has no page above it and the last
  // lacks its width and height, while the one between them is kept.
  auto regions = engine::parseAtlas("region early 0 0 1 1\npage p.png\nregion ok 0 0 4 4\nregion bad 1 2\n", "a.atlas");
  EXPECT_EQ(regions.size(), 1u);
  EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"a.atlas\":1: malformed)"), 1u);
  EXPECT_EQ(EventStream::instance().count("log", R"("skeleton: \"a.atlas\":4: malformed)"), 1u);
}

TEST_F(SkeletonTest, InASceneAPausedDirectorFreezesIt) {
  engine::testing::Driver driver;
  // Set again once the Driver exists and before kid() loads its files through this path.
  engine::FileUtils::instance().setSearchPaths({dir.path()});
  engine::Scene* scene = engine::Scene::create();
  SkeletonNode* node = kid();
  scene->addChild(node);
  engine::Director::instance().runWithScene(scene);
  node->setAnimation(0, "wave", true);

  driver.seconds(0.5f);
  const float t = node->getCurrent(0)->time;
  EXPECT_GT(t, 0.4f);
  engine::Director::instance().pause();
  driver.seconds(2.0f);
  // Exact equality: while the director is paused, not even one update may reach the node.
  EXPECT_EQ(node->getCurrent(0)->time, t);
  engine::Director::instance().resume();
  driver.seconds(0.5f);
  EXPECT_GT(node->getCurrent(0)->time, t + 0.4f);
}

}  // namespace
