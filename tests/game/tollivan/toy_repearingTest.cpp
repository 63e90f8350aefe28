// The toy repair played through the engine's test driver, toy by toy as a child would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/globals.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "shell/level_screen.h"
#include "tollivan/toy_repearing.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using T = toy_repearing;

// Where the helpers drop whatever is taken out: the faulty keys, the broken digits and the teddy's
// stuffing. The new pair items are picked up again from T::kPlatePairAt, not from this point.
constexpr Vec2 kPlate{909.52f, 63.6f};

// Plays each toy by touches alone and reads the result back from the scene's three state values.
// The mend methods must run in the order ball, phone, teddy, because each later toy stays locked
// until the one before it is mended, and each begins with a tap on its toy on the table, so the
// close-up before it must have closed first. The waits cover the step's animation, so that the
// next tool is in place when the next touch comes.
struct ToyTest : ActivityPlay<T> {
  void openAsBoardFive() {
    // Set before the screen opens, since the board's popup is tapped straight after. Tests that
    // don't care how the scene is reached call open() instead.
    Which_Game = 3;
    openFrom<level_screen>("popup_5.png");
  }
  // The states come back as int, so they compare directly with the values T names; kLocked serves
  // for both the phone and the teddy.
  int ball() const { return view()->ballState(); }
  int phone() const { return view()->phoneState(); }
  int teddy() const { return view()->teddyState(); }

  // Holds the tool picked at `from` and rubs each numbered spot at its place until it is wiped.
  void rubSpots(Vec2 from, const char* spot, int first, const Vec2* places, int count,
                float wait) {
    // One touch is held across all the spots. Lifting between them would put the tool back and the
    // next rub would move nothing.
    d.touchBegan(from);
    for (int k = 0; k < count; ++k) {
      // File numbers and places count differently: the ball's dust is numbered from 1 and the
      // phone's from 0, while both place arrays start at 0. With first = 1 and k = 0,
      // _ball_dust_1_.png is rubbed at places[0].
      Node* dust = image(common::numbered(spot, first + k));
      // A spot loses 1 of its 255 opacity with a rub, so it takes 255 rubs to clear, well under
      // the 400 given here.
      rubUntil(places[k], [&] { return dust->getOpacity() == 0; }, 400);
    }
    d.touchEnded(places[count - 1]);
    d.seconds(wait);
  }
  void wipeBall() { rubSpots(T::kTowelThumbAt, "_ball_dust_%d_.png", 1, T::kBallDust, 5, 4.2f); }
  void wipePhone() { rubSpots(T::kTowelThumbAt, "phene_dust_%d.png", 0, T::kPhoneDust, 4, 4.2f); }
  Node* cotton(int i) const { return image("cotton_" + std::to_string(i) + ".png"); }
  // The zips are progress bars: their middles from their anchors and sizes at 0.8.
  static Vec2 zip() { return T::kZipAt + Vec2(12.0f, -48.0f); }
  static Vec2 opening() { return T::kZipOpenAt - Vec2(0.0f, 48.0f); }

