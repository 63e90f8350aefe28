// The Java bridge against a real JVM: the classes under java/ stand in for the host application with
// the exact method names and descriptors the game calls; the game's shared library is loaded the way
// the host loads it (System.load, which runs JNI_OnLoad).
#include <gtest/gtest.h>

#ifdef KIDSGAME_HAVE_JVM

#include <dlfcn.h>
#include <jni.h>

#include <string>
#include <thread>
#include <vector>

#include "bridge/jni/jni_backend.h"
#include "bridges/AdSponsor.h"
#include "bridges/HostClasses.h"
#include "bridges/Velmora.h"
#include "engine/bridge.h"
#include "engine/events.h"

// The VM relies on its own SIGSEGV handling; it never frees its own start-up allocations.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjli.so\n"; }

namespace {

using engine::JavaBridge;
using engine::JavaValue;

const char* const kProbe = "org/kidsgame/probe/Probe";
const char* const kRewarded = "com/sdk/velmora/VelmoraRewardedAdmob";

// Stays null when the VM cannot be created; the fixture's SetUp checks it before a test uses
// env().
JavaVM* gVm = nullptr;

// Looked up for each use, because a JNIEnv is valid only on its own thread.
JNIEnv* env() { return engine::jni::currentEnv(gVm); }

// Calls a static Java method of the test's own (String)V / ()String shapes, outside the bridge.
std::string javaString(const char* cls, const char* name) {
  jclass c = env()->FindClass(cls);
  jmethodID m = env()->GetStaticMethodID(c, name, "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env()->CallStaticObjectMethod(c, m));
  std::string out = engine::jni::toUtf8(env(), s);
  // This thread calls Java from native code and does not return to it, so the VM would not free
  // these local references by itself and they would pile up over the tests.
  env()->DeleteLocalRef(s);
  env()->DeleteLocalRef(c);
  return out;
}

void javaWithString(const char* cls, const char* name, const std::string& arg) {
  jclass c = env()->FindClass(cls);
  jmethodID m = env()->GetStaticMethodID(c, name, "(Ljava/lang/String;)V");
  jstring s = engine::jni::newJavaString(env(), arg);
  env()->CallStaticVoidMethod(c, m, s);
  // The exception is dealt with before anything else: ExceptionDescribe prints it and also clears
  // it, and most JNI calls are not allowed while one is pending.
  const bool threw = env()->ExceptionCheck();
  if (threw) env()->ExceptionDescribe();
  env()->DeleteLocalRef(s);
  env()->DeleteLocalRef(c);
  // ASSERT_FALSE needs a function returning void, and leaves only this helper: the calling test
  // goes on after the failure.
  ASSERT_FALSE(threw) << cls << "." << name;
}

// Starts the VM once for the whole program, because a process can hold only one and it cannot be
// created again after being destroyed. So it stays up to the end, and the tests share its Java
// state.
class JvmEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string classPath = std::string("-Djava.class.path=") + KIDSGAME_JAVA_CLASSES;
    // The options only point to their text, so classPath must live until JNI_CreateJavaVM returns.
    // -Xcheck:jni has the VM check the JNI calls made to it, and -Xrs reduces its use of signals.
    JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                              {const_cast<char*>("-Xcheck:jni"), nullptr},
                              {const_cast<char*>("-Xrs"), nullptr}};
    // The zeroed struct leaves ignoreUnrecognized false, so an option the VM does not know makes
    // the start fail instead of being passed over.
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    JNIEnv* e = nullptr;
    if (JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&e), &args) != JNI_OK) gVm = nullptr;
    // Must follow the VM's start and come before the tests, which find their backend already in
    // place.
    if (gVm) javaWithString(kRewarded, "load", KIDSGAME_NATIVE_LIBRARY);
  }
};

// Registered while globals are initialised, before the tests run. GoogleTest takes ownership of
// the object, so it is not deleted here.
const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

class JniBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test reaches env() without
    // a VM.
    ASSERT_NE(gVm, nullptr) << "the JVM did not start";
    // Taking a record also empties it. Both results are dropped here, so each test compares only
    // its own calls.
    takeVelmoraCalls();
    takeActivityCalls();
  }
  std::string takeVelmoraCalls() { return javaString("com/sdk/velmora/VelmoraBridge", "takeCalls"); }
  std::string takeActivityCalls() { return javaString("org/kidsgame/app/AppActivity", "takeCalls"); }
  // Goes through the bridge under test, so the query test also needs three string arguments to
  // arrive in order.
  void setAnswers(const std::string& icon, const std::string& interstitial, const std::string& banner) {
    JavaBridge::instance().callStaticVoid(host_classes::kVelmoraBridge, "setAnswers",
                                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                          {icon, interstitial, banner});
  }
};

TEST_F(JniBridge, LoadingTheLibraryInstallsTheJniBackend) {
  // No test installs a backend, so finding this type shows that loading the library did it. The
  // cast gives null for no backend as well as for another type.
  EXPECT_NE(dynamic_cast<engine::jni::JniBackend*>(JavaBridge::instance().backend()), nullptr);
}

TEST_F(JniBridge, EveryAdvertisingAndActivityCallReachesTheHostMethodByName) {
  Velmora::ShowOverlayAD();
  Velmora::showMoreApps();
  Velmora::showBannerAdsTop();
  Velmora::hideBannerAds();
  Velmora::showInterstitialAds();
  Velmora::showRectangleBanner(Velmora::POSITION_4);
  Velmora::hideRectangleBanner();
  // The position is converted on the way, 80 to 30 and 102 to 616, while the size of 100 by 100
  // arrives unchanged.
  Velmora::showIconAd(80, 102, 100, 100);
  EXPECT_EQ(takeVelmoraCalls(),
            "ShowAlertAD\nmoreApps\nbannerAdTop\nhideBanner\ninterstitialAd\nshowRectangleBanner 4\n"
            "rectangleBannerHide\nshowIconAd 30 616 100 100\n");

  // The names differ between the two sides: RateGame arrives as Review_Popup. The record also
  // fixes the order of the calls.
  AdSponsor::RateGame();
  AdSponsor::AppOpenMethod();
  AdSponsor::showVideoSponsorAds();
  EXPECT_EQ(takeActivityCalls(), "Review_Popup\nAppOpenMethod\nshowVideoSponsorAdsMethod\n");
}

TEST_F(JniBridge, QueriesReadTheHostsAnswers) {
  struct Case { const char* icon; const char* interstitial; const char* banner; bool iconOn, interstitialOn; int height; };
  // Only the exact text YES counts as yes: "yes" and "YES " with a blank are both no. The height
  // is the leading number, so "12px" gives 12, "-5" stays negative and an empty answer gives 0.
  const Case cases[] = {{"YES", "NO", "90", true, false, 90},
                        {"yes", "YES", "12px", false, true, 12},
                        {"YES ", "", "-5", false, false, -5},
                        {"", "YES", "", false, true, 0}};
  for (const Case& c : cases) {
    setAnswers(c.icon, c.interstitial, c.banner);
    EXPECT_EQ(Velmora::isIconADLoaded(), c.iconOn) << c.icon;
    EXPECT_EQ(Velmora::isInterstitalADLoaded(), c.interstitialOn) << c.interstitial;
    EXPECT_EQ(Velmora::getBannerHeight(), c.height) << c.banner;
  }
  // Position 0 means that the record begins with the first row's three queries; those of the other
  // rows follow and are not compared.
  EXPECT_EQ(takeVelmoraCalls().find("isIconLoaded\nisLoadinterstitialAd\nbannerHeight\n"), 0u);
}

