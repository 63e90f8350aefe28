// The kitchen's touch-began picks, stage by stage. A touch makes one pick: each accepted pick ends
// the touch's rows.
#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/kitchen_parts.h"

using namespace kitchen;
using K = kitchen_cleaning;

// Turns the point where a touch began into an action on the table, basin, fridge or stove. Each
// handler first looks for a touched sprite and returns early on a miss; on a hit it starts the
// sounds and animations and moves a state variable on, often through endStage, whose later entries
// schedule follow-up callbacks such as the one that gives touches back. Tools that are carried
// have no handler here: bindTools attaches pick and release callbacks to them, and the handlers'
// stages lead into the states those tools wait at. The dish handlers share dish_pick, set by
// pickDish, and run in a cycle of water, sponge, rinse and counter.
void K::pick(bool click) {
  hideHint();
  // Callers pass false when the click is not wanted or they play the sound themselves: turnTapOn
  // starts the running water instead, and sendDish plays the click on its own.
  if (click) playOnce("button_touch.mp3");
  // Nothing in pick() frees this lock. A handler that leads to another tap therefore has to
  // schedule touch_manage, or start a step that frees it.
  lockTouches();
  endThisTouch();
}

// Rings and spots are parallel lists, so spots must be at least as long as rings. Null entries are
// skipped. Rings are only switched on here; the tools' release callbacks take care of hiding them.
void K::showRingsWhere(Sprites rings, Sprites spots, const common::SpotRub& rub) {
  for (size_t k = 0; k < rings.size(); ++k)
    if (rings[k] && spots[k] && common::spotOpen(spots[k], rub)) rings[k]->setVisible(true);
}

// ---- table ----

void K::pickTableObject(Vec2 p) {
  const int k = table_.pickCarried(p);
  // A negative index means no object was hit. The list counts from 0 but the sprite arrays count
  // from 1, so a pick of 2 becomes table_pick 3.
  if (k < 0) return;
  pick();
  unschedule(ENGINE_SEL(K::table_object_scalling));
  // The scheduled callback is removed before the pulses are stopped, so it cannot run again while
  // an object is held. The subspan leaves out slot 0.
  common::stopPulseCue(Sprites{table_objects}.subspan(1, kTableObjects));
  table_pick = k + 1;
  shelf_shadows[table_pick]->setVisible(true);
  table_objects[table_pick]->setOpacity(kObjectHeld);
  table_state = TableHeld;
}

// ---- the held tools ----

namespace {

using common::plateToolRow;
// A tool for a family of steps: it waits at each of `waits` in turn.
constexpr common::ToolRow forSteps(common::ToolRow row, int stride, int count) {
  // The stride is the distance between two waiting states and count is how many there are. The
  // spray, with count 3, waits at SprayWaits, at RinseWaits one stride on, and at two strides on,
  // so those enum values must stay evenly spaced.
  row.stride = stride;
  row.count = count;
  return row;
}

}  // namespace

// A kitchen tool: picked with the click (the hint hidden), the touch lock set and the touch's
// rows ended; let go, back on its plate, its hint re-aimed and the lock freed 0.6 s later.
void K::bindPlateTool(common::HeldTool& tool, const common::ToolRow& row, Sprite* picture,
                      Sprite* thumb, Sprite* plate, std::function<void()> released,
                      std::function<void()> picked) {
  // A row without a head offset works from the picture itself and gets no tool_tip; the gel and
  // the towels are bound this way.
  tool.bindOnPlate(row, picture, thumb, plate, row.headOffset == Vec2{} ? nullptr : tool_tip);
  tool.onPick([this, picked = std::move(picked)] {
    // This callback is optional and is tested when the tool is taken. It runs before the lock, so
    // the rings are shown in the same touch.
    if (picked) picked();
    lockTouches();
    endThisTouch();
  });
  tool.onRelease([this, released = std::move(released)] {
    // Called without a test, unlike the pick callback, so each binding must supply one: calling an
    // empty std::function throws.
    released();
    touchManageAfter(0.6f);
  });
}

