// The garden's first stages: the tree sawn and its stump pulled, the hole filled with three
// shovels of sand and flattened.
#include "home/Garden_CleaningParts.h"

using namespace garden;

namespace {

using Self = Garden_Cleaning;

// The sand loads: the cart's sand at the pick, the hole's sand after the tip, the load's particle.
struct SandLoad {
  const char* cartSand;  // null: the cart is empty
  const char* holeSand;
  const char* particle;
};
// The index is the load, 0 to 2, and it also reads kLoadWaits and kLoadTipped, so the three tables
// must keep one order. The third row has no cart picture: its pick hides the cart's sand instead
// of giving it a texture.
const SandLoad kLoads[3] = {
    {"cart_sand_02.png", "hole_add_sand_01.png", "puzzleExplosion.plist"},
    {"cart_sand_03.png", "hole_add_sand_02.png", "brellan_successParticles.plist"},
    {nullptr, "hole_add_sand_03.png", "progressDoneParticles.plist"},
};
constexpr int kLoadWaits[3] = {Self::Load1Waits, Self::Load2Waits, Self::Load3Waits};
// loadTipped turns a step back into its load through this table, so each tipped step must stand at
// its own load's index.
constexpr int kLoadTipped[3] = {Self::Load1Tipped, Self::Load2Tipped, Self::Load3Tipped};

// The tools of these stages; each flies home with the garden's own back sound, played by the
// scene after its delay.
constexpr ToolRow kSawTool{.waits = Self::SawWaits, .home = kSawTray,
                           .back = ToolReturn::FlyAndHide, .backSeconds = 0.4f,
                           .pickStopsReturn = true, .headOffset = {31, 11},
                           .pickSound = kPickSound, .backSound = nullptr};
constexpr ToolRow kHolderTool{.waits = Self::HolderWaits, .home = kHolderRest, .backSeconds = 0.4f,
                              .headOffset = Self::kHolderGrip, .headArrives = true,
                              .pickSound = kPickSound, .backSound = nullptr};
// One row serves the three loads. The stride is the gap between the first two waiting steps, so
// the third load fits the row only while Load3Waits lies that same gap after Load2Waits.
constexpr ToolRow kShovelTool{.waits = Self::Load1Waits,
                              .stride = Self::Load2Waits - Self::Load1Waits,
                              .count = 3, .home = kShovelOnCart, .backSeconds = 0.4f,
                              .headOffset = {1, 1}, .headArrives = true, .pickSound = kPickSound,
                              .backSound = nullptr};
constexpr ToolRow kSmootherTool{.waits = Self::SmootherWaits, .home = kShovelOnGround,
                                .backSeconds = 0.4f, .headOffset = {1, 1}, .pickSound = kPickSound,
                                .backSound = nullptr};

}  // namespace

