// The toy repair's first close-up: the ball, wiped, stitched, pumped, tested in the tub, cut,
// patched and creamed.
#include "tollivan/TollivanNames.h"
#include "tollivan/toy_parts.h"
#include "tollivan/toy_repearing.h"

using namespace toy;
using T = toy_repearing;

namespace {

// The needle's way along the tear: low and high points by turns, drifting left. stitchBall passes
// the length 23 and 0.3 s a point as literals, so the walk takes 6.9 s; a point added or dropped
// here changes that count and the delays set to match it.
constexpr Vec2 kNeedleStitch[23] = {
    {548.06f, 469.2f}, {543.55f, 484.8f}, {539.94f, 471.6f}, {537.24f, 486.0f},
    {530.03f, 472.8f}, {529.13f, 488.4f}, {522.82f, 475.2f}, {521.92f, 489.6f},
    {514.70f, 477.6f}, {512.90f, 490.8f}, {500.28f, 478.8f}, {500.28f, 496.8f},
    {493.97f, 483.6f}, {493.07f, 500.4f}, {485.86f, 484.8f}, {484.96f, 502.8f},
    {479.55f, 490.8f}, {479.55f, 505.2f}, {472.34f, 493.2f}, {472.34f, 511.2f},
    {466.03f, 499.2f}, {466.93f, 516.0f}, {458.82f, 504.0f}};
// A closed loop: the last point is also the start that drawCircle hands to followPath, so the line
// ends where it began. Eight points at 0.2 s each take 1.6 s, and drawCircle's later delays are
// set to follow that.
constexpr Vec2 kMarkerCircle[8] = {{582.31f, 464.4f}, {567.89f, 432.0f}, {539.04f, 414.0f},
                                   {507.49f, 422.4f}, {490.37f, 452.4f}, {504.79f, 488.4f},
                                   {534.54f, 507.6f}, {565.18f, 492.0f}};
// Closed in the same way as the marker's loop, with its last point as the start used in cutLeak.
constexpr Vec2 kKnifeCircle[8] = {{624.68f, 486.0f}, {617.46f, 453.6f}, {576.90f, 426.0f},
                                  {549.86f, 433.2f}, {534.54f, 460.8f}, {546.25f, 500.4f},
                                  {577.80f, 519.6f}, {606.65f, 512.4f}};
// Strokes 1 to 4 each show the air image of the same number, so a higher count here needs more
// images. Image 5 is already taken by the leak test.
constexpr int kPumpStrokes = 4;

engine::Animation* frames(std::initializer_list<const char*> images, float perFrame) {
  engine::Animation* animation = engine::Animation::create();
  for (const char* image : images) animation->addSpriteFrameWithFile(image);
  animation->setDelayPerUnit(perFrame);
  return animation;
}

}  // namespace

// The ball and its tear start at zero scale on the table ball, so that openBall can grow them out
// of it. The other sprites stand at full size in their final places, hidden until their stage
// shows them.
void toy_repearing::buildBallCloseUp() {
  ball_close_sprite = add("_ball.png", kBallAt, 0.0f);
  ball_damage_sprite = add("_ball_damage_part_.png", kBallAt, 0.0f);
  ball_tub_sprite = add("_water_tub_.png", kCentre, 1.0f, false);
  ball_bubbles = common::spawnParticle(this, "ball_Bubble_Small.plist", {455.21f, 396.0f}, 1.0f, 0);
  if (ball_bubbles) ball_bubbles->setVisible(false);
  ball_water_sprite = add("_water_.png", kCentre, 1.0f, false);
  ball_stitch_sprite = add("_stitches_animation_1_.png", {499.38f, 434.4f}, 1.0f, false);
}

// Tools wait at x 1500, off to the right of the plate's place, and are brought in by the stage
// before their own. The dust spots start at zero scale on the table ball, as the ball does, and
// openBall spreads them to kBallDust.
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
  // The smears are the cream the player sees. They start at zero scale, and the anchor near the
  // lower left corner makes each one spread up and to the right from its kCreamAt point.
  for (int k = 0; k < 2; ++k) {
    ball_cream_smears[k] = add(numbered("_applied_cream_%d_.png", k + 1).c_str(), kCreamAt[k], 0.0f);
    ball_cream_smears[k]->setAnchorPoint({0.1f, 0.1f});
  }
  // The targets are hidden, full-size copies of the smears. The smears can't mark the places
  // themselves, being of zero size until creamed. Since the targets are not drawn, their opacity
  // is free to carry the CreamMark values.
  for (int k = 0; k < 2; ++k) {
    ball_cream_targets[k] =
        add(numbered("_applied_cream_%d_.png", k + 1).c_str(), kCreamAt[k], 1.0f, false);
    ball_cream_targets[k]->setAnchorPoint({0.1f, 0.1f});
  }
  ball_tube = add("_solution_tube_use_.png", {1500.0f, 97.2f}, 1.0f, false);
  done_button = add("button_done_.png", kDoneAt, 1.0f, false);
}

