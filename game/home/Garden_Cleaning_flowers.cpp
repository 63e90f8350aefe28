// The garden's middle stages: five flowers dug out, thrown into the bin, their holes filled from
// the heaps, and the leaves raked.
#include <algorithm>

#include "home/Garden_CleaningParts.h"

using namespace garden;

namespace {

using Self = Garden_Cleaning;

// The digger and the filler are the same Hole_Tool node under two rows. The home here is also
// where digAt sends the shovel after a dig, so a release and a finished dig end in the same place.
constexpr ToolRow kDiggerTool{.waits = Self::DiggerWaits, .home = kDiggerRest, .backSeconds = 0.4f,
                              .headOffset = {1, 1}, .pickSound = kPickSound, .backSound = nullptr};
// The filler and the rake go back to a resting step; the hint moves them on to waiting.
constexpr ToolRow kFillerTool{.waits = Self::FillerWaits, .home = kFillerRest, .backSeconds = 0.2f,
                              .pickSound = kPickSound, .backSound = nullptr, .backBy = 2};
// The teeth stand 26 left of and 140 below the finger, so a leaf is gathered by the rake's head
// and not by the touch. Going back by 2 takes Raking (40) to RakeResting (38).
constexpr ToolRow kRakeTool{.waits = Self::RakeWaits, .home = kRakeRest, .backSeconds = 0.4f,
                            .headOffset = Self::kRakeTeeth, .pickSound = kPickSound,
                            .pickOrder = PickOrder::ExtrasLoopClick, .backSound = nullptr,
                            .backBy = 2};

// True only when all five flowers share one state. The stages use it to spot their last flower, so
// markFlower has to run before it in the same call.
bool allAt(const std::array<int, Self::kSpots>& states, int state) {
  return std::all_of(states.begin(), states.end(), [state](int s) { return s == state; });
}

}  // namespace

// Needs the sprites built first, since the rub stages are given the node pointers as they stand
// now. The digger's and the filler's callbacks both change Hole_Tool's picture, each with its own
// resting one.
void Garden_Cleaning::bindFlowerTools() {
  bindTool(digger_, kDiggerTool, Hole_Tool);
  digging_.bind({.onePatch = true}, {Flower.begin(), Flower.end()}, nullptr, Hit_Sprite, nullptr);
  filling_.bind({.onePatch = true}, {Hole_Sand.begin(), Hole_Sand.end()}, nullptr, Hit_Sprite, nullptr);
  // Both loops are started at the pick, but their moments come in digAt: it resumes the dig sound
  // as the shovel goes in and the shovel hit as it empties.
  digger_.onPick([this] {
    Rub_Sound_Id.start("brellan_garden_dig.mp3", true);
    Hole_Tool->setTexture("hole_ani_07.png");
    Tool_Sound_Id.start(kShovelHit, true);
  });
  digger_.onRelease([this] {
    Hole_Tool->setTexture("hole_tool_panel.png");
    letGo(0.2f);
    hideMarkers();
  });

  bindTool(filler_, kFillerTool, Hole_Tool);
  filler_.onPick([this] {
    Hole_Tool->setTexture("hole_ani_07.png");
    Tool_Sound_Id.start(kShovelHit, true);
  });
  filler_.onRelease([this] {
    Hole_Tool->setTexture("hole_tool.png");
    hideMarkers();
    letGo(0.2f);
  });

  bindTool(rake_, kRakeTool, Leaf_Tool);
  rake_.carriesBeside(Leaf_Tool_Front, {});
  // The leaves are tested against the rake tool itself, where the flowers and the heaps above are
  // tested against Hit_Sprite.
  leaves_.bind({}, {Leaf.begin(), Leaf.end()}, nullptr, &rake_);
  rake_.onPick([this] {
    Hit_Sprite->setScale(1.0f);
    Tool_Sound_Id.start("brellan_p6_leaf_shake1.mp3", true);
  });
  rake_.onRelease([this] {
    // Cleared so that the first leaf met after the next pick resumes the loop, which starts afresh
    // with that pick.
    Rub_Sound_On = false;
    park(Hit_Sprite);
    letGo(0.2f);
    // The front picture is a node of its own and is sent home here in the same 0.4 seconds as the
    // rake's backSeconds, so the two halves arrive together.
    Leaf_Tool_Front->runAction(moveTo(0.4f, kRakeRest));
  });
}

// ---- digging at the flowers ----

// The digger cannot be taken while it is still on its way in.
void Garden_Cleaning::waitForDigger(Vec2) {
  if (Hole_Tool->getNumberOfRunningActions() > 0) endThisTouch();
}