// A spray or sponge taken: the rings shown on the spots of its work still to do (still dry, or
// still dirty).
void K::showRingsOfWork() {
  // The work is looked up from cleaning_state at the moment of the pick, which lets one callback
  // serve all the spray's and the sponge's stages.
  const CleaningWork work = workAt(cleaning_state);
  showRingsWhere(work.rings, work.spots, work.rub);
}

void K::bindTools() {
  // The two tools that show rings pass true to cleaningToolBack; the towel and the brush, which
  // show none, pass false.
  auto sprayBackOnPlate = [this] {
    cleaningToolBack(true);
    sprayBack();
  };
  auto spongeBackOnPlate = [this] {
    cleaningToolBack(true);
    sponge_particle->setVisible(false);
  };
  auto ringsOfWork = [this] { showRingsOfWork(); };
  bindPlateTool(spray_,
                forSteps(plateToolRow(SprayWaits, kSprayOnPlate, "cleaningSpray.mp3", kSprayTip),
                         RinseWaits - SprayWaits, 3),
                spray_tool, nullptr, tool_plate, sprayBackOnPlate, ringsOfWork);
  bindPlateTool(sponge_,
                forSteps(plateToolRow(SpongeWaits, kSpongeOnPlate, "sponge.mp3"),
                         WallSpongeWaits - SpongeWaits, 2),
                sponge_tool, nullptr, tool_plate, spongeBackOnPlate, ringsOfWork);
  bindPlateTool(towel_, plateToolRow(TowelWaits, kTowelOnPlate, "towel_use.mp3"), towel_in_use,
                towel_thumb, tool_plate, [this] { cleaningToolBack(false); });
  bindPlateTool(brush_, common::thumbToolRow(BrushWaits, "brush.mp3", kBrushTip), brush_in_use,
                brush_thumb, tool_plate, [this] {
                  cleaningToolBack(false);
                  brush_particle->setVisible(false);
                });
  // The lambdas below outlive this function, so they capture this view by value. It still refers
  // to the fridge_rings member, with slot 0 left out.
  const Sprites fridgeRings = Sprites{fridge_rings}.subspan(1, kFridgeSpots);
  auto fridgeRingsOff = [fridgeRings] {
    for (Sprite* ring : fridgeRings) ring->setVisible(false);
  };
  bindPlateTool(
      fridge_spray_, plateToolRow(FridgeSprayWaits, kSprayOnPlate, "cleaningSpray.mp3", kSprayTip),
      spray_tool, nullptr, tool_plate,
      [this, fridgeRingsOff] {
        // The bar is read at each release, not when the tool is bound, so the last argument is
        // true only while the bar still stands at zero.
        releaseHint({807.66f, 164.4f}, {350.65f, 308.4f}, barPercent() == 0.0f);
        fridgeRingsOff();
        sprayBack();
      },
      [this, fridgeRings] {
        showRingsWhere(fridgeRings, Sprites{fridge_drops}.subspan(1, kFridgeSpots), kFridgeSprayRub);
      });
  bindPlateTool(
      fridge_sponge_, plateToolRow(FridgeSpongeWaits, kSpongeOnPlate, "sponge.mp3"), sponge_tool,
      nullptr, tool_plate,
      [this, fridgeRingsOff] {
        releaseHint({781.52f, 129.6f}, {352.45f, 304.8f}, barPercent() == 0.0f);
        fridgeRingsOff();
        sponge_particle->setVisible(false);
      },
      [this, fridgeRings] {
        showRingsWhere(fridgeRings, Sprites{fridge_dusts}.subspan(1, kFridgeSpots), kFridgeSpongeRub);
      });
  // The cleaning spray and the fridge spray are separate tools sharing the same sprites, so
  // spray_in_use has to be attached to both.
  for (common::HeldTool* spray : {&spray_, &fridge_spray_}) spray->carriesAlong(spray_in_use);
  bindStoveAndBasinTools();
}

