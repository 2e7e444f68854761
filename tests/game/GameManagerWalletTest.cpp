/*
 * Checks what the manager keeps between sessions: coins, diamonds, chosen and unlocked skins,
 * chest keys, upgrade levels and the count of days played. The tests call the manager and then
 * compare its getters with the raw PlayerPrefs keys, so the key names are part of what they pin
 * down. Several replace a config table first, and they do so before the first GM() call, because
 * creating the manager already unlocks the default skins. Changes are also followed through the
 * events raised and the analytics sent, mostly to show that a repeated or refused action stays
 * silent.
 */
#include <gtest/gtest.h>

#include <climits>

#include "config/ChestItemTemplate.h"
#include "core/DateUtils.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/GameManagerFixture.h"

namespace slingball::test {
namespace {

using engine::PlayerPrefs;

class GameManagerWalletTest : public GameManagerFixture {};

// Coins and diamonds behave alike: a table over the two.
struct Purse {
    const char* name;
    std::function<int(GameManager&)> held;
    // The bool decides whether the change event is raised; the amount is added either way.
    std::function<void(GameManager&, int, bool)> add;
    std::function<bool(GameManager&, int)> use;
    // A pointer to member, so that one test body can reach either event through gm.*p.changed.
    ED_Void GameManager::*changed;
};

// The diamond row has to stay last: WalletRefusalsAndEvents reads the DIAMOND key after its loop,
// when no later DeleteAll has wiped it.
const Purse kPurses[] = {
    {"coin", [](GameManager& g) { return g.GetCurrentCoin(); },
     [](GameManager& g, int n, bool ani) { g.AddCoin(n, ani); },
     [](GameManager& g, int n) { return g.UseCoin(n); }, &GameManager::OnCoinChange},
    {"diamond", [](GameManager& g) { return g.GetCurrentDiamond(); },
     [](GameManager& g, int n, bool ani) { g.AddDiamond(n, ani); },
     [](GameManager& g, int n) { return g.UseDiamond(n); }, &GameManager::OnDiamondChange},
};

TEST_F(GameManagerWalletTest, WalletRefusalsAndEvents) {
    for (const Purse& p : kPurses) {
        SCOPED_TRACE(p.name);
        PlayerPrefs::DeleteAll();
        GameManager& gm = GM();
        int raised = 0;
        // The handle is kept because raised lives for one pass of the loop. The handler must be
        // removed before the pass ends, or a later raise would write to a dead variable.
        engine::EventHandle h = (gm.*p.changed).Add([&] { ++raised; });

        EXPECT_TRUE(p.use(gm, 0));  // nothing to pay from an empty wallet
        EXPECT_EQ(raised, 0);

        p.add(gm, 50, false);
        EXPECT_EQ(p.held(gm), 50);
        // The amount was added without the flag, so the balance changes but no event follows.
        EXPECT_EQ(raised, 0);
        p.add(gm, 50, true);
        EXPECT_EQ(p.held(gm), 100);
        EXPECT_EQ(raised, 1);
        p.add(gm, 0, true);
        // A change of 0 raises nothing even with the flag set.
        EXPECT_EQ(raised, 1);

        // One more than the 100 held: the refusal takes nothing, not even a part, and raises no
        // event.
        EXPECT_FALSE(p.use(gm, 101));
        EXPECT_EQ(p.held(gm), 100);
        EXPECT_EQ(raised, 1);
        EXPECT_TRUE(p.use(gm, 100));
        EXPECT_EQ(p.held(gm), 0);
        EXPECT_EQ(raised, 2);

        p.add(gm, -5, true);  // any amount is accepted
        EXPECT_EQ(p.held(gm), -5);
        (gm.*p.changed).Remove(h);
    }
    // The default of 99 would show up if the balance were not stored under this key.
    EXPECT_EQ(PlayerPrefs::GetInt("DIAMOND", 99), -5);
}

// Signed overflow is undefined in C++, so sums have to stop at the limits. INT_MAX + 1 stays at
// INT_MAX, INT_MAX + INT_MIN is exactly -1 and fits, and -1 + INT_MIN stops at INT_MIN.
TEST_F(GameManagerWalletTest, CountersStopAtTheEndsOfTheIntRange) {
    GameManager& gm = GM();
    for (const Purse& p : kPurses) {
        SCOPED_TRACE(p.name);
        PlayerPrefs::DeleteAll();
        p.add(gm, INT_MAX, false);
        p.add(gm, 1, false);
        EXPECT_EQ(p.held(gm), INT_MAX);
        p.add(gm, INT_MAX, false);
        EXPECT_EQ(p.held(gm), INT_MAX);
        p.add(gm, INT_MIN, false);
        EXPECT_EQ(p.held(gm), -1);
        p.add(gm, INT_MIN, false);
        EXPECT_EQ(p.held(gm), INT_MIN);
    }
    PlayerPrefs::SetInt("CurrentSlowPropertyLevel", INT_MAX);
    gm.UpgradeSlowPropertyLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSlowPropertyLevel"), INT_MAX);
    PlayerPrefs::SetInt("CHEST_KEY_NUM", INT_MAX);
    gm.AddChestKey(1);
    // The sum is held to the key limit, so even a stored value far above it comes down to the
    // maximum.
    EXPECT_EQ(PlayerPrefs::GetInt("CHEST_KEY_NUM"), GameManager::MAX_CHEST_KEY_NUM);
}

TEST_F(GameManagerWalletTest, FreshInstallReadsTheDefaults) {
    GameManager& gm = GM();
    EXPECT_EQ(gm.GetCurrentCoin(), 0);
    EXPECT_EQ(gm.GetCurrentDiamond(), 0);
    EXPECT_EQ(gm.GetCurrentBallNo(), 17);
    EXPECT_EQ(gm.GetCurrentTrailNo(), 1);
    EXPECT_EQ(gm.GetCurrentLifeTimePropertyLevel(), 1);
    EXPECT_EQ(gm.GetCurrentSlowPropertyLevel(), 1);
    EXPECT_EQ(gm.GetLeftChestKeyNum(), 0);
    EXPECT_EQ(gm.GetCurrentBigLevel(), 1);
    EXPECT_EQ(gm.GetCurrentShowBigLevel(), 1);
    EXPECT_FLOAT_EQ(gm.GetCurrentSlowTime(), 3.f);
    // The default skins were unlocked at creation.
    EXPECT_TRUE(gm.IsItemSkillUnlock("ball17"));
    EXPECT_TRUE(gm.IsItemSkillUnlock("trail1"));
    EXPECT_EQ(gm.GetItemSkillLockState("ball2"), ItemLockType::Normal);
    EXPECT_EQ(gm.GetItemLockState("ball:2"), static_cast<LockType>(3));
    EXPECT_EQ(gm.GetBallUnlockCount(), 1);
    EXPECT_EQ(gm.GetTrailUnlockCount(), 1);
    // The two default skins raise the ball and trail counts to 1 each, but neither counts as a
    // chest item.
    EXPECT_EQ(gm.GetChestUnlockCount(), 0);
}

TEST_F(GameManagerWalletTest, ChoosingSkinsStoresReportsAndRaises) {
    GameManager& gm = GM();
    int changes = 0;
    gm.OnItemChange.Add([&] { ++changes; });
    gm.SetCurrentItemNo(ItemType::Ball, 5);
    gm.SetCurrentItemNo(ItemType::Trail, 3);
    gm.SetCurrentItemNo(ItemType::None, 4);  // any other type goes to the trail
    EXPECT_EQ(gm.GetCurrentItemNo(ItemType::Ball), 5);
    EXPECT_EQ(gm.GetCurrentItemNo(ItemType::Trail), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("BallSkinNo"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("TrailSkinNo"), 4);
    EXPECT_EQ(changes, 3);
    ASSERT_EQ(CountEvents("chooseball"), 1);
    EXPECT_EQ(IntParam(EventsNamed("chooseball")[0].params, "ballNo"), 5);
    // Two reports, because the call with ItemType::None went to the trail as well; index 1 is that
    // second one.
    ASSERT_EQ(CountEvents("choosetrail"), 2);
    EXPECT_EQ(IntParam(EventsNamed("choosetrail")[1].params, "trailNo"), 4);
}

TEST_F(GameManagerWalletTest, UnlockCountersByKindAndOneReportEach) {
    GameManager& gm = GM();
    engine::Analytics::Clear();
    struct Case {
        const char* key;
        // Running totals, so the order of the rows matters. They start from 1, 1 and 0 for the
        // default skins. A chest item raises two of them: ball13 takes ball from 2 to 3 and chest
        // from 0 to 1.
        int ball, trail, chest;
        // The lock type the item had before the unlock; afterwards its stored state is 0 whatever
        // it was.
        const char* lockName;
        const char* ballLockName;
    };
    const Case cases[] = {
        {"ball2", 2, 1, 0, "Normal", "ball_Normal"},
        {"ball13", 3, 1, 1, "Chest", "ball_Chest"},
        {"trail9", 3, 2, 2, "Chest", "trail_Chest"},
        {"ball4", 4, 2, 2, "Free", "ball_Free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        gm.UnlockItemSkill(c.key);
        gm.UnlockItemSkill(c.key);  // already unlocked: nothing
        EXPECT_TRUE(gm.IsItemSkillUnlock(c.key));
        // Reading with a default of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(PlayerPrefs::GetInt(std::string("ItemLockType") + c.key, -1), 0);
        EXPECT_EQ(gm.GetBallUnlockCount(), c.ball);
        EXPECT_EQ(gm.GetTrailUnlockCount(), c.trail);
        EXPECT_EQ(gm.GetChestUnlockCount(), c.chest);
        auto events = EventsNamed("unlockItem");
        ASSERT_FALSE(events.empty());
        const auto& last = events.back().params;
        EXPECT_EQ(TextParam(last, "key"), c.key);
        EXPECT_EQ(TextParam(last, "locktype"), c.lockName);
        EXPECT_EQ(TextParam(last, "ball_locktype"), c.ballLockName);
    }
    // Eight calls but four reports: the second unlock of each key sent nothing.
    EXPECT_EQ(CountEvents("unlockItem"), 4);
}

// The two item tables use different keys, "ball999" for skins and "ball:999" for the wardrobe, and
// each miss is logged under its own table's name.
TEST_F(GameManagerWalletTest, UnlockingAKeyWithoutARowIsReportedAndChangesNothing) {
    GameManager& gm = GM();
    engine::LogCapture log;
    gm.UnlockItemSkill("ball999");
    gm.UnlockItem("ball:999");
    EXPECT_TRUE(log.Contains("ItemSkillTemplate: no row for item key \"ball999\""));
    EXPECT_TRUE(log.Contains("ItemTemplate: no row for item key \"ball:999\""));
    EXPECT_FALSE(gm.IsItemSkillUnlock("ball999"));
    EXPECT_EQ(gm.GetBallUnlockCount(), 1);
}

TEST_F(GameManagerWalletTest, WardrobeUnlockReportsTheLockTypeNumberOnce) {
    GameManager& gm = GM();
    engine::Analytics::Clear();
    gm.UnlockItem("ball:2");
    gm.UnlockItem("ball:2");
    EXPECT_EQ(gm.GetItemLockState("ball:2"), LockType::Unlock);
    auto events = EventsNamed("unlockItem");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(TextParam(events[0].params, "key"), "ball:2");
    // The wardrobe sends the lock type as a number, while UnlockItemSkill sends it as a name.
    EXPECT_EQ(IntParam(events[0].params, "locktype"), 2);
}

TEST_F(GameManagerWalletTest, AffordableItemHintByPrice) {
    // The ball17 and trail1 rows are needed because the manager unlocks those two at creation, and
    // a key without a row cannot be unlocked. Of the rest, ball3 is the normal item, ball1 the
    // legend one and ball2 the chest one.
    tables["ItemSkillTemplate"] = TableText({
        {"ball17", "0", "ball", "17", "ball", "ball_17", "", "10", "0.5", ""},
        {"trail1", "0", "trail", "1", "trail", "trail_01", "", "10", "0.5", ""},
        {"ball1", "3", "ball", "1", "ball", "ball_01", "", "10", "0.5", ""},
        {"ball2", "4", "ball", "2", "ball", "ball_02", "", "10", "0.5", ""},
        {"ball3", "2", "ball", "3", "ball", "ball_03", "", "10", "0.5", ""},
    });
    GameManager& gm = GM();
    gm.UnlockItemSkill("ball3");  // the only normal item is owned: legend prices count
    // One short of the legend price of 480.
    gm.AddDiamond(479, false);
    EXPECT_FALSE(gm.CheckCanBuyItemByIcon());
    gm.AddDiamond(1, false);
    EXPECT_TRUE(gm.CheckCanBuyItemByIcon());
    // Leaves ball2, the chest item, as the one still locked. The 480 diamonds are still there, so
    // it is not the money that turns the hint off.
    gm.UnlockItemSkill("ball1");
    EXPECT_FALSE(gm.CheckCanBuyItemByIcon());  // chest items are never bought

    PlayerPrefs::SetInt("ItemLockTypeball3", 2);  // a normal item locked again
    // With a normal item locked the price that counts drops from 480 to 120, so 119 is again one
    // short.
    PlayerPrefs::SetInt("DIAMOND", 119);
    EXPECT_FALSE(gm.CheckCanBuyItemByIcon());
    PlayerPrefs::SetInt("DIAMOND", 120);
    EXPECT_TRUE(gm.CheckCanBuyItemByIcon());
}

TEST_F(GameManagerWalletTest, ChestItemSearchWrapsFromTheLastOffered) {
    tables["ChestItemTemplate"] =
        TableText({{"0", "ball2"}, {"1", "ball3"}, {"2", "ball5"}, {"3", "ball6"}, {"4", "ball7"}});
    GameManager& gm = GM();
    gm.UnlockItemSkill("ball6");
    gm.UnlockItemSkill("ball7");
    gm.UnlockItemSkill("ball2");
    // The search starts at row 3 and passes ball6, then ball7, wraps to ball2 in row 0, and stops
    // at ball3 in row 1, the first one still locked. That row number is then stored.
    PlayerPrefs::SetInt("lastShowChestItemNo", 3);
    const ChestItemTemplate* item = gm.GetCurrentChestItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->itemKey, "ball3");
    EXPECT_EQ(PlayerPrefs::GetInt("lastShowChestItemNo"), 1);

    // From the stored row itself when it is still locked.
    EXPECT_EQ(gm.GetCurrentChestItem()->itemKey, "ball3");

    gm.UnlockItemSkill("ball3");
    gm.UnlockItemSkill("ball5");
    EXPECT_EQ(gm.GetCurrentChestItem(), nullptr);
    // A search that finds nothing leaves the stored row as it was.
    EXPECT_EQ(PlayerPrefs::GetInt("lastShowChestItemNo"), 1);
}

TEST_F(GameManagerWalletTest, ChestItemSearchSurvivesAStoredRowBeyondTheTable) {
    tables["ChestItemTemplate"] = TableText({{"0", "ball2"}, {"1", "ball3"}});
    GameManager& gm = GM();
    // The search falls to row 0 here. Taking 9 modulo the 2 rows would give row 1 and offer ball3
    // instead.
    PlayerPrefs::SetInt("lastShowChestItemNo", 9);
    ASSERT_NE(gm.GetCurrentChestItem(), nullptr);
    EXPECT_EQ(gm.GetCurrentChestItem()->itemKey, "ball2");
}

TEST_F(GameManagerWalletTest, ChestKeysAreCappedAndReported) {
    GameManager& gm = GM();
    EXPECT_FALSE(gm.UseChestKey());
    EXPECT_EQ(gm.GetUsedKeyNum(), 0);

    gm.AddChestKey(1);
    gm.AddChestKey(1);
    EXPECT_EQ(gm.GetLeftChestKeyNum(), 2);
    // 2 + 3 would be 5, but the stock stops at 3. The gain is still reported, and adding 3 keys is
    // sent as "video" where adding 1 is sent as "level".
    gm.AddChestKey(3);
    EXPECT_EQ(gm.GetLeftChestKeyNum(), 3);
    auto keys = EventsNamed("GetKey");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(TextParam(keys[0].params, "type"), "level");
    EXPECT_EQ(TextParam(keys[2].params, "type"), "video");

    EXPECT_TRUE(gm.UseChestKey());
    EXPECT_TRUE(gm.UseChestKey());
    EXPECT_EQ(gm.GetLeftChestKeyNum(), 1);
    EXPECT_EQ(gm.GetUsedKeyNum(), 2);
    // Clears the count of keys used and leaves the one remaining key in stock.
    gm.ClearUsedKeyNum();
    EXPECT_EQ(gm.GetUsedKeyNum(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("CHEST_KEY_NUM"), 1);
}

TEST_F(GameManagerWalletTest, UpgradeLevelsStepByOne) {
    GameManager& gm = GM();
    gm.UpgradeLifeTimePropertyLevel();
    gm.UpgradeSlowPropertyLevel();
    gm.UpgradeSlowPropertyLevel();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLifeTimePropertyLevel"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentSlowPropertyLevel"), 3);
    // The levels went from 1 to 2 and from 1 to 3, and the getters follow at once without a
    // relaunch.
    EXPECT_FLOAT_EQ(gm.GetCurrentLifeTime(), 15.3f);
    EXPECT_FLOAT_EQ(gm.GetCurrentSlowTime(), 3.14f);
}

// The day is counted while the manager is created, so each launch is a Relaunch followed by GM().
// The key named after the date counts the launches of that day, and the first of them adds to
// TotalPlayDay.
TEST_F(GameManagerWalletTest, PlayDayIsCountedOncePerDay) {
    GM();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayDay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-10"), 1);
    EXPECT_EQ(CountEvents("loadFinish"), 1);
    // A marker value: it must survive a launch on the same day and go back to 0 on a new one.
    PlayerPrefs::SetInt("TotalPlayLevel", 4);

    // A second launch on the same day.
    Relaunch();
    engine::Analytics::Clear();
    GM();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayDay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-10"), 2);
    EXPECT_EQ(CountEvents("loadFinish"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayLevel"), 4);

    // The next day.
    Relaunch(LocalTime(2026, 3, 11, 0, 5));
    // Five minutes past midnight is enough for a new day: the calendar date decides, not the hours
    // since the last launch.
    engine::Analytics::Clear();
    GM();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayDay"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-11"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("2026-03-10"), 2);
    EXPECT_EQ(CountEvents("loadFinish"), 1);
    // The default of -1 shows that a 0 was really stored and the key not just deleted.
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayLevel", -1), 0);
}

}  // namespace
}  // namespace slingball::test
