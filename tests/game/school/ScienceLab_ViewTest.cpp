// The science lab played through the engine's test driver, stage by stage as a child would.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "common/StageBars.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "school/ScienceLab_View.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using S = ScienceLab_View;

// The hint hand's fingertip stands about 65 below its row's point.
constexpr Vec2 kTip{0.0f, -65.0f};
constexpr Vec2 kFuseSlot{764.394409f, 385.200287f};
constexpr Vec2 kBinMouth{102.76f, 277.0f};  // where the trash hint ends, over the lid

// The lab played stage by stage: each touches the nodes where they stand, or the scene's places.
// Tests play up to the stage they look at.
struct ScienceLabTest : ActivityPlay<S> {
  static constexpr int kMaxRubs = 1000;
  int rubUntil(Vec2 p, const std::function<bool()>& done) {
    return ActivityPlay<S>::rubUntil(p, done, kMaxRubs);
  }
  static bool parked(const Node* n) { return n->getPosition() == Vec2(2000, 2000); }
  Node* fire(int k) const { return imageAt("Gen_efaultk.png", S::kFireAt[k]); }
  Node* stain(int k) const { return image("liqet_" + std::to_string(k + 1) + "k.png"); }
  Node* fullWire(int k) const { return image("full_green_vier0" + std::to_string(k + 1) + "k.png"); }
  Node* newFuse() const {
    for (Node* n : images("fuse_yousk.png"))
      if (n->getParent() == view()) return n;
    return nullptr;
  }
  size_t praises() const {
    size_t n = 0;
    for (const char* clip :
         {"amezing123k.mp3", "awesome123k.mp3", "beautyful123k.mp3", "wonderful123k.mp3",
          "fantastic123k.mp3", "great123k.mp3", "perfect123k.mp3", "well_done123k.mp3"})
      n += countSound(clip);
    return n;
  }

  // ---- the stages ----
  // Each fire in turn under the jet until it is out; returns the moves on each.
  std::vector<int> fires() {
    d.seconds(1.1f);  // the extinguisher is in
    d.touchBegan(centre("fire_bottlek.png"));
    std::vector<int> moves;
    for (int k = 0; k < S::kFires && step() == S::ExtinguisherHeld; ++k) {
      Node* f = fire(k);
      moves.push_back(rubUntil(S::kFireAt[k] - S::kNozzleOffset,
                               [&] { return parked(f) || step() != S::ExtinguisherHeld; }));
    }
    d.touchEnded({500, 400});
    return moves;
  }
  void trash() {
    waitForStep(S::TrashWaits);
    for (int k = 1; k <= S::kTrashCount; ++k)
      dragTo(centre("dustbin_obj_" + std::to_string(k) + "k.png"), kBinMouth);
  }
  // Each stain in turn under the tool's box until `done(stain)`; returns the moves on each.
  std::vector<int> rubStains(const std::string& tool, Vec2 offset, int heldStep,
                             const std::function<bool(Node*)>& done) {
    d.seconds(3.1f);  // the tool is in
    d.touchBegan(centre(tool));
    std::vector<int> moves;
    for (int k = 0; k < S::kStains && step() == heldStep; ++k) {
      Node* s = stain(k);
      moves.push_back(
          rubUntil(S::kStainAt[k] - offset, [&] { return done(s) || step() != heldStep; }));
    }
    d.touchEnded({500, 400});
    return moves;
  }
  std::vector<int> spray() {
    return rubStains("sprayk.png", S::kSprayOffset, S::SprayHeld,
                     [](Node* s) { return s->getOpacity() >= 245; });
  }
  std::vector<int> wipe() {
    return rubStains("viperk.png", S::kWiperOffset, S::WiperHeld, parked);
  }
  void openBox() {
    waitForStep(S::BoxWaits);
    d.tap(Vec2(190.197067f, 705.600525f) + kTip);
    waitForStep(S::CoverWaits);
    d.tap(Vec2(492.169006f, 457.200348f) + kTip);
    waitForStep(S::SwitchWaits);
    d.tap(Vec2(221.746353f, 505.200348f) + kTip);
    ASSERT_EQ(step(), S::WiresWait);
  }
  void joinWires() {
    dragTo(S::kUpperHandleAt[0], S::kLowerHandleAt[0]);
    dragTo(S::kLowerHandleAt[1], S::kUpperHandleAt[1]);  // from the other end
    dragTo(S::kUpperHandleAt[2], S::kLowerHandleAt[2]);
  }
  // The tape's box over each wire in the passes' order: wire 1, 3, 2.
  void tape() {
    d.seconds(2.1f);  // the thumb is in
    const int wires[] = {0, 2, 1};
    const int next[] = {S::SecondTapeWaits, S::ThirdTapeWaits, S::OldFuseWaits};
    for (int r = 0; r < 3; ++r) {
      dragTo(centre("sellotape_thumbk.png"), fullWire(wires[r])->getPosition() - S::kTapeOffset);
      ASSERT_EQ(step(), S::FirstTapeDone + 3 * r);
      waitForStep(next[r]);
    }
  }
  void changeFuse() {
    d.tap(Vec2(754.478943f, 570.000427f) + kTip);
    ASSERT_EQ(step(), S::OldFuseLoosened);
    waitForStep(S::OldFuseWaitsAgain);
    d.tap(Vec2(754.478943f, 570.000427f) + kTip);
    ASSERT_EQ(step(), S::NewFuseWaits);
    d.seconds(2.6f);  // the new fuse is in
    dragTo(centre(newFuse()), kFuseSlot);
    ASSERT_EQ(step(), S::Repaired);
  }
  void playToStains() {
    fires();
    trash();
    ASSERT_EQ(step(), S::SprayWaits);
  }
  void playToBox() {
    playToStains();
    spray();
    wipe();
    openBox();
  }
};

