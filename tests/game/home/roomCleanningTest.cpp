// The living room played through the engine's test driver.
#include <gtest/gtest.h>

#include "base/globals.h"
#include "common/AssetNames.h"
#include "common/Effects.h"
#include "common/Nodes.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "game/shell/ShellTestKit.h"
#include "home/roomCleanning.h"
#include "shell/Level_ScreenHome.h"

namespace {

using Room = roomCleanning;
using engine::Sprite;

// Plays the living room as a child would, task by task; each task returns once the next can start.
struct RoomTest : playtest::ActivityPlay<Room> {
  Room* room() const { return view(); }
  float percent() const { return room()->stageBar()->getPercentage(); }
  static int mark(const engine::Node* n) { return n->getOpacity(); }

  // Rubs at `finger` until done(); returns the moves on which the bar moved.
  int rubCounting(Vec2 finger, const std::function<bool()>& done, int maxMoves = 400) {
    int counted = 0;
    for (int i = 0; i < maxMoves && !done(); ++i) {
      const float before = percent();
      d.touchMoved(finger + Vec2(i % 2 ? 1.0f : -1.0f, 0));
      counted += percent() != before;
    }
    return counted;
  }

  // ---- the door ----
  void openDoor() {
    d.tap({451.61f, 319.20f});
    d.seconds(2.0f);  // the pop-up is open, the remover in the tray
  }
  int rubDamage() {
    d.touchBegan(Room::kTray);
    const int n = rubCounting({404, 370}, [&] { return mark(room()->termiteRemover) == 253; });
    d.touchEnded({404, 370});
    d.seconds(2.0f);  // the spray is in
    return n;
  }
  // The nozzle works 50 left of and 60 above the finger: each move goes for a live termite where
  // it is crawling now.
  void sprayAll() {
    d.touchBegan(Room::kTrayHigh);
    for (int i = 0; i < 200 && mark(room()->killSpray) == 254; ++i) {
      for (Sprite* t : room()->termites)
        if (t->getRotation() == 0.0f) {
          d.touchMoved(t->getPosition() + Vec2(50, -60));
          break;
        }
    }
    d.touchEnded({500, 300});
    d.seconds(2.0f);  // the napkin is in
  }
  void wipeDust() {
    d.touchBegan(Room::kTrayHigh);
    rubCounting({424, 280}, [&] { return mark(room()->napkin) == 253; });
    d.touchEnded({424, 280});
    d.seconds(2.0f);  // the first screwdriver is in, the rings shown
  }
  void playDoor() {
    openDoor();
    rubDamage();
    sprayAll();
    wipeDust();
  }

  // ---- the drawer ----
  // The screwdriver's tip works 73 below the finger.
  void screwWith(Vec2 screw) {
    d.touchBegan(Room::kTrayHigh);
    d.touchMoved(screw + Vec2(0, 73));
    d.touchEnded(screw + Vec2(0, 73));
  }
  void oldScrewsOut() {
    for (int s : {0, 1, 2, 3}) {
      screwWith(Room::kOldScrewAt[s]);
      d.seconds(3.8f);
    }
    d.seconds(2.5f);  // the cracked door answers 6 s after the last screw
  }
  void changeDoor() {
    d.tap({374.08f, 339.60f});
    d.seconds(2.5f);
    d.tap({298.37f, 339.60f});
    d.seconds(3.0f);  // the new hinges are in the tray
  }
  void placeParts() {
    const Vec2 hingeGhost[2] = {{242.48f, 196.80f}, {245.18f, 487.20f}};
    for (Vec2 ghost : hingeGhost) {  // a hinge is carried 80 above the finger
      d.touchBegan(Room::kNewHingeTray);
      d.touchMoved(ghost - Vec2(0, 80));
      d.touchEnded(ghost - Vec2(0, 80));
    }
    d.seconds(2.0f);
    for (Vec2 ghost : Room::kOldScrewAt) {  // a screw 70 above it
      d.touchBegan(Room::kNewScrewTray);
      d.touchMoved(ghost - Vec2(0, 70));
      d.touchEnded(ghost - Vec2(0, 70));
    }
    d.seconds(2.0f);  // the second screwdriver is in
  }
  void newScrewsIn() {
    for (int s : {0, 1, 2, 3}) {
      screwWith(Room::kOldScrewAt[s]);
      d.seconds(3.8f);
    }
    d.seconds(2.5f);  // the ceiling stain answers
  }
  void playDrawer() {
    oldScrewsOut();
    changeDoor();
    placeParts();
    newScrewsIn();
  }

