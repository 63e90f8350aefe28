#include "tollivan/toy_repearing.h"

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/Sounds.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;
using namespace engine::actions;
using common::delayed;
using common::hits;
using common::meets;
using common::numbered;
using common::playOnce;
using T = toy_repearing;

namespace {

// ---- places and timings ----
constexpr Vec2 kPlateParked{1500.0f, 63.6f};
constexpr float kPlateInX = 909.52f;
constexpr Vec2 kFarAway{2000.0f, 2000.0f};
constexpr Vec2 kTowelAt{904.45f, 103.2f};
constexpr Vec2 kTowelBack{909.52f, 103.2f};
constexpr Vec2 kNeedleAt{951.89f, 102.0f};
constexpr Vec2 kPumpAt{825.69f, 235.2f};
constexpr Vec2 kKnifeAt{900.51f, 87.6f};
constexpr Vec2 kTubeBack{864.45f, 97.2f};
constexpr Vec2 kShowerAt{912.23f, 57.6f};
constexpr Vec2 kPassToolAt{909.52f, 88.8f};  // soap, brush
// The first hint: the hand bobs at the table ball, out and back 0.5 s each way, shown after 0.2 s.
const common::HintRow kFirstHint{0, common::HintKind::Bob, {138.82f, 162.0f}, {128.0f, 164.4f},
                                 {.move = 0.5f, .back = 0.5f, .showAfter = 0.2f}};

constexpr Vec2 kNeedleStitch[23] = {
    {548.06f, 469.2f}, {543.55f, 484.8f}, {539.94f, 471.6f}, {537.24f, 486.0f},
    {530.03f, 472.8f}, {529.13f, 488.4f}, {522.82f, 475.2f}, {521.92f, 489.6f},
    {514.70f, 477.6f}, {512.90f, 490.8f}, {500.28f, 478.8f}, {500.28f, 496.8f},
    {493.97f, 483.6f}, {493.07f, 500.4f}, {485.86f, 484.8f}, {484.96f, 502.8f},
    {479.55f, 490.8f}, {479.55f, 505.2f}, {472.34f, 493.2f}, {472.34f, 511.2f},
    {466.03f, 499.2f}, {466.93f, 516.0f}, {458.82f, 504.0f}};
constexpr Vec2 kMarkerCircle[8] = {{582.31f, 464.4f}, {567.89f, 432.0f}, {539.04f, 414.0f},
                                   {507.49f, 422.4f}, {490.37f, 452.4f}, {504.79f, 488.4f},
                                   {534.54f, 507.6f}, {565.18f, 492.0f}};
constexpr Vec2 kKnifeCircle[8] = {{624.68f, 486.0f}, {617.46f, 453.6f}, {576.90f, 426.0f},
                                  {549.86f, 433.2f}, {534.54f, 460.8f}, {546.25f, 500.4f},
                                  {577.80f, 519.6f}, {606.65f, 512.4f}};
constexpr Vec2 kTeddySeam[29] = {
    {564.28f, 279.6f}, {572.39f, 283.2f}, {566.08f, 283.2f}, {573.30f, 286.8f}, {565.18f, 288.0f},
    {574.20f, 291.6f}, {565.18f, 292.8f}, {572.39f, 296.4f}, {564.28f, 295.2f}, {573.30f, 301.2f},
    {564.28f, 300.0f}, {573.30f, 306.0f}, {565.18f, 306.0f}, {573.30f, 310.8f}, {564.28f, 310.8f},
    {573.30f, 315.6f}, {564.28f, 315.6f}, {574.20f, 321.6f}, {563.38f, 321.6f}, {573.30f, 327.6f},
    {564.28f, 326.4f}, {573.30f, 333.6f}, {563.38f, 333.6f}, {574.20f, 338.4f}, {564.28f, 339.6f},
    {574.20f, 344.4f}, {565.18f, 344.4f}, {573.30f, 349.2f}, {564.28f, 349.2f}};

// After the frame's ten praise clips.
constexpr const char* kPreloads[] = {
    "button_touch.mp3", "cheer.mp3", "Claping.mp3", "panel_come.mp3", "tool_fly_back.mp3",
    "coloring_selected.mp3", "pop_up_open.mp3", "close_popup_2.mp3", "button_touch.mp3",
    "towel_use.mp3", "air_pump.mp3", "water_ball_bubble.mp3", "phonering.mp3", "zip_open.mp3",
    "shower_new_1.mp3", "rubbing_soap.mp3", "brush.mp3", "taka_levena.mp3", "marker.mp3",
    "knife_ball_cut.mp3", "cream.mp3", "return_tool.mp3",
};

// The ball's picks: the thumb tapped, the tool shown (none: the thumb itself is dragged).
struct BallPick {
  int waits;
  Sprite* T::*thumb;
  Sprite* T::*tool;
};
// The ball's releases: where the tool goes back, the hint it re-arms.
struct BallReturn {
  int held;
  Sprite* T::*tool;
  Sprite* T::*thumb;  // null: the tool itself is the thumb
  Vec2 to;            // (0, 0): its thumb's place
  Vec2 hintFrom, hintTo;
};

// The phone's releases of its single tools and items.
constexpr Vec2 kPhoneTowelHint[2] = {{819.380432f, 64.800163f}, {545.352112f, 403.200317f}};
constexpr Vec2 kGlassHint[2] = {{451.605591f, 445.200348f}, {851.831116f, 51.600166f}};
constexpr Vec2 kDisplayHint[2] = {{825.690247f, 56.400143f}, {444.394348f, 448.800323f}};
constexpr Vec2 kCrackedKeyHint[2] = {{530.929565f, 282.000275f}, {850.929688f, 43.200203f}};
constexpr Vec2 kNewKeyWiggle[2] = {{797.746582f, 55.200214f}, {786.929688f, 54.000183f}};
constexpr Vec2 kDigitHint[2] = {{536.338013f, 182.400208f}, {813.971863f, 50.400139f}};
constexpr Vec2 kStickerWiggle[2] = {{804.056396f, 45.600182f}, {794.140991f, 45.600182f}};
constexpr Vec2 kGlueHint[2] = {{823.887451f, 60.000191f}, {601.239502f, 450.000336f}};

// The teddy's releases.
struct TeddyReturn {
  int held;
  Vec2 hintFrom, hintTo;
};
constexpr TeddyReturn kTeddyReturns[] = {
    {T::PieceToPlate, {509.30f, 291.6f}, {843.72f, 54.0f}},
    {T::Showering, {862.65f, 50.4f}, {501.18f, 403.2f}},
    {T::Soaping, {842.82f, 60.0f}, {467.83f, 400.8f}},
    {T::Brushing, {846.42f, 60.0f}, {474.14f, 423.6f}},
    {T::Rinsing, {857.24f, 54.0f}, {487.66f, 420.0f}},
    {T::PieceToTeddy, {808.56f, 51.6f}, {484.06f, 258.0f}},
    {T::TeddyNeedleHeld, {838.31f, 54.0f}, {419.15f, 235.2f}},
    {T::GlueHeld, {832.0f, 57.6f}, {471.44f, 426.0f}},
    {T::NoseHeld, {848.23f, 49.2f}, {467.83f, 427.2f}},
    {T::RibbonHeld, {838.31f, 58.8f}, {467.83f, 325.2f}},
};

engine::ActionPtr easeTo(float seconds, Vec2 to) { return easeBackInOut(moveTo(seconds, to)); }

engine::Animation* frames(std::initializer_list<const char*> images, float perFrame) {
  engine::Animation* animation = engine::Animation::create();
  for (const char* image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(perFrame);
  return animation;
}

engine::ActionPtr texture(Sprite* sprite, const char* image) {
  return call([sprite, image] { sprite->setTexture(image); });
}

}  // namespace

// ---- the phone's pair steps and the teddy's fur passes ----

struct toy_repearing::PairStep {
  int waits;  // held at waits + 1, landing at waits + 2
  std::array<Sprite*, 2> T::*items;
  int T::*count;
  int T::*pick;
  bool intoRing;           // the target is the item's ring (else the tool plate)
  int keys[2];             // the keys the items go to or come from
  const Vec2* releaseHint; // the path hint (or the wiggle, for the ring steps) of a release
};

const toy_repearing::PairStep toy_repearing::kPairSteps[4] = {
    {CrackedKeyWaits, &T::phone_cracked_keys, &T::phone_keys_out, &T::phone_key_out_pick, false,
     {2, 4}, kCrackedKeyHint},
    {NewKeyWaits, &T::phone_new_keys, &T::phone_keys_in, &T::phone_key_in_pick, true, {2, 4},
     kNewKeyWiggle},
    {BrokenDigitWaits, &T::phone_broken_digits, &T::phone_digits_out, &T::phone_digit_out_pick,
     false, {3, 8}, kDigitHint},
    {StickerWaits, &T::phone_stickers, &T::phone_stickers_in, &T::phone_sticker_pick, true,
     {3, 8}, kStickerWiggle},
};

struct toy_repearing::FurPass {
  int waits;
  Sprite* T::*thumb;
  Sprite* T::*tool;
  const char* loop;
  int sound;        // teddy_sounds index
  bool atTip;       // the shower's spray spot tests, not the tool
  Sprite* T::*target;
  bool thickens;    // foam grows (else dust or foam fades)
  engine::ParticleSystem* T::*spray;
  Vec2 hintA, hintB;
  Sprite* T::*sparkleAt;
  Vec2 toolSpot, thumbParked;
};

const toy_repearing::FurPass toy_repearing::kFurPasses[4] = {
    {ShowerWaits, &T::teddy_shower_thumb, &T::teddy_shower, "shower_new_1.mp3", 0, true,
     &T::teddy_dust, false, &T::teddy_shower_spray, {842.82f, 60.0f}, {467.83f, 400.8f},
     &T::teddy_body, kShowerAt, {1500.0f, 82.8f}},
    {SoapWaits, &T::teddy_soap_thumb, &T::teddy_soap, "rubbing_soap.mp3", 1, false,
     &T::teddy_soap_foam, true, &T::teddy_soap_bubbles, {846.42f, 60.0f}, {474.14f, 423.6f},
     &T::teddy_soap_foam, kPassToolAt, {1500.0f, 72.0f}},
    {BrushWaits, &T::teddy_brush_thumb, &T::teddy_brush, "brush.mp3", 2, false,
     &T::teddy_brush_foam, true, &T::teddy_brush_bubbles, {857.24f, 54.0f}, {487.66f, 420.0f},
     &T::teddy_brush_foam, kPassToolAt, {1500.0f, 72.0f}},
    {RinseWaits, &T::teddy_shower_thumb, &T::teddy_shower, "shower_new_1.mp3", 0, true,
     &T::teddy_brush_foam, false, &T::teddy_shower_spray, {808.56f, 51.6f}, {484.06f, 258.0f},
     &T::teddy_body, kShowerAt, {1500.0f, 82.8f}},
};

// ---- the step table: the top bar, the lock, then ball, phone, teddy in each phase ----
const toy_repearing::TouchRow toy_repearing::kTouchRows[] = {
    on(kAnyStep, Began, &T::touchTopBar),
    on(kAnyStep, Began, &T::stopWhileLocked),
    on(kAnyStep, Began, &T::touchBall),
    on(kAnyStep, Began, &T::touchPhone),
    on(kAnyStep, Began, &T::touchTeddy),
    on(kAnyStep, Moved, &T::moveBall),
    on(kAnyStep, Moved, &T::movePhone),
    on(kAnyStep, Moved, &T::moveTeddy),
    on(kAnyStep, Ended, &T::releaseBall),
    on(kAnyStep, Ended, &T::releasePhone),
    on(kAnyStep, Ended, &T::releaseTeddy),
};

engine::Scene* toy_repearing::createScene() { return common::makeActivityScene<toy_repearing>(); }

bool toy_repearing::init() {
  if (!Layer::init()) return false;
  frame_ = common::frames::tollivanAt(kHome, kMore, &kNext, kIconAd);
  next_ = {&Which_Level_Tollivan, kNextLevel};
  touchRows_ = kTouchRows;
  finishBurst_ = common::kTollivanFinishBurst;
  preloadWithPraise(kPreloads);
  beginActivity(kTag);
  ball_state = BallOnTable;
  phone_state = kLocked;
  teddy_state = kLocked;

  buildTable();
  buildBallCloseUp();
  buildPlateAndBar();
  buildBallTools();
  buildPhone();
  buildTeddy();
  hit_sprite = add("CloseNormal.png", {905.92f, 66.0f}, 1.0f, false);
  hit_sprite->setLocalZOrder(50);
  buildFrame();
  listenToTouchesAndKeys();
  return true;
}

// ---- building ----

Sprite* toy_repearing::add(const char* image, Vec2 at, float scale, bool visible) {
  Sprite* sprite = common::addSprite(this, image, at, 0, scale);
  if (sprite) sprite->setVisible(visible);
  return sprite;
}

void toy_repearing::buildTable() {
  background = add("teddy_fixing_view_bg.png", kCentre);
  boy_character = engine::SkeletonNode::createWithJsonFile("toy-fixing-boy.json",
                                                           "toy-fixing-boy.atlas", 1.0f);
  boy_character->setPosition({474.14f, 170.4f});
  boy_character->setTimeScale(0.2f);
  boy_character->setAnimation(0, "toy-fixing-boy-happy", true);
  addChild(boy_character, 0);
  ball_table_sprite = add("small-ball_.png", kBallAt);
  phone_table_sprite = add("small-phone_.png", kPhoneAt);
  teddy_table_sprite = add("small-teddy_.png", kTeddyAt);
  ball_clean_sprite = add("clean_ball.png", kBallAt, 1.0f, false);
  phone_clean_sprite = add("clean_phone.png", kPhoneAt, 1.0f, false);
  teddy_clean_sprite = add("clean_teddy.png", kTeddyAt, 1.0f, false);
  popup_backdrop = add("black_bg.png", kCentre, 1.0f, false);
  popup_panel = add("XV_panel.png", kCentre, 0.0f);
}

void toy_repearing::buildBallCloseUp() {
  ball_close_sprite = add("_ball.png", kBallAt, 0.0f);
  ball_damage_sprite = add("_ball_damage_part_.png", kBallAt, 0.0f);
  ball_tub_sprite = add("_water_tub_.png", kCentre, 1.0f, false);
  ball_bubbles = common::spawnParticle(this, "ball_Bubble_Small.plist", {455.21f, 396.0f}, 1.0f, 0);
  if (ball_bubbles) ball_bubbles->setVisible(false);
  ball_water_sprite = add("_water_.png", kCentre, 1.0f, false);
  ball_stitch_sprite = add("_stitches_animation_1_.png", {499.38f, 434.4f}, 1.0f, false);
}

void toy_repearing::buildPlateAndBar() {
  tool_plate = add("thum_tool_plate.png", kPlateParked);
  stage_bar.build(this, common::tollivanBarPanel(398.8f));
}

void toy_repearing::buildBallTools() {
  for (int k = 0; k < 5; ++k)
    ball_dust_spots[k] = add(numbered("_ball_dust_%d_.png", k + 1).c_str(), kBallAt, 0.0f);
  ball_towel_thumb = add("towel_thum.png", {1500.0f, 91.2f});
  ball_towel = add("towel.png", {1500.0f, 103.2f}, 1.0f, false);
  ball_pump_thumb = add("_thum_pump_.png", {1500.0f, 76.8f});
  ball_pump = add("_pump_animation_1_.png", {1500.0f, 235.2f}, 1.0f, false);
  ball_air_sprite = add("_air_filling_animation_1_.png", kAirAt, 1.0f, false);
  ball_tub_thumb = add("_water_tub_thum_.png", {1500.0f, 62.4f});
  ball_marker_thumb = add("_marker_thum_.png", {1500.0f, 73.2f});
  ball_marker_line = add("_marker_line_.png", kMarkerLineAt, 1.0f, false);
  ball_marker_ring = add("circle_ring.png", kMarkerLineAt, 1.3f, false);
  ball_marker = add("_marker_use_.png", {1500.0f, 73.2f}, 1.0f, false);
  ball_knife_thumb = add("_knife_thum_.png", {1500.0f, 74.4f});
  ball_cut_sprite = add("_after_cut_ball_part_.png", kCutAt, 1.0f, false);
  ball_knife = add("_knife_use_.png", {1500.0f, 87.6f}, 1.0f, false);
  ball_knife->setRotation(-30.0f);
  ball_patch_thumb = add("_patch_thum_.png", {1500.0f, 68.4f});
  ball_patch = add("_patch_use_.png", {1500.0f, 68.4f}, 1.0f, false);
  ball_tube_thumb = add("_solution_tube_thum_.png", {1500.0f, 72.0f});
  for (int k = 0; k < 2; ++k) {
    ball_cream_smears[k] = add(numbered("_applied_cream_%d_.png", k + 1).c_str(), kCreamAt[k], 0.0f);
    ball_cream_smears[k]->setAnchorPoint({0.1f, 0.1f});
  }
  for (int k = 0; k < 2; ++k) {
    ball_cream_targets[k] =
        add(numbered("_applied_cream_%d_.png", k + 1).c_str(), kCreamAt[k], 1.0f, false);
    ball_cream_targets[k]->setAnchorPoint({0.1f, 0.1f});
  }
  ball_tube = add("_solution_tube_use_.png", {1500.0f, 97.2f}, 1.0f, false);
  done_button = add("button_done_.png", kDoneAt, 1.0f, false);
}

void toy_repearing::buildPhone() {
  auto onPhone = [this](const std::string& image, bool visible = true) {
    return add(image.c_str(), kPhoneAt, 0.0f, visible);
  };
  phone_body = onPhone("phone_body.png");
  for (int k = 0; k < 2; ++k) phone_cracks[k] = onPhone(numbered("body_crack_%d.png", k));
  for (int k = 0; k < 3; ++k) phone_top_buttons[k] = onPhone(numbered("button_%d.png", k + 2));
  for (int k = 0; k < 9; ++k) phone_key_backs[k] = onPhone("button_1.png", k != 2 && k != 4);
  for (int k = 0; k < 9; ++k)
    phone_key_digits[k] = onPhone(numbered("no_%d.png", k), k != 2 && k != 3 && k != 4 && k != 8);
  for (int k = 0; k < 3; ++k) phone_top_symbols[k] = onPhone(numbered("no_other_%d.png", k));
  phone_display_crack = onPhone("pnone_display_crack.png");
  phone_crack_slot = add("pnone_display_crack_thum.png", {1500.0f, 72.000175f}, 1.0f, false);
  phone_display = onPhone("pnone_display.png", false);
  phone_new_display = add("pnone_display_thum.png", {1500.0f, 72.000175f});
  for (int k = 0; k < 4; ++k) phone_dust[k] = onPhone(numbered("phene_dust_%d.png", k));
  for (int k = 0; k < 2; ++k) phone_cracked_keys[k] = onPhone(numbered("thum_crack_button_%d.png", k));
  for (int k = 0; k < 2; ++k) {
    phone_rings[k] = add("white_ring.png", key(k == 0 ? 2 : 4), 0.6f, false);
    phone_rings[k]->runAction(repeatForever(rotateTo(3.0f, 720.0f)));
  }
  for (int k = 0; k < 2; ++k)
    phone_new_keys[k] = add(numbered("thum_new_button_%d.png", k + 1).c_str(), {1500.0f, 66.000191f}, 0.8f);
  for (int k = 0; k < 2; ++k) phone_broken_digits[k] = onPhone(numbered("crash_no_%d.png", k));
  for (int k = 0; k < 2; ++k)
    phone_stickers[k] = add(numbered("no_steeker_%d.png", k).c_str(), {1500.0f, 66.000191f}, 0.8f);
  phone_glue_marks[0] = add("solution_tube_cream.png", {644.50708f, 463.200348f}, 0.0f);
  phone_glue_marks[1] = add("solution_tube_cream.png", {371.380219f, 330.000305f}, 0.0f);
  for (Sprite* mark : phone_glue_marks) mark->setAnchorPoint({0.1f, 0.5f});
  phone_tube_thumb = add("phone_solution_tube_thum.png", {1500.0f, 74.400154f});
  phone_tube = add("phone_solution_tube.png", {1500.0f, 92.400154f}, 1.0f, false);
}

void toy_repearing::buildTeddy() {
  auto zip = [this](const char* image, Vec2 midpoint, Vec2 anchor, float percent) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(image));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate({0.0f, 1.0f});
    bar->setAnchorPoint(anchor);
    bar->setPercentage(percent);
    bar->setPosition(kTeddyAt);
    bar->setScale(0.0f);
    addChild(bar, 0);
    return bar;
  };
  teddy_body = add("teddy_back_body.png", kTeddyAt, 0.0f);
  teddy_zip_open = zip("zip_open.png", {0.0f, 1.0f}, {0.5f, 1.0f}, 0.0f);
  teddy_zip_closed = zip("zip_close.png", {1.0f, 0.0f}, {0.0f, 1.0f}, 100.0f);
  teddy_cut = add("teddys_body_cut.png", kTeddyAt, 0.0f);
  constexpr Vec2 kCottonAt[3] = {{528.23f, 289.2f}, {532.73f, 290.4f}, {533.63f, 302.4f}};
  for (int i = 1; i <= 3; ++i) {
    teddy_cotton[i] = add(numbered("cotton_%d.png", i).c_str(), kCottonAt[i - 1], 0.0f);
    teddy_cotton[i]->setAnchorPoint({0.5f, 1.0f});
  }
  teddy_dust = add("teddy_dust.png", kTeddyAt, 0.0f);
  auto toolSystem = [](Sprite* tool, const char* plist, Vec2 at) {
    engine::ParticleSystem* system = common::spawnParticle(tool, plist, at, 1.0f, 0);
    if (system) system->setVisible(false);
    return system;
  };
  teddy_shower_thumb = add("shower_thum.png", {1500.0f, 82.8f});
  teddy_shower = add("shower_use_1.png", {1500.0f, 57.6f}, 1.0f, false);
  teddy_shower->setGlobalZOrder(3);
  teddy_shower_spray = toolSystem(teddy_shower, "spa_shower.plist", {39.66f, 138.0f});
  teddy_soap_foam = add("soap-foam.png", kFoamAt, 0.8f);
  teddy_soap_foam->setOpacity(0);
  teddy_soap_thumb = add("soap_thum.png", {1500.0f, 72.0f});
  teddy_soap = add("soap_use.png", {1500.0f, 88.8f}, 0.8f, false);
  teddy_soap_bubbles = toolSystem(teddy_soap, "soap_particles_bubble.plist", {37.86f, 36.0f});
  teddy_brush_foam = add("teddy_brush_form_.png", kFoamAt, 0.8f);
  teddy_brush_foam->setOpacity(0);
  teddy_brush_thumb = add("teddy_brush_thum.png", {1500.0f, 72.0f});
  teddy_brush = add("teddy_brush_use.png", {1500.0f, 88.8f}, 0.8f, false);
  teddy_brush_bubbles = toolSystem(teddy_brush, "soap_particles_bubble.plist", {37.86f, 36.0f});
  teddy_stitches = add("teddy_stitches_animation_1.png", {465.13f, 264.0f}, 0.8f, false);
  needle_thumb = add("nidle_thumb_.png", {1500.0f, 92.4f});
  needle_sprite = add("nidle_use_.png", {1500.0f, 102.0f}, 0.8f, false);
  teddy_glue_mark = add("Glue_applied.png", kGlueMarkAt, 0.0f);
  teddy_glue_mark->setAnchorPoint({0.1f, 0.5f});
  teddy_glue_thumb = add("Glue_thum.png", {1500.0f, 74.4f});
  teddy_glue = add("Glue_use.png", {1500.0f, 74.4f}, 0.8f, false);
  teddy_nose = add("nose.png", {1500.0f, 68.4f}, 0.8f);
  teddy_ribbon_thumb = add("ribbon_thum.png", {1500.0f, 68.4f});
  teddy_ribbon = add("ribbon_use.png", {1500.0f, 68.4f}, 0.8f, false);
}

