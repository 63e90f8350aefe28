// The study room's stages of screws and wires: the computer (its screws, the soldering inside),
// its keyboard, and the switchboard lamp with the finish.
#include <algorithm>
#include <string>
#include <utility>

#include "home/HomeKit.h"
#include "home/Roomcleaningview.h"

using namespace home;

// Index k means the same screw in this table, in computerScrews, computerScrewStates, cueCircles
// and both snap tables: left upper, left lower, right lower, right upper. Reordering one table
// alone would send the screwdriver to the wrong screw.
const Vec2 Roomcleaningview::kComputerScrewAt[4] = {
    {464.23f, 444.00f}, {493.97f, 254.40f}, {823.89f, 254.40f}, {846.42f, 444.00f}};
// Slot k takes key k and no other, so this table, kKeyHomeAt, keys and keyStates must keep one
// order.
const Vec2 Roomcleaningview::kKeySlotAt[4] = {
    {544.45f, 482.40f}, {404.73f, 622.80f}, {756.28f, 552.00f}, {263.21f, 339.60f}};
const Vec2 Roomcleaningview::kKeyHomeAt[4] = {
    {254.20f, 172.80f}, {428.17f, 159.60f}, {612.96f, 163.20f}, {795.04f, 172.80f}};
// The pairs matter as well as the colours: wire w owns entries 2w and 2w + 1, and joinSwitchWires
// finds an end's partner by flipping the lowest bit of its index.
const Vec2 Roomcleaningview::kWireEndAt[6] = {{474.14f, 458.40f}, {425.46f, 267.60f},
                                              {441.69f, 496.80f}, {500.28f, 301.20f},
                                              {550.76f, 465.60f}, {536.34f, 298.80f}};

namespace {

// Where the screwdriver snaps on screw k, unscrewing (step 2) and screwing in (step 6).
constexpr Vec2 kSnapOut[4] = {
    {467.45f, 538.20f}, {495.39f, 353.40f}, {824.41f, 351.00f}, {852.35f, 541.80f}};
// Each point is 33 higher than its kSnapOut twin (538.20 becomes 571.20), because in this pass the
// screw stands raised and the screwdriver travels downwards.
constexpr Vec2 kSnapIn[4] = {
    {467.45f, 571.20f}, {495.39f, 386.40f}, {824.41f, 384.00f}, {852.35f, 574.80f}};
// How far a loosened screw stands above its hole. The second pass puts the screws back at this
// height, and the 20 unit downward move in workComputerScrew brings them exactly to rest.
constexpr Vec2 kRaised{0.0f, 20.0f};
constexpr Vec2 kScrewdriverParked{-300.0f, 247.20f};
constexpr Vec2 kComputerBackAt{655.32f, 356.40f};
constexpr Vec2 kRedJointAt{243.38f, 148.80f};
constexpr Vec2 kYellowJointAt{736.45f, 253.20f};
constexpr Vec2 kEffectAt{243.38f, 150.00f};
constexpr Vec2 kSwitchSnap[2] = {{302.87f, 496.40f}, {736.45f, 495.20f}};
// The screws' resting y of 396 plus the 20 of kRaised. It is an absolute height, so setting it
// twice does not lift a screw twice.
constexpr float kSwitchScrewRaisedY = 416.0f;
// the wire ends, by wire: red, yellow, blue (upper, lower)
const Vec2 kSwitchUpperAt[3] = {{498.48f, 514.80f}, {489.46f, 529.20f}, {523.72f, 514.80f}};
const Vec2 kSwitchLowerAt[3] = {{467.83f, 232.80f}, {489.46f, 246.00f}, {521.01f, 246.00f}};
const Vec2 kSwitchFullAt[3] = {{475.04f, 375.60f}, {457.01f, 374.40f}, {514.70f, 376.80f}};
constexpr const char* kWireColour[3] = {"red", "yellow", "blue"};

constexpr float kScrewFrame = 0.2f;  // a screw's and the screwdriver's frames

// Four frames at 0.2 s make 0.8 s. The tool's own 0.6 s lift or press runs beside them and has to
// end before the move home starts.
engine::ActionPtr screwdriverTurns() {
  return playFrames({"popup_screw_driwer_animation_1.png", "popup_screw_driwer_animation_2.png",
                     "popup_screw_driwer_animation_1.png", "popup_screw_driwer_animation_2.png"},
                    kScrewFrame);
}

// A screw taken out: its frames, the tray clink, a jump off the bottom of the screen.
engine::ActionPtr screwOut(engine::Node* screw) {
  // The jump's x is read when the action is built, so the screw drops straight down from where it
  // stands. Its three frames take 0.6 s, the same time as the screwdriver's 0.6 s rise.
  return sequence(show(),
                  playFrames({"popup_screw_animation_3.png", "popup_screw_animation_2.png",
                              "popup_screw_animation_1.png"},
                             kScrewFrame),
                  call([] { playOnce("put_on_tray_metal.mp3"); }),
                  jumpTo(0.3f, {screw->getPosition().x, -200.0f}, 50.0f, 1));
}

// The frames of screwOut in reverse, ending on the picture passed as `rest`, so that the screw
// finishes with its ordinary look. The computer and the switchboard each pass their own.
engine::ActionPtr screwInFrames(const char* rest) {
  return playFrames({"popup_screw_animation_1.png", "popup_screw_animation_2.png",
                     "popup_screw_animation_3.png", rest},
                    kScrewFrame);
}

// The screwdriver's way back after a screw: turns, a pause, home, ready again, then the pass test.
engine::ActionPtr screwdriverBack(Vec2 home, engine::ActionPtr ready, std::function<void()> then) {
  // The tool becomes ready only after it is home, so it cannot be picked up while it turns or
  // flies. Turning 0.8 s, the pause 0.3 s and the flight 0.5 s add up to 1.6 s, which is the delay
  // given to praiseAfter by both callers.
  return sequence(screwdriverTurns(), delay(0.3f), easeBackInOut(moveTo(0.5f, home)),
                  std::move(ready), call(std::move(then)));
}

// "Screw Fitting.mp3" twice at the same moment, run on the layer.
engine::ActionPtr screwSoundTwice() {
  return repeat(call([] { playOnce("Screw Fitting.mp3"); }), 2);
}

// A pass of screws: each taken once, by the screwdriver's tip, one a move.
void screwsWait(common::RubStage& pass, std::span<engine::Sprite* const> screws,
                common::HeldTool& screwdriver) {
  // Binding again starts a new pass: rearmComputer and coverWaitsForItsScrews call this once more
  // so that screws taken on the way out can be taken on the way in.
  pass.bind({.onePatch = true}, {screws.begin(), screws.end()}, nullptr, &screwdriver);
}

}  // namespace

