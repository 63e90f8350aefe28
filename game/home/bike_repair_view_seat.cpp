// The motorbike's drone that carries the screws home, the seat's stitching, and the end.
#include <cmath>

#include "home/bike_repair_viewParts.h"

using namespace bike;

// ---- drone ----

void bike_repair_view::startDrone(Vec2 p) {
  // A touch counts only once tank_shut is set and when it lands in drone_start_box; any other
  // touch leaves the hint and the stage state as they were.
  if (!tank_shut || !hits(drone_start_box, p)) return;
  endThisTouch();
  drone_task = TaskOpen;
  hint_.stopAt(kParked);
  playOnce(kPress);
  drone_popup->runAction(spawn(scaleTo(1.0f, kFullScale), call([this] { sd_method(FxPopUpOpens); })));
  joystick_base->runAction(delayed(1.0f, slideIn({841, 128.5f})));
  joystick_knob->runAction(delayed(1.0f, slideIn(kKnobRest)));
  // The joystick starts to come in at 1.0 s, when the pop-up has reached full size, and the drone
  // and its panel follow at 1.3 s.
  drone->runAction(delayed(1.3f, slideIn({869, 490.5f})));
  drone_panel->runAction(sequence(delay(1.3f), slideIn(kTrayIn), call([this] { screw_pos(); }),
                                  call([this] { pointing_hand_hint(HintJoystick); })));
  drone_sound.start("dronsound2_new.mp3", true);
}

void bike_repair_view::screw_pos() {
  // One index ties a load together: entry k of drone_objects uses kPickUpAt[k], kPanelSlot[k] and
  // the carried_left[k] and carried_right[k] sprites, so these tables must keep the same order.
  for (size_t k = 0; k < 3; ++k) drone_objects[k]->setPosition(kPickUpAt[k]);
}

// Runs at the end of deliver's hop. Until then the state is JustDelivered, in which steerDrone
// neither lifts a new load nor delivers again.
void bike_repair_view::start_obj() { carry_state = DroneFree; }

// The knob follows a finger inside 0.46 base widths of the joystick's centre; one beyond is ignored.
bool bike_repair_view::knobInReach(Vec2 p) const {
  const float reach = 0.46f * joystick_base->getContentSize().width;
  return std::hypot(p.x - kJoystickCentre.x, p.y - kJoystickCentre.y) < reach;
}

// A drone on or past an edge goes back 50 units. The edges themselves count as out of range, so a
// drone that stops exactly on one is pushed back like any other.
bool bike_repair_view::pushDroneBack() {
  // Only one axis is corrected per call, x before y. A drone at (3, 2) goes to (53, 2) now and to
  // (53, 52) on the next call.
  const Vec2 at = drone->getPosition();
  if (at.x > 5.0f && at.x < 1000.0f && at.y > 5.0f && at.y < 760.0f) return false;
  drone_sound.pause();
  if (at.x <= 5.0f)
    drone->setPosition(at + Vec2(50, 0));
  else if (at.x >= 1000.0f)
    drone->setPosition(at - Vec2(50, 0));
  else if (at.y >= 760.0f)
    drone->setPosition(at - Vec2(0, 50));
  else
    drone->setPosition(at + Vec2(0, 50));
  // True tells steerDrone to skip its own step, so the claw boxes keep their old places until the
  // next call that moves the drone.
  return true;
}