  // ---- the ceiling; the counted moves of its three rubs ----
  struct CeilingMoves {
    int colour, stir, plaster;
  };
  // The ceiling up to its stir: returns with the mixing tool held.
  CeilingMoves ceilingToStir() {
    CeilingMoves n{};
    d.tap({448.90f, 637.20f});
    d.seconds(2.0f);
    d.touchBegan(Room::kTray);  // the remover's tip works 60 above the finger
    n.colour = rubCounting({439.89f, 253.20f}, [&] { return mark(room()->paintPatch1) <= 5; });
    n.colour += rubCounting({687.77f, 420.0f}, [&] { return mark(room()->colorRemover) == 253; });
    d.touchEnded({687.77f, 420.0f});
    d.seconds(4.1f);
    for (float wait : {5.8f, 5.8f, 6.3f}) {
      d.touchBegan(Room::kPourTray);
      d.touchMoved({517.41f, 324.0f});
      d.touchEnded({517.41f, 324.0f});
      d.seconds(wait);
    }
    d.touchBegan(Room::kPourTray);
    return n;
  }
  // The ceiling up to its last stage: returns with the loaded trowel held.
  CeilingMoves ceilingToPlaster() {
    CeilingMoves n = ceilingToStir();
    n.stir = rubCounting({530, 300}, [&] { return mark(room()->mixingTool) == 253; });
    d.touchEnded({530, 300});
    d.seconds(3.3f);
    d.touchBegan(Room::kTrowelAt);  // loading: the tip 50 left of the finger
    d.touchMoved({936.99f, 103.20f});
    d.touchEnded({936.99f, 103.20f});
    d.seconds(2.2f);
    d.touchBegan({939.27f, 142.80f});
    return n;
  }
  CeilingMoves playCeiling() {
    CeilingMoves n = ceilingToPlaster();
    n.plaster = rubCounting({560, 280}, [&] { return mark(room()->plasterTool) == 250; });
    d.touchEnded({560, 280});
    d.seconds(3.6f);  // the photo frames are on
    return n;
  }

