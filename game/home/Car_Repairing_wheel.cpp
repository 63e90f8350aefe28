// The car's wheel: its four screws drilled out, the nail pulled, the puncture reamed, stripped,
// glued and trimmed, and the tyre pumped up.
#include "home/Car_RepairingParts.h"

using namespace car;

void Car_Repairing::bindWheelTools() {
  drill_.bind(carTool(DrillWaits, {913.13f, 91.20f}, ToolReturn::FlyAndHide, kDrillTip), drill_use,
              drill_thumb, drill_tip);
  // The drill's last return shows its thumb after the fourth screw; it is picked no more.
  drill_.pickIf([this] { return screws_out == ScrewsStillIn; });
  drill_.onPick([this] { hintLater(0.0f); });
  drill_.onRelease([this] { hintLater(0.5f); });
  drilled_.bind({.onePatch = true}, {screw.begin(), screw.end()}, nullptr, &drill_);  // its tip

  // Only the first pliers picture is held and dragged. The second takes over on the nail, where
  // the tugs are taps on it.
  pliers_.bind(carTool(PliersWaits, {896.90f, 57.60f}, ToolReturn::FlyAndHide, kPliersTip, true),
               pliers_use[0], pliers_thumb, pliers_tip);
  pliers_.arrivesAt({nail[0]}, [this](int) { pliersOnNail(); });
  pliers_.onPick([this] {
    target_ring->setVisible(true);
    hintLater(0.0f);
  });
  pliers_.onRelease([this] { hintAfterReturn(); });
}

void Car_Repairing::bindPatchTools() {
  reamer_.bind(carTool(ReamerWaits, {900.0f, 60.0f}, ToolReturn::FlyAndHide, kReamerTip, true),
               reamer_use, reamer_thumb, reamer_tip);
  reamer_.arrivesAt({puncture}, [this](int) { reamPuncture(); });
  reamer_.onPick([this] {
    target_ring->setVisible(true);
    playOnce("carefull.mp3");
    hintLater(0.0f);
  });
  reamer_.onRelease([this] { hintAfterReturn(); });

  strip_.bind(carTool(StripWaits, {900.0f, 139.2f}, ToolReturn::FlyAndHide, kStripTip, true),
              strip_use, strip_packet, strip_tip);
  strip_.arrivesAt({strip_target}, [this](int) { threadStrip(); });
  strip_.onPick([this] {
    // Stops what the ring is still running before it is moved to the strip's target and halved in
    // size.
    target_ring->stopAllActions();
    target_ring->setPosition({475.9f, 399.6f});
    target_ring->setScale(0.5f);
    target_ring->setVisible(true);
    hintLater(0.0f);
    reamer_use->setVisible(false);
    needle_use->setVisible(true);
    needle_top->setVisible(true);
    // The strip must pass between the needle's two pictures: tyre 0, needle 1, strip 2, needle top
    // 3. This also undoes the tyre's order of 5 from reamPuncture. The values are absolute, so
    // picking the strip again gives the same picture.
    tyre_up->setLocalZOrder(0);
    needle_use->setLocalZOrder(1);
    strip_use->setLocalZOrder(2);
    needle_top->setLocalZOrder(3);
  });
  strip_.onRelease([this] { hintAfterReturn(); });

  knife_.bind(carTool(KnifeWaits, {900.0f, 139.2f}, ToolReturn::FlyAndHide, kKnifeTip, true),
              knife_use, knife_thumb, knife_tip);
  // The target is the strip piece that spreadGlue fades in, so the knife's work depends on that
  // stage having run.
  knife_.arrivesAt({strip_piece[0]}, [this](int) { trimStrip(); });
  knife_.onRelease([this] { hintAfterReturn(); });
}

// ---- wheel screws, tyre and nail ----

void Car_Repairing::drillScrew(Vec2) {
  drilled_.takeEach([this](size_t k) {
    Sprite* s = screw[k];
    // Changes the screw's look the moment it is taken, while its spin starts only at 0.5 s, when
    // the drill has landed.
    s->setOpacity(kScrewOut);
    step_ = ScrewDrilling;
    hideHint();
    const ScrewRow& row = kScrews[k];
    // Jump 0.5 s, four frames of 0.25 s, and 0.5 s home make 2.0 s. The thumb's return and the
    // next DrillWaits below use that same time and must change with it.
    run(drill_use, sequence(jumpTo(0.5f, row.drillAt, 50, 1),
                            playFrames({"drill_use_ani_2.png", "drill_use_ani_1.png", "drill_use_ani_2.png",
                                    "drill_use_ani_1.png"}, 0.25f),
                            moveTo(0.5f, {913.13f, 91.20f}), hide()));
    run(drill_thumb, delayed(2.0f, show()));
    later(0.5f, [praise = row.praise] { playOnce({"drill.mp3", praise}); });
    later(2.0f, [this] {
      playOnce(kBackSound);
      step_ = DrillWaits;
      hand_tool_effect();
    });
    // Four full turns (1440 degrees) as the screw comes out, from 0.5 s to 1.5 s, then a fall to
    // below the scene that ends at 2.5 s with the put-down sound.
    run(s, delayed(0.5f, spawn(rotateBy(1.0f, -1440), scaleTo(1.0f, 1.0f)),
                   jumpTo(1.0f, {row.exitX, -100.0f}, 140, 1)));
    soundLater(2.5f, "P043_screw_putdown.mp3");
    // Asked after each screw; until the fourth is out it returns without effect.
    Screw_Out();
  });
}

