// The bathroom's toilet: the close-up, the flush, the flies, the screws, the tank repair and the
// screws driven back in.
#include "home/HomeKit.h"
#include "home/bathroom_view.h"

using namespace home;
using namespace common;

namespace {

// Rest point of the toilet's close-up while it is shrunk. The parts are created here at scale
// zero, and finishToilet zooms them back to the same point, so opening and closing mirror each
// other.
constexpr Vec2 kToiletPopUpFrom{285, 369};
// The tank close-up grows out of this point in openTankCloseUp and shrinks back into it in
// closeTankCloseUp. sink_thumb also starts here, hidden, before openTank slides it to
// kTankThumbRest.
constexpr Vec2 kSinkFrom{399, 484};
constexpr Vec2 kTankThumbRest{100, 75};
constexpr Vec2 kOilRest{90, 100};
// Both the zoom target in openTankCloseUp and the place dropLid restores after liftLid has nudged
// the lid, so the two share this one value.
constexpr Vec2 kLidAt{646, 391};
// Indexed by the fly's place in big_flies, so the order here decides which sound goes with which
// fly.
constexpr const char* kKillSounds[3] = {"kill_blue.mp3", "Geams_Kill.mp3", "kill_green.mp3"};
// Where the screwdriver is snapped for each screw, in the order of the screws array. The tool then
// drifts 20 to the right while it turns, so screw 0 takes it from {415, 573} to {435, 573}.
constexpr Vec2 kUndoToolAt[4] = {{415, 573}, {436, 471}, {553, 501}, {523, 598}};
constexpr float kUndoReturn[4] = {0.5f, 1.0f, 0.5f, 0.5f};
// The counterpart of kUndoToolAt for driving in, where the drift goes the other way: screw 0
// starts at {427, 573} and ends at {407, 573}.
constexpr Vec2 kRefitToolAt[4] = {{427, 573}, {448, 470}, {566, 501}, {536, 600}};

// The lid's cue: shown after a while, bobbing between the lid and a point beside it.
common::HintRow lidBob(float showAfter) {
  common::HintRow row{0, common::HintKind::Bob, {740, 452}, {756, 459},
                      {.move = 0.5f, .back = 0.5f, .showAfter = showAfter}};
  row.rotation = 0.0f;
  return row;
}

// Builds a new action on each call, so the undoing and the driving in of a screw do not share one
// running instance.
engine::ActionPtr screwFittingTwice() {
  return repeat(call([] { playOnce("Screw Fitting.mp3"); }), 2);
}

}  // namespace

// Indexed by oil_can_.stage(): row 0 for the first oiling, row 1 for the second. The two member
// pointers let oilPoint serve both without a branch. The pairs {520, 411} and {436, 404} also
// stand as literals in fitPipePart and endFirstOiling, so a moved oil point has to be changed in
// both places.
const bathroom_view::OilRow bathroom_view::kOil[2] = {
    {{606, 448}, {530, 390}, {530, 370}, {516, 358}, {520, 411}, &bathroom_view::oil_drop_1,
     &bathroom_view::endFirstOiling},
    {{529, 444}, {453, 386}, {453, 360}, {456, 345}, {436, 404}, &bathroom_view::oil_drop_2,
     &bathroom_view::endSecondOiling},
};

// ---- building ----

void bathroom_view::buildToiletPopUp() {
  // Scale and visibility are separate switches here. Scale zero keeps a part unseen until the
  // zoom, while visible = false keeps it unseen after the zoom too, until a later stage shows it.
  auto part = [this](const char* image, bool visible = true) {
    return add(image, kToiletPopUpFrom, 0, visible, 0.0f);
  };
  toilet_popup_bg = part("toilet_bg.png");
  flush_chain = part("flush_chain.png");
  dirt_smell = part("dirt_smell.png");
  toilet_sink_closed = part("toilet_sink_close_small.png");
  toilet_sink_opened = part("toilet_sink_open_small.png", false);
  for (Sprite*& screw : screws) screw = part("screw_fit.png");
  // A second set of four sprites for the same four screw holes. They start on screw_ani_3.png, the
  // last frame of the undoing animation, and are the ones driveScrewIn turns back in.
  for (Sprite*& screw : loose_screws) screw = part("screw_ani_3.png", false);
  big_smoke = part("smok_big_1.png");
  for (Sprite*& fly : big_flies) fly = part("fly_ani_1.png");
}

