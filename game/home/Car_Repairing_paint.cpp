// The car's new look: two shapes traced and cut out, the white spray, the colour, and the fuel.
#include <span>
#include <utility>
#include <vector>

#include "home/Car_RepairingParts.h"

using namespace car;

namespace {
// A shape's dots in the order the nib meets them, dot 0 again last: the close.
std::vector<engine::Node*> closedPath(std::span<Sprite* const> dots) {
  // For n dots the path has n + 1 entries, and index n is dots[0] once more: four dots give
  // indexes 0 to 4. The list must not be empty, since dots[0] is read without a test.
  std::vector<engine::Node*> path(dots.begin(), dots.end());
  path.push_back(dots[0]);
  return path;
}
}  // namespace

void Car_Repairing::bindPaintTools() {
  common::ToolRow cutterRow = carTool(CutterWaits, {890.39f, 64.8f}, ToolReturn::FlyAndHide);
  // The cutter is used twice. The stride is the distance between its two waiting steps, so stage 0
  // belongs to CutterWaits and stage 1 to Cutter2Waits.
  cutterRow.stride = Cutter2Waits - CutterWaits;
  cutterRow.count = 2;
  cutter_.bind(cutterRow, cutter_use, cutter_thumb);
  // Arriving at a shape starts only its first cut, number 1 or 4. The cuts that follow are started
  // by taps on the cutter, in tapCutter.
  cutter_.arrivesAt({shape_picture_1, shape_picture_2},
                    [this](int stage) { cut(stage == 0 ? 1 : 4); });
  cutter_.onRelease([this] { hintAfterReturn(); });

  spray_.bind(carTool(SprayWaits, {900.0f, 96.0f}, ToolReturn::FlyAndHide, kSprayNozzle),
              white_spray_use, white_spray_thumb, spray_tip);
  spray_.carriesBeside(spray_particle, {-58.0f, -10.0f});
  // The coat counts as full from 97 and the bar is then latched to 100, so the player need not
  // find the last faint spots. sprayCar does the rubbing and asks for the latch.
  spraying_.bind({.kind = common::RubKind::Deepen, .bar = 1, .share = 0.39, .fullAt = 97.0f,
                  .latchTo = 100.0f, .ceiling = 250, .loopWakes = true},
                 {white_body}, bars_.bar(1), spray_tip, &spray_sound_id);
  // A new paused loop at each pick (the earlier one is stopped first), paused again on release.
  spray_.onPick([this] {
    // The particle is hidden at the end of its way home in the release below, so it has to be
    // shown again at each pick.
    spray_particle->setVisible(true);
    spray_sound_id.start("Pobbet_spray.mp3", true);
  });
  spray_.onRelease([this] {
    // The particle flies home on its own path and is hidden on arrival. The loop is merely paused
    // here; endSpray is what stops it at the end of the stage.
    spray_.returnBeside(spray_particle, sequence(moveTo(0.5f, {839.0f, 88.0f}), hide()));
    spray_sound_id.pause();
    hintAfterReturn();
  });

  // The marker is picked for each shape and stays where it is let go.
  marker_.bind({.waits = Marker1Waits, .stride = Marker2Waits - Marker1Waits, .count = 2,
                .pickSound = kPickSound},
               marker_use, marker_thumb);
  // Shows the starting dot of the shape whose turn it is. The other dots are revealed by cueDots
  // as the tracing goes on.
  marker_.onPick([this] {
    (marker_.stage() == 0 ? shape_dots_1[0] : shape_dots_2[0])->setVisible(true);
  });
  // The tip, not the marker's picture, is what the tracing tests against the dots. It travels at
  // the nib's offset; finishShape1 exchanges it for the second shape's tip.
  marker_.carriesBeside(trace_tip_1, kMarkerNib);
  tracing_1.bind({.onePatch = true}, closedPath(shape_dots_1), nullptr, trace_tip_1, nullptr);
  // The counter is read at each test, not copied at binding. With the counter at 6 only dot 6 can
  // be taken, so crossing the shape's middle does not skip dots; trace raises the counter to admit
  // the next one.
  tracing_1.takesInTurn([this](size_t dot) { return int(dot) == trace_counter_1; });
  tracing_2.bind({.onePatch = true}, closedPath(shape_dots_2), nullptr, trace_tip_2, nullptr);
  tracing_2.takesInTurn([this](size_t dot) { return int(dot) == trace_counter_2; });

  // The pipe has no thumb and flies home without hiding, so carTool leaves pickStopsReturn false
  // for it.
  pipe_.bind(carTool(PipeWaits, {71.21f, 70.8f}, ToolReturn::Fly), petrol_pipe);
  pipe_.arrivesAt({tank_lid}, [this](int) { refuel(); });
  pipe_.onRelease([this] { hintAfterReturn(); });
}

