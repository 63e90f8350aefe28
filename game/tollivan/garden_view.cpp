#include "tollivan/garden_view.h"

#include "tollivan/TollivanNames.h"

using G = garden_view;

namespace {

// ---- places and timings ----
constexpr Vec2 kCentre{512.0f, 384.0f};
constexpr Vec2 kFarAway{2000.0f, 2000.0f};
constexpr Vec2 kGarbageHintFrom{338.93f, 331.2f};
constexpr Vec2 kGarbageHintTo{832.90f, 244.8f};
constexpr Vec2 kBinDrop{879.77f, 320.4f};
constexpr Vec2 kPlateHigh{906.82f, 207.6f};
constexpr Vec2 kPlateHighOut{1500.0f, 207.6f};
constexpr Vec2 kPlateLow{906.817f, 64.8f};
constexpr Vec2 kPlateLowOut{1500.0f, 64.8f};
constexpr Vec2 kTrowelAt{901.41f, 247.2f};
constexpr Vec2 kShovelAt{895.10f, 246.0f};
constexpr Vec2 kRollerBack{903.21f, 277.2f};
constexpr Vec2 kForkAt{947.38f, 226.8f};
constexpr Vec2 kSeedBagAt{906.817f, 132.0f};
constexpr Vec2 kTrowelTapHint[2] = {{830.197f, 211.2f}, {791.437f, 211.2f}};

constexpr Vec2 kTrowelWork[5] = {
    {256.90f, 434.4f}, {947.38f, 429.6f}, {196.51f, 274.8f}, {709.41f, 265.2f}, {912.23f, 132.0f}};
constexpr Vec2 kTrolleyDrop[5] = {
    {774.31f, 318.0f}, {832.00f, 308.4f}, {879.77f, 314.4f}, {930.25f, 315.6f}, {751.77f, 306.0f}};
constexpr Vec2 kShovelWork[5] = {
    {244.28f, 440.4f}, {940.17f, 428.4f}, {187.49f, 273.6f}, {711.21f, 274.8f}, {909.52f, 139.2f}};

struct PlantRow {
  Vec2 dig, planted;
  const char* image;
  Vec2 hintFrom, hintTo;
};
constexpr PlantRow kPlantRows[4] = {
    {{231.662f, 434.4f}, {142.422f, 401.2f}, "plant_1.png", {862.648f, 80.4f}, {78.422f, 351.6f}},
    {{494.873f, 434.4f}, {413.746f, 408.4f}, "plant_2_1.png", {855.437f, 69.6f}, {350.648f, 350.4f}},
    {{779.718f, 434.4f}, {687.775f, 403.6f}, "plant_3_1.png", {862.648f, 60.0f}, {636.394f, 346.8f}},
    {{1001.46f, 434.4f}, {930.254f, 421.6f}, "plant_4_1.png", {850.028f, 51.6f}, {861.747f, 345.6f}},
};

struct WaterRow {
  const char* plist;
  Vec2 at;
};
constexpr WaterRow kWater[12] = {
    {"brellan_Farming_Shower_Left.plist", {171.267f, 200.4f}},
    {"brellan_Farming_Shower_Left.plist", {453.408f, 201.6f}},
    {"brellan_Farming_Shower_Left.plist", {521.915f, 373.2f}},
    {"brellan_Farming_Shower_Left.plist", {803.155f, 374.4f}},
    {"brellan_Farming_Shower_Center.plist", {204.62f, 206.4f}},
    {"brellan_Farming_Shower_Center.plist", {487.662f, 206.4f}},
    {"brellan_Farming_Shower_Center.plist", {527.324f, 380.4f}},
    {"brellan_Farming_Shower_Center.plist", {814.873f, 384.0f}},
    {"brellan_Farming_Shower_Right.plist", {219.042f, 199.2f}},
    {"brellan_Farming_Shower_Right.plist", {505.69f, 198.0f}},
    {"brellan_Farming_Shower_Right.plist", {573.296f, 372.0f}},
    {"brellan_Farming_Shower_Right.plist", {865.352f, 375.6f}},
};
// Which water systems each handle opens.
constexpr int kHandleWater[2][6] = {{2, 3, 6, 7, 10, 11}, {0, 1, 4, 5, 8, 9}};

// After the frame's ten praise clips.
constexpr const char* kPreloads[] = {
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "return_tool.mp3", "whoosh.mp3", "NFF-clock-tick.mp3", "coloring_selected.mp3",
    "button_touch.mp3", "brellan_farming.mp3", "brellan_pour_seeds.mp3",
    "brellan_shower_farming.mp3", "item_dust.mp3", "hitting_mud1.mp3", "Change_Sound.mp3",
    "stone.mp3", "garden_shovel_hit_after_covering_sand.mp3", "brellan_particle.mp3",
    "return_tool.mp3", "cotton.mp3",
};

engine::ActionPtr eased(float seconds, Vec2 to) { return easeBackInOut(moveTo(seconds, to)); }
engine::ActionPtr sound(const char* file) {
  return call([file] { playOnce(file); });
}

}  // namespace

const garden_view::Furrow garden_view::kFurrows[3] = {
    {ForkWaits1, {{5.41f, 326.4f}, {13.52f, 355.2f}}, {57.69f, 360.0f}, 360.0f, 361.0f, 350.0f,
     93.0f, {522.82f, 354.0f}, {866.25f, 260.4f}, {9.92f, 186.0f}, 1.0f},
    {ForkWaits2, {{5.41f, 240.0f}, {13.52f, 190.8f}}, {57.69f, 256.0f}, 256.0f, 257.0f, 200.0f,
     95.0f, {510.20f, 216.0f}, {866.25f, 260.4f}, {5.41f, 66.0f}, 1.0f},
    {ForkWaits3, {{5.41f, 117.6f}, {13.52f, 60.0f}}, {57.69f, 148.0f}, 148.0f, 149.0f, 100.0f,
     95.0f, {462.42f, 84.0f}, {849.13f, 105.6f}, {377.69f, 196.8f}, 3.0f},
};

// ---- the step table: the top bar, the lock, then the five phases in each touch phase ----
const garden_view::TouchRow garden_view::kTouchRows[] = {
    on(kAnyStep, Began, &G::touchTopBar),
    on(kAnyStep, Began, &G::stopWhileLocked),
    on(kAnyStep, Began, &G::touchGarbage),
    on(kAnyStep, Began, &G::touchStones),
    on(kAnyStep, Began, &G::touchRoller),
    on(kAnyStep, Began, &G::touchSowing),
    on(kAnyStep, Began, &G::touchPlanting),
    on(kAnyStep, Moved, &G::moveGarbage),
    on(kAnyStep, Moved, &G::moveStones),
    on(kAnyStep, Moved, &G::moveRoller),
    on(kAnyStep, Moved, &G::moveSowing),
    on(kAnyStep, Moved, &G::movePlanting),
    on(kAnyStep, Ended, &G::releaseGarbage),
    on(kAnyStep, Ended, &G::releaseStones),
    on(kAnyStep, Ended, &G::releaseRoller),
    on(kAnyStep, Ended, &G::releaseSowing),
    on(kAnyStep, Ended, &G::releasePlanting),
};

engine::Scene* garden_view::createScene() { return common::makeActivityScene<garden_view>(); }