// Each stage's end as its sparkles, its praise and its tools' sounds give it, from the touch that
// finished it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"fire 1 out: praise", "sound", "play", 0.01, kPraise},
    {"fire 2 out: praise", "sound", "play", 0.01, kPraise},
    {"fire 3 out: praise", "sound", "play", 0.01, kPraise},
    {"fire 4 out: praise", "sound", "play", 0.01, kPraise},
    {"fire 5 out: praise", "sound", "play", 0.01, kPraise},
    {"fire 6 out: praise", "sound", "play", 0.01, kPraise},
    {"fires", "sound", "stop-all", 0.0},
    {"fires: praise", "sound", "play", 1.25, kPraise},
    {"fires: the extinguisher goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"fires: the bin comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"trash: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"trash: the bin", "sound", "\"metaldropk.mp3\"", 1.0},
    {"trash", "sound", "\"Clapingk.mp3\"", 1.0},
    {"trash: praise", "sound", "play", 1.25, kPraise},
    {"trash: the bin goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"trash: the spray comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"spray: praise", "sound", "play", 1.25, kPraise},
    {"spray: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"spray: the wiper comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"wiper: the first stain's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"wiper: the first stain's praise", "sound", "play", 0.01, kPraise},
    {"wiper: the second stain's sparkle", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"wiper: the second stain's praise", "sound", "play", 0.01, kPraise},
    {"wiper", "sound", "\"Clapingk.mp3\"", 1.0},
    {"wiper: praise", "sound", "play", 1.25, kPraise},
    {"wiper: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"box opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"box cover off: praise", "sound", "play", 1.0, kPraise},
    {"power off", "sound", "\"On_Switchk.mp3\"", 0.0},
    {"wires: the last wire's praise", "sound", "play", 0.25, kPraise},
    {"wires", "sound", "\"Clapingk.mp3\"", 0.5},
    {"wires: praise", "sound", "play", 0.75, kPraise},
    {"wires: the tape comes", "sound", "\"tool_aayuk.mp3\"", 1.5},
    {"first tape", "sound", "\"box_dress_up_sticker_placedk.mp3\"", 0.0},
    {"first tape: praise", "sound", "play", 2.0, kPraise},
    {"second tape", "sound", "\"box_dress_up_sticker_placedk.mp3\"", 0.0},
    {"second tape: praise", "sound", "play", 2.0, kPraise},
    {"third tape", "sound", "\"box_dress_up_sticker_placedk.mp3\"", 0.0},
    {"third tape: praise", "sound", "play", 2.0, kPraise},
    {"old fuse loosened: praise", "sound", "play", 1.0, kPraise},
    {"old fuse out: praise", "sound", "play", 1.75, kPraise},
    {"old fuse out: the tape goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.5},
    {"old fuse out: the new fuse comes", "sound", "\"tool_aayuk.mp3\"", 2.5},
    {"new fuse", "sound", "\"particles_soundk.mp3\"", 1.5},
    {"new fuse: praise", "sound", "play", 1.75, kPraise},
    {"new fuse: the panel goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.5},
    {"finish burst", "sound", "\"cheerk.mp3\"", 4.5},
};

TEST_F(ScienceLabTest, PlaythroughFromTheSchoolLevelScreenToTheNextActivity) {
  Which_Game = 1;
  openFrom<Level_ScreenSchool>("0002k.png");
  ASSERT_EQ(d.sceneClass(), "ScienceLab_View");
  EXPECT_EQ(Which_Level_School, 2);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  fires();
  EXPECT_EQ(step(), S::FiresOut);
  trash();
  EXPECT_EQ(step(), S::SprayWaits);
  spray();
  EXPECT_EQ(step(), S::WiperWaits);
  wipe();
  EXPECT_EQ(step(), S::StainsDone);
  openBox();
  joinWires();
  EXPECT_EQ(step(), S::TapeWaits);
  tape();
  for (Node* strip : images("sellotape_yousk.png")) EXPECT_TRUE(strip->isVisible());
  changeFuse();

  // Next is on screen the moment the fuse is in; the burst comes 4.5 s later.
  Node* next = view()->topBar().next();
  EXPECT_EQ(next->getPosition(), Vec2(859.915649f, 604.400452f));
  const size_t cheersBefore = countSound("cheerk.mp3");
  d.seconds(4.4f);
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore);
  d.seconds(0.2f);
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore + 1);
  EXPECT_EQ(particles("View_Endk.plist").size(), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"Next_Button.png", "bg_boxk.png", "box_upk.png"},
                             {"round1k.png", "HandIndicatork.png"});
}