// The towel wipes the stove and then the burner, each with its own hint once let go; the cracked
// pipe is carried off to the plate; the remover shows a spinning ring on each hole still dirty;
// the gel and the sponge of the basin go back to its own plate.
void K::bindStoveAndBasinTools() {
  bindPlateTool(stove_towel_,
                forSteps(plateToolRow(StoveTowelWaits, kStoveTowel, "towel_use.mp3"),
                         BurnerTowelWaits - StoveTowelWaits, 2),
                towel_in_use, towel_thumb, tool_plate, [this] {
                  // With a count of 2, stage 0 is the stove and stage 1 the burner, and each has
                  // its own hint path.
                  if (stove_towel_.stage() == 0)
                    releaseHint({841.01f, 135.6f}, {392.11f, 273.6f}, barPercent() == 0.0f);
                  else
                    releaseHint({196.51f, 267.6f}, {264.11f, 280.8f}, barPercent() == 0.0f, true);
                });
  // The pipe has neither plate nor thumb, so both are passed as null and the release callback only
  // re-aims the hint and resets the draw order.
  bindPlateTool(crack_pipe_, plateToolRow(PipeWaits, kCrackPipeOpen), crack_pipe, nullptr, nullptr,
                [this] {
                  releaseHint({848.23f, 297.6f}, {852.73f, 106.8f}, true);
                  crack_pipe->setLocalZOrder(0);
                });
  bindPlateTool(screwdriver_,
                plateToolRow(ScrewdriverWaits, kScrewdriverOnPlate, "Screw_Fitting.mp3", kScrewTip),
                screwdriver_in_use, screwdriver_thumb, tool_plate, [this] {
                  releaseHint({843.72f, 120.0f}, {555.27f, 136.8f}, true);
                });
  bindPlateTool(
      remover_, plateToolRow(RemoverWaits, kRemoverOnPlate, "cotton.mp3", kRemoverTip),
      remover_in_use, remover_thumb, tool_plate,
      [this] {
        remover_particle->setVisible(false);
        for (int k = 1; k <= kBurnerHoles; ++k) {
          // The pick callback starts an endless spin, so it must be stopped here. Hiding alone
          // would leave it running, and the next pick would add a second spin to the same ring.
          burner_rings[k]->stopAllActions();
          burner_rings[k]->setVisible(false);
        }
      },
      [this] {
        for (int k = 1; k <= kBurnerHoles; ++k) {
          // Ring k belongs to hole k. Holes already clean are skipped, so their rings stay hidden
          // and still.
          if (!common::spotOpen(burner_hole_dusts[k], kBurnerRub)) continue;
          burner_rings[k]->setVisible(true);
          burner_rings[k]->runAction(repeatForever(rotateTo(2.0f, -720.0f)));
        }
      });
  bindPlateTool(gel_, plateToolRow(GelWaits, kGelOnPlate), gel_bottle, nullptr, basin_tool_plate,
                [this] {
                  releaseHint({844.62f, 474.0f}, {694.99f, 232.8f}, true);
                });
  common::ToolRow dishSponge = plateToolRow(DishSpongeWaits, kDishSpongeOnPlate, "sponge.mp3");
  dishSponge.carriedZ = 10;
  bindPlateTool(dish_sponge_, dishSponge, basin_sponge, nullptr, basin_tool_plate, [this] {
    // This hint depends on the number of sponge passes rather than the bar, so it is true only
    // until the first pass has been counted.
    releaseHint({817.58f, 432.0f}, {484.06f, 114.0f}, basin_sponge_passes == 0);
    basin_sponge_particle->setVisible(false);
  });
}

// ---- basin ----

