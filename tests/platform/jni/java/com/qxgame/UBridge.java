package com.qxgame;

import java.util.ArrayList;
import java.util.List;

// The host bridge class as the JNI tests see it: every method the game calls, recording the
// call in the form the game's recording bridge uses ("UBridge.ShowBanner(bool false, text
// \"Banner\")"), queries answering true, the channel "android_avidly". A rewarded show is
// answered the way `rewardedAnswer` says, through the game's native report channel.
public class UBridge {
    static final List<String> calls = new ArrayList<>();
    static String rewardedAnswer = "complete-then-hide";

    static native void SendMessageToGame(String objectName, String method, String argument);

    static String text(String s) {
        return s == null ? "null" : "text \"" + s + "\"";
    }

    static void recordFor(String cls, String method, String... args) {
        calls.add(cls + "." + method + "(" + String.join(", ", args) + ")");
    }

    static void record(String method, String... args) {
        recordFor("UBridge", method, args);
    }

    static void report(String method, String tag) {
        SendMessageToGame("__qxapplication__", method, tag);
    }

    // ---- Test controls, called by the tests through the bridge ----
    public static String TakeCalls() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
    public static void AnswerRewarded(String how) { rewardedAnswer = how; }
    public static void ReportCompleted(String tag) { report("callback_didCompleteAdWithTag", tag); }
    public static void ReportHidden(String tag) { report("callback_didHideAdWithTag", tag); }
    public static void Explode() { throw new IllegalStateException("boom"); }
    public static boolean ExplodeAsking() { throw new IllegalArgumentException("no answer"); }

    // ---- The host's operations ----
    public static void ShowBanner(boolean isTop, String tag) { record("ShowBanner", "bool " + isTop, text(tag)); }
    public static void HideBanner() { record("HideBanner"); }
    public static boolean IsInterstitialAdAvailableForTag(String tag) { record("IsInterstitialAdAvailableForTag", text(tag)); return true; }
    public static void ShowInterstitialAdForTag(String tag) { record("ShowInterstitialAdForTag", text(tag)); }
    public static boolean IsStaticInterstitialAdAvailableForTag(String tag) { record("IsStaticInterstitialAdAvailableForTag", text(tag)); return true; }
    public static void ShowStaticInterstitialAdForTag(String tag) { record("ShowStaticInterstitialAdForTag", text(tag)); }
    public static boolean IsIncentivizedAdAvailableForTag(String tag) { record("IsIncentivizedAdAvailableForTag", text(tag)); return true; }
    public static void ShowIncentivizedAdForTag(String tag) {
        record("ShowIncentivizedAdForTag", text(tag));
        report("callback_didShowAdWithTag", tag);
        if (rewardedAnswer.equals("complete-then-hide")) {
            ReportCompleted(tag);
            ReportHidden(tag);
        } else if (rewardedAnswer.equals("hide-only")) {
            ReportHidden(tag);
        }
    }
    public static void ShowGifAds(int x, int y, int rotate, float scale) { record("ShowGifAds", "int " + x, "int " + y, "int " + rotate, "float " + scale); }
    public static void HideGifAds() { record("HideGifAds"); }
    public static void SendEmail(String subject, String recipients, String body) { record("SendEmail", text(subject), text(recipients), text(body)); }
    public static void QuitApp() { record("QuitApp"); }
    public static void RateByUrl() { record("RateByUrl"); }
    public static void TapticImpact(int type) { record("TapticImpact", "int " + type); }
    public static void Share(String imagePath) { record("Share", text(imagePath)); }
    public static void FBShareText(String t, String hashTag) { record("FBShareText", text(t), text(hashTag)); }
    public static void FBShareImage(String hashTag, String imagePath) { record("FBShareImage", text(hashTag), text(imagePath)); }
    public static void AnalyticsCustom(String eventName, String encoded) { record("AnalyticsCustom", text(eventName), text(encoded)); }
    public static void AnalyticsCustomSingleParam(String eventName, String value) { record("AnalyticsCustomSingleParam", text(eventName), text(value)); }
    public static void UmengLevelStart(String level) { record("UmengLevelStart", text(level)); }
    public static void UmengLevelFail(String level) { record("UmengLevelFail", text(level)); }
    public static void UmengLevelFinish(String level) { record("UmengLevelFinish", text(level)); }
    public static void UmengSetUserLevel(int level) { record("UmengSetUserLevel", "int " + level); }
    public static void ReYunTrackEvent(String eventName) { record("ReYunTrackEvent", text(eventName)); }
    public static boolean IsLeaderboardSupported() { record("IsLeaderboardSupported"); return true; }
    public static void ReportScoreToLeaderboard(long score, String boardId) { record("ReportScoreToLeaderboard", "long " + score, text(boardId)); }
    public static void ShowLeaderboard() { record("ShowLeaderboard"); }
    public static void ShowAchievement() { record("ShowAchievement"); }
    public static void ReportAchievement(long score, String boardId) { record("ReportAchievement", "long " + score, text(boardId)); }
    public static String GetChannel() { record("GetChannel"); return "android_avidly"; }
    public static String GetUDID() { record("GetUDID"); return "udid-from-java"; }
    public static void Login() { record("Login"); }
    public static boolean IsNeedShowMoreGame() { record("IsNeedShowMoreGame"); return true; }
    public static void MoreGameClick() { record("MoreGameClick"); }
}
