#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/RemoteSettings.h"
#include "tests/game/GameManagerFixture.h"
#include "tests/support/ScopedTimeZone.h"

namespace slingball::test {
namespace {

using engine::PlayerPrefs;

class GameManagerAdsTest : public GameManagerFixture {
protected:
    // Runs one frame that ends `seconds` of real time after start.
    void RunUntil(double seconds) {
        // One frame covers the whole gap: from 50, RunUntil(80) is a single step of 30 s. A target
        // that is not ahead of the clock fails the test, but the assertion leaves just this helper
        // and the test body goes on.
        double now = mClock.Now();
        ASSERT_GT(seconds, now);
        Step(1, seconds - now);
    }
    void SetShownLevel(int level) { PlayerPrefs::SetInt("CurrentShowBigLevel", level); }
    // Counts the analytics events, not the facade's show calls, which are also made when no ad is
    // available.
    int InterstitialsShown() const { return static_cast<int>(EventsNamed("interstitial").size()); }
};

TEST_F(GameManagerAdsTest, RemoteSettingsArriveAtCreationWithTheirDefaults) {
    GameManager& gm = GM();
    // The tests below lean on these two defaults: levels 2 and 3 lie on either side of the first,
    // and times such as 44 and 45.5 on either side of the second.
    EXPECT_EQ(gm.startlevel, 3);
    EXPECT_EQ(gm.interstitial1_intervaltime, 45);
}

TEST_F(GameManagerAdsTest, RemoteValuesReplaceTheDefaultsAndReachTheFacade) {
    testing_support::TempDir dir;
    auto file = dir.Write("remote-settings.json",
                          R"({"interstitial1_startlevel": 7, "interstitial1_intervaltime": 60,
                              "CanAdsByRemote": false})");
    engine::RemoteSettings::LoadFile(file);
    GameManager& gm = GM();
    EXPECT_EQ(gm.startlevel, 7);
    EXPECT_EQ(gm.interstitial1_intervaltime, 60);
    EXPECT_FALSE(App().CanAdsByRemote);

    // The waiting routine asks again after 2 s of game time and applies what it finds.
    dir.Write("remote-settings.json", R"({"interstitial1_startlevel": 9})");
    // At 1.5 s the routine has not asked again, so the old value stands; the next 0.6 s bring it
    // to 2.1 s, past the 2 s wait.
    RunFor(1.5);
    EXPECT_EQ(gm.startlevel, 7);
    RunFor(0.6);
    EXPECT_EQ(gm.startlevel, 9);
    // The new file no longer has this key, so the value returns to its default instead of staying
    // at 60. The same goes for CanAdsByRemote below.
    EXPECT_EQ(gm.interstitial1_intervaltime, 45);
    EXPECT_TRUE(App().CanAdsByRemote);
}

TEST_F(GameManagerAdsTest, LaterUpdatesOfTheServiceAreApplied) {
    GameManager& gm = GM();
    // No frame runs before the check, so the manager has to take the new values during this call,
    // not at the next round of its waiting routine.
    engine::RemoteSettings::SetValues({{"interstitial1_startlevel", 11}});
    EXPECT_EQ(gm.startlevel, 11);
}

TEST_F(GameManagerAdsTest, NoFinishInterstitialBelowTheStartLevel) {
    GameManager& gm = GM();
    App().interstitialAvailable = true;
    // 60 s is past the first spacing of 45 s, which leaves the level as the reason for the
    // refusal.
    RunUntil(60);
    SetShownLevel(2);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 0);
    // The level is tested before the facade is asked for anything, so a refused attempt leaves no
    // call and no failure event.
    EXPECT_TRUE(App().calls.empty());

    // The start level itself is allowed: 3 against a start level of 3 shows the ad, while 2 did
    // not.
    SetShownLevel(3);
    gm.levelFinishCount = 2;
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1);
    EXPECT_EQ(App().interstitialShowsWithCompletion, 1);
    // A shown interstitial clears the finish count and moves the spacing timer to the present,
    // here 60.
    EXPECT_EQ(gm.levelFinishCount, 0);
    EXPECT_NEAR(gm.FinishInterstitialAdIntervalTime, 60.0, 1e-3);

    auto shown = EventsNamed("interstitial").at(0).params;
    EXPECT_EQ(IntParam(shown, "showLevel"), 3);
    EXPECT_EQ(TextParam(shown, "type"), "finish");
    EXPECT_EQ(TextParam(shown, "action"), "start");
    EXPECT_EQ(CountEvents("AdImpression"), 1);
    // The completion records the finish interstitial.
    ASSERT_EQ(App().heEvents.size(), 1u);
    EXPECT_EQ(App().heEvents[0].first, "ad_monetization_show");
    EXPECT_EQ(TextParam(App().heEvents[0].second, "sub_scene"), "success");
    EXPECT_EQ(TextParam(App().heEvents[0].second, "ad_result"), "1");
}

