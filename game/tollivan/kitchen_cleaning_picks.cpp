// The kitchen's touch-began picks, stage by stage. A touch makes one pick: each accepted pick ends
// the touch's rows (the germ tap leaves the eight-germs check after it to run).
#include "base/globals.h"
#include "tollivan/TollivanNames.h"
#include "tollivan/kitchen_cleaning.h"
#include "tollivan/kitchen_parts.h"

using namespace kitchen;
using K = kitchen_cleaning;

namespace {

bool notYetWet(int opacity) { return opacity <= 244; }
bool stillDirty(int opacity) { return opacity > 10; }

}  // namespace

void K::pick(bool click) {
  hideHint();
  if (click) playOnce("button_touch.mp3");
  lockTouches();
  endThisTouch();
}

void K::rubSoundPick(common::LoopSound& sound, const char* file) {
  sound.start(file, true);
  tool_plate->setVisible(false);
}

void K::showRingsWhere(Sprites rings, Sprites spots, bool (*test)(int opacity)) {
  for (size_t k = 0; k < rings.size(); ++k)
    if (rings[k] && spots[k] && test(spots[k]->getOpacity())) rings[k]->setVisible(true);
}

// ---- table ----

void K::pickTableObject(Vec2 p) {
  for (int i = 1; i <= kTableObjects; ++i) {
    Sprite* object = table_objects[i];
    if (!hits(object, p) || object->getOpacity() != kObjectWaits) continue;
    pick();
    unschedule(ENGINE_SEL(K::table_object_scalling));
    for (int j = 1; j <= 6; ++j) {
      table_objects[j]->stopAllActions();
      table_objects[j]->setScale(1.0f);
    }
    table_home = object->getPosition();
    table_pick = i;
    shelf_shadows[i]->setVisible(true);
    object->setOpacity(kObjectHeld);
    table_state = TableHeld;
    return;
  }
}

// ---- main cleaning ----

// What each waiting state's tool shows and starts when it is taken: a spray or sponge the rings
// on the spots its test picks (still dry, or still dirty), a thumb its tool in use; its rub sound;
// the working state.
std::array<K::ToolPick, 13> K::toolPicks() {
  const Sprites platformRings = Sprites{platform_rings}.subspan(1, 6);
  const Sprites platformDrops = Sprites{platform_drops}.subspan(1, 6);
  const Sprites platformBubbles = Sprites{platform_bubbles}.subspan(1, 6);
  const Sprites wallRings = Sprites{wall_rings}.subspan(1, 5);
  const Sprites fridgeRings = Sprites{fridge_rings}.subspan(1, kFridgeSpots);
  const PlateTool spray{spray_tool, &spray_sound, "cleaningSpray.mp3"};
  const PlateTool sponge{sponge_tool, &sponge_sound, "sponge.mp3"};
  const PlateTool towel{towel_thumb, &towel_sound, "towel_use.mp3"};
  const PlateTool brush{brush_thumb, &brush_sound, "brush.mp3"};
  const PlateTool screwdriver{screwdriver_thumb, &screw_sound, "Screw_Fitting.mp3"};
  const PlateTool remover{remover_thumb, &cotton_sound, "cotton.mp3"};
  int* const cleaning = &cleaning_state;
  int* const fridge = &fridge_clean_state;
  int* const stove = &stove_state;
  return {{
      {cleaning, SprayWaits, Spraying, spray, nullptr, platformRings, platformDrops, notYetWet},
      {cleaning, SpongeWaits, Sponging, sponge, nullptr, platformRings, platformBubbles,
       notYetWet},
      {cleaning, RinseWaits, Rinsing, spray, nullptr, platformRings, platformBubbles, stillDirty},
      {cleaning, TowelWaits, Wiping, towel, towel_in_use},
      {cleaning, WallSprayWaits, WallSpraying, spray, nullptr, wallRings,
       Sprites{wall_drops}.subspan(1, 5), notYetWet},
      {cleaning, WallSpongeWaits, WallSponging, sponge, nullptr, wallRings,
       Sprites{wall_bubbles}.subspan(1, 5), notYetWet},
      {cleaning, BrushWaits, Brushing, brush, brush_in_use},
      {fridge, FridgeSprayWaits, FridgeSpraying, spray, nullptr, fridgeRings,
       Sprites{fridge_drops}.subspan(1, kFridgeSpots), notYetWet},
      {fridge, FridgeSpongeWaits, FridgeSponging, sponge, nullptr, fridgeRings,
       Sprites{fridge_dusts}.subspan(1, kFridgeSpots), stillDirty},
      {stove, StoveTowelWaits, StoveWiping, towel, towel_in_use},
      {stove, ScrewdriverWaits, Screwing, screwdriver, screwdriver_in_use},
      {stove, BurnerTowelWaits, BurnerWiping, towel, towel_in_use},
      {stove, RemoverWaits, HolesCleaning, remover, remover_in_use},
  }};
}

