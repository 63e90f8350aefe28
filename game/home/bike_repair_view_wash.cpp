// The motorbike's wash and welding: the shampoo's four pours, the sponge's foam, the shower's
// rinse and the torch on the silencer.
#include "home/bike_repair_viewParts.h"

using namespace bike;

// ---- shampoo ----

void bike_repair_view::keepTouchPoint(Vec2 p) { touch_point = p; }

void bike_repair_view::dragBottle(Vec2) {
  endThisTouch();
  // takeEach hands over an index from 0, while pourAt numbers the rings from 1 and takes the 1 off
  // for its tables.
  pouring_.takeEach([this](size_t k) { pourAt(int(k) + 1); });
}

void bike_repair_view::pourAt(int ring) {
  const PourRow& pour = kPours[ring - 1];
  engine::Sprite* target = pour_rings[size_t(ring - 1)];
  engine::Sprite* patch = foam_patches[size_t(pour.patch)];
  // The state stays Pouring until back_method puts it back 5 s later.
  shampoo_state = Pouring;
  hint_.stopAt(kParked);
  target->runAction(delayed(0.5f, hide()));
  target->setOpacity(kTaken);
  ++shampoo_count;
  shampoo_bottle->runAction(rotateTo(0.5f, 30.0f));
  common::pulseForever(shampoo_bottle);
  shampoo_bottle->setPosition(pour.bottleAt);
  shampoo_drop->setPosition(pour.dropFrom);
  // One fall takes 0.5 + 0.7 + 0.01 s, so the three take about 3.6 s. Each ends with the drop
  // shown at its start, which is why the separate hide at 4.0 s below is needed.
  shampoo_drop->runAction(repeat(sequence(delay(0.5f), show(), moveTo(0.7f, pour.dropTo), hide(),
                                          moveTo(0.01f, pour.dropFrom), show()),
                                 3));
  shampoo_drop->runAction(delayed(4.0f, hide()));
  // The patch first grows at 1.2 s, just when the first drop has fallen (0.5 + 0.7 s). The next
  // growths start at 2.6 s and 4.0 s, so it is full size at 4.2 s.
  patch->runAction(sequence(delay(1.2f), call([this] { sd_method(FxDrop); }), scaleTo(0.2f, 0.4f),
                            delay(1.2f), scaleTo(0.2f, 0.8f), call([this] { sd_method(FxDropAgain); }),
                            delay(1.2f), scaleTo(0.2f, 1.0f), call([this] { sd_method(FxPartDone); })));
  // The bottle stays tilted until 4.0 s, straightens for 0.5 s and travels for 0.5 s. It is back
  // in the tray at 5.0 s, the moment back_method is due.
  shampoo_bottle->runAction(sequence(delay(4.0f), rotateTo(0.5f, 0.0f),
                                     call([this] { sd_method(FxWhoosh); }), moveTo(0.5f, kBottleInTray)));
  after("back_method", 5.0f, [this] { back_method(); });
  // Every pour schedules this check, but it does something only when the count has reached
  // kPourCount.
  scheduleOnce(ENGINE_SEL(bike_repair_view::Shmapoo_Out), 1.0f);
}

// After every pour the bottle counts as held again, wherever the next touch begins.
void bike_repair_view::back_method() {
  // This also follows the last pour, about 4 s after Shmapoo_Out has begun the closing, and so
  // overwrites the state set there. The sponge's entry in that closing sets ShampooLocked after
  // its 6.5 s delay, which comes later still.
  shampoo_state = BottleHeld;
  shampoo_bottle->setOpacity(kResting);
}

void bike_repair_view::Shmapoo_Out(float) {
  // The closing writes kShampooClosed into the count, so that the equality no longer holds
  // afterwards. The bottle's exit waits 4.0 s because this runs 1.0 s into the last pour, and the
  // pour's own bottle moves end at 5.0 s.
  if (shampoo_count != kPourCount) return;
  endStage({.next = ShampooFinished,
            .state = &shampoo_state,
            .writes = {{&shampoo_count, kShampooClosed}},
            .marks = {{{sponge}, kTaken}},
            .out = {{{shampoo_bottle},
                     sequence(delay(4.0f), rotateTo(0.01f, 0.0f), moveTo(1.0f, kBottleInTray),
                              moveTo(1.0f, {-500, 222})),
                     0.0f, true},
                    {{shampoo_drop}, hide(), 4.0f},
                    {{sponge}, common::pulse()},
                    {{tool_tray}, trayMove(kTrayOut, true, true), 5.5f}},
            .own = [this] { zero_pg(); },
            .in = {{{tool_tray}, trayMove(kTrayIn, false, true), 6.5f},
                   {{sponge},
                    sequence(delay(6.5f), call([this] { shampoo_state = ShampooLocked; }),
                             slideIn({57, 182}), call([this] { pointing_hand_hint(HintRub); }))},
                   {{bar_back()}, barMove(kBarIn, false), 6.5f}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 4.3f}}});
}

// ---- sponge foam ----

void bike_repair_view::foam(Vec2) {
  endThisTouch();
  hint_.stopAt(kParked);
  // The work is done once for each bubble newly taken, so rubbing over a foamed bubble does not
  // start a second pulse on it.
  foaming_.takeEach([this](size_t k) {
    playOnce(kDrop);
    bubbles[k]->runAction(scaleTo(0.3f, 1.0f));
    bubbles[k]->runAction(bubblePulse());
    bubbles[k]->setRotation(1.0f);  // a foamed bubble leans a degree
  });
  // Asked after the bubbles are taken, so the touch that foams the last one needed also ends the
  // stage. Some bubbles may still be untaken then, and foamDone deals with those.
  if (foaming_.latchFull()) foamDone();
}

