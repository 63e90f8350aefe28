// The bathroom's tub: drain, liquid and scrub; bath making, pour, rinse and fill; the toys back in
// the water and the finish.
#include "home/HomeKit.h"
#include "home/bathroom_view.h"

using namespace home;
using namespace common;

namespace {

// Where the tub's close-up parts start at scale zero and where fillTub shrinks the close-up again.
constexpr Vec2 kTubFrom{728, 272};
constexpr Vec2 kBowlFrom{329, 332};
constexpr Vec2 kBowlToolRest{115, 100};
// Shared by the jug and the powder: whichever reaches the bowl is snapped here before it tips.
constexpr Vec2 kBowlPourAt{612, 426};
constexpr Vec2 kPouringBowlRest{655, 171};
// Rest and exit share the same x, so the shower slides straight up and down, between y 8 and y
// -400.
constexpr Vec2 kShowerRest{755, 8};
constexpr Vec2 kShowerOut{755, -400};
// The clock's resting place and also the landing point of its hops, so the hopping leaves it where
// it stood.
constexpr Vec2 kClockIn{908, 145};
constexpr Vec2 kGreenDirtAt[3] = {{116, 229}, {523, 498}, {919, 223}};
// Where the bottle is snapped for each liquid drop. This table, kDropSparkle and kDropAt are
// indexed by the same drop number and have to stay in step.
constexpr Vec2 kPourAt[3] = {{241, 370}, {583, 596}, {945, 364}};
constexpr Vec2 kDropSparkle[3] = {{117, 324}, {513, 547}, {897, 329}};
constexpr Vec2 kToySparkle[3] = {{645, 411}, {769, 372}, {869, 366}};
// Far outside the picture. Wiped patches and finished rings are sent here so that nothing can meet
// or show them.
constexpr Vec2 kParkedOff{20000, 29999};

// Works for whatever callable it is given, not just sounds. It runs after the delay, so whatever
// the callable captures must still exist then.
engine::ActionPtr soundLater(float delay, std::function<void()> fn) {
  return delayed(delay, call(std::move(fn)));
}

}  // namespace

// A bowl tool tips over the bowl (its frames 1 to 4, held, and back), goes home and out with its
// thumb, and the tray leaves after them.
std::vector<NodeMove> bathroom_view::bowlToolLeaves(Sprite* tool, Sprite* thumb,
                                                    const char* frames) {
  auto frame = [frames](int n) { return common::numbered(frames, n); };
  // Seven frames of 0.2 s make 1.4 s. Frame 4 is listed three times to hold the tipped pose from
  // 0.6 s to 1.2 s, the span in which pourWater and shakePowder let the bowl's contents appear.
  auto tip = frameAnimation({frame(1), frame(2), frame(3), frame(4), frame(4), frame(4), frame(1)},
                            0.2f);
  // The times chain on: tipping ends at 1.4 s, the tool is home and hidden at 1.9 s, its thumb
  // takes over there and leaves at 2.4 s together with the tray. Lengthening the tip means
  // shifting the two delays below as well.
  return {{{tool}, sequence(animate(tip), moveTo(0.5f, kBowlToolRest), hide(), moveTo(0.5f, kToolOut))},
          {{thumb}, delayed(1.9f, show(), delay(0.5f), moveTo(0.5f, kToolOut))},
          {{tub_tool_tray}, slideOut(kTrayOut, 2.4f)}};
}

// ---- building ----

