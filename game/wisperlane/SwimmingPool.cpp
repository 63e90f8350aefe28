// The swimming pool's building and its scene-wide parts: the nodes in creation order, the touch
// rows, the payment poll and the small helpers every stage uses. The tray is in
// SwimmingPool_Tray.cpp, the taps and picks in SwimmingPool_Taps.cpp, the drags and rubs in
// SwimmingPool_Moves.cpp and the in-room shop in SwimmingPool_Shop.cpp.
#include "wisperlane/SwimmingPool.h"

#include <string>

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPoolRows.h"
#include "wisperlane/coin_panal.h"

using P = SwimmingPool;

namespace {
// Both water bars use this place and anchor, so the fresh water fills exactly over the dirty
// water's image. Change one bar's place and the two no longer line up.
constexpr Vec2 kWaterAt{644.51f, 148.8f};
constexpr Vec2 kWaterAnchor{0.68f, 0.14f};
// Added to a thing's y for its hint arrow: germ 1 lies at y 475.2, so its arrow stands at 525.2.
constexpr float kArrowAbove = 50.0f;
constexpr int kHandZ = 10;
constexpr int kBurstZ = 100;
constexpr float kBurstLife = 0.7f;

// The in-use leaves sit in the net (its own space).
constexpr Vec2 kNetLeafPlaces[] = {{110.87f, 188.4f}, {64.0f, 193.2f}, {73.92f, 168.0f},
                                   {83.83f, 186.0f},  {91.94f, 180.0f}, {97.35f, 182.4f},
                                   {125.3f, 187.2f}};
// Read at i - 1 for crack i, like kCrackSpots. The arrows stand 50 above those spots: 302.4 gives
// 352.4 and 366 gives 416. Move a crack and its glue and arrow have to be moved here too.
constexpr Vec2 kGlueAt[] = {{532.73f, 307.2f}, {504.79f, 364.8f}};
constexpr Vec2 kCrackArrowAt[] = {{539.04f, 352.4f}, {503.89f, 416.0f}};

// Null for a number outside Table..Toy (0 to 3), which piece() and option() pass on as a null
// sprite. The shop counts its items from 1, so its number needs one taken off before it comes
// here.
const pool::PieceRow* pieceRow(int p) {
  return p >= P::Table && p <= P::Toy ? &pool::kPieces[p] : nullptr;
}
}  // namespace

// A touch's rows, each over the state of what it takes, in the order the room tests them. None
// stops the others: one touch runs every row whose state it finds (two ready tools under one
// finger are both taken); the handlers test only where the touch lands.
const P::TouchRow P::kTouchRows[] = {
    on(&P::lid_, Ready, Began, &P::openJar),
    on(&P::lid_, Done, Began, &P::closeJar),
    on(&P::lid_, Held, Began, &P::pickGerm),  // the germs are taken while the jar stands open
    on(&P::litter_, Ready, Began, &P::pickLitter),
    toolPick(&P::brushTool_, &P::brush_),
    toolPick(&P::netTool_, &P::net_),
    on(&P::valve_, Ready, Began, &P::drainPool),
    toolPick(&P::bottleTool_, &P::bottle_),
    toolPick(&P::spongeTool_, &P::sponge_),
    on(&P::table_, Ready, Began, &P::openTableCloseUp),
    toolPick(&P::glueTool_, &P::glue_),
    on(&P::pieces_, {Choosable, FanOut}, Began, &P::shopTaps),
    toolPick(&P::pipeTool_, &P::pipe_),
    on(&P::pipe_, Held, Moved, &P::refillWithPipe),
    on(&P::lid_, Held, Moved, &P::dragGerm),
    on(&P::litter_, Ready, Moved, &P::dragLitter),
    on(&P::brush_, Held, Moved, &P::brushDust),
    on(&P::net_, Loaded, Moved, &P::carryLoadedNet),
    on(&P::net_, Held, Moved, &P::catchLeaves),
    on(&P::bottle_, Held, Moved, &P::pourLiquid),
    on(&P::sponge_, Held, Moved, &P::scrubPool),
    on(&P::glue_, Held, Moved, &P::glueCracks),
    on(&P::lid_, Held, Ended, &P::releaseGerm),
    on(&P::litter_, Ready, Ended, &P::releaseLitter),
    toolRelease(&P::brushTool_, &P::brush_),
    toolRelease(&P::netTool_, &P::net_),
    on(&P::net_, Loaded, Ended, &P::releaseFullNet),
    toolRelease(&P::bottleTool_, &P::bottle_),
    toolRelease(&P::spongeTool_, &P::sponge_),
    toolRelease(&P::glueTool_, &P::glue_),
    toolRelease(&P::pipeTool_, &P::pipe_),
};

