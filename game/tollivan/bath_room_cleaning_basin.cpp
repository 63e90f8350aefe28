// The bathroom's basin: its filter (the sponge, the hole remover), then the tap (its handle off,
// the oil, the handle on, the liquid and the brush on four spots).
#include "tollivan/TollivanNames.h"
#include "tollivan/bath_parts.h"
#include "tollivan/bath_room_cleaning.h"

using namespace bath;
using B = bath_room_cleaning;

// ---- the basin and its filter ----

void B::openBasin(Vec2 p) {
  if (hits(dirty_basin, p)) openPopUp(&basin_state_, FilterWaits, ENGINE_SEL(B::basin_popup_open));
}

// HolesDone takes no tap after this: the pipe clean-up is not offered.
void B::openFilter(Vec2 p) {
  if (hits(small_filter_dirt, p))
    openPopUp(&basin_state_, SpongeWaits, ENGINE_SEL(B::small_dirt_open_popup));
}

// The remover's rings: each hole still dirty turns a ring while the remover is held.
void B::ringOpenHoles() {
  for (int i = 1; i <= 4; ++i) {
    if (hole_cleared[i]) continue;
    hole_rings[i]->setVisible(true);
    hole_rings[i]->runAction(repeatForever(rotateTo(2.0f, -720.0f)));
  }
}

void B::hideHoleRings() {
  remover_dust->setVisible(false);
  for (int i = 1; i <= 4; ++i) {
    hole_rings[i]->stopAllActions();
    hole_rings[i]->setVisible(false);
  }
}

void B::wipeFilterDirts(Vec2) {
  rubPatches(sponge, filter_dirts, {.share = 0.13, .plist = "Back_Level_Button.plist", .scale = 0.7f},
             sponge_, sponge_count, [this](size_t) { sponge_bubbles->setVisible(true); });
  if (sponge_count != 3) return;
  spongeDone();
}

