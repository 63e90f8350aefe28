// The classroom activity played through the engine's test driver, stage by stage as a child would.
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
#include "school/Classroom_Cleaning.h"
#include "shell/Level_ScreenSchool.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using C = Classroom_Cleaning;

// The classroom played stage by stage: each taps, drags or rubs the nodes where they stand.
// Tests play up to the stage they look at.
struct ClassroomTest : ActivityPlay<C> {
  static constexpr int kMaxRubs = 1000;
  int rubUntil(Vec2 p, const std::function<bool()>& done) {
    return ActivityPlay<C>::rubUntil(p, done, kMaxRubs);
  }
  static bool parked(const Node* patch) { return patch->getPosition() == Vec2(2000, 2000); }

  // ---- the stages ----
  void litter() {
    d.seconds(1.1f);  // the bin is up
    for (int k = 1; k <= C::kTrashCount; ++k)
      dragTo(centre("Dust" + std::to_string(k) + "k.png"), {150, 150});
    waitForStep(C::VacuumWaits);
    d.seconds(3.1f);  // the vacuum is in
  }
  // Picks the tool, rubs each patch in turn until it leaves, the last until the stage ends.
  // Returns the rubbing moves of each patch.
  std::vector<int> rubPatches(Vec2 pick, Vec2 head, const std::vector<std::string>& patches,
                              int doneStep) {
    std::vector<int> moves;
    d.touchBegan(pick);
    for (const std::string& name : patches) {
      Node* patch = image(name);
      const Vec2 at = patch->getPosition() - head;
      moves.push_back(rubUntil(at, [&] { return parked(patch) || step() == doneStep; }));
      if (step() == doneStep) break;
    }
    d.touchEnded({500, 400});
    return moves;
  }
  std::vector<int> vacuum() {
    return rubPatches(centre("Gun1k.png"), C::kNozzleOffset,
                      {"Dust01k.png", "Dust02k.png", "Dust03k.png", "Dust04k.png"},
                      C::MachineWaits);
  }
  std::vector<int> floorMachine() {
    d.seconds(2.6f);  // the machine is in
    std::vector<std::string> patches;
    for (int k = 1; k <= C::kFloorPatches; ++k)
      patches.push_back("v_dust" + std::to_string(k) + "k.png");
    return rubPatches(centre("vroom1k.png"), C::kMachineOffset, patches, C::FloorDone);
  }
  int duster() {
    waitForStep(C::DusterWaits);
    d.touchBegan(centre("Duster1k.png"));
    const int moves = rubUntil({650, 480}, [&] { return step() == C::SprayWaits; });
    d.touchEnded({650, 480});
    return moves;
  }
  static constexpr Vec2 kSpongeToArea{45.0f, 40.0f};  // the sponge's box covers one area only
  int spray() {
    d.seconds(3.1f);  // the bottle is in
    d.touchBegan(centre("board_sprayk.png"));
    int moves = 0;
    for (Vec2 area : C::kBoardAreaAt)
      moves +=
          rubUntil(area - C::kSprayOffset, [&] { return step() != C::SprayHeld || full(area); });
    d.touchEnded({500, 400});
    return moves;
  }
  bool full(Vec2 area) const {
    for (Node* drop : d.findAllByImage("spray_dropk.png"))
      if (drop->getPosition().distance(area) < 30 && drop->getOpacity() < 255) return false;
    return true;
  }
  // Scrubs each area down to 20; returns the moves, and the step after each of them in `steps`.
  std::vector<int> sponge(std::vector<int>* steps = nullptr) {
    d.seconds(3.1f);
    d.touchBegan(centre("spongek.png"));
    std::vector<int> moves;
    for (int a = 0; a < C::kBoardAreas; ++a) {
      Node* area = image("darkdust" + std::to_string(a + 1) + "k.png");
      moves.push_back(rubUntil(C::kBoardAreaAt[a] - kSpongeToArea, [&] {
        if (steps) steps->push_back(step());
        return area->getOpacity() < 21 || step() == C::BoardDone;
      }));
    }
    d.touchEnded({500, 400});
    return moves;
  }
  void wallRepair() {
    waitForStep(C::ZoomWaits);
    d.tap({362.37f, 357.6f});
    waitForStep(C::PanelWaits);
    d.tap({355.15f, 332.4f - 65.0f});  // under the hand's tip
    ASSERT_EQ(step(), C::ScrewWaits);
    d.seconds(2.1f);  // the panel's praise and the screw's tool sound
    dragTo(centre("screw1k.png"), {380, 200});
    ASSERT_EQ(step(), C::HammerWaits);
    d.seconds(2.1f);
    dragTo(centre("hammerk.png"), {470, 250});
    ASSERT_EQ(step(), C::WallMended);
    waitForStep(C::ClockWaits);
  }
  void wallClock() {
    d.tap(centre("watchk.png"));
    d.seconds(2.1f);
    dragTo(centre("cellk.png"), {530, 450});
    ASSERT_EQ(step(), C::BatteryPlaced);
    waitForStep(C::NoticeBoardWaits);
  }
  void noticeBoard() {
    d.tap(centre("Board_cheatsk.png"));
    waitForStep(C::PapersWait);
    for (int k = 1; k <= C::kPapers; ++k)
      dragTo(centre("Cheat" + std::to_string(k) + "k.png"), {300, 40});
    ASSERT_EQ(step(), C::NewPaperWaits);
    d.seconds(3.1f);
    dragTo(centre("paperk.png"), {790, 541});
    ASSERT_EQ(step(), C::PinWaits);
    d.seconds(2.1f);
    dragTo(centre("pin_1k.png"), {770, 560});
    ASSERT_EQ(step(), C::Finished);
  }
  void playToBoard() {
    litter();
    vacuum();
    floorMachine();
  }
  void playToWallClock() {
    playToBoard();
    duster();
    spray();
    sponge();
    wallRepair();
  }
};