// Tools are built as a thumb that lies in the tray and a hidden in-use sprite, some with a hidden
// hit box for the working tip. The bindings come last because they take the sprite pointers filled
// in above.
void bathroom_view::buildToiletTools() {
  toilet_tool_tray = add("thumb_tray.png", kTrayOut);
  spray_thumb = add("spray_thumb.png", kToolOut);
  spray = add("spray_use.png", kToolOut, 0, false);
  spray_tip = add(kHitBox, {100, 100}, 0, false);
  spray_mist = common::spawnParticle(spray, "spray.plist", {6, 144}, 1.0f, 10);
  if (spray_mist) {
    // The emitter runs without end and is switched by visibility instead: killFly shows it when a
    // fly is hit and hides it one second later.
    spray_mist->setDuration(engine::ParticleSystem::kDurationInfinity);
    spray_mist->setVisible(false);
  }
  screwdriver_thumb = add("screw_driver_thumb.png", kTrayOut);
  screwdriver = add("screw_driver_use.png", kTrayOut, 0, false);
  screwdriver_tip = add(kHitBox, {100, 50}, 0, false);
  sink_thumb = add("toilet_sink_thumb.png", kSinkFrom, 0, false);
  sink_popup_bg = add("toilet_sink_big.png", kSinkFrom, 0, true, 0.0f);
  sink_lid = add("dhakkan.png", kSinkFrom, 0, true, 0.0f);
  sink_water = add("sink_water_ani_1.png", kSinkFrom, 0, true, 0.0f);
  water_drop = add("water_drop.png", kSinkFrom, 0, true, 0.0f);
  // The anchor sits near the top edge, so positions given to the drop place its upper end and
  // scaling grows it downwards.
  water_drop->setAnchorPoint({0.5f, 0.9f});
  sink_tool_tray = add("thumb_tray.png", kTrayOut);
  pipe_part_thumb = add("pipe_part_thumb.png", kTrayOut);
  pipe_part = add("pipe_fix_part.png", kTrayOut, 0, false);
  oil_thumb = add("oil_thumb.png", {-200, 120});
  oil_can = add("oil_use.png", kToolOut, 0, false);
  oil_drop_1 = add("oil_drop.png", kOil[0].dropFrom);
  // Transparent rather than hidden: oilPoint tests the can against this sprite while it is unseen,
  // and oilPour brings it up and down by opacity alone.
  oil_drop_1->setOpacity(0);
  oil_drop_2 = add("oil_drop.png", kOil[1].dropFrom);
  oil_drop_2->setOpacity(0);
  sink_done_button = add("done_button.png", {787, 645}, 0, false);
  bindToiletTools();
}