TEST_F(GameManagerAdsTest, NoFinishInterstitialInTheFirstSpacingOfARun) {
    GameManager& gm = GM();
    App().interstitialAvailable = true;
    SetShownLevel(5);
    // The timer starts at 0, so the run's start counts like an earlier ad: 44 s is too soon, 45.5
    // s is enough.
    RunUntil(44);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 0);
    RunUntil(45.5);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(GameManagerAdsTest, FinishInterstitialsAreSpacedBy45Seconds) {
    GameManager& gm = GM();
    App().interstitialAvailable = true;
    SetShownLevel(5);
    RunUntil(50);
    gm.ShowFinishInterstitialAd();
    // 30 s after the ad at 50, so it is refused. The refusal must not restart the spacing: counted
    // from 80, the attempt at 95.5 would be just 15.5 s later and would fail too.
    RunUntil(80);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1);
    RunUntil(95.5);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 2);
}

TEST_F(GameManagerAdsTest, RewardedVideoHoldsInterstitialsBackFor40Seconds) {
    GameManager& gm = GM();
    App().interstitialAvailable = true;
    App().incentivizedAvailable = true;
    App().rewardResult = true;
    SetShownLevel(5);
    RunUntil(50);
    // With rewardResult set, the facade answers within the call, so the end time is already
    // recorded on the next line.
    gm.WatchVideo([] {}, "Reborn");
    EXPECT_NEAR(gm.LastRewardVideoEndTime, 50.0, 1e-3);

    // The interstitial's own spacing is long over at 70, so the video, ended 20 s ago, is what
    // holds it back. At 90.5 it is 40.5 s ago.
    RunUntil(70);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 0);
    EXPECT_EQ(gm.FinishInterstitialAdIntervalTime, 0.f);  // the spacing timer is untouched

    RunUntil(90.5);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(GameManagerAdsTest, UnfinishedVideoDoesNotHoldInterstitialsBack) {
    GameManager& gm = GM();
    App().interstitialAvailable = true;
    App().incentivizedAvailable = true;
    App().rewardResult = false;
    SetShownLevel(5);
    RunUntil(50);
    gm.WatchVideo([] {}, "Reborn");
    // 10 s after the video, well inside the 40 s a finished one would block.
    RunUntil(60);
    gm.ShowFinishInterstitialAd();
    EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(GameManagerAdsTest, UnavailableInterstitialIsReportedAndLeavesTheTimers) {
    GameManager& gm = GM();
    // interstitialAvailable is not set here, which is what sends the attempt down the failure
    // path.
    SetShownLevel(5);
    RunUntil(60);
    gm.levelFinishCount = 2;
    gm.ShowFinishInterstitialAd();
    auto fails = EventsNamed("interstitialFail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(TextParam(fails[0].params, "network"), "ReachableViaLocalAreaNetwork");
    EXPECT_EQ(App().interstitialShowsWithoutCompletion, 1);
    EXPECT_EQ(App().interstitialShowsWithCompletion, 0);
    // Neither the count nor the timer moves, so a failed attempt does not cost the player's next
    // finish a new 45 s wait.
    EXPECT_EQ(gm.levelFinishCount, 2);
    EXPECT_EQ(gm.FinishInterstitialAdIntervalTime, 0.f);
    EXPECT_EQ(CountEvents("AdImpression"), 0);
}

TEST_F(GameManagerAdsTest, SuccessfulVideoReportsThenRewardsThenRecords) {
    GameManager& gm = GM();
    App().incentivizedAvailable = true;
    App().rewardResult = true;
    RunUntil(12);
    // Cleared after the frame, so the list taken in the callback holds the video's events and
    // nothing from startup.
    engine::Analytics::Clear();
    std::vector<std::string> eventsAtCallback;
    // A start value the test can't expect: if the callback never ran, the check for 0 would fail.
    size_t recordsAtCallback = 99;
    gm.WatchVideo(
        [&] {
            eventsAtCallback = EventNames();
            recordsAtCallback = App().heEvents.size();
        },
        "Reborn", {{"rebornDiffcultPoint", 3}, {"rebornSkillCount", 2}});

    EXPECT_FLOAT_EQ(App().lastRewardWait, 2.f);
    // The reward callback sees three events already sent but no record yet. Code in the callback
    // can rely on the reports being out, but not on the record.
    EXPECT_EQ(eventsAtCallback,
              (std::vector<std::string>{"rewardedVideoFinish", "AdImpression", "rewardedVideo"}));
    EXPECT_EQ(recordsAtCallback, 0u);
    const auto ok = EventsNamed("rewardedVideo").at(0).params;
    // Type and action, plus the two parameters passed by the caller.
    ASSERT_EQ(ok.Size(), 4u);
    EXPECT_EQ(ok.Entries()[0].first, "type");
    EXPECT_EQ(TextParam(ok, "type"), "Reborn");
    EXPECT_EQ(TextParam(ok, "action"), "ok");
    EXPECT_EQ(IntParam(ok, "rebornDiffcultPoint"), 3);
    EXPECT_EQ(IntParam(ok, "rebornSkillCount"), 2);
    EXPECT_EQ(gm.GetFreeSumCount(), 1);
    EXPECT_NEAR(gm.LastRewardVideoEndTime, 12.0, 1e-3);

    ASSERT_EQ(App().heEvents.size(), 1u);
    const auto& record = App().heEvents[0].second;
    EXPECT_EQ(TextParam(record, "category"), "app_action");
    EXPECT_EQ(TextParam(record, "sub_category"), "ad_close");
    EXPECT_EQ(TextParam(record, "main_scene"), "level");
    EXPECT_EQ(TextParam(record, "sub_scene"), "fail");
    EXPECT_EQ(TextParam(record, "reward_type"), "revive");
    EXPECT_EQ(TextParam(record, "reward_name"), "reborn");
    EXPECT_EQ(TextParam(record, "reward_num"), "1");  // the table's value
    EXPECT_EQ(TextParam(record, "ad_type"), "rewarded");
    EXPECT_EQ(TextParam(record, "ad_source"), "");
    EXPECT_EQ(TextParam(record, "ad_result"), "1");
    EXPECT_EQ(TextParam(record, "error_code"), "0");
    // The id ends in the current ticks, so this holds as long as the wall clock has not moved
    // since the call.
    EXPECT_EQ(TextParam(record, "ad_session_id"),
              "test-udid" + std::to_string(GameManager::NowTicks()));
    // The twelve fields checked above make up the whole record.
    EXPECT_EQ(record.Size(), 12u);
}

TEST_F(GameManagerAdsTest, CancelledVideoGrantsNothing) {
    GameManager& gm = GM();
    App().incentivizedAvailable = true;
    App().rewardResult = false;
    engine::Analytics::Clear();
    bool granted = false;
    gm.WatchVideo([&] { granted = true; }, "FinishDouble", {{"FinishDoubleLevel", 4}}, "40");
    EXPECT_FALSE(granted);
    auto events = EventsNamed("rewardedVideo");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextParam(events[0].params, "action"), "fail");
    EXPECT_EQ(TextParam(events[0].params, "reason"), "cancel");
    EXPECT_EQ(CountEvents("rewardedVideoFinish"), 0);
    EXPECT_EQ(gm.GetFreeSumCount(), 0);
    // The lowest float means no video has ended yet. The time since then is huge, so the 40 s hold
    // can't apply.
    EXPECT_EQ(gm.LastRewardVideoEndTime, std::numeric_limits<float>::lowest());
    ASSERT_EQ(App().heEvents.size(), 1u);
    // The number given by the caller takes the place of the table's.
    EXPECT_EQ(TextParam(App().heEvents[0].second, "reward_num"), "40");
    EXPECT_EQ(TextParam(App().heEvents[0].second, "ad_result"), "0");
    EXPECT_EQ(TextParam(App().heEvents[0].second, "error_code"), "2");
}

TEST_F(GameManagerAdsTest, VideoResultArrivingLaterStillPays) {
    GameManager& gm = GM();
    App().incentivizedAvailable = true;
    bool granted = false;
    // rewardResult is left unset, so the facade keeps the callback in pendingReward and the test
    // decides when the answer comes.
    gm.WatchVideo([&] { granted = true; }, "AddChestKey");
    ASSERT_TRUE(App().pendingReward);
    EXPECT_FALSE(granted);
    Step(10);
    App().pendingReward(true);
    EXPECT_TRUE(granted);
    EXPECT_EQ(TextParam(App().heEvents.at(0).second, "reward_num"), "3");
}

TEST_F(GameManagerAdsTest, UnavailableVideoIsReportedOncePerChangeOfType) {
    GameManager& gm = GM();
    engine::Analytics::Clear();
    bool granted = false;
    auto grant = [&] { granted = true; };
    // A failure is reported when its type differs from the last failed one: Reborn is sent, the
    // second Reborn is not, then offline and Reborn are sent again, three in all.
    gm.WatchVideo(grant, "Reborn");
    gm.WatchVideo(grant, "Reborn");
    EXPECT_EQ(CountEvents("rewardedVideo"), 1);
    gm.WatchVideo(grant, "offline");
    gm.WatchVideo(grant, "Reborn");
    auto events = EventsNamed("rewardedVideo");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(TextParam(events[0].params, "action"), "fail");
    EXPECT_EQ(TextParam(events[0].params, "reason"), "notready");
    EXPECT_EQ(TextParam(events[0].params, "network"), "ReachableViaLocalAreaNetwork");
    EXPECT_EQ(gm.lastFailVideoType, "Reborn");
    EXPECT_FALSE(granted);
    // Unlike an interstitial, an unavailable video is not passed on to the facade.
    EXPECT_TRUE(App().calls.empty());
}

TEST_F(GameManagerAdsTest, VideoTypeWithoutARowIsReported) {
    GameManager& gm = GM();
    engine::LogCapture log;
    gm.RewardVideoRecord("nosuchvideo", true, "");
    EXPECT_TRUE(log.Contains("VideoTemplate: no row for video type \"nosuchvideo\""));
    EXPECT_TRUE(App().heEvents.empty());
}

TEST_F(GameManagerAdsTest, FreeSumCount) {
    GameManager& gm = GM();
    gm.AddGetFreeSumCount();
    gm.AddGetFreeSumCount();
    // A request for more than there is takes nothing, so 2 remain for the next call, which uses
    // them up.
    EXPECT_FALSE(gm.UseGetFreeSumCount(3));
    EXPECT_EQ(gm.GetFreeSumCount(), 2);
    EXPECT_TRUE(gm.UseGetFreeSumCount(2));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("GetFreeSumCount", -1), 0);
}

