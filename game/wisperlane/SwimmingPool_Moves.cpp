// The swimming pool's drags and rubs: one row per kind of held thing (SwimmingPool.cpp); a
// row's effects are seen by the later rows of the same move. The tools
// test their working tip (the drop marker) against their targets; the germs and the litter test
// their own box against the marker at the container's mouth.
#include "base/globals.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/StageBars.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/SwimmingPool.h"
#include "wisperlane/coin_panal.h"

using P = SwimmingPool;
using wisperlane::thenHandOver;

namespace {
constexpr Vec2 kGermInJarAt{274.93f, 152.4f};
constexpr Vec2 kGermSparkleAt{273.13f, 110.4f};
constexpr Vec2 kLitterInBinAt{270.42f, 142.8f};
constexpr Vec2 kLitterSparkleAt{274.03f, 139.2f};
constexpr Vec2 kFarAway{20000.0f, 2000.0f};
constexpr Vec2 kLidTapHint{414.65f, 42.0f};
constexpr Vec2 kNetUnderLeaf{40.0f, -100.0f};
constexpr Vec2 kDumpedNetAt{374.08f, 115.2f};
constexpr Vec2 kDumpedLeavesFrom{301.07f, 222.0f};
constexpr Vec2 kDumpedLeavesInto{270.42f, 87.6f};
constexpr Vec2 kBurst1At{528.23f, 363.6f};
constexpr Vec2 kBrushBurstAt{382.8f, 608.45f};
constexpr Vec2 kBurst3At{393.6f, 484.96f};
constexpr Vec2 kPipePlacedAt{698.59f, 84.0f};
constexpr Vec2 kBottleByDrop{100.0f, 70.0f};

engine::ActionPtr sound(const char* file) {
  return call([file] { common::playOnce(file); });
}
engine::ActionPtr swell(float seconds) {
  return sequence(scaleTo(seconds, 1.1f), scaleTo(seconds, 1.0f));
}
}  // namespace

// ---- germs into the jar ----

// A germ or litter object dropped at its container's mouth: turned by a degree (the dumps show
// it), its mark and its sound, then its spin.
void P::dropped(const common::DragGroup& group, size_t i, Vec2 at, const char* sound) {
  engine::Node* thing = group[i].node;
  thing->setRotation(1.0f);
  thing->setPosition(at);
  showMark(group, i);
  common::playOnce(sound);
  thing->runAction(rotateTo(0.3f, 720.0f));
}

void P::dragGerm(Vec2 point) {
  if (germs_.held() < 0) return;
  hideHints();
  germs_.follow(point, n_.dropMarker, [this](size_t i) { germInJar(i); });
}

void P::germInJar(size_t i) {
  const int k = numberOf(germs_, i);
  engine::Sprite* g = n_.germ[size_t(k)];
  ++germsInJar_;
  dropped(germs_, i, kGermInJarAt, "bring2.mp3");
  g->runAction(sequence(delay(0.2f), jumpTo(0.3f, kJarSpots[size_t(k - 1)], 60.0f, 1)));
  for (engine::Node* part :
       {static_cast<engine::Node*>(n_.jarBack), static_cast<engine::Node*>(n_.jarFront),
        static_cast<engine::Node*>(g)})
    part->runAction(swell(0.4f));
  runAction(common::delayed(0.7f, call([this] { sparkleAt(kGermSparkleAt); })));
  if (germsInJar_ != kGerms) return;
  for (int j = 1; j <= kLitter; ++j) n_.binObject[size_t(j)]->setOpacity(Loaded);
  runAction(common::delayed(1.6f, call([this] {
                              setMark(lid_, n_.jarLid, Done);
                              n_.tapHand.pointAt(kLidTapHint);
                            })));
}

// ---- litter into the object bin ----

void P::dragLitter(Vec2 point) {
  if (litterItems_.held() < 0) return;
  hideOverlay();
  litterItems_.follow(point + Vec2(0, kLitterAbove), n_.dropMarker,
                      [this](size_t i) { litterInBin(i); });
}

