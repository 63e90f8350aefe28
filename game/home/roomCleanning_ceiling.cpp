// The living room's ceiling: the colour remover, three pours into the plate, the stirring and the
// plaster, in two pop-ups; its end stops the drip and switches the photo frames on.
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "home/roomCleanning.h"
#include "home/HomeKit.h"

using namespace home;

namespace {

constexpr Vec2 kPlasterDrop{886.99f, 103.20f};
constexpr float kBarFull = 98.0f;

// One pour tool: where it tips over the plate, what it sounds and shows, how long it runs.
struct PourRow {
  engine::Sprite* roomCleanning::*tool;
  int roomCleanning::*mark;
  engine::Sprite* roomCleanning::*pour;
  engine::Sprite* roomCleanning::*next;
  Vec2 pourAt;
  const char* sound;
  const char* frames;  // "%d" is 1, then 2
  float frameTime, growTime, settleTime;
  const char* trayImage;
};
const PourRow kPours[3] = {
    {&roomCleanning::cementBag, &roomCleanning::cementBagMark, &roomCleanning::cementPour, &roomCleanning::liquidBottle,
     {637.30f, 450.00f}, "pw_seeds.mp3", "cement_anim_%d.png", 0.2f, 2.0f, 2.5f, "cement.png"},
    {&roomCleanning::liquidBottle, &roomCleanning::liquidBottleMark, &roomCleanning::liquidPour, &roomCleanning::waterBucket,
     Vec2{604.85f, 355.20f} + Vec2{20, 20}, "Tap_Water_Drop.mp3", "liduid_anim_%d.png", 0.15f,
     1.0f, 2.5f, "liduid.png"},
    {&roomCleanning::waterBucket, &roomCleanning::waterBucketMark, &roomCleanning::waterPour, &roomCleanning::mixingTool,
     {634.59f, 442.80f}, "pour_water.mp3", "water_bucket_anim_%d.png", 0.2f, 2.5f, 3.0f,
     "water_bucket.png"},
};

engine::ActionPtr slideInGrowing(Vec2 to, float seconds) {
  return spawn(easeBackOut(moveTo(seconds, to)), scaleTo(0.3f, 1.0f));
}

}  // namespace

// ---- building ----

void roomCleanning::buildFlowerPlantAndCeilingDust() {
  flowerPlant = addSprite(this, "bg_flower_plant.png", {236.17f, 310.80f});
  ceilingDust = addSprite(this, "ciling_dust.png", {448.90f, 637.20f});
}

void roomCleanning::buildCeilingPopUps() {
  ceilingLayer = engine::Layer::create();
  ceilingLayer->setScale(0.0f);
  addChild(ceilingLayer);
  addSprite(ceilingLayer, "pw_popap.png", {512, 384});
  repairedCeiling = addSprite(ceilingLayer, "repair_celing.png", {514.70f, 340.80f});
  oldCeiling = addSprite(ceilingLayer, "popap_celing.png", {514.70f, 340.80f});
  paintPatch1 = addSprite(ceilingLayer, "color_remover_use_1.png", {439.89f, 313.20f});
  paintPatch2 = addSprite(ceilingLayer, "color_remover_use_2.png", {687.77f, 480.00f});
  colorRemover = addSprite(this, "color_remover.png", {1200, 98.40f});

  plateLayer = engine::Layer::create();
  plateLayer->setScale(0.0f);
  addChild(plateLayer);
  cementPlate = addSprite(plateLayer, "cement_plate.png", {507.49f, 262.80f});
  cementPour = addSprite(plateLayer, "cement_use.png", {519.21f, 330.00f}, 0, {0.5f, 1.0f});
  liquidPour = addSprite(plateLayer, "liduid_use.png", {517.41f, 318.00f}, 0, {0.5f, 1.0f});
  waterPour = addSprite(plateLayer, "water_use_2.png", {499.38f, 337.20f}, 0, {0.5f, 1.0f});
  for (auto* pour : {cementPour, liquidPour, waterPour}) pour->setScale(0.0f);
  mixOverlay = addSprite(plateLayer, "mixing_anim_5.png", {498.48f, 267.60f});
  mixOverlay->setOpacity(0);
  mixingTool = addSprite(this, "mixing_tools_1.png", {1200, 132});
  cementPlateRim = addSprite(plateLayer, "cement_plate_up.png", {507.49f, 264.00f});
  cementBag = addSprite(this, "cement.png", {1200, 132});
  liquidBottle = addSprite(this, "liduid.png", {1200, 132});
  waterBucket = addSprite(this, "water_bucket.png", {1200, 132});
  plasterPlate = addSprite(this, "cement_plate_up1.png", {1200, 79.20f});
  plasterTool = addSprite(this, "mixing_tools_1.png", {1200, 70.80f});
}