// The needle leans while it is held; the marker's ring shows where to draw while it is held.
void toy_repearing::tiltNeedle(bool picked) { needle_sprite->setRotation(picked ? -30.0f : 0.0f); }

void toy_repearing::ringLeak(bool picked) { ball_marker_ring->setVisible(picked); }

// ---- taps ----

void toy_repearing::openBall(Vec2 p) {
  // Everything below moves or locks something, so a touch that misses has to leave before it.
  if (!hits(ball_table_sprite, p)) return;
  playOnce("pop_up_open.mp3");
  popup_backdrop->setPosition(kCentre);
  popup_backdrop->setVisible(true);
  popup_panel->setPosition(ball_table_sprite->getPosition());
  popup_panel->setVisible(true);
  bringCloseUp(popup_panel, kCentre, 1.0f);
  bringCloseUp(ball_close_sprite, kCentre, 1.0f);
  for (int k = 0; k < 5; ++k) bringCloseUp(ball_dust_spots[k], kBallDust[k], 1.0f);
  bringCloseUp(ball_damage_sprite, kBallDamageAt, 1.0f);
  stage_bar.slideIn(1.5f);
  // The hint comes just before touches are freed at 2.6 s, so it shows the towel's path when the
  // towel can be taken.
  pathHintAfter({820.28f, 70.8f}, {438.99f, 399.6f}, 2.5f);
  lockTouches();
  endStage({.next = TowelWaits,
            .state = &ball_state_,
            .in = towelOntoPlate(908.62f),
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
  // The state has moved on to TowelWaits, and this touch must not go on to be tried against that
  // state's row.
  endThisTouch();
}

// One stroke per tap, counted from 1. The state goes to Stroking and comes back to StrokeWaits
// after 0.75 s, the length of the pump's three frames at 0.25 s; touches are freed at 0.8 s, so
// the next tap already finds StrokeWaits.
void toy_repearing::strokePump(Vec2 p) {
  if (!hits(ball_pump, p)) return;
  hint_.hideFor(0.5f);
  ++ball_pump_count;
  playOnce("air_pump.mp3");
  ball_pump->runAction(animate(frames(
      {"_pump_animation_1_.png", "_pump_animation_2_.png", "_pump_animation_1_.png"}, 0.25f)));
  // The first stroke swaps the flat ball, its stitches and its tear for the air sprite, which
  // already holds image 1. Later strokes only change that sprite's image. Both happen at 0.5 s, as
  // the pump's third frame begins.
  if (ball_pump_count == 1) {
    for (Sprite* flat : {ball_close_sprite, ball_stitch_sprite, ball_damage_sprite})
      flat->runAction(delayed(0.5f, hide()));
    ball_air_sprite->runAction(delayed(0.5f, show()));
  } else {
    const std::string image = numbered("_air_filling_animation_%d_.png", ball_pump_count);
    Sprite* air = ball_air_sprite;
    // The callback runs after this method has returned, so it keeps its own copies of the sprite
    // pointer and the image name.
    ball_air_sprite->runAction(delayed(0.5f, call([air, image] { air->setTexture(image); })));
  }
  lockTouches();
  // Tested after the image change is queued, so the fourth stroke still brings image 4. Returning
  // here keeps the StrokeWaits write below from being queued against endPumping's TubWaits.
  if (ball_pump_count >= kPumpStrokes) {
    endPumping();
    return;
  }
  writeLater(&ball_state_, StrokeWaits, 0.75f);
  touchManageAfter(0.8f);
  ball_state_ = Stroking;
}

// The last stroke: the pump goes with the plate; the tub comes on its own.
void toy_repearing::endPumping() {
  // The state stays at Stroking until TubWaits is written at 0.75 s. The pump leaves at 1.0 s,
  // once its last stroke has played out. The plate goes at 2.0 s and stays away through the tub's
  // stages, until endLeakTest brings it back.
  pathHintAfter({813.97f, 40.8f}, {466.03f, 370.8f}, 4.0f);
  endStage({.next = Stroking,
            .state = &ball_state_,
            .laterWrites = {{&ball_state_, TubWaits, 0.75f}},
            .out = {{{ball_pump}, common::toolOffPlate(kPumpAt, {1500.0f, 235.2f}, false), 1.0f},
                    {{ball_pump_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 76.8f}), 1.5f},
                    {{tool_plate}, show(), 1.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 2.0f}},
            .in = {{{ball_tub_thumb}, common::plateIn(kTubThumbAt), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

// The first of two taps on the pumped ball: this one swaps in image 5 and starts the bubbles, and
// the tap answered by endLeakTest undoes both. Touches are freed after 3 s, so the bubbles are
// seen for at least that long.
void toy_repearing::startLeakTest(Vec2 p) {
  if (!hits(ball_air_sprite, p)) return;
  hint_.hideFor(3.0f);
  playOnce({"water_ball_bubble.mp3", "button_touch.mp3"});
  ball_air_sprite->setTexture("_air_filling_animation_5_.png");
  if (ball_bubbles) ball_bubbles->setVisible(true);
  lockTouches();
  endStage({.next = Bubbling,
            .state = &ball_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.0f}}});
  endThisTouch();
}

void toy_repearing::endLeakTest(Vec2 p) {
  if (!hits(ball_air_sprite, p)) return;
  pathHintAfter({826.59f, 61.2f}, {391.21f, 379.2f}, 2.0f);
  playOnce("button_touch.mp3");
  // Image 4 is the one the last pump stroke left, so the ball looks as it did before the test.
  ball_air_sprite->setTexture("_air_filling_animation_4_.png");
  lockTouches();
  // The bubbles stop; the plate brings the marker.
  endStage({.next = MarkerWaits,
            .state = &ball_state_,
            .hide = {ball_bubbles},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.0f},
                   {{ball_marker_thumb, ball_marker}, common::ontoPlate(kToolAt), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.1f}}});
  endThisTouch();
}

// The cut sprite is the tap target and is hidden along with the patch, cream and line. What
// remains is the air sprite with image 4, visible since the first stroke, which now serves as the
// mended ball.
void toy_repearing::showPatchedBall(Vec2 p) {
  if (!hits(ball_cut_sprite, p)) return;
  hideHint();
  playOnce("button_touch.mp3");
  for (Sprite* patchwork : {ball_cut_sprite, ball_patch, ball_cream_smears[0], ball_cream_smears[1],
                            ball_marker_line})
    patchwork->setVisible(false);
  done_button->setVisible(true);
  done_button->runAction(common::pulse(0.9f, 1.0f));
  lockTouches();
  endStage({.next = BallDoneWaits,
            .state = &ball_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f}}});
  endThisTouch();
}