void P::litterInBin(size_t i) {
  engine::Sprite* o = n_.binObject[size_t(numberOf(litterItems_, i))];
  ++binObjectsIn_;
  dropped(litterItems_, i, kLitterInBinAt, "item_dust.mp3");
  o->runAction(sequence(delay(0.2f), jumpTo(0.3f, kLitterInBinAt, 30.0f, 1), hide(),
                        call([o] { o->setPosition(kFarAway); })));
  n_.objectBinFront->runAction(swell(0.3f));
  n_.objectBinBack->runAction(swell(0.3f));
  runAction(common::delayed(0.7f, call([this] { sparkleAt(kLitterSparkleAt); })));
  if (binObjectsIn_ != kLitter) return;
  runAction(sequence(thenHandOver(
      this, {delay(1.0f)},
      {.coinFrom = n_.objectBinFront, .goesAfter = 1.0f, .goes = ObjectBinGoes, .comesAfter = 1.0f,
       .comes = Brush})));
}

// ---- the net: leaves caught, then carried to the leaf bin ----

void P::carryLoadedNet(Vec2 point) {
  netTool_.follow(point);
  n_.netFront->setVisible(true);
  if (common::meets(n_.dropMarker, n_.farMarker)) dumpNet();
}

void P::dumpNet() {
  engine::Sprite* net = n_.netBack;
  setMark(net_, net, Waiting);
  n_.tapHand.conceal();
  common::playOnce("item_dust.mp3");
  net->setPosition(kDumpedNetAt);
  net->runAction(sequence(rotateTo(0.3f, -15.0f), rotateTo(0.3f, 0.0f)));
  for (int i = 1; i <= kLeaves; ++i) {
    engine::Sprite* leaf = n_.leaf[size_t(i)];
    n_.netLeaf[size_t(i)]->setVisible(false);
    leaf->setVisible(true);
    leaf->setPosition(kDumpedLeavesFrom);
    leaf->runAction(sequence(delay(0.4f), rotateTo(0.3f, 720.0f)));
    leaf->runAction(sequence(delay(0.2f), jumpTo(0.4f, kDumpedLeavesInto, 30.0f, 1), hide()));
  }
  n_.leafBinFront->runAction(swell(0.3f));
  n_.leafBinBack->runAction(swell(0.3f));
  const auto netHome = [this] {
    common::playOnce("tool_fly_back.mp3");
    burst("BAckgrpund_1.plist", kBurst1At);
    common::playOnce("Change_Sound.mp3");
    n_.netBack->setVisible(false);
    n_.netThumb->setOpacity(Ready);
  };
  net->runAction(sequence(thenHandOver(
      this, {delay(1.0f), easeBackIn(moveTo(0.5f, pickPoint_)), call(netHome), delay(0.7f)},
      {.coinFrom = n_.netBack, .goesAfter = 1.0f, .goes = NetAndLeafBinGo, .comesAfter = 1.0f,
       .comes = Valve})));
}

void P::catchLeaves(Vec2 point) {
  netTool_.follow(point);
  n_.netFront->setVisible(false);
  n_.netFrontOverlay->setVisible(true);
  // Every leaf under the tip is caught, each with its own sequence; the seventh fills the net.
  if (leaves_.takeEach([this](size_t i) { catchLeaf(int(i) + 1); }) > 0 && leavesCaught_ == kLeaves)
    runAction(common::delayed(1.0f, call([this] { netFull(); })));
}

