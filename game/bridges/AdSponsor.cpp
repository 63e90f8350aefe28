/*
 * Forwards each public method to a static Java method of the host's activity, chosen by name,
 * without arguments or result.
 */
#include "bridges/AdSponsor.h"

#include "bridges/HostClasses.h"
#include "engine/bridge.h"

namespace {
void callActivity(const char* method) {
  engine::JavaBridge::instance().callStaticVoid(host_classes::kAppActivity, method, "()V");
}
}  // namespace

void AdSponsor::RateGame() { callActivity("Review_Popup"); }
void AdSponsor::AppOpenMethod() { callActivity("AppOpenMethod"); }
void AdSponsor::showVideoSponsorAds() { callActivity("showVideoSponsorAdsMethod"); }