TEST_F(ScienceLabTest, StartsWithTheFireAndTheExtinguisherHint) {
  open();
  EXPECT_EQ(view()->getTag(), S::kTag);
  EXPECT_EQ(step(), S::ExtinguisherWaits);
  EXPECT_EQ(countSound("p6_firek.mp3"), 1u);
  // The seven fires show, full.
  for (int k = 0; k < S::kFires; ++k) {
    ASSERT_NE(fire(k), nullptr) << k;
    EXPECT_TRUE(fire(k)->isVisible());
    EXPECT_EQ(fire(k)->getOpacity(), 255);
  }
  d.seconds(0.15f);
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 1u);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.9f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_EQ(image("fire_bottlek.png")->getPosition(), Vec2(47.774467f, 128.400177f));
  EXPECT_EQ(image("progress_framek.png")->getPosition(), Vec2(992.450928f, 318.000305f));
}

// Each tap hint's target, and each drag hint's first object where it waits, holds the point the
// hand's tip shows.
TEST_F(ScienceLabTest, TargetsHoldTheirHintPoints) {
  open();
  struct Case {
    const char* image;
    Vec2 at;  // where the node stands when its hint shows
    Vec2 hint;
  };
  const Case cases[] = {
      {"fire_bottlek.png", {47.774467f, 128.400177f}, {81.126587f, 300.000305f}},
      {"dustbin_obj_4k.png", S::kTrashHome[3], {267.718231f, 229.200272f}},
      {"sprayk.png", {68.506874f, 114.000214f}, {87.436447f, 261.60025f}},
      {"viperk.png", {181.182968f, 216.000259f}, {142.422394f, 255.60025f}},
      {"bg_boxk.png", {210.929459f, 620.400391f}, {190.197067f, 705.600525f}},
      {"box_upk.png", {512, 384}, {492.169006f, 457.200348f}},
      {"On_buttonk.png", {226.253433f, 386.400299f}, {221.746353f, 505.200348f}},
      {"sellotape_thumbk.png", {109.070267f, 111.600197f}, {89.239273f, 195.60022f}},
  };
  for (const Case& c : cases) {
    Node* n = image(c.image);
    ASSERT_NE(n, nullptr) << c.image;
    const Vec2 was = n->getPosition();
    n->setPosition(c.at);
    EXPECT_TRUE(n->getBoundingBox().containsPoint(c.hint + kTip)) << c.image;
    n->setPosition(was);
  }
  // The old fuse in the close-up, and the new one at its home.
  Node* old = imageAt("fuse_yousk.png", {762.591675f, 384.000336f});
  ASSERT_NE(old, nullptr);
  EXPECT_TRUE(old->getBoundingBox().containsPoint(Vec2(754.478943f, 570.000427f) + kTip));
  newFuse()->setPosition({117.182953f, 164.400192f});
  EXPECT_TRUE(newFuse()->getBoundingBox().containsPoint(Vec2(108.168854f, 310.800262f) + kTip));
}