// Only turns markers on. Those of flowers in another state stay as they were, so old ones have to
// be cleared with hideMarkers.
void Garden_Cleaning::showMarkers(int mark) {
  for (int k = 0; k < kSpots; ++k)
    if (Flower_State[k] == mark) Flower_Particle[k]->setVisible(true);
}

// The states run from 251 to 255, so they fit the opacity byte, and the flower looks solid in each
// of them. Write both through here, or the state and the opacity drift apart.
void Garden_Cleaning::markFlower(int k, int state) {
  Flower_State[k] = state;
  Flower[k]->setOpacity(uint8_t(state));
}

void Garden_Cleaning::hideMarkers() {
  for (engine::ParticleSystem* marker : Flower_Particle) hideNode(marker);
}

void Garden_Cleaning::digAtAFlower(Vec2) {
  // One flower at most is taken in a move, which digAt relies on: it has a single shovel to place
  // and animate.
  digging_.takeEach([this](size_t k) { digAt(int(k)); });
}

// Digs out flower k as one timeline spread over the shovel, the heap and the scene. The step stays
// at Digging until the shovel is home again. The delays further down are sums of the shovel's
// moves, so a change to one duration has to be carried into them.
void Garden_Cleaning::digAt(int k) {
  hint_.hide();
  hideMarkers();
  markFlower(k, kFlowerLoose);
  step_ = Digging;
  // The shovel is drawn behind the flower, so its blade seems to go under the roots.
  Hole_Tool->setLocalZOrder(1);
  Flower[k]->setLocalZOrder(2);
  Hole_Tool->setPosition(Flower[k]->getPosition() + Vec2(-28, 0));
  playOnce("brellan_dig_up_ice.mp3");
  Rub_Sound_Id.resume();
  engine::Sprite* tool = Hole_Tool;
  engine::Sprite* hole = Hole[k];
  const Vec2 dump = Hole_Sand[k]->getPosition() + Vec2(-26, 105);
  Hole_Tool->runAction(sequence(
      rotateTo(0.3f, -10.0f), rotateTo(0.3f, 0.0f), rotateTo(0.3f, -10.0f), call([this, tool, hole] {
        Rub_Sound_Id.pause();
        hole->setVisible(true);
        tool->setTexture("hole_ani_01.png");
      }),
      rotateTo(0.3f, 0.0f), moveTo(0.3f, dump), call([this, tool] {
        // The emptying runs as a second action beside this sequence. Its seven pictures at 0.15
        // seconds make 1.05, and the delay of 1.06 below keeps the shovel over the heap until they
        // are through.
        tool->runAction(shovelEmpties());
        Tool_Sound_Id.resume();
      }),
      delay(1.06f), moveTo(0.4f, kDiggerRest), call([this] { step_ = DiggerWaits; })));
  Hole_Sand[k]->runAction(delayed(2.51f, scaleTo(1.03f, 1.0f)));
  const Vec2 burstAt = Hole_Sand[k]->getPosition() + Vec2(0, 40);
  runAction(delayed(2.575f, call([this, burstAt] {
                      // Everything is stopped before the burst plays its own sound; the other way
                      // round that sound would be cut too.
                      engine::AudioEngine::stopAll();
                      common::spawnParticle(this, kMonsterList, burstAt, 1.0f, kSparkleZ);
                      playOnce(kParticleSound);
                      Expression_Sound(0);
                    })));
  // The shovel's moves add up to 0.9 + 0.3 + 0.3 + 1.06 + 0.4 = 2.96 seconds, so at 2.97 the hint
  // already finds DiggerWaits.
  scheduleOnce(ENGINE_SEL(Self::Hand_Hint), 2.97f);
  // Has to follow the scheduling above, because allFlowersDug takes that hint back.
  if (allAt(Flower_State, kFlowerLoose)) allFlowersDug();
}

// The last flower dug up: the digger leaves, and the stage ends as it goes.
void Garden_Cleaning::allFlowersDug() {
  unschedule(ENGINE_SEL(Self::Hand_Hint));
  // The last dig is still playing when this is called. Its sequence writes DiggerWaits at 2.96, so
  // the call at 2.97 puts Digging back before Tool_End, which runs the row of the step it finds.
  // The shovel then leaves at 3.0 from its resting place.
  endStage({.out = {{{Hole_Tool}, easeBackIn(moveTo(0.8f, {1490.999634f, 159.000275f})), 3.0f},
                    {{this}, call([this] {
                       Tool_Sound_Id.pause();
                       step_ = Digging;
                       Tool_End(0);
                     }),
                     2.97f}},
            .own = [this] { playLater(kToolGoSound, 3.1f); }});
}

// ---- the flowers into the bin ----

