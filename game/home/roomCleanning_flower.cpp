// The living room's last task: the dry flower into the pop-up's dustbin, a seed box's seeds into
// the pot, the watering and the time-lapse watch while the chosen flower grows; then the finish.
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "home/roomCleanning.h"
#include "home/HomeKit.h"

using namespace home;

// Runs the flower pop-up as a chain in which each stage sets up the next through timed callbacks:
// throwing the dry flower brings in the seed panel, planting brings in the jug, and watering
// starts the growth that ends in the finish. The marks and seedState stop a stage from being
// started twice. The stages share one drop target, dropHit, which is moved to the bin when the
// flower is picked and to the pot when a seed box is picked. The jug then relies on the place the
// seed box pick left it. seedNumber carries the chosen box, 1 to 4, through to the plant shown in
// the room.
const Vec2 roomCleanning::kSeedBoxAt[4] = {
    {945.58f, 537.60f}, {943.77f, 398.40f}, {947.38f, 264.00f}, {945.58f, 136.80f}};

namespace {

constexpr Vec2 kDryFlowerAt{528.23f, 424.80f};
constexpr Vec2 kPotDrop{507.49f, 368.40f};
// pickSeedBox compares the panel's position with this exact value, so the panel must be built
// here; any other start would let its boxes answer too early.
constexpr Vec2 kSeedPanelParked{1200, 0};

engine::Layer* addPopUpLayer(engine::Node* parent, Vec2 at, float scale) {
  engine::Layer* layer = engine::Layer::create();
  layer->setPosition(at);
  layer->setScale(scale);
  parent->addChild(layer);
  return layer;
}

// A layer or tool comes in (or leaves) with its whoosh: a back-out move while it grows to full
// size.
engine::ActionPtr whooshTo(Vec2 to, float seconds, float wait = 0.0f) {
  return delayed(wait, call([] { playOnce("whoosh.mp3"); }),
                 spawn(easeBackOut(moveTo(seconds, to)), scaleTo(0.3f, 1.0f)));
}

}  // namespace

// ---- building ----

void roomCleanning::buildFlowerPopUp() {
  flowerLayer = addPopUpLayer(this, {0, 0}, 0.0f);
  addSprite(flowerLayer, "pw_popap.png", {512, 384});
  flowerPot = addSprite(flowerLayer, "flower_pot.png", {474.14f, 226.80f});
  // Order 5 keeps the flower behind potFront at 10, so it seems to rise out of the pot. It stays
  // at scale 0 until waterPot grows it.
  newFlower = addSprite(flowerLayer, "flower_1.png", {523.72f, 296.40f}, 5, {0.5f, 0.0f});
  newFlower->setScale(0.0f);
  potFront = addSprite(flowerLayer, "flower_pot_up.png", {512.90f, 230.40f}, 10);
  // The bin has its own layer so that it can slide in and out while the pot stays put.
  binLayer = addPopUpLayer(this, {1200, 0}, 1.0f);
  potBin = addSprite(binLayer, "Dustbin.png", {924.85f, 105.60f});
  dryFlower = addSprite(flowerLayer, "dry_flower.png", kDryFlowerAt);
  potBinFront = addSprite(binLayer, "Dustbin_up.png", {924.85f, 105.60f}, 5);
  potBinLid = addSprite(binLayer, "Dustbin_top.png", {978.93f, 178.80f}, 0, {0.9f, 0.8f});
  seedPanel = addPopUpLayer(this, kSeedPanelParked, 1.0f);
  addSprite(seedPanel, "pw_panel.png", {941.97f, 337.20f});
  for (size_t k = 0; k < 4; ++k) {
    seedThumbs[k] =
        addSprite(seedPanel, common::numbered("thume_seed_box_%d.png", int(k) + 1), kSeedBoxAt[k]);
    // The boxes are added in array order because the index that pickFirstAt returns is used
    // directly on seedThumbs.
    seedBoxes_.add(seedThumbs[k], kSeedBoxAt[k]);
  }
  // Box 3's seeds are only a starting picture; pickSeedBox swaps in those of the box taken before
  // this is ever shown.
  seedFall = addSprite(flowerLayer, "seed_box_3_seed.png", {533.63f, 433.20f});
  seedFall->setVisible(false);
  waterJug = addSprite(this, "water_jug.png", {1200, 127.20f});
}

// ---- opening and picks ----

void roomCleanning::openFlowerPot(Vec2 p) {
  if (!hits(flowerPlant, p)) return;
  playOnce(kPopUpOpen);
  hint_.hide();
  setMark(flowerPlant, flowerPlantMark, kTapped);
  zoomIn(flowerLayer, flowerPopUp, 0.7f);
  flowerLayer->setPosition(0, 0);
  binLayer->runAction(delayed(1.0f, easeBackOut(moveTo(0.7f, {0, 0}))));
  requestToolsComes(1.2f);
  // The bin arrives at 1.0 + 0.7 = 1.7 s, so the flower becomes due at 1.8 s, when there is
  // something to throw it into.
  at(1.8f, [this] {
    hint_.conceal();
    handPointer(HintDryFlower);
    setMark(dryFlower, dryFlowerMark, kDue);
  });
}

