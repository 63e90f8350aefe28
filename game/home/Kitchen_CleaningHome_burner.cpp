// The wrecked kitchen's burner close-up: the grate off, the jug, the lemon and the powder poured,
// the stirring and the scrub.
#include <functional>

#include "base/globals.h"
#include "home/Kitchen_CleaningHome.h"
#include "home/Kitchen_CleaningHomeParts.h"

using Self = Kitchen_CleaningHome;
using namespace kitchen;

namespace {

// Plays the burner close-up as a chain of steps in which finishing one tool brings in the next.
// The touch handlers compare shared state variables (grates, jug, lemon_state, spoons, brush) to
// find the current tool. A carried tool that meets Hit_Sprite over the bowl runs its drop step,
// which advances the state, sends the next tool in and times the unlock to its arrival. Stirring
// and scrubbing advance by rubbing instead, and the last scrub closes the close-up.
// buildBurnerPopup has to create the nodes and bind the tools before openBurner runs.
const Vec2 kBurnerRest{-50.0f, 10.0f};
// Both grates wait here in turn: the second is sent in once the first has been dropped.
const Vec2 kGrateHome{890.6f, 76.8f};
const Vec2 kJugHome{925.7f, 126.0f};
const Vec2 kLemonHome{923.0f, 66.0f};
const Vec2 kPowderHome{945.6f, 109.2f};
const Vec2 kStirHome{496.7f, 376.8f};
const Vec2 kBrushHome{881.6f, 79.2f};
// Where Hit_Sprite stands while a tool is awaited; dropGrate moves it away for a moment and must
// bring it back here.
const Vec2 kBowlDrop{499.4f, 378.0f};
const Vec2 kBurnerHintFrom{848.2f, 44.4f};
const Vec2 kBurnerHintTo{475.9f, 376.8f};
// Out and back: after the fifth point the path retraces the fourth to the first, then ends at
// {498.5, 344.4}, the point emptyPowder gives as the hint's start, so the round closes.
const Vec2 kStirPath[] = {{366.9f, 283.2f}, {491.3f, 220.8f}, {642.7f, 253.2f}, {656.2f, 344.4f},
                          {615.7f, 357.6f}, {656.2f, 344.4f}, {642.7f, 253.2f}, {491.3f, 220.8f},
                          {366.9f, 283.2f}, {498.5f, 344.4f}};

}  // namespace

