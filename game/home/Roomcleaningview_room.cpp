// The study room's stages that stand in the room itself: the air conditioner, the chair, the
// guitar, the board and the lamp.
#include "home/HomeKit.h"
#include "home/Roomcleaningview.h"

using namespace home;

// Index k means the same guitar string in this table, in kStringEndAt, in the three position
// tables below and in the sprite arrays. Reordering one table alone would pair a string end with
// the wrong screw or guide line.
const Vec2 Roomcleaningview::kGuitarScrewAt[6] = {{804.06f, 561.60f}, {804.06f, 496.80f},
                                                  {804.06f, 429.60f}, {804.06f, 366.00f},
                                                  {804.06f, 298.80f}, {804.06f, 236.40f}};
const Vec2 Roomcleaningview::kStringEndAt[6] = {{417.35f, 544.80f}, {479.55f, 447.60f},
                                                {343.44f, 447.60f}, {332.62f, 378.00f},
                                                {485.86f, 297.60f}, {546.25f, 187.20f}};

namespace {

// Used twice: the net is built here and putBackNet1 moves it back here, so the net lands exactly
// where it hung.
constexpr Vec2 kNet1At{344.34f, 528.00f};
constexpr Vec2 kNet2At{583.21f, 525.00f};
constexpr Vec2 kDryerAway{1200.0f, 271.20f};
constexpr Vec2 kToolAway{-300.0f, 87.60f};
constexpr Vec2 kGlueSqueezeAt{430.87f, 379.20f};
constexpr Vec2 kGlueSpotLift{0.0f, 70.0f};
constexpr Vec2 kWoodOffset{-50.0f, -10.0f};
// The glue tool waits at this scale, grows to 1.0 in pickGlue and shrinks back in returnGlue.
constexpr float kGlueWaitScale = 0.6f;
constexpr Vec2 kDusterAway{-300.0f, 198.0f};
constexpr Vec2 kBulbDrop{493.07f, 182.40f};
constexpr Vec2 kBulbAway{1200.0f, 182.40f};

const Vec2 kGuideLineAt[6] = {{506.59f, 552.00f}, {506.59f, 486.00f}, {506.59f, 422.40f},
                              {506.59f, 355.20f}, {506.59f, 290.40f}, {506.59f, 226.80f}};
const Vec2 kCutStringAt[6] = {{324.51f, 544.80f}, {356.96f, 475.20f}, {284.84f, 433.20f},
                              {306.48f, 357.60f}, {357.00f, 296.40f}, {421.86f, 204.00f}};
const Vec2 kStringAt[6] = {{527.32f, 577.20f}, {527.32f, 513.60f}, {528.23f, 446.40f},
                           {528.23f, 381.60f}, {530.03f, 314.40f}, {527.32f, 250.80f}};

// For pictures that a later step reveals. They are created up front in their final place, so the
// step only has to switch visibility.
engine::Sprite* addHidden(engine::Node* parent, const std::string& image, Vec2 at) {
  return addSprite(parent, image, at, 0, {0.5f, 0.5f}, false);
}

}  // namespace

// ---- building ----

void Roomcleaningview::buildAc() {
  acPopupLayer = engine::Layer::create();
  addChild(acPopupLayer, 0);
  addSprite(acPopupLayer, "popup_ac.png", {512, 384});
  acBody = addSprite(acPopupLayer, "AC.png", {519.21f, 488.40f});
  acOpenBack = addHidden(acPopupLayer, "open_AC_back.png", {521.01f, 516.00f});
  acNet1 = addHidden(acPopupLayer, "ac_net_1.png", kNet1At);
  acNet2 = addHidden(acPopupLayer, "ac_net_2.png", kNet2At);
  acNetDust1 = addHidden(acPopupLayer, "ac_net_1_dust.png", {344.34f, 528.00f});
  acNetDust2 = addHidden(acPopupLayer, "ac_net_2_dust.png", {583.21f, 530.40f});
  // Added after the nets and their dust, so at equal z order the front is drawn over them and the
  // nets appear to sit inside the unit.
  acOpenFront = addHidden(acPopupLayer, "open_AC_up.png", {521.01f, 516.00f});
  // Parented to the view and not to the pop-up layer, so the dryer is placed and moved
  // independently of the pop-up. The saw, the glue tool and the duster are handled the same way.
  dryer = addSprite(this, "drayer.png", {1250.0f, 271.20f});
}

