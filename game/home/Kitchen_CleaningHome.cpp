// The wrecked kitchen: the frame, the opening show and the room stages (fires, rubbish, trolley);
// the rubs (spray, sponge, towel) stand in Kitchen_CleaningHome_rubs.cpp, the close-ups in
// Kitchen_CleaningHome_burner.cpp, _drawer.cpp and _fridge.cpp, and what they share, the repair
// panel and the finish in Kitchen_CleaningHome_Popups.cpp.
#include "home/Kitchen_CleaningHome.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

// ---- tables ----

const Vec2 Self::kFireRing[5] = {{39.661823f, 282.000275f}, {237.070328f, 572.400391f},
                                 {297.464722f, 255.60025f}, {753.577515f, 391.200287f},
                                 {686.873291f, 220.800217f}};
// The table counts from 0 and the pictures from 1, so west_1.png lies at the first point. A piece
// let go away from the bin flies back to its point here.
const Vec2 Self::kWestHome[10] = {{167.7f, 40.8f}, {644.5f, 36.0f},  {740.1f, 37.2f},
                                  {466.9f, 38.4f}, {741.0f, 126.0f}, {347.0f, 91.2f},
                                  {555.3f, 129.6f}, {536.3f, 66.0f}, {376.8f, 32.4f},
                                  {633.7f, 98.4f}};
// The first four points belong to the things built in buildRoom, the last two to the cooker's body
// and lid. Trolley_Thing, the drag group and kTrolleyRingAt follow the same order.
const Vec2 Self::kThingHome[6] = {{62.197014f, 349.200287f},  {657.126831f, 384.000336f},
                                  {399.323883f, 454.800323f}, {190.197067f, 374.40033f},
                                  {258.704132f, 120.000221f}, {362.36615f, 141.600204f}};
// Each foam patch and its ring share a point, so the ring marks the spot that the spray and the
// sponge have to meet.
const Vec2 Self::kFoamAt[9] = {{265.9f, 552.0f}, {481.4f, 619.2f}, {866.3f, 294.0f},
                               {675.2f, 250.8f}, {149.6f, 190.8f}, {643.6f, 541.2f},
                               {413.7f, 476.4f}, {663.4f, 438.0f}, {603.0f, 237.6f}};
const Vec2 Self::kDirtAt[11] = {
    {309.183044f, 362.40033f}, {466.929535f, 103.200233f}, {250.591461f, 657.600464f},
    {247.887238f, 474.000366f}, {282.140747f, 54.000183f}, {509.295776f, 463.200348f},
    {667.943787f, 78.000183f},  {925.746582f, 402.000336f}, {685.971863f, 637.200378f},
    {483.154907f, 324.000305f}, {463.323914f, 187.200256f}};

namespace {

constexpr const char* kPreloads[] = {
    "Quorvin_gas_burning.mp3", "quorvin_cooker_pressure2.mp3",
    "Quorvin_Free-explosion-sound-effect.mp3", "Quorvin_ball_jump.mp3",
    "Quorvin_Change_Sound.mp3", "Quorvin_Screw_Fitting.mp3", "Quorvin_zoom_out_sfx.mp3",
    "Quorvin_P043_screw_putdown.mp3", "Quorvin_spray.mp3", "Quorvin_tool_fly_back.mp3",
    "Quorvin_cheer.mp3", "amezing.mp3", "awesome.mp3", "fantastic.mp3", "great.mp3",
    "perfect.mp3", "welldone.mp3", "you are very telented.mp3", "wonderful.mp3",
    "beautiful.mp3", "good.mp3", "Quorvin_general_button3.mp3", "item_pick_up.mp3",
    "Quorvin_soap_rubbing.mp3", "Quorvin_towel.mp3", "Quorvin_zoom_in_sfx.mp3",
    "Quorvin_drop.mp3", "Quorvin_mix.mp3", "Quorvin_brush_brushing_hair.mp3",
    "Quorvin_broom1.mp3", "Quorvin_pouring.mp3", "Quorvin_p8_water_movement2.mp3",
    "item_dust.mp3", "Quorvin_trash_dust_bin.mp3", "Quorvin_bubble_pop.mp3",
    "Quorvin_biscuit_drop_sound.mp3", "Quorvin_maker_pouring_powder.mp3",
    "Quorvin_as_woosh_item_back_to_place.mp3"};

// Indexed by the order of loading, not by the thing: whichever thing is dropped first takes the
// first spot.
const Vec2 kTrolleySpot[6] = {{510.197174f, 154.800201f}, {585.01416f, 154.800201f},
                              {687.774719f, 159.60022f},  {551.662048f, 180.000229f},
                              {667.042297f, 186.000229f}, {559.774658f, 205.200272f}};
const Vec2 kDustAt[9] = {{267.718231f, 559.200378f}, {466.028168f, 621.600403f}, {886.0f, 299.500671f},
                         {661.63385f, 253.200302f},  {159.549179f, 193.200272f}, {657.126831f, 546.000366f},
                         {419.154907f, 481.200317f}, {630.084595f, 434.40033f},  {612.056396f, 241.200287f}};
const Vec2 kFireAt[5] = {{41.464611f, 237.600266f}, {233.464676f, 541.200378f},
                         {297.464722f, 208.800232f}, {754.478943f, 357.600281f},
                         {686.873291f, 183.600235f}};
// Where the bucket tips for each fire, in the order of kFireAt and always above and to the right
// of the flame. For the first fire that is about 96 across and 176 up.
const Vec2 kPourAt[5] = {{137.013947f, 414.000336f}, {320.901306f, 632.400452f},
                         {388.506989f, 312.000305f}, {840.112793f, 494.40036f},
                         {777.915588f, 325.200287f}};
// One start for each piece, in the order of kWestHome. The bin's hint picks its start by the index
// of the first piece still waiting.
const Vec2 kBinHintStart[10] = {{201.0f, 26.4f}, {677.9f, 25.2f}, {763.5f, 33.6f}, {490.4f, 25.2f},
                                {747.3f, 93.6f}, {374.1f, 58.8f}, {558.0f, 105.6f}, {559.8f, 43.2f},
                                {407.4f, 14.4f}, {656.2f, 69.6f}};
const Vec2 kTrolleyRingAt[6] = {{61.3f, 356.4f}, {656.2f, 390.0f}, {400.2f, 453.6f},
                                {187.5f, 384.0f}, {256.0f, 132.0f}, {362.4f, 147.6f}};
constexpr size_t kPan = 2;  // the pan changes its picture on the trolley

const Vec2 kBucketPark{1200.0f, 98.400154f};
const Vec2 kBinAt{905.0f, 9.6f};
const Vec2 kBinDrop{902.3f, 141.6f};

// The cooker's wobble: six 0.1 s scale steps, a 0.5 s wait, and the six steps again.
ActionPtr wobble() { return sequence(common::squash(), delay(0.5f), common::squash()); }

}  // namespace