  // ---- the toys ----
  void mendBall() {
    // Takes the ball from the table to mended, checking the state wherever a new tool should be
    // waiting. A failed ASSERT leaves only this method and the test that called it runs on, so
    // read the first failure first: later ones may just follow from it.
    tapAndWait(T::kBallAt, 2.7f);
    wipeBall();
    ASSERT_EQ(ball(), T::NeedleWaits);
    // The longest wait on the ball: the stitches run by themselves after the drop, and the pump
    // comes in only about 9.5 s later.
    dragAndWait(T::kNeedleThumbAt, T::kBallDamageAt, 10.7f);
    ASSERT_EQ(ball(), T::PumpWaits);
    EXPECT_FALSE(playtest::seen(image("_ball_damage_part_.png")));  // the stitches over the tear
    dragAndWait(T::kPumpThumbAt, T::kPumpPoint, 0.7f);
    ASSERT_EQ(ball(), T::StrokeWaits);
    // Four strokes fill the ball. Three follow each other at 0.85 s; the fourth ends the stage, so
    // it gets the long wait for the tub.
    for (int k = 0; k < 3; ++k) tapAndWait(T::kPumpSetAt, 0.85f);
    tapAndWait(T::kPumpSetAt, 4.2f);
    ASSERT_EQ(ball(), T::TubWaits);
    dragAndWait(T::kTubThumbAt, T::kAirAt, 1.2f);
    tapAndWait(T::kAirAt, 3.1f);
    tapAndWait(T::kAirAt, 2.2f);
    ASSERT_EQ(ball(), T::MarkerWaits);
    // Two drags to the same line with different tools: the first draws the circle, the second,
    // with the tool that has since come in, cuts along it. Only after both does the patch wait.
    dragAndWait(T::kToolAt, T::kMarkerLineAt, 4.7f);
    dragAndWait({909.52f, 74.4f}, T::kMarkerLineAt, 4.7f);
    ASSERT_EQ(ball(), T::PatchWaits);
    dragAndWait({909.52f, 68.4f}, T::kPatchPoint, 2.7f);
    dragAndWait({909.52f, 68.4f}, {500.0f, 500.0f}, 2.4f);  // the first cream spot only
    // Back at TubeWaits after one spot: the tube has to be picked up again for the second, and
    // only that one moves the ball on.
    ASSERT_EQ(ball(), T::TubeWaits);
    dragAndWait({909.52f, 68.4f}, {560.0f, 430.0f}, 3.6f);
    ASSERT_EQ(ball(), T::PatchedBallWaits);
    tapAndWait(T::kCutAt, 0.7f);
    // The close-up closes from this tap. The phone tap at 3.3 s falls short of the 4.1 s it needs
    // and is ignored; the further 1.0 s makes 4.3 s, so mendPhone's own first tap is answered.
    tapAndWait(T::kDoneAt, 3.3f);
    tapAndWait(T::kPhoneAt, 1.0f);  // as soon as the hand shows the phone: too soon, nothing opens
    ASSERT_EQ(ball(), T::BallMended);
  }
  // Moves the two items of a pair. The first needs only a short pause before the second can be
  // picked up; the second ends the step, so its wait also covers the change to the next one.
  void pairStep(Vec2 a, Vec2 aTo, Vec2 b, Vec2 bTo) {
    dragAndWait(a, aTo, 0.7f);
    dragAndWait(b, bTo, 4.7f);
  }
  void mendPhone() {
    // Expects a mended ball whose close-up has been closed for long enough, which is how mendBall
    // leaves it.
    tapAndWait(T::kPhoneAt, 2.8f);
    wipePhone();
    ASSERT_EQ(phone(), T::GlassWaits);
    // The glass goes out to the plate slot, then the new display is picked up from that same slot
    // and dropped where the glass was.
    dragAndWait(T::kDisplayAt, T::kPlateSlotAt, 4.7f);
    dragAndWait(T::kPlateSlotAt, T::kDisplayAt, 4.7f);
    ASSERT_EQ(phone(), T::CrackedKeyWaits);
    // Keys 2 and 4 are the cracked ones, keys 3 and 8 the ones with broken digits. Each pair goes
    // out to the plate before its replacements are dragged in from the two plate places.
    pairStep(T::key(2), kPlate, T::key(4), kPlate);
    ASSERT_EQ(phone(), T::NewKeyWaits);
    pairStep(T::kPlatePairAt[0], T::key(2), T::kPlatePairAt[1], T::key(4));
    ASSERT_EQ(phone(), T::BrokenDigitWaits);
    pairStep(T::key(3), kPlate, T::key(8), kPlate);
    pairStep(T::kPlatePairAt[0], T::key(3), T::kPlatePairAt[1], T::key(8));
    ASSERT_EQ(phone(), T::GlueTubeWaits);
    // The finger holds the tube, but the glue counts at the nozzle, so the finger goes to the
    // crack less the nozzle's offset. The second crack ends the stage and waits longer.
    dragAndWait(T::kPhoneTubeAt, T::kCrackAt[0] - T::kGlueNozzle, 2.2f);
    dragAndWait(T::kPhoneTubeAt, T::kCrackAt[1] - T::kGlueNozzle, 5.1f);
    ASSERT_EQ(phone(), T::RingTestWaits);
    tapAndWait(T::kCallButtonAt, 1.1f);
    // 4.3 s again, so that the teddy answers the tap that follows.
    tapAndWait(T::kDoneAt, 4.3f);
    ASSERT_EQ(phone(), T::PhoneMended);
  }
  void furPass(Vec2 thumb, Vec2 rubAtPoint, float wait = 4.2f) {
    // Holds the tool for exactly the 190 rubs that finish a pass. rubAtPoint is where the finger
    // goes, not where the tool works, so callers using the shower subtract its tip themselves.
    d.touchBegan(thumb);
    rubAt(rubAtPoint, 190);
    d.touchEnded(rubAtPoint);
    d.seconds(wait);
  }
  void openTeddyAndTakeOutStuffing() {
    // Ends with the shower waiting and the stuffing on the plate. It is kept apart from mendTeddy
    // so that other tests can go their own way from there.
    tapAndWait(T::kTeddyAt, 1.3f);
    tapAndWait(zip(), 1.5f);
    ASSERT_EQ(teddy(), T::StuffingWaits);
    // Three pulls bring the stuffing out. The centre is asked for anew at each tap, so the touch
    // follows the piece if it has moved.
    for (int k = 0; k < 2; ++k) tapAndWait(centre(cotton(1)), 0.7f);
    tapAndWait(centre(cotton(1)), 2.2f);
    ASSERT_EQ(teddy(), T::PlatePieceWaits);
    // Pieces can follow each other quickly; only the third ends the step and needs the long wait.
    for (int i = 1; i <= 3; ++i) dragAndWait(centre(cotton(i)), kPlate, i < 3 ? 0.7f : 4.7f);
    ASSERT_EQ(teddy(), T::ShowerWaits);
  }
  void mendTeddy() {
    openTeddyAndTakeOutStuffing();
    // Four passes in a fixed order: shower, soap, brush, rinse. The shower's spray falls 80 left
    // of and 10 above the finger, so the finger is held 80 right of and 10 below the target. Soap
    // and brush share one pick-up place, which is why the two middle calls are the same.
    furPass(T::kShowerThumbAt, T::kTeddyDustAt - T::kShowerTip);
    furPass(T::kPassThumbAt, T::kFoamAt);
    furPass(T::kPassThumbAt, T::kFoamAt);
    furPass(T::kShowerThumbAt, T::kFoamAt - T::kShowerTip);
    ASSERT_EQ(teddy(), T::RefillWaits);
    for (int i = 1; i <= 3; ++i)
      dragAndWait(T::kPiecePlateAt[i - 1] - Vec2(0, 25), opening(), i < 3 ? 0.8f : 2.7f);
    ASSERT_EQ(teddy(), T::ZipUpWaits);
    tapAndWait(zip(), 2.7f);
    // The seam sews itself after the drop, and the needle flies back only about 10.1 s later.
    dragAndWait(T::kNeedleThumbAt, T::kSeamEnd, 10.8f);
    ASSERT_EQ(teddy(), T::TurnWaits);
    tapAndWait(T::kCentre, 2.2f);
    dragAndWait(T::kGlueThumbAt, T::kFacePoint, 4.2f);
    // Dropped 25 beside the glue mark on purpose: a near miss still counts. The ribbon then starts
    // from the same place as the nose did.
    dragAndWait(T::kNoseAt, T::kGlueMarkAt + Vec2(25, 0), 2.7f);
    dragAndWait(T::kNoseAt, T::kNeck, 0.7f);
    ASSERT_EQ(teddy(), T::TeddyDoneWaits);
    // No wait after this tap: the state changes at once, and the caller times the Next button from
    // here.
    d.tap(T::kDoneAt);
    ASSERT_EQ(teddy(), T::TeddyClosed);
  }
};

