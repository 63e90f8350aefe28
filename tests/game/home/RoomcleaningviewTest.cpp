// The study room played through the engine's test driver.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>

#include "base/globals.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "home/Roomcleaningview.h"
#include "shell/Level_ScreenHome.h"

namespace {

using Room = Roomcleaningview;
using Vec2 = engine::Vec2;

// The chain as the room's description gives it: the step a tap (or a finished task) leaves, the
// step it leads to and how long after, and where the first hand then starts its hint (none where
// the hint comes at another time or on another hand).
struct ExpectedLink {
  int from, to;
  float after;
  Vec2 hint{};
};
// clang-format off
const ExpectedLink kExpectedChain[] = {
    {Room::ComputerWaits, Room::ScrewsOut, 1.7f, {309.18f, 357.60f}},
    {Room::ScrewsOut, Room::BackCoverWaits, 1.0f, {650.00f, 490.80f}},
    {Room::BackCoverWaits, Room::WireEnds, 2.0f},
    {Room::WireEnds, Room::Soldering, 0.0f},  // the tool's hint comes 1 s later
    {Room::Soldering, Room::ScrewsIn, 3.5f},
    {Room::ScrewsIn, Room::KeyboardWaits, 1.7f},
    {Room::KeyboardWaits, Room::KeysIn, 1.7f, {254.20f, 272.80f}},
    {Room::KeysIn, Room::AcWaits, 1.5f},
    {Room::AcWaits, Room::AcBodyWaits, 0.5f, {497.58f, 631.20f}},
    {Room::AcBodyWaits, Room::Net1Waits, 0.2f, {336.23f, 532.80f}},
    {Room::Net1Waits, Room::Net1Drying, 2.7f, {737.35f, 343.20f}},
    {Room::Net1Drying, Room::Net1Back, 0.7f, {332.62f, 343.20f}},
    {Room::Net1Back, Room::Net2Waits, 1.0f, {581.41f, 534.00f}},
    {Room::Net2Waits, Room::Net2Drying, 2.7f, {737.35f, 343.20f}},
    {Room::Net2Drying, Room::Net2Back, 0.7f, {332.62f, 343.20f}},
    {Room::Net2Back, Room::AcCloses, 1.5f, {497.58f, 631.20f}},
    {Room::AcCloses, Room::ChairWaits, 1.0f, {899.61f, 325.20f}},
    {Room::ChairWaits, Room::Sawing, 1.5f, {101.86f, 144.00f}},
    {Room::Sawing, Room::Gluing, 2.0f, {100.96f, 145.20f}},
    {Room::Gluing, Room::LegPlacing, 3.0f, {302.87f, 324.00f}},
    {Room::LegPlacing, Room::GuitarWaits, 1.0f, {356.96f, 343.20f}},
    {Room::GuitarWaits, Room::String1, 0.5f, {420.96f, 596.40f}},
    {Room::Screw1, Room::String2, 0.5f, {482.25f, 493.20f}},
    {Room::Screw2, Room::String3, 0.5f, {345.24f, 492.00f}},
    {Room::Screw3, Room::String4, 0.5f, {335.32f, 412.80f}},
    {Room::Screw4, Room::String5, 0.5f, {486.76f, 340.80f}},
    {Room::Screw5, Room::String6, 0.5f, {547.15f, 234.00f}},
    {Room::Screw6, Room::BoardWaits, 2.5f, {611.15f, 657.60f}},
    {Room::BoardWaits, Room::Dusting, 1.5f, {305.58f, 237.60f}},
    {Room::Dusting, Room::LampWaits, 3.0f, {838.31f, 657.60f}},
    {Room::LampWaits, Room::OldBulb, 0.5f, {501.18f, 404.40f}},
    {Room::OldBulb, Room::NewBulb, 2.2f, {868.06f, 217.20f}},
    {Room::NewBulb, Room::Lamp2Waits, 3.0f, {205.52f, 456.00f}},
    {Room::Lamp2Waits, Room::SwitchScrewsOut, 1.5f, {100.06f, 266.40f}},
    {Room::SwitchScrewsOut, Room::SwitchWires, 1.0f, {565.18f, 290.40f}},
    {Room::SwitchWires, Room::SwitchScrewsIn, 2.0f, {100.06f, 266.40f}},
};
// clang-format on

const ExpectedLink* expectedLink(int from) {
  for (const ExpectedLink& link : kExpectedChain)
    if (link.from == from) return &link;
  return nullptr;
}

struct StudyRoomTest : playtest::ActivityPlay<Room> {
  Room* room() const { return view(); }
  engine::ProgressTimer* stageBar() const {
    return static_cast<engine::ProgressTimer*>(
        d.all([](Node* n) { return dynamic_cast<engine::ProgressTimer*>(n) != nullptr; }, room())
            .at(0));
  }
  float percent() const { return stageBar()->getPercentage(); }
  std::vector<Node*> hands() const { return images("Indicator.png"); }
  Node* hand(size_t k = 0) const { return hands().at(k); }
  Node* next() const { return image("Next_Button.png"); }