// ---- the touch handlers, block by block ----

// clang-format off
const Self::TouchRow Self::kTouchRows[] = {
    on(kAnyStep, Began, &Self::keepTouchPoint),
    on(kAnyStep, Began, &Self::touchTopBar),
    on(&Self::Touch_Busy, kTouchBusy, Began, &Self::stopWhileBusy),
    // the first stage whose state holds takes the touch
    toolPick(&Self::bucketTool_, &Self::Bucket_State),
    on(&Self::room_stage, RubbishStage, Began, &Self::pickRubbish),
    on(&Self::room_stage, TrolleyStage, Began, &Self::pickTrolleyThing),
    toolPick(&Self::sprayTool_, &Self::spray_state),
    toolPick(&Self::spongeTool_, &Self::sponge_state),
    toolPick(&Self::towelTool_, &Self::towel_state),
    // the close-ups in turn, then the repair panel; each ends the touch
    on(&Self::burner_closeup, CloseUpWaits, Began, &Self::openBurner),
    on(&Self::burner_closeup, CloseUpOpen, Began, &Self::pickBurnerTool),
    on(&Self::drawer_closeup, CloseUpWaits, Began, &Self::openDrawer),
    on(&Self::drawer_closeup, CloseUpOpen, Began, &Self::pickDrawerTool),
    on(&Self::fridge_closeup, CloseUpWaits, Began, &Self::openFridge),
    on(&Self::fridge_closeup, CloseUpOpen, Began, &Self::pickFridgeTool),
    toolPick(&Self::broomTool_, &Self::broom),
    on(&Self::fridge_closeup, CloseUpClosed, Began, &Self::pickThumb),
    // every held tool works, in the same order
    toolCarry(&Self::bucketTool_, &Self::Bucket_State),
    on(&Self::Bucket_State, kBucketHeld, Moved, &Self::pourOnFire),
    on(&Self::room_stage, RubbishStage, Moved, &Self::dragRubbish),
    on(&Self::room_stage, TrolleyStage, Moved, &Self::dragTrolleyThing),
    toolCarry(&Self::sprayTool_, &Self::spray_state),
    on(&Self::spray_state, Held, Moved, &Self::aimSpray),
    toolCarry(&Self::spongeTool_, &Self::sponge_state),
    on(&Self::sponge_state, Held, Moved, &Self::rubSponge),
    toolCarry(&Self::towelTool_, &Self::towel_state),
    on(&Self::towel_state, Held, Moved, &Self::rubTowel),
    on(&Self::burner_closeup, CloseUpOpen, Moved, &Self::moveBurnerTool),
    on(&Self::drawer_closeup, CloseUpOpen, Moved, &Self::moveDrawerTool),
    toolCarry(&Self::broomTool_, &Self::broom),
    on(&Self::broom, Held, Moved, &Self::sweep),
    on(&Self::fridge_closeup, CloseUpOpen, Moved, &Self::moveFridgeTool),
    on(&Self::fridge_closeup, CloseUpClosed, Moved, &Self::dragPiece),
    // every held tool returns
    toolRelease(&Self::bucketTool_, &Self::Bucket_State),
    on(&Self::room_stage, RubbishStage, Ended, &Self::releaseRubbish),
    on(&Self::room_stage, TrolleyStage, Ended, &Self::releaseTrolleyThing),
    toolRelease(&Self::sprayTool_, &Self::spray_state),
    toolRelease(&Self::spongeTool_, &Self::sponge_state),
    toolRelease(&Self::towelTool_, &Self::towel_state),
    on(&Self::burner_closeup, CloseUpOpen, Ended, &Self::releaseBurnerTool),
    on(&Self::drawer_closeup, CloseUpOpen, Ended, &Self::releaseDrawerTool),
    toolRelease(&Self::broomTool_, &Self::broom),
    on(&Self::fridge_closeup, CloseUpOpen, Ended, &Self::releaseFridgeTool),
    on(&Self::fridge_closeup, CloseUpClosed, Ended, &Self::releasePiece),
};
// clang-format on

// ---- construction ----

engine::Scene* Self::createScene() { return common::makeActivityScene<Self>(); }

bool Self::init() {
  if (!Layer::init()) return false;
  // The room starts from the common Home frame and then overrides the places that differ here.
  // This comes before the builders, which may read the frame.
  frame_ = common::frames::kHome;
  frame_.topBar.home = {54.985741f, 706.800415f};
  frame_.topBar.more = {54.985741f, 597.600403f};
  frame_.topBar.nextParked = {-200.0f, 478.800354f};
  frame_.topBar.z = 0;  // raised over a pop-up when one opens
  frame_.iconAd.frameAt = {932.0f, 658.0f};
  frame_.iconAd.adAt = {932.0f, 668.0f};
  next_ = {&Which_Level_Home, 2};
  touchRows_ = kTouchRows;
  beginActivity(kTag);
  preloadSounds();

  addSprite(this, "kitchen_bg.png", {512, 384});
  buildBar();
  buildTopBar();
  // The id is kept because the cooker's explosion stops this loop by it.
  Gas_Sound_Id = engine::AudioEngine::play2d("Quorvin_gas_burning.mp3", true, 1.0f);
  buildRoom();
  buildCooker();
  buildFireStage();
  // An unseen marker that moves with the stages. Particle_Method sparkles where it stands, and the
  // trolley stage uses it as the drop target, so each step that moves it must leave it where the
  // next one needs it.
  Hit_Sprite = addSprite(this, kHitBox, kBucketPark, 10, {0.5f, 0.5f}, false);
  hint_.build(this, {.image = kHintHand, .at = kBucketPark, .rotation = -45.0f, .z = 20});
  buildTrolleyStage();
  buildRubStages();
  buildBurnerPopup();
  buildDrawerPopup();
  buildFridgePopup();
  buildRepairPanel();
  buildBobHand();
  // The tools and rubs are given the sprites themselves, so this has to follow the builders that
  // make them.
  bindTools();
  // The fires break out at 3.8 s, during the cooker's last hop, which runs from 3.6 s to 4.1 s.
  scheduleOnce(ENGINE_SEL(Self::All_Dust_Show_Method), 3.8f);
  common::placeIconAdCorner(this, frame_.iconAd);
  listenToTouchesAndKeys();
  return true;
}