void Car_Repairing::Screw_Out() {
  for (size_t k = 0; k < screw.size(); ++k)
    if (!drilled_.taken(k)) return;
  // screws_out is written at once, but the last screw's timer still sets DrillWaits at 2.0 s.
  // WheelWaits at 3.3 s replaces it, after the thumb shown at 2.0 s has slid away.
  endStage({.next = ScrewsOut,
            .writes = {{&screws_out, AllScrewsOut}},
            .own =
                [this] {
                  showFor(wheel_sparkle, 2.3f, 1.0f);
                  soundLater(2.3f, kParticleSound);
                  run(drill_thumb, delayed(2.3f, easeBackIn(moveBy(1.0f, {300.0f, 0.0f}))));
                  soundLater(2.3f, kPanelCome);
                  setStepLater(3.3f, WheelWaits);
                }});
}

void Car_Repairing::openTyre(Vec2 p) {
  // Comes before the hit test, so a touch that misses the wheel is ended as well.
  endThisTouch();  // one case per touch: the pliers thumb is not tested by the same touch
  if (!hits(wheel_hit, p)) return;
  step_ = PliersWaits;
  hideHint();
  playOnce("button_press.mp3");
  run(popup_panel, scaleIn());
  for (Sprite* s : {tyre_nail[0], tyre_up, nail[0]}) run(s, fadeInAfterHalf());
  soundLater(0.5f, kPopUpOpen);
  run(pliers_thumb, delayed(0.5f, easeBackOut(moveTo(1.0f, {896.90f, 57.60f}))));
  playOnce(kPopUpOpen);
  hintLater(1.0f);
  // The ring shows at 1.0 s, when the nail and tyre pictures have finished fading in.
  run(target_ring, delayed(1.0f, show()));
}

// Moves the pivot near the top of the picture, so tugRock swings the pliers about that point and
// not about their middle.
void Car_Repairing::Pakkad_Anchourpoint_UP() { pliers_use[1]->setAnchorPoint({0.5f, 0.85f}); }

