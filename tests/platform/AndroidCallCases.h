/*
 * Lists, as data, which host calls each operation of the Android facade should make. A test takes
 * a case, runs its function on a facade whose host side is recorded, and compares the record with
 * the expected texts. Each text holds the class, the method and the typed arguments, so a changed
 * argument order or type shows up as well as a missing call. The table is shared by more than one
 * kind of host, and therefore everything in it depends only on the facade and on the fixed answers
 * to its queries.
 */
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/QxApplicationAndroidImp.h"

namespace slingball::test {

using Strings = std::vector<std::string>;

// One operation and the host calls it makes: class, method, argument order and types, in order.
struct CallCase {
    // A string literal, so the pointer stays valid for the whole run. It labels the case in test
    // output, and no two cases share a name.
    const char* name;
    // Takes the facade by reference, so the operation acts on the instance the test has set up.
    // The table passes generic lambdas, and this type fixes their parameter to the facade. Values
    // an operation returns are dropped; only its calls matter.
    std::function<void(QxApplicationAndroidImp&)> run;
    // Expected calls from first to last, queries included. An empty list is a real expectation:
    // the operation must leave the host alone.
    Strings calls;
    // Prints only the name when GoogleTest describes a case, since a std::function has no readable
    // form.
    friend void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }
};

// A result callback that does nothing, for the rewarded ad cases, which look only at the outgoing
// call. It is inline so that several sources can include this header.
inline const auto kNoop = [](bool) {};

