// The motorbike's engine close-up (the brush, the oil, the spark plug) and its petrol tank.
#include "home/bike_repair_viewParts.h"

using namespace bike;

// ---- the engine close-up ----

void bike_repair_view::openEngine(Vec2 p) {
  // Tested before endThisTouch(), so once the close-up has been opened a later touch leaves here
  // untouched. Nothing in these methods sets the state back to TaskClosed.
  if (engine_open_state != TaskClosed) return;
  endThisTouch();
  if (!hits(engine_hit, p)) return;
  engine_open_state = TaskOpen;
  playOnce(kPress);
  engine_hit->setPosition(kParked);
  hint_.stopAt(kParked);
  // The pop-up needs 1 s to reach full size, and the dirt, the tray and the brush panel wait out
  // that same second. The panel then slides for 1 s, so the brush hint shows at 2 s and the bar
  // starts in at 2.5 s.
  engine_popup->runAction(spawn(moveTo(1.0f, {512, 384}), scaleTo(1.0f, kFullScale),
                                call([this] { sd_method(FxPopUpOpens); })));
  for (engine::Sprite* dirt : dirt_steps) dirt->runAction(delayed(1.0f, show()));
  // The tray and the bar are raised above the pop-up's own z-order, otherwise it would cover them
  // while the engine is worked on.
  reorderChild(tool_tray, engine_popup->getLocalZOrder() + 1);
  reorderChild(bar_back(), engine_popup->getLocalZOrder() + 10);
  tool_tray->runAction(delayed(1.0f, trayMove(kTrayIn, false, true)));
  brush_panel->runAction(sequence(delay(1.0f), slideIn({61, 181}),
                                  call([this] { pointing_hand_hint(HintBrush); })));
  bar_back()->runAction(delayed(2.5f, barMove(kBarIn, false)));
}

// The touch point is not used here: rub() does the counting, and the hint goes away on the first
// rub that counts. The order in the last test matters, because latchFull() is not even called
// while weldBarFull_ is set.
void bike_repair_view::brushEngine(Vec2) {
  endThisTouch();
  if (brushing_.rub() > 0) hint_.stopAt(kParked);
  // A brush taken before the welding's bar has gone would otherwise end on its first rub.
  if (!weldBarFull_ && brushing_.latchFull()) brushDone();
}

// The loop stops after the effect has played its sound.
void bike_repair_view::brushDone() {
  // The tray starts out at 0.5 s and its slide takes 1 s, so it is back in from 1.5 s, together
  // with the oil panel. The oil hint follows that panel's 1 s slide, at 2.5 s.
  endStage({.next = Done,
            .state = &brush_state,
            .marks = {{dirt_steps, kGone}},
            .out = {{{tool_tray}, slideOut(kTrayOut), 0.5f},
                    {{brush_panel}, spawn(slideIn({-200, 181}), call([this] { sd_method(FxWhoosh); })), 0.5f},
                    {{bar_back()}, barMove(kBarOut, true), 0.5f}},
            .own =
                [this] {
                  // The particle may be null, so the stage must also end properly without any
                  // dust.
                  if (dust_particle) dust_particle->setPosition(kParked);
                  sd_method(FxEngineDone);
                  brush_.loop().stop();
                  brush_tool->setPosition(kParked);
                },
            .in = {{{tool_tray}, trayMove(kTrayIn, false, true), 1.5f},
                   {{oil_panel},
                    sequence(delay(1.5f), slideIn({59.5f, 200.5f}),
                             call([this] { pointing_hand_hint(HintOilPanel); }))}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.2f}}});
}

// The oil bottle comes in and loses its cap; it is taken once faded to its mark.
void bike_repair_view::bringOil(Vec2 p) {
  // Called before the hit test, so a touch that misses the panel is ended too.
  endThisTouch();
  if (!hits(oil_panel, p)) return;
  oil_state = CapOn;
  hint_.stopAt(kParked);
  oil_panel->setVisible(false);
  playOnce(kPress);
  oil_bottle->runAction(sequence(spawn(slideIn(kOilBottleIn), call([this] { sd_method(FxWhoosh); })),
                                 call([this] { pointing_hand_hint(HintOilCap); })));
  oil_cap->runAction(slideIn(kOilCapIn));
}

// It is the bottle that is tested, not the cap: a touch on the bottle sends the cap off.
void bike_repair_view::takeOilCap(Vec2 p) {
  endThisTouch();
  if (!hits(oil_bottle, p)) return;
  oil_state = CapOff;
  hint_.stopAt(kParked);
  // oil_state changes at once, but oil_uncapped follows 1.5 s later, half a second after the cap's
  // 1 s jump has landed. Code that needs the bottle free of its cap must read the flag, not the
  // state.
  oil_bottle->runAction(delayed(1.5f, takenMark(oil_bottle, oil_uncapped)));
  playOnce(kPress);
  oil_cap->runAction(sequence(turnAndJump(0.5f, 1.0f, {738.5f, 151}),
                              call([this] { pointing_hand_hint(HintOilPour); })));
}

