// The bathroom's tub: the old plug, the germs, the liquid and the brush on its patches, the cream
// in its cracks, the new plug and the shower that fills it.
#include "tollivan/TollivanNames.h"
#include "tollivan/bath_parts.h"
#include "tollivan/bath_room_cleaning.h"

using namespace bath;
using B = bath_room_cleaning;

// ---- the tub ----

void B::tapRoomTub(Vec2 p) {
  if (hits(room_tub, p)) openPopUp(&tub_state_, PlugWaits, ENGINE_SEL(B::bath_popup_open));
}

// The old plug pulled: the dirty water drains with its sound, which ends with every sound. This tap
// leaves the touch lock free.
void B::pullOldPlug(Vec2 p) {
  if (!hits(old_plug, p)) return;
  swayHint({564.28f, 349.20f}, {555.27f, 349.20f}, 2.2f);
  endStage({.next = Germs,
            .state = &tub_state_,
            .hide = {old_plug},
            .out = {{{dirty_water}, scaleTo(2.0f, 0.0f), 0.2f}},
            .own = [this] {
              engine::AudioEngine::play2d("water_suck.mp3", true, 1.0f);
              runAction(delayed(2.2f, call([] { engine::AudioEngine::stopAll(); })));
            },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 2.4f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 2.5f}}});
}

// A germ tapped: it bursts and shrinks away with a germ's sound.
void B::tapGerms(Vec2 p) {
  for (int i = 1; i <= 4; ++i) {
    Sprite* germ = germs[i];
    if (!hits(germ, p) || germ_taken[i]) continue;
    hideHint();
    germ_taken[i] = true;
    ++germ_count;
    germ->setScale(1.0f);
    endStage({.marks = {{{germ}, kTaken}},
              .out = {{{germ}, scaleTo(0.5f, 0.0f), 0.1f, true}},
              .own = [this, germ] {
                sparkle("jums.plist", germ->getPosition(), 1.0f, 0.4f);
                lockTouches();
              },
              .later = {{ENGINE_SEL(B::random_sound), 0.1f},
                        {ENGINE_SEL(TollivanFrame::touch_manage), 0.4f}}});
    if (germ_count == 4) closeGerms();
  }
}