void Garden_Cleaning::liftLid(Vec2 p) {
  // A touch beside the lid changes nothing. A hit sets FlowerDue for the 2.1 seconds of the lid's
  // three moves, and the hint is called as the last of them ends.
  if (!hits(Dust_Bin_Lid, p)) return;
  hint_.hide();
  step_ = FlowerDue;
  playOnce(kPickSound);
  Dust_Bin_Lid->runAction(sequence(moveTo(0.8f, {694, 243}), moveTo(0.5f, {550, 243}),
                                   moveTo(0.8f, {550, 75}), thenCall(ENGINE_SEL(Self::Hand_Hint))));
  playLater("brellan_door_open.mp3", 0.1f);
}

void Garden_Cleaning::pickFlower(Vec2 p) {
  // Negative when no flower that can be picked is under the finger; the step and the hint then
  // stay as they are.
  const int k = flowers_.pickFirstAt(p);
  if (k < 0) return;
  hint_.hide();
  step_ = FlowerHeld;
  Flower[k]->setTexture("flower_remove.png");
  markFlower(k, kFlowerCarried);
  playOnce(kPickSound);
}

// A flower is held all the while the step says so.
void Garden_Cleaning::dragFlower(Vec2 p) {
  // The rectangle moves first because the arrival test below reads it. So the finger's place
  // decides when the bin is reached, not the flower's picture.
  Hit_Sprite->setPosition(p);
  flowers_.followUntil(p, [this](size_t) { return meets(Hit_Sprite, Dust_Bin_Back); },
                       [this](size_t k) { dropFlower(int(k)); });
}

// The flower jumps for 1.0 second while it spins for 0.9 beside it, is hidden, and is parked by
// 1.1, so the hint at 1.11 finds FlowerDue. Drawn below the bin's front, it seems to fall inside.
void Garden_Cleaning::dropFlower(int k) {
  engine::Sprite* flower = Flower[k];
  hint_.hide();
  markFlower(k, kFlowerThrown);
  step_ = FlowerDropped;
  flower->setLocalZOrder(1);
  Dust_Bin_Front->setLocalZOrder(2);
  playOnce("brellan_dust_in.mp3");
  flower->runAction(sequence(jumpTo(1.0f, {698, 110}, 160.0f, 1), hide(), call([this] {
                               step_ = FlowerDue;
                               Expression_Sound(0);
                             }),
                             moveTo(0.1f, kParked)));
  flower->runAction(repeat(rotateBy(0.3f, 360.0f), 3));
  scheduleOnce(ENGINE_SEL(Self::Hand_Hint), 1.11f);
  if (flowers_.allIn(common::DragGroup::Placed)) allFlowersThrown();
}

// The last flower in the bin: the bin leaves, and the stage ends.
void Garden_Cleaning::allFlowersThrown() {
  unschedule(ENGINE_SEL(Self::Hand_Hint));
  // The last flower's jump writes FlowerDue at 1.0 second. FlowerDropped is written again at 1.2
  // so that Tool_End at 1.5 finds this stage's row.
  endStage({.laterWrites = {{&step_, FlowerDropped, 1.2f}},
            .out = {{{Dust_Bin_Back, Dust_Bin_Front}, easeBackIn(moveTo(0.8f, {1695, 125})), 1.2f},
                    {{Dust_Bin_Lid}, easeBackIn(moveTo(0.8f, {1550, 75})), 1.2f}},
            .own = [this] { playLater(kToolGoSound, 1.3f); },
            .later = {{ENGINE_SEL(Self::Tool_End), 1.5f}}});
}

// The flower flies back to where its marker stands and is loose again, so it counts among those
// still to be thrown. The hint waits for the end of the flight.
void Garden_Cleaning::returnFlower(Vec2) {
  step_ = FlowerDue;
  engine::AudioEngine::stopAll();
  playLater(kBackSound, 0.2f);
  flowers_.releaseHeld([this](size_t k) {
    Flower[k]->setTexture("flower.png");
    markFlower(int(k), kFlowerLoose);
    Flower[k]->runAction(sequence(moveTo(0.4f, Flower_Particle[k]->getPosition()),
                                  thenCall(ENGINE_SEL(Self::Hand_Hint))));
  });
}

// ---- filling the holes ----

void Garden_Cleaning::fillAtAHeap(Vec2) {
  filling_.takeEach([this](size_t k) { fillAt(int(k)); });
}