// Each stage's end as its sparkles, praise and tools' sounds give it, from the touch that finished
// it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"litter: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"litter: the bin", "sound", "\"metaldropk.mp3\"", 1.0},
    {"litter: the bin's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"litter: praise", "sound", "play", 1.25, kPraise},
    {"litter: the bin goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"litter: the vacuum comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"vacuum: patch 1", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"vacuum: patch 1's praise", "sound", "play", 0.01, kPraise},
    {"vacuum: patch 2", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"vacuum: patch 2's praise", "sound", "play", 0.01, kPraise},
    {"vacuum: patch 3", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"vacuum: patch 3's praise", "sound", "play", 0.01, kPraise},
    {"vacuum", "sound", "\"Clapingk.mp3\"", 1.0},
    {"vacuum: praise", "sound", "play", 1.25, kPraise},
    {"vacuum: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"floor machine: patch 1", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 1's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: patch 2", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 2's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: patch 3", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 3's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: patch 4", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 4's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: patch 5", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 5's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: patch 6", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"floor machine: patch 6's praise", "sound", "play", 0.01, kPraise},
    {"floor machine: the burst", "sound", "\"particles_soundk.mp3\"", 0.5},
    {"floor machine: praise", "sound", "play", 0.75, kPraise},
    {"floor machine: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 1.5},
    {"duster", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"duster: praise", "sound", "play", 1.25, kPraise},
    {"duster: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"spray: praise", "sound", "play", 1.25, kPraise},
    {"spray: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"spray: the sponge comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"sponge", "sound", "\"Clapingk.mp3\"", 1.0},
    {"sponge: praise", "sound", "play", 1.25, kPraise},
    {"sponge: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"wall opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"panel straightened: praise", "sound", "play", 1.25, kPraise},
    {"panel straightened: the screw's tool sound", "sound", "\"tool_aayuk.mp3\"", 2.0},
    {"screw placed: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"screw placed: praise", "sound", "play", 1.25, kPraise},
    {"screw placed: the hammer's tool sound", "sound", "\"tool_aayuk.mp3\"", 2.0},
    {"hammer: first strike", "sound", "\"ice_hammerk.mp3\"", 2.0},
    {"hammer: second strike", "sound", "\"ice_hammerk.mp3\"", 3.0},
    {"hammer: third strike", "sound", "\"ice_hammerk.mp3\"", 4.0},
    {"wall mended", "sound", "\"particles_soundk.mp3\"", 5.0},
    {"wall mended: praise", "sound", "play", 5.25, kPraise},
    {"clock opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"battery: its click", "sound", "\"button_touch_Woodk.mp3\"", 1.3},
    {"battery", "sound", "\"particles_soundk.mp3\"", 1.5},
    {"battery: praise", "sound", "play", 1.75, kPraise},
    {"notice board opened", "sound", "\"button_touch_Woodk.mp3\"", 0.0},
    {"papers: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"papers: the bin", "sound", "\"paper_recycle-01k.mp3\"", 1.0},
    {"papers: praise", "sound", "play", 2.25, kPraise},
    {"new paper: praise", "sound", "play", 1.25, kPraise},
    {"finish burst", "sound", "\"cheerk.mp3\"", 3.0},
    {"finish burst: praise", "sound", "play", 3.25, kPraise},
};

TEST_F(ClassroomTest, PlaythroughFromTheSchoolLevelScreenToTheNextActivity) {
  Which_Game = 1;
  openFrom<Level_ScreenSchool>("0006k.png");
  ASSERT_EQ(d.sceneClass(), "Classroom_Cleaning");
  EXPECT_EQ(Which_Level_School, 6);
  EXPECT_EQ(d.events("scene", "replace Classroom_Cleaning").size(), 1u);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  litter();
  EXPECT_EQ(step(), C::VacuumWaits);
  EXPECT_EQ(image("Gun1k.png")->getPosition(), Vec2(54.08f, 87.6f));
  vacuum();
  EXPECT_EQ(step(), C::MachineWaits);
  floorMachine();
  EXPECT_EQ(step(), C::FloorDone);
  EXPECT_EQ(duster(), 200);
  EXPECT_EQ(image("Dustk.png")->getOpacity(), 0);
  EXPECT_EQ(spray(), 200);
  EXPECT_EQ(step(), C::SpongeWaits);
  sponge();
  EXPECT_EQ(step(), C::BoardDone);
  wallRepair();
  EXPECT_TRUE(image("Bg_repairdk.png")->isVisible());
  EXPECT_FALSE(image("Bg_Damagedk.png")->isVisible());
  wallClock();
  Node* next = nullptr;
  for (Node* n : d.findAllByImage("Next_Button.png")) next = n;
  ASSERT_NE(next, nullptr);
  d.tap(C::kNextOnScreen);
  EXPECT_EQ(Which_Level_School, 6);  // still off screen
  noticeBoard();
  EXPECT_TRUE(image("Board_usek.png")->isVisible());
  EXPECT_FALSE(image("Board_cheatsk.png")->isVisible());

  // The Next button slides in from 3 s to 4 s, with the finish burst at 3 s.
  const size_t cheersBefore = countSound("cheerk.mp3");
  d.seconds(4.1f);
  EXPECT_EQ(countSound("cheerk.mp3"), cheersBefore + 1);
  EXPECT_EQ(next->getPosition(), Vec2(859.92f, 514.4f));
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"Next_Button.png", "Bg_repairdk.png", "Board_usek.png"},
                             {"Bg_Damagedk.png", "Board_cheatsk.png", "Dustk.png",
                              "HandIndicatork.png"});
}

TEST_F(ClassroomTest, StartsWithTheLitterHint) {
  open();
  EXPECT_EQ(view()->getTag(), C::kTag);
  EXPECT_EQ(step(), C::TrashWaits);
  d.seconds(0.15f);
  EXPECT_EQ(countSound("tool_aayuk.mp3"), 1u);
  EXPECT_FALSE(hintHand()->isVisible());
  d.seconds(0.9f);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_GT(d.runningActions(image("Dust1k.png")), 0u);  // the litter pulses
}

// Each hint's tap target holds the point the hand's tip shows (65 below the row's point).
TEST_F(ClassroomTest, TapTargetsHoldTheirHintPoints) {
  open();
  struct Case {
    const char* image;
    Vec2 hint;
  };
  const Case cases[] = {
      {"watchk.png", {229.86f, 712.8f}},
      {"Board_cheatsk.png", {242.48f, 568.8f}},
      {"upk.png", {355.15f, 332.4f}},
  };
  for (const Case& c : cases) {
    const engine::Rect box = image(c.image)->getBoundingBox();
    EXPECT_TRUE(box.containsPoint(c.hint - Vec2(0, 65))) << c.image;
  }
}

// The bars add each share as the float percentage widened to double and stored back as float.
// Every rubbing stage ends on the last rub its dirt allows; the sponge's shares summed in double
// would stall just below 100.
TEST(ClassroomBars, EachStageFillsOnItsCountedRub) {
  engine::testing::Driver d;
  struct Case {
    const char* stage;
    double share;
    int rubs;
  };
  const Case cases[] = {
      {"vacuum", C::kVacuumShare, 134}, {"floor machine", C::kMachineShare, 182},
      {"duster", C::kDusterShare, 200}, {"spray", C::kSprayShare, 200},
      {"sponge", C::kSpongeShare, 705},
  };
  for (const Case& c : cases) {
    engine::ProgressTimer* bar =
        engine::ProgressTimer::create(engine::Sprite::create("Gen_efaultk.png"));
    ASSERT_NE(bar, nullptr);
    bar->retain();
    int rubs = 0;
    while (bar->getPercentage() < 100.0f && rubs < 2000) {
      common::StageBars::add(bar, c.share);
      ++rubs;
    }
    EXPECT_EQ(rubs, c.rubs) << c.stage;
    bar->release();
  }
  double sum = 0.0;
  for (int k = 0; k < 705; ++k) sum += C::kSpongeShare;
  EXPECT_LT(sum, 100.0);
}

TEST_F(ClassroomTest, VacuumAndMachineEndOnTheirBarsWithPatchesLeft) {
  open();
  litter();
  const std::vector<int> vacuumed = vacuum();
  EXPECT_EQ(vacuumed, (std::vector<int>{36, 36, 36, 26}));  // 134 rubs; patch 4 is not clean
  Node* patch4 = image("Dust04k.png");
  EXPECT_EQ(patch4->getPosition(), Vec2(321.8f, 208.8f));
  EXPECT_EQ(patch4->getOpacity(), 6);
  EXPECT_FLOAT_EQ(bar(C::VacuumBar), 99.0f);
  const std::vector<int> scrubbed = floorMachine();
  EXPECT_EQ(scrubbed, (std::vector<int>{28, 28, 28, 28, 28, 28, 14}));  // 182 rubs
  Node* patch7 = image("v_dust7k.png");
  EXPECT_EQ(patch7->getPosition(), Vec2(26.14f, 381.6f));
  EXPECT_EQ(patch7->getOpacity(), 6);
  EXPECT_EQ(step(), C::FloorDone);
}

TEST_F(ClassroomTest, TheSpongeEndsOnItsSevenHundredAndFifthScrub) {
  open();
  playToBoard();
  duster();
  spray();
  std::vector<int> steps;
  const std::vector<int> moves = sponge(&steps);
  EXPECT_EQ(moves, (std::vector<int>{235, 235, 235}));
  // One check before each area's first scrub and after each scrub: still held after the 704th
  // scrub, done after the 705th.
  ASSERT_EQ(steps.size(), 705u + 3u);
  EXPECT_EQ(steps[704 + 2], C::SpongeHeld);
  EXPECT_EQ(steps[705 + 2], C::BoardDone);
  EXPECT_FLOAT_EQ(bar(C::SpongeBar), 99.0f);
  for (int a = 1; a <= C::kBoardAreas; ++a)
    EXPECT_EQ(image("darkdust" + std::to_string(a) + "k.png")->getOpacity(), 21);
}

// The vacuum's and the machine's loops play from the pick, so no rub resumes them; the sponge's rub
// sound is resumed once for each area it scrubs, twice in a move over two.
TEST_F(ClassroomTest, RubSoundsResumeOncePerScrubbedAreaAndNeverForTheVacuumOrTheMachine) {
  open();
  litter();
  d.clearEvents();
  vacuum();
  floorMachine();
  EXPECT_EQ(d.count("sound", "resume"), 0u);
  duster();
  spray();
  d.seconds(3.1f);
  d.touchBegan(centre("spongek.png"));
  // A finger point where the sponge's box meets areas 1 and 2 together.
  Node* spongeNode = image("spongek.png");
  Node* area1 = image("darkdust1k.png");
  Node* area2 = image("darkdust2k.png");
  Vec2 both{-1, -1};
  for (float x = 300; x < 560 && both.x < 0; x += 2) {
    engine::Rect box = spongeNode->getBoundingBox();
    box.origin = box.origin + (Vec2(x, C::kBoardAreaAt[0].y) - spongeNode->getPosition());
    if (box.intersectsRect(area1->getBoundingBox()) && box.intersectsRect(area2->getBoundingBox()))
      both = {x, C::kBoardAreaAt[0].y};
  }
  ASSERT_GE(both.x, 0.0f);
  d.clearEvents();
  d.touchMoved(both);
  EXPECT_EQ(d.count("sound", "resume"), 2u);
  d.touchEnded(both);
}

// A re-pick during the tool's 0.5 s way home keeps the picked picture in sight and its twin
// hidden: the return's pending hide and show are stopped at the pick.
// The floor machine's pick starts its loop, then clicks, then presses its button; the vacuum's
// starts its loop before the click too.
TEST_F(ClassroomTest, TheFloorMachinesLoopStartsBeforeItsClickAndItsButton) {
  using Sounds = std::vector<std::string>;
  open();
  litter();
  d.clearEvents();
  d.touchBegan(centre("Gun1k.png"));
  EXPECT_EQ(soundsPlayed(), (Sounds{"vacuum_clean_workingk.mp3", "button_touch123k.mp3"}));
  d.touchEnded({500, 400});
  vacuum();
  d.seconds(2.6f);  // the machine is in
  d.clearEvents();
  d.touchBegan(centre("vroom1k.png"));
  ASSERT_EQ(step(), C::MachineHeld);
  EXPECT_EQ(soundsPlayed(),
            (Sounds{"P031_wash_machinek.mp3", "button_touch123k.mp3", "machine_buttonk.mp3"}));
}

TEST_F(ClassroomTest, ARePickDuringTheDustersReturnKeepsItInTheHand) {
  open();
  playToBoard();
  waitForStep(C::DusterWaits);
  Node* duster = image("Duster1k.png");
  Node* inUse = image("Duster_usek.png");
  d.touchBegan(centre("Duster1k.png"));
  d.touchMoved({650, 480});
  d.touchEnded({650, 480});
  d.seconds(0.2f);
  d.touchBegan(d.worldCenter(duster));  // the duster waits in place, hidden, under its picture
  ASSERT_EQ(step(), C::DusterHeld);
  d.seconds(0.6f);
  EXPECT_TRUE(inUse->isVisible());
  EXPECT_FALSE(duster->isVisible());
  d.touchMoved({650, 480});
  EXPECT_EQ(inUse->getPosition(), Vec2(650, 480));
  d.touchEnded({650, 480});
}

TEST_F(ClassroomTest, ARePickDuringTheBatterysReturnKeepsItInTheHand) {
  open();
  playToWallClock();
  d.tap(centre("watchk.png"));
  d.seconds(2.1f);
  Node* lying = image("cellk.png");
  Node* held = image("cell_usek.png");
  dragTo(centre("cellk.png"), {700, 300});
  ASSERT_EQ(step(), C::BatteryWaits);
  d.seconds(0.2f);
  d.touchBegan(d.worldCenter(lying));
  ASSERT_EQ(step(), C::BatteryHeld);
  d.seconds(0.6f);
  EXPECT_TRUE(held->isVisible());
  EXPECT_FALSE(lying->isVisible());
  d.touchMoved({530, 450});
  EXPECT_EQ(step(), C::BatteryPlaced);
  d.touchEnded({530, 450});
}

// The notice board's hint and its papers' setter fall due together: the hint, scheduled first,
// still finds step 26 and shows the paper drag. Papers landing one after another restart the
// pending Etc_Method, so it runs once, with one praise.
TEST_F(ClassroomTest, TheNoticeBoardHintComesBeforeItsSetterAndLandingsPraiseOnce) {
  open();
  playToWallClock();
  wallClock();
  d.tap(centre("Board_cheatsk.png"));
  d.seconds(1.95f);
  EXPECT_EQ(step(), C::NoticeBoardOpening);
  d.seconds(0.1f);
  EXPECT_EQ(step(), C::PapersWait);
  EXPECT_TRUE(hintHand()->isVisible());
  EXPECT_NEAR(hintHand()->getPosition().x, 706.7f, 30.0f);  // on its way from the papers
  auto praises = [] {
    size_t n = 0;
    for (const char* clip :
         {"amezing123k.mp3", "awesome123k.mp3", "beautyful123k.mp3", "wonderful123k.mp3",
          "fantastic123k.mp3", "great123k.mp3", "perfect123k.mp3", "well_done123k.mp3"})
      n += shelltest::countSound(clip);
    return n;
  };
  const size_t before = praises();
  for (int k = 1; k <= 2; ++k) dragTo(centre("Cheat" + std::to_string(k) + "k.png"), {300, 40});
  d.seconds(1.5f);
  EXPECT_EQ(praises(), before + 1);
  EXPECT_EQ(step(), C::PapersWait);
  EXPECT_FALSE(hintHand()->isVisible());
}

}  // namespace
