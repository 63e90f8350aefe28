/*
 * Runs the world map, where pictures and boards squash at random intervals until one picture is
 * tapped. A touch passes through pickedWorld to openWorld, which stores the world in Which_Game,
 * plays the effects and lets the end of the squash call Replace_Scene. That global carries the
 * choice across the animation, and an action running on the background keeps further picks out
 * meanwhile.
 */
#include "shell/Level_Screen_Five.h"

#include <string>

#include "base/globals.h"
#include "bridges/BannerSqueeze.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "common/Actions.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/Particles.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

// Centre of the picture and foot of the board for one world; the board's anchor is at its bottom
// middle, so it squashes upwards from that point.
struct WorldPlace {
  engine::Vec2 picture;
  engine::Vec2 board;
};

// Index 1 School, 2 Home, 3 Tollivan, 4 Rumplebee, 5 Wisperlane.
constexpr WorldPlace kWorldPlaces[Level_Screen_Five::kWorlds + 1] = {
    {},
    {{884.843f, 354.78f}, {742.988f, 282.793f}},
    {{446.303f, 561.902f}, {530.734f, 529.078f}},
    {{171.609f, 378.846f}, {274.818f, 369.667f}},
    {{525.192f, 207.059f}, {408.112f, 153.04f}},
    {{873.728f, 577.727f}, {761.448f, 508.42f}},
};

// The largest 32-bit unsigned value: with pauses of seconds in every round, the repeat outlasts
// any session.
constexpr unsigned kIdleRepeats = 4294967295u;
constexpr float kTapGuard = 0.5f;
constexpr const char* kClick = "button_touch123k.mp3";

// Invites a tap now and then: a pause, the squash, another pause, each node with its own rhythm.
void idle(engine::Node* node, int shortest) {
  // Two separate draws, so the pauses before and after the squash can differ. Pictures pass 2 and
  // draw with the bounds 2 and 3 seconds; boards pass 3 and draw with 3 and 4.
  const int a = engine::random(shortest, shortest + 1);
  const int b = engine::random(shortest, shortest + 1);
  node->runAction(
      repeat(sequence(delay(float(a)), common::squash(), delay(float(b))), kIdleRepeats));
}

}  // namespace

engine::Scene* Level_Screen_Five::createScene() { return common::makeScene<Level_Screen_Five>(); }

Level_Screen_Five* Level_Screen_Five::create() {
  return engine::createAutoreleased<Level_Screen_Five>();
}

bool Level_Screen_Five::init() {
  if (!Layer::init()) return false;
  keepBackgroundMusicPlaying();
  Velmora::hideBannerAds();
  Velmora::removeVelmoraRewardListener();
  common::placeIconAdCorner(this, shell::screenIconAd("Framek.png", {80.0f, 92.0f}, 1010, {80.0f, 102.0f}));

  background_ = common::addSprite(this, "FLS_Map_bg.png", {512.0f, 384.0f});
  addWorlds();

  // Added after the worlds at the same default z, so the trees are drawn over pictures and boards
  // they overlap.
  engine::Sprite* tree1 = common::addSprite(this, "FLS_up_Tree1.png", {});
  engine::Sprite* tree2 = common::addSprite(this, "FLS_up_Tree2.png", {});
  tree1->setAnchorPoint({0.63f, 0.2f});
  tree1->setPosition(95.084f, 231.042f);
  tree2->setPosition(909.241f, 382.343f);

  tapParticle_ = common::addStoppedParticle(this, "All_tool_final_pa.plist", 50);

  moreGames_ = common::addSprite(this, "More_Games.png", {960.000183f, 700.0f}, 50);
  video_ = shell::addVideoButton(this, {920.0f, 89.0f});

  common::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  // The map is the top of the shell's navigation, so a key release here ends the director, while
  // on the level screens it leads back to this map.
  common::listenKeyRelease(this, [] { engine::Director::instance().end(); });
  return true;
}

void Level_Screen_Five::addWorlds() {
  for (int n = 1; n <= kWorlds; ++n) {
    const std::string digit = std::to_string(n);
    pictures_[n] = common::addSprite(this, "Level_Image_" + digit + ".png", {});
    idle(pictures_[n], 2);
    boards_[n] = common::addSprite(this, "Level_Image_Board_" + digit + ".png", {});
    boards_[n]->setAnchorPoint({0.5f, 0.0f});
    idle(boards_[n], 3);
  }
  for (int n = 1; n <= kWorlds; ++n) {
    pictures_[n]->setPosition(kWorldPlaces[n].picture);
    boards_[n]->setPosition(kWorldPlaces[n].board);
  }
}

// World number under the touch, or 0 for none, which onTouchBegan treats as nothing to open. The
// background must carry no other action: an endless one would make this return 0 for good.
int Level_Screen_Five::pickedWorld(engine::Vec2 at) const {
  if (background_->getNumberOfRunningActions() > 0) return 0;  // the tap guard
  for (int n = 1; n <= kWorlds; ++n)
    if (common::hits(pictures_[n], at)) return n;
  return 0;
}

void Level_Screen_Five::openWorld(int world) {
  // The delay shows nothing; it only counts as a running action on the background, which makes
  // pickedWorld refuse picks for half a second.
  background_->runAction(delay(kTapGuard));
  common::playOnce(kClick);
  Which_Game = world;
  common::burstAt(tapParticle_, pictures_[world]->getPosition());
  pictures_[world]->runAction(sequence(common::squash(), call([this] { Replace_Scene(); })));
}

void Level_Screen_Five::onTouchBegan(engine::Vec2 at) {
  if (const int world = pickedWorld(at)) openWorld(world);
  // The guard sits in pickedWorld alone, so More Games and the video button still answer while a
  // world is opening.
  if (common::hits(moreGames_, at)) {
    shell::openMoreApps(kClick);
  }
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
  }
}

void Level_Screen_Five::Replace_Scene() {
  if (Which_Game < 1 || Which_Game > kWorlds) return;
  engine::Director::instance().replaceScene(routes::createWorldScreen(Which_Game));
}