engine::Scene* P::createScene() { return common::makeActivityScene<P>(); }

bool P::init() {
  if (!Layer::init()) return false;
  wisperlane::SceneRow row;
  row.coinsToGive = kCoinsToGive;
  row.iconAdType = -1;
  row.iconFrameAt = {75.0f, 672.0f};
  row.iconAdAt = {75.0f, 682.0f};
  overlays_ = wisperlane::beginScene(this, row, HandSwiming, coin_swimmingActivity);
  // The order of the builders matters. They add to the same layer, mostly at z 0, where what is
  // added later is drawn on top. buildMarkers also copies arrow pointers out of n_, so it has to
  // follow every builder that makes those arrows, and the bindings below need the finished nodes.
  buildRoom();
  buildFurniture();
  buildNetAndLeaves();
  buildJarAndGerms();
  buildLiquidAndLitter();
  buildTableCloseUp();
  buildOptions();
  buildMarkers();
  bindShop();
  bindHeldTools();
  // The node groups count from 1 and their slot 0 stays null, so the range starts one in: 8 slots
  // give the 7 leaves, and the stage's first item is leaf 1.
  leaves_.bind({}, {n_.leaf.begin() + 1, n_.leaf.end()}, nullptr, n_.dropMarker, nullptr);
  // The stage is given litter arrows 1 and 3 as its two spots, not the liquidDrop sprites, which
  // are built at scale 0. Pouring therefore depends on where those two arrows stand at the time,
  // and they are built above litter 1 and 3.
  pours_.bind({}, {&n_.binObjectArrow[1], &n_.binObjectArrow[3]}, nullptr, n_.dropMarker, nullptr);
  runAction(common::delayed(kFirstToolAfter, call([this] { toolsComes(Jar); })));
  handRun();
  // The rows go in before listening starts, and after the nodes and held tools are bound, because
  // the handlers work on both.
  touchRows_ = kTouchRows;
  cancelReleases_ = true;  // a cancelled touch lets go of what is held, as a lifted finger does
  listenToTouchesAndKeys();
  wisperlane::finishScene(this);
  return true;
}

// Also reached from keyReleased(), so any key let go ends the application.
void P::menuCloseCallback() { engine::Director::instance().end(); }

// ---- building ----

engine::Sprite* P::put(const char* image, Vec2 at, int opacity, engine::Node* parent, int z) {
  // Without a parent the sprite goes on the room's layer; with one, the place is in that parent's
  // own space and the sprite moves, scales and hides with it.
  engine::Sprite* s = common::addSprite(parent ? parent : this, image, at, z);
  // Opacity doubles as a state mark, so values must stay within 0 to 255: the cast would turn 256
  // into 0.
  s->setOpacity(uint8_t(opacity));
  return s;
}

// The touch rows read the int, not the node. Setting or fading the opacity alone leaves the rows
// acting on the old state, so a change of state has to come through here or write both.
void P::setMark(int& state, engine::Node* node, int mark) {
  state = mark;
  node->setOpacity(uint8_t(mark));
}

engine::Sprite* P::putArrow(Vec2 at, bool pulsing) {
  engine::Sprite* a = put("arrow.png", at);
  a->setVisible(false);
  // The pulse starts once, while the arrow is still hidden, so showing a hint later takes no more
  // than setVisible(true).
  if (pulsing) common::pulseForever(a, 1.1f, 1.0f, 0.3f);
  return a;
}