  // ---- the room ----
  void placeAll(std::span<Sprite* const> objects, std::span<const Vec2> targets) {
    for (size_t k = 0; k < objects.size(); ++k) {
      d.touchBegan(objects[k]->getPosition());
      d.touchMoved(targets[k]);
      d.touchEnded(targets[k]);
      d.seconds(0.6f);  // its sparkle
    }
  }
  void decorate() {
    placeAll(room()->photoFrames, Room::kFrameTargetAt);
    d.seconds(1.7f);
    placeAll(room()->pillows, Room::kPillowTargetAt);
    d.seconds(1.7f);
    placeAll(room()->books, Room::kBookTargetAt);
    d.seconds(2.1f);  // the dustbin is in
  }
  void throwGarbage() {
    for (Sprite* piece : room()->garbage) {
      d.touchBegan(piece->getPosition());
      d.touchMoved({921.24f, 156.0f});
      d.touchEnded({921.24f, 156.0f});
      d.seconds(1.1f);  // the lid closes on it
    }
    d.seconds(3.9f);  // the broom is in
  }
  int sweep() {  // the broom's tip works 80 below the finger
    d.touchBegan(Room::kBroomAt);
    const int n = rubCounting({721.13f, 358.40f}, [&] { return mark(room()->broom) == 253; });
    d.touchEnded({721.13f, 358.40f});
    d.seconds(1.1f);
    return n;
  }
  void openPot() {
    d.tap({236.17f, 310.80f});
    d.seconds(2.0f);
  }
  void throwDryFlower() {
    d.touchBegan({528.23f, 424.80f});
    d.touchMoved({921.24f, 175.20f});
    d.touchEnded({921.24f, 175.20f});
    d.seconds(5.3f);  // the seed panel is in
  }
  void plant(int box) {
    d.touchBegan(Room::kSeedBoxAt[box - 1]);
    d.touchMoved({507.49f, 368.40f});
    d.touchEnded({507.49f, 368.40f});
    d.seconds(4.6f);  // the jug is in
  }
  void plantAndWater(int box) {
    plant(box);
    d.touchBegan(Room::kJugAt);
    d.touchMoved({507.49f, 368.40f});
    d.touchEnded({507.49f, 368.40f});
  }
};

// Each stage's end, from the touch that finished it: the step sparkle's sound
// ("pw_Change_Sound.mp3"), the dustbin or the broom coming or going, a pop-up closing or opening,
// the finish's cheer.
constexpr const char* kSparkle = "\"pw_Change_Sound.mp3\"";
constexpr const char* kWhoosh = "\"whoosh.mp3\"";
const playtest::StageEnd kLivingRoomStageEnds[] = {
    {"termite damage", "sound", kSparkle, 0.0},
    {"termites", "sound", kSparkle, 0.0},
    {"door dust", "sound", kSparkle, 0.0},
    {"old screws", "sound", kSparkle, 5.0},
    {"old door away", "sound", kSparkle, 0.5},
    {"new door", "sound", kSparkle, 1.2},
    {"new screws", "sound", kSparkle, 5.0},
    {"drawer", "sound", kSparkle, 6.0},
    {"door closes", "sound", "\"pop_up_close.mp3\"", 5.0 + 1.0},
    {"colour remover", "sound", "stop-all", 0.0},
    {"colour remover", "sound", kSparkle, 0.0},
    {"cement", "sound", kSparkle, 2.5 + 0.5},
    {"liquid", "sound", kSparkle, 2.5 + 0.5},
    {"water", "sound", kSparkle, 3.0 + 0.5},
    {"stirring", "sound", kSparkle, 0.0},
    {"plaster", "sound", kSparkle, 0.0},
    {"ceiling closes", "sound", "\"pop_up_close.mp3\"", 2.2},
    {"ceiling", "sound", kSparkle, 3.5},
    {"photo frame 1", "sound", kSparkle, 0.5},
    {"photo frame 2", "sound", kSparkle, 0.5},
    {"photo frame 3", "sound", kSparkle, 0.5},
    {"photo frame 4", "sound", kSparkle, 0.5},
    {"pillow 1", "sound", kSparkle, 0.5},
    {"pillow 2", "sound", kSparkle, 0.5},
    {"book 1", "sound", kSparkle, 0.5},
    {"book 2", "sound", kSparkle, 0.5},
    {"book 3", "sound", kSparkle, 0.5},
    {"book 4", "sound", kSparkle, 0.5},
    {"dustbin comes", "sound", kWhoosh, 0.8},
    {"garbage", "sound", "\"clothes2.mp3\"", 1.0},
    {"dustbin leaves", "sound", kWhoosh, 2.0},
    {"garbage", "sound", kSparkle, 3.0},
    {"broom comes", "sound", kWhoosh, 3.5},
    {"broom", "sound", kSparkle, 0.0},
    {"the pot opens", "sound", "\"pop_up_open.mp3\"", 0.0},
    {"dry flower", "sound", kSparkle, 1.0},
    {"seeds", "sound", kSparkle, 2.2},
    {"watering", "sound", kSparkle, 3.5},
    {"time-lapse", "sound", "stop-all", 3.5 + 12.0},
    {"time-lapse", "sound", kSparkle, 3.5 + 12.0},
    {"flower", "sound", kSparkle, 3.5 + 12.0 + 1.5},
    {"finish", "sound", "\"cheer_Jollipage_Sparkmiss.mp3\"", 3.5 + 12.0 + 2.0},
};

TEST_F(RoomTest, PlaythroughFromTheHomeLevelScreenToNext) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_2.png");
  ASSERT_EQ(d.sceneClass(), "roomCleanning");
  EXPECT_EQ(Which_Level_Home, 2);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();
  d.clearEvents();  // the table starts here

