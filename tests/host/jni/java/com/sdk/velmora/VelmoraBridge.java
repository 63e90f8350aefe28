package com.sdk.velmora;

// The advertising service's bridge class as the game expects it: every method by its exact name and
// descriptor. Records each call; answers what the test sets.
public class VelmoraBridge {
    private static final StringBuilder calls = new StringBuilder();
    private static String icon = "NO";
    private static String interstitial = "NO";
    private static String banner = "0";

    private static void record(String call) { calls.append(call).append('\n'); }

    public static String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    public static void setAnswers(String iconAnswer, String interstitialAnswer, String bannerAnswer) {
        icon = iconAnswer;
        interstitial = interstitialAnswer;
        banner = bannerAnswer;
    }

    public static String isIconLoaded() { record("isIconLoaded"); return icon; }
    public static String isLoadinterstitialAd() { record("isLoadinterstitialAd"); return interstitial; }
    public static void ShowAlertAD() { record("ShowAlertAD"); }
    public static void moreApps() { record("moreApps"); }
    public static void bannerAdTop() { record("bannerAdTop"); }
    public static String bannerHeight() { record("bannerHeight"); return banner; }
    public static void hideBanner() { record("hideBanner"); }
    public static void interstitialAd() { record("interstitialAd"); }
    public static void showRectangleBanner(int position) { record("showRectangleBanner " + position); }
    public static void rectangleBannerHide() { record("rectangleBannerHide"); }
    public static void showIconAd(int left, int top, int width, int height) {
        record("showIconAd " + left + " " + top + " " + width + " " + height);
    }
}