void Self::buildBar() {
  barPanel_.build(this, {.panel = kBarPanelBack,
                         .bar = kBarFill,
                         .top = kBarPanelTop,
                         .parked = {-200.0f, 340.000458f},
                         .shown = kPanelIn,
                         .z = 0,
                         .barAt = {41.464611f, 0.0f},
                         .barAnchor = {0.5f, 0.0f},
                         .topAt = {43.0f, 140.0f},
                         .inSeconds = 0.5f,
                         .outSeconds = 0.5f,
                         .ease = common::BarEase::BackInOut});
  // The two members point at the bar's own nodes, so that stages and rubs can use them without
  // going through barPanel_.
  Progress_Panel = barPanel_.panel();
  Progress_Bar = barPanel_.bar();
}

// The hand bobbing over the trolley: flipped, 20 down and back up, 0.5 s each way, for ever,
// shown while a thing is carried.
void Self::buildBobHand() {
  const Vec2 at{610.499817f, 189.999588f};
  bobHand_.build(this, {.image = kHintHand, .at = at, .rotation = 0.0f, .z = 2, .flippedY = true});
  bobHand_.show({.step = 0, .kind = common::HintKind::Bob, .from = at, .to = {610.499817f, 169.999588f},
                 .timing = {.move = 0.5f, .back = 0.5f, .showAfter = -1.0f}});
}

void Self::preloadSounds() {
  for (const char* clip : kPreloads) engine::AudioEngine::preload(clip);
}

// The ring turns and pulses from the start but stays hidden, so showing it later is a mere change
// of visibility. A failed sprite comes back as null, and the users of the rings test for that.
engine::Sprite* Self::addRing(engine::Node* parent, Vec2 at, int z) {
  engine::Sprite* ring = addSprite(parent, "circle_ring.png", at, z, {0.5f, 0.5f}, false);
  if (ring) spinAndPulse(ring);
  return ring;
}

void Self::buildRoom() {
  Broken_Drawer = addSprite(this, "bg_brocken_drawer_shape.png", {743.662048f, 589.200378f});
  Dirty_Burner = addSprite(this, "bg_dirty_burner.png", {466.929535f, 362.40033f});
  // The sprite arrays count from 1 like the picture names, while the tables of points count from
  // 0, hence the k - 1. Slot 0 is not filled, and the rubs bound in bindTools skip it.
  for (int k = 1; k <= 9; ++k) {
    Dust_Patch[k] = addSprite(this, common::numbered("kitchen-dust_%d.png", k), kDustAt[k - 1], 0,
                              {0.5f, 0.5f}, false);
    if (k == 3 && Dust_Patch[k]) Dust_Patch[k]->setFlippedX(true);
  }
  const char* clean[4] = {"kitchen_bowl_clean.png", "kitchen_hand_mixxer_clean.png",
                          "kitchen_pan_clean.png", "kitchen_plates_clean.png"};
  // Only four of the six things are made here, with their clean pictures; All_Dust_Show_Method
  // turns them dirty. Slots 5 and 6 are filled by buildCooker.
  for (int k = 1; k <= 4; ++k) Trolley_Thing[k] = addSprite(this, clean[k - 1], kThingHome[k - 1]);
  // The pan as it looks on the trolley waits hidden far to the right until loadThing brings it in
  // for the floor's pan.
  Pan_On_Trolley = addSprite(this, "kitchen_pan_on_trolly.png", {1900.197067f, 374.40033f}, 0,
                             {0.5f, 0.5f}, false);
  Stove_Flame = common::spawnParticle(this, "Quorvin_Flame.plist", {423.661896f, 360.000305f}, 1.0f, 0);
  for (int k = 1; k <= 11; ++k)
    Dirt_Patch[k] = addSprite(this, common::numbered("kitchen-dirt_%d.png", k), kDirtAt[k - 1], 0,
                              {0.5f, 0.5f}, false);
}

void Self::buildCooker() {
  Cooker_Stove = addSprite(this, "cooker_on_stove.png", {426.36618f, 420.000366f});
  Cooker_Smoke = common::spawnParticle(this, "quorvin_smoke.plist", {422.760529f, 430.800354f}, 1.0f, 0);
  if (Cooker_Smoke) {
    Cooker_Smoke->setVisible(false);
    Cooker_Smoke->runAction(delayed(1.0f, show()));
  }
  // The body and the lid already lie hidden at their places on the floor. When the whole cooker
  // lands near them it is hidden and they are shown, which looks like the cooker falling apart.
  Cooker_Body = addSprite(this, "cooker_on_floore_body.png", kThingHome[4], 0, {0.5f, 0.5f}, false);
  Cooker_Lid = addSprite(this, "cooker_on_floore_dhakkan.png", kThingHome[5], 0, {0.5f, 0.5f}, false);
  // The same two sprites are also the fifth and sixth things for the trolley, so buildTrolleyStage
  // must run after this to put them in the drag group.
  Trolley_Thing[5] = Cooker_Body;
  Trolley_Thing[6] = Cooker_Lid;
  // The callbacks below use Cooker_Stove without a test, so the show is not started when the
  // sprite is missing.
  if (!Cooker_Stove) return;
  // Each wobble is an action of its own, so the explosion at 3.1 s starts while the second one
  // still runs.
  auto pressure = [] {
    return callN([](engine::Node* cooker) {
      cooker->runAction(wobble());
      playOnce("quorvin_cooker_pressure2.mp3");
    });
  };
  auto explode = [this] {
    playOnce("Quorvin_Free-explosion-sound-effect.mp3");
    engine::AudioEngine::stop(Gas_Sound_Id);
    if (Stove_Flame) Stove_Flame->setVisible(false);
    if (Cooker_Smoke) Cooker_Smoke->setVisible(false);
  };
  auto land = [this] {
    Cooker_Stove->setVisible(false);
    if (Cooker_Body) Cooker_Body->setVisible(true);
    if (Cooker_Lid) Cooker_Lid->setVisible(true);
  };
  // The wobbles start at 0.5 s and 1.8 s and the explosion at 3.1 s; the two leaps land at 3.6 s
  // and 4.1 s. A wobble lasts 1.7 s, so the second one runs on to 3.5 s, into the first leap.
  // Init's 3.8 s start of the fires is set against these times.
  Cooker_Stove->runAction(sequence(
      delay(0.5f), pressure(), delay(1.3f), pressure(), delay(1.3f), call(explode),
      spawn(rotateBy(0.5f, 180.0f), jump(0.5f, {457.014069f, 80.400162f}, 400.0f)),
      call([] { playOnce("Quorvin_ball_jump.mp3"); }),
      spawn(rotateBy(0.5f, 360.0f), jump(0.5f, {256.901306f, 132.000214f})), call(land)));
}

