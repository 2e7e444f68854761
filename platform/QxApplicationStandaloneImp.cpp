/*
 * Answers the platform facade without a host behind it, so game code can run its ad, notification
 * and quit paths unchanged. The untagged ad calls forward to the tagged ones, which finish on the
 * spot: the callback runs inside the show call, before it returns. Availability is drawn at random
 * on every question and does not bind the show calls, which go ahead regardless. Leaderboard and
 * achievement requests pass on to engine::Social.
 */
#include "platform/QxApplicationStandaloneImp.h"

#include <charconv>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/services/RandomSource.h"
#include "engine/services/Social.h"

namespace slingball {
namespace {

using engine::Log;

const engine::ComponentRegistration<QxApplicationStandaloneImp> kQxApplicationStandaloneImp(
    "QxApplicationStandaloneImp", [](auto& t) { t.template Base<QxApplication>(); });

std::string HoursText(float hours) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, hours);
    return std::string(buffer, result.ptr);
}

}  // namespace

bool QxApplicationStandaloneImp::CoinFlip() {
    return engine::RandomSource::Range(0, 2) == 0;
}

void QxApplicationStandaloneImp::Update() {
    // The reload goes by the active scene's name; with no active scene the key does nothing.
    if (engine::Input::GetKeyDown(engine::KeyCode::F5))
        if (engine::Scene* active = engine::SceneManager::GetActiveScene())
            engine::SceneManager::LoadScene(active->name());
}

// ---- Banner ------------------------------------------------------------------------------------

void QxApplicationStandaloneImp::ShowBanner(bool, const std::string&) {
    Log::Write("ShowBanner");
}
void QxApplicationStandaloneImp::ShowBanner(bool) {
    Log::Write("ShowBanner");
}
void QxApplicationStandaloneImp::ShowBannerNoRemote(bool) {
    Log::Write("ShowBanner");
}
void QxApplicationStandaloneImp::HideBanner() {
    Log::Write("HideBanner");
}

// ---- Interstitials -----------------------------------------------------------------------------

void QxApplicationStandaloneImp::ShowInterstitialAd(Callback completed) {
    ShowInterstitialAdForTag("Interstitial", std::move(completed));
}
void QxApplicationStandaloneImp::ShowInterstitialAd() {
    ShowInterstitialAdForTag("Interstitial");
}
void QxApplicationStandaloneImp::ShowInterstitialAdForTag(const std::string&, Callback completed) {
    // The callback runs before the log line and before the caller's next statement, so a caller
    // must have its own state ready before it asks for the ad. It may be empty: the overload
    // without a callback passes nullptr.
    if (completed) completed();
    Log::Write("ShowInterstitialAd");
}
void QxApplicationStandaloneImp::ShowInterstitialAdForTag(const std::string& tag) {
    ShowInterstitialAdForTag(tag, nullptr);
}
bool QxApplicationStandaloneImp::IsInterstitialAdAvailable() {
    return IsInterstitialAdAvailableForTag("Interstitial");
}
bool QxApplicationStandaloneImp::IsInterstitialAdAvailableForTag(const std::string&) {
    // A fresh draw on every call: two questions in a row may differ, so a caller that needs one
    // steady answer has to keep it.
    return CoinFlip();
}

void QxApplicationStandaloneImp::ShowStaticInterstitialAd(Callback completed) {
    ShowStaticInterstitialAdForTag("StaticInterstitial", std::move(completed));
}
void QxApplicationStandaloneImp::ShowStaticInterstitialAd() {
    ShowStaticInterstitialAdForTag("StaticInterstitial");
}
void QxApplicationStandaloneImp::ShowStaticInterstitialAdForTag(const std::string&,
                                                                Callback completed) {
    if (completed) completed();
    Log::Write("ShowStaticInterstitialAd");
}
void QxApplicationStandaloneImp::ShowStaticInterstitialAdForTag(const std::string& tag) {
    ShowStaticInterstitialAdForTag(tag, nullptr);
}
bool QxApplicationStandaloneImp::IsStaticInterstitialAdAvailable() {
    return IsStaticInterstitialAdAvailableForTag("StaticInterstitial");
}
bool QxApplicationStandaloneImp::IsStaticInterstitialAdAvailableForTag(const std::string&) {
    return CoinFlip();
}

// ---- Rewarded videos ---------------------------------------------------------------------------

void QxApplicationStandaloneImp::ShowIncentivizedAd(BoolCallback completed, float maxWait) {
    ShowIncentivizedAdForTag("", std::move(completed), maxWait);
}
void QxApplicationStandaloneImp::ShowIncentivizedAd(BoolCallback completed) {
    // The same default wait as in the tagged overload without a wait; the form that does the work
    // ignores it, so changing it has no effect here.
    ShowIncentivizedAdForTag("", std::move(completed), 2.0f);
}
void QxApplicationStandaloneImp::ShowIncentivizedAdForTag(const std::string&,
                                                          BoolCallback completed, float) {
    // The reward flag is always true, so a caller's no-reward branch is not reached through this
    // class.
    if (completed) completed(true);
    Log::Write("ShowIncentivizedAd");
}
void QxApplicationStandaloneImp::ShowIncentivizedAdForTag(const std::string& tag,
                                                          BoolCallback completed) {
    ShowIncentivizedAdForTag(tag, std::move(completed), 2.0f);
}
bool QxApplicationStandaloneImp::IsIncentivizedAdAvailable() {
    return IsIncentivizedAdAvailableForTag("");
}
bool QxApplicationStandaloneImp::IsIncentivizedAdAvailableForTag(const std::string&) {
    return CoinFlip();
}

// ---- Device ------------------------------------------------------------------------------------

void QxApplicationStandaloneImp::QuitApp() {
    Log::Write("QuitApp");
    // Where TryCurrent gives null there is nothing to stop, and the call ends at the log line.
    if (engine::Engine* engine = engine::Engine::TryCurrent()) engine->RequestQuit();
}

void QxApplicationStandaloneImp::TapticImpact(TapticImpactType type) {
    Log::Write("vibire:" + ToString(type));
}

void QxApplicationStandaloneImp::AddLocalNotification(const std::string& notifiText,
                                                      float waitSecond) {
    // Nothing is scheduled. The wait comes in seconds and is logged in hours: 5400 appears as
    // "wait:1.5h".
    Log::Write("AddLocalNotification:" + notifiText + "  wait:" + HoursText(waitSecond / 3600.f) +
               "h");
}

// ---- Leaderboard and achievements, through the engine's social interface --------------------

void QxApplicationStandaloneImp::LoginLeaderboard() {
    engine::Social::Authenticate(nullptr);
}

void QxApplicationStandaloneImp::ReportScoreToLeaderboard(int64_t score,
                                                          const std::string& boardId) {
    // The argument order turns round here: the facade takes the score first, engine::Social the
    // board.
    engine::Social::ReportScore(boardId, score, nullptr);
}

bool QxApplicationStandaloneImp::ShowLeaderboard() {
    engine::Social::ShowLeaderboardUI();
    // The answer is the support flag, false in this class; it does not tell whether the UI opened.
    return leaderboardSupported();
}

bool QxApplicationStandaloneImp::ShowAchievements() {
    engine::Social::ShowAchievementsUI();
    return leaderboardSupported();
}

bool QxApplicationStandaloneImp::ReportAchievement(int64_t score, const std::string& boardId) {
    // The score is passed on unscaled; a double holds integers exactly up to 2^53.
    engine::Social::ReportProgress(boardId, static_cast<double>(score), nullptr);
    return leaderboardSupported();
}

}  // namespace slingball