// Each stage ends on the next tool coming in on the plate ("panel_come.mp3") or going
// ("tool_fly_back.mp3"), or on its sparkle ("coloring_selected.mp3"), timed from the touch that
// finished it; the phone is tapped once too soon, as the hand shows it, and answers only 4.1 s
// after the ball's close-up closes.
const playtest::StageEnd kToyStageEnds[] = {
    {"ball opened", "sound", "\"panel_come.mp3\"", 1.5},
    {"ball wiped", "sound", "\"panel_come.mp3\"", 3.0},
    {"ball stitched", "sound", "\"panel_come.mp3\"", 9.5},
    {"pump set", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"ball pumped", "sound", "\"panel_come.mp3\"", 3.0},
    {"tub dropped", "sound", "\"panel_come.mp3\"", 0.0},
    {"leak tested", "sound", "\"panel_come.mp3\"", 1.0},
    {"circle drawn", "sound", "\"panel_come.mp3\"", 3.5},
    {"leak cut", "sound", "\"panel_come.mp3\"", 3.5},
    {"patch laid", "sound", "\"panel_come.mp3\"", 1.5},
    {"cream spread", "sound", "\"tool_fly_back.mp3\"", 3.0},
    {"ball closed", "sound", "\"cheer.mp3\"", 1.1},
    {"phone opened", "sound", "\"panel_come.mp3\"", 1.6},
    {"phone wiped", "sound", "\"panel_come.mp3\"", 3.0},
    {"glass out", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"display in", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"cracked keys out", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"new keys in", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"broken digits out", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"stickers in", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"cracks glued", "sound", "\"tool_fly_back.mp3\"", 4.2},
    {"phone rung", "sound", "\"phonering.mp3\"", 0.0},
    {"phone closed", "sound", "\"cheer.mp3\"", 1.1},
    {"teddy opened", "sound", "\"pop_up_open.mp3\"", 0.1},
    {"teddy unzipped", "sound", "\"zip_open.mp3\"", 0.0},
    {"stuffing pulled", "sound", "\"panel_come.mp3\"", 1.0},
    {"stuffing on the plate", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"showered", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"soaped", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"brushed", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"rinsed", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"rinsed: the stuffing in on the plate", "sound", "\"panel_come.mp3\"", 3.0},
    {"stuffing back in", "sound", "\"tool_fly_back.mp3\"", 2.0},
    {"teddy zipped up", "sound", "\"zip_open.mp3\"", 0.0},
    {"seam sewn", "sound", "\"tool_fly_back.mp3\"", 10.1},
    {"teddy turned", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"face glued", "sound", "\"coloring_selected.mp3\"", 1.3},
    {"nose on", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"ribbon on", "sound", "\"coloring_selected.mp3\"", 0.0},
    {"teddy closed, the finish", "sound", "\"Claping.mp3\"", 1.3},
};