// The host calls of every operation of the Android facade (a recording bridge and the Java host
// of the JNI tests both answer the queries with true and the channel "android_avidly").
inline std::vector<CallCase> AndroidCallCases() {
    // The calls depend on the answers to the queries. The interstitial operations ask for
    // availability first, and the show call follows because the answer is true; a host that says
    // false would not fit these lists. The rewarded ad operations send the show call without
    // asking. The leaderboard and achievement operations send their own call first and query
    // support afterwards, so the order in the lists matters. When adding an operation, write each
    // argument with its type word, such as int, long, float, bool or text.
    return {
        CallCase{"ShowBannerDefaultTag",
                 [](auto& a) { a.ShowBanner(false); },
                 {"UBridge.ShowBanner(bool false, text \"Banner\")"}},
        CallCase{"ShowBannerWithTag",
                 [](auto& a) { a.ShowBanner(true, "Top"); },
                 {"UBridge.ShowBanner(bool true, text \"Top\")"}},
        CallCase{"ShowBannerNoRemote",
                 [](auto& a) { a.ShowBannerNoRemote(true); },
                 {"UBridge.ShowBanner(bool true, text \"Banner\")"}},
        CallCase{"HideBanner", [](auto& a) { a.HideBanner(); }, {"UBridge.HideBanner()"}},
        CallCase{"IsInterstitialAdAvailable",
                 [](auto& a) { a.IsInterstitialAdAvailable(); },
                 {"UBridge.IsInterstitialAdAvailableForTag(text \"Interstitial\")"}},
        CallCase{"ShowInterstitialAd",
                 [](auto& a) { a.ShowInterstitialAd(); },
                 {"UBridge.IsInterstitialAdAvailableForTag(text \"Interstitial\")",
                  "UBridge.ShowInterstitialAdForTag(text \"Interstitial\")"}},
        CallCase{"ShowInterstitialAdForTag",
                 [](auto& a) { a.ShowInterstitialAdForTag("Pause", [] {}); },
                 {"UBridge.IsInterstitialAdAvailableForTag(text \"Pause\")",
                  "UBridge.ShowInterstitialAdForTag(text \"Pause\")"}},
        CallCase{"IsStaticInterstitialAdAvailable",
                 [](auto& a) { a.IsStaticInterstitialAdAvailable(); },
                 {"UBridge.IsStaticInterstitialAdAvailableForTag(text \"StaticInterstitial\")"}},
        CallCase{"ShowStaticInterstitialAd",
                 [](auto& a) { a.ShowStaticInterstitialAd([] {}); },
                 {"UBridge.IsStaticInterstitialAdAvailableForTag(text \"StaticInterstitial\")",
                  "UBridge.ShowStaticInterstitialAdForTag(text \"StaticInterstitial\")"}},
        CallCase{"IsIncentivizedAdAvailable",
                 [](auto& a) { a.IsIncentivizedAdAvailable(); },
                 {"UBridge.IsIncentivizedAdAvailableForTag(text \"\")"}},
        CallCase{"ShowIncentivizedAd",
                 [](auto& a) { a.ShowIncentivizedAd(kNoop); },
                 {"UBridge.ShowIncentivizedAdForTag(text \"\")"}},
        CallCase{"ShowIncentivizedAdForTag",
                 [](auto& a) { a.ShowIncentivizedAdForTag("Reborn", kNoop); },
                 {"UBridge.ShowIncentivizedAdForTag(text \"Reborn\")"}},
        CallCase{"ShowGifAds",
                 [](auto& a) { a.ShowGifAds(10, -20, 90, 1.5f); },
                 {"UBridge.ShowGifAds(int 10, int -20, int 90, float 1.5)"}},
        CallCase{"HideGifAds", [](auto& a) { a.HideGifAds(); }, {"UBridge.HideGifAds()"}},
        CallCase{"SendEmail",
                 [](auto& a) { a.SendEmail("subject", "to@x", "body"); },
                 {"UBridge.SendEmail(text \"subject\", text \"to@x\", text \"body\")"}},
        CallCase{"QuitApp", [](auto& a) { a.QuitApp(); }, {"UBridge.QuitApp()"}},
        CallCase{"RateByUrl", [](auto& a) { a.RateByUrl(); }, {"UBridge.RateByUrl()"}},
        CallCase{"RateInGame", [](auto& a) { a.RateInGame(); }, {}},
        CallCase{"TapticImpact",
                 [](auto& a) { a.TapticImpact(TapticImpactType::Heavy); },
                 {"UBridge.TapticImpact(int 2)"}},
        CallCase{"ShareDropsTheText",
                 [](auto& a) { a.Share("look", "/data/shot.png"); },
                 {"UBridge.Share(text \"/data/shot.png\")"}},
        CallCase{"FBShareText",
                 [](auto& a) { a.FBShareText("hi", "#tag", nullptr); },
                 {"UBridge.FBShareText(text \"hi\", text \"#tag\")"}},
        CallCase{
            "FBShareImage",
            [](auto& a) { a.FBShareImage(std::string("#tag"), std::string("/p.png"), nullptr); },
            {"UBridge.FBShareImage(text \"#tag\", text \"/p.png\")"}},
        CallCase{"AnalyticsCustomMap",
                 [](auto& a) {
                     // Parameters travel as one text, with keys and values in turn separated by
                     // commas: a = 1 and b = "x" become "a,1,b,x". Leaving the map out altogether
                     // sends null and not a text. Single values are formatted the same way, so
                     // 2.5f becomes "2.5" and true becomes "true".
                     a.AnalyticsCustom("ev", engine::AnalyticsParams{{"a", 1}, {"b", "x"}});
                 },
                 {"UBridge.AnalyticsCustom(text \"ev\", text \"a,1,b,x\")"}},
        CallCase{"AnalyticsCustomEmptyMap",
                 [](auto& a) { a.AnalyticsCustom("ev", engine::AnalyticsParams{}); },
                 {"UBridge.AnalyticsCustom(text \"ev\", text \"\")"}},
        CallCase{"AnalyticsCustomNoMap",
                 [](auto& a) { a.AnalyticsCustom("ev"); },
                 {"UBridge.AnalyticsCustom(text \"ev\", null)"}},
        CallCase{"AnalyticsCustomKeyValue",
                 [](auto& a) { a.AnalyticsCustom("ev", "speed", engine::AnalyticsValue(2.5f)); },
                 {"UBridge.AnalyticsCustom(text \"ev\", text \"speed,2.5\")"}},
        CallCase{"AnalyticsCustomSingleParam",
                 [](auto& a) { a.AnalyticsCustomSingleParam("ev", engine::AnalyticsValue(true)); },
                 {"UBridge.AnalyticsCustomSingleParam(text \"ev\", text \"true\")"}},
        CallCase{"UmengLevelStart",
                 [](auto& a) { a.UmengLevelStart("level3_2"); },
                 {"UBridge.UmengLevelStart(text \"level3_2\")"}},
        CallCase{"UmengLevelFail",
                 [](auto& a) { a.UmengLevelFail("level3_2"); },
                 {"UBridge.UmengLevelFail(text \"level3_2\")"}},
        CallCase{"UmengLevelFinish",
                 [](auto& a) { a.UmengLevelFinish("level3_2"); },
                 {"UBridge.UmengLevelFinish(text \"level3_2\")"}},
        CallCase{"UmengSetUserLevel",
                 [](auto& a) { a.UmengSetUserLevel(12); },
                 {"UBridge.UmengSetUserLevel(int 12)"}},
        CallCase{"GameLoadSendsNothing", [](auto& a) { a.GameLoad("40"); }, {}},
        CallCase{"HeEventTrackSendsNothing",
                 [](auto& a) {
                     // Passes a filled map on purpose, so the silence does not come from having
                     // nothing to send.
                     a.HeEventTrack("ad", engine::AnalyticsParams{{"k", 1}});
                 },
                 {}},
        CallCase{"ReYunTrackEvent",
                 [](auto& a) { a.ReYunTrackEvent("pay"); },
                 {"UBridge.ReYunTrackEvent(text \"pay\")"}},
        CallCase{"NotificationsSendNothing",
                 [](auto& a) {
                     // Three operations share one case, because the empty list covers them
                     // together: a call from any of them would break it.
                     a.RegisterLocalNotification();
                     a.AddLocalNotification("x", 10);
                     a.ClearAllLocalNotifications();
                 },
                 {}},
        CallCase{"LeaderboardSupported",
                 [](auto& a) { a.leaderboardSupported(); },
                 {"UBridge.IsLeaderboardSupported()"}},
        CallCase{"ReportScoreToLeaderboard",
                 [](auto& a) { a.ReportScoreToLeaderboard(20, "board"); },
                 {"UBridge.ReportScoreToLeaderboard(long 20, text \"board\")"}},
        CallCase{"ShowLeaderboard",
                 [](auto& a) { a.ShowLeaderboard(); },
                 {"UBridge.ShowLeaderboard()", "UBridge.IsLeaderboardSupported()"}},
        CallCase{"ShowAchievementsIsSingular",
                 [](auto& a) { a.ShowAchievements(); },
                 {"UBridge.ShowAchievement()", "UBridge.IsLeaderboardSupported()"}},
        CallCase{"ReportAchievement",
                 [](auto& a) { a.ReportAchievement(100, "Reach20"); },
                 {"UBridge.ReportAchievement(long 100, text \"Reach20\")",
                  "UBridge.IsLeaderboardSupported()"}},
        CallCase{"Channel", [](auto& a) { a.channel(); }, {"UBridge.GetChannel()"}},
        CallCase{"Udid", [](auto& a) { a.udid(); }, {"UBridge.GetUDID()"}},
        CallCase{"Login", [](auto& a) { a.Login(); }, {"UBridge.Login()"}},
        CallCase{"IsNeedShowMoreGame",
                 [](auto& a) { a.IsNeedShowMoreGame(); },
                 {"UBridge.IsNeedShowMoreGame()"}},
        CallCase{"MoreGameClick", [](auto& a) { a.MoreGameClick(); }, {"UBridge.MoreGameClick()"}},
        CallCase{"QuietOperations",
                 [](auto& a) {
                     // These operations also make no host call. They run one after another on the
                     // same facade, so a failure here shows the call that was made, and its method
                     // name tells which operation to look at.
                     a.KochavaCustomEvent("e");
                     a.KochavaAdViewEvent("banner");
                     a.LoginLeaderboard();
                     a.InstallShortcut();
                     a.ClickNativeAd("id");
                     a.OnMiniMoreGameClick("https://x");
                     // The callback is null, so this also runs the operation without a listener.
                     // The two avidly cases that follow differ from the silent ones: they query
                     // the channel first, and with the answer "android_avidly" the next call goes
                     // to AppActivity and not to UBridge.
                     a.FacebookLogin(nullptr);
                 },
                 {}},
        CallCase{"InitAvidlyAdConfigOnAvidly",
                 [](auto& a) { a.InitAvidlyAdConfigWithGameAccountId("acc", true, 1, [] {}); },
                 {"UBridge.GetChannel()",
                  "AppActivity.InitAvidlyAdConfigWithGameAccountId(text \"acc\", bool true, int 1, "
                  "text \"\", text \"\", int -1)"}},
        CallCase{"GetAvidlyAdConfigOnAvidly",
                 [](auto& a) { a.GetAvidlyAdConfigWithPlacementID("reward"); },
                 {"UBridge.GetChannel()",
                  "AppActivity.GetAvidlyAdConfigWithPlacementID(text \"reward\")"}}};
}

}  // namespace slingball::test