void toy_repearing::buildFrame() {
  buildTopBar();
  placeIconAdCorner();
  hint_.build(this, {.image = "Handpuppy.png", .at = kFirstHint.from, .z = 50});
  hint_.show(kFirstHint);
}

// ---- shared pieces ----

void toy_repearing::plateIn(float wait, float x) {
  tool_plate->runAction(
      delayed(wait, spawn(easeTo(1.0f, {x, kPlateParked.y}), call([] { playOnce("panel_come.mp3"); }))));
}

void toy_repearing::plateOut(float wait) {
  tool_plate->runAction(
      delayed(wait, spawn(easeTo(0.5f, kPlateParked), call([] { playOnce("tool_fly_back.mp3"); }))));
}

void toy_repearing::slideIn(Node* node, Vec2 to, float wait) {
  node->runAction(delayed(wait, easeTo(1.0f, to)));
}

void toy_repearing::sendToolAway(Node* tool, Vec2 spot, float wait, Vec2 parked, bool eased) {
  engine::ActionPtr back = eased ? easeTo(0.5f, spot) : moveTo(0.5f, spot);
  tool->runAction(delayed(wait, std::move(back), hide(), moveTo(0.5f, parked)));
}

void toy_repearing::sendThumbAway(Node* thumb, float wait, float then, Vec2 parked) {
  thumb->runAction(delayed(wait, show(), delay(then), easeTo(0.5f, parked)));
}