TEST_F(ToyTest, PlayedFromBoardFiveToNextAndTheLoadingScreenOpeningTheGarden) {
  openAsBoardFive();
  ASSERT_EQ(d.sceneClass(), "toy_repearing");
  EXPECT_EQ(d.count("scene", "replace toy_repearing transition"), 0u);
  // The catalogue is shared and may already list misses, so the test compares the count at the end
  // with this one instead of expecting zero.
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.seconds(0.3f);
  // Drops the events of the opening, so that the stage ends and sound counts cover only the play.
  d.clearEvents();

  mendBall();
  EXPECT_TRUE(image("clean_ball.png")->isVisible());
  // Mending one toy unlocks just the next: the phone is now on the table, the teddy still locked.
  EXPECT_EQ(phone(), T::PhoneOnTable);
  EXPECT_EQ(teddy(), T::kLocked);
  mendPhone();
  EXPECT_TRUE(image("clean_phone.png")->isVisible());
  EXPECT_EQ(teddy(), T::TeddyOnTable);
  mendTeddy();

  // Next must still be hidden 1.2 s after the last tap and shown at 1.3 s, which is why nothing
  // may wait between mendTeddy and here.
  const engine::RefPtr<Node> next = view()->topBar().next();
  d.seconds(1.2f);
  EXPECT_FALSE(next->isVisible());
  d.seconds(0.1f);
  EXPECT_TRUE(next->isVisible());
  EXPECT_TRUE(image("clean_teddy.png")->isVisible());
  EXPECT_EQ(particles("effect_juqing01_star01.plist").size(), 1u);
  EXPECT_EQ(countSound("Claping.mp3"), 1u);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);
  d.seconds(5.0f);
  d.tap(T::kBallAt);  // the lock stays for good: no toy answers
  EXPECT_EQ(ball(), T::BallMended);
  playtest::expectStageEnds(d, kToyStageEnds);
  // The three mended toys on the table; of the close-ups only what shrank onto them is left.
  playtest::expectEndPicture(
      d, {"clean_ball.png", "clean_phone.png", "clean_teddy.png", "Next_Button.png"},
      {"small-ball_.png", "small-phone_.png", "small-teddy_.png", "black_bg.png",
       "button_done_.png", "Handpuppy.png", "_ball.png", "_ball_damage_part_.png",
       "_stitches_animation_5_.png", "_after_cut_ball_part_.png", "_marker_line_.png",
       "_patch_use_.png", "_applied_cream_1_.png", "_applied_cream_2_.png", "_ball_dust_1_.png",
       "_ball_dust_2_.png", "_ball_dust_3_.png", "_ball_dust_4_.png", "_ball_dust_5_.png",
       "phene_dust_0.png", "phene_dust_1.png", "phene_dust_2.png", "phene_dust_3.png",
       "body_crack_0.png", "body_crack_1.png", "solution_tube_cream.png", "teddy_dust.png",
       "teddys_body_cut.png", "teddy_stitches_animation_5.png", "Glue_applied.png",
       "nidle_use_.png"});
}