void bike_repair_view::steerDrone(Vec2) {
  endThisTouch();
  const Vec2 p = touch_point;
  if (!knobInReach(p)) return;
  // The offset is centre minus finger, and steerDrone subtracts it again, so the drone goes the
  // way the finger points. With the finger 43 units right of the centre the offset is -43, the
  // integer division gives -8, and the drone moves 8 units right. An offset under 5 units on an
  // axis divides to 0 and moves nothing on it.
  knob_offset = {int(kJoystickCentre.x - p.x), int(kJoystickCentre.y - p.y)};
  if (pushDroneBack()) return;
  const Vec2 at = drone->getPosition();
  const Vec2 to{at.x - float(knob_offset[0] / 5), at.y - float(knob_offset[1] / 5)};
  drone->setPosition(to);
  drone_sound.resume();
  // The claw boxes are placed separately from the drone, so they have to follow it before the
  // overlap tests below read them.
  claw_box_left->setPosition(to + Vec2(-35, -110));
  claw_box_right->setPosition(to + Vec2(40, -110));

  // An empty drone over the pick-up zone lifts the first load either claw meets.
  const bool atPickUp = meets(claw_box_left, pickup_zone) || meets(claw_box_right, pickup_zone);
  // The state is tested before takeEach is called, so a drone that already carries something does
  // not use up another load. Returning after a pick-up keeps the same call from also delivering
  // it.
  if (atPickUp && carry_state == DroneFree && loads_.takeEach([this](size_t k) { pickUp(k); }) > 0)
    return;
  if ((meets(claw_box_left, drone_panel) || meets(claw_box_right, drone_panel)) &&
      carry_state == Carrying)
    deliver();
  // This follows deliver() in the same call, so the stage ends on the third delivery without
  // waiting for start_obj. The test is for exactly 3; droneDone has the count written to 4 so that
  // it stops matching.
  if (delivered_count == 3) droneDone();
}

// The load rides under the claw that met it (the left one, when both did).
void bike_repair_view::pickUp(size_t k) {
  engine::Sprite* item = drone_objects[k];
  // The claw is chosen before the item moves to its panel slot below; read after that move, the
  // overlap would be tested at the wrong place.
  const bool leftClaw = meets(claw_box_left, item);
  carry_state = Carrying;
  carrying = 1;
  // carried_index counts from 1 while k counts from 0; deliver() takes the 1 off again.
  carried_index = int(k) + 1;
  item->setVisible(false);
  item->setOpacity(kTaken);
  // The hidden item goes to its final slot at once, so that deliver() only has to show it there.
  item->setPosition(kPanelSlot[k]);
  (leftClaw ? carried_left : carried_right)[k]->setVisible(true);
  runAction(sequence(call([this] { sd_method(FxLoadTaken); }), call([this] { pointing_hand_hint(HintDeliver); })));
  praiseAfterDelay(0.2f);
}

void bike_repair_view::deliver() {
  carrying = 0;
  carry_state = JustDelivered;
  ++delivered_count;
  const size_t k = size_t(carried_index - 1);
  // Which claw held the load is not stored, so both carried sprites are hidden.
  carried_left[k]->setVisible(false);
  carried_right[k]->setVisible(false);
  runAction(sequence(call([this] { sd_method(FxLoadDelivered); }), call([this] { pointing_hand_hint(HintKnob); })));
  praiseAfterDelay(0.2f);
  drone_objects[k]->setVisible(true);
  // The item already stands in this slot, so the jump is a hop of 50 units on the spot. Its end,
  // 0.5 s later, frees the drone for the next load.
  drone_objects[k]->runAction(sequence(jumpTo(0.5f, kPanelSlot[k], 50.0f, 1),
                                       call([this] { start_obj(); })));
}

void bike_repair_view::droneDone() {
  hint_.stopAt(kParked);
  joystick_knob->setPosition(kKnobRest);
  // The pop-up waits 1.0 s, as long as the drone and the loads take to move away, then shrinks for
  // 0.7 s; the seat's hint comes after that.
  endStage({.next = Done,
            .state = &knob_state,
            .writes = {{&delivered_count, 4}},
            .loop = &drone_sound,
            .out = {{{joystick_base}, slideOut({1500, 128.5f}), 0.5f},
                    {{joystick_knob}, slideOut({1500, 133.5f}), 0.5f},
                    {{drone}, easeBackIn(moveBy(1.0f, {1500, 0}))},
                    {{drone_panel}, slideOut(kTrayOut)},
                    {drone_objects, easeBackIn(moveBy(1.0f, {-200, 0}))},
                    {{drone_popup},
                     sequence(delay(1.0f), call([this] { sd_method(FxPopUpOpens); }), scaleTo(0.7f, 0.0f),
                              call([this] { pointing_hand_hint(HintSeat); }))}}});
}

// ---- seat stitching ----

