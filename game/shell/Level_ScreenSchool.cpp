#include "shell/Level_ScreenSchool.h"

#include <string>

#include "app/globals.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/sprite.h"
#include "shell/ActivityRoutes.h"
#include "shell/Level_Screen_Five.h"
#include "shell/ShellKit.h"

namespace {

constexpr int kWorld = 1;
constexpr uint8_t kReady = 255;
constexpr uint8_t kChosen = 254;
constexpr const char* kClick = "button_touch123k.mp3";

constexpr engine::Vec2 kPictureAt[Level_ScreenSchool::kActivities + 1] = {
    {},
    {218.0f, 699.46f}, {525.82f, 699.46f}, {816.74f, 699.46f},  // top row
    {525.82f, 469.84f},                                         // middle
    {218.0f, 244.5f},  {525.82f, 244.5f},  {816.74f, 244.5f},   // bottom row
};

}  // namespace

engine::Scene* Level_ScreenSchool::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (auto* layer = engine::createAutoreleased<Level_ScreenSchool>()) scene->addChild(layer);
  return scene;
}

bool Level_ScreenSchool::init() {
  if (!Layer::init()) return false;
  Velmora::removeVelmoraRewardListener();

  shellkit::addSprite(this, "Dhunk.png", {512.0f, 384.0f});
  back_ = shellkit::addSprite(this, "Back_Button.png", {46.0f, 722.0f}, 50);
  moreGames_ = shellkit::addSprite(this, "More_Games.png", {46.0f, 632.0f}, 50);
  moreGames_->runAction(shellkit::pulse(1.1f, 1.0f));
  video_ = shellkit::addSprite(this, "YoutubeButton.png", {920.0f, 390.0f}, 12, 0.5f);
  video_->runAction(shellkit::pulse(0.6f, 0.5f));

  Velmora::hideBannerAds();
  shellkit::placeIconAd(this, "Framek.png", {80.0f, 384.0f}, 1010, {80.0f, 394.0f});

  for (int n = 1; n <= kActivities; ++n) {
    pictures_[n] = shellkit::addSprite(this, "000" + std::to_string(n) + "k.png", kPictureAt[n], 5,
                                       0.95f);
    pictures_[n]->setOpacity(kReady);
    pictures_[n]->setAnchorPoint({0.5f, 0.9f});
  }

  shellkit::listenTouches(this, false, [this](engine::Vec2 at) { onTouchBegan(at); });
  shellkit::listenKeyRelease(this, [] {
    engine::Director::instance().replaceScene(Level_Screen_Five::createScene());
  });
  return true;
}

void Level_ScreenSchool::onTouchBegan(engine::Vec2 at) {
  if (shellkit::hits(moreGames_, at)) {
    shellkit::click(kClick);
    Velmora::showMoreApps();
    return;
  }
  if (shellkit::hits(back_, at)) {
    Velmora::removeVelmoraRewardListener();
    engine::Director::instance().replaceScene(Level_Screen_Five::createScene());
    shellkit::click(kClick);
    return;
  }
  openPicked(at);
  if (shellkit::hits(video_, at)) {
    shellkit::click("button_touch.mp3");
    AdSponsor::showVideoSponsorAds();
  }
}

bool Level_ScreenSchool::openPicked(engine::Vec2 at) {
  for (int n = 1; n <= kActivities; ++n) {
    if (!shellkit::hits(pictures_[n], at) || pictures_[n]->getOpacity() != kReady) continue;
    if (!routes::isRouted(kWorld, n)) return false;
    Velmora::removeVelmoraRewardListener();
    Which_Level_School = n;
    shellkit::click(kClick);
    pictures_[n]->setOpacity(kChosen);
    Velmora::showInterstitialAds();
    Velmora::showBannerAdsTop();
    return routes::openActivity(kWorld, n, false);
  }
  return false;
}