TEST_F(ToyTest, TheBoyIsHappyThroughout) {
  open();
  auto isSkeleton = [](Node* n) { return dynamic_cast<engine::SkeletonNode*>(n) != nullptr; };
  // at(0) throws if the scene has no skeleton, and the cast relies on the filter having let only
  // skeleton nodes through.
  auto* boy = static_cast<engine::SkeletonNode*>(d.all(isSkeleton).at(0));
  EXPECT_TRUE(boy->hasAnimation("toy-fixing-boy-happy"));
  EXPECT_EQ(boy->getTimeScale(), 0.2f);
  // Must be an ASSERT: the two lines below read through this pointer.
  ASSERT_NE(boy->getCurrent(0), nullptr);
  EXPECT_EQ(boy->getCurrent(0)->animation, "toy-fixing-boy-happy");
  EXPECT_TRUE(boy->getCurrent(0)->loop);
}

TEST_F(ToyTest, LockedToysAnswerNothingBeforeTheirTurn) {
  open();
  d.seconds(0.3f);
  d.tap(T::kPhoneAt);
  d.tap(T::kTeddyAt);
  EXPECT_EQ(phone(), T::kLocked);
  EXPECT_EQ(teddy(), T::kLocked);
  // Neither the locked toys nor the hidden Next may lead out of the scene.
  EXPECT_EQ(d.findByClass("Loading_ADHome"), nullptr);
  d.tap(T::kNext);  // hidden: no Next yet
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 0u);
}

// A fur pass counts a rub where the shower's spray falls (80 left of and 10 above the finger);
// 0.5 a rub, it ends on the 190th at 95.
TEST_F(ToyTest, AFurPassTakes190RubsCountedAtTheShowersTip) {
  open();
  mendBall();
  mendPhone();
  // This tap already opens the teddy, and the helper taps it again 0.01 s later; the helper's
  // first state check shows that the double tap doesn't upset the opening.
  tapAndWait(T::kTeddyAt, 0.01f);
  openTeddyAndTakeOutStuffing();
  d.touchBegan(T::kShowerThumbAt);
  rubAt(T::kTeddyDustAt + Vec2(300.0f, 0.0f), 20);  // the head over the teddy, the spray beside
  EXPECT_EQ(view()->barPercent(), 0.0f);
  // 189 rubs at 0.5 make 94.5, which a float holds exactly, so the plain comparison works. The
  // dust fades by 1 a rub, to 66.
  rubAt(T::kTeddyDustAt - T::kShowerTip, 189);
  EXPECT_EQ(view()->barPercent(), 94.5f);
  EXPECT_EQ(teddy(), T::Showering);
  EXPECT_EQ(image("teddy_dust.png")->getOpacity(), 255 - 189);
  // The 190th rub reaches 95 and ends the pass: the bar jumps to 100 and the dust from 66 straight
  // to 0.
  rubAt(T::kTeddyDustAt - T::kShowerTip, 1);
  EXPECT_EQ(teddy(), T::SoapWaits);
  EXPECT_EQ(view()->barPercent(), 100.0f);
  EXPECT_EQ(image("teddy_dust.png")->getOpacity(), 0);
  // Lifting the finger after a finished pass must not count as putting the tool back.
  d.touchEnded(T::kTeddyDustAt);
  EXPECT_EQ(countSound("return_tool.mp3"), 0u);
  d.seconds(1.6f);
  EXPECT_EQ(view()->barPercent(), 0.0f);  // emptied once out
}

