package com.qxgame;

import android.content.Intent;
import android.net.Uri;
import android.util.Log;

// The host side of the game's bridge: the static methods its facade calls, with the argument
// types the game sends. This build has no ad, analytics or leaderboard network: ads are never
// available, events are logged, the leaderboard is not supported. Reports go back to the game
// through SendMessageToGame (a native method the game registers), by the name of the report.
public class UBridge {
    static final String TAG = "UBridge";
    static final String FACADE = "__qxapplication__";

    static native void SendMessageToGame(String objectName, String method, String argument);

    static void open(String url) {
        AppActivity activity = AppActivity.current;
        if (activity == null) return;
        activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
    }

    public static void ShowBanner(boolean isTop, String tag) {}
    public static void HideBanner() {}
    public static boolean IsInterstitialAdAvailableForTag(String tag) { return false; }
    public static void ShowInterstitialAdForTag(String tag) { SendMessageToGame(FACADE, "callback_didHideAdWithTag", tag); }
    public static boolean IsStaticInterstitialAdAvailableForTag(String tag) { return false; }
    public static void ShowStaticInterstitialAdForTag(String tag) { SendMessageToGame(FACADE, "callback_didHideAdWithTag", tag); }
    public static boolean IsIncentivizedAdAvailableForTag(String tag) { return false; }
    public static void ShowIncentivizedAdForTag(String tag) {
        SendMessageToGame(FACADE, "callback_didFailToCompleteAdWithTag", tag);
        SendMessageToGame(FACADE, "callback_didHideAdWithTag", tag);
    }
    public static void ShowGifAds(int x, int y, int rotate, float scale) {}
    public static void HideGifAds() {}
    public static void SendEmail(String subject, String recipients, String body) {
        open("mailto:" + recipients + "?subject=" + Uri.encode(subject) + "&body=" + Uri.encode(body));
    }
    public static void QuitApp() {
        AppActivity activity = AppActivity.current;
        if (activity != null) activity.finish();
    }
    public static void RateByUrl() { open("market://details?id=com.qxgame.slingball"); }
    public static void TapticImpact(int type) {}
    public static void Share(String imagePath) {}
    public static void FBShareText(String text, String hashTag) { SendMessageToGame(FACADE, "callback_fbShareResult", "unsupported"); }
    public static void FBShareImage(String hashTag, String imagePath) { SendMessageToGame(FACADE, "callback_fbShareResult", "unsupported"); }
    public static void AnalyticsCustom(String eventName, String encoded) { Log.i(TAG, eventName + " " + encoded); }
    public static void AnalyticsCustomSingleParam(String eventName, String value) { Log.i(TAG, eventName + " " + value); }
    public static void UmengLevelStart(String level) {}
    public static void UmengLevelFail(String level) {}
    public static void UmengLevelFinish(String level) {}
    public static void UmengSetUserLevel(int level) {}
    public static void ReYunTrackEvent(String eventName) {}
    public static boolean IsLeaderboardSupported() { return false; }
    public static void ReportScoreToLeaderboard(long score, String boardId) {}
    public static void ShowLeaderboard() {}
    public static void ShowAchievement() {}
    public static void ReportAchievement(long score, String boardId) {}
    public static String GetChannel() { return "android_googleplay"; }
    public static String GetUDID() { return "udid"; }
    public static void Login() {}
    public static boolean IsNeedShowMoreGame() { return false; }
    public static void MoreGameClick() {}
}
