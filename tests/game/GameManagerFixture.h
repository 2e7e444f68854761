#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "engine/services/Analytics.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "tests/support/EngineFixture.h"

namespace slingball {
// Enum names in test failures.
inline void PrintTo(DifficultyType value, std::ostream* os) {
    *os << ToString(value);
}
inline void PrintTo(TimeScalePriority value, std::ostream* os) {
    *os << ToString(value);
}
inline void PrintTo(ItemLockType value, std::ostream* os) {
    *os << ToString(value);
}
inline void PrintTo(LockType value, std::ostream* os) {
    *os << ToString(value);
}
}  // namespace slingball

namespace slingball::test {

// A facade whose ads answer as the test says and which records what the game asks of it. The
// analytics path (EngineAnalyticsCustom) is the real one, so events land in engine::Analytics.
class FakeApplication : public GameApplication {
public:
    bool incentivizedAvailable = false;
    bool interstitialAvailable = false;
    // When set, a rewarded show completes at once with this result; otherwise the completion
    // is kept in pendingReward for the test to call.
    std::optional<bool> rewardResult;
    BoolCallback pendingReward;
    float lastRewardWait = -1;
    int interstitialShowsWithCompletion = 0;
    int interstitialShowsWithoutCompletion = 0;
    int quitCalls = 0;
    std::vector<std::pair<std::string, engine::AnalyticsParams>> heEvents;
    std::vector<std::string> umengLevelStarts;
    // Every facade call of interest, in order ("ShowIncentivizedAd", "HeEventTrack", ...).
    std::vector<std::string> calls;

    bool IsIncentivizedAdAvailable() override { return incentivizedAvailable; }
    void ShowIncentivizedAd(BoolCallback completed, float maxWaitingtimeForRewards) override;
    void ShowIncentivizedAd(BoolCallback completed) override {
        ShowIncentivizedAd(std::move(completed), 2.0f);
    }
    bool IsInterstitialAdAvailable() override { return interstitialAvailable; }
    void ShowInterstitialAd(Callback completed) override;
    void ShowInterstitialAd() override;
    void HeEventTrack(const std::string& eventName,
                      const engine::AnalyticsParams& parameters) override;
    void UmengLevelStart(const std::string& level) override;
    void QuitApp() override;
    std::string udid() override { return "test-udid"; }
};

// A headless engine with a fresh GameManager world: in-memory saved state, the shipped tables
// (any of them replaceable before the first lookup through `tables`), no remote settings, no
// analytics yet, the wall clock pinned to 2026-03-10 10:00 local time, and a FakeApplication as
// the facade.
class GameManagerFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The manager, created on first call.
    GameManager& GM();
    FakeApplication& App() { return *mApp; }

    // Ends this engine (the manager and facade with it, as at exit) and starts a new one on the
    // same saved state, wall clock `wallClock` (or the same pin), a new facade.
    void Relaunch(std::optional<std::time_t> wallClock = std::nullopt);

    // Local time `yyyy-mm-dd hh:mm:ss` as the wall clock.
    static std::time_t LocalTime(int year, int month, int day, int hour = 10, int minute = 0,
                                 int second = 0);

    // Events recorded by the engine's analytics, all or by name.
    static std::vector<std::string> EventNames();
    static std::vector<engine::AnalyticsEvent> EventsNamed(const std::string& name);
    static int CountEvents(const std::string& name) {
        return static_cast<int>(EventsNamed(name).size());
    }
    // The text / integer of a parameter ("" / INT_MIN when absent or of another kind).
    static std::string TextParam(const engine::AnalyticsParams& params, const std::string& name);
    static long long IntParam(const engine::AnalyticsParams& params, const std::string& name);

    // Table texts served instead of the shipped ones, by asset name; set before the first lookup.
    std::map<std::string, std::string> tables;
    std::time_t wallClock = 0;
    engine::PrefsStore prefs;

private:
    void StartWorld();
    FakeApplication* mApp = nullptr;
};

// A table text from rows of fields.
std::string TableText(const std::vector<std::vector<std::string>>& rows);

}  // namespace slingball::test