void B::closeGerms() {
  pathHintAfter({831.10f, 105.60f}, {448.90f, 225.60f}, 2.0f);
  appreciateAfter(0.1f);
  endStage({.next = LiquidWaits,
            .state = &tub_state_,
            .writes = {{&germ_count, 5}},
            .in = {{{tool_plate}, common::plateIn(kLiquidPlateAt), 1.0f},
                   {{liquid_thumb}, common::ontoPlate(kLiquidThumbAt), 1.0f},
                   {{liquid_bottle}, common::ontoPlate(kLiquidHome), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

// One pour of the liquid, in the tub and on the basin: the bottle tips at `at` with the rubbing
// sound and goes back to `rest`, the patch fills, the plate and the thumb come back; the state is
// back at `waits` 3 s later.
void B::pourLiquid(int* state, int pouring, int waits, Vec2 at, Vec2 rest, Sprite* ring,
                   Sprite* patch) {
  liquid_bottle->setPosition(at);
  endStage({.next = pouring,
            .state = state,
            .hide = {ring},
            .out = {{{patch}, fadeTo(1.5f, 255), 0.75f},
                    {{tool_plate}, show(), 2.8f},
                    {{liquid_thumb}, show(), 3.3f}},
            .own = [this, state, waits, rest] {
              stopAllLater(0.3f, "rubbing_cream.mp3", 2.0f);
              pourFrames(liquid_bottle, rest);
              writeLater(state, waits, 3.0f);
            },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 2.5f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 3.4f}}});
}

// The closing's write of BrushWaits is queued after the pour's own return, so it stands.
void B::closeTubLiquid() {
  pathHintAfter({805.86f, 84.00f}, {433.58f, 242.40f}, 6.0f);
  liquidDone(&tub_state_, LiquidPouring, BrushWaits, &liquid_count, 4, 100.0f);
}

// The liquid's end, in the tub and on the basin: the brush's state written 3 s on (queued after
// the last pour's own return, so it stands); the bottle and its thumb off the plate after 4 s, the
// plate out and back with the brush, the bar in.
void B::liquidDone(int* state, int pouring, int brushWaits, int* count, int countDone,
                   float bottleParkedY) {
  writeLater(state, brushWaits, 3.0f);
  endStage({.next = pouring,
            .state = state,
            .writes = {{count, countDone}},
            .out = {{{liquid_bottle},
                     sequence(plateSlide({1500.0f, bottleParkedY}, 0.5f), hide()),
                     4.0f},
                    {{liquid_thumb}, plateSlide({1500.0f, 157.20f}, 0.5f), 4.0f}},
            .own = [this] { stage_bar_.slideIn(5.0f); },
            .in = {{{tool_plate}, plateOutAndBack(kPlateParked, 0.5f, kBrushPlateAt), 4.0f},
                   {{brush_thumb, brush}, common::ontoPlate(kBrushAt), 5.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 6.1f}}});
}

// The brush's scrub, in the tub and on the basin: each patch under its tip is rubbed (its dirt
// with it) until it is clean, then stays faint (the basin's dirt too) until the stage's end clears
// them; true once all `n` are clean.
bool B::brushScrub(std::span<Sprite* const> patches, std::span<Sprite* const> dirts, int n,
                   double share, common::HeldTool& tool, int& count, bool dirtsStayFaint) {
  rubPatches(
      tool_tip, patches, {.share = share, .leftAt = kFaint, .fading = dirts}, tool, count,
      [&](size_t) { brush_bubbles->setVisible(true); },
      [&](size_t i) {
        brush_bubbles->setVisible(false);
        if (dirtsStayFaint) dirts[i]->setOpacity(kFaint);
      });
  return count == n;
}

// The brush's end, in the tub and on the basin: its patches and their dirt gone, its bubbles
// hidden, the brush and its thumb off the plate.
common::StageEnd B::brushEnd(common::HeldTool& brush, std::span<Sprite* const> patches,
                             std::span<Sprite* const> dirts) {
  common::StageEnd row = scrubEnd(brush, brush_thumb, brush_thumb->getPosition(), 66.0f, 96.0f, 96.0f);
  row.marks = {{common::nodes(patches, dirts), kGone}};
  row.hide = {brush_bubbles};
  return row;
}

// The tub's patches scrubbed: the plate comes back with the tube.
void B::scrubTubPatches(Vec2) {
  if (!brushScrub(liquid_patches, tub_dirts, 3, 0.13, tub_brush_, scrub_count, false)) return;
  pathHintAfter({779.72f, 58.80f}, {782.42f, 440.40f}, 4.0f);
  common::StageEnd row = brushEnd(tub_brush_, liquid_patches, tub_dirts);
  row.next = TubeWaits;
  row.state = &tub_state_;
  row.writes = {{&scrub_count, 4}};
  row.in = {{{tool_plate}, common::plateIn(kPlateAt), 3.0f},
            {{tube_thumb, tube}, common::ontoPlate({848.23f, 73.20f}), 3.0f}};
  row.later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}};
  endStage(row);
}

// A crack filled: the tube runs along it and back to its thumb, the cream grows in it; the tube
// waits again 1.9 s later.
void B::fillCrack(int i) {
  ++crack_count;
  tube->setPosition(kCrackStart[i - 1]);
  endStage({.next = CrackFilling,
            .state = &tub_state_,
            .out = {{{tube},
                     sequence(moveTo(1.0f, kCrackEnd[i - 1]), delay(0.2f),
                              moveTo(0.5f, tube_thumb->getPosition()), hide()),
                     0.2f},
                    {{cream_patches[i]}, scaleTo(1.0f, 1.0f), 0.3f}},
            .own = [this] {
              tool_plate->setVisible(true);
              writeLater(&tub_state_, TubeWaits, 1.9f);
            },
            .sounds = {"cream.mp3"},
            .shown = {tube_thumb},
            .shownAfter = 1.9f,
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 1.4f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

// The cracks filled: the cream and the cracks fade, the tube and its thumb go, the plate goes and
// comes back with the new plug. The write of NewPlugWaits is queued after the last fill's own
// return, so it stands.
void B::closeCracks() {
  pathHintAfter({812.17f, 56.40f}, {680.56f, 285.60f}, 6.0f);
  writeLater(&tub_state_, NewPlugWaits, 1.9f);
  endStage({.writes = {{&crack_count, 3}},
            .out = {{common::nodes(cream_patches, tub_cracks), fadeTo(2.0f, 0), 2.0f},
                    {{tool_plate}, plateOutAndBack(kPlateParked, 0.3f, kPlateAt), 4.2f},
                    {{tube_thumb, tube}, plateSlide({1500.0f, 73.20f}, 0.5f), 4.2f}},
            .in = {{{new_plug}, common::ontoPlate(kPlugOnPlate), 5.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 6.1f}}});
}

// The new plug in the drain: its sparkle and the praise; the plate goes and comes back with the
// pipe, the bar comes in.
void B::seatNewPlug() {
  pathHintAfter({783.32f, 62.40f}, {437.18f, 364.80f}, 2.0f);
  new_plug->setPosition({733.75f, 302.40f});
  endStage({.next = PipeWaits,
            .state = &tub_state_,
            .out = {{{tool_plate}, sequence(show(), plateOutAndBack(kPlateParked, 0.3f, kPlateAt)), 0.2f}},
            .own = [this] {
              praiseDone(new_plug->getPosition(), "okicon.plist");
              stage_bar_.slideIn(1.0f);
            },
            .in = {{{pipe_thumb}, common::ontoPlate({848.23f, 73.20f}), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

// The clean water grows by 0.01 a filling move, in single precision: 0.9 is passed on the 91st.
void B::fillTub(Vec2) {
  tool_tip->setScale(0.7f);
  if (tub_filling_.rub() == 0) return;
  water_stream->setVisible(true);
  if (clean_water->getScale() >= 0.9f) fillTubDone();
}

// The tub full: its sparkle and the praise, the bar out, the pipe and its thumb off the plate, the
// plate out; the pop-up closes and the basin waits.
void B::fillTubDone() {
  hideHint();
  bar()->setPercentage(100.0f);
  endStage({.next = TubDone,
            .state = &tub_state_,
            .writes = {{&basin_state_, BasinWaits}},
            .hide = {water_stream},
            .tool = &pipe_,
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 1.5f},
                    {{pipe_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 73.20f}), 1.0f},
                    {{water_pipe}, common::toolOffPlate(kPipeHome, {1500.0f, 15.60f}), 0.5f}},
            .own = [this] {
              praiseDone(clean_water->getPosition(), "Back_Level_Button.plist", 1.5f);
              clean_water->setOpacity(255);
              stage_bar_.slideOutAndEmpty(1.0f, common::kPlateOutSound);
              tool_plate->setVisible(true);
            },
            .later = {{ENGINE_SEL(B::bath_popup_close), 2.5f}}});
}

// ---- the held tools at their work ----

void B::liquidOnTub(Vec2) {
  tub_pours_.takeEach([this](size_t k) {
    ++liquid_count;
    pourLiquid(&tub_state_, LiquidPouring, LiquidWaits, kTubPourAt[k], {858.14f, 117.60f},
               tub_rings[k + 1], liquid_patches[k + 1]);
  });
  if (liquid_count == 3) closeTubLiquid();
}

void B::tubeAtCracks(Vec2) {
  tool_tip->setScale(0.7f);
  crack_fills_.takeEach([this](size_t k) { fillCrack(int(k) + 1); });
  if (crack_count == 2) closeCracks();
}

void B::plugAtDrain(Vec2) {
  if (hits(new_plug, kDrainPoints[0]) || hits(new_plug, kDrainPoints[1])) seatNewPlug();
}
