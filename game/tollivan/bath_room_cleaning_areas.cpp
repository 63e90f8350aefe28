// The bathroom's tub, basin filter, tap and floor: what each pick, move and release does.
#include "tollivan/TollivanNames.h"
#include "tollivan/bath_room_cleaning.h"

using B = bath_room_cleaning;

namespace {

constexpr Vec2 kLiquidHome{858.14f, 108.00f};
constexpr Vec2 kOilHome{858.14f, 140.40f};
constexpr Vec2 kMopHome{849.13f, 172.80f};
constexpr Vec2 kRemoverHome{849.13f, 76.80f};
constexpr Vec2 kPlateAt{862.65f, 66.00f};
constexpr Vec2 kLiquidPlateAt{904.11f, 66.00f};
constexpr Vec2 kBrushPlateAt{905.92f, 66.00f};
constexpr Vec2 kBrushAt{907.72f, 96.00f};
constexpr Vec2 kLiquidThumbAt{911.32f, 157.20f};
constexpr Vec2 kPlugOnPlate{865.35f, 75.60f};
constexpr Vec2 kPipeHome{896.00f, 15.60f};
// These tables count from 0 while the patches, cracks and spots they belong to are numbered from
// 1, so the callers index them with i - 1: patch 1 takes kTubPourAt[0].
constexpr Vec2 kTubPourAt[3] = {{647.21f, 391.20f}, {637.30f, 627.60f}, {361.46f, 508.80f}};
constexpr Vec2 kCrackStart[2] = {{909.52f, 492.00f}, {777.01f, 574.80f}};
constexpr Vec2 kCrackEnd[2] = {{940.17f, 502.80f}, {813.97f, 571.20f}};
constexpr Vec2 kBasinPourAt[4] = {
    {548.96f, 610.80f}, {434.48f, 507.60f}, {650.82f, 382.80f}, {879.77f, 532.80f}};
constexpr Vec2 kFloorPourAt[2] = {{430.87f, 172.80f}, {988.85f, 342.00f}};
constexpr float kBarY = 398.80f;

// Ten frames at 0.25 s make the pour 2.5 s long, and the timers of the tub and basin pours are set
// to that length. Adding or removing a frame means moving those timers too.
const char* const kPourFrames[] = {
    "liquid_animation_1.png", "liquid_animation_2.png", "liquid_animation_3.png",
    "liquid_animation_4.png", "liquid_animation_5.png", "liquid_animation_4.png",
    "liquid_animation_5.png", "liquid_animation_4.png", "liquid_animation_5.png",
    "liquid_animation_0.png",
};

// Wraps the sound in an action, so it plays when a sequence reaches it and not when the sequence
// is built. Only the pointer is captured, so the name must outlive the action, as a string literal
// does.
engine::ActionPtr soundNow(const char* file) {
  return call([file] { playOnce(file); });
}

// The bottle's pulse while it pours: `times` of 0.9 and back with a 0.8 s rest, from 0.3 s.
engine::ActionPtr bottlePulse(int times) {
  // One round lasts 0.5 + 0.5 + 0.8 = 1.8 s, the same as one round of drip, so bottle and drop
  // keep step. Three rounds end at 0.3 + 5.4 = 5.7 s and two at 3.9 s, in both cases before the
  // caller sends the bottle home.
  return delayed(0.3f, repeat(sequence(scaleTo(0.5f, 0.9f), scaleTo(0.5f, 1.0f), delay(0.8f)),
                              unsigned(times)));
}

// A rubbed patch loses one opacity step; true when it has just come clean (10 or less).
bool rubOnce(Sprite* patch) {
  // There is no guard against wrapping below 0 here: the callers must skip a patch at 10 or less
  // first. That same test makes the true result come once per patch. A patch starting at 255 needs
  // 245 calls.
  patch->setOpacity(uint8_t(patch->getOpacity() - 1));
  return patch->getOpacity() <= 10;
}

// The zero test matters because opacity is an unsigned byte, and one step below 0 would wrap to
// 255 and bring the dirt back at full strength.
void lower(Sprite* node) {
  if (node->getOpacity() > 0) node->setOpacity(uint8_t(node->getOpacity() - 1));
}

}  // namespace

// ---- shared parts of the pours ----

void B::pourFrames(Sprite* bottle, Vec2 rest) {
  // The frames take 2.5 s, the wait 0.3 s and the move 0.5 s, so the bottle leaves for `rest` at
  // 2.8 s and is hidden at 3.3 s. The pour methods show the plate again at 2.8 s and the thumb at
  // 3.3 s to match.
  engine::Animation* animation = engine::Animation::create();
  for (const char* frame : kPourFrames) animation->addSpriteFrameWithFile(frame);
  animation->setDelayPerUnit(0.25f);
  bottle->runAction(sequence(animate(animation), delay(0.3f), moveTo(0.5f, rest), hide()));
}

// A drop drips `times` from 0.3 s: shown, faded in, 70 down while it fades out with its sound,
// then back in the bottle.
void B::drip(Sprite* drop, Vec2 home, int times) {
  // A missing drop is accepted and the pour goes on without it. In each round place(home) undoes
  // the relative 70 fall; without it every drop would start 70 lower than the one before.
  if (!drop) return;
  drop->runAction(delayed(
      0.3f, repeat(sequence(show(), fadeTo(0.5f, 255),
                            spawn(moveBy(1.0f, {0.0f, -70.0f}), fadeTo(1.0f, 0),
                                  soundNow("Quorvin_drop.mp3")),
                            hide(), place(home), delay(0.3f)),
                   unsigned(times))));
}

// ---- the tub ----

void B::touchTub(Vec2 p) {
  // The early return keeps the tap that opens the tub from going further: tapRoomTub sets
  // PlugWaits, and the same point would otherwise be tested against the old plug at once.
  if (tub_state == TubWaits) {
    tapRoomTub(p);
    return;
  }
  // The plug, the germs and the liquid are tested one after another on the same touch.
  pullOldPlug(p);
  // Each step may advance tub_state for the next one. Pulling the plug sets Germs, so a germ under
  // the same point is counted by the same tap, and the fourth germ sets LiquidWaits before the
  // tools are tested.
  tapGerms(p);
  pickTubTool(p);
}

void B::tapRoomTub(Vec2 p) {
  if (!hits(room_tub, p)) return;
  hideHint();
  lockTouches();
  scheduleOnce(ENGINE_SEL(B::bath_popup_open), 0.1f);
  // The state moves on at once although the popup opens 0.1 s later, so a second tap in between
  // cannot schedule the popup again.
  tub_state = PlugWaits;
}

