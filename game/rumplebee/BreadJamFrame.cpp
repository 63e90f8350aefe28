#include "rumplebee/BreadJamFrame.h"

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "common/Actions.h"
#include "common/Nodes.h"
#include "common/Sounds.h"

using engine::Vec2;
using namespace engine::actions;

namespace {

constexpr const char* kPraise[] = {
    "amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "perfect.mp3",
    "well done.mp3", "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3",
    "excellent.mp3"};
constexpr float kMoreX = 168.5f;
constexpr float kHomeX = 58.59f;

engine::Sprite* addSlidingButton(engine::Node* layer, const char* image, float y, float toX) {
  engine::Sprite* button = common::addSprite(layer, image, {-200.0f, y});
  if (!button) return nullptr;
  button->runAction(common::delayed(1.0f, easeBackOut(moveTo(0.8f, {toX, y}))));
  button->runAction(repeatForever(sequence(scaleTo(0.5f, 1.0f), scaleTo(0.5f, 0.9f))));
  return button;
}

}  // namespace

void BreadJamScene::beginBreadJam(std::span<const char* const> preloads, Vec2 iconAt, int iconZ) {
  for (const char* clip : preloads) engine::AudioEngine::preload(clip);
  frame_ = common::frames::kRumplebee;
  frame_.swallowsTouches = false;
  frame_.iconAd.frameAt = {iconAt.x, iconAt.y - 10.0f};
  frame_.iconAd.adAt = iconAt;
  frame_.iconAd.z = iconZ;
  frame_.praise = {kPraise};
}

void BreadJamScene::buildTopButtons(float y) {
  more_games = addSlidingButton(this, "More_Games.png", y, kMoreX);
  home = addSlidingButton(this, "Level_Screen_Button.png", y, kHomeX);
}

void BreadJamScene::parkIconImage(Vec2 at) {
  icon_image = common::addSprite(this, "Icon_Image.png", at);
}

engine::ProgressTimer* BreadJamScene::addUpwardBar(engine::Node* parent, Vec2 at) {
  engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create("center.png"));
  if (!bar) return nullptr;
  bar->setType(engine::ProgressTimer::Type::BAR);
  bar->setMidpoint({0.0f, 0.0f});
  bar->setBarChangeRate({0.0f, 1.0f});
  bar->setPercentage(0.0f);
  bar->setPosition(at);
  parent->addChild(bar);
  return bar;
}

void BreadJamScene::tapHome(Vec2 point) {
  if (!common::hits(home, point)) return;
  endThisTouch();
  if (open_check != 0) return;
  engine::AudioEngine::pauseAll();
  common::playOnce("button_touch.mp3");
  common::openGoHome(this, frame_.goHome.homePopUpZ, true);
}

void BreadJamScene::tapMoreGames(Vec2 point) {
  if (!common::hits(more_games, point)) return;
  common::playOnce(kButtonSound);
  Velmora::showMoreApps();
}