// The toilet's tools, each taken off its thumb (the tank's lid is carried itself, silently) and put
// back with the hint of its stage; the screwdriver serves the screws out and in, the can both oilings.
void bathroom_view::bindToiletTools() {
  spray_.bind(bathTool(SprayWaits, kToolRest, {.headOffset = kSprayTipOffset}), spray, spray_thumb,
              spray_tip);
  // The condition holds until the first fly is hit; after that, putting the spray down passes
  // false.
  spray_.onRelease([this] { rehint(false, {85, 232}, {513, 436}, fly_kill_count == 0); });
  // One tool covers two waiting states. The stride is the distance between them in the state enum,
  // so stage() is 0 while screws come out and 1 while they go in. Reordering the enum so that the
  // two spans no longer match would break this.
  screwdriver_.bind(bathTool(ScrewdriverWaits, kTrayIn,
                             {.stride = SecondScrewdriverWaits - ScrewdriverWaits, .count = 2,
                              .headOffset = kScrewdriverTipOffset}),
                    screwdriver, screwdriver_thumb, screwdriver_tip);
  screwdriver_.onRelease([this] {
    // The two stages count separately, so the count has to be chosen by stage: screws_removed has
    // already been overwritten with kScrewsClosed by the time the second stage starts.
    const int turned = screwdriver_.stage() == 0 ? screws_removed : screws_refitted;
    rehint(true, {116, 120}, {347, 572}, turned == 0);
  });
  pipe_part_.bind(bathTool(PipeWaits, kTrayIn), pipe_part, pipe_part_thumb);
  pipe_part_.onRelease([this] { rehint(true, {92, 106}, {426, 596}, true); });
  // The same two-stage arrangement as the screwdriver. Here stage() also indexes kOil, so count
  // must not exceed the number of rows there.
  oil_can_.bind(bathTool(FirstOilWaits, kOilRest,
                         {.stride = SecondOilWaits - FirstOilWaits, .count = 2}),
                oil_can, oil_thumb);
  oil_can_.onRelease([this] { rehint(true, {82, 262}, kOil[oil_can_.stage()].hintTo, true); });
  // Bound without a separate in-use sprite, since the thumb itself is dragged.
  tank_thumb_.bind(bathTool(TankThumbWaits, kTankThumbRest, {.pickClicks = false}), sink_thumb);
  // The target is the closed tank's sprite, hidden by openTank but still standing at its zoomed
  // place over the open one.
  tank_thumb_.arrivesAt({toilet_sink_closed}, [this](int) { putTankThumbBack(); });
  tank_thumb_.onRelease([this] { rehint(true, {91, 148}, {387, 570}, true); });
  // The order of the array fixes the index that takeEach hands to killFly, and with it the entry
  // of kKillSounds.
  flies_.bind({}, {big_flies.begin(), big_flies.end()}, nullptr, &spray_);
  screws_out_.bind({}, {screws.begin(), screws.end()}, nullptr, &screwdriver_);
  screws_in_.bind({}, {loose_screws.begin(), loose_screws.end()}, nullptr, &screwdriver_);
  // Loose and fitted screws are paired by index, so both arrays must keep the same order.
  // toiletCloseUpOpening sends both sets to the same kScrewAt points.
  screws_in_.meetThrough({screws.begin(), screws.end()});  // each back in where its screw stood
  for (HeldTool* tool : {&spray_, &screwdriver_, &pipe_part_, &oil_can_, &tank_thumb_})
    tool->onPick([this] { hint_.hide(); });
}

// ---- touch-began ----

void bathroom_view::tapToilet(Vec2 p) {
  // This handler, like the other taps below, tests the sprite's box and nothing else. It does not
  // look at toilet_state, so the caller must route a touch here only in the stage that waits for
  // it.
  if (hits(toilet, p)) openToiletCloseUp();
}
void bathroom_view::tapChain(Vec2 p) {
  if (hits(flush_chain, p)) flush();
}
void bathroom_view::tapClosedTank(Vec2 p) {
  if (hits(toilet_sink_closed, p)) openTank();
}
void bathroom_view::tapOpenTank(Vec2 p) {
  if (hits(toilet_sink_opened, p)) openTankCloseUp();
}
void bathroom_view::tapLidDown(Vec2 p) {
  if (hits(sink_lid, p)) liftLid();
}
void bathroom_view::tapLidUp(Vec2 p) {
  if (hits(sink_lid, p)) dropLid();
}
void bathroom_view::tapSinkDone(Vec2 p) {
  if (hits(sink_done_button, p)) closeTankCloseUp();
}

// The zoom runs for one second and ChainWaits is written at 1.2 s, so the chain cannot be pulled
// while it is still travelling. The flies start to animate at 1.0 s, once they have reached their
// corners.
void bathroom_view::openToiletCloseUp() {
  endStage({.next = ToiletZooming,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, ChainWaits, 1.2f}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({953, 459}, 1.0f);
                },
            .sounds = {"popup_open.mp3"},
            .in = toiletCloseUpOpening(),
            .later = {{ENGINE_SEL(bathroom_view::big_fly_animation), 1.0f}}});
}