// The ceiling's tools: the colour remover and the mixing tool start a new loop after their click,
// the trowel (in each round) sets the plate's drop first; the pour tools carry to the plate and
// pour there. A release puts each back at once; a rubbing tool's loop pauses. The working tip goes
// beside the rubbing ones (the mixer's from where it stood, each hold until it meets the mix).
void roomCleanning::bindCeilingTools() {
  auto row = [](int waits, Vec2 home, const char* click, bool trails = false) {
    return common::ToolRow{.waits = waits, .home = home, .pickSound = click, .besideTrails = trails};
  };
  auto rubbing = [this](const char* loop, std::function<void()> first = {}) {
    return [this, loop, first] {
      if (first) first();
      rubSound_.start(loop, true);
    };
  };
  auto back = [this](int hint, bool pauses) {
    return [this, hint, pauses] {
      hint_.hide();
      if (pauses) rubSound_.pause();
      handPointer(hint);
    };
  };
  bindMarked(colorRemover_, colorRemover, colorRemoverMark, row(kReady, kTray, kButtonSound),
             rubbing("spa_massage.mp3"), back(HintCeilingTool, true));
  common::HeldTool* pours[3] = {&cementBag_, &liquidBottle_, &waterBucket_};
  for (int k = 0; k < 3; ++k) {
    const PourRow& pour = kPours[k];
    bindMarked(*pours[k], this->*pour.tool, this->*pour.mark, row(kReady, kPourTray, "button.mp3"),
               {}, back(HintCeilingTool, false));
    pours[k]->arrivesAt({dropHit}, [this, k](int) { pourDone(k); });
  }
  bindMarked(mixer_, mixingTool, mixingToolMark, row(kReady, kPlasterPlateAt, kButtonSound, true),
             rubbing("broom1.mp3", [this] { mixer_.carriesBeside(tipHit, {-30, -30}); }),
             [this, pause = back(HintCeilingTool, true)] {
               pause();
               mixStarted = 0;
               mixer_.dropBeside();
             });
  mixer_.keepsTo([this](Vec2 at) {  // once the stir has started, an edge passed snaps back in
    if (!mixStarted) return at;
    if (at.x >= 713) at.x = 712;
    if (at.x <= 391) at.x = 390;
    if (at.y <= 302) at.y = 300;
    if (at.y >= 374) at.y = 373;
    return at;
  });
  auto drop = [this] { dropHit->setPosition(kPlasterDrop); };
  bindMarked(trowel_, plasterTool, plasterToolMark, row(kReady, kTrowelAt, "button.mp3"),
             rubbing("broom1.mp3", drop), back(HintTrowelLoad, false));
  bindMarked(loadedTrowel_, plasterTool, plasterToolMark,
             row(kLoaded, {928.45f, 229.20f}, "button.mp3"), rubbing("broom1.mp3", drop),
             back(HintPlaster, true));
  colorRemover_.carriesBeside(tipHit, {0, 60});
  trowel_.carriesBeside(tipHit, {-50, 0});
  loadedTrowel_.carriesBeside(tipHit, {-50, 60});
}

// ---- opening ----

void roomCleanning::openCeiling(Vec2 p) {
  if (!hits(ceilingDust, p)) return;
  playOnce(kPopUpOpen);
  setMark(ceilingDust, ceilingDustMark, kTapped);
  zoomIn(ceilingLayer, ceilingPopUp, 0.7f);
  ceilingLayer->setPosition(0, 0);
  hint_.conceal();
  colorRemover->stopAllActions();
  colorRemover->runAction(delayed(1.0f, easeBackOut(moveTo(0.7f, kTray))));
  barPanel_.empty();
  barIn(1.0f, false);
  requestToolsComes(1.2f);
  at(1.7f, [this] { handPointer(HintCeilingTool); });
}

// ---- stage 1: the colour remover ----

void roomCleanning::rubPaint(Vec2) {
  rubMet(paintRub_);
  if (stageBar()->getPercentage() < kBarFull) return;
  paintPatch1->setOpacity(0);
  paintPatch2->setOpacity(0);
  engine::AudioEngine::stopAll();
  rubStageDone(colorRemover, colorRemoverMark, kTray);
  // the plate and the first pour tool
  plateLayer->runAction(delayed(2.0f, call([] { playOnce(kPanelCome); }),
                                slideInGrowing({0, 0}, 0.7f)));
  cementBag->runAction(delayed(3.2f, call([this] { barPanel_.empty(); }),
                               easeBackOut(moveTo(0.7f, kPourTray))));
  dropHit->setPosition(517.41f, 324.00f);
  dropHit->setScale(3.0f);
  requestToolsComes(3.1f);
  at(4.0f, [this] { handPointer(HintCeilingTool); });
}

// ---- stage 2: the pours ----

