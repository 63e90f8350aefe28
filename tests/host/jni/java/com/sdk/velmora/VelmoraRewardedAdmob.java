package com.sdk.velmora;

// The host's rewarded-video class: its three native methods are the game's exported callbacks.
public class VelmoraRewardedAdmob {
    public static native void VelmoraOnRewardADLoaded();
    public static native void VelmoraOnRewardAdFailedToLoad();
    public static native void VelmoraOnUserEarnedReward();

    public static void load(String path) { System.load(path); }

    public static void fire(String event) {
        switch (event) {
            case "loaded": VelmoraOnRewardADLoaded(); break;
            case "failed": VelmoraOnRewardAdFailedToLoad(); break;
            case "earned": VelmoraOnUserEarnedReward(); break;
            default: throw new IllegalArgumentException(event);
        }
    }

    // The advertising service calls back on a thread of its own.
    public static void fireOnOwnThread(String event) throws InterruptedException {
        Thread t = new Thread(() -> fire(event));
        t.start();
        t.join();
    }
}
