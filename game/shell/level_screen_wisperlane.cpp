/*
 * Builds a screen with the coin total and seven swaying room pictures, and opens the room that is
 * tapped. Before it adds its pictures, init drops the reward listener, hides the banners and
 * resets globals it shares with other screens. The coin label is shared too, through
 * Coin_Panal_No. Taps run through onTouchBegan to openPicked, where a short delay running on the
 * background holds off a second opening.
 */
#include "shell/level_screen_wisperlane.h"

#include <string>

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "common/Listeners.h"
#include "common/Nodes.h"
#include "common/SceneFactory.h"
#include "common/Sounds.h"
#include "shell/Navigation.h"

namespace {

using namespace engine::actions;

constexpr int kWorld = 5;
constexpr float kTapGuard = 0.3f;
constexpr const char* kTouch = "button_touch.mp3";

// Centres of the top edges, not of the pictures: addRooms sets the anchor to (0.5, 1), which is
// also the line the rocking tilts about.
constexpr engine::Vec2 kRoomTopAt[level_screen_wisperlane::kRooms + 1] = {
    {},
    {173.48114f, 189.440247f},
    {159.664062f, 389.120331f},
    {198.044861f, 618.496399f},
    {512.0f, 718.848389f},
    {854.387939f, 585.0f},
    {853.03186f, 389.0f},
    {797.398987f, 190.578064f},
};

// Forever, one second each: tilt to -10, 0, +10, 0 degrees about the picture's top edge.
engine::ActionPtr rocking() {
  return repeatForever(sequence(rotateXTo(1.0f, -10.0f), rotateXTo(1.0f, 0.0f),
                                rotateXTo(1.0f, 10.0f), rotateXTo(1.0f, 0.0f)));
}

}  // namespace

engine::Scene* level_screen_wisperlane::createScene() {
  return common::makeScene<level_screen_wisperlane>();
}

// Another screen may have put its own label in the global before this one is destroyed; the
// comparison keeps that pointer from being cleared.
level_screen_wisperlane::~level_screen_wisperlane() {
  // The label goes with this screen; nothing may reach it through the global afterwards.
  if (Coin_Panal_No == coins_) Coin_Panal_No = nullptr;
}

bool level_screen_wisperlane::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();
  addCoinPanel();
  Velmora::hideRectangleBanner();
  Velmora::hideBannerAds();
  if (Velmora::isIconADLoaded()) Velmora::hideIconAd();
  money_cut = false;
  MoneyStoryVar = 0;
  icon_ad_pos_type = 0;

  background_ = common::addSprite(this, "Level_New_Bg.png", {512.0f, 384.0f});
  common::addSprite(this, "Level_character.png", {498.0f, 297.0f});
  addRooms();

  buttons_ = shell::addLevelButtons(this, {868.112793f, 700.0f}, {968.112793f, 700.0f}, 0, 0.9f);
  video_ = shell::addVideoButton(this, {533.0f, 89.0f});

  common::listenTouches(this, true, [this](engine::Vec2 at) { onTouchBegan(at); });
  shell::backKeyToWorldMap(this);
  return true;
}

void level_screen_wisperlane::addCoinPanel() {
  engine::Sprite* panel = common::addSprite(this, "XV_coin_panel.png", {120.0f, 734.4f}, 2000);
  engine::Label* coins = engine::Label::createWithTTF("10000", "SV_Font.ttf", 35);
  coins->setTextColor(engine::Color4B{152, 50, 28, 255});
  coins->setPosition(102.0f, 29.0f);
  panel->addChild(coins, 0);
  Coin_Panal_No = coins_ = coins;
  coins->setString(std::to_string(Total_Coin));
}

void level_screen_wisperlane::addRooms() {
  for (int k = 1; k <= kRooms; ++k) {
    rooms_[k] =
        common::addSprite(this, "level_screen_view" + std::to_string(k) + ".png", kRoomTopAt[k]);
    rooms_[k]->setAnchorPoint({0.5f, 1.0f});
  }
  for (int k = 1; k <= kRooms; ++k) {
    engine::Sprite* room = rooms_[k];
    // Room k starts after k seconds. A swing lasts 4 s, so neighbours are a quarter swing apart,
    // and rooms 1 and 5 move in step.
    room->runAction(sequence(delay(float(k)), call([room] { room->runAction(rocking()); })));
  }
}

void level_screen_wisperlane::onTouchBegan(engine::Vec2 at) {
  if (common::hits(video_, at)) {
    shell::openSponsorVideo();
    return;
  }
  if (common::hits(buttons_.back, at)) {  // the handling goes on
    common::playOnce(kTouch);
    Velmora::removeVelmoraRewardListener();
    shell::goToWorldMap();
  }
  if (common::hits(buttons_.moreGames, at)) {
    common::playOnce(kTouch);
    Velmora::removeVelmoraRewardListener();
    Velmora::showMoreApps();
  }
  // Back and More Games fall through to here; only the video button keeps a tap from the rooms.
  openPicked(at);
}

void level_screen_wisperlane::openPicked(engine::Vec2 at) {
  // The guard is the only action the background runs, so a count above 0 means that the last
  // opening was under 0.3 s ago.
  if (background_->getNumberOfRunningActions() > 0) return;
  for (int n = 1; n <= kRooms; ++n) {
    if (!common::hits(rooms_[n], at)) continue;
    // A room without a route leaves before the guard and the click, so the tap has no effect.
    if (!routes::isRouted(kWorld, n)) return;
    background_->runAction(delay(kTapGuard));
    common::playOnce(kTouch);
    Which_Level_Wisperlane = n;
    shell::openWithAds(kWorld, n, n != 1);  // the kitchen opens without a top banner
    return;
  }
}