// The phone's pair steps and its glue end on the later of two same-frame writes; the ball's cream
// too, on its second spot. One move over both cream spots creams the first only: its cream puts the
// tube at its own place before the second spot is tested.
TEST_F(ToyTest, SameFrameWritesEndOnTheNextStepsValue) {
  open();
  d.seconds(0.3f);
  // Repeats mendBall's steps up to the patch, because the cream has to be checked in mid-drag,
  // before its waits are over.
  tapAndWait(T::kBallAt, 2.7f);
  wipeBall();
  dragAndWait(T::kNeedleThumbAt, T::kBallDamageAt, 10.7f);
  dragAndWait(T::kPumpThumbAt, T::kPumpPoint, 0.7f);
  for (int k = 0; k < 3; ++k) tapAndWait(T::kPumpSetAt, 0.85f);
  tapAndWait(T::kPumpSetAt, 4.2f);
  dragAndWait(T::kTubThumbAt, T::kAirAt, 1.2f);
  tapAndWait(T::kAirAt, 3.1f);
  tapAndWait(T::kAirAt, 2.2f);
  dragAndWait(T::kToolAt, T::kMarkerLineAt, 4.7f);
  dragAndWait({909.52f, 74.4f}, T::kMarkerLineAt, 4.7f);
  dragAndWait({909.52f, 68.4f}, T::kPatchPoint, 2.7f);
  // A point between the two spots, within reach of both. dragTo doesn't wait, so the state is read
  // while the cream is still being spread.
  dragTo({909.52f, 68.4f}, (T::kCreamAt[0] + T::kCreamAt[1]) * 0.5f + Vec2(20, 20));
  EXPECT_EQ(ball(), T::Creaming);
  EXPECT_EQ(countSound("cream.mp3"), 1u);
  d.seconds(2.25f);
  EXPECT_EQ(ball(), T::TubeWaits);
  d.seconds(0.1f);
  dragTo({909.52f, 68.4f}, {560.0f, 430.0f});
  EXPECT_EQ(ball(), T::Creaming);
  d.seconds(2.25f);
  EXPECT_EQ(ball(), T::PatchedBallWaits);
  // With the 2.25 s before it this makes about the 3.6 s that mendBall allows after the second
  // spot.
  d.seconds(1.3f);
  tapAndWait(T::kCutAt, 0.7f);
  tapAndWait(T::kDoneAt, 4.3f);

  tapAndWait(T::kPhoneAt, 2.8f);
  wipePhone();
  dragAndWait(T::kDisplayAt, T::kPlateSlotAt, 4.7f);
  dragAndWait(T::kPlateSlotAt, T::kDisplayAt, 4.7f);
  dragAndWait(T::key(2), kPlate, 0.7f);
  dragTo(T::key(4), kPlate);
  // Read straight after the drop, while the key is still landing; 0.55 s later the state must
  // already be the next step's.
  EXPECT_EQ(phone(), T::CrackedKeyLanding);
  d.seconds(0.55f);
  EXPECT_EQ(phone(), T::NewKeyWaits);
}