  // The step a finished block leaves stays until its link's time and then becomes the next one.
  // `done` runs the block (a tap, a drag, the last rub); the step is checked before it.
  void link(int from, const std::function<void()>& done) {
    ASSERT_EQ(step(), from);
    done();
    const ExpectedLink* expected = expectedLink(from);
    ASSERT_NE(expected, nullptr) << "no link from " << from;
    if (expected->after > 0.1f) {
      d.seconds(expected->after - 0.07f);
      EXPECT_EQ(step(), from) << "step " << from << " left early";
    }
    waitForStep(expected->to, 0.2f);
    if (expected->hint == Vec2()) return;
    // shown at its start: a drag hint a frame on its way, a tap hint bobbing up to 20 above
    EXPECT_TRUE(hand()->isVisible()) << "no hint after step " << from;
    EXPECT_NEAR(hand()->getPosition().x, expected->hint.x, 10.0f) << "hint after step " << from;
    EXPECT_NEAR(hand()->getPosition().y, expected->hint.y + 8.0f, 14.0f)
        << "hint after step " << from;
  }
  void tapLink(int from, Vec2 at) {
    link(from, [&] { d.tap(at); });
  }
  // Press on the tool, one move, release.
  void use(Vec2 tool, Vec2 to) {
    d.touchBegan(tool);
    d.touchMoved(to);
    d.touchEnded(to);
  }