TEST_F(JniBridge, AMissingClassMethodOrDescriptorIsSkippedAndTheBridgeGoesOn) {
  auto& bridge = JavaBridge::instance();
  bridge.callStaticVoid("org/kidsgame/app/NoSuchActivity", "AppOpenMethod", "()V");
  bridge.callStaticVoid(host_classes::kAppActivity, "NoSuchMethod", "()V");
  // The argument fits the descriptor given, so what fails here is the lookup: the method exists
  // only as ()V.
  bridge.callStaticVoid(host_classes::kAppActivity, "AppOpenMethod", "(I)V", {int32_t(1)});
  EXPECT_EQ(bridge.callStaticString(host_classes::kVelmoraBridge, "isIconLoaded", "()I"), std::nullopt);
  // The bridge answers 0 for a failed number call, where its backend answers nullopt, so callers
  // of the bridge cannot tell a failure from a real 0.
  EXPECT_EQ(bridge.callStaticInt(kProbe, "noSuchNumber", "()I"), 0);
  EXPECT_FALSE(bridge.backend()->hasStaticMethod(host_classes::kAppActivity, "NoSuchMethod", "()V"));
  EXPECT_TRUE(bridge.backend()->hasStaticMethod(host_classes::kAppActivity, "AppOpenMethod", "()V"));
  EXPECT_EQ(takeActivityCalls(), "");  // -Xcheck:jni would have stopped on a pending exception

  // A correct call after all the failed ones shows that none of them left the bridge unusable.
  AdSponsor::AppOpenMethod();
  EXPECT_EQ(takeActivityCalls(), "AppOpenMethod\n");
}

TEST_F(JniBridge, StringsCrossAsUtf8BothWays) {
  // The backend is called directly, since its optional results keep a failure apart from an empty
  // text or a 0.
  auto* backend = JavaBridge::instance().backend();
  // The literal is split before the e because a hex escape takes in every hex digit that follows,
  // and e is one.
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x8E\x88";  // "Grüße 🎈"
  EXPECT_EQ(backend->callStaticString(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {text}), text);
  // Java counts UTF-16 units: five letters and a space make 6, the balloon adds 2. Its pair
  // therefore starts at index 6, which the next check reads.
  EXPECT_EQ(backend->callStaticInt(kProbe, "units", "(Ljava/lang/String;)I", {text}), 8);  // 🎈 is a pair
  EXPECT_EQ(backend->callStaticInt(kProbe, "codePoint", "(Ljava/lang/String;I)I", {text, int32_t(6)}), 0x1F388);
  // The length is passed because the text has a zero byte inside. JNI's own modified UTF-8 writes
  // that byte, and characters such as the balloon, differently from standard UTF-8.
  EXPECT_EQ(backend->callStaticString(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                      {std::string("a\0b", 3)}),
            std::string("a\0b", 3));
  // Malformed UTF-8 arrives as U+FFFD; a lone surrogate from Java comes back as U+FFFD.
  EXPECT_EQ(backend->callStaticInt(kProbe, "codePoint", "(Ljava/lang/String;I)I", {std::string("\xFF"), int32_t(0)}),
            0xFFFD);
  // D800 is the first half of a pair, and x cannot complete it: the half is replaced and the x
  // after it is kept.
  EXPECT_EQ(backend->callStaticString(kProbe, "fromUnits", "(II)Ljava/lang/String;", {int32_t(0xD800), int32_t('x')}),
            "\xEF\xBF\xBDx");
}