// The first hint bobs at the table ball from the start: out to (128, 164.4) in 0.5 s and back,
// shown after 0.2 s.
TEST_F(ToyTest, TheFirstHintBobsAtTheTableBallFromItsFirstFrame) {
  open();
  Node* hand = image("Handpuppy.png");
  EXPECT_FALSE(hand->isVisible());
  d.seconds(0.25f);
  EXPECT_TRUE(hand->isVisible());
  // Shows that the bob runs while the hand is still hidden: halfway out at 0.25 s it is near
  // 133.4, whereas a bob starting only at 0.2 s would still be near 137.7.
  EXPECT_LT(hand->getPosition().x, 135.0f);
  d.seconds(0.25f);
  EXPECT_NEAR(hand->getPosition().x, 128.0f, 0.5f);
  EXPECT_NEAR(hand->getPosition().y, 164.4f, 0.5f);
  d.seconds(0.5f);
  EXPECT_NEAR(hand->getPosition().x, 138.82f, 0.5f);
}

// A drop burst is an endless system kept hidden until its delay: shown, it still emits, for 0.5 s.
TEST_F(ToyTest, DropBurstsStillEmitWhileShown) {
  open();
  mendBall();
  tapAndWait(T::kPhoneAt, 2.8f);
  wipePhone();
  // Finds a burst by list and place, since several systems can share a list; null means none is
  // shown there yet.
  auto shownAt = [&](const char* list, Vec2 at) -> engine::ParticleSystem* {
    for (engine::ParticleSystem* p : particles(list))
      if (p->isVisible() && near(p->getPosition(), at)) return p;
    return nullptr;
  };
  // One drag, and the burst it should set off: its list, its place and the seconds until it shows.
  struct Drop {
    Vec2 from, to;
    const char* list;
    Vec2 burstAt;
    float shownAfter;
  };
  // The order matters: the display can be taken from the slot only once the glass has gone out,
  // and the keys come after both.
  const Drop drops[] = {
      {T::kDisplayAt, T::kPlateSlotAt, "okicon.plist", T::kPlateSlotAt, 0.7f},  // the glass
      {T::kPlateSlotAt, T::kDisplayAt, "Back_Level_Button.plist", T::kDisplayAt, 0.7f},  // display
      {T::key(2), kPlate, "okicon.plist", T::kPlatePairAt[0], 0.5f},  // the first cracked key
  };
  for (const Drop& drop : drops) {
    dragTo(drop.from, drop.to);
    EXPECT_EQ(shownAt(drop.list, drop.burstAt), nullptr) << drop.list;
    d.seconds(drop.shownAfter + 0.05f);
    engine::ParticleSystem* burst = shownAt(drop.list, drop.burstAt);
    ASSERT_NE(burst, nullptr) << drop.list;
    EXPECT_TRUE(burst->isActive()) << drop.list;
    EXPECT_GT(burst->getParticleCount(), 0) << drop.list;
    d.seconds(0.5f);
    EXPECT_FALSE(burst->isVisible()) << drop.list;
    // Evens out the delays: 0.05 + 0.5 + 4.2 s comes to 4.75 s after each drop, whatever
    // shownAfter is, enough for the next step to begin.
    d.seconds(4.2f - drop.shownAfter);
  }
}

TEST_F(ToyTest, TheStitchesKnockTheirNeedle24TimesOnTheBallAnd29OnTheTeddy) {
  open();
  mendBall();
  EXPECT_EQ(countSound("taka_levena.mp3"), 24u);
  mendPhone();
  // Forgets the ball's 24 knocks, so that the 29 below are the teddy's alone.
  d.clearEvents();
  tapAndWait(T::kTeddyAt, 0.01f);
  openTeddyAndTakeOutStuffing();
  furPass(T::kShowerThumbAt, T::kTeddyDustAt - T::kShowerTip);
  furPass(T::kPassThumbAt, T::kFoamAt);
  furPass(T::kPassThumbAt, T::kFoamAt);
  furPass(T::kShowerThumbAt, T::kFoamAt - T::kShowerTip);
  for (int i = 1; i <= 3; ++i)
    dragAndWait(T::kPiecePlateAt[i - 1] - Vec2(0, 25), opening(),
                i < 3 ? 0.8f : 2.7f);
  tapAndWait(zip(), 2.7f);
  dragAndWait(T::kNeedleThumbAt, T::kSeamEnd, 10.8f);
  EXPECT_EQ(countSound("taka_levena.mp3"), 29u);
}

