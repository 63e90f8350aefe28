/*
 * Builds the plate and tool motions on one eased slide, plateSlide. Some functions return the
 * action for a stage-end row to run after its own delay; others take a wait and start the motion
 * on the node themselves. The pulse cue is separate: it runs until stopPulseCue ends it.
 */
#include "common/ToolPlate.h"

#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/Sounds.h"

namespace common {

using namespace engine::actions;

engine::ActionPtr plateSlide(engine::Vec2 to, float seconds, const char* sound, float wait) {
  engine::ActionPtr slide = easeBackInOut(moveTo(seconds, to));
  // Spawned beside the move, inside any wait, so the sound starts with the motion. Only the
  // pointer is captured, so the name must outlive the action.
  if (sound) slide = spawn(std::move(slide), call([sound] { playOnce(sound); }));
  return wait > 0.0f ? sequence(delay(wait), std::move(slide)) : slide;
}

// The wait goes to delayed alone; giving it to plateSlide as well would wait twice.
void ToolPlate::slideIn(float wait, engine::Vec2 at, float seconds) const {
  node->runAction(delayed(wait, plateSlide(at, seconds, kPlateInSound)));
}

void ToolPlate::slideOut(float wait, float seconds) const {
  node->runAction(delayed(wait, plateSlide(parked, seconds, kPlateOutSound)));
}

engine::ActionPtr plateIn(engine::Vec2 at, float seconds) {
  return plateSlide(at, seconds, kPlateInSound);
}

engine::ActionPtr plateOut(engine::Vec2 parked, float seconds) {
  return plateSlide(parked, seconds, kPlateOutSound);
}

// Hidden before the second move, so the trip to `parked` is not seen; the whole takes 1 s.
engine::ActionPtr toolOffPlate(engine::Vec2 spot, engine::Vec2 parked, bool eased) {
  engine::ActionPtr back = eased ? plateSlide(spot, 0.5f) : moveTo(0.5f, spot);
  return sequence(std::move(back), hide(), moveTo(0.5f, parked));
}

engine::ActionPtr thumbOffPlate(float then, engine::Vec2 parked) {
  return sequence(show(), delay(then), plateSlide(parked, 0.5f));
}

engine::ActionPtr ontoPlate(engine::Vec2 to) { return plateSlide(to, 1.0f); }

void ToolPlate::show() const { node->setVisible(true); }

// The qualified name is needed: a plain show() here would find the member, which returns nothing
// to run.
void ToolPlate::showAfter(float wait) const { node->runAction(delayed(wait, engine::actions::show())); }

void toolLeavesPlate(engine::Node* tool, engine::Vec2 spot, float wait, engine::Vec2 parked,
                     bool eased) {
  engine::ActionPtr back = eased ? plateSlide(spot, 0.5f) : moveTo(0.5f, spot);
  tool->runAction(delayed(wait, std::move(back), hide(), moveTo(0.5f, parked)));
}

// With wait 1 and then 0.5, the thumb shows at 1 s, starts off at 1.5 s and is parked at 2 s.
void thumbLeavesPlate(engine::Node* thumb, float wait, float then, engine::Vec2 parked) {
  thumb->runAction(delayed(wait, show(), delay(then), plateSlide(parked, 0.5f)));
}

void slideOntoPlate(engine::Node* node, engine::Vec2 to, float wait) {
  node->runAction(delayed(wait, plateSlide(to, 1.0f)));
}

engine::Sprite* addToolTip(engine::Node* layer, engine::Vec2 at, int z) {
  return addSprite(layer, kToolTipImage, at, z, {0.5f, 0.5f}, false);
}

void returnToPlate(engine::Node* plate, engine::Node* tool, engine::Vec2 home,
                   engine::Node* thumb) {
  playOnce(kReturnToolSound);
  if (plate) plate->setVisible(true);
  if (!tool) return;
  if (!thumb) {
    tool->runAction(plateSlide(home, 0.5f));
    return;
  }
  tool->runAction(sequence(plateSlide(home, 0.5f), hide()));
  // This delay matches the tool's 0.5 s slide, so the thumb appears as the tool hides; change both
  // together.
  thumb->runAction(delayed(0.5f, show()));
}

void pulseCue(std::span<engine::Sprite* const> items) {
  for (engine::Sprite* item : items) pulseForever(item, 0.9f, 1.0f);
}

void stopPulseCue(std::span<engine::Sprite* const> items) {
  for (engine::Sprite* item : items) {
    if (!item) continue;
    // Stops the item's other actions too, not just the pulse, which may leave it between 0.9 and
    // 1; hence the scale reset.
    item->stopAllActions();
    item->setScale(1.0f);
  }
}

}  // namespace common