  // ---- the stages, as a child plays them ----
  void shelveBooks() {
    for (size_t k : {1u, 0u, 2u}) use(Room::kBookHome[k], Room::kBookSlot[k]);
    ASSERT_EQ(step(), Room::ComputerWaits);
  }
  void screwPass(std::initializer_list<size_t> order, bool raised) {
    for (size_t k : order) {
      const Vec2 screw = Room::kComputerScrewAt[k] + (raised ? Vec2(0, 20) : Vec2());
      use(Room::kScrewdriverHome, screw - Room::kTipOffset);
      d.seconds(1.8f);  // the screw worked, the screwdriver home and ready again
    }
  }
  void computerOut() {
    tapLink(Room::ComputerWaits, {648.11f, 430.80f});
    screwPass({0, 1, 2, 3}, false);
    waitForStep(Room::BackCoverWaits);
    tapLink(Room::BackCoverWaits, {655.32f, 356.40f});
  }
  void solderWires() {
    use(Room::kRedWireEndAt, {243.38f, 148.80f});
    link(Room::WireEnds, [&] { use(Room::kYellowWireEndAt, {736.45f, 253.20f}); });
    d.seconds(1.0f);  // the tool is in the tray, its hint on the way from it
    EXPECT_NEAR(hand()->getPosition().x, 130.0f, 10.0f);
    EXPECT_NEAR(hand()->getPosition().y, 135.5f + 8.0f, 14.0f);
    use(Room::kSolderTray, Vec2(243.38f, 148.80f) - Room::kSolderTipOffset);
    d.seconds(2.7f);  // the tool back on the tray, the yellow joint's circle shown
    link(Room::Soldering,
         [&] { use(Room::kSolderTray, Vec2(736.45f, 253.20f) - Room::kSolderTipOffset); });
  }
  // The study opened and played to the soldering: both wire ends joined, the tool's thumb in its
  // tray.
  void wiresJoinedToolInTray() {
    open();
    playTo(2);
    use(Room::kRedWireEndAt, {243.38f, 148.80f});
    use(Room::kYellowWireEndAt, {736.45f, 253.20f});
    d.seconds(1.2f);
  }
  void computerIn() {
    d.seconds(2.1f);  // the screwdriver is home again
    screwPass({3, 2, 1, 0}, true);
    waitForStep(Room::KeyboardWaits);
  }
  void keyboard() {
    tapLink(Room::KeyboardWaits, {646.31f, 338.40f});
    for (size_t k : {2u, 0u, 3u, 1u}) {
      use(Room::kKeyHomeAt[k], Room::kKeySlotAt[k]);
      d.seconds(0.6f);  // its sparkle
    }
    waitForStep(Room::AcWaits);
  }
  void airConditioner() {
    tapLink(Room::AcWaits, {165.86f, 660.00f});
    tapLink(Room::AcBodyWaits, {519.21f, 488.40f});
    tapLink(Room::Net1Waits, {344.34f, 528.00f});
    d.touchBegan(Room::kDryerWaits);
    rubAt(Room::kDryingSpot - Room::kDryerParticleOffset, 84);
    EXPECT_NEAR(percent(), 50.4f, 0.01f);
    link(Room::Net1Drying, [&] { d.touchMoved({600, 600}); });
    d.touchEnded({600, 600});
    tapLink(Room::Net1Back, Room::kDryingSpot);
    tapLink(Room::Net2Waits, {583.21f, 525.00f});
    d.touchBegan(Room::kDryerWaits);
    rubAt(Room::kDryingSpot - Room::kDryerParticleOffset, 84);
    EXPECT_EQ(percent(), 100.0f);
    link(Room::Net2Drying, [&] { d.touchMoved({600, 600}); });
    d.touchEnded({600, 600});
    EXPECT_EQ(percent(), 100.0f);
    tapLink(Room::Net2Back, Room::kDryingSpot);
    tapLink(Room::AcCloses, {519.21f, 488.40f});
  }
  void chair() {
    tapLink(Room::ChairWaits, {823.89f, 139.20f});
    EXPECT_EQ(percent(), 0.0f);
    d.touchBegan(Room::kToolRest);
    rubAt(Room::kChairCutAt, 200);
    EXPECT_EQ(percent(), 100.0f);
    EXPECT_EQ(step(), Room::Sawing);  // full, but the cut ends on the next move
    link(Room::Sawing, [&] { d.touchMoved({600, 600}); });
    d.touchEnded({600, 600});
    link(Room::Gluing, [&] { use(Room::kToolRest, Room::kGlueSpotAt - Room::kGlueTipOffset); });
  }
  void placeLeg() {
    link(Room::LegPlacing, [&] { use(Room::kNewLegHome, Room::kChairCutAt - Vec2(0, 70)); });
  }
  // Every stage before the one a test looks at, played straight through.
  void playTo(int stage) {
    const std::function<void()> stages[] = {
        [&] { shelveBooks(); }, [&] { computerOut(); }, [&] { solderWires(); },
        [&] { computerIn(); },  [&] { keyboard(); },    [&] { airConditioner(); },
        [&] { chair(); },       [&] { placeLeg(); },
    };
    for (int k = 0; k < stage && k < int(std::size(stages)); ++k) stages[k]();
  }
  void guitar() {
    tapLink(Room::GuitarWaits, {356.96f, 292.80f});
    for (size_t k = 0; k < 6; ++k) {
      const int drag = Room::String1 + 2 * int(k);
      ASSERT_EQ(step(), drag);
      use(Room::kStringEndAt[k], Room::kGuitarScrewAt[k]);
      ASSERT_EQ(step(), drag + 1);  // at once, on contact
      tapLink(drag + 1, Room::kGuitarScrewAt[k]);
    }
  }
  void board() {
    tapLink(Room::BoardWaits, {596.73f, 595.20f});
    d.touchBegan(Room::kDusterRest);
    rubAt(Room::kBoardAt, 200);
    EXPECT_EQ(percent(), 100.0f);
    EXPECT_EQ(image("popup_board_dust.png")->getOpacity(), 55);
    link(Room::Dusting, [&] { d.touchMoved(Room::kBoardAt); });
    d.touchEnded(Room::kBoardAt);
  }
  void lamp() {
    tapLink(Room::LampWaits, {836.51f, 606.00f});
    tapLink(Room::OldBulb, Room::kBulbAt);
    link(Room::NewBulb, [&] { use(Room::kBulbRest, Room::kSocketAt); });
    EXPECT_NE(image("bg_lamp_open.png"), nullptr);
  }
  void switchPass(bool raised) {
    for (size_t k : {1u, 0u}) {
      const Vec2 screw = Room::kSwitchScrewAt[k] + (raised ? Vec2(0, 20) : Vec2());
      use(Room::kSwitchScrewdriverRest, screw - Room::kTipOffset);
      d.seconds(1.8f);
    }
  }
  void switchboard() {
    tapLink(Room::Lamp2Waits, {204.62f, 201.60f});
    switchPass(false);
    waitForStep(Room::SwitchWires);
    for (size_t w = 0; w < 3; ++w) use(Room::kWireEndAt[2 * w + 1], Room::kWireEndAt[2 * w]);
    waitForStep(Room::SwitchScrewsIn);
    d.seconds(0.1f);
    switchPass(true);
  }
};

// Stage ends from the touch that finished each: the sparkles ("Change_Sound.mp3"), a screwdriver
// leaving, a pop-up closing, the finish. A screw's pass completes when the screwdriver is back at
// rest, 1.7 s after it reached the last screw.
constexpr const char* kSparkle = "\"Change_Sound.mp3\"";
constexpr const char* kScrewdriverOut = "\"woosh-03.mp3\"";
constexpr const char* kCloses = "\"pop_up_close.mp3\"";
const playtest::StageEnd kStudyStageEnds[] = {
    {"book 2", "sound", kSparkle, 0.0},
    {"book 1", "sound", kSparkle, 0.0},
    {"book 3", "sound", kSparkle, 0.0},
    {"books", "sound", kSparkle, 0.0},
    {"computer screws out", "sound", kScrewdriverOut, 1.7},
    {"back cover", "sound", kScrewdriverOut, 0.0},
    {"soldering opens", "sound", "\"pop_up_open.mp3\"", 1.2},
    {"wire ends", "sound", "\"panel_come.mp3\"", 0.0},
    {"yellow joint", "sound", kSparkle, 3.0},
    {"soldering closes", "sound", kCloses, 3.5},
    {"computer screws in", "sound", kScrewdriverOut, 1.7},
    {"computer closes", "sound", kCloses, 1.7 + 1.0},
    {"computer", "sound", kSparkle, 1.7 + 1.7},
    {"key 1", "sound", kSparkle, 0.5},
    {"key 2", "sound", kSparkle, 0.5},
    {"key 3", "sound", kSparkle, 0.5},
    {"key 4", "sound", kSparkle, 0.5},
    {"keys", "sound", kSparkle, 0.5 + 0.2},
    {"keyboard closes", "sound", kCloses, 0.5 + 1.0},
    {"keyboard", "sound", kSparkle, 0.5 + 1.5},
    {"first net out", "sound", kSparkle, 1.0},
    {"first net dried", "sound", kSparkle, 0.7},
    {"second net out", "sound", kSparkle, 1.0},
    {"second net dried", "sound", kSparkle, 0.7},
    {"second net back", "sound", kSparkle, 1.5},
    {"air conditioner closes", "sound", kCloses, 0.0},
    {"air conditioner", "sound", kSparkle, 0.5},
    {"cut", "sound", kSparkle, 1.0},
    {"glue", "sound", kSparkle, 3.0},
    {"new leg", "sound", kSparkle, 0.0},
    {"chair closes", "sound", kCloses, 0.5},
    {"chair", "sound", kSparkle, 1.0},
    {"sixth screw", "sound", kSparkle, 0.7},
    {"guitar closes", "sound", kCloses, 1.5},
    {"guitar", "sound", kSparkle, 2.0},
    {"dusting", "sound", kSparkle, 1.5},
    {"board closes", "sound", kCloses, 2.0},
    {"board", "sound", kSparkle, 2.5},
    {"old bulb", "sound", "\"panel_come.mp3\"", 1.2},
    {"bulb in", "sound", kSparkle, 0.0},
    {"bulb in", "sound", kSparkle, 1.0},
    {"lamp closes", "sound", kCloses, 2.0},
    {"lamp", "sound", kSparkle, 3.0},
    {"switch screws out", "sound", kScrewdriverOut, 1.7},
    {"switch screws out", "sound", kSparkle, 1.7},
    {"switch wires", "sound", kSparkle, 0.0},
    {"switch screws in", "sound", kScrewdriverOut, 1.7},
    {"switch screws in", "sound", kSparkle, 1.7},
    {"switchboard closes", "sound", kCloses, 1.7 + 1.5},
    {"finish", "sound", "\"yorb_cheer.mp3\"", 1.7 + 2.0},
};

TEST_F(StudyRoomTest, PlaythroughFromTheHomeLevelScreenToTheGarden) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_6.png");
  ASSERT_EQ(d.sceneClass(), "Roomcleaningview");
  EXPECT_EQ(Which_Level_Home, 6);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