void Roomcleaningview::buildChair() {
  chairPopupLayer = engine::Layer::create();
  addChild(chairPopupLayer, 0);
  addSprite(chairPopupLayer, "popup_chair.png", {512, 384});
  chairWhole = addSprite(chairPopupLayer, "popup_full_chair.png", {556.17f, 423.60f});
  chairLegless = addHidden(chairPopupLayer, "chair.png", {556.17f, 423.60f});
  chairDamage = addSprite(chairPopupLayer, "chair_durt.png", kChairCutAt);
  chairCutLine = addSprite(chairPopupLayer, "chair_cuting_line.png", kChairCutAt);
  newLeg = addHidden(chairPopupLayer, "chair_payo.png", kNewLegHome);
  // Starts at scale 0 and stays unseen until dragGlue grows it to full size.
  glueSpot = addSprite(chairPopupLayer, "glue.png", kGlueSpotAt, 0, 0.0f);
  glueTool = addSprite(this, "glue_tool.png", kToolAway, 0, kGlueWaitScale);
  // An unseen hit box for the nozzle. dragGlue tests this box and not the whole tool picture, so
  // it has to travel with the tool; the binding below gives it kGlueTipOffset for that.
  glueTip = addHitSprite(this, {351.55f, 230.40f}, 1.5f, 1.5f, 0, 0.0f, kHitBox);
  woodParticle =
      common::spawnParticle(this, "yorb_Woodparticle.plist", {468.73f, 362.40f}, 1.0f, 0);
  if (woodParticle) {
    // The emitter must not run out before the player starts to saw, so it runs without end and is
    // only shown or hidden from then on.
    woodParticle->setDuration(engine::ParticleSystem::kDurationInfinity);
    woodParticle->setVisible(false);
  }
  sawTool = addSprite(this, "wooden_handle_tool.png", kToolAway);
  bindFlownHome(sawHeld, sawTool, kToolRest, sawState, 19, woodParticle, kWoodOffset);
  bindFlownHome(glueHeld, glueTool, kToolRest, glueState, 20, glueTip, kGlueTipOffset);
  // The glue blob is the leg's companion, because dragNewLeg decides the placing by where the blob
  // is, not by where the leg is.
  bindFlownHome(legHeld, newLeg, kNewLegHome, legState, 21, glueSpot, kGlueSpotLift);
}

void Roomcleaningview::buildGuitar() {
  guitarPopupLayer = engine::Layer::create();
  addChild(guitarPopupLayer, 0);
  addSprite(guitarPopupLayer, "popup_guitar.png", {512, 384});
  for (auto& screw : guitarScrews) screw = addSprite(guitarPopupLayer, "guitar_screw.png", {});
  for (size_t k = 0; k < 6; ++k) guitarScrews[k]->setPosition(kGuitarScrewAt[k]);
  for (auto& line : guideLines) line = addHidden(guitarPopupLayer, "gitardrawline.png", {});
  for (size_t k = 0; k < 6; ++k) guideLines[k]->setPosition(kGuideLineAt[k]);
  for (size_t k = 0; k < 6; ++k) {
    // The picture files count from 1 and the arrays from 0, so k = 0 loads guitar_wire_cut_1.png.
    const std::string picture = common::numbered("guitar_wire_cut_%d.png", int(k) + 1);
    cutStrings[k] = addSprite(guitarPopupLayer, picture, kCutStringAt[k]);
  }
  // The stretched and the tuned picture of a string share one position, so tightenGuitarScrew can
  // swap them without a visible jump.
  for (size_t k = 0; k < 6; ++k)
    stretchedStrings[k] = addHidden(guitarPopupLayer, "guitar_wire_animation_1.png", kStringAt[k]);
  for (size_t k = 0; k < 6; ++k)
    tunedStrings[k] = addHidden(guitarPopupLayer, "guitar_wire_animation_3.png", kStringAt[k]);
  for (size_t k = 0; k < 6; ++k)
    stringEnds[k] = addHitSprite(guitarPopupLayer, kStringEndAt[k], 3.0f, 3.0f, 0, 0.0f,
                                 kHitBox);
  // Ends are registered in array order, so the index that the drag hands to its callbacks also
  // fits stringEndStates, guitarScrews and the string pictures.
  for (size_t k = 0; k < 6; ++k) stringEndDrag.add(stringEnds[k], kStringEndAt[k]);
}