void bathroom_view::buildTubPopUp() {
  tub_popup_bg = add("bath_tub_bg.png", kTubFrom, 0, true, 0.0f);
  for (int i = 0; i < 3; ++i)
    green_dirts[i] = add(common::numbered("green_dirt_%d_.png", i + 1), kTubFrom, 0, true, 0.0f);
  yellow_dirt = add("yellow_dirt.png", kTubFrom, 0, true, 0.0f);
  tub_plug = add("plug_1.png", kTubFrom, 0, true, 0.0f);
  tub_popup_water = add("water_1.png", kTubFrom, 0, true, 0.0f);
  bowl_popup_bg = add("popup_2.png", kBowlFrom, 0, true, 0.0f);
  // A second water sprite with the same picture as tub_popup_water. It is left out of the opening
  // zoom and stays at scale zero until fillTub grows it in place, outwards from its off-centre
  // anchor.
  tub_fill_water = add("water_1.png", {335, 313}, 0, true, 0.0f);
  tub_fill_water->setAnchorPoint({0.35f, 0.55f});
  tub_tool_tray = add("thumb_tray.png", kTrayOut);
  // Drops and rings are laid out in pairs on the same points: the ring marks where liquid or
  // sponge is still needed, the drop is what gets poured and scrubbed.
  for (int i = 0; i < 3; ++i) liquid_drops[i] = add("liquid_drop.png", kDropAt[i], 0, false);
  for (int i = 0; i < 3; ++i) dirt_rings[i] = add("circle_ring.png", kDropAt[i], 0, false);
  liquid_thumb = add("liquid_thumb.png", kTrayOut);
  liquid_bottle = add("liquid_use_1.png", kTrayOut, 0, false);
  add(kHitBox, kBowlFrom, 0, false);
  sponge_thumb = add("sponge_thumb.png", kTrayOut);
  sponge = add("sponge_use_1.png", kToolRest, 0, false);
  // The foam is a child of the sponge and moves with it. It too runs without end, with visibility
  // as its switch.
  soap_foam = common::spawnParticle(sponge, "soap_pa.plist", {159, 159}, 1.0f,
                                    sponge->getLocalZOrder() - 1);
  if (soap_foam) {
    soap_foam->setDuration(engine::ParticleSystem::kDurationInfinity);
    soap_foam->setVisible(false);
  }
  patches_.bind({.kind = common::RubKind::Fade, .share = kBarStep, .floor = kRubFloor, .stepDown = 2,
                 .wipedOpacity = 0, .parkAt = kParkedOff},
                {liquid_drops.begin(), liquid_drops.end()}, barPanel_.bar(), sponge, &sponge_.loop());
  // drop_rubbed keeps the ring of a patch already started from being shown again at the next
  // pick-up of the sponge. The sponge's picture follows the patch: drops 0 and 1 give
  // sponge_use_2.png, drop 2 gives sponge_use_1.png.
  patches_.onGiveWay([this](size_t i) {
    drop_rubbed[i] = true;
    soap_foam->setVisible(true);
    sponge->setTexture(i < 2 ? "sponge_use_2.png" : "sponge_use_1.png");
  });
  // Each green grime fades with its drop, met through it.
  green_grime_.bind({.kind = common::RubKind::Fade, .floor = kRubFloor, .stepDown = 2,
                     .wipedOpacity = 0, .parkAt = kParkedOff},
                    {green_dirts.begin(), green_dirts.end()}, nullptr, sponge, nullptr);
  // Paired by index, so grime i fades as the sponge works on drop i. This rub has neither bar nor
  // loop, which leaves progress and sound to patches_ and keeps them from being counted twice.
  green_grime_.meetThrough({liquid_drops.begin(), liquid_drops.end()});
}

void bathroom_view::buildBathMaking() {
  bowl = add("bowl.png", kBowlFrom, 0, true, 0.0f);
  // What is in the bowl is kept unseen in two ways: the water by scale zero, because it grows, and
  // the powder and bubbles by opacity zero, because they fade.
  bowl_water = add("water_in_bowl_3.png", {512, 314}, 0, true, 0.0f);
  bowl_powder = add("powder_on_bowl.png", {512, 314});
  bowl_powder->setOpacity(0);
  bowl_bubbles = add("bubble_on_bowl.png", {512, 338});
  bowl_bubbles->setOpacity(0);
  jug_thumb = add("jug_thumb.png", kToolOut);
  jug = add("jug_water_ani_1.png", kToolOut, 0, false);
  powder_thumb = add("powder_thumb.png", kToolOut);
  powder = add("powder_ani_1.png", kToolOut, 0, false);
  clock = add("bathroom_watch.png", {1500, 145});
  // A child of the clock, so its position is in the clock's own coordinates and it follows the
  // clock's slides and hops.
  clock_hand = add("second_hand.png", {109, 110}, 0, true, 1.0f, clock);
  // The pivot lies near one end, so the hand sweeps around that end and not around its middle.
  clock_hand->setAnchorPoint({0.1f, 0.5f});
  tub_done_button = add("done_button.png", {777, 607}, 0, true, 0.0f);
  bubble_bath = add("bubble_bath-copy.png", {520, 147});
  bubble_bath->setOpacity(0);
  bubble_bowl = add("bowl_ani_1.png", {1500, 171});
  // Tilted by 65 degrees while it rests. It is set upright when picked up, and both its release
  // and the end of pouring tilt it again.
  bubble_bowl->setRotation(65.0f);
  second_hint_.build(this, {.image = "Tuvrey_Indicator.png", .at = {2000, 2000}, .rotation = 0.0f,
                            .z = 0, .visible = false});
  shower = add("shower_us.png", kShowerOut);
  shower->setAnchorPoint({0.5f, 0.8f});
  shower_tip = add(kHitBox, kShowerRest, 0, false);
  // A child of the shower, so the water follows the head without being moved itself.
  shower_spray = add("shower_us_2.png", {45, 334}, 0, false, 1.0f, shower);
  // Pouring raises the opacity of bubble_bath in steps of 2 towards 245 and feeds the bar. The
  // bubbles are still transparent at the start, and contact is tested through the yellow grime
  // beneath.
  pour_.bind({.kind = common::RubKind::Deepen, .share = kPourStep, .stepUp = 2, .ceiling = 245,
              .loopWakes = true},
             {bubble_bath}, barPanel_.bar(), bubble_bowl, &bubble_bowl_.loop());
  pour_.meetThrough({yellow_dirt});
  // Rinsing works on the same sprite in the other direction, with the same bar share, and is done
  // with the shower's tip rather than the whole shower.
  rinse_.bind({.kind = common::RubKind::Fade, .share = kPourStep, .floor = kRubFloor, .stepDown = 2},
              {bubble_bath}, barPanel_.bar(), shower_tip, &shower_.loop());
  // The yellow grime rinsed off with the bubbles, met through them.
  yellow_grime_.bind({.kind = common::RubKind::Fade, .floor = kRubFloor, .stepDown = 2}, {yellow_dirt},
                     nullptr, shower_tip, nullptr);
  // Tested through the bubbles, so both fade under the same contact. It gives no share to the bar,
  // which therefore measures the bubbles alone.
  yellow_grime_.meetThrough({bubble_bath});
  bindTubTools();
}