void Self::buildBurnerPopup() {
  Burner_Popup = addPopup(kBurnerRest, "popup_panel.png", {502.985901f, 333.600311f});
  engine::Layer* p = Burner_Popup;
  if (!p) return;
  const Vec2 bowl{509.3f, 259.2f};
  addSprite(p, "bowl_shadow.png", bowl);
  Burner_Bowl_Back = addSprite(p, "bowl_back.png", bowl);
  // The anchor sits low, at 0.2 of the height, so scaling up from 0 in pourJug makes the water
  // rise mostly upwards from the bottom of the bowl.
  Burner_Bowl_Water = addSprite(p, "bowl_water.png", {511.1f, 164.4f}, 0, {0.5f, 0.2f});
  if (Burner_Bowl_Water) Burner_Bowl_Water->setScale(0.0f);
  // Stands exactly where Water_Jug lands in pourJug, so the two can be swapped there without a
  // visible jump.
  Jug_Pour = addSprite(p, "jug_animation_1.png", {619.3f, 327.6f}, 0, {0.5f, 0.5f}, false);
  // At z 2 the front covers the back, the water and the stir spoon, all at 0; whatever is to look
  // as if it is inside the bowl has to stay below 2.
  Burner_Bowl_Front = addSprite(p, "YY_bowl_front.png", bowl, 2);
  for (int n = 1; n <= 2; ++n) {
    Burner_Grate[n] = addSprite(p, "YY_burner.png", {1200.0f, n == 1 ? 76.8f : 259.2f}, 2,
                                {0.5f, 0.5f}, false);
    // The dust is a child of its grate, so it follows the grate through the drop, the spin and the
    // later rise without actions of its own.
    if (Burner_Grate[n]) Grate_Dust[n] = addSprite(Burner_Grate[n], "YY_burner_dust_1.png", {60.4f, 34.0f}, 0, 0.9f);
  }
  Water_Jug = addSprite(p, "water_jug_back.png", {1200.0f, 126.0f}, 2, {0.5f, 0.5f}, false);
  Lemon = addSprite(p, "lemon_animation_1.png", {1200.0f, 66.0f}, 2, {0.5f, 0.5f}, false);
  Lime_Drop = common::spawnParticle(p, "Quorvin_Lime_Drop.plist", {497.6f, 438.0f}, 1.0f, 2);
  if (Lime_Drop) Lime_Drop->setVisible(false);
  Powder_Spoon = addSprite(p, "spoon_animation_1.png", {1200.0f, 109.2f}, 2, {0.7f, 0.9f}, false);
  Stir_Spoon = addSprite(p, "spoon.png", kStirHome, 0, {0.5f, 0.5f}, false);
  Detergent_Bubbles = common::spawnParticle(p, "Quorvin_Detergent_Bubble.plist", {502.1f, 273.6f}, 1.0f, 0);
  if (Detergent_Bubbles) Detergent_Bubbles->setVisible(false);
  Burner_Brush = addSprite(p, "burner_cleaner_brush.png", {1200.0f, 79.2f}, 2, {0.5f, 0.5f}, false);
  if (Burner_Brush) Burner_Brush->setFlippedX(true);
  Brush_Tip = addSprite(p, kHitBox, {1200.0f, 79.2f}, 2, {0.5f, 0.5f}, false);
  // The grates, the jug, the lemon and the powder spoon, picked by the chain below: each dropped
  // as it meets the bowl's hit sprite, or eased home with the woosh.
  const auto bindDropped = [this](common::HeldTool& tool, engine::Node* node, Vec2 home, int waits,
                                  std::function<void()> drop) {
    // The row's waits value is what separates two tools on one variable: grate 1 waits at Waiting
    // and grate 2 at Done, both on grates.
    common::ToolRow row = kitchenTool(home);
    row.waits = waits;
    tool.bind(row, node);
    tool.onPick([this] { lockPick(); });
    tool.onRelease([this] { unlock(0.5f); });
    // There is a single target, so the index handed to the callback is ignored.
    tool.arrivesAt({Hit_Sprite}, [drop](int) { drop(); });
  };
  bindDropped(grateTools_[0], Burner_Grate[1], kGrateHome, Waiting, [this] { dropGrate(1); });
  bindDropped(grateTools_[1], Burner_Grate[2], kGrateHome, Done, [this] { dropGrate(2); });
  bindDropped(jugTool_, Water_Jug, kJugHome, Waiting, [this] { pourJug(); });
  bindDropped(lemonTool_, Lemon, kLemonHome, Waiting, [this] { dropLemon(); });
  bindDropped(powderTool_, Powder_Spoon, kPowderHome, Waiting, [this] { emptyPowder(); });
  // Picked by the chain below: the loop before the click, the hint left as it is.
  common::ToolRow row = kitchenTool(kStirHome, "Quorvin_mix.mp3");
  // The powder spoon has already moved spoons to Done, so that is the value this spoon waits at;
  // while carried it is SecondHeld, which moveBurnerTool tests.
  row.waits = Done, row.pickOrder = common::PickOrder::ExtrasLoopClick, row.pickHidesHint = false;
  stirTool_.bind(row, Stir_Spoon);
  // Each limit sets the point slightly inside the edge it crossed, and x and y are handled apart:
  // {700, 200} becomes {646.21, 248.2}. kStirHome, at y 376.8, itself lies just above the upper
  // limit.
  stirTool_.keepsTo([](Vec2 at) {  // kept inside the bowl
    if (at.y >= 376.0f) at.y = 375.8f;
    if (at.y <= 247.2f) at.y = 248.2f;
    if (at.x <= 370.48f) at.x = 371.48f;
    if (at.x >= 647.21f) at.x = 646.21f;
    return at;
  });
  stirTool_.onPick([this] { lockPick(); });
  stirTool_.onRelease([this] { unlock(0.5f); });
  // The row is reused, so the brush keeps the spoon's pickOrder and pickHidesHint; a change to
  // either above reaches the brush too.
  row.waits = Waiting, row.home = kBrushHome, row.loop = "Quorvin_brush_brushing_hair.mp3";
  row.headOffset = {-120.0f, -20.0f};
  // Brush_Tip is a separate hit box for the bristles, offset from the brush by headOffset, so the
  // rubbing is judged at the tip and not at the handle.
  brushTool_.bind(row, Burner_Brush, nullptr, Brush_Tip);
  brushTool_.onPick([this] { showHand(true), lockPick(); });
  brushTool_.onRelease([this] { showHand(false), unlock(0.5f); });
}