// ---- shape tracing ----

struct Car_Repairing::Trace {
  // The dots without the repeated closing entry, so the size is n while the stage in met also
  // knows index n.
  std::span<Sprite* const> dots;
  common::RubStage& met;
  Sprite* tip;
  // Keeps the joined segments, adding one for each dot reached, until the shape's finish clears
  // it.
  engine::DrawNode* lines;
  // Holds a single segment, cleared and drawn anew on each move so that it follows the nib.
  engine::DrawNode* band;
  int& counter;  // the dot whose turn it is (the close: the count of dots)
  std::span<const DotPraise> praise;
  // The shape's own circle_texture method. It takes a float, which trace fills with 0 because it
  // calls the method directly.
  void (Car_Repairing::*cue)(float);
};

// The row is built anew for each move, but it holds references: raising counter in trace changes
// trace_counter_2 itself, which tracing_2's turn test and the cue read.
void Car_Repairing::traceShape2(Vec2) {
  trace({shape_dots_2, tracing_2, trace_tip_2, trace_lines_2, trace_band_2, trace_counter_2,
         kShape2Praise, &Car_Repairing::circle_texture_2});
  // Index kShape2Dots is the closing entry, so reaching the last separate dot is not enough: the
  // nib must come back to dot 0.
  if (tracing_2.taken(kShape2Dots)) finishShape2();
}

void Car_Repairing::traceShape1(Vec2) {
  trace({shape_dots_1, tracing_1, trace_tip_1, trace_lines_1, trace_band_1, trace_counter_1,
         kShape1Praise, &Car_Repairing::circle_texture});
  // Tested after trace, so the move that closes the outline also finishes the shape.
  if (tracing_1.taken(kShape1Dots)) finishShape1();
}

// The nib must reach the dots in order, one a move (the move that starts on dot 0 may reach dot 1
// too); the lines join the reached dots, the band runs from the last one to the nib.
void Car_Repairing::trace(const Trace& shape) {
  const size_t n = shape.dots.size();
  if (!shape.met.taken(0))
    shape.met.takeEach([&](size_t) {
      playOnce(kDropSound);
      (this->*shape.cue)(0.0f);
      // Set after the cue on purpose. cueDots must still see 0 to show dot 1 without a pulse; with
      // 1 it would take the pulsing branch.
      shape.counter = 1;
    });
  // Nothing is drawn before dot 0 is reached or after the close. This also keeps last valid,
  // because the counter is at least 1 from here on.
  if (!shape.met.taken(0) || shape.met.taken(n)) return;
  // Taken before the counter rises below, so the new segment starts at the previous dot: with the
  // counter at 5, last is 4 and the line runs from dot 4 to dot 5.
  const size_t last = size_t(shape.counter - 1);
  shape.band->clear();
  shape.band->drawSegment(shape.dots[last]->getPosition(), shape.tip->getPosition(), kTraceRadius,
                          kTraceColour);
  shape.met.takeEach([&](size_t dot) {
    // The close has index n, which wraps to dot 0; the other indexes stay as they are. Without the
    // wrap, dots[n] would be read past the end.
    const size_t target = dot % n;
    playOnce(kDropSound);
    // Raised before the cue, unlike at dot 0, so that the cue shows the next target: after dot 5
    // the counter is 6 and dot 6 appears.
    shape.counter += 1;
    shape.lines->drawSegment(shape.dots[last]->getPosition(), shape.dots[target]->getPosition(),
                             kTraceRadius, kTraceColour);
    (this->*shape.cue)(0.0f);
    for (const DotPraise& praise : shape.praise)
      if (praise.dot == int(target)) playOnce(praise.clip);
    // On the close the band drawn earlier in this same move would remain on screen, since later
    // moves return before clearing it.
    if (target == 0) shape.band->clear();
  });
}