TEST_F(GameManagerAdsTest, BackgroundReportsTheRunAndForegroundStartsAfresh) {
    GameManager& gm = GM();
    Step(1, 40.5);
    gm.playcountBeforeEnterbackground = 3;
    // The time reported is the present less this start: 40.5 - 10 = 30.5.
    gm.playtimeBeforeEnterbackground = 10;
    engine::Analytics::Clear();
    Eng().NotifyApplicationPause(true);

    auto events = EventsNamed("background");
    ASSERT_EQ(events.size(), 1u);
    const auto& p = events[0].params;
    EXPECT_EQ(TextParam(p, "realLevel"), "L01_1_1");
    EXPECT_EQ(IntParam(p, "time"), 30);  // 30.5 rounds to even
    EXPECT_EQ(IntParam(p, "playcount"), 3);
    EXPECT_EQ(IntParam(p, "day"), 1);
    EXPECT_EQ(TextParam(p, "level"), "1_1");
    EXPECT_EQ(TextParam(p, "sk"), std::string(19, '0'));
    EXPECT_EQ(IntParam(p, "sk_count"), 0);
    EXPECT_EQ(IntParam(p, "failToBack"), -1);
    EXPECT_EQ(PlayerPrefs::GetString("BackGroundTime"), std::to_string(GameManager::NowTicks()));

    Eng().NotifyApplicationPause(false);
    // Coming back resets the count and moves the start of play to now. The second pause comes with
    // no frame between, so it reports a time of 40.5 - 40.5 = 0.
    EXPECT_EQ(gm.playcountBeforeEnterbackground, 0);
    EXPECT_NEAR(gm.playtimeBeforeEnterbackground, 40.5, 1e-3);

    // With a fail time set, failToBack is the time since it, 40.5 - 38 = 2.5, in place of the -1
    // reported before.
    gm.mLastLevelFailTime = 38;
    Eng().NotifyApplicationPause(true);
    EXPECT_EQ(IntParam(EventsNamed("background").at(1).params, "failToBack"), 2);  // 2.5 to even
    EXPECT_EQ(IntParam(EventsNamed("background").at(1).params, "time"), 0);
}