// ---- building ----

void Roomcleaningview::buildComputer() {
  computerPopupLayer = engine::Layer::create();
  addChild(computerPopupLayer, 0);
  addSprite(computerPopupLayer, "computer_popup.png", {512, 384});
  computerBack = addSprite(computerPopupLayer, "computer_back.png", kComputerBackAt);
  for (auto& screw : computerScrews)
    screw = addSprite(computerPopupLayer, "computer_screw.png", {});
  for (size_t k = 0; k < 4; ++k) computerScrews[k]->setPosition(kComputerScrewAt[k]);
  // The screwdriver and its tip are children of the scene, not of the pop-up, so hiding or scaling
  // the pop-up leaves them alone. The tool therefore waits off the left edge and is moved in and
  // out separately.
  computerScrewdriver =
      addSprite(this, "popup_screw_driwer_animation_1.png", kScrewdriverParked);
  // This one tip also serves the switchboard's screwdriver, so buildComputer has to run before
  // buildSwitchboard.
  screwdriverTip = addHitSprite(this, kScrewdriverHome, 1.0f, 1.0f, 0, 0.0f, kHitBox);
  bindFlownHome(screwdriverHeld, computerScrewdriver, kScrewdriverHome, screwdriverState, 0,
                screwdriverTip, kTipOffset);
  screwsWait(computerScrewPass, computerScrews, screwdriverHeld);
}

// The solder tool is two sprites: the thumb that lies on the tray and takes the tap, and the
// larger tool, hidden at first, that works on the joints. One solderState covers both.
void Roomcleaningview::buildSoldering() {
  solderingPopupLayer = engine::Layer::create();
  addChild(solderingPopupLayer, 0);
  addSprite(solderingPopupLayer, "soldering_popup.png", {512, 384});
  yellowWire = addSprite(solderingPopupLayer, "soldering_yellow_wire_1.png", {657.13f, 246.00f});
  redWire = addSprite(solderingPopupLayer, "soldering_red_wire_1.png", {279.44f, 268.80f});
  solderToolThumb = addSprite(this, "soldering_tool_thumb.png", {-300.0f, kSolderTray.y});
  solderTool = addSprite(this, "soldering_tool.png", kSolderTray, 0, {0.5f, 0.5f}, false);
  solderTip = addHitSprite(this, {2000, 2000}, 2.0f, 2.0f, 0, 0.0f, kHitBox);
  bindFlownHome(solderHeld, solderTool, kSolderTray, solderState, 0, solderTip, kSolderTipOffset,
                Waiting, solderToolThumb);
  redWireEnd = addHitSprite(this, kRedWireEndAt, 1.5f, 1.5f, 0, 0.0f, kHitBox);
  redJoint = addHitSprite(this, kRedJointAt, 1.5f, 1.5f, 0, 0.0f, kHitBox);
  yellowWireEnd = addHitSprite(this, kYellowWireEndAt, 1.5f, 1.5f, 0, 0.0f, kHitBox);
  yellowJoint = addHitSprite(this, kYellowJointAt, 1.5f, 1.5f, 0, 0.0f, kHitBox);
  solderJoints.bind({.onePatch = true}, {redJoint, yellowJoint}, nullptr, &solderHeld);
  // Red may be soldered at any time, yellow only once yellowJointOpen is set. This fixes the order
  // that solderJoint relies on, since its yellow branch ends the whole stage.
  solderJoints.takesInTurn([this](size_t k) { return k == 0 || yellowJointOpen; });
  // The order of adding gives the indices: 0 is red and 1 is yellow, as in wireEndStates and in
  // the wire table of dragWireEnds.
  wireEndDrag.add(redWireEnd, kRedWireEndAt);
  wireEndDrag.add(yellowWireEnd, kYellowWireEndAt);
}