  openDoor();
  EXPECT_EQ(rubDamage(), 164);  // 0.6 a counted move: 163 give 97.8, 164 give 98.4
  EXPECT_EQ(mark(room()->termiteDamage), 0);
  sprayAll();
  for (Sprite* t : room()->termites) EXPECT_EQ(t->getRotation(), 1.0f);
  wipeDust();
  EXPECT_EQ(room()->barPanel()->getPosition(), Vec2(-56.79f, 310.80f));  // the drawer has no bar
  playDrawer();
  EXPECT_EQ(room()->drawerPhase, Room::NewScrewsIn);
  EXPECT_FALSE(room()->termiteDoor->isVisible());
  EXPECT_EQ(mark(room()->ceilingDust), 254);
  const CeilingMoves ceiling = playCeiling();
  EXPECT_EQ(ceiling.colour, 245);  // 0.4 a move, the two patches in turn
  EXPECT_EQ(ceiling.stir, 196);    // 0.5 a move
  EXPECT_EQ(ceiling.plaster, 247); // 0.39 a move, to above 96
  EXPECT_EQ(room()->framesReady, 1);
  EXPECT_FALSE(room()->ceilingDust->isVisible());
  decorate();
  EXPECT_EQ(room()->framesPlaced, 4);
  EXPECT_EQ(room()->booksPlaced, 4);
  EXPECT_EQ(room()->garbageReady, 1);
  throwGarbage();
  EXPECT_EQ(room()->garbagePlaced, 10);
  EXPECT_EQ(sweep(), 164);
  EXPECT_EQ(mark(room()->flowerPlant), 254);
  openPot();
  throwDryFlower();
  plantAndWater(2);
  d.seconds(18.0f);  // the time-lapse, then the finish 2 s after it
  EXPECT_EQ(room()->newFlower->getTexture(),
            engine::TextureCache::instance().addImage("flower_2.png"));
  EXPECT_EQ(room()->flowerPlant->getTexture(),
            engine::TextureCache::instance().addImage("bg_flower_plant_2.png"));
  EXPECT_EQ(countSound("cheer_Jollipage_Sparkmiss.mp3"), 1u);
  EXPECT_EQ(room()->topBar().next()->getPosition(), Vec2(925.75f, 673.0f));
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  playtest::expectStageEnds(d, kLivingRoomStageEnds);
  // The grown flower of the chosen seed in the room, the frames, pillows and books in their
  // places; the eaten door, the ceiling's stain and drip, the loose objects and the floor dust gone.
  playtest::expectEndPicture(
      d,
      {"bg_flower_plant_2.png", "thume_photo_frame_1.png", "thume_photo_frame_2.png",
       "thume_photo_frame_3.png", "thume_photo_frame_4.png", "thume_pillow_1.png",
       "thume_pillow_2.png", "thume_book_1.png", "thume_book_2.png", "thume_book_3.png",
       "thume_book_4.png"},
      {"bg_flower_plant.png", "termite_door.png", "ciling_dust.png", "sealing_drop.plist",
       "photo_frame_1.png", "photo_frame_2.png", "photo_frame_3.png", "photo_frame_4.png",
       "pillow_1.png", "pillow_2.png", "Room_Cleaning_book_1.png", "Room_Cleaning_book_2.png",
       "Room_Cleaning_book_3.png", "Room_Cleaning_book_4.png", "dust.png"});
}

TEST_F(RoomTest, BuildsTheLivingRoomsFrame) {
  open();
  EXPECT_EQ(room()->getTag(), Room::kTag);
  EXPECT_EQ(d.count("sound", "preload"), 36u);
  const common::TopBar& bar = room()->topBar();
  EXPECT_EQ(bar.home()->getPosition(), Vec2(46, 673));
  EXPECT_EQ(bar.moreGames()->getPosition(), Vec2(47.77f, 574.80f));
  EXPECT_EQ(bar.next()->getPosition(), Vec2(1200, 673));  // waits off the right edge, visible
  EXPECT_TRUE(bar.next()->isVisible());
  EXPECT_EQ(bar.next()->getLocalZOrder(), 10);
  EXPECT_EQ(image("Velvetpaw_Frame.png"), nullptr);  // no icon ad in these tests
  EXPECT_EQ(StoreiconadX, 0.0f);
  // The first hint pulses over the termite door; the drip sounds at once and every 4 s.
  d.seconds(0.3f);
  EXPECT_TRUE(room()->hintHand()->isVisible());
  EXPECT_EQ(room()->hintHand()->getPosition(), Vec2(453.41f, 379.20f));
  EXPECT_NEAR(room()->hintHand()->getScale(), 0.95f, 0.02f);
  d.seconds(4.0f);
  EXPECT_EQ(countSound("pw_water-dripping-1.mp3"), 2u);
  // Hints outside 1 to 13 change nothing.
  room()->handPointer(0);
  room()->handPointer(14);
  EXPECT_TRUE(room()->hintHand()->isVisible());
  EXPECT_EQ(room()->hintHand()->getPosition(), Vec2(453.41f, 379.20f));
}

// The praise voice draws the low three bits: every draw plays one of the eight clips.
TEST_F(RoomTest, PraiseTakesTheLowThreeBitsOfEightClips) {
  const common::PraiseTable& table = common::frames::kLivingRoomPraise;
  for (uint32_t draw : {0u, 3u, 7u, 8u, 11u, 0xFFFFFFFFu})
    EXPECT_STREQ(common::praiseClip(table, draw), table.clips[draw & 7]) << draw;
  EXPECT_STREQ(common::praiseClip(table, 3), "pw_wow.mp3");
}

