// The Rumplebee story frame on a small layer: the typewriter, the skip button's gate and the
// characters' change of animation.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/skeleton.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"
#include "rumplebee/RumplebeeStory.h"

namespace {

using engine::Vec2;

class Typist : public RumplebeeStory {
 public:
  static Typist* make(const std::string& text) {
    auto* t = engine::createAutoreleased<Typist>();
    t->buildStoryPanel(text);
    t->buildSkipButton();
    return t;
  }
  bool init() override { return Layer::init(); }
  void typeEvery(float interval) { startTyping(interval); }
  void retype(const std::string& text, float interval) { typeText(text, interval); }
  bool skipAt(Vec2 p) const { return skipAnswers(p); }
  void showSkip() { scaleSkip(0.0f, true, 1.0f); }
  void hideSkip() { scaleSkip(0.0f, false); }
  engine::SkeletonNode* character(const char* file) { return addCharacter(file, {300, 300}, 1.0f, 1.0f); }
};

struct StoryFrameTest : ::testing::Test {
  engine::testing::Driver d;
  shelltest::AdHost host;
  Typist* typist = nullptr;

  void open(const std::string& text) {
    engine::Scene* scene = engine::Scene::create();
    typist = Typist::make(text);
    scene->addChild(typist);
    engine::Director::instance().runWithScene(scene);
    d.frames(1);
  }
  int shown() const {
    int n = 0;
    for (engine::Sprite* letter : typist->storyLabel()->letters())
      if (letter && letter->getOpacity() == 255) ++n;
    return n;
  }
};

// Letters come by index, a space takes its tick without a sprite; after the last one a further tick
// stops the typing, and the label is faded out 0.6 s later.
TEST_F(StoryFrameTest, TypesOneCharacterATickSpacesIncludedAndHidesTheTextAfterIt) {
  const std::string text = "ab c";
  open(text);
  typist->typeEvery(0.1f);
  d.seconds(0.05f);
  EXPECT_EQ(typist->letterIndex(), 0);
  d.seconds(0.1f);
  EXPECT_EQ(typist->letterIndex(), 1);
  d.seconds(0.1f);
  d.seconds(0.1f);  // the space
  EXPECT_EQ(typist->letterIndex(), 3);
  EXPECT_EQ(shown(), 2);
  d.seconds(0.1f);  // n characters, n ticks
  EXPECT_EQ(typist->letterIndex(), 4);
  EXPECT_EQ(shown(), 3);
  EXPECT_EQ(typist->storyLabel()->getLetter(3)->getColor(), engine::Color3B(36, 38, 41));
  d.seconds(0.1f);  // the tick after the last stops the typing
  EXPECT_EQ(typist->letterIndex(), 0);
  d.seconds(0.4f);
  EXPECT_EQ(shown(), 3);
  d.seconds(0.25f);
  EXPECT_EQ(shown(), 0);
  d.seconds(1.0f);
  EXPECT_EQ(typist->letterIndex(), 0);  // stopped: nothing types again
}

TEST_F(StoryFrameTest, AnEmptyTextHidesTheLabelAfterHalfASecondAndATenth) {
  open("");
  typist->storyLabel()->setOpacity(255);
  typist->typeEvery(0.08f);
  d.seconds(0.1f);
  EXPECT_EQ(typist->storyLabel()->getOpacity(), 255);
  d.seconds(0.65f);
  EXPECT_EQ(typist->storyLabel()->getOpacity(), 0);
}

// A new text starts from its first letter, transparent until typed.
TEST_F(StoryFrameTest, ANewTextIsTypedFromItsStart) {
  open("old");
  typist->retype("new text", 0.05f);
  d.seconds(0.12f);
  EXPECT_EQ(typist->storyLabel()->getString(), "new text");
  EXPECT_EQ(shown(), 2);
}

// The skip answers from the end of its growing to the start of its shrinking.
TEST_F(StoryFrameTest, SkipAnswersOnlyAtScaleExactlyOne) {
  open("x");
  const Vec2 at = typist->skipButton()->getPosition();
  EXPECT_FALSE(typist->skipAt(at));
  typist->showSkip();
  d.seconds(0.5f);
  EXPECT_FALSE(typist->skipAt(at));  // growing
  d.seconds(0.6f);
  EXPECT_TRUE(typist->skipAt(at));
  EXPECT_FALSE(typist->skipAt(at + Vec2(200, 0)));
  typist->hideSkip();
  d.frames(1);
  EXPECT_GT(typist->skipButton()->getScale(), 0.9f);
  EXPECT_FALSE(typist->skipAt(at));  // shrinking
}

// A change of animation clears every track (the queues on 1 to 3 included) and resets only the
// slots before setting track 0.
TEST_F(StoryFrameTest, AChangeOfAnimationClearsEveryTrackAndSetsTrackZero) {
  open("x");
  engine::SkeletonNode* boy = typist->character(RumplebeeStory::kBoy);
  boy->setAnimation(0, "boy_dreaming", true);
  for (int track = 1; track <= 3; ++track) boy->addAnimation(track, "boy_dreaming2", false, 0.5f);
  d.frames(2);
  RumplebeeStory::setCharacter(boy, "boy_seeping", true);
  ASSERT_NE(boy->getCurrent(0), nullptr);
  EXPECT_EQ(boy->getCurrent(0)->animation, "boy_seeping");
  EXPECT_TRUE(boy->getCurrent(0)->loop);
  for (int track = 1; track <= 3; ++track) EXPECT_EQ(boy->getCurrent(track), nullptr) << track;
}

// The world's skeletons carry every animation its scenes name.
TEST_F(StoryFrameTest, TheSkeletonsCarryEveryAnimationTheStoriesName) {
  open("x");
  struct Row {
    const char* file;
    std::vector<const char*> names;
  };
  const Row rows[] = {
      {RumplebeeStory::kBoy,
       {"boy_sitting", "boy_sitting_eating_pizaa", "boy_sitting_ya_ya", "boy_standing_normal",
        "boy_standing_happy(thinking_elephant_view)", "boy_standing_tolking",
        "boy_standing_tolking_feeling_sleepy", "boy_seeping", "boy_dreaming", "boy_dreaming2",
        "boy_dreaming_walking", "drinking_milk", "eating_pasta"}},
      {RumplebeeStory::kMom, {"walking", "normal", "talking", "angry_talking", "angry", "angry_2"}},
      {RumplebeeStory::kMomBack, {"walking"}},
  };
  for (const Row& row : rows) {
    engine::SkeletonNode* who = typist->character(row.file);
    EXPECT_GT(who->getBoundingBox().size.width, 0.0f) << row.file;
    for (const char* name : row.names) EXPECT_TRUE(who->hasAnimation(name)) << row.file << " " << name;
  }
  EXPECT_EQ(engine::AssetCatalogue::instance().missing(), std::vector<std::string>{});
}

}  // namespace