// A pour tool met the plate: it tips, pours, goes back and hands over to the next tool.
void roomCleanning::pourDone(int k) {
  const PourRow& row = kPours[k];
  engine::Sprite* tool = this->*row.tool;
  hint_.hide();
  setMark(tool, this->*row.mark, kUsed);
  tool->setPosition(row.pourAt);
  at(0.5f, [sound = row.sound] { playOnce(sound); });
  tool->runAction(delayed(0.3f, animate(common::frameAnimation(row.frames, 1, 2, row.frameTime))));
  (this->*row.pour)->runAction(delayed(0.5f, scaleTo(row.growTime, 1.0f)));
  at(row.settleTime, [this, tool, image = row.trayImage] {
    tool->setTexture(image);
    tool->setPosition(kPourTray);
    at(0.5f, [this] { sparkleStep(); });
  });
  at(row.settleTime + 0.5f, [this, tool, next = this->*row.next, last = k == 2] {
    endStage({.out = {{{tool}, moveTo(0.8f, {1200, 132})}},
              .own =
                  [this, last] {
                    requestToolsComes(0.2f);
                    if (last) barIn(2.0f, false);
                    at(2.9f, [this] { handPointer(HintCeilingTool); });
                  },
              .in = {{{next},
                      sequence(call([] { playOnce("whoosh.mp3"); }),
                               slideInGrowing(kPourTray, 0.7f)),
                      2.0f}}});
  });
}

// ---- stage 3: the stirring ----

void roomCleanning::stirMix(Vec2 p) {
  if (mixStarted == 0) mixer_.follow(p);
  if (!meets(tipHit, mixOverlay)) return;
  mixer_.dropBeside();  // the tip stays where it met the mix
  mixStarted = 1;
  mixer_.follow(p);  // kept to the mix from now on
  mixRub_.rub();
  pourRub_.rub();
  hint_.hide();
  if (stageBar()->getPercentage() < kBarFull) return;
  mixOverlay->setOpacity(255);
  rubStageDone(mixingTool, mixingToolMark, kTray);
  plateLayer->runAction(delayed(0.8f, moveTo(0.8f, {-1200, 0})));
  // the trowel and the plate of ready plaster
  plasterTool->runAction(delayed(2.0f, call([] { playOnce("whoosh.mp3"); }),
                                 slideInGrowing(kTrowelAt, 0.7f)));
  plasterPlate->runAction(delayed(2.5f, call([] { playOnce("whoosh.mp3"); }),
                                  slideInGrowing(kPlasterPlateAt, 0.7f)));
  barIn(2.5f, true);
  dropHit->setPosition(kPlasterDrop);
  at(3.2f, [this] { handPointer(HintTrowelLoad); });
}

// ---- stage 4: loading the trowel, then plastering ----

void roomCleanning::loadTrowel(Vec2) {
  if (!meets(tipHit, dropHit)) return;
  setMark(plasterTool, plasterToolMark, kUsed);
  hint_.hide();
  plasterTool->setPosition(939.27f, 142.80f);
  // Loaded as its fade starts: the fade's first frame already shows the loaded mark.
  plasterTool->runAction(sequence(rotateTo(1.0f, -25.0f), rotateTo(1.0f, 0.0f),
                                  call([this] { plasterToolMark = kLoaded; }), fadeTo(0.1f, kLoaded)));
  playOnce("bubble4.mp3");
  at(1.0f, [this] {
    playOnce("pour.mp3");
    plasterTool->setTexture("mixing_tools_2.png");
  });
  at(2.1f, [this] { handPointer(HintPlaster); });
}

void roomCleanning::spreadPlaster(Vec2) {
  // The trowel works on the mended picture's place; the cracked one over it fades to let it show.
  if (!rubMet(plasterRub_)) return;
  if (stageBar()->getPercentage() <= 96.0f) return;
  setMark(plasterTool, plasterToolMark, kPlastered);
  stageBar()->setPercentage(100.0f);
  oldCeiling->setOpacity(0);
  repairedCeiling->setOpacity(255);
  plasterTool->setPosition(kTrowelAt);
  rubSound_.stop();
  plasterPlate->runAction(delayed(0.5f, moveTo(0.8f, {1200, 79.20f})));
  plasterTool->runAction(delayed(1.0f, moveTo(0.8f, {1200, 70.80f})));
  setParticlesPos(505.69f, 345.60f);
  requestToolsComes(1.2f);
  rubSound_.stop();
  requestToolsComes(0.7f);
  barOut();
  // The plate's closing is silent; the ceiling's sounds and closes the pop-up.
  auto closing = [this](bool ceiling) {
    return delayed(2.2f, call([this, ceiling] {
                     if (!ceiling) return;
                     playOnce(kPopUpClose);
                     ceilingPopUp = PopUpClosing;
                   }),
                   scaleTo(0.5f, 0.0f), delay(0.2f), hide(), moveTo(0.8f, {1200, 70.80f}));
  };
  plateLayer->runAction(closing(false));
  ceilingLayer->runAction(closing(true));
  ceilingLayer->runAction(closing(true));  // started twice: the close sounds twice at once
  cementPlateRim->setVisible(false);
  cementPlate->setVisible(false);
  at(3.5f, [this] { ceilingDone(); });
}

void roomCleanning::ceilingDone() {
  endStage({.writes = {{&framesReady, 1}},
            .hide = {ceilingDrip, ceilingDust},
            .out = {{photoFrames, common::pulse(0.88f, 1.0f, 0.3f)}},
            .own =
                [this] {
                  completeParticlePos(450.70f, 633.60f);
                  dripTimer->stopAllActions();
                  engine::AudioEngine::stop(dripSoundId);
                  hint_.placeAt({624.68f, 370.80f});
                  handPointer(HintTapHere);
                }});
}