void bike_repair_view::openSeat(Vec2 p) {
  // seat_task leaves TaskClosed just below, so a second touch on the box cannot start the opening
  // again.
  if (seat_task != TaskClosed || !hits(seat_start_box, p)) return;
  endThisTouch();
  seat_task = TaskOpen;
  hint_.stopAt(kParked);
  // seat_open becomes true only when the pop-up has finished growing, 1.0 s after the touch, while
  // seat_task changes at once.
  seat_popup->runAction(spawn(sequence(scaleTo(1.0f, kFullScale), call([this] { seat_open = true; })),
                              call([this] { sd_method(FxPopUpOpens); }), moveTo(1.0f, {512, 384})));
  needle_panel->runAction(spawn(slideOut({821.5f, 219}), call([this] { sd_method(FxWhoosh); })));
  seat_closeup->runAction(delayed(1.0f, show()));
  stitch_hints[0]->setPosition(kRoundHintAt[0]);
  spinRoundHint(0);
}

// The hint turns once a second until its actions are stopped by sew() or reachStitch(). Here k is
// not checked, so it must be a valid index into stitch_hints.
void bike_repair_view::spinRoundHint(int k) {
  engine::Sprite* hint = stitch_hints[size_t(k)];
  hint->setVisible(true);
  hint->runAction(repeatForever(rotateBy(1.0f, 360.0f)));
}

void bike_repair_view::sew(Vec2) {
  endThisTouch();
  if (stitch_phase == BeforeFirstPoint && meets(needle_tip, stitch_points[0])) {
    playOnce(kDrop);
    stitch_phase = Sewing;
    stitch_hints[0]->stopAllActions();
    spinRoundHint(1);
    // circle_texture marks the point that stitch_counter names, so it has to run while the counter
    // is still 0.
    if (stitch_counter == 0) {
      circle_texture(0);
      stitch_counter = 1;
    }
  }
  // A touch that has just met the first point goes on past this test with the counter at 1, so the
  // loose thread appears in the same call.
  if (stitch_phase != Sewing || stitch_counter < 1 || stitch_counter > kLastStitch) return;
  const int k = stitch_counter;
  // The band holds just the loose thread from the last point to the needle and is redrawn on each
  // call; finished stitches are kept in stitch_lines.
  stitch_band->clear();
  stitch_band->drawSegment(kStitchAt[k - 1], needle_tip->getPosition(), kThreadRadius, kThread);
  if (meets(needle_tip, stitch_points[size_t(k)])) reachStitch(k);
}

void bike_repair_view::reachStitch(int k) {
  playOnce(kDrop);
  stitch_lines->drawSegment(kStitchAt[k - 1], kStitchAt[k], kThreadRadius, kThread);
  circle_texture(0);
  stitch_hints[size_t(k)]->stopAllActions();
  // The last stitch returns before the next hint would be started and before the counter moves on.
  if (k == kLastStitch) return seatDone();
  spinRoundHint(k + 1);
  stitch_counter = k + 1;
  stitch_band->clear();
}

void bike_repair_view::circle_texture(float) {
  // Stopping every point first leaves at most one point animated; points reached earlier keep
  // their blue texture.
  for (engine::Sprite* point : stitch_points) point->stopAllActions();
  if (stitch_counter < 0 || stitch_counter > kLastStitch) return;
  engine::Sprite* point = stitch_points[size_t(stitch_counter)];
  point->setVisible(true);
  point->setTexture("dote_blue.png");
  point->runAction(repeatForever(sequence(scaleTo(0.5f, 0.3f), scaleTo(0.5f, 0.3f))));
}

void bike_repair_view::seatDone() {
  endStage({.next = Done,
            .state = &needle_state,
            .writes = {{&stitch_counter, kStitchPoints}},
            .out = {{common::nodes(stitch_hints, stitch_lines, stitch_band, stitch_points), hide(), 0.2f},
                    {{needle, seat_closeup}, sequence(hide(), moveTo(0.01f, kParked)), 0.2f},
                    {{seat_popup}, sequence(delay(0.2f), scaleTo(0.5f, 0.0f), call([this] { cheer_sd(); }))}}});
}

// ---- the end ----

void bike_repair_view::cheer_sd() {
  playOnce("brush.mp3");
  // When no particle is returned, finish_particle keeps its former value.
  if (auto* burst = common::spawnParticle(this, "Quorvin_Zudaz_Fullscreen.plist", {512, 384},
                                          0.5f * kFullScale, 50))
    finish_particle = burst;
  topBar_.placeNext({228, 673});
  playOnce("cheer.mp3");
}
