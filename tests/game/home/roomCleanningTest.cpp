// The living room played through the engine's test driver.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/globals.h"
#include "common/Effects.h"
#include "engine/engine.h"
#include "engine/testing.h"
#include "game/common/ActivityPlay.h"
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
  CeilingMoves playCeiling() {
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
    n.stir = rubCounting({530, 300}, [&] { return mark(room()->mixingTool) == 253; });
    d.touchEnded({530, 300});
    d.seconds(3.3f);
    d.touchBegan(Room::kTrowelAt);  // loading: the tip 50 left of the finger
    d.touchMoved({936.99f, 103.20f});
    d.touchEnded({936.99f, 103.20f});
    d.seconds(2.2f);
    d.touchBegan({939.27f, 142.80f});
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
    }
    d.seconds(5.0f);  // the broom is in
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
  void plantAndWater(int box) {
    d.touchBegan(Room::kSeedBoxAt[box - 1]);
    d.touchMoved({507.49f, 368.40f});
    d.touchEnded({507.49f, 368.40f});
    d.seconds(4.6f);
    d.touchBegan(Room::kJugAt);
    d.touchMoved({507.49f, 368.40f});
    d.touchEnded({507.49f, 368.40f});
  }

  // The looping sounds started and not stopped (music aside), from the event stream.
  std::set<int> liveLoops() const {
    std::set<int> live;
    for (const engine::TraceEvent& e : d.events("sound")) {
      std::istringstream words(e.text);
      std::string verb;
      int id = 0;
      words >> verb >> id;
      const bool music = e.text.find("BGM_") != std::string::npos;
      if (verb == "play" && !music && e.text.find("loop=1") != std::string::npos) live.insert(id);
      if (verb == "stop") live.erase(id);
      if (verb == "stop-all") live.clear();
    }
    return live;
  }
};

TEST_F(RoomTest, PlaythroughFromTheHomeLevelScreenToNext) {
  Which_Game = 2;
  openFrom<Level_ScreenHome>("NlS_LevelFrame_2.png");
  ASSERT_EQ(d.sceneClass(), "roomCleanning");
  EXPECT_EQ(Which_Level_Home, 2);
  const size_t missingBefore = engine::AssetCatalogue::instance().missing().size();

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
  EXPECT_EQ(room()->topBar().next()->getPosition(), Room::kNextAt);
  EXPECT_EQ(engine::AssetCatalogue::instance().missing().size(), missingBefore);

  d.clearEvents();
  d.tap(Room::kNextAt);
  EXPECT_EQ(Which_Level_Home, 3);
  EXPECT_EQ(d.count("sound", "stop-all"), 1u);
  EXPECT_EQ(countSound("button_sound.mp3"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome"), 1u);
  EXPECT_EQ(d.count("scene", "replace Loading_ADHome transition="), 0u);  // a cut
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Loading_ADHome"; }, 2.0f));
  // Home 3 has no scene yet: the loading screen goes back to the level screen.
  ASSERT_TRUE(d.runUntil([&] { return d.sceneClass() == "Level_ScreenHome"; }, 9.0f));
}

}  // namespace