// The toilet's close-up parts zoomed in, the screws and flies each to its own place.
std::vector<NodeMove> bathroom_view::toiletCloseUpOpening() {
  // The hidden open tank and loose screws are zoomed together with the visible parts. Later stages
  // can then reveal them with setVisible alone, already in place and at full size.
  std::vector<NodeMove> opening = zoomedIn({{toilet_popup_bg, {512, 384}},
                                            {flush_chain, {984, 520}},
                                            {dirt_smell, {512, 190}},
                                            {big_smoke, {512, 435}},
                                            {toilet_sink_opened, {400, 486}},
                                            {toilet_sink_closed, {400, 486}}});
  for (int i = 0; i < 4; ++i) opening.push_back({{screws[i]}, zoomTo(kScrewAt[i], 1.0f, 1.0f)});
  for (int i = 0; i < 4; ++i) opening.push_back({{loose_screws[i]}, zoomTo(kScrewAt[i], 1.0f, 1.0f)});
  for (int i = 0; i < 3; ++i) opening.push_back({{big_flies[i]}, zoomTo(kFlyCorner[i], 1.0f, 1.0f)});
  return opening;
}

// The tray with the spray is timed for 3.2 s, just after the three-second flush of pullChain, and
// it carries the change to SprayWaits. The hint follows at 4.2 s.
void bathroom_view::flush() {
  endStage({.next = Flushing,
            .state = &toilet_state,
            .own = [this] { pullChain(); },
            .in = trayIn(toilet_tool_tray, toilet_state, SprayWaits, 3.2f, spray_thumb, spray,
                         kToolRest)});
}

// Plays the sound once and cuts it after the given time, so one recording serves the long flush of
// the toilet (3.0 s) and the short one of the tank (1.2 s).
void bathroom_view::flushFor(float seconds) {
  flush_sound_.start("toilet_flush.mp3", false);
  runAction(delayed(seconds, call([this] { flush_sound_.stop(); })));
}

// The chain pulled down for the flush's three seconds, the smell and smoke fading with it.
void bathroom_view::pullChain() {
  handOff(true);
  hintRoute({85, 232}, {513, 436}, 4.2f);
  flushFor(3.0f);
  // Down and up are both relative to where the chain stands: {984, 520} to {984, 500} and back.
  // This relies on the zoom having ended, and on the Flushing state keeping out a second pull
  // before the first is undone.
  flush_chain->setPosition(flush_chain->getPosition() - Vec2(0, 20));
  flush_chain->runAction(delayed(
      3.0f, call([this] { flush_chain->setPosition(flush_chain->getPosition() + Vec2(0, 20)); })));
  dirt_smell->runAction(fadeTo(3.0f, 0));
  big_smoke->runAction(fadeTo(3.0f, 0));
}

void bathroom_view::openTank() {
  endStage({.next = TankOpening,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, OpenTankWaits, 1.1f}},
            .hide = common::nodes(loose_screws, screws, toilet_sink_closed),
            .own =
                [this] {
                  hint_.hide();
                  bobHand({393, 562}, 1.0f);
                  toilet_sink_opened->setVisible(true);
                  sink_thumb->setVisible(true);
                },
            .sounds = {kPanelCome},
            .in = {{{sink_thumb}, moveTo(1.0f, kTankThumbRest)}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.5f}}});
}

// Besides the zoom, this starts water_drop_method after 1.0 s, when the drop has arrived. The
// dripping goes on through the lid stages until stopTheDrip ends it.
void bathroom_view::openTankCloseUp() {
  endStage({.next = TankZooming,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, LidWaits, 1.1f}},
            .own = [this] { hint_.show(lidBob(1.0f)); },
            .sounds = {"button_touch.mp3", "popup_open.mp3"},
            .in = zoomedIn({{sink_popup_bg, {512, 384}},
                            {sink_lid, kLidAt},
                            {sink_water, {523, 273}},
                            {water_drop, {447, 529}}}),
            .later = {{ENGINE_SEL(bathroom_view::water_drop_method), 1.0f}}});
}

// The lid is flattened to 0.9 and shifted by {3, 12} from kLidAt, and stays that way until
// dropLid. The water's seven frames of 0.2 s last 1.4 s, so LidUpWaits at 1.5 s admits the next
// tap after the water has gone.
void bathroom_view::liftLid() {
  sink_lid->setScaleY(0.9f);
  sink_lid->setPosition({649, 403});
  endStage({.next = LidLifting,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, LidUpWaits, 1.5f}},
            .out = {{{sink_water},
                     sequence(animate(frameAnimation("sink_water_ani_%d.png", 1, 7, 0.2f)), hide())}},
            .own =
                [this] {
                  flushFor(1.2f);
                  // The same bobbing cue as before, held back to 1.4 s so that it appears when the
                  // water has drained.
                  hint_.show(lidBob(1.4f));
                },
            .sounds = {"button_touch.mp3"},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 1.4f}}});
}