void toy_repearing::returnTool(Node* tool, Vec2 to, Node* thumb, bool hides) {
  if (hides)
    tool->runAction(sequence(easeTo(0.5f, to), hide()));
  else
    tool->runAction(easeTo(0.5f, to));
  if (thumb) thumb->runAction(delayed(0.5f, show()));
}

void toy_repearing::sparkle(const char* plist, Vec2 at) {
  if (engine::ParticleSystem* system = common::spawnParticle(this, plist, at, 1.0f, 10))
    system->setDuration(0.5f);
}

void toy_repearing::flash(Vec2 at, float wait, const char* plist) {
  engine::ParticleSystem* system = common::spawnParticle(this, plist, at, 1.0f, 10);
  if (!system) return;
  // Endless, so that it still emits when it is shown.
  system->setDuration(engine::ParticleSystem::kDurationInfinity);
  system->setVisible(false);
  system->runAction(delayed(wait, show(), delay(0.5f), hide()));
}

void toy_repearing::followPath(Node* tool, Vec2 start, const Vec2* path, int points, float each,
                               Vec2 home, Vec2 parked) {
  tool->setPosition(start);
  std::vector<engine::ActionPtr> steps{delay(0.2f)};
  for (int k = 0; k < points; ++k) steps.push_back(moveTo(each, path[k]));
  steps.push_back(delay(0.2f));
  steps.push_back(moveTo(0.5f, home));
  steps.push_back(hide());
  steps.push_back(moveTo(0.5f, parked));
  tool->runAction(sequence(std::move(steps)));
}

void toy_repearing::bringCloseUp(Node* node, Vec2 to, float scale) {
  node->runAction(spawn(moveTo(1.0f, to), scaleTo(1.0f, scale)));
}

void toy_repearing::shrinkOnto(Node* node, Vec2 to) {
  node->runAction(spawn(scaleTo(1.0f, 0.0f), moveTo(1.0f, to)));
}

bool toy_repearing::rubs(Node* tool, Sprite* spot) { return meets(tool, spot); }

// ================================ the ball ================================

void toy_repearing::touchBall(Vec2 p) {
  switch (ball_state) {
    case BallOnTable:
      if (hits(ball_table_sprite, p)) openBall();
      return;
    case StrokeWaits:
      if (hits(ball_pump, p)) strokePump();
      return;
    case LeakTestWaits:
      if (hits(ball_air_sprite, p)) startLeakTest();
      return;
    case Bubbling:
      if (hits(ball_air_sprite, p)) endLeakTest();
      return;
    case PatchedBallWaits:
      if (hits(ball_cut_sprite, p)) showPatchedBall();
      return;
    case BallDoneWaits:
      if (hits(done_button, p)) tapBallDone();
      return;
    default:
      pickBallTool(p);
      return;
  }
}

bool toy_repearing::pickBallTool(Vec2 p) {
  static constexpr BallPick kPicks[] = {
      {TowelWaits, &T::ball_towel_thumb, &T::ball_towel},
      {NeedleWaits, &T::needle_thumb, &T::needle_sprite},
      {PumpWaits, &T::ball_pump_thumb, &T::ball_pump},
      {TubWaits, &T::ball_tub_thumb, nullptr},
      {MarkerWaits, &T::ball_marker_thumb, &T::ball_marker},
      {KnifeWaits, &T::ball_knife_thumb, &T::ball_knife},
      {PatchWaits, &T::ball_patch_thumb, &T::ball_patch},
      {TubeWaits, &T::ball_tube_thumb, &T::ball_tube},
  };
  for (const BallPick& pick : kPicks) {
    if (pick.waits != ball_state) continue;
    Sprite* thumb = this->*pick.thumb;
    if (!hits(thumb, p)) return false;
    hideHint();
    playOnce("button_touch.mp3");
    if (pick.tool) {
      tool_plate->setVisible(false);
      thumb->setVisible(false);
      (this->*pick.tool)->setVisible(true);
    }
    if (ball_state == TowelWaits) rub_sound_id.start("towel_use.mp3", true);
    if (ball_state == NeedleWaits) needle_sprite->setRotation(-30.0f);
    if (ball_state == MarkerWaits) ball_marker_ring->setVisible(true);
    lockTouches();
    ball_state += 1;
    return true;
  }
  return false;
}

void toy_repearing::openBall() {
  playOnce("pop_up_open.mp3");
  popup_backdrop->setPosition(kCentre);
  popup_backdrop->setVisible(true);
  popup_panel->setPosition(ball_table_sprite->getPosition());
  popup_panel->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  bringCloseUp(ball_close_sprite, kCentre, 1.0f);
  plateIn(1.5f, 908.62f);
  for (int k = 0; k < 5; ++k) bringCloseUp(ball_dust_spots[k], kBallDust[k], 1.0f);
  bringCloseUp(ball_damage_sprite, kBallDamageAt, 1.0f);
  slideIn(ball_towel_thumb, kTowelThumbAt, 1.5f);
  slideIn(ball_towel, kTowelAt, 1.5f);
  stage_bar.slideIn(1.5f);
  pathHintAfter({820.28f, 70.8f}, {438.99f, 399.6f}, 2.5f);
  touchManageAfter(2.6f);
  ball_state = TowelWaits;
  lockTouches();
}

void toy_repearing::moveBall(Vec2 p) {
  Sprite* held = nullptr;
  switch (ball_state) {
    case Towelling: held = ball_towel; break;
    case NeedleHeld: held = needle_sprite; break;
    case PumpHeld: held = ball_pump; break;
    case TubHeld: held = ball_tub_thumb; break;
    case MarkerHeld: held = ball_marker; break;
    case KnifeHeld: held = ball_knife; break;
    case PatchHeld: held = ball_patch; break;
    case TubeHeld: held = ball_tube; break;
    default: return;
  }
  held->setPosition(p);
  switch (ball_state) {
    case Towelling: wipeBall(); return;
    case NeedleHeld:
      if (meets(needle_sprite, ball_damage_sprite)) stitchBall();
      return;
    case PumpHeld:
      if (hits(ball_pump, kPumpPoint) || hits(ball_pump, {622.87f, 338.4f})) setPump();
      return;
    case TubHeld:
      if (meets(ball_tub_thumb, ball_air_sprite)) dropTub();
      return;
    case MarkerHeld:
      if (meets(ball_marker, ball_marker_ring)) drawCircle();
      return;
    case KnifeHeld:
      if (meets(ball_knife, ball_marker_line)) cutLeak();
      return;
    case PatchHeld:
      if (hits(ball_patch, kPatchPoint) || hits(ball_patch, {478.65f, 382.8f})) layPatch();
      return;
    case TubeHeld:
      // A cream puts the tube at its own place, where the next spot is then tested.
      for (int k = 0; k < 2; ++k)
        if (meets(ball_tube, ball_cream_targets[k]) && ball_cream_targets[k]->getOpacity() == 255)
          creamSpot(k);
      if (ball_cream_count == 2) {
        unschedule(ENGINE_SEL(ActivityLayer::callhandpointer));
        for (Sprite* target : ball_cream_targets) target->setOpacity(250);
        swayHint({448.0f, 439.2f}, {431.77f, 439.2f}, 3.0f);
        ball_cream_count = 3;
        writeLater(&ball_state, PatchedBallWaits, 2.2f);
        ball_tube->runAction(delayed(3.0f, moveTo(0.5f, {1500.0f, 97.2f})));
        ball_tube_thumb->runAction(delayed(3.0f, easeTo(0.5f, {1500.0f, 68.4f})));
        tool_plate->setVisible(true);
        plateOut(3.0f);
        touchManageAfter(3.5f);
      }
      return;
    default: return;
  }
}