// The pair items lie on the plate 72 apart and on the keys 75 by 48 apart: no two boxes meet.
TEST_F(ToyTest, PairItemsOnThePlateAndTheKeysDoNotOverlap) {
  open();
  d.seconds(0.3f);
  std::vector<Node*> keys, plate;
  for (const char* image : {"thum_crack_button_0.png", "thum_crack_button_1.png",
                            "crash_no_0.png", "crash_no_1.png"})
    keys.push_back(this->image(image));
  // The list holds the four faulty items first, then the nine caps, so cap k sits at index 4 + k.
  // The loops below depend on this order.
  for (int k = 0; k < 9; ++k) keys.push_back(images("button_1.png").at(size_t(k)));
  // The phone's close-up places them: at 0.8 on their keys.
  const Vec2 keyAt[4] = {T::key(2), T::key(4), T::key(3), T::key(8)};
  for (int k = 0; k < 4; ++k) keys[size_t(k)]->setPosition(keyAt[k]);
  for (int k = 0; k < 9; ++k) keys[size_t(4 + k)]->setPosition(T::key(k));
  for (Node* n : keys) n->setScale(0.8f);
  for (const char* pair : {"thum_new_button_%d.png", "no_steeker_%d.png"}) {
    for (int i = 0; i < 2; ++i) {
      // The new buttons are numbered from 1 and the stickers from 0; the first letter of the name
      // tells them apart.
      Node* item = image(common::numbered(pair, pair[0] == 't' ? i + 1 : i));
      item->setPosition(T::kPlatePairAt[i]);
      plate.push_back(item);
    }
    EXPECT_FALSE(common::meets(plate[plate.size() - 2], plate.back())) << pair;
  }
  // An item on a key meets no other key's cap or item.
  for (size_t a = 0; a < 4; ++a)
    for (size_t b = 0; b < keys.size(); ++b) {
      // Skips the item itself and the cap of its own key, which it is meant to cover. Both got
      // their position from the same T::key call, so exact equality finds the match.
      if (b == a || keys[b]->getPosition() == keys[a]->getPosition()) continue;
      EXPECT_FALSE(common::meets(keys[a], keys[b])) << a << " " << b;
    }
}

// A release puts the tool back; the hint comes back only while nothing of the step is done.
TEST_F(ToyTest, ReleasesKeepTheWorkDoneAndReArmTheHintOnlyBeforeIt) {
  open();
  d.seconds(0.3f);
  tapAndWait(T::kBallAt, 2.7f);
  // A touch and release without a rub: the tool goes back, the state stays, and the hint returns
  // within 0.55 s.
  d.touchBegan(T::kTowelThumbAt);
  d.touchEnded(T::kTowelThumbAt);
  EXPECT_EQ(ball(), T::TowelWaits);
  EXPECT_EQ(countSound("return_tool.mp3"), 1u);
  d.seconds(0.55f);
  EXPECT_TRUE(image("Handpuppy.png")->isVisible());
  d.seconds(0.1f);
  d.touchBegan(T::kTowelThumbAt);
  rubAt(T::kBallDust[0], 10);
  d.touchEnded(T::kBallDust[0]);
  // Each rub on the ball adds 0.075, so ten give 0.75, and the release leaves it there.
  EXPECT_NEAR(view()->barPercent(), 0.75f, 1e-4f);
  // Far longer than the 0.55 s the hint took above, so a hidden hand here means it isn't coming
  // back, not that it is late.
  d.seconds(3.0f);
  EXPECT_FALSE(image("Handpuppy.png")->isVisible());
  EXPECT_EQ(imageAt("_ball_dust_1_.png", T::kBallDust[0])->getOpacity(), 245);
  EXPECT_EQ(image("towel.png")->getPosition(), Vec2(909.52f, 103.2f));
}

}  // namespace