// The tub's tools: the bottle, the sponge, the jug and the powder taken off their thumbs, the
// pouring bowl and the shower carried themselves; each put back with the hint of its stage.
void bathroom_view::bindTubTools() {
  liquid_bottle_.bind(bathTool(BottleWaits, kToolRest), liquid_bottle, liquid_thumb);
  drops_poured_.bind({}, {liquid_drops.begin(), liquid_drops.end()}, nullptr, &liquid_bottle_);
  // Rings come up just for the drops not yet poured, so the bottle points at the work that is
  // left. Releasing it takes the rings away again.
  liquid_bottle_.onPick([this] {
    hint_.hide();
    for (int i = 0; i < 3; ++i)
      if (!drops_poured_.taken(size_t(i))) dirt_rings[i]->setVisible(true);
  });
  liquid_bottle_.onRelease([this] {
    common::HintRow cue = common::bobRow({88, 224}, 0.0f);
    cue.rotation = -70.0f;
    hint_.show(cue);
    for (Sprite* ring : dirt_rings) ring->setVisible(false);
  });
  sponge_.bind(bathTool(SpongeWaits, kToolRest, {.loop = "soap_rubbing.mp3"}), sponge, sponge_thumb);
  // The same idea as for the bottle, but judged by drop_rubbed: a patch that has begun to give way
  // gets no ring.
  sponge_.onPick([this] {
    hint_.hide();
    for (int i = 0; i < 3; ++i)
      if (!drop_rubbed[i]) dirt_rings[i]->setVisible(true);
  });
  sponge_.onRelease([this] {
    bobHand({88, 114}, 0.0f);
    soap_foam->setVisible(false);
  });
  jug_.bind(bathTool(JugWaits, kBowlToolRest), jug, jug_thumb);
  jug_.arrivesAt({bowl}, [this](int) { pourWater(); });
  powder_.bind(bathTool(PowderWaits, kBowlToolRest), powder, powder_thumb);
  powder_.arrivesAt({bowl}, [this](int) { shakePowder(); });
  // Jug and powder rest in the same spot and go to the same bowl, so one pair of handlers with one
  // hint route fits both.
  for (HeldTool* tool : {&jug_, &powder_}) {
    tool->onPick([this] { hint_.hide(); });
    tool->onRelease([this] { rehint(true, {76, 225}, {496, 398}, true); });
  }
  bubble_bowl_.bind(bathTool(PouringBowlWaits, kPouringBowlRest, {.loop = "soap_rubbing.mp3"}),
                    bubble_bowl);
  // Held, the bowl is upright with its second picture; released, it is tilted with its first.
  // pourBubbleBath has to repeat the release look itself because it ends the stage in mid-carry.
  bubble_bowl_.onPick([this] {
    hint_.hide();
    bubble_bowl->setRotation(0.0f);
    bubble_bowl->setTexture("bowl_ani_2.png");
  });
  bubble_bowl_.onRelease([this] {
    rehint(true, {696, 240}, {380, 244}, true);
    bubble_bowl->setRotation(65.0f);
    bubble_bowl->setTexture("bowl_ani_1.png");
  });
  shower_.bind(bathTool(ShowerWaits, kShowerRest,
                        {.loop = "shower.mp3", .headOffset = kShowerTipOffset, .backSound = nullptr}),
               shower, nullptr, shower_tip);
  shower_.onPick([this] { hint_.hide(); });
  shower_.keepsTo([](Vec2 at) {  // over the tub: a side or the top passed snaps back in
    // Past a limit the position jumps to a fixed value and not to the limit itself, so each limit
    // and its literal belong together. There is no lower bound on y, so the shower can be pulled
    // down freely.
    if (at.x < kShowerMinX) at.x = 377;
    if (at.x > kShowerMaxX) at.x = 974;
    if (at.y > kShowerMaxY) at.y = 322;
    return at;
  });
  shower_.onRelease([this] { rehint(true, {702, 246}, {411, 235}, true); });
}