// Only makes the bar: the caller tests it for null and adds it to the layer, and so decides where
// it falls in the drawing order.
engine::ProgressTimer* P::putBar(const char* image, Vec2 at, float percent, Vec2 anchor) {
  return wisperlane::makeBarFill(image, {{1.0f, 0.0f}, percent, anchor, at});
}

// An effect that never runs out, kept hidden until a stage needs it. It may be null when the
// particle can't be made, so users of dustParticle and soapBubbles must test them.
engine::ParticleSystem* P::putEndless(const char* plist, int z) {
  engine::ParticleSystem* p = common::spawnParticle(this, plist, {417.35f, 63.6f}, 1.0f, z);
  if (!p) return nullptr;
  p->setDuration(engine::ParticleSystem::kDurationInfinity);
  p->setVisible(false);
  return p;
}

void P::buildRoom() {
  put("J_pool_view_bg.png", kCentre);
  n_.poolDirt = put("J_pool_dirt.png", {471.44f, 295.2f});
  // The dirty bar starts full and the fresh one empty, ready for the valve to drain the first and
  // the pipe to refill the second.
  n_.dirtyWaterBar = putBar("J_dirt_water.png", kWaterAt, 100.0f, kWaterAnchor);
  if (n_.dirtyWaterBar) addChild(n_.dirtyWaterBar);
  n_.freshWaterBar = putBar("J_fresh_water.png", kWaterAt, 0.0f, kWaterAnchor);
  if (n_.freshWaterBar) addChild(n_.freshWaterBar);
  n_.pipeUse = put("J_pipe_use.png", {1852.73f, 188.4f});
  n_.pipeUpWater = put("J_pipe_up_water.png", {689.58f, 177.6f});
  n_.pipeValve = put("J_pipe_coke.png", {1783.32f, 241.2f});
  n_.pipeThumb = put("J_pipe_thumb.png", {-587.16f, 55.2f});
  n_.waterPipe = put("J_water_pipe_use.png", {-180.42f, 177.6f});
  n_.waterPipe->setAnchorPoint({0.5f, 0.7f});
  n_.waterPipe->setVisible(false);
  // A child of the pipe: its place is in the pipe's space and it travels with it. Its own
  // visibility is separate, so showing the pipe does not start the flow.
  n_.waterPipeFlow = put("J_water_pipe_use_animation.png", {-70.0f, 685.0f}, 255, n_.waterPipe);
  n_.waterPipeFlow->setVisible(false);
  n_.slide = put("J_bg_slider.png", {128.0f, 429.6f});
  n_.towelStand = put("J_towel_stand.png", {84.73f, 114.0f});
  n_.basketShadow = put("J_basket_shadow.png", {684.17f, 427.2f});
  put("J_basket_front.png", {684.17f, 427.2f});
  put("J_basket_back.png", {684.17f, 427.2f});
}

void P::buildFurniture() {
  // The umbrella, tube and toy stay hidden until update() sees the payment; the table and chair
  // are in view from the start, but locked.
  n_.umbrellaUse = put("J_umbrella_use.png", {320.0f, 641.6f}, Waiting);
  n_.umbrellaUse->setVisible(false);
  n_.mainTable = put("J_main_table.png", {320.0f, 561.6f}, Locked);
  n_.tableCrackMark = put("J_creck_2.png", {320.0f, 561.6f}, Locked);
  n_.tableCrackMark->setScale(0.8f);
  n_.mainChair = put("J_main_chair.png", {922.14f, 476.4f}, Locked);
  n_.mainTube = put("J_tube_main.png", {655.32f, 255.6f}, Locked);
  n_.mainTube->setVisible(false);
  n_.mainToy = put("J_main_toy.png", {353.35f, 297.6f}, Locked);
  n_.mainToy->setVisible(false);
  // The pieces must exist by now, since each arrow takes its piece's position. Arrow slots follow
  // the shop's numbering, a Piece + 1: the toy, 3, has slot 4.
  for (int p = Table; p <= Toy; ++p) {
    engine::Sprite* a = putArrow(piece(p)->getPosition(), true);
    a->setScale(0.5f);
    n_.itemArrow[size_t(p + 1)] = a;
  }
}