void B::pullOldPlug(Vec2 p) {
  if (tub_state != PlugWaits || !hits(old_plug, p)) return;
  swayHint({564.28f, 349.20f}, {555.27f, 349.20f}, 2.2f);
  // The drain sound loops, so something has to end it. The water starts to shrink at 0.2 s and
  // takes 2.0 s, and stopAll comes at 2.2 s as it reaches scale 0. stopAll silences every other
  // playing sound as well.
  engine::AudioEngine::play2d("water_suck.mp3", true, 1.0f);
  old_plug->setVisible(false);
  dirty_water->runAction(delayed(0.2f, scaleTo(2.0f, 0.0f)));
  runAction(delayed(2.2f, call([] { engine::AudioEngine::stopAll(); })));
  appreciateAfter(2.4f);
  touchManageAfter(2.5f);
  tub_state = Germs;  // this tap leaves the touch lock free
}

void B::tapGerms(Vec2 p) {
  if (tub_state != Germs) return;
  for (int i = 1; i <= 4; ++i) {
    Sprite* germ = germs[i];
    // Opacity doubles as the tapped mark: 255 is a germ still to be tapped and 254, set below, one
    // already counted. Without it, further taps during the 0.5 s shrink would count the same germ
    // again.
    if (!hits(germ, p) || germ->getOpacity() != 255) continue;
    hideHint();
    ++germ_count;
    scheduleOnce(ENGINE_SEL(B::random_sound), 0.1f);
    sparkle("jums.plist", germ->getPosition(), 1.0f, 0.4f);
    // Whatever the germ was running is stopped first, so that it cannot work against the reset to
    // full scale and the shrink that follows.
    germ->stopAllActions();
    germ->setScale(1.0f);
    germ->runAction(delayed(0.1f, scaleTo(0.5f, 0.0f)));
    germ->setOpacity(254);
    touchManageAfter(0.4f);
    lockTouches();
    // The loop does not stop at the first hit, so overlapping germs can all be counted by one tap.
    // The equality test still passes once, because closeGerms moves the count on to 5.
    if (germ_count == 4) closeGerms();
  }
}

void B::closeGerms() {
  pointHint({831.10f, 105.60f}, {448.90f, 225.60f}, 2.0f);
  appreciateAfter(0.1f);
  tub_state = LiquidWaits;
  // One past the target marks the step as closed. The other counters follow the same pattern:
  // liquid_count goes to 4 after 3 patches, crack_count to 3 after 2 cracks.
  germ_count = 5;
  // Plate, thumb and bottle share a 1.0 s delay and a 1.0 s slide, so they travel as one and stand
  // still at 2.0 s, when the hint is due. touchManageAfter follows 0.1 s later.
  tool_plate->runAction(plateSlide(kLiquidPlateAt, 1.0f, common::kPlateInSound, 1.0f));
  liquid_thumb->runAction(plateSlide(kLiquidThumbAt, 1.0f, nullptr, 1.0f));
  liquid_bottle->runAction(plateSlide(kLiquidHome, 1.0f, nullptr, 1.0f));
  touchManageAfter(2.1f);
}

void B::pickTubTool(Vec2 p) {
  // Only the Waits states accept a pick. While a pour or a crack filling runs, the state is
  // LiquidPouring or CrackFilling and the touch falls to the default.
  switch (tub_state) {
    case LiquidWaits:
      if (pickAt(p, liquid_thumb, liquid_bottle, &tub_state, LiquidHeld))
        showDryRings(liquid_patches, tub_rings, 3);
      return;
    case BrushWaits:
      pickAt(p, brush_thumb, brush, &tub_state, BrushHeld, &brush_sound, "brush.mp3");
      return;
    case TubeWaits:
      pickAt(p, tube_thumb, tube, &tub_state, TubeHeld);
      return;
    case NewPlugWaits:
      // The plug lies on the plate with no thumb of its own, so this case does the pick by hand
      // instead of through pickAt: hint, sound, plate, lock and state are each set here.
      if (!hits(new_plug, p)) return;
      hideHint();
      playOnce("button_touch.mp3");
      tool_plate->setVisible(false);
      lockTouches();
      tub_state = NewPlugHeld;
      return;
    case PipeWaits:
      pickAt(p, pipe_thumb, water_pipe, &tub_state, PipeHeld, &shower_sound, "shower_new_1.mp3");
      return;
    default:
      return;
  }
}

void B::useTubTool(Vec2 p) {
  switch (tub_state) {
    case LiquidHeld:
      liquid_bottle->setPosition(p);
      // The tip sprite, not the bottle, is what meets the patches. All the tools share it and its
      // scale stays until some code sets it again; this case sets the position only.
      tool_tip->setPosition(p);
      // Opacity 0 marks a patch that is still dry. A poured one is at 255 by 0.75 + 1.5 = 2.25 s,
      // before LiquidWaits returns at 3.0 s, so the next pick finds it taken.
      for (int i = 1; i <= 3; ++i)
        if (meets(tool_tip, liquid_patches[i]) && liquid_patches[i]->getOpacity() == 0)
          pourOnTubPatch(i);
      if (liquid_count == 3) closeTubLiquid();
      return;
    case BrushHeld:
      scrubTubPatches(p);
      return;
    case TubeHeld:
      tube->setPosition(p);
      tool_tip->setPosition(p + kTubeTip);
      tool_tip->setScale(0.7f);
      // A cream scale of exactly 0 marks an open crack. The cream is full size at 1.3 s and the
      // state leaves CrackFilling at 1.9 s, so the same crack is not filled twice.
      for (int i = 1; i <= 2; ++i)
        if (meets(tool_tip, tub_cracks[i]) && cream_patches[i]->getScale() == 0.0f) fillCrack(i);
      if (crack_count == 2) closeCracks();
      return;
    case NewPlugHeld:
      new_plug->setPosition(p);
      // The test is turned round: it asks whether the plug's sprite covers one of two drain
      // points, not whether the finger does. Either point is enough to seat it.
      if (hits(new_plug, kDrainPoints[0]) || hits(new_plug, kDrainPoints[1])) seatNewPlug();
      return;
    case PipeHeld:
      fillTub(p);
      return;
    default:
      return;
  }
}