void Roomcleaningview::buildBoard() {
  boardPopupLayer = engine::Layer::create();
  addChild(boardPopupLayer, 0);
  addSprite(boardPopupLayer, "board_popup.png", {512, 384});
  addSprite(boardPopupLayer, "popup_board.png", kBoardAt);
  boardDust = addSprite(boardPopupLayer, "popup_board_dust.png", kBoardAt);
  duster = addSprite(this, "duster.png", kDusterAway);
}

void Roomcleaningview::buildLamp() {
  lampPopupLayer = engine::Layer::create();
  addChild(lampPopupLayer, 0);
  addSprite(lampPopupLayer, "popup_lamp.png", {512, 384});
  addSprite(lampPopupLayer, "lamp_back.png", {503.89f, 499.20f});
  bulb = addSprite(lampPopupLayer, "bulb_off.png", kBulbAt);
  bulbLit = addHidden(lampPopupLayer, "bulb_on.png", kBulbAt);
  socketHit = addHitSprite(lampPopupLayer, kSocketAt, 2.0f, 2.0f, 0, 0.0f, kHitBox);
  // Taken is passed because pickNewBulb picks the bulb up from that state. The saw, the glue and
  // the leg are picked up from Waiting and pass no state.
  bindFlownHome(bulbHeld, bulb, kBulbRest, bulbState, 39, nullptr, {}, Taken);
  // Added last so that the lamp's upper part is drawn over both bulbs.
  addSprite(lampPopupLayer, "lamp_up.png", {503.89f, 499.20f});
}

// ---- the air conditioner: steps 9 to 17 ----

void Roomcleaningview::openAc(Vec2 p) {
  if (!tapped(roomAc, acState, p, Waiting)) return;
  openPopup(acPopupLayer);
  advanceFrom(AcWaits);
}

// The unit answers only once its pop-up stands at its full scale (the end of its zoom).
void Roomcleaningview::openAcBody(Vec2 p) {
  if (zoomedIn != acPopupLayer) return;
  if (!tapped(acBody, acBodyState, p, Waiting, "maker_oven_open.mp3")) return;
  // acBody itself stays visible behind the opened parts, since closeAcBody needs it for the
  // closing tap.
  for (engine::Sprite* part : {acOpenBack, acNet1, acNet2, acNetDust1, acNetDust2, acOpenFront})
    part->setVisible(true);
  praiseAfter(0.1f);
  advanceFrom(AcBodyWaits);
}

// A net to the drying spot with its dust; the dryer comes in.
void Roomcleaningview::takeOutNet(engine::Node* net, engine::Node* dust) {
  net->runAction(moveTo(1.0f, kDryingSpot));
  dust->runAction(moveTo(1.0f, kDryingSpot));
  later(1.0f, [this] { setParticles(7); });
  dryer->runAction(panelCome(1.5f, easeBackIn(moveTo(1.0f, kDryerWaits))));
}

void Roomcleaningview::takeOutNet1(Vec2 p) {
  if (!tapped(acNet1, netStates[0], p, Waiting)) return;
  takeOutNet(acNet1, acNetDust1);
  // The bar comes in for the first net only. It stays for the second one and leaves in
  // putBackNet2.
  barPanel.slideIn(1.5f);
  advanceFrom(Net1Waits);
}