void Roomcleaningview::buildKeyboard() {
  keyboardPopupLayer = engine::Layer::create();
  addChild(keyboardPopupLayer, 0);
  addSprite(keyboardPopupLayer, "popup_keyboard.png", {512, 384});
  for (auto& slot : keySlots) slot = addSprite(keyboardPopupLayer, "black_button_keyboard.png", {});
  for (size_t k = 0; k < 4; ++k) keySlots[k]->setPosition(kKeySlotAt[k]);
  // made ALT, o, 5, H; kept H, 5, o, ALT
  keys[3] = addSprite(keyboardPopupLayer, "ALT_butoon_thumb.png", kKeyHomeAt[3]);
  keys[2] = addSprite(keyboardPopupLayer, "o_butoon_thumb.png", kKeyHomeAt[2]);
  keys[1] = addSprite(keyboardPopupLayer, "5_butoon_thumb.png", kKeyHomeAt[1]);
  keys[0] = addSprite(keyboardPopupLayer, "H_butoon_thumb.png", kKeyHomeAt[0]);
  for (size_t k = 0; k < 4; ++k) keyDrag.add(keys[k], kKeyHomeAt[k]);
}

// ---- the computer: steps 1, 2, 3 and 6 ----

void Roomcleaningview::openComputer(Vec2 p) {
  if (!tapped(roomComputer, computerState, p, Waiting)) return;
  openPopup(computerPopupLayer);
  computerScrewdriver->runAction(
      panelCome(0.7f, easeBackIn(moveTo(1.0f, kScrewdriverHome))));
  advanceFrom(ComputerWaits);
  // The circles appear as the screwdriver arrives: it waits 0.7 s and moves for 1.0 s, so 1.7 s in
  // all.
  for (engine::Sprite* circle : cueCircles) circle->runAction(delayed(1.7f, show()));
}

void Roomcleaningview::pickScrewdriver(Vec2 p) {
  if (tapped(computerScrewdriver, screwdriverState, p, Waiting, "fill_up_bar.mp3"))
    hold(HoldsScrewdriver);
}

// Carries the tool until its tip takes a screw, then hands over to workComputerScrew. Letting go
// first matters: the finger is still down, and further moves would otherwise drag the tool away
// from its snapped place.
void Roomcleaningview::dragScrewdriver(Vec2 p) {
  if (holding_ != HoldsScrewdriver) return;
  screwdriverHeld.follow(p);
  computerScrewPass.takeEach([this](size_t k) {
    engine::Sprite* screw = computerScrews[k];
    // Only the first pass lifts the screw here. In the second, rearmComputer has already placed it
    // 20 higher, and a second lift would leave it above its hole after sinking.
    if (step_ == ScrewsOut) screw->setPosition(screw->getPosition() + kRaised);
    cueCircles[k]->setVisible(false);
    mark(screw, computerScrewStates[k], Taken);
    letGo();
    mark(computerScrewdriver, screwdriverState, Done);
    computerScrewdriver->setPosition(step_ == ScrewsOut ? kSnapOut[k] : kSnapIn[k]);
    // Stored one-based for workComputerScrew, which subtracts the one again: screw k = 2 is kept
    // as 3.
    screwIndex = int(k) + 1;
    handpointer(ComputerScrewWorks);
  });
}

void Roomcleaningview::workComputerScrew() {
  runAction(screwSoundTwice());
  engine::Sprite* screw = computerScrews[size_t(screwIndex - 1)];
  if (step_ == ScrewsOut) {
    computerScrewdriver->runAction(moveBy(0.6f, {0.0f, 40.0f}));
    screw->runAction(screwOut(screw));
  } else if (step_ == ScrewsIn) {
    computerScrewdriver->runAction(moveBy(0.6f, {0.0f, -35.0f}));
    // The screw turns and sinks at once, both over 0.8 s. Screw 0, for example, goes from y 464
    // back to 444, its place in kComputerScrewAt.
    screw->runAction(spawn(sequence(show(), screwInFrames("computer_screw.png")),
                           moveBy(0.8f, {0.0f, -20.0f})));
  }
  computerScrewdriver->runAction(
      screwdriverBack(kScrewdriverHome, fadeBack(screwdriverState, Waiting),
                      [this] { handpointer(ComputerPassDone); }));
  praiseAfter(1.6f);
}