void toy_repearing::wipeBall() {
  for (int k = 0; k < 5; ++k) {
    Sprite* spot = ball_dust_spots[k];
    if (!rubs(ball_towel, spot) || spot->getOpacity() < 11) continue;
    spot->setOpacity(uint8_t(spot->getOpacity() - 1));
    common::StageBars::add(stage_bar.bar(), 0.075);
    rub_sound_id.resume();
    if (spot->getOpacity() > 10) continue;
    ++ball_dust_count;
    rub_sound_id.pause();
    sparkle("okicon.plist", spot->getPosition());
    playOnce("coloring_selected.mp3");
    appreciateAfter(0.1f);
    spot->setOpacity(0);
  }
  if (ball_dust_count != 5) return;
  for (Sprite* spot : ball_dust_spots) spot->setOpacity(0);
  pathHintAfter({842.82f, 49.2f}, {416.45f, 370.8f}, 4.0f);
  ball_dust_count = 6;
  stage_bar.bar()->setPercentage(100.0f);
  stage_bar.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
  // The towel goes; the needle comes in on the plate.
  sendToolAway(ball_towel, kTowelBack, 0.5f, {1500.0f, 103.2f});
  sendThumbAway(ball_towel_thumb, 1.0f, 1.0f, {1500.0f, 91.2f});
  tool_plate->setVisible(true);
  plateOut(2.0f);
  plateIn(3.0f);
  slideIn(needle_thumb, kNeedleThumbAt, 3.0f);
  slideIn(needle_sprite, kNeedleAt, 3.0f);
  rub_sound_id.stop();
  touchManageAfter(4.1f);
  ball_state = NeedleWaits;
}

void toy_repearing::stitchBall() {
  pathHintAfter({828.39f, 58.8f}, {598.54f, 343.2f}, 10.5f);
  runAction(repeat(sequence(delay(0.3f), call([] { playOnce("taka_levena.mp3"); })), 24));
  ball_damage_sprite->runAction(delayed(1.7f, hide()));
  Sprite* stitch = ball_stitch_sprite;
  stitch->runAction(delayed(1.7f, show(), delay(1.8f), texture(stitch, "_stitches_animation_2_.png"),
                            delay(0.6f), texture(stitch, "_stitches_animation_3_.png"), delay(1.2f),
                            texture(stitch, "_stitches_animation_4_.png"), delay(1.8f),
                            texture(stitch, "_stitches_animation_5_.png")));
  followPath(needle_sprite, {550.76f, 483.6f}, kNeedleStitch, 23, 0.3f, kNeedleAt,
             {1500.0f, 102.0f});
  // The needle's thumb goes, the plate brings the pump.
  sendThumbAway(needle_thumb, 7.8f, 0.5f, {1500.0f, 92.4f});
  tool_plate->runAction(delayed(7.1f, show()));
  plateOut(8.3f);
  plateIn(9.5f);
  slideIn(ball_pump_thumb, kPumpThumbAt, 9.5f);
  slideIn(ball_pump, kPumpAt, 9.5f);
  appreciateAfter(7.2f);
  touchManageAfter(10.6f);
  ball_state = PumpWaits;
}

