/*
 * Drives the Android facade against a recording host bridge and checks three directions: the calls
 * it sends, the host answers it turns into return values, and the host reports it reacts to. The
 * fixture attaches a new facade and then empties the call record, so expectations start after
 * creation. Tests prime the bridge's answers first, then call the facade, feed host reports in
 * with Report and move virtual time with RunFor. Callbacks collect their results in local counters
 * or vectors, which show both the value and the number of answers. The closing test builds its own
 * engine because it needs the bridge to be absent.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "platform/QxApplicationAndroidImp.h"
#include "tests/platform/AndroidCallCases.h"
#include "tests/platform/PlatformFixture.h"

namespace slingball::test {
namespace {

class AndroidImpTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The object is created as "facade", but attaching the component renames it to
        // "__qxapplication__", the name that later lookups use.
        app = engine::GameObject::Create("facade")->AddComponent<QxApplicationAndroidImp>();
        // Drops the calls made during creation, so a test sees only its own. The list of opened
        // classes survives this, as the first test relies on it.
        bridge->Clear();
    }

    QxApplicationAndroidImp* app = nullptr;
};

TEST_F(AndroidImpTest, CreationOpensBothHostClassesAndKeepsTheNamedObjectAcrossLoads) {
    EXPECT_EQ(bridge->OpenedClasses(), (Strings{"com.qxgame.UBridge", "com.qxgame.AppActivity"}));
    EXPECT_EQ(app->gameObject()->name(), "__qxapplication__");
    engine::SceneManager::RegisterBuilder("Other", [](engine::Scene&) {});
    // The scene's builder makes nothing, so an object found by name afterwards must be the one
    // that lived through the load.
    engine::SceneManager::LoadScene("Other");
    EXPECT_EQ(engine::GameObject::Find("__qxapplication__"), app->gameObject());
}

// Each CallCase supplies a name, an operation to run on the facade and the exact list of calls
// expected from it.
class AndroidCallsTest : public AndroidImpTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(AndroidCallsTest, SendsExactlyTheseCalls) {
    // Operations that ask the host for permission first would stop at a false answer; true lets
    // them go on to the call under test.
    for (const char* query :
         {"IsInterstitialAdAvailableForTag", "IsStaticInterstitialAdAvailableForTag",
          "IsIncentivizedAdAvailableForTag", "IsLeaderboardSupported", "IsNeedShowMoreGame"})
        bridge->AnswerBool(query, true);
    // The Avidly operations send nothing but the channel query on another channel, so their cases
    // need this answer.
    bridge->AnswerText("GetChannel", "android_avidly");
    // This switch starts as false, and ShowBanner would then send nothing.
    app->CanShowBannerRemote = true;
    engine::LogCapture capture;  // operations that only log
    GetParam().run(*app);
    EXPECT_EQ(bridge->Described(), GetParam().calls);
}

// The case name becomes part of the test name, so it must be unique and hold only characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(EveryOperation, AndroidCallsTest, ::testing::ValuesIn(AndroidCallCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// One call has to arrive in two places: as an engine event with typed parameters, and as a host
// call with the pairs flattened to comma-separated text. {"level", "3_1"}, {"n", 2} becomes
// "level,3_1,n,2". An event without parameters has an empty set on the engine side but sends null,
// not empty text, to the host.
TEST_F(AndroidImpTest, EngineAnalyticsCustomReachesTheEngineAndTheHost) {
    app->EngineAnalyticsCustom("levelstart", engine::AnalyticsParams{{"level", "3_1"}, {"n", 2}});
    app->EngineAnalyticsCustom("chooseball", "ballNo", 17);
    app->EngineAnalyticsCustom("active");

    const auto& events = engine::Analytics::Events();
    // Stops the test here on a wrong count, because the lines below index into the list.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "levelstart");
    EXPECT_EQ(events[0].params, (engine::AnalyticsParams{{"level", "3_1"}, {"n", 2}}));
    EXPECT_EQ(events[1].params, (engine::AnalyticsParams{{"ballNo", 17}}));
    EXPECT_TRUE(events[2].params.Empty());
    EXPECT_EQ(bridge->Described(),
              (Strings{"UBridge.AnalyticsCustom(text \"levelstart\", text \"level,3_1,n,2\")",
                       "UBridge.AnalyticsCustom(text \"chooseball\", text \"ballNo,17\")",
                       "UBridge.AnalyticsCustom(text \"active\", null)"}));
}

TEST_F(AndroidImpTest, AdsSwitchedOffRemotelyAreNeverAvailableButARewardedShowIsStillSent) {
    // The host says yes to all three queries, so the false answers further down can come only from
    // the remote switch.
    bridge->AnswerBool("IsInterstitialAdAvailableForTag", true);
    bridge->AnswerBool("IsIncentivizedAdAvailableForTag", true);
    bridge->AnswerBool("IsStaticInterstitialAdAvailableForTag", true);
    // The banner switch is on, which leaves CanAdsByRemote as the reason that no banner call goes
    // out. The values take effect on the facade when InitRemoteSetting reads them.
    engine::RemoteSettings::SetValues({{"CanAdsByRemote", false}, {"EnableBanner", true}});
    app->InitRemoteSetting();

    EXPECT_FALSE(app->IsInterstitialAdAvailable());
    EXPECT_FALSE(app->IsStaticInterstitialAdAvailable());
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());
    int completions = 0;
    app->ShowInterstitialAd([&] { ++completions; });
    // An interstitial that can't be shown still runs its completion, so a caller waiting for the
    // ad's end isn't left hanging.
    EXPECT_EQ(completions, 1);
    app->ShowBanner(false);
    app->ShowBannerNoRemote(false);
    // The record is empty even of availability queries: with ads switched off, the facade answers
    // without asking the host.
    EXPECT_TRUE(bridge->Calls().empty());

    // The rewarded show doesn't look at the remote switch. Called without a tag, it sends the
    // empty text.
    app->ShowIncentivizedAd([](bool) {});
    EXPECT_EQ(bridge->Described(), (Strings{"UBridge.ShowIncentivizedAdForTag(text \"\")"}));
}

TEST_F(AndroidImpTest, BannerNeedsTheBannerSwitch) {
    app->InitRemoteSetting();  // "EnableBanner" unset
    app->ShowBanner(false);
    app->ShowBanner(true, "Banner");
    EXPECT_TRUE(bridge->Calls().empty());
    // The NoRemote variant skips the banner switch, though the test above shows that
    // CanAdsByRemote still stops it. The missing tag is filled in as "Banner".
    app->ShowBannerNoRemote(false);
    EXPECT_EQ(bridge->Described(), (Strings{"UBridge.ShowBanner(bool false, text \"Banner\")"}));
}

TEST_F(AndroidImpTest, InterstitialCompletesAtTheHideReportOnce) {
    // Without this answer the ad counts as unavailable and the completion would run at once, as
    // the next test shows.
    bridge->AnswerBool("IsInterstitialAdAvailableForTag", true);
    int completions = 0;
    app->ShowInterstitialAd([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    Report("callback_didShowAdWithTag", "Interstitial");
    Report("callback_didHideAdWithTag", "Interstitial");
    EXPECT_EQ(completions, 1);
    // A repeated hide report finds no handler, because the first one removed it; the count stays
    // at 1.
    Report("callback_didHideAdWithTag", "Interstitial");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(app->onDidHideAd.Empty());
}

TEST_F(AndroidImpTest, UnavailableInterstitialCompletesAtOnceWithoutAShowCall) {
    // No availability answer is primed, so both shows take the unavailable path and each runs its
    // completion before returning: 1 + 1 = 2.
    int completions = 0;
    app->ShowStaticInterstitialAd([&] { ++completions; });
    app->ShowInterstitialAdForTag("Interstitial", [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(bridge->Described(false), Strings{});
}

// The rewarded handshake: the callback's answer and the moment it comes, for the four orderings of
// the result and hide reports.
class RewardedHandshakeTest : public AndroidImpTest {
protected:
    // Starts a rewarded ad with the default wait and then plays the host's shown report, which
    // clears the reward flag. Tests continue with the result and hide reports in the order they
    // need.
    void Show() {
        app->ShowIncentivizedAd([this](bool rewarded) { answers.push_back(rewarded); });
        Report("callback_didShowAdWithTag", "");
    }
    // One entry for each answer, so a comparison catches a wrong value as well as a second or
    // missing answer.
    std::vector<bool> answers;
};

TEST_F(RewardedHandshakeTest, CompletedBeforeHideAnswersTrueAtTheHide) {
    Show();
    Report("callback_didCompleteAdWithTag", "");
    // The result alone doesn't answer; it is kept until the ad is hidden.
    EXPECT_TRUE(answers.empty());
    Report("callback_didHideAdWithTag", "");
    EXPECT_EQ(answers, std::vector<bool>{true});
    // Runs past the two-second wait to show that no late false follows the true.
    RunFor(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(RewardedHandshakeTest, CompletedOneSecondAfterHideAnswersTrueAtTheResult) {
    Show();
    Report("callback_didHideAdWithTag", "");
    // One second is still inside the wait that the hide report began, so the question stays open
    // and the result can settle it immediately.
    RunFor(1);
    EXPECT_TRUE(answers.empty());
    Report("callback_didCompleteAdWithTag", "");
    EXPECT_EQ(answers, std::vector<bool>{true});
    RunFor(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(RewardedHandshakeTest, HideWithoutResultAnswersFalseAfterTwoSeconds) {
    Show();
    Report("callback_didHideAdWithTag", "");
    // The two steps bracket the two-second wait: nothing at 1.9 s, the answer by 1.9 + 0.2 = 2.1
    // s.
    RunFor(1.9);
    EXPECT_TRUE(answers.empty());
    RunFor(0.2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The handlers are gone: a late result changes nothing.
    Report("callback_didCompleteAdWithTag", "");
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RewardedHandshakeTest, FailedBeforeHideAnswersFalseAtTheHide) {
    Show();
    Report("callback_didFailToCompleteAdWithTag", "");
    // A failure is a result too, so the hide answers false directly and no time has to pass.
    Report("callback_didHideAdWithTag", "");
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(RewardedHandshakeTest, ShowWithoutHideNeverAnswers) {
    Show();
    Report("callback_didCompleteAdWithTag", "");
    // The wait begins at the hide report, not at the result, so five seconds without a hide bring
    // no answer.
    RunFor(5);
    EXPECT_TRUE(answers.empty());
}

// The second show replaces the first one's callback but must not add a second set of handlers, or
// one hide would answer twice. In the list 1 would mean the older callback ran, -2 the newer one
// without a reward, and 2 the newer one with it.
TEST_F(RewardedHandshakeTest, TwoShowsRegisterOnceAndAnswerOnlyTheLatest) {
    std::vector<int> heard;
    app->ShowIncentivizedAd([&](bool) { heard.push_back(1); });
    app->ShowIncentivizedAdForTag(
        "again", [&](bool ok) { heard.push_back(ok ? 2 : -2); }, 2.0f);
    EXPECT_EQ(app->onDidHideAd.Count(), 1u);
    EXPECT_EQ(app->onDidCompleteAdRewards.Count(), 1u);
    EXPECT_EQ(app->onDidCompleteAdRewardsFailed.Count(), 1u);
    Report("callback_didShowAdWithTag", "again");
    Report("callback_didCompleteAdWithTag", "again");
    Report("callback_didHideAdWithTag", "again");
    EXPECT_EQ(heard, std::vector<int>{2});
}

// With a wait of 0 the missing result is settled inside the hide report itself; no frame is run
// before the check.
TEST_F(RewardedHandshakeTest, AZeroWaitFinishesAtTheHide) {
    app->ShowIncentivizedAdForTag(
        "", [this](bool ok) { answers.push_back(ok); }, 0.f);
    Report("callback_didShowAdWithTag", "");
    Report("callback_didHideAdWithTag", "");
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AndroidImpTest, AdReportsSetTheRewardFlagTheMasterVolumeAndLog) {
    engine::LogCapture capture;
    int shown = 0, hidden = 0, clicked = 0, bannerClicked = 0;
    app->onDidShowAd.Add([&] { ++shown; });
    app->onDidHideAd.Add([&] { ++hidden; });
    app->onADWasClicked.Add([&] { ++clicked; });
    app->onBannerWasClicked.Add([&] { ++bannerClicked; });
    // Starts as true so that the shown report has something to clear.
    app->HasGettedADRewards = true;

    Report("callback_didShowAdWithTag", "Reborn");
    EXPECT_FALSE(app->HasGettedADRewards);
    // The game is muted while the ad is on screen; the hide report brings the volume back to 1.
    EXPECT_EQ(engine::AudioListener::volume, 0.f);
    // The flag follows the latest result: completion sets it, and the failure report after it
    // clears it again.
    Report("callback_didCompleteAdWithTag", "Reborn");
    EXPECT_TRUE(app->HasGettedADRewards);
    Report("callback_didFailToCompleteAdWithTag", "Reborn");
    EXPECT_FALSE(app->HasGettedADRewards);
    Report("callback_didClickAdWithTag", "Reborn");
    Report("callback_bannerWasClicked", "Banner");
    Report("callback_didHideAdWithTag", "Reborn");
    EXPECT_EQ(engine::AudioListener::volume, 1.f);
    // Ad clicks and banner clicks go to separate events. Comparing the four counters together
    // shows that each report reached its own event once.
    EXPECT_EQ(std::vector<int>({shown, hidden, clicked, bannerClicked}),
              std::vector<int>({1, 1, 1, 1}));
    // The log line is "NAV-", the callback name and the tag, joined without a separator.
    EXPECT_TRUE(capture.Contains("NAV-callback_didShowAdWithTagReborn"));
    EXPECT_TRUE(capture.Contains("NAV-callback_didHideAdWithTagReborn"));
    EXPECT_TRUE(capture.Contains("NAV-callback_bannerWasClickedBanner"));
}

TEST_F(AndroidImpTest, ShareAndLoginReportsReachTheirReceivers) {
    engine::LogCapture capture;
    std::vector<std::string> shares;
    app->FBShareText("t", "#h", [&](const std::string& r) { shares.push_back(r); });
    Report("callback_fbShareResult", "ok");
    EXPECT_EQ(shares, Strings{"ok"});
    EXPECT_TRUE(capture.Contains("callback_fbShareResult :ok"));

    std::vector<std::pair<bool, std::string>> logins;
    app->onFacebookLogin.Add([&](bool ok, const std::string& id) { logins.emplace_back(ok, id); });
    Report("callback_completeFacebookLogin", "user7");
    Report("callback_failedFacebookLogin");
    // A login hands its id on with true; the failure report carries no text and arrives as false
    // with an empty id.
    EXPECT_EQ(logins, (std::vector<std::pair<bool, std::string>>{{true, "user7"}, {false, ""}}));
    int installs = 0;
    app->onInstallShortcutSuccess.Add([&] { ++installs; });
    Report("callback_didInstallShortcut");
    EXPECT_EQ(installs, 1);
}

TEST_F(AndroidImpTest, NotificationRegistrationIsReportedOnceForOneOrZero) {
    // Text other than "1" or "0" must not store the key, since a stored key blocks later reports
    // and would swallow the real answer.
    Report("callback_registerNotificationResult", "maybe");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("regNotifyResult"));
    Report("callback_registerNotificationResult", "1");
    // Ignored because "1" has been stored already: the saved value stays 1 and no second result
    // event is made.
    Report("callback_registerNotificationResult", "0");
    Report("callback_registerNotification_launch");

    const auto& events = engine::Analytics::Events();
    // Two events from four reports: the accepted result and the launch notice, which doesn't
    // depend on the stored key.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "regNotifyResult");
    EXPECT_EQ(events[0].params, (engine::AnalyticsParams{{"result", true}}));
    EXPECT_EQ(events[1].name, "regNotifyLanuch");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("regNotifyResult", -1), 1);
    EXPECT_EQ(bridge->Described(),
              (Strings{"UBridge.AnalyticsCustom(text \"regNotifyResult\", text \"result,true\")",
                       "UBridge.AnalyticsCustom(text \"regNotifyLanuch\", null)"}));
}

TEST_F(AndroidImpTest, VibrationSwitchedOffSendsNoHaptics) {
    // The switch is read from the saved preferences, and 0 stops the haptic call before it reaches
    // the bridge.
    engine::PlayerPrefs::SetInt("is_vibrate_on", 0);
    app->TapticImpact(TapticImpactType::Light);
    EXPECT_TRUE(bridge->Calls().empty());
}

TEST_F(AndroidImpTest, ChannelIsReadIgnoringCaseAndAnUnknownAnswerIsReported) {
    bridge->AnswerText("GetChannel", "ANDROID_Vigame");
    EXPECT_EQ(app->channel(), Channel::android_vigame);
    engine::LogCapture capture;
    // The facade sees the changed answer, so the channel is asked for on each read and not kept
    // from the first one. A name it doesn't know falls back to android_googleplay and is logged.
    bridge->AnswerText("GetChannel", "store9");
    EXPECT_EQ(app->channel(), Channel::android_googleplay);
    EXPECT_TRUE(capture.Contains("store9"));
    // nullopt plays a null answer from the host, which the facade turns into empty text.
    bridge->AnswerText("GetUDID", std::nullopt);
    EXPECT_EQ(app->udid(), "");
    bridge->AnswerText("GetUDID", "abc-1");
    EXPECT_EQ(app->udid(), "abc-1");
}

// No answers are primed on the bridge, so these values are the implementation's own. Operations
// without an Android counterpart leave a log line instead of a host call.
TEST_F(AndroidImpTest, FixedAnswersOfTheAndroidImplementation) {
    engine::LogCapture capture;
    EXPECT_TRUE(app->IsNativeAdAvailable());
    EXPECT_TRUE(app->IsInstallShortcut());
    EXPECT_FALSE(app->CanRateInGame());
    EXPECT_EQ(app->LoadNativeAdInfo(), "");
    app->RateInGame();
    EXPECT_TRUE(capture.Contains("未提供内评价"));
    app->OnMiniMoreGameClick("https://more");
    EXPECT_TRUE(capture.Contains("OnMiniMoreGameClick:https://more"));
    EXPECT_FALSE(app->FacebookHasAuthorized());
    EXPECT_TRUE(capture.Contains("FacebookHasAuthorized is not implemented on Android"));
}

TEST_F(AndroidImpTest, AvidlyConfigurationOnlyOnItsChannel) {
    bridge->AnswerText("GetChannel", "android_googleplay");
    int called = 0;
    app->InitAvidlyAdConfigWithGameAccountId("acc", false, 0, [&] { ++called; });
    EXPECT_TRUE(app->GetAvidlyAdConfigWithPlacementID("p").empty());
    // Both operations ask for the channel and stop there, hence two queries and nothing else.
    EXPECT_EQ(bridge->Described(), (Strings{"UBridge.GetChannel()", "UBridge.GetChannel()"}));
    // Waits beyond the one-second callback delay to prove that no callback was scheduled.
    RunFor(2);
    EXPECT_EQ(called, 0);
}

TEST_F(AndroidImpTest, AvidlyCallbackComesOneSecondAfterTheLatestCall) {
    bridge->AnswerText("GetChannel", "android_avidly");
    std::vector<int> called;
    app->InitAvidlyAdConfigWithGameAccountId("acc", true, 0, [&] { called.push_back(1); });
    RunFor(0.5);
    app->InitAvidlyAdConfigWithGameAccountId("acc", true, 0, [&] { called.push_back(2); });
    RunFor(0.9);
    EXPECT_TRUE(called.empty());
    RunFor(0.2);
    EXPECT_EQ(called, std::vector<int>{2});
    RunFor(2);
    EXPECT_EQ(called, std::vector<int>{2});
}

TEST_F(AndroidImpTest, AvidlyConfigurationAnswerIsReadAsTexts) {
    bridge->AnswerText("GetChannel", "android_avidly");
    bridge->AnswerText("GetAvidlyAdConfigWithPlacementID", R"({"ad":"on","count":3,"flag":true})");
    // Values that aren't strings become their JSON text: 3 turns into "3" and true into "true".
    EXPECT_EQ(app->GetAvidlyAdConfigWithPlacementID("p"),
              (std::map<std::string, std::string>{{"ad", "on"}, {"count", "3"}, {"flag", "true"}}));

    engine::LogCapture capture;
    // Four unusable answers: null, empty, broken JSON and valid JSON that isn't an object. Each
    // must give an empty map and not an exception.
    for (std::optional<std::string> bad :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("{oops"), std::optional<std::string>("[1,2]")}) {
        bridge->AnswerText("GetAvidlyAdConfigWithPlacementID", bad);
        EXPECT_TRUE(app->GetAvidlyAdConfigWithPlacementID("p").empty()) << bad.value_or("null");
    }
    EXPECT_TRUE(capture.Contains("{oops"));
}

// A plain TEST, because the fixture works with an installed bridge. The clock is declared before
// the engine that takes its address, so it is destroyed after it.
TEST(AndroidImpNoBridgeTest, WithoutABridgeTheFacadeReportsItAndCallsGoNowhere) {
    engine::VirtualClock clock;
    engine::Engine eng({&clock, SLINGBALL_ASSETS_DIR});
    HostBridge::Install(nullptr);
    // Has to be in place before the facade is created, since the message about the absent bridge
    // comes during creation.
    engine::LogCapture capture;
    auto* app = engine::GameObject::Create("facade")->AddComponent<QxApplicationAndroidImp>();
    EXPECT_TRUE(capture.Contains("none installed"));
    app->QuitApp();
    // With nobody to ask, queries fall back to false and empty text.
    EXPECT_FALSE(app->IsIncentivizedAdAvailable());
    EXPECT_EQ(app->udid(), "");
}

}  // namespace
}  // namespace slingball::test