// ---- the burner ----

void Self::openBurner(Vec2 p) {
  // Comes before the hit test, so a touch that misses the burner is ended as well.
  endThisTouch();
  if (!hits(Dirty_Burner, p)) return;
  raiseTopBarOver(Burner_Popup);
  markOpacity(Dirty_Burner, kOpened);
  zoomIn(Burner_Popup, burner_closeup,
         spawn(rotateBy(0.5f, 0.0f), scaleTo(0.5f, kFullScale), eased(0.5f, {0, 0})));
  // Every drop step of this close-up depends on this position, as the tools are bound to
  // Hit_Sprite and not to the bowl.
  if (Hit_Sprite) Hit_Sprite->setPosition(kBowlDrop);
  // The tools are parked at x 1200, but while the layer is still small that point would be drawn
  // inside the view, so they stay hidden for the 0.5 s of the zoom.
  for (engine::Node* tool : {static_cast<engine::Node*>(Burner_Grate[1]), static_cast<engine::Node*>(Burner_Grate[2]),
                             static_cast<engine::Node*>(Water_Jug), static_cast<engine::Node*>(Lemon),
                             static_cast<engine::Node*>(Burner_Brush), static_cast<engine::Node*>(Powder_Spoon)})
    if (tool) tool->runAction(delayed(0.5f, show()));
  hint_.hide();
  dragHint(kBurnerHintFrom, kBurnerHintTo, 1.3f, 45.0f, false);
  // Starts at 0.8 s and takes 0.5 s, so the grate lands at 1.3 s, together with the unlock.
  if (Burner_Grate[1]) Burner_Grate[1]->runAction(delayed(0.8f, eased(0.5f, kGrateHome)));
  toolSound(0.8f);
  unlock(1.3f);
}

// The first tool whose state waits takes the touch, picked or not: the grates in turn, the jug,
// the lemon (dropped, then squeezed by a tap), the stir spoon once the powder is in, the powder
// spoon, the brush.
void Self::pickBurnerTool(Vec2 p) {
  endThisTouch();
  // A finished step leaves a value that no branch of its own matches, so the test falls through to
  // the next tool: grates at SecondDone leads to jug. The order of the branches is therefore the
  // order of play.
  if (grates == Done)
    grateTools_[1].pick(grates, p);
  else if (grates == Waiting)
    grateTools_[0].pick(grates, p);
  else if (jug == Waiting)
    jugTool_.pick(jug, p);
  else if (lemon_state == SecondHeld) {
    // Here SecondHeld means the lemon hangs over the bowl ready for a tap, not that it is being
    // carried.
    if (hits(Lemon, p)) squeezeLemon();
  } else if (lemon_state == Waiting)
    lemonTool_.pick(lemon_state, p);
  else if (spoons == Done)
    stirTool_.pick(spoons, p);
  else if (spoons == Waiting)
    powderTool_.pick(spoons, p);
  else if (brush == Waiting)
    brushTool_.pick(brush, p);
}

// Stirring and scrubbing are guarded by their held states because they do more than carry: they
// count rubs and can end the stage. Once that end changes the state, further moves no longer reach
// them.
void Self::moveBurnerTool(Vec2 p) {
  grateTools_[0].carry(grates, p), grateTools_[1].carry(grates, p);
  jugTool_.carry(jug, p), lemonTool_.carry(lemon_state, p), powderTool_.carry(spoons, p);
  if (spoons == SecondHeld) stir(p);
  if (brush == Held) scrub(p);
}