void P::catchLeaf(int i) {
  engine::Sprite* net = n_.netBack;
  engine::Sprite* leaf = n_.leaf[size_t(i)];
  setMark(net_, net, Done);
  n_.netFrontOverlay->setVisible(false);
  n_.netFront->setVisible(true);
  n_.leafArrow[size_t(i)]->setVisible(false);
  leaf->setRotation(1.0f);  // the dumps show a caught leaf turned by a degree
  net->setPosition(leaf->getPosition() + kNetUnderLeaf);
  ++leavesCaught_;
  net->runAction(sequence(rotateTo(0.3f, 20.0f), rotateTo(0.3f, 0.0f), call([this, i] {
                            n_.leaf[size_t(i)]->setVisible(false);
                            n_.netLeaf[size_t(i)]->setVisible(true);
                            common::playOnce("waterFish.mp3");
                            sparkleAt(n_.netFrontOverlay->getPosition() + Vec2(-30.0f, 70.0f));
                          }),
                          delay(0.3f), call([this] {
                            if (leavesCaught_ <= kLeaves - 1) setMark(net_, n_.netBack, Held);
                          })));
}

void P::netFull() {
  setMark(net_, n_.netBack, Loaded);
  netTool_.dropBeside();  // the loaded net leaves its front where it was
  netTool_.carriesBeside(n_.dropMarker, kNetTip);
  n_.farMarker->setPosition(kLeafBinAt);
  if (leafBinCalled_ != 0) return;
  leafBinCalled_ = 1;
  toolsComes(LeafBin);
}

// ---- the brush on the floor dust ----

void P::brushDust(Vec2 point) {
  hideHints();
  brushTool_.follow(point);
  const auto dusts = std::span(n_.floorDust).subspan(1);
  common::forEachRubbed(
      common::rubSpots(n_.dropMarker, dusts, kDustRub, n_.progress.bar()),
      [this](size_t i) {
        rubSoundId_.resume();
        n_.germArrow[i + 1]->setVisible(false);
        if (n_.dustParticle) n_.dustParticle->setVisible(true);
      },
      [this, dusts](size_t i) {
        dusts[i]->setRotation(180.0f);
        rubSoundId_.pause();
        if (n_.dustParticle) n_.dustParticle->setVisible(false);
        sparkleAt(dusts[i]->getPosition());
        if (++dustPatchesDone_ == kDusts) brushDone();
      });
}

void P::brushDone() {
  engine::Sprite* brush = n_.brush;
  setMark(brush_, brush, Done);
  if (n_.progress.bar()) n_.progress.bar()->setPercentage(100.0f);
  rubSoundId_.stop();
  brush->stopAllActions();
  const auto brushHome = [this] {
    common::playOnce("tool_fly_back.mp3");
    burst("BAckgrpund_1.plist", kBrushBurstAt);
    common::playOnce("Change_Sound.mp3");
  };
  brush->runAction(sequence(
      thenHandOver(this, {easeBackIn(moveTo(0.5f, pickPoint_)), call(brushHome), delay(1.0f)},
                   {.coinFrom = n_.brush, .goesAfter = 1.0f, .goes = BrushGoes, .barOut = true,
                    .comesAfter = 0.7f, .comes = Net})));
}

// ---- the liquid bottle on the two drop spots ----

void P::pourLiquid(Vec2 point) {
  hideOverlay();
  bottleTool_.follow(point);
  pours_.takeEach([this](size_t i) { pourOn(int(i) + 1); });
}

