package org.kidsgame.app;

// The host application's activity as the game expects it.
public class AppActivity {
    private static final StringBuilder calls = new StringBuilder();

    public static String takeCalls() {
        String s = calls.toString();
        calls.setLength(0);
        return s;
    }

    public static void Review_Popup() { calls.append("Review_Popup\n"); }
    public static void AppOpenMethod() { calls.append("AppOpenMethod\n"); }
    public static void showVideoSponsorAdsMethod() { calls.append("showVideoSponsorAdsMethod\n"); }
}