// Sizes of the placeholder art that keep the room playable: the tools parked at x 1200 do not
// reach into the screen (else a touch at the edge takes one early), no loose object starts on its
// own target, and each tap target holds the tip of the hand that pulses over it.
TEST_F(RoomTest, PlaceholderSizesKeepTheTasksApart) {
  open();
  d.seconds(3.0f);
  for (Sprite* tool : {room()->broom, room()->killSpray, room()->napkin, room()->removeDriver,
                       room()->fitDriver, room()->colorRemover, room()->cementBag,
                       room()->liquidBottle, room()->waterBucket, room()->mixingTool,
                       room()->plasterTool, room()->plasterPlate, room()->waterJug})
    EXPECT_GT(tool->getBoundingBox().getMinX(), 1024.0f) << tool->getTexture();
  auto apart = [](std::span<Sprite* const> objects, std::span<Sprite* const> targets) {
    for (size_t k = 0; k < objects.size(); ++k)
      EXPECT_FALSE(common::meets(objects[k], targets[k])) << k;
  };
  apart(room()->photoFrames, room()->frameTargets);
  apart(room()->pillows, room()->pillowTargets);
  apart(room()->books, room()->bookTargets);
  const Vec2 tip{0, -30};  // the flipped hand points down from its centre
  EXPECT_TRUE(common::hits(room()->termiteDoor, Vec2(453.41f, 379.20f) + tip));
  EXPECT_TRUE(common::hits(room()->ceilingDust, Vec2(449.80f, 686.40f) + tip));
  EXPECT_TRUE(common::hits(room()->flowerPlant, Vec2(233.46f, 408.00f) + tip));
  EXPECT_TRUE(common::hits(room()->crackDoor, Vec2(373.18f, 561.60f) + tip));
}

// Every rubbing pick starts a new loop; one that a release only paused is stopped first, so the
// go-home pop-up's resume-all cannot wake a forgotten loop. The door's remover, the ceiling's
// colour remover and the broom alike.
TEST_F(RoomTest, EachRubbingPickLeavesOneLoop) {
  open();
  auto pickTwice = [&](Vec2 at, const char* tool) {
    SCOPED_TRACE(tool);
    d.clearEvents();
    d.touchBegan(at);
    d.touchEnded(at);
    d.touchBegan(at);
    EXPECT_EQ(liveLoops().size(), 1u);
    d.touchEnded(at);
  };
  openDoor();
  pickTwice(Room::kTray, "remover");
  rubDamage();
  sprayAll();
  wipeDust();
  playDrawer();
  d.tap({448.90f, 637.20f});
  d.seconds(2.0f);
  pickTwice(Room::kTray, "colour remover");
  room()->broom->setPosition(Room::kBroomAt);  // the broom comes in at the end of the garbage
  pickTwice(Room::kBroomAt, "broom");
}

// The cracked door answers one tap: a second tap during its exit must not start the new door's
// slide again, which would carry the new door off its place after it has been tapped home.
TEST_F(RoomTest, CrackedDoorTakesOneTap) {
  open();
  playDoor();
  oldScrewsOut();
  d.clearEvents();
  d.tap({374.08f, 339.60f});
  d.seconds(0.2f);
  d.tap(room()->crackDoor->getPosition());  // it backs away before it leaves
  EXPECT_EQ(countSound("button.mp3"), 1u);
  d.seconds(2.0f);  // the new door is in place
  d.tap({298.37f, 339.60f});
  d.seconds(1.5f);
  EXPECT_EQ(mark(room()->newDoor), 253);
  EXPECT_EQ(room()->newDoor->getPosition(), Vec2(374.08f, 339.60f));
}