TEST_F(GameManagerAdsTest, QuitStoresTheBackgroundTime) {
    // The offline-income check at creation has stored a time already: an earlier one replaces it.
    GM();
    PlayerPrefs::SetString("BackGroundTime", "638000000000000000");
    GM().OnApplicationQuit();
    EXPECT_EQ(PlayerPrefs::GetString("BackGroundTime"), std::to_string(GameManager::NowTicks()));
}

TEST_F(GameManagerAdsTest, TicksCountFromYearOneInLocalTime) {
    {
        // Each zone lasts for its own block, so the same second can be converted under both: ten
        // million ticks a second, with the zone's offset added before scaling.
        testing_support::ScopedTimeZone utc("UTC");
        EXPECT_EQ(GameManager::LocalTicks(1767323045),
                  621355968000000000LL + 1767323045LL * 10000000LL);
    }
    {
        testing_support::ScopedTimeZone east("Etc/GMT-2");  // two hours east of Greenwich
        EXPECT_EQ(GameManager::LocalTicks(1767323045),
                  621355968000000000LL + (1767323045LL + 7200) * 10000000LL);
    }
}

TEST_F(GameManagerAdsTest, ClocksFarOffStopAtTheEndsOfTheTickRange) {
    testing_support::ScopedTimeZone utc("UTC");
    constexpr int64_t kLastTick = 621355968000000000LL + 253402300799LL * 10000000LL;
    // The huge and infinite steps don't fit a time_t, and converting them unchecked would be
    // undefined, so they stop at the ends. A NaN step leaves the clock where it was pinned.
    struct Case {
        double advance;   // seconds the wall clock is moved
        std::time_t now;  // what the clock then shows
        int64_t ticks;    // and that in ticks
    } cases[] = {
        {1e300, engine::Time::kLatestWallTime, kLastTick},
        {-1e300, engine::Time::kEarliestWallTime, 0},
        {std::numeric_limits<double>::infinity(), engine::Time::kLatestWallTime, kLastTick},
        {std::nan(""), 1773136800, 621355968000000000LL + 1773136800LL * 10000000LL},
    };
    for (const Case& c : cases) {
        // Pinned again for each case, since the one before leaves the clock at an end of its
        // range.
        engine::Time::PinWallClock(1773136800);  // 2026-03-10
        engine::Time::AdvanceWallClock(c.advance);
        EXPECT_EQ(engine::Time::Now(), c.now) << c.advance;
        EXPECT_EQ(GameManager::NowTicks(), c.ticks) << c.advance;
    }
    // Here the limits go straight to the conversion, past the clock's own clamping. Multiplying
    // them by ten million would overflow 64 bits, so LocalTicks has to clamp first.
    EXPECT_EQ(GameManager::LocalTicks(std::numeric_limits<std::time_t>::max()), kLastTick);
    EXPECT_EQ(GameManager::LocalTicks(std::numeric_limits<std::time_t>::min()), 0);

    // Saturated steps do not cancel out: from the end of the range, a step back of the same
    // size goes all the way to its start, and nothing overflows on the way.
    engine::Time::PinWallClock(1773136800);
    engine::Time::AdvanceWallClock(1e300);
    engine::Time::AdvanceWallClock(-1e300);
    EXPECT_EQ(engine::Time::Now(), engine::Time::kEarliestWallTime);
}

TEST_F(GameManagerAdsTest, StoredBackgroundTimeReadsBackAsTicks) {
    GameManager& gm = GM();
    EXPECT_EQ(gm.GetDateTime(), GameManager::NowTicks());  // nothing stored: now
    PlayerPrefs::SetString("BackGroundTime", "638000000000000000");
    EXPECT_EQ(gm.GetDateTime(), 638000000000000000LL);
    gm.SaveDateTime();
    EXPECT_EQ(gm.GetDateTime(), GameManager::NowTicks());

    engine::LogCapture log;
    // Text that is not a number falls back to the present and leaves a log line naming the key.
    // The capture has to be in place before the read.
    PlayerPrefs::SetString("BackGroundTime", "yesterday");
    EXPECT_EQ(gm.GetDateTime(), GameManager::NowTicks());
    EXPECT_TRUE(log.Contains("BackGroundTime"));
}

}  // namespace
}  // namespace slingball::test
