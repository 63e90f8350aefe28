// The bathroom's floor: the sweeper on the puddles, the floor liquid and the mop, to the finish
// burst.
#include "tollivan/TollivanNames.h"
#include "tollivan/bath_parts.h"
#include "tollivan/bath_room_cleaning.h"

using namespace bath;
using B = bath_room_cleaning;

// ---- the floor ----

// A puddle counts as swept at kSweptAt (105 moves) and is left one below it.
void B::sweepPuddles(Vec2) {
  rubPatches(sweeper, puddles,
             {.share = 0.45, .plist = "Back_Level_Button.plist", .cleanAt = kSweptAt,
              .leftAt = kSweptAt - 1},
             sweeper_, sweep_count);
  if (sweep_count != 2) return;
  // The sweeper's loop stopped, else it waits paused and the go-home No would make it sound.
  pathHintAfter({806.76f, 123.60f}, {269.52f, 64.80f}, 4.0f);
  common::StageEnd row = scrubEnd(sweeper_, sweeper_thumb, sweeper_thumb->getPosition(), 123.60f, 84.0f, 70.80f);
  row.next = FloorLiquidWaits;
  row.state = &floor_state_;
  row.writes = {{&sweep_count, 3}};
  row.in = {{{tool_plate}, common::plateIn(kPlateAt), 3.0f},
            {{floor_liquid_thumb, floor_liquid_bottle}, common::ontoPlate({861.75f, 157.20f}), 3.0f}};
  row.later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}};
  endStage(row);
}

// One pour of the floor liquid: two drops drip on the spot, which darkens twice; the bottle goes
// back to its thumb and the liquid waits again 5 s later.
void B::pourOnFloorSpot(int i) {
  ++floor_spot_count;
  tipAndDrip(floor_liquid_bottle, kFloorPourAt[i - 1], floor_liquid_drop, kFloorDropAt, 2);
  endStage({.next = FloorLiquidPouring,
            .state = &floor_state_,
            .hide = {floor_rings[i]},
            .out = {{{floor_spots[i]}, sequence(fadeTo(0.3f, 150), delay(1.8f), fadeTo(0.3f, 255)), 1.8f},
                    {{floor_liquid_bottle},
                     sequence(spawn(plateSlide(floor_liquid_thumb->getPosition(), 0.5f),
                                    rotateTo(0.5f, 75.0f)),
                              hide()),
                     4.5f},
                    {{tool_plate}, show(), 4.5f},
                    {{floor_liquid_thumb}, show(), 5.0f}},
            .own = [this] { writeLater(&floor_state_, FloorLiquidWaits, 5.0f); },
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 5.1f}}});
}

// The floor's spots wet: the praise, the bottle and its thumb off the plate, the plate out and back
// with the mop, the bar in. The write of MopWaits is queued after the pour's own return, so it
// stands.
void B::closeFloorLiquid() {
  pathHintAfter({769.80f, 75.60f}, {268.62f, 52.80f}, 7.0f);
  writeLater(&floor_state_, MopWaits, 5.0f);
  const Vec2 thumbParked{1500.0f, floor_liquid_thumb->getPositionY()};
  endStage({.writes = {{&floor_spot_count, 3}},
            .out = {{{floor_liquid_bottle}, plateSlide({1500.0f, 84.0f}, 0.5f), 5.5f},
                    {{tool_plate}, plateOutAndBack(kFloorPlateParked, 0.5f, kPlateAt), 5.5f},
                    {{floor_liquid_thumb}, sequence(show(), plateSlide(thumbParked, 0.5f)), 5.5f}},
            .own = [this] { stage_bar_.slideIn(6.5f); },
            .in = {{{mop_thumb}, common::ontoPlate({865.35f, 86.40f}), 6.5f},
                   {{mop}, common::ontoPlate(kMopHome), 6.5f}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 5.0f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 7.6f}}});
}

void B::mopFloorSpots(Vec2) {
  tool_tip->setScale(1.0f);
  // Each puddle, left one below kSweptAt, goes down with its spot poured full.
  rubPatches(tool_tip, floor_spots,
             {.share = 0.2, .plist = "Back_Level_Button.plist", .praisedOn = puddles,
              .fading = puddles, .fadingBelow = 255 - (kSweptAt - 1)},
             mop_, mop_count);
  if (mop_count != 2) return;
  common::StageEnd row = scrubEnd(mop_, mop_thumb, kMopHome, 123.60f, 84.0f, 86.40f);
  row.next = FloorDone;
  row.state = &floor_state_;
  row.writes = {{&mop_count, 3}};
  row.later = {{ENGINE_SEL(TollivanFrame::end_particle), 2.5f}};
  endStage(row);
}

void B::liquidOnFloor(Vec2) {
  tool_tip->setScale(1.3f);
  floor_pours_.takeEach([this](size_t k) { pourOnFloorSpot(int(k) + 1); });
  if (floor_spot_count == 2) closeFloorLiquid();
}

// The floor liquid's release stops the brush loop the sweeper left (it is stopped already, and is
// stopped again), before the bottle goes back to the plate.
void B::returnFloorLiquid(Vec2) {
  sweeper_.loop().stop();
  for (int i = 1; i <= 2; ++i) floor_rings[i]->setVisible(false);
  floor_liquid_.release(floor_state_);
}