// ---- touch-began ----

void bathroom_view::tapTub(Vec2 p) {
  if (hits(bath_tub, p)) openTubCloseUp();
}
void bathroom_view::tapGrime(Vec2 p) {
  // The yellow grime is the button here: endScrubbing leaves it waiting to be tapped, and that
  // opens the bath making.
  if (hits(yellow_dirt, p)) openBowlCloseUp();
}
void bathroom_view::tapBowlDone(Vec2 p) {
  if (hits(tub_done_button, p)) closeBowlCloseUp();
}
void bathroom_view::tapPlugIn(Vec2 p) {
  if (hits(tub_plug, p)) putPlugBack();
}
void bathroom_view::tapShowerToFill(Vec2 p) {
  if (hits(shower, p)) fillTub();
}
// The plug answers in its own box, not the picture's.
void bathroom_view::tapPlug(Vec2 p) {
  // Both edges of the box count as inside. Only pulling uses this box; tapPlugIn tests the sprite
  // itself.
  if (p.x >= kPlugCorner.x && p.x <= kPlugCorner.x + kPlugSize.x && p.y >= kPlugCorner.y &&
      p.y <= kPlugCorner.y + kPlugSize.y)
    pullPlug();
}

// Zooms the tub's parts to their places in one second, with PlugWaits following at 1.2 s. The
// bowl's parts and tub_fill_water are left at scale zero for their own stages.
void bathroom_view::openTubCloseUp() {
  std::vector<NodeMove> opening = zoomedIn(
      {{tub_popup_bg, {512, 384}}, {tub_popup_water, {503, 285}}, {tub_plug, {217, 464}}});
  for (int i = 0; i < 3; ++i) opening.push_back({{green_dirts[i]}, zoomTo(kGreenDirtAt[i], 1.0f, 1.0f)});
  opening.push_back({{yellow_dirt}, zoomTo({412, 36}, 1.0f, 1.0f)});
  endStage({.next = TubZooming,
            .state = &tub_state,
            .laterWrites = {{&tub_state, PlugWaits, 1.2f}},
            .own = [this] { showPlugCue(); },
            .sounds = {"popup_open.mp3"},
            .in = opening});
}

// The plug's own cue, on the second hand above the tub; the first hand hidden.
void bathroom_view::showPlugCue() {
  common::HintRow plugCue = common::bobRow({217, 514}, 1.1f);
  plugCue.rotation = -70.0f;
  // Ten above the tub's own order, so the cue is not drawn beneath the tub.
  plugCue.localZ = bath_tub->getLocalZOrder() + 10;
  second_hint_.show(plugCue);
  hint_.hide();
}

// Five water frames of 0.2 s drain the tub in 1.0 s, and sound and sparkle are timed to that
// moment. The bottle's tray comes in from 1.2 s and brings BottleWaits with it.
void bathroom_view::pullPlug() {
  endStage({.next = Draining,
            .state = &tub_state,
            .out = {{{tub_popup_water},
                     sequence(animate(frameAnimation("water_%d.png", 1, 5, 0.2f)), hide())}},
            .own =
                [this] {
                  second_hint_.hide();
                  handOff(true);
                  bobHand({88, 224}, 2.2f);
                  appreciateAfter(1.1f);
                  tub_plug->setTexture("plug_2.png");
                  // stopAll silences the whole audio engine and not just the drain. A sound meant
                  // to be heard past this point has to start later, as the praise at 1.1 s does.
                  runAction(soundLater(1.0f, [] { engine::AudioEngine::stopAll(); }));
                  sparkleAfter({512, 384}, 1.0f);
                },
            .sounds = {"toilet_flush.mp3", "button_touch.mp3"},
            .in = trayIn(tub_tool_tray, tub_state, BottleWaits, 1.2f, liquid_thumb, liquid_bottle,
                         kToolRest)});
}