namespace {
// Every dot stops (the last target keeps the scale its pulse had); then the next target shows:
// dot 1 still, later ones pulsing, dot 0 pulsing again as the closing target.
void cueDots(std::span<Sprite* const> dots, int counter) {
  const int n = int(dots.size());
  // The pulse repeats forever, so the dot just reached would go on pulsing if it were not stopped
  // here.
  for (Sprite* dot : dots) dot->stopAllActions();
  auto pulse = [](Sprite* dot) {
    dot->runAction(repeatForever(sequence(scaleTo(0.5f, 1.1f), scaleTo(0.5f, 0.9f))));
  };
  if (counter == 0) {
    dots[1]->setVisible(true);
  } else if (counter < n) {
    dots[size_t(counter)]->setVisible(true);
    pulse(dots[size_t(counter)]);
  } else if (counter == n) {
    // Dot 0 is already visible, so it just pulses. Once the close is taken the counter is n + 1,
    // no branch matches, and the dots stay still.
    pulse(dots[0]);
  }
}
}  // namespace

void Car_Repairing::circle_texture(float) { cueDots(shape_dots_1, trace_counter_1); }
void Car_Repairing::circle_texture_2(float) { cueDots(shape_dots_2, trace_counter_2); }

// Closes the first outline and readies the marker for the second. The marker goes back in 0.5 s
// and hides; at that moment its thumb shows and Marker2Waits begins.
void Car_Repairing::finishShape1() {
  playOnce(kTalented);
  trace_lines_1->clear();
  // The counter is written past the n + 1 that tracing leaves, so it matches no index of the path
  // and no branch of cueDots.
  endStage({.next = Shape1Done,
            .writes = {{&trace_counter_1, kShape1Dots + 2}},
            .out = {{{shape_picture_1}, fadeIn(1.0f)},
                    {shape_dots_1, fadeOut(1.0f)},
                    {{marker_use}, sequence(moveTo(0.5f, {900.41f, 60.00f}), hide())},
                    {{marker_thumb}, show(), 0.5f}},
            .own =
                [this] {
                  setStepLater(0.5f, Marker2Waits);
                  showFor(sparkle_particle, 0.0f, 1.0f);
                  // The first tip has to be dropped before the second is attached, or the marker
                  // would go on carrying the finished shape's tip.
                  marker_.dropBeside();
                  marker_.carriesBeside(trace_tip_2, kMarkerNib);
                },
            .sounds = {kParticleSound}});
}

// As for the first shape, but the marker leaves for good: its thumb shows at 0.5 s and slides out
// from 0.6 s to 1.6 s. The cutter's thumb takes its place by 2.6 s, when CutterWaits begins.
void Car_Repairing::finishShape2() {
  playOnce(kTalented);
  trace_lines_2->clear();
  endStage({.next = Shape2Done,
            .writes = {{&trace_counter_2, kShape2Dots + 2}},
            .out = {{{shape_picture_2}, fadeIn(1.0f)},
                    {shape_dots_2, fadeOut(1.0f)},
                    {{marker_use}, sequence(moveTo(0.5f, {900.41f, 60.00f}), hide())},
                    {{marker_thumb}, showAndLeave(0.5f)}},
            .own =
                [this] {
                  soundLater(0.6f, kPopUpOpen);
                  soundLater(1.6f, kPanelCome);
                  run(cutter_thumb, slideOnto(1.6f));
                  setStepLater(2.6f, CutterWaits);
                  showFor(sparkle_particle, 0.0f, 1.0f);
                },
            .sounds = {kParticleSound}});
}

