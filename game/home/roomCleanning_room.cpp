// The living room itself: photo frames, pillows and books put in their places, ten pieces of
// garbage thrown into the dustbin, and the floor dust swept with the broom.
#include <algorithm>

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "home/roomCleanning.h"
#include "home/HomeKit.h"

using namespace home;
using common::DragGroup;

// Entry k belongs to photo_frame_(k+1).png and gives both the sprite's first position and its home
// in the drag group. The same k picks its place in kFrameTargetAt, so the two tables must be
// reordered together.
const Vec2 roomCleanning::kFrameAt[4] = {
    {626.48f, 316.80f}, {810.37f, 298.80f}, {670.65f, 80.40f}, {803.16f, 85.20f}};
const Vec2 roomCleanning::kFrameTargetAt[4] = {
    {715.72f, 469.20f}, {813.07f, 472.80f}, {832.00f, 548.40f}, {716.62f, 540.00f}};
const Vec2 roomCleanning::kBookAt[4] = {
    {585.92f, 181.20f}, {942.87f, 54.00f}, {430.87f, 50.40f}, {212.73f, 169.20f}};
const Vec2 roomCleanning::kBookTargetAt[4] = {
    {460.62f, 504.00f}, {453.41f, 504.00f}, {504.79f, 384.00f}, {511.10f, 384.00f}};
const Vec2 roomCleanning::kPillowAt[2] = {{456.11f, 252.00f}, {1008.68f, 180.00f}};
const Vec2 roomCleanning::kPillowTargetAt[2] = {{615.66f, 319.20f}, {878.87f, 283.20f}};
// These are also the homes registered in garbageGroup_, and releaseGarbage reads the table again
// by the group's index, so the order of adding must match the order here.
const Vec2 roomCleanning::kGarbageAt[kGarbage] = {
    {206.42f, 220.80f}, {721.13f, 32.40f}, {364.17f, 258.00f}, {372.28f, 129.60f},
    {160.45f, 129.60f}, {72.11f, 75.60f},  {226.25f, 60.00f},  {83.83f, 210.00f},
    {60.39f, 153.60f},  {529.13f, 43.20f}};

namespace {

// What differs between the three groups, indexed by the group: a let-go object's pulse, whether
// it jumps on until its arranged picture takes over (a pillow), where that picture sparkles (each
// pillow at its own place), and, for the groups opened by the one before, the hint then shown and
// whether the objects hop as they open.
struct DecorationLook {
  float cue;
  bool jumpsUntilArranged;
  Vec2 sparkle[2];
  int openingHint = 0;
  bool hopsWhenOpened = false;
};
// Rows stand in the order frames, pillows, books, as in decoration(), because one group number
// indexes both. The frames have no opening hint, since no earlier group opens them.
const DecorationLook kLooks[] = {
    {0.88f, false, {{768.90f, 505.20f}, {768.90f, 505.20f}}},
    {0.9f, true, {{627.38f, 324.00f}, {853.63f, 294.00f}}, roomCleanning::HintPillows, true},
    {0.88f, false, {{481.35f, 446.40f}, {481.35f, 446.40f}}, roomCleanning::HintBooks},
};

constexpr Vec2 kBinAt{924.85f, 105.60f};
constexpr Vec2 kLidAt{978.93f, 178.80f};
constexpr Vec2 kBinOut{1200, 105.60f};
constexpr Vec2 kLidOut{1200, 178.80f};
constexpr Vec2 kMouth{920.34f, 211.20f};
constexpr float kCueSeconds = 0.3f;

engine::Sprite* addAt(engine::Node* parent, const std::string& image, Vec2 at) {
  engine::Sprite* s = addSprite(parent, image, {384, 512});
  if (s) s->setPosition(at);
  return s;
}

void cue(engine::Node* n, float to) { common::pulseForever(n, to, 1.0f, kCueSeconds); }

// The dustbin's three parts slide in (or out) together, each with its whoosh.
void slideBin(std::initializer_list<std::pair<engine::Sprite*, Vec2>> parts) {
  // The parts are separate sprites, so their actions run side by side. moveTo takes an absolute
  // point, which lets one helper serve both directions.
  for (auto [part, to] : parts)
    part->runAction(sequence(call([] { playOnce("whoosh.mp3"); }),
                             spawn(easeBackOut(moveTo(1.2f, to)), scaleTo(0.3f, 1.0f))));
}

}  // namespace