// The shovel and the smoother are both bound to the one sprite Hole_Tool; the step each row waits
// at tells them apart. What a callback does to that sprite, such as its texture, is therefore seen
// by the other tool too.
void Garden_Cleaning::bindTreeTools() {
  bindTool(saw_, kSawTool, Saw, Saw_Panel);
  saw_.carriesBeside(Wood_Particle, {101, 21});
  // A counted rub adds 0.4 to the bar, so from an empty bar about 200 rubs reach the 80 at which
  // saw() starts the cut.
  sawing_.bind({.kind = common::RubKind::Count, .share = 0.4}, {Dot_Line}, Progress_Bar, Saw, nullptr);
  saw_.onPick([this] {
    Dot_Line->setVisible(true);
    Tool_Sound_Id.start("brellan_hand-saw-2.mp3", true);
    // The panel may still be running an action, such as bringSaw's slide. It is stopped first so
    // that the zero rotation lasts and the saw is placed where the panel really stays.
    Saw_Panel->stopAllActions();
    Saw_Panel->setRotation(0.0f);
    Saw->setPosition(Saw_Panel->getPosition());
  });
  // With the finger up saw() is no longer called, so the chips have to be hidden here.
  saw_.onRelease([this] {
    Wood_Particle->setVisible(false);
    park(Hit_Sprite);
    letGo(0.2f);
  });

  bindTool(holder_, kHolderTool, Tree_Holder);
  // The hint hand's node is also the target the holder has to reach, so moving the hint moves the
  // place where the stump is gripped. The shovel below uses the same node for its loads.
  holder_.arrivesAt({hint_.node()}, [this](int) { pickUpStump(); });
  holder_.onPick([this] {
    Tree_Holder->stopAllActions();
    Tree_Holder->setRotation(0.0f);
  });
  holder_.onRelease([this] { letGo(0.3f); });

  bindTool(shovel_, kShovelTool, Hole_Tool);
  shovel_.arrivesAt({hint_.node()}, [this](int load) { tipLoad(load); });
  shovel_.onPick([this] {
    Hole_Tool->setTexture("hole_ani_01.png");
    // The cart shows what is left after this scoop: loads 0 and 1 leave a smaller heap, load 2
    // leaves none.
    if (const char* sand = kLoads[shovel_.stage()].cartSand)
      Cart_Sand->setTexture(sand);
    else
      Cart_Sand->setVisible(false);
  });
  shovel_.onRelease([this] { letGo(0.2f); });

  bindTool(smoother_, kSmootherTool, Hole_Tool);
  // At 0.2 a rub, the 99 that smoothSand waits for takes about 495 rubs. The count needs the bar
  // at zero, which endLoad sees to after the third load; treeCut had left it running up to 100.
  smoothing_.bind({.kind = common::RubKind::Count, .share = 0.2}, {Sand_Pour}, Progress_Bar,
                  Hit_Sprite, nullptr);
  // The loop starts once for each pick; smoothSand then pauses and resumes it as the tool leaves
  // and meets the sand.
  smoother_.onPick([this] { Tool_Sound_Id.start("brellan_tools_move_sound.mp3", true); });
  smoother_.onRelease([this] { letGo(0.2f); });
}

// ---- the saw ----

void Garden_Cleaning::bringSaw() {
  step_ = SawWaits;
  playLater(kToolComeSound, 0.1f);
  Saw_Panel->runAction(easeBounceOut(moveTo(0.8f, kSawTray)));
  // The hint is the last link of the panel's sequence, so the hand waits until the 0.8 s slide is
  // over.
  Progress_Panel->runAction(
      sequence(easeBackOut(moveTo(0.8f, kPanelIn)), thenCall(ENGINE_SEL(Self::Hand_Hint))));
  const common::TopBarRow& bar = frame_.topBar;
  topBar_.home()->runAction(easeBackOut(moveTo(1.0f, {bar.home.x, 690.0f})));
  topBar_.moreGames()->runAction(easeBackOut(moveTo(1.0f, {bar.more.x, 690.0f})));
}

// The saw follows the finger (the tool does, with its chips); the chips fly and the bar fills
// while it is on the dotted line.
void Garden_Cleaning::saw(Vec2) {
  // Zero means this move rubbed nothing. The loop is paused, not stopped, so that the next rub can
  // resume it.
  if (sawing_.rub() == 0) {
    Wood_Particle->setVisible(false);
    Tool_Sound_Id.pause();
    return;
  }
  Wood_Particle->setVisible(true);
  Tool_Sound_Id.resume();
  hint_.hide();
  hint_.placeAt({563.38031f, 361.200317f});
  // The cut starts at 80, and treeCut runs the bar through the last 20 by itself in 2 s while the
  // saw crosses the trunk.
  if (Progress_Bar->getPercentage() >= 80.0f) treeCut();
}