void Self::buildFireStage() {
  for (int i = 1; i <= 5; ++i) {
    Fire_Dust[i] = common::spawnParticle(this, "Quorvin_Fire_Dust.plist", kFireAt[i - 1], 1.0f, 0);
    if (Fire_Dust[i]) Fire_Dust[i]->setVisible(false);
  }
  for (int i = 1; i <= 5; ++i) {
    Fire[i] = common::spawnParticle(this, "Quorvin_fire.plist", kFireAt[i - 1], 1.0f, 0);
    if (Fire[i]) Fire[i]->setVisible(false);
  }
  Dustbin_Up = addSprite(this, "kitchen-dustbin_up.png", {1200.0f, 9.6f}, 0, {0.5f, 0.0f});
  Dustbin_Down = addSprite(this, "kitchen-dustbin_down.png", {1200.0f, 9.6f}, 0, {0.5f, 0.0f});
  Dustbin_Lid = addSprite(this, "kitchen-dustbin_dhakkan.png", {1200.0f, 142.8f}, 0, {1.0f, 0.5f});
  for (int k = 1; k <= 10; ++k) {
    West_Piece[k] = addSprite(this, common::numbered("west_%d.png", k), kWestHome[k - 1]);
    // The group counts from 0, so rubbish[0] is West_Piece[1]. The bin's hint relies on the pieces
    // being added in this order.
    rubbish.add(West_Piece[k], kWestHome[k - 1]);
  }
  for (int i = 1; i <= 5; ++i)
    Fire_Ring[i] = addSprite(this, "circle_ring.png", kFireRing[i - 1], 0, {0.5f, 0.5f}, false);
  Water_Bucket = addSprite(this, "fire_water_bucket.png", kBucketPark);
  // The pouring frames play on a sprite of their own; putOutFire hides the carried bucket while
  // this one is on show.
  Bucket_Pour = addSprite(this, "bucket_animation_5.png", kBucketPark, 0, {0.5f, 0.5f}, false);
}

void Self::buildTrolleyStage() {
  Trolley = addSprite(this, "kitchen_trolly.png", {1200.0f, 93.6f});
  for (int k = 1; k <= 6; ++k) {
    Trolley_Ring[k] = addRing(this, kTrolleyRingAt[k - 1], 2);
    // This stores each thing's way home along with the sprite. The group's index k stands for
    // Trolley_Thing[k + 1] and Trolley_Ring[k + 1] in the handlers.
    trolleyThings.add(Trolley_Thing[k], kThingHome[k - 1]);
  }
}

void Self::buildRubStages() {
  Spray_Bottle = addSprite(this, "dust_remove_spray.png", {1200.0f, 109.2f});
  // The nozzle is an unseen box that serves as the bottle's head, so contact is judged at the
  // nozzle and not at the middle of the bottle.
  Spray_Nozzle = addSprite(this, kHitBox, {590.4f, 560.4f}, 0, {0.5f, 0.5f}, false);
  for (int k = 1; k <= 9; ++k) {
    Foam_Patch[k] = addSprite(this, "dust_remove_spray_animation.png", kFoamAt[k - 1]);
    if (Foam_Patch[k]) {
      // The foam is in place from the start but fully transparent, with its state set to waiting,
      // so the spray has something to meet before any foam is seen.
      Foam_Patch[k]->setOpacity(0);
      setPatch(Foam_Patch[k], foam_state[k], PatchWaits);
    }
    Foam_Ring[k] = addRing(this, kFoamAt[k - 1]);
  }
  Sponge = addSprite(this, "dust_remove_sponge.png", {1200.0f, 84.0f});
  Soap_Particle = common::spawnParticle(this, "Quorvin_soap_pa.plist", {1200.0f, 84.0f}, 0.5f, 0);
  Towel = addSprite(this, "dirt_remove_towel.png", {1200.0f, 62.4f}, 0, {0.5f, 0.3f});
  for (int k = 1; k <= 11; ++k) Dirt_Ring[k] = addRing(this, kDirtAt[k - 1]);
}

// ---- the frame's small members ----