void B::pourOnTubPatch(int i) {
  ++liquid_count;
  stopAllLater(0.3f, "rubbing_cream.mp3", 2.0f);
  // The bottle jumps from the finger to a fixed place for this patch. From here the pour runs on
  // timers, and moves and releases are ignored because LiquidPouring has no case in useTubTool or
  // returnTubTool.
  liquid_bottle->setPosition(kTubPourAt[i - 1]);
  tub_rings[i]->setVisible(false);
  pourFrames(liquid_bottle, {858.14f, 117.60f});
  liquid_patches[i]->runAction(delayed(0.75f, fadeTo(1.5f, 255)));
  tool_plate->runAction(delayed(2.8f, show()));
  liquid_thumb->runAction(delayed(3.3f, show()));
  appreciateAfter(2.5f);
  touchManageAfter(3.4f);
  // LiquidPouring holds for 3.0 s, then setLater puts LiquidWaits back, 0.3 s before the thumb
  // reappears and 0.4 s before touchManageAfter.
  tub_state = LiquidPouring;
  setLater(&tub_state, LiquidWaits, 3.0f);
}

// The closing's write of BrushWaits is queued after the pour's own return, so it stands.
void B::closeTubLiquid() {
  pointHint({805.86f, 84.00f}, {433.58f, 242.40f}, 6.0f);
  setLater(&tub_state, BrushWaits, 3.0f);
  // The last pour hides its bottle at 3.3 s, so the old set can leave at 4.0 s. The plate is gone
  // at 4.5 s, waits 0.5 s and comes back at 5.0 s together with the brush. All rest at 6.0 s, when
  // the hint comes.
  liquid_bottle->runAction(delayed(4.0f, plateSlide({1500.0f, 100.0f}, 0.5f), hide()));
  liquid_thumb->runAction(plateSlide({1500.0f, 157.20f}, 0.5f, nullptr, 4.0f));
  tool_plate->runAction(delayed(4.0f, plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound),
                                plateSlide(kBrushPlateAt, 1.0f, common::kPlateInSound, 0.5f)));
  brush_thumb->runAction(plateSlide(kBrushAt, 1.0f, nullptr, 5.0f));
  brush->runAction(plateSlide(kBrushAt, 1.0f, nullptr, 5.0f));
  stage_bar_.slideIn(5.0f);
  touchManageAfter(6.1f);
  liquid_count = 4;
}

void B::scrubTubPatches(Vec2 p) {
  brush->setPosition(p);
  tool_tip->setPosition(p + kBrushTip);
  for (int i = 1; i <= 3; ++i) {
    Sprite* patch = liquid_patches[i];
    // A patch below 11 is finished and skipped. That keeps rubOnce from wrapping and keeps a clean
    // patch from being counted twice while the others are still being rubbed.
    if (!meets(tool_tip, patch) || patch->getOpacity() < 11) continue;
    brush_bubbles->setVisible(true);
    const bool clean = rubOnce(patch);
    lower(tub_dirts[i]);
    // Each move over a patch adds one step. Three patches rubbed from 255 to 10 give 3 x 245 x
    // 0.13 = 95.55, so the rubs alone stop short of 100. A change to the patch count or the
    // threshold needs a new step size.
    common::StageBars::add(bar(), 0.13);
    brush_sound.resume();
    if (!clean) continue;
    brush_bubbles->setVisible(false);
    ++scrub_count;
    brush_sound.pause();
    praiseDone(patch->getPosition(), "okicon.plist");
    // Opacity 1 is under the threshold, so the patch is left alone from now on. The loop after the
    // third patch clears patches and dirt to 0 together.
    patch->setOpacity(1);
  }
  if (scrub_count != 3) return;
  pointHint({779.72f, 58.80f}, {782.42f, 440.40f}, 4.0f);
  brush_bubbles->setVisible(false);
  for (int i = 1; i <= 3; ++i) {
    liquid_patches[i]->setOpacity(0);
    tub_dirts[i]->setOpacity(0);
  }
  scrub_count = 4;
  finishScrub(brush, brush_thumb->getPosition(), brush_thumb, 66.0f, 96.0f, 96.0f);
  // The plate comes back with the tube at 3.0 s, which leaves finishScrub that long to put the
  // brush away. The slide ends at 4.0 s, with the hint, and touchManageAfter follows at 4.1 s.
  tool_plate->runAction(plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 3.0f));
  tube_thumb->runAction(plateSlide({848.23f, 73.20f}, 1.0f, nullptr, 3.0f));
  tube->runAction(plateSlide({848.23f, 73.20f}, 1.0f, nullptr, 3.0f));
  brush_sound.stop();
  touchManageAfter(4.1f);
  tub_state = TubeWaits;
}

void B::fillCrack(int i) {
  playOnce("cream.mp3");
  ++crack_count;
  // The tube is drawn along the crack from 0.2 to 1.2 s while the cream grows from 0.3 to 1.3 s.
  // The tube then goes home from 1.4 s and is hidden at 1.9 s, just as the thumb is shown and
  // TubeWaits returns.
  tube->setPosition(kCrackStart[i - 1]);
  tube->runAction(sequence(delay(0.2f), moveTo(1.0f, kCrackEnd[i - 1]), delay(0.2f),
                           moveTo(0.5f, tube_thumb->getPosition()), hide()));
  cream_patches[i]->runAction(delayed(0.3f, scaleTo(1.0f, 1.0f)));
  tool_plate->setVisible(true);
  tube_thumb->runAction(delayed(1.9f, show()));
  tub_state = CrackFilling;
  setLater(&tub_state, TubeWaits, 1.9f);
  appreciateAfter(1.4f);
  touchManageAfter(2.1f);
}

void B::closeCracks() {
  pointHint({812.17f, 56.40f}, {680.56f, 285.60f}, 6.0f);
  crack_count = 3;
  // This has the same 1.9 s delay as the return to TubeWaits in fillCrack and is queued after it,
  // so NewPlugWaits is the value that stays. Calling closeCracks before fillCrack, or shortening
  // this delay, would bring the tube back.
  setLater(&tub_state, NewPlugWaits, 1.9f);
  for (int i = 1; i <= 2; ++i) {
    cream_patches[i]->runAction(delayed(2.0f, fadeTo(2.0f, 0)));
    tub_cracks[i]->runAction(delayed(2.0f, fadeTo(2.0f, 0)));
  }
  // Cream and cracks have faded by 4.0 s and the tube's plate leaves at 4.2 s. It is out at 4.7 s
  // and starts back 0.3 s later, at 5.0 s, which is the delay given to the plug.
  tool_plate->runAction(delayed(4.2f, plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound),
                                plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 0.3f)));
  tube_thumb->runAction(plateSlide({1500.0f, 73.20f}, 0.5f, nullptr, 4.2f));
  tube->runAction(plateSlide({1500.0f, 73.20f}, 0.5f, nullptr, 4.2f));
  new_plug->runAction(plateSlide(kPlugOnPlate, 1.0f, nullptr, 5.0f));
  touchManageAfter(6.1f);
}

