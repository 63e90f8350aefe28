// The locker room played through the engine's test driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/SceneFrame.h"
#include "game/common/ActivityPlay.h"
#include "game/common/StageEnds.h"
#include "school/Locker_View.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_ScreenSchool.h"
#include "shell/Loading_ADHome.h"

namespace {

using engine::Node;
using engine::Vec2;
using playtest::ActivityPlay;
using Locker = Locker_View;

std::string named(const char* format, int n) {
  char name[64];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

// The locker room played stage by stage: each taps or drags the nodes where they stand on screen.
// Tests play up to the stage they look at.
struct LockerTest : ActivityPlay<Locker> {
  Node* garbage(int k) const { return image(named("Food_Garbage_obj_%dk.png", k)); }
  Node* patch(int k) const { return image(named("Vacuem_dust_%dk.png", k)); }
  Node* carriedBook(int i) const {
    return image(named("blue_book%dk.png", Locker::kBookNumber[i]));
  }
  Node* floorBook(int i) const {
    return image(named("blue_book_floor%dk.png", Locker::kBookNumber[i]));
  }
  Node* nextButton() const { return view()->topBar().next(); }

  // ---- books, garbage, floor ----
  // Drags each item from its place onto its target; the last closes the group at `closed`, and
  // the stage after it begins at `next`.
  void dragEach(std::span<const Vec2> from, std::span<const Vec2> to, int closed, int next) {
    for (size_t i = 0; i < from.size(); ++i) dragTo(from[i], to[i]);
    ASSERT_EQ(step(), closed);
    waitForStep(next);
  }
  void shelveBooks() {
    dragEach(Locker::kBookFloorAt, Locker::kBookShadowAt, Locker::BooksShelved,
             Locker::GarbageWaits);
  }
  void binGarbage() {
    for (int k = 1; k <= Locker::kGarbage; ++k)
      dragTo(centre(garbage(k)), Locker::kDustbinHome + Vec2(0, 100));
    ASSERT_EQ(step(), Locker::GarbageBinned);
    waitForStep(Locker::VacuumWaits);
  }
  // n moves of the held vacuum with its nozzle over a point.
  void vacuumAt(Vec2 nozzle, int n) { rubAt(nozzle - Locker::kNozzleOffset, n); }
  void vacuumFloor() {
    d.touchBegan(centre("Vacuem_yousk.png"));
    ASSERT_EQ(step(), Locker::VacuumHeld);
    vacuumAt(Locker::kVacuumPatchAt[0], 123);
    vacuumAt(Locker::kVacuumPatchAt[1], 122);
    ASSERT_EQ(step(), Locker::BottleWaits);
    d.touchEnded({600, 600});
    d.seconds(3.1f);  // the bucket and the bottle come in
  }
  void pourAndDip() {
    dragTo(centre("Liquid_bottelk.png"), Locker::kBucketHitAt);
    ASSERT_EQ(step(), Locker::MopWaits);
    d.seconds(6.6f);  // the mop comes in after the pour
    dragTo(centre("Mop_yous00k.png"), Locker::kBucketHitAt);
    ASSERT_EQ(step(), Locker::WetMopWaits);
    d.seconds(1.1f);
  }
  void mopFloor() {
    d.touchBegan(centre("Mop_yous00k.png"));
    ASSERT_EQ(step(), Locker::WetMopHeld);
    rubAt(Locker::kFloorDustAt - Locker::kMopHeadOffset, 245);
    ASSERT_EQ(step(), Locker::FloorDone);
    d.touchEnded({600, 600});
    waitForStep(Locker::TornPageWaits);
  }
  // ---- torn book ----
  void glueOutlines() {
    d.tap(Locker::kTornPageAt);
    ASSERT_EQ(step(), Locker::Glue1Waits);
    d.seconds(2.1f);  // the glue slides in
    const int after[] = {Locker::Glue2Waits, Locker::Glue3Waits, Locker::Glue4Waits,
                         Locker::PiecesWait};
    for (int k = 0; k < Locker::kOutlines; ++k) {
      dragTo(centre("Glue_bottlek.png"), Locker::kOutlineAt[k]);
      ASSERT_EQ(step(), Locker::Outline1Glued + 3 * k);
      waitForStep(after[k]);
    }
  }
  void placePieces() {
    dragEach(Locker::kPieceHome, Locker::kOutlineAt, Locker::JigsawDone, Locker::LockerWaits);
  }
  // ---- locker, memory game ----
  void openLocker() {
    d.tap(Locker::kLockerHitAt);
    ASSERT_EQ(step(), Locker::LockerOpening);
    waitForStep(Locker::DoorWaits);
    d.tap(Locker::kDoorHitAt);
    ASSERT_EQ(step(), Locker::CardsComing);
    waitForStep(Locker::MemoryGame);
  }
  void tapCard(int k) { d.tap(Locker::kCardAt[k]); }
  void findPair(int picture) {
    tapCard(picture);
    tapCard(picture + Locker::kPairs);
    d.seconds(1.05f);  // Compare
  }
  void playMemoryGame() {
    for (int picture = 1; picture <= Locker::kPairs; ++picture) findPair(picture);
    ASSERT_EQ(step(), Locker::SprayWaits);
  }
  // ---- washing ----
  void spray() {
    d.seconds(3.1f);  // the spray comes in
    d.touchBegan(centre("locker_room_spry_yousk.png"));
    ASSERT_EQ(step(), Locker::SprayHeld);
    rubAt(Locker::kDustOverlayAt - Locker::kSprayHitOffset, 100);
    ASSERT_EQ(step(), Locker::SpongeWaits);
    d.touchEnded({600, 600});
  }
  void scrub() {
    d.seconds(3.1f);  // the sponge comes in
    d.touchBegan(centre("locker_room_spong_yousk.png"));
    ASSERT_EQ(step(), Locker::SpongeHeld);
    rubAt(Locker::kDustOverlayAt, 245);
    ASSERT_EQ(step(), Locker::ToysWait);
    d.touchEnded({600, 600});
    d.seconds(3.1f);  // the toy panel comes in
  }
  // ---- toys ----
  // Toy k from the panel into a slot: down on the thumb, a move on the way, a move onto the slot.
  void putToy(int k, int slot) { putToyAt(k, Locker::kSlotAt[slot - 1]); }
  void putToyAt(int k, Vec2 at) {
    d.touchBegan(centre(view()->toyThumb(k)));
    d.touchMoved({250, 300});
    d.touchMoved(at);
    d.touchEnded(at);
    d.seconds(0.6f);  // the panel closes the gap
  }
  static Vec2 between(int slotA, int slotB) {
    return (Locker::kSlotAt[slotA - 1] + Locker::kSlotAt[slotB - 1]) * 0.5f;
  }
  bool taken(int slot) const { return near(view()->slotMarker(slot)->getPosition(), {2000, 2000}); }
  void putAwayToys() {
    for (int k = 1; k <= Locker::kToys; ++k) {
      putToy(k, k);
      ASSERT_EQ(view()->toyState(k), 2) << k;
    }
    // The stage ends in the next move after the last toy: a short drag.
    d.touchBegan({600, 700});
    d.touchMoved({610, 700});
    d.touchEnded({610, 700});
    ASSERT_EQ(step(), Locker::ToysPlaced);
    waitForStep(Locker::FreshenerWaits);
  }
  // ---- freshener, flower, stickers ----
  void freshenAndTapFlower() {
    dragTo(centre("air_freshener_yous00k.png"), Locker::kDoorHitAt);
    ASSERT_EQ(step(), Locker::FreshenerSprayed);
    waitForStep(Locker::FlowerWaits);
    d.tap(Locker::kFlowerAt);
    ASSERT_EQ(step(), Locker::Stickers);
    d.seconds(6.1f);  // the locker closes and the sticker row comes up
  }
  Vec2 stickerSpot(int i) const { return {500.0f + 70.0f * float(i), 400.0f}; }
  // Places the stickers in turn from the panel's left end.
  void placeStickers(int count) {
    for (int i = 0; i < count; ++i) {
      dragTo(centre(view()->stickerThumb(i + 1)), stickerSpot(i));
      d.seconds(0.6f);
    }
  }
  void playToMemoryGame() {
    open();
    shelveBooks();
    binGarbage();
    vacuumFloor();
    pourAndDip();
    mopFloor();
    glueOutlines();
    placePieces();
    openLocker();
  }
  void playToToys() {
    playToMemoryGame();
    playMemoryGame();
    spray();
    scrub();
  }
  void playToStickers() {
    playToToys();
    putAwayToys();
    freshenAndTapFlower();
  }
};

// Each stage's end as its sparkles, praise and tools' sounds give it, from the touch that finished
// it.
const std::span<const char* const> kPraise = common::frames::kSchoolPraise.clips;
const playtest::StageEnd kStageEnds[] = {
    {"books: book 1", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"books: book 2", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"books: book 3", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"books: the page", "sound", "\"p12_paper_popk.mp3\"", 0.5},
    {"books", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"books: praise", "sound", "play", 1.25, kPraise},
    {"garbage: the throw", "sound", "\"throwk.mp3\"", 0.5},
    {"garbage: the bin", "sound", "\"metaldropk.mp3\"", 1.0},
    {"garbage: the bin's sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"garbage: praise", "sound", "play", 1.25, kPraise},
    {"garbage: the bin goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"garbage: the vacuum comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"vacuum: the first patch", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"vacuum: the first patch's praise", "sound", "play", 0.01, kPraise},
    {"vacuum", "sound", "\"vacuum_clean_back_to_placek.mp3\"", 0.0},
    {"vacuum: its sparkle", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"vacuum: praise", "sound", "play", 1.25, kPraise},
    {"vacuum: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"vacuum: the bottle comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"bottle: first drop", "sound", "\"dropk.mp3\"", 0.5},
    {"bottle: second drop", "sound", "\"dropk.mp3\"", 1.5},
    {"bottle: third drop", "sound", "\"dropk.mp3\"", 2.5},
    {"bottle: praise", "sound", "play", 3.75, kPraise},
    {"bottle: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 4.5},
    {"bottle: the mop comes", "sound", "\"tool_aayuk.mp3\"", 5.5},
    {"mop in the bucket", "sound", "\"splash_on_waterk.mp3\"", 1.0},
    {"floor", "sound", "\"Clapingk.mp3\"", 1.0},
    {"floor: praise", "sound", "play", 1.25, kPraise},
    {"floor: the mop goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"glue stroke 1", "sound", "\"Glue_Smallk.mp3\"", 0.5},
    {"glue stroke 1: praise", "sound", "play", 1.5, kPraise},
    {"glue stroke 2", "sound", "\"Glue_Smallk.mp3\"", 0.5},
    {"glue stroke 2: praise", "sound", "play", 1.5, kPraise},
    {"glue stroke 3", "sound", "\"Glue_Smallk.mp3\"", 0.5},
    {"glue stroke 3: praise", "sound", "play", 1.5, kPraise},
    {"glue stroke 4", "sound", "\"Glue_Smallk.mp3\"", 0.5},
    {"glue stroke 4: praise", "sound", "play", 1.5, kPraise},
    {"jigsaw: piece 1", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"jigsaw: piece 2", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"jigsaw: piece 3", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"jigsaw: piece 4", "sound", "\"particles_soundk.mp3\"", 0.0},
    {"jigsaw", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"jigsaw: praise", "sound", "play", 1.25, kPraise},
    {"pair 1: praise", "sound", "play", 1.01, kPraise},
    {"pair 2: praise", "sound", "play", 1.01, kPraise},
    {"pair 3: praise", "sound", "play", 1.01, kPraise},
    {"pair 4: praise", "sound", "play", 1.01, kPraise},
    {"pair 5: praise", "sound", "play", 1.01, kPraise},
    {"pair 6: praise", "sound", "play", 1.01, kPraise},
    {"pair 7: praise", "sound", "play", 1.01, kPraise},
    {"pair 8: praise", "sound", "play", 1.01, kPraise},
    {"pair 9: praise", "sound", "play", 1.01, kPraise},
    {"pair 10: praise", "sound", "play", 1.01, kPraise},
    {"pair 11: praise", "sound", "play", 1.01, kPraise},
    {"pair 12: praise", "sound", "play", 1.01, kPraise},
    {"memory game", "sound", "\"Clapingk.mp3\"", 1.0},
    {"memory game: the spray comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"spray: praise", "sound", "play", 1.25, kPraise},
    {"spray: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"spray: the sponge comes", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"sponge", "sound", "\"particles_soundk.mp3\"", 1.0},
    {"sponge: praise", "sound", "play", 1.25, kPraise},
    {"sponge: it goes", "sound", "\"Pachhu_gayuk.mp3\"", 2.0},
    {"sponge: the toys come", "sound", "\"tool_aayuk.mp3\"", 3.0},
    {"toys", "sound", "\"Clapingk.mp3\"", 0.0},
    {"toys: praise", "sound", "play", 0.25, kPraise},
    {"freshener", "sound", "\"cleaningSprayk.mp3\"", 0.0},
    {"flower", "sound", "\"wowk.mp3\"", 0.0},
    {"flower: the locker shuts", "sound", "\"door_closek.mp3\"", 3.0},
    {"stickers: the finish burst", "sound", "\"cheerk.mp3\"", 0.0},
    {"the finish burst: praise", "sound", "play", 0.25, kPraise},
};

TEST_F(LockerTest, PlaysFromTheSchoolScreenThroughAllStickersToTheNextTap) {
  Which_Game = 1;                             // as the world map leaves it
  openFrom<Level_ScreenSchool>("0004k.png");  // from here on every asset named is the room's
  ASSERT_EQ(d.sceneClass(), "Locker_View");
  EXPECT_EQ(Which_Level_School, 4);
  EXPECT_EQ(view()->getTag(), Locker::kTag);
  EXPECT_EQ(StoreiconadX, 0.0f);
  d.seconds(1.1f);
  EXPECT_TRUE(hintHand()->isVisible() || hintHand()->getNumberOfRunningActions() > 0);

  shelveBooks();
  binGarbage();
  vacuumFloor();
  pourAndDip();
  mopFloor();
  glueOutlines();
  placePieces();
  EXPECT_FALSE(image("book_page_Jigsaw_bgk.png")->isVisible());
  openLocker();
  playMemoryGame();
  spray();
  scrub();
  putAwayToys();
  freshenAndTapFlower();
  placeStickers(Locker::kStickers);
  ASSERT_EQ(step(), Locker::Finished);
  EXPECT_EQ(particles("View_Endk.plist").size(), 3u);  // the memory game, the toys, the finish
  d.seconds(2.1f);
  EXPECT_TRUE(near(nextButton()->getPosition(), {859.92f, 614.4f}));
  EXPECT_GE(countSound("cheerk.mp3"), 1u);
  for (const auto& e : d.events("asset")) ADD_FAILURE() << e.text;
  playtest::expectStageEnds(d, kStageEnds);
  playtest::expectEndPicture(d, {"Next_Button.png"},
                             {"locker_room_toy_thumb_1k.png", "floor_dust00k.png",
                              "HandIndicatork.png"});
}

// Done ends the scene with any number of stickers placed; its Next stops 20 lower.
TEST_F(LockerTest, DoneEndsTheStickerStage) {
  playToStickers();
  placeStickers(2);
  Node* unplaced = view()->stickerThumb(3);
  const float y = unplaced->getPositionY();
  d.tap(Locker::kDoneUp);
  ASSERT_EQ(step(), Locker::Finished);
  for (int n = 1; n <= Locker::kStickers; ++n)
    EXPECT_EQ(view()->stickerState(n), Locker::StickersClosed) << n;
  d.seconds(2.1f);
  EXPECT_TRUE(near(nextButton()->getPosition(), {859.92f, 594.4f}));
  EXPECT_FLOAT_EQ(unplaced->getPositionY(), y - 500.0f);
  EXPECT_TRUE(near(view()->stickerThumb(1)->getPosition(), stickerSpot(0)));  // placed ones stay
  d.tap(Locker::kDoneUp + Vec2(0, -500));  // gone with the panel; nothing more happens
  EXPECT_EQ(step(), Locker::Finished);
}

// The interstitial loading screen opens the room for School level 4 too.
TEST_F(LockerTest, LoadingScreenOpensTheRoomForLevelFour) {
  Which_Game = 1;
  Which_Level_School = 4;
  shelltest::run(Loading_ADHome::createScene());
  EXPECT_TRUE(d.runUntil([&] { return d.sceneClass() == "Locker_View"; }, 10.0f)) << d.sceneClass();
}

TEST_F(LockerTest, BuildsItsCardsAndThumbsSmallEnough) {
  open();
  d.seconds(2.0f);
  // Card backs hold the grid apart: under 160 x 208, so 128 x 167 at scale 0.8.
  const engine::Size card = image("__boxk.png")->getContentSize();
  EXPECT_LT(card.width, 160.0f);
  EXPECT_LT(card.height, 208.0f);
  EXPECT_LT(view()->toyThumb(1)->getContentSize().height, 150.0f);
  EXPECT_LT(view()->stickerThumb(1)->getContentSize().width, 100.0f);
}

// Each bar counts through StageBars::add in single precision and reaches the clamp at 100 exactly
// on the last rub its dirt allows; a double sum of the same shares stays below 100.
TEST_F(LockerTest, BarsFillOnTheLastRubTheDirtAllows) {
  double sum = 0.0;
  for (int i = 0; i < 245; ++i) sum += Locker::kRubShare;
  EXPECT_LT(sum, 100.0);

  open();
  shelveBooks();
  binGarbage();
  d.clearEvents();
  d.touchBegan(centre("Vacuem_yousk.png"));
  vacuumAt(Locker::kVacuumPatchAt[0], 123);  // 255 down to 9: wiped, sparkled, parked
  EXPECT_EQ(d.count("sound", "resume"), 0u);  // the vacuum plays from the pick
  EXPECT_TRUE(near(patch(1)->getPosition(), {2000, 2000}));
  vacuumAt(Locker::kVacuumPatchAt[0], 2);  // nothing left there
  vacuumAt(Locker::kVacuumPatchAt[1], 121);
  EXPECT_EQ(patch(2)->getOpacity(), 13);
  EXPECT_LT(bar(1), 100.0f);
  d.touchEnded({600, 600});  // a let-go keeps the work
  EXPECT_EQ(step(), Locker::VacuumWaits);
  d.seconds(0.6f);
  d.touchBegan(centre("Vacuem_yousk.png"));
  vacuumAt(Locker::kVacuumPatchAt[1], 1);  // counted rub 245
  EXPECT_EQ(step(), Locker::BottleWaits);
  EXPECT_EQ(bar(1), 99.0f);
  EXPECT_EQ(patch(2)->getOpacity(), 11);  // stays where it lies, unsparkled
  EXPECT_TRUE(near(patch(2)->getPosition(), {559.77f, 153.6f}));
  d.touchEnded({600, 600});
  d.seconds(3.1f);

  pourAndDip();
  d.touchBegan(centre("Mop_yous00k.png"));
  Node* dust = image("floor_dust00k.png");
  rubAt(Locker::kFloorDustAt - Locker::kMopHeadOffset, 244);
  EXPECT_EQ(dust->getOpacity(), 11);
  EXPECT_EQ(step(), Locker::WetMopHeld);
  rubAt(Locker::kFloorDustAt - Locker::kMopHeadOffset, 1);
  EXPECT_EQ(step(), Locker::FloorDone);
  EXPECT_EQ(bar(2), 99.0f);
  EXPECT_EQ(dust->getOpacity(), 0);
  d.touchEnded({600, 600});
  waitForStep(Locker::TornPageWaits);

  glueOutlines();
  placePieces();
  openLocker();
  playMemoryGame();
  d.seconds(3.1f);
  d.touchBegan(centre("locker_room_spry_yousk.png"));
  rubAt(Locker::kDustOverlayAt - Locker::kSprayHitOffset, 99);
  EXPECT_EQ(bar(3), 99.0f);
  EXPECT_EQ(step(), Locker::SprayHeld);
  rubAt(Locker::kDustOverlayAt - Locker::kSprayHitOffset, 1);
  EXPECT_EQ(step(), Locker::SpongeWaits);
  EXPECT_EQ(bar(3), 98.0f);
  d.touchEnded({600, 600});

  d.seconds(3.1f);
  Node* overlay = image("locker_room_spong_dustk.png");
  EXPECT_EQ(overlay->getOpacity(), 255);  // spraying only counts
  d.touchBegan(centre("locker_room_spong_yousk.png"));
  rubAt(Locker::kDustOverlayAt, 244);
  EXPECT_EQ(step(), Locker::SpongeHeld);
  rubAt(Locker::kDustOverlayAt, 1);
  EXPECT_EQ(step(), Locker::ToysWait);
  EXPECT_EQ(bar(4), 98.0f);
  EXPECT_EQ(overlay->getOpacity(), 10);
}

// The memory game: faces 13 to 24 share the texture of face k - 12, and only those pairs match.
TEST_F(LockerTest, MemoryCardsMatchByTheirSharedPicture) {
  open();
  for (int a = 1; a <= Locker::kCards; ++a)
    for (int b = a + 1; b <= Locker::kCards; ++b)
      EXPECT_EQ(view()->cardFace(a)->getTexture() == view()->cardFace(b)->getTexture(),
                b == a + Locker::kPairs)
          << a << " " << b;
}

TEST_F(LockerTest, MemoryGameTurnsTwoCardsAtATime) {
  playToMemoryGame();

  d.tap({256, 167});  // between four cards
  EXPECT_EQ(view()->firstPick(), 0);
  tapCard(1);
  EXPECT_EQ(view()->firstPick(), 1);
  d.seconds(0.25f);  // half way through the turn about the vertical axis; the spin-in angle stays
  EXPECT_NEAR(view()->cardBack(1)->getRotationY3D(), 180.0f, 20.0f);  // showing its back side
  EXPECT_EQ(view()->cardBack(1)->getRotation(), 360.0f);
  tapCard(1);  // the open card
  EXPECT_EQ(view()->secondPick(), 0);
  tapCard(2);
  EXPECT_EQ(view()->secondPick(), 2);
  tapCard(3);  // Compare is pending
  EXPECT_EQ(view()->firstPick(), 1);
  EXPECT_EQ(view()->secondPick(), 2);
  EXPECT_TRUE(view()->cardBack(3)->isVisible());
  EXPECT_EQ(countSound("game002wrongk.mp3"), 2u);

  d.seconds(1.02f);  // Compare: a mismatch turns both back
  EXPECT_EQ(view()->firstPick(), 0);
  EXPECT_EQ(view()->pairsFound(), 0);
  tapCard(1);  // its back shows again only 0.5 s after Compare
  EXPECT_EQ(view()->firstPick(), 0);
  d.seconds(0.5f);
  EXPECT_TRUE(view()->cardBack(1)->isVisible());
  EXPECT_FALSE(view()->cardFace(2)->isVisible());
  tapCard(1);
  EXPECT_EQ(view()->firstPick(), 1);
  tapCard(13);
  d.seconds(1.05f);
  EXPECT_EQ(view()->pairsFound(), 1);
  EXPECT_EQ(countSound("thats_right-05k.mp3"), 1u);
  EXPECT_TRUE(view()->cardFace(13)->isVisible());

  for (int picture = 2; picture < Locker::kPairs; ++picture) findPair(picture);
  EXPECT_EQ(step(), Locker::MemoryGame);
  findPair(Locker::kPairs);  // the twelfth pair opens the locker
  EXPECT_EQ(step(), Locker::SprayWaits);
  EXPECT_TRUE(image("locker_room_open_dork.png")->isVisible());
  EXPECT_TRUE(image("locker_room_spong_dustk.png")->isVisible());
  d.seconds(2.0f);
  EXPECT_EQ(view()->cardBack(5)->getScale(), 0.0f);
  tapCard(5);  // the shrunk cards turn no more
  EXPECT_EQ(view()->firstPick(), 0);
}

struct LockerToysTest : LockerTest {
  void SetUp() override { playToToys(); }
};

// Placing toy k moves up only the higher thumbs; thumbs 4 to 8 fade in once they reach the lowest
// row; a thumb that moves cannot be picked, one waiting unseen below the panel can.
TEST_F(LockerToysTest, PanelMovesUpTheHigherThumbsAndFadesInTheNext) {
  Node* toy4 = view()->toyThumb(4);
  EXPECT_EQ(toy4->getOpacity(), 0);
  d.touchBegan(centre(toy4));  // below the panel, unseen: picked all the same
  EXPECT_EQ(view()->toyState(4), 1);
  d.touchEnded(centre(toy4));
  EXPECT_EQ(view()->toyState(4), 0);
  d.tap(centre(toy4));  // flying home: not picked again
  EXPECT_EQ(view()->toyState(4), 0);
  d.seconds(0.6f);

  putToy(2, 5);
  EXPECT_TRUE(near(view()->toyThumb(1)->getPosition(), {48.68f, 450}));  // lower number: stays
  EXPECT_TRUE(near(view()->toyThumb(3)->getPosition(), {48.68f, 300}));
  EXPECT_TRUE(near(toy4->getPosition(), {48.68f, 150}));
  EXPECT_EQ(toy4->getOpacity(), 0);  // it fades in 0.5 s after the next move
  d.touchBegan({600, 700});
  d.touchMoved({610, 700});
  d.touchEnded({610, 700});
  d.seconds(0.3f);
  d.tap(centre(toy4));  // still fading in: not picked
  EXPECT_EQ(view()->toyState(4), 0);
  d.seconds(0.3f);
  EXPECT_EQ(toy4->getOpacity(), 255);

  // The placed image: the toy's own picture at scale 1, bottom centre on the slot.
  engine::Sprite* placed = view()->placedToy(5);
  EXPECT_TRUE(placed->isVisible());
  EXPECT_EQ(placed->getScale(), 1.0f);
  EXPECT_TRUE(near(placed->getPosition(), {442.59f, 465.6f}));
  EXPECT_EQ(view()->placedToy(5)->getTexture(), view()->toyThumb(2)->getTexture());

  // Over a taken slot and a free one the free one takes the toy; over two free ones the lower.
  putToyAt(1, between(5, 6));
  EXPECT_EQ(view()->toyState(1), 2);
  EXPECT_TRUE(taken(6));
  putToyAt(3, between(7, 8));
  EXPECT_EQ(view()->toyState(3), 2);
  EXPECT_TRUE(taken(7));
  EXPECT_FALSE(taken(8));
}

TEST_F(LockerToysTest, ToyEightShowsAfterHalfASecondAndTheNextMoveEndsTheStage) {
  for (int k = 1; k < Locker::kToys; ++k) putToy(k, k);
  Node* placed = view()->placedToy(8);
  d.touchBegan(centre(view()->toyThumb(8)));
  d.touchMoved({250, 300});
  d.touchMoved(Locker::kSlotAt[7]);
  d.seconds(0.3f);
  EXPECT_FALSE(placed->isVisible());
  EXPECT_FALSE(view()->toyThumb(8)->isVisible());
  d.seconds(0.3f);
  EXPECT_TRUE(placed->isVisible());
  EXPECT_EQ(step(), Locker::ToysWait);
  d.touchEnded(Locker::kSlotAt[7]);  // neither the let-go nor a tap ends the stage
  d.tap({600, 700});
  d.seconds(5.0f);
  EXPECT_EQ(step(), Locker::ToysWait);
  d.touchBegan({600, 700});
  d.touchMoved({610, 700});  // the first move does
  EXPECT_EQ(step(), Locker::ToysPlaced);
  d.touchEnded({610, 700});
  d.seconds(2.1f);
  EXPECT_EQ(step(), Locker::FreshenerWaits);
  EXPECT_TRUE(hintHand()->isVisible() || hintHand()->getNumberOfRunningActions() > 0);
}

// Two fingers hold two toys: each placed image shows its own toy, and a slot takes one toy only.
TEST_F(LockerToysTest, TwoHeldToysEachTakeTheirOwnSlotAndPicture) {
  d.touchBegan(centre(view()->toyThumb(1)), 0);
  d.touchBegan(centre(view()->toyThumb(2)), 1);
  EXPECT_EQ(view()->toyState(1), 1);
  EXPECT_EQ(view()->toyState(2), 1);
  d.touchMoved(Locker::kSlotAt[0], 1);  // toy 1 lands; toy 2 stays in the hand
  EXPECT_EQ(view()->toyState(1), 2);
  EXPECT_EQ(view()->toyState(2), 1);
  d.touchMoved(Locker::kSlotAt[0] + Vec2(0, 1), 1);  // the slot is taken at once
  EXPECT_EQ(view()->toyState(2), 1);
  d.touchMoved(Locker::kSlotAt[1], 1);
  EXPECT_EQ(view()->toyState(2), 2);
  d.touchEnded(Locker::kSlotAt[1], 1);
  d.touchEnded(Locker::kSlotAt[0], 0);
  d.seconds(0.2f);
  for (int slot = 1; slot <= 2; ++slot)
    EXPECT_EQ(view()->placedToy(slot)->getTexture(), view()->toyThumb(slot)->getTexture()) << slot;
}

// A book picked again while it flies home: the flight's hide and its floor twin's show are
// dropped, so the book stays in the hand and the floor keeps no copy.
TEST_F(LockerTest, BookPickedAgainDuringItsFlightHomeStaysInTheHand) {
  open();
  d.touchBegan(Locker::kBookFloorAt[0]);
  d.touchMoved({400, 400});
  d.touchEnded({400, 400});
  d.seconds(0.2f);
  d.touchBegan(Locker::kBookFloorAt[0]);
  d.seconds(0.5f);
  EXPECT_TRUE(carriedBook(0)->isVisible());
  EXPECT_FALSE(floorBook(0)->isVisible());
  d.touchMoved(Locker::kBookShadowAt[0]);
  d.touchEnded(Locker::kBookShadowAt[0]);
  d.seconds(1.0f);
  EXPECT_TRUE(carriedBook(0)->isVisible());
  EXPECT_FALSE(floorBook(0)->isVisible());
}

// The stickers: a thumb picked only at full opacity and standing still; a release away flies home;
// thumbs 7 and 8 come into view after the first and second placements.
TEST_F(LockerTest, StickerPanelClosesItsGapsAndRevealsTheLastTwo) {
  playToStickers();
  Node* seventh = view()->stickerThumb(7);
  Node* eighth = view()->stickerThumb(8);
  EXPECT_EQ(seventh->getOpacity(), 0);
  dragTo(centre(view()->stickerThumb(3)), {300, 200});  // away from the area: back home
  EXPECT_EQ(view()->stickerState(3), Locker::StickerWaits);
  d.tap(centre(view()->stickerThumb(3)));  // flying back: not picked
  EXPECT_EQ(view()->stickerState(3), Locker::StickerWaits);
  d.seconds(0.6f);

  dragTo(centre(view()->stickerThumb(3)), stickerSpot(0));
  EXPECT_EQ(view()->stickerState(3), Locker::StickerPlaced);
  d.seconds(0.6f);
  EXPECT_FLOAT_EQ(view()->stickerThumb(2)->getPositionX(), Locker::stickerUp(2).x);  // left: stays
  EXPECT_FLOAT_EQ(view()->stickerThumb(4)->getPositionX(), Locker::stickerUp(3).x);
  EXPECT_FLOAT_EQ(seventh->getPositionX(), 769.0f);
  EXPECT_EQ(seventh->getOpacity(), 255);
  EXPECT_EQ(eighth->getOpacity(), 0);
  dragTo(centre(view()->stickerThumb(1)), stickerSpot(1));
  d.seconds(0.6f);
  EXPECT_FLOAT_EQ(eighth->getPositionX(), 769.0f);
  EXPECT_EQ(eighth->getOpacity(), 255);
}

}  // namespace
