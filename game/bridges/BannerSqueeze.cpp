/*
 * Makes room for the top banner by scaling a screen's root layer, and checks the looping music on
 * the same tick. Velmora supplies the height in pixels, and bannerShareOfScreen turns it into a
 * fraction of the window height recorded at launch.
 */
#include "bridges/BannerSqueeze.h"

#include "base/globals.h"
#include "bridges/Velmora.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/node.h"

namespace {
constexpr const char* kMusic = "BGM_game3_briskk.mp3";
constexpr float kMusicVolume = 0.6f;
}  // namespace

void keepBackgroundMusicPlaying() {
  if (engine::AudioEngine::isLoop(soundbg)) return;  // a paused music counts as looping
  soundbg = engine::AudioEngine::play2d(kMusic, true, kMusicVolume);
}

float bannerShareOfScreen(int bannerHeight) {
  if (bannerHeight == 0) return 0.0f;
  if (Device_Resosultion_Height <= 0.0f) {
    engine::log("banner squeeze: no screen height recorded; banner of %d px ignored", bannerHeight);
    return 0.0f;
  }
  if (bannerHeight < 0 || float(bannerHeight) >= Device_Resosultion_Height) {
    engine::log("banner squeeze: banner height %d px out of range for a screen of %.0f px; ignored",
                bannerHeight, double(Device_Resosultion_Height));
    return 0.0f;
  }
  return float(bannerHeight) / Device_Resosultion_Height;
}

float bannerLoweredY(float y, int bannerHeight) {
  if (bannerShareOfScreen(bannerHeight) == 0.0f) return y;
  // With y 400, a banner of 90 and a screen of 720, this gives 400 - 50 = 350.
  return y - y * float(bannerHeight) / Device_Resosultion_Height;
}

void GetBannerHeight(engine::Node* layer) {
  keepBackgroundMusicPlaying();
  // A squeezed layer fails the scale test, so repeated calls cannot shrink it further; a height of
  // 0 leaves the scale at 1 and the next call tries again.
  if (layer == nullptr || layer->getScaleY() != 1.0f) return;
  layer->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
  layer->setScaleY(layer->getScaleY() - bannerShareOfScreen(Velmora::getBannerHeight()));
}

void viewScale(engine::Node* layer) {
  using namespace engine::actions;
  GetBannerHeight(layer);
  // Needs a real layer: unlike GetBannerHeight, this line does not accept null.
  layer->runAction(repeatForever(
      sequence(delay(1.0f), call([layer] { GetBannerHeight(layer); }))));
}