// Reached from a grate tool's arrival, so Burner_Grate[n] exists. Grate 1 sets Done, which lets
// grate 2 be picked; grate 2 sets SecondDone, which opens the way to the jug.
void Self::dropGrate(int n) {
  playOnce(kBubblePop);
  grates = n == 1 ? Done : SecondDone;
  if (n == 1 && Dirty_Burner) Dirty_Burner->setVisible(false);
  const Vec2 fall = n == 1 ? Vec2{437.2f, 238.8f} : Vec2{582.3f, 238.8f};
  // The hit sprite stands at the landing place from 0.1 to 0.6 s, which covers the 0.5 given to
  // sparkle, and is back over the bowl at 0.7 s, before the unlock at 1.3 s.
  if (Hit_Sprite) Hit_Sprite->runAction(sequence(moveTo(0.1f, fall), delay(0.5f), moveTo(0.1f, kBowlDrop)));
  hint_.hide();
  hint_.placeAt(kBurnerHintFrom);
  engine::Sprite* grate = Burner_Grate[n];
  // With the close-up at the z 0 addPopup gives it, this is 1: over the water and the bowl's back,
  // under its front at 2, so the grate sinks into the bowl.
  grate->setLocalZOrder(Burner_Popup->getLocalZOrder() + 1);
  grate->runAction(sequence(spawn(jump(0.5f, n == 1 ? Vec2{439.9f, 200.4f} : Vec2{579.6f, 198.0f}, 300.0f),
                                  rotateBy(0.5f, 360.0f)),
                            call([] { playOnce("Quorvin_biscuit_drop_sound.mp3"); })));
  if (n == 1) {
    if (Burner_Grate[2]) Burner_Grate[2]->runAction(delayed(0.8f, eased(0.5f, kGrateHome)));
  } else {
    if (Water_Jug) Water_Jug->runAction(delayed(0.8f, eased(0.5f, kJugHome)));
    dragHint(kBurnerHintFrom, kBurnerHintTo, 1.3f);
  }
  sparkle(0.5f);
  praise(0.7f);
  toolSound(0.8f);
  unlock(1.3f);
}

void Self::pourJug() {
  playOnce(kBubblePop);
  jug = Done;
  hint_.hide();
  hint_.placeAt(kBurnerHintFrom);
  // At 0.5 s this jug hides on the spot where Jug_Pour appears, and the pouring frames take over
  // from there.
  Water_Jug->runAction(sequence(jump(0.5f, {619.3f, 327.6f}), hide()));
  runAction(delayed(0.7f, call([] { playOnce("Quorvin_pouring.mp3"); })));
  if (Jug_Pour)
    Jug_Pour->runAction(delayed(0.5f, show(), numberedFrames("jug_animation_%d.png", 6, 0.2f), delay(0.3f),
                                spawn(eased(0.5f, {845.5f, 116.4f}), rotateTo(0.5f, 80.0f)), delay(0.3f),
                                eased(0.5f, {1200.0f, 116.4f}), hide()));
  // Grows from 0.7 to 1.7 s, ending with the pouring: Jug_Pour appears at 0.5 s and its six frames
  // of 0.2 s last 1.2 s.
  if (Burner_Bowl_Water) Burner_Bowl_Water->runAction(delayed(0.7f, scaleTo(1.0f, kFullScale)));
  if (Lemon) Lemon->runAction(delayed(4.0f, eased(0.5f, kLemonHome)));
  dragHint(kBurnerHintFrom, kBurnerHintTo, 4.5f);
  sparkle(2.2f);
  praise(2.4f);
  // One repeat after 1 s gives two sounds, at 3 and 4 s; the second goes with the lemon, which
  // sets off at 4 s and lands at 4.5 s, when touches are unlocked.
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 3.0f);
  unlock(4.5f);
}

void Self::dropLemon() {
  playOnce(kBubblePop);
  // Done matches no lemon branch in pickBurnerTool, so the lemon can't be squeezed during its 0.5
  // s jump; the delayed write to SecondHeld then arms the tap.
  lemon_state = Done;
  tapWobble({554.4f, 441.6f}, -90.0f, -115.0f, 0.5f);
  writeLater(&lemon_state, SecondHeld, 0.5f);
  Lemon->runAction(jump(0.5f, {497.6f, 438.0f}));
  sparkle(0.5f);
  praise(0.7f);
  unlock(0.5f);
}