  d.clearEvents();  // the table starts here
  shelveBooks();
  computerOut();
  solderWires();
  computerIn();
  keyboard();
  airConditioner();
  chair();
  placeLeg();
  guitar();
  board();
  lamp();
  switchboard();
  EXPECT_FALSE(next()->isVisible());
  ASSERT_TRUE(d.runUntil([&] { return next()->isVisible(); }, 5.0f));
  EXPECT_EQ(countSound("yorb_cheer.mp3"), 1u);
  EXPECT_EQ(particles("Quorvin_Zudaz_Fullscreen.plist").size(), 1u);
  EXPECT_EQ(step(), Room::SwitchScrewsIn);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  playtest::expectStageEnds(d, kStudyStageEnds);
  // The room again, its lamp lit and its Next shown; the pop-ups' black page, the board's dust
  // and the chair's crack gone.
  playtest::expectEndPicture(d, {"Next_Button.png", "bg_lamp_2.png", "bg_lamp_open.png"},
                             {"black_page.png", "bg_board_dust.png", "bg_chair_line.png"});
}

TEST_F(StudyRoomTest, BuildsTheRoomsFrame) {
  open();
  EXPECT_EQ(room()->getTag(), Room::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 49u);
  EXPECT_EQ(image("Level_Screen_Button.png")->getPosition(), Vec2(975, 706));
  EXPECT_EQ(image("More_Games.png")->getPosition(), Vec2(975, 596));
  EXPECT_EQ(next()->getPosition(), Vec2(858, 702));
  EXPECT_FALSE(next()->isVisible());
  EXPECT_EQ(hands().size(), 3u);
  EXPECT_EQ(step(), Room::BooksWait);
  // the first hint drags from book 2 to its slot
  d.frames(2);
  EXPECT_TRUE(hand()->isVisible());
  EXPECT_NEAR(hand()->getPosition().x, 580.51f, 20.0f);
}