TEST_F(JniBridge, NumbersNullsAndExceptions) {
  auto* backend = JavaBridge::instance().backend();
  EXPECT_EQ(backend->callStaticInt(kProbe, "add", "(II)I", {int32_t(40), int32_t(2)}), 42);
  // One argument of each primitive type used: 2 to the 40th does not fit 32 bits, so a shortened
  // long would show, and 0.5 and 2.25 are exact in binary.
  EXPECT_EQ(backend->callStaticString(kProbe, "describe", "(IJFDZ)Ljava/lang/String;",
                                      {int32_t(-7), int64_t(1) << 40, 0.5f, 2.25, true}),
            "-7 1099511627776 0.5 2.25 true");
  // A Java null comes back as nullopt, distinct from an empty string.
  EXPECT_EQ(backend->callStaticString(kProbe, "nothing", "()Ljava/lang/String;", {}), std::nullopt);
  // Arguments that do not fit the descriptor are refused before Java sees them.
  EXPECT_EQ(backend->callStaticInt(kProbe, "add", "(II)I", {int32_t(1)}), std::nullopt);
  EXPECT_EQ(backend->callStaticString(kProbe, "echo", "(Ljava/lang/String;)Ljava/lang/String;", {int32_t(1)}),
            std::nullopt);

  // Emptied first, so that the count below sees only this test's log lines.
  engine::EventStream::instance().clear();
  // True although the method throws: for a void call the result says that the method was reached.
  // A string call that throws has no value to give, so it returns nullopt.
  EXPECT_EQ(backend->callStaticVoid(kProbe, "fail", "()V", {}), std::optional<bool>(true));
  EXPECT_EQ(backend->callStaticString(kProbe, "failString", "()Ljava/lang/String;", {}), std::nullopt);
  EXPECT_EQ(engine::EventStream::instance().count("log", "\"Java bridge: org/kidsgame/probe/Probe.fail()V threw"), 1u);
  // Works only if the two exceptions before it were cleared.
  EXPECT_EQ(backend->callStaticInt(kProbe, "add", "(II)I", {int32_t(1), int32_t(2)}), 3);
}

struct CountingListener : VelmoraRewardListener {
  int loaded = 0, failed = 0, earned = 0;
  void onRewardAdLoaded() override { ++loaded; }
  void onRewardAdFailedToLoad() override { ++failed; }
  void onUserEarnedReward() override { ++earned; }
};

TEST_F(JniBridge, TheThreeNativeCallbacksAreExportedAndReachTheListener) {
  // The VM finds a native method by this name, made of Java_, the package and class with
  // underscores for dots, and the method. Renaming or hiding one of the functions would break the
  // Java call.
  for (const char* name : {"Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardADLoaded",
                           "Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnRewardAdFailedToLoad",
                           "Java_com_sdk_velmora_VelmoraRewardedAdmob_VelmoraOnUserEarnedReward"}) {
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
  }
  // Starts from no listener, whatever ran before.
  Velmora::removeVelmoraRewardListener();
  javaWithString(kRewarded, "fire", "loaded");  // no listener: nothing happens

  CountingListener listener;
  // Only the address is handed over and the listener lives on this stack, so it must be removed
  // before the test ends.
  Velmora::setVelmoraRewardListener(&listener);
  javaWithString(kRewarded, "fire", "loaded");
  javaWithString(kRewarded, "fire", "failed");
  javaWithString(kRewarded, "fire", "earned");
  // The second earned call comes from another thread than the one that set the listener, which
  // makes the count 2.
  javaWithString(kRewarded, "fireOnOwnThread", "earned");
  Velmora::removeVelmoraRewardListener();
  // Fired after the removal, so loaded must stay at 1.
  javaWithString(kRewarded, "fire", "loaded");
  EXPECT_EQ(listener.loaded, 1);
  EXPECT_EQ(listener.failed, 1);
  EXPECT_EQ(listener.earned, 2);
}

TEST_F(JniBridge, AThreadOfItsOwnGetsAnEnvironment) {
  int sum = 0;
  // A std::thread is unknown to the VM until it is attached, and JNI can be used only from
  // attached threads; the bridge has to see to that itself.
  std::thread worker([&] {
    sum = JavaBridge::instance().callStaticInt(kProbe, "add", "(II)I", {int32_t(20), int32_t(22)});
  });
  // The join comes before sum is read, so the worker's write is complete.
  worker.join();
  EXPECT_EQ(sum, 42);
}

}  // namespace

#else

// Stands in for the whole suite when KIDSGAME_HAVE_JVM is not defined, so the results show a
// skipped test with its reason instead of nothing.
TEST(JniBridge, NeedsAJdk) {
  GTEST_SKIP() << "no JDK was found when this was built (jni.h, libjvm and javac are needed); "
                  "install one (e.g. openjdk-17-jdk-headless) and configure again";
}

#endif