void B::seatNewPlug() {
  pointHint({783.32f, 62.40f}, {437.18f, 364.80f}, 2.0f);
  new_plug->setPosition({733.75f, 302.40f});
  // The sparkle takes its place from the plug, so the plug has to be set on the drain before this
  // call.
  praiseDone(new_plug->getPosition(), "okicon.plist");
  // The plate was hidden when the plug was picked, so it is shown before it slides out. It returns
  // at 0.2 + 0.5 + 0.3 = 1.0 s, in step with the pipe's thumb and the bar.
  tool_plate->runAction(sequence(delay(0.2f), show(),
                                 plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound),
                                 plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 0.3f)));
  pipe_thumb->runAction(plateSlide({848.23f, 73.20f}, 1.0f, nullptr, 1.0f));
  stage_bar_.slideIn(1.0f);
  touchManageAfter(2.1f);
  tub_state = PipeWaits;
}

// The clean water grows by 0.01 a filling move, in single precision: 0.9 is passed on the 91st.
void B::fillTub(Vec2 p) {
  Vec2 at = p;
  // Only the drawn pipe is held in bounds: a touch at y 470 puts it at 458, and one at x 600 puts
  // it at 630. The tip below is placed from the raw touch, so filling still follows the finger.
  if (at.y > 459.0f) at.y = 458.0f;
  if (at.y < 157.0f) at.y = 158.0f;
  if (at.x < 631.0f) at.x = 630.0f;
  water_pipe->setPosition(at);
  tool_tip->setPosition(p + kShowerTip);
  tool_tip->setScale(0.7f);
  if (!meets(tool_tip, tub_bg) || clean_water->getScale() >= 1.0f) return;
  water_stream->setVisible(true);
  shower_sound.resume();
  common::StageBars::add(bar(), 1.0);
  clean_water->setScale(clean_water->getScale() + 0.01f);
  if (clean_water->getScale() < 0.9f) return;
  hideHint();
  shower_sound.stop();
  sparkle("Back_Level_Button.plist", clean_water->getPosition(), 1.5f, 0.5f);
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  // Ninety-one filling moves of 1.0 bring the bar to about 91, so it is set to 100 by hand.
  bar()->setPercentage(100.0f);
  clean_water->setOpacity(255);
  water_stream->setVisible(false);
  barOut(1.0f);
  tool_plate->setVisible(true);
  tool_plate->runAction(plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound, 1.5f));
  // The pipe goes home from 0.5 to 1.0 s and is hidden exactly when its thumb is shown. Thumb and
  // plate then leave together at 1.5 s and are out at 2.0 s, half a second before the popup
  // closes.
  pipe_thumb->runAction(sequence(delay(1.0f), show(), plateSlide({1500.0f, 73.20f}, 0.5f, nullptr, 0.5f)));
  water_pipe->runAction(sequence(delay(0.5f), plateSlide(kPipeHome, 0.5f), hide(),
                                 moveTo(0.5f, {1500.0f, 15.60f})));
  scheduleOnce(ENGINE_SEL(B::bath_popup_close), 2.5f);
  // Finishing the tub is what opens the next job: touchBasin takes its first tap only in
  // BasinWaits. TubDone has no case in the tub's switches, so the tub then ignores touches.
  basin_state = BasinWaits;
  tub_state = TubDone;
}

void B::returnTubTool(Vec2) {
  // A release counts only while a tool is held. During a pour or a filling the default leaves
  // everything to the timers that are already running.
  switch (tub_state) {
    case LiquidHeld:
      // The two points are those of the hint that closeGerms gave, and the last argument is true
      // only until the first patch is poured. The other cases pass their own step's hint points
      // and test the same way for no progress so far.
      giveBack(liquid_bottle, kLiquidHome, liquid_thumb, {831.10f, 105.60f}, {448.90f, 225.60f},
               liquid_count == 0);
      for (int i = 1; i <= 3; ++i) tub_rings[i]->setVisible(false);
      tub_state = LiquidWaits;
      return;
    case BrushHeld:
      brush_sound.stop();
      giveBack(brush, brush_thumb->getPosition(), brush_thumb, {805.86f, 84.00f},
               {433.58f, 242.40f}, bar()->getPercentage() == 0.0f);
      brush_bubbles->setVisible(false);
      tub_state = BrushWaits;
      return;
    case TubeHeld:
      giveBack(tube, tube_thumb->getPosition(), tube_thumb, {779.72f, 58.80f}, {782.42f, 440.40f},
               crack_count == 0);
      tub_state = TubeWaits;
      return;
    case NewPlugHeld:
      giveBack(new_plug, kPlugOnPlate, nullptr, {812.17f, 56.40f}, {680.56f, 285.60f}, true);
      tub_state = NewPlugWaits;
      return;
    case PipeHeld:
      shower_sound.stop();
      giveBack(water_pipe, kPipeHome, pipe_thumb, {783.32f, 62.40f}, {437.18f, 364.80f},
               bar()->getPercentage() == 0.0f);
      water_stream->setVisible(false);
      tub_state = PipeWaits;
      return;
    default:
      return;
  }
}

// ---- the basin and its filter ----

void B::touchBasin(Vec2 p) {
  // The basin works through nested popups: the first tap opens the basin, the second the filter
  // close-up. Each sets the next state at once, so a repeated tap cannot schedule the same popup
  // twice.
  switch (basin_state) {
    case BasinWaits:
      if (!hits(dirty_basin, p)) return;
      hideHint();
      scheduleOnce(ENGINE_SEL(B::basin_popup_open), 0.1f);
      basin_state = FilterWaits;
      lockTouches();
      return;
    case FilterWaits:
      if (!hits(small_filter_dirt, p)) return;
      hideHint();
      scheduleOnce(ENGINE_SEL(B::small_dirt_open_popup), 0.1f);
      basin_state = SpongeWaits;
      lockTouches();
      return;
    case SpongeWaits:  // the sponge leaves the touch lock as it is
      pickAt(p, sponge_thumb, sponge, &basin_state, SpongeHeld, &sponge_sound, "sponge.mp3", false);
      return;
    case RemoverWaits:
      if (!pickAt(p, remover_thumb, hole_remover, &basin_state, RemoverHeld, &remover_sound,
                  "cotton.mp3"))
        return;
      // Only holes that are still dirty get a turning ring, so a remover picked up a second time
      // points at the remaining work.
      for (int i = 1; i <= 4; ++i) {
        if (filter_holes[i]->getOpacity() <= 10) continue;
        hole_rings[i]->setVisible(true);
        hole_rings[i]->runAction(repeatForever(rotateTo(2.0f, -720.0f)));
      }
      return;
    default:  // HolesDone takes no tap: the pipe clean-up is not offered
      return;
  }
}