// The bowl zooms in over the tub while the tray is timed for 1.1 s, so the jug arrives after the
// zoom. JugWaits is passed to trayIn and has no entry of its own in laterWrites.
void bathroom_view::openBowlCloseUp() {
  endStage({.next = BowlZooming,
            .state = &tub_state,
            .own =
                [this] {
                  handOff(true);
                  hintRoute({76, 225}, {496, 398}, 2.1f);
                },
            .sounds = {"popup_open.mp3"},
            .in = joined(zoomedIn({{bowl_popup_bg, {512, 384}}, {bowl, {512, 290}}}),
                         trayIn(tub_tool_tray, tub_state, JugWaits, 1.1f, jug_thumb, jug,
                                kBowlToolRest))});
}

void bathroom_view::closeBowlCloseUp() {
  // Ends the button's pulse before the zoom, which would otherwise compete with it for the scale.
  tub_done_button->stopAllActions();
  tub_done_button->setScale(1.0f);
  // The bowl's close-up is gone after 0.5 s, and both the bar and the filled bowl come in from
  // then on. bowl_powder needs no closing, as shakePowder has already faded it out.
  endStage({.next = BowlClosing,
            .state = &tub_state,
            .laterWrites = {{&tub_state, PouringBowlWaits, 1.6f}},
            .out = {{{clock}, moveTo(0.5f, {1500, 145})},
                    {{bowl_water, bowl, bowl_bubbles, bowl_popup_bg, tub_done_button},
                     zoomTo(kBowlFrom, 0.5f, 0.0f)}},
            .own =
                [this] {
                  handOff(true);
                  hintRoute({696, 240}, {380, 244}, 1.5f);
                  barPanel_.slideIn(0.5f);
                },
            .sounds = {kPopUpClose},
            .in = {{{bubble_bowl}, slideIn(kPouringBowlRest, 0.5f)}}});
}

// The plug changes its picture at once, then the shower slides back. FillWaits is written at the
// end of that slide, so the shower cannot be tapped before it has landed.
void bathroom_view::putPlugBack() {
  tub_plug->setTexture("plug_1.png");
  endStage({.next = ShowerReturning,
            .state = &tub_state,
            .own =
                [this] {
                  handOff(true);
                  bobHand({702, 246}, 1.5f);
                  praiseWithSparkle({337, 339}, 0.1f);
                },
            .sounds = {"button_touch.mp3"},
            .in = {{{shower},
                    sequence(slideIn(kShowerRest, 0.5f), call([this] { tub_state = FillWaits; }))}}});
}

// Three steps on one clock: the water grows until 2.0 s, then the spray, the shower and the sounds
// stop; from 3.0 s to 4.0 s the close-up shrinks; from 4.0 s the toys return. The praise waits
// until 2.2 s so that the stopAll at 2.0 s does not cut it off.
void bathroom_view::fillTub() {
  shower_spray->setVisible(true);
  endStage({.next = ToysComingBack,
            .state = &tub_state,
            .out = {{{shower_spray}, hide(), 2.0f},
                    {{shower}, moveTo(0.5f, kShowerOut), 2.0f},
                    {{tub_popup_bg, tub_fill_water, tub_popup_water, tub_plug},
                     zoomTo(kTubFrom, 1.0f, 0.0f), 3.0f},
                    {{tub_popup_water}, call([] { playOnce(kPopUpClose); }), 3.0f}},
            .own =
                [this] {
                  handOff(true);
                  hintRoute({689, 166}, {638, 514}, 5.0f);
                  runAction(soundLater(2.0f, [] { engine::AudioEngine::stopAll(); }));
                  praiseWithSparkle({526, 200}, 2.2f);
                  tub_fill_water->runAction(scaleTo(2.0f, 1.0f));
                },
            .sounds = {"shower.mp3", "button_touch.mp3"},
            .in = toysComeBack()});
}