bool garden_view::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::tollivanAt(kHome, kMore, nullptr, kIconAd);
  touchRows_ = kTouchRows;
  finishBurst_ = common::kTollivanFinishBurst;
  preloadWithPraise(kPreloads);
  beginActivity(kTag);
  stone_state = roller_state = seed_state = plant_state = kLocked;

  background = add("garden_bg.png", kCentre);
  buildFence();
  grass_strip = add("garden_grass.png", {577.80f, 459.6f});
  buildStones();
  fork_mark = add("Handpuppy.png", {93.75f, 275.4f}, 5, false);
  buildGarbage();
  tool_plate = add("thum_tool_plate.png", kPlateHighOut);
  buildTools();
  buildRollerAndFork();
  buildSowing();
  buildPlanting();
  hit_sprite = add("CloseNormal.png", {526.42f, 96.0f}, 50, false, 0.7f);
  buildFrame();
  listenToTouchesAndKeys();
  scheduleOnce(ENGINE_SEL(garden_view::table_object_scalling), 0.6f);
  return true;
}

// ---- building ----

Sprite* garden_view::add(const std::string& image, Vec2 at, int z, bool visible, float scale) {
  Sprite* sprite = common::addSprite(this, image, at, z, scale);
  if (sprite) sprite->setVisible(visible);
  return sprite;
}

void garden_view::buildFence() {
  fence_damaged = add("damage_fence.png", {512.901f, 490.8f});
  for (int n = 0; n < 2; ++n)
    fence_broken_parts[n] = add(numbered("broken_fence_%d.png", n + 1), kBrokenPartAt[n]);
  for (int n = 0; n < 2; ++n)
    fence_new_pieces[n] = add(numbered("add_fence_%d.png", n + 1), {1500.0f, 165.6f}, 5);
}

void garden_view::buildStones() {
  auto spinning = [this](Vec2 at, int z) {
    Sprite* ring = add("redRing.png", at, z, false);
    ring->runAction(repeatForever(rotateTo(2.0f, 720.0f)));
    return ring;
  };
  for (int k = 0; k < 5; ++k) pits[k] = add("garden_hole.png", kPitAt[k], 0, false);
  for (int k = 0; k < 5; ++k) pit_rings[k] = spinning(kPitAt[k], 0);
  for (int k = 0; k < 5; ++k) pit_clay[k] = add("garden_clay_in_pit.png", kPitAt[k], 0, false);
  for (int k = 0; k < 5; ++k) {
    pit_sparkles[k] = common::spawnParticle(this, "okicon.plist", kPitAt[k], 1.0f, 5);
    if (pit_sparkles[k]) pit_sparkles[k]->setVisible(false);
  }
  for (int k = 0; k < 5; ++k) stones[k] = add(numbered("stone_%d.png", k + 1), kStoneAt[k], 3);
  for (int k = 0; k < 5; ++k) stone_rings[k] = spinning(kStoneAt[k], 3);
}

void garden_view::buildGarbage() {
  bin_back = add("dustbin_1_back.png", kBinAt, 3);
  for (int k = 0; k < 14; ++k)
    garbage_pieces[k] = add(numbered("GV_garbage_%d.png", k + 1), kGarbageAt[k], 3);
  bin_front = add("dustbin_1_front.png", kBinAt, 5);
}

void garden_view::buildTools() {
  trowel_thumb = add("trowel_thum.png", {1500.0f, 235.2f});
  trowel = add("trowel_use.png", {1500.0f, 247.2f}, 0, false);
  trolley = add("trauly.png", {1500.0f, 274.8f});
  trolley_clay = add("trauly_clay_1.png", {1500.0f, 486.0f});
  shovel_thumb = add("showel_thum.png", {1500.0f, 216.0f});
  shovel = add("showel_use.png", {1500.0f, 246.0f}, 0, false);
  shovel_clay = common::addSprite(shovel, "showel_clay.png", {36.96f, 37.2f});
  shovel_clay->setVisible(false);
}

void garden_view::buildRollerAndFork() {
  stage_bar.build(this, common::tollivanBarPanel(418.8f));
  for (int k = 0; k < 5; ++k) {
    roller_clay[k] = add("after_roller_clay.png", kPitAt[k] + Vec2(50.0f, 0.0f));
    roller_clay[k]->setOpacity(0);
  }
  roller = add("roller_1.png", {1500.0f, 277.2f});
  common::addSprite(roller, "roller_shadow.png", {66.70f, -5.0f});
  roller_rolling = add("roller_1.png", {1500.0f, 277.2f}, 0, false);
  common::addSprite(roller_rolling, "roller_shadow.png", {66.70f, -5.0f});
  engine::Animation* rolling = engine::Animation::create();
  rolling->addSpriteFrameWithFile("roller_1.png");
  rolling->addSpriteFrameWithFile("roller_2.png");
  rolling->setDelayPerUnit(0.25f);
  roller_rolling->runAction(repeatForever(animate(rolling)));
  constexpr float kLineY[3] = {315.6f, 199.2f, 91.2f};
  constexpr float kBarY[3] = {396.8f, 291.2f, 186.8f};
  for (int j = 0; j < 3; ++j) furrow_lines[j] = add("line-indicaor.png", {512.0f, kLineY[j]}, 0, false);
  for (int j = 0; j < 3; ++j) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("plow_land.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setAnchorPoint({0.0f, 1.0f});
    bar->setMidpoint({0.0f, 1.0f});
    bar->setBarChangeRate({1.0f, 0.0f});
    bar->setPercentage(0.0f);
    bar->setPosition({-5.0f, kBarY[j]});
    addChild(bar, 0);
    furrow_bars[j] = bar;
  }
  fork_thumb = add("fork_2.png", {1500.0f, 303.6f});
  fork = add("fork.png", {1500.0f, 226.8f}, 0, false);
  fork_dust = common::spawnParticle(this, "brellan_dust_part.plist", kFarAway, 1.0f, 0);
  if (fork_dust) fork_dust->setVisible(false);
}

void garden_view::buildSowing() {
  seed_bag_thumb = add("seed_thum.png", {1500.0f, 122.4f}, 3);
  seed_bag = add("seed_animation_0.png", {1500.0f, 132.0f}, 3, false);
  seed_bag_pouring = add("seed_animation_1.png", {1500.0f, 132.0f}, 3, false);
  engine::Animation* pouring = engine::Animation::create();
  pouring->addSpriteFrameWithFile("seed_animation_1.png");
  pouring->addSpriteFrameWithFile("seed_animation_2.png");
  pouring->setDelayPerUnit(0.25f);
  seed_bag_pouring->runAction(repeatForever(animate(pouring)));
  for (int i = 0; i < 21; ++i) {
    seed_spots[i] = add("soil_seed.png", kSeedSpots[i]);
    seed_spots[i]->setOpacity(0);
  }
  for (int n = 0; n < 2; ++n) sprinkler_thumbs[n] = add("sprinkler_thum.png", {1500.0f, 85.2f}, 3);
  for (int n = 0; n < 2; ++n)
    sprinklers[n] = add(numbered("sprinkler_%d.png", n + 1), kSprinklerAt[n], 3, false);
  for (int n = 0; n < 2; ++n) sprinkler_handles[n] = add("handle.png", kHandleAt[n], 3, false);
  for (int k = 0; k < 12; ++k) {
    shower_particles[k] = common::spawnParticle(this, kWater[k].plist, kFarAway, 1.0f, 3);
    if (!shower_particles[k]) continue;
    shower_particles[k]->setDuration(-1.0f);
    shower_particles[k]->setPosition(kWater[k].at);
    shower_particles[k]->setVisible(false);
  }
  time_lapse_shade = add("black_bg.png", kCentre, 4, false);
  clock_layer = engine::Layer::create();
  clock_layer->setPosition({-1000.0f, 0.0f});
  addChild(clock_layer, 0);
  clock_face = common::addSprite(clock_layer, "clock.png", {512.0f, 561.6f}, 4);
  clock_hour_hand = common::addSprite(clock_layer, "clock_small_kato.png", {508.394f, 571.2f}, 4);
  clock_hour_hand->setAnchorPoint({0.5f, 0.0f});
  clock_minute_hand = common::addSprite(clock_layer, "clock_big_kato.png", {521.014f, 566.4f}, 4);
  clock_minute_hand->setAnchorPoint({0.1f, 0.5f});
  clock_cap = common::addSprite(clock_layer, "clock_round.png", {517.408f, 564.0f}, 4);
  clock_cap->setAnchorPoint({0.5f, 0.1f});
}

