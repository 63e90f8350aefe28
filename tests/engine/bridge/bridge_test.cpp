#include "engine/bridge.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/events.h"

using engine::EventStream;
using engine::JavaBridge;
using engine::StandInHost;

namespace {

constexpr const char* kAds = "org/example/ads/AdBridge";
constexpr const char* kActivity = "org/example/app/AppActivity";

class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventStream::instance().reset();
    host = std::make_shared<StandInHost>();
    JavaBridge::instance().setBackend(host);
  }
  // The bridge is a process-wide singleton, so a host left installed here would carry over into
  // the next test.
  void TearDown() override { JavaBridge::instance().setBackend(nullptr); }
  static JavaBridge& bridge() { return JavaBridge::instance(); }
  std::shared_ptr<StandInHost> host;
};

TEST_F(BridgeTest, CallsAreTracedWithTheLastPartOfTheClassPathAndTheirArguments) {
  host->declareVoid(kAds, "showIconAd", "(FFFF)V");
  bridge().callStaticVoid(kActivity, "AppOpenMethod", "()V");
  bridge().callStaticVoid(kAds, "showIconAd", "(FFFF)V", {10.5f, 20.0f, 100.0f, 1.0f});
  // A class path without slashes is traced whole. The arguments cover each type in the descriptor:
  // the string is quoted and escaped, and 1 << 40 prints as 1099511627776, which would not fit in
  // 32 bits.
  bridge().callStaticVoid("Plain", "log", "(Ljava/lang/String;IZJD)V",
                          {std::string("say \"hi\""), int32_t(-3), true, int64_t(1) << 40, 0.25});

  std::vector<std::string> texts;
  for (const auto& e : EventStream::instance().find("bridge")) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "AppActivity AppOpenMethod ()V",
                       "AdBridge showIconAd (FFFF)V 10.5 20 100 1",
                       R"(Plain log (Ljava/lang/String;IZJD)V "say \"hi\"" -3 true 1099511627776 0.25)"}));
  // Only showIconAd was declared, yet the host's list holds all three calls, so an undeclared
  // method is still recorded.
  ASSERT_EQ(host->calls().size(), 3u);
  EXPECT_EQ(host->calls()[1].name, "showIconAd");
  EXPECT_EQ(host->calls()[1].args.size(), 4u);
}

TEST_F(BridgeTest, AnswersComeFromTheStandInHost) {
  host->answer(kAds, "isInterstitialReady", "()Ljava/lang/String;", std::string("yes"));
  host->answer(kAds, "getBannerHeight", "()I", int32_t(90));
  EXPECT_EQ(bridge().callStaticString(kAds, "isInterstitialReady", "()Ljava/lang/String;"), "yes");
  EXPECT_EQ(bridge().callStaticInt(kAds, "getBannerHeight", "()I"), 90);
  host->answer(kAds, "getBannerHeight", "()I", int32_t(0));  // answers can change mid-run
  EXPECT_EQ(bridge().callStaticInt(kAds, "getBannerHeight", "()I"), 0);
  EXPECT_TRUE(host->hasStaticMethod(kAds, "getBannerHeight", "()I"));
}

TEST_F(BridgeTest, AMethodThatCannotBeFoundIsSkipped) {
  host->answer(kAds, "getBannerHeight", "()I", int32_t(90));
  // 1e12 lies beyond the int32_t range and NaN has no integer value; both must come back as 0
  // rather than a wrapped or undefined conversion.
  host->answer(kAds, "huge", "()I", 1e12);
  host->answer(kAds, "nan", "()I", std::numeric_limits<double>::quiet_NaN());
  // Wrong descriptor, removed method, unknown class: not found.
  EXPECT_EQ(bridge().callStaticInt(kAds, "getBannerHeight", "()J"), 0);
  EXPECT_EQ(bridge().callStaticString(kAds, "isInterstitialReady", "()Ljava/lang/String;"),
            std::nullopt);
  // The method exists, but its answer is an integer, so a string call gives nullopt instead of
  // converted text.
  EXPECT_EQ(bridge().callStaticString(kAds, "getBannerHeight", "()I"), std::nullopt);
  EXPECT_EQ(bridge().callStaticInt(kAds, "huge", "()I"), 0);
  EXPECT_EQ(bridge().callStaticInt(kAds, "nan", "()I"), 0);
  host->remove(kAds, "getBannerHeight", "()I");
  EXPECT_EQ(bridge().callStaticInt(kAds, "getBannerHeight", "()I"), 0);
  EXPECT_NO_THROW(bridge().callStaticVoid("Nowhere", "nothing", "()V"));

  bridge().setBackend(nullptr);  // no host at all
  EXPECT_EQ(bridge().callStaticInt(kAds, "getBannerHeight", "()I"), 0);
  EXPECT_EQ(bridge().callStaticString(kAds, "x", "()Ljava/lang/String;"), std::nullopt);
  // Nine is the number of calls above: seven with the host installed and two after it was taken
  // away.
  EXPECT_EQ(EventStream::instance().count("bridge"), 9u);  // skipped calls are still traced
}

}  // namespace
