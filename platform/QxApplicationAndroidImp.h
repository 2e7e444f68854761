#pragma once

#include "engine/core/Event.h"
#include "engine/core/NotCopied.h"
#include "platform/HostBridge.h"
#include "platform/QxApplication.h"

namespace slingball {

// The facade on Android: every operation is a static call on the host's bridge classes
// "com.qxgame.UBridge" (nearly everything) and "com.qxgame.AppActivity" (the ad configuration),
// through the installed HostBridge. The host answers ad shows by reports to "__qxapplication__";
// the rewarded handshake and the interstitial completions below are built on those reports.
class QxApplicationAndroidImp : public QxApplication {
public:
    static constexpr std::string_view kUBridgeClass = "com.qxgame.UBridge";
    static constexpr std::string_view kAppActivityClass = "com.qxgame.AppActivity";
    // The delayed finish of a rewarded video, a call by method name on the facade.
    static constexpr std::string_view kIncentivizedCompletedMethod =
        "onShowIncentivizedAdCompleted";
    static constexpr std::string_view kAvidlyConfigDelayMethod = "onAvidlyAdConfigDelay";

    HostClass mJavaClassUBridge;
    HostClass mJavaClassAppActivity;
    Callback _lastCompleteInterstitialAdCallback;
    Callback _lastCompleteStaticInterstitialAdCallback;
    float _DelayCompleted = 0;
    BoolCallback _lastCompleteIncentivizedADCallback;
    Callback _onAvidlyAdConfigDelayCallback;

    // Opens the two host classes through the installed bridge, then the facade's creation.
    void Awake() override;