void garden_view::buildPlanting() {
  for (int k = 0; k < 4; ++k) plant_holes[k] = add("soil_hole.png", kPlantHoleAt[k], 0, false);
  for (int k = 0; k < 4; ++k) plant_hole_rings[k] = add("white_ring.png", kPlantHoleAt[k], 0, false);
  for (int k = 0; k < 4; ++k) plants[k] = add(numbered("plant_%d_use.png", k + 1), {1500.0f, 148.8f}, 5);
}

void garden_view::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png", .at = {118.08f, 331.2f}, .z = 50});
  hintFrom_ = kGarbageHintFrom;
  hintTo_ = kGarbageHintTo;
  handPointerAfter(0.5f);
}

// ---- shared pieces ----

// A release's hint: the points stored always, the path hint re-armed only when `run`.
void garden_view::returnHint(Vec2 from, Vec2 to, bool run) {
  hideHint();
  hintFrom_ = from;
  hintTo_ = to;
  if (run) handPointerAfter(0.5f);
}

void garden_view::plateTo(Vec2 to, float wait, float seconds, const char* file) {
  tool_plate->runAction(delayed(wait, spawn(eased(seconds, to), sound(file))));
}

void garden_view::easeTo(Node* node, Vec2 to, float wait, float seconds) {
  node->runAction(delayed(wait, eased(seconds, to)));
}

void garden_view::flashSparkle(Node* sparkle, float wait, float shown) {
  if (sparkle) sparkle->runAction(delayed(wait, show(), delay(shown), hide()));
}

// The trowel's dig: the swing at the working point, back home and hidden.
void garden_view::trowelSwing(Vec2 at) {
  trowel->setPosition(at);
  playLater("hitting_mud1.mp3", 0.2f);
  trowel->runAction(sequence(delay(0.2f), rotateTo(0.5f, 50.0f), delay(0.2f),
                             spawn(rotateTo(0.5f, 0.0f), moveTo(0.5f, kTrowelAt)), hide()));
}

void garden_view::dustAt(Vec2 at) {
  trowel_dust = common::spawnParticle(this, "trowel.plist", at, 1.0f, 50);
  if (trowel_dust) trowel_dust->setDuration(0.3f);
}

void garden_view::stopPulses() {
  unschedule(ENGINE_SEL(garden_view::table_object_scalling));
  for (Sprite* piece : garbage_pieces) {
    piece->stopAllActions();
    piece->setScale(1.0f);
  }
}

// ================================ garbage ================================

void garden_view::table_object_scalling(float) {
  for (Sprite* piece : garbage_pieces) piece->runAction(common::pulse(0.9f, 1.0f));
}

void garden_view::wobbleBin() {
  for (Sprite* half : {bin_front, bin_back})
    half->runAction(sequence(spawn(scaleTo(0.2f, 1.0f, 1.1f), rotateTo(0.2f, -2.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.2f), rotateTo(0.2f, 0.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.1f), rotateTo(0.2f, 2.0f)),
                             spawn(scaleTo(0.2f, 1.0f, 1.0f), rotateTo(0.2f, 0.0f))));
}

void garden_view::touchGarbage(Vec2 p) {
  if (garbage_state != GarbageWaits) return;
  for (int k = 0; k < 14; ++k) {
    Sprite* piece = garbage_pieces[k];
    if (!hits(piece, p) || piece->getOpacity() != 255) continue;
    hideHint();
    stopPulses();
    playOnce("button_touch.mp3");
    held_garbage = k + 1;
    held_garbage_home = piece->getPosition();
    piece->setOpacity(254);
    wobbleBin();
    lockTouches();
    garbage_state = GarbageHeld;
    return;
  }
}

void garden_view::moveGarbage(Vec2 p) {
  if (garbage_state != GarbageHeld) return;
  Sprite* piece = garbage_pieces[held_garbage - 1];
  piece->setPosition(p);
  piece->setLocalZOrder(bin_front->getLocalZOrder() + 1);
  if (meets(piece, bin_front)) binGarbage(piece);
}

void garden_view::binGarbage(Sprite* piece) {
  hideHint();
  if (++garbage_placed != 14) scheduleOnce(ENGINE_SEL(garden_view::table_object_scalling), 3.0f);
  playOnce("item_dust.mp3");
  piece->setLocalZOrder(bin_front->getLocalZOrder() - 1);
  piece->setPosition(kBinDrop);
  piece->runAction(sequence(spawn(jumpTo(0.6f, kBinDrop, 100.0f, 1), rotateBy(0.6f, 360.0f),
                                  moveTo(0.6f, {892.39f, 171.6f}), scaleTo(0.6f, 0.0f)),
                            hide()));
  wobbleBin();
  piece->setOpacity(253);
  touchManageAfter(1.0f);
  appreciateAfter(0.8f);
  writeLater(&garbage_state, GarbageWaits, 0.8f);
  scheduleOnce(ENGINE_SEL(garden_view::dustbin_go), 1.5f);
  garbage_state = GarbageBinned;
}

void garden_view::releaseGarbage(Vec2) {
  if (garbage_state != GarbageHeld) return;
  playOnce("return_tool.mp3");
  returnHint(kGarbageHintFrom, kGarbageHintTo, garbage_placed == 0);
  Sprite* piece = garbage_pieces[held_garbage - 1];
  if (piece->getOpacity() == 254 && held_garbage != 0)
    piece->runAction(eased(0.5f, held_garbage_home));
  bin_front->setScale(1.0f);
  bin_back->setScale(1.0f);
  piece->setOpacity(255);
  touchManageAfter(0.6f);
  scheduleOnce(ENGINE_SEL(garden_view::table_object_scalling), 3.0f);
  garbage_state = GarbageWaits;
}

void garden_view::dustbin_go(float) {
  if (garbage_placed != 14) return;
  pathHintAfter({826.59f, 206.4f}, {137.01f, 364.8f}, 2.5f);
  garbage_placed = 15;
  bin_back->runAction(delayed(0.5f, spawn(eased(0.5f, {1500.0f, 198.0f}), sound("tool_fly_back.mp3"))));
  easeTo(bin_front, {1500.0f, 198.0f}, 0.5f, 0.5f);
  plateTo(kPlateHigh, 1.5f, 1.0f, "panel_come.mp3");
  easeTo(trowel_thumb, kTrowelThumbAt, 1.5f);
  easeTo(trowel, kTrowelAt, 1.5f);
  stone_state = TrowelWaits;
  touchManageAfter(2.6f);
}