// The rows over the basin's waiting states before the dishes: the close-up, the tap on and off,
// the gel.
void K::tapBasin(Vec2 p) {
  if (!hits(basin_hit, p)) return;
  pick();
  // The close-up starts opening at 0.2 s and touches return at 1.3 s, so the tap cannot be turned
  // while it opens.
  endStage({.next = TapOnWaits,
            .state = &basin_state,
            .later = {{ENGINE_SEL(K::basin_popup_open), 0.2f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 1.3f}}});
}

void K::turnTapOn(Vec2 p) {
  if (!hits(basin_cock, p)) return;
  pick(false);
  swayHint({591.32f, 447.6f}, {574.20f, 446.4f}, 3.0f);
  tap_sound.start("tap_water_sound.mp3", false);
  basin_cock->setTexture("cock_2.png");
  tap_water->runAction(fadeTo(1.0f, 255));
  // The water fades in during the first second, then ten frames of 0.25 s run from 1.0 s to 3.5 s.
  // The last call fixes frame 4 as the lasting picture.
  tap_water->runAction(sequence(
      delay(1.0f),
      animate(common::frameAnimation({"tap_water_animation_1.png", "tap_water_animation_2.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png"},
                     0.25f)),
      call([this] { tap_water->setTexture("tap_water_animation_4.png"); })));
  // The basin fills from 1.5 s to 3.5 s, ending together with the water animation and the return
  // of touches below.
  basin_water->runAction(sequence(delay(1.5f), scaleTo(2.0f, 1.0f)));
  endStage({.next = TapOffWaits,
            .state = &basin_state,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.5f}}});
}

void K::turnTapOff(Vec2 p) {
  if (!hits(basin_cock, p)) return;
  pick();
  pathHintAfter({844.62f, 474.0f}, {694.99f, 232.8f}, 1.5f);
  endStage({.next = GelWaits,
            .state = &basin_state,
            .hide = {tap_water},
            .loop = &tap_sound,
            .own = [this] { basin_cock->setTexture("cock_1.png"); },
            .in = {{{basin_tool_plate}, common::plateIn({904.11f, 376.0f}), 0.5f},
                   {{gel_bottle}, common::ontoPlate(kGelOnPlate), 0.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.6f}}});
}

void K::pickDish(Vec2 p) {
  const int k = basin_dishes_.pickCarried(p);
  if (k < 0) return;
  pick();
  // Stored counting from 1, because 0 means no dish and the later dish handlers return on it.
  dish_pick = k + 1;
  dish_shadows[dish_pick]->setVisible(false);
  basin_state = DishHeld;
}

// The rows over the dish's states in the basin: out of the water, the sponge, into the water to
// rinse, away to the counter.
void K::dryDish(Sprite* dish, int n) {
  dish->setOpacity(kDishOutOfWater);
  // The order is taken from the water's current one, so the dish is drawn above the water wherever
  // that stands.
  dish->setLocalZOrder(basin_water->getLocalZOrder() + 1);
  dish->setTexture(numbered("basin_object_%d.png", n));
}

