#include "wisperlane/RoomParts.h"

#include "common/Actions.h"
#include "common/AssetNames.h"
#include "common/Nodes.h"
#include "common/Sounds.h"
#include "wisperlane/KitchenCloseUp.h"
#include "wisperlane/SceneNames.h"

namespace wisperlane {

namespace {
constexpr int kOutOfView = -1;
constexpr int kInView = 10;
constexpr float kTraySlide = 0.5f;
engine::ActionPtr entrySound() {
  return call([] { common::playOnce(kEntrySound); });
}
}  // namespace

engine::ProgressTimer* makeBarFill(const char* picture, const BarFill& fill) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(picture));
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint(fill.midpoint);
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setPercentage(fill.percent);
  if (!fill.centred) {
    bar->setAnchorPoint(fill.anchor);
    bar->setPosition(fill.at);
  }
  return bar;
}

void StageBar::build(engine::Node* parent, Vec2 outAt, int z, const BarFill& fill) {
  frame = common::addSprite(parent, "AR_Progress_Back.png", outAt, z);
  bar = makeBarFill("AR_Progress.png", fill);
  if (!frame || !bar) return;
  bar->setTag(kOutOfView);
  if (fill.centred) {
    const engine::Size size = frame->getContentSize();
    bar->setPosition({size.width / 2, size.height / 2});
  }
  frame->addChild(bar, fill.z);
}

void StageBar::enter(Vec2 inAt) {
  if (!bar || bar->getTag() != kOutOfView) return;
  bar->setTag(kInView);
  frame->runAction(spawn(easeBackOut(moveTo(1.0f, inAt)), entrySound()));
}

void StageBar::exit(Vec2 outAt) {
  if (!bar) return;
  bar->setTag(kOutOfView);
  engine::ProgressTimer* b = bar;
  frame->runAction(sequence(spawn(easeBackOut(moveTo(1.0f, outAt)), entrySound()),
                            call([b] { b->setPercentage(0.0f); })));
}

void StageBar::slideIn(Vec2 to) const {
  if (!frame) return;
  if (bar) bar->setPercentage(0.0f);
  frame->stopAllActions();
  frame->runAction(moveTo(kTraySlide, to));
}

void StageBar::slideOut(Vec2 to) const {
  if (!frame) return;
  frame->stopAllActions();
  frame->runAction(moveTo(kTraySlide, to));
}

void flyThumb(engine::Sprite* thumb, float delay, Vec2 to, engine::ActionPtr then) {
  auto flight = spawn(easeBackIn(moveTo(0.5f, to)), entrySound());
  thumb->runAction(then ? common::delayed(delay, flight, then) : common::delayed(delay, flight));
}

void sendToolHome(engine::Sprite* working, Vec2 home, engine::Sprite* thumb) {
  working->runAction(
      sequence(moveTo(0.2f, home), hide(), call([thumb] { thumb->setVisible(true); })));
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
    th->runAction(common::delayed(float(o) * 0.2f, place(from),
                                  spawn(easeBounceOut(moveTo(0.26f, targets[i])),
                                        call([sound] { common::playOnce(sound); }))));
  }
}

void foldThumbs(std::span<engine::Sprite* const> thumbs, float delay, Vec2 parked,
                std::function<void()> closed) {
  for (engine::Sprite* th : thumbs)
    th->runAction(common::delayed(delay, call([th, parked, closed] {
                                    th->stopAllActions();
                                    th->setPosition(parked);
                                    if (closed) closed();
                                  })));
}

}  // namespace wisperlane