// The toy tray back after the tub is full, each toy easing to its slot and waiting again.
std::vector<NodeMove> bathroom_view::toysComeBack() {
  // ToysReturn is written when the tray has finished sliding in, which keeps the toys from being
  // dragged while they are still on their way.
  std::vector<NodeMove> moves = {
      {{toy_tray}, sequence(slideIn({717, 93}, 4.0f), call([this] { tub_state = ToysReturn; }))}};
  for (int i = 0; i < 3; ++i) {
    Sprite* toy = tray_toys[i];
    moves.push_back({{toy}, easeBackInOut(moveTo(1.0f, kTraySlot[i])), 4.0f});
    // Opacity doubles as the toy's state here: pickTrayToy writes kHeld into it, a placed toy gets
    // kPlaced, and this value makes the toy free to be picked again.
    moves.push_back({{toy}, call([toy] { toy->setOpacity(kUntouched); }), 4.0f});
  }
  return moves;
}

void bathroom_view::pickTrayToy(Vec2 p) {
  const int toy = toys_to_water_.pickFirstAt(p);
  // A negative index means that no toy was under the touch; the hint then stays and nothing is
  // marked.
  if (toy < 0) return;
  hint_.hide();
  playOnce("button_touch.mp3");
  tray_toys[size_t(toy)]->setOpacity(kHeld);
}

// ---- touch-moved, after the held tool's carry ----

void bathroom_view::placeDrops(Vec2) {
  // The count is tested after takeEach, since placeDrop raises it. With the third drop, endLiquid
  // takes over in the same call.
  drops_poured_.takeEach([this](size_t drop) { placeDrop(int(drop)); });
  if (liquid_drop_count == 3) endLiquid();
}

// The bottle is snapped over the drop and squeezed for 0.6 s, the drop showing at 0.4 s. At 0.7 s
// the state returns to BottleHeld and not to BottleWaits, so the player can carry on to the next
// ring without letting go.
void bathroom_view::placeDrop(int drop) {
  ++liquid_drop_count;
  liquid_bottle->setPosition(kPourAt[drop]);
  endStage({.next = DropFalling,
            .state = &tub_state,
            .hide = {dirt_rings[drop]},
            .out = {{{liquid_bottle},
                     animate(frameAnimation({"liquid_use_1.png", "liquid_use_2.png", "liquid_use_1.png"},
                                            0.2f))}},
            .own =
                [this, drop] {
                  playLater("Button_Drop_Sound.mp3", 0.2f);
                  praiseWithSparkle(kDropSparkle[drop], 0.5f);
                },
            .in = {{{liquid_drops[drop]}, show(), 0.4f}}});
  restoreAfter(tub_state, DropFalling, BottleHeld, 0.7f);
}

// The 0.7 s wait covers the last placeDrop, which started in the same call. The bottle is home at
// 1.2 s, when its thumb and the tray start to leave, and from 1.8 s the tray returns with the
// sponge and the bar comes in.
void bathroom_view::endLiquid() {
  endStage({.next = BottleLeaving,
            .state = &tub_state,
            .writes = {{&liquid_drop_count, kDropsClosed}},
            .out = {{{liquid_bottle}, sequence(moveTo(0.5f, kToolRest), hide(), moveTo(0.5f, kToolOut)), 0.7f},
                    {{liquid_thumb}, sequence(show(), moveTo(0.5f, kToolOut)), 1.2f},
                    {{tub_tool_tray}, slideOut(kTrayOut, 1.2f)}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({88, 114}, 2.7f);
                  barPanel_.slideIn(1.8f);
                },
            .in = trayIn(tub_tool_tray, tub_state, SpongeWaits, 1.8f, sponge_thumb, sponge,
                         kTrayIn)});
}

void bathroom_view::scrubPatches(Vec2) {
  patches_.rub();
  green_grime_.rub();
  // The result is dropped on purpose of the loop below: completed patches are handled from
  // patches_ alone, and the grime just has to be cleared along with them.
  green_grime_.takeWiped();
  for (size_t i : patches_.takeWiped()) {
    sponge_.loop().pause();
    soap_foam->setVisible(false);
    // Uses the patch's stored home, because the wiped drop itself is set to be parked at
    // kParkedOff.
    patchDone(patches_.home(i));
    dirt_rings[i]->setPosition(kParkedOff);
  }
  // The visibility of drop 0 serves as a once-only flag: endScrubbing hides it, so further moves
  // with the patches spent do not end the stage again.
  if (patches_.spent() && liquid_drops[0]->isVisible()) endScrubbing();
}

