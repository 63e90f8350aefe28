/*
 * Gives the Rumplebee scenes their common build steps, typewriter, skip button, hint hand and
 * sparkle. A scene calls beginStory first, then the build helpers it wants, and endStory last.
 * startTyping schedules type, which walks letter_index through the label, then unschedules itself
 * and calls the virtual typed. The label, the panel and the characters are tested for null before
 * use, but the skip button must be built before it is scaled or pressed.
 */
#include "rumplebee/RumplebeeStory.h"

#include "rumplebee/RumplebeeNames.h"

namespace {
constexpr Vec2 kPanelAt{512.0f, 63.6f};
constexpr Vec2 kLabelAt{530.0f, 56.4f};
constexpr engine::Size kLabelBox{750.0f, 100.0f};
constexpr engine::Color3B kWaitingInk{124, 115, 127};
constexpr Vec2 kSkipAt{953.0f, 55.0f};
constexpr int kFrontZ = 14;
constexpr int kSparkleZ = 15;
constexpr float kLabelHoldsAfterTyping = 0.5f;
}  // namespace

void RumplebeeStory::type(float) {
  if (story_label && letter_index < story_label->getStringLength()) {
    if (engine::Sprite* letter = story_label->getLetter(letter_index)) {
      letter->setOpacity(255);
      letter->setColor(typedInk_);
    }
    ++letter_index;
    return;
  }
  // The index is reset and the tick unscheduled before typed() runs, because an override may start
  // the next text at once; unscheduling afterwards would cancel that new typing.
  letter_index = 0;
  unschedule(ENGINE_SEL(RumplebeeStory::type));
  typed();
}

void RumplebeeStory::typed() {
  if (story_label) story_label->runAction(delayed(kLabelHoldsAfterTyping, fadeOut(0.1f)));
}

void RumplebeeStory::get_touch(float) { touch_lock = false; }

// Only the slots return to the setup pose, so a bone that the new animation does not key keeps the
// pose the old one left it in.
void RumplebeeStory::setCharacter(engine::SkeletonNode* who, const char* animation, bool loop) {
  if (!who) return;
  who->clearTracks();
  who->setSlotsToSetupPose();
  who->setAnimation(0, animation, loop);
}

engine::ActionPtr RumplebeeStory::changeTo(engine::SkeletonNode* who, const char* animation,
                                           bool loop) {
  // The action keeps the bare pointers: the character must still exist when it runs, and the
  // animation name should be a literal or live as long.
  return call([who, animation, loop] { setCharacter(who, animation, loop); });
}

void RumplebeeStory::beginStory(std::span<const char* const> preloads,
                                const common::FrameRow& frame) {
  // The row goes in first, since the praise clips preloaded on the next line come from it.
  frame_ = frame;
  preloadWithPraise(preloads);
  engine::AudioEngine::stopAll();
}

void RumplebeeStory::endStory() {
  placeIconAdCorner();
  beginActivity(0);
  listenToTouchesAndKeys();
}

void RumplebeeStory::keyReleased() { common::openGoHome(this, frame_.goHome.keyPopUpZ, true); }

engine::SkeletonNode* RumplebeeStory::addCharacter(const char* file, Vec2 at, float skeletonScale,
                                                   float timeScale, float nodeScale, int z) {
  auto* who = engine::SkeletonNode::createWithJsonFile(std::string(file) + ".json",
                                                       std::string(file) + ".atlas", skeletonScale);
  if (!who) return nullptr;
  who->setPosition(at);
  who->setScale(nodeScale);
  who->setTimeScale(timeScale);
  addChild(who, z);
  return who;
}

void RumplebeeStory::buildStoryPanel(const std::string& firstText) {
  text_panel = common::addSprite(this, "text_penal.png", kPanelAt);
  if (text_panel) {
    text_panel->setScaleX(0.9f);
    text_panel->setOpacity(0);
  }
  story_label = engine::Label::createWithTTF(firstText, "arial.ttf", 40.0f, kLabelBox,
                                             engine::TextHAlignment::LEFT,
                                             engine::TextVAlignment::TOP);
  if (!story_label) return;
  story_label->setPosition(kLabelAt);
  story_label->setColor(kWaitingInk);
  story_label->setOpacity(0);
  addChild(story_label);
}