// Runs after every screw but goes on only when all four are Taken. Marking the last one Done drops
// the count to three, so a repeated call cannot end the same pass twice.
void Roomcleaningview::completeComputerPass() {
  if (std::count(computerScrewStates.begin(), computerScrewStates.end(), Taken) != 4) return;
  if (step_ != ScrewsOut && step_ != ScrewsIn) return;
  // The step is copied because it chooses the chain row and the closing branch inside the
  // callback, and must stay that of the finished pass even if step_ has moved on.
  const int from = step_;
  mark(computerScrews[3], computerScrewStates[3], Done);
  endStage({.out = {{{computerScrewdriver}, easeBackInOut(moveTo(1.0f, kScrewdriverParked))}},
            .own =
                [this, from] {
                  // the second pass closes the close-up
                  if (from == ScrewsIn) closeCloseUp(computerPopupLayer, 1.5f, 1.7f);
                  advanceFrom(from);
                },
            .sounds = {"woosh-03.mp3"}});
}

// A close-up done: it closes after 1 s, the dark page goes after blackAfter and the room's
// particles come back after particlesAfter.
void Roomcleaningview::closeCloseUp(engine::Node* popup, float blackAfter, float particlesAfter) {
  closePopup(popup, 1.0f);
  blackPage->runAction(delayed(blackAfter, hide()));
  later(particlesAfter, [this] { setParticles(5); });
}

// The cover slides off to the right, and after 1.2 s the soldering pop-up grows for 0.5 s. The
// computer pop-up is hidden at 1.8 s, just after that growth ends at 1.7 s, so there is no gap
// between the two pictures.
void Roomcleaningview::openBackCover(Vec2 p) {
  if (!tapped(computerBack, backState, p, Waiting, "fill_up_bar.mp3")) return;
  computerBack->runAction(easeBackInOut(moveTo(1.0f, {1500.0f, computerBack->getPosition().y})));
  playOnce("woosh-03.mp3");
  later(1.2f, [this] {
    solderingPopupLayer->runAction(scaleTo(0.5f, kFullScale));
    playOnce(kPopUpOpen);
  });
  computerPopupLayer->runAction(delayed(1.8f, hide()));
  advanceFrom(BackCoverWaits);
}

// Prepares the second pass by undoing the first: screws, states, tip test and cover all go back.
// The states must be reset, as the first pass leaves three Taken and the last Done; taking that
// last screw first would then count four and end the pass at once.
void Roomcleaningview::rearmComputer() {
  step_ = ScrewsIn;
  for (size_t k = 0; k < 4; ++k) {
    computerScrews[k]->setPosition(kComputerScrewAt[k] + kRaised);
    mark(computerScrews[k], computerScrewStates[k], Waiting);
  }
  screwsWait(computerScrewPass, computerScrews, screwdriverHeld);
  computerBack->setPosition(kComputerBackAt);
  computerScrewdriver->runAction(
      panelCome(1.0f, easeBackIn(moveTo(1.0f, kScrewdriverHome))));
  // Two seconds are the screwdriver's 1.0 s wait and 1.0 s move. The circles already stand at the
  // raised screws, placed there when the yellow joint was soldered.
  later(2.0f, [this] {
    for (engine::Sprite* circle : cueCircles) circle->setVisible(true);
    handpointer(HintScrews);
  });
}

// The way home, the reset to Waiting and the sound were set by bindFlownHome when the tool was
// built.
void Roomcleaningview::returnScrewdriver(Vec2) { screwdriverHeld.letGo(); }

// ---- the soldering: steps 4 and 5 ----

void Roomcleaningview::pickWireEnd(Vec2 p) {
  for (size_t k : {0u, 1u}) {
    engine::Sprite* end = k == 0 ? redWireEnd : yellowWireEnd;
    // A joined end is no longer Waiting, so it cannot be pulled off again. The red end's hint is
    // on the first hand and the yellow end's on the second, hence the two different hide cases
    // below.
    if (!hits(end, p) || wireEndStates[k] != Waiting) continue;
    sparkEffect->setPosition(p);
    sparkEffect->setVisible(true);
    mark(end, wireEndStates[k], Taken);
    wireEndDrag.take(k);
    handpointer(k == 0 ? HideHint : HideSecondHand);
    playOnce("fill_up_bar.mp3");
  }
}

void Roomcleaningview::dragWireEnds(Vec2 p) {
  struct Wire {
    engine::Sprite *joint, *wire;
    const char* joined;
  };
  const Wire wires[] = {{redJoint, redWire, "soldering_red_wire_2.png"},
                        {yellowJoint, yellowWire, "soldering_yellow_wire_2.png"}};
  // The spark is moved before the join test, because a successful join hides it.
  if (wireEndDrag.held() >= 0) sparkEffect->setPosition(p);  // the spark goes with a held end
  // Each end is tested against its own joint alone: the red end held over the yellow joint does
  // nothing.
  auto joint = [&wires](size_t k) { return wires[k].joint; };
  wireEndDrag.followToOwnTarget(p, joint, [this, &wires](size_t k) {
    sparkEffect->setVisible(false);
    playOnce("cable_repair.mp3");
    mark(wireEndDrag[k].node, wireEndStates[k], Done);
    wires[k].wire->setTexture(wires[k].joined);
    praiseAfter(0.1f);
  });
}

