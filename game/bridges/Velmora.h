#pragma once
// The advertising service, reached through static methods of its bridge class in the host. Each
// operation looks its method up on every call and is skipped when the host lacks it (a readiness
// query then answers false, the banner height 0). The bridge keeps no state besides the listener.

// Receives the rewarded-video events of the three native callbacks below.
class VelmoraRewardListener {
 public:
  virtual void onRewardAdLoaded() = 0;
  virtual void onRewardAdFailedToLoad() = 0;
  virtual void onUserEarnedReward() = 0;

 protected:
  ~VelmoraRewardListener() = default;  // never deleted through the bridge: it does not own it
};

class Velmora {
 public:
  // A placement code of the advertising service, passed on as an int; its meaning is the service's.
  // The game passes only 4 (under the go-home pop-up).
  enum rectangleBannerPostion : int { POSITION_4 = 4 };

  Velmora() = delete;

  static bool isIconADLoaded();         // true only for the answer "YES"
  static bool isInterstitalADLoaded();  // true only for the answer "YES"
  static void ShowOverlayAD();
  static void showMoreApps();
  static void showBannerAdsTop();
  static int getBannerHeight();  // screen pixels, read from the host's decimal text; 0 for none
  static void hideBannerAds();
  static void showInterstitialAds();
  static void showRectangleBanner(rectangleBannerPostion position);
  static void hideRectangleBanner();
  // A box in design units centred on (x, y); the host receives it in whole screen pixels as
  // (left, top measured down from the screen's top edge, width, height).
  static void showIconAd(float x, float y, float width, float height);
  static void hideIconAd();  // the same host method with an empty box
  static void setVelmoraRewardListener(VelmoraRewardListener* listener);
  static void removeVelmoraRewardListener();
};

// The host's pixel box for a design box centred on (x, y), as showIconAd sends it.
struct IconAdPixelBox {
  int left, top, width, height;
  bool operator==(const IconAdPixelBox&) const = default;
};
IconAdPixelBox iconAdPixelBox(float x, float y, float width, float height);

// The banner height as the host reports it: decimal text with optional leading white space and
// sign; trailing text is ignored; no number reads 0; out of the int range reads the nearest limit.
int parseBannerHeight(const char* text);

// Native callbacks of the host's rewarded-video class; each calls the registered listener, if any,
// on the thread the host calls from. The two pointers stand for the Java environment and class.
extern "C" {
__attribute__((visibility("default"))) void
Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded(void* env, void* clazz);
__attribute__((visibility("default"))) void
Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardAdFailedToLoad(void* env, void* clazz);
__attribute__((visibility("default"))) void
Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward(void* env, void* clazz);
}