void Self::squeezeLemon() {
  squeeze_sound = engine::AudioEngine::play2d("Quorvin_drop.mp3", true, 1.0f);
  lemon_state = SecondDone;
  // This step starts from a plain tap and not from a tool's pick, so no onPick has locked the
  // touches and it is done here.
  Touch_Busy = kTouchBusy;
  hint_.hide();
  dragHint(kBurnerHintFrom, kBurnerHintTo, 3.7f);
  Lemon->setTexture(engine::TextureCache::instance().addImage("lemon_animation_2.png"));
  if (Lime_Drop) {
    // The sound loops until stopped, so its id is copied into the callback; a later write to
    // squeeze_sound can't make it stop another sound.
    const int squeeze = squeeze_sound;
    Lime_Drop->runAction(sequence(show(), delay(1.8f), hide(),
                                  call([squeeze] { engine::AudioEngine::stop(squeeze); })));
  }
  Lemon->runAction(delayed(2.2f, eased(0.5f, {1200.0f, Lemon->getPositionY()}), hide()));
  if (Powder_Spoon) Powder_Spoon->runAction(delayed(3.2f, eased(0.5f, kPowderHome)));
  sparkle(2.0f);
  praise(2.2f);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.0f, 1, 2.2f);
  unlock(3.7f);
}

void Self::emptyPowder() {
  playOnce(kBubblePop);
  // The id exists only once the sound starts, 0.5 s in, so the stop reads the member when it runs
  // instead of capturing a value now.
  runAction(delayed(0.5f, call([this] {
                      powder_sound = engine::AudioEngine::play2d("Quorvin_maker_pouring_powder.mp3");
                    }),
                    delay(1.25f), call([this] { engine::AudioEngine::stop(powder_sound); })));
  spoons = Done;
  hint_.hide();
  hint_.show({.step = 0,
              .kind = common::HintKind::Path,
              .from = {498.5f, 344.4f},
              .timing = {.move = 0.5f, .back = 0.0f, .hidesOnBack = false, .startAfter = 2.25f},
              .rotation = 0.0f,
              .path = kStirPath});
  Powder_Spoon->runAction(jump(0.5f, {576.0f, 519.6f}));
  // Runs beside the jump above and waits out its 0.5 s. Five frames of 0.25 s then end at 1.75 s,
  // the moment the powder sound stops and the stir spoon and the progress panel start to appear.
  Powder_Spoon->runAction(delayed(0.5f,
                                  playFrames({"spoon_animation_1.png", "spoon_animation_2.png",
                                          "spoon_animation_3.png", "spoon_animation_4.png",
                                          "spoon_animation_4.png"},
                                         0.25f),
                                  hide()));
  if (Stir_Spoon) Stir_Spoon->runAction(delayed(1.75f, show()));
  if (Progress_Panel) {
    Progress_Panel->setLocalZOrder(10);
    Progress_Panel->runAction(delayed(1.75f, eased(0.5f, kPanelIn)));
  }
  sparkle(1.75f);
  praise(1.77f);
  unlock(2.25f);
}

// Each move over the water steps the bar; the bubbles come once it has passed 10 (11 with this
// move's step), and the full bar ends the stir (at once without a bar).
void Self::stir(Vec2 p) {
  stirTool_.carry(spoons, p);
  // The spoon has already been moved by now; a move that counts no rub leaves the bar, the bubbles
  // and the state alone.
  if (stirRub_.rub() == 0) return;
  // Without a bar the value counts as full, so the checks below need no separate case for it.
  const float percent = Progress_Bar ? Progress_Bar->getPercentage() : 100.0f;
  if (percent >= 11.0f && Detergent_Bubbles && !bubblesShown_) {
    bubblesShown_ = true;
    Detergent_Bubbles->setVisible(true);
    Detergent_Bubbles->setRotation(1.0f);  // as the node dumps know it
  }
  if (Progress_Bar && !stirRub_.latchFull()) return;
  stirTool_.loop().stop();
  // Leaves SecondHeld, so moveBurnerTool stops calling this method and the ending can't run twice.
  spoons = SecondDone;
  if (Detergent_Bubbles) Detergent_Bubbles->setVisible(false);
  hint_.hide();
  hint_.show({.step = 0,
              .kind = common::HintKind::Bob,
              .from = {414.6f, 411.6f},
              .to = {605.7f, 412.8f},
              .timing = {.move = 0.5f, .back = 0.5f, .showAfter = 2.3f},
              .flippedY = true});
  Stir_Spoon->setLocalZOrder(Burner_Popup->getLocalZOrder() + 2);
  Stir_Spoon->runAction(delayed(0.3f, eased(0.5f, {1200.0f, Stir_Spoon->getPositionY()}), hide()));
  if (Progress_Panel)
    Progress_Panel->runAction(delayed(0.3f, eased(0.5f, kPanelOut), delay(0.5f), eased(0.5f, kPanelIn)));
  // The panel is out of view from 0.8 to 1.3 s; the bar empties within that gap, so the player
  // sees it return at zero for the scrub.
  if (Progress_Bar) Progress_Bar->runAction(delayed(0.8f, progressTo(0.1f, 0.0f)));
  // Lifts the grates out of the bowl for scrubbing, the first from y 200.4 to 310.4. The target is
  // computed now, which works because both came to rest long before the stirring.
  for (int n = 1; n <= 2; ++n)
    if (Burner_Grate[n])
      Burner_Grate[n]->runAction(delayed(1.8f, moveTo(0.5f, Burner_Grate[n]->getPosition() + Vec2(0, 110))));
  if (Burner_Brush) Burner_Brush->runAction(delayed(1.8f, moveTo(0.5f, kBrushHome)));
  sparkle(0.0f);
  praise(0.2f);
  schedule(ENGINE_SEL(Self::Tool_Come_Sound), 1.5f, 1, 0.3f);
  unlock(2.3f);
}