void K::tapDishInWater(Vec2 p) {
  if (dish_pick == 0) return;
  Sprite* dish = dishes[dish_pick];
  const int n = dish_pick;
  if (!hits(dish, p)) return;
  pick();
  // The counter is raised after this test, so the hint is given for the first dish only.
  if (dish_back_taps == 0) pathHintAfter({817.58f, 432.0f}, {484.06f, 114.0f}, 2.0f);
  ++dish_back_taps;
  dryDish(dish, n);
  // The rub is bound again for each dish, because its only spot is the dish now picked; otherwise
  // the sponge would still work on the previous one.
  dish_scrub_.bind({.kind = common::RubKind::Count, .share = 1.0, .loopWakes = true}, {dish},
                   bar_.bar(), &dish_sponge_);
  // The position tables count from 0 and dishes from 1, so dish 3 lands at entry 2.
  dish->runAction(jumpTo(0.5f, kDishCounter[n - 1], 200.0f, 1));
  endStage({.next = DishSpongeWaits,
            .state = &basin_state,
            .own = [this] { barComes(1.0f); },
            .in = {{{basin_tool_plate}, common::plateIn({904.11f, 426.0f}), 1.0f},
                   {{basin_sponge}, common::ontoPlate(kDishSpongeOnPlate), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

void K::tapDishToRinse(Vec2 p) {
  if (dish_pick == 0) return;
  Sprite* dish = dishes[dish_pick];
  const int n = dish_pick;
  if (!hits(dish, p)) return;
  pick();
  if (dish_rinse_taps == 0) swayHint({462.42f, 214.8f}, {446.20f, 211.2f}, 1.5f);
  ++dish_rinse_taps;
  // The 0.3 s puts the splash sound just before the dish lands at 0.5 s.
  dishIntoWater(dish, n, 0.3f);
  endStage({.next = SendDishWaits,
            .state = &basin_state,
            .out = {{{dish_dirts[n]}, fadeTo(1.0f, 0), 0.5f}},  // rinsed off under the water
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.6f}}});
}

// A dish jumps into the water with a splash (its sound after `splashSound`) and shows its wet
// picture once under.
void K::dishIntoWater(Sprite* dish, int n, float splashSound) {
  playLater("water_splash.mp3", splashSound);
  // Timed to the 0.5 s jump below: the wet picture appears as the dish lands, while the splash
  // shows from 0.4 s to 0.9 s. The number is captured by value because the call runs after this
  // function has returned.
  runAction(delayed(0.5f, call([dish, n] { dish->setTexture(numbered("basin_opacity_%d.png", n)); })));
  water_splash->runAction(sequence(delay(0.4f), show(), delay(0.5f), hide()));
  dish->runAction(jumpTo(0.5f, kDishInBasin[n - 1], 200.0f, 1));
}

void K::sendDish(Vec2 p) {
  if (dish_pick == 0) return;
  Sprite* dish = dishes[dish_pick];
  const int n = dish_pick;
  if (!hits(dish, p)) return;
  pick(false);
  // Counted before the stage ends, so the total already includes this dish when basin_popup_close
  // runs at 2.1 s. That callback is scheduled after every dish, not just the last.
  ++dishes_done;
  playOnce("button_touch.mp3");
  dryDish(dish, n);
  // The clean dish onto the counter and away; the next dish waits, or the close-up closes.
  endStage({.next = DishLeaving,
            .state = &basin_state,
            .out = {{{dish},
                     sequence(jumpTo(0.5f, kDishCounter[n - 1], 200.0f, 1), delay(1.0f),
                              easeBackOut(moveTo(0.5f, {1500.0f, kDishCounter[n - 1].y})))}},
            .own =
                [this] {
                  playLater("tool_fly_back.mp3", 1.5f);
                  // The jump takes 0.5 s, the pause 1.0 s and the flight 0.5 s, so the fly sound
                  // starts at 1.5 s with the flight and DishWaits is written at 2.0 s as it ends.
                  // Touches follow at 2.1 s.
                  writeLater(&basin_state, DishWaits, 2.0f);
                },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 1.5f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 2.1f},
                      {ENGINE_SEL(K::basin_popup_close), 2.1f}}});
}

// ---- fridge: germs and old items ----

void K::tapFridge(Vec2 p) {
  if (!hits(fridge_hit, p)) return;
  pick(false);
  bee_sound.start("bee.mp3", true);
  // Unlike tapBasin, this schedules no touch_manage, so the lock set by pick() outlasts this
  // handler and is left to the steps that follow.
  endStage({.next = GermsWalk,
            .state = &fridge_state,
            .later = {{ENGINE_SEL(K::open_freeze_popup), 0.2f}}});
}

void K::tapGerm(Vec2 p) {
  for (int g = 1; g <= kGerms; ++g) {
    Sprite* germ = germs[g];
    // The flag keeps a germ from being counted twice, which matters because germs_tapped must
    // reach kGerms exactly for the bins to come.
    if (!hits(germ, p) || germ_gone[g]) continue;
    germ_gone[g] = true;
    ++germs_tapped;
    germ->stopAllActions();
    germ->setVisible(false);
    if (auto* puff = common::spawnParticle(this, "jums.plist", germ->getPosition(), 0.5f, 10))
      puff->setDuration(0.5f);
    // Moved away only after the puff has been placed, since the puff takes its position from the
    // germ.
    germ->setPosition(kOffScreen);
    lockTouches();
    endStage({.next = GermTapped,
              .state = &fridge_state,
              .own = [this] { writeLater(&fridge_state, GermsWalk, 0.5f); },
              .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f},
                        {ENGINE_SEL(K::random_sound), 0.1f}}});
    // Called after endStage because both queue a write to fridge_state for 0.5 s later, and
    // OldItemWaits has to be the one that stands.
    if (germs_tapped == kGerms) callBins();
    // One touch removes one germ, even where several overlap; the lowest number wins.
    return;
  }
}

