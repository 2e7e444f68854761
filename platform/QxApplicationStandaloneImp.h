#pragma once

#include "platform/QxApplication.h"

namespace slingball {

// The facade on a desktop build, where no host application is behind it. Ads are a fair coin
// per question (from the engine's random source, so a seeded run repeats), every show completes
// at once (a rewarded video with its reward), and the rest writes a log line or goes to the
// engine's social interface. F5 reloads the active scene.
class QxApplicationStandaloneImp : public QxApplication {
public:
    void Update() override;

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
    void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed,
                                  float maxWaitingtimeForRewards) override;
    void ShowIncentivizedAdForTag(const std::string& tag, BoolCallback completed) override;
    bool IsIncentivizedAdAvailable() override;
    bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
    // Logs "QuitApp" and asks the engine to end after this frame.
    void QuitApp() override;
    void TapticImpact(TapticImpactType type) override;
    void AddLocalNotification(const std::string& notifiText, float waitSecond) override;
    bool leaderboardSupported() override { return false; }
    void LoginLeaderboard() override;
    void ReportScoreToLeaderboard(int64_t score, const std::string& boardId) override;
    bool ShowLeaderboard() override;
    bool ShowAchievements() override;
    bool ReportAchievement(int64_t score, const std::string& boardId) override;
    Channel channel() override { return Channel::android_googleplay; }
    std::string udid() override { return "udid"; }

private:
    // A fair coin: a random integer in 0..1 equal to 0.
    static bool CoinFlip();
};

}  // namespace slingball
