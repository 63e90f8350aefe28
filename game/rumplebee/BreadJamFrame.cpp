#include "rumplebee/BreadJamFrame.h"

#include "app/globals.h"
#include "bridges/Velmora.h"
#include "common/Kit.h"

using namespace engine::actions;

namespace breadjam {

engine::Sprite* addSlidingButton(engine::Node* layer, const char* image, float y, float toX) {
  engine::Sprite* button = common::addSprite(layer, image, {-200.0f, y});
  if (!button) return nullptr;
  button->runAction(common::delayed(1.0f, easeBackOut(moveTo(0.8f, {toX, y}))));
  button->runAction(repeatForever(sequence(scaleTo(0.5f, 1.0f), scaleTo(0.5f, 0.9f))));
  return button;
}

void openMoreGames() {
  common::playOnce(kButtonSound);
  Velmora::showMoreApps();
}

void openHomeWithClick(engine::Node* layer, int z) {
  if (open_check != 0) return;
  engine::AudioEngine::pauseAll();
  common::playOnce("button_touch.mp3");
  common::openGoHome(layer, z, true);
}

common::FrameRow frameRow(engine::Vec2 iconAt, int iconZ) {
  common::FrameRow row = common::frames::kRumplebee;
  row.swallowsTouches = false;
  row.iconAd.frameAt = {iconAt.x, iconAt.y - 10.0f};
  row.iconAd.adAt = iconAt;
  row.iconAd.z = iconZ;
  return row;
}

}  // namespace breadjam
