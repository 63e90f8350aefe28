/*
 * Turns the game's advertising requests into static Java calls on one bridge class, and passes
 * rewarded-video events back from Java. Two values need conversion on the way: the banner height
 * from text to int, and the icon box from design units to screen pixels. Events come in through
 * the extern "C" functions and reach whichever listener the global velmoraRewardListener holds at
 * that moment.
 */
#include "bridges/Velmora.h"

#include <climits>
#include <cstdint>

#include "base/globals.h"
#include "bridges/HostClasses.h"
#include "engine/bridge.h"
#include "engine/director.h"

namespace {

constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;
constexpr const char* kVoid = "()V";
constexpr const char* kString = "()Ljava/lang/String;";

// The descriptor must match the arguments in number and type; the defaults suit a method that
// takes none.
void callVoid(const char* method, const char* descriptor = kVoid,
              const std::vector<engine::JavaValue>& args = {}) {
  engine::JavaBridge::instance().callStaticVoid(host_classes::kVelmoraBridge, method, descriptor,
                                                args);
}

// A missing answer counts as no, and the comparison is exact, so "yes" is also no.
bool answersYes(const char* method) {
  auto answer = engine::JavaBridge::instance().callStaticString(host_classes::kVelmoraBridge,
                                                                method, kString);
  return answer && *answer == "YES";
}

void sendIconBox(const IconAdPixelBox& box) {
  callVoid("showIconAd", "(IIII)V", {box.left, box.top, box.width, box.height});
}

// Truncates toward zero; values beyond the int range (or NaN) would be undefined, so they are held
// at the nearest limit (0 for NaN).
int truncated(float v) {
  // NaN is the only value that differs from itself.
  if (!(v == v)) return 0;
  // A float cannot hold INT_MAX exactly, so the test is against 2^31, the first value that no
  // longer fits.
  if (v >= 2147483648.0f) return INT_MAX;
  if (v <= -2147483648.0f) return INT_MIN;
  return int(v);
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed. The
// terminating zero is outside it, so skipping stops at the end of the text.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int parseBannerHeight(const char* text) {
  if (text == nullptr) return 0;
  const char* p = text;
  while (isSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  if (*p < '0' || *p > '9') return 0;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The extra 1 lets 2147483648 through, which is valid after a minus sign. Stopping above it
    // keeps the next multiplication by ten far inside 64 bits.
    if (value > int64_t(INT_MAX) + 1) break;  // already beyond the range on either side
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

IconAdPixelBox iconAdPixelBox(float x, float y, float width, float height) {
  const engine::Director& director = engine::Director::instance();
  const engine::Size frame = director.getFrameSize();
  const float scaleX = director.getScaleX();
  const float scaleY = director.getScaleY();
  // Offsets are measured from the centre of both the design area and the frame. With a 2048 by
  // 1536 frame and scales of 2, a 100 by 100 box at (512, 384) gives left 1024 - 100 = 924, top
  // 768 - 100 = 668 and a size of 200 by 200.
  const float left = frame.width / 2 + (x - width / 2 - kDesignWidth / 2) * scaleX;
  // Design y grows upwards and host pixels grow downwards, hence the subtraction and the box's
  // upper edge at y + height / 2.
  const float top = frame.height / 2 - (y + height / 2 - kDesignHeight / 2) * scaleY;
  return {truncated(left), truncated(top), truncated(width * scaleX), truncated(height * scaleY)};
}

bool Velmora::isIconADLoaded() { return answersYes("isIconLoaded"); }
bool Velmora::isInterstitalADLoaded() { return answersYes("isLoadinterstitialAd"); }
void Velmora::ShowOverlayAD() { callVoid("ShowAlertAD"); }
void Velmora::showMoreApps() { callVoid("moreApps"); }
void Velmora::showBannerAdsTop() { callVoid("bannerAdTop"); }
void Velmora::hideBannerAds() { callVoid("hideBanner"); }
void Velmora::showInterstitialAds() { callVoid("interstitialAd"); }
void Velmora::hideRectangleBanner() { callVoid("rectangleBannerHide"); }

int Velmora::getBannerHeight() {
  auto answer = engine::JavaBridge::instance().callStaticString(host_classes::kVelmoraBridge,
                                                                "bannerHeight", kString);
  return answer ? parseBannerHeight(answer->c_str()) : 0;
}

void Velmora::showRectangleBanner(rectangleBannerPostion position) {
  callVoid("showRectangleBanner", "(I)V", {int32_t(position)});
}

void Velmora::showIconAd(float x, float y, float width, float height) {
  sendIconBox(iconAdPixelBox(x, y, width, height));
}

void Velmora::hideIconAd() { sendIconBox(iconAdPixelBox(0, 0, 0, 0)); }

// Replaces any earlier listener without taking ownership, so a listener must be removed before it
// is destroyed.
void Velmora::setVelmoraRewardListener(VelmoraRewardListener* listener) {
  velmoraRewardListener = listener;
}

void Velmora::removeVelmoraRewardListener() { velmoraRewardListener = nullptr; }

extern "C" {
// Java finds these functions by name, built from package, class and method, so renaming one breaks
// its link to the host.
void Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded(void*, void*) {
  if (velmoraRewardListener != nullptr) velmoraRewardListener->onRewardAdLoaded();
}
void Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardAdFailedToLoad(void*, void*) {
  if (velmoraRewardListener != nullptr) velmoraRewardListener->onRewardAdFailedToLoad();
}
void Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward(void*, void*) {
  if (velmoraRewardListener != nullptr) velmoraRewardListener->onUserEarnedReward();
}
}
