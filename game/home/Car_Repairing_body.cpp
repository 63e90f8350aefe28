// The car's body: the cracked window changed, the handle turned, the light's wires joined and the
// door opened.
#include "home/Car_RepairingParts.h"

using namespace car;
using common::DragGroup;

// ---- window, handle, light, wires and door ----

// A tap on a part of the car opens its close-up: the panel scales in, its pictures fade in.
bool Car_Repairing::openCloseUp(Vec2 p, Sprite* part, int opening,
                                std::initializer_list<Sprite*> inside) {
  // A miss returns false before anything changes, so the caller can leave without scheduling its
  // next step. On a hit the panel scales for 0.5 s and the pictures then fade for 0.5 s, so the
  // close-up is complete after 1.0 s.
  if (!hits(part, p)) return false;
  step_ = opening;
  hideHint();
  playOnce(kPickSound);
  run(popup_panel, scaleIn());
  for (Sprite* s : inside) run(s, fadeInAfterHalf());
  return true;
}

void Car_Repairing::openWindow(Vec2 p) {
  if (!openCloseUp(p, window_cracked, WindowOpening, {door_inside, window_handle, cracked_glass}))
    return;
  // The pictures are in at 1.0 s; the extra half second lets the player see the cracked glass
  // before it can be thrown.
  setStepLater(1.5f, CrackedGlassWaits);
  playOnce(kPopUpOpen);
}

// The step changes at once, but the new glass slides in from 2.0 s to 3.0 s, so the hint waits for
// 3.0 s.
void Car_Repairing::throwCrackedGlass() {
  step_ = NewGlassWaits;
  hideHint();
  run(cracked_glass, jumpTo(1.0f, {519.2f, -300.0f}, 300, 1));
  run(tool_panel, slideOnto(2.0f));
  run(new_glass, slideOnto(2.0f));
  soundLater(0.5f, "glassdrop.mp3");
  soundLater(1.0f, "amezing.mp3");
  soundLater(2.0f, kPanelCome);
  hintLater(3.0f);
}

// Puts the glass behind the door's inside and the handle. fitNewGlass calls it at the end of the
// jump, so the glass keeps its former order while it flies.
void Car_Repairing::Newwindow_Zorderdecrease() {
  new_glass->setLocalZOrder(0);
  door_inside->setLocalZOrder(2);
  window_handle->setLocalZOrder(3);
}

void Car_Repairing::fitNewGlass() {
  step_ = Turn1Waits;
  hideHint();
  run(new_glass, sequence(spawn(jumpTo(1.0f, {545.0f, 366.4f}, 100, 1), scaleTo(1.0f, 1.0f)),
                          call([this] { Newwindow_Zorderdecrease(); })));
  // The slide out by +500 undoes slideOnto's -500. Both are relative moves, so the panel must go
  // out once for each time it came in.
  run(tool_panel, delayed(1.0f, easeBackIn(moveBy(1.0f, kOffRight))));
  soundLater(1.0f, kPopUpOpen);
  soundLater(1.0f, "thank_you.mp3");
  bars_.frameIn(2.0f, true, 0.5f);
  hintLater(1.0f);
}

void Car_Repairing::turnHandle(Vec2 p) {
  if (!hits(window_handle, p)) return;
  // Read before step_ is overwritten: it is what tells the first turn from the second. The first
  // sets the bar to 30 and the second to 60; lastHandleTurn completes it.
  const bool first = step_ == Turn1Waits;
  step_ = first ? Turning1 : Turning2;
  hideHint();
  playOnce(kPickSound);
  run(window_handle, rotateBy(1.0f, 110));
  bars_.bar(4)->setPercentage(first ? 30.0f : 60.0f);
  run(new_glass, moveTo(1.0f, first ? Vec2(554.0f, 418.0f) : Vec2(537.0f, 492.0f)));
  if (first) {
    setStepLater(1.0f, Turn2Waits);
    return;
  }
  later(0.0f, [this] {
    playOnce("rubber-stretch.mp3");
    step_ = Turn3Waits;
    hand_tool_effect();
  });
}