// Called on touch moves, so it must act only once. Raising the yellow end to GroupDone makes the
// test fail on the next move, and the tool slides in a single time.
void Roomcleaningview::testWiresJoined(Vec2) {
  if (wireEndStates[1] != Done || wireEndStates[0] != Done) return;
  mark(yellowWireEnd, wireEndStates[1], GroupDone);
  solderToolThumb->runAction(easeBackIn(moveTo(1.0f, kSolderTray)));
  playOnce(kPanelCome);
  advanceFrom(WireEnds);
}

void Roomcleaningview::pickSolderTool(Vec2 p) {
  if (!hits(solderToolThumb, p) || solderState != Waiting) return;
  hideAllHands();
  mark(solderToolThumb, solderState, Taken);
  solderHeld.take(kSolderTray);
  hold(HoldsSolderTool);
  playOnce("fill_up_bar.mp3");
}

void Roomcleaningview::solder(Vec2 p) {
  solderHeld.follow(p);
  solderJoints.takeEach([this](size_t k) { solderJoint(k == 0); });
}

// The tool held on a joint for 2 s while the wire is soldered, then back to the tray.
void Roomcleaningview::solderJoint(bool red) {
  // Timeline for either joint: the tool works until 2.0 s, when the wire's picture changes and the
  // tool flies back for 0.5 s; at 2.5 s it is hidden and the thumb takes its place on the tray.
  cueCircles[red ? 0 : 1]->setVisible(false);
  handpointer(red ? HideHint : HideSecondHand);
  if (red) mark(redJoint, redJointState, Taken);
  letGo();
  wireEffect->setPosition(red ? kEffectAt : Vec2{740.96f, 260.40f});
  wireEffect->setVisible(true);
  mark(solderToolThumb, solderState, Done);
  solderTool->setPosition(red ? Vec2{54.08f, 300.00f} : Vec2{548.96f, 400.80f});
  // A looped sound, ended only by the stopAll in the tool's action below at 2 s, which also cuts
  // off whatever else is playing then.
  engine::AudioEngine::play2d("A_ElectricShavers_Loop.mp3", true, 1.0f);
  // With yellow done the soldering is over, so the shared circles are moved now to the raised
  // screws of the second screw pass.
  if (!red)
    for (size_t k = 0; k < 4; ++k) cueCircles[k]->setPosition(kComputerScrewAt[k] + kRaised);
  engine::Sprite* wire = red ? redWire : yellowWire;
  const char* soldered = red ? "soldering_red_wire_3.png" : "soldering_yellow_wire_3.png";
  later(2.0f, [wire, soldered] { wire->setTexture(soldered); });
  solderTool->runAction(delayed(2.0f, call([] { engine::AudioEngine::stopAll(); }),
                                flyTo(solderToolThumb->getPosition()), hide()));
  wireEffect->runAction(delayed(2.5f, hide()));
  if (red) {
    // Fading back to Waiting lets the tool be taken again for the yellow joint. The yellow branch
    // has no such fade: the state stays Done and the thumb leaves the screen.
    solderToolThumb->runAction(delayed(2.5f, show(), fadeBack(solderState, Waiting)));
    later(2.5f, [this] { handpointer(CueYellowWire); });
    return;
  }
  solderToolThumb->runAction(delayed(2.5f, show()));
  solderToolThumb->runAction(delayed(
      2.5f, spawn(easeBackInOut(moveTo(1.0f, {-300.0f, kSolderTray.y})),
                  call([] { playOnce("woosh-03.mp3"); }))));
  // The computer pop-up is shown again at 3.0 s, before the soldering one starts to close at 3.5
  // s, so that it is already there when the other goes.
  later(3.0f, [this] {
    setParticlesPos(516.51f, 330.00f);
    computerPopupLayer->setVisible(true);
  });
  closePopup(solderingPopupLayer, 3.5f);
  advanceFrom(Soldering);
}

void Roomcleaningview::returnSolderTool(Vec2) { solderHeld.letGo(); }

// An end dropped short of its joint jumps straight home and is Waiting again, and its hint
// returns. A joined end is no longer held by the group, so it is not touched here.
void Roomcleaningview::returnWireEnd(Vec2) {
  wireEndDrag.releaseHeld([this](size_t k) {
    sparkEffect->setVisible(false);
    wireEndDrag[k].node->setPosition(wireEndDrag[k].home);
    mark(wireEndDrag[k].node, wireEndStates[k], Waiting);
    handpointer(k == 0 ? HintRedWire : HintYellowWire);
  });
}

// ---- the keyboard: steps 7 and 8 ----

void Roomcleaningview::openKeyboard(Vec2 p) {
  if (!tapped(roomKeyboard, keyboardState, p, Waiting)) return;
  // The four circles are shared by several stages. They are only placed here; each shows when its
  // key is picked, to mark that key's slot.
  for (size_t k = 0; k < 4; ++k) cueCircles[k]->setPosition(kKeySlotAt[k]);
  openPopup(keyboardPopupLayer);
  advanceFrom(KeyboardWaits);
}