// ---- building ----

void roomCleanning::buildDecoration() {
  // The sprites join their group in loop order, so the group's index i equals the array index k.
  // The drag code relies on this to find the target of object i.
  for (size_t k = 0; k < 4; ++k) {
    const int n = int(k) + 1;
    photoFrames[k] = addAt(this, common::numbered("photo_frame_%d.png", n), kFrameAt[k]);
    frameTargets[k] =
        addAt(this, common::numbered("thume_photo_frame_%d.png", n), kFrameTargetAt[k]);
    books[k] = addAt(this, common::numbered("Room_Cleaning_book_%d.png", n), kBookAt[k]);
    bookTargets[k] = addAt(this, common::numbered("thume_book_%d.png", n), kBookTargetAt[k]);
    // A target is hidden by its opacity but already stands in its final place, because
    // placeDecoration reads that position as the end of the jump.
    frameTargets[k]->setOpacity(0);
    bookTargets[k]->setOpacity(0);
    frameGroup_.add(photoFrames[k], kFrameAt[k]);
    bookGroup_.add(books[k], kBookAt[k]);
  }
}

void roomCleanning::buildPillows() {
  for (size_t k = 0; k < 2; ++k) {
    const int n = int(k) + 1;
    pillows[k] = addAt(this, common::numbered("pillow_%d.png", n), kPillowAt[k]);
    pillowTargets[k] = addAt(this, common::numbered("thume_pillow_%d.png", n), kPillowTargetAt[k]);
    pillowTargets[k]->setOpacity(0);
    pillowGroup_.add(pillows[k], kPillowAt[k]);
  }
}

void roomCleanning::buildFloor() {
  floorDust = addSprite(this, "dust.png", {721.13f, 278.40f});
  broom = addSprite(this, "Broom_tool.png", {1200, 114.0f});
  dustbin = addSprite(this, "Dustbin.png", kBinOut);
  for (size_t k = 0; k < kGarbage; ++k) {
    garbage[k] = addAt(this, common::numbered("Garbage_%d.png", int(k) + 1), kGarbageAt[k]);
    garbageGroup_.add(garbage[k], kGarbageAt[k]);
  }
  // The front of the bin is a sprite of its own at z 5 and shares the back's position, so a thrown
  // piece can sink between the two.
  dustbinFront = addSprite(this, "Dustbin_up.png", kBinOut, 5);
  // The anchor lies near a corner, so setRotation swings the lid about that point like a hinge,
  // and kLidAt and kLidOut say where the hinge goes.
  dustbinLid = addSprite(this, "Dustbin_top.png", kLidOut, 0, {0.9f, 0.8f});
}

// ---- the decoration: one drag-to-own-place mechanism for the three groups ----

roomCleanning::Decoration roomCleanning::decoration(int g) {
  // The table is rebuilt at each call but points at the scene's own members, so writing through
  // index, ready or placed changes the scene. The pillows have no placed counter, hence the
  // nullptr that placeDecoration tests for.
  const Decoration groups[] = {
      {&frameGroup_, photoFrames, frameTargets, &framesReady, &frameIndex, &framesPlaced},
      {&pillowGroup_, pillows, pillowTargets, &pillowsReady, &pillowIndex, nullptr},
      {&bookGroup_, books, bookTargets, &booksReady, &bookIndex, &booksPlaced},
  };
  return groups[g];
}

void roomCleanning::pickDecoration(int g, Vec2 p) {
  Decoration d = decoration(g);
  // One object is carried at a time; a second pick would overwrite the index and leave two targets
  // half shown.
  if (d.group->anyIn(DragGroup::Held)) return;
  const int i = d.group->pickFirstAt(p);
  if (i < 0) return;
  d.objects[size_t(i)]->stopAllActions();
  hint_.hide();
  playOnce("button_press.mp3");
  // The target shows faintly (150 of 255) while its object is held. Letting go sets it back to 0
  // and placing raises it to 255. The stored index counts from 1, so object 2 of the group is
  // written as 3.
  d.targets[size_t(i)]->setOpacity(150);
  *d.index = i + 1;
}

void roomCleanning::carryDecoration(int g, Vec2 p) {
  Decoration d = decoration(g);
  // An object is tested against the target of its own index, so a frame dropped on another frame's
  // place isn't accepted. The lambdas capture locals by reference and must run before this call
  // returns.
  d.group->followToOwnTarget(
      p, [&](size_t i) { return d.targets[i]; }, [&](size_t i) { placeDecoration(g, i); });
}