// The second wire joined opens the soldering at once: the tool answers while it slides into the
// tray, before its hint comes.
TEST_F(StudyRoomTest, SolderToolAnswersWhileItSlidesIn) {
  open();
  playTo(2);
  use(Room::kRedWireEndAt, {243.38f, 148.80f});
  use(Room::kYellowWireEndAt, {736.45f, 253.20f});
  EXPECT_EQ(step(), Room::Soldering);
  d.seconds(0.95f);
  Node* thumb = image("soldering_tool_thumb.png");
  ASSERT_GT(thumb->getPositionX(), 0.0f);  // on screen, still on its way
  ASSERT_LT(thumb->getPositionX(), Room::kSolderTray.x);
  d.touchBegan(thumb->getPosition());
  EXPECT_EQ(thumb->getOpacity(), 254);
  EXPECT_FALSE(thumb->isVisible());
  d.touchEnded(thumb->getPosition());
}

// Both passes of the computer's four screws may go in any order; each completes once, on the
// fourth screw, whichever it is.
TEST_F(StudyRoomTest, ComputerScrewPassesInAnyOrderCompleteOnce) {
  open();
  shelveBooks();
  tapLink(Room::ComputerWaits, {648.11f, 430.80f});
  screwPass({2, 0, 3}, false);
  d.seconds(2.0f);
  EXPECT_EQ(step(), Room::ScrewsOut);  // three out: the pass waits for the fourth
  EXPECT_EQ(countSound("woosh-03.mp3"), 0u);
  // the worked screws are gone; dragging over a worked screw's place does nothing
  use(Room::kScrewdriverHome, Room::kComputerScrewAt[0] - Room::kTipOffset + Vec2(0, 20));
  d.seconds(0.7f);
  EXPECT_EQ(image("popup_screw_driwer_animation_1.png")->getOpacity(), 255);
  screwPass({1}, false);
  waitForStep(Room::BackCoverWaits);
  d.seconds(3.0f);
  EXPECT_EQ(countSound("woosh-03.mp3"), 1u);
  EXPECT_EQ(step(), Room::BackCoverWaits);
}

// Each net takes 84 rubs (the dust by 3 from 255 to 3); the first leaves the bar at about 50.4,
// the second holds it at 100; the dry test fires on the move after, wherever the dryer is.
TEST_F(StudyRoomTest, DryerRubsEightyFourMovesANet) {
  open();
  playTo(5);
  tapLink(Room::AcWaits, {165.86f, 660.00f});
  tapLink(Room::AcBodyWaits, {519.21f, 488.40f});
  tapLink(Room::Net1Waits, {344.34f, 528.00f});
  Node* dust = image("ac_net_1_dust.png");
  d.clearEvents();
  d.touchBegan(Room::kDryerWaits);
  rubAt(Room::kDryingSpot - Room::kDryerParticleOffset, 83);
  EXPECT_EQ(dust->getOpacity(), 6);
  EXPECT_EQ(d.count("sound", "resume"), 0u);  // the dryer's loop plays from the pick
  // let go and pick again: nothing of the progress is lost
  d.touchEnded({600, 600});
  d.seconds(0.7f);
  EXPECT_EQ(image("drayer.png")->getPosition(), Vec2(739.15f, 271.2f));
  d.touchBegan(Room::kDryerWaits);
  rubAt(Room::kDryingSpot - Room::kDryerParticleOffset, 1);
  EXPECT_EQ(dust->getOpacity(), 3);
  rubAt(Room::kDryingSpot - Room::kDryerParticleOffset, 1);  // at 3: not rubbed, the net is dry
  EXPECT_EQ(dust->getOpacity(), 0);
  EXPECT_NEAR(percent(), 50.4f, 0.01f);
}