// Keys answer only once the pop-up stands at its full scale (the end of its zoom).
void Roomcleaningview::pickKey(Vec2 p) {
  if (zoomedIn != keyboardPopupLayer) return;
  for (size_t k = 0; k < 4; ++k) {
    engine::Sprite* key = keys[k];
    if (!hits(key, p) || keyStates[k] != Waiting) continue;
    if (k == 0) handpointer(HideHint);
    playOnce("fill_up_bar.mp3");
    mark(key, keyStates[k], Taken);
    cueCircles[k]->setVisible(true);
    keyDrag.take(k);
    // Stops at the first key hit, so one touch never carries two.
    return;
  }
}

void Roomcleaningview::dragKey(Vec2 p) {
  keyDrag.followToOwnTarget(p, [this](size_t k) { return keySlots[k]; },
                            [this](size_t k) { placeKey(k); });
}

// The key counts as Done at once, while it still jumps. After 0.5 s the key, its circle and its
// slot vanish together, and KeyboardDone is asked for each key placed.
void Roomcleaningview::placeKey(size_t k) {
  engine::Sprite* key = keys[k];
  playOnce("put_on_tray_metal.mp3");
  mark(key, keyStates[k], Done);
  keySparklePoint = kKeySlotAt[k];
  key->runAction(sequence(jumpTo(0.5f, kKeySlotAt[k], 10.0f, 1), hide()));
  cueCircles[k]->runAction(delayed(0.5f, hide()));
  keySlots[k]->runAction(delayed(0.5f, hide()));
  later(0.5f, [this] {
    setParticles(6);
    handpointer(KeyboardDone);
  });
}

// If the last two keys land within half a second of each other, both calls find four Done. The
// first raises key 0 to GroupDone, so the second counts three and returns.
void Roomcleaningview::completeKeyboard() {
  if (std::count(keyStates.begin(), keyStates.end(), Done) != 4) return;
  mark(keys[0], keyStates[0], GroupDone);
  endStage({.own =
                [this] {
                  later(0.2f, [this] { setParticlesPos(516.51f, 400.0f); });
                  closeCloseUp(keyboardPopupLayer, 1.0f, 1.5f);
                  advanceFrom(KeysIn);
                }});
}

void Roomcleaningview::returnKey(Vec2) {
  keyDrag.releaseHeld([this](size_t k) {
    cueCircles[k]->setVisible(false);
    flyHome(keys[k], keyStates[k], kKeyHomeAt[k], 0);
  });
}

// ---- the switchboard lamp: steps 40 to 43, and the finish ----

void Roomcleaningview::buildSwitchboard() {
  switchboardPopupLayer = engine::Layer::create();
  addChild(switchboardPopupLayer, 0);
  addSprite(switchboardPopupLayer, "lamp_2_popup.png", {512, 384});
  addSprite(switchboardPopupLayer, "switchboard_open.png", {512, 384});
  // Builds a picture name from wire and part: w = 0 with "up" gives switchboard_red_wire_up.png.
  auto wire = [](int w, const char* half) {
    return std::string("switchboard_") + kWireColour[w] + "_wire_" + half + ".png";
  };
  for (int w = 2; w >= 0; --w)  // made blue, yellow, red
    upperWires[size_t(w)] = addSprite(switchboardPopupLayer, wire(w, "up"), kSwitchUpperAt[w]);
  for (int w = 2; w >= 0; --w)
    lowerWires[size_t(w)] = addSprite(switchboardPopupLayer, wire(w, "down"), kSwitchLowerAt[w]);
  for (int w = 2; w >= 0; --w)
    fullWires[size_t(w)] = addSprite(switchboardPopupLayer, wire(w, "full"), kSwitchFullAt[w], 0,
                                     {0.5f, 0.5f}, false);
  switchboardTerminals =
      addSprite(switchboardPopupLayer, "switchboard_open_wire_up.png", {512, 384});
  // Added after the wires and terminals so that it covers them, with the screws on top of it.
  // Hiding it in completeSwitchPass is what uncovers the wiring.
  switchboardCover = addSprite(switchboardPopupLayer, "switchboard.png", {512, 384});
  for (size_t k = 0; k < 2; ++k)
    switchboardScrews[k] =
        addSprite(switchboardPopupLayer, "switchboard_screw.png", kSwitchScrewAt[k]);
  for (auto& end : wireEnds) end = addHitSprite(this, {}, 1.0f, 1.0f, 0, 0.0f, kHitBox);
  for (size_t k = 0; k < 6; ++k) wireEnds[k]->setPosition(kWireEndAt[k]);
  for (size_t k = 0; k < 6; ++k) switchWireEndDrag.add(wireEnds[k], kWireEndAt[k]);
  switchScrewdriver = addSprite(this, "popup_screw_driwer_animation_1.png", {-300.0f, 140.40f});
  bindFlownHome(switchScrewdriverHeld, switchScrewdriver, kSwitchScrewdriverRest,
                switchScrewdriverState, 41, screwdriverTip, kTipOffset);
  screwsWait(switchScrewPass, switchboardScrews, switchScrewdriverHeld);
  // Both effects also serve the soldering stage. They run without end and start hidden, so the
  // stages only move, show and hide them.
  for (auto [effect, plist] : {std::pair{&sparkEffect, "ElectricEffect.plist"},
                               std::pair{&wireEffect, "Yorb_wire.plist"}}) {
    *effect = common::spawnParticle(this, plist, kEffectAt, 1.0f, 0);
    if (!*effect) continue;
    (*effect)->setDuration(engine::ParticleSystem::kDurationInfinity);
    (*effect)->setVisible(false);
  }
}