// The bars add each share as the float percentage widened to double and stored back as float.
TEST(ScienceLabBars, EachStageFillsOnItsCountedTouch) {
  engine::testing::Driver d;
  struct Case {
    const char* stage;
    double share;
    int touches;
  };
  const Case cases[] = {
      {"fire", S::kFireShare, 103},
      {"stains", S::kStainShare, 417},
      {"wiper", S::kWiperShare, 368},
  };
  for (const Case& c : cases) {
    engine::ProgressTimer* bar =
        engine::ProgressTimer::create(engine::Sprite::create("Gen_efaultk.png"));
    ASSERT_NE(bar, nullptr);
    bar->retain();
    int touches = 0;
    while (bar->getPercentage() < 100.0f && touches < 2000) {
      common::StageBars::add(bar, c.share);
      ++touches;
    }
    EXPECT_EQ(touches, c.touches) << c.stage;
    bar->release();
  }
}

// Six fires take 15 dims and a last touch each; the seventh is still burning when the bar fills
// on the 103rd dim. The end stops every sound, and the banner squeeze brings the music back.
TEST_F(ScienceLabTest, TheFireBarFillsOnTheHundredAndThirdDimAndStopsAllSounds) {
  open();
  d.clearEvents();
  const std::vector<int> moves = fires();
  EXPECT_EQ(moves, (std::vector<int>{16, 16, 16, 16, 16, 16, 13}));
  EXPECT_EQ(step(), S::FiresOut);
  EXPECT_EQ(d.count("sound", "resume"), 0u);  // the extinguisher's loop plays from the pick
  EXPECT_FLOAT_EQ(bar(S::FireBar), 99.0f);
  size_t parkedFires = 0;
  for (Node* n : images("Gen_efaultk.png"))
    if (parked(n) && n->getOpacity() == 0) ++parkedFires;
  EXPECT_EQ(parkedFires, size_t(S::kFires));
  for (engine::ParticleSystem* flame : particles("FireFinalk.plist"))
    EXPECT_FALSE(flame->isVisible());
  // Five fires have smoke; fires 2 and 3 none. Six went out by touch: four smokes show.
  size_t smoking = 0;
  for (engine::ParticleSystem* smoke : particles("Olvayeluk.plist")) smoking += smoke->isVisible();
  EXPECT_EQ(particles("Olvayeluk.plist").size(), 5u);
  EXPECT_EQ(smoking, 4u);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  const size_t music = countSound("BGM_game3_briskk.mp3");
  d.seconds(1.1f);
  EXPECT_EQ(countSound("BGM_game3_briskk.mp3"), music + 1);
  d.seconds(0.5f);
  for (engine::ParticleSystem* smoke : particles("Olvayeluk.plist")) EXPECT_FALSE(smoke->isVisible());
}