// ================================ stones and pits ================================

void garden_view::touchStones(Vec2 p) {
  switch (stone_state) {
    case TrowelWaits:
      if (!hits(trowel_thumb, p)) return;
      trowel_thumb->setVisible(false);
      trowel->setVisible(true);
      tool_plate->setVisible(false);
      for (int k = 0; k < 5; ++k)
        if (stones[k]->getOpacity() == 255) stone_rings[k]->setVisible(true);
      break;
    case StoneWaits: {
      int k = 0;
      while (k < 5 && !(hits(stones[k], p) && stones[k]->getOpacity() == 254)) ++k;
      if (k == 5) return;
      held_stone_home = stones[k]->getPosition();
      held_stone = k + 1;
      stones[k]->setOpacity(253);
      break;
    }
    case ShovelWaits:
      if (!hits(shovel_thumb, p)) return;
      shovel_thumb->setVisible(false);
      shovel->setVisible(true);
      tool_plate->setVisible(false);
      break;
    case LoadedShovelWaits:
      if (!hits(shovel, p)) return;
      for (int k = 0; k < 5; ++k)
        if (pits[k]->getOpacity() == 255) pit_rings[k]->setVisible(true);
      break;
    default:
      return;
  }
  hideHint();
  playOnce("button_touch.mp3");
  lockTouches();
  ++stone_state;
}

void garden_view::moveStones(Vec2 p) {
  switch (stone_state) {
    case TrowelHeld:
      trowel->setPosition(p);
      trowel->setLocalZOrder(5);
      hit_sprite->setScale(0.6f);
      hit_sprite->setPosition(p + Vec2(-80.0f, -50.0f));
      for (int k = 0; k < 5; ++k)
        if (meets(trowel, stones[k]) && stones[k]->getOpacity() == 255) loosenStone(k);
      if (stones_loosened == 5) {
        stones_loosened = 6;
        pathHintAfter({62.20f, 363.6f}, {705.80f, 290.4f}, 4.5f);
        writeLater(&stone_state, StoneWaits, 1.5f);
        plateTo(kPlateHighOut, 2.5f, 0.5f, "tool_fly_back.mp3");
        trowel->runAction(delayed(2.5f, eased(0.5f, {1500.0f, 247.2f}), hide()));
        easeTo(trowel_thumb, {1500.0f, 235.2f}, 2.5f, 0.5f);
        trolley->runAction(delayed(3.5f, spawn(moveTo(1.0f, kTrolleyAt), sound("panel_come.mp3"))));
        touchManageAfter(4.6f);
      }
      return;
    case StoneHeld: {
      const int k = held_stone - 1;
      stones[k]->setPosition(p);
      if (meets(stones[k], trolley)) loadStone(stones[k], k);
      if (stones_loaded == 5) {
        stones_loaded = 6;
        pathHintAfter({824.79f, 195.6f}, {489.46f, 482.4f}, 4.5f);
        writeLater(&stone_state, ShovelWaits, 0.7f);
        for (Sprite* stone : stones)
          stone->runAction(delayed(1.5f, moveTo(0.5f, stone->getPosition() + Vec2(1000.0f, 0.0f))));
        trolley->runAction(delayed(1.5f, spawn(moveTo(0.5f, {1500.0f, 274.8f}), sound("tool_fly_back.mp3")),
                                   place({1500.0f, 450.0f})));
        trolley->runAction(delayed(2.5f, spawn(moveTo(1.0f, {608.45f, 450.0f}), sound("panel_come.mp3"))));
        trolley_clay->runAction(delayed(2.5f, moveTo(1.0f, {534.54f, 486.0f})));
        plateTo(kPlateHigh, 3.5f, 1.0f, "panel_come.mp3");
        easeTo(shovel_thumb, kShovelThumbAt, 3.5f);
        easeTo(shovel, kShovelAt, 3.5f);
        touchManageAfter(4.6f);
      }
      return;
    }
    case EmptyShovelHeld:
      shovel->setPosition(p);
      if (hits(shovel, kScoopPoint) || hits(shovel, {560.68f, 512.4f})) scoopClay();
      return;
    case LoadedShovelHeld:
      shovel->setPosition(p);
      for (int k = 0; k < 5; ++k)
        if (meets(pits[k], shovel) && pits[k]->getOpacity() == 255) fillPit(k);
      if (pits_filled == 5) {
        pathHintAfter({760.79f, 205.2f}, {117.18f, 349.2f}, 4.0f);
        pits_filled = 6;
        stage_bar.slideIn(3.5f);
        writeLater(&stone_state, PitsDone, 0.7f);
        shovel->runAction(delayed(2.0f, moveTo(0.5f, {1500.0f, 246.0f})));
        shovel_thumb->runAction(delayed(2.0f, moveTo(0.5f, {1500.0f, 216.0f})));
        trolley->runAction(delayed(2.0f, moveTo(0.5f, {1500.0f, 450.0f})));
        trolley_clay->runAction(delayed(2.0f, moveTo(0.5f, {1500.0f, 486.0f})));
        plateTo(kPlateHighOut, 2.0f, 0.5f, "tool_fly_back.mp3");
        roller_state = RollerWaits;
        roller->runAction(delayed(3.5f, spawn(moveTo(1.0f, kRollerAt), sound("panel_come.mp3"))));
        roller_rolling->runAction(delayed(3.5f, moveTo(1.0f, kRollerAt)));
        handPointerAfter(4.1f);
      }
      return;
    default:
      return;
  }
}

void garden_view::loosenStone(int k) {
  hideHint();
  ++stones_loosened;
  trowel->setLocalZOrder(stones[k]->getLocalZOrder() - 1);
  for (Sprite* ring : stone_rings) ring->setVisible(false);
  stone_rings[k]->setPosition({2000.0f, 20000.0f});
  trowelSwing(kTrowelWork[k]);
  stones[k]->runAction(delayed(0.2f, jumpTo(0.5f, stones[k]->getPosition() - Vec2(80.0f, 0.0f), 50.0f, 1)));
  pits[k]->runAction(delayed(0.7f, show()));
  dustAt(pits[k]->getPosition());
  if (trowel_dust) trowel_dust->setLocalZOrder(pits[k]->getLocalZOrder() + 50);
  flashSparkle(pit_sparkles[k], 0.7f, 0.3f);
  playLater("Change_Sound.mp3", 0.7f);
  tool_plate->runAction(delayed(0.9f, show()));
  trowel_thumb->runAction(delayed(1.4f, show()));
  stones[k]->setOpacity(254);
  touchManageAfter(2.0f);
  appreciateAfter(1.0f);
  writeLater(&stone_state, TrowelWaits, 1.5f);
  stone_state = Loosening;
}

void garden_view::loadStone(Sprite* stone, int k) {
  ++stones_loaded;
  playOnce("stone.mp3");
  stone->runAction(jumpTo(0.5f, kTrolleyDrop[k], 100.0f, 1));
  appreciateAfter(0.7f);
  writeLater(&stone_state, StoneWaits, 0.7f);
  stone->setOpacity(252);
  stone_state = Loading;
  touchManageAfter(1.0f);
}