void bike_repair_view::carryOil(Vec2) {
  endThisTouch();
  // The fixed mouth of the engine is tested against the dragged bottle, so what counts is where
  // the bottle is, not where the finger is.
  if (!hits(oil_bottle, kOilMouth)) return;
  hint_.stopAt(kParked);
  // Set as the flow starts, not when it ends; pourOil() therefore passes endStage no state to
  // change.
  oil_state = Poured;
  sd_method(FxOilStarts);
  animation(AnimOil);
  pourOil();
}

// The oil flows for 3 s; the bottle and its cap go back and out, the plug comes in.
void bike_repair_view::pourOil() {
  // The rows are timed to follow one another: the flow ends at 3 s, the bottle is shown again at
  // 3.1 s and is back by 3.6 s, the cap jumps from 3.7 to 4.7 s, then both leave with the tray.
  // The tray is out at 5.7 s, just when it is called in again with the plug. Changing one time
  // means shifting those after it.
  oil_pour->setPosition(631.0f, 311.5f);
  endStage({.hide = {oil_bottle},
            .out = {{{engine_oil}, sequence(fadeTo(3.0f, kResting), call([this] { sd_method(FxOilStops); }))},
                    {{this}, call([this] { sd_method(FxPartDone); }), 3.0f},
                    {{oil_pour}, sequence(delay(3.1f), hide(), moveTo(0.01f, kParked))},
                    {{oil_bottle}, sequence(delay(3.1f), show(), moveTo(0.5f, kOilBottleIn))},
                    {{oil_cap}, turnAndJump(0.5f, 1.0f, kOilCapIn), 3.7f},
                    {{oil_bottle}, spawn(slideOut({1500, 357.5f}), call([this] { sd_method(FxWhoosh); })), 4.7f},
                    {{oil_cap}, slideOut({1500, 462}), 4.7f},
                    {{tool_tray}, slideOut(kTrayOut), 4.7f}},
            .in = {{{tool_tray}, trayMove(kTrayIn, false, true), 5.7f},
                   {{plug_panel},
                    sequence(delay(5.7f), slideIn({62, 168}), call([this] { pointing_hand_hint(HintPlug); }))}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 3.0f}}});
}

void bike_repair_view::carryPlug(Vec2) {
  endThisTouch();
  if (hits(plug_tool, kPlugSeat)) fitPlug();
}

// The plug screws in; the engine close-up closes and the petrol tank's panel is ready.
void bike_repair_view::fitPlug() {
  hint_.stopAt(kParked);
  // The oil and the plug have rows of their own, hidden at 2 s as the pop-up starts to shrink. The
  // hidden plug's 0.5 s scaling also serves as a wait, so the tank hint appears at 2.5 s, when the
  // pop-up has closed.
  endStage({.next = Done,
            .state = &plug_state,
            .marks = {{{pipe_panel}, kTaken}},
            .hide = {plug_outline},
            .out = {{{plug_tool},
                     spawn(call([this] { sd_method(FxDust); }), rotateBy(0.5f, 360.0f),
                           jumpTo(0.5f, {504.5f, 615.5f}, 50.0f, 1)),
                     0.0f, true},
                    {{this}, call([this] { sd_method(FxEngineDone); }), 0.5f},
                    {{tool_tray}, trayMove(kTrayOut, true, true), 1.0f},
                    {{engine_popup},
                     spawn(scaleTo(0.5f, 0.0f), moveTo(0.5f, {501, 222}),
                           call([this] { sd_method(FxPopUpCloses); })),
                     2.0f},
                    {{engine_oil}, sequence(hide(), scaleTo(0.5f, 0.0f)), 2.0f},
                    {{plug_tool},
                     sequence(hide(), scaleTo(0.5f, 0.0f), call([this] { pointing_hand_hint(HintTank); })),
                     2.0f}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.5f}}});
}

// ---- petrol ----

// The node's taken mark and the flag that it stands for, written at once.
engine::ActionPtr bike_repair_view::takenMark(engine::Sprite* node, bool& flag) {
  // The flag is captured by reference and written when the action runs, so it must outlive the
  // action. Pass a member, not a local variable.
  return call([node, &flag] {
    node->setOpacity(kTaken);
    flag = true;
  });
}

void bike_repair_view::openPetrol(Vec2 p) {
  if (petrol_state != PetrolClosed) return;
  endThisTouch();
  if (!hits(petrol_hit, p)) return;
  petrol_state = PetrolCapOn;
  hint_.stopAt(kParked);
  petrol_popup->runAction(spawn(scaleTo(0.5f, kFullScale), moveTo(0.5f, {512, 384})));
  popup_backdrop->runAction(spawn(scaleTo(0.5f, kFullScale), call([this] { sd_method(FxPopUpOpens); })));
  tank_top->runAction(delayed(0.5f, show()));
  petrol_bottle->runAction(delayed(1.0f, spawn(slideIn({424.5f, 187}), call([this] { sd_method(FxWhoosh); }))));
  tank_cover->runAction(sequence(delay(1.0f), slideIn({376, 297.5f}),
                                 call([this] { pointing_hand_hint(HintPetrolCap); })));
}