void Roomcleaningview::pickDryer(Vec2 p) {
  if (!tapped(dryer, dryerState, p, Waiting)) return;
  dryerTool.loop().start("yorb_dryer.mp3", false);
  hold(HoldsDryer);
}

void Roomcleaningview::dry(Vec2 p) {
  dryerTool.follow(p);
  dryerParticle->setVisible(true);
  if (step_ != Net1Drying && step_ != Net2Drying) return;
  // Each net has its own rub stage, so the wear on the first net's dust does not count towards the
  // second.
  common::RubStage& net = step_ == Net1Drying ? netRub1 : netRub2;
  if (net.rub() > 0) return;
  if (net.spent()) netDried(step_ == Net1Drying);  // the move after the dust reached its floor
}

// Shared ending for both nets. The flag picks the dust to clear, the step to leave and whether the
// dryer will be needed again.
void Roomcleaningview::netDried(bool first) {
  // Sets the bar to exactly full at the end of the second net, whatever the rubs added up to.
  if (!first) stageBar()->setPercentage(100.0f);
  dryerParticle->setVisible(false);
  engine::AudioEngine::stopAll();
  (first ? acNetDust1 : acNetDust2)->setOpacity(0);
  letGo();
  mark(dryer, dryerState, Done);
  // The dryer is Done while it flies off, so it can't be picked up on the way. After the first net
  // its state then goes back to Waiting, which pickDryer needs for the second net; after the
  // second it stays Done.
  if (first)
    dryer->runAction(sequence(flyTo(kDryerAway), fadeBack(dryerState, Waiting)));
  else
    dryer->runAction(flyTo(kDryerAway));
  const int from = first ? Net1Drying : Net2Drying;
  advanceFrom(from);
  later(0.7f, [this] { setParticles(7); });
}

// The same sprite answers two taps: takeOutNet1 asks for Waiting, this one for Taken. Only the net
// moves back; its dust stays at the drying spot with opacity 0.
void Roomcleaningview::putBackNet1(Vec2 p) {
  if (!tapped(acNet1, netStates[0], p, Taken)) return;
  acNet1->runAction(panelCome(0.0f, moveTo(1.0f, kNet1At)));
  advanceFrom(Net1Back);
}

void Roomcleaningview::takeOutNet2(Vec2 p) {
  if (!tapped(acNet2, netStates[1], p, Waiting)) return;
  takeOutNet(acNet2, acNetDust2);
  advanceFrom(Net2Waits);
}

void Roomcleaningview::putBackNet2(Vec2 p) {
  if (!tapped(acNet2, netStates[1], p, Taken)) return;
  acNet2->runAction(panelCome(0.0f, moveTo(1.0f, kNet2At)));
  slideBarOut(1.0f, true);
  later(1.5f, [this] { setParticlesPos(516.51f, 330.0f); });
  advanceFrom(Net2Back);
}

void Roomcleaningview::closeAcBody(Vec2 p) {
  if (zoomedIn != acPopupLayer) return;
  if (!tapped(acBody, acBodyState, p, Taken, "maker_oven_open.mp3")) return;
  for (engine::Sprite* part :
       {acOpenBack, acNet1, acNet2, acNetDust1, acNetDust2, acOpenFront, blackPage})
    part->setVisible(false);
  closePopup(acPopupLayer);
  later(0.5f, [this] { setParticles(8); });
  advanceFrom(AcCloses);
}

// ---- the chair: steps 18 to 21 ----

void Roomcleaningview::openChair(Vec2 p) {
  if (!tapped(roomChair, chairState, p, Waiting)) return;
  openPopup(chairPopupLayer);
  // The second net left the bar at 100 percent, and saw() takes 100 as the sign that the cut is
  // finished. Without emptying it, the first move that rubs nothing would end the stage.
  barPanel.empty();
  sawTool->runAction(panelCome(0.5f, easeBackIn(moveTo(1.0f, kToolRest))));
  barPanel.slideIn(0.5f);
  advanceFrom(ChairWaits);
}