void Car_Repairing::lastHandleTurn(Vec2 p) {
  if (!hits(window_handle, p)) return;
  step_ = Turning3;
  hideHint();
  playOnce(kPickSound);
  run(window_handle, sequence(rotateBy(1.0f, 110), delay(1.0f), fadeOut(1.0f)));
  bars_.bar(4)->setPercentage(100.0f);
  run(new_glass, sequence(moveTo(1.0f, {505.0f, 557.0f}), delay(1.0f), fadeOut(1.0f)));
  run(door_inside, delayed(2.0f, fadeOut(1.0f)));
  run(popup_panel, delayed(3.0f, easeBackIn(scaleTo(1.0f, 0.0f))));
  soundLater(3.0f, kPopUpClose);
  window_cracked->setVisible(false);
  window_fixed->setVisible(true);
  soundLater(1.0f, kTalented);
  bars_.frameOut(false, 1.5f);
  bars_.barOut(4, 1.5f);
  showFor(window_sparkle, 4.0f, 1.0f);
  soundLater(4.0f, kParticleSound);
  setStepLater(4.0f, LightWaits);
}

void Car_Repairing::openLight(Vec2 p) {
  if (!openCloseUp(p, light_cracked, LightOpening, {wire_loose, wire_cover})) return;
  setStepLater(1.0f, Wiring);
  playOnce(kPopUpOpen);
}

void Car_Repairing::pickWireEnd(Vec2 p) {
  const int end = wire_ends_.pickFirstAt(p);
  if (end < 0) return;
  hideHint();
  playOnce({kPickSound, "carefull.mp3"});
  // Ends 0 to 2 and 3 to 5 are the two sides of the three pairs: end 4 gives pair 1, the same as
  // end 1.
  const size_t pair = size_t(end) % 3;
  wire_spark[pair]->setVisible(true);
  // A new loop for the pair; an earlier one, paused at its release, is stopped first so that
  // the go-home pop-up's resume-all cannot wake it for good.
  spark_sound_id[pair].start(kSparkLoop, false);
}

void Car_Repairing::dragWireEnds(Vec2 p) {
  // The partner lies three places on, wrapping at six: end 1 looks for 4, and end 4 for (4 + 3) %
  // 6 = 1.
  wire_ends_.followToPartner(p, [](size_t end) { return (end + 3) % 6; }, [this](size_t pair) {
    hideHint();
    // A released end may still be on its 0.1 s way home; that move is stopped first, or it would
    // pull the end back from its parking place.
    wire_ends_[pair].node->stopAllActions();
    wire_ends_[pair].node->setPosition({2000.0f, 2000.0f});
    playOnce(kPairVoice[pair]);
    run(wire_joint[pair], fadeIn(1.0f));
    wire_spark[pair]->stopAllActions();
    wire_spark[pair]->setVisible(false);
    spark_sound_id[pair].stop();
  });
}

void Car_Repairing::releaseWireEnds(Vec2) {
  wire_ends_.releaseHeld([this](size_t end) {
    hideHint();
    run(wire_ends_[end].node, moveTo(0.1f, wire_ends_[end].home));
    const size_t pair = end % 3;
    wire_spark[pair]->setVisible(false);
    // The hidden spark goes to the home of the end that was let go, which may be either side of
    // the pair.
    run(wire_spark[pair], moveTo(0.1f, wire_ends_[end].home));
    playOnce(kBackSound);
    spark_sound_id[pair].pause();
  });
}

void Car_Repairing::testWiringDone(Vec2) {
  if (!wire_ends_.allIn(DragGroup::Placed)) return;
  for (common::LoopSound& spark : spark_sound_id) spark.stop();
  // Counted from the last join, the wires and cover fade from 1.0 s to 1.5 s, then the panel
  // shrinks until 2.0 s. The door can be tapped at 2.5 s.
  endStage({.next = WiringDone,
            .writes = {{&wire_ends_[0].state, DragGroup::Closed},
                       {&wire_ends_[1].state, DragGroup::Closed},
                       {&wire_ends_[2].state, DragGroup::Closed}},
            .hide = common::nodes(wire_spark, light_cracked),
            .out = {{{popup_panel}, easeBackIn(scaleTo(0.5f, 0.0f)), 1.5f},
                    {common::nodes(wire_loose, wire_joint, wire_cover), fadeOut(0.5f), 1.0f}},
            .own =
                [this] {
                  light_fixed->setVisible(true);
                  soundLater(2.0f, "Change_Sound.mp3");
                  showFor(light_sparkle, 2.0f, 1.0f);
                  soundLater(1.5f, kPopUpClose);
                  setStepLater(2.5f, DoorWaits);
                }});
}

void Car_Repairing::openDoor(Vec2 p) {
  if (!openCloseUp(p, door_damaged, DoorOpening, {steel_plate})) return;
  soundLater(0.0f, kPopUpOpen);
  run(marker_thumb, slideOnto(1.0f));
  // The marker's thumb starts sliding at 1.0 s and takes 1.0 s, so the marker's step begins as it
  // arrives.
  setStepLater(2.0f, Marker1Waits);
}