void bike_repair_view::takePetrolCap(Vec2 p) {
  endThisTouch();
  if (!hits(petrol_bottle, p)) return;
  petrol_state = PetrolCapOff;
  hint_.stopAt(kParked);
  // The 0.7 s matches the cover's jump: petrol_uncapped turns true as the cover lands, and
  // connectPipe() refuses touches until then.
  petrol_bottle->runAction(delayed(0.7f, takenMark(petrol_bottle, petrol_uncapped)));
  tank_cover->setTexture("Petrol_Tank_Cover_2.png");
  playOnce(kPress);
  tank_cover->runAction(spawn(jumpTo(0.7f, {233, 112}, 50.0f, 1), rotateBy(0.7f, 360.0f)));
  bottle_cut_part->runAction(sequence(delay(0.7f), show(), call([this] { pointing_hand_hint(HintPipe); })));
  // The bar last left on the right, at x 1500. It is put at x -200 first so that it slides in from
  // the left for the petrol.
  bar_back()->setPosition(kPetrolBarOut);
  bar_back()->runAction(delayed(1.0f, barMove(kPetrolBarIn, false)));
}

// The pipe panel is a child of the open pop-up: the touch is tested in the pop-up's own space.
void bike_repair_view::connectPipe(Vec2 p) {
  // petrol_state is already PetrolCapOff while the cover is still in the air, so the flag is what
  // holds back an early touch.
  if (!petrol_uncapped) return;
  endThisTouch();
  const Vec2 inPopUp = petrol_popup->convertToNodeSpace(convertToWorldSpace(p));
  if (!hits(pipe_panel, inPopUp)) return;
  petrol_state = PipeConnected;
  hint_.stopAt(kParked);
  pipe_panel->setOpacity(kResting);
  pipe_panel->setVisible(false);
  filler_pipe->runAction(sequence(spawn(scaleTo(2.0f, 1.0f), call([this] { sd_method(FxPopUpOpens); })),
                                  call([this] { method_1(); })));
  // Timed apart from the pipe's own sequence but with the same 2 s, so the stream and its sound
  // begin as method_1() starts the bar filling. Keep the two times equal.
  runAction(delayed(2.0f, call([this] {
    animation(AnimPetrol);
    sd_method(FxFuelStarts);
  })));
}

void bike_repair_view::method_1() { schedule(ENGINE_SEL(bike_repair_view::progress_done), 0.1f); }

// Runs every 0.1 s and adds 2 to the bar: from 0 it is full after 50 calls, about 5 s, and the
// next call ends the stage. It counts on from whatever the bar already holds, so the bar must be
// empty beforehand.
void bike_repair_view::progress_done(float) {
  const float done = stage_bar()->getPercentage();
  if (done < 100.0f) {
    stage_bar()->setPercentage(done + 2.0f);
    return;
  }
  // Without this the bar, still at 100, would start the whole ending again 0.1 s later.
  unschedule(ENGINE_SEL(bike_repair_view::progress_done));
  sd_method(FxFuelStops);
  petrol_stream->stopAllActions();
  tank_cover->setTexture("Petrol_Tank_Cover_1.png");
  // The cover jumps back from 0.5 to 1 s, then slides out by 2 s. tank_shut waits until 2.5 s,
  // when the pop-up, shrinking from 1.5 s, has closed, and the drone hint comes right after it.
  endStage({.hide = {petrol_stream, bottle_cut_part},
            .out = {{{filler_pipe}, scaleTo(1.0f, 0.0f)},
                    {{bar_back()}, barMove(kPetrolBarOut, true), 0.5f},
                    {{tank_cover}, jumpTo(0.5f, {376, 297.5f}, 50.0f, 1), 0.5f},
                    {{tank_cover}, slideOut({1500, 297.5f}), 1.0f},
                    {{tank_cover},
                     sequence(takenMark(tank_cover, tank_shut), delay(0.01f),
                              call([this] { pointing_hand_hint(HintDrone); })),
                     2.5f},
                    {{petrol_bottle}, slideOut({1500, 187}), 1.0f},
                    {{petrol_popup},
                     spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, {529.5f, 409}),
                           call([this] { sd_method(FxPopUpCloses); })),
                     1.5f},
                    {{popup_backdrop}, spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, {529.5f, 409})), 1.5f},
                    {{tank_top}, hide(), 1.5f}},
            .own = [this] { sd_method(FxEngineDone); },
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.2f}}});
}
