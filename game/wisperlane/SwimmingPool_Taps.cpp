// The swimming pool's taps and picks, and the sequences its taps start (the jar, the drain, the
// table close-up).
#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPool.h"

using P = SwimmingPool;
using wisperlane::thenHandOver;

namespace {
constexpr Vec2 kLidOpenAt{403.83f, 48.0f};
constexpr Vec2 kLidOnJar{276.73f, 160.4f};
constexpr float kLidJump = 120.0f;
constexpr Vec2 kJarBurstAt{566.08f, 366.0f};
// Same point as kBurst1At in SwimmingPool_Moves.cpp, but a separate constant: moving one leaves
// the other where it is.
constexpr Vec2 kDrainBurstAt{528.23f, 363.6f};

}  // namespace

// ---- the jar ----

void P::openJar(Vec2 point) {
  engine::Sprite* lid = n_.jarLid;
  if (!common::hits(lid, point)) return;
  common::playOnce("button_touch.mp3");
  hideHints();
  setMark(lid_, lid, Held);
  n_.tapHand.conceal();
  // The germs join germs_ only in the callback after the 0.4 s jump, so until the lid has landed
  // the group has none of them to pick.
  lid->runAction(sequence(jumpTo(0.4f, kLidOpenAt, kLidJump, 1), call([this] {
                            handAction(GermsToJar);
                            addFromHighest(germs_, n_.germ, kGermHomes);
                            for (int i = 1; i <= kGerms; ++i) {
                              n_.germArrow[size_t(i)]->setVisible(true);
                              // Germ i sits at group index kGerms - i because addFromHighest adds
                              // the highest number first: germ kGerms is index 0 and germ 1 is the
                              // last.
                              showMark(germs_, size_t(kGerms - i));
                              common::pulseForever(n_.germ[size_t(i)], 0.95f, 1.0f, 0.3f);
                            }
                          })));
  // dragGerm passes this marker to germs_.follow as the drop target, so it has to stand at the
  // jar's mouth before a germ is dragged. The tools carry the same marker later.
  n_.dropMarker->setPosition(kJarMouth);
  pickPoint_ = lid->getPosition();
}

// Reached once germInJar has counted the last germ and marked the lid Done. The lid jumps onto the
// jar and rests 0.7 s, then the hand-over pays the coin, sends the jar away and brings the object
// bin.
void P::closeJar(Vec2 point) {
  engine::Sprite* lid = n_.jarLid;
  if (!common::hits(lid, point)) return;
  common::playOnce("button_touch.mp3");
  hideHints();
  setMark(lid_, lid, LidClosed);
  n_.tapHand.conceal();
  const auto burstWithCoin = [this] {
    burst("BAckgrpund_1.plist", kJarBurstAt);
    common::playOnce("Change_Sound.mp3");
  };
  lid->runAction(
      sequence(thenHandOver(this, {jumpTo(0.4f, kLidOnJar, kLidJump, 1), delay(0.7f)},
                            {.coinFrom = n_.jarLid, .withCoin = burstWithCoin, .goesAfter = 1.0f,
                             .goes = JarGoes, .comesAfter = 0.8f, .comes = ObjectBin})));
}

// Fills the group in reverse. `things` is numbered from 1 and `homes` from 0, so `things` needs
// one entry more than `homes`. With four homes, index 0 gets things[4] with homes[3] and index 3
// gets things[1] with homes[0]. Stopping at k = 1 keeps the unsigned counter from wrapping, and
// empty homes add nothing.
void P::addFromHighest(common::DragGroup& group, std::span<engine::Sprite* const> things,
                       std::span<const Vec2> homes) {
  for (size_t k = homes.size(); k >= 1; --k) group.add(things[k], homes[k - 1]);
}

// Numbers start at 1, which leaves 0 free to mean that nothing is held.
int P::heldNumber(const common::DragGroup& group) {
  const int i = group.held();
  return i < 0 ? 0 : numberOf(group, size_t(i));
}

void P::showMark(const common::DragGroup& group, size_t i) {
  // Indexed directly by the drag state, so the order must follow the state's values 0 to 3. States
  // 2 and 3 both show as Done. A new state needs an entry here.
  static constexpr int kMarks[] = {Ready, Held, Done, Done};
  group[i].node->setOpacity(uint8_t(kMarks[group[i].state]));
}

void P::pickGerm(Vec2 point) {
  const int i = germs_.pickFirstAt(point);
  if (i < 0) return;
  // i is the index in the group, k the germ's own number. The two run in opposite directions, so
  // the sprite and arrow arrays must be indexed with k and showMark with i.
  const int k = heldNumber(germs_);
  common::playOnce("button_touch.mp3");
  showMark(germs_, size_t(i));
  n_.germ[size_t(k)]->stopAllActions();  // its pulse, or its way home after a release
  hideHints();
  n_.germArrow[size_t(k)]->setVisible(false);
}

