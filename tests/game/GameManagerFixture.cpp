/*
 * Builds the small world in which the GameManager tests run and records what the game asks of its
 * facade. SetUp puts the table source, the in-memory prefs and the pinned clock in place before a
 * test first asks for the manager, because creating it reads them. Relaunch replaces the engine
 * but keeps the prefs store, so a test can play through several launches. The remaining helpers
 * write table text and search the recorded analytics.
 */
#include "tests/game/GameManagerFixture.h"

#include <climits>
#include <fstream>
#include <iterator>

#include "config/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Device.h"
#include "engine/services/RemoteSettings.h"
#include "tests/support/GameServices.h"

namespace slingball::test {

void FakeApplication::ShowIncentivizedAd(BoolCallback completed, float maxWaitingtimeForRewards) {
    calls.push_back("ShowIncentivizedAd");
    lastRewardWait = maxWaitingtimeForRewards;
    // With a preset result the completion runs before this call returns. Otherwise it is held, and
    // a second show replaces the one still pending without calling it.
    if (rewardResult)
        completed(*rewardResult);
    else
        pendingReward = std::move(completed);
}

void FakeApplication::ShowInterstitialAd(Callback completed) {
    calls.push_back("ShowInterstitialAd(completed)");
    ++interstitialShowsWithCompletion;
    // The ad counts as closed at once, so the game's follow-up runs inside this call.
    if (completed) completed();
}

void FakeApplication::ShowInterstitialAd() {
    calls.push_back("ShowInterstitialAd()");
    ++interstitialShowsWithoutCompletion;
}

void FakeApplication::HeEventTrack(const std::string& eventName,
                                   const engine::AnalyticsParams& parameters) {
    calls.push_back("HeEventTrack");
    heEvents.emplace_back(eventName, parameters);
}

void FakeApplication::UmengLevelStart(const std::string& level) {
    calls.push_back("UmengLevelStart");
    umengLevelStarts.push_back(level);
}

void FakeApplication::QuitApp() {
    calls.push_back("QuitApp");
    ++quitCalls;
}

namespace {

using testing_support::ShippedTable;

}  // namespace

// Joins fields with %^% and rows with %-%, with no separator at the end: {{"a1","1"},{"a2","1"}}
// becomes a1%^%1%-%a2%^%1. Nothing is escaped, so a field must not contain either mark.
std::string TableText(const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (r) text += "%-%";
        for (size_t f = 0; f < rows[r].size(); ++f) {
            if (f) text += "%^%";
            text += rows[r][f];
        }
    }
    return text;
}

std::time_t GameManagerFixture::LocalTime(int year, int month, int day, int hour, int minute,
                                          int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value leaves it to mktime to work out whether daylight saving applies on that
    // date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void GameManagerFixture::SetUp() {
    testing_support::ResetGameServices();
    // The override map is consulted at each lookup, not copied here, so a test may fill `tables`
    // after SetUp as long as the manager has not yet been created.
    ConfigManager::SetTextSource([this](std::string_view name) -> std::optional<std::string> {
        auto it = tables.find(std::string(name));
        if (it != tables.end()) return it->second;
        return ShippedTable(name);
    });
    // Opened here and not in StartWorld, so that Relaunch finds the values saved by the previous
    // engine.
    prefs.OpenMemory();
    engine::PlayerPrefs::Use(&prefs);
    wallClock = LocalTime(2026, 3, 10);
    EngineFixture::SetUp();
    StartWorld();
}

void GameManagerFixture::TearDown() {
    // The engine is torn down while the store is still attached; only then is the global prefs
    // pointer cleared.
    EngineFixture::TearDown();
    engine::PlayerPrefs::Use(nullptr);
    testing_support::ResetGameServices();
}

void GameManagerFixture::StartWorld() {
    engine::Time::PinWallClock(wallClock);
    // The game object owns the component; mApp only points to it and is set anew on each start.
    mApp = engine::GameObject::Create("app")->AddComponent<FakeApplication>();
}

GameManager& GameManagerFixture::GM() {
    GameManager* gm = GameManager::Instance();
    // Throwing ends the test with a failure, where returning a reference would need an object to
    // refer to.
    if (!gm) throw std::runtime_error("no GameManager");
    return *gm;
}

void GameManagerFixture::Relaunch(std::optional<std::time_t> at) {
    if (at) wallClock = *at;
    // The old engine must be gone before the new one is built; assigning alone would construct the
    // second while the first still lives. References taken from GM() or App() earlier are invalid
    // from here on.
    mEngine.reset();
    mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{&mClock, AssetRoot()});
    StartWorld();
}

std::vector<std::string> GameManagerFixture::EventNames() {
    std::vector<std::string> names;
    for (const auto& e : engine::Analytics::Events()) names.push_back(e.name);
    return names;
}

// Returns copies, so the result stays usable after the analytics log is cleared or grows.
std::vector<engine::AnalyticsEvent> GameManagerFixture::EventsNamed(const std::string& name) {
    std::vector<engine::AnalyticsEvent> found;
    for (const auto& e : engine::Analytics::Events())
        if (e.name == name) found.push_back(e);
    return found;
}

std::string GameManagerFixture::TextParam(const engine::AnalyticsParams& params,
                                          const std::string& name) {
    const engine::AnalyticsValue* v = params.Find(name);
    if (!v) return "";
    if (const auto* s = std::get_if<std::string>(&v->Value())) return *s;
    return "";
}

long long GameManagerFixture::IntParam(const engine::AnalyticsParams& params,
                                       const std::string& name) {
    const engine::AnalyticsValue* v = params.Find(name);
    if (!v) return LLONG_MIN;
    if (const auto* i = std::get_if<int64_t>(&v->Value())) return *i;
    // LLONG_MIN marks both an absent parameter and one that isn't held as int64_t, so neither can
    // pass for a real count.
    return LLONG_MIN;
}

}  // namespace slingball::test
