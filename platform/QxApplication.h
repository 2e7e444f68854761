#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/EventDelegates.h"
#include "engine/core/Component.h"
#include "engine/services/Analytics.h"

namespace engine {
class Texture;
}

namespace slingball {

enum class TapticImpactType { Light = 0, Medium = 1, Heavy = 2 };

enum class Channel {
    ios_appstore = 0,
    ios_avidly = 1,
    android_googleplay = 2,
    android_vigame = 3,
    android_avidly = 4,
};

// "Light", "Medium", "Heavy"; the number as text outside the enum.
std::string ToString(TapticImpactType type);
std::string ToString(Channel channel);
// The channel named by `text`, ignoring case; none for any other text.
std::optional<Channel> ChannelFromName(std::string_view text);

// The one way the game reaches the phone platform: ads, analytics, haptics, sharing, rating,
// leaderboard and achievements, cross-promotion, quitting and local notifications. A component
// on its own scene object "__qxapplication__", kept across scene loads, reached by the game as
// `GameApplication::Instance()`.
//
// The virtual operations are the platform's; this base answers each with nothing (no effect,
// false, "", empty), and an implementation (Android host, desktop) overrides them. The host
// reports ad events back as messages by method name to "__qxapplication__" (the callback_*
// methods below, registered for SendMessage).
class QxApplication : public engine::Component {
public:
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;
    using TextCallback = std::function<void(const std::string&)>;
    using LoginCallback = std::function<void(bool, const std::string&)>;

    // The name of the facade's scene object, the target of the host's reports.
    static constexpr std::string_view kObjectName = "__qxapplication__";

    // ---- Events ------------------------------------------------------------------------------
    ED_Void onBannerWasClicked;
    ED_Void onADWasClicked;
    ED_Void onDidShowAd;
    ED_Void onDidHideAd;
    ED_Void onDidCompleteAdRewards;
    ED_Void onDidCompleteAdRewardsFailed;
    ED_2Param<bool, const std::string&> onFacebookLogin;  // success, user id
    ED_Void onInstallShortcutSuccess;

    // The last rewarded video reported its reward: cleared when an ad shows, set by the
    // completed report, cleared by the failed report.
    bool HasGettedADRewards = false;
    // Remote switch for every kind of ad.
    bool CanAdsByRemote = true;
    // Remote switch for the banner.
    bool CanShowBannerRemote = false;
    // The pending social-share result receiver.
    TextCallback mShareCallback;

    // ---- Virtual operations, in slot order -------------------------------------------------
    // The facade's creation step: names the object "__qxapplication__", adds the sound
    // components, reads the remote switches and keeps the object across scene loads.
    void Awake() override;