void toy_repearing::setPump() {
  swayHint({738.25f, 495.6f}, {727.44f, 495.6f}, 0.5f);
  ball_pump->setPosition(kPumpSetAt);
  for (Sprite* over : {ball_stitch_sprite, ball_damage_sprite, ball_close_sprite})
    over->setLocalZOrder(2);
  sparkle("Back_Level_Button.plist", ball_close_sprite->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  touchManageAfter(0.6f);
  ball_state = StrokeWaits;
}

void toy_repearing::strokePump() {
  if (Sprite* hand = hint_.node()) hand->runAction(sequence(hide(), delay(0.5f), show()));
  ++ball_pump_count;
  playOnce("air_pump.mp3");
  ball_pump->runAction(animate(frames(
      {"_pump_animation_1_.png", "_pump_animation_2_.png", "_pump_animation_1_.png"}, 0.25f)));
  if (ball_pump_count == 1) {
    for (Sprite* flat : {ball_close_sprite, ball_stitch_sprite, ball_damage_sprite})
      flat->runAction(delayed(0.5f, hide()));
    ball_air_sprite->runAction(delayed(0.5f, show()));
  } else {
    const std::string image = numbered("_air_filling_animation_%d_.png", ball_pump_count);
    Sprite* air = ball_air_sprite;
    ball_air_sprite->runAction(delayed(0.5f, call([air, image] { air->setTexture(image); })));
  }
  if (ball_pump_count < 4) {
    writeLater(&ball_state, StrokeWaits, 0.75f);
    touchManageAfter(0.8f);
  } else {
    pathHintAfter({813.97f, 40.8f}, {466.03f, 370.8f}, 4.0f);
    writeLater(&ball_state, TubWaits, 0.75f);
    // The pump goes with the plate; the tub comes on its own.
    sendToolAway(ball_pump, kPumpAt, 1.0f, {1500.0f, 235.2f}, false);
    sendThumbAway(ball_pump_thumb, 1.5f, 0.5f, {1500.0f, 76.8f});
    tool_plate->runAction(delayed(1.0f, show()));
    plateOut(2.0f);
    ball_tub_thumb->runAction(delayed(
        3.0f, spawn(easeTo(1.0f, kTubThumbAt), call([] { playOnce("panel_come.mp3"); }))));
    touchManageAfter(4.1f);
  }
  lockTouches();
  ball_state = Stroking;
}

void toy_repearing::dropTub() {
  swayHint({324.51f, 351.6f}, {296.56f, 355.2f}, 1.0f);
  playOnce("panel_come.mp3");
  ball_tub_thumb->runAction(spawn(jumpTo(1.0f, kCentre, 100.0f, 1), scaleTo(1.0f, 0.0f)));
  ball_tub_sprite->runAction(delayed(1.0f, show()));
  ball_water_sprite->runAction(delayed(1.0f, show()));
  appreciateAfter(0.8f);
  touchManageAfter(1.1f);
  ball_state = LeakTestWaits;
}

void toy_repearing::startLeakTest() {
  if (Sprite* hand = hint_.node()) hand->runAction(sequence(hide(), delay(3.0f), show()));
  playOnce({"water_ball_bubble.mp3", "button_touch.mp3"});
  ball_air_sprite->setTexture("_air_filling_animation_5_.png");
  if (ball_bubbles) ball_bubbles->setVisible(true);
  touchManageAfter(3.0f);
  lockTouches();
  ball_state = Bubbling;
}

void toy_repearing::endLeakTest() {
  pathHintAfter({826.59f, 61.2f}, {391.21f, 379.2f}, 2.0f);
  playOnce("button_touch.mp3");
  ball_air_sprite->setTexture("_air_filling_animation_4_.png");
  if (ball_bubbles) ball_bubbles->setVisible(false);
  plateIn(1.0f);
  slideIn(ball_marker_thumb, kToolAt, 1.0f);
  slideIn(ball_marker, kToolAt, 1.0f);
  touchManageAfter(2.1f);
  lockTouches();
  ball_state = MarkerWaits;
}

// The marker's and the knife's sparkle at the circle, and the tool change that follows them.
void toy_repearing::drawCircle() {
  pathHintAfter({848.23f, 61.2f}, {389.41f, 372.0f}, 4.5f);
  ball_marker_ring->setVisible(false);
  playOnce("marker.mp3");
  runAction(delayed(1.7f, call([] { engine::AudioEngine::stopAll(); })));
  followPath(ball_marker, {565.18f, 492.0f}, kMarkerCircle, 8, 0.2f,
             ball_marker_thumb->getPosition(), {1500.0f, 492.0f});
  ball_marker_line->runAction(delayed(2.0f, show()));
  flash(ball_marker_line->getPosition(), 2.0f);
  playLater("coloring_selected.mp3", 2.0f);
  appreciateAfter(2.0f);
  sendThumbAway(ball_marker_thumb, 2.5f, 0.5f, {1500.0f, 73.2f});
  tool_plate->runAction(delayed(2.0f, show()));
  plateOut(3.0f);
  plateIn(3.5f);
  slideIn(ball_knife_thumb, {909.52f, 74.4f}, 3.5f);
  slideIn(ball_knife, kKnifeAt, 3.5f);
  touchManageAfter(4.6f);
  ball_state = KnifeWaits;
}

void toy_repearing::cutLeak() {
  pathHintAfter({849.13f, 55.2f}, {402.03f, 373.2f}, 4.5f);
  playOnce("knife_ball_cut.mp3");
  followPath(ball_knife, {606.65f, 512.4f}, kKnifeCircle, 8, 0.2f, kKnifeAt, {1500.0f, 512.4f});
  ball_marker_line->runAction(delayed(2.0f, hide()));
  ball_cut_sprite->runAction(delayed(2.0f, show()));
  flash(ball_marker_line->getPosition(), 2.0f);
  playLater("coloring_selected.mp3", 2.0f);
  appreciateAfter(2.0f);
  sendThumbAway(ball_knife_thumb, 2.5f, 0.5f, {1500.0f, 74.4f});
  tool_plate->runAction(delayed(2.0f, show()));
  plateOut(3.0f);
  plateIn(3.5f);
  slideIn(ball_patch_thumb, {909.52f, 68.4f}, 3.5f);
  slideIn(ball_patch, {909.52f, 68.4f}, 3.5f);
  touchManageAfter(4.6f);
  ball_state = PatchWaits;
}

void toy_repearing::layPatch() {
  pathHintAfter({840.11f, 54.0f}, {442.59f, 456.0f}, 2.5f);
  ball_patch->setPosition({463.32f, 392.4f});
  sparkle("okicon.plist", ball_marker_line->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  tool_plate->setVisible(true);
  plateOut(0.5f);
  plateIn(1.5f);
  slideIn(ball_tube_thumb, {909.52f, 68.4f}, 1.5f);
  slideIn(ball_tube, {909.52f, 68.4f}, 1.5f);
  touchManageAfter(2.6f);
  ball_state = TubeWaits;
}

void toy_repearing::creamSpot(int k) {
  static constexpr Vec2 kHint[2][2] = {{{838.31f, 55.2f}, {481.35f, 418.8f}},
                                       {{840.11f, 54.0f}, {442.59f, 456.0f}}};
  static constexpr Vec2 kTubeFrom[2] = {{659.83f, 514.8f}, {693.18f, 480.0f}};
  static constexpr Vec2 kTubeTo[2] = {{686.87f, 524.4f}, {721.13f, 470.4f}};
  playOnce("cream.mp3");
  ++ball_cream_count;
  hideHint();
  hintFrom_ = kHint[k][0];
  hintTo_ = kHint[k][1];
  if (ball_cream_targets[1 - k]->getOpacity() == 255) handPointerAfter(1.7f);
  ball_tube->setPosition(kTubeFrom[k]);
  ball_tube->runAction(sequence(delay(0.2f), moveTo(1.0f, kTubeTo[k]), delay(0.2f),
                                moveTo(0.5f, kTubeBack), hide()));
  tool_plate->runAction(delayed(1.2f, show()));
  ball_tube_thumb->runAction(delayed(1.9f, show()));
  ball_cream_smears[k]->runAction(delayed(0.2f, scaleTo(1.0f, 1.0f)));
  appreciateAfter(1.9f);
  writeLater(&ball_state, TubeWaits, 2.2f);
  touchManageAfter(2.3f);
  ball_cream_targets[k]->setOpacity(254);
  ball_state = Creaming;
}

void toy_repearing::showPatchedBall() {
  hideHint();
  playOnce("button_touch.mp3");
  for (Sprite* patchwork : {ball_cut_sprite, ball_patch, ball_cream_smears[0], ball_cream_smears[1],
                            ball_marker_line})
    patchwork->setVisible(false);
  done_button->setVisible(true);
  done_button->runAction(common::pulse(0.9f, 1.0f));
  touchManageAfter(0.6f);
  lockTouches();
  ball_state = BallDoneWaits;
}

void toy_repearing::tapBallDone() {
  done_button->stopAllActions();
  done_button->setVisible(false);
  playOnce("button_touch.mp3");
  scheduleOnce(ENGINE_SEL(toy_repearing::ball_popup_close), 0.1f);
  lockTouches();
  ball_state = BallMended;
}

void toy_repearing::ball_popup_close(float) {
  ball_clean_sprite->setVisible(true);
  ball_table_sprite->setVisible(false);
  ball_clean_sprite->runAction(delayed(1.0f, jumpBy(1.0f, {0.0f, 0.0f}, 70.0f, 3)));
  playLater("cheer.mp3", 1.0f);
  swayHint({573.30f, 134.4f}, {559.77f, 135.6f}, 3.0f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(false);
  for (Sprite* s : {popup_panel, ball_air_sprite, ball_tub_sprite, ball_water_sprite})
    shrinkOnto(s, ball_table_sprite->getPosition());
  phone_state = PhoneOnTable;
  touchManageAfter(4.1f);
}

void toy_repearing::releaseBall(Vec2) {
  static constexpr BallReturn kReturns[] = {
      {Towelling, &T::ball_towel, &T::ball_towel_thumb, kTowelBack, {820.28f, 70.8f}, {438.99f, 399.6f}},
      {NeedleHeld, &T::needle_sprite, &T::needle_thumb, kNeedleAt, {842.82f, 49.2f}, {416.45f, 370.8f}},
      {PumpHeld, &T::ball_pump, &T::ball_pump_thumb, kPumpAt, {828.39f, 58.8f}, {598.54f, 343.2f}},
      {TubHeld, &T::ball_tub_thumb, nullptr, kTubThumbAt, {813.97f, 40.8f}, {466.03f, 370.8f}},
      {MarkerHeld, &T::ball_marker, &T::ball_marker_thumb, {}, {826.59f, 61.2f}, {391.21f, 379.2f}},
      {KnifeHeld, &T::ball_knife, &T::ball_knife_thumb, kKnifeAt, {848.23f, 61.2f}, {389.41f, 372.0f}},
      {PatchHeld, &T::ball_patch, &T::ball_patch_thumb, {909.52f, 68.4f}, {849.13f, 55.2f}, {402.03f, 373.2f}},
      {TubeHeld, &T::ball_tube, &T::ball_tube_thumb, kTubeBack, {840.11f, 54.0f}, {442.59f, 456.0f}},
  };
  for (const BallReturn& row : kReturns) {
    if (row.held != ball_state) continue;
    hideHint();
    hintFrom_ = row.hintFrom;
    hintTo_ = row.hintTo;
    if (ball_state != Towelling || barPercent() == 0.0f) handPointerAfter(0.5f);
    if (ball_state == Towelling) rub_sound_id.stop();
    if (ball_state == NeedleHeld) needle_sprite->setRotation(0.0f);
    if (ball_state == MarkerHeld) ball_marker_ring->setVisible(false);
    tool_plate->setVisible(true);
    Sprite* thumb = row.thumb ? this->*row.thumb : nullptr;
    const Vec2 to = thumb && row.to == Vec2{} ? thumb->getPosition() : row.to;
    returnTool(this->*row.tool, to, thumb, thumb != nullptr);
    toolReturned(&ball_state, ball_state - 1);
    return;
  }
}

// ================================ the phone ================================

void toy_repearing::touchPhone(Vec2 p) {
  switch (phone_state) {
    case PhoneOnTable:
      if (hits(phone_table_sprite, p)) openPhone();
      return;
    case PhoneTowelWaits:
      if (!hits(ball_towel_thumb, p)) return;
      playOnce("button_touch.mp3");
      rub_sound_id.start("towel_use.mp3", true);
      tool_plate->setVisible(false);
      ball_towel_thumb->setVisible(false);
      ball_towel->setVisible(true);
      break;
    case GlassWaits:
      if (!hits(phone_display_crack, p)) return;
      playOnce("button_touch.mp3");
      break;
    case DisplayWaits:
      if (!hits(phone_new_display, p)) return;
      playOnce("button_touch.mp3");
      break;
    case CrackedKeyWaits:
    case NewKeyWaits:
    case BrokenDigitWaits:
    case StickerWaits:
      pickPairItem((phone_state - CrackedKeyWaits) / 3, p);
      return;
    case GlueTubeWaits:
      if (!hits(phone_tube_thumb, p)) return;
      playOnce("button_touch.mp3");
      tool_plate->setVisible(false);
      phone_tube_thumb->setVisible(false);
      phone_tube->setVisible(true);
      break;
    case RingTestWaits:
      if (hits(phone_top_buttons[2], p)) ringPhone();
      return;
    case PhoneDoneWaits:
      if (hits(done_button, p)) tapPhoneDone();
      return;
    default:
      return;
  }
  // A pick: the hint off, the lock set, the item held.
  hideHint();
  lockTouches();
  phone_state += 1;
}

void toy_repearing::openPhone() {
  hideHint();
  popup_backdrop->setPosition(kCentre);
  popup_panel->setPosition(phone_table_sprite->getPosition());
  popup_backdrop->setVisible(true);
  popup_panel->setVisible(true);
  scheduleOnce(ENGINE_SEL(toy_repearing::phone_popup), 0.1f);
  phone_state = PhoneTowelWaits;
  lockTouches();
}

void toy_repearing::phone_popup(float) {
  pathHintAfter(kPhoneTowelHint[0], kPhoneTowelHint[1], 2.5f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  constexpr float k = 0.8f;
  bringCloseUp(phone_body, kCentre, k);
  for (int i = 0; i < 2; ++i) bringCloseUp(phone_cracks[i], kCrackAt[i], k);
  constexpr Vec2 kTopButtons[3] = {
      {429.070404f, 354.000305f}, {597.63385f, 354.000305f}, kCallButtonAt};
  for (int i = 0; i < 3; ++i) bringCloseUp(phone_top_buttons[i], kTopButtons[i], k);
  for (int i = 0; i < 9; ++i) bringCloseUp(phone_key_backs[i], key(i), k);
  for (int i = 0; i < 9; ++i) bringCloseUp(phone_key_digits[i], key(i), k);
  for (int i = 0; i < 3; ++i) bringCloseUp(phone_top_symbols[i], kTopButtons[i], k);
  bringCloseUp(phone_display_crack, kDisplayAt, k);
  bringCloseUp(phone_display, kDisplayAt, k);
  for (int i = 0; i < 4; ++i) bringCloseUp(phone_dust[i], kPhoneDust[i], k);
  bringCloseUp(phone_cracked_keys[0], key(2), k);
  bringCloseUp(phone_cracked_keys[1], key(4), k);
  bringCloseUp(phone_broken_digits[0], key(3), k);
  bringCloseUp(phone_broken_digits[1], key(8), k);
  plateIn(1.5f, 908.619812f);
  slideIn(ball_towel_thumb, kTowelThumbAt, 1.5f);
  slideIn(ball_towel, kTowelAt, 1.5f);
  stage_bar.slideIn(1.5f);
  touchManageAfter(2.6f);
}

void toy_repearing::movePhone(Vec2 p) {
  switch (phone_state) {
    case PhoneTowelling:
      ball_towel->setPosition(p);
      ball_towel->setLocalZOrder(5);
      wipePhone();
      return;
    case GlassHeld:
      phone_display_crack->setPosition(p);
      if (meets(phone_display_crack, phone_crack_slot)) dropGlass();
      return;
    case DisplayHeld:
      phone_new_display->setPosition(p);
      if (meets(phone_new_display, phone_display)) fitDisplay();
      return;
    case CrackedKeyHeld:
    case NewKeyHeld:
    case BrokenDigitHeld:
    case StickerHeld: {
      const int step = (phone_state - CrackedKeyHeld) / 3;
      const PairStep& row = kPairSteps[step];
      const int pick = this->*row.pick;
      Sprite* item = (this->*row.items)[pick - 1];
      item->setPosition(p);
      Sprite* target = row.intoRing ? phone_rings[pick - 1] : tool_plate;
      if (!meets(item, target)) return;
      dropPairItem(step);
      if (this->*row.count == 2) endPairStep(step);
      return;
    }
    case GlueTubeHeld:
      phone_tube->setPosition(p);
      hit_sprite->setPosition(p + kGlueNozzle);
      hit_sprite->setScale(0.7f);
      for (int k = 0; k < 2; ++k)
        if (meets(hit_sprite, phone_cracks[k]) && phone_glue_marks[k]->getScale() == 0.0f)
          glueCrack(k);
      if (phone_glue_count == 2) {
        hideHint();
        swayHint({450.704193f, 326.400299f}, {438.98587f, 328.800262f}, 4.8f);
        phone_glue_count = 3;
        writeLater(&phone_state, RingTestWaits, 1.9f);
        for (Sprite* gone : {phone_cracks[0], phone_cracks[1], phone_glue_marks[0],
                             phone_glue_marks[1]})
          gone->runAction(delayed(2.0f, fadeTo(2.0f, 0)));
        plateOut(4.2f);
        phone_tube_thumb->runAction(delayed(4.2f, easeTo(0.5f, {1500.0f, 73.200211f})));
        phone_tube->runAction(delayed(4.2f, easeTo(0.5f, {1500.0f, 73.200211f})));
        touchManageAfter(5.0f);
      }
      return;
    default:
      return;
  }
}

void toy_repearing::wipePhone() {
  for (Sprite* spot : phone_dust) {
    if (!rubs(ball_towel, spot) || spot->getOpacity() < 11) continue;
    spot->setOpacity(uint8_t(spot->getOpacity() - 1));
    common::StageBars::add(stage_bar.bar(), 0.085);
    rub_sound_id.resume();
    if (spot->getOpacity() > 10) continue;
    ++phone_dust_count;
    rub_sound_id.pause();
    sparkle("okicon.plist", spot->getPosition());
    playOnce("coloring_selected.mp3");
    appreciateAfter(0.1f);
    spot->setOpacity(0);
  }
  if (phone_dust_count != 4) return;
  for (Sprite* spot : phone_dust) spot->setOpacity(0);
  pathHintAfter(kGlassHint[0], kGlassHint[1], 4.0f);
  stage_bar.bar()->setPercentage(100.0f);
  stage_bar.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
  tool_plate->setVisible(true);
  sendToolAway(ball_towel, kTowelBack, 0.5f, {1500.0f, 103.2f});
  plateOut(2.0f);
  plateIn(3.0f);
  sendThumbAway(ball_towel_thumb, 1.0f, 1.0f, {1500.0f, 91.2f});
  slideIn(phone_crack_slot, kPlateSlotAt, 3.0f);
  rub_sound_id.stop();
  touchManageAfter(4.1f);
  phone_state = GlassWaits;
}

// The glass and the display: a jump onto their place with the sound 0.2 s in.
void toy_repearing::dropGlass() {
  hideHint();
  pathHintAfter(kDisplayHint[0], kDisplayHint[1], 4.5f);
  playLater("panel_come.mp3", 0.2f);
  phone_display_crack->runAction(delayed(
      0.2f, spawn(jumpTo(0.5f, phone_crack_slot->getPosition(), 100.0f, 1), scaleTo(0.5f, 0.0f))));
  phone_crack_slot->runAction(delayed(0.7f, show()));
  flash(phone_crack_slot->getPosition(), 0.7f);
  playLater("coloring_selected.mp3", 0.7f);
  appreciateAfter(0.6f);
  plateOut(2.0f);
  plateIn(3.5f);
  phone_crack_slot->runAction(delayed(2.0f, easeTo(0.5f, {1500.0f, 72.000175f})));
  slideIn(phone_new_display, kPlateSlotAt, 3.5f);
  touchManageAfter(4.6f);
  phone_state = DisplayWaits;
}

void toy_repearing::fitDisplay() {
  hideHint();
  pathHintAfter(kCrackedKeyHint[0], kCrackedKeyHint[1], 4.5f);
  playLater("panel_come.mp3", 0.2f);
  phone_new_display->runAction(delayed(
      0.2f, spawn(jumpTo(0.5f, phone_display->getPosition(), 100.0f, 1), scaleTo(0.5f, 0.0f))));
  phone_display->runAction(delayed(0.7f, show()));
  flash(phone_display->getPosition(), 0.7f, "Back_Level_Button.plist");
  playLater("coloring_selected.mp3", 0.7f);
  appreciateAfter(0.6f);
  plateOut(2.0f);
  plateIn(3.5f);
  touchManageAfter(4.6f);
  phone_state = CrackedKeyWaits;
}

void toy_repearing::pickPairItem(int step, Vec2 p) {
  const PairStep& row = kPairSteps[step];
  std::array<Sprite*, 2>& items = this->*row.items;
  for (int i = 0; i < 2; ++i) {
    Sprite* item = items[i];
    if (!hits(item, p) || item->getOpacity() != 255) continue;
    hideHint();
    playOnce("button_touch.mp3");
    pick_home = item->getPosition();
    this->*row.pick = i + 1;
    if (step == 3) {
      phone_rings[0]->setPosition(key(3));
      phone_rings[1]->setPosition(key(8));
    }
    if (row.intoRing) phone_rings[i]->setVisible(true);
    if (step == 2) item->setScale(1.0f);
    item->setOpacity(254);
    lockTouches();
    phone_state = row.waits + 1;
    return;
  }
}

void toy_repearing::dropPairItem(int step) {
  const PairStep& row = kPairSteps[step];
  const int i = this->*row.pick - 1;
  Sprite* item = (this->*row.items)[i];
  ++(this->*row.count);
  playOnce("panel_come.mp3");
  Vec2 burstAt;
  if (row.intoRing) {
    const int k = row.keys[i];
    burstAt = key(k);
    for (Sprite* ring : phone_rings) ring->setVisible(false);
    if (step == 1) {
      item->runAction(sequence(jumpTo(0.5f, burstAt, 100.0f, 1), hide()));
      Sprite* digit = phone_key_digits[k];
      Sprite* cap = phone_key_backs[k];
      runAction(delayed(0.5f, call([digit, cap] {
                          digit->setVisible(true);
                          cap->setVisible(true);
                        })));
    } else {
      item->runAction(sequence(spawn(jumpTo(1.0f, burstAt, 100.0f, 1), scaleTo(1.0f, 0.0f)), hide()));
      phone_key_digits[k]->runAction(delayed(0.5f, show()));
    }
    phone_rings[i]->setPosition(kFarAway);
  } else {
    static constexpr Vec2 kLanding[2][2] = {
        {{952.78894f, 72.000175f}, {880.676208f, 66.000191f}},
        {{945.577637f, 70.800171f}, {884.28186f, 68.400154f}}};
    burstAt = kLanding[step / 2][i];
    item->runAction(jumpTo(0.5f, burstAt, 100.0f, 1));
  }
  item->setOpacity(253);
  writeLater(&phone_state, row.waits, 0.5f);
  flash(burstAt, 0.5f);
  playLater("coloring_selected.mp3", 0.5f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  phone_state = row.waits + 2;
}

// Its state write is queued after the drop's, so both falling due in one frame end on the next
// step's waiting value.
void toy_repearing::endPairStep(int step) {
  hideHint();
  switch (step) {
    case 0:
      swayHint(kNewKeyWiggle[0], kNewKeyWiggle[1], 4.5f);
      break;
    case 1:
      pathHintAfter(kDigitHint[0], kDigitHint[1], 4.5f);
      break;
    case 2:
      swayHint(kStickerWiggle[0], kStickerWiggle[1], 4.5f);
      break;
    default:
      pathHintAfter(kGlueHint[0], kGlueHint[1], 4.5f);
      break;
  }
  this->*kPairSteps[step].count = 3;
  plateOut(2.0f);
  plateIn(3.5f);
  if (step == 0 || step == 2) {
    std::array<Sprite*, 2>& gone = this->*kPairSteps[step].items;
    std::array<Sprite*, 2>& coming = step == 0 ? phone_new_keys : phone_stickers;
    gone[0]->runAction(delayed(2.0f, easeTo(0.5f, {1500.0f, 72.000175f})));
    gone[1]->runAction(delayed(2.0f, easeTo(0.5f, {1500.0f, 66.000191f})));
    for (int i = 0; i < 2; ++i) slideIn(coming[i], kPlatePairAt[i], 3.5f);
  }
  if (step == 3) {
    slideIn(phone_tube_thumb, kPhoneTubeAt, 3.5f);
    slideIn(phone_tube, kPhoneTubeAt, 3.5f);
  }
  const int nextWaits = step == 3 ? int(GlueTubeWaits) : kPairSteps[step + 1].waits;
  writeLater(&phone_state, nextWaits, 0.5f);
  touchManageAfter(4.6f);
}

void toy_repearing::glueCrack(int k) {
  static constexpr Vec2 kTubeFrom[2] = {{738.253662f, 513.600403f}, {463.323914f, 378.000305f}};
  static constexpr Vec2 kTubeTo[2] = {{758.986023f, 487.200348f}, {489.464783f, 355.200317f}};
  playOnce("cream.mp3");
  ++phone_glue_count;
  phone_tube->setPosition(kTubeFrom[k]);
  phone_glue_marks[k]->runAction(delayed(0.3f, scaleTo(1.0f, 1.0f)));
  phone_tube->runAction(delayed(0.2f, moveTo(1.0f, kTubeTo[k])));
  tool_plate->setVisible(true);
  phone_tube->runAction(delayed(1.4f, moveTo(0.5f, phone_tube_thumb->getPosition()), hide()));
  phone_tube_thumb->runAction(delayed(1.9f, show()));
  writeLater(&phone_state, GlueTubeWaits, 1.9f);
  appreciateAfter(1.4f);
  touchManageAfter(2.1f);
  phone_state = Glueing;
}

void toy_repearing::ringPhone() {
  hideHint();
  playOnce("phonering.mp3");
  done_button->runAction(delayed(5.0f, show()));
  done_button->runAction(common::pulse(0.9f, 1.0f));
  lockTouches();
  phone_state = PhoneDoneWaits;
  touchManageAfter(1.0f);
}

void toy_repearing::tapPhoneDone() {
  playOnce("button_touch.mp3");
  done_button->stopAllActions();
  done_button->setVisible(false);
  scheduleOnce(ENGINE_SEL(toy_repearing::phone_popup_close), 0.1f);
  lockTouches();
  phone_state = PhoneMended;
}

void toy_repearing::phone_popup_close(float) {
  playLater("cheer.mp3", 1.0f);
  phone_clean_sprite->setVisible(true);
  phone_table_sprite->setVisible(false);
  swayHint({802.253662f, 156.000229f}, {790.535339f, 156.000229f}, 3.0f);
  playOnce("close_popup_2.mp3");
  popup_backdrop->setVisible(false);
  const Vec2 table = phone_table_sprite->getPosition();
  shrinkOnto(popup_panel, table);
  shrinkOnto(phone_body, table);
  for (Sprite* s : phone_top_buttons) shrinkOnto(s, table);
  for (Sprite* s : phone_key_backs) shrinkOnto(s, table);
  for (Sprite* s : phone_key_digits) shrinkOnto(s, table);
  for (Sprite* s : phone_top_symbols) shrinkOnto(s, table);
  shrinkOnto(phone_display, table);
  teddy_state = TeddyOnTable;
  touchManageAfter(4.1f);
}

void toy_repearing::releasePhone(Vec2) {
  auto rearm = [this](const Vec2* hint, bool run) {
    hideHint();
    hintFrom_ = hint[0];
    hintTo_ = hint[1];
    if (run) handPointerAfter(0.5f);
  };
  auto wiggle = [this](const Vec2* at, bool show) { swayHint(at[0], at[1], show ? 0.5f : -1.0f); };
  auto itemBack = [this](Sprite* item) {
    item->setOpacity(255);
    item->runAction(easeTo(0.5f, pick_home));
  };
  switch (phone_state) {
    case PhoneTowelling:
      rearm(kPhoneTowelHint, barPercent() == 0.0f);
      rub_sound_id.stop();
      tool_plate->setVisible(true);
      returnTool(ball_towel, kTowelBack, ball_towel_thumb);
      break;
    case GlassHeld:
      rearm(kGlassHint, true);
      phone_display_crack->runAction(easeTo(0.5f, kDisplayAt));
      break;
    case DisplayHeld:
      rearm(kDisplayHint, true);
      phone_new_display->runAction(easeTo(0.5f, kPlateSlotAt));
      break;
    case CrackedKeyHeld:
      rearm(kCrackedKeyHint, phone_keys_out == 0);
      itemBack(phone_cracked_keys[phone_key_out_pick - 1]);
      break;
    case NewKeyHeld:
      wiggle(kNewKeyWiggle, phone_keys_in == 0);
      phone_rings[phone_key_in_pick - 1]->setVisible(false);
      itemBack(phone_new_keys[phone_key_in_pick - 1]);
      break;
    case BrokenDigitHeld:
      rearm(kDigitHint, phone_digits_out == 0);
      itemBack(phone_broken_digits[phone_digit_out_pick - 1]);
      phone_broken_digits[phone_digit_out_pick - 1]->setScale(0.8f);
      break;
    case StickerHeld:
      wiggle(kStickerWiggle, phone_stickers_in == 0);
      phone_rings[phone_sticker_pick - 1]->setVisible(false);
      itemBack(phone_stickers[phone_sticker_pick - 1]);
      break;
    case GlueTubeHeld:
      rearm(kGlueHint, phone_glue_count == 0);
      tool_plate->setVisible(true);
      returnTool(phone_tube, phone_tube_thumb->getPosition(), phone_tube_thumb);
      break;
    default:
      return;
  }
  toolReturned(&phone_state, phone_state - 1);
}

// ================================ the teddy ================================

void toy_repearing::touchTeddy(Vec2 p) {
  switch (teddy_state) {
    case TeddyOnTable:
      if (hits(teddy_table_sprite, p)) openTeddy();
      return;
    case ZipWaits:
      if (hits(teddy_zip_closed, p)) unzip();
      return;
    case StuffingWaits:
      pullStuffing(p);
      return;
    case PlatePieceWaits:
      pickPiece(p, 255, 254, &teddy_held_cotton, PieceToPlate);
      return;
    case RefillWaits:
      pickPiece(p, 253, 252, &teddy_refill_cotton, PieceToTeddy);
      return;
    case ZipUpWaits:
      if (hits(teddy_zip_closed, p)) zipUp();
      return;
    case TurnWaits:
      if (hits(teddy_body, p)) turnTeddy();
      return;
    case TeddyDoneWaits:
      if (hits(done_button, p)) tapTeddyDone();
      return;
    default:
      break;
  }
  for (const FurPass& pass : kFurPasses) {
    if (pass.waits != teddy_state || !hits(this->*pass.thumb, p)) continue;
    hideHint();
    playOnce("button_touch.mp3");
    teddy_sounds[pass.sound].start(pass.loop, true);
    tool_plate->setVisible(false);
    (this->*pass.thumb)->setVisible(false);
    (this->*pass.tool)->setVisible(true);
    lockTouches();
    ++teddy_state;
    return;
  }
  // The single tools: the needle, the glue, the nose (carried itself), the ribbon.
  struct Single {
    int waits;
    Sprite* T::*thumb;
    Sprite* T::*tool;
  };
  static constexpr Single kSingles[] = {
      {TeddyNeedleWaits, &T::needle_thumb, &T::needle_sprite},
      {GlueWaits, &T::teddy_glue_thumb, &T::teddy_glue},
      {NoseWaits, &T::teddy_nose, nullptr},
      {RibbonWaits, &T::teddy_ribbon_thumb, &T::teddy_ribbon},
  };
  for (const Single& single : kSingles) {
    if (single.waits != teddy_state || !hits(this->*single.thumb, p)) continue;
    hideHint();
    playOnce("button_touch.mp3");
    tool_plate->setVisible(false);
    if (single.tool) {
      (this->*single.thumb)->setVisible(false);
      (this->*single.tool)->setVisible(true);
    }
    lockTouches();
    ++teddy_state;
    return;
  }
}

void toy_repearing::openTeddy() {
  hideHint();
  popup_backdrop->setPosition(kCentre);
  popup_panel->setPosition(teddy_table_sprite->getPosition());
  popup_backdrop->setVisible(true);
  popup_panel->setVisible(true);
  scheduleOnce(ENGINE_SEL(toy_repearing::teddy_popup), 0.1f);
  teddy_state = ZipWaits;
  lockTouches();
}

void toy_repearing::teddy_popup(float) {
  swayHint({474.14f, 284.4f}, {468.73f, 284.4f}, 1.0f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  bringCloseUp(teddy_body, kCentre, 0.8f);
  bringCloseUp(teddy_cut, {465.13f, 264.0f}, 0.8f);
  bringCloseUp(teddy_zip_open, kZipOpenAt, 0.8f);
  bringCloseUp(teddy_zip_closed, kZipAt, 0.8f);
  bringCloseUp(teddy_dust, kTeddyDustAt, 0.8f);
  bringCloseUp(teddy_soap_foam, kFoamAt, 0.8f);
  bringCloseUp(teddy_brush_foam, kFoamAt, 0.8f);
  touchManageAfter(1.1f);
}

void toy_repearing::unzip() {
  playOnce("zip_open.mp3");
  swayHint({473.24f, 244.8f}, {465.13f, 244.8f}, 1.2f);
  teddy_zip_closed->runAction(progressTo(1.0f, 0.0f));
  teddy_zip_open->runAction(delayed(0.2f, progressTo(1.0f, 100.0f)));
  teddy_cotton[1]->runAction(delayed(0.7f, scaleTo(0.5f, 1.0f)));
  appreciateAfter(0.9f);
  touchManageAfter(1.4f);
  teddy_state = StuffingWaits;
  lockTouches();
}

void toy_repearing::pullStuffing(Vec2 p) {
  bool hit = false;
  for (int i = 1; i <= 3 && !hit; ++i) hit = hits(teddy_cotton[i], p);
  if (!hit) return;
  ++teddy_pull_count;
  if (Sprite* hand = hint_.node()) hand->runAction(sequence(hide(), delay(0.5f), show()));
  // Each pull moves the grown pieces one place on and grows the next.
  const int n = teddy_pull_count;
  for (int i = 1; i <= n; ++i) teddy_cotton[i]->runAction(moveTo(0.5f, kPulledAt[3 - n + i - 1]));
  if (n < 3) teddy_cotton[n + 1]->runAction(scaleTo(0.5f, 1.0f));
  if (n < 3) {
    writeLater(&teddy_state, StuffingWaits, 0.5f);
    touchManageAfter(0.6f);
  } else {
    pathHintAfter({509.30f, 291.6f}, {843.72f, 54.0f}, 2.0f);
    plateIn(1.0f, 908.62f);
    writeLater(&teddy_state, PlatePieceWaits, 0.5f);
    touchManageAfter(2.1f);
  }
  teddy_state = Pulling;
  lockTouches();
}

void toy_repearing::pickPiece(Vec2 p, int opacity, int mark, int* held, int next) {
  for (int i = 1; i <= 3; ++i) {
    Sprite* piece = teddy_cotton[i];
    if (!hits(piece, p) || piece->getOpacity() != opacity) continue;
    hideHint();
    playOnce("button_touch.mp3");
    pick_home = piece->getPosition();
    *held = i;
    piece->setOpacity(uint8_t(mark));
    lockTouches();
    teddy_state = next;
    return;
  }
}

void toy_repearing::moveTeddy(Vec2 p) {
  switch (teddy_state) {
    case PieceToPlate:
      teddy_cotton[teddy_held_cotton]->setPosition(p);
      if (meets(teddy_cotton[teddy_held_cotton], tool_plate)) dropPieceOnPlate();
      return;
    case Showering:
    case Soaping:
    case Brushing:
    case Rinsing:
      rubFur((teddy_state - Showering) / 2, p);
      return;
    case PieceToTeddy:
      teddy_cotton[teddy_refill_cotton]->setPosition(p);
      if (meets(teddy_cotton[teddy_refill_cotton], teddy_zip_open)) dropPieceInTeddy();
      return;
    case TeddyNeedleHeld:
      needle_sprite->setPosition(p);
      if (hits(needle_sprite, kSeamEnd) || hits(needle_sprite, {459.72f, 247.2f})) sewSeam();
      return;
    case GlueHeld:
      teddy_glue->setPosition(p);
      if (hits(teddy_glue, kFacePoint) || hits(teddy_glue, {515.61f, 433.2f})) spreadGlue();
      return;
    case NoseHeld:
      teddy_nose->setPosition(p);
      if (meets(teddy_nose, teddy_glue_mark)) pressNose();
      return;
    case RibbonHeld:
      teddy_ribbon->setPosition(p);
      if (hits(teddy_ribbon, kNeck)) tieRibbon();
      return;
    default:
      return;
  }
}

void toy_repearing::dropPieceOnPlate() {
  const int i = teddy_held_cotton;
  Sprite* piece = teddy_cotton[i];
  ++teddy_plate_count;
  playOnce("panel_come.mp3");
  piece->setOpacity(253);
  piece->runAction(jumpTo(0.5f, kPiecePlateAt[i - 1], 100.0f, 1));
  writeLater(&teddy_state, PlatePieceWaits, 0.5f);
  flash(kPiecePlateAt[i - 1], 0.5f);
  playLater("coloring_selected.mp3", 0.5f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  teddy_state = PieceLanding;
  if (teddy_plate_count != 3) return;
  pathHintAfter({862.65f, 50.4f}, {501.18f, 403.2f}, 4.5f);
  plateOut(2.0f);
  for (int k = 1; k <= 3; ++k)
    teddy_cotton[k]->runAction(delayed(2.0f, easeTo(0.5f, {1500.0f, kPiecePlateAt[k - 1].y})));
  plateIn(3.5f);
  slideIn(teddy_shower_thumb, kShowerThumbAt, 3.5f);
  slideIn(teddy_shower, kShowerAt, 3.5f);
  stage_bar.slideIn(3.5f);
  writeLater(&teddy_state, ShowerWaits, 0.5f);
  touchManageAfter(4.6f);
}

void toy_repearing::rubFur(int n, Vec2 p) {
  const FurPass& pass = kFurPasses[n];
  Sprite* tool = this->*pass.tool;
  tool->setPosition(p);
  Node* tester = tool;
  if (pass.atTip) {
    hit_sprite->setPosition(p + kShowerTip);
    tester = hit_sprite;
  }
  Sprite* target = this->*pass.target;
  const int opacity = target->getOpacity();
  if (!meets(tester, target) || (pass.thickens ? opacity > 244 : opacity < 11)) return;
  if (engine::ParticleSystem* spray = this->*pass.spray) spray->setVisible(true);
  teddy_sounds[pass.sound].resume();
  if (pass.thickens) {
    target->setOpacity(uint8_t(opacity + 1));
  } else if (teddy_state == Rinsing) {
    for (Sprite* foam : {teddy_soap_foam, teddy_brush_foam})
      foam->setOpacity(uint8_t(foam->getOpacity() - 1));
  } else {
    target->setOpacity(uint8_t(opacity - 1));
  }
  common::StageBars::add(stage_bar.bar(), 0.5);
  if (barPercent() >= 95.0f) endFurPass(n);
}

void toy_repearing::endFurPass(int n) {
  const FurPass& pass = kFurPasses[n];
  pathHintAfter(pass.hintA, pass.hintB, 4.0f);
  teddy_sounds[pass.sound].stop();
  stage_bar.bar()->setPercentage(100.0f);
  switch (teddy_state) {
    case Showering: teddy_dust->setOpacity(0); break;
    case Soaping: teddy_soap_foam->setOpacity(255); break;
    case Brushing: teddy_brush_foam->setOpacity(255); break;
    default:
      teddy_soap_foam->setOpacity(0);
      teddy_brush_foam->setOpacity(0);
      break;
  }
  if (engine::ParticleSystem* spray = this->*pass.spray) spray->setVisible(false);
  tool_plate->setVisible(true);
  Sprite* at = this->*pass.sparkleAt;
  sparkle("Back_Level_Button.plist", at->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  stage_bar.slideOutAndEmpty(1.0f, "tool_fly_back.mp3");
  sendToolAway(this->*pass.tool, pass.toolSpot, 0.5f, {1500.0f, 57.6f});
  sendThumbAway(this->*pass.thumb, 1.0f, 0.5f, pass.thumbParked);
  plateOut(1.5f);
  plateIn(3.0f);
  stage_bar.slideIn(3.0f);
  switch (teddy_state) {
    case Showering:
      slideIn(teddy_soap_thumb, kPassThumbAt, 3.0f);
      slideIn(teddy_soap, kPassToolAt, 3.0f);
      break;
    case Soaping:
      slideIn(teddy_brush_thumb, kPassThumbAt, 3.0f);
      slideIn(teddy_brush, kPassToolAt, 3.0f);
      break;
    case Brushing:
      slideIn(teddy_shower_thumb, kShowerThumbAt, 3.0f);
      slideIn(teddy_shower, kShowerAt, 3.0f);
      break;
    default:
      for (int k = 1; k <= 3; ++k) slideIn(teddy_cotton[k], kPiecePlateAt[k - 1], 3.0f);
      break;
  }
  touchManageAfter(4.1f);
  teddy_state += 1;
}

void toy_repearing::dropPieceInTeddy() {
  Sprite* piece = teddy_cotton[teddy_refill_cotton];
  ++teddy_refill_count;
  playOnce("panel_come.mp3");
  piece->setOpacity(251);
  piece->setPosition({529.13f, 325.2f});
  piece->runAction(delayed(0.2f, spawn(moveTo(0.5f, {530.93f, 271.2f}), scaleTo(0.5f, 0.0f))));
  writeLater(&teddy_state, RefillWaits, 0.7f);
  appreciateAfter(0.5f);
  touchManageAfter(0.6f);
  teddy_state = PieceGoingIn;
  if (teddy_refill_count != 3) return;
  swayHint({474.14f, 223.2f}, {457.01f, 218.4f}, 2.5f);
  teddy_refill_count = 4;
  plateOut(2.0f);
  writeLater(&teddy_state, ZipUpWaits, 0.7f);
  touchManageAfter(2.6f);
}

void toy_repearing::zipUp() {
  playOnce("zip_open.mp3");
  pathHintAfter({838.31f, 54.0f}, {419.15f, 235.2f}, 2.5f);
  teddy_zip_closed->runAction(progressTo(1.0f, 100.0f));
  teddy_zip_open->runAction(delayed(0.2f, progressTo(1.0f, 0.0f)));
  appreciateAfter(0.9f);
  plateIn(1.5f);
  slideIn(needle_thumb, kNeedleThumbAt, 1.5f);
  slideIn(needle_sprite, kNeedleAt, 1.5f);
  touchManageAfter(2.6f);
  teddy_state = TeddyNeedleWaits;
  lockTouches();
}

void toy_repearing::sewSeam() {
  swayHint({404.73f, 298.8f}, {379.49f, 300.0f}, 10.5f);
  runAction(repeat(sequence(delay(0.3f), call([] { playOnce("taka_levena.mp3"); })), 29));
  teddy_cut->runAction(delayed(1.7f, hide()));
  Sprite* stitches = teddy_stitches;
  teddy_stitches->runAction(delayed(
      1.7f, show(), delay(1.8f), texture(stitches, "teddy_stitches_animation_2.png"), delay(1.8f),
      texture(stitches, "teddy_stitches_animation_3.png"), delay(1.8f),
      texture(stitches, "teddy_stitches_animation_4.png"), delay(1.8f),
      texture(stitches, "teddy_stitches_animation_5.png")));
  followPath(needle_sprite, {573.30f, 279.6f}, kTeddySeam, 29, 0.3f, kNeedleAt, {1500.0f, 102.0f});
  needle_thumb->runAction(delayed(9.6f, show(), delay(0.5f), easeTo(0.5f, {1500.0f, 92.4f})));
  tool_plate->runAction(delayed(8.9f, show()));
  plateOut(10.1f);
  appreciateAfter(8.9f);
  touchManageAfter(10.7f);
  teddy_state = TurnWaits;
}

void toy_repearing::turnTeddy() {
  pathHintAfter({832.0f, 57.6f}, {471.44f, 426.0f}, 2.0f);
  playOnce("button_touch.mp3");
  teddy_stitches->setVisible(false);
  teddy_zip_closed->setVisible(false);
  teddy_body->setTexture("teddy_front_body.png");
  sparkle("Back_Level_Button.plist", teddy_body->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  plateIn(1.0f);
  slideIn(teddy_glue_thumb, kGlueThumbAt, 1.0f);
  slideIn(teddy_glue, {909.52f, 74.4f}, 1.0f);
  touchManageAfter(2.1f);
  teddy_state = GlueWaits;  // this tap leaves the lock as it is
}

void toy_repearing::spreadGlue() {
  pathHintAfter({848.23f, 49.2f}, {467.83f, 427.2f}, 4.0f);
  teddy_glue->setPosition({585.01f, 439.2f});
  playOnce("cream.mp3");
  teddy_glue->runAction(sequence(delay(0.2f), moveTo(1.0f, {606.65f, 438.0f}), delay(0.2f),
                                 moveTo(0.5f, teddy_glue_thumb->getPosition()), hide()));
  teddy_glue_mark->runAction(delayed(0.3f, scaleTo(1.0f, 1.0f)));
  flash(teddy_glue_mark->getPosition(), 1.3f);
  playLater("coloring_selected.mp3", 1.3f);
  appreciateAfter(1.3f);
  teddy_glue_thumb->runAction(delayed(1.9f, show(), delay(0.5f), easeTo(0.5f, {1500.0f, 74.4f})));
  tool_plate->runAction(delayed(1.4f, show()));
  plateOut(2.4f);
  plateIn(3.0f);
  slideIn(teddy_nose, kNoseAt, 3.0f);
  touchManageAfter(4.1f);
  teddy_state = NoseWaits;
}

void toy_repearing::pressNose() {
  pathHintAfter({838.31f, 58.8f}, {467.83f, 325.2f}, 2.5f);
  teddy_glue_mark->setVisible(false);
  teddy_nose->setPosition({523.72f, 442.8f});
  sparkle("okicon.plist", teddy_nose->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  tool_plate->setVisible(true);
  plateOut(0.5f);
  plateIn(1.5f);
  slideIn(teddy_ribbon_thumb, kNoseAt, 1.5f);
  slideIn(teddy_ribbon, kNoseAt, 1.5f);
  touchManageAfter(2.6f);
  teddy_state = RibbonWaits;
}

void toy_repearing::tieRibbon() {
  teddy_ribbon->setPosition({528.23f, 330.0f});
  sparkle("okicon.plist", teddy_ribbon->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  done_button->setVisible(true);
  done_button->runAction(common::pulse(0.9f, 1.0f));
  touchManageAfter(0.6f);
  teddy_state = TeddyDoneWaits;
}

void toy_repearing::tapTeddyDone() {
  playOnce("close_popup_2.mp3");
  done_button->stopAllActions();
  done_button->setVisible(false);
  scheduleOnce(ENGINE_SEL(toy_repearing::teddy_popup_close), 0.1f);
  teddy_state = TeddyClosed;
  lockTouches();
}

// The lock stays set for good: only the top bar answers from here on.
void toy_repearing::teddy_popup_close(float) {
  playOnce("close_popup_2.mp3");
  endParticleAfter(1.2f);
  teddy_clean_sprite->setVisible(true);
  teddy_table_sprite->setVisible(false);
  popup_backdrop->setVisible(false);
  const Vec2 table = teddy_table_sprite->getPosition();
  for (Sprite* s : {popup_panel, teddy_body, teddy_nose, teddy_ribbon}) shrinkOnto(s, table);
}

void toy_repearing::releaseTeddy(Vec2) {
  const TeddyReturn* row = nullptr;
  for (const TeddyReturn& r : kTeddyReturns)
    if (r.held == teddy_state) row = &r;
  if (!row) return;
  hideHint();
  hintFrom_ = row->hintFrom;
  hintTo_ = row->hintTo;
  bool hint = true;
  switch (teddy_state) {
    case PieceToPlate:
      hint = teddy_plate_count == 0;
      teddy_cotton[teddy_held_cotton]->setOpacity(255);
      teddy_cotton[teddy_held_cotton]->runAction(easeTo(0.5f, pick_home));
      break;
    case PieceToTeddy:
      hint = teddy_refill_count == 0;
      teddy_cotton[teddy_refill_cotton]->setOpacity(253);
      teddy_cotton[teddy_refill_cotton]->runAction(easeTo(0.5f, pick_home));
      break;
    case Showering:
    case Soaping:
    case Brushing:
    case Rinsing: {
      const FurPass& pass = kFurPasses[(teddy_state - Showering) / 2];
      hint = barPercent() == 0.0f;
      teddy_sounds[pass.sound].stop();
      tool_plate->setVisible(true);
      if (engine::ParticleSystem* spray = this->*pass.spray) spray->setVisible(false);
      returnTool(this->*pass.tool, pass.toolSpot, this->*pass.thumb);
      break;
    }
    case TeddyNeedleHeld:
      tool_plate->setVisible(true);
      returnTool(needle_sprite, kNeedleAt, needle_thumb);
      break;
    case GlueHeld:
      tool_plate->setVisible(true);
      returnTool(teddy_glue, teddy_glue_thumb->getPosition(), teddy_glue_thumb);
      break;
    case NoseHeld:
      tool_plate->setVisible(true);
      returnTool(teddy_nose, kNoseAt, nullptr, false);
      break;
    default:  // the ribbon
      tool_plate->setVisible(true);
      returnTool(teddy_ribbon, teddy_ribbon_thumb->getPosition(), teddy_ribbon_thumb);
      break;
  }
  if (hint) handPointerAfter(0.5f);
  toolReturned(&teddy_state, teddy_state - 1);
}