void Roomcleaningview::openSwitchboard(Vec2 p) {
  if (!tapped(roomLamp2, lamp2State, p, Waiting)) return;
  for (size_t k = 0; k < 2; ++k) cueCircles[k]->setPosition(kSwitchScrewAt[k]);
  openPopup(switchboardPopupLayer);
  // Only the first two circles are used here, shown when the screwdriver arrives: 0.5 s of waiting
  // plus 1.0 s of moving.
  for (size_t k = 0; k < 2; ++k) cueCircles[k]->runAction(delayed(1.5f, show()));
  switchScrewdriver->runAction(
      panelCome(0.5f, easeBackIn(moveTo(1.0f, kSwitchScrewdriverRest))));
  advanceFrom(Lamp2Waits);
}

void Roomcleaningview::pickSwitchScrewdriver(Vec2 p) {
  if (tapped(switchScrewdriver, switchScrewdriverState, p, Waiting)) hold(HoldsSwitchScrewdriver);
}

void Roomcleaningview::dragSwitchScrewdriver(Vec2 p) {
  if (holding_ != HoldsSwitchScrewdriver) return;
  switchScrewdriverHeld.follow(p);
  switchScrewPass.takeEach([this](size_t k) {
    engine::Sprite* screw = switchboardScrews[k];
    if (step_ == SwitchScrewsOut) screw->setPosition({screw->getPosition().x, kSwitchScrewRaisedY});
    cueCircles[k]->setVisible(false);
    mark(screw, switchScrewStates[k], Taken);
    letGo();
    mark(switchScrewdriver, switchScrewdriverState, Done);
    switchScrewdriver->setPosition(kSwitchSnap[k]);
    handpointer(SwitchScrewWorks);
  });
}

// No index is passed: the screw to work is the one still Taken. Marking it Done at once keeps the
// next call from finding it again, and only one can be Taken, since the tool is not ready until it
// is back.
void Roomcleaningview::workSwitchScrew() {
  runAction(screwSoundTwice());
  switchScrewdriver->runAction(
      screwdriverBack(kSwitchScrewdriverRest, fadeBack(switchScrewdriverState, Waiting),
                      [this] { handpointer(SwitchPassDone); }));
  praiseAfter(1.6f);
  for (size_t k : {1u, 0u}) {
    engine::Sprite* screw = switchboardScrews[k];
    if (switchScrewStates[k] != Taken) continue;
    if (step_ == SwitchScrewsOut) {
      mark(screw, switchScrewStates[k], Done);
      switchScrewdriver->runAction(moveBy(0.6f, {0.0f, 40.0f}));
      screw->runAction(screwOut(screw));
    } else if (step_ == SwitchScrewsIn) {
      // The snap points are those of the first pass, so the tool starts 20 higher to match the
      // raised screw: for screw 0, 496.40 becomes 516.40, then 35 down.
      switchScrewdriver->setPosition(switchScrewdriver->getPosition() + kRaised);
      mark(screw, switchScrewStates[k], Done);
      switchScrewdriver->runAction(moveBy(0.6f, {0.0f, -35.0f}));
      // Both screws end 20 lower, at 396, after 0.8 s: screw 1 sinks the whole time, while screw 0
      // waits 0.6 s and sinks in the last 0.2 s.
      engine::ActionPtr sink = moveBy(k == 1 ? 0.8f : 0.2f, {0.0f, -20.0f});
      screw->runAction(spawn(sequence(show(), screwInFrames("switchboard_screw.png")),
                             k == 1 ? sink : sequence(delay(0.6f), sink)));
    }
    return;
  }
}