    virtual void ShowBanner(bool isTop, const std::string& tag) {}
    virtual void ShowBanner(bool isTop) {}
    virtual void ShowBannerNoRemote(bool isTop) {}
    virtual void HideBanner() {}
    virtual void ShowInterstitialAd(Callback completed) {}
    virtual void ShowInterstitialAd() {}
    virtual void ShowInterstitialAdForTag(const std::string& tag, Callback completed) {}
    virtual void ShowInterstitialAdForTag(const std::string& tag) {}
    virtual bool IsInterstitialAdAvailable() { return false; }
    virtual bool IsInterstitialAdAvailableForTag(const std::string& tag) { return false; }
    virtual void ShowStaticInterstitialAd(Callback completed) {}
    virtual void ShowStaticInterstitialAd() {}
    virtual void ShowStaticInterstitialAdForTag(const std::string& tag, Callback completed) {}
    virtual void ShowStaticInterstitialAdForTag(const std::string& tag) {}
    virtual bool IsStaticInterstitialAdAvailable() { return false; }
    virtual bool IsStaticInterstitialAdAvailableForTag(const std::string& tag) { return false; }
    virtual void ShowIncentivizedAd(BoolCallback completed, float maxWaitingtimeForRewards) {}
    virtual void ShowIncentivizedAd(BoolCallback completed) {}
    virtual void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed,
                                          float maxWaitingtimeForRewards) {}
    virtual void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed) {}
    virtual bool IsIncentivizedAdAvailable() { return false; }
    virtual bool IsIncentivizedAdAvailableForTag(const std::string& tag) { return false; }
    virtual bool IsNativeAdAvailable() { return false; }
    virtual std::string LoadNativeAdInfo() { return ""; }
    virtual void ClickNativeAd(const std::string& adId) {}
    virtual void ShowGifAds(int x, int y, int rotate, float scale) {}
    virtual void HideGifAds() {}
    virtual void SendEmail(const std::string& subject, const std::string& recipients,
                           const std::string& emailBody) {}
    virtual void QuitApp() {}
    virtual void RateByUrl() {}
    virtual void RateInGame() {}
    virtual bool CanRateInGame() { return false; }
    virtual void TapticImpact(TapticImpactType type) {}
    virtual void Share(const std::string& text, const std::string& imagePath) {}
    virtual void FBShareText(const std::string& text, const std::string& hashTag,
                             TextCallback callback) {}
    virtual void FBShareImage(const std::string& hashTag, const std::string& imagePath,
                              TextCallback callback) {}
    virtual void KochavaCustomEvent(const std::string& eventName) {}
    virtual void KochavaCustomEvent(const std::string& eventName, const std::string& value) {}
    virtual void KochavaCustomEvent(const std::string& eventName,
                                    const engine::AnalyticsParams& parameters) {}
    virtual void KochavaAdViewEvent(const std::string& adType) {}
    virtual void AnalyticsCustom(const std::string& eventName,
                                 const engine::AnalyticsParams& parameters) {}
    virtual void AnalyticsCustom(const std::string& eventName, const std::string& key,
                                 const engine::AnalyticsValue& value) {}
    virtual void AnalyticsCustom(const std::string& eventName) {}
    virtual void AnalyticsCustomSingleParam(const std::string& eventName,
                                            const engine::AnalyticsValue& parameter) {}
    virtual void UmengLevelStart(const std::string& level) {}
    virtual void UmengLevelFail(const std::string& level) {}
    virtual void UmengLevelFinish(const std::string& level) {}
    virtual void UmengSetUserLevel(int levelNo) {}
    virtual void GameLoad(const std::string& step) {}
    virtual void HeEventTrack(const std::string& eventName,
                              const engine::AnalyticsParams& parameters) {}
    virtual void ReYunTrackEvent(const std::string& eventName) {}
    virtual void InitAvidlyAdConfigWithGameAccountId(const std::string& gameAccountId,
                                                     bool completeTask, int isPaid,
                                                     Callback callback) {}
    virtual std::map<std::string, std::string> GetAvidlyAdConfigWithPlacementID(
        const std::string& placementID) {
        return {};
    }
    virtual void RegisterLocalNotification() {}
    virtual void AddLocalNotification(const std::string& notifiText, float waitSecond) {}
    virtual void ClearAllLocalNotifications() {}
    virtual bool leaderboardSupported() { return false; }
    virtual void LoginLeaderboard() {}
    virtual void ReportScoreToLeaderboard(int64_t score, const std::string& boardId) {}
    virtual bool ShowLeaderboard() { return false; }
    virtual bool ShowAchievements() { return false; }
    virtual bool ReportAchievement(int64_t score, const std::string& boardId) { return false; }
    virtual Channel channel() { return Channel::android_googleplay; }
    virtual std::string udid() { return ""; }
    virtual void Login() {}
    virtual bool FacebookHasAuthorized() { return false; }
    virtual std::string FacebookUserId() { return ""; }
    virtual void FacebookLogin(LoginCallback callback) {}
    virtual void FacebookLogout() {}
    virtual bool IsNeedShowMoreGame() { return false; }
    virtual void MoreGameClick() {}
    virtual bool IsInstallShortcut() { return false; }
    virtual void InstallShortcut() {}
    virtual void OnMiniMoreGameClick(const std::string& url) {}

    // ---- Non-virtual operations ----------------------------------------------------------
    // Reads the remote switches: CanShowBannerRemote = "EnableBanner" (default false),
    // CanAdsByRemote = "CanAdsByRemote" (default true).
    void InitRemoteSetting();

    // Sends the event to the engine's analytics service, then to AnalyticsCustom (the key/value
    // form as a one-entry map; the name-only form without a map).
    void EngineAnalyticsCustom(const std::string& eventName);
    void EngineAnalyticsCustom(const std::string& eventName, const std::string& key,
                               const engine::AnalyticsValue& value);
    void EngineAnalyticsCustom(const std::string& eventName,
                               const engine::AnalyticsParams& parameters);

    // Share(text, imagePath) without a text.
    void Share(const std::string& imagePath);
    // Writes the image as PNG to <persistent data folder>/temp_share_image.png and shares that
    // file.
    void Share(const std::shared_ptr<engine::Texture>& image);
    void Share(const std::string& text, const std::shared_ptr<engine::Texture>& image);
    void FBShareImage(const std::string& hashTag, const std::shared_ptr<engine::Texture>& image,
                      TextCallback callback);
    // The path Share(text, image) writes the image to.
    static std::string ShareImagePath();

    // Schedules the seven reminders of the coming week from the local time now, each through
    // AddLocalNotification (see NotificationSchedule).
    void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                     const std::string& day468Msg);

    // One piece of `text` split at every "|||" (empty pieces kept), chosen uniformly.
    static std::string getRandomString(const std::string& text);

    // ---- Reports from the host (messages to "__qxapplication__") -------------------------
    void callback_didShowAdWithTag(std::string tag);
    void callback_didCompleteAdWithTag(std::string tag);
    void callback_didFailToCompleteAdWithTag(std::string tag);
    void callback_didHideAdWithTag(std::string tag);
    void callback_didClickAdWithTag(std::string tag);
    void callback_bannerWasClicked(std::string tag);
    void callback_fbShareResult(std::string result);
    void callback_registerNotificationResult(std::string result);
    void callback_registerNotification_launch();
    void callback_completeFacebookLogin(std::string userId);
    void callback_failedFacebookLogin();
    void callback_didInstallShortcut();

private:
    // The 2D and 3D sound components that play the game's keyed sounds from this object.
    void AddSoundComponents();
};

// The seven reminder delays, in whole seconds from `now` (local time), in the order they are
// handed out: the next-day reminder, three at 12:15 and three at 18:15 on the days ahead.
struct NotificationSchedule {
    long long nextDay = 0;
    long long day357[3] = {};
    long long day468[3] = {};

    static NotificationSchedule From(std::time_t now);
};

}  // namespace slingball