void Roomcleaningview::pickSaw(Vec2 p) {
  if (!tapped(sawTool, sawState, p, Waiting)) return;
  sawHeld.loop().start("yorb_cut_wood.mp3", true);
  hold(HoldsSaw);
}

void Roomcleaningview::pickGlue(Vec2 p) {
  if (!tapped(glueTool, glueState, p, Waiting)) return;
  glueTool->setScale(1.0f);
  hold(HoldsGlue);
}

void Roomcleaningview::pickNewLeg(Vec2 p) {
  if (tapped(newLeg, legState, p, Waiting)) hold(HoldsLeg);
}

// The leg is placed when the glue blob on its top meets the stump.
void Roomcleaningview::dragNewLeg(Vec2 p) {
  legHeld.follow(p);
  if (!meets(glueSpot, chairDamage)) return;
  letGo();
  mark(newLeg, legState, Done);
  // The loose pieces give way to the whole chair, which finishCut had hidden. roomChairLine is
  // cleared with them, before the pop-up closes.
  for (engine::Sprite* part :
       {newLeg, chairDamage, glueSpot, chairLegless, roomChairLine, blackPage})
    part->setVisible(false);
  chairWhole->setVisible(true);
  setParticlesPos(516.51f, 400.0f);
  closePopup(chairPopupLayer, 0.5f);
  later(1.0f, [this] { setParticles(8); });
  advanceFrom(LegPlacing);
}

void Roomcleaningview::dragGlue(Vec2 p) {
  glueHeld.follow(p);
  if (!meets(glueTip, glueSpot)) return;
  letGo();
  mark(glueTool, glueState, Done);
  glueTool->setPosition(kGlueSqueezeAt);
  // Two rounds of 0.5 + 0.5 seconds make 2 seconds, the time the blob takes to grow and the delay
  // before the tool flies off. Change these times together.
  glueTool->runAction(repeat(sequence(scaleTo(0.5f, 0.95f), scaleTo(0.5f, 1.0f)), 2));
  glueSpot->runAction(scaleTo(2.0f, 1.0f));
  playOnce("yorb_rubbing_cream.mp3");
  glueTool->runAction(delayed(2.0f, flyTo(kToolRest)));
  glueTool->runAction(delayed(2.5f, flyTo(kToolAway)));
  later(3.0f, [this] { setParticlesPos(516.51f, 400.0f); });
  advanceFrom(Gluing);
}

// A move that rubs shows the wood particles; a move that rubs nothing checks the bar. The stroke
// that fills the bar therefore doesn't end the cut, the next move without a rub does.
void Roomcleaningview::saw(Vec2 p) {
  sawHeld.follow(p);
  if (cutRub.rub() > 0)
    woodParticle->setVisible(true);
  else if (stageBar()->getPercentage() == 100.0f)
    finishCut();
}

void Roomcleaningview::finishCut() {
  letGo();
  sawHeld.loop().pause();
  engine::AudioEngine::stopAll();
  newLeg->setVisible(true);
  chairLegless->setVisible(true);
  mark(sawTool, sawState, Done);
  // chairDamage is hidden here but keeps its position, and dragNewLeg still uses it as the target
  // for the new leg.
  endStage({.hide = {chairWhole, chairCutLine, chairDamage, woodParticle},
            .out = {{{sawTool}, flyTo(kToolRest)}, {{sawTool}, flyTo(kToolAway), 1.0f}},
            .own =
                [this] {
                  slideBarOut(1.0f, false);
                  later(1.0f, [this] { setParticlesPos(516.51f, 400.0f); });
                },
            .in = {{{glueTool}, panelCome(1.5f, moveTo(0.5f, kToolRest))}}});
  advanceFrom(Sawing);
}