// Dropping the extinguisher keeps what it did, makes no return sound, and a new pick goes on.
TEST_F(ScienceLabTest, TheExtinguisherReturnsSilentlyAndKeepsTheFires) {
  open();
  d.seconds(1.1f);
  d.touchBegan(centre("fire_bottlek.png"));
  EXPECT_EQ(step(), S::ExtinguisherHeld);
  EXPECT_EQ(countSound("button_touch123k.mp3"), 0u);
  rubAt(S::kFireAt[0] - S::kNozzleOffset, 5);
  d.touchEnded({300, 300});
  EXPECT_EQ(step(), S::ExtinguisherWaits);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 0u);
  EXPECT_EQ(fire(0)->getOpacity(), 255 - 5 * 16);
  const float filled = bar(S::FireBar);
  d.seconds(0.6f);
  EXPECT_EQ(image("fire_bottlek.png")->getPosition(), Vec2(47.774467f, 128.400177f));
  EXPECT_FALSE(hintHand()->isVisible());
  d.touchBegan(centre("fire_bottlek.png"));
  rubAt(S::kFireAt[0] - S::kNozzleOffset, 1);
  EXPECT_GT(bar(S::FireBar), filled);
  d.touchEnded({300, 300});
}

// The spray ends on its 417th soak with the third stain short of 245; the wiper on its 368th
// wipe, one before the last stain would go: that stain stays in place at 11, unsparkled.
TEST_F(ScienceLabTest, TheStainsEndOnTheirCountedTouchesAndTheLastStainStays) {
  open();
  playToStains();
  EXPECT_EQ(spray(), (std::vector<int>{145, 145, 127}));
  EXPECT_EQ(step(), S::WiperWaits);
  for (int k = 0; k < S::kStains; ++k) EXPECT_EQ(stain(k)->getOpacity(), 255);
  for (Node* ring : images("round1k.png")) EXPECT_FALSE(ring->isVisible());
  EXPECT_FLOAT_EQ(bar(S::StainBar), 99.0f);
  const size_t sparklesBefore = particles("Gen_Park.plist").size();
  EXPECT_EQ(wipe(), (std::vector<int>{123, 123, 122}));
  EXPECT_EQ(step(), S::StainsDone);
  EXPECT_TRUE(parked(stain(0)));
  EXPECT_TRUE(parked(stain(1)));
  EXPECT_EQ(stain(2)->getPosition(), Vec2(549.859131f, 206.400208f));
  for (int k = 0; k < S::kStains; ++k) EXPECT_EQ(stain(k)->getOpacity(), 11);
  EXPECT_FLOAT_EQ(bar(S::WiperBar), 99.0f);
  std::vector<Vec2> sparkled;
  for (engine::ParticleSystem* p : particles("Gen_Park.plist"))
    if (p->getScale() == 0.4f) sparkled.push_back(p->getPosition());
  EXPECT_EQ(sparkled, (std::vector<Vec2>{{361.464722f, 220.800217f}, {769.802917f, 160.800201f}}));
  EXPECT_GE(particles("Gen_Park.plist").size(), sparklesBefore + 2);
}