// The last germ gone: the bins come for the old items.
void K::callBins() {
  hideHint();
  swayHint({462.42f, 543.6f}, {448.0f, 543.6f}, 2.0f);
  // The bins slide in as the plate does, the first with its sound.
  endStage({.loop = &bee_sound,
            .own = [this] { writeLater(&fridge_state, OldItemWaits, 0.5f); },
            .in = {{{bin1_back}, common::plateIn(kBinIn[0]), 1.0f},
                   {{bin1_front}, common::ontoPlate(kBinIn[0]), 1.0f},
                   {{bin2_back, bin2_front}, common::ontoPlate(kBinIn[1]), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

// An old item is picked without a click or the lock.
void K::pickOldItem(Vec2 p) {
  const int k = old_items_.pickCarried(p);
  if (k < 0) return;
  hideHint();
  // This index is used as it is, counting from 0, unlike table_pick and dish_pick.
  old_pick = size_t(k);
  old_items_[old_pick].node->setOpacity(kObjectHeld);
  wobbleBin(binOf(old_pick));
  fridge_state = OldItemHeld;
  endThisTouch();
}

// ---- fridge: spray, sponge and the new items ----

void K::pickFruit(Vec2 p) {
  const int k = fruits_.pickFirstAt(p);
  if (k < 0) return;
  pick();
  // The fruit list counts from 0 and the sprites from 1. Home is taken at the moment of the pick,
  // because a place stored earlier would be wrong for a fruit still moving.
  fruits_[size_t(k)].home = fruit_items[k + 1]->getPosition();  // on the plate or still coming
  fruit_items[k + 1]->setOpacity(kFruitHeld);
  fridge_clean_state = FruitHeld;
}

// ---- stove ----

// The stove's plate in with the towel, and the bar (for the stove and again for the burner).
void K::bringStoveTowel() {
  // The towel's two pictures are put at 7 and the plate at 6, so the towel is drawn on top. All
  // three slides and the bar share the same 1.5 s.
  towel_thumb->setLocalZOrder(7);
  tool_plate->setLocalZOrder(6);
  towel_in_use->setLocalZOrder(7);
  plate_.slideIn(1.5f, kStovePlate);
  common::slideOntoPlate(towel_thumb, kStoveTowel, 1.5f);
  common::slideOntoPlate(towel_in_use, kStoveTowel, 1.5f);
  barComes(1.5f);
}

// The rows over the stove's waiting states, in the repair's order.
void K::tapStove(Vec2 p) {
  if (!hits(stove, p)) return;
  pick(false);
  endStage({.next = StoveTowelWaits,
            .state = &stove_state,
            .later = {{ENGINE_SEL(K::stove_popup_open), 0.1f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 2.7f}}});
}

void K::choosePipe(Vec2 p) {
  // Choices are numbered 1 to 5, so a miss leaves j at 6. If two overlap, the lower number is
  // taken.
  int j = 1;
  while (j <= 5 && !hits(pipe_choices[j], p)) ++j;
  if (j > 5) return;
  pick(false);
  swayHint({533.63f, 146.4f}, {616.56f, 164.4f}, 0.5f);
  // The chosen number also selects the picture of the new pipe, and it is kept in pipe_choice
  // through the stage's writes.
  new_pipe->setTexture(numbered("pipe_%d.png", j));
  new_pipe->setVisible(true);
  endStage({.next = KnobOffWaits,
            .state = &stove_state,
            .writes = {{&pipe_choice, j}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f},
                      {ENGINE_SEL(K::select_pipe_popup_close), 0.6f}}});
}

void K::takeKnobOff(Vec2 p) {
  if (!hits(stove_button, p)) return;
  pick();
  pathHintAfter({843.72f, 120.0f}, {555.27f, 136.8f}, 2.0f);
  stove_button->runAction(jumpTo(0.5f, kKnobOff, 50.0f, 1));
  endStage({.next = ScrewdriverWaits,
            .state = &stove_state,
            .own =
                [this] {
                  // Both screwdriver pictures are raised to 7, the order the towel uses, to lie
                  // above the plate at 6.
                  screwdriver_thumb->setLocalZOrder(7);
                  screwdriver_in_use->setLocalZOrder(7);
                },
            .in = {{{tool_plate}, common::plateIn(kStovePlate), 1.0f},
                   {{screwdriver_thumb}, common::ontoPlate({903.21f, 129.6f}), 1.0f},
                   {{screwdriver_in_use}, common::ontoPlate(kScrewdriverOnPlate), 1.0f}},
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.1f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

void K::putKnobBack(Vec2 p) {
  if (!hits(stove_button, p)) return;
  pick();
  swayHint({196.51f, 267.6f}, {264.11f, 280.8f}, 0.5f);
  endStage({.next = BurnerWaits,
            .state = &stove_state,
            .out = {{{stove_button}, jumpTo(0.5f, kKnobBack, 50.0f, 1)}},
            .own = [this] { stove_button->setTexture("stobe_button_2.png"); },
            .later = {{ENGINE_SEL(FramedActivity::appreciate_sound), 0.4f},
                      {ENGINE_SEL(TollivanFrame::touch_manage), 0.6f}}});
}

void K::tapBurner(Vec2 p) {
  if (!hits(burner_hit, p)) return;
  pick(false);
  openBurner();
  // The state is written directly rather than through endStage, because openBurner already
  // schedules the return of touches.
  stove_state = BurnerTowelWaits;
}

void K::openBurner() {
  swayHint({196.51f, 267.6f}, {264.11f, 280.8f}, 2.5f);
  dim_bg->setPosition({512.0f, 384.0f});
  dim_bg->setVisible(true);
  // The panel starts at the burner's place on the stove, so it appears to grow out of it towards
  // the centre.
  pipe_panel->setPosition(burner_hit->getPosition());
  playOnce("pop_up_open.mp3");
  grow(pipe_panel, {512.0f, 384.0f});
  grow(burner, {512.0f, 384.0f});
  // Sprites count from 1 and their open positions from 0, hence k - 1 in these loops.
  for (int k = 1; k <= kBurnerDusts; ++k) grow(burner_dusts[k], kBurnerDustsOpen[k - 1]);
  for (int k = 1; k <= kBurnerHoles; ++k) grow(burner_hole_dusts[k], kBurnerHolesOpen[k - 1]);
  // The rings move with their holes but are scaled to 0.7 instead of using grow. Their visibility
  // is untouched; the remover shows them when it is taken.
  for (int k = 1; k <= kBurnerHoles; ++k)
    burner_rings[k]->runAction(spawn(moveTo(1.0f, kBurnerHolesOpen[k - 1]), scaleTo(1.0f, 0.7f)));
  bringStoveTowel();
  // Frees the lock set by pick() in tapBurner, 1.1 s after the 1.5 s given to the towel's slide.
  touchManageAfter(2.6f);
}