// Every sound stops for the cut; the chips fly with the saw, the top falls after 2 s.
void Garden_Cleaning::treeCut() {
  park(Hit_Sprite);
  engine::AudioEngine::stopAll();
  // The tree's top is raised over the saw, 3 against 2, so the blade passes behind it.
  Tree_Top->setLocalZOrder(3);
  Saw->setLocalZOrder(2);
  Saw->setPosition({482.25351f, 295.200256f});
  // The chips keep 100 to the right of the saw and 20 above it. Each point of their path below is
  // the saw's point plus that offset, for example 450.6 against 350.6, so both paths have to be
  // changed together.
  Wood_Particle->setPosition({582.25354f, 315.200256f});
  engine::ParticleSystem* chips = Wood_Particle;
  // Read before the fall starts, since both moves of the fall are counted from the standing place:
  // 300 to the right during the turn, then 1000 down. With the 2 s wait, Tool_End comes after 4 s.
  const Vec2 top = Tree_Top->getPosition();
  endStage({.next = TreeFalling,
            .out = {{{Progress_Bar}, progressTo(2.0f, 100.0f)},
                    {{Wood_Particle},
                     sequence(moveTo(1.0f, {450.647858f, 322.400299f}), moveTo(1.0f, {282.985779f, 357.200287f}))},
                    {{this}, call([chips] {
                       chips->setVisible(false);
                       park(chips);
                     }),
                     2.0f},
                    {{Saw}, sequence(moveTo(1.0f, {350.647858f, 302.400299f}), moveTo(1.0f, {182.985779f, 337.200287f}))},
                    {{Tree_Top},
                     sequence(delay(2.0f), spawn(rotateTo(1.0f, 90.0f), moveTo(1.0f, top + Vec2(300, 0))),
                              moveTo(1.0f, top + Vec2(300, -1000)), thenCall(ENGINE_SEL(Self::Tool_End)))}},
            .own = [this] { playLater("brellan_tree_fall_final.mp3", 2.0f); },
            .sounds = {"brellan_seed.mp3"}});
}

void Garden_Cleaning::sendSawAway() {
  // Saw_Panel serves here as the clock for two wooshes, at 0.3 s and 0.9 s. The progress panel
  // leaves from 0.5 s to 1 s, and its last link calls Tool_Come, which brings the stage on.
  endStage({.next = HolderComes,
            .out = {{{Saw_Panel},
                     sequence(delay(0.3f), call([] { playOnce(kWoosh); }), delay(0.6f),
                              call([] { playOnce(kWoosh); }))},
                    {{Saw}, moveBy(0.5f, {0, -400})},
                    {{Progress_Panel},
                     sequence(delay(0.5f), moveTo(0.5f, kPanelOut), thenCall(ENGINE_SEL(Self::Tool_Come)))}}});
}

// ---- the stump ----

void Garden_Cleaning::pickUpStump() {
  hint_.hide();
  park(Hit_Sprite);
  park(Tree_Bottom);
  Tree_Holder->setPosition({343.436523f, 406.800323f});
  Tree_Holder->setTexture("tree_holder_02.png");
  Hole_Sand_Fill->setVisible(true);
  engine::Sprite* holder = Tree_Holder;
  // The holder runs two sequences at once: one lifts it by 130 and carries it 1000 to the right,
  // the other rocks it and calls Tool_End. Its order drops to 1 between the lift and the carry.
  endStage({.next = StumpLifted,
            .hide = {Tree_Bottom},
            .out = {{{this},
                     sequence(delay(0.3f), call([] { playOnce("brellan_trees_giri.mp3"); }), delay(0.9f),
                              call([] { playOnce("brellan_tree_st.mp3"); }))},
                    {{Tree_Holder},
                     sequence(moveTo(1.0f, {343.436523f, 536.800323f}), call([holder] { holder->setLocalZOrder(1); }),
                              moveTo(1.0f, {1343.436523f, 536.800323f}))},
                    {{Tree_Holder},
                     sequence(rockBy(10.0f, 6, 0.2f), rotateTo(0.2f, 0.0f), thenCall(ENGINE_SEL(Self::Tool_End)))}},
            .in = {{{Hole_Sand_Fill},
                    playFrames({"hole_add_sand_01.png", "hole_add_sand_02.png", "hole_add_sand_03.png",
                                "big_hole.png"},
                               0.1f)},
                   {{Hole_Part}, show(), 0.3f}}});
}

// ---- the sand loads ----

