// Interstitial pacing, rewarded videos, remote settings, going to the background and back.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <string>

#include "config/StringTemplate.h"
#include "config/VideoTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SaturatingAdd.h"
#include "engine/core/Time.h"
#include "engine/core/WhileAlive.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Device.h"
#include "engine/services/RemoteSettings.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "ui/EffectWidget.h"
#include "ui/FlyTipPanel.h"
#include "ui/OfflinePanel.h"
#include "ui/PanelManager.h"

namespace slingball {

namespace {

using engine::PlayerPrefs;

// Handles the ad flow and the app's trips to the background. WatchVideo leads to the reward
// callback and the ad records, and its end time holds back ShowFinishInterstitialAd, which is also
// paced by limits that the remote settings overwrite at run time. Pacing uses seconds since
// startup, kept in members, while the time of leaving is stored in PlayerPrefs as local wall-clock
// ticks, so it outlives the process and can be used to measure offline time. Entering the
// background stores that time and reports the stint in the foreground; coming back shows the
// offline check and starts a new stint.
constexpr std::string_view kBackGroundTime = "BackGroundTime";
constexpr std::string_view kGetFreeSumCount = "GetFreeSumCount";
constexpr std::string_view kTotalPlayDay = "TotalPlayDay";
constexpr float kRewardWaitSeconds = 2.0f;
constexpr float kRemoteSettingsWaitSeconds = 2.0f;
constexpr std::string_view kNoVideoTipKey = "tips:noad";

// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000LL;
constexpr int64_t kTicksPerSecond = 10000000LL;

// Counts from startup, so values are only comparable within one run. Use NowTicks for anything
// that is stored.
float Now() {
    return static_cast<float>(engine::Time::realtimeSinceStartup());
}

// Rounded to the nearest whole second, halves to even.
long RoundSeconds(float seconds) {
    return std::lrint(seconds);
}

std::string NetworkName() {
    return engine::Device::ReachabilityName(engine::Device::Reachability());
}

}  // namespace

// ---- Rewarded videos ------------------------------------------------------------------------

void GameManager::WatchVideo(std::function<void()> callback, const std::string& videoType,
                             const engine::AnalyticsParams& successParam,
                             const std::string& rewardNum) {
    GameApplication* app = GameApplication::Instance();
    // Without an application object the call ends silently: no tip, no report, and the callback is
    // dropped.
    if (!app) return;
    if (app->IsIncentivizedAdAvailable()) {
        // The result comes in through a callback, so the lambda holds its own copies of the
        // strings and parameters, which reach this method as references.
        app->ShowIncentivizedAd(
            engine::WhileAlive(
                this,
                [callback = std::move(callback), videoType, successParam, rewardNum](
                    GameManager& gm, bool isFinish) {
                    // A video closed early pays nothing: the callback is not run, and the record
                    // goes out with ad_result "0".
                    if (!isFinish) {
                        gm.Report("rewardedVideo", {{"action", "fail"}, {"reason", "cancel"}});
                        gm.RewardVideoRecord(videoType, false, rewardNum);
                        return;
                    }
                    // Runs before the callback, so the free count and the interstitial cooldown
                    // are already up to date when the reward code executes.
                    gm.RewardVideoFinish();
                    engine::AnalyticsParams params{{"type", videoType}, {"action", "ok"}};
                    for (const auto& [name, value] : successParam.Entries())
                        params.Set(name, value);
                    gm.Report("rewardedVideo", params);
                    // The reward may take down what the manager lives in.
                    engine::Ref<GameManager> still(&gm);
                    if (callback) callback();
                    if (still) still->RewardVideoRecord(videoType, true, rewardNum);
                }),
            kRewardWaitSeconds);
        return;
    }
    // Repeated tries for the same type send one report, not one per tap. Failures for types A, A,
    // B, A send three, because only the latest failed type is remembered.
    if (videoType != lastFailVideoType) {
        lastFailVideoType = videoType;
        Report("rewardedVideo",
               {{"action", "fail"}, {"reason", "notready"}, {"network", NetworkName()}});
    }
    // Shown on each failed try, even when the report above was held back.
    ShowNoVideoTip();
}

void GameManager::ShowNoVideoTip() {
    const StringTemplate* row = StringTemplate::Tem(kNoVideoTipKey);
    // If the text table has no row for the key, the player sees the key itself rather than an
    // empty tip.
    FlyTipPanel::Show(row ? row->text : std::string(kNoVideoTipKey));
}

void GameManager::RewardVideoFinish() {
    AddGetFreeSumCount();
    Report("rewardedVideoFinish");
    // ShowFinishInterstitialAd measures InterstitialAdCoolDownTime from this moment, which keeps
    // an interstitial from following straight after a rewarded video.
    LastRewardVideoEndTime = Now();
    Report("AdImpression");
}

void GameManager::RewardVideoRecord(const std::string& videoType, bool isFinish,
                                    const std::string& num) {
    // The scene, reward and ad type fields all come from this row, so a type missing from the
    // table is logged and nothing is sent.
    const VideoTemplate* row = VideoTemplate::Tem(videoType);
    if (!row) {
        engine::Log::Error("VideoTemplate: no row for video type \"" + videoType +
                           "\"; the ad record is not sent");
        return;
    }
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    // A non-empty num overrides the table's reward_num. The session id joins the device id with
    // the current tick count, which moves in steps of whole seconds. An unfinished ad is sent as
    // result "0" with error code "2".
    engine::AnalyticsParams params{
        {"category", "app_action"},
        {"sub_category", "ad_close"},
        {"main_scene", row->main_scene},
        {"sub_scene", row->sub_scene},
        {"reward_type", row->reward_type},
        {"reward_name", row->reward_name},
        {"reward_num", num.empty() ? std::to_string(row->reward_num) : num},
        {"ad_session_id", app->udid() + std::to_string(NowTicks())},
        {"ad_type", row->ad_type},
        {"ad_source", ""},
        {"ad_result", isFinish ? "1" : "0"},
        {"error_code", isFinish ? "0" : "2"},
    };
    app->HeEventTrack("ad_monetization_show", params);
}

int GameManager::GetFreeSumCount() const {
    return PlayerPrefs::GetInt(kGetFreeSumCount, 0);
}

void GameManager::AddGetFreeSumCount() {
    // The saturating add stops at the largest int instead of overflowing, which would be undefined
    // for a signed count.
    PlayerPrefs::SetInt(kGetFreeSumCount, engine::SaturatingAdd(GetFreeSumCount(), 1));
}

// Spends all of useCount or nothing. With 5 held, using 3 leaves 2 and returns true; with 2 held,
// using 3 returns false and writes nothing.
bool GameManager::UseGetFreeSumCount(int useCount) {
    int held = GetFreeSumCount();
    if (held < useCount) return false;
    PlayerPrefs::SetInt(kGetFreeSumCount, held - useCount);
    return true;
}

// ---- Interstitials --------------------------------------------------------------------------

void GameManager::ShowFinishInterstitialAd() {
    float now = Now();
    int showLevel = GetCurrentShowBigLevel();
    // Three gates must pass: the shown big level has reached startlevel, the cooldown since the
    // last rewarded video is over, and the interval since the last interstitial is over. With an
    // interval of 45, an ad started at second 100 blocks calls until second 145, when the
    // difference is no longer below 45.
    if (showLevel < startlevel) return;
    if (now - LastRewardVideoEndTime < InterstitialAdCoolDownTime) return;
    if (now - FinishInterstitialAdIntervalTime < static_cast<float>(interstitial1_intervaltime))
        return;
    GameApplication* app = GameApplication::Instance();
    if (!app) return;
    if (app->IsInterstitialAdAvailable()) {
        // The interval restarts only when an ad is ready. A call that finds none leaves the time
        // untouched, so the next call may try again at once.
        levelFinishCount = 0;
        FinishInterstitialAdIntervalTime = now;
        Report("AdImpression");
        Report("interstitial", {{"showLevel", showLevel}, {"type", "finish"}, {"action", "start"}});
        // The record waits for the ad's callback. Its empty num makes RewardVideoRecord take the
        // reward number from the "finishgame" row.
        app->ShowInterstitialAd(engine::WhileAlive(
            this, [](GameManager& gm) { gm.RewardVideoRecord("finishgame", true, ""); }));
        return;
    }
    Report("interstitialFail", {{"network", NetworkName()}});
    app->ShowInterstitialAd();
}

// ---- Remote settings ------------------------------------------------------------------------

void GameManager::InitRemoteSetting() {
    // Subscribes before asking for the update, so that an answer arriving quickly still finds its
    // handler.
    engine::RemoteSettings::Updated.AddFor(*this, [this] { OnRemoteSettingsUpadated(); });
    engine::RemoteSettings::ForceUpdate();
}

// A second, delayed request. One frame after it, the values are applied whether or not Updated has
// fired, so the defaults are in place even without an answer.
engine::Coroutine GameManager::WaitToInitRemoteSetting() {
    co_await engine::WaitForSeconds(kRemoteSettingsWaitSeconds);
    engine::RemoteSettings::ForceUpdate();
    co_await engine::NextFrame();
    OnRemoteSettingsUpadated();
}

void GameManager::OnRemoteSettingsUpadated() {
    // The second argument is the default: level 3 and 45 seconds hold until the settings supply
    // other values.
    startlevel = engine::RemoteSettings::GetInt("interstitial1_startlevel", 3);
    interstitial1_intervaltime = engine::RemoteSettings::GetInt("interstitial1_intervaltime", 45);
    if (GameApplication* app = GameApplication::Instance()) app->InitRemoteSetting();
}

// ---- Background time ------------------------------------------------------------------------

int64_t GameManager::LocalTicks(std::time_t at) {
    // Held to the wall clock's years 1 to 9999: a clock far off once overflowed the tick count.
    at = std::clamp(at, engine::Time::kEarliestWallTime, engine::Time::kLatestWallTime);
    std::tm local{};
    // timegm reads the local calendar time as if it were UTC: the difference is the offset.
    std::time_t localAsUtc = localtime_r(&at, &local) ? timegm(&local) : at;
    // Clamped again because the offset can push a time at the edge of the range past it. If
    // localtime_r fails, the UTC time is used unchanged.
    localAsUtc =
        std::clamp(localAsUtc, engine::Time::kEarliestWallTime, engine::Time::kLatestWallTime);
    // Example: at Unix time 0 in a zone two hours ahead of UTC, localAsUtc is 7200, so 72000000000
    // ticks are added to the epoch.
    return kTicksAtUnixEpoch + static_cast<int64_t>(localAsUtc) * kTicksPerSecond;
}

int64_t GameManager::NowTicks() {
    return LocalTicks(engine::Time::Now());
}

void GameManager::SaveDateTime() {
    // Moving the stored time back with a clock set back would let the same hours be paid again
    // once the clock is set forward.
    int64_t now = NowTicks();
    // With 12:00 stored and the clock now at 10:00, the stored 12:00 stays until the clock has
    // caught up with it.
    if (GetDateTime() > now) return;
    PlayerPrefs::SetString(kBackGroundTime, std::to_string(now));
}

int64_t GameManager::GetDateTime() const {
    std::string text = PlayerPrefs::GetString(kBackGroundTime, "");
    // No stored time counts as now, so GetSecondsAway finds practically no time away on a first
    // start.
    if (text.empty()) return NowTicks();
    int64_t ticks = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    // The whole text must be one non-negative number. "123x" fails because parsing stops before
    // the end, and a value too large for int64_t fails through the error code.
    if (error != std::errc() || end != text.data() + text.size() || ticks < 0) {
        engine::Log::Error("saved state: \"BackGroundTime\" holds \"" + text +
                           "\", not a tick count; using now");
        return NowTicks();
    }
    return ticks;
}

// ---- Background and foreground ----------------------------------------------------------------

void GameManager::OnApplicationPause(bool paused) {
    if (paused)
        OnEnterBackground();
    else
        OnEnterForeground();
}

void GameManager::OnApplicationQuit() {
    SaveDateTime();
}

void GameManager::OnEnterBackground() {
    // Saved before the report is put together, since the process may be ended at any point once it
    // is in the background.
    SaveDateTime();
    float now = Now();
    SkillManager* skills = SkillManager::Instance();
    std::string realLevel = GetCurrentRealLevelWithHard();
    // "time" is the number of seconds since the last return to the foreground. "failToBack" is the
    // time since the last failed level, or -1 if none is noted; the L suffix gives both branches
    // the type long.
    engine::AnalyticsParams params{
        {"realLevel", realLevel},
        {"time", RoundSeconds(now - playtimeBeforeEnterbackground)},
        {"playcount", playcountBeforeEnterbackground},
        {"day", PlayerPrefs::GetInt(kTotalPlayDay, 0)},
        {"level", GetCurrentShowLevel()},
        {"sk", skills ? skills->CurrentSkillToString() : std::string()},
        {"sk_count", skills ? skills->CurrentSkillCount() : 0},
        {"failToBack", mLastLevelFailTime > 0 ? RoundSeconds(now - mLastLevelFailTime) : -1L},
    };
    Report("background", params);
}

void GameManager::OnEnterForeground() {
    OfflinePanel::CheckShowOfflinePanel();
    // Reset here so that the next background report covers one stint only, not the whole run.
    playcountBeforeEnterbackground = 0;
    playtimeBeforeEnterbackground = Now();
}

}  // namespace slingball