// Every bubble left unfoamed starts its pulse with the rest.
void bike_repair_view::foamDone() {
  endStage({.next = Done,
            .state = &sponge_state,
            .loop = &sponge_.loop(),
            .out = {{foam_patches, fadeTo(0.2f, kGone)},
                    {mud, fadeOut(1.0f)},
                    {{sponge}, sequence(moveTo(0.5f, {57, 182}), trayMove({-200, 182}, true, true))},
                    {{tool_tray}, slideOut(kTrayOut), 0.5f}},
            .own =
                [this] {
                  sd_method(FxPartDone);
                  for (size_t k = 0; k < bubbles.size(); ++k) {
                    // Full size is set on all bubbles, which brings out the ones the sponge never
                    // reached and cuts short any growth still to be seen.
                    bubbles[k]->setScale(1.0f);
                    // Bubbles already taken got their pulse in foam(), so just the others start
                    // one here.
                    if (!foaming_.taken(k)) bubbles[k]->runAction(bubblePulse());
                  }
                  // The bar is set to full outright, because the stage can end with bubbles left
                  // untaken.
                  stage_bar()->setPercentage(100.0f);
                },
            .in = {{{tool_tray}, trayMove(kTrayIn, false, true), 1.5f},
                   {{bar_back()}, barMove(kBarOut, true), 0.5f},
                   {{bar_back()}, barMove(kBarIn, false), 2.5f},
                   {{shower_panel},
                    sequence(delay(1.5f), slideIn({62, 174}), call([this] { pointing_hand_hint(HintRub); }))},
                   {{shower_panel}, common::pulse()}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.2f}}});
}

// ---- shower rinse ----

void bike_repair_view::rinse(Vec2) {
  endThisTouch();
  rinsing_.takeEach([this](size_t k) {
    // The pulse from foam() or foamDone() runs forever and would work against the shrinking, so it
    // is stopped first. Stopping it after the scaleTo below would cancel the shrinking as well.
    bubbles[k]->stopAllActions();
    hint_.stopAt(kParked);
    // This takes back the one-degree lean that foam() gave the bubble.
    bubbles[k]->setRotation(0.0f);
    bubbles[k]->setOpacity(kTaken);
    bubbles[k]->runAction(scaleTo(0.3f, 0.0f));
  });
  // The sponge is tested first, so latchFull is not even asked before the foam stage is done.
  // Bubbles rinsed earlier still count as taken.
  if (sponge_state == Done && rinsing_.latchFull()) rinseDone();
}

// The loop stops after the effect has played its sound.
void bike_repair_view::rinseDone() {
  endStage({.next = Done,
            .state = &shower_state,
            .hide = bubbles,
            .own =
                [this] {
                  sd_method(FxPartDone);
                  shower_.loop().stop();
                  // As in foamDone, the bar shows 100 whatever share was really rinsed.
                  stage_bar()->setPercentage(100.0f);
                  shower_head->setPosition(kParked);
                  shower_water->setPosition(kParked);
                  // The panel has to be visible again here, or its move out to x -200 below would
                  // not be seen.
                  shower_panel->setVisible(true);
                },
            .in = {{{bar_back()}, barMove(kBarOut, true), 0.5f},
                   {{bar_back()}, barMove(kBarIn, false), 2.5f},
                   {{shower_panel}, trayMove({-200, 174}, true, true), 0.5f},
                   {{tool_tray}, trayMove(kTrayOut, true, true), 0.5f},
                   // The group's first frame stops every action of the tray, itself included: the
                   // tray stays.
                   {{tool_tray},
                    spawn(delay(2.0f), call([this] { tray_method(); }), slideIn(kTrayIn),
                          call([this] { sd_method(FxWhoosh); }))},
                   {{welding_panel},
                    sequence(delay(2.0f), slideIn({45.97f, 169.2f}),
                             call([this] { pointing_hand_hint(HintWeld); }))},
                   {{weld_target_ring}, show(), 2.5f}},
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.2f}}});
}

// ---- welding ----

// The torch sounds at every move, on the seam or not.
void bike_repair_view::weld(Vec2) {
  endThisTouch();
  torch_.loop().resume();
  // rub() reports how much this move achieved, so the hint stays in place while the torch misses
  // the seam.
  if (welding_.rub() > 0) hint_.stopAt(kParked);
  if (welding_.latchFull()) weldDone();
}

// The loop stops after the effect has played its sound.
void bike_repair_view::weldDone() {
  // Unlike foamDone and rinseDone, which set the bar's percentage themselves, this stage only
  // records in a flag that its bar is full.
  weldBarFull_ = true;
  endStage({.next = Done,
            .state = &weld_state,
            .hide = {welding_particle},
            .out = {{{bar_back()}, barMove(kBarOut, true), 0.5f},
                    {{tool_tray}, slideOut(kTrayOut), 0.5f},
                    {{welding_panel},
                     sequence(delay(0.5f), slideIn({-200, 169.2f}),
                              call([this] { pointing_hand_hint(HintEngine); }))}},
            .own =
                [this] {
                  sd_method(FxPartDone);
                  // The panel must be visible for its slide out to x -200, which starts after 0.5
                  // s.
                  welding_panel->setVisible(true);
                  torch_.loop().stop();
                  weld_target_ring->setPosition(kParked);
                  // The silencer gets a new picture and a new place together; a change to one has
                  // to be checked against the other.
                  silencer->setTexture("Stret_Silencer.png");
                  silencer->setPosition(512.5f, 381.0f);
                  welding_torch->setPosition(kParked);
                },
            .later = {{ENGINE_SEL(bike_repair_view::random), 0.2f}}});
}