    void ShowBanner(bool isTop, const std::string& tag) override;
    void ShowBanner(bool isTop) override;
    void ShowBannerNoRemote(bool isTop) override;
    void HideBanner() override;
    void ShowInterstitialAd(Callback completed) override;
    void ShowInterstitialAd() override;
    void ShowInterstitialAdForTag(const std::string& tag, Callback completed) override;
    void ShowInterstitialAdForTag(const std::string& tag) override;
    bool IsInterstitialAdAvailable() override;
    bool IsInterstitialAdAvailableForTag(const std::string& tag) override;
    void ShowStaticInterstitialAd(Callback completed) override;
    void ShowStaticInterstitialAd() override;
    void ShowStaticInterstitialAdForTag(const std::string& tag, Callback completed) override;
    void ShowStaticInterstitialAdForTag(const std::string& tag) override;
    bool IsStaticInterstitialAdAvailable() override;
    bool IsStaticInterstitialAdAvailableForTag(const std::string& tag) override;
    void ShowIncentivizedAd(BoolCallback completed, float maxWaitingtimeForRewards) override;
    void ShowIncentivizedAd(BoolCallback completed) override;
    // The rewarded handshake: the callback hears HasGettedADRewards once the hide report and the
    // result report have both arrived, or `maxWaitingtimeForRewards` seconds (game time) after a
    // hide without a result.
    void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed,
                                  float maxWaitingtimeForRewards) override;
    void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed) override;
    bool IsIncentivizedAdAvailable() override;
    bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
    bool IsNativeAdAvailable() override { return true; }
    std::string LoadNativeAdInfo() override { return ""; }
    void ClickNativeAd(const std::string& adId) override {}
    void ShowGifAds(int x, int y, int rotate, float scale) override;
    void HideGifAds() override;
    void SendEmail(const std::string& subject, const std::string& recipients,
                   const std::string& emailBody) override;
    void QuitApp() override;
    void RateByUrl() override;
    void RateInGame() override;
    bool CanRateInGame() override { return false; }
    // Sends nothing while the stored "is_vibrate_on" (default 1) is 0.
    void TapticImpact(TapticImpactType type) override;
    void Share(const std::string& text, const std::string& imagePath) override;
    void FBShareText(const std::string& text, const std::string& hashTag,
                     TextCallback callback) override;
    void FBShareImage(const std::string& hashTag, const std::string& imagePath,
                      TextCallback callback) override;
    using QxApplication::FBShareImage;
    using QxApplication::Share;
    void KochavaCustomEvent(const std::string& eventName) override {}
    void KochavaCustomEvent(const std::string& eventName, const std::string& value) override {}
    void KochavaCustomEvent(const std::string& eventName,
                            const engine::AnalyticsParams& parameters) override {}
    void KochavaAdViewEvent(const std::string& adType) override {}
    // UBridge "AnalyticsCustom"(eventName, the encoded parameters; null without a map).
    void AnalyticsCustom(const std::string& eventName,
                         const engine::AnalyticsParams& parameters) override;
    void AnalyticsCustom(const std::string& eventName, const std::string& key,
                         const engine::AnalyticsValue& value) override;
    void AnalyticsCustom(const std::string& eventName) override;
    void AnalyticsCustomSingleParam(const std::string& eventName,
                                    const engine::AnalyticsValue& parameter) override;
    void UmengLevelStart(const std::string& level) override;
    void UmengLevelFail(const std::string& level) override;
    void UmengLevelFinish(const std::string& level) override;
    void UmengSetUserLevel(int levelNo) override;
    void GameLoad(const std::string& step) override {}
    void HeEventTrack(const std::string& eventName,
                      const engine::AnalyticsParams& parameters) override {}
    void ReYunTrackEvent(const std::string& eventName) override;
    // Only on the "android_avidly" channel: AppActivity call, then `callback` 1 s later (a later
    // call replaces a pending one).
    void InitAvidlyAdConfigWithGameAccountId(const std::string& gameAccountId, bool completeTask,
                                             int isPaid, Callback callback) override;
    // Only on the "android_avidly" channel: the host's JSON object, each value as text; empty
    // on another channel, for an empty answer or one that is not a JSON object.
    std::map<std::string, std::string> GetAvidlyAdConfigWithPlacementID(
        const std::string& placementID) override;
    void RegisterLocalNotification() override {}
    void AddLocalNotification(const std::string& notifiText, float waitSecond) override {}
    void ClearAllLocalNotifications() override {}
    bool leaderboardSupported() override;
    void LoginLeaderboard() override {}
    void ReportScoreToLeaderboard(int64_t score, const std::string& boardId) override;
    bool ShowLeaderboard() override;
    bool ShowAchievements() override;
    bool ReportAchievement(int64_t score, const std::string& boardId) override;
    // UBridge "GetChannel"(), read as a Channel name ignoring case.
    Channel channel() override;
    std::string udid() override;
    void Login() override;
    // The social login is not available on Android: each logs an error and answers nothing.
    bool FacebookHasAuthorized() override;
    std::string FacebookUserId() override;
    void FacebookLogin(LoginCallback callback) override;
    void FacebookLogout() override;
    bool IsNeedShowMoreGame() override;
    void MoreGameClick() override;
    bool IsInstallShortcut() override { return true; }
    void InstallShortcut() override {}
    void OnMiniMoreGameClick(const std::string& url) override;

    // The delayed finish of the rewarded handshake (also called at once when no wait is left).
    void onShowIncentivizedAdCompleted();
    void onAvidlyAdConfigDelay();

private:
    void OnIncentivizedHide();
    void OnIncentivizedResult();
    void OnInterstitialHide();
    void OnStaticInterstitialHide();
    void RemoveIncentivizedHandlers();
    bool IsAdAvailable(std::string_view method, const std::string& tag);
    static void ReportNotSupported(std::string_view operation);

    // The handlers of the show in progress; a copy of the component has none.
    struct Incentivized {
        engine::Subscription hide, complete, failed;
    };
    engine::NotCopied<Incentivized> mIncentivized;
    engine::NotCopied<engine::Subscription> mInterstitialHide;
    engine::NotCopied<engine::Subscription> mStaticInterstitialHide;
};

}  // namespace slingball