// A released end jumps back to its start and becomes Waiting again, the state pickStringEnd asks
// for, and the hint for that string is shown again.
void Roomcleaningview::returnStringEnd(Vec2) {
  stringEndDrag.releaseHeld([this](size_t k) {
    engine::AudioEngine::stopAll();
    mark(stringEnds[k], stringEndStates[k], Waiting);
    stringEnds[k]->setPosition(kStringEndAt[k]);
    handpointer(kStringHints[k]);
  });
}

void Roomcleaningview::returnNewLeg(Vec2) {
  legHeld.letGo();
  // The blob is a sprite of its own, so it is sent back separately from the leg.
  glueSpot->runAction(moveTo(0.5f, kGlueSpotAt));
}

void Roomcleaningview::returnGlue(Vec2) {
  glueTool->setScale(kGlueWaitScale);
  glueHeld.letGo();
}

void Roomcleaningview::returnSaw(Vec2) {
  woodParticle->setVisible(false);
  sawHeld.loop().pause();
  sawHeld.letGo();
}

void Roomcleaningview::returnDryer(Vec2) {
  dryerParticle->setVisible(false);
  dryerTool.letGo();
}

// ---- the guitar: steps 22 to 34 ----

void Roomcleaningview::openGuitar(Vec2 p) {
  if (!tapped(roomGuitar, guitarState, p, Waiting)) return;
  openPopup(guitarPopupLayer);
  advanceFrom(GuitarWaits);
}

void Roomcleaningview::pickStringEnd(Vec2 p) {
  // Turns the step into a string index: step 23 gives (23 - 21) / 2 - 1 = 0 and step 33 gives 5.
  // Call this only in the string steps, as step 22 would give -1 before the cast.
  const size_t k = size_t((step_ - 21) / 2 - 1);
  if (tapped(stringEnds[k], stringEndStates[k], p, Waiting)) stringEndDrag.take(k);
}

void Roomcleaningview::dragStringEnd(Vec2 p) {
  // Each end is matched against the screw with its own index, so touching another screw does
  // nothing.
  auto screw = [this](size_t k) { return guitarScrews[k]; };
  stringEndDrag.followToOwnTarget(p, screw, [this](size_t k) {
    guideLines[k]->setVisible(false);
    mark(stringEnds[k], stringEndStates[k], Done);
    playOnce("cable_repair.mp3");
    cutStrings[k]->setVisible(false);
    stretchedStrings[k]->setVisible(true);
    // Each string takes two steps, one to attach and one to tighten, hence the factor 2: k = 2
    // leaves step String1 + 4.
    advanceFrom(String1 + 2 * int(k));
  });
}

void Roomcleaningview::tightenGuitarScrew(Vec2 p) {
  // The tightening steps lie one after the string steps, so 22 is subtracted: step 24 gives 0 and
  // step 34 gives 5. k is fixed before advanceFrom, so the last-string test below doesn't depend
  // on the new step.
  const size_t k = size_t((step_ - 22) / 2 - 1);
  engine::Sprite* screw = guitarScrews[k];
  if (!tapped(screw, guitarScrewStates[k], p, Waiting, "Screw Fitting.mp3")) return;
  // Both actions wait the same 0.5 seconds, so the tuned string appears just as the stretched one
  // goes.
  stretchedStrings[k]->runAction(delayed(0.5f, hide()));
  tunedStrings[k]->runAction(delayed(0.5f, show()));
  advanceFrom(step_);
  if (k < 5) {
    praiseAfter(0.7f);
    return;
  }
  // Reached only for the sixth string, k = 5. The black page and the pop-up are both timed at 1.5
  // seconds so that they go together.
  blackPage->runAction(delayed(1.5f, hide()));
  later(0.7f, [this] { setParticlesPos(516.51f, 400.0f); });
  closePopup(guitarPopupLayer, 1.5f);
  later(2.0f, [this] { setParticles(8); });
}

// ---- the board: steps 35 and 36 ----

