#include "wisperlane/Kitchen_Niddle_Repair.h"

#include "base/globals.h"
#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/Hand_Indication.h"
#include "wisperlane/SceneNames.h"
#include "wisperlane/coin_panal.h"

namespace {
constexpr int kTag = 141;
constexpr Vec2 kNeedleStart{1500.0f, 249.0f};
constexpr Vec2 kTipStart{495.88f, 349.18f};
constexpr const char* kPictures[] = {"KV_Main_Bg.png", "black_bg.png", "KV_popup.png",
                                     "KV_Pop_Up.png"};
constexpr const char* kStitchPicture = "KV_Stich_Anim_%d.png";
constexpr float kStitchSeconds = 1.6f;
constexpr float kBackToRestSeconds = 0.2f;
constexpr float kPopAfter = 2.0f;
}  // namespace

// ---- the step table, in the order the touch handlers test their blocks ----
const Kitchen_Niddle_Repair::TouchRow Kitchen_Niddle_Repair::kTouchRows[] = {
    toolPick(&Kitchen_Niddle_Repair::needleTool_),
    toolCarry(&Kitchen_Niddle_Repair::needleTool_),
    toolRelease(&Kitchen_Niddle_Repair::needleTool_),
};

engine::Scene* Kitchen_Niddle_Repair::createScene() {
  return common::makeActivityScene<Kitchen_Niddle_Repair>();
}

bool Kitchen_Niddle_Repair::init() {
  if (!Layer::init()) return false;
  touchRows_ = kTouchRows;
  setTag(kTag);
  overlays_ = wisperlane::beginScene(this, wisperlane::closeUpRow(""),
                                     Hand_Kitchen_Niddle, Coin_Kitchen_Niddle);
  for (const char* picture : kPictures) common::addSprite(this, picture, kClothAt);
  cloth_ = common::addSprite(this, common::numbered(kStitchPicture, 1), kClothAt);
  needle_ = common::addSprite(this, "KV_Niddle.png", kNeedleStart, 5, Vec2(0.9f, 0.1f));
  setNeedle(NeedleReady);
  if (needle_) {
    needle_->runAction(common::delayed(0.5f, spawn(easeBackIn(moveTo(0.5f, kNeedleRest)),
                                                   call([] { common::playOnce(kEntrySound); }))));
  }
  tip_ = common::addSprite(this, "A_dummy_dot.png", kTipStart, -1, 0.8f);
  // Taken from its rest with the tap; let go, it rests again at once.
  needleTool_.bind({.waits = NeedleReady, .back = common::ToolReturn::Stays,
                    .headOffset = kTipOffset, .headArrives = true, .pickSound = kTapSound,
                    .backSound = nullptr, .pickBy = NeedleHeld - NeedleReady},
                   needle_, nullptr, tip_);
  needleTool_.arrivesAt({cloth_}, [this](int) { Niddle_Action(); });
  needleTool_.onPick([this] {
    if (hand()) hand()->HideHand();
  });
  needleTool_.onRelease([this] {
    needle_->setPosition(kNeedleRest);
    if (hand()) hand()->HideHand();
  });
  wisperlane::finishScene(this);
  listenToTouchesAndKeys();
  armKeyBack();
  if (hand()) hand()->OneWayMove(kNeedleRest, kClothAt, 0, 1.0f, 1.0f, -1);
  return true;
}

// ---- the needle ----

// The needle's state and its tag, written together here (its held tool moves it between ready
// and held, whose tags are the same).
void Kitchen_Niddle_Repair::setNeedle(NeedleState state) {
  step_ = state;
  if (needle_) needle_->setTag(state == NeedleHeld ? NeedleReady : state);
}

// One stitch: the needle jumps to the stitch's start and runs up to its end on its own, wiggling
// with four clicks, shows the stitched picture and goes back to rest.
void Kitchen_Niddle_Repair::Niddle_Action() {
  const int s = ++stitch_;
  if (hand()) hand()->HideArrow1();
  setNeedle(NeedleSewing);
  needle_->setPosition(kStitchPoints[size_t(s - 2)]);
  needle_->runAction(repeat(sequence(rotateBy(0.2f, 20.0f), rotateTo(0.2f, 0.0f),
                                     call([] { common::playOnce("DT_Stich_Sound.mp3"); })),
                            4));
  needle_->runAction(
      sequence(moveTo(kStitchSeconds, kStitchPoints[size_t(s - 1)]),
               call([this, s] { cloth_->setTexture(common::numbered(kStitchPicture, s)); }),
               moveTo(kBackToRestSeconds, kNeedleRest), call([this] { endStitch(); })));
}

void Kitchen_Niddle_Repair::endStitch() {
  setNeedle(NeedleReady);
  if (stitch_ < kStitches + 1) return;
  setNeedle(NeedleFinished);
  if (hand()) hand()->Particle(kClothAt, 0.1f, false);
  after("change_scene", kPopAfter, [this] { change_scene(0); });
  stitch_ = 0;
}