TEST_F(StudyRoomTest, HintCasesOutsideTheTableChangeNothing) {
  open();
  for (Node* h : hands()) h->stopAllActions(), h->setVisible(false);
  d.clearEvents();
  for (int n : {0, 43, 50, 103, 104, -1, 200}) room()->handpointer(n);
  for (Node* h : hands()) EXPECT_FALSE(h->isVisible());
  EXPECT_EQ(d.count("sound", "play"), 0u);
  // cue circles 8 and 9 move no hand
  room()->handpointer(8);
  room()->handpointer(9);
  for (Node* h : hands()) EXPECT_FALSE(h->isVisible());
  EXPECT_EQ(visible("yorbk_circle.png").size(), 2u);
  // the sway turns the hand, the next tap hint turns it upright again
  room()->handpointer(12);
  EXPECT_EQ(hand()->getRotation(), 90.0f);
  room()->handpointer(1);
  room()->handpointer(13);
  EXPECT_EQ(hand()->getRotation(), 0.0f);
  EXPECT_TRUE(hand()->isVisible());
  // a drag hint hides the hand for its 0.2 s way back
  room()->handpointer(16);
  d.seconds(1.05f);
  EXPECT_FALSE(hand()->isVisible());
  d.seconds(0.2f);
  EXPECT_TRUE(hand()->isVisible());
}

TEST_F(StudyRoomTest, SparklesPlayTheirSoundAndPraise) {
  open();
  d.clearEvents();
  room()->setParticles(0);
  room()->setParticles(10);
  EXPECT_EQ(countSound("Change_Sound.mp3"), 2u);
  EXPECT_EQ(d.count("sound", "play"), 2u);
  room()->setParticles(8);
  d.seconds(0.5f);
  EXPECT_EQ(d.count("sound", "play"), 3u);  // the full star brings no praise
  room()->setParticles(5);
  d.seconds(0.5f);
  EXPECT_EQ(d.count("sound", "play"), 5u);  // change sound, then one praise clip
  room()->setParticlesPos(516.51f, 400);
  d.seconds(0.5f);
  EXPECT_EQ(d.count("sound", "play"), 7u);
}

// Next waits hidden; a tap on its place before the finish does nothing; the top bar answers only
// while level_check_var is 0, and the step blocks still answer the same touch.
TEST_F(StudyRoomTest, TopBarGatesAndHiddenNext) {
  open();
  d.tap({858, 702});
  EXPECT_EQ(Which_Level_Home, 0);
  EXPECT_EQ(d.count("scene", "replace"), 0u);
  level_check_var = 1;
  d.tap({975, 706});
  EXPECT_EQ(open_check, 0);
  level_check_var = 0;
  d.key();
  EXPECT_NE(d.findByClass("Exit_PopUp_Ad_ViewHome"), nullptr);
  EXPECT_EQ(d.findByClass("Exit_PopUp_Ad_ViewHome")->getLocalZOrder(), 100);
  // with the pop-up open, a shown Next under it is out of reach (the pop-up keeps the touches)
  room()->handpointer(58);
  ASSERT_TRUE(next()->isVisible());
  d.tap({858, 702});
  EXPECT_EQ(Which_Level_Home, 0);
  EXPECT_EQ(d.count("scene", "replace"), 0u);
}

// A released book keeps its held mark while it flies home; a second touch that drags over its
// slot in that time must not carry it there (it would end hidden at 255 and the books would never
// complete).
TEST_F(StudyRoomTest, ABookFlyingHomeIsNotDraggedByTheNextTouch) {
  open();
  d.touchBegan(Room::kBookHome[1]);
  d.touchMoved({300, 300});
  d.touchEnded({300, 300});
  Node* book2 = image("book_2.png");
  EXPECT_EQ(book2->getOpacity(), 254);  // on its way home
  d.touchBegan({500, 700});
  d.touchMoved(Room::kBookSlot[1]);
  d.touchEnded(Room::kBookSlot[1]);
  EXPECT_TRUE(book2->isVisible());
  EXPECT_FALSE(image("book_2_final.png")->isVisible());
  d.seconds(0.7f);
  EXPECT_EQ(book2->getOpacity(), 255);
  EXPECT_EQ(book2->getPosition(), Vec2(585.01f, 86.4f));
  EXPECT_EQ(book2->getNumberOfRunningActions(), 1u);  // one pulse again, not one more each release
  shelveBooks();  // and the books still complete
}

