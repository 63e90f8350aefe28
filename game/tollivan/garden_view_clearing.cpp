// The garden's first two phases: the garbage into the bin, then the stones loosened with the
// trowel, carted away on the trolley, and their pits filled with the shovel.
#include "tollivan/TollivanNames.h"
#include "tollivan/garden_parts.h"
#include "tollivan/garden_view.h"

using namespace garden;
using G = garden_view;

// ================================ garbage ================================

void garden_view::table_object_scalling(float) {
  // A scheduled callback: it runs 3 s after a piece is released or one of the first thirteen is
  // binned, so the pulse that pickGarbage stopped comes back once the child pauses.
  for (Sprite* piece : garbage_pieces) piece->runAction(common::pulse(0.9f, 1.0f));
}

// Both halves run the same four steps of 0.2 s, so the bin moves as one. Height goes 1.1, 1.2,
// 1.1, 1.0 while the tilt goes -2, 0, 2, 0 degrees, which leaves the bin at its rest pose after
// 0.8 s.
void garden_view::wobbleBin() {
  for (Sprite* half : {bin_front, bin_back})
    half->runAction(sequence(spawn(scaleTo(0.2f, 1.0f, 1.1f), rotateTo(0.2f, -2.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.2f), rotateTo(0.2f, 0.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.1f), rotateTo(0.2f, 2.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.0f), rotateTo(0.2f, 0.0f))));
}

void garden_view::pickGarbage(Vec2 p) {
  const int k = garbage_.pickCarried(p);
  // A negative index means no piece was picked; returning here keeps the state and the pulses as
  // they were.
  if (k < 0) return;
  hideHint();
  stopPulses();
  playOnce("button_touch.mp3");
  garbage_pieces[k]->setOpacity(ItemHeld);
  wobbleBin();
  // The lock outlasts this touch: touch_manage follows 1.0 s after a binning, or 0.6 s after a
  // release.
  lockTouches();
  garbage_state_ = GarbageHeld;
}

void garden_view::carryGarbage(Vec2 p) {
  // held() serves as an index unchecked, so this may run only while a piece is carried. In the
  // hand the piece is drawn over the bin's front; binGarbage then puts it behind.
  garbage_pieces[garbage_.held()]->setLocalZOrder(bin_front->getLocalZOrder() + 1);
  garbage_.follow(p, bin_front, [this](size_t k) { binGarbage(garbage_pieces[k]); });
}

// A piece binned: it jumps into the bin, which wobbles; the praise, and the garbage waits again
// (after the fourteenth, dustbin_go ends the phase).
void garden_view::binGarbage(Sprite* piece) {
  hideHint();
  std::vector<common::LaterMember> later;
  // The count rises before the test, so pieces one to thirteen schedule the next pulse and the
  // fourteenth does not, as nothing is left to pick.
  if (++garbage_placed != 14) later.push_back({ENGINE_SEL(garden_view::table_object_scalling), 3.0f});
  // dustbin_go is queued after each piece, not just the last; its own count check makes the early
  // calls do nothing.
  later.insert(later.end(), {{ENGINE_SEL(TollivanFrame::touch_manage), 1.0f},
                             {ENGINE_SEL(FramedActivity::appreciate_sound), 0.8f},
                             {ENGINE_SEL(garden_view::dustbin_go), 1.5f}});
  // One layer below the front half, so the piece seems to drop inside the bin instead of passing
  // over it.
  piece->setLocalZOrder(bin_front->getLocalZOrder() - 1);
  piece->setPosition(kBinDrop);
  // GarbageBinned is a short in-between state: GarbageWaits is written at 0.8 s, as the wobble
  // ends, and touch_manage comes at 1.0 s, so the state is ready before touches return.
  endStage({.next = GarbageBinned,
            .state = &garbage_state_,
            .marks = {{{piece}, ItemPlaced}},
            .out = {{{piece},
                     sequence(spawn(jumpTo(0.6f, kBinDrop, 100.0f, 1), rotateBy(0.6f, 360.0f),
                                    moveTo(0.6f, {892.39f, 171.6f}), scaleTo(0.6f, 0.0f)),
                              hide())}},
            .own = [this] {
              wobbleBin();
              writeLater(&garbage_state_, GarbageWaits, 0.8f);
            },
            .sounds = {"item_dust.mp3"},
            .later = std::move(later)});
}