// A wire end joins only its own partner, from either end, in any order; one let go slides back
// with its sound stopped; the wiring ends on the move that joins the third.
TEST_F(ScienceLabTest, WiresJoinOnlyWithTheirPartnersInAnyOrderFromEitherEnd) {
  open();
  playToBox();
  const common::DragGroup& handles = view()->wireHandles();
  d.clearEvents();
  // Upper end 1 over lower end 2: nothing joins.
  d.touchBegan(S::kUpperHandleAt[0]);
  EXPECT_EQ(countSound("Electrick.mp3"), 1u);
  d.touchMoved(S::kLowerHandleAt[1]);
  EXPECT_EQ(fullWire(0)->getOpacity(), 0);
  EXPECT_EQ(fullWire(1)->getOpacity(), 0);
  d.touchEnded(S::kLowerHandleAt[1]);
  EXPECT_EQ(d.count("sound", "stop "), 1u);
  d.seconds(0.6f);
  EXPECT_EQ(handles[0].node->getPosition(), Vec2(443.49292f, 499.200348f));
  // Pair 3 from its lower end, then pair 1, then pair 2 from its upper end.
  dragTo(S::kLowerHandleAt[2], S::kUpperHandleAt[2]);
  EXPECT_EQ(fullWire(2)->getOpacity(), 250);
  EXPECT_FALSE(image("cut_green_vier3k.png")->isVisible());
  EXPECT_EQ(handles[2].node->getPosition(), Vec2(2222, 4444));
  EXPECT_EQ(handles[5].node->getPosition(), Vec2(-2222, 4444));
  dragTo(S::kUpperHandleAt[0], S::kLowerHandleAt[0]);
  EXPECT_EQ(step(), S::WiresWait);
  d.touchBegan(S::kUpperHandleAt[2]);  // a joined pair's ends are out of reach
  d.touchEnded(S::kUpperHandleAt[2]);
  EXPECT_EQ(countSound("Electrick.mp3"), 3u);
  dragTo(S::kUpperHandleAt[1], S::kLowerHandleAt[1]);
  EXPECT_EQ(step(), S::TapeWaits);
  for (int k = 0; k < S::kWires; ++k) EXPECT_EQ(fullWire(k)->getOpacity(), 255);
}

// A tape pass ends only on its own wire; let go before, the thumb flies home with the return
// sound and the pass waits again.
TEST_F(ScienceLabTest, TapeBindsOnlyItsOwnWire) {
  open();
  playToBox();
  joinWires();
  d.seconds(2.1f);
  d.touchBegan(centre("sellotape_thumbk.png"));
  ASSERT_EQ(step(), S::TapeHeld);
  d.touchMoved(fullWire(1)->getPosition() - S::kTapeOffset);  // wire 2 is the third pass's
  EXPECT_EQ(step(), S::TapeHeld);
  const size_t backs = countSound("general_tools_back_to_place123k.mp3");
  d.touchEnded({300, 300});
  EXPECT_EQ(step(), S::TapeWaits);
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), backs + 1);
  d.seconds(0.6f);
  EXPECT_EQ(image("sellotape_thumbk.png")->getPosition(), Vec2(109.070267f, 111.600197f));
  dragTo(centre("sellotape_thumbk.png"), fullWire(0)->getPosition() - S::kTapeOffset);
  EXPECT_EQ(step(), S::FirstTapeDone);
}

// A tap on the old fuse before its second tap is due does nothing.
TEST_F(ScienceLabTest, TheOldFuseWaitsForItsSetterBeforeTheSecondTap) {
  open();
  playToBox();
  joinWires();
  tape();
  d.tap(Vec2(754.478943f, 570.000427f) + kTip);
  ASSERT_EQ(step(), S::OldFuseLoosened);
  d.seconds(0.5f);
  d.tap(Vec2(754.478943f, 570.000427f) + kTip);
  EXPECT_EQ(step(), S::OldFuseLoosened);
  waitForStep(S::OldFuseWaitsAgain);
}

}  // namespace