// The pair rules: after a pair's first screw the second waits 3.5 s; after its second screw the
// hinge falls and the other pair opens at 3.7 s. The screwdriver is busy (253) meanwhile. Either
// pair may go first.
TEST_F(RoomTest, DrawerPairsOpenAtThreePointFiveAndThreePointSeven) {
  open();
  playDoor();
  auto rot = [&](int s) { return room()->oldScrews[size_t(s)]->getRotation(); };
  EXPECT_EQ(rot(0), 0.0f);
  EXPECT_EQ(rot(2), 0.0f);
  screwWith(Room::kOldScrewAt[2]);  // the upper pair first
  EXPECT_EQ(room()->upperOut, 1);
  d.touchBegan(Room::kTrayHigh);
  EXPECT_EQ(mark(room()->removeDriver), 253);  // busy: no pick
  d.touchEnded(Room::kTrayHigh);
  d.seconds(3.3f);
  EXPECT_EQ(rot(3), 1.0f);
  d.seconds(0.3f);
  EXPECT_EQ(rot(3), 0.0f);
  screwWith(Room::kOldScrewAt[3]);
  EXPECT_EQ(room()->upperOut, 2);
  d.seconds(3.55f);
  EXPECT_EQ(rot(1), 1.0f);                      // the lower pair still waits
  EXPECT_TRUE(room()->pairRings[1]->isVisible());
  d.seconds(0.25f);
  EXPECT_EQ(rot(0), 0.0f);
  EXPECT_EQ(rot(1), 0.0f);                      // both lower screws open at 3.7 s
  EXPECT_FALSE(room()->pairRings[1]->isVisible());
  EXPECT_LT(room()->oldHinges[1]->getPositionY(), 487.2f);  // the upper hinge falls
  screwWith(Room::kOldScrewAt[1]);
  d.seconds(3.8f);
  screwWith(Room::kOldScrewAt[0]);
  EXPECT_EQ(room()->drawerPhase, Room::OldScrewsOut);
  EXPECT_NE(mark(room()->crackDoor), 254);
  d.seconds(3.3f);  // the screwdriver waits in the tray, ready, until it leaves at 5 s
  EXPECT_EQ(mark(room()->removeDriver), 255);
  d.clearEvents();
  d.touchBegan(Room::kTrayHigh);  // all the old screws are out: it no longer answers
  d.touchMoved({400, 400});
  EXPECT_EQ(mark(room()->removeDriver), 255);
  EXPECT_EQ(room()->removeDriver->getPosition(), Room::kTrayHigh);
  d.touchEnded({400, 400});
  EXPECT_EQ(countSound("button_sound.mp3"), 0u);
  d.seconds(2.8f);
  EXPECT_EQ(mark(room()->crackDoor), 254);
}

// A new hinge or screw let go short of its place goes back to its tray at once, silently, and is
// taken again from there; one carried onto its place stays.
TEST_F(RoomTest, NewPartsLetGoShortGoBackToTheirTrays) {
  open();
  playDoor();
  oldScrewsOut();
  changeDoor();
  const Vec2 hingeGhost{242.48f, 196.80f};
  d.clearEvents();
  d.touchBegan(Room::kNewHingeTray);
  d.touchMoved({600, 300});
  EXPECT_EQ(room()->newHinges[0]->getPosition(), Vec2(600, 380));  // carried 80 above the finger
  d.touchEnded({600, 300});
  EXPECT_EQ(room()->newHinges[0]->getPosition(), Room::kNewHingeTray);
  EXPECT_EQ(room()->hingeDrag, Room::NoneHeld);
  EXPECT_FALSE(room()->newHinges[0]->isFlippedY());
  EXPECT_EQ(countSound("general_tools_back_to_place123k.mp3"), 0u);
  d.touchBegan(Room::kNewHingeTray);
  d.touchMoved(hingeGhost - Vec2(0, 80));
  d.touchEnded(hingeGhost - Vec2(0, 80));
  EXPECT_EQ(room()->newHingeState[0], Room::PartShut);
  d.seconds(0.5f);
  EXPECT_EQ(room()->newHinges[0]->getPosition(), hingeGhost);
  d.touchBegan(Room::kNewHingeTray);
  d.touchMoved(Vec2(245.18f, 487.20f) - Vec2(0, 80));
  d.touchEnded(Vec2(245.18f, 487.20f) - Vec2(0, 80));
  d.seconds(2.0f);  // the new screws are in the tray
  d.touchBegan(Room::kNewScrewTray);
  d.touchMoved({600, 300});
  EXPECT_EQ(room()->newScrews[0]->getPosition(), Vec2(600, 370));  // a screw 70 above it
  d.touchEnded({600, 300});
  EXPECT_EQ(room()->newScrews[0]->getPosition(), Room::kNewScrewTray);
  EXPECT_EQ(room()->screwDrag, Room::NoneHeld);
  EXPECT_EQ(room()->newScrewState[0], Room::PartOpen);
}

