/*
 * Tests how the GameManager moves a player through the levels: difficulty tiers, the generated
 * endless list, stepping forward and back, retrying, and the texts and counters derived from the
 * position. Position lives partly in prefs (CurrentBigLevel, CurrentShowBigLevel) and partly in
 * fields (subLevel, endlessBigLevel), so most tests set both, take one step and read both back.
 * The endless list is built when the manager is created, which is why tests that replace the
 * layout table do so before calling GM().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "config/LevelTemplate.h"
#include "config/RealLevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "skills/SkillManager.h"
#include "tests/game/GameManagerFixture.h"

namespace slingball::test {
namespace {

using D = DifficultyType;
using engine::PlayerPrefs;

class GameManagerProgressTest : public GameManagerFixture {
protected:
    // The shipped layouts of one endless group: 1, 2, 3 by difficulty, 0 for the bonus ones.
    static std::set<std::string> Group(int group) {
        std::set<std::string> names;
        for (const RealLevelTemplate* row : RealLevelTemplate::Dic()) {
            bool bonus = row->key.find("chestlevel") != std::string::npos;
            // Bonus layouts are recognised by their key alone and stay out of the numbered groups,
            // whatever their Difficult value says.
            if (group == 0 ? bonus : !bonus && row->Difficult == group) names.insert(row->key);
        }
        return names;
    }
};

// The cases sit on the edges of each tier: 0 to 3 is Easy, 4 to 6 Normal, 7 to 9 Hard, 10 to 12
// MoreHard, and from 13 on Hell. The tier is not what a read returns: counter 10 is in MoreHard,
// yet its first read gives Hard.
TEST_F(GameManagerProgressTest, CountersFallInTheirTiers) {
    struct Case {
        int counter;
        D tier;
        D firstVariant;
    };
    const Case cases[] = {{0, D::Easy, D::Easy},      {3, D::Easy, D::Easy},
                          {4, D::Normal, D::Easy},    {6, D::Normal, D::Easy},
                          {7, D::Hard, D::Easy},      {9, D::Hard, D::Easy},
                          {10, D::MoreHard, D::Hard}, {12, D::MoreHard, D::Hard},
                          {13, D::Hell, D::Hard},     {20, D::Hell, D::Hard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // GM() gives the same manager in each pass, so the rotation left by the previous case has
        // to be cleared by hand.
        GameManager& gm = GM();
        gm.SetMBigLevelFinishBeforeDie(c.counter);
        gm.currentDifficultyType = D::None;  // a fresh rotation, as at launch
        // The number is capped at 15, which only the last case reaches: a counter of 20 gives 15.
        EXPECT_EQ(gm.DifficultyNo(), std::min(c.counter, 15));
        EXPECT_EQ(gm.CurrentLevelDifficultyType(), c.firstVariant);
        // Checked after the read above, because it is that read which replaces None with the tier.
        EXPECT_EQ(gm.currentDifficultyType, c.tier);
    }
}

TEST_F(GameManagerProgressTest, EachReadAdvancesTheTiersPattern) {
    struct Case {
        int counter;
        std::vector<D> reads;
    };
    // Lists longer than three show the pattern wrapping. Counter 5 gives Easy, Normal, Easy and
    // then the same three again; counter 11 gives Hard, Normal, Hard and starts over with Hard.
    const Case cases[] = {
        {0, {D::Easy, D::Easy, D::Easy}},
        {5, {D::Easy, D::Normal, D::Easy, D::Easy, D::Normal, D::Easy}},
        {8, {D::Easy, D::Normal, D::Normal, D::Easy}},
        {11, {D::Hard, D::Normal, D::Hard, D::Hard}},
        {14, {D::Hard, D::Hard, D::Hard}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        GameManager& gm = GM();
        gm.SetMBigLevelFinishBeforeDie(c.counter);
        gm.currentDifficultyType = D::None;  // a fresh rotation, as at launch
        std::vector<D> reads;
        for (size_t i = 0; i < c.reads.size(); ++i)
            reads.push_back(gm.CurrentLevelDifficultyType());
        EXPECT_EQ(reads, c.reads);
    }
}

TEST_F(GameManagerProgressTest, ChangeOfTierRestartsItsPattern) {
    GameManager& gm = GM();
    gm.SetMBigLevelFinishBeforeDie(5);
    gm.CurrentLevelDifficultyType();  // Easy; Normal comes next in this tier
    gm.SetMBigLevelFinishBeforeDie(8);
    // Had the position carried over from the other tier, this read would give the second entry,
    // Normal, instead of Easy.
    EXPECT_EQ(gm.CurrentLevelDifficultyType(), D::Easy);
    EXPECT_EQ(gm.CurrentLevelDifficultyType(), D::Normal);
    // Same tier again after a change and back: restarted too.
    gm.SetMBigLevelFinishBeforeDie(5);
    // A tier doesn't remember where it stopped: resuming after its one earlier read would give
    // Normal here.
    EXPECT_EQ(gm.CurrentLevelDifficultyType(), D::Easy);
    EXPECT_EQ(gm.CurrentLevelDifficultyType(), D::Normal);
}

TEST_F(GameManagerProgressTest, DifficultyCounterIsStoredAndCachedFromTheStore) {
    PlayerPrefs::SetInt("mBigLevelFinishBeforeDie", 4);
    GameManager& gm = GM();
    // The field holds -1 until the first read through MBigLevelFinishBeforeDie() loads the stored
    // 4. Code that reads the field directly before that gets -1, not the saved counter.
    EXPECT_EQ(gm.mBigLevelFinishBeforeDie, -1);
    EXPECT_EQ(gm.MBigLevelFinishBeforeDie(), 4);
    EXPECT_EQ(gm.mBigLevelFinishBeforeDie, 4);
    // The setter writes through to the store, so the new value of 5 would survive a relaunch.
    gm.SetMBigLevelFinishBeforeDie(gm.MBigLevelFinishBeforeDie() + 1);
    EXPECT_EQ(PlayerPrefs::GetInt("mBigLevelFinishBeforeDie"), 5);
}

TEST_F(GameManagerProgressTest, EndlessListHasThirtyOneBigLevelsOfTheRightGroups) {
    GameManager& gm = GM();
    const auto bonus = Group(0), g1 = Group(1), g2 = Group(2), g3 = Group(3);
    ASSERT_FALSE(g1.empty());
    const auto& list = gm.mEndlessLevelList;
    ASSERT_EQ(list.size(), 93u);
    EXPECT_EQ(gm.endlessBigLevel, 1);
    // Each big level takes three consecutive entries, 31 × 3 = 93. Every third one, starting with
    // the first, is easier: groups 1 and 2, where the others use groups 2 and 3. The third entry
    // is a bonus layout each time.
    for (int i = 0; i < 31; ++i) {
        SCOPED_TRACE(i);
        const std::string& a = list[i * 3];
        const std::string& b = list[i * 3 + 1];
        const std::string& c = list[i * 3 + 2];
        if (i % 3 == 0) {
            EXPECT_TRUE(g1.contains(a)) << a;
            EXPECT_TRUE(g2.contains(b)) << b;
        } else {
            EXPECT_TRUE(g2.contains(a)) << a;
            EXPECT_TRUE(g3.contains(b)) << b;
        }
        EXPECT_TRUE(bonus.contains(c)) << c;
    }
}

TEST_F(GameManagerProgressTest, EndlessGroupsRepeatOnlyOnceExhausted) {
    // Group 1 feeds 11 entries from 2 layouts, group 3 feeds 20 from 3, group 2 feeds 31 from 40.
    std::vector<std::vector<std::string>> rows = {{"a1", "1"}, {"a2", "1"}, {"c1", "3"},
                                                  {"c2", "3"}, {"c3", "3"}, {"X_chestlevel", "2"},
                                                  {"odd", "4"}};
    for (int i = 0; i < 40; ++i) rows.push_back({"b" + std::to_string(i), "2"});
    // Must precede GM(), since creating the manager reads the table and builds the list from it.
    tables["RealLevelTemplate"] = TableText(rows);
    GameManager& gm = GM();
    const auto& list = gm.mEndlessLevelList;
    ASSERT_EQ(list.size(), 93u);

    // Sorts the entries back into their source groups by position, in the order they were drawn.
    // Index 0, 3, up to 30 gives 11 draws from group 1; the other 20 draw from group 3.
    std::vector<std::string> group1, group2, group3;
    for (int i = 0; i < 31; ++i) {
        if (i % 3 == 0) {
            group1.push_back(list[i * 3]);
            group2.push_back(list[i * 3 + 1]);
        } else {
            group2.push_back(list[i * 3]);
            group3.push_back(list[i * 3 + 1]);
        }
        // The bonus layout whatever its difficulty value.
        EXPECT_EQ(list[i * 3 + 2], "X_chestlevel");
    }
    // Looks at the first n draws only. A group of n layouts must show each of them once before any
    // comes back, while later draws may repeat freely.
    auto distinct = [](std::vector<std::string> v, size_t n) {
        v.resize(n);
        return std::set<std::string>(v.begin(), v.end()).size();
    };
    EXPECT_EQ(distinct(group1, 2), 2u);
    EXPECT_EQ(distinct(group3, 3), 3u);
    EXPECT_EQ(distinct(group2, 31), 31u);  // 40 to draw from: no repeat at all
    for (const auto& name : group1) EXPECT_TRUE(name == "a1" || name == "a2") << name;
    for (const auto& name : group3) EXPECT_EQ(name[0], 'c') << name;
    // A difficulty of 4 belongs to no group, so the row is never drawn.
    EXPECT_EQ(std::count(list.begin(), list.end(), "odd"), 0);
}

TEST_F(GameManagerProgressTest, EmptyEndlessGroupIsReportedAndKeepsTheListShape) {
    tables["RealLevelTemplate"] = TableText({{"a1", "1"}, {"b1", "2"}, {"X_chestlevel", "1"}});
    // The capture starts before GM() because the message is logged while the list is being built.
    engine::LogCapture log;
    GameManager& gm = GM();
    EXPECT_TRUE(log.Contains("RealLevelTemplate: no difficulty 3 layouts"));
    ASSERT_EQ(gm.mEndlessLevelList.size(), 93u);
    // The slot is filled with an empty name instead of being left out, so the entries after it
    // keep their positions. Index 4 is 1 × 3 + 1, a group 3 slot.
    EXPECT_EQ(gm.mEndlessLevelList[4], "");  // big level 1: group 2, group 3, bonus
}

TEST_F(GameManagerProgressTest, AddEndLessLevelTakesTheFirstThenRandomFromAll) {
    GameManager& gm = GM();
    gm.mEndlessLevelList.clear();
    // The working list is used up from the front, one name per call. Once it is empty, the third
    // call draws from the full list, so either name is right there.
    std::vector<std::string> working = {"x", "y"};
    const std::vector<std::string> all = {"x", "y"};
    gm.AddEndLessLevel(working, all);
    gm.AddEndLessLevel(working, all);
    EXPECT_TRUE(working.empty());
    gm.AddEndLessLevel(working, all);
    ASSERT_EQ(gm.mEndlessLevelList.size(), 3u);
    EXPECT_EQ(gm.mEndlessLevelList[0], "x");
    EXPECT_EQ(gm.mEndlessLevelList[1], "y");
    EXPECT_TRUE(gm.mEndlessLevelList[2] == "x" || gm.mEndlessLevelList[2] == "y");
}

TEST_F(GameManagerProgressTest, SubLevelsAdvanceThenTheBigLevel) {
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentBigLevel", 4);
    PlayerPrefs::SetInt("CurrentShowBigLevel", 4);
    // A death count and raised flags are planted here to show which state a step clears: the flags
    // go on each step, the death count only when the big level changes.
    gm.mBigLevelDieTime = 2;
    gm.mIsLevelStart = gm.mIsLevelFail = gm.mIsLevelFinish = gm.mIsCannonBall = true;
    GameManager::mIsFail = true;

    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.subLevel, 2);
    EXPECT_FALSE(gm.mIsLevelStart || gm.mIsLevelFail || gm.mIsLevelFinish || gm.mIsCannonBall);
    EXPECT_FALSE(GameManager::mIsFail);
    EXPECT_EQ(gm.mBigLevelDieTime, 2);  // same big level
    EXPECT_EQ(gm.GetCurrentRealLevel(), gm.GetRealLevel(4, 2));

    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.subLevel, 3);
    // Third step from 4_1: the sub level passes 3, wraps to 1 and carries into both stored big
    // level numbers, 4 to 5.
    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.subLevel, 1);
    EXPECT_EQ(gm.GetCurrentBigLevel(), 5);
    EXPECT_EQ(gm.GetCurrentShowBigLevel(), 5);
    EXPECT_EQ(gm.mBigLevelDieTime, 0);
}

TEST_F(GameManagerProgressTest, FinishingBigLevel33EntersEndlessAtItsFirstEntry) {
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentBigLevel", 33);
    PlayerPrefs::SetInt("CurrentShowBigLevel", 33);
    // The last sub level of the last fixed big level, so a single step crosses into endless mode.
    gm.subLevel = 3;
    EXPECT_FALSE(gm.IsEndlessMode());
    EXPECT_EQ(gm.GetCurrentRealLevel(), "L33_chestlevel");

    gm.SetCurrentLevelToNext();
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentBigLevel"), 34);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentShowBigLevel"), 34);
    EXPECT_TRUE(gm.IsEndlessMode());
    EXPECT_EQ(gm.endlessBigLevel, 1);
    ASSERT_GE(gm.mEndlessLevelList.size(), 2u);
    // Endless entries are found by position: endlessBigLevel 1 with subLevel 1 reads index 0, and
    // subLevel 2 reads index 1.
    EXPECT_EQ(gm.GetCurrentRealLevel(), gm.mEndlessLevelList[0]);
    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.GetCurrentRealLevel(), gm.mEndlessLevelList[1]);
}

TEST_F(GameManagerProgressTest, UsedUpEndlessListIsRebuilt) {
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentBigLevel", 34);
    PlayerPrefs::SetInt("CurrentShowBigLevel", 70);
    // Starts one big level short of the end, so the first step only reaches 31 and must keep the
    // list.
    gm.endlessBigLevel = 30;
    gm.subLevel = 3;
    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.endlessBigLevel, 31);
    ASSERT_EQ(gm.mEndlessLevelList.size(), 93u);
    // Overwriting the first entry makes a rebuild visible; size and position alone would look the
    // same if the old list were simply reused.
    gm.mEndlessLevelList[0] = "marker";

    gm.subLevel = 3;
    // The very last entry: (31 - 1) × 3 + 3 - 1 = 92. The next step runs past it, which triggers a
    // fresh list.
    EXPECT_EQ(gm.GetCurrentRealLevel(), gm.mEndlessLevelList[92]);
    gm.SetCurrentLevelToNext();
    EXPECT_EQ(gm.endlessBigLevel, 1);
    EXPECT_EQ(gm.subLevel, 1);
    ASSERT_EQ(gm.mEndlessLevelList.size(), 93u);
    EXPECT_NE(gm.mEndlessLevelList[0], "marker");
    // In endless mode the real big level stays at 34 and only the shown number climbs, here from
    // 70 to 72 over two steps.
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentBigLevel"), 34);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentShowBigLevel"), 72);
    EXPECT_EQ(gm.GetCurrentRealLevel(), gm.mEndlessLevelList[0]);
}

TEST_F(GameManagerProgressTest, StepBackDeveloperShortcut) {
    struct Case {
        const char* name;
        int big, show, sub;
        int expectBig, expectShow, expectSub;
    };
    // Going back from sub level 1 lands on sub level 3 of the previous big level. At the very
    // first level nothing moves, and in endless mode only the shown number drops, 40 to 39, while
    // the real one stays at 34.
    const Case cases[] = {
        {"first level stays", 1, 1, 1, 1, 1, 1},
        {"sub level back", 5, 5, 3, 5, 5, 2},
        {"big level back", 5, 5, 1, 4, 4, 3},
        {"endless keeps its position", 34, 40, 1, 34, 39, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = GM();
        PlayerPrefs::SetInt("CurrentBigLevel", c.big);
        PlayerPrefs::SetInt("CurrentShowBigLevel", c.show);
        gm.subLevel = c.sub;
        gm.mIsLevelFinish = true;
        gm.SetCurrentLevelToPrev();
        EXPECT_EQ(gm.GetCurrentBigLevel(), c.expectBig);
        EXPECT_EQ(gm.GetCurrentShowBigLevel(), c.expectShow);
        EXPECT_EQ(gm.subLevel, c.expectSub);
        EXPECT_TRUE(gm.mIsLevelFinish);  // no flags change
    }
}

TEST_F(GameManagerProgressTest, RetryStartsTheBigLevelOverWithoutSkills) {
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentBigLevel", 6);
    gm.SetMBigLevelFinishBeforeDie(9);
    gm.subLevel = 2;
    gm.mBigLevelDieTime = 3;
    gm.mIsLevelFail = true;
    GameManager::mIsFail = true;
    SkillManager* skills = SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    skills->AddSkill(SkillType::Shield, 2);
    // Makes sure a skill is really held, or the empty check after the reset would prove nothing.
    ASSERT_FALSE(skills->IsEmpty());

    gm.ResetCurrentLevel();
    EXPECT_EQ(gm.subLevel, 1);
    // Retrying drops the difficulty counter from 9 to 0, in the store as well, so the player
    // restarts in the Easy tier. The big level and its death count are kept.
    EXPECT_EQ(gm.MBigLevelFinishBeforeDie(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("mBigLevelFinishBeforeDie", -1), 0);
    EXPECT_EQ(gm.GetCurrentBigLevel(), 6);
    EXPECT_EQ(gm.mBigLevelDieTime, 3);
    EXPECT_FALSE(gm.mIsLevelFail);
    EXPECT_FALSE(GameManager::mIsFail);
    EXPECT_TRUE(skills->IsEmpty());
}

TEST_F(GameManagerProgressTest, SkillBoxOnlyInSubLevelTwoFromShownLevelThree) {
    GameManager& gm = GM();
    struct Case {
        int show, sub;
        bool expected;
    };
    // Both conditions are tested apart: sub level 2 is not enough at shown levels 1 and 2, and
    // shown level 3 is not enough in sub levels 1 and 3.
    for (Case c : {Case{1, 2, false}, Case{2, 2, false}, Case{3, 1, false}, Case{3, 3, false},
                   Case{3, 2, true}, Case{12, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.show) + "_" + std::to_string(c.sub));
        PlayerPrefs::SetInt("CurrentShowBigLevel", c.show);
        gm.subLevel = c.sub;
        EXPECT_EQ(gm.IsCreateSkillBox(), c.expected);
    }
}

TEST_F(GameManagerProgressTest, LevelTextsAndDiamondLevels) {
    GameManager& gm = GM();
    PlayerPrefs::SetInt("CurrentBigLevel", 12);
    PlayerPrefs::SetInt("CurrentShowBigLevel", 12);
    gm.subLevel = 2;
    EXPECT_EQ(gm.GetCurrentShowLevel(), "12_2");
    std::string withHard = gm.GetCurrentRealLevelWithHard();
    // The text is the layout name, an underscore and one difficulty digit. The digit depends on
    // the rotation, so it is cut off here and only checked for its range of 1 to 3.
    EXPECT_EQ(withHard.substr(0, withHard.size() - 1), gm.GetRealLevel(12, 2) + "_");
    EXPECT_TRUE(withHard.back() >= '1' && withHard.back() <= '3');

    // Diamond levels fall on multiples of seven of the shown number; 6, 8 and 15 below check the
    // neighbours.
    for (int show : {7, 14, 21}) {
        PlayerPrefs::SetInt("CurrentShowBigLevel", show);
        EXPECT_TRUE(gm.IsDiamondLevel()) << show;
    }
    for (int show : {1, 6, 8, 15}) {
        PlayerPrefs::SetInt("CurrentShowBigLevel", show);
        EXPECT_FALSE(gm.IsDiamondLevel()) << show;
    }
}

TEST_F(GameManagerProgressTest, MissingLevelRowIsReported) {
    GameManager& gm = GM();
    engine::LogCapture log;
    // A lookup with no matching row returns an empty name and logs the level as big:sub instead of
    // failing.
    EXPECT_EQ(gm.GetRealLevel(40, 1), "");
    EXPECT_TRUE(log.Contains("LevelTemplate: no row for level 40:1"));
}

TEST_F(GameManagerProgressTest, BigLevelFinishCountsTheDaysLevels) {
    GameManager& gm = GM();
    gm.BigLevelFinishAnalytics();
    gm.BigLevelFinishAnalytics();
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayLevel"), 2);
    auto events = EventsNamed("DayPlayedLevel");
    ASSERT_EQ(events.size(), 2u);
    // The second event carries the running total, 2, so the count is raised before the event is
    // sent.
    EXPECT_EQ(IntParam(events[1].params, "levelCount"), 2);
}

}  // namespace
}  // namespace slingball::test