void bathroom_view::dropLid() {
  endStage({.next = PipeComing,
            .state = &toilet_state,
            .own =
                [this] {
                  praiseWithSparkle({687, 339}, 0.1f);
                  handOff(true);
                  hintRoute({92, 106}, {426, 596}, 1.5f);
                },
            .sounds = {"button_touch.mp3"},
            .in = trayIn(sink_tool_tray, toilet_state, PipeWaits, 0.5f, pipe_part_thumb, pipe_part,
                         kTrayIn)});
  // Undoes both changes made by liftLid; leaving out either would keep the lid squashed or out of
  // place for the rest of the close-up.
  sink_lid->setScaleY(1.0f);
  sink_lid->setPosition(kLidAt);
}

void bathroom_view::closeTankCloseUp() {
  // Changed while the close-up still covers it, so the small tank already shows the new picture
  // when the large one shrinks away.
  toilet_sink_opened->setTexture("toilet_sink_open_small_2.png");
  // The button has been pulsing since endSecondOiling. The pulse must end first, or it would go on
  // setting the scale while the zoom below takes it to zero.
  sink_done_button->stopAllActions();
  sink_done_button->setScale(1.0f);
  endStage({.next = TankClosing,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, TankThumbWaits, 1.2f}},
            .out = {{{sink_done_button, sink_popup_bg, sink_lid, sink_water, water_drop, pipe_part},
                     zoomTo(kSinkFrom, 1.0f, 0.0f)}},
            .own =
                [this] {
                  handOff(true);
                  hintRoute({91, 148}, {387, 570}, 1.1f);
                  praiseWithSparkle({418, 501}, 1.0f);
                },
            .sounds = {kPopUpClose}});
}

// ---- touch-moved, after the held tool's carry ----

void bathroom_view::sprayFlies(Vec2) {
  // The count is read after takeEach because killFly raises it. On the third fly both stages start
  // in this one call: killFly sets FlyDying, then changeSprayForScrewdriver moves straight on to
  // SprayLeaving.
  flies_.takeEach([this](size_t fly) { killFly(int(fly)); });
  if (fly_kill_count == 3) changeSprayForScrewdriver();
}

// Everything started here fits inside the 1.1 s of FlyDying: the sound pauses at 0.8 s, and the
// fly's fade and the mist end at 1.0 s.
void bathroom_view::killFly(int fly) {
  ++fly_kill_count;
  Sprite* node = big_flies[fly];
  endStage({.next = FlyDying,
            .state = &toilet_state,
            .out = {{{node}, fadeTo(1.0f, 0), 0.0f, true}, {{spray_mist}, hide(), 1.0f}},
            .own =
                [this, node] {
                  hint_.hide();
                  spray_sound_.start("spray.mp3", false);
                  runAction(delayed(0.8f, call([this] { spray_sound_.pause(); })));
                  node->setLocalZOrder(10);
                  node->setPosition(node->getPosition() - Vec2(25, 0));
                  spray_mist->setVisible(true);
                },
            .sounds = {kKillSounds[fly]},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 1.0f}}});
  // Returns to Spraying and not to SprayWaits, so one held spray can go on from fly to fly without
  // being picked up again.
  restoreAfter(toilet_state, FlyDying, Spraying, 1.1f);
}

// Runs in the same call as the last killFly, so its delays leave room for that fly. The spray
// stays until 1.1 s and is home at 2.1 s, where the thumb replaces it and leaves by 2.6 s; the
// screwdriver follows at 2.7 s. Writing kFliesClosed ends the count that sprayFlies tests.
void bathroom_view::changeSprayForScrewdriver() {
  endStage({.next = SprayLeaving,
            .state = &toilet_state,
            .writes = {{&fly_kill_count, kFliesClosed}},
            .out = {{{spray}, delayed(1.1f, moveTo(1.0f, kToolRest), hide())},
                    {{spray_thumb}, delayed(2.1f, show(), moveTo(0.5f, kToolOut))}},
            .own =
                [this] {
                  engine::AudioEngine::stop(bee_sound_id);
                  handOff(true);
                  hintRoute({116, 120}, {347, 572}, 3.7f);
                },
            .in = {{{toilet_tool_tray}, trayChange(toilet_state, ScrewdriverWaits, 2.1f)},
                   {{screwdriver_thumb, screwdriver}, delayed(2.7f, easeBackInOut(moveTo(1.0f, kTrayIn)))}}});
}

