#include "wisperlane/RoomParts.h"

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/KitchenCloseUp.h"

namespace act = engine::actions;
using engine::Vec2;

namespace wisperlane {

namespace {
constexpr int kOutOfView = -1;
constexpr int kInView = 10;
engine::ActionPtr entrySound() {
  return act::call([] { common::playOnce("Entry_SFX.mp3"); });
}
}  // namespace

void StageBar::build(engine::Node* parent, Vec2 outAt, int z) {
  frame = common::addSprite(parent, "AR_Progress_Back.png", outAt, z);
  bar = engine::ProgressTimer::create(engine::Sprite::create("AR_Progress.png"));
  if (!frame || !bar) return;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint({0.5f, 0.0f});
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setPercentage(0.0f);
  bar->setTag(kOutOfView);
  const engine::Size size = frame->getContentSize();
  bar->setPosition({size.width / 2, size.height / 2});
  frame->addChild(bar, 0);
}

void StageBar::enter(Vec2 inAt) {
  if (!bar || bar->getTag() != kOutOfView) return;
  bar->setTag(kInView);
  frame->runAction(act::spawn(act::easeBackOut(act::moveTo(1.0f, inAt)), entrySound()));
}

void StageBar::exit(Vec2 outAt) {
  if (!bar) return;
  bar->setTag(kOutOfView);
  engine::ProgressTimer* b = bar;
  frame->runAction(act::sequence(act::spawn(act::easeBackOut(act::moveTo(1.0f, outAt)), entrySound()),
                                 act::call([b] { b->setPercentage(0.0f); })));
}

bool SpacedRubSound::play(engine::Node* pacer, const char* file, float every) {
  if (pacer->getNumberOfRunningActions() != 0) return false;
  id_ = engine::AudioEngine::play2d(file);
  live_ = true;
  pacer->runAction(act::delay(every));
  return true;
}

void SpacedRubSound::stop() {
  if (!live_) return;
  engine::AudioEngine::stop(id_);
  live_ = false;
}

void flyThumb(engine::Sprite* thumb, float delay, Vec2 to, engine::ActionPtr then) {
  auto flight = act::spawn(act::easeBackIn(act::moveTo(0.5f, to)), entrySound());
  thumb->runAction(then ? common::delayed(delay, flight, then) : common::delayed(delay, flight));
}

void sendToolHome(engine::Sprite* working, Vec2 home, engine::Sprite* thumb) {
  working->runAction(act::sequence(act::moveTo(0.2f, home), act::hide(),
                                   act::call([thumb] { thumb->setVisible(true); })));
}

void fanOutThumbs(std::span<engine::Sprite* const> thumbs, const char* format, int category,
                  Vec2 from, const Vec2* targets, Vec2 parked, const char* sound) {
  for (size_t i = 0; i < thumbs.size(); ++i) {
    engine::Sprite* th = thumbs[i];
    const int o = int(i) + 1;
    th->stopAllActions();
    th->setScale(1.0f);
    th->setPosition(parked);
    th->setTexture(common::pairPicture(format, category, o));
    th->runAction(common::delayed(
        float(o) * 0.2f, act::place(from),
        act::spawn(act::easeBounceOut(act::moveTo(0.26f, targets[i])),
                   act::call([sound] { common::playOnce(sound); }))));
  }
}

void foldThumbs(std::span<engine::Sprite* const> thumbs, float delay, Vec2 parked,
                std::function<void()> closed) {
  for (engine::Sprite* th : thumbs)
    th->runAction(common::delayed(delay, act::call([th, parked, closed] {
      th->stopAllActions();
      th->setPosition(parked);
      if (closed) closed();
    })));
}

}  // namespace wisperlane