void Car_Repairing::pliersOnNail() {
  step_ = PliersJumping;
  // The held picture jumps for 0.5 s and hides; at the same moment the second one gets its pivot
  // and appears. Tug1Waits is set by the same delay, so a tap cannot come before the swap.
  run(pliers_use[0], sequence(jumpTo(0.5f, {497.58f, 223.20f}, 100, 1), hide()));
  later(0.5f, [this] { Pakkad_Anchourpoint_UP(); });
  run(pliers_use[1], delayed(0.5f, show()));
  target_ring->setVisible(false);
  bars_.frameIn(0.0f, true, 0.5f);
  later(0.5f, [this] {
    playOnce("pliersopening.mp3");
    step_ = Tug1Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::tugNail(Vec2 p) {
  if (!hits(pliers_use[1], p)) return;
  // One method serves two tugs; the step at entry decides the bar, 30 or 60, and the step that
  // follows.
  const bool first = step_ == Tug1Waits;
  step_ = first ? Tugging1 : Tugging2;
  hideHint();
  run(pliers_use[1], tugRock());
  playOnce("rubber-stretch.mp3");
  bars_.bar(2)->setPercentage(first ? 30.0f : 60.0f);
  soundLater(0.0f, "no.mp3");
  // tugRock is five turns of 0.2 s, so the next tug is accepted when the rocking has ended.
  setStepLater(1.0f, first ? Tug2Waits : Tug3Waits);
}

void Car_Repairing::pullNailOut(Vec2 p) {
  if (!hits(pliers_use[1], p)) return;
  hideHint();
  // The two pliers pictures swap at 1.6 s: the gripping one rocks 1.0 s, pulls 0.1 s, rests 0.5 s
  // and hides, while the hidden one moves 0.6 s, waits 1.0 s and shows. The nail's pictures swap
  // at 1.09 s, as the pull ends.
  endStage({.next = NailComingOut,
            .out = {{{pliers_use[1]}, sequence(tugRock(), moveTo(0.1f, {459.72f, 430.80f}), delay(0.5f), hide())},
                    {{pliers_use[0]},
                     sequence(moveTo(0.6f, {461.52f, 277.20f}), delay(1.0f), show(), delay(0.5f),
                              moveTo(0.5f, {896.90f, 57.60f}), hide())},
                    {{nail[0]}, fadeOut(0.01f), 1.09f},
                    {{nail[1]}, sequence(fadeIn(0.01f), delay(0.5f), moveBy(0.5f, {0.0f, -700.0f})), 1.09f}},
            .own = [this] { pullNailSoundsAndBars(); }});
}

// The bar frame and the tug's bar leave after 1.1 s; the reamer comes in as the pliers leave.
void Car_Repairing::pullNailSoundsAndBars() {
  showFor(nail_sparkle, 2.0f, 1.0f);
  bars_.frameOut(false, 1.1f);
  bars_.barOut(2, 1.1f);
  // At 2.6 s the pliers are home and hidden, so their thumb shows and then leaves until 3.7 s. The
  // reamer's thumb slides in from there to 4.7 s, when its hint is due.
  run(pliers_thumb, showAndLeave(2.6f));
  run(reamer_thumb, slideOnto(3.7f));
  later(0.0f, [this] {
    playOnce("rubber-stretch.mp3");
    bars_.bar(2)->setPercentage(100.0f);
    step_ = ReamerWaits;
    hintLater(4.7f);
  });
  soundLater(1.0f, kButtonSound);
  soundLater(1.0f, kTalented);
  soundLater(2.0f, kParticleSound);
  soundLater(2.0f, "P043_screw_putdown.mp3");
  soundLater(2.7f, kPanelCome);
  soundLater(3.7f, kPopUpOpen);
}

// ---- tyre patch and pump ----

void Car_Repairing::reamPuncture() {
  step_ = Reaming;
  hideHint();
  run(reamer_use, sequence(jumpTo(0.5f, {333.5f, 541.2f}, 100, 1), delay(0.1f),
                           moveTo(0.25f, {377.7f, 494.4f}), moveTo(1.0f, {348.8f, 524.4f}),
                           moveTo(0.25f, {422.8f, 441.6f}), moveTo(1.0f, {348.8f, 490.8f}),
                           moveTo(0.25f, {438.1f, 424.8f}), moveTo(1.0f, {333.5f, 541.2f})));
  // The 0.5 s jump and 0.1 s rest end here, just before the first push, so the reamer flies in
  // with its old order and is covered only as it goes into the tyre.
  later(0.6f, [this] {
    reamer_use->setLocalZOrder(2);
    tyre_up->setLocalZOrder(5);  // the tyre top now covers the reamer's point
    playOnce("Rubber_Squez.mp3");
  });
  // One push and pull takes 0.25 + 1.0 s, so the squeezes fall at 0.6 s, 1.85 s and 3.1 s. Changed
  // stroke times need changed sound times.
  soundLater(1.85f, "Rubber_Squez.mp3");
  soundLater(3.1f, "Rubber_Squez.mp3");
  soundLater(3.1f, "great.mp3");
  target_ring->setVisible(false);
  soundLater(0.0f, kPanelCome);
  soundLater(2.1f, kPopUpOpen);
  run(strip_packet, slideOnto(3.1f));
  setStepLater(4.1f, StripWaits);
}

void Car_Repairing::threadStrip() {
  step_ = StripPulling;
  target_ring->stopAllActions();
  target_ring->setVisible(false);
  hideHint();
  soundLater(0.2f, "Rubber_Squez.mp3");
  soundLater(0.2f, "cool.mp3");
  // The strip is threaded and pulled by 1.2 s (0.2 + 1.0). Strip and needle then fade together
  // while soy_co fades in, and at 2.2 s GlueWaits begins.
  run(strip_use, sequence(moveTo(0.2f, {403.8f, 330.0f}), moveTo(1.0f, {466.9f, 393.6f}), fadeOut(1.0f)));
  run(needle_use, delayed(1.2f, fadeOut(1.0f)));
  run(needle_top, delayed(1.2f, fadeOut(1.0f)));
  run(soy_co, delayed(1.2f, fadeIn(1.0f)));
  setStepLater(2.2f, GlueWaits);
  // Lifts the knife above the orders 0 to 3 that picking the strip gave out, so it is drawn over
  // the patch when it trims.
  knife_use->setLocalZOrder(5);
}

void Car_Repairing::spreadGlue(Vec2 p) {
  if (!hits(soy_co, p)) return;
  step_ = Gluing;
  // The move ends at 1.0 s, and strip_piece[0] fades in during the same second in which this fades
  // out.
  run(soy_co, sequence(moveTo(1.0f, {404.7f, 456.0f}), fadeOut(1.0f)));
  run(strip_piece[0], delayed(1.0f, fadeIn(1.0f)));
  // The reamer's thumb is out at 3.6 s; the knife's slides in from then and arrives at 4.6 s, when
  // KnifeWaits starts.
  run(reamer_thumb, showAndLeave(2.5f));
  run(knife_thumb, slideOnto(3.6f));
  soundLater(2.6f, kPopUpOpen);
  soundLater(3.6f, kPanelCome);
  playOnce({kPickSound, "rubber-stretch.mp3"});
  soundLater(0.0f, "perfect.mp3");
  hideHint();
  setStepLater(4.6f, KnifeWaits);
}

void Car_Repairing::trimStrip() {
  step_ = Trimming;
  // Landing at 0.5 s, the knife cuts until 1.0 s, when the strip pieces are exchanged. It is home
  // at 1.6 s, the time from which the patched tyre is shown.
  run(knife_use, sequence(jumpTo(0.5f, {524.6f, 537.6f}, 100, 1), moveTo(0.5f, {643.6f, 530.4f}),
                          delay(0.1f), moveTo(0.5f, {900.0f, 139.2f}), hide()));
  soundLater(0.5f, "maker_knife_cut.mp3");
  soundLater(1.0f, "welldone.mp3");
  run(strip_piece[0], delayed(1.0f, fadeOut(0.1f)));
  run(strip_piece[1], delayed(1.0f, fadeIn(0.1f), delay(0.5f), fadeOut(1.0f)));
  run(tyre_nail[0], delayed(1.6f, fadeOut(1.0f)));
  run(tyre_up, delayed(1.6f, fadeOut(0.01f)));
  // The repaired picture fades in until 2.6 s and rests until 3.1 s, when the panel starts to
  // shrink. The pump waits for the panel to be gone at 4.1 s.
  run(tyre_nail[1], delayed(1.6f, fadeIn(1.0f), delay(0.5f), fadeOut(0.01f)));
  showFor(sparkle_particle, 1.6f, 1.0f);
  soundLater(1.6f, "Change_Sound.mp3");
  run(knife_thumb, showAndLeave(1.6f));
  soundLater(1.7f, kPanelCome);
  soundLater(1.7f, kPopUpOpen);
  run(popup_panel, delayed(3.1f, easeBackIn(scaleTo(1.0f, 0.0f))));
  run(air_pump, delayed(4.1f, easeBackOut(moveTo(1.0f, {165.9f, 195.6f}))));
  bars_.frameIn(4.1f, true, 1.0f);
  soundLater(4.1f, kPanelCome);
  soundLater(4.1f, kPopUpOpen);
  setStepLater(5.1f, Pump1Waits);
}

namespace {
// Two frames of 0.5 s, so a stroke lasts one second; lastPumpStroke times the wheel's change by
// it.
ActionPtr pumpFrames() { return playFrames({"air_pump_ani_1.png", "air_pump_ani_2.png"}, 0.5f); }
}  // namespace

void Car_Repairing::pumpStroke(Vec2 p) {
  if (!hits(air_pump, p)) return;
  const bool first = step_ == Pump1Waits;
  step_ = first ? Pumping1 : Pumping2;
  hideHint();
  playOnce(kPickSound);
  run(air_pump, pumpFrames());
  bars_.bar(3)->setPercentage(first ? 30.0f : 60.0f);
  // first is captured by value: step_ already holds Pumping1 or Pumping2 when this runs, so it
  // could not be worked out again here.
  later(0.0f, [this, first] {
    playOnce("air-pump.mp3");
    step_ = first ? Pump2Waits : Pump3Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::lastPumpStroke(Vec2 p) {
  if (!hits(air_pump, p)) return;
  step_ = Pumping3;
  hideHint();
  playOnce(kPickSound);
  // The stroke takes 1.0 s, at which moment the flat wheel is exchanged for the fixed one. After a
  // rest of 0.5 s the pump leaves to the left, along with the bar and its frame at 1.5 s.
  run(air_pump, sequence(pumpFrames(), delay(0.5f), easeBackIn(moveBy(1.0f, {-500.0f, 0.0f}))));
  showFor(wheel_sparkle, 1.0f, 1.0f);
  soundLater(1.0f, kParticleSound);
  run(wheel_flat, delayed(1.0f, hide()));
  run(wheel_fixed, delayed(1.0f, show()));
  soundLater(1.5f, kPanelCome);
  soundLater(1.5f, "you_have_got_skills.mp3");
  bars_.frameOut(false, 1.5f);
  bars_.barOut(3, 1.5f);
  // Hands over to the window stage: WindowWaits replaces Pumping3, while the hint is held back
  // until the pump starts to leave.
  later(0.0f, [this] {
    playOnce("air-pump.mp3");
    bars_.bar(3)->setPercentage(100.0f);
    step_ = WindowWaits;
    hintLater(1.5f);
  });
}
