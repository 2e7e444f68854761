/*
 * Checks what the facade does by itself and what its desktop implementation does in place of a
 * host. Pure helpers, such as parameter encoding and random text picks, are called directly. The
 * notification schedule is computed from fixed UTC times and then followed through to the logged
 * notifications. A probe facade records the order in which analytics travel, and the desktop tests
 * read the log, the random source and the social interface. Seeds, the time zone and the wall
 * clock are pinned where a result would otherwise vary.
 */
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "platform/AnalyticsCustom.h"
#include "platform/QxApplicationStandaloneImp.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/ScopedTimeZone.h"

namespace slingball::test {
namespace {

using Strings = std::vector<std::string>;

// ---- Encoding and random texts -------------------------------------------------------------

TEST(AnalyticsEncodingTest, KeysAndValuesAlternateWithoutATrailingComma) {
    EXPECT_EQ(EncodeAnalyticsParams({{"a", 1}, {"b", "x"}}), "a,1,b,x");
    EXPECT_EQ(EncodeAnalyticsParams({}), "");
    // An empty value keeps its comma, so the text still splits into key and value.
    EXPECT_EQ(EncodeAnalyticsParams({{"only", ""}}), "only,");
    // Pairs keep the order they were given in, whole floating-point values lose their fraction
    // (2.0 gives "2"), and booleans are written as words.
    EXPECT_EQ(EncodeAnalyticsParams({{"f", 0.5f}, {"d", 2.0}, {"n", -3}, {"b", false}}),
              "f,0.5,d,2,n,-3,b,false");
}

TEST(RandomStringTest, EveryPieceBetweenSeparatorsCanComeAndNothingElse) {
    // A fixed seed makes the 200 draws the same on each run, so the test can't fail by bad luck.
    engine::RandomSource::Seed(7);
    std::set<std::string> seen;
    // The trailing separator counts: "one|||two|||" splits into "one", "two" and an empty piece,
    // and the empty one can be drawn too.
    for (int i = 0; i < 200; ++i) seen.insert(QxApplication::getRandomString("one|||two|||"));
    engine::RandomSource::Unseed();
    EXPECT_EQ(seen, (std::set<std::string>{"one", "two", ""}));
    // Text without a separator is a single piece and comes back whole.
    EXPECT_EQ(QxApplication::getRandomString("plain text"), "plain text");
    EXPECT_EQ(QxApplication::getRandomString(""), "");
}

// ---- Notification schedule -----------------------------------------------------------------

// Local times are read in UTC here so that the expected delays are plain numbers.
class NotificationScheduleTest : public ::testing::Test {
protected:
    // The optional lets the zone be switched here and given back in TearDown, so that other tests
    // don't run in UTC.
    void SetUp() override { mZone.emplace("UTC"); }
    void TearDown() override { mZone.reset(); }
    // 2026-03-10 at hh:mm:00 UTC.
    static std::time_t At(int hour, int minute) {
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 126 and 2 mean March 2026.
        t.tm_year = 126;
        t.tm_mon = 2;
        t.tm_mday = 10;
        t.tm_hour = hour;
        t.tm_min = minute;
        // timegm reads the fields as UTC, whatever the local zone is.
        return timegm(&t);
    }

private:
    std::optional<testing_support::ScopedTimeZone> mZone;
};

constexpr long long kHour = 3600, kDay = 86400;

// One start time and the delays expected from it. The delays are seconds counted from that time,
// not times of day.
struct ScheduleCase {
    int hour, minute;
    long long nextDay;
    long long firstNoon;     // first 12:15 entry; the next two follow 2 and 4 days later
    long long firstEvening;  // first 18:15 entry; likewise
};

TEST_F(NotificationScheduleTest, DelaysFromTheHourOfTheDay) {
    // The rows sit on both sides of the borders at 06:00 and 23:00. From 05:59 the next-day entry
    // is at 22:00 the same day, 16 h 1 min away, and the first noon entry is tomorrow at 12:15,
    // one day and 6 h 16 min away. One minute later, at 06:00, the next-day entry is a full day
    // away and the noon entry moves to the day after tomorrow.
    const ScheduleCase cases[] = {
        // 03:00: the night counts as yesterday; next-day at 22:00 today, days 1/3/5 and 2/4/6.
        {3, 0, 19 * kHour, kDay + 9 * kHour + 15 * 60, 2 * kDay + 15 * kHour + 15 * 60},
        {5, 59, 16 * kHour + 60, kDay + 6 * kHour + 16 * 60, 2 * kDay + 12 * kHour + 16 * 60},
        {6, 0, kDay, 2 * kDay + 6 * kHour + 15 * 60, 3 * kDay + 12 * kHour + 15 * 60},
        // 12:00: exactly a day later, days 2/4/6 and 3/5/7.
        {12, 0, kDay, 2 * kDay + 15 * 60, 3 * kDay + 6 * kHour + 15 * 60},
        {22, 59, kDay, 2 * kDay - 10 * kHour - 44 * 60, 3 * kDay - 4 * kHour - 44 * 60},
        // 23:30: 22:00 tomorrow.
        {23, 30, 22 * kHour + 30 * 60, 2 * kDay - 11 * kHour - 15 * 60,
         3 * kDay - 5 * kHour - 15 * 60},
    };
    for (const ScheduleCase& c : cases) {
        NotificationSchedule s = NotificationSchedule::From(At(c.hour, c.minute));
        // The rows share the same checks, so a failure message needs the time to tell which row
        // broke.
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(s.nextDay, c.nextDay);
        for (int i = 0; i < 3; ++i) {
            // With i = 0, 1, 2 the entries lie 0, 2 and 4 days after the first one.
            EXPECT_EQ(s.day357[i], c.firstNoon + 2 * i * kDay);
            EXPECT_EQ(s.day468[i], c.firstEvening + 2 * i * kDay);
        }
    }
}

TEST_F(NotificationScheduleTest, CommonNotificationsGoOutInOrderWithTheirTexts) {
    engine::VirtualClock clock;
    engine::Engine eng({&clock, SLINGBALL_ASSETS_DIR});
    // The delays depend on the current hour. Pinned at 12:00, the first noon text waits 2 days and
    // 15 minutes, 48.25 h, and the first evening text 3 days, 6 hours and 15 minutes, 78.25 h.
    engine::Time::PinWallClock(At(12, 0));
    auto* app = engine::GameObject::Create("f")->AddComponent<QxApplicationStandaloneImp>();
    engine::LogCapture capture;
    app->AddCommonLocalNotifications("tomorrow", "noon", "evening");
    Strings lines;
    // Other log lines are skipped, so only the notifications and their order are compared.
    for (const std::string& line : capture.Lines())
        if (line.starts_with("AddLocalNotification:")) lines.push_back(line);
    EXPECT_EQ(lines, (Strings{
                         "AddLocalNotification:tomorrow  wait:24h",
                         "AddLocalNotification:noon  wait:48.25h",
                         "AddLocalNotification:noon  wait:96.25h",
                         "AddLocalNotification:noon  wait:144.25h",
                         "AddLocalNotification:evening  wait:78.25h",
                         "AddLocalNotification:evening  wait:126.25h",
                         "AddLocalNotification:evening  wait:174.25h",
                     }));
}

// ---- The facade's own operations -----------------------------------------------------------

// Records what reaches AnalyticsCustom and how many engine events existed at that moment.
class ProbeFacade : public QxApplication {
public:
    void AnalyticsCustom(const std::string& eventName,
                         const engine::AnalyticsParams& parameters) override {
        // The event count is taken inside the call, which reveals whether the engine had its event
        // by then.
        seen.push_back(eventName + " " + EncodeAnalyticsParams(parameters) + " @" +
                       std::to_string(engine::Analytics::Events().size()));
    }
    void AnalyticsCustom(const std::string& eventName) override {
        // Marked differently from an empty map, so the test can tell which overload was used.
        seen.push_back(eventName + " (no map) @" +
                       std::to_string(engine::Analytics::Events().size()));
    }
    Strings seen;
};

class FacadeTest : public PlatformFixture {};

TEST_F(FacadeTest, EngineAnalyticsGoesToTheEngineFirstThenToTheFacade) {
    auto* app = engine::GameObject::Create("f")->AddComponent<ProbeFacade>();
    app->EngineAnalyticsCustom("a");
    app->EngineAnalyticsCustom("b", "k", 3);
    app->EngineAnalyticsCustom("c", engine::AnalyticsParams{{"x", "y"}});
    // "@1" for the first call means the engine event already existed; had the facade been called
    // first, it would read "@0".
    EXPECT_EQ(app->seen, (Strings{"a (no map) @1", "b k,3 @2", "c x,y @3"}));
}

TEST_F(FacadeTest, RemoteSwitchesAreReadWithTheirDefaults) {
    auto* app = engine::GameObject::Create("f")->AddComponent<ProbeFacade>();
    // Before any remote value is read, ads are allowed and banners are not.
    EXPECT_TRUE(app->CanAdsByRemote);
    EXPECT_FALSE(app->CanShowBannerRemote);
    engine::RemoteSettings::SetValues({{"EnableBanner", true}, {"CanAdsByRemote", false}});
    app->InitRemoteSetting();
    EXPECT_TRUE(app->CanShowBannerRemote);
    EXPECT_FALSE(app->CanAdsByRemote);
    // The new set replaces the old one. "yes" isn't a boolean, so the banner switch returns to its
    // default false, and the absent CanAdsByRemote returns to true.
    engine::RemoteSettings::SetValues({{"EnableBanner", "yes"}});
    app->InitRemoteSetting();
    EXPECT_FALSE(app->CanShowBannerRemote);
    EXPECT_TRUE(app->CanAdsByRemote);
}

// ---- Desktop implementation ----------------------------------------------------------------

class StandaloneTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        app = engine::GameObject::Create("f")->AddComponent<QxApplicationStandaloneImp>();
    }
    QxApplicationStandaloneImp* app = nullptr;
};