void garden_view::scoopClay() {
  shovel_loaded = 2;
  returnHint({504.79f, 518.4f}, {125.30f, 345.6f}, false);
  if (pits_filled == 0) handPointerAfter(1.2f);
  shovel->setPosition(kLoadedShovelAt);
  shovel->runAction(sequence(delay(0.2f), rotateTo(0.5f, -40.0f), rotateTo(0.5f, 0.0f)));
  shovel_clay->runAction(delayed(0.9f, show()));
  Sprite* clay = trolley_clay;
  runAction(delayed(0.9f, call([clay] { clay->setTexture("trauly_clay_2.png"); })));
  playLater("garden_shovel_hit_after_covering_sand.mp3", 0.9f);
  touchManageAfter(1.3f);
  stone_state = LoadedShovelWaits;
}

void garden_view::fillPit(int k) {
  ++pits_filled;
  playOnce("hitting_mud1.mp3");
  for (Sprite* ring : pit_rings) ring->setVisible(false);
  shovel->setPosition(kShovelWork[k]);
  pit_rings[k]->setPosition(kFarAway);
  pits[k]->setOpacity(254);
  shovel_clay->setVisible(false);
  pit_clay[k]->setVisible(true);
  tool_plate->runAction(delayed(0.2f, show()));
  shovel->runAction(delayed(0.2f, moveTo(0.5f, kShovelAt), hide()));
  shovel_thumb->runAction(delayed(0.7f, show()));
  writeLater(&stone_state, ShovelWaits, 0.7f);
  flashSparkle(pit_sparkles[k], 0.7f, 0.3f);
  playLater("Change_Sound.mp3", 0.7f);
  appreciateAfter(0.7f);
  touchManageAfter(1.0f);
  stone_state = Filling;
}

void garden_view::releaseStones(Vec2) {
  switch (stone_state) {
    case TrowelHeld:
      returnHint({826.59f, 206.4f}, {137.01f, 364.8f}, stones_loosened == 0);
      for (Sprite* ring : stone_rings) ring->setVisible(false);
      tool_plate->setVisible(true);
      trowel->runAction(sequence(eased(0.5f, kTrowelAt), hide()));
      trowel_thumb->runAction(delayed(0.5f, show()));
      break;
    case StoneHeld:
      returnHint({62.20f, 363.6f}, {705.80f, 290.4f}, stones_loaded == 0);
      stones[held_stone - 1]->runAction(eased(0.5f, held_stone_home));
      stones[held_stone - 1]->setOpacity(254);
      break;
    case EmptyShovelHeld:
      returnHint({824.79f, 195.6f}, {489.46f, 482.4f}, shovel_loaded == 0);
      tool_plate->setVisible(true);
      shovel->runAction(sequence(eased(0.5f, kShovelAt), hide()));
      shovel_thumb->runAction(delayed(0.5f, show()));
      break;
    case LoadedShovelHeld:
      returnHint({504.79f, 518.4f}, {125.30f, 345.6f}, pits_filled == 0);
      for (Sprite* ring : pit_rings) ring->setVisible(false);
      shovel->runAction(eased(0.5f, kLoadedShovelAt));
      break;
    default:
      return;
  }
  toolReturned(&stone_state, stone_state - 1);
}

// ================================ roller and furrows ================================

void garden_view::touchRoller(Vec2 p) {
  if (roller_state == RollerWaits) {
    if (!hits(roller, p)) return;
    roller_sound.start("cotton.mp3", true);
    hideHint();
    playOnce("button_touch.mp3");
    roller->setVisible(false);
    roller_rolling->setVisible(true);
    lockTouches();
    roller_state = RollerHeld;
    return;
  }
  for (const Furrow& furrow : kFurrows) {
    if (roller_state != furrow.waits || !hits(fork_thumb, p)) continue;
    hideHint();
    playOnce("button_touch.mp3");
    if (furrow.waits == ForkWaits3) fork_mark->setPosition({93.75f, 275.4f});
    fork_thumb->setVisible(false);
    fork->setVisible(true);
    furrow_lines[(furrow.waits - ForkWaits1) / 3]->setVisible(true);
    fork_sound.start("brellan_farming.mp3", true);
    lockTouches();
    roller_state = furrow.waits + 1;
    return;
  }
}

void garden_view::moveRoller(Vec2 p) {
  if (roller_state == RollerHeld) {
    roller_rolling->setPosition(p);
    roller->setPosition(p);
    hit_sprite->setPosition(p + kRollerTip);
    rollPits();
    return;
  }
  for (int j = 0; j < 3; ++j) {
    const Furrow& furrow = kFurrows[j];
    if (roller_state == furrow.waits + 1) {
      fork->setPosition(p);
      hit_sprite->setPosition(p + kForkTip);
      if (!hits(hit_sprite, furrow.entry[0]) && !hits(hit_sprite, furrow.entry[1])) return;
      furrow_lines[j]->setVisible(false);
      fork->setPosition(furrow.railStart);
      roller_state = furrow.waits + 2;
    }
    if (roller_state == furrow.waits + 2) {
      drawFurrow(j, p);
      return;
    }
  }
}

void garden_view::rollPits() {
  for (int k = 0; k < 5; ++k) {
    Sprite* pit = pits[k];
    if (!meets(pit, hit_sprite) || pit->getOpacity() < 11) continue;
    pit->setOpacity(uint8_t(pit->getOpacity() - 1));
    pit_clay[k]->setOpacity(uint8_t(pit_clay[k]->getOpacity() - 1));
    roller_clay[k]->setOpacity(uint8_t(roller_clay[k]->getOpacity() + 1));
    common::StageBars::add(stage_bar.bar(), 0.075);
    roller_sound.resume();
    if (pit->getOpacity() > 10) continue;
    roller_sound.pause();
    ++rolled_pits;
    if (auto* sparkle = common::spawnParticle(this, "Back_Level_Button.plist", pit->getPosition(), 0.5f, 10))
      sparkle->setDuration(0.5f);
    playOnce("coloring_selected.mp3");
    appreciateAfter(0.1f);
    pit->setOpacity(0);
  }
  if (rolled_pits != 5) return;
  roller_sound.stop();
  pathHintAfter({866.25f, 260.4f}, {14.42f, 354.0f}, 3.5f);
  rolled_pits = 6;
  roller_rolling->setVisible(false);
  roller->setVisible(true);
  stage_bar.bar()->setPercentage(100.0f);
  barDownAndEmpty();
  roller->runAction(delayed(0.5f, eased(0.5f, kRollerBack), delay(0.5f),
                            spawn(eased(0.5f, {1500.0f, 277.2f}), sound("tool_fly_back.mp3"))));
  roller_rolling->runAction(delayed(0.5f, eased(0.5f, kRollerBack), delay(0.5f),
                                    eased(0.5f, {1500.0f, 277.2f})));
  fork_thumb->runAction(delayed(2.5f, spawn(moveTo(1.0f, kForkThumbAt), sound("panel_come.mp3"))));
  fork->runAction(delayed(2.5f, moveTo(1.0f, kForkAt)));
  touchManageAfter(3.6f);
  roller_state = ForkWaits1;
}

// The fork on its rail: x held in [56, 1006], y between the rail's two values; one mark step a move.
void garden_view::drawFurrow(int j, Vec2 p) {
  const Furrow& furrow = kFurrows[j];
  Vec2 at = p;
  if (at.x < 57.0f) at.x = 56.0f;
  if (at.x > 1006.0f) at.x = 1005.0f;
  if (at.y < furrow.railLow) at.y = furrow.railHigh;
  if (at.y > furrow.railHigh) at.y = furrow.railLow;
  fork->setPosition(at);
  if (fork_dust) {
    fork_dust->setPosition(p + Vec2(-140.0f, -80.0f));
    fork_dust->setVisible(true);
  }
  if (p.x >= fork_mark_x) {
    fork_mark_x += 20.0f;
    fork_mark_y = furrow.markY;
    fork_mark->setPosition({fork_mark_x, fork_mark_y});
    furrow_bars[j]->setPercentage(furrow_bars[j]->getPercentage() + (fork_mark_x >= 900.0f ? 7.0f : 2.0f));
    fork_sound.resume();
  }
  if (furrow_bars[j]->getPercentage() >= furrow.doneAt) endFurrow(j);
}