// Works as pickGerm does, but also clears the overlay. The binObjectArrow entries hidden here are
// used again later: pourOn hides those of its drop spots, and refillWithPipe tests the pipe's tip
// against entry 1.
void P::pickLitter(Vec2 point) {
  const int i = litterItems_.pickFirstAt(point);
  if (i < 0) return;
  const int k = heldNumber(litterItems_);
  common::playOnce("button_touch.mp3");
  showMark(litterItems_, size_t(i));
  n_.binObject[size_t(k)]->stopAllActions();
  hideHints();
  hideOverlay();
  n_.binObjectArrow[size_t(k)]->setVisible(false);
}

// ---- the tools ----

using common::PickOrder;
using N = P::Nodes;
// The brush's loop starts before its click; the others click first.
const P::HeldRow P::kHeldRows[] = {
    {&P::brushTool_, &P::brush_, &N::brush, nullptr, PickOrder::ExtrasClickLoop, &P::brushTaken,
     &P::brushLetGo, kBrushTip, true, &N::dustParticle, kDustTrail},
    {&P::netTool_, &P::net_, &N::netBack, &N::netThumb, PickOrder::ClickExtrasLoop, &P::netTaken,
     &P::netLetGo, kNetTip, true},
    {&P::bottleTool_, &P::bottle_, &N::liquidThumb, nullptr, PickOrder::ClickExtrasLoop,
     &P::liquidTaken, &P::liquidLetGo, kLiquidTip},
    {&P::spongeTool_, &P::sponge_, &N::sponge, nullptr, PickOrder::ClickExtrasLoop,
     &P::spongeTaken, &P::spongeLetGo, kSpongeTip, true, &N::soapBubbles, kSpongeTip},
    {&P::glueTool_, &P::glue_, &N::glueBottleUse, &N::glueBottleThumb, PickOrder::ClickExtrasLoop,
     &P::glueTaken, &P::glueLetGo, kGlueTip, true},
    {&P::pipeTool_, &P::pipe_, &N::waterPipe, &N::pipeThumb, PickOrder::ClickExtrasLoop,
     &P::pipeTaken, &P::pipeLetGo, kPipeTip},
};

// Each is taken with the click, a way home under way stopped (its thumb left in place, dimmed by
// the room), and let go where it stands for the room's own flight home.
void P::bindHeldTools() {
  // The callbacks below keep a reference to the row, so the rows must outlive the tools' bindings.
  // The static table does; a local copy of a row would dangle.
  for (const HeldRow& row : kHeldRows) {
    common::HeldTool& tool = this->*row.tool;
    tool.bind({.waits = Ready, .back = common::ToolReturn::Stays, .pickStopsReturn = true,
               .pickSound = "button_touch.mp3", .pickOrder = row.order, .backSound = nullptr,
               .thumbStays = true, .pickBy = -1, .besideTrails = row.trails},
              n_.*row.node, row.thumb ? n_.*row.thumb : nullptr);
    // One marker serves every tool, offset by the row's tip, and the drag methods test that marker
    // rather than the tool's sprite against their targets.
    tool.carriesBeside(n_.dropMarker, row.tip);
    if (row.effect) tool.carriesBeside(n_.*row.effect, row.effectFrom);
    // Reads the state when the callback runs, not when it is bound, so the opacity shows the mark
    // the tool has at that moment.
    const auto showState = [this, &row] { (n_.*row.node)->setOpacity(uint8_t(this->*row.state)); };
    tool.onPick([this, &row, showState] {
      // Shown before the row's own handler, so an opacity that handler sets on the same node would
      // win.
      showState();
      (this->*row.taken)();
    });
    tool.onRelease([this, &row, showState] {
      showState();
      (this->*row.letGo)();
    });
  }
  netTool_.carriesBesideAfter(n_.netFrontOverlay, kNetOverlayOffset);  // its front while it catches
}

void P::brushTaken() {
  hideOverlay();
  hideHints();
  rubSoundId_.start("rubbing_soap.mp3", true);
  // The brush has no thumb, so its own position at the pick is saved as the point brushDone flies
  // it back to.
  pickPoint_ = n_.brush->getPosition();
  // The bar comes in on the first pick only; picking the brush up again keeps the bar and its
  // progress.
  if (brushBarShown_ == 0) {
    progressBar(BarIn);
    brushBarShown_ = 1;
  }
}