TEST_F(StandaloneTest, AvailabilityIsAFairCoinFromTheEnginesRandomSource) {
    engine::RandomSource::Seed(99);
    std::vector<bool> expected;
    // Works out the expected answers from the source itself: Range(0, 2) gives 0 or 1, and 0 means
    // available.
    for (int i = 0; i < 64; ++i) expected.push_back(engine::RandomSource::Range(0, 2) == 0);
    // The same seed replays the same draws. The lists match only if each query uses exactly one
    // draw, so an extra draw in the facade would shift the rest.
    engine::RandomSource::Seed(99);
    std::vector<bool> answers;
    for (int i = 0; i < 64; i += 4) {
        answers.push_back(app->IsIncentivizedAdAvailable());
        answers.push_back(app->IsInterstitialAdAvailable());
        answers.push_back(app->IsStaticInterstitialAdAvailableForTag("x"));
        answers.push_back(app->IsIncentivizedAdAvailableForTag("Reborn"));
    }
    EXPECT_EQ(answers, expected);
    // Makes sure both answers occur, so the match above isn't between two constant lists.
    EXPECT_NE(std::count(answers.begin(), answers.end(), true), 0);
    EXPECT_NE(std::count(answers.begin(), answers.end(), false), 0);
}

TEST_F(StandaloneTest, ShowsCompleteAtOnceAndThenLog) {
    engine::LogCapture capture;
    app->ShowInterstitialAd([] { engine::Log::Write("interstitial done"); });
    app->ShowIncentivizedAd(
        [](bool ok) { engine::Log::Write(ok ? "reward true" : "reward false"); });
    app->ShowInterstitialAd();
    app->ShowBanner(false);
    app->TapticImpact(TapticImpactType::Medium);
    app->AddLocalNotification("hi", 5400);
    // The order matters: a show runs its callback first and logs afterwards. The delay is logged
    // in hours, 5400 / 3600 = 1.5.
    EXPECT_EQ(capture.Lines(), (Strings{"interstitial done", "ShowInterstitialAd", "reward true",
                                        "ShowIncentivizedAd", "ShowInterstitialAd", "ShowBanner",
                                        "vibire:Medium", "AddLocalNotification:hi  wait:1.5h"}));
}

