/*
 * Builds a screen of picture boards and turns a tap on one into the start of its activity. The
 * boards have to exist before the decorations, because some decorations are children of boards.
 * Touches arrive in onTouchBegan, which offers the point to the boards first and then to each
 * button. A board's opacity doubles as its state: it answers at 255 only, and openPicked lowers it
 * to 253 before opening anything, so one board cannot be opened twice.
 */
#include "shell/level_screen.h"

#include <string>

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

constexpr int kWorld = 3;
constexpr uint8_t kReady = 255;
constexpr uint8_t kChosen = 253;
constexpr const char* kBring = "bring2.mp3";
constexpr engine::Vec2 kOffScreen{2000.0f, 2000.0f};

// Indexed by board number from 1, so entry 0 is a filler. Boards 2, 3 and 7 are built like the
// others and kept from taps only by their place here.
constexpr engine::Vec2 kBoardAt[level_screen::kBoards + 1] = {
    {},
    {188.0f, 500.0f},
    kOffScreen,
    kOffScreen,
    {188.0f, 220.0f},
    {858.962646f, 500.0f},
    {858.962646f, 220.0f},
    kOffScreen,
};

struct Decoration {
  const char* image;
  engine::Vec2 at;
  float scale;
};

constexpr Decoration kDecorations[] = {
    {"dinner_ob_1.png", {86.535034f, 348.000305f}, 0.45f},
    {"dinner_ob_2.png", {147.830872f, 337.200287f}, 0.6f},
    {"dinner_ob_3.png", {208.22522f, 338.400299f}, 0.6f},
    {"dinner_ob_4.png", {271.323853f, 344.400299f}, 0.45f},
    {"cooking_ob_1.png", {171.267471f, 592.800476f}, 0.3f},
    {"cooking_ob_2.png", {188.394226f, 614.400452f}, 0.3f},
    {"cooking_ob_3.png", {94.64772f, 613.200378f}, 0.3f},
    {"cooking_ob_4.png", {263.211182f, 595.200378f}, 1.0f},
};

}  // namespace

engine::Scene* level_screen::createScene() { return common::makeScene<level_screen>(); }

bool level_screen::init() {
  if (!Layer::init()) return false;
  common::addSprite(this, "level_screen_bg.png", {512.0f, 384.0f});
  common::addSprite(this, "level_screen_cheractoe.png", {512.0f, 262.800262f});
  addBoards();
  addDecorations();

  buttons_ = shell::addLevelButtons(this, {57.0f, 710.0f}, {140.0f, 710.0f}, 0, 0.9f);
  Velmora::hideBannerAds();
  common::placeIconAdCorner(this, shell::screenIconAd("Frame.png", {488.0f, 640.0f}, 10, {488.0f, 650.0f}));
  video_ = shell::addVideoButton(this, {533.0f, 89.0f});

  common::listenTouches(this, true, [this](engine::Vec2 at) { onTouchBegan(at); });
  shell::backKeyToWorldMap(this);
  return true;
}

void level_screen::addBoards() {
  for (int k = 1; k <= kBoards; ++k) {
    const std::string digit = std::to_string(k);
    boards_[k] = common::addSprite(this, "popup_" + digit + ".png", {});
    const engine::Size board = boards_[k]->getContentSize();
    // The title is a child of its board, so it is placed in the board's own space: the middle of
    // the top edge, (150, 200) on a board of 300 by 200.
    titles_[k] =
        common::addSprite(boards_[k], "text_" + digit + ".png", {board.width / 2, board.height});
  }
  for (int k = 1; k <= kBoards; ++k) boards_[k]->setPosition(kBoardAt[k]);

  engine::Sprite* bubble = common::addSprite(boards_[4], "popup_bubble.png", {204.0f, 89.0f});
  // One round lasts 2.7 s: 0.5 s shown, 1.2 s fading out, 0.5 s gone, 0.5 s fading in.
  bubble->runAction(
      repeatForever(sequence(delay(0.5f), fadeTo(1.2f, 0), delay(0.5f), fadeTo(0.5f, 255))));
  engine::Sprite* sponge = common::addSprite(boards_[4], "popup_sponge.png", {179.0f, 62.0f});
  sponge->runAction(repeatForever(
      sequence(moveTo(0.3f, {229.0f, 116.0f}), moveTo(0.5f, {179.0f, 62.0f}), delay(0.5f))));
}

void level_screen::addDecorations() {
  for (const Decoration& d : kDecorations) {
    engine::Sprite* sprite = common::addSprite(this, d.image, kOffScreen, -1);
    sprite->setScale(d.scale);
    sprite->setPosition(d.at);
  }
  common::addSprite(this, "mop.png", {628.281738f, 706.800415f}, -1)
      ->setAnchorPoint({0.5f, 0.9f});
  common::addSprite(boards_[5], "toy_ob_1.png", {137.0f, 131.0f});
  // The first move leads to where the toy already stands, so it rests 0.5 s before its first trip;
  // in later rounds the same move brings it back.
  common::addSprite(boards_[5], "toy_ob_2.png", {114.0f, 91.0f})
      ->runAction(
          repeatForever(sequence(moveTo(0.5f, {114.0f, 91.0f}), moveTo(0.5f, {176.0f, 166.0f}))));
  // The fork glides right for 1 s, then place() puts it back at the start without a glide. A round
  // takes 1.8 s with its two pauses.
  common::addSprite(boards_[6], "popup_fork.png", {69.0f, 148.0f})
      ->runAction(repeatForever(sequence(moveTo(1.0f, {294.0f, 148.0f}), delay(0.5f),
                                         place({69.0f, 148.0f}), delay(0.3f))));
  common::addSprite(this, "popup_boy.png", {881.577637f, 130.800186f}, -1);
}

// Every test runs for every touch; none ends the handling.
void level_screen::onTouchBegan(engine::Vec2 at) {
  openPicked(at);
  if (common::hits(buttons_.moreGames, at)) {
    shell::openMoreApps(kBring);
  }
  if (common::hits(buttons_.back, at)) {
    common::playOnce(kBring);
    shell::goToWorldMap();
  }
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
  }
}

void level_screen::openPicked(engine::Vec2 at) {
  for (int k = 1; k <= kBoards; ++k) {
    engine::Sprite* board = boards_[k];
    // A board that fails a test is passed over, not treated as the end of the tap, so a chosen
    // board does not block another one under the same point.
    if (!common::hits(board, at) || board->getOpacity() != kReady || !board->isVisible())
      continue;
    common::playOnce(kBring);
    Which_Level_Tollivan = k;
    // Marked before the route is looked up, so a board without a route also clicks once and then
    // stays silent.
    board->setOpacity(kChosen);
    if (!routes::isRouted(kWorld, k)) return;  // boards 3 and 7 open nothing
    shell::openWithAds(kWorld, k);
    return;
  }
}