void RumplebeeStory::buildSkipButton() {
  skip_button = common::addSprite(this, "skip.png", kSkipAt, kFrontZ, 0.0f);
}

void RumplebeeStory::buildHintHand(Vec2 at, float rotation) {
  buildHintHand({.image = "hand.png", .at = at, .rotation = rotation, .z = kFrontZ});
}

void RumplebeeStory::buildHintHand(const common::HintStyle& style) { hint_.build(this, style); }

void RumplebeeStory::typeText(const std::string& text, float interval) {
  if (story_label) story_label->setString(text);
  // Without a label the tick is still scheduled: its first call finds nothing to reveal and goes
  // straight to typed(), so whatever a scene hangs on that still happens.
  startTyping(interval);
}

void RumplebeeStory::startTyping(float interval) {
  schedule(ENGINE_SEL(RumplebeeStory::type), interval);
}

// letter_index stays where it was, so typing started again goes on from that letter, even in a new
// string, unless the scene resets it.
void RumplebeeStory::stopTyping() { unschedule(ENGINE_SEL(RumplebeeStory::type)); }

bool RumplebeeStory::skipAnswers(Vec2 point) const {
  return skip_button && skipShown_ && common::hits(skip_button, point);
}

// The flag changes while the button stands at full size. With a wait of 1 s and the usual 0.5 s, a
// shown button answers from 1.5 s on, and a hidden one stops answering at 1 s.
void RumplebeeStory::scaleSkip(float wait, bool shown, float seconds) {
  auto mark = call([this, shown] { skipShown_ = shown; });
  skip_button->runAction(shown ? delayed(wait, scaleTo(seconds, 1.0f), mark)
                               : delayed(wait, mark, scaleTo(seconds, 0.0f)));
}

void RumplebeeStory::pressSkip() {
  common::playOnce("button_sound.mp3");
  // Cleared at once, so a second tap during the 0.3 s of shrinking is not answered.
  skipShown_ = false;
  skip_button->runAction(sequence(scaleTo(0.1f, 1.1f), scaleTo(0.2f, 0.0f)));
}

void RumplebeeStory::fadeStoryOut() {
  if (story_label) story_label->runAction(delayed(0.1f, fadeOut(0.5f)));
  if (text_panel) text_panel->runAction(delayed(0.1f, fadeOut(0.5f)));
}

void RumplebeeStory::stopHand() { hint_.hide(); }

void RumplebeeStory::bobHand(Vec2 at, float showAfter, std::optional<float> rotation) {
  hint_.show({.step = 0, .kind = common::HintKind::Hop, .from = at,
              .timing = {.move = 0.5f, .showAfter = showAfter}, .rotation = rotation,
              .amount = 20.0f});
}

void RumplebeeStory::runHandPath(std::initializer_list<Vec2> legs, float showAfter,
                                 std::optional<Vec2> from) {
  // Without a start point the zero vector is only a filler, and keepsPlace makes the hand begin
  // where it stands.
  hint_.show({.step = 0, .kind = common::HintKind::Legs, .from = from.value_or(Vec2{}),
              .timing = {.showAfter = showAfter}, .path = {legs.begin(), legs.size()},
              .keepsPlace = !from});
}

void RumplebeeStory::mark(Sprite* node, int& state, int value) {
  state = value;
  // The value is cut to eight bits, so a state must lie in 0 to 255; 256 would show as 0, an
  // invisible sprite.
  node->setOpacity(static_cast<uint8_t>(value));
}

void RumplebeeStory::stepSparkle(const char* plist, Vec2 at, float emission, bool praise) {
  if (engine::ParticleSystem* p = common::spawnParticle(this, plist, at, 1.0f, kSparkleZ))
    p->setDuration(emission);
  common::playOnce("particle.mp3");
  if (praise) rendomsound();
}