void B::useFilterTool(Vec2 p) {
  // Two plain tests are enough. Wiping the last dirt leaves RemoverWaits, not RemoverHeld, so one
  // move cannot run both tools.
  if (basin_state == SpongeHeld) wipeFilterDirts(p);
  if (basin_state == RemoverHeld) clearFilterHoles(p);
}

void B::wipeFilterDirts(Vec2 p) {
  sponge->setPosition(p);
  for (int i = 1; i <= 3; ++i) {
    Sprite* dirt = filter_dirts[i];
    // The whole sponge is tested here, without tool_tip, so a wide sponge can rub several dirts in
    // one move. Each of them loses one step and adds to the bar.
    if (!meets(dirt, sponge) || dirt->getOpacity() <= 10) continue;
    sponge_bubbles->setVisible(true);
    const bool clean = rubOnce(dirt);
    common::StageBars::add(bar(), 0.13);
    sponge_sound.resume();
    if (!clean) continue;
    ++sponge_count;
    sponge_sound.pause();
    praiseDone(dirt->getPosition(), "Back_Level_Button.plist", 0.7f);
    dirt->setOpacity(0);
  }
  if (sponge_count != 3) return;
  pointHint(kRemoverHintFrom, kRemoverHintTo, 4.0f);
  sponge_count = 4;
  sponge_bubbles->setVisible(false);
  tool_plate->setVisible(true);
  // Three dirts from full opacity add 3 x 245 x 0.13 = 95.55, so the bar is topped up before it
  // leaves. It slides in again at 3.0 s for the remover.
  bar()->setPercentage(100.0f);
  barOut(1.0f);
  stage_bar_.slideIn(3.0f);
  tool_plate->runAction(delayed(2.0f, plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound),
                                plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 0.5f)));
  // The sponge goes home from 1.0 to 1.5 s and is swapped for its thumb. Both then wait 0.5 s and
  // leave at 2.0 s with the plate, which comes back at 3.0 s carrying the remover.
  sponge->runAction(sequence(delay(1.0f),
                             spawn(plateSlide(kSpongeHome, 0.5f), soundNow(common::kReturnToolSound)),
                             hide(), plateSlide({1500.0f, 94.80f}, 0.5f, nullptr, 0.5f)));
  sponge_thumb->runAction(sequence(delay(1.5f), show(), plateSlide({1500.0f, 86.40f}, 0.5f, nullptr, 0.5f)));
  remover_thumb->runAction(plateSlide({861.75f, 70.80f}, 1.0f, nullptr, 3.0f));
  hole_remover->runAction(plateSlide(kRemoverHome, 1.0f, nullptr, 3.0f));
  sponge_sound.stop();
  touchManageAfter(4.1f);
  basin_state = RemoverWaits;
}

void B::clearFilterHoles(Vec2 p) {
  tool_tip->setScale(0.6f);
  tool_tip->setPosition(p + kRemoverTip);
  hole_remover->setPosition(p);
  for (int i = 1; i <= 4; ++i) {
    Sprite* hole = filter_holes[i];
    if (!meets(hole, tool_tip) || hole->getOpacity() <= 10) continue;
    const bool clean = rubOnce(hole);
    // The step is smaller because there are four holes: from full opacity they add 4 x 245 x 0.088
    // = 86.24. The rest is filled in by setting the bar to 100 at the end.
    common::StageBars::add(bar(), 0.088);
    remover_sound.resume();
    remover_dust->setVisible(true);
    if (!clean) continue;
    remover_dust->setVisible(false);
    ++remover_count;
    // The ring turns in an endless action, so it is stopped as well as hidden. The release does
    // the same for all four.
    hole_rings[i]->stopAllActions();
    hole_rings[i]->setVisible(false);
    remover_sound.pause();
    praiseDone(hole->getPosition(), "okicon.plist");
    hole->setOpacity(0);
  }
  if (remover_count != 4) return;
  for (int i = 1; i <= 4; ++i) filter_holes[i]->setOpacity(0);
  remover_dust->setVisible(false);
  remover_count = 5;
  bar()->setPercentage(100.0f);
  barOut(1.0f);
  tool_plate->setVisible(true);
  tool_plate->runAction(plateSlide({1500.0f, 123.60f}, 0.5f, common::kPlateOutSound, 2.0f));
  // The remover is home and hidden at 1.0 s, when its thumb appears. Thumb and plate leave at 2.0
  // s and are out at 2.5 s, before the close-up is closed at 3.0 s.
  hole_remover->runAction(sequence(delay(0.5f), plateSlide({844.62f, 84.00f}, 0.5f), hide(),
                                   moveTo(0.5f, {1500.0f, 84.00f})));
  remover_thumb->runAction(sequence(delay(1.0f), show(), plateSlide({1500.0f, 70.80f}, 0.5f, nullptr, 1.0f)));
  remover_sound.stop();
  scheduleOnce(ENGINE_SEL(B::small_dirt_close_popup), 3.0f);
  basin_state = HolesDone;  // the lock stays as the pick left it
}

void B::returnFilterTool(Vec2) {
  switch (basin_state) {
    case SpongeHeld:
      sponge_sound.stop();
      giveBack(sponge, kSpongeHome, sponge_thumb, kSpongeHintFrom, kSpongeHintTo,
               bar()->getPercentage() == 0.0f);
      sponge_bubbles->setVisible(false);
      basin_state = SpongeWaits;
      return;
    case RemoverHeld:
      remover_sound.stop();
      remover_dust->setVisible(false);
      // All four rings are stopped, whether turning or not. The next pick starts new endless turns
      // for the dirty holes, and these would pile up on any left running.
      for (int i = 1; i <= 4; ++i) {
        hole_rings[i]->stopAllActions();
        hole_rings[i]->setVisible(false);
      }
      giveBack(hole_remover, kRemoverHome, remover_thumb, kRemoverHintFrom, kRemoverHintTo,
               bar()->getPercentage() == 0.0f);
      basin_state = RemoverWaits;
      return;
    default:
      return;
  }
}

// ---- the tap ----