void roomCleanning::placeDecoration(int g, size_t i) {
  Decoration d = decoration(g);
  engine::Sprite* object = d.objects[i];
  object->setRotation(1.0f);
  // The stop has to come before the jump is started, or it would cancel the jump as well.
  if (!kLooks[g].jumpsUntilArranged) object->stopAllActions();
  if (d.placed) ++*d.placed;
  object->runAction(jumpTo(0.5f, d.targets[i]->getPosition(), 50.0f, 1));
  // The delay equals the length of the jump, so the pictures are swapped just as the object lands.
  at(0.5f, [this, g, i] { decorationPlaced(g, i); });
  // The last object passes this test only if the group has marked it Placed before calling back.
  // At 0.8 s the next group follows 0.3 s after the final swap.
  if (d.group->allIn(DragGroup::Placed)) at(0.8f, [this, g] { decorationGroupDone(g); });
}

// Half a second after its placing the arranged picture takes over from the loose object.
void roomCleanning::decorationPlaced(int g, size_t i) {
  Decoration d = decoration(g);
  if (kLooks[g].jumpsUntilArranged) d.objects[i]->stopAllActions();
  d.targets[i]->setOpacity(255);
  d.objects[i]->setOpacity(0);
  // The table holds two points, so the index is capped at 1: frame 3 reads sparkle[1], while
  // pillows 0 and 1 read their own.
  const Vec2 sparkle = kLooks[g].sparkle[std::min<size_t>(i, 1)];
  completeParticlePos(sparkle.x, sparkle.y);
}

void roomCleanning::releaseDecoration(int g) {
  Decoration d = decoration(g);
  d.group->releaseHeld([&](size_t i) {
    d.targets[i]->setOpacity(0);
    // The object snaps home without an animation. Its pulse is started again because the pick
    // stopped it; a pillow's hop isn't restarted here.
    d.objects[i]->setPosition((*d.group)[i].home);
    cue(d.objects[i], kLooks[g].cue);
  });
}

// A group done opens the next one (the books open the garbage).
void roomCleanning::decorationGroupDone(int g) {
  // The step to g + 1 needs the books to be the last group, as there is no row after them.
  if (g == Books) return startGarbage();
  const Decoration next = decoration(g + 1);
  const DecorationLook& look = kLooks[g + 1];
  handPointer(look.openingHint);
  *next.ready = GroupOpen;
  // The call runs after this method has returned, so next and hops are captured by value.
  at(0.8f, [next, hops = look.hopsWhenOpened] {
    for (engine::Sprite* object : next.objects) {
      cue(object, 0.88f);
      // The jump ends at the point where it began, so repeating it doesn't make the object drift.
      if (hops) object->runAction(repeatForever(jumpTo(0.3f, object->getPosition(), 50.0f, 1)));
    }
  });
}

// ---- the garbage ----

void roomCleanning::startGarbage() {
  handPointer(HintGarbage);
  garbageReady = GroupOpen;
  for (auto* piece : garbage) cue(piece, 0.9f);
  slideBin({{dustbin, kBinAt}, {dustbinFront, kBinAt}, {dustbinLid, kLidAt}});
}

void roomCleanning::pickGarbage(Vec2 p) {
  if (garbageGroup_.anyIn(DragGroup::Held)) return;
  const int i = garbageGroup_.pickFirstAt(p);
  if (i < 0) return;
  dustbinLid->setRotation(70.0f);
  hint_.hide();
  // carryGarbage tests a piece against dropHit, so it is moved to the bin at the pick, before the
  // first move is handled.
  dropHit->setPosition(921.24f, 156.00f);
  playOnce("button_press.mp3");
  garbage[size_t(i)]->stopAllActions();
}

void roomCleanning::carryGarbage(Vec2 p) {
  // Unlike the decoration, the pieces share a single target, so it doesn't matter which one is
  // thrown first.
  garbageGroup_.follow(p, dropHit, [this](size_t i) { throwGarbageIn(i); });
}