void garden_view::releaseGarbage(Vec2) {
  playOnce("return_tool.mp3");
  releaseHint(kGarbageHintFrom, kGarbageHintTo, garbage_placed == 0);
  // Opacity doubles as the piece's mark: ItemHeld was set at the pick, and ItemWaits puts it back
  // among the pieces still to be binned.
  garbage_.returnCarried([this](size_t k) { garbage_pieces[k]->setOpacity(ItemWaits); });
  bin_front->setScale(1.0f);
  bin_back->setScale(1.0f);
  touchManageAfter(0.6f);
  scheduleOnce(ENGINE_SEL(garden_view::table_object_scalling), 3.0f);
  garbage_state_ = GarbageWaits;
}

// The fourteenth piece binned: the bin goes; the plate brings the trowel for the stones.
void garden_view::dustbin_go(float) {
  if (garbage_placed != 14) return;
  pathHintAfter({826.59f, 206.4f}, {137.01f, 364.8f}, 2.5f);
  // Writing 15 moves the count past the 14 tested above, so the bin can't be sent off twice. From
  // here control passes from garbage_state_ to stone_state_.
  endStage({.next = TrowelWaits,
            .state = &stone_state_,
            .writes = {{&garbage_placed, 15}},
            .out = {{{bin_back}, spawn(eased(0.5f, {1500.0f, 198.0f}), sound("tool_fly_back.mp3")), 0.5f},
                    {{bin_front}, eased(0.5f, {1500.0f, 198.0f}), 0.5f}},
            .in = {{{tool_plate}, common::plateIn(kPlateHigh), 1.5f},
                   {{trowel_thumb}, common::ontoPlate(kTrowelThumbAt), 1.5f},
                   {{trowel}, common::ontoPlate(kTrowelAt), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

// ================================ stones and pits ================================

void garden_view::pickStone(Vec2 p) {
  const int k = stones_.pickCarried(p);
  if (k < 0) return;
  // Stones use the marks one step further on than the garbage: a loosened stone already waits at
  // ItemHeld, so a carried one takes ItemPlaced, and releaseStone sets it back to ItemHeld.
  stones[k]->setOpacity(ItemPlaced);
  hideHint();
  playOnce("button_touch.mp3");
  lockTouches();
  stone_state_ = StoneHeld;
}

void garden_view::trowelAtStones(Vec2) {
  // Set again on every move, because loosenStone drops the trowel below the stone it has just
  // worked on.
  trowel->setLocalZOrder(5);
  hit_sprite->setScale(0.6f);
  loosening_.takeEach([this](size_t k) { loosenStone(int(k)); });
  // loosenStone has already raised the count, so the fifth stone ends the phase within the same
  // move. endLoosening then writes 6, which keeps this test from passing again; loading and
  // filling end the same way.
  if (stones_loosened == 5) endLoosening();
}

void garden_view::carryStone(Vec2 p) {
  stones_.follow(p, trolley, [this](size_t k) { loadStone(stones[k], int(k)); });
  if (stones_loaded == 5) endLoading();
}

void garden_view::releaseStone(Vec2) {
  releaseHint({62.20f, 363.6f}, {705.80f, 290.4f}, stones_loaded == 0);
  stones_.returnCarried([this](size_t k) { stones[k]->setOpacity(ItemHeld); });
  toolReturned(&stone_state_, StoneWaits);
}

void garden_view::shovelAtTrolley(Vec2) {
  // Touching either of two points with the shovel is enough to scoop.
  if (hits(shovel, kScoopPoint) || hits(shovel, {560.68f, 512.4f})) scoopClay();
}

void garden_view::shovelAtPits(Vec2) {
  filling_.takeEach([this](size_t k) { fillPit(int(k)); });
  if (pits_filled == 5) endFilling();
}

// A stone loosened: it jumps aside from its pit; the trowel waits again 1.5 s later.
void garden_view::loosenStone(int k) {
  hideHint();
  ++stones_loosened;
  // From now on the drag group counts this stone as one to be carried, ready for pickStone when
  // the state reaches StoneWaits.
  stones_[k].state = common::DragGroup::Waiting;
  trowel->setLocalZOrder(stones[k]->getLocalZOrder() - 1);
  for (Sprite* ring : stone_rings) ring->setVisible(false);
  // Hiding could be undone by showing the rings again; far off the screen, this stone's ring stays
  // unseen even then.
  stone_rings[k]->setPosition({2000.0f, 20000.0f});
  digWithTrowel(kTrowelWork[k], pits[k]->getPosition(), pit_sparkles[k]);
  if (trowel_dust) trowel_dust->setLocalZOrder(pits[k]->getLocalZOrder() + 50);
  // The jump starts at 0.2 s and takes 0.5 s, so the pit is shown at 0.7 s, just as the stone
  // lands 80 to the left.
  endStage({.next = Loosening,
            .state = &stone_state_,
            .marks = {{{stones[k]}, ItemHeld}},
            .out = {{{stones[k]}, jumpTo(0.5f, stones[k]->getPosition() - Vec2(80.0f, 0.0f), 50.0f, 1), 0.2f},
                    {{pits[k]}, show(), 0.7f},
                    {{tool_plate}, show(), 0.9f},
                    {{trowel_thumb}, show(), 1.4f}},
            .own = [this] { writeLater(&stone_state_, TrowelWaits, 1.5f); },
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.0f},
                      {ENGINE_SEL(FramedActivity::appreciate_sound), 1.0f}}});
}

// The trowel and the plate go; the trolley comes for the stones. The stones wait 1.5 s later.
void garden_view::endLoosening() {
  pathHintAfter({62.20f, 363.6f}, {705.80f, 290.4f}, 4.5f);
  // Queued after loosenStone's write of TrowelWaits, which is also due at 1.5 s. The later write
  // lands last, so StoneWaits stands; calling this before loosenStone would bring the trowel's
  // state back.
  writeLater(&stone_state_, StoneWaits, 1.5f);
  endStage({.next = Loosening,
            .state = &stone_state_,
            .writes = {{&stones_loosened, 6}},
            .out = {{{tool_plate}, common::plateOut(kPlateHighOut), 2.5f},
                    {{trowel}, sequence(eased(0.5f, {1500.0f, 247.2f}), hide()), 2.5f},
                    {{trowel_thumb}, eased(0.5f, {1500.0f, 235.2f}), 2.5f}},
            .in = {{{trolley}, spawn(moveTo(1.0f, kTrolleyAt), sound("panel_come.mp3")), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// A stone on the trolley: the stones wait again 0.7 s later.
void garden_view::loadStone(Sprite* stone, int k) {
  ++stones_loaded;
  // The drop point goes by the stone's index, not by the loading order, so each stone has its own
  // place on the trolley whichever comes first.
  endStage({.next = Loading,
            .state = &stone_state_,
            .marks = {{{stone}, StoneLoaded}},
            .out = {{{stone}, jumpTo(0.5f, kTrolleyDrop[k], 100.0f, 1)}},
            .own = [this] { writeLater(&stone_state_, StoneWaits, 0.7f); },
            .sounds = {"stone.mp3"},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.7f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 1.0f}}});
}

// The stones leave on the trolley, which comes back with clay; the plate brings the shovel.
void garden_view::endLoading() {
  pathHintAfter({824.79f, 195.6f}, {489.46f, 482.4f}, 4.5f);
  // Due at 0.7 s together with loadStone's StoneWaits, and queued after it, so ShovelWaits is the
  // state that remains.
  writeLater(&stone_state_, ShovelWaits, 0.7f);
  // The stones get moves of their own with the trolley's delay of 1.5 s and length of 0.5 s, so
  // load and trolley leave together.
  for (Sprite* stone : stones)
    stone->runAction(delayed(1.5f, moveTo(0.5f, stone->getPosition() + Vec2(1000.0f, 0.0f))));
  // Once out of view at 2.0 s, the trolley is placed at height 450, so its return at 2.5 s is a
  // level slide to its new, higher stop.
  endStage({.next = Loading,
            .state = &stone_state_,
            .writes = {{&stones_loaded, 6}},
            .out = {{{trolley},
                     sequence(spawn(moveTo(0.5f, {1500.0f, 274.8f}), sound("tool_fly_back.mp3")),
                              place({1500.0f, 450.0f})),
                     1.5f}},
            .in = {{{trolley}, spawn(moveTo(1.0f, {608.45f, 450.0f}), sound("panel_come.mp3")), 2.5f},
                   {{trolley_clay}, moveTo(1.0f, {534.54f, 486.0f}), 2.5f},
                   {{tool_plate}, common::plateIn(kPlateHigh), 3.5f},
                   {{shovel_thumb}, common::ontoPlate(kShovelThumbAt), 3.5f},
                   {{shovel}, common::ontoPlate(kShovelAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// The shovel scoops the trolley's clay: it tips and comes up loaded.
void garden_view::scoopClay() {
  shovel_scooped = true;
  releaseHint({504.79f, 518.4f}, {125.30f, 345.6f}, false);
  if (pits_filled == 0) handPointerAfter(1.2f);
  shovel->setPosition(kLoadedShovelAt);
  // The shovel tips down from 0.2 s to 0.7 s and is level again at 1.2 s. At 0.9 s, on the way up,
  // the trolley's clay changes its picture, the shovel's clay appears and the sound plays; touches
  // return at 1.3 s.
  endStage({.next = LoadedShovelWaits,
            .state = &stone_state_,
            .out = {{{shovel}, sequence(rotateTo(0.5f, -40.0f), rotateTo(0.5f, 0.0f)), 0.2f}},
            .own = [this] {
              Sprite* clay = trolley_clay;
              runAction(delayed(0.9f, call([clay] { clay->setTexture("trauly_clay_2.png"); })));
              playLater("garden_shovel_hit_after_covering_sand.mp3", 0.9f);
            },
            .shown = {shovel_clay},
            .shownAfter = 0.9f,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.3f}}});
}

// A pit filled with the shovel's clay: its sparkle; the shovel waits again 0.7 s later.
void garden_view::fillPit(int k) {
  ++pits_filled;
  shovel->setPosition(kShovelWork[k]);
  pit_rings[k]->setPosition(kFarAway);
  pit_clay[k]->setVisible(true);
  // Marking the pit ItemHeld sets the start for rollPits, which lowers this opacity step by step
  // and gives the roller's clay the difference: after one step the pit is at ItemHeld - 1 and the
  // roller's clay at 1.
  endStage({.next = Filling,
            .state = &stone_state_,
            .marks = {{{pits[k]}, ItemHeld}},
            .hide = common::nodes(pit_rings, shovel_clay),
            .out = {{{tool_plate}, show(), 0.2f},
                    {{shovel}, sequence(moveTo(0.5f, kShovelAt), hide()), 0.2f},
                    {{shovel_thumb}, show(), 0.7f},
                    {{pit_sparkles[k]}, sequence(show(), delay(0.3f), hide()), 0.7f}},
            .own = [this] {
              writeLater(&stone_state_, ShovelWaits, 0.7f);
              playLater("Change_Sound.mp3", 0.7f);
            },
            .sounds = {"hitting_mud1.mp3"},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.7f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 1.0f}}});
}

// The shovel, the trolley and the plate go; the roller comes.
void garden_view::endFilling() {
  pathHintAfter({760.79f, 205.2f}, {117.18f, 349.2f}, 4.0f);
  stage_bar.slideIn(3.5f);
  // The same tie as in the other endings: fillPit's ShovelWaits is due at 0.7 s too, and PitsDone,
  // queued later, overrides it.
  writeLater(&stone_state_, PitsDone, 0.7f);
  // The roller and its rolling picture make the same move, so endRolling can later swap one for
  // the other in place.
  endStage({.next = Filling,
            .state = &stone_state_,
            .writes = {{&pits_filled, 6}},
            .out = {{{shovel}, moveTo(0.5f, {1500.0f, 246.0f}), 2.0f},
                    {{shovel_thumb}, moveTo(0.5f, {1500.0f, 216.0f}), 2.0f},
                    {{trolley}, moveTo(0.5f, {1500.0f, 450.0f}), 2.0f},
                    {{trolley_clay}, moveTo(0.5f, {1500.0f, 486.0f}), 2.0f},
                    {{tool_plate}, common::plateOut(kPlateHighOut), 2.0f}},
            .in = {{{roller}, spawn(moveTo(1.0f, kRollerAt), sound("panel_come.mp3")), 3.5f},
                   {{roller_rolling}, moveTo(1.0f, kRollerAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::callhandpointer), 4.1f}}});
  // Written at once, not through a timer: the rolling phase keeps its own state, apart from
  // stone_state_, which ends at PitsDone.
  roller_state_ = RollerWaits;
}