// The room's tools: each shows its stage's rings when picked and hides them when let go (the
// spray's stay), the touches free half a second after a release.
void Self::bindTools() {
  // The five tools follow one pattern. The pick marks the touch busy, so no second pick starts
  // while a tool is held, and the release frees it after 0.5 s.
  bucketTool_.bind(kitchenTool(kBucketHome), Water_Bucket);
  bucketTool_.onPick([this] { lockPick(), showRings(Fire_Ring); });
  bucketTool_.onRelease([this] { hideRings(Fire_Ring), unlock(0.5f); });
  sprayTool_.bind(kitchenTool(kSprayHome, nullptr, kNozzleOffset), Spray_Bottle, nullptr, Spray_Nozzle);
  sprayTool_.onPick([this] { lockPick(), showRings(Foam_Ring); });
  sprayTool_.onRelease([this] { unlock(0.5f); });
  spongeTool_.bind(kitchenTool(kSpongeHome, "Quorvin_soap_rubbing.mp3"), Sponge);
  spongeTool_.carriesBeside(Soap_Particle, {});  // its soap at the finger while it rubs
  spongeTool_.onPick([this] { lockPick(), showRings(Foam_Ring); });
  spongeTool_.onRelease([this] {
    // The soap is moved out of sight and not hidden, because the sponge brings it back to the
    // finger at the next rub.
    if (Soap_Particle) Soap_Particle->setPosition({2000.0f, 2000.0f});
    hideRings(Foam_Ring), unlock(0.5f);
  });
  towelTool_.bind(kitchenTool(kTowelHome, "Quorvin_towel.mp3"), Towel);
  towelTool_.onPick([this] {
    lockPick(), showRings(Dirt_Ring);
    // Every 0.65 s Sound_play asks whether the towel has missed since, and if so pauses its loop.
    // The rub's AfterMiss wake is the other half: it lets the next patch start the sound again.
    schedule(ENGINE_SEL(Self::Sound_play), 0.65f);
  });
  towelTool_.onRelease([this] { hideRings(Dirt_Ring), unlock(0.5f); });
  // The broom's pick is tried at the touches the fridge's row hands on, and only there it waits.
  common::ToolRow broomRow = kitchenTool(kBroomHome, "Quorvin_broom1.mp3");
  // As the pick does not end the touch, pickThumb, the next row in kTouchRows, can still get it.
  broomRow.pickEndsTouch = false;
  broomTool_.bind(broomRow, Fridge_Broom);
  broomTool_.onPick([this] { lockPick(), showRings(bothOf(Cobweb_Ring)); });
  broomTool_.onRelease([this] { hideRings(bothOf(Cobweb_Ring)), unlock(0.5f); });
  // Their rubs thin a patch while it stands at 30 or more and wipe it at the next contact; the
  // sponge's loop wakes at every patch it meets, the towel's once it has missed one since.
  const auto rubRow = [](double share, int step, common::LoopWake wakes) {
    // With the towel's step of 5, a patch at 255 stands at 30 after 45 contacts, is thinned once
    // more to 25, and is wiped by the 47th. The share is what one contact adds to the bar, so
    // step, share and number of patches have to be changed together if the bar is to fill as the
    // last patch goes.
    return common::RubRow{.share = share, .floor = 29, .stepDown = step, .wipedOpacity = 0,
                          .wakes = wakes, .everyContact = true};
  };
  spongeRub_.bind(rubRow(0.1975, 4, common::LoopWake::EachContact),
                  {Foam_Patch.begin() + 1, Foam_Patch.end()}, Progress_Bar, &spongeTool_);
  towelRub_.bind(rubRow(0.202, 5, common::LoopWake::AfterMiss),
                 {Dirt_Patch.begin() + 1, Dirt_Patch.end()}, Progress_Bar, &towelTool_);
  broomRub_.bind(rubRow(0.4444, 2, common::LoopWake::EachPatch), {Cobweb.begin() + 1, Cobweb.end()},
                 Progress_Bar, &broomTool_);
  // The brush thins the grates' dust as they do, met through the grates; the stir counts each
  // move over the water on the bar, up to the full bar that ends it.
  scrubRub_.bind(rubRow(0.66666, 3, common::LoopWake::EachContact),
                 {Grate_Dust.begin() + 1, Grate_Dust.end()}, Progress_Bar, &brushTool_);
  // Each grate stands for the dust at the same index, so the two lists must have the same length
  // and order.
  scrubRub_.meetThrough({Burner_Grate.begin() + 1, Burner_Grate.end()});
  // At a share of 1, a hundred counted moves fill the bar from empty, and it is held at 100 from
  // there.
  stirRub_.bind({.kind = common::RubKind::Count, .share = 1.0, .latchTo = 100.0f, .loopWakes = true,
                 .wakes = common::LoopWake::EachContact},
                {Burner_Bowl_Water}, Progress_Bar, &stirTool_);
  // The bucket puts out each fire once, met through its ring; the nozzle sprays each patch once.
  fireRub_.bind({.onePatch = true}, {Fire.begin() + 1, Fire.end()}, nullptr, &bucketTool_);
  // Ring and fire are matched by index. putOutFire also sends a used ring far away, so the bucket
  // cannot meet it again.
  fireRub_.meetThrough({Fire_Ring.begin() + 1, Fire_Ring.end()});
  sprayRub_.bind({.onePatch = true}, {Foam_Patch.begin() + 1, Foam_Patch.end()}, Progress_Bar,
                 &sprayTool_);
}

void Self::Touch_Method(float) { Touch_Busy = kTouchFree; }
void Self::Tool_Come_Sound(float) { playOnce("Quorvin_tool_fly_back.mp3"); }
void Self::Particle_Sound_Method(float) { playOnce("Quorvin_Change_Sound.mp3"); }
void Self::Particle_Method(float) {
  // The place is read when the timer fires, not when sparkle() is called, so Hit_Sprite has to be
  // at the right spot by then.
  Clean_Particle = common::spawnParticle(this, "Quorvin_clean.plist",
                                         Hit_Sprite ? Hit_Sprite->getPosition() : Vec2{}, 1.0f, 30);
}
void Self::Expression_Sound(float) { common::playPraise(frame_.praise); }
void Self::Sound_play(float) {
  // Only pauses; the towel's rub wakes the loop again.
  if (towelRub_.missed()) towelTool_.loop().pause();
}
void Self::Popup_Cmplt_Method(float) {
  playOnce("Quorvin_Change_Sound.mp3");
  common::spawnParticle(this, "Quorvin_Dressup_Back_5.plist", {512, 384}, 1.0f, 20);
}

// The burst and its sound are two timers with the same delay, so they come together.
void Self::sparkle(float t) {
  scheduleOnce(ENGINE_SEL(Self::Particle_Method), t);
  scheduleOnce(ENGINE_SEL(Self::Particle_Sound_Method), t);
}
void Self::praise(float t) { scheduleOnce(ENGINE_SEL(Self::Expression_Sound), t); }
void Self::toolSound(float t) { scheduleOnce(ENGINE_SEL(Self::Tool_Come_Sound), t); }
void Self::unlock(float t) { scheduleOnce(ENGINE_SEL(Self::Touch_Method), t); }
void Self::pickSound() const { playOnce(kPickSound); }
void Self::returnSound() const { playOnce(kReturnSound); }
// Busy turns away new touches alone: its row in kTouchRows stands under Began, so the tool or
// piece already held still gets its moves and its release.
void Self::lockPick() { Touch_Busy = kTouchBusy; }

// The callers choose the start delay so that the hand appears once the tool has arrived. For the
// bucket that is 1.8 s: a wait of 0.8 s and a slide of 1 s.
void Self::dragHint(Vec2 from, Vec2 to, float after, float rotation, std::optional<bool> flippedY) {
  hint_.show({.step = 0,
              .kind = common::HintKind::Drag,
              .from = from,
              .to = to,
              .timing = {.move = 0.5f, .pause = 0.5f, .back = 0.1f, .tail = 0.5f,
                         .startAfter = after, .reshownTail = 0.3f},
              .rotation = rotation,
              .flippedY = flippedY});
}

// Unlike dragHint, this has no start delay and is restarted every given number of seconds, always
// with the hand turned by 45 degrees.
void Self::onePassHints(Vec2 from, Vec2 to, float every, bool hides, float move) {
  hint_.show({.step = 0,
              .kind = common::HintKind::Drag,
              .from = from,
              .to = to,
              .timing = {.move = move, .pause = 0.5f, .back = 0.1f, .tail = 0.5f,
                         .reshownTail = 0.3f, .restartEvery = every, .restartHides = hides},
              .rotation = 45.0f});
}