void bathroom_view::undoScrews(Vec2) {
  screws_out_.takeEach([this](size_t screw) { undoScrew(int(screw)); });
  if (screws_removed == 4) endUnscrewing();
}

// For screw 0 the turn takes 0.6 s and the way home 0.5 s, so the tool is hidden at 1.1 s, just as
// its thumb reappears. The state then goes back to ScrewdriverWaits, so the tool has to be picked
// up anew for the next screw.
void bathroom_view::undoScrew(int screw) {
  ++screws_removed;
  screwdriver->setPosition(kUndoToolAt[screw]);
  // Three frames of 0.2 s, the same 0.6 s as the sideways drift they are played with; changing one
  // calls for changing the other.
  auto turn = frameAnimation({"screw_driver_use.png", "screw_driver_use_2.png", "screw_driver_use.png"},
                             0.2f);
  endStage({.next = ScrewComingOut,
            .state = &toilet_state,
            .marks = {{{screws[screw]}, kTurned}},
            .out = {{{screwdriver}, sequence(spawn(moveBy(0.6f, {20, 0}), animate(turn)),
                                             easeBackInOut(moveTo(kUndoReturn[screw], kTrayIn)), hide())},
                    {{screwdriver_thumb}, show(), 1.1f}},
            .own =
                [this, screw] {
                  sparkleAfter({401, 493}, 0.3f);
                  runAction(screwFittingTwice());
                  screws[screw]->setVisible(true);
                },
            .in = {{{screws[screw]}, animate(frameAnimation("screw_ani_%d.png", 1, 3, 0.2f))}}});
  restoreAfter(toilet_state, ScrewComingOut, ScrewdriverWaits, 1.2f);
}

// Starts together with the fourth undoScrew, so its times count from the same moment. The 0.6 s
// wait lets that last turn finish; at 1.1 s the tool is back at kTrayIn, is swapped for the thumb,
// and both go out.
void bathroom_view::endUnscrewing() {
  endStage({.next = ScrewdriverLeaving,
            .state = &toilet_state,
            .writes = {{&screws_removed, kScrewsClosed}},
            .out = {{{screwdriver}, sequence(moveTo(0.5f, kTrayIn), hide(), moveTo(0.5f, kTrayOut)), 0.6f},
                    {{screwdriver_thumb}, sequence(show(), moveTo(0.5f, kTrayOut)), 1.1f}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({393, 562}, 2.7f);
                },
            .in = {{{toilet_tool_tray}, trayChange(toilet_state, TankWaits, 1.1f)}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.7f}}});
}

// The pipe part fits once it stands over either of the pipe's points.
void bathroom_view::fitPipePart(Vec2) {
  // A miss returns without touching anything, so the part stays in the hand and the next move
  // tests again.
  if (!hits(pipe_part, kPipePoints[0]) && !hits(pipe_part, kPipePoints[1])) return;
  endStage({.next = OilComing,
            .state = &toilet_state,
            .hide = {water_drop},
            .loop = &drip_sound_,
            .out = {{{sink_tool_tray}, slideOut(kTrayOut, 0.5f)}},
            .own =
                [this] {
                  handOff(true);
                  hintRoute({82, 262}, {520, 411}, 2.2f);
                  appreciateAfter(0.1f);
                  // Besides hiding the drop and ending the loop, the timer has to go too, or
                  // water_drop_method would run again on the mended pipe.
                  stopTheDrip();
                  // Snaps the part to its exact seat, wherever over the two points it was
                  // accepted.
                  pipe_part->setPosition({444, 555});
                  setParticlesPos(442, 560);
                },
            .in = trayIn(sink_tool_tray, toilet_state, FirstOilWaits, 1.2f, oil_thumb, {90, 120},
                         oil_can, kOilRest)});
}