// The brush's tip on a grate thins its dust, which goes at the next contact below 30; the first
// grate's contact hides the hand.
void Self::scrub(Vec2 p) {
  brushTool_.carry(brush, p);
  scrubRub_.rubEach([this](const common::RubStage::PatchRub& rub) {
    if (rub.patch == 0) showHand(false);
    if (rub.wiped) ++gratesClean_;
  });
  // Checked after the whole pass, as one move may touch both patches. The brush must leave Held
  // when the stage ends, or the next move would end it again.
  if (gratesClean_ == 2) grateScrubbed();
}

// Both grates clean: the brush and the bowl leave, the close-up closes after 2 s.
void Self::grateScrubbed() {
  common::StageEnd row{
      .writes = {{&brush, Done}},
      .loop = &brushTool_.loop(),
      .out = {{{Burner_Brush},
               sequence(eased(0.5f, kBrushHome), delay(0.5f), eased(0.5f, {1200.0f, 79.2f}), hide()),
               0.3f},
              {{Progress_Panel}, eased(0.5f, kPanelOut), 0.3f}},
      .own = [this] { tapWobble({794.1f, 586.8f}, -90.0f, -115.0f, 2.5f, false); },
      .later = {{ENGINE_SEL(Self::Particle_Method), 0.0f},
                {ENGINE_SEL(Self::Particle_Sound_Method), 0.0f},
                {ENGINE_SEL(Self::Expression_Sound), 0.2f},
                {ENGINE_SEL(Self::Tool_Come_Sound), 1.3f},
                {ENGINE_SEL(Self::Popup_Cmplt_Method), 1.3f},
                {ENGINE_SEL(Self::Touch_Method), 2.5f}}};
  // The bowl parts slide out from 0.8 to 1.3 s, well before the layer starts to shrink at 2 s.
  // Each target keeps the part's own height, which is why a null part is skipped first.
  for (engine::Sprite* part : {Burner_Bowl_Water, Burner_Bowl_Back, Burner_Bowl_Front})
    if (part) row.out.push_back({{part}, sequence(eased(0.5f, {-200.0f, part->getPositionY()}), hide()), 0.8f});
  // Mirrors openBurner: back to scale 0 at kBurnerRest. It ends at 2.5 s, the delay also given to
  // Touch_Method and the next tap hint.
  row.out.push_back({{Burner_Popup},
                     zoomOut(burner_closeup,
                             spawn(rotateBy(0.5f, 0.0f), scaleTo(0.5f, 0.0f), eased(0.5f, kBurnerRest))),
                     2.0f});
  endStage(row);
}

// Takes no account of which tool is in hand: each is offered the release with its state variable,
// and the pairs sharing grates or spoons differ by the waits they were bound with.
void Self::releaseBurnerTool(Vec2) {
  grateTools_[0].release(grates), grateTools_[1].release(grates), jugTool_.release(jug);
  lemonTool_.release(lemon_state), powderTool_.release(spoons);
  stirTool_.release(spoons), brushTool_.release(brush);
}