void P::netTaken() {
  hideOverlay();
  hideHints();
  n_.netThumb->setOpacity(0);
  // An empty net shows the overlay front; catchLeaf swaps it for netFront once a leaf is in.
  n_.netFrontOverlay->setVisible(true);
  n_.netFront->setVisible(false);
  // Taken from the thumb, which stays in place while the net moves, so dumpNet has a fixed point
  // to fly the net home to.
  pickPoint_ = n_.netThumb->getPosition();
}

void P::drainPool(Vec2 point) {
  engine::Sprite* valve = n_.pipeValve;
  if (!common::hits(valve, point)) return;
  hideHints();
  hideOverlay();
  n_.tapHand.conceal();
  waterSoundId_.start("liquid_pour.mp3", true);
  common::playOnce("water_open.mp3");
  runAction(common::delayed(0.6f, call([this] { waterSoundId_.resume(); })));
  valve->runAction(sequence(scaleTo(0.3f, 1.1f), scaleTo(0.3f, 1.0f)));
  // The bar starts after 0.7 s and runs 5.0 s, so it is empty at 5.7 s. drainEnds stops the sound
  // at 5.5 s, and the hand-over goes on at 6.1 s, when the water is gone.
  if (n_.dirtyWaterBar)
    n_.dirtyWaterBar->runAction(sequence(delay(0.7f), progressTo(5.0f, 0.0f),
                                         call([this] { n_.pipeUpWater->setVisible(false); })));
  n_.pipeUpWater->runAction(sequence(delay(0.7f), fadeTo(5.0f, 0)));
  // The dirt is fully opaque at 3.7 s, well before the sponge, whose rubbing works on this opacity
  // and fades the liquid drops along with it.
  n_.poolDirt->runAction(sequence(delay(0.7f), fadeTo(3.0f, 255)));
  setMark(valve_, valve, Held);
  runAction(
      sequence(thenHandOver(this, {delay(5.5f), call([this] { drainEnds(); }), delay(0.6f)},
                            {.coinFrom = n_.pipeValve, .goesAfter = 1.0f, .goes = ValveGoes,
                             .comesAfter = 0.8f, .comes = LiquidBottle})));
}

void P::drainEnds() {
  waterSoundId_.stop();
  burst("BAckgrpund_1.plist", kDrainBurstAt);
  randomSound();
  common::playOnce("Change_Sound.mp3");
}

// No pick point is saved and no loop started: pourOn plays its own drop sounds and flies the
// bottle to the fixed kLiquidHome.
void P::liquidTaken() {
  hideOverlay();
  hideHints();
}

// The sponge pick leaves the drag hand as it is.
void P::spongeTaken() {
  hideOverlay();
  // The old loop stops before the new one starts, so go-home No finds no stray paused loop.
  scrubSoundId_.start("rubbing_soap.mp3", true);
  if (spongeBarShown_ == 0) {
    progressBar(BarIn);
    spongeBarShown_ = 1;
  }
}

void P::openTableCloseUp(Vec2 point) {
  engine::Sprite* table = n_.mainTable;
  if (!common::hits(table, point)) return;
  common::playOnce("button_touch.mp3");
  setMark(table_, table, Held);
  hideOverlay();
  n_.tapHand.conceal();
  hideHints();
  // The close-up starts growing 0.3 + 0.1 + 0.4 = 0.8 s after the tap, and the glue bottle is
  // called at 0.3 + 0.5 = 0.8 s, so the two arrive together.
  runAction(sequence(
      delay(0.3f), call([this] {
        n_.tablePopup->setPosition({0.0f, 0.0f});
        n_.tablePopup->runAction(sequence(
            delay(0.1f), call([this] { n_.popupShade->runAction(fadeTo(0.5f, 255)); }), delay(0.4f),
            spawn(scaleTo(0.7f, 1.0f), call([] { common::playOnce("pop_up_open.mp3"); })),
            call([] {})));
      }),
      delay(0.5f), call([this] { toolsComes(GlueBottle); })));
}

// The glue pick leaves the hint overlay as it is.
void P::glueTaken() {
  scrubSoundId_.start("rubbing_soap.mp3", true);
  hideHints();
  // The thumb is hidden while the bottle is out; glueDone sets it back to Ready and hides the
  // bottle.
  n_.glueBottleThumb->setOpacity(0);
  if (glueBarShown_ == 0) {
    progressBar(BarIn);
    glueBarShown_ = 1;
  }
}

void P::pipeTaken() {
  hideOverlay();
  hideHints();
  n_.pipeThumb->setOpacity(0);
  // pipeGushesAndGoes resumes this loop at each gush and stops it after the fourth, so it must be
  // started here, before the pipe can reach its place.
  waterSoundId_.start("flow.mp3", true);
}