void Garden_Cleaning::tipLoad(int load) {
  playLater(kShovelHit, 0.2f);
  // The step leaves its waiting value at once, and endLoad later reads this tipped value to learn
  // which load it was.
  step_ = kLoadTipped[load];
  hint_.hide();
  park(Hit_Sprite);
  Hole_Tool->setPosition({351.000427f, 231.000488f});
  Hole_Tool->runAction(sequence(rockBy(3.0f, 4, 0.2f), rotateTo(0.2f, 0.0f), delay(0.2f),
                                thenCall(ENGINE_SEL(Self::Tool_End))));
  engine::Sprite* pour = Sand_Pour;
  const char* image = kLoads[load].holeSand;
  // 1.05 s is seven frames of 0.15 s, so the hole's sand changes just as the eighth frame,
  // hole_tool.png, comes up. Change the frame time and this delay together.
  runAction(delayed(1.05f, call([pour, image] { pour->setTexture(image); })));
  Hole_Tool->runAction(playFrames({"hole_ani_01.png", "hole_ani_02.png", "hole_ani_03.png",
                                   "hole_ani_04.png", "hole_ani_05.png", "hole_ani_06.png",
                                   "hole_ani_07.png", "hole_tool.png"},
                                  0.15f));
}

// A load tipped: the next load waits on the cart, or, after the third, the cart leaves and the
// smoother waits by the hole.
void Garden_Cleaning::endLoad() {
  const int load = loadTipped(step_);
  // The row is made as for the third load. The first two loads replace its next step, so load 0
  // leads to Load2Waits.
  common::StageEnd row = sparkleEnd(SmootherWaits, kLoads[load].particle, kStageSparkleAt, true);
  if (load < 2) {
    row.next = kLoadWaits[load + 1];
    engine::ActionPtr back = moveTo(0.8f, kShovelOnCart);
    row.out = {{{Hole_Tool}, load == 0 ? back : easeBackOut(back)}};
    row.in = {{{this}, thenCall(ENGINE_SEL(Self::Hand_Hint)), 1.0f}};
    return endStage(row);
  }
  row.out = {{{Hole_Tool}, moveTo(0.8f, kShovelOnGround)},
             {{Cart, Cart_Sand}, moveTo(0.8f, kCartOut)},
             {{Cart_Wheel}, moveTo(0.8f, kWheelOut)}};
  // The capture copies the action sparkleEnd has put in the row before the assignment replaces it.
  // Without that call the sparkle would be lost.
  row.own = [this, sparkle = row.own] {
    sparkle();
    playLater(kToolGoSound, 0.1f);
    Progress_Bar->setPercentage(0.0f);
  };
  row.in = {{{Progress_Panel},
             sequence(delay(0.5f), easeBackOut(moveTo(0.5f, kPanelIn)), thenCall(ENGINE_SEL(Self::Hand_Hint)))}};
  endStage(row);
}

// The result indexes kLoads unchecked, so the step must be one of the three tipped ones.
int Garden_Cleaning::loadTipped(int step) { return indexIn(kLoadTipped, step); }

// ---- flattening ----

void Garden_Cleaning::smoothSand(Vec2) {
  if (smoothing_.rub() > 0) {
    hint_.hide();
    Tool_Sound_Id.resume();
    const float percent = Progress_Bar->getPercentage();
    // The bar rises by 0.2 a rub, so it cannot leap over the window from 49 to 51; the half-way
    // picture is simply set again at each rub inside it.
    if (percent >= 49.0f && percent <= 51.0f) Sand_Pour->setTexture("sand_tool_01.png");
  } else {
    Tool_Sound_Id.pause();
  }
  if (Progress_Bar->getPercentage() >= 99.0f) sandLevelled();
}

void Garden_Cleaning::sandLevelled() {
  engine::AudioEngine::stopAll();
  Sand_Pour->setTexture("sand_tool_02.png");
  park(Hit_Sprite);
  // The tool waits until 1 s, then flies out together with the panel. Tool_End follows at 1.8 s,
  // when the flight is over.
  endStage({.next = SandLevel,
            .out = {{{Hole_Tool},
                     sequence(moveTo(0.5f, {787, 134}), delay(0.5f), easeBackIn(moveTo(0.8f, {1811, 134})),
                              thenCall(ENGINE_SEL(Self::Tool_End)))},
                    {{Progress_Panel}, easeBackIn(moveTo(0.8f, kPanelOut)), 1.0f}},
            .own = [this] { playLater(kToolGoSound, 1.1f); }});
}
