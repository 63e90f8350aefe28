#pragma once
// The host application's own activity: the rate-us prompt, the app-open hook and the sponsor video.
// Each is one static call looked up on every use and skipped when the host lacks it.
class AdSponsor {
 public:
  AdSponsor() = delete;

  static void RateGame();             // Review_Popup
  static void AppOpenMethod();        // AppOpenMethod
  static void showVideoSponsorAds();  // showVideoSponsorAdsMethod
};