// ---- cutting ----

namespace {
ActionPtr snips() {
  // Eight frames of 0.25 s make 2.0 s of snipping, which covers the two seconds or so of strokes
  // in a cut.
  return playFrames({"cutter_use_ani_2.png", "cutter_use_ani_1.png", "cutter_use_ani_2.png",
                 "cutter_use_ani_1.png", "cutter_use_ani_2.png", "cutter_use_ani_1.png",
                 "cutter_use_ani_2.png", "cutter_use_ani_1.png"},
                0.25f);
}
// The same point as the home in cutterRow. The scripted returns of cuts three and five end here,
// so the two must be changed together, or the cutter would hide away from its thumb.
constexpr Vec2 kCutterHome{890.39f, 64.8f};
}  // namespace

void Car_Repairing::Scissor_1(float) {
  run(cutter_use, snips());
  playOnce("A_Scissor_Loop.mp3");
}
// Cuts two to five share the first one's snips and sound; each has a method of its own for its cut
// to schedule.
void Car_Repairing::Scissor_2(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_3(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_4(float dt) { Scissor_1(dt); }
void Car_Repairing::Scissor_5(float dt) { Scissor_1(dt); }

// The five scripted cuts along the traced shapes.
// The five cuts, by number (any other is the fifth): each sets its step, its snips, praise and
// next step, and gives the cutter's way and the sparks'.
void Car_Repairing::cut(int number) {
  using Way = std::pair<ActionPtr, ActionPtr>;
  static Way (*const kCuts[5])(Car_Repairing&) = {
      [](Car_Repairing& car) { return car.cutOne(); },
      [](Car_Repairing& car) { return car.cutTwo(); },
      [](Car_Repairing& car) { return car.cutThree(); },
      [](Car_Repairing& car) { return car.cutFour(); },
      [](Car_Repairing& car) { return car.cutFive(); }};
  // Numbers 1 to 4 map to entries 0 to 3, the rest to entry 4: cut 3 uses entry 2, while 5 or 0
  // uses entry 4. The call also sets the step and the timers, before the two actions run.
  const Way way = kCuts[number >= 1 && number <= 4 ? number - 1 : 4](*this);
  run(cutter_use, way.first);
  run(scissor_particle, way.second);
}

std::pair<ActionPtr, ActionPtr> Car_Repairing::cutOne() {
  step_ = Cutting1;
  // The snips wait for the 0.5 s jump onto the paper, and so do the sparks, which show after the
  // same delay.
  scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_1), 0.5f);
  soundLater(1.5f, "fantastic.mp3");
  setStepLater(2.0f, Cut2Waits);
  return {sequence(spawn(jumpTo(0.5f, {365.97f, 105.6f}, 80, 1), rotateTo(0.5f, -15)),
                   moveTo(1.0f, {348.45f, 312.0f}), rotateTo(0.01f, 15),
                   moveTo(0.4f, {359.17f, 386.4f}), rotateTo(0.01f, 0),
                   moveTo(0.6f, {363.68f, 598.8f})),
          sequence(delay(0.5f), show(), moveTo(1.0f, {354.25f, 361.2f}),
                   moveTo(0.4f, {365.97f, 411.6f}), moveTo(0.6f, {369.58f, 625.2f}), hide())};
}