// The mended pipe drips no more: the drop parked and its timer gone.
void bathroom_view::stopTheDrip() {
  // Actions are stopped before the drop is moved, since one still running could carry it back from
  // its parking place.
  water_drop->stopAllActions();
  water_drop->setPosition({2000, 200});
  unschedule(ENGINE_SEL(bathroom_view::water_drop_method));
}

void bathroom_view::oilPoint(Vec2) {
  // The stage picks the point, so in the first stage the second point is ignored even if the can
  // passes over it.
  const OilRow& row = kOil[oil_can_.stage()];
  Sprite* drop = this->*row.drop;
  if (!meets(oil_can, drop)) return;
  // The can is put on its pouring spot before the stage starts, because oilPour only scales it and
  // does not move it there.
  oil_can->setPosition(row.pourAt);
  (this->*row.end)(row, drop);
}

// The can tips twice over its point, a drop falling each time.
std::vector<NodeMove> bathroom_view::oilPour(const OilRow& row, Sprite* drop) {
  // Can and drop run side by side in step: 0.5 s to tip while the drop appears, 0.5 s to
  // straighten while it falls, twice, 2.0 s in all. Both callers time their follow-ups from that.
  // The closing step puts the drop back at dropFrom for the second fall, and captures row by value
  // because it runs long after this method has returned.
  return {{{oil_can}, repeat(sequence(scaleTo(0.5f, 0.9f), call([] { playOnce("Button_Drop_Sound.mp3"); }),
                                      scaleTo(0.5f, 1.0f)),
                             2)},
          {{drop}, repeat(sequence(fadeTo(0.5f, 255), spawn(moveTo(0.5f, row.dropTo), fadeTo(0.5f, 0)),
                                   call([drop, row] { drop->setPosition(row.dropFrom); })),
                          2)}};
}

// The pour ends at 2.0 s; the can starts home at 2.1 s and is swapped for its thumb at 2.6 s.
// SecondOilWaits at 2.7 s then makes the same can available for row 1.
void bathroom_view::endFirstOiling(const OilRow& row, Sprite* drop) {
  endStage({.next = FirstOiling,
            .state = &toilet_state,
            .laterWrites = {{&toilet_state, SecondOilWaits, 2.7f}},
            .out = joined(oilPour(row, drop), {{{oil_can}, delayed(2.1f, moveTo(0.5f, kOilRest), hide())},
                                               {{oil_thumb}, delayed(2.6f, show())}}),
            .own =
                [this, row] {
                  handOff(true);
                  hintRoute({82, 262}, {436, 404}, 2.6f);
                  praiseWithSparkle(row.sparkle, 2.0f);
                }});
}

// Like the first oiling up to 2.6 s, but then the can, the thumb and the tray leave for good. The
// thumb is gone by 3.6 s, the done button shows at 3.7 s, and it can be tapped from 3.8 s.
void bathroom_view::endSecondOiling(const OilRow& row, Sprite* drop) {
  endStage(
      {.next = SecondOiling,
       .state = &toilet_state,
       .laterWrites = {{&toilet_state, SinkDoneWaits, 3.8f}},
       .out = joined(oilPour(row, drop),
                     {{{oil_can}, delayed(2.1f, moveTo(0.5f, kOilRest), hide(), moveTo(0.5f, kToolOut))},
                      {{oil_thumb}, delayed(2.6f, show(), delay(0.5f), moveTo(0.5f, kToolOut))},
                      {{sink_tool_tray}, slideOut(kTrayOut, 3.1f)}}),
       .own =
           [this, row] {
             handOff(true);
             praiseWithSparkle(row.sparkle, 2.0f);
           },
       .in = {{{sink_done_button}, delayed(3.7f, show())}, {{sink_done_button}, common::pulse(0.9f, 1.0f)}}});
}

// Reverses openTank: the closed tank is shown and the open one and the carried lid are hidden. Of
// the two screw sets only loose_screws comes back, as these are the ones to be driven in. The
// screwdriver returns in its second stage.
void bathroom_view::putTankThumbBack() {
  endStage({.next = SecondScrewdriverComing,
            .state = &toilet_state,
            .hide = common::nodes(screws, toilet_sink_opened, sink_thumb),
            .out = {{{toilet_tool_tray}, slideOut(kTrayOut, 0.5f)}},
            .own =
                [this] {
                  handOff(true);
                  hintRoute({116, 120}, {347, 572}, 2.1f);
                  praiseWithSparkle({418, 501}, 0.1f);
                  for (Sprite* screw : loose_screws) screw->setVisible(true);
                  toilet_sink_closed->setVisible(true);
                },
            .in = trayIn(toilet_tool_tray, toilet_state, SecondScrewdriverWaits, 1.1f,
                         screwdriver_thumb, screwdriver, kTrayIn)});
}