void P::pourOn(int i) {
  engine::Sprite* bottle = n_.liquidThumb;
  engine::Sprite* drop = n_.liquidDrop[size_t(i)];
  setMark(bottle_, bottle, Loaded);  // it pours: the finger no longer moves it
  drop->setRotation(1.0f);  // the dumps show a poured spot turned by a degree
  n_.binObjectArrow[size_t(i)]->setVisible(false);
  bottle->setTexture("J_liduid_use_1.png");
  ++dropsDone_;
  bottle->setPosition(drop->getPosition() + kBottleByDrop);
  bottle->setVisible(true);
  drop->runAction(scaleTo(3.2f, 1.0f));
  engine::ActionPtr tilt =
      sequence(scaleTo(0.3f, 0.9f), call([bottle] {
                 common::playOnce("drop.mp3");
                 bottle->setTexture("J_liduid_use_2.png");
               }),
               scaleTo(0.3f, 1.0f), call([bottle] { bottle->setTexture("J_liduid_use_1.png"); }));
  bottle->runAction(
      sequence(delay(0.2f), repeat(std::move(tilt), 4), delay(0.7f), call([this, i] {
                 engine::Sprite* b = n_.liquidThumb;
                 b->setTexture("J_liduid_thumb.png");
                 b->stopAllActions();
                 b->runAction(sequence(
                     moveTo(0.3f, kLiquidHome), call([this] {
                       common::playOnce("tool_fly_back.mp3");
                       if (dropsDone_ <= 1) setMark(bottle_, n_.liquidThumb, Ready);
                     }),
                     call([this, i] { sparkleAt(n_.liquidDrop[size_t(i)]->getPosition()); })));
               })));
  if (dropsDone_ != 2) return;
  // the bottle's last pour and flight home waited out, the tray hands over to the sponge
  runAction(sequence(thenHandOver(
      this, {delay(4.2f)},
      {.coinFrom = n_.liquidThumb, .goesAfter = 1.0f, .goes = LiquidGoes, .comesAfter = 0.8f,
       .comes = Sponge})));
}

// ---- the sponge on the pool dirt ----

void P::scrubPool(Vec2 point) {
  if (n_.soapBubbles) n_.soapBubbles->setVisible(true);
  hideHints();
  spongeTool_.follow(point);
  const auto rub = common::rubSpots(n_.dropMarker, {&n_.poolDirt, 1}, kDirtRub, n_.progress.bar());
  if (rub.rubbed.empty()) return;
  scrubSoundId_.resume();
  // the drops fade with the dirt, written from its opacity (its last step, where the rub clears it)
  const int dirt = rub.done.empty() ? n_.poolDirt->getOpacity() : kDirtRub.lowerDoneAt;
  for (engine::Sprite* drop : {n_.liquidDrop[1], n_.liquidDrop[2]}) drop->setOpacity(uint8_t(dirt));
  if (!rub.done.empty()) spongeDone();
}

void P::spongeDone() {
  scrubSoundId_.pause();
  if (n_.soapBubbles) n_.soapBubbles->setVisible(false);
  n_.liquidDrop[1]->setVisible(false);
  n_.liquidDrop[2]->setVisible(false);
  setMark(sponge_, n_.sponge, Done);
  randomSound();
  burst("BAckgrpund_3.plist", kBurst3At);
  scrubSoundId_.stop();
  closeRubTask(
      n_.sponge, nullptr, [this] { award(n_.sponge->getPosition()); }, SpongeGoes,
      [this] { toolsComes(WaterPipe); });
}

// The end of the sponge's and the glue bottle's tasks: the tray's unhurried end, its burst
// without a sound of its own.
void P::closeRubTask(engine::Sprite* tool, std::function<void()> home, std::function<void()> coins,
                     int goes, std::function<void()> next) {
  endStage(wisperlane::unhurriedEnd(
      this, {tool, hintToolPoint_,
             [home] {
               common::playOnce("tool_fly_back.mp3");
               if (home) home();
             },
             std::move(coins), [this] { burst("BAckgrpund_3.plist", kBurst3At); }, goes,
             std::move(next)}));
}

// ---- the water pipe refills the pool ----

void P::refillWithPipe(Vec2 point) {
  engine::Sprite* pipe = n_.waterPipe;
  hideHints();
  pipeTool_.follow(point);
  if (!common::meets(n_.dropMarker, n_.binObjectArrow[1])) return;
  pipe->setPosition(kPipePlacedAt);
  setMark(pipe_, pipe, Loaded);
  endStage({.hide = {n_.binObjectArrow[1]},
            .in = {{{n_.freshWaterBar}, progressTo(2.3f, 100.0f), 0.7f},
                   {{pipe}, pipeGushesAndGoes()}}});
}