// The rows over a waiting state of the main cleaning, the fridge's or the stove's: the tool it
// waits for taken from the plate.
bool K::pickToolFor(int* state, Vec2 p) {
  for (const ToolPick& row : toolPicks())
    if (row.state == state && *state == row.waits) {
      if (!pickTool(row, p)) return false;
      *state = row.working;
      return true;
    }
  return false;
}

// A tool taken: the rings shown on the spots its test picks, its rub sound started; a thumb
// hidden and its tool in use shown.
bool K::pickTool(const ToolPick& row, Vec2 p) {
  if (!hits(row.tool.sprite, p)) return false;
  if (row.test) showRingsWhere(row.rings, row.spots, row.test);
  pick();
  rubSoundPick(*row.tool.sound, row.tool.file);
  if (row.inUse) {
    row.tool.sprite->setVisible(false);
    row.inUse->setVisible(true);
  }
  return true;
}

void K::pickCleaningTool(Vec2 p) { pickToolFor(&cleaning_state, p); }
void K::pickFridgeTool(Vec2 p) { pickToolFor(&fridge_clean_state, p); }
void K::pickStoveTool(Vec2 p) { pickToolFor(&stove_state, p); }

// ---- basin ----

// The rows over the basin's waiting states before the dishes: the close-up, the tap on and off,
// the gel.
void K::tapBasin(Vec2 p) {
  if (!hits(basin_hit, p)) return;
  pick();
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
  tap_water->runAction(sequence(
      delay(1.0f),
      animate(common::frameAnimation({"tap_water_animation_1.png", "tap_water_animation_2.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png",
                      "tap_water_animation_3.png", "tap_water_animation_4.png"},
                     0.25f)),
      call([this] { tap_water->setTexture("tap_water_animation_4.png"); })));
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

void K::pickGel(Vec2 p) {
  if (!hits(gel_bottle, p)) return;
  pick();
  basin_tool_plate->setVisible(false);
  basin_state = GelHeld;
}

void K::pickDish(Vec2 p) {
  for (int n = 1; n <= kDishes; ++n) {
    if (!hits(dishes[n], p)) continue;
    pick();
    dish_home = dishes[n]->getPosition();
    dish_pick = n;
    dish_shadows[n]->setVisible(false);
    basin_state = DishHeld;
    return;
  }
}

// The rows over the dish's states in the basin: out of the water, the sponge, into the water to
// rinse, away to the counter.
void K::dryDish(Sprite* dish, int n) {
  dish->setOpacity(kDishOutOfWater);
  dish->setLocalZOrder(basin_water->getLocalZOrder() + 1);
  dish->setTexture(numbered("basin_object_%d.png", n));
}

void K::tapDishInWater(Vec2 p) {
  if (dish_pick == 0) return;
  Sprite* dish = dishes[dish_pick];
  const int n = dish_pick;
  if (!hits(dish, p)) return;
  pick();
  if (dish_back_taps == 0) pathHintAfter({817.58f, 432.0f}, {484.06f, 114.0f}, 2.0f);
  ++dish_back_taps;
  dryDish(dish, n);
  dish->runAction(jumpTo(0.5f, kDishCounter[n - 1], 200.0f, 1));
  endStage({.next = DishSpongeWaits,
            .state = &basin_state,
            .own = [this] { barComes(1.0f); },
            .in = {{{basin_tool_plate}, common::plateIn({904.11f, 426.0f}), 1.0f},
                   {{basin_sponge}, common::ontoPlate(kDishSpongeOnPlate), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

void K::pickDishSponge(Vec2 p) {
  if (dish_pick == 0 || !hits(basin_sponge, p)) return;
  pick();
  sponge_sound.start("sponge.mp3", true);
  basin_tool_plate->setVisible(false);
  basin_state = Scrubbing;
}

void K::tapDishToRinse(Vec2 p) {
  if (dish_pick == 0) return;
  Sprite* dish = dishes[dish_pick];
  const int n = dish_pick;
  if (!hits(dish, p)) return;
  pick();
  if (dish_rinse_taps == 0) swayHint({462.42f, 214.8f}, {446.20f, 211.2f}, 1.5f);
  ++dish_rinse_taps;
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
  endStage({.next = GermsWalk,
            .state = &fridge_state,
            .later = {{ENGINE_SEL(K::open_freeze_popup), 0.2f}}});
}

void K::tapGerm(Vec2 p) {
  for (int g = 1; g <= kGerms; ++g) {
    Sprite* germ = germs[g];
    if (!hits(germ, p) || germ->getOpacity() != kGermLive) continue;
    ++germs_tapped;
    germ->stopAllActions();
    germ->setVisible(false);
    if (auto* puff = common::spawnParticle(this, "jums.plist", germ->getPosition(), 0.5f, 10))
      puff->setDuration(0.5f);
    germ->setPosition(kOffScreen);
    lockTouches();
    endStage({.next = GermTapped,
              .state = &fridge_state,
              .own = [this] { writeLater(&fridge_state, GermsWalk, 0.5f); },
              .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f},
                        {ENGINE_SEL(K::random_sound), 0.1f}}});
    return;
  }
}

void K::callBinsAfterGerms(Vec2) {
  if (germs_tapped != kGerms) return;
  hideHint();
  swayHint({462.42f, 543.6f}, {448.0f, 543.6f}, 2.0f);
  // The bins slide in as the plate does, the first with its sound.
  endStage({.writes = {{&germs_tapped, kBinsCalled}},
            .loop = &bee_sound,
            .own = [this] { writeLater(&fridge_state, OldItemWaits, 0.5f); },
            .in = {{{bin1_back}, common::plateIn(kBinIn[0]), 1.0f},
                   {{bin1_front}, common::ontoPlate(kBinIn[0]), 1.0f},
                   {{bin2_back, bin2_front}, common::ontoPlate(kBinIn[1]), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
}

// An old item is picked without a click or the lock.
void K::pickOldItem(Vec2 p) {
  for (int j = 1; j <= 5; ++j) {
    for (int bin = 1; bin <= 2; ++bin) {
      const BinParts parts = binParts(bin);
      Sprite* item = parts.items[j];
      if (!hits(item, p) || item->getOpacity() != kObjectWaits) continue;
      hideHint();
      parts.home = item->getPosition();
      parts.pick = j;
      item->setOpacity(kObjectHeld);
      wobbleBin(bin);
      fridge_state = OldItemHeld;
      endThisTouch();
      return;
    }
  }
}

// ---- fridge: spray, sponge and the new items ----

void K::pickFruit(Vec2 p) {
  for (int m = 1; m <= kFruits; ++m) {
    Sprite* fruit = fruit_items[m];
    if (!hits(fruit, p) || fruit->getOpacity() != kFruitReady) continue;
    pick();
    fruit_home = fruit->getPosition();
    fruit_pick = m;
    fruit->setOpacity(kFruitHeld);
    fridge_clean_state = FruitHeld;
    return;
  }
}

// ---- stove ----

// The stove's plate in with the towel, and the bar (for the stove and again for the burner).
void K::bringStoveTowel() {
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

void K::pickCrackPipe(Vec2 p) {
  if (!hits(crack_pipe, p)) return;
  pick();  // the pipe pop-up or the release clears the lock
  stove_state = PipeHeld;
}

void K::choosePipe(Vec2 p) {
  int j = 1;
  while (j <= 5 && !hits(pipe_choices[j], p)) ++j;
  if (j > 5) return;
  pick(false);
  swayHint({533.63f, 146.4f}, {616.56f, 164.4f}, 0.5f);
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
  stove_state = BurnerTowelWaits;
}

// The remover taken: a spinning ring on each hole still dirty.
void K::pickRemover(Vec2 p) {
  if (!pickToolFor(&stove_state, p)) return;
  for (int k = 1; k <= kBurnerHoles; ++k) {
    if (!stillDirty(burner_hole_dusts[k]->getOpacity())) continue;
    burner_rings[k]->setVisible(true);
    burner_rings[k]->runAction(repeatForever(rotateTo(2.0f, -720.0f)));
  }
}

void K::openBurner() {
  swayHint({196.51f, 267.6f}, {264.11f, 280.8f}, 2.5f);
  dim_bg->setPosition({512.0f, 384.0f});
  dim_bg->setVisible(true);
  pipe_panel->setPosition(burner_hit->getPosition());
  playOnce("pop_up_open.mp3");
  grow(pipe_panel, {512.0f, 384.0f});
  grow(burner, {512.0f, 384.0f});
  for (int k = 1; k <= kBurnerDusts; ++k) grow(burner_dusts[k], kBurnerDustsOpen[k - 1]);
  for (int k = 1; k <= kBurnerHoles; ++k) grow(burner_hole_dusts[k], kBurnerHolesOpen[k - 1]);
  for (int k = 1; k <= kBurnerHoles; ++k)
    burner_rings[k]->runAction(spawn(moveTo(1.0f, kBurnerHolesOpen[k - 1]), scaleTo(1.0f, 0.7f)));
  bringStoveTowel();
  touchManageAfter(2.6f);
}