// The sponge is home at 0.5 s and swapped for its thumb there, and the tray follows at 1.0 s.
// GrimeWaits at 1.6 s opens the next step, a tap on the yellow grime.
void bathroom_view::endScrubbing() {
  endStage({.next = SpongeLeaving,
            .state = &tub_state,
            .laterWrites = {{&tub_state, GrimeWaits, 1.6f}},
            .marks = {{green_dirts, kWipedAway}},
            .hide = {soap_foam, liquid_drops[0]},
            .loop = &sponge_.loop(),
            .out = {{{sponge}, sequence(moveTo(0.5f, kToolRest), hide(), moveTo(0.5f, kToolOut))},
                    {{sponge_thumb}, sequence(show(), delay(0.5f), moveTo(0.5f, kTrayOut)), 0.5f},
                    {{tub_tool_tray}, slideOut(kTrayOut, 1.0f)}},
            .own =
                [this] {
                  hint_.hide();
                  bobHand({321, 399}, 1.5f);
                  barFullAndOut(1.0f);
                }});
}

// The water grows from 0.6 s to 1.2 s, exactly while bowlToolLeaves holds the jug in its tipped
// frame. The powder's tray is timed for 3.0 s, after the jug's tray has started out at 2.4 s.
void bathroom_view::pourWater() {
  jug->setPosition(kBowlPourAt);
  endStage({.next = JugLeaving,
            .state = &tub_state,
            .out = bowlToolLeaves(jug, jug_thumb, "jug_water_ani_%d.png"),
            .own =
                [this] {
                  handOff(true);
                  hintRoute({76, 225}, {496, 398}, 4.0f);
                  playLater("pouring.mp3", 0.2f);
                  praiseWithSparkle({512, 302}, 1.4f);
                  bowl_water->runAction(delayed(0.6f, scaleTo(0.6f, 1.0f)));
                },
            .in = trayIn(tub_tool_tray, tub_state, PowderWaits, 3.0f, powder_thumb, powder,
                         kBowlToolRest)});
}

// Powder appears from 0.6 s to 1.2 s, then gives way to the bubbles between 4.0 s and 9.0 s while
// the clock runs. The done button grows at 9.5 s and can be tapped from 10.1 s.
void bathroom_view::shakePowder() {
  powder->setPosition(kBowlPourAt);
  endStage({.next = FoamForming,
            .state = &tub_state,
            .laterWrites = {{&tub_state, BowlDoneWaits, 10.1f}},
            .out = bowlToolLeaves(powder, powder_thumb, "powder_ani_%d.png"),
            .own =
                [this] {
                  hint_.hide();
                  timeTheFoam();
                  praiseWithSparkle({512, 302}, 1.4f);
                  praiseWithSparkle({512, 302}, 9.5f);
                  bowl_powder->runAction(delayed(0.6f, fadeTo(0.6f, 255)));
                  bowl_powder->runAction(delayed(4.0f, fadeTo(5.0f, 0)));
                  bowl_bubbles->runAction(delayed(4.0f, fadeTo(5.0f, 255)));
                },
            // A rotate-to 720 in the engine's rule: one turn that ends at 360.
            .in = {{{clock}, slideIn(kClockIn, 3.0f)},
                   {{clock}, repeatForever(jumpTo(0.3f, kClockIn, 30.0f, 1)), 4.0f},
                   {{clock_hand}, rotateTo(5.0f, 720.0f), 4.0f},
                   {{tub_done_button},
                    spawn(call([this] { tub_done_button->runAction(scaleTo(0.5f, 1.0f)); }),
                          call([this] { tub_done_button->runAction(common::pulse(0.9f, 1.0f)); })),
                    9.5f}}});
}

// The powder's shake, then the clock ticking while the foam forms; all quiet when it is done.
void bathroom_view::timeTheFoam() {
  // Both sounds here are looped and their ids are not kept, so each is ended by a stopAll: the
  // shake after one second, the ticking after five.
  runAction(soundLater(0.2f, [] { engine::AudioEngine::play2d("pawder.mp3", true); }));
  runAction(soundLater(1.2f, [] { engine::AudioEngine::stopAll(); }));
  runAction(soundLater(4.0f, [] { engine::AudioEngine::play2d("NFF-clock-tick.mp3", true); }));
  runAction(soundLater(9.0f, [this] {
    engine::AudioEngine::stopAll();
    // The hopping repeats forever and has to be ended here, or it would still be running when
    // closeBowlCloseUp slides the clock away.
    clock->stopAllActions();
  }));
}