// Here `to` is the size of the wobble and not a place; the hand stays at the given point.
void Self::tapWobble(Vec2 at, float rotation, float to, float showAfter, std::optional<bool> flippedY) {
  hint_.show({.step = 0,
              .kind = common::HintKind::Wobble,
              .from = at,
              .timing = {.move = 0.3f, .back = 0.3f, .showAfter = showAfter},
              .rotation = rotation,
              .amount = to,
              .flippedY = flippedY});
}

// Whole arrays are passed in, with their unused slot 0, so that slot has to be null for the test
// to skip it.
void Self::showRings(std::span<engine::Sprite* const> rings) {
  for (engine::Sprite* ring : rings)
    if (ring) ring->setVisible(true);
}
void Self::hideRings(std::span<engine::Sprite* const> rings) {
  for (engine::Sprite* ring : rings)
    if (ring) ring->setVisible(false);
}
// Hiding alone would not be enough, since a later call may show a whole set of rings again. A
// parked ring is then visible but far from the stage.
void Self::parkRing(engine::Sprite* ring, Vec2 at) {
  if (!ring) return;
  ring->stopAllActions();
  ring->setVisible(false);
  ring->setPosition(at);
}

// ---- the opening ----

void Self::All_Dust_Show_Method(float) {
  // Touches stay locked until the bucket has come to rest at 1.8 s, when the unlock below fires
  // and the hint starts.
  lockPick();
  for (int i = 1; i <= 5; ++i) {
    // The fire rings were made without addRing, so their turning starts here. They stay hidden
    // until the bucket is picked up.
    if (Fire_Ring[i]) spinAndPulse(Fire_Ring[i]);
    if (Fire[i]) Fire[i]->setVisible(true);
  }
  for (int k = 1; k <= 11; ++k)
    if (Dirt_Patch[k]) Dirt_Patch[k]->setVisible(true);
  for (int k = 1; k <= 9; ++k) {
    if (!Dust_Patch[k]) continue;
    Dust_Patch[k]->setVisible(true);
    Dust_Patch[k]->setOpacity(0);
    // The odd patches fade in from 2 s and the even ones from 3 s, so the soot spreads in two
    // waves and is complete at 4 s.
    Dust_Patch[k]->runAction(delayed(k % 2 ? 2.0f : 3.0f, fadeTo(1.0f, 255)));
  }
  const char* dirty[4] = {"kitchen_bowl_dirty.png", "kitchen_hand_mixxer_dirty.png",
                          "kitchen_pan_dirty.png", "kitchen_plates_dirty.png"};
  // Only the first four things have a dirty picture; the cooker's two parts keep theirs.
  for (int k = 1; k <= 4; ++k)
    if (Trolley_Thing[k])
      Trolley_Thing[k]->setTexture(engine::TextureCache::instance().addImage(dirty[k - 1]));
  if (Water_Bucket) Water_Bucket->runAction(delayed(0.8f, eased(1.0f, kBucketHome)));
  dragHint({869.859253f, 49.200207f}, {709.408508f, 366.000305f}, 1.8f);
  toolSound(1.2f);
  unlock(1.8f);
}

// ---- touch-began rows ----

void Self::keepTouchPoint(Vec2 p) { Touch_Point = p; }

void Self::stopWhileBusy(Vec2) { endThisTouch(); }

void Self::pickRubbish(Vec2 p) {
  // The touch ends whether or not a piece was hit, so during this stage it does not reach the tool
  // rows further down.
  endThisTouch();
  rubbish.pickAt(p, [this](size_t) {
    playOnce("item_pick_up.mp3");
    Touch_Busy = kTouchBusy;
    Bin_Hint_Off = true;
    // The reset must come first. A hint's wobble may still hold the lid up, and binWobble takes
    // the lid's present height as its base, so the lid would end too high.
    resetBin();
    binWobble();
  });
}

void Self::pickTrolleyThing(Vec2 p) {
  endThisTouch();
  trolleyThings.pickAt(p, [this](size_t k) {
    pickSound();
    // The order grows with each pick, even one that is let go again, so a later thing lies over
    // those before it. The bobbing hand is put one above the carried thing.
    trolley_z += 1;
    Touch_Busy = kTouchBusy;
    if (Trolley_Ring[k + 1]) Trolley_Ring[k + 1]->setVisible(false);
    bobHand_.revealOver(trolley_z + 1);
  });
}

// ---- the fires ----

// The first fire whose ring the bucket meets, not yet put out, takes the water.
void Self::pourOnFire(Vec2) {
  if (fireRub_.takeEach([this](size_t i) { putOutFire(int(i) + 1); })) endThisTouch();
}

// Here the bucket's state, the fire and the pouring sprite run on one clock. The bucket leaps for
// 0.5 s and hides; seven frames of 0.2 s play until 1.9 s; after 0.3 s the pouring sprite goes
// home and hides at 2.7 s, when the bucket shows again. The flame goes out at 1.2 s, in the middle
// of the pour.
void Self::putOutFire(int i) {
  runAction(delayed(0.7f, call([] { playOnce("Quorvin_p8_water_movement2.mp3"); })));
  // Leaving the held state stops the rows that carry the bucket and try further fires while this
  // pour runs.
  Bucket_State = kBucketPouring;
  Fire_Count += 1;
  hint_.hide();
  if (Fire_Ring[i]) {
    Fire_Ring[i]->setVisible(false);
    Fire_Ring[i]->setPosition(kFar);
  }
  if (Fire_Dust[i]) Fire_Dust[i]->runAction(delayed(1.2f, show(), delay(0.7f), hide()));
  if (Fire[i]) Fire[i]->runAction(delayed(1.2f, hide()));
  if (Bucket_Pour) {
    engine::Animation* frames = common::frameAnimation("bucket_animation_%d.png", 1, 7, 0.2f);
    Bucket_Pour->runAction(delayed(0.5f, show(), animate(frames), delay(0.3f),
                                   eased(0.5f, kBucketHome), hide()));
    Bucket_Pour->setPosition(kPourAt[i - 1]);
  }
  // After the last fire the bucket is not made ready and the touch stays locked;
  // Water_Basket_Out_Method then shows the bucket, sends it away and unlocks.
  if (Fire_Count < kFires) {
    Water_Bucket->runAction(delayed(2.7f, show(), call([this] { Bucket_State = kBucketWaits; })));
    unlock(2.7f);
  }
  sparkle(2.2f);
  praise(2.4f);
  // This is called after each fire, and the method itself returns unless all of them are out.
  scheduleOnce(ENGINE_SEL(Self::Water_Basket_Out_Method), 0.0f);
  Water_Bucket->runAction(sequence(jump(0.5f, kPourAt[i - 1]), hide(), eased(0.1f, kBucketHome)));
  // The marker goes to the fire so that the sparkle at 2.2 s appears there.
  if (Hit_Sprite && Fire[i]) Hit_Sprite->setPosition(Fire[i]->getPosition());
}