void Roomcleaningview::openBoard(Vec2 p) {
  if (!tapped(roomBoard, boardState, p, Waiting)) return;
  openPopup(boardPopupLayer);
  // The bar is still full from the sawing, so it is emptied once the duster has arrived. dust()
  // ends the stage on a full bar, so this must happen before the rubbing starts.
  duster->runAction(sequence(panelCome(0.5f, easeBackIn(moveTo(1.0f, kDusterRest))),
                             call([this] { barPanel.empty(); })));
  barPanel.slideIn(1.5f);
  advanceFrom(BoardWaits);
}

void Roomcleaningview::pickDuster(Vec2 p) {
  if (!tapped(duster, dusterState, p, Waiting)) return;
  dusterTool.loop().start("yorb_towel_face_clean.mp3", true);
  hold(HoldsDuster);
}

// Each rub over the dust fades it by 1 and fills the bar by 0.5; the move after the bar is full
// cleans the board.
void Roomcleaningview::dust(Vec2 p) {
  dusterTool.follow(p);
  if (boardRub.rub() > 0 || stageBar()->getPercentage() != 100.0f) return;
  letGo();
  // The room has its own dust picture, cleared here so that the board is already clean when the
  // pop-up closes.
  roomBoardDust->setVisible(false);
  dusterTool.loop().pause();
  engine::AudioEngine::stopAll();
  // At the rates above, 200 rubs fill the bar but fade the dust by only 200, so a sprite that
  // began at opacity 255 would still show 55. This removes the rest.
  boardDust->setOpacity(0);
  mark(duster, dusterState, Done);
  duster->runAction(flyTo(kDusterRest));
  slideBarOut(1.0f, true);
  duster->runAction(delayed(1.0f, moveTo(0.5f, kDusterAway)));
  later(1.5f, [this] { setParticlesPos(516.51f, 400.0f); });
  blackPage->runAction(delayed(2.0f, hide()));
  closePopup(boardPopupLayer, 2.0f);
  later(2.5f, [this] { setParticles(8); });
  advanceFrom(Dusting);
}

void Roomcleaningview::returnDuster(Vec2) {
  dusterTool.loop().pause();
  dusterTool.letGo();
}

// ---- the lamp: steps 37 to 39 ----

void Roomcleaningview::openLamp(Vec2 p) {
  if (!tapped(roomLamp, lampState, p, Waiting)) return;
  openPopup(lampPopupLayer);
  advanceFrom(LampWaits);
}

// One sprite plays both bulbs: it drops out of the lamp, leaves to the right and comes back to
// kBulbRest as the new one. Both actions move the same sprite, so the second must not begin before
// the first has ended.
void Roomcleaningview::takeOutOldBulb(Vec2 p) {
  if (!tapped(bulb, bulbState, p, Waiting)) return;
  bulb->runAction(
      sequence(flyTo(kBulbDrop), withFlyBack(easeBackInOut(moveTo(0.5f, kBulbAway)))));
  bulb->runAction(panelCome(1.2f, easeBackInOut(moveTo(1.0f, kBulbRest))));
  advanceFrom(OldBulb);
}

void Roomcleaningview::pickNewBulb(Vec2 p) {
  if (tapped(bulb, bulbState, p, Taken)) hold(HoldsBulb);
}

void Roomcleaningview::dragBulb(Vec2 p) {
  bulbHeld.follow(p);
  if (!meets(bulb, socketHit)) return;
  letGo();
  // The room's lamp changes its picture while the pop-up still covers it, so the room already
  // shows the result when the pop-up closes.
  roomLamp->setTexture("bg_lamp_open.png");
  bulb->setVisible(false);
  // The lit bulb was built at the socket position, so showing it hides any gap between where the
  // dragged bulb touched and its proper seat.
  bulbLit->setVisible(true);
  mark(bulb, bulbState, GroupDone);
  setParticles(9);
  later(1.0f, [this] { setParticlesPos(516.51f, 400.0f); });
  blackPage->runAction(delayed(2.0f, hide()));
  closePopup(lampPopupLayer, 2.0f);
  later(3.0f, [this] { setParticles(8); });
  advanceFrom(NewBulb);
}

void Roomcleaningview::returnBulb(Vec2) { bulbHeld.letGo(); }