// Takes heap k back into hole k: scoop until 0.5 seconds, over the hole at 1.0, empty at 2.06,
// home at 2.56. The burst at 2.06 and the hint at 2.6 are set by these sums and have to move with
// them.
void Garden_Cleaning::fillAt(int k) {
  hint_.hide();
  hideMarkers();
  markFlower(k, kFlowerHoleFilled);
  step_ = Filling;
  Hole_Tool->setLocalZOrder(1);
  Hole_Sand[k]->setLocalZOrder(2);
  playOnce("brellan_dig_up_ice.mp3");
  const Vec2 scoop = Hole_Sand[k]->getPosition() + Vec2(-25, 72);
  Hole_Tool->setPosition(scoop);
  playOnce("brellan_garden_dig.mp3");
  // Runs beside the sequence below. One turns the shovel and the other moves it, so they do not
  // disturb each other.
  Hole_Tool->runAction(sequence(rotateTo(0.4f, -15.0f), rotateTo(0.1f, 0.0f)));
  engine::Sprite* tool = Hole_Tool;
  engine::Sprite* heap = Hole_Sand[k];
  engine::Sprite* hole = Hole[k];
  engine::Sprite* mound = Sand[k];
  const Vec2 pour = hole->getPosition() + Vec2(-33, 95);
  Hole_Tool->runAction(sequence(
      moveTo(0.5f, scoop + Vec2(15, -38)), call([tool, heap] {
        tool->setTexture("hole_ani_01.png");
        heap->setVisible(false);
        park(heap);
      }),
      moveTo(0.5f, pour), call([this, tool, mound] {
        tool->runAction(shovelEmpties());
        Tool_Sound_Id.resume();
        // The mound takes 1.03 seconds to grow, from 1.0 to 2.03, so it is full size before the
        // hole under it is hidden at 2.56.
        mound->runAction(scaleTo(1.03f, 1.0f));
      }),
      delay(1.06f), moveTo(0.5f, kFillerRest), call([this, hole] {
        step_ = FillerResting;
        hole->setVisible(false);
        park(hole);
      })));
  runAction(delayed(2.06f, call([this, mound] {
                      Tool_Sound_Id.pause();
                      common::spawnParticle(this, kMonsterList, mound->getPosition(), 1.0f,
                                            kSparkleZ);
                      playOnce(kParticleSound);
                      Expression_Sound(0);
                    })));
  scheduleOnce(ENGINE_SEL(Self::Hand_Hint), 2.6f);
  // Comes after the scheduling because allHolesFilled cancels the hint just armed.
  if (allAt(Flower_State, kFlowerHoleFilled)) allHolesFilled();
}

// The last hole filled: the filler leaves with every sound stopped, then the stage ends.
void Garden_Cleaning::allHolesFilled() {
  unschedule(ENGINE_SEL(Self::Hand_Hint));
  // The last fill writes FillerResting at 2.56 seconds. Filling is put back at 3.2 so that
  // Tool_End at 3.31 finds the right row. The go sound plays after the stop in the same call, or
  // it would be silenced.
  endStage({.laterWrites = {{&step_, Filling, 3.2f}},
            .out = {{{Hole_Tool}, easeBackIn(moveTo(0.8f, {1480, 100})), 3.2f},
                    {{this}, call([] {
                       engine::AudioEngine::stopAll();
                       playOnce(kToolGoSound);
                     }),
                     3.3f}},
            .later = {{ENGINE_SEL(Self::Tool_End), 3.31f}}});
}

// ---- raking ----

// The rake follows the finger (the tool does, with its teeth and its front picture); each leaf its
// teeth meet is gathered onto it.
void Garden_Cleaning::rake(Vec2) {
  hint_.hide();
  // The count adds up over several pick-ups: each leaf is taken once, so letting go of the rake
  // loses nothing and ten is reached with the last leaf.
  Leaves_Raked += leaves_.takeEach([this](size_t k) {
    if (!Rub_Sound_On) {
      Rub_Sound_On = true;
      Tool_Sound_Id.resume();
    }
    hint_.hide();
    // Leaf k on the ground and leaf k on the rake are a pair: one is hidden as the other shows.
    Rake_Leaf[k]->setOpacity(kRakeLeafShown);
    Leaf[k]->setVisible(false);
    park(Leaf[k]);
  });
  if (Leaves_Raked == kLeaves) allLeavesRaked();
}

void Garden_Cleaning::allLeavesRaked() {
  Rub_Sound_On = false;
  engine::AudioEngine::stopAll();
  // Both halves of the rake run the same moves and start to leave at 1.0 second, just as Tool_End
  // is called.
  endStage({.next = LeavesRaked,
            .out = {{{Leaf_Tool_Front, Leaf_Tool},
                     sequence(moveTo(0.5f, kRakeRest), delay(0.5f), easeBackIn(moveTo(0.8f, kRakeOut)))}},
            .own = [this] { playLater(kToolGoSound, 1.1f); },
            .later = {{ENGINE_SEL(Self::Tool_End), 1.0f}}});
}