std::pair<ActionPtr, ActionPtr> Car_Repairing::cutTwo() {
  step_ = Cutting2;
  // The cutter is already on the outline, so just the 0.1 s turn comes before the strokes; snips
  // and sparks wait for that.
  scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_2), 0.1f);
  soundLater(1.5f, "Nice.mp3");
  setStepLater(2.0f, Cut3Waits);
  return {sequence(rotateTo(0.1f, 90), moveTo(1.0f, {580.87f, 637.0f}), rotateTo(0.01f, 140),
                   moveTo(1.0f, {699.49f, 432.0f})),
          sequence(delay(0.1f), show(), moveTo(1.0f, {606.65f, 613.2f}),
                   moveTo(1.0f, {704.0f, 420.0f}), hide())};
}

std::pair<ActionPtr, ActionPtr> Car_Repairing::cutThree() {
  step_ = Cutting3;
  scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_3), 0.1f);
  soundLater(1.5f, "thank_you.mp3");
  // The way back ends at about 2.6 s (0.1 + 0.5 + 0.5 + 1.0 + 0.5, plus tiny turns). The thumb
  // appears then and Cutter2Waits begins, so the cutter must be picked anew for the second shape.
  run(cutter_thumb, delayed(2.6f, show()));
  setStepLater(2.6f, Cutter2Waits);
  // After hiding, the sparks make one more move unseen, to a point near where cut four lands, so
  // they do not sweep across the picture when shown there.
  return {sequence(rotateTo(0.1f, 170), moveTo(0.5f, {707.61f, 289.2f}), rotateTo(0.01f, 190),
                   moveTo(0.5f, {681.46f, 154.8f}), rotateTo(0.01f, -90),
                   moveTo(1.0f, {377.69f, 135.6f}), moveTo(0.5f, kCutterHome), hide()),
          sequence(delay(0.1f), show(), moveTo(0.5f, {707.61f, 289.2f}),
                   moveTo(0.5f, {679.66f, 132.0f}), moveTo(1.0f, {366.87f, 134.4f}), hide(),
                   moveTo(0.5f, {402.93f, 426.0f}))};
}

std::pair<ActionPtr, ActionPtr> Car_Repairing::cutFour() {
  step_ = Cutting4;
  scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_4), 0.5f);
  soundLater(1.5f, "amezing.mp3");
  // The jump of 0.5 s and two strokes of 1.0 s end at about 2.5 s, when the tap for cut five is
  // accepted.
  setStepLater(2.5f, Cut5Waits);
  return {sequence(spawn(jumpTo(0.5f, {380.39f, 417.6f}, 80, 1), rotateTo(0.5f, 0)),
                   moveTo(1.0f, {387.61f, 571.2f}), rotateTo(0.01f, 90),
                   moveTo(1.0f, {585.92f, 574.8f})),
          sequence(delay(0.5f), show(), moveTo(1.0f, {399.32f, 586.8f}),
                   moveTo(1.0f, {591.32f, 576.0f}), hide())};
}

std::pair<ActionPtr, ActionPtr> Car_Repairing::cutFive() {
  step_ = Cutting5;
  scheduleOnce(ENGINE_SEL(Car_Repairing::Scissor_5), 0.1f);
  soundLater(1.5f, "perfect.mp3");
  // Called at the start of the cut, so the delays in endCutting count from here and not from the
  // last stroke.
  endCutting();
  // The white spray's thumb starts in at 3.8 s and slides for 1.0 s, so it can be picked from 4.8
  // s.
  setStepLater(4.8f, SprayWaits);
  return {sequence(rotateTo(0.1f, 170), moveTo(1.0f, {635.49f, 458.4f}), rotateTo(0.01f, -90),
                   moveTo(1.0f, {398.42f, 446.4f}), moveTo(0.5f, kCutterHome), hide()),
          sequence(delay(0.1f), show(), moveTo(1.0f, {638.2f, 447.6f}), rotateTo(0.01f, -90),
                   moveTo(1.0f, {390.31f, 448.8f}), hide())};
}