// ---- the rubbish ----

void Self::Water_Basket_Out_Method(float) {
  // The stage's end writes kFiresClosed over the count, so a later call does not pass this test
  // and end the stage twice.
  if (Fire_Count != kFires) return;
  // The 2.7 s wait matches the end of the last pour. The bucket then shows, waits 0.3 s and leaves
  // by 3.5 s; the bin slides in from 4 s to 4.5 s, when touches are freed.
  endStage({.writes = {{&Fire_Count, kFiresClosed}, {&room_stage, RubbishStage}},
            .out = {{{Water_Bucket}, sequence(show(), delay(0.3f), eased(0.5f, kBucketPark)), 2.7f}},
            .own =
                [this] {
                  for (int k = 1; k <= 10; ++k)
                    if (West_Piece[k]) common::pulseForever(West_Piece[k]);
                  // The sound plays twice, at 3 s as the bucket leaves and at 4 s as the bin
                  // comes.
                  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 3.0f);
                },
            .in = {{{Dustbin_Up, Dustbin_Down}, eased(0.5f, kBinAt), 4.0f},
                   {{Dustbin_Lid}, eased(0.5f, kLidAt), 4.0f},
                   {{this}, call([this] {
                      Bin_Hint_Off = false;
                      schedule(ENGINE_SEL(Self::Dustbin_Automatic_Indication), 5.0f);
                    })}},
            .later = {{ENGINE_SEL(Self::Touch_Method), 4.5f}}});
}

void Self::resetBin() {
  for (engine::Sprite* part : {Dustbin_Up, Dustbin_Down, Dustbin_Lid}) {
    if (!part) continue;
    part->stopAllActions();
    part->setRotation(0.0f);
    part->setScale(1.0f);
  }
  // Only the lid is put back in place, since binWobble moves no other part; the two halves of the
  // bin just turn and stretch.
  if (Dustbin_Lid) Dustbin_Lid->setPosition(kLidAt);
}

// Four 0.2 s steps of a scale and a turn together; the lid also rises by 20, 40, 20 and 0 from
// where it stands now (a drop flips the lid open instead).
void Self::binWobble(bool withLid) {
  const float angles[4] = {-2.0f, 0.0f, 2.0f, 0.0f};
  const float heights[4] = {1.1f, 1.2f, 1.1f, 1.0f};
  const float raise[4] = {20.0f, 40.0f, 20.0f, 0.0f};
  for (engine::Sprite* part : {Dustbin_Up, Dustbin_Down, withLid ? Dustbin_Lid : nullptr}) {
    if (!part) continue;
    const Vec2 at = part->getPosition();
    std::vector<ActionPtr> steps;
    for (int s = 0; s < 4; ++s) {
      ActionPtr step = spawn(scaleTo(0.2f, 1.0f, heights[s]), rotateTo(0.2f, angles[s]));
      // The heights are counted from the one place read before the loop, not from the step before,
      // so the last step, with 0, sets the lid down where it began.
      if (part == Dustbin_Lid) step = spawn(step, moveTo(0.2f, at + Vec2(0.0f, raise[s])));
      steps.push_back(step);
    }
    part->runAction(sequence(std::move(steps)));
  }
}

// Restarts the bin hint's 5 s period after a pause. Only while pieces are left on the floor: a
// re-arm that comes after the tenth drop would bring the hint back for good.
void Self::rearmBinHint(float after) {
  unschedule(ENGINE_SEL(Self::Dustbin_Automatic_Indication));
  // The wait is an action on the scene, which unschedule does not cancel. One started before the
  // last drop can therefore still come due, which is why the count is tested inside the call and
  // not before it. The next hint comes 5 s after the wait, so 5.7 s after a drop.
  runAction(delayed(after, call([this] {
    if (bin_count >= kRubbish) return;
    Bin_Hint_Off = false;
    schedule(ENGINE_SEL(Self::Dustbin_Automatic_Indication), 5.0f);
  })));
}

void Self::Dustbin_Automatic_Indication(float) {
  if (Bin_Hint_Off) return;
  binWobble();
  // The hint shows the first piece still lying there. If none is waiting, for example while the
  // last one is in hand, the point keeps its former value.
  for (size_t k = 0; k < rubbish.size(); ++k)
    if (rubbish[k].state == common::DragGroup::Waiting) {
      Bin_Hint_Point = kBinHintStart[k];
      break;
    }
  hint_.showOnce({.step = 0, .kind = common::HintKind::Drag, .from = Bin_Hint_Point,
                  .to = {919.4f, 130.8f},
                  .timing = {.lead = 0.3f, .move = 0.7f, .pause = 0.2f, .back = 0.1f}});
}

void Self::dragRubbish(Vec2 p) {
  rubbish.follow(p, Dustbin_Lid, [this](size_t k) {
    dropRubbish(rubbish[k].node);
    // dropRubbish has already raised the count here, so the tenth drop is the one that ends the
    // stage.
    if (bin_count == kRubbish) endRubbishStage();
  });
}

void Self::dropRubbish(engine::Node* piece) {
  playOnce({"item_dust.mp3", "Quorvin_trash_dust_bin.mp3"});
  bin_count += 1;
  hint_.hide();
  if (bin_count != kRubbish) rearmBinHint(0.7f);
  Clean_Particle = common::spawnParticle(this, "Quorvin_clean.plist", kBinDrop, 0.5f, 0);
  if (Clean_Particle) Clean_Particle->setDuration(0.5f);
  // The piece is set at the bin's mouth, and the jump then goes up and back down to that same
  // point with one full turn before the piece is hidden.
  piece->setPosition(kBinDrop);
  piece->runAction(sequence(spawn(jump(0.6f, kBinDrop), rotateBy(0.6f, 360.0f)), hide()));
  resetBin();
  // The lid is left out of this wobble because it has turns of its own below, and two sets of
  // turns on one sprite would fight over its angle.
  binWobble(false);
  if (Dustbin_Lid)
    Dustbin_Lid->runAction(sequence(rotateTo(0.2f, 100.0f), delay(0.6f), rotateTo(0.2f, 130.0f),
                                    rotateTo(0.1f, 0.0f)));
  // After the tenth piece the touch stays locked until endRubbishStage frees it at 2.7 s, when the
  // trolley has arrived.
  if (bin_count != kRubbish) unlock(0.7f);
  praise(0.8f);
  scheduleOnce(ENGINE_SEL(Self::Particle_Sound_Method), 0.6f);
}