// The dry flower and the jug answer while the pot is open; the flower goes back to its place,
// the jug stays where it is let go.
void roomCleanning::bindDryFlowerAndJug() {
  bindMarked(dryFlower_, dryFlower, dryFlowerMark,
             {.waits = kDue, .home = kDryFlowerAt, .pickSound = "button.mp3"},
             [this] {
               potBinLid->setRotation(70.0f);
               dropHit->setPosition(921.24f, 175.20f);
               dryFlower->setScale(0.4f);
               // Each pick lifts the flower just above the pot's front, and each release lifts the
               // front above the flower again. The orders therefore climb: 11 for the flower, 12
               // for the front, then 13 on the next pick.
               flowerLayer->reorderChild(dryFlower, potFront->getLocalZOrder() + 1);
             },
             [this] {
               potBinLid->setRotation(0.0f);
               dryFlower->setScale(1.0f);
               flowerLayer->reorderChild(potFront, dryFlower->getLocalZOrder() + 1);
               handPointer(HintDryFlower);
             });
  dryFlower_.arrivesAt({dropHit}, [this](int) { throwDryFlower(); });
  bindMarked(jug_, waterJug, jugMark,
             {.waits = kReady, .back = common::ToolReturn::Stays, .pickSound = "button.mp3"}, {},
             [this] {
               hint_.hide();
               handPointer(HintJug);
               playOnce("button.mp3");
             });
  jug_.arrivesAt({dropHit}, [this](int) { waterPot(); });
  for (common::HeldTool* tool : {&dryFlower_, &jug_})
    tool->pickIf([this] { return flowerPopUp == PopUpOpen; });
}

void roomCleanning::pickSeedBox(Vec2 p) {
  // The boxes answer once their panel has set off into the pop-up: parked off screen their boxes
  // would still hold points of the pop-up's picture (box 4 lies over its dustbin).
  if (seedState != NoBoxHeld || seedPanel->getPosition() == kSeedPanelParked) return;
  const int k = seedBoxes_.pickFirstAt(p);
  if (k < 0) return;
  // Indexes count from 0 but the pictures and seedNumber from 1: k = 2 loads seed_box_3.png and
  // its seeds.
  const int d = k + 1;
  dropHit->setPosition(kPotDrop);
  seedThumbs[size_t(k)]->setTexture(common::numbered("seed_box_%d.png", d));
  seedFall->setTexture(common::numbered("seed_box_%d_seed.png", d));
  playOnce("button.mp3");
  seedState = BoxHeld;
  seedNumber = d;
  endThisTouch();
}

// ---- the dry flower ----

void roomCleanning::throwDryFlower() {
  setMark(dryFlower, dryFlowerMark, kThrown);
  dryFlower->setPosition(893.30f, 213.60f);
  // The flower and the bin sit on different layers, so local order cannot place the flower between
  // the bin's back and front; global order does. After a first pick the flower's local order is
  // 11, which gives the front 17.
  dryFlower->setGlobalZOrder(float(potBin->getLocalZOrder() + 5));
  potBinFront->setGlobalZOrder(float(dryFlower->getLocalZOrder() + 6));
  dryFlower->runAction(delayed(0.3f, jumpTo(0.7f, {918.54f, 114.00f}, 100.0f, 1)));
  // Runs beside the jump: the jump lands at 1.0 s, while the spin starts at 0.6 s and the shrink
  // ends at 1.2 s, so the flower vanishes inside the bin.
  dryFlower->runAction(delayed(0.6f, rotateTo(0.2f, 720.0f), scaleTo(0.4f, 0.0f)));
  at(0.5f, [] { playOnce("item_dust.mp3"); });
  at(1.0f, [this] {
    playOnce("p7s_paper2.mp3");
    // The hop lasts from 1.5 to 1.8 s, clear of the exit at 2.5 s, which moves the same layer.
    binLayer->runAction(delayed(0.5f, jumpTo(0.3f, {0, 0}, 30.0f, 3)));
    potBinLid->setRotation(0.0f);
    playOnce("clothes2.mp3");
    sparkleStep();
  });
  at(2.5f, [this] { binLayer->runAction(whooshTo({1200, 0}, 1.2f)); });
  // The bin is gone by 2.5 + 1.2 = 3.7 s, so the panel does not slide over it. Once it moves,
  // pickSeedBox starts to accept touches.
  at(3.9f, [this] { seedPanel->runAction(whooshTo({0, 0}, 1.2f)); });
  at(4.4f, [this] { handPointer(HintSeedBox); });
}

// ---- the seeds ----

void roomCleanning::carrySeedBox(Vec2 p) {
  seedBoxes_.followUntil(
      p, [this](size_t k) { return meets(seedThumbs[k], dropHit); },
      [this](size_t) { plantSeeds(); });
}