// Four gushes, the burst, the pipe home with the coin, the pipe out (its loop stopped once more
// as it goes), then the table waits for its tap.
engine::ActionPtr P::pipeGushesAndGoes() {
  engine::ActionPtr gush =
      sequence(call([this] {
                 waterSoundId_.resume();
                 n_.waterPipeFlow->setVisible(true);
               }),
               scaleTo(0.3f, 0.9f), call([this] { n_.waterPipeFlow->setVisible(false); }),
               scaleTo(0.3f, 1.0f));
  return sequence(
      delay(0.2f), repeat(std::move(gush), 4), call([this] {
        waterSoundId_.stop();
        burst("BAckgrpund_1.plist", kBurst1At);
        randomSound();
        common::playOnce("Change_Sound.mp3");
      }),
      delay(0.6f), call([this] {
        n_.waterPipe->runAction(sequence(easeBackIn(moveTo(0.5f, hintToolPoint_)), call([this] {
                                           common::playOnce("tool_fly_back.mp3");
                                           award(n_.pipeThumb->getPosition());
                                           n_.pipeThumb->setOpacity(Ready);
                                           n_.waterPipe->setVisible(false);
                                         })));
      }),
      delay(1.0f), call([this] {
        waterSoundId_.stop();
        toolsGoes(WaterPipeGoes);
      }),
      delay(0.8f), call([this] {
        n_.tapHand.pointAt(kTableTapAt);
        setMark(table_, n_.mainTable, Ready);
      }));
}

// ---- the glue bottle on the cracks, and the end of the cleaning ----

void P::glueCracks(Vec2 point) {
  hideHints();
  glueTool_.follow(point);
  common::forEachRubbed(
      common::rubSpotsMetThrough(n_.dropMarker, std::span(n_.glue).subspan(1),
                                 std::span(n_.crack).subspan(1), kGlueRub, n_.progress.bar()),
      [this](size_t i) {
        scrubSoundId_.resume();
        n_.crackArrow[i + 1]->setVisible(false);
      },
      [this](size_t i) { crackGlued(int(i) + 1); });
}

void P::crackGlued(int i) {
  n_.glue[size_t(i)]->setRotation(1.0f);
  scrubSoundId_.pause();
  ++cracksGlued_;
  randomSound();
  ParticleCallTools(3);
  if (toolParticle_[3]) toolParticle_[3]->setPosition(n_.crackArrow[size_t(i)]->getPosition());
  if (cracksGlued_ == kCracks) glueDone();
}

void P::glueDone() {
  MoneyStoryVar = 1;
  setMark(glue_, n_.glueBottleUse, Done);
  scrubSoundId_.stop();
  closeRubTask(
      n_.glueBottleUse,
      [this] {
        n_.glueBottleThumb->setOpacity(Ready);
        n_.glueBottleUse->setVisible(false);
      },
      [this] {
        common::playOnce("glue.mp3");
        for (int i = 1; i <= kCracks; ++i) {
          n_.glue[size_t(i)]->runAction(fadeTo(0.7f, 0));
          n_.popupCrack[size_t(i)]->runAction(fadeTo(0.7f, 0));
        }
        award(n_.glueBottleUse->getPosition());
      },
      GlueGoes, [this] { closeTableCloseUp(); });
}

void P::closeTableCloseUp() {
  n_.tablePopup->runAction(sequence(
      delay(0.2f), delay(0.7f), spawn(scaleTo(0.7f, 0.0f), sound("popup_close.mp3")),
      call([this] { n_.popupShade->runAction(fadeTo(0.5f, 0)); }), delay(0.8f), call([this] {
        n_.mainTable->setTexture("J_main_table.png");
        n_.tableCrackMark->setVisible(false);
        sparkleAt({323.61f, 560.4f});
        award(n_.mainTable->getPosition());
      }),
      delay(1.0f), call([this] {
        runAction(
            sequence(delay(0.2f), call([this] { startPurchase(); }), delay(1.0f), call([this] {
                       polling_ = true;
                       scheduleUpdate();
                     })));
      })));
}

// The umbrella: the buying story, then the payment counter (the counter's rows name the item).
void P::startPurchase() { wisperlane::openPurchaseStory(overlays_.coin, /*itemShop=*/false); }