void Car_Repairing::tapCutter(Vec2 p) {
  if (!hits(cutter_use, p)) return;
  hideHint();
  playOnce(kPickSound);
  // Any step other than Cut2Waits and Cut3Waits gives cut five, so this must be called only while
  // one of the three tap steps waits.
  cut(step_ == Cut2Waits ? 2 : step_ == Cut3Waits ? 3 : 5);
}

void Car_Repairing::endCutting() {
  // The pictures give way to the steel door at 2.1 s, as the last stroke ends. The cut piece fades
  // in until 3.1 s, rests, and shrinks from 3.6 s together with the plate and the panel.
  endStage({.out = {{{shape_picture_1, shape_picture_2, door_damaged}, fadeOut(1.0f), 2.1f},
                    {{steel_door}, fadeIn(1.0f), 2.1f},
                    {{door_piece}, sequence(fadeIn(1.0f), delay(0.5f), scaleTo(1.0f, 0.0f)), 2.1f},
                    {{cutter_thumb}, showAndLeave(2.6f)},
                    {{steel_plate, popup_panel}, scaleTo(1.0f, 0.0f), 3.6f}},
            .own =
                [this] {
                  soundLater(2.7f, kPopUpOpen);
                  soundLater(3.8f, kPanelCome);
                },
            .in = {{{white_spray_thumb}, slideOnto(3.8f)}},
            .bars = {&bars_, common::BarFrame::In, 3.8f}});
}

// ---- white spray ----

void Car_Repairing::sprayCar(Vec2) {
  // Rubbing comes first, so the move that brings the coat to its limit also ends the stage.
  spraying_.rub();
  if (spraying_.latchFull()) endSpray();
}

void Car_Repairing::endSpray() {
  playOnce("thank_you.mp3");
  showFor(sparkle_particle, 0.0f, 1.0f);
  // Stopped, not paused as on release, because the spray is not picked again after this.
  spray_sound_id.stop();
  // The tip and the particle are parked far to the right, away from the car they were working on.
  spray_tip->setPosition({2845.52f, 444.0f});
  spray_particle->setPosition({5845.52f, 444.0f});
  hideHint();
  // The stage can end from 97, so the body is set to kFullCoat here instead of keeping the last
  // rubbed value.
  endStage({.next = SprayDone,
            .marks = {{{white_body}, kFullCoat}},
            .hide = {spray_particle},
            .out = {{{white_spray_use},
                     sequence(moveTo(0.5f, {900.0f, 96.0f}), hide(), delay(0.1f),
                              easeBackIn(moveBy(1.0f, kOffRight)))}},
            .own = [this] { sendSprayOutAndCansIn(); }});
}

// The spray's thumb and bar leave after 0.6 s; the colour cans come in one by one.
void Car_Repairing::sendSprayOutAndCansIn() {
  // The 0.6 s matches the held spray's way home in endSpray: 0.5 s of flight, then 0.1 s of rest.
  soundLater(0.6f, kPanelCome);
  run(white_spray_thumb, delayed(0.6f, show(), easeBackIn(moveBy(1.0f, kOffRight))));
  bars_.frameOut(false, 0.6f);
  bars_.barOut(1, 0.6f);
  soundLater(1.0f, kParticleSound);
  for (size_t k = 0; k < color_sprays.size(); ++k)
    run(color_sprays[k], delayed(1.5f + 0.25f * float(k), easeBackOut(moveTo(1.0f, kCanAt[k]))));
  // Cans start 0.25 s apart from 1.5 s on. With five, the number kCanPraise has clips for, the
  // last starts at 2.5 s and lands at 3.5 s, when tapping opens.
  setStepLater(3.5f, ColourWaits);
}

// ---- colour and fuel ----