void garden_view::endFurrow(int j) {
  const Furrow& furrow = kFurrows[j];
  pathHintAfter(furrow.hintFrom, furrow.hintTo, furrow.hintAfter);
  if (j < 2) {
    fork_mark_x = 93.75f;
    fork_mark_y = 275.4f;
    fork_mark->setPosition({fork_mark_x, fork_mark_y});
  }
  if (fork_dust) fork_dust->setVisible(false);
  fork_sound.stop();
  furrow_bars[j]->setPercentage(100.0f);
  if (auto* burst = common::spawnParticle(this, "brellan_Dressup_Back_5.plist", furrow.endParticleAt, 1.0f, 10))
    burst->setDuration(0.5f);
  playOnce("brellan_particle.mp3");
  appreciateAfter(0.1f);
  if (j < 2) {
    fork->runAction(delayed(0.5f, eased(0.5f, kForkAt), hide()));
    fork_thumb->runAction(delayed(1.0f, show()));
    touchManageAfter(1.1f);
    roller_state = kFurrows[j + 1].waits;
    return;
  }
  fork->runAction(delayed(0.5f, eased(0.5f, kForkAt), hide(), moveTo(0.5f, {1500.0f, 226.8f})));
  fork_thumb->runAction(delayed(1.0f, show(), delay(0.5f),
                                spawn(eased(0.5f, {1500.0f, 303.6f}), sound("tool_fly_back.mp3"))));
  touchManageAfter(3.1f);
  roller_state = FurrowsDone;
  tool_plate->setLocalZOrder(2);
  plateTo(kPlateLow, 2.0f, 1.0f, "panel_come.mp3");
  easeTo(seed_bag_thumb, kSeedBagThumbAt, 2.0f);
  easeTo(seed_bag, kSeedBagAt, 2.0f);
  easeTo(seed_bag_pouring, kSeedBagAt, 2.0f);
  stage_bar.slideIn(2.0f);
  seed_state = SeedBagWaits;
}

// A fork let go before its furrow's start also ends its paused loop: the next pick starts another,
// and the go-home pop-up's resume-all would otherwise make the old one play for good.
void garden_view::releaseRoller(Vec2) {
  if (roller_state == RollerHeld) {
    returnHint({760.79f, 205.2f}, {117.18f, 349.2f}, barPercent() == 0.0f);
    roller_sound.stop();
    roller->setVisible(true);
    roller_rolling->setVisible(false);
    roller->runAction(eased(0.5f, kRollerBack));
    roller_rolling->runAction(eased(0.5f, kRollerBack));
    toolReturned(&roller_state, RollerWaits);
    return;
  }
  static constexpr Vec2 kReturnTo[3] = {{14.42f, 354.0f}, {9.92f, 186.0f}, {5.41f, 66.0f}};
  for (int j = 0; j < 3; ++j) {
    if (roller_state != kFurrows[j].waits + 1) continue;
    returnHint({866.25f, 260.4f}, kReturnTo[j], true);
    fork_sound.stop();
    fork->runAction(sequence(eased(0.5f, kForkAt), hide()));
    fork_thumb->runAction(delayed(0.5f, show()));
    toolReturned(&roller_state, kFurrows[j].waits);
    return;
  }
}

// ================================ sowing, watering, time-lapse ================================

void garden_view::touchSowing(Vec2 p) {
  switch (seed_state) {
    case SeedBagWaits:
      if (!hits(seed_bag_thumb, p)) return;
      hideHint();
      hit_sprite->setScale(1.0f);
      tool_plate->setVisible(false);
      seed_pour_sound.start("brellan_pour_seeds.mp3", true);
      playOnce("button_touch.mp3");
      seed_bag_thumb->setVisible(false);
      seed_bag->setVisible(true);
      break;
    case Sprinkler1Waits:
    case Sprinkler2Waits:
      if (!hits(sprinkler_thumbs[(seed_state - Sprinkler1Waits) / 2], p)) return;
      hideHint();
      playOnce("button_touch.mp3");
      tool_plate->setVisible(false);
      break;
    case Handle1Waits:
      if (hits(sprinkler_handles[0], p)) openHandle(0);
      return;
    case Handle2Waits:
      if (hits(sprinkler_handles[1], p)) openHandle(1);
      return;
    default:
      return;
  }
  lockTouches();
  ++seed_state;
}

void garden_view::moveSowing(Vec2 p) {
  if (seed_state == Sowing) {
    seed_bag->setPosition(p);
    seed_bag_pouring->setPosition(p);
    hit_sprite->setPosition(p + kSeedTip);
    sow();
    return;
  }
  if (seed_state != Sprinkler1Held && seed_state != Sprinkler2Held) return;
  const int n = (seed_state - Sprinkler1Held) / 2;
  sprinkler_thumbs[n]->setPosition(p);
  if (meets(sprinkler_thumbs[n], sprinklers[n])) placeSprinkler(n);
}

void garden_view::sow() {
  if (!seed_pour_playing) {
    seed_pour_sound.resume();
    seed_pour_playing = true;
  }
  for (int i = 0; i < 21; ++i) {
    if (!meets(hit_sprite, seed_spots[i]) || seed_spot_filled[i] != 0 || barPercent() > 99.0f)
      continue;
    seed_bag_pouring->setVisible(true);
    seed_bag->setVisible(false);
    fork_mark->stopAllActions();
    fork_mark->setVisible(false);
    seed_spot_filled[i] = 1;
    seed_spots[i]->runAction(fadeIn(0.5f));
    common::StageBars::add(stage_bar.bar(), 4.7619);
  }
  if (barPercent() >= 99.0f) endSowing();
}

// The bar's way out at the roller's and the sowing's ends: below where it waited, with the sound
// (if any) as it starts, emptied once out.
void garden_view::barDownAndEmpty(const char* file) {
  engine::ActionPtr out = eased(0.5f, {-100.0f, 451.2f});
  if (file) out = spawn(std::move(out), sound(file));
  stage_bar.panel()->runAction(delayed(1.0f, std::move(out), call([this] { stage_bar.empty(); })));
}

void garden_view::endSowing() {
  pathHintAfter({827.493f, 57.6f}, {429.07f, 274.8f}, 3.5f);
  appreciateAfter(0.1f);
  seed_state = Sprinkler1Waits;
  engine::AudioEngine::stopAll();
  seed_pour_sound.stop();
  seed_pour_playing = false;
  seed_bag_pouring->setVisible(false);
  seed_bag->setVisible(true);
  tool_plate->setVisible(true);
  plateTo(kPlateLowOut, 1.5f, 0.5f, "tool_fly_back.mp3");
  for (Sprite* bag : {seed_bag, seed_bag_pouring})
    bag->runAction(delayed(0.5f, moveTo(0.5f, kSeedBagAt), hide(), delay(0.5f),
                           eased(0.5f, {1500.0f, 132.0f})));
  seed_bag_thumb->runAction(delayed(1.0f, show(), delay(0.5f), eased(0.5f, kPlateLowOut)));
  barDownAndEmpty("tool_fly_back.mp3");
  plateTo(kPlateLow, 2.5f, 1.0f, "panel_come.mp3");
  easeTo(sprinkler_thumbs[0], kSprinklerThumbAt, 2.5f);
  touchManageAfter(3.6f);
}