void B::touchTap(Vec2 p) {
  switch (tap_state) {
    // Both handle states share the tap test, and moveHandle tells them apart by reading tap_state.
    case HandleWaits:
    case HandleBackWaits:
      if (hits(tap_handle, p)) moveHandle();
      return;
    case OilWaits:
      pickAt(p, oil_thumb, oil_bottle, &tap_state, OilHeld);
      return;
    // The liquid and the brush are the same sprites the tub used, now driven by tap_state. They
    // were left off the plate at x 1500 and slide in again from there.
    case TapLiquidWaits:
      if (pickAt(p, liquid_thumb, liquid_bottle, &tap_state, TapLiquidHeld))
        showDryRings(basin_spots, basin_rings, 4);
      return;
    case TapBrushWaits:
      pickAt(p, brush_thumb, brush, &tap_state, TapBrushHeld, &brush_sound, "brush.mp3");
      return;
    default:
      return;
  }
}

// The handle comes off for the oil, and goes back on after it.
void B::moveHandle() {
  playOnce("button_touch.mp3");
  lockTouches();
  // Both branches wait for the 0.5 s jump before bringing a tool. Taking the handle off leads to
  // the oil, and putting it back leads to the liquid, whose slide starts at 1.2 s because the
  // sparkle comes first.
  if (tap_state == HandleWaits) {
    pointHint({801.35f, 111.60f}, {545.35f, 572.40f}, 2.0f);
    tap_handle->runAction(jumpTo(0.5f, kHandleOffAt, 100.0f, 1));
    touchManageAfter(2.1f);
    tool_plate->runAction(plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 1.0f));
    oil_thumb->runAction(plateSlide(kOilHome, 1.0f, nullptr, 1.0f));
    oil_bottle->runAction(plateSlide(kOilHome, 1.0f, nullptr, 1.0f));
    tap_state = OilWaits;
    return;
  }
  pointHint({847.32f, 135.60f}, {442.59f, 241.20f}, 2.2f);
  tap_handle->runAction(jumpTo(0.5f, kHandleAt, 100.0f, 1));
  // The sparkle starts at 0.5 s, the moment the handle lands.
  tapSparkle(0.5f);
  liquid_thumb->setLocalZOrder(3);
  liquid_bottle->setLocalZOrder(3);
  tool_plate->runAction(plateSlide(kLiquidPlateAt, 1.0f, common::kPlateInSound, 1.2f));
  liquid_thumb->runAction(plateSlide(kLiquidThumbAt, 1.0f, nullptr, 1.2f));
  liquid_bottle->runAction(plateSlide(kLiquidHome, 1.0f, nullptr, 1.2f));
  touchManageAfter(2.3f);
  tap_state = TapLiquidWaits;
}

// The tap's sparkle: an endless "okicon.plist" on the tap body, seen for 0.5 s from `at`, with the
// chime and the praise.
void B::tapSparkle(float at) {
  if (auto* p = addSparkle("okicon.plist", tap_body->getPosition(), 1.0f, 10)) {
    // The emitter is created now but shown only at `at`, which is 6.2 s after the oil. With a
    // limited duration it could have run out by then. The chime and praise do not depend on it and
    // still come if addSparkle returns null.
    p->setDuration(engine::ParticleSystem::kDurationInfinity);
    p->setVisible(false);
    p->runAction(sequence(delay(at), show(), delay(0.5f), hide()));
  }
  runAction(delayed(at, soundNow("coloring_selected.mp3")));
  appreciateAfter(at);
}

void B::useTapTool(Vec2 p) {
  switch (tap_state) {
    case OilHeld:
      oil_bottle->setPosition(p);
      // The whole bottle is tested against the tap, without tool_tip. oilTap leaves OilHeld at
      // once, so the next move does not start a second oiling.
      if (meets(oil_bottle, tap_body)) oilTap();
      return;
    case TapLiquidHeld:
      liquid_bottle->setPosition(p);
      tool_tip->setPosition(p);
      for (int i = 1; i <= 4; ++i)
        if (meets(basin_spots[i], tool_tip) && basin_spots[i]->getOpacity() == 0)
          pourOnBasinSpot(i);
      if (spot_count == 4) closeTapLiquid();
      return;
    case TapBrushHeld:
      scrubBasinSpots(p);
      return;
    default:
      return;
  }
}

void B::oilTap() {
  swayHint({612.06f, 576.00f}, {599.44f, 576.00f}, 7.3f);
  oil_bottle->setRotation(0.0f);
  oil_bottle->setPosition({677.86f, 675.60f});
  // This pulse and the way home are separate actions on one bottle. The pulse changes only the
  // scale and ends at 5.7 s; the move starts at 6.0 s, so they do not overlap.
  oil_bottle->runAction(bottlePulse(3));
  drip(oil_drop, kOilDropAt, 3);
  oil_bottle->runAction(sequence(delay(6.0f), plateSlide(kOilHome, 0.5f), hide(),
                                 moveTo(0.5f, {1500.0f, 140.40f})));
  // The thumb replaces the bottle at 6.5 s and leaves at 7.0 s with the plate, which was shown at
  // 6.0 s and waits 1.0 s. Both are out at 7.5 s, just before touchManageAfter at 7.6 s.
  oil_thumb->runAction(sequence(delay(6.5f), show(), plateSlide({1500.0f, 140.40f}, 0.5f, nullptr, 0.5f)));
  tool_plate->runAction(sequence(delay(6.0f), show(),
                                 plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound, 1.0f)));
  tapSparkle(6.2f);
  touchManageAfter(7.6f);
  tap_state = HandleBackWaits;
}

// Runs on the same clock as pourOnTubPatch: the spot is full at 2.25 s, the state returns at 3.0 s
// and the bottle is home at 3.3 s. Both depend on the length of pourFrames, so they change
// together.
void B::pourOnBasinSpot(int i) {
  ++spot_count;
  stopAllLater(0.3f, "rubbing_cream.mp3", 2.0f);
  liquid_bottle->setPosition(kBasinPourAt[i - 1]);
  basin_rings[i]->setVisible(false);
  pourFrames(liquid_bottle, kLiquidHome);
  basin_spots[i]->runAction(delayed(0.75f, fadeTo(1.5f, 255)));
  tool_plate->runAction(delayed(2.8f, show()));
  liquid_thumb->runAction(delayed(3.3f, show()));
  appreciateAfter(2.5f);
  touchManageAfter(3.4f);
  setLater(&tap_state, TapLiquidWaits, 3.0f);
  tap_state = TapLiquidPouring;
}