void Car_Repairing::colourCar(Vec2 p) {
  // The first can under the touch wins and ends the search. A touch on none changes nothing, and
  // the step stays as it was.
  for (size_t k = 0; k < color_sprays.size(); ++k) {
    if (!hits(color_sprays[k], p)) continue;
    step_ = Colouring;
    hideHint();
    // The pictures are numbered from 1: can 0 loads car_1.png, car_1_Open.png and car_1_Close.png.
    // The three must get the same number, or body and lid would differ in colour.
    const int can = int(k) + 1;
    car_color->setVisible(true);
    car_color_open->setVisible(true);
    car_color_close->setVisible(true);
    car_color->setTexture(numbered("car_%d.png", can));
    car_color_open->setTexture(numbered("car_%d_Open.png", can));
    car_color_close->setTexture(numbered("car_%d_Close.png", can));
    // A jump by zero is a hop on the spot, so the can keeps its place however often it is tapped.
    color_sprays[k]->runAction(jumpBy(1.0f, {0.0f, 0.0f}, 100, 1));
    showFor(sparkle_particle, 0.0f, 1.0f);
    // kCanPraise has five entries, so a sixth can would need a clip of its own.
    playOnce({kParticleSound, kCanPraise[k]});
    car_done_button->setPosition(kDoneAt);
    // Goes back to the same waiting step, so the player may try other colours until the done
    // button is pressed.
    setStepLater(1.0f, ColourWaits, false);
    return;
  }
}

void Car_Repairing::pressDone(Vec2 p) {
  if (!hits(car_done_button, p)) return;
  // Moving the button away takes it out of reach of a second press; colourCar is what brings it
  // into place.
  car_done_button->setPosition({2956.39f, 685.2f});
  for (size_t k = 0; k < color_sprays.size(); ++k)
    run(color_sprays[k], delayed(0.25f * float(k),
                                 easeBackIn(moveTo(1.0f, {kCanAt[k].x, -500.0f}))));
  endStage({.next = ColoursDone,
            .own = [this] { showFor(sparkle_particle, 0.0f, 2.0f); },
            .sounds = {"welldone.mp3", kParticleSound}});
  // Five cans need 2.0 s to drop out, the last starting at 1.0 s, so the pipe comes in as they are
  // gone. The closed picture is hidden here until refuel shows it again.
  later(2.0f, [this] {
    step_ = PipeWaits;
    run(petrol_pipe, moveTo(1.0f, {71.21f, 70.8f}));
    car_color_close->setVisible(false);
  });
}

void Car_Repairing::refuel() {
  hideHint();
  // The pipe jumps for 1.0 s and holds for 3.0 s, so at 4.0 s it leaves, the closed picture
  // returns and the sparkle starts. The finish is scheduled for 6.0 s, after the sparkle's two
  // seconds.
  endStage({.next = Refuelling,
            .out = {{{petrol_pipe},
                     sequence(jumpTo(1.0f, {132.51f, 88.8f}, 80, 1), delay(3.0f), moveBy(0.5f, {-700.0f, 0.0f}))}},
            .own =
                [this] {
                  soundLater(1.0f, "fuel.mp3");
                  showFor(sparkle_particle, 4.0f, 2.0f);
                  soundLater(4.0f, "Change_Sound_new.mp3");
                  soundLater(4.2f, "amezing.mp3");
                },
            .in = {{{car_color_close}, show(), 4.0f}},
            .later = {{ENGINE_SEL(Car_Repairing::View_Cmplt_Method), 6.0f}}});
}

// Reached through the timer set in refuel. The celebration starts left of the scene's origin, and
// the next button comes in with it.
void Car_Repairing::View_Cmplt_Method(float) {
  playOnce("Quorvin_cheer.mp3");
  finish_particle = common::spawnParticle(this, "Car_ViewEnd_Particle.plist", {-200.0f, 384.0f}, 1.0f, 100);
  topBar_.bringNextIn(kNextAt, 0.0f, 0.5f, true);
}