void garden_view::placeSprinkler(int n) {
  const float jump = n == 0 ? 100.0f : 50.0f;
  if (n == 0)
    pathHintAfter({827.493f, 57.6f}, {407.437f, 134.4f}, 3.0f);
  else
    swayHint({102.76f, 332.4f}, {88.338f, 331.2f}, 1.5f);
  playOnce("panel_come.mp3");
  sprinklers[n]->runAction(delayed(0.5f, show()));
  sprinkler_handles[n]->runAction(delayed(0.5f, show()));
  appreciateAfter(0.5f);
  sprinkler_thumbs[n]->runAction(
      spawn(jumpTo(0.5f, sprinklers[n]->getPosition(), jump, 1), scaleTo(0.5f, 0.0f)));
  plateTo(kPlateLowOut, 1.0f, 0.5f, "tool_fly_back.mp3");
  tool_plate->setVisible(true);
  if (n == 0) {
    plateTo(kPlateLow, 2.0f, 1.0f, "panel_come.mp3");
    easeTo(sprinkler_thumbs[1], kSprinklerThumbAt, 2.0f);
    touchManageAfter(3.1f);
    seed_state = Sprinkler2Waits;
  } else {
    touchManageAfter(1.6f);
    seed_state = Handle1Waits;
  }
}

void garden_view::openHandle(int handle) {
  if (handle == 0)
    swayHint({735.549f, 160.8f}, {721.127f, 159.6f}, 1.0f);
  else
    hideHint();
  playOnce("button_touch.mp3");
  const int first = handle == 0 ? 0 : 11;
  const int last = handle == 0 ? 11 : 20;
  for (int i = first; i <= last; ++i) seed_spots[i]->runAction(fadeOut(1.0f));
  for (int k : kHandleWater[handle])
    if (shower_particles[k]) shower_particles[k]->setVisible(true);
  lockTouches();
  if (handle == 0) {
    engine::AudioEngine::play2d("brellan_shower_farming.mp3", true, 1.0f);
    seed_state = Handle2Waits;
    touchManageAfter(1.1f);
  } else {
    seed_state = TimeLapse;
    scheduleOnce(ENGINE_SEL(garden_view::watch_come), 0.6f);
  }
}

void garden_view::watch_come(float) {
  swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 11.0f);
  time_lapse_shade->setVisible(true);
  trowel_thumb->setLocalZOrder(3);
  trowel->setLocalZOrder(3);
  touchManageAfter(11.1f);
  plant_state = PlantTrowelWaits;

  engine::Layer* clock = clock_layer;
  const Vec2 clockIn = clock->getPosition() + Vec2(1000.0f, 0.0f);
  runAction(delayed(1.0f, sound("whoosh.mp3")));
  clock->runAction(delayed(1.0f, spawn(easeBackOut(moveTo(0.7f, clockIn)), scaleTo(0.3f, 1.0f))));
  for (Node* faded : {static_cast<Node*>(furrow_bars[0]), static_cast<Node*>(furrow_bars[1]),
                      static_cast<Node*>(furrow_bars[2])})
    faded->runAction(delayed(1.0f, fadeOut(6.0f)));
  for (Sprite* patch : roller_clay) patch->runAction(delayed(1.0f, fadeOut(6.0f)));
  common::LoopSound* tick = &clock_tick_sound;
  runAction(delayed(1.2f, call([tick] { tick->start("NFF-clock-tick.mp3", false); })));
  clock_hour_hand->runAction(delayed(1.2f, repeat(rotateBy(3.0f, 35.0f), 2)));
  clock_minute_hand->runAction(delayed(1.2f, repeat(rotateBy(3.0f, 360.0f), 2)));
  clock->runAction(delayed(1.5f, repeatForever(jumpTo(0.3f, {0.0f, 50.0f}, 30.0f, 1))));
  std::array<engine::ParticleSystem*, 12> water = shower_particles;
  runAction(delayed(7.0f, call([water] {
                      for (engine::ParticleSystem* p : water)
                        if (p) p->setVisible(false);
                    })));
  runAction(delayed(7.1f, call([clock, tick] {
                      engine::AudioEngine::stopAll();
                      clock->stopAllActions();
                      tick->stop();
                      clock->runAction(delayed(0.3f, moveTo(0.8f, {-1000.0f, clock->getPositionY()})));
                    })));
  std::vector<Node*> gone{time_lapse_shade, sprinklers[0], sprinklers[1], sprinkler_handles[0],
                          sprinkler_handles[1]};
  runAction(delayed(9.0f, call([gone] {
                      for (Node* n : gone) n->setVisible(false);
                      playOnce("coloring_selected.mp3");
                    })));
  plateTo(kPlateHigh, 10.0f, 1.0f, "panel_come.mp3");
  easeTo(trowel_thumb, {911.324f, 235.2f}, 10.0f);
  easeTo(trowel, {901.409f, 247.2f}, 10.0f);
}

void garden_view::releaseSowing(Vec2) {
  switch (seed_state) {
    case Sowing:
      returnHint({849.127f, 105.6f}, {377.69f, 196.8f}, barPercent() == 0.0f);
      tool_plate->setVisible(true);
      engine::AudioEngine::stopAll();
      seed_pour_sound.stop();
      seed_bag->setVisible(true);
      seed_bag_pouring->setVisible(false);
      seed_bag_pouring->runAction(eased(0.5f, {890.592f, 132.0f}));
      seed_bag->runAction(sequence(eased(0.5f, {890.592f, 132.0f}), hide()));
      seed_bag_thumb->runAction(delayed(0.5f, show()));
      seed_pour_playing = false;
      break;
    case Sprinkler1Held:
    case Sprinkler2Held: {
      const int n = (seed_state - Sprinkler1Held) / 2;
      returnHint({827.493f, 57.6f}, n == 0 ? Vec2{429.07f, 274.8f} : Vec2{407.437f, 134.4f}, true);
      tool_plate->setVisible(true);
      sprinkler_thumbs[n]->runAction(eased(0.5f, kSprinklerThumbAt));
      break;
    }
    default:
      return;
  }
  toolReturned(&seed_state, seed_state - 1);
}

// ================================ planting and fence ================================