// Needs seedNumber set by pickSeedBox; a 0 would wrap round in the index below.
void roomCleanning::plantSeeds() {
  engine::Sprite* box = seedThumbs[size_t(seedNumber - 1)];
  hint_.hide();
  newFlower->setTexture(common::numbered("flower_%d.png", seedNumber));
  seedState = SeedsPlanted;
  box->setPosition(587.72f, 408.00f);
  box->setRotation(-20.0f);
  box->runAction(sequence(scaleTo(0.3f, 0.95f), scaleTo(0.3f, 1.0f)));
  seedFall->setVisible(true);
  seedFall->runAction(jumpTo(1.0f, {512, 316.80f}, 80.0f, 1));
  at(0.5f, [] { playOnce("mop2.mp3"); });
  // The number is captured by value, so the box returns to its own slot whatever seedNumber holds
  // by then: n = 2 goes to kSeedBoxAt[1]. This comes before the panel leaves at 2.2 s.
  at(2.0f, [this, box, n = seedNumber] {
    box->setRotation(0.0f);
    box->setTexture(common::numbered("thume_seed_box_%d.png", n));
    box->setPosition(kSeedBoxAt[size_t(n - 1)]);
    playOnce("whoosh.mp3");
  });
  at(2.2f, [this] {
    seedPanel->runAction(whooshTo(kSeedPanelParked, 1.2f));
    sparkleStep();
  });
  at(3.5f, [this] { waterJug->runAction(whooshTo(kJugAt, 1.0f)); });
  at(3.8f, [this] { handPointer(HintJug); });
}

// Resets all four boxes, so the caller need not know which one was held.
void roomCleanning::putBackSeedBoxes() {
  for (size_t k = 0; k < 4; ++k) {
    seedThumbs[k]->setTexture(common::numbered("thume_seed_box_%d.png", int(k) + 1));
    seedThumbs[k]->setPosition(kSeedBoxAt[k]);
  }
}

void roomCleanning::releaseSeedBox(Vec2) {
  seedBoxes_.releaseHeld([](size_t) {});
  handPointer(HintSeedBox);
  putBackSeedBoxes();
  seedState = NoBoxHeld;
}

// ---- the watering and the time-lapse ----

void roomCleanning::waterPot() {
  hint_.hide();
  waterJug->setRotation(-20.0f);
  // The jug answers only at kReady, so this keeps it from being picked up again during the pour.
  setMark(waterJug, jugMark, kUsed);
  waterJug->setPosition(692.28f, 424.80f);
  wateringFx->setVisible(true);
  at(0.5f, [] { playOnce("pour_water.mp3"); });
  at(3.0f, [this] {
    wateringFx->setVisible(false);
    waterJug->setRotation(0.0f);
    waterJug->setPosition(kJugAt);
  });
  at(3.5f, [this] { sparkleStep(); });
  // The timers set inside count from this moment, not from the pour: the flower starts growing 5.5
  // s after waterPot begins and flowerPotDone runs at 15.5 s.
  at(3.5f, [this] {
    requestToolsComes(0.2f);
    waterJug->runAction(moveTo(0.8f, {1200, 132}));
    seedFall->runAction(fadeTo(0.5f, 0));
    watchLayer->runAction(whooshTo({0, 0}, 0.7f, 1.5f));
    at(2.0f, [this] {
      // Growth ends at 2.0 + 9.0 = 11.0 s, one second before flowerPotDone.
      newFlower->runAction(scaleTo(9.0f, 1.0f));
      watchLayer->runAction(repeatForever(jumpTo(0.3f, {0, 20}, 30.0f, 1)));
    });
    at(2.5f, [this] {
      // Both hands turn for 9 s and agree with each other: 3 x 30 degrees is three hours, matching
      // the minute hand's three full turns.
      hourPin->runAction(repeat(rotateBy(3.0f, 30.0f), 3));
      minutePin->runAction(repeat(rotateBy(3.0f, 360.0f), 3));
      clockSoundId = engine::AudioEngine::play2d("NFF-clock-tick.mp3", true);
    });
    at(12.0f, [this] { flowerPotDone(); });
  });
}

void roomCleanning::flowerPotDone() {
  flowerPlant->setTexture(common::numbered("bg_flower_plant_%d.png", seedNumber));
  engine::AudioEngine::stopAll();
  sparkleStep();
  engine::AudioEngine::stop(clockSoundId);
  requestToolsComes(0.9f);
  endStage({.out = {{{watchLayer}, moveTo(0.8f, {1200, 0}), 0.3f, true},
                    {{seedPanel, flowerLayer},
                     sequence(call([this] {
                                playOnce(kPopUpClose);
                                // Leaving PopUpOpen also shuts off the dry flower and the jug,
                                // whose picks require it.
                                flowerPopUp = PopUpClosing;
                              }),
                              scaleTo(0.3f, 0.0f)),
                     0.8f}},
            .own = [this] { at(1.5f, [this] { completeParticlePos(235.27f, 298.80f); }); }});
  // The finish waits until the pop-up has gone, 0.8 s of delay plus 0.3 s of shrinking.
  after("setEndParticle", 2.0f, [this] { setEndParticle(0.0f); });
}