// The closing's write of TapBrushWaits is queued after the pour's own return, so it stands.
void B::closeTapLiquid() {
  pointHint({817.58f, 80.40f}, {443.49f, 243.60f}, 6.0f);
  // Brush and thumb come from the tub step and are given draw order 3 before they slide in, as
  // moveHandle does for the liquid.
  brush->setLocalZOrder(3);
  brush_thumb->setLocalZOrder(3);
  setLater(&tap_state, TapBrushWaits, 3.0f);
  liquid_bottle->runAction(delayed(4.0f, plateSlide({1500.0f, 108.0f}, 0.5f), hide()));
  liquid_thumb->runAction(plateSlide({1500.0f, 157.20f}, 0.5f, nullptr, 4.0f));
  tool_plate->runAction(delayed(4.0f, plateSlide({1500.0f, 66.0f}, 0.5f, common::kPlateOutSound),
                                plateSlide(kBrushPlateAt, 1.0f, common::kPlateInSound, 0.5f)));
  brush_thumb->runAction(plateSlide(kBrushAt, 1.0f, nullptr, 5.0f));
  brush->runAction(plateSlide(kBrushAt, 1.0f, nullptr, 5.0f));
  stage_bar_.slideIn(5.0f);
  spot_count = 5;
  touchManageAfter(6.1f);
}

void B::scrubBasinSpots(Vec2 p) {
  brush->setPosition(p);
  tool_tip->setPosition(p + kBrushTip);
  for (int i = 1; i <= 4; ++i) {
    Sprite* spot = basin_spots[i];
    if (!meets(spot, tool_tip) || spot->getOpacity() <= 10) continue;
    brush_bubbles->setVisible(true);
    const bool clean = rubOnce(spot);
    lower(basin_dirts[i]);
    // Four spots from 255 to 10 give 4 x 245 x 0.1 = 98 on the bar.
    common::StageBars::add(bar(), 0.1);
    brush_sound.resume();
    if (!clean) continue;
    brush_bubbles->setVisible(false);
    ++scrub_spot_count;
    brush_sound.pause();
    praiseDone(spot->getPosition(), "okicon.plist");
    // Spot and dirt wait at 1, under the threshold of 10, until all four are done. The loop below
    // then clears them to 0 together.
    spot->setOpacity(1);
    basin_dirts[i]->setOpacity(1);
  }
  if (scrub_spot_count != 4) return;
  brush_bubbles->setVisible(false);
  for (int i = 1; i <= 4; ++i) {
    basin_spots[i]->setOpacity(0);
    basin_dirts[i]->setOpacity(0);
  }
  scrub_spot_count = 5;
  finishScrub(brush, brush_thumb->getPosition(), brush_thumb, 66.0f, 96.0f, 96.0f);
  brush_sound.stop();
  // The popup closes at 4.1 s, which gives finishScrub time to put the brush away. TapDone is set
  // now, so touches on the tap do nothing in the meantime.
  scheduleOnce(ENGINE_SEL(B::basin_popup_close), 4.1f);
  tap_state = TapDone;
}

void B::returnTapTool(Vec2) {
  switch (tap_state) {
    case OilHeld:
      // The hint is always asked for again here, because the first contact with the tap ends
      // OilHeld. An oil bottle that can still be released has not been used yet.
      giveBack(oil_bottle, oil_thumb->getPosition(), oil_thumb, {801.35f, 111.60f},
               {545.35f, 572.40f}, true);
      tap_state = OilWaits;
      return;
    case TapLiquidHeld:
      for (int i = 1; i <= 4; ++i) basin_rings[i]->setVisible(false);
      giveBack(liquid_bottle, kLiquidHome, liquid_thumb, {847.32f, 135.60f}, {442.59f, 241.20f},
               spot_count == 0);
      tap_state = TapLiquidWaits;
      return;
    case TapBrushHeld:
      brush_sound.stop();
      brush_bubbles->setVisible(false);
      giveBack(brush, brush_thumb->getPosition(), brush_thumb, {817.58f, 80.40f},
               {443.49f, 243.60f}, bar()->getPercentage() == 0.0f);
      tap_state = TapBrushWaits;
      return;
    default:
      return;
  }
}

// ---- the floor ----

void B::touchFloor(Vec2 p) {
  switch (floor_state) {
    case SweeperWaits:  // this pick ends the touch
      if (pickAt(p, sweeper_thumb, sweeper, &floor_state, SweeperHeld, &brush_sound, "brush.mp3"))
        endThisTouch();
      return;
    case FloorLiquidWaits:  // and so does this one
      if (!pickAt(p, floor_liquid_thumb, floor_liquid_bottle, &floor_state, FloorLiquidHeld)) return;
      showDryRings(floor_spots, floor_rings, 2);
      endThisTouch();
      return;
    case MopWaits:
      pickAt(p, mop_thumb, mop, &floor_state, MopHeld, &brush_sound, "brush.mp3");
      return;
    default:
      return;
  }
}

void B::useFloorTool(Vec2 p) {
  switch (floor_state) {
    case SweeperHeld:
      sweepPuddles(p);
      return;
    case FloorLiquidHeld:
      floor_liquid_bottle->setPosition(p);
      tool_tip->setPosition(p + kFloorLiquidTip);
      tool_tip->setScale(1.3f);
      // Opacity 0 again marks a spot not yet poured. The larger tip scale of 1.3 set above makes
      // the spots easier to reach, and it stays on the shared tip until mopFloorSpots sets 1.0.
      for (int i = 1; i <= 2; ++i)
        if (meets(floor_spots[i], tool_tip) && floor_spots[i]->getOpacity() == 0) pourOnFloorSpot(i);
      if (floor_spot_count == 2) closeFloorLiquid();
      return;
    case MopHeld:
      mopFloorSpots(p);
      return;
    default:
      return;
  }
}