// A released book is home after 0.5 s and fades back to waiting in 0.1 s more: a touch on it
// during the fade is refused, the first after it picks the book again.
TEST_F(StudyRoomTest, AReleasedBookIsPickedAgainOnlyOnceItHasFadedBack) {
  open();
  Node* book2 = image("book_2.png");
  use(Room::kBookHome[1], {300, 300});
  d.seconds(0.55f);
  ASSERT_EQ(book2->getPosition(), Room::kBookHome[1]);
  use(Room::kBookHome[1], Room::kBookSlot[1]);
  EXPECT_TRUE(book2->isVisible());
  EXPECT_FALSE(image("book_2_final.png")->isVisible());
  d.seconds(0.1f);
  EXPECT_EQ(book2->getOpacity(), 255);
  use(Room::kBookHome[1], Room::kBookSlot[1]);
  EXPECT_TRUE(image("book_2_final.png")->isVisible());
}

// The same for a key: placed by a touch that never picked it, it would be hidden at 255 and the
// keyboard would never be done.
TEST_F(StudyRoomTest, AKeyFlyingHomeIsNotPlacedByTheNextTouch) {
  open();
  playTo(4);
  tapLink(Room::KeyboardWaits, {646.31f, 338.40f});
  use(Room::kKeyHomeAt[0], {600, 250});
  use({700, 700}, Room::kKeySlotAt[0]);
  d.seconds(0.7f);
  Node* h = image("H_butoon_thumb.png");
  EXPECT_TRUE(h->isVisible());
  EXPECT_EQ(h->getOpacity(), 255);
  for (size_t k : {0u, 1u, 2u, 3u}) use(Room::kKeyHomeAt[k], Room::kKeySlotAt[k]);
  waitForStep(Room::AcWaits, 3.0f);
}

// A screwdriver on its screw is no longer held: on its way back it fades from its working mark up
// to waiting, through the held one, and a finger kept down meanwhile must not take it along.
TEST_F(StudyRoomTest, AScrewdriverAtWorkIsNotCarriedByTheFingerStillDown) {
  open();
  shelveBooks();
  tapLink(Room::ComputerWaits, {648.11f, 430.80f});
  Node* screwdriver = image("popup_screw_driwer_animation_1.png");
  d.touchBegan(Room::kScrewdriverHome);
  d.touchMoved(Room::kComputerScrewAt[0] - Room::kTipOffset);
  for (int frame = 0; frame < 120; ++frame) {
    d.touchMoved({600, 600});
    d.frames(1);
  }
  EXPECT_EQ(screwdriver->getPosition(), Room::kScrewdriverHome);
  EXPECT_EQ(screwdriver->getOpacity(), 255);
  d.touchEnded({600, 600});
  screwPass({1, 2, 3}, false);
  waitForStep(Room::BackCoverWaits);
}

// The keys and the air conditioner answer only once their pop-up stands at the full scale: a tap
// while it is still zooming in is refused, the same tap after it is taken.
TEST_F(StudyRoomTest, PopUpTapsWaitForTheFullScale) {
  open();
  playTo(4);
  tapLink(Room::KeyboardWaits, {646.31f, 338.40f});
  for (size_t k : {0u, 1u, 2u, 3u}) use(Room::kKeyHomeAt[k], Room::kKeySlotAt[k]);
  waitForStep(Room::AcWaits, 3.0f);
  d.tap({165.86f, 660.00f});
  // the step comes as the zoom ends: hold the zoom part way, so that the step finds it running
  d.seconds(0.2f);
  Node* popup = image("popup_ac.png")->getParent();
  popup->pause();
  waitForStep(Room::AcBodyWaits, 0.6f);
  d.tap({519.21f, 488.40f});
  d.seconds(0.3f);
  EXPECT_EQ(step(), Room::AcBodyWaits);
  EXPECT_EQ(image("AC.png")->getOpacity(), 255);
  popup->resume();
  d.tap({519.21f, 488.40f});  // still zooming
  d.seconds(0.4f);
  EXPECT_EQ(step(), Room::AcBodyWaits);
  d.tap({519.21f, 488.40f});
  waitForStep(Room::Net1Waits, 0.3f);
}