void P::buildNetAndLeaves() {
  n_.netThumb = put("J_net_thumb.png", {-520.45f, 46.8f});
  n_.netBack = put("J_net_use_back.png", {-525.86f, 0.0f});
  n_.netBack->setVisible(false);
  n_.netBack->setAnchorPoint({0.6f, 0.2f});
  n_.leafBinBack = put("J_dustbin_back.png", {-723.27f, 87.6f});
  // Each leaf is made twice: one floating in the pool with its arrow, and a hidden copy inside
  // netBack that is carried with the net. The places count from 0 and the nodes from 1, hence i -
  // 1.
  for (int i = 1; i <= kLeaves; ++i) {
    const std::string image = common::numbered("J_poll_leaves_%d.png", i);
    const Vec2 at = kLeafPlaces[size_t(i - 1)];
    n_.leaf[size_t(i)] = put(image.c_str(), at, Waiting);
    n_.leafArrow[size_t(i)] = putArrow(at + Vec2(0, kArrowAbove), true);
    engine::Sprite* inNet = put(image.c_str(), kNetLeafPlaces[i - 1], Waiting, n_.netBack);
    inNet->setScale(0.98f);
    inNet->setVisible(false);
    n_.netLeaf[size_t(i)] = inNet;
  }
  // Added after the leaves, so a leaf dropped in the bin shows between its back and its front.
  n_.leafBinFront = put("J_dustbin_front.png", {-723.27f, 87.6f});
}

void P::buildJarAndGerms() {
  n_.jarBack = put("J_jar_back.png", {-720.56f, 102.8f});
  for (int i = 1; i <= kDusts; ++i)
    n_.floorDust[size_t(i)] =
        put(common::numbered("J_floor_dust_%d.png", i).c_str(), kDustPlaces[size_t(i - 1)]);
  for (int i = 1; i <= kGerms; ++i) {
    const Vec2 at = kGermHomes[size_t(i - 1)];
    n_.germ[size_t(i)] = put("J_jerms.png", at, Waiting);
    n_.germArrow[size_t(i)] = putArrow(at + Vec2(0, kArrowAbove), true);
  }
  n_.netFront = put("J_net_use_front.png", {80.23f, 118.8f}, 255, n_.netBack, 1);
  // Replaces the z of 1 given above. Either lifts the net's front over the leaf copies, which sit
  // at 0 in the same parent.
  n_.netFront->setLocalZOrder(10);
  // A second front on the layer itself, at z 500. It is not a child of the net, so it has to be
  // moved along separately.
  n_.netFrontOverlay = put("J_net_use_front.png", {-219.77f, 118.8f}, 255, nullptr, 500);
  // The jar's front and lid are at z 1, above the germs at 0, so germs in the jar are seen behind
  // the front.
  n_.jarFront = put("J_jar_front.png", {-723.27f, 105.2f}, 255, nullptr, 1);
  n_.jarLid = put("J_jar_up.png", {-723.27f, 160.4f}, 255, nullptr, 1);
}