// Ends either pass once both screws are Done; the GroupDone mark stops a second ending. Taking the
// screws out uncovers the wires, and putting them in closes the pop-up and the dark page at 1.5 s.
void Roomcleaningview::completeSwitchPass() {
  if (switchScrewStates[1] != Done || switchScrewStates[0] != Done) return;
  if (step_ != SwitchScrewsOut && step_ != SwitchScrewsIn) return;
  const int from = step_;
  mark(switchboardScrews[1], switchScrewStates[1], GroupDone);
  common::StageEnd row{.sounds = {"woosh-03.mp3"}};
  if (from == SwitchScrewsOut) {
    row.hide = {switchboardCover};
    row.out = {{{switchScrewdriver}, easeBackInOut(moveTo(1.0f, kScrewdriverParked))}};
  } else {
    row.out = {{{switchScrewdriver}, easeBackInOut(moveTo(1.0f, {-300.0f, switchScrewdriver->getPosition().y}))}};
  }
  endStage(row);
  if (from == SwitchScrewsIn) {
    closePopup(switchboardPopupLayer, 1.5f);
    later(1.5f, [this] { blackPage->setVisible(false); });
  }
  setParticlesPos(516.51f, 400.0f);
  advanceFrom(from);
}

void Roomcleaningview::pickSwitchWireEnd(Vec2 p) {
  for (size_t k = 0; k < 6; ++k) {
    engine::Sprite* end = wireEnds[k];
    if (!hits(end, p) || switchWireEndStates[k] != Waiting) continue;
    mark(end, switchWireEndStates[k], Taken);
    playOnce("general_click.mp3");
    handpointer(HideHint);
    sparkEffect->setPosition(p);
    sparkEffect->setVisible(true);
    switchWireEndDrag.take(k);
    return;
  }
}

// A wire's upper end is 2w and its lower end 2w + 1: either, held, joins the other.
void Roomcleaningview::joinSwitchWires(Vec2 p) {
  if (switchWireEndDrag.held() >= 0) sparkEffect->setPosition(p);
  // Flipping the lowest bit pairs 0 with 1, 2 with 3 and 4 with 5. The callback works from the
  // upper, even index: 4 gives w = 2, the blue wire, and marks ends 4 and 5.
  switchWireEndDrag.followToPartner(p, [](size_t k) { return k ^ 1u; }, [this](size_t upper) {
    const size_t w = upper / 2;
    sparkEffect->setVisible(false);
    mark(wireEnds[upper], switchWireEndStates[upper], Done);
    mark(wireEnds[upper + 1], switchWireEndStates[upper + 1], Done);
    upperWires[w]->setVisible(false);
    lowerWires[w]->setVisible(false);
    fullWires[w]->setVisible(true);
    playOnce("cable_repair.mp3");
    handpointer(WiringDone);
  });
}

// Asked after each joined wire, and goes on only when all six ends are Done. GroupDone on the
// first end keeps it from running twice.
void Roomcleaningview::completeWiring() {
  if (std::count(switchWireEndStates.begin(), switchWireEndStates.end(), Done) != 6) return;
  // The circles still stand at the screws' resting places from openSwitchboard. Lifting them from
  // 396 to 416 matches the height where the screws will reappear.
  for (size_t k = 0; k < 2; ++k) cueCircles[k]->setPosition(cueCircles[k]->getPosition() + kRaised);
  mark(wireEnds[0], switchWireEndStates[0], GroupDone);
  endStage({.own =
                [this] {
                  setParticlesPos(516.51f, 400.0f);
                  later(1.0f, [this] { coverWaitsForItsScrews(); });
                },
            .in = {{{cueCircles[0], cueCircles[1]}, show(), 1.0f},
                   {{switchScrewdriver}, panelCome(1.0f, easeBackIn(moveTo(1.0f, kSwitchScrewdriverRest)))}}});
  advanceFrom(SwitchWires);
}

// The cover back on, its two screws raised and waiting.
void Roomcleaningview::coverWaitsForItsScrews() {
  // The states must go back to Waiting: the first pass leaves Done and GroupDone, and working
  // screw 1 alone would then make both Done and end the second pass one screw early.
  switchboardCover->setVisible(true);
  for (size_t k = 0; k < 2; ++k) {
    switchboardScrews[k]->setPosition({kSwitchScrewAt[k].x, kSwitchScrewRaisedY});
    mark(switchboardScrews[k], switchScrewStates[k], Waiting);
  }
  screwsWait(switchScrewPass, switchboardScrews, switchScrewdriverHeld);
}

void Roomcleaningview::returnSwitchScrewdriver(Vec2) { switchScrewdriverHeld.letGo(); }

// A dropped end returns at once to its place and can be picked again. Unlike the soldering ends,
// it brings back no hint.
void Roomcleaningview::returnSwitchWireEnd(Vec2) {
  switchWireEndDrag.releaseHeld([this](size_t k) {
    sparkEffect->setVisible(false);
    mark(wireEnds[k], switchWireEndStates[k], Waiting);
    wireEnds[k]->setPosition(kWireEndAt[k]);
  });
}

// The burst is limited to 2 s. It and the next button are each used only if they exist, so the
// cheer plays in either case.
void Roomcleaningview::finish() {
  engine::ParticleSystem* burst =
      common::spawnParticle(this, "Quorvin_Zudaz_Fullscreen.plist", {512, 384}, 1.0f, 0);
  if (burst) burst->setDuration(2.0f);
  playOnce("yorb_cheer.mp3");
  if (engine::Sprite* next = topBar_.next()) next->setVisible(true);
}