void Self::endRubbishStage() {
  Bin_Hint_Off = true;
  unschedule(ENGINE_SEL(Self::Dustbin_Automatic_Indication));
  // From here on the marker is the trolley's drop target, which dragTrolleyThing tests against.
  if (Hit_Sprite) Hit_Sprite->setPosition(kTrolleyDrop);
  hint_.hide();
  dragHint({365.1f, 410.4f}, {560.7f, 132.0f}, 2.7f);
  // A delayed call from rearmBinHint may still come due after this write, and it tests for
  // kRubbish or more. The closed value must therefore not lie below kRubbish, or the hint would
  // return.
  common::StageEnd row{.writes = {{&bin_count, kRubbishClosed}},
                       .own = [this] { schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 1.2f); },
                       .later = {{ENGINE_SEL(Self::Touch_Method), 2.7f}}};
  for (engine::Sprite* part : {Dustbin_Up, Dustbin_Down, Dustbin_Lid})
    if (part) row.out.push_back({{part}, eased(0.5f, {1200.0f, part->getPositionY()}), 1.2f});
  // The stage turns only when the trolley has rolled in, at 2.7 s, so nothing can be carried to it
  // before then. The rings, the hint and the freed touch come at the same moment.
  row.in = {{{Trolley},
             sequence(eased(0.5f, {599.4f, 93.6f}), call([this] { room_stage = TrolleyStage; }),
                      fadeTo(0.1f, kOpened)),
             2.2f},
            {std::span(Trolley_Ring).subspan(1), show(), 2.7f}};
  endStage(row);
}

void Self::releaseRubbish(Vec2) {
  rubbish.releaseHeld([this](size_t k) {
    returnSound();
    // The bin hint rests while the piece flies home for 0.5 s and then starts a fresh period.
    rearmBinHint(0.5f);
    rubbish[k].node->runAction(eased(0.5f, rubbish[k].home));  // its pulse goes on
    resetBin();
    unlock(0.5f);
  });
}

// ---- the trolley ----

// Each carried thing rises over those picked before it as it meets the trolley's drop.
void Self::dragTrolleyThing(Vec2 p) {
  trolleyThings.followUntil(
      p,
      [this](size_t k) {
        // Raised at each move and not at the pick, so a thing that is picked but never moved keeps
        // its old order.
        trolleyThings[k].node->setLocalZOrder(trolley_z);
        return meets(trolleyThings[k].node, Hit_Sprite);
      },
      [this](size_t k) { loadThing(k); });
}

void Self::loadThing(size_t k) {
  playOnce(kBubblePop);
  // The count goes up first, so the first thing gets n = 1 and spot 0. The min keeps the index
  // inside the table of six.
  const int n = ++on_trolley;
  hint_.hide();
  bobHand_.conceal();
  // releaseTrolleyThing shows all the rings again, so the ring of a loaded thing is sent away and
  // not merely hidden.
  parkRing(Trolley_Ring[k + 1], {2000.0f, 2000.0f});
  const Vec2 spot = kTrolleySpot[std::min(n, 6) - 1];
  engine::Node* thing = trolleyThings[k].node;
  // Both pan sprites jump to the spot together, the second still hidden. On landing one hides and
  // the other shows, so the picture changes in place.
  if (k == kPan) {
    thing->runAction(sequence(jump(0.5f, spot), hide()));
    if (Pan_On_Trolley) {
      Pan_On_Trolley->runAction(sequence(jump(0.5f, spot), show()));
      Pan_On_Trolley->setLocalZOrder(trolley_z);
    }
  } else {
    thing->runAction(jump(0.5f, spot));
  }
  // The marker reaches the spot at 0.5 s, just when the sparkle reads its place, and then returns
  // to the drop. Without the way back the next thing would have to be carried to the last spot.
  if (Hit_Sprite) Hit_Sprite->runAction(sequence(jump(0.5f, spot), jump(0.5f, kTrolleyDrop)));
  sparkle(0.5f);
  praise(0.7f);
  scheduleOnce(ENGINE_SEL(Self::Trolly_Out_Method), 0.7f);
  unlock(0.5f);
}

void Self::Trolly_Out_Method(float) {
  // Scheduled after each load, this goes on only once all things are aboard. The closed value
  // written below keeps it from running twice.
  if (on_trolley != kTrolleyThings) return;
  Touch_Busy = kTouchBusy;
  room_stage = RubsStage;
  markOpacity(Trolley, kTrolleyGone);
  hint_.hide();
  dragHint({872.6f, 63.6f}, {229.9f, 526.8f}, 1.8f);
  // The loaded trolley leaves from 0.3 s to 0.8 s, and the spray and the bar come in from 1.3 s to
  // 1.8 s. Touches and hint start at 1.8 s, and the two sounds fall at 0.3 s and 1.3 s with the
  // two moves.
  common::StageEnd row{.writes = {{&on_trolley, kTrolleyClosed}},
                       .own = [this] { schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 0.3f); },
                       .in = {{{Spray_Bottle}, eased(0.5f, kSprayHome), 1.3f},
                              {{Progress_Panel}, eased(0.5f, kPanelIn), 1.3f}},
                       .later = {{ENGINE_SEL(Self::Touch_Method), 1.8f}}};
  // The third thing is missing on purpose: loadThing has hidden the floor's pan, and
  // Pan_On_Trolley rides out for it. Each node keeps its own height, so the load stays stacked as
  // it leaves.
  for (engine::Sprite* node : {Trolley, Trolley_Thing[1], Trolley_Thing[2], Pan_On_Trolley,
                               Trolley_Thing[4], Trolley_Thing[5], Trolley_Thing[6]})
    if (node) row.out.push_back({{node}, eased(0.5f, {1200.0f, node->getPositionY()}), 0.3f});
  endStage(row);
}

void Self::releaseTrolleyThing(Vec2) {
  trolleyThings.releaseHeld([this](size_t k) {
    returnSound();
    trolleyThings[k].node->runAction(eased(0.5f, trolleyThings[k].home));
    trolleyThings[k].node->setLocalZOrder(0);
    // The pick hid only the carried thing's ring, yet the whole set is shown again once the thing
    // is home. Rings of loaded things are parked far off and stay out of sight.
    for (int r = 1; r <= 6; ++r)
      if (Trolley_Ring[r]) Trolley_Ring[r]->runAction(delayed(0.5f, show()));
    bobHand_.hideAfter(0.5f);
    unlock(0.5f);
  });
}