TEST_F(StandaloneTest, QuitAppLogsAndEndsTheProgram) {
    engine::LogCapture capture;
    app->QuitApp();
    EXPECT_TRUE(capture.Contains("QuitApp"));
    // Quitting only leaves a request with the engine, so the test goes on running and can look at
    // it.
    EXPECT_TRUE(Eng().QuitRequested());
}

// The desktop facade says the leaderboard isn't supported, yet direct calls still reach the social
// interface. Callers therefore have to ask leaderboardSupported themselves.
TEST_F(StandaloneTest, LeaderboardGoesToTheSocialInterfaceAndIsNotSupported) {
    EXPECT_FALSE(app->leaderboardSupported());
    app->LoginLeaderboard();
    app->ReportScoreToLeaderboard(25, "endlessTopScore");
    EXPECT_FALSE(app->ReportAchievement(100, "Reach20"));
    EXPECT_FALSE(app->ShowLeaderboard());
    const auto& calls = engine::Social::Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].operation, "Authenticate");
    EXPECT_EQ(calls[1].operation, "ReportScore");
    EXPECT_EQ(calls[1].id, "endlessTopScore");
    EXPECT_EQ(calls[1].score, 25);
    EXPECT_EQ(calls[2].operation, "ReportProgress");
    EXPECT_EQ(calls[2].percent, 100);
    EXPECT_EQ(calls[3].operation, "ShowLeaderboardUI");
    EXPECT_EQ(app->channel(), Channel::android_googleplay);
    EXPECT_EQ(app->udid(), "udid");
}

TEST_F(StandaloneTest, F5ReloadsTheActiveScene) {
    int builds = 0;
    engine::SceneManager::RegisterBuilder("Level", [&](engine::Scene&) { ++builds; });
    engine::SceneManager::LoadScene("Level");
    ASSERT_EQ(builds, 1);
    // The key press is only queued here; the next frame reads it and triggers the reload.
    engine::Input::QueueKey(engine::KeyCode::F5, true);
    Step();
    EXPECT_EQ(builds, 2);
    // The facade's object must outlive the reload of the scene it was working in.
    EXPECT_EQ(engine::GameObject::Find("__qxapplication__"), app->gameObject());
}

}  // namespace
}  // namespace slingball::test