void garden_view::touchPlanting(Vec2 p) {
  switch (plant_state) {
    case PlantTrowelWaits:
      if (!hits(trowel_thumb, p)) return;
      hideHint();
      playOnce("button_touch.mp3");
      trowel_thumb->setVisible(false);
      trowel->setVisible(true);
      tool_plate->setVisible(false);
      if (plant_holes_dug < 4) plant_hole_rings[plant_holes_dug]->setVisible(true);
      break;
    case PlantWaits: {
      int j = 0;
      while (j < 4 && !(hits(plants[j], p) && plants[j]->getOpacity() == 255)) ++j;
      if (j == 4) return;
      hideHint();
      playOnce("button_touch.mp3");
      plant_index = j + 1;
      plants[j]->setOpacity(254);
      break;
    }
    case BrokenPart1Waits:
      if (!hits(fence_broken_parts[0], p)) return;
      swayHint({484.056f, 470.4f}, {466.028f, 469.2f}, 0.5f);
      playOnce("button_touch.mp3");
      fence_broken_parts[0]->setVisible(false);
      touchManageAfter(0.4f);
      appreciateAfter(0.1f);
      break;
    case BrokenPart2Waits:
      if (!hits(fence_broken_parts[1], p)) return;
      pathHintAfter({803.155f, 141.6f}, {136.113f, 464.4f}, 1.5f);
      playOnce("button_touch.mp3");
      fence_broken_parts[1]->setVisible(false);
      fence_new_pieces[0]->runAction(delayed(0.5f, spawn(eased(1.0f, kNewPieceAt), sound("panel_come.mp3"))));
      touchManageAfter(1.6f);
      appreciateAfter(0.1f);
      break;
    case Piece1Waits:
    case Piece2Waits:
      if (!hits(fence_new_pieces[(plant_state - Piece1Waits) / 2], p)) return;
      hideHint();
      playOnce("button_touch.mp3");
      break;
    default:
      return;
  }
  lockTouches();
  ++plant_state;
}

void garden_view::movePlanting(Vec2 p) {
  switch (plant_state) {
    case Digging:
      trowel->setPosition(p);
      trowel->setLocalZOrder(5);
      for (int k = 0; k < 4; ++k)
        if (meets(trowel, plant_holes[k]) && !plant_holes[k]->isVisible() &&
            plant_hole_rings[k]->isVisible())
          dig(k);
      return;
    case PlantHeld: {
      const int k = plant_index - 1;
      plants[k]->setPosition(p);
      if (meets(plants[k], plant_holes[k]) && plants[k]->getOpacity() == 254) plant(k);
      return;
    }
    case Piece1Held:
    case Piece2Held: {
      const int n = (plant_state - Piece1Held) / 2;
      Sprite* piece = fence_new_pieces[n];
      piece->setPosition(p);
      piece->setLocalZOrder(6 + n);
      static constexpr Vec2 kOtherPoint[2] = {{231.662f, 511.2f}, {545.352f, 502.8f}};
      if (hits(piece, kPiecePoint[n]) || hits(piece, kOtherPoint[n])) placeFencePiece(n);
      return;
    }
    default:
      return;
  }
}

void garden_view::dig(int k) {
  ++plant_holes_dug;
  plant_holes[k]->setVisible(true);
  plant_hole_rings[k]->setVisible(false);
  const Vec2 hole = plant_holes[k]->getPosition();
  if (pit_sparkles[k]) pit_sparkles[k]->setPosition(hole);
  trowelSwing(kPlantRows[k].dig);
  dustAt(hole);
  flashSparkle(pit_sparkles[k], 0.7f, 0.3f);
  playLater("Change_Sound.mp3", 0.7f);
  tool_plate->runAction(delayed(0.9f, show()));
  trowel_thumb->runAction(delayed(1.4f, show()));
  touchManageAfter(4.6f);
  appreciateAfter(1.0f);
  plateTo(kPlateHighOut, 2.5f, 0.5f, "tool_fly_back.mp3");
  trowel->runAction(delayed(2.5f, eased(0.5f, {1500.0f, 247.2f}), hide()));
  easeTo(trowel_thumb, {1500.0f, 235.2f}, 2.5f, 0.5f);
  pathHintAfter(kPlantRows[k].hintFrom, kPlantRows[k].hintTo, 4.5f);
  plants[k]->runAction(delayed(3.5f, spawn(eased(1.0f, kPlantArrivesAt), sound("panel_come.mp3"))));
  plant_state = PlantWaits;
}

void garden_view::plant(int k) {
  ++plants_placed;
  plants[k]->setOpacity(253);
  plant_holes[k]->setVisible(false);
  plants[k]->setPosition(kPlantRows[k].planted);
  plants[k]->setTexture(kPlantRows[k].image);
  flashSparkle(pit_sparkles[k], 0.2f, 0.5f);
  playLater("Change_Sound.mp3", 0.2f);
  appreciateAfter(0.1f);
  if (plants_placed <= 3) {
    swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 2.0f);
    plateTo(kPlateHigh, 1.0f, 1.0f, "panel_come.mp3");
    easeTo(trowel_thumb, {911.324f, 235.2f}, 1.0f);
    easeTo(trowel, {901.409f, 247.2f}, 1.0f);
  }
  touchManageAfter(2.0f);
  writeLater(&plant_state, PlantTrowelWaits, 2.0f);
  plant_state = Planted;
  if (plants_placed != 4) return;
  // Queued after the write of 0: both fall due in one frame and the fence step stands.
  plants_placed = 5;
  swayHint({141.521f, 468.0f}, {123.493f, 466.8f}, 2.0f);
  writeLater(&plant_state, BrokenPart1Waits, 2.0f);
  touchManageAfter(2.0f);
}

void garden_view::placeFencePiece(int n) {
  Sprite* piece = fence_new_pieces[n];
  if (n == 0) pathHintAfter({813.972f, 142.8f}, {485.859f, 474.0f}, 1.5f);
  grass_strip->setLocalZOrder(5);
  for (Sprite* p : plants) p->setLocalZOrder(6);
  piece->setLocalZOrder(grass_strip->getLocalZOrder() - 1);
  piece->setPosition(n == 0 ? Vec2{213.634f, 490.8f} : Vec2{548.958f, 490.8f});
  if (auto* sparkle = common::spawnParticle(this, "Back_Level_Button.plist", piece->getPosition(), 1.0f, 10))
    sparkle->setDuration(0.5f);
  runAction(sound("Change_Sound.mp3"));
  appreciateAfter(0.1f);
  if (n == 0) {
    fence_new_pieces[1]->runAction(delayed(0.5f, spawn(eased(1.0f, kNewPieceAt), sound("panel_come.mp3"))));
    touchManageAfter(1.6f);
    plant_state = Piece2Waits;
    return;
  }
  endParticleAfter(0.5f);
  plant_state = FenceMended;
}

void garden_view::releasePlanting(Vec2) {
  switch (plant_state) {
    case Digging:
      playOnce("return_tool.mp3");
      swayHint(kTrowelTapHint[0], kTrowelTapHint[1], 0.5f);
      if (plant_holes_dug < 4) plant_hole_rings[plant_holes_dug]->setVisible(false);
      tool_plate->setVisible(true);
      trowel->runAction(sequence(eased(0.5f, {901.409f, 247.2f}), hide()));
      trowel_thumb->runAction(delayed(0.5f, show()));
      touchManageAfter(0.6f);
      plant_state = PlantTrowelWaits;
      return;
    case PlantHeld: {
      Sprite* carried = plants[plant_index - 1];
      carried->runAction(eased(0.5f, kPlantArrivesAt));
      carried->setOpacity(255);
      const PlantRow& row = kPlantRows[plants_placed < 4 ? plants_placed : 3];
      returnHint(row.hintFrom, row.hintTo, true);
      break;
    }
    case Piece1Held:
    case Piece2Held: {
      const int n = (plant_state - Piece1Held) / 2;
      returnHint(n == 0 ? Vec2{803.155f, 141.6f} : Vec2{813.972f, 142.8f},
                 n == 0 ? Vec2{136.113f, 464.4f} : Vec2{485.859f, 474.0f}, true);
      fence_new_pieces[n]->runAction(eased(0.5f, kNewPieceAt));
      break;
    }
    default:
      return;
  }
  toolReturned(&plant_state, plant_state - 1);
}
