#include "stand_in.h"

#include <string>

#include "bridges/HostClasses.h"

namespace host {

namespace {

constexpr const char* kStringResult = "()Ljava/lang/String;";

struct VoidMethod {
  const char* classPath;
  const char* name;
  const char* descriptor;
};

// Each descriptor spells arguments and result in JNI form: (IIII)V takes four ints and returns
// nothing.
constexpr VoidMethod kVoidMethods[] = {
    {host_classes::kVelmoraBridge, "ShowAlertAD", "()V"},
    {host_classes::kVelmoraBridge, "moreApps", "()V"},
    {host_classes::kVelmoraBridge, "bannerAdTop", "()V"},
    {host_classes::kVelmoraBridge, "hideBanner", "()V"},
    {host_classes::kVelmoraBridge, "interstitialAd", "()V"},
    {host_classes::kVelmoraBridge, "showRectangleBanner", "(I)V"},
    {host_classes::kVelmoraBridge, "rectangleBannerHide", "()V"},
    {host_classes::kVelmoraBridge, "showIconAd", "(IIII)V"},
    {host_classes::kAppActivity, "Review_Popup", "()V"},
    {host_classes::kAppActivity, "AppOpenMethod", "()V"},
    {host_classes::kAppActivity, "showVideoSponsorAdsMethod", "()V"},
};

std::string yesNo(bool yes) { return yes ? "YES" : "NO"; }

}  // namespace

// The answers are all strings, the height included: a height of 90 is given as "90".
void applyAnswers(engine::StandInHost& host, const AdAnswers& answers) {
  host.answer(host_classes::kVelmoraBridge, "bannerHeight", kStringResult, std::to_string(answers.bannerHeight));
  host.answer(host_classes::kVelmoraBridge, "isIconLoaded", kStringResult, yesNo(answers.iconAdLoaded));
  host.answer(host_classes::kVelmoraBridge, "isLoadinterstitialAd", kStringResult,
              yesNo(answers.interstitialLoaded));
}

void declareHostMethods(engine::StandInHost& host, const AdAnswers& answers) {
  for (const VoidMethod& m : kVoidMethods) host.declareVoid(m.classPath, m.name, m.descriptor);
  applyAnswers(host, answers);
}

}  // namespace host