// The filter's dirt wiped: the sponge back to its spot with its sound and away with its thumb, the
// plate out and back with the remover, the bar out and in again. The bar's way out starts first:
// its sound falls in the frame of the sponge's return.
void B::spongeDone() {
  pathHintAfter(kRemoverHintFrom, kRemoverHintTo, 4.0f);
  bar()->setPercentage(100.0f);
  stage_bar_.slideOutAndEmpty(1.0f, common::kPlateOutSound);
  endStage({.next = RemoverWaits,
            .state = &basin_state_,
            .writes = {{&sponge_count, 4}},
            .hide = {sponge_bubbles},
            .tool = &sponge_,
            .out = {{{tool_plate}, plateOutAndBack(kPlateParked, 0.5f, kPlateAt), 2.0f},
                    {{sponge},
                     sequence(spawn(plateSlide(kSpongeHome, 0.5f), soundNow(common::kReturnToolSound)),
                              hide(), plateSlide({1500.0f, 94.80f}, 0.5f, nullptr, 0.5f)),
                     1.0f},
                    {{sponge_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 86.40f}), 1.5f}},
            .own = [this] {
              tool_plate->setVisible(true);
              stage_bar_.slideIn(3.0f);
            },
            .in = {{{remover_thumb}, common::ontoPlate({861.75f, 70.80f}), 3.0f},
                   {{hole_remover}, common::ontoPlate(kRemoverHome), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void B::clearFilterHoles(Vec2) {
  tool_tip->setScale(0.6f);
  rubPatches(
      tool_tip, filter_holes, {.share = 0.088}, remover_, remover_count,
      [this](size_t) { remover_dust->setVisible(true); },
      [this](size_t i) {
        hole_cleared[i] = true;
        remover_dust->setVisible(false);
        hole_rings[i]->stopAllActions();
        hole_rings[i]->setVisible(false);
      });
  if (remover_count != 4) return;
  // The lock stays as the pick left it.
  common::StageEnd row = scrubEnd(remover_, remover_thumb, {844.62f, 84.00f}, 123.60f, 84.0f, 70.80f);
  row.next = HolesDone;
  row.state = &basin_state_;
  row.writes = {{&remover_count, 5}};
  row.marks = {{filter_holes, kGone}};
  row.hide = {remover_dust};
  row.later = {{ENGINE_SEL(B::small_dirt_close_popup), 3.0f}};
  endStage(row);
}

// ---- the tap ----

// The handle off: the plate brings the oil.
void B::takeHandleOff(Vec2 p) {
  if (!hits(tap_handle, p)) return;
  pathHintAfter({801.35f, 111.60f}, {545.35f, 572.40f}, 2.0f);
  endStage({.next = OilWaits,
            .state = &tap_state_,
            .out = {{{tap_handle}, jumpTo(0.5f, kHandleOffAt, 100.0f, 1)}},
            .own = [this] { lockTouches(); },
            .sounds = {"button_touch.mp3"},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.0f},
                   {{oil_thumb, oil_bottle}, common::ontoPlate(kOilHome), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
  endThisTouch();
}

// The handle back on the oiled tap: its sparkle and the praise; the plate brings the liquid.
void B::putHandleBack(Vec2 p) {
  if (!hits(tap_handle, p)) return;
  pathHintAfter({847.32f, 135.60f}, {442.59f, 241.20f}, 2.2f);
  endStage({.next = TapLiquidWaits,
            .state = &tap_state_,
            .out = {{{tap_handle}, jumpTo(0.5f, kHandleAt, 100.0f, 1)}},
            .own = [this] {
              lockTouches();
              tapSparkle(0.5f);
              liquid_thumb->setLocalZOrder(3);
              liquid_bottle->setLocalZOrder(3);
            },
            .sounds = {"button_touch.mp3"},
            .in = {{{tool_plate}, common::plateIn(kLiquidPlateAt), 1.2f},
                   {{liquid_thumb}, common::ontoPlate(kLiquidThumbAt), 1.2f},
                   {{liquid_bottle}, common::ontoPlate(kLiquidHome), 1.2f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.3f}}});
  endThisTouch();
}

// The tap's sparkle: an endless "okicon.plist" on the tap body, seen for 0.5 s from `at`, with the
// chime and the praise.
void B::tapSparkle(float at) {
  if (auto* p = addSparkle("okicon.plist", tap_body->getPosition(), 1.0f, 10)) {
    p->setDuration(engine::ParticleSystem::kDurationInfinity);
    p->setVisible(false);
    p->runAction(sequence(delay(at), show(), delay(0.5f), hide()));
  }
  runAction(delayed(at, soundNow("coloring_selected.mp3")));
  appreciateAfter(at);
}

// The oil on the tap: three drops drip from the tipped bottle, then the bottle and its thumb go,
// the plate goes, and the tap sparkles.
void B::oilTap() {
  swayHint({612.06f, 576.00f}, {599.44f, 576.00f}, 7.3f);
  tipAndDrip(oil_bottle, {677.86f, 675.60f}, oil_drop, kOilDropAt, 3);
  endStage({.next = HandleBackWaits,
            .state = &tap_state_,
            .out = {{{oil_bottle}, common::toolOffPlate(kOilHome, {1500.0f, 140.40f}), 6.0f},
                    {{oil_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 140.40f}), 6.5f},
                    {{tool_plate}, sequence(show(), delayed(1.0f, common::plateOut(kPlateParked))), 6.0f}},
            .own = [this] { tapSparkle(6.2f); },
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 7.6f}}});
}

// The closing's write of TapBrushWaits is queued after the pour's own return, so it stands.
void B::closeTapLiquid() {
  pathHintAfter({817.58f, 80.40f}, {443.49f, 243.60f}, 6.0f);
  brush->setLocalZOrder(3);
  brush_thumb->setLocalZOrder(3);
  liquidDone(&tap_state_, TapLiquidPouring, TapBrushWaits, &spot_count, 5, 108.0f);
}

// The basin's spots scrubbed: the basin's pop-up closes.
void B::scrubBasinSpots(Vec2) {
  if (!brushScrub(basin_spots, basin_dirts, 4, 0.1, tap_brush_, scrub_spot_count, true)) return;
  common::StageEnd row = brushEnd(tap_brush_, basin_spots, basin_dirts);
  row.next = TapDone;
  row.state = &tap_state_;
  row.writes = {{&scrub_spot_count, 5}};
  row.later = {{ENGINE_SEL(B::basin_popup_close), 4.1f}};
  endStage(row);
}

void B::oilAtTap(Vec2) {
  if (meets(oil_bottle, tap_body)) oilTap();
}

void B::liquidOnBasin(Vec2) {
  basin_pours_.takeEach([this](size_t k) {
    ++spot_count;
    pourLiquid(&tap_state_, TapLiquidPouring, TapLiquidWaits, kBasinPourAt[k], kLiquidHome,
               basin_rings[k + 1], basin_spots[k + 1]);
  });
  if (spot_count == 4) closeTapLiquid();
}