void bathroom_view::pourBubbleBath(Vec2) {
  pour_.rub();
  // 95 percent counts as finished, and until then each move just adds to the pour. barFullAndOut
  // then deals with the bar, and the kBubblesFull mark with the bubbles, so neither stays at its
  // partial value.
  if (barPanel_.bar()->getPercentage() < 95.0f) return;
  bubble_bowl->setRotation(65.0f);
  bubble_bowl->setPosition(kPouringBowlRest);
  bubble_bowl->setTexture("bowl_ani_1.png");
  endStage({.next = ShowerComing,
            .state = &tub_state,
            .marks = {{{bubble_bath}, kBubblesFull}},
            .loop = &bubble_bowl_.loop(),
            .out = {{{bubble_bowl}, slideOut({1500, 171}, 0.5f)}},
            .own =
                [this] {
                  praiseWithSparkle({502, 228}, 0.1f);
                  handOff(true);
                  hintRoute({702, 246}, {411, 235}, 2.0f);
                  barFullAndOut(0.5f);
                  // The bar leaves at 0.5 s and comes back at 1.0 s because the rinsing that
                  // follows is measured on the same one.
                  barPanel_.slideIn(1.0f);
                },
            .in = {{{shower},
                    sequence(slideIn(kShowerRest, 1.0f), call([this] { tub_state = ShowerWaits; }))}}});
}

void bathroom_view::rinse(Vec2) {
  // A positive count means that the tip touched the bubbles, so the spray first shows on contact
  // and not as soon as the shower is picked up.
  if (rinse_.rub() > 0) shower_spray->setVisible(true);
  yellow_grime_.rub();
  if (barPanel_.bar()->getPercentage() >= 95.0f) endRinsing();
}

// Reached at 95 percent, so some bubbles and grime may still be faintly there; the kWipedAway mark
// settles both. The shower is put back at its rest first, so that it slides out from there and not
// from the player's finger.
void bathroom_view::endRinsing() {
  shower->setPosition(kShowerRest);
  endStage({.next = ShowerLeaving,
            .state = &tub_state,
            .laterWrites = {{&tub_state, PlugInWaits, 1.1f}},
            .marks = {{{bubble_bath, yellow_dirt}, kWipedAway}},
            .hide = {shower_spray},
            .loop = &shower_.loop(),
            .out = {{{shower}, slideOut(kShowerOut, 0.5f)}},
            .own =
                [this] {
                  praiseWithSparkle({502, 228}, 0.1f);
                  handOff(true);
                  bobHand({217, 464}, 1.0f);
                  barFullAndOut(0.5f);
                }});
}

void bathroom_view::returnToysToWater(Vec2 p) {
  // The first callback names the target, so a toy is matched with the floating toy of its own
  // index and no other; the second runs when it gets there.
  toys_to_water_.followToOwnTarget(
      p, [this](size_t toy) { return floating_toys[toy]; },
      [this](size_t toy) { putToyInWater(int(toy)); });
  if (!toys_to_water_.closeIfAllPlaced()) return;
  // This last stage names no next state. It marks the end on the third toy, sends the tray off and
  // starts the closing particles.
  endStage({.marks = {{{tray_toys[2]}, kAllPlaced}},
            .out = {{{toy_tray}, flyOff({1500, 93}), 0.5f}},
            .later = {{ENGINE_SEL(TollivanFrame::end_particle), 0.1f}}});
}

void bathroom_view::putToyInWater(int toy) {
  ++toys_back_count;
  Sprite* floating = floating_toys[toy];
  // The tray toy and its floating twin are put on the same point, so the change from one to the
  // other at 0.5 s does not show as a jump.
  floating->setPosition(kWaterPoint[toy]);
  tray_toys[toy]->setPosition(kWaterPoint[toy]);
  // The tray toy already stands on its landing point, so the jump is a 50-high hop on the spot. It
  // hides after 0.5 s, just as the floating toy and the flash appear.
  endStage({.marks = {{{tray_toys[toy]}, kPlaced}},
            .out = {{{tray_toys[toy]}, sequence(jumpTo(0.5f, kWaterPoint[toy], 50.0f, 1), hide())},
                    {{floating}, delayed(0.5f, show()), 0.0f, true}},
            .own =
                [this, toy] {
                  floatToy(toy);
                  praiseWithSparkle(kToySparkle[toy], 0.5f);
                },
            .in = {{{water_flash}, delayed(0.5f, show(), delay(0.3f), hide())}}});
}

// ---- touch-ended ----

void bathroom_view::returnToysToTray(Vec2) {
  // Handles a toy let go before it reached the water: it returns to its own slot and is made free
  // again with kUntouched, so the next touch can pick it.
  toys_to_water_.releaseHeld([this](size_t i) {
    handOff(true);
    playOnce("woosh.mp3");
    tray_toys[i]->setPosition(kTraySlot[i]);
    tray_toys[i]->setOpacity(kUntouched);
  });
}