// The glue blob on the new leg's top starts clear of the stump: a first small move of the leg does
// not place it; let go, it flies home with the blob and its hint comes back.
TEST_F(StudyRoomTest, TheNewLegIsPlacedOnlyWhenItsGlueMeetsTheStump) {
  open();
  playTo(7);
  ASSERT_EQ(step(), Room::LegPlacing);
  Node* leg = image("chair_payo.png");
  d.touchBegan(Room::kNewLegHome);
  d.touchMoved(Room::kNewLegHome + Vec2(4, 4));
  EXPECT_EQ(leg->getOpacity(), 254);
  EXPECT_TRUE(leg->isVisible());
  d.touchEnded(Room::kNewLegHome + Vec2(4, 4));
  d.seconds(0.7f);
  EXPECT_EQ(leg->getPosition(), Vec2(309.18f, 228.0f));
  EXPECT_EQ(image("glue.png")->getPosition(), Vec2(306.48f, 296.4f));
  EXPECT_EQ(leg->getOpacity(), 255);
  EXPECT_TRUE(hand()->isVisible());
  placeLeg();
}

// A tool let go short of its work (no road does): every sound stops, it flies home with the
// fly-back sound, a touch on it during the way does not pick it, and it fades
// back to waiting as it lands, its hint shown again; then it is picked again.
TEST_F(StudyRoomTest, AToolLetGoShortFliesHomeAndIsPickedAgainOnlyOnceBack) {
  open();
  playTo(6);
  tapLink(Room::ChairWaits, {823.89f, 139.20f});
  d.touchBegan(Room::kToolRest);
  d.touchMoved({600, 100});
  d.clearEvents();
  d.touchEnded({600, 100});
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("tool_fly_back.mp3"), 1u);
  Node* saw = image("wooden_handle_tool.png");
  d.seconds(0.25f);
  d.touchBegan(saw->getPosition());
  d.touchEnded(saw->getPosition());
  EXPECT_EQ(countSound("general_click.mp3"), 0u);
  d.seconds(0.4f);
  EXPECT_EQ(saw->getPosition(), Room::kToolRest);
  EXPECT_EQ(saw->getOpacity(), 255);
  EXPECT_TRUE(hand()->isVisible());
  d.touchBegan(Room::kToolRest);
  EXPECT_EQ(countSound("general_click.mp3"), 1u);
  EXPECT_EQ(saw->getOpacity(), 254);
  d.touchEnded(Room::kToolRest);
}


// The solder tool let go short of a joint: every sound stops, it flies back to its thumb in the
// tray with the fly-back sound and hides there, and the thumb fades back to waiting; picked again,
// it answers.
TEST_F(StudyRoomTest, TheSolderToolLetGoShortGoesBackToItsThumbAndIsPickedAgain) {
  wiresJoinedToolInTray();
  Node* thumb = image("soldering_tool_thumb.png");
  Node* tool = image("soldering_tool.png");
  d.touchBegan(Room::kSolderTray);
  d.touchMoved({600, 600});
  d.clearEvents();
  d.touchEnded({600, 600});
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  d.frames(1);
  EXPECT_EQ(countSound("tool_fly_back.mp3"), 1u);
  d.seconds(0.7f);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(tool->getPosition(), Room::kSolderTray);
  EXPECT_TRUE(thumb->isVisible());
  EXPECT_EQ(thumb->getOpacity(), 255);
  d.touchBegan(Room::kSolderTray);
  EXPECT_EQ(thumb->getOpacity(), 254);
  EXPECT_TRUE(tool->isVisible());
  d.touchEnded(Room::kSolderTray);
}

// The yellow joint opens only with its cue, once the red one is soldered: the tool laid on it
// first solders nothing and flies home; the red one soldered, the yellow one then takes it.
TEST_F(StudyRoomTest, TheYellowJointWaitsForTheRedOne) {
  wiresJoinedToolInTray();
  const Vec2 yellow = Vec2(736.45f, 253.20f) - Room::kSolderTipOffset;
  use(Room::kSolderTray, yellow);
  EXPECT_EQ(countSound("A_ElectricShavers_Loop.mp3"), 0u);
  d.seconds(0.7f);
  use(Room::kSolderTray, Vec2(243.38f, 148.80f) - Room::kSolderTipOffset);
  EXPECT_EQ(countSound("A_ElectricShavers_Loop.mp3"), 1u);
  d.seconds(2.7f);  // the tool back on the tray, the yellow joint's circle shown
  use(Room::kSolderTray, yellow);
  EXPECT_EQ(countSound("A_ElectricShavers_Loop.mp3"), 2u);
  d.seconds(4.0f);
  EXPECT_EQ(step(), Room::ScrewsIn);
}

}  // namespace
