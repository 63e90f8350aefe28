#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "base/globals.h"
#include "bridges/AdSponsor.h"
#include "bridges/Velmora.h"
#include "engine/director.h"
#include "engine/testing.h"
#include "game/shell/ShellTestKit.h"

namespace {

using engine::testing::Driver;

void useFrame(float w, float h) {
  engine::Director& director = engine::Director::instance();
  director.setFrameSize(w, h);
  director.setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::EXACT_FIT);
}

TEST(VelmoraReadiness, OnlyTheExactAnswerYesCounts) {
  Driver driver;
  shelltest::AdHost host;
  struct Case {
    const char* answer;
    bool ready;
  };
  for (const Case& c : {Case{"YES", true}, Case{"yes", false}, Case{"YES ", false},
                        Case{" YES", false}, Case{"", false}, Case{"NO", false}}) {
    host.iconReady(false);
    host.answer("isIconLoaded", c.answer);
    host.answer("isLoadinterstitialAd", c.answer);
    EXPECT_EQ(Velmora::isIconADLoaded(), c.ready) << '"' << c.answer << '"';
    EXPECT_EQ(Velmora::isInterstitalADLoaded(), c.ready) << '"' << c.answer << '"';
  }
  host.host().remove(host_classes::kVelmoraBridge, "isIconLoaded", "()Ljava/lang/String;");
  EXPECT_FALSE(Velmora::isIconADLoaded());
}

TEST(VelmoraBannerHeight, ReadsTheLeadingDecimalNumber) {
  struct Case {
    const char* text;
    int height;
  };
  for (const Case& c :
       {Case{"90", 90}, Case{"12px", 12}, Case{"px", 0}, Case{"", 0}, Case{"-5", -5},
        Case{"  42\n", 42}, Case{"+7", 7}, Case{"-", 0}, Case{"99999999999", INT_MAX},
        Case{"-99999999999", INT_MIN}, Case{"2147483647", INT_MAX}, Case{"-2147483648", INT_MIN}}) {
    EXPECT_EQ(parseBannerHeight(c.text), c.height) << '"' << c.text << '"';
  }
  Driver driver;
  shelltest::AdHost host;
  host.bannerHeight("90");
  EXPECT_EQ(Velmora::getBannerHeight(), 90);
  host.host().remove(host_classes::kVelmoraBridge, "bannerHeight", "()Ljava/lang/String;");
  EXPECT_EQ(Velmora::getBannerHeight(), 0);
}

TEST(VelmoraIconAd, SendsTheBoxInScreenPixelsAndAnEmptyBoxToHide) {
  struct Case {
    float frameW, frameH;
    bool show;
    const char* sent;
  };
  for (const Case& c : {Case{2048, 1536, true, "showIconAd (IIII)V 60 1232 200 200"},
                        Case{1024, 768, true, "showIconAd (IIII)V 30 616 100 100"},
                        Case{1920, 1080, false, "showIconAd (IIII)V 0 1080 0 0"}}) {
    Driver driver(engine::Size(c.frameW, c.frameH));
    shelltest::AdHost host;
    useFrame(c.frameW, c.frameH);
    driver.clearEvents();
    if (c.show)
      Velmora::showIconAd(80, 102, 100, 100);
    else
      Velmora::hideIconAd();
    EXPECT_EQ(shelltest::bridgeCalls(),
              std::vector<std::string>{std::string("VelmoraBridge ") + c.sent});
  }
}

TEST(VelmoraIconAd, ABoxBeyondThePixelRangeIsHeldAtTheLimit) {
  Driver driver;
  useFrame(1024, 768);
  EXPECT_EQ(iconAdPixelBox(1e12f, 0, 100, 100).left, INT_MAX);
  EXPECT_EQ(iconAdPixelBox(-1e12f, 0, 100, 100).left, INT_MIN);
  EXPECT_EQ(iconAdPixelBox(0, 0, std::nanf(""), 100).width, 0);
}

TEST(Bridges, EachOperationMakesOneCallByItsExactMethodAndDescriptor) {
  Driver driver;
  shelltest::AdHost host;
  struct Case {
    std::function<void()> call;
    const char* sent;
  };
  const Case cases[] = {
      {[] { Velmora::ShowOverlayAD(); }, "VelmoraBridge ShowAlertAD ()V"},
      {[] { Velmora::showMoreApps(); }, "VelmoraBridge moreApps ()V"},
      {[] { Velmora::showBannerAdsTop(); }, "VelmoraBridge bannerAdTop ()V"},
      {[] { Velmora::hideBannerAds(); }, "VelmoraBridge hideBanner ()V"},
      {[] { Velmora::showInterstitialAds(); }, "VelmoraBridge interstitialAd ()V"},
      {[] { Velmora::hideRectangleBanner(); }, "VelmoraBridge rectangleBannerHide ()V"},
      {[] { Velmora::showRectangleBanner(Velmora::POSITION_4); },
       "VelmoraBridge showRectangleBanner (I)V 4"},
      {[] { Velmora::isIconADLoaded(); }, "VelmoraBridge isIconLoaded ()Ljava/lang/String;"},
      {[] { Velmora::isInterstitalADLoaded(); },
       "VelmoraBridge isLoadinterstitialAd ()Ljava/lang/String;"},
      {[] { Velmora::getBannerHeight(); }, "VelmoraBridge bannerHeight ()Ljava/lang/String;"},
      {[] { AdSponsor::RateGame(); }, "AppActivity Review_Popup ()V"},
      {[] { AdSponsor::AppOpenMethod(); }, "AppActivity AppOpenMethod ()V"},
      {[] { AdSponsor::showVideoSponsorAds(); }, "AppActivity showVideoSponsorAdsMethod ()V"},
  };
  for (const Case& c : cases) {
    driver.clearEvents();
    host.host().clearCalls();
    c.call();
    EXPECT_EQ(shelltest::bridgeCalls(), std::vector<std::string>{c.sent});
    EXPECT_EQ(host.host().calls().size(), 1u) << c.sent;
  }
  // A host without the method: the call is skipped and nothing breaks.
  host.host().remove(host_classes::kAppActivity, "Review_Popup", "()V");
  AdSponsor::RateGame();
}

struct CountingListener : VelmoraRewardListener {
  int loaded = 0, failed = 0, earned = 0;
  void onRewardAdLoaded() override { ++loaded; }
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override { ++earned; }
};

TEST(VelmoraRewardCallbacks, ReachOnlyARegisteredListenerAndOnlyItsOwnSlot) {
  Driver driver;
  Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded(nullptr, nullptr);  // no one

  CountingListener listener;
  Velmora::setVelmoraRewardListener(&listener);
  Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded(nullptr, nullptr);
  EXPECT_EQ(listener.loaded, 1);
  EXPECT_EQ(listener.failed + listener.earned, 0);
  Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardAdFailedToLoad(nullptr, nullptr);
  Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward(nullptr, nullptr);
  EXPECT_EQ(listener.failed, 1);
  EXPECT_EQ(listener.earned, 1);

  Velmora::removeVelmoraRewardListener();
  Velmora::removeVelmoraRewardListener();
  EXPECT_EQ(velmoraRewardListener, nullptr);
  Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward(nullptr, nullptr);
  EXPECT_EQ(listener.earned, 1);
}

}  // namespace
