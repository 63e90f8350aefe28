/*
 * Runs a clean-up activity as one long chain of numbered steps: litter into a bin, three areas
 * poured, scrubbed and rinsed in close-ups, a mirror wiped and pieced together, then wall tiles
 * replaced. init() hands the hint, effect and touch tables to the base and builds the nodes; the
 * touch table then picks the handlers by the current step and touch phase. A handler that succeeds
 * describes its outcome to endStage: the step to enter at once, the animations and sounds, and
 * often a second step entered after a delay. That step number is the state shared by touches,
 * hints and effects, so the delays given to one stage have to agree with each other.
 */
#include "school/Toilet_ViewSchool.h"

#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "school/SchoolScene.h"

namespace {

// These two names appear again as plain strings, the first in tapFlush and the second in the
// effect row of Finished, so a renamed sound has to be changed in both places.
constexpr const char* kPreloads[] = {"P061_toilet_flushk.mp3", "cheerk.mp3"};

constexpr const char* kWater = "Effect_waterk.mp3";
constexpr const char* kBrushLoop = "brush_brushing_hairk.mp3";
constexpr int kZ = 10;  // the close-ups, their tools, the bars and the hit sprites
// Well left of the picture, which is centred on 512, 384. Bottles, brushes and towel are built
// here and stay out of a finger's reach until an animation eases them in to kToolRest.
constexpr Vec2 kToolPark{-409.070267f, 147.600204f};
// The brush bubbles are built hidden here, shown once their brush has arrived, and glide back here
// whenever the brush is let go.
constexpr Vec2 kBubblesRest{79.323761f, 199.200272f};
constexpr Vec2 kBubblesAway{2000.0f, 2000.0f};
constexpr Vec2 kHeadPark{-522.82f, 303.60f};
constexpr Vec2 kWashbasinAreaAt{443.49292f, 304.800262f};
constexpr Vec2 kUrinalAreaAt{886.084717f, 345.600311f};
using T = Toilet_ViewSchool;
using common::BarFrame;
constexpr int kDirtGone = 0, kBubblesFull = 255;  // an area's dirt and bubbles once it is scrubbed

// clang-format off
// ---- litter ----
constexpr Vec2 kBinAt{274.03f, 166.80f};
// The depths make the bin a pocket. Its back is at 1 and its front at 6, while litter is built at
// 1 and carried at kHeldTrashZ, 5, so an item passes in front of the back and behind the front.
constexpr common::BinRow kBin{.back = "dust_bin_backk.png", .front = "dust_bin_upk.png",
                              .start = kBinAt, .home = kBinAt, .backZ = 1, .frontZ = 6,
                              .sparkleAt = {282.401306f, 280.17746f}, .dropSoundFirst = true,
                              .dropSound = T::kLandingSound};
constexpr Vec2 kTrashLanding[T::kTrashCount] = {
    {304.68f, 210.0f}, {304.68f, 210.0f}, {304.68f, 210.0f}, {314.68f, 210.0f},
    {304.68f, 210.0f}, {304.68f, 210.0f}, {304.68f, 210.0f}, {320.68f, 210.0f}};
// Has to stay above 1, where the other litter and the door picture are, and below the bin front at
// 6, or a carried item would slide over the lid instead of behind it.
constexpr int kHeldTrashZ = 5;

// ---- the pours: a bottle's way over its target and back ----
constexpr Vec2 kBasinPour[] = {{355.154877f, 387.600342f}, {692.281799f, 390.000336f},
                               {690.478943f, 218.400223f}, {369.577393f, 212.400208f},
                               {355.154877f, 387.600342f}};
// Paired by index with kBasinPour, whose length drives the loop in pourIntoBasin, so a point added
// there needs a time here. The five legs take 0.5 + 0.75 + 0.75 + 0.25 + 1.0 = 3.25 s.
constexpr float kBasinPourSeconds[] = {0.5f, 0.75f, 0.75f, 0.25f, 1.0f};
// Each pair holds the start and the end of a slow sweep to the right; the first point is reached
// in 0.5 s and the second 3 s later.
constexpr Vec2 kLeftPour[] = {{197.408325f, 285.200256f}, {376.788696f, 285.200256f}};
constexpr Vec2 kRightPour[] = {{635.493042f, 285.200256f}, {839.211426f, 285.200256f}};
constexpr common::RubRow kToiletRub{.bar = T::ToiletBar, .share = T::kRubShare, .floor = 10, .stepDown = 1};
constexpr common::RubRow kBasinRub{.bar = T::WashbasinBar, .share = T::kRubShare, .floor = 10, .stepDown = 1};
// Both urinals feed one bar but keep their own dirt, so each gets only part of the rubs that fill
// it. The step of 2 lets each dirt fade twice as fast per rub as in the areas with a single dirt.
constexpr common::RubRow kUrinalRub{.bar = T::UrinalBar, .share = T::kRubShare, .floor = 10, .stepDown = 2};
constexpr common::RubRow kMirrorRub{.bar = T::MirrorBar, .share = T::kRubShare, .floor = 10, .stepDown = 1};

// ---- tiled wall ----
constexpr Vec2 kTileBedAt[2] = {{341.63f, 496.80f}, {795.94f, 277.20f}};
// The first three spots lie around tile bed 0 and the last three around bed 1, so the order
// matters: bed b owns the indices from 3 * b to 3 * b + 2.
constexpr Vec2 kGlueSpotAt[6] = {{298.37f, 538.80f}, {393.01f, 540.00f}, {339.83f, 453.60f},
                                 {741.86f, 308.40f}, {847.32f, 308.40f}, {798.65f, 231.60f}};
constexpr Vec2 kRingAt[2] = {{342.54f, 496.80f}, {796.85f, 270.00f}};
constexpr Vec2 kWallTileAt[2] = {{339.83f, 500.40f}, {795.04f, 279.60f}};

// ---- hints (GenRightPointer_Method) ----
using common::HintKind;
constexpr HintKind Drag = HintKind::Drag, Tap = HintKind::Tap;
constexpr Vec2 kToolCorner{87.436447f, 306.000305f};
constexpr Vec2 kIntoBowl{498.478882f, 406.800323f};
constexpr Vec2 kUrinalCorner{88.33786f, 303.600281f};
constexpr Vec2 kLeftUrinalHint{279.436523f, 406.800323f};
constexpr Vec2 kGunCorner{141.52f, 291.60f};
constexpr Vec2 kRing1Hint{331.72f, 589.20f};
constexpr Vec2 kRing2Hint{784.23f, 324.00f};
// Many rows carry the short in-between step, not the one that takes the tap. After the litter, for
// example, TrashDone is current when the hint comes at 1.4 s, and ToiletWaits, where the toilet
// answers, begins only at 1.5 s. A new stage with a delayed second step needs its row under the
// first one.
const common::HintRow kHints[] = {
    {T::TrashWaits, Drag, {370.48f, 208.80f}, {262.31f, 345.60f}},       // litter into the bin
    {T::TrashDone, Tap, {47.77f, 373.20f}},                              // the left toilet
    {T::ToiletBottleWaits, Drag, kToolCorner, kIntoBowl},                // bottle to the bowl
    {T::ToiletBrushWaits, Drag, kToolCorner, kIntoBowl},                 // brush to the bowl
    {T::ToiletRubbed, Tap, {499.38f, 697.20f}},                          // the flush
    {T::Flushing, Tap, {437.18f, 445.20f}},                              // the washbasin
    {T::BasinBottleWaits, Drag, kToolCorner, kIntoBowl},                 // bottle to the basin
    {T::BasinBrushWaits, Drag, kToolCorner, kIntoBowl},                  // brush to the basin
    {T::BasinRubbed, Tap, {512.901428f, 609.600403f}},                   // the faucet
    {T::Rinsing, Tap, {809.464905f, 391.200287f}},                       // the urinals
    {T::LeftPourWaits, Drag, kUrinalCorner, kLeftUrinalHint},            // bottle, left urinal
    {T::LeftPouring, Drag, kUrinalCorner, {727.436768f, 366.000305f}},   // bottle, right urinal
    {T::UrinalBrushWaits, Drag, kUrinalCorner, kLeftUrinalHint},         // brush to the urinals
    {T::UrinalsRubbed, Tap, {275.830902f, 686.400452f}},                 // the left valve
    {T::LeftFlushing, Tap, {718.422607f, 686.400452f}},                  // the right valve
    {T::RightFlushing, Tap, {438.084503f, 658.800415f}},                 // the broken mirror
    {T::TowelWaits, Drag, kToolCorner, kIntoBowl},                       // towel to the mirror
    {T::MirrorWiped, Tap, {486.76f, 478.80f}},                           // the pop-up mirror
    {T::ShardBoardOpening, Drag, {189.30f, 537.60f}, {411.04f, 531.60f}},  // glass piece 1
    {T::MirrorMended, Tap, {362.37f, 140.40f}},                          // the broken tiles
    {T::TilesOpening, Tap, {329.92f, 582.00f}},                          // broken tile 1
    {T::Tile1Shaking, Tap, {329.92f, 582.00f}},
    {T::Tile1ShakingAgain, Tap, {329.92f, 582.00f}},
    {T::Tile1Falling, Tap, {789.63f, 308.40f}},                          // broken tile 2
    {T::Tile2Shaking, Tap, {789.63f, 308.40f}},
    {T::Tile2ShakingAgain, Tap, {789.63f, 308.40f}},
    {T::Tile2Falling, Drag, kGunCorner, kRing1Hint},                     // glue gun, ring 1
    {T::FirstGluing, Drag, kGunCorner, kRing2Hint},                      // glue gun, ring 2
    {T::SecondGluing, Drag, kGunCorner, kRing1Hint},                     // new tile, ring 1
    {T::FirstTileLanding, Drag, kGunCorner, kRing2Hint},                 // new tile, ring 2
};

// ---- effects (Etc_Method) ----
const common::EffectRow kEffects[] = {
    {.step = T::TrashDone, .particle = kSparkle, .at = {558.76f, 64.71f}, .sounds = {kParticleSound}},
    {.step = T::ToiletBrushWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = T::ToiletRubbed, .toolBack = 1.0f},
    {.step = T::Flushing, .particle = "ToiletCleank.plist", .at = {53.18f, 298.80f},
     .sounds = {kClap, kParticleSound}, .z = 0, .ownMember = true},
    {.step = T::BasinBrushWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {.step = T::BasinRubbed, .toolBack = 1.0f},
    {.step = T::Rinsing, .particle = "WashbasinCleank.plist", .at = {446.197144f, 313.200256f},
     .sounds = {kClap, kParticleSound}, .z = 0, .ownMember = true},
    {T::LeftPouring},
    {.step = T::UrinalBrushWaits, .toolBack = 1.0f, .toolCome = 2.0f},
    {T::UrinalsRubbed},
    {T::LeftFlushing},
    {.step = T::RightFlushing, .particle = "UrinalCleank.plist", .at = {892.394531f, 343.200287f},
     .sounds = {kClap, kParticleSound}, .z = 0, .ownMember = true},
    {.step = T::MirrorWiped, .particle = kSparkle, .at = {498.48f, 414.00f},
     .sounds = {kParticleSound}, .toolBack = 1.0f},
    {.step = T::MirrorMended, .particle = "UrinalCleank.plist", .at = {448.00f, 580.80f},
     .sounds = {kClap}, .z = 0, .ownMember = true},
    {T::Tile1Shaking}, {T::Tile1ShakingAgain}, {T::Tile1Falling}, {T::Tile2Shaking},
    {T::Tile2ShakingAgain},
    {.step = T::Tile2Falling, .toolCome = 2.0f},
    {T::FirstGluing},
    {.step = T::SecondGluing, .toolBack = 1.0f, .toolCome = 2.0f},
    {T::FirstTileLanding},
    {.step = T::Finished, .particle = "View_Endk.plist", .at = {512.0f, 384.0f},
     .sounds = {kParticleSound, "cheerk.mp3"}, .toolBack = 1.0f, .ownMember = true},  // the burst
};
// clang-format on

engine::Sprite* putHidden(engine::Node* parent, const std::string& image, Vec2 at, int z = kZ) {
  // Built at full size but invisible, so show() or setVisible(true) is enough to reveal it. A node
  // from putClosed is the opposite case: it is visible at scale 0 and has to be scaled up.
  return addSprite(parent, image, at, z, {0.5f, 0.5f}, false);
}

// A close-up's picture, closed (scale 0) until its stage opens it.
engine::Sprite* putClosed(engine::Node* parent, const std::string& image, Vec2 at) {
  return addSprite(parent, image, at, kZ, 0.0f);
}

// Numbered or paired pictures made in a loop at the parking point, then each sent to its place.
template <size_t N>
std::array<engine::Sprite*, N> putSet(engine::Node* parent,
                                      const std::function<std::string(int)>& image,
                                      const Vec2 (&at)[N], int z = kZ, float scale = 1.0f) {
  // N comes from the length of the position array, so adding a position adds a picture. Picture
  // numbers start at 1 while the result is indexed from 0: made[0] is picture 1 at at[0].
  std::array<engine::Sprite*, N> made{};
  for (size_t k = 0; k < N; ++k) made[k] = addSprite(parent, image(int(k + 1)), kParking, z, scale);
  for (size_t k = 0; k < N; ++k) made[k]->setPosition(at[k]);
  return made;
}
// Every picture of the set uses the same image, so the number is ignored. The lambda keeps the
// pointer and not a copy of the text, so the argument has to outlive it, as a string literal does.
std::function<std::string(int)> same(const char* image) {
  return [image](int) { return std::string(image); };
}
// Keeps the pattern's pointer like same(), and fills in the number on each call:
// "glass_cut_%dk.png" gives glass_cut_1k.png for the first piece.
std::function<std::string(int)> format(const char* pattern) {
  return [pattern](int k) { return numbered(pattern, k); };
}

// A liquid fill: a progress timer over its own picture at 0 %; null when it cannot be made.
engine::ProgressTimer* addFill(engine::Node* parent, const char* image, Vec2 at,
                               engine::ProgressTimer::Type type, Vec2 midpoint, float scale = 1.0f,
                               Vec2 changeRate = {1.0f, 1.0f}) {
  engine::ProgressTimer* fill = engine::ProgressTimer::create(engine::Sprite::create(image));
  if (!fill) return nullptr;
  fill->setType(type);
  fill->setMidpoint(midpoint);
  // Matters for the BAR type: a rate of {1, 0} lets the picture grow in width only, at its full
  // height, starting from the side the midpoint names.
  fill->setBarChangeRate(changeRate);
  if (type == engine::ProgressTimer::Type::RADIAL) fill->setRotation(360.0f);
  fill->setPercentage(0.0f);
  fill->setPosition(at);
  fill->setScale(scale);
  parent->addChild(fill, kZ);
  return fill;
}

// One scale serves both axes. The parent keeps the sprite, so a caller that never tests the box
// may drop the returned pointer.
engine::Sprite* hitSprite(engine::Node* layer, Vec2 at, float scale = 1.0f) {
  return common::addHitSprite(layer, at, scale, scale, kZ);
}

// A finished tool: to its rest point, then out to the left.
engine::ActionPtr homeAndOut(float seconds = 1.0f) {
  // At the default this lasts 2 s, 1 s to the rest point and 1 s out, which matches the 2 s that
  // finishScrub and finishMirrorWhenBarFull wait before they let the next tap count.
  return sequence(moveTo(seconds, T::kToolRest), moveBy(1.0f, kOut));
}

// A brush's bubbles leave with it: hidden, then parked away.
engine::ActionPtr parkBubbles() { return sequence(hide(), moveTo(0.1f, kBubblesAway)); }

}  // namespace

// =============================================================================================
// The step table: each row acts at its step, in this order

// clang-format off
const Toilet_ViewSchool::TouchRow Toilet_ViewSchool::kTouchRows[] = {
    on(kAnyStep, Began, &T::touchTopBar),
    on(TrashWaits, Began, &T::pickTrash),
    on(ToiletWaits, Began, &T::tapToilet),
    toolPick(&T::toiletBottleTool_),
    toolPick(&T::toiletBrushTool_),
    on(FlushWaits, Began, &T::tapFlush),
    on(WashbasinWaits, Began, &T::tapWashbasin),
    toolPick(&T::basinBottleTool_),
    toolPick(&T::basinBrushTool_),
    on(FaucetWaits, Began, &T::tapFaucet),
    on(UrinalsWait, Began, &T::tapUrinals),
    toolPick(&T::urinalBottleTool_),
    toolPick(&T::urinalBrushTool_),
    on(LeftValveWaits, Began, &T::tapLeftValve),
    on(RightValveWaits, Began, &T::tapRightValve),
    on(MirrorWaits, Began, &T::tapMirror),
    toolPick(&T::towelTool_),
    on(PopUpMirrorWaits, Began, &T::tapPopUpMirror),
    on(GlassWaits, Began, &T::pickGlass),
    on(TilesWait, Began, &T::tapTiles),
    on({Tile1FirstKnock, Tile1SecondKnock, Tile1LastKnock, Tile2FirstKnock, Tile2SecondKnock,
        Tile2LastKnock},
       Began, &T::knockTile),
    toolPick(&T::glueGunTool_),
    toolPick(&T::firstTileTool_),
    toolPick(&T::secondTileTool_),

    on(TrashWaits, Moved, &T::carryTrash),
    on(TrashWaits, Moved, &T::closeTrashWhenAllIn),
    toolCarry(&T::toiletBottleTool_),
    toolCarry(&T::toiletBrushTool_),
    on(ToiletBrushHeld, Moved, &T::scrubToilet),
    on(ToiletBrushHeld, Moved, &T::finishToiletWhenBarFull),
    toolCarry(&T::basinBottleTool_),
    toolCarry(&T::basinBrushTool_),
    on(BasinBrushHeld, Moved, &T::scrubBasin),
    on(BasinBrushHeld, Moved, &T::finishBasinWhenBarFull),
    toolCarry(&T::urinalBottleTool_),
    toolCarry(&T::urinalBrushTool_),
    on(UrinalBrushHeld, Moved, &T::scrubUrinals),
    on(UrinalBrushHeld, Moved, &T::finishUrinalsWhenBarFull),
    toolCarry(&T::towelTool_),
    on(TowelHeld, Moved, &T::wipeMirror),
    on(TowelHeld, Moved, &T::finishMirrorWhenBarFull),
    on(GlassWaits, Moved, &T::carryGlass),
    on(GlassWaits, Moved, &T::closeGlassWhenAllIn),
    toolCarry(&T::glueGunTool_),
    toolCarry(&T::firstTileTool_),
    toolCarry(&T::secondTileTool_),

    on(TrashWaits, Ended, &T::returnTrash),
    toolRelease(&T::toiletBottleTool_),
    toolRelease(&T::toiletBrushTool_),
    toolRelease(&T::basinBottleTool_),
    toolRelease(&T::basinBrushTool_),
    toolRelease(&T::urinalBottleTool_),
    toolRelease(&T::urinalBrushTool_),
    toolRelease(&T::towelTool_),
    on(GlassWaits, Ended, &T::returnGlass),
    toolRelease(&T::glueGunTool_),
    toolRelease(&T::firstTileTool_),
    toolRelease(&T::secondTileTool_),
};
// clang-format on

// =============================================================================================
// Construction

engine::Scene* Toilet_ViewSchool::createScene() {
  return common::makeActivityScene<Toilet_ViewSchool>();
}

// The build order is also the drawing order. The close-ups, tools and bars share the depth kZ, and
// siblings of equal depth are drawn in the order they were added, so moving a builder call changes
// what covers what. The mirror's close-up, for instance, has to come before the shard board that
// opens over it.
bool Toilet_ViewSchool::init() {
  if (!Layer::init()) return false;
  // Hands over the tables and the two groups whose placed items earn praise; runEffects later
  // walks these groups and the effect rows.
  beginSchool({.frame = common::frames::kSchoolLate,
               .nextLevel = 4,
               .hints = kHints,
               .effects = kEffects,
               .rows = kTouchRows,
               .praising = {&trash_, &glass_},
               .preloads = kPreloads,
               .tag = kTag});

  addSprite(this, "toilet_view_bgk.png", {512, 384});
  topBar_.buildHomeAndMore(this, frame_.topBar);
  placeIconAdCorner();
  topBar_.buildNext(this, frame_.topBar);
  buildRoom();
  buildTrash();
  buildToiletPopUp();
  buildWashbasinPopUp();
  buildUrinalPopUp();
  buildMirrorPopUps();
  buildTilesPopUp();
  common::StageBarsLayout bars = kLateBars;
  bars.z = kZ;
  // The bars follow the close-ups so that, at the same depth, they are drawn over them. They also
  // have to exist before bindTools runs, because it passes bars_.bar(...) to the rub stages.
  bars_.build(this, 4, bars);
  openScene(kLateHintHand);
  return true;
}

// The toilet, washbasin and urinal are each a clean picture with a dirt picture on top, so
// cleaning one in the room only means hiding its dirt. The mirror is different: its broken picture
// and its dust are both hidden at the end and the clean picture, hidden until then, is shown.
void Toilet_ViewSchool::buildRoom() {
  brokenTiles_ = addSprite(this, "Two_Brokenk.png", {502.99f, 73.20f});
  toiletArea_ = addSprite(this, "laft_side_toilet_bgk.png", {57.69f, 312.00f});
  toiletDirt_ = addSprite(this, "Left_Dirty_Toiletk.png", {57.69f, 312.00f});
  washbasinArea_ = addSprite(this, "bg_washbasink.png", kWashbasinAreaAt);
  washbasinDirt_ = addSprite(this, "bg_washbasin_dustk.png", kWashbasinAreaAt);
  urinalArea_ = addSprite(this, "right_toilet_bgk.png", kUrinalAreaAt);
  urinalDirt_ = addSprite(this, "right_toilet_dustk.png", kUrinalAreaAt);
  brokenMirror_ = addSprite(this, "Broken_Mirrork.png", {445.30f, 585.60f});
  cleanMirror_ = putHidden(this, "mirror_bgk.png", {445.30f, 585.60f}, 0);
  mirrorDust_ = addSprite(this, "mirror_bg_dusttk.png", {445.30f, 585.60f});
  // Depth 1 puts this picture over the clean mirror at 0. The litter is also built at 1 but added
  // later, so it is drawn in front.
  addSprite(this, "toilet_view_dork.png", {512, 384}, 1);
}

void Toilet_ViewSchool::buildTrash() {
  // The back is added before the litter because both have depth 1 and the later sibling is drawn
  // on top.
  bin_.buildBack(this, kBin);
  std::array<engine::Sprite*, kTrashCount> items{};
  for (int k = 0; k < kTrashCount; ++k)
    items[size_t(k)] = addSprite(this, numbered("obj_%dk.png", k + 1), kParking, 1, {1.0f, 0.5f});
  // The order of adding fixes an item's index in trash_, and carryTrash uses that index for
  // kTrashLanding and for the cue's number, so the three have to stay in step.
  for (int k = 0; k < kTrashCount; ++k) {
    items[size_t(k)]->setPosition(kTrashHome[k]);
    trash_.add(items[size_t(k)], kTrashHome[k]);
  }
  bin_.buildFront(this);
}

// These parts are separate children of the scene, not of a common layer. Opening and closing
// therefore name the parts one by one, and the fill and the bubbles have to be faded out by
// tapFlush because no parent shrinks them away.
void Toilet_ViewSchool::buildToiletPopUp() {
  toiletPopUp_[0] = putClosed(this, "laft_side_toilet_popup_bgk.png", {512, 384});
  toiletPopUp_[1] = putClosed(this, "laft_side_toilet_popup_toilet_upk.png", {506.59f, 361.20f});
  toiletPopUp_[2] = putClosed(this, "laft_side_toilet_popup_toilet_backk.png", {506.59f, 361.20f});
  toiletPopUpDirt_ = putClosed(this, "laft_side_toilet_popup_dustk.png", {513.80f, 354.00f});
  toiletPopUpDirt_->setOpacity(255);
  // The fill is at full scale from the start and shows nothing only because it stands at 0 %. The
  // bubbles below are likewise in place but at opacity 0.
  toiletFill_ = addFill(this, "Toilet_Liquidk.png", {520.11f, 298.80f},
                        engine::ProgressTimer::Type::RADIAL, {0.5f, 0.5f});
  toiletBottle_ = addSprite(this, "liqit_bottlek.png", kToolPark, kZ);
  toiletBubbles_ = addSprite(this, "Bubbles_on_Toiletk.png", {521.92f, 332.40f}, kZ);
  toiletBubbles_->setOpacity(0);
  flushWater_ = putClosed(this, "laft_side_toilet_popup_waterk.png", {521.01f, 282.00f});
  toiletBrushBubbles_ = hiddenParticle(this, "BrushBubblek.plist", kBubblesRest, kZ);
  toiletBrush_ = addSprite(this, "brushk.png", kToolPark, kZ);
}

// The fixed parts hang on one layer at scale 0, so a single scaleTo opens or closes them together.
// The bottle, the brush, its bubbles and the faucet water are children of the scene, so the
// layer's scale does not touch them and they can move or show on their own.
void Toilet_ViewSchool::buildWashbasinPopUp() {
  washbasinPopUp_ = engine::Layer::create();
  washbasinPopUp_->setScale(0.0f);
  addChild(washbasinPopUp_, kZ);
  engine::Layer* popUp = washbasinPopUp_;
  addSprite(popUp, "washbasin_popup_bgk.png", {512, 384}, kZ);
  addSprite(popUp, "washbasin_popupk.png", {502.084503f, 385.200287f}, kZ);
  basinDirt_ = addSprite(popUp, "washbasin_popup_dustk.png", {524.61969f, 388.800323f}, kZ);
  basinDirt_->setOpacity(255);
  basinFill_ = addFill(popUp, "liqitk.png", {523.718323f, 366.000305f},
                       engine::ProgressTimer::Type::RADIAL, {0.1f, 0.5f});
  basinBubbles_ = addSprite(popUp, "Bubble_On_Washbasink.png", {521.915466f, 385.200287f}, kZ);
  basinBubbles_->setOpacity(0);
  // On the scene and not on the layer, so it does not shrink with the close-up. tapFaucet hides it
  // after 3 s, the moment the layer starts to close.
  faucetWater_ = hiddenParticle(this, "Yorb_Blue_waterk.plist", {530.028198f, 423.600342f}, kZ);
  addSprite(popUp, "washbasin_popup_nalk.png", {523.718323f, 481.200317f}, kZ);
  basinBottle_ = addSprite(this, "liqit_bottlek.png", kToolPark, kZ);
  // Closed inside a layer that is itself closed: opening the washbasin does not reveal this water,
  // which stays at scale 0 until tapFaucet scales it up. The flush particles below work the same
  // way.
  basinWater_ = putClosed(popUp, "washbasin_popup_waterk.png", {511.098602f, 376.800293f});
  basinFlush_ =
      common::spawnParticle(popUp, "BasinFlushk.plist", {526.422546f, 375.600311f}, 0.0f, kZ);
  basinBrushBubbles_ = hiddenParticle(this, "BrushBubblek.plist", kBubblesRest, kZ);
  basinBrush_ = addSprite(this, "brushk.png", kToolPark, kZ);
}

// In each pair index 0 is the left urinal and 1 the right, and the pours, rubs and valves rely on
// that order. The first putSet's result is dropped because the clean bowls are not touched again;
// the layer keeps them.
void Toilet_ViewSchool::buildUrinalPopUp() {
  urinalPopUp_ = engine::Layer::create();
  urinalPopUp_->setScale(0.0f);
  addChild(urinalPopUp_, kZ);
  addSprite(urinalPopUp_, "right_toilet_bg_popupk.png", {512, 384}, kZ);
  putSet(urinalPopUp_, same("right_toilet_popupk.png"),
         {Vec2{293.85907f, 313.200256f}, Vec2{739.154968f, 313.200256f}});
  urinalDirts_ = putSet(urinalPopUp_, same("right_toilet_popup_dustk.png"),
                        {Vec2{293.85907f, 303.200256f}, Vec2{739.154968f, 303.200256f}});
  const Vec2 fillAt[2] = {{298.366119f, 367.200287f}, {738.253662f, 367.200287f}};
  // Fills, water and bubbles are children of the scene, so closing the layer does not remove them
  // and the valve taps have to fade or hide them. The fill grows from its left edge in width, the
  // same way the bottle sweeps.
  for (size_t k = 0; k < 2; ++k)
    urinalFills_[k] = addFill(this, "right_toilet_popup_liqitk.png", fillAt[k],
                              engine::ProgressTimer::Type::BAR, {0.0f, 0.5f}, 0.5f, {1.0f, 0.0f});
  const Vec2 waterAt[2] = {{292.957672f, 376.800293f}, {736.450745f, 382.800323f}};
  for (size_t k = 0; k < 2; ++k)
    urinalWaters_[k] = hiddenParticle(this, "UrinalPlaink.plist", waterAt[k], kZ, 0.5f);
  urinalBubbles_ =
      putSet(this, same("Bubbles_on_Toiletk.png"),
             {Vec2{293.85907f, 303.200256f}, Vec2{739.154968f, 303.200256f}}, kZ, 0.5f);
  for (engine::Sprite* bubbles : urinalBubbles_) bubbles->setOpacity(0);
  valves_ = putSet(urinalPopUp_, same("right_toilet_popup_valk.png"),
                   {Vec2{286.647797f, 618.000427f}, Vec2{732.845154f, 618.000427f}});
  urinalBottle_ = addSprite(this, "liqit_bottlek.png", kToolPark, kZ);
  urinalBrushBubbles_ = hiddenParticle(this, "BrushBubblek.plist", kBubblesRest, kZ);
  urinalBrush_ = addSprite(this, "brushk.png", kToolPark, kZ);
}

// Dust is added after the broken mirror, so it lies on top of it. The repaired mirror sits between
// the two at full size but hidden, and needs only to be made visible when the pieces are in.
void Toilet_ViewSchool::buildMirrorPopUps() {
  mirrorPopUpBack_ = putClosed(this, "right_toilet_bg_popupk.png", {512, 384});
  popUpBrokenMirror_ = putClosed(this, "Big_Broken_Mirrork.png", {502.08f, 385.20f});
  popUpRepairedMirror_ = putHidden(this, "mirror_popupk.png", {502.08f, 385.20f});
  popUpDust_ = putClosed(this, "mirror_popup_dustk.png", {502.08f, 385.20f});
  popUpDust_->setOpacity(255);
  towel_ = addSprite(this, "towelk.png", kToolPark, kZ);

  shardBoard_ = engine::Layer::create();
  shardBoard_->setScale(0.0f);
  addChild(shardBoard_, kZ);
  addSprite(shardBoard_, "black_pagek.png", {512, 384}, kZ);
  addSprite(shardBoard_, "mirror_shadow_popupk.png", {512, 384}, kZ);
  addSprite(shardBoard_, "mirror_shadow_backk.png", {502.08f, 385.20f}, kZ);
  addSprite(shardBoard_, "mirror_shadow_linek.png", {493.07f, 404.40f}, kZ);
  // A piece keeps one index everywhere: glass_, kGlassHome, kGlassPlace, shardHits_ and
  // shardTargets_ all mean the same piece by k.
  const auto pieces = putSet(shardBoard_, format("glass_cut_%dk.png"), kGlassHome);
  for (size_t k = 0; k < kGlassCount; ++k) glass_.add(pieces[k], kGlassHome[k]);
  // Added to the scene after the board, so it fades in over the pieces. It is not a child of the
  // board, which is why closeGlassWhenAllIn has to shrink it by name together with the board.
  wholeGlass_ = addSprite(this, "mirror_shadow_up_glassk.png", {502.08f, 385.20f}, kZ);
  wholeGlass_->setOpacity(0);
}

void Toilet_ViewSchool::buildTilesPopUp() {
  tilesPopUp_ = engine::Layer::create();
  tilesPopUp_->setScale(0.0f);
  addChild(tilesPopUp_, kZ);
  addSprite(tilesPopUp_, "Tiles_Bgk.png", {512, 384}, kZ);
  tileBeds_ = putSet(tilesPopUp_, same("Tiles_Down_Partk.png"), kTileBedAt);
  glueSpots_ = putSet(tilesPopUp_, same("Glu_Usek.png"), kGlueSpotAt, kZ, 0.0f);
  // The rings pulse from the start, even while hidden: 0.7 s up to 1.2 and 0.7 s back to 1.0, a
  // beat of 1.4 s. They are children of the scene and serve as targets for the glue gun and the
  // new tiles.
  for (size_t k = 0; k < 2; ++k) {
    rings_[k] = putHidden(this, "Round_Indicatork.png", kParking);
    rings_[k]->runAction(repeatForever(sequence(scaleTo(0.7f, 1.2f), scaleTo(0.7f, 1.0f))));
  }
  for (size_t k = 0; k < 2; ++k) rings_[k]->setPosition(kRingAt[k]);
  // Added after the beds and the glue spots, so at equal depth the broken tiles cover both.
  wallTiles_ = putSet(tilesPopUp_, format("Tiles_Broken_%dk.png"), kWallTileAt);
  glueGun_ = addSprite(this, "Glu_Gun_Thumbk.png", {-311.83f, 160.80f}, kZ, {0.8f, 0.4f});
  tray_ = putHidden(tilesPopUp_, "Tiles_Thumbk.png", {-446.03f, 172.80f});
  for (size_t k = 0; k < 2; ++k)
    newTiles_[k] = putHidden(tilesPopUp_, numbered("Use_Tiles_%dk.png", int(k + 1)), kTrayRest);
}

// The boxes play three parts. Some are places a bottle has to reach (bowl, basin, urinals), some
// travel with a brush or the towel as its working end, and the flush and tap boxes are tapped
// directly. Each shard has two, one that moves with the piece and one that marks its place.
void Toilet_ViewSchool::buildHitSprites() {
  for (size_t k = 0; k < kGlassCount; ++k) shardHits_[k] = hitSprite(this, kParking, 0.5f);
  for (size_t k = 0; k < kGlassCount; ++k) shardHits_[k]->setPosition(kGlassHome[k]);
  for (size_t k = 0; k < kGlassCount; ++k) shardTargets_[k] = hitSprite(this, kParking, 0.5f);
  for (size_t k = 0; k < kGlassCount; ++k) shardTargets_[k]->setPosition(kGlassPlace[k]);
  bowlHit_ = hitSprite(this, {522.82f, 303.60f});
  basinHit_ = hitSprite(this, {525.521118f, 381.600311f});
  toiletBrushHit_ = hitSprite(this, {522.82f, 303.60f});
  flushHit_ = hitSprite(this, {517.41f, 604.80f});
  basinBrushHit_ = hitSprite(this, {522.816895f, 303.600281f});
  tapHit_ = hitSprite(this, {521.915466f, 502.800385f});
  urinalHits_[0] = hitSprite(this, {291.154846f, 303.600281f});
  urinalHits_[1] = hitSprite(this, {741.859253f, 292.800262f});
  hitSprite(this, {286.65f, 619.20f});  // by the valves; the valves' own boxes are tested
  hitSprite(this, {732.85f, 616.80f});
  urinalBrushHit_ = hitSprite(this, {-522.816895f, 303.600281f});
  towelHit_ = hitSprite(this, kHeadPark);
  hitSprite(this, {374.99f, 69.60f}, 1.5f);
}

// A brush of the scrubbed areas: carried by its hit box off the finger with its bubbles beside it,
// its loop while it rubs, and its bubbles back to their rest when it is let go.
void Toilet_ViewSchool::bindBrush(common::HeldTool& tool, int waits, engine::Node* brush,
                                  engine::Node* hit, engine::ParticleSystem*& bubbles) {
  tool.bind({.waits = waits, .home = kToolRest, .loop = kBrushLoop, .headOffset = kBrushOffset,
             .pickOrder = PickOrder::ExtrasLoopClick},
            brush, nullptr, hit);
  // The bubbles get the same offset from the finger as the hit box, so they show where the brush
  // is really scrubbing.
  tool.carriesBeside(bubbles, kBrushOffset);
  // The lambda refers to the caller's own pointer, so bindBrush needs a member and not a local
  // variable, which would be gone by the time the brush is let go. Reading it at release also lets
  // the null test see a pointer cleared in the meantime.
  tool.onRelease([&bubbles] {
    if (bubbles) bubbles->runAction(moveTo(0.5f, kBubblesRest));
  });
}

// Ties the nodes to the tools and rub stages by pointer, so the close-ups, bars and hit sprites
// have to be built first. A bottle's arrival starts its pour through a callback, while brushes and
// towel feed a rub stage that fills a bar.
void Toilet_ViewSchool::bindTools() {
  toiletBottleTool_.bind({.waits = ToiletBottleWaits, .home = kToolRest}, toiletBottle_);
  toiletBottleTool_.arrivesAt({bowlHit_}, [this](int) { pourIntoToilet(); });
  bindBrush(toiletBrushTool_, ToiletBrushWaits, toiletBrush_, toiletBrushHit_, toiletBrushBubbles_);
  toiletRub_.bind(kToiletRub, {toiletPopUpDirt_}, bars_.bar(ToiletBar), &toiletBrushTool_);
  toiletRub_.stepsBeside(toiletBubbles_, kToiletRub.stepDown);  // the bubbles rise as the dirt goes

  basinBottleTool_.bind({.waits = BasinBottleWaits, .home = kToolRest}, basinBottle_);
  basinBottleTool_.arrivesAt({basinHit_}, [this](int) { pourIntoBasin(); });
  bindBrush(basinBrushTool_, BasinBrushWaits, basinBrush_, basinBrushHit_, basinBrushBubbles_);
  basinRub_.bind(kBasinRub, {basinDirt_}, bars_.bar(WashbasinBar), &basinBrushTool_);
  basinRub_.stepsBeside(basinBubbles_, kBasinRub.stepDown);

  // One bottle for both urinals: the left at 19, the right at 22.
  urinalBottleTool_.bind({.waits = LeftPourWaits, .stride = RightPourWaits - LeftPourWaits,
                          .count = 2, .home = kToolRest},
                         urinalBottle_);
  // The number passed in follows the order of the listed targets, 0 for the left and 1 for the
  // right. The row's stride is 22 - 19 = 3, so the second use waits at 19 + 3 = 22.
  urinalBottleTool_.arrivesAt({urinalHits_[0], urinalHits_[1]}, [this](int urinal) {
    if (urinal == 0)
      pourIntoLeftUrinal();
    else
      pourIntoRightUrinal();
  });
  bindBrush(urinalBrushTool_, UrinalBrushWaits, urinalBrush_, urinalBrushHit_, urinalBrushBubbles_);
  // Two stages share one bar and one brush but each has its own dirt and bubbles, so a urinal
  // changes only where it is rubbed while the progress is common to both.
  for (size_t k = 0; k < 2; ++k) {
    urinalRubs_[k].bind(kUrinalRub, {urinalDirts_[k]}, bars_.bar(UrinalBar), &urinalBrushTool_);
    urinalRubs_[k].stepsBeside(urinalBubbles_[k], kUrinalRub.stepDown);
  }

  towelTool_.bind({.waits = TowelWaits, .home = kToolRest, .loop = "towel_usek.mp3",
                   .pickOrder = PickOrder::ExtrasLoopClick},
                  towel_, nullptr, towelHit_);
  mirrorRub_.bind(kMirrorRub, {popUpDust_}, bars_.bar(MirrorBar), &towelTool_);

  // One glue gun for both tile beds: the first at 53, the second at 56.
  glueGunTool_.bind({.waits = FirstGlueWaits, .stride = SecondGlueWaits - FirstGlueWaits,
                     .count = 2, .home = kGunRest},
                    glueGun_);
  glueGunTool_.arrivesAt({rings_[0], rings_[1]}, [this](int bed) {
    if (bed == 0)
      glueFirstBed();
    else
      glueSecondBed();
  });

  // The new tiles: each taken up by a tap on the tray (which stays in view), flown back to it and
  // hidden when let go short of its ring. A tile still flying back is stopped at a pick, so that
  // its pending hide cannot take it out of the hand.
  common::ToolRow tileRow{.waits = FirstTileWaits, .home = kTrayRest,
                          .back = common::ToolReturn::FlyAndHide, .pickStopsReturn = true,
                          .thumbStays = true};
  firstTileTool_.bind(tileRow, newTiles_[0], tray_);
  // Only the waiting step differs between the two tiles, so the same row is changed and used
  // again; any setting that should hold for one tile alone has to be set around its own bind call.
  tileRow.waits = SecondTileWaits;
  secondTileTool_.bind(tileRow, newTiles_[1], tray_);
  firstTileTool_.arrivesAt({rings_[0]}, [this](int) { landFirstTile(); });
  secondTileTool_.arrivesAt({rings_[1]}, [this](int) { placeLastTile(); });
}

void Toilet_ViewSchool::scheduleOpening() {
  trash_.cueWaiting(*this, 1.0f);
  hintAfter(1.0f);
}

// =============================================================================================
// Frame: effects

// The litter's and the glass pieces' praise, then the step's row. The clean sparkles over the
// room and the finish burst are kept apart from the step sparkle.
void Toilet_ViewSchool::runEffects() {
  // The step is read when the delayed call runs, not when it was asked for, so a stage's effect
  // has to come before its second step. TrashDone plays its row at 1.0 s and gives way to
  // ToiletWaits at 1.5 s; a delay of 1.6 s would find no row and play nothing. The loop does not
  // stop at a match, so two rows for one step would both play.
  for (const DragGroup* group : praisingGroups_)
    if (group->anyIn(DragGroup::Placed)) praiseAfter(0.25f);
  for (const common::EffectRow& row : effectRows_)
    if (row.step == step_) playEffectRow(row);
}

// =============================================================================================
// Scheduled members

void Toilet_ViewSchool::TrashZorder_Decrease(float) {
  // Acts on all the litter, not only on the item just let go. Items are built at 1 and raised to 5
  // when picked, so after the first return the stored order is 0, below the bin's back.
  for (size_t k = 0; k < trash_.size(); ++k) trash_[k].node->storeLocalZOrder(0);
}

void Toilet_ViewSchool::GlassesZorder_Decrease(float) {
  // Takes back the extra level that pickGlass gives a held piece, for the whole group at once.
  for (size_t k = 0; k < glass_.size(); ++k) glass_[k].node->storeLocalZOrder(kZ);
}

// =============================================================================================
// Litter (steps 0 .. 1)

void Toilet_ViewSchool::pickTrash(Vec2 p) { trash_.pick(*this, p, kHeldTrashZ); }

// An item that meets the lid jumps into the bin and hides; the last one shrinks as it goes.
void Toilet_ViewSchool::carryTrash(Vec2 p) {
  // The shrinking item is the one with the highest index, whichever item happens to be dropped
  // last. The jump lasts 1 s and the hide follows in the same sequence, so the item stays visible
  // until it has landed.
  trash_.follow(p, bin_.front(), [this](size_t k) {
    engine::ActionPtr jump = jumpTo(1.0f, kTrashLanding[k], 250.0f, 1);
    if (k + 1 == trash_.size()) jump = spawn(jump, scaleTo(1.0f, 0.8f));
    trash_[k].node->runAction(sequence(jump, hide()));
    bin_.react(*this);
    stopIndicationCue(*this, int(k + 1));
  });
}

void Toilet_ViewSchool::closeTrashWhenAllIn(Vec2) {
  // This row follows carryTrash in the touch table, so the move that places the last item also
  // closes the stage. Leaving TrashWaits then switches off the litter's handlers.
  if (!trash_.closeIfAllPlaced()) return;
  // The last jump takes 1 s, so the sparkle waits for the landing. The toilet answers only from
  // 1.5 s; taps before that meet TrashDone, which has no touch row of its own.
  endStage({.next = TrashDone,
            .effectAfter = 1.0f,
            .hintAfter = 1.4f,
            .thenStep = ToiletWaits,
            .thenAfter = 1.5f});
}

void Toilet_ViewSchool::returnTrash(Vec2) {
  trash_.sendHome(*this, ENGINE_SEL(Toilet_ViewSchool::TrashZorder_Decrease));
}

// =============================================================================================
// The three scrubbed areas: the pour, the brush, the end

// The fill rises from 0.5 s after the drop while the bottle squeezes three times.
void Toilet_ViewSchool::startPour(const std::string& fill, engine::ProgressTimer* node) {
  startFill(*this, fill, node);
  soundAfter("BottleSqueez_Sound", "cream_squeezk.mp3", 0.5f, 1.2f, 2);
}

// The brush and the bar's frame come in at 5.5 s, the brush's bubbles show at 6.5 s.
void Toilet_ViewSchool::bringBrushIn(engine::Node* brush, engine::ParticleSystem* bubbles) {
  // The 5.5 s is the time the bottle needs to leave: on the toilet 0.5 + 3 + 1 + 1 = 5.5 s, on the
  // right urinal the same, on the basin 5.25 s. The bubbles wait 1 s more, until the brush has
  // finished its move. A longer pour needs later times here.
  brush->runAction(delayed(5.5f, easeBackOut(moveTo(1.0f, kToolRest))));
  if (bubbles) bubbles->runAction(delayed(6.5f, show()));
  bars_.frameIn(5.5f, true);
}

// An area's close-up opens: its parts grow in, its first tool eases in after 1 s, the hint at 2 s.
common::StageEnd Toilet_ViewSchool::areaOpens(int next, common::NodeList parts,
                                              engine::Node* tool) {
  // Nothing plays yet; the row is returned so that a caller can add to it, as tapMirror does,
  // before giving it to endStage. The hint's 2 s are the tool's 1 s wait plus its 1 s move.
  return {.next = next,
          .sounds = {kWoodClick, kToolCome},
          .in = {{parts, scaleTo(1.0f, 1.0f)},
                 {{tool}, easeBackOut(moveTo(1.0f, kToolRest)), 1.0f}},
          .hintAfter = 2.0f};
}

// A full bar: the dirt gone, the bubbles full, the brush's loop stopped, the brush home and out
// with its bubbles, the frame and the bar out; the area's next tap waits 2 s.
void Toilet_ViewSchool::finishScrub(const ScrubEnd& end) {
  // Rubbing leaves the dirt at a floor of 10, so it is set to 0 here or a faint trace would
  // remain. The order of times matters: effect at 1.0 s, hint at 1.9 s, next step at 2.0 s, just
  // as the brush is out of the picture.
  endStage({.next = end.scrubbed,
            .marks = {{end.dirts, kDirtGone}, {end.bubbles, kBubblesFull}},
            .tool = end.brush,
            .out = {{{end.brush->node()}, homeAndOut()}, {{end.brushBubbles}, parkBubbles()}},
            .bars = {&bars_, BarFrame::Out, 0.0f, end.bar},
            .effectAfter = 1.0f,
            .hintAfter = 1.9f,
            .thenStep = end.next,
            .thenAfter = 2.0f});
}

// =============================================================================================
// Toilet (steps 2 .. 9)

void Toilet_ViewSchool::tapToilet(Vec2 p) {
  if (!hits(toiletArea_, p)) return;
  // The close-up's pictures and its dirt are joined into one list because no layer holds them; a
  // part left out would stay at scale 0.
  endStage(areaOpens(ToiletBottleWaits, common::nodes(toiletPopUp_, toiletPopUpDirt_),
                     toiletBottle_));
}

// The bottle empties into the bowl (the fill rises from 0.5 s), then leaves; the brush and the
// bar's frame come in after 5.5 s.
void Toilet_ViewSchool::pourIntoToilet() {
  // The brush's step begins at the drop, with no second step to wait for; what keeps the brush
  // from being taken early is that it is still parked outside the picture. The effect at 4.5 s
  // falls when the bottle is back at its rest point: 0.5 + 3 + 1.
  endStage({.next = ToiletBrushWaits,
            .out = {{{toiletBottle_},
                     sequence(moveTo(0.5f, {521.01f, 291.60f}), rotateBy(3.0f, 360.0f),
                              moveTo(1.0f, kToolRest), moveBy(1.0f, kOut))}},
            .own =
                [this] {
                  startPour("LeftZoomLiquid", toiletFill_);
                  bringBrushIn(toiletBrush_, toiletBrushBubbles_);
                },
            .effectAfter = 4.5f,
            .hintAfter = 6.5f});
}

// Runs after the brush's carry row in the same move, so the hit box is already at its new place;
// the check for a full bar comes right after.
void Toilet_ViewSchool::scrubToilet(Vec2) { toiletRub_.rub(); }

void Toilet_ViewSchool::finishToiletWhenBarFull(Vec2) {
  // Most moves end here, with the bar not yet full. Once it is, endStage leaves ToiletBrushHeld
  // and the scrubbing rows no longer answer.
  if (!toiletRub_.latchFull()) return;
  finishScrub({ToiletRubbed, {toiletPopUpDirt_}, {toiletBubbles_}, &toiletBrushTool_,
               toiletBrushBubbles_, ToiletBar, FlushWaits});
}

void Toilet_ViewSchool::tapFlush(Vec2 p) {
  if (!hits(flushHit_, p)) return;
  // Timed around 5 s: the water grows for 1 s, then shrinks for 4 s through four turns (1440
  // degrees), while fill and bubbles fade for 5 s. The close-up shrinks from 5 to 6 s, the effect
  // plays at 6 s and the washbasin answers at 7 s. The room's dirt goes at once, behind the
  // close-up. The close-up's own dirt is not in the closing list because its opacity is already 0.
  endStage({.next = Flushing,
            .hide = {toiletDirt_},
            .out = {{{toiletBubbles_, toiletFill_}, fadeOut(5.0f)},
                    {{flushWater_}, sequence(scaleTo(1.0f, 1.0f), spawn(scaleTo(4.0f, 0.0f),
                                                                        rotateBy(4.0f, -1440.0f)))},
                    {toiletPopUp_, scaleTo(1.0f, 0.0f), 5.0f}},
            .own = [this] { areaBurstAfter(*this, "ToiletDirtParticle_Method", 4.8f); },
            .sounds = {"P061_toilet_flushk.mp3", kClick},
            .effectAfter = 6.0f,
            .hintAfter = 6.9f,
            .thenStep = WashbasinWaits,
            .thenAfter = 7.0f});
}

// =============================================================================================
// Washbasin (steps 10 .. 17)

void Toilet_ViewSchool::tapWashbasin(Vec2 p) {
  if (!hits(washbasinArea_, p)) return;
  endStage(areaOpens(BasinBottleWaits, {washbasinPopUp_}, basinBottle_));
}

void Toilet_ViewSchool::pourIntoBasin() {
  // The bottle goes once round the basin, since the last point equals the first, then to its rest
  // and out: 3.25 + 1 + 1 = 5.25 s, just before the brush comes in at 5.5 s.
  std::vector<engine::ActionPtr> path;
  for (size_t k = 0; k < std::size(kBasinPour); ++k)
    path.push_back(moveTo(kBasinPourSeconds[k], kBasinPour[k]));
  path.push_back(moveTo(1.0f, kToolRest));
  path.push_back(moveBy(1.0f, kOut));
  endStage({.next = BasinBrushWaits,
            .out = {{{basinBottle_}, sequence(std::move(path))}},
            .own =
                [this] {
                  startPour("WashbasinLiquid", basinFill_);
                  bringBrushIn(basinBrush_, basinBrushBubbles_);
                },
            .effectAfter = 4.5f,
            .hintAfter = 6.5f});
}

void Toilet_ViewSchool::scrubBasin(Vec2) { basinRub_.rub(); }

void Toilet_ViewSchool::finishBasinWhenBarFull(Vec2) {
  if (!basinRub_.latchFull()) return;
  finishScrub({BasinRubbed, {basinDirt_}, {basinBubbles_}, &basinBrushTool_, basinBrushBubbles_,
               WashbasinBar, FaucetWaits});
}

void Toilet_ViewSchool::tapFaucet(Vec2 p) {
  if (!hits(tapHit_, p)) return;
  // Water and flush grow for 1 s and shrink for 2 s, the water through two turns, as fill and
  // bubbles fade over the same 3 s. Only then does the layer close, from 3 to 4 s, so changing one
  // of these lengths means moving the closing delay, the effect and the next step as well.
  endStage({.next = Rinsing,
            .hide = {washbasinDirt_},
            .out = {{{faucetWater_}, sequence(show(), delay(3.0f), hide())},
                    {{basinWater_}, sequence(scaleTo(1.0f, 1.0f), spawn(scaleTo(2.0f, 0.0f),
                                                                        rotateBy(2.0f, -720.0f)))},
                    {{basinFlush_}, sequence(scaleTo(1.0f, 1.0f), scaleTo(2.0f, 0.0f))},
                    {{basinBubbles_, basinFill_}, fadeOut(3.0f)},
                    {{washbasinPopUp_}, scaleTo(1.0f, 0.0f), 3.0f}},
            .own = [this] { areaBurstAfter(*this, "WashbasinDirtParticle_Method", 2.8f); },
            .sounds = {kWater, kClick},
            .effectAfter = 4.0f,
            .hintAfter = 4.9f,
            .thenStep = UrinalsWait,
            .thenAfter = 5.0f});
}

// =============================================================================================
// Urinals (steps 18 .. 30)

void Toilet_ViewSchool::tapUrinals(Vec2 p) {
  if (!hits(urinalArea_, p)) return;
  endStage(areaOpens(LeftPourWaits, {urinalPopUp_}, urinalBottle_));
}

void Toilet_ViewSchool::pourIntoLeftUrinal() {
  // The bottle stops at its rest point and does not leave, because the right urinal needs it
  // again. It is back after 0.5 + 3 + 1 = 4.5 s, exactly when RightPourWaits lets it be picked up.
  endStage({.next = LeftPouring,
            .out = {{{urinalBottle_},
                     sequence(moveTo(0.5f, kLeftPour[0]), moveTo(3.0f, kLeftPour[1]),
                              moveTo(1.0f, kToolRest))}},
            .own = [this] { startPour("UrinalLeftLiquid", urinalFills_[0]); },
            .effectAfter = 3.5f,
            .hintAfter = 4.4f,
            .thenStep = RightPourWaits,
            .thenAfter = 4.5f});
}

void Toilet_ViewSchool::pourIntoRightUrinal() {
  // This is the bottle's last use, so it also moves out, and the step goes straight to the brush
  // with no pause step in between.
  endStage({.next = UrinalBrushWaits,
            .out = {{{urinalBottle_},
                     sequence(moveTo(0.5f, kRightPour[0]), moveTo(3.0f, kRightPour[1]),
                              moveTo(1.0f, kToolRest), moveBy(1.0f, kOut))}},
            .own =
                [this] {
                  startPour("UrinalRightLiquid", urinalFills_[1]);
                  bringBrushIn(urinalBrush_, urinalBrushBubbles_);
                },
            .effectAfter = 3.5f,
            .hintAfter = 6.5f});
}

// Each urinal the brush's hit box meets counts by itself: a move over both counts twice.
void Toilet_ViewSchool::scrubUrinals(Vec2) {
  for (common::RubStage& urinal : urinalRubs_) urinal.rub();
}

void Toilet_ViewSchool::finishUrinalsWhenBarFull(Vec2) {
  // Asking one stage is enough because both fill the same bar. A full bar does not mean both were
  // scrubbed: after rubbing only the left one, finishScrub still clears the right one's dirt.
  if (!urinalRubs_[0].latchFull()) return;
  finishScrub({UrinalsRubbed, urinalDirts_, urinalBubbles_, &urinalBrushTool_, urinalBrushBubbles_,
               UrinalBar, LeftValveWaits});
}

void Toilet_ViewSchool::tapLeftValve(Vec2 p) {
  if (!hits(valves_[0], p)) return;
  // The close-up stays open for the second valve. Effect, hint and next step run from 2.9 to 3.5
  // s, around the end of the 3 s fade.
  endStage({.next = LeftFlushing,
            .out = {{{valves_[0]}, rotateBy(1.0f, 360.0f)},
                    {{urinalWaters_[0]}, sequence(show(), delay(2.5f), hide())},
                    {{urinalBubbles_[0], urinalFills_[0]}, fadeOut(3.0f)}},
            .sounds = {kWater, kClick},
            .effectAfter = 2.9f,
            .hintAfter = 3.4f,
            .thenStep = RightValveWaits,
            .thenAfter = 3.5f});
}

void Toilet_ViewSchool::tapRightValve(Vec2 p) {
  if (!hits(valves_[1], p)) return;
  // Does the left valve's work for the right side and also ends the area: the layer closes from 3
  // to 4 s, once the 2.5 s of water and the 3 s fade are over, and the room's dirt is hidden
  // behind it.
  endStage({.next = RightFlushing,
            .hide = {urinalDirt_},
            .out = {{{urinalWaters_[1]}, sequence(show(), delay(2.5f), hide())},
                    {{urinalBubbles_[1], urinalFills_[1]}, fadeOut(3.0f)},
                    {{valves_[1]}, rotateBy(1.0f, 360.0f)},
                    {{urinalPopUp_}, scaleTo(1.0f, 0.0f), 3.0f}},
            .own = [this] { areaBurstAfter(*this, "UrinalDirtParticle_Method", 2.8f); },
            .sounds = {kWater, kClick},
            .effectAfter = 4.0f,
            .hintAfter = 4.9f,
            .thenStep = MirrorWaits,
            .thenAfter = 5.0f});
}

// =============================================================================================
// Mirror (steps 31 .. 38)

void Toilet_ViewSchool::tapMirror(Vec2 p) {
  if (!hits(brokenMirror_, p)) return;
  common::StageEnd row =
      areaOpens(TowelWaits, {mirrorPopUpBack_, popUpBrokenMirror_, popUpDust_}, towel_);
  // The mirror has no pour, so bringBrushIn is never called for it; the bar's frame comes in here
  // instead, after the same 1 s as the towel.
  row.bars = {&bars_, BarFrame::In, 1.0f};
  endStage(row);
}

void Toilet_ViewSchool::wipeMirror(Vec2) { mirrorRub_.rub(); }

void Toilet_ViewSchool::finishMirrorWhenBarFull(Vec2) {
  if (!mirrorRub_.latchFull()) return;
  // Does what finishScrub does for a brush, but a towel has no bubbles to fill or park. The
  // close-up stays open, because the next tap has to hit the broken mirror in it.
  endStage({.next = MirrorWiped,
            .marks = {{{popUpDust_}, kDirtGone}},
            .tool = &towelTool_,
            .out = {{{towel_}, homeAndOut()}},
            .bars = {&bars_, BarFrame::Out, 0.0f, MirrorBar},
            .effectAfter = 1.0f,
            .hintAfter = 1.9f,
            .thenStep = PopUpMirrorWaits,
            .thenAfter = 2.0f});
}

void Toilet_ViewSchool::tapPopUpMirror(Vec2 p) {
  if (!hits(popUpBrokenMirror_, p)) return;
  // ShardBoardOpening covers the time the board grows; pieces can be picked only at GlassWaits.
  endStage(popUpOpens(ShardBoardOpening, shardBoard_, GlassWaits));
}

// The held piece goes one level above kZ so that it passes over the other pieces.
void Toilet_ViewSchool::pickGlass(Vec2 p) { glass_.pick(*this, p, kZ + 1, kZ); }

// Each held piece and its hit box follow the finger; the hit box fits its own place only.
void Toilet_ViewSchool::carryGlass(Vec2 p) {
  glass_.followByHit(p, shardHits_, shardTargets_, [this](size_t k) {
    glass_[k].node->runAction(jumpTo(1.0f, kGlassPlace[k], 50.0f, 1));
    if (k > 0) soundAfter("Dustbin_Sound", kLandingSound, 1.0f);
    // Timed to the end of the 1 s jump. While GlassWaits lasts there is no effect row for it, so
    // runEffects finds only the placed piece and asks for the praise 0.25 s later, 1.25 s after
    // the drop.
    effectAfter(1.0f);
  });
}

// The glass is whole: the pieces fade into it, the close-up shrinks away, the mirror is mended.
void Toilet_ViewSchool::closeGlassWhenAllIn(Vec2) {
  if (!glass_.closeIfAllPlaced()) return;
  // The parts follow each other: 1 s for the last piece to land, pieces and whole glass
  // cross-fading from 1 to 2 s, the board shrinking from 2 to 3 s and the mirror's close-up from 3
  // to 4 s. The tiles answer from 4.1 s, just after the hint.
  endStage({.next = MirrorMended,
            .hide = {popUpBrokenMirror_, brokenMirror_, mirrorDust_},
            .out = {{{wholeGlass_}, fadeIn(1.0f), 1.0f},
                    {common::itemsOf(glass_), fadeOut(1.0f), 1.0f},
                    {{shardBoard_, wholeGlass_}, scaleTo(1.0f, 0.0f), 2.0f},
                    {{mirrorPopUpBack_, popUpBrokenMirror_, popUpRepairedMirror_},
                     scaleTo(1.0f, 0.0f), 3.0f}},
            .own =
                [this] {
                  areaBurstAfter(*this, "GlassDirtParticle_Method", 1.0f);
                  // Both mirrors are switched while the board still covers the close-up, so the
                  // repaired one is already there when the board shrinks, and the room shows the
                  // clean one when the close-up goes.
                  popUpRepairedMirror_->setVisible(true);
                  cleanMirror_->setVisible(true);
                },
            .effectAfter = 4.0f,
            .hintAfter = 4.0f,
            .thenStep = TilesWait,
            .thenAfter = 4.1f});
}

void Toilet_ViewSchool::returnGlass(Vec2) {
  // A piece let go away from its place returns home, and the scheduled member then puts the whole
  // group back to kZ, so the piece picked next is again the only one on top.
  glass_.sendHome(*this, ENGINE_SEL(Toilet_ViewSchool::GlassesZorder_Decrease), std::nullopt);
}