void bathroom_view::driveScrewsIn(Vec2) {
  screws_in_.takeEach([this](size_t screw) { driveScrewIn(int(screw)); });
  if (screws_refitted == 4) finishToilet();
}

void bathroom_view::driveScrewIn(int screw) {
  ++screws_refitted;
  // Placed before the drift, which aims at an absolute point 20 to the left of this one.
  screwdriver->setPosition(kRefitToolAt[screw]);
  auto turn = frameAnimation({"screw_driver_use_2.png", "screw_driver_use.png",
                              "screw_driver_use_2.png", "screw_driver_use.png"},
                             0.2f);
  // Two entries drive the tool at once: a 0.8 s drift, and four turning frames of 0.2 s followed
  // by the 0.5 s way home. It is hidden at 1.3 s, when the thumb shows, and the next screw can be
  // started from 1.5 s. The screw's own frames run backwards and end on screw_fit.png, so the
  // loose sprite finishes looking like a fitted one.
  endStage({.next = ScrewGoingIn,
            .state = &toilet_state,
            .marks = {{{loose_screws[screw]}, kTurned}},
            .out = {{{screwdriver}, moveTo(0.8f, kRefitToolAt[screw] - Vec2(20, 0))},
                    {{screwdriver}, sequence(animate(turn), easeBackInOut(moveTo(0.5f, kTrayIn)), hide())},
                    {{screwdriver_thumb}, show(), 1.3f}},
            .own =
                [this, screw] {
                  praiseWithSparkle({418, 501}, 0.6f);
                  runAction(screwFittingTwice());
                  loose_screws[screw]->setVisible(true);
                },
            .in = {{{loose_screws[screw]},
                    animate(frameAnimation(
                        {"screw_ani_3.png", "screw_ani_2.png", "screw_ani_1.png", "screw_fit.png"}, 0.2f))}}});
  restoreAfter(toilet_state, ScrewGoingIn, SecondScrewdriverWaits, 1.5f);
}

// Runs in the same call as the fourth driveScrewIn. The tools are gone by 1.8 s, the close-up
// shrinks from 1.8 s to 2.8 s, and at 2.9 s the write to tub_state hands the play over to the tub.
void bathroom_view::finishToilet() {
  // The flies, the smell and the smoke are left out because they have already been faded to
  // nothing by killFly and pullChain.
  std::vector<Sprite*> closing = {toilet_popup_bg, flush_chain, toilet_sink_opened,
                                  toilet_sink_closed, sink_thumb};
  closing.insert(closing.end(), screws.begin(), screws.end());
  closing.insert(closing.end(), loose_screws.begin(), loose_screws.end());
  endStage({.next = ToiletDone,
            .state = &toilet_state,
            .writes = {{&screws_refitted, kScrewsClosed}},
            .laterWrites = {{&tub_state, TubWaits, 2.9f}},
            .hide = common::nodes(small_flies, toilet_smell),
            .out = {{{screwdriver}, sequence(moveTo(0.5f, kTrayIn), hide(), moveTo(0.5f, kTrayOut)), 0.8f},
                    {{screwdriver_thumb}, sequence(show(), moveTo(0.5f, kTrayOut)), 1.3f},
                    {{toilet_tool_tray}, slideOut(kTrayOut, 1.3f)},
                    {closing, zoomTo(kToiletPopUpFrom, 1.0f, 0.0f), 1.8f},
                    {{this}, call([] { playOnce(kPopUpClose); }), 1.8f}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({692, 334}, 2.7f);
                  // Hiding a sprite does not end its actions, so the ones on the room's flies and
                  // smell are stopped as well.
                  for (Sprite* fly : small_flies) fly->stopAllActions();
                  toilet_smell->stopAllActions();
                }});
}