void P::buildLiquidAndLitter() {
  for (int i = 1; i <= 2; ++i) {
    engine::Sprite* drop =
        put(common::numbered("J_liquid_drop_%d.png", i).c_str(), kDropSpots[size_t(i - 1)]);
    // No size until poured on; the sprite itself stays visible.
    drop->setScale(0.0f);
    n_.liquidDrop[size_t(i)] = drop;
  }
  n_.liquidThumb = put("J_liduid_thumb.png", {-554.7f, 81.6f});
  n_.liquidUse = put("J_liduid_use_1.png", {-713.35f, 60.0f});
  n_.liquidUse->setVisible(false);
  n_.objectBinBack = put("J_dustbin_back.png", {-723.27f, 87.6f});
  for (int i = 1; i <= kLitter; ++i) {
    const Vec2 at = kLitterHomes[size_t(i - 1)];
    n_.binObject[size_t(i)] =
        put(common::numbered("J_dustbin_object_%d.png", i).c_str(), at, Waiting);
    n_.binObjectArrow[size_t(i)] = putArrow(at + Vec2(0, kArrowAbove), true);
  }
  n_.objectBinFront = put("J_dustbin_front.png", {-723.27f, 87.6f});
  n_.dustParticle = putEndless("DustParticle.plist", 0);
  n_.brush = put("J_brush.png", {-510.54f, 100.8f});
  // The anchor is the point that setPosition places, so the brush's home and its tip offsets are
  // measured from here. Changing it shifts where the brush appears to rub.
  n_.brush->setAnchorPoint({0.8f, 0.8f});
  n_.sponge = put("J_sponge.png", {-713.35f, 60.0f});
  n_.soapBubbles = putEndless("bubblesSoap 4.plist", 100);
}

void P::buildTableCloseUp() {
  n_.popupShade = put("J_popup_back.png", kCentre, 0);
  n_.tablePopup = engine::Layer::create();
  // Put away by both position and scale. Once it stands at the origin at full size, its children's
  // places match the room's.
  n_.tablePopup->setPosition({1200.0f, 0.0f});
  n_.tablePopup->setScale(0.0f);
  addChild(n_.tablePopup);
  put("J_popu_frame.png", kCentre, Waiting, n_.tablePopup);
  put("J_popup_table.png", kCentre, Waiting, n_.tablePopup);
  // Each crack is made twice at the same place, on the layer and in the close-up. The layer's
  // cracks and glue are added after the popup, so they are drawn over it.
  for (int i = 1; i <= kCracks; ++i) {
    const std::string crackImage = common::numbered("J_creck_%d.png", i);
    const Vec2 at = kCrackSpots[size_t(i - 1)];
    n_.crack[size_t(i)] = put(crackImage.c_str(), at);
    n_.crack[size_t(i)]->setVisible(false);
    n_.popupCrack[size_t(i)] = put(crackImage.c_str(), at, 255, n_.tablePopup);
    // Opacity 0 is an empty crack. kGlueRub raises it by 2 a step to 250, which takes 125 steps.
    n_.glue[size_t(i)] = put(common::numbered("J_glue-%d.png", i).c_str(), kGlueAt[i - 1], 0);
    n_.crackArrow[size_t(i)] = putArrow(kCrackArrowAt[i - 1], false);
  }
  n_.glueBottleThumb = put("J_glue_bottle_thumb.png", {1726.54f, 271.2f});
  n_.glueBottleUse = put("J_glue_bottle_use.png", {1726.54f, 271.2f});
  n_.glueBottleUse->setVisible(false);
}

// Interleaved by number: table 1, chair 1, tube 1, toy 1, table 2, ...
void P::buildOptions() {
  // A piece's five options all start on its one optionHome at scale 0, so a closed fan shows
  // nothing. kOptionSpots holds where they fan out to.
  for (int k = 1; k <= 5; ++k)
    for (int p = Table; p <= Toy; ++p) {
      const pool::PieceRow& row = pool::kPieces[p];
      engine::Sprite* o = put(common::numbered(row.optionImage, k).c_str(), row.optionHome);
      o->setScale(0.0f);
      (n_.*row.options)[size_t(k)] = o;
    }
}