void roomCleanning::throwGarbageIn(size_t i) {
  engine::Sprite* piece = garbage[i];
  piece->setRotation(1.0f);
  piece->stopAllActions();
  // The piece counts from the moment it is dropped, not when it lands, so the check for the last
  // one below already includes it.
  ++garbagePlaced;
  at(0.5f, [] { playOnce("item_dust.mp3"); });
  at(1.0f, [this] {
    playOnce("p7s_paper2.mp3");
    // The rattle starts at 1.5 s (1.0 + 0.5) and lasts 0.3 s. It is over at 1.8 s, before
    // closeDustbin moves the same parts at 2.0 s.
    for (auto [part, home] : {std::pair{dustbinLid, kLidAt}, std::pair{dustbinFront, kBinAt},
                              std::pair{dustbin, kBinAt}})
      part->runAction(delayed(0.5f, jumpTo(0.3f, home, 30.0f, 3)));
  });
  piece->setPosition(kMouth);
  // The fall starts after 0.3 s and takes 0.7 s, so it ends at 1.0 s, the moment the lid is turned
  // back to 0.
  piece->runAction(delayed(0.3f, jumpTo(0.7f, {920.34f, 148.80f}, 100.0f, 1)));
  piece->runAction(delayed(0.6f, rotateTo(0.2f, 720.0f), scaleTo(0.4f, 0.0f)));
  at(1.0f, [this] {
    dustbinLid->setRotation(0.0f);
    playOnce("clothes2.mp3");
    completeParticlePos(924.85f, 150.00f);
  });
  if (garbagePlaced == kGarbage) at(2.0f, [this] { closeDustbin(); });
}

void roomCleanning::releaseGarbage(Vec2) {
  garbageGroup_.releaseHeld([this](size_t i) {
    dustbinLid->setRotation(0.0f);
    garbage[i]->setPosition(kGarbageAt[i]);
    cue(garbage[i], 0.9f);
  });
}

// The dustbin leaves; the broom and the bar come in.
void roomCleanning::closeDustbin() {
  slideBin({{dustbin, kBinOut}, {dustbinFront, kBinOut}, {dustbinLid, kLidOut}});
  at(1.0f, [this] { sparkleStep(); });
  // The broom starts at 1.5 s and slides for 1.2 s, which is why its hint waits until 2.7 s.
  at(1.5f, [this] {
    playOnce("whoosh.mp3");
    broom->runAction(spawn(easeBackOut(moveTo(1.2f, kBroomAt)), scaleTo(0.3f, 1.0f)));
    barPanel_.empty();
    barIn(0.0f, false);
  });
  at(2.7f, [this] { handPointer(HintBroom); });
}

// ---- the broom ----

// A new loop for every pick (the one a release only paused is stopped first), paused at a release.
void roomCleanning::bindBroom() {
  bindMarked(broom_, broom, broomMark,
             {.waits = kReady, .home = kBroomAt, .pickSound = kButtonSound,
              .pickOrder = common::PickOrder::ExtrasClickLoop},
             [this] { rubSound_.start("towel_face_clean.mp3", true); },
             [this] {
               hint_.hide();
               rubSound_.pause();
               handPointer(HintBroom);
             });
  // tipHit travels 80 below the broom, so contact can be taken there instead of at the broom's own
  // position.
  broom_.carriesBeside(tipHit, {0, -80});
}

void roomCleanning::sweepFloor(Vec2) {
  if (!rubMet(floorRub_)) return;
  // The stage ends at 98, so the child needn't rub out the very last bit; broomDone then fills the
  // bar to 100.
  if (stageBar()->getPercentage() >= 98.0f) broomDone();
}

void roomCleanning::broomDone() {
  parkHint({233.46f, 408.00f});
  stageBar()->setPercentage(100.0f);
  floorDust->setOpacity(0);
  // The broom may be anywhere on the floor at this moment, so it is set at its home first and
  // slides out from there.
  broom->setPosition(kBroomAt);
  endStage({.writes = {{&broomMark, kUsed}},
            .marks = {{{broom}, kUsed}},
            .loop = &rubSound_,
            .out = {{{broom}, moveTo(0.8f, {1200, 114.0f}), 0.5f}},
            .own =
                [this] {
                  barOut();
                  requestToolsComes(1.2f);
                  rubSound_.stop();
                  sparkleStep();
                  // The plant becomes due a second after the broom stage closes, together with the
                  // hint that points to it.
                  at(1.0f, [this] {
                    handPointer(HintTapHere);
                    setMark(flowerPlant, flowerPlantMark, kDue);
                  });
                }});
}

