#include <gtest/gtest.h>

#include <string>

#include "config/ItemSkillTemplate.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/GameManager.h"
#include "tests/game/GameManagerFixture.h"

namespace slingball::test {
namespace {

using engine::PlayerPrefs;

class GameManagerRewardsTest : public GameManagerFixture {};

TEST(OfflineCoinsTest, PaysTwoCoinsAMinuteAtTheRateThenAFifthAfterEightHours) {
    struct Case {
        float minutes, rate;
        int coins;
    } cases[] = {
        {4, 1, 8},        // a short absence
        {10, 1, 20},      //
        {10, 4, 80},      // every skin owned
        {480, 1, 960},    // the last minute at the full rate
        {600, 1, 1008},   // 960 + 120 × 2 × 0.2
        {5940, 1, 3144},  // 99 hours: 960 + 2184
        {4.7f, 1, 9},     // the fraction of a minute counts, the total is cut
        {0, 1, 0},        //
        {-120, 1, 0},     // the clock was set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::OfflineCoins(c.minutes, c.rate), c.coins)
            << c.minutes << " min at rate " << c.rate;
}

TEST_F(GameManagerRewardsTest, TheOfflineRateGrowsWithTheSkinsOwnedFromOneToFour) {
    GameManager& gm = GM();
    // The two starting skins are unlocked when the manager is made.
    EXPECT_FLOAT_EQ(gm.GetOfflineRate(), 1);
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Dic()) gm.UnlockItemSkill(row->key);
    EXPECT_FLOAT_EQ(gm.GetOfflineRate(), 4);
}

TEST_F(GameManagerRewardsTest, TimeAwayIsMeasuredFromTheLastSaveAndHeldTo99Hours) {
    GameManager& gm = GM();
    gm.SaveDateTime();
    engine::Time::AdvanceWallClock(600);
    EXPECT_DOUBLE_EQ(gm.GetSecondsAway(), 600);
    engine::Time::AdvanceWallClock(200 * 3600);
    EXPECT_DOUBLE_EQ(gm.GetSecondsAway(), GameManager::MAX_OFFLINE_SECONDS);
}

TEST_F(GameManagerRewardsTest, AClockSetBackDoesNotMoveTheStoredTimeBackwards) {
    GameManager& gm = GM();
    gm.SaveDateTime();
    std::string saved = PlayerPrefs::GetString("BackGroundTime", "");
    engine::Time::AdvanceWallClock(-3600);
    EXPECT_DOUBLE_EQ(gm.GetSecondsAway(), -3600);
    gm.SaveDateTime();
    EXPECT_EQ(PlayerPrefs::GetString("BackGroundTime", ""), saved);
    // Forward again: only the time past the first save counts.
    engine::Time::AdvanceWallClock(3600 + 120);
    EXPECT_DOUBLE_EQ(gm.GetSecondsAway(), 120);
    gm.SaveDateTime();
    EXPECT_NE(PlayerPrefs::GetString("BackGroundTime", ""), saved);
    EXPECT_DOUBLE_EQ(gm.GetSecondsAway(), 0);
}

TEST_F(GameManagerRewardsTest, TheDailyRewardWaitsOncePerPlayDay) {
    GameManager& gm = GM();
    ASSERT_EQ(gm.GetPlayDay(), 1);
    EXPECT_TRUE(gm.HasDailyRewardToClaim());
    gm.SetDailyRewardClaimed(gm.GetPlayDay());
    EXPECT_FALSE(gm.HasDailyRewardToClaim());
    EXPECT_EQ(PlayerPrefs::GetInt("getDayBonus1", 0), 1);

    // The same calendar day again counts no new play day; the next one does.
    Relaunch();
    EXPECT_FALSE(GM().HasDailyRewardToClaim());
    Relaunch(LocalTime(2026, 3, 11));
    EXPECT_EQ(GM().GetPlayDay(), 2);
    EXPECT_TRUE(GM().HasDailyRewardToClaim());
}

}  // namespace
}  // namespace slingball::test