void P::buildMarkers() {
  // One marker serves the leaves, the pours and the held tools: it is carried at the tool's tip,
  // and the stages test it instead of the finger.
  n_.dropMarker =
      common::addSprite(this, "A_dummy_dot.png", {600.0f, 184.79f}, 0, {0.5f, 0.5f}, false);
  n_.farMarker =
      common::addSprite(this, "A_dummy_dot.png", {-1200.0f, 439.08f}, 0, {0.5f, 0.5f}, false);
  n_.farMarker->setScale(2.0f);
  n_.dragHand = common::addSprite(this, "A_Hand_Indication.png", {405.64f, 716.52f}, kHandZ,
                                  {0.5f, 0.5f}, false);
  n_.dragHand->setScale(0.5f);
  n_.tapHand.buildPulsing(this, {.image = "A_Hand_Indication.png", .at = {292.06f, 129.6f},
                                 .rotation = 0.0f, .z = kHandZ});
  n_.progress.build(this, wisperlane::trayBarPanel({-960.34f, 384.0f}));

  // The four groups fill the array exactly: 5 + 2 + 10 + 7 = 24, so germs take slots 0 to 4,
  // cracks 5 and 6, litter 7 to 16 and leaves 17 to 23. Raising a count means enlarging arrows_ as
  // well, and reordering the loops changes which arrow a slot means.
  size_t a = 0;
  for (int i = 1; i <= kGerms; ++i) arrows_[a++] = n_.germArrow[size_t(i)];
  for (int i = 1; i <= kCracks; ++i) arrows_[a++] = n_.crackArrow[size_t(i)];
  for (int i = 1; i <= kLitter; ++i) arrows_[a++] = n_.binObjectArrow[size_t(i)];
  for (int i = 1; i <= kLeaves; ++i) arrows_[a++] = n_.leafArrow[size_t(i)];
  tray_.setDragHand(n_.dragHand);
  tray_.setArrows(arrows_);
}

engine::Sprite* P::piece(int p) const {
  const pool::PieceRow* row = pieceRow(p);
  return row ? n_.*row->piece : nullptr;
}

// Null for an unknown piece. Only p is tested: k must be 1 to 5, and slot 0 holds null.
engine::Sprite* P::option(int p, int k) const {
  const pool::PieceRow* row = pieceRow(p);
  return row ? (n_.*row->options)[size_t(k)] : nullptr;
}

// ---- helpers of every stage ----

engine::ParticleSystem* P::burst(const char* plist, Vec2 at) {
  // The member names the latest burst only; a new one replaces the pointer. Null when nothing was
  // spawned, so callers test the result.
  burstParticle_ = common::spawnParticle(this, plist, at, 1.0f, kBurstZ);
  if (burstParticle_) burstParticle_->setDuration(kBurstLife);
  return burstParticle_;
}

void P::award(Vec2 from) {
  if (overlays_.coin) overlays_.coin->Coin_Add(from);
}

void P::hideHints() { tray_.stopHand(); }

void P::hideOverlay() {
  if (overlays_.hand) overlays_.hand->ShowOverlay(false);
}

// The finishing sparkle of kind 3, its praise, placed at a point.
void P::sparkleAt(Vec2 at) {
  // The place is set last, on whatever slot 3 holds after the call for kind 3. The slot starts out
  // null, hence the test.
  ParticleCallTools(3);
  randomSound();
  if (toolParticle_[3]) toolParticle_[3]->setPosition(at);
}

// ---- the payment poll, on from the purchase until the payment is seen ----

void P::update(float) {
  engine::log("Updaye Callll");
  // Until the payment is seen, a frame ends here. What follows runs once, because it ends by
  // unscheduling this update.
  if (!wisperlane::paymentArrived()) return;
  ParticleCallTools(3);
  randomSound();
  if (toolParticle_[3]) toolParticle_[3]->setPosition({318.2f, 673.2f});
  n_.umbrellaUse->setVisible(true);
  n_.mainToy->setVisible(true);
  n_.mainTube->setVisible(true);
  // Opens the shop: the shopTaps row runs only while the pieces are Choosable or FanOut.
  markPieces(Choosable);
  handRun();
  for (int i = 1; i <= 4; ++i) n_.itemArrow[size_t(i)]->setVisible(true);
  // Cleared together with the schedule, so that pollsPayment() agrees with whether update() still
  // runs.
  polling_ = false;
  unscheduleUpdate();
}