// The kill spray works while the termites crawl: the crawling three are sprayed on their way, each
// counts 10 once, and the tenth gives exactly 100.
TEST_F(RoomTest, TermitesAreSprayedWhileTheyCrawl) {
  open();
  openDoor();
  rubDamage();
  d.touchBegan(Room::kTrayHigh);
  d.touchMoved({100, 650});  // a spray that meets no termite still sounds
  EXPECT_EQ(percent(), 0.0f);
  for (size_t k = 0; k < 3; ++k) {
    Sprite* t = room()->termites[k];
    ASSERT_GT(d.runningActions(t), 0u) << k;  // still crawling
    const Vec2 was = t->getPosition();
    d.touchMoved(was + Vec2(50, -60));
    EXPECT_EQ(t->getRotation(), 1.0f) << k;
    EXPECT_EQ(percent(), 10.0f * float(k + 1));
    d.touchMoved(was + Vec2(50, -60));  // sprayed once only
    EXPECT_EQ(percent(), 10.0f * float(k + 1));
  }
  d.touchEnded({500, 300});
  sprayAll();
  EXPECT_EQ(mark(room()->killSpray), 253);
  EXPECT_EQ(room()->stageBar()->getPercentage(), 0.0f);  // the napkin's stage has emptied it
}

// Hints 2 to 4 start 0.1 s late from the layer, which a pick does not stop: the remover let go
// and taken again at once is held with its hint running.
TEST_F(RoomTest, LateHintStartsAlsoAfterAPick) {
  open();
  d.seconds(1.0f);
  openDoor();
  d.seconds(0.5f);
  d.tap(Room::kTray);  // let go before its work: hint 2 again
  d.touchBegan(Room::kTray);
  EXPECT_EQ(mark(room()->termiteRemover), 254);
  EXPECT_FALSE(room()->hintHand()->isVisible());
  d.seconds(0.3f);
  EXPECT_TRUE(room()->hintHand()->isVisible());
  EXPECT_GT(d.runningActions(room()->hintHand()), 0u);
  d.touchEnded(Room::kTray);
}

// The trowel's moves fade the cracked close-up on top, so the mended one shows through.
TEST_F(RoomTest, PlasterFadesTheCrackedCeiling) {
  open();
  room()->ceilingDustMark = Room::kDue;  // the drawer's end makes it ready
  room()->ceilingDust->setOpacity(Room::kDue);
  ceilingToPlaster();
  EXPECT_EQ(rubCounting({560, 280}, [] { return false; }, 108), 108);
  EXPECT_EQ(mark(room()->oldCeiling), 147);
  EXPECT_EQ(mark(room()->repairedCeiling), 255);
  d.touchEnded({560, 280});
}

// Once its tip is on the mix, the mixing tool keeps to it: past an edge it snaps back short of
// the edge (713 to 712, 391 to 390, 302 to 300, 374 to 373); a point inside stays as it is.
TEST_F(RoomTest, MixingToolSnapsInsideTheMixOnceItStirs) {
  open();
  room()->ceilingDustMark = Room::kDue;
  room()->ceilingDust->setOpacity(Room::kDue);
  ceilingToStir();
  d.touchMoved({530, 300});  // its tip comes from the tray: not yet on the mix
  EXPECT_EQ(room()->mixingTool->getPosition(), Vec2(530, 300));
  d.touchMoved({530, 300});
  const struct {
    Vec2 finger, at;
  } cases[] = {{{800, 400}, {712, 373}},          {{100, 100}, {390, 300}},
               {{713, 374}, {712, 373}},          {{391, 302}, {390, 300}},
               {{712.5f, 373.5f}, {712.5f, 373.5f}}, {{391.5f, 302.5f}, {391.5f, 302.5f}}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    d.touchMoved(cases[i].finger);
    EXPECT_EQ(room()->mixingTool->getPosition(), cases[i].at) << i;
  }
  d.touchEnded({530, 300});
}

// The seed boxes answer as soon as their panel leaves its parking place, during its slide-in (at
// their places in the panel).
TEST_F(RoomTest, SeedBoxAnswersWhileItsPanelSlidesIn) {
  open();
  room()->flowerPlantMark = Room::kDue;  // the broom's end makes it ready
  room()->flowerPlant->setOpacity(Room::kDue);
  openPot();
  d.touchBegan({528.23f, 424.80f});
  d.touchMoved({921.24f, 175.20f});
  d.touchEnded({921.24f, 175.20f});
  d.seconds(4.5f);  // the panel set off 0.6 s ago
  const Vec2 panel = room()->seedPanel->getPosition();
  ASSERT_NE(panel, Vec2(0, 0));
  ASSERT_NE(panel, Vec2(1200, 0));
  d.touchBegan(Room::kSeedBoxAt[1]);
  EXPECT_EQ(room()->seedState, Room::BoxHeld);
  EXPECT_EQ(room()->seedNumber, 2);
  d.touchEnded(Room::kSeedBoxAt[1]);
}