// Touches are locked here and no touch_manage is scheduled: ball_popup_close, 0.1 s later,
// schedules it. If that call were dropped, the phone would stay locked too, as its state is
// written there.
void toy_repearing::tapBallDone(Vec2 p) {
  if (!hits(done_button, p)) return;
  done_button->stopAllActions();
  done_button->setVisible(false);
  playOnce("button_touch.mp3");
  lockTouches();
  endStage({.next = BallMended,
            .state = &ball_state_,
            .later = {{ENGINE_SEL(toy_repearing::ball_popup_close), 0.1f}}});
}

// Closes the close-up and hands the turn to the phone by writing PhoneOnTable over its kLocked.
// ball_state_ is left at BallMended.
void toy_repearing::ball_popup_close(float) {
  ball_clean_sprite->setVisible(true);
  ball_table_sprite->setVisible(false);
  // A jump with no offset: the mended ball hops three times, 70 high, and lands where it stood.
  ball_clean_sprite->runAction(delayed(1.0f, jumpBy(1.0f, {0.0f, 0.0f}, 70.0f, 3)));
  playLater("cheer.mp3", 1.0f);
  swayHint({573.30f, 134.4f}, {559.77f, 135.6f}, 3.0f);
  playOnce("pop_up_open.mp3");
  popup_backdrop->setVisible(false);
  // Just these four need shrinking. The flat ball, stitches and tear were hidden by the first pump
  // stroke, and the patch, cut and cream by showPatchedBall. The hidden table ball still gives the
  // place to shrink to.
  for (Sprite* s : {popup_panel, ball_air_sprite, ball_tub_sprite, ball_water_sprite})
    shrinkOnto(s, ball_table_sprite->getPosition());
  // The phone's turn.
  endStage({.next = PhoneOnTable,
            .state = &phone_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

// ---- the held tools at their work ----

void toy_repearing::wipeBall(Vec2) {
  // Runs again and again as the towel is rubbed, and goes on only when all five spots are wiped. A
  // spot going from 255 to 10 takes 245 steps, so five spots at 0.075 a step bring the bar to
  // about 92; towelLeaves then fills it. The count is written from 5 to 6 so that the end is not
  // met twice.
  if (!wipeDust(ball_dust_spots, 0.075f, ball_dust_count, ball_towel_.loop())) return;
  pathHintAfter({842.82f, 49.2f}, {416.45f, 370.8f}, 4.0f);
  // The towel goes; the needle comes in on the plate.
  endStage({.next = NeedleWaits,
            .state = &ball_state_,
            .writes = {{&ball_dust_count, DustWiped}},
            .tool = &ball_towel_,
            .out = towelLeaves(),
            .in = {{{needle_thumb}, common::ontoPlate(kNeedleThumbAt), 3.0f},
                   {{needle_sprite}, common::ontoPlate(kNeedleAt), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.1f}}});
}

void toy_repearing::needleAtTear(Vec2) {
  if (meets(needle_sprite, ball_damage_sprite)) stitchBall();
}

void toy_repearing::pumpAtValve(Vec2) {
  // The reverse of a tap test: the points are fixed and the sprite moves. Either point inside the
  // pump is enough, so the pump may come to the valve a little high or low.
  if (hits(ball_pump, kPumpPoint) || hits(ball_pump, {622.87f, 338.4f})) setPump();
}

void toy_repearing::tubAtBall(Vec2) {
  // The tub has no separate sprite for the hand; its thumb is what gets carried and tested.
  if (meets(ball_tub_thumb, ball_air_sprite)) dropTub();
}

void toy_repearing::markerAtLeak(Vec2) {
  if (meets(ball_marker, ball_marker_ring)) drawCircle();
}

void toy_repearing::knifeAtLine(Vec2) {
  // The target is the line that drawCircle made visible, not the marker's ring.
  if (meets(ball_knife, ball_marker_line)) cutLeak();
}

void toy_repearing::patchAtCut(Vec2) {
  if (hits(ball_patch, kPatchPoint) || hits(ball_patch, {478.65f, 382.8f})) layPatch();
}

// A cream puts the tube at its own place, where the next spot is then tested.
void toy_repearing::tubeAtCream(Vec2) {
  // creamSpot raises the count, so the test below sees the new value at once. endCreaming then
  // sets it to 3, which keeps later moves from ending the stage again.
  creaming_.takeEach([this](size_t k) { creamSpot(int(k)); });
  if (ball_cream_count == 2) endCreaming();
}

void toy_repearing::stitchBall() {
  pathHintAfter({828.39f, 58.8f}, {598.54f, 343.2f}, 10.5f);
  // 24 sounds at 0.3 s fill 7.2 s, covering the needle's 6.9 s walk and ending as the praise
  // comes.
  runAction(repeat(sequence(delay(0.3f), call([] { playOnce("taka_levena.mp3"); })), 24));
  Sprite* stitch = ball_stitch_sprite;
  // The stitch images keep pace with the needle. The first shows at 1.7 s, and adding the delays
  // in turn gives images 2 to 5 at 3.5, 4.1, 5.3 and 7.1 s, the last just after the 6.9 s walk.
  followPath(needle_sprite, {550.76f, 483.6f}, kNeedleStitch, 23, 0.3f, kNeedleAt,
             {1500.0f, 102.0f});
  appreciateAfter(7.2f);
  // The stitches drawn; the needle's thumb goes, the plate brings the pump.
  endStage({.next = PumpWaits,
            .state = &ball_state_,
            .out = {{{ball_damage_sprite}, hide(), 1.7f},
                    {{needle_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 92.4f}), 7.8f},
                    {{tool_plate}, show(), 7.1f},
                    {{tool_plate}, common::plateOut(kPlateParked), 8.3f}},
            .in = {{{stitch},
                    sequence(show(), delay(1.8f), texture(stitch, "_stitches_animation_2_.png"),
                             delay(0.6f), texture(stitch, "_stitches_animation_3_.png"),
                             delay(1.2f), texture(stitch, "_stitches_animation_4_.png"),
                             delay(1.8f), texture(stitch, "_stitches_animation_5_.png")),
                    1.7f},
                   {{tool_plate}, common::plateIn(kPlateAt), 9.5f},
                   {{ball_pump_thumb}, common::ontoPlate(kPumpThumbAt), 9.5f},
                   {{ball_pump}, common::ontoPlate(kPumpAt), 9.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 10.6f}}});
}

void toy_repearing::setPump() {
  swayHint({738.25f, 495.6f}, {727.44f, 495.6f}, 0.5f);
  // The pump stays here for the strokes, since strokePump tests its taps against this sprite. The
  // plate is left alone until endPumping.
  ball_pump->setPosition(kPumpSetAt);
  for (Sprite* over : {ball_stitch_sprite, ball_damage_sprite, ball_close_sprite})
    over->setLocalZOrder(2);
  sparkle("Back_Level_Button.plist", ball_close_sprite->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  endStage({.next = StrokeWaits,
            .state = &ball_state_,
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 0.6f}}});
}

// The thumb's jump and its shrinking both last 1 s, and the tub and water are shown at 1 s, so one
// replaces the other without a gap.
void toy_repearing::dropTub() {
  swayHint({324.51f, 351.6f}, {296.56f, 355.2f}, 1.0f);
  playOnce("panel_come.mp3");
  appreciateAfter(0.8f);
  // The tub's thumb jumps to the middle, shrinking away, and the tub of water stands there.
  endStage({.next = LeakTestWaits,
            .state = &ball_state_,
            .out = {{{ball_tub_thumb},
                     spawn(jumpTo(1.0f, kCentre, 100.0f, 1), scaleTo(1.0f, 0.0f))}},
            .in = {{{ball_tub_sprite, ball_water_sprite}, show(), 1.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 1.1f}}});
}

// The marker's and the knife's sparkle at the circle, and the tool change that follows them.
void toy_repearing::drawCircle() {
  pathHintAfter({848.23f, 61.2f}, {389.41f, 372.0f}, 4.5f);
  // The stage ends with the marker still in the finger, so the ring is put out here without
  // waiting for a release.
  ball_marker_ring->setVisible(false);
  playOnce("marker.mp3");
  // Cuts the marker sound just after the 1.6 s loop. stopAll silences whatever is playing, so it
  // has to come before the chime at 2.0 s.
  runAction(delayed(1.7f, call([] { engine::AudioEngine::stopAll(); })));
  followPath(ball_marker, {565.18f, 492.0f}, kMarkerCircle, 8, 0.2f,
             ball_marker_thumb->getPosition(), {1500.0f, 492.0f});
  flash(ball_marker_line->getPosition(), 2.0f);
  playLater("coloring_selected.mp3", 2.0f);
  appreciateAfter(2.0f);
  endStage({.next = KnifeWaits,
            .state = &ball_state_,
            .out = {{{ball_marker_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 73.2f}), 2.5f},
                    {{tool_plate}, show(), 2.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 3.0f}},
            .in = {{{ball_marker_line}, show(), 2.0f},
                   {{tool_plate}, common::plateIn(kPlateAt), 3.5f},
                   {{ball_knife_thumb}, common::ontoPlate({909.52f, 74.4f}), 3.5f},
                   {{ball_knife}, common::ontoPlate(kKnifeAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

// The knife's loop takes 1.6 s like the marker's. At 2.0 s the line goes and the cut appears
// together, under the burst, which hides the swap. The old tool is gone before the plate returns
// at 3.5 s with the patch.
void toy_repearing::cutLeak() {
  pathHintAfter({849.13f, 55.2f}, {402.03f, 373.2f}, 4.5f);
  playOnce("knife_ball_cut.mp3");
  followPath(ball_knife, {606.65f, 512.4f}, kKnifeCircle, 8, 0.2f, kKnifeAt, {1500.0f, 512.4f});
  flash(ball_marker_line->getPosition(), 2.0f);
  playLater("coloring_selected.mp3", 2.0f);
  appreciateAfter(2.0f);
  endStage({.next = PatchWaits,
            .state = &ball_state_,
            .out = {{{ball_marker_line}, hide(), 2.0f},
                    {{ball_knife_thumb}, common::thumbOffPlate(0.5f, {1500.0f, 74.4f}), 2.5f},
                    {{tool_plate}, show(), 2.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 3.0f}},
            .in = {{{ball_cut_sprite}, show(), 2.0f},
                   {{tool_plate}, common::plateIn(kPlateAt), 3.5f},
                   {{ball_patch_thumb, ball_patch}, common::ontoPlate(kPatchAt), 3.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 4.6f}}});
}

void toy_repearing::layPatch() {
  pathHintAfter({840.11f, 54.0f}, {442.59f, 456.0f}, 2.5f);
  // Unlike the tools before it, the patch is not sent back: it stays on the cut until
  // showPatchedBall hides it.
  ball_patch->setPosition({463.32f, 392.4f});
  sparkle("okicon.plist", ball_marker_line->getPosition());
  playOnce("coloring_selected.mp3");
  appreciateAfter(0.1f);
  // The plate is made visible first so that its sliding out can be seen.
  plate_.show();
  endStage({.next = TubeWaits,
            .state = &ball_state_,
            .out = {{{tool_plate}, common::plateOut(kPlateParked), 0.5f}},
            .in = {{{tool_plate}, common::plateIn(kPlateAt), 1.5f},
                   {{ball_tube_thumb, ball_tube}, common::ontoPlate(kPatchAt), 1.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 2.6f}}});
}

// Creams spot k, 0 or 1, in either order; 1 - k is the other spot. The state holds at Creaming
// until TubeWaits is written at 2.2 s, and touches follow at 2.3 s, so the tube can then be picked
// up again.
void toy_repearing::creamSpot(int k) {
  // Row k holds the path to the other spot, as that is the one left to do: row 1 repeats the hint
  // layPatch gave toward spot 0.
  static constexpr Vec2 kHint[2][2] = {{{838.31f, 55.2f}, {481.35f, 418.8f}},
                                       {{840.11f, 54.0f}, {442.59f, 456.0f}}};
  static constexpr Vec2 kTubeFrom[2] = {{659.83f, 514.8f}, {693.18f, 480.0f}};
  static constexpr Vec2 kTubeTo[2] = {{686.87f, 524.4f}, {721.13f, 470.4f}};
  playOnce("cream.mp3");
  ++ball_cream_count;
  hideHint();
  hintFrom_ = kHint[k][0];
  hintTo_ = kHint[k][1];
  // With both spots taken there is nowhere left to point, so no hint is queued.
  if (!creaming_.taken(1 - k)) handPointerAfter(1.7f);
  ball_tube->setPosition(kTubeFrom[k]);
  // The steps add up to 0.2 + 1.0 + 0.2 + 0.5 = 1.9 s, when the tube hides and its thumb takes
  // over on the plate. The smear grows from 0.2 s for 1 s, in step with the tube's stroke.
  ball_tube->runAction(sequence(delay(0.2f), moveTo(1.0f, kTubeTo[k]), delay(0.2f),
                                moveTo(0.5f, kTubeBack), hide()));
  plate_.showAfter(1.2f);
  ball_tube_thumb->runAction(delayed(1.9f, show()));
  ball_cream_smears[k]->runAction(delayed(0.2f, scaleTo(1.0f, 1.0f)));
  appreciateAfter(1.9f);
  writeLater(&ball_state_, TubeWaits, 2.2f);
  touchManageAfter(2.3f);
  ball_cream_targets[k]->setOpacity(Creamed);
  ball_state_ = Creaming;
}

// Called straight after creamSpot for the second spot, while that spot's moves are still running.
// The tube and plate therefore leave only at 3.0 s, well after the tube is back at 1.9 s.
void toy_repearing::endCreaming() {
  // A hint queued by the first spot may still be pending when the second is creamed soon after,
  // and would point at a spot already done.
  unschedule(ENGINE_SEL(TollivanFrame::callhandpointer));
  swayHint({448.0f, 439.2f}, {431.77f, 439.2f}, 3.0f);
  // creamSpot has just queued TubeWaits with the same 2.2 s delay. This write must be queued after
  // it, so that PatchedBallWaits is the state that stays; .next below keeps Creaming until then.
  writeLater(&ball_state_, PatchedBallWaits, 2.2f);
  plate_.show();
  endStage({.next = ball_state_,
            .state = &ball_state_,
            .writes = {{&ball_cream_count, CreamsLaid}},
            .marks = {{ball_cream_targets, CreamDone}},
            .out = {{{ball_tube}, moveTo(0.5f, {1500.0f, 97.2f}), 3.0f},
                    {{ball_tube_thumb}, easeTo(0.5f, {1500.0f, 68.4f}), 3.0f},
                    {{tool_plate}, common::plateOut(kPlateParked), 3.0f}},
            .later = {{ENGINE_SEL(TollivanFrame::touch_manage), 3.5f}}});
}