// A puddle counts as swept at opacity 150 (105 moves) and is left at 149.
void B::sweepPuddles(Vec2 p) {
  sweeper->setPosition(p);
  for (int i = 1; i <= 2; ++i) {
    Sprite* puddle = puddles[i];
    if (!meets(puddle, sweeper) || puddle->getOpacity() <= 150) continue;
    puddle->setOpacity(uint8_t(puddle->getOpacity() - 1));
    // Each puddle takes 105 moves from 255 to 150, so two of them add 2 x 105 x 0.45 = 94.5.
    common::StageBars::add(bar(), 0.45);
    brush_sound.resume();
    if (puddle->getOpacity() > 150) continue;
    ++sweep_count;
    brush_sound.pause();
    praiseDone(puddle->getPosition(), "Back_Level_Button.plist");
    // The sweeper only thins the puddle. The remaining 149 steps are taken off by mopFloorSpots,
    // one with each rub of the spot that has the same number.
    puddle->setOpacity(149);
  }
  if (sweep_count != 2) return;
  pointHint({806.76f, 123.60f}, {269.52f, 64.80f}, 4.0f);
  sweep_count = 3;
  finishScrub(sweeper, sweeper_thumb->getPosition(), sweeper_thumb, 123.60f, 84.0f, 70.80f);
  brush_sound.stop();  // else it waits paused, and the go-home No would make it sound
  tool_plate->runAction(plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 3.0f));
  floor_liquid_thumb->runAction(plateSlide({861.75f, 157.20f}, 1.0f, nullptr, 3.0f));
  floor_liquid_bottle->runAction(plateSlide({861.75f, 157.20f}, 1.0f, nullptr, 3.0f));
  touchManageAfter(4.1f);
  floor_state = FloorLiquidWaits;
}

void B::pourOnFloorSpot(int i) {
  Sprite* bottle = floor_liquid_bottle;
  ++floor_spot_count;
  bottle->setRotation(0.0f);
  bottle->setPosition(kFloorPourAt[i - 1]);
  floor_rings[i]->setVisible(false);
  // Two pulses end at 3.9 s. The first drop finishes its fall at 0.3 + 0.5 + 1.0 = 1.8 s, which is
  // when the spot below begins to show. It rises to 150 first and to 255 from 3.9 s.
  bottle->runAction(bottlePulse(2));
  drip(floor_liquid_drop, kFloorDropAt, 2);
  floor_spots[i]->runAction(
      sequence(delay(1.8f), fadeTo(0.3f, 150), delay(1.8f), fadeTo(0.3f, 255)));
  // The bottle turns to 75 degrees on its way home from 4.5 to 5.0 s, then gives way to the thumb.
  // The state returns at the same 5.0 s and touchManageAfter comes at 5.1 s.
  bottle->runAction(sequence(delay(4.5f),
                             spawn(plateSlide(floor_liquid_thumb->getPosition(), 0.5f),
                                   rotateTo(0.5f, 75.0f)),
                             hide()));
  tool_plate->runAction(delayed(4.5f, show()));
  floor_liquid_thumb->runAction(delayed(5.0f, show()));
  setLater(&floor_state, FloorLiquidWaits, 5.0f);
  touchManageAfter(5.1f);
  floor_state = FloorLiquidPouring;
}

// The closing's write of MopWaits is queued after the pour's own return, so it stands.
void B::closeFloorLiquid() {
  floor_spot_count = 3;
  pointHint({769.80f, 75.60f}, {268.62f, 52.80f}, 7.0f);
  appreciateAfter(5.0f);
  setLater(&floor_state, MopWaits, 5.0f);
  floor_liquid_bottle->runAction(plateSlide({1500.0f, 84.0f}, 0.5f, nullptr, 5.5f));
  // The old plate leaves at 5.5 s, after the last bottle is home. It is back on its way in at 6.5
  // s with the mop and the bar, and at rest at 7.5 s.
  tool_plate->runAction(delayed(5.5f, plateSlide({1500.0f, 123.60f}, 0.5f, common::kPlateOutSound),
                                plateSlide(kPlateAt, 1.0f, common::kPlateInSound, 0.5f)));
  // The height is read now, so the thumb slides out level whatever height it was given when it
  // came in.
  const float thumbY = floor_liquid_thumb->getPositionY();
  floor_liquid_thumb->runAction(
      sequence(delay(5.5f), show(), plateSlide({1500.0f, thumbY}, 0.5f)));
  mop_thumb->runAction(plateSlide({865.35f, 86.40f}, 1.0f, nullptr, 6.5f));
  mop->runAction(plateSlide(kMopHome, 1.0f, nullptr, 6.5f));
  stage_bar_.slideIn(6.5f);
  touchManageAfter(7.6f);
}

void B::mopFloorSpots(Vec2 p) {
  mop->setPosition(p);
  tool_tip->setPosition(p + kMopTip);
  tool_tip->setScale(1.0f);
  for (int i = 1; i <= 2; ++i) {
    Sprite* spot = floor_spots[i];
    if (!meets(spot, tool_tip) || spot->getOpacity() <= 10) continue;
    // The swept puddle goes from 149 to 0 during the first 149 rubs, while the spot needs 245. For
    // the remaining rubs the zero test in `lower` keeps the puddle from wrapping back to 255.
    lower(puddles[i]);
    const bool clean = rubOnce(spot);
    // Two spots from 255 to 10 add 2 x 245 x 0.2 = 98.
    common::StageBars::add(bar(), 0.2);
    brush_sound.resume();
    if (!clean) continue;
    ++mop_count;
    brush_sound.pause();
    praiseDone(puddles[i]->getPosition(), "Back_Level_Button.plist");
    spot->setOpacity(0);
  }
  if (mop_count != 2) return;
  mop_count = 3;
  finishScrub(mop, kMopHome, mop_thumb, 123.60f, 84.0f, 86.40f);
  brush_sound.stop();  // as the brush's end does
  endParticleAfter(2.5f);
  // FloorDone has no case in the floor's pick, move or release, so the floor takes no more input
  // while the closing particle waits its 2.5 s.
  floor_state = FloorDone;
}

void B::returnFloorTool(Vec2) {
  // As at the tub, a release during FloorLiquidPouring does nothing, and the pour's timers bring
  // the bottle home. Each held tool goes back to its own Waits state, so it can be picked again
  // with its progress kept in the opacities and counters.
  switch (floor_state) {
    case SweeperHeld:
      brush_sound.stop();
      giveBack(sweeper, sweeper_thumb->getPosition(), sweeper_thumb, kSweeperHintFrom,
               kSweeperHintTo, bar()->getPercentage() == 0.0f);
      floor_state = SweeperWaits;
      return;
    case FloorLiquidHeld:
      brush_sound.stop();
      for (int i = 1; i <= 2; ++i) floor_rings[i]->setVisible(false);
      giveBack(floor_liquid_bottle, floor_liquid_thumb->getPosition(), floor_liquid_thumb,
               {806.76f, 123.60f}, {269.52f, 64.80f}, floor_spot_count == 0);
      floor_state = FloorLiquidWaits;
      return;
    case MopHeld:
      brush_sound.stop();
      giveBack(mop, kMopHome, mop_thumb, {769.80f, 75.60f}, {268.62f, 52.80f},
               bar()->getPercentage() == 0.0f);
      floor_state = MopWaits;
      return;
    default:
      return;
  }
}