// The seed box chooses the flower: a box let go short of the pot puts all four back; the box that
// reaches the pot gives its own flower in the pot and its own plant in the room.
TEST_F(RoomTest, SeedBoxChoosesTheFlower) {
  const Vec2 boxAt[4] = {{945.58f, 537.6f}, {943.77f, 398.4f}, {947.38f, 264.0f}, {945.58f, 136.8f}};
  for (int box : {1, 2, 3, 4}) {
    SCOPED_TRACE(box);
    open();
    room()->flowerPlantMark = Room::kDue;  // the broom's end makes it ready
  room()->flowerPlant->setOpacity(Room::kDue);
    openPot();
    d.tap(Room::kSeedBoxAt[0]);  // the panel is still off screen: no box answers
    EXPECT_EQ(room()->seedState, Room::NoBoxHeld);
    throwDryFlower();
    const int other = box % 4 + 1;
    d.touchBegan(Room::kSeedBoxAt[other - 1]);
    EXPECT_EQ(room()->seedState, Room::BoxHeld);
    d.touchMoved({700, 600});
    d.touchEnded({700, 600});
    EXPECT_EQ(room()->seedState, Room::NoBoxHeld);
    EXPECT_EQ(room()->seedThumbs[size_t(other - 1)]->getPosition(), boxAt[other - 1]);
    plantAndWater(box);
    d.seconds(16.0f);
    auto texture = [](const std::string& name) {
      return engine::TextureCache::instance().addImage(name);
    };
    EXPECT_EQ(room()->newFlower->getTexture(), texture(common::numbered("flower_%d.png", box)));
    EXPECT_EQ(room()->flowerPlant->getTexture(),
              texture(common::numbered("bg_flower_plant_%d.png", box)));
  }
}

// Let go short of the pot, the dry flower goes back to its place, due again; the jug stays where
// it was let go and is picked again there.
TEST_F(RoomTest, DryFlowerGoesBackAndTheJugStaysWhereLetGo) {
  open();
  room()->flowerPlantMark = Room::kDue;  // the broom's end makes it ready
  room()->flowerPlant->setOpacity(Room::kDue);
  openPot();
  const Vec2 flowerAt = room()->dryFlower->getPosition();
  d.touchBegan(flowerAt);
  EXPECT_EQ(room()->dryFlowerMark, Room::kCarried);
  d.touchMoved({700, 600});
  d.touchEnded({700, 600});
  EXPECT_EQ(room()->dryFlowerMark, Room::kDue);
  EXPECT_EQ(room()->dryFlower->getPosition(), flowerAt);
  EXPECT_EQ(room()->dryFlower->getScale(), 1.0f);
  throwDryFlower();
  plant(2);
  d.touchBegan(Room::kJugAt);
  d.touchMoved({700, 600});
  d.touchEnded({700, 600});
  EXPECT_EQ(room()->jugMark, Room::kReady);
  EXPECT_EQ(room()->waterJug->getPosition(), Vec2(700, 600));
  d.touchBegan({700, 600});
  d.touchMoved({507.49f, 368.40f});
  EXPECT_EQ(room()->jugMark, Room::kUsed);
  d.touchEnded({507.49f, 368.40f});
}

// One pending whoosh: a stage's end asks three times (1.2 s, 0.7 s, 1.5 s) and sounds once, at
// 1.5 s, besides the arriving tool's own whoosh at 1 s.
TEST_F(RoomTest, StageEndGivesOneToolsComesWhoosh) {
  open();
  openDoor();
  d.touchBegan(Room::kTray);
  rubCounting({404, 370}, [&] { return percent() >= 97.0f; });
  d.clearEvents();
  rubCounting({404, 370}, [&] { return mark(room()->termiteRemover) == 253; });
  d.touchEnded({404, 370});
  d.seconds(1.2f);
  EXPECT_EQ(countSound("whoosh.mp3"), 1u);  // the spray's arrival
  d.seconds(0.5f);
  EXPECT_EQ(countSound("whoosh.mp3"), 2u);
  d.seconds(1.0f);
  EXPECT_EQ(countSound("whoosh.mp3"), 2u);
}

}  // namespace
