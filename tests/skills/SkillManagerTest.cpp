/*
 * Tests the skill manager: the levels owned in a run, the skills unlocked for good, the bag that
 * deals skill boxes, the card offers and the choice of the chest. Text tables supply maximum and
 * unlock levels, while the saved preferences hold the unlock keys and the run as a string of
 * digits. The manager is a singleton made on first use, so tables and preferences meant for its
 * creation must be in place before the first Skills() call after an engine start. Restarting the
 * engine is how saving and loading are tested, and it invalidates references to the earlier
 * manager.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "config/SkillTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/RandomSource.h"
#include "engine/services/RemoteSettings.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

using S = SkillType;
using SkillList = std::vector<SkillType>;
using engine::PlayerPrefs;

// Reads in binary mode so the parser gets the file's bytes unchanged. A file that cannot be opened
// gives no value, which keeps a missing table distinct from an empty one.
std::optional<std::string> ShippedTable(std::string_view name) {
    std::ifstream in(std::string(SLINGBALL_ASSETS_DIR) + "/Tables/" + std::string(name) + ".txt",
                     std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A skill table text: every skill with (maxLevel, unlock level), in value order, leaving out the
// skills in `missing`.
std::string SkillTableText(const std::map<S, std::pair<int, int>>& rows) {
    std::string text;
    for (const auto& [skill, row] : rows) {
        // The row separator goes in front of each row but the first, so the text has no empty row
        // at its end. A single row of Laser with {3, 8} becomes
        // "Laser%^%SkillName:Laser%^%SkillDesc:Laser%^%3%^%8".
        if (!text.empty()) text += "%-%";
        std::string name(SkillTypeName(skill));
        text += name + "%^%SkillName:" + name + "%^%SkillDesc:" + name + "%^%" +
                std::to_string(row.first) + "%^%" + std::to_string(row.second);
    }
    return text;
}

// The shipped tables, with the skill table replaced when a test gives one. A fresh engine and
// saved state for every test; the SkillManager is made on first use.
class SkillManagerTest : public testing_support::EngineFixture {
protected:
    // The static stores are cleared and the tables put in place before the base SetUp, so nothing
    // started there sees the state of an earlier test. The fixed seed makes the random offers the
    // same on each run.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        engine::Analytics::Reset();
        engine::RemoteSettings::Reset();
        engine::RandomSource::Seed(1234);
        UseSkillTable(std::nullopt);
        EngineFixture::SetUp();
    }
    // The engine goes down first, while the tables are still there for anything that reads them on
    // the way out. The remaining calls undo process-wide settings that would otherwise leak into
    // the next test.
    void TearDown() override {
        EngineFixture::TearDown();
        ConfigManager::ResetForTests();
        engine::RandomSource::Unseed();
        engine::Log::SetEnabled(true);
    }

    // Replaces the skill table alone; other names still read the shipped files. The lambda keeps
    // its own copy of the text, so it outlives the caller's string. A test that swaps the table
    // after SetUp calls Restart, so that a new manager reads it.
    static void UseSkillTable(std::optional<std::string> skillTable) {
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource(
            [skillTable](std::string_view name) -> std::optional<std::string> {
                if (name == "SkillTemplate" && skillTable) return skillTable;
                return ShippedTable(name);
            });
    }

    // The process closes and starts again: the manager saves on the way out and loads on creation.
    void Restart(const std::function<void()>& whileStopped = {}) {
        // The engine must be gone before the callback runs. The closing manager writes its own run
        // into the store, so a value set earlier would be overwritten, while one set now is what
        // the next manager loads.
        mEngine.reset();
        if (whileStopped) whileStopped();
        mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{&mClock, AssetRoot()});
    }

    SkillManager& Skills() { return *SkillManager::Instance(); }

    static int CountIn(const SkillList& list, S skill) {
        return static_cast<int>(std::count(list.begin(), list.end(), skill));
    }

    engine::LogCapture quiet;  // creation logs through the engine log
};

// ---- Creation, first start and the bag ------------------------------------------------------

TEST_F(SkillManagerTest, FirstStartUnlocksTheSkillsOwnedFromTheStartOnce) {
    SkillManager& skills = Skills();
    SkillList expected;
    // Collects the skills whose table row has unlock level 0, in value order. The comparison below
    // therefore checks the order of the unlocked list as well as its content.
    for (int i = 0; i < kSkillCount; ++i)
        if (SkillTemplate::Tem(std::string(SkillTypeName(SkillAt(i))))->level == 0)
            expected.push_back(SkillAt(i));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(skills.mUnlockedSkill, expected);
    // This flag records that the first start is done. It is why the key deleted below does not
    // come back on the next start.
    EXPECT_EQ(PlayerPrefs::GetInt("IsInitSkill"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SKILL_Missile"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SKILL_ShockWave"), 0);

    // Later starts read the store only: a key taken away stays away.
    PlayerPrefs::DeleteKey("SKILL_Missile");
    Restart();
    EXPECT_EQ(CountIn(Skills().mUnlockedSkill, S::Missile), 0);
    EXPECT_EQ(Skills().mUnlockedSkill.size(), expected.size() - 1);
}

TEST_F(SkillManagerTest, AFreshRunHasNoSkillsAFullBagAndDefaultTuning) {
    SkillManager& skills = Skills();
    EXPECT_TRUE(skills.IsEmpty());
    EXPECT_EQ(skills.CurrentSkillToString(), std::string(19, '0'));
    // Eighteen skills with four copies each make 72. ShockWave, the skill with value 0, is never
    // put in the bag, so the loop below starts at 1.
    ASSERT_EQ(skills.mLeftSkillList.size(), 72u);
    EXPECT_EQ(CountIn(skills.mLeftSkillList, S::ShockWave), 0);
    for (int i = 1; i < kSkillCount; ++i) EXPECT_EQ(CountIn(skills.mLeftSkillList, SkillAt(i)), 4);
    EXPECT_FLOAT_EQ(skills.CurrentTimeScaleRatio, 0.05f);
    EXPECT_EQ(skills.aimReflectTime, 2);
    EXPECT_EQ(skills.aimLineMaxLength, 5);
    // All four parts are zero, which is not the identity rotation.
    EXPECT_EQ(skills.AimToAngle, engine::Quaternion(0, 0, 0, 0));
}

TEST_F(SkillManagerTest, ResetSkillRestoresTuningAndRaisesTheChangeTwice) {
    SkillManager& skills = Skills();
    skills.AddSkill(S::Bullet, 2);
    skills.aimReflectTime = 5;
    skills.aimLineMaxLength = 9;
    skills.CurrentTimeScaleRatio = 0.2f;
    // Takes one copy out of the bag, so the 72 checked after the reset proves that the bag was
    // filled again.
    skills.NextSkillBox();
    int changes = 0;
    // Added after the set-up calls, so that only the two raises of ResetSkill are counted.
    skills.OnSkillChange.Add([&] { ++changes; });
    skills.ResetSkill();
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(skills.IsEmpty());
    EXPECT_EQ(skills.mLeftSkillList.size(), 72u);
    EXPECT_EQ(skills.aimReflectTime, 2);
    EXPECT_EQ(skills.aimLineMaxLength, 5);
    EXPECT_FLOAT_EQ(skills.CurrentTimeScaleRatio, 0.05f);
}

TEST_F(SkillManagerTest, TheBagDealsMissileFirstThenSkipsSkillsAtTheirMaximum) {
    SkillManager& skills = Skills();
    // On a fresh store the first box is Missile. The flag below reads as 1 when its key is
    // missing, and dealing this box sets it to 0, so later boxes come from the bag's own order.
    EXPECT_EQ(skills.NextSkillBox(), S::Missile);
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirstSkill", 1), 0);
    EXPECT_EQ(CountIn(skills.mLeftSkillList, S::Missile), 3);
    EXPECT_EQ(skills.mLeftSkillList.size(), 71u);

    // Everything but Laser at its maximum: the bag runs to the Laser copies, then out.
    for (int i = 0; i < kSkillCount; ++i)
        if (SkillAt(i) != S::Laser)
            skills.AddSkill(SkillAt(i), skills.GetMaxSkillLevel(SkillAt(i)));
    // The first box left 71 copies. The copies passed over on the way to a Laser are thrown away
    // with it, so the fifth call uses up what remains and finds nothing to deal.
    for (int n = 0; n < 4; ++n) EXPECT_EQ(skills.NextSkillBox(), S::Laser);
    EXPECT_EQ(skills.NextSkillBox(), S::None);
    EXPECT_TRUE(skills.mLeftSkillList.empty());
    EXPECT_EQ(skills.NextSkillBox(), S::None);
}

TEST_F(SkillManagerTest, F4AddsOneLevelOfTheNextSkillFromTheBag) {
    // Creates the manager before the key is queued, as it does not exist until first use.
    Skills();
    engine::Input::QueueKey(engine::KeyCode::F4, true);
    Step();
    // Passing false asks for the owned level alone, without the extras of worn items.
    EXPECT_EQ(Skills().GetSkillLevel(S::Missile, false), 1);
    EXPECT_EQ(Skills().CurrentSkillCount(), 1);
}

// ---- Owned levels -----------------------------------------------------------------------

TEST_F(SkillManagerTest, AddSkillCapsAnOwnedSkillButTakesANewValueAsItIs) {
    SkillManager& skills = Skills();
    engine::LogCapture capture;
    int changes = 0;
    skills.OnSkillChange.Add([&] { ++changes; });
    int max = skills.GetMaxSkillLevel(S::Shield);

    skills.AddSkill(S::Shield, 1);
    EXPECT_TRUE(capture.Contains("Shield:1"));
    // 1 + 10 would be 11, but the entry already exists, so the sum stops at the table's maximum.
    skills.AddSkill(S::Shield, 10);
    EXPECT_EQ(skills.currentSkillDict[S::Shield], max);
    skills.AddSkill(S::Shield, 1);  // at its maximum: unchanged, still raised
    EXPECT_EQ(skills.currentSkillDict[S::Shield], max);
    EXPECT_EQ(changes, 3);

    skills.AddSkill(S::Through, 3);  // a new entry is not capped; reads are
    EXPECT_EQ(skills.currentSkillDict[S::Through], 3);
    EXPECT_EQ(skills.GetSkillLevel(S::Through), skills.GetMaxSkillLevel(S::Through));

    skills.AddSkill(S::None, 1);
    // Three calls for Shield and one for Through make four. Adding None raises no change and
    // leaves no entry behind.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(skills.currentSkillDict.count(S::None), 0u);
}

TEST_F(SkillManagerTest, RemovingTheLastLevelLeavesAnEntryAtZero) {
    SkillManager& skills = Skills();
    skills.AddSkill(S::LifeAdd, 1);
    skills.AddSkill(S::Bullet, 3);
    int before = skills.CurrentSkillCount();
    skills.RemoveSkill(S::LifeAdd);
    EXPECT_FALSE(skills.HaveSkill(S::LifeAdd));
    EXPECT_FALSE(skills.IsEmpty());
    // The count goes down although the LifeAdd entry stays in the map, so entries at 0 are not
    // counted.
    EXPECT_EQ(skills.CurrentSkillCount(), before - 1);
    EXPECT_EQ(skills.currentSkillDict.at(S::LifeAdd), 0);
    skills.RemoveSkill(S::Bullet);
    EXPECT_EQ(skills.GetSkillLevel(S::Bullet, false), 2);

    skills.ResetSkill();
    skills.RemoveSkill(S::Laser);  // absent: created at 0
    // IsEmpty looks at whether there are entries, not at their levels. The single entry at 0 made
    // by the line above is enough to make the run count as not empty.
    EXPECT_FALSE(skills.IsEmpty());
    EXPECT_EQ(skills.currentSkillDict.at(S::Laser), 0);
}

TEST_F(SkillManagerTest, ItemExtrasAddToTheLevelUpToTheMaximumAndAreNeverRemoved) {
    SkillManager& skills = Skills();
    int max = skills.GetMaxSkillLevel(S::Missile);
    // Each mention counts as one level, duplicates included: two Missiles from the ball and one
    // from the trail give 3 extra levels, read back up to the skill's maximum.
    skills.currentBallSkill = {S::Missile, S::Missile};
    skills.currentTrailSkill = {S::Missile, S::ImmuneThorn};
    EXPECT_EQ(skills.GetSkillLevel(S::Missile), std::min(3, max));
    EXPECT_EQ(skills.GetSkillLevel(S::Missile, false), 0);
    EXPECT_TRUE(skills.HaveSkill(S::ImmuneThorn));
    skills.AddSkill(S::Missile, 2);
    // Two owned levels and three extras add up to 5, so this holds as long as the table's maximum
    // for Missile is not above 5.
    EXPECT_EQ(skills.GetSkillLevel(S::Missile), max);
    // Takes from the owned levels only, 2 down to 1. The three extras stay, as they belong to the
    // worn items.
    skills.RemoveSkill(S::Missile);
    EXPECT_EQ(skills.GetSkillLevel(S::Missile, false), 1);
    EXPECT_TRUE(skills.HaveSkill(S::ImmuneThorn));

    // Merges owned levels and extras into a map of its own: Missile is 1 + 3 up to its maximum,
    // and ImmuneThorn appears with 1 from the trail alone. The owned map gets no entry for
    // ImmuneThorn from this.
    std::map<S, int> real = skills.GetCurrentRealSkillDict();
    EXPECT_EQ(real.at(S::Missile), std::min(1 + 3, max));
    EXPECT_EQ(real.at(S::ImmuneThorn), 1);
    EXPECT_EQ(skills.currentSkillDict.count(S::ImmuneThorn), 0u);
}

TEST_F(SkillManagerTest, WearingASkinUpdatesTheExtrasAtOnce) {
    SkillManager& skills = Skills();
    GameManager* game = GameManager::Instance();
    int changes = 0;
    skills.OnSkillChange.Add([&] { ++changes; });
    // Goes through the game manager, so this also covers the path from a change of skin to the
    // skill manager's lists. One change of ball raises the skill change exactly once.
    game->SetCurrentBallNo(14);  // "Missile,Shield"
    EXPECT_EQ(skills.currentBallSkill, (SkillList{S::Missile, S::Shield}));
    EXPECT_EQ(changes, 1);
    game->SetCurrentTrailNo(8);  // "TimeSlow"
    EXPECT_EQ(skills.currentTrailSkill, SkillList{S::TimeSlow});
    game->SetCurrentBallNo(1);  // nothing
    EXPECT_TRUE(skills.currentBallSkill.empty());
}

TEST_F(SkillManagerTest, SkillListsKeepOrderAndDuplicatesAndReportUnknownNames) {
    SkillManager& skills = Skills();
    EXPECT_EQ(skills.GetSkillFromProperty("Missile,Shield,Missile"),
              (SkillList{S::Missile, S::Shield, S::Missile}));
    EXPECT_TRUE(skills.GetSkillFromProperty("").empty());
    engine::LogCapture capture;
    EXPECT_EQ(skills.GetSkillFromProperty("Laser,Bogus,"), SkillList{S::Laser});
    EXPECT_TRUE(capture.Contains("\"Bogus\" is not a skill name"));
    // Two pieces are refused: "Bogus" and the empty piece after the last comma. A text that is
    // empty as a whole just gives an empty list.
    EXPECT_EQ(capture.Count("is not a skill name"), 2);
}

// ---- Offers ---------------------------------------------------------------------------------

TEST_F(SkillManagerTest, OfferShapesByNumberOfCandidates) {
    SkillManager& skills = Skills();
    const SkillList pool = {S::Aimline, S::Shield, S::Bullet, S::LifeAdd, S::Missile};
    for (size_t c = 0; c <= pool.size(); ++c) {
        SCOPED_TRACE("candidates: " + std::to_string(c));
        // Sets the list directly, so the first c skills of the pool are the only candidates and no
        // unlock keys are written.
        skills.mUnlockedSkill.assign(pool.begin(), pool.begin() + static_cast<long>(c));
        std::set<S> candidates(skills.mUnlockedSkill.begin(), skills.mUnlockedSkill.end());
        std::set<S> firstSeen;
        // Sixty draws are plenty for each candidate to come first. With five candidates, the
        // chance that a given one never does is 0.8 to the power of 60, under two in a million,
        // and the fixed seed makes the result repeatable.
        for (int draw = 0; draw < 60; ++draw) {
            SkillList offer = skills.GetRandomSKill();
            if (c == 0) {
                EXPECT_TRUE(offer.empty());
                continue;
            }
            // An offer has three cards whenever there is a candidate. One candidate A gives A A A,
            // two give A B A, and three or more give three different skills.
            ASSERT_EQ(offer.size(), 3u);
            for (S s : offer) {
                EXPECT_TRUE(candidates.count(s));
            }
            if (c == 1) {
                EXPECT_EQ(offer, (SkillList{offer[0], offer[0], offer[0]}));
            }
            if (c == 2) {
                EXPECT_EQ(offer[0], offer[2]);
                EXPECT_NE(offer[0], offer[1]);
            }
            if (c >= 3) {
                EXPECT_EQ(std::set<S>(offer.begin(), offer.end()).size(), 3u);
            }
            firstSeen.insert(offer[0]);
        }
        // Every candidate can come first: the draw is a uniform shuffle.
        if (c > 0) {
            EXPECT_EQ(firstSeen, candidates);
        }
    }
}

TEST_F(SkillManagerTest, SkillsAtTheirMaximumWithExtrasAreNotOffered) {
    SkillManager& skills = Skills();
    skills.mUnlockedSkill = {S::Aimline};
    // One level below the maximum leaves room for one more, so Aimline is still offered. The ball
    // worn below adds the missing level as an extra, and the offer becomes empty.
    skills.AddSkill(S::Aimline, skills.GetMaxSkillLevel(S::Aimline) - 1);
    EXPECT_EQ(skills.GetRandomSKill(), (SkillList{S::Aimline, S::Aimline, S::Aimline}));
    GameManager::Instance()->SetCurrentBallNo(7);  // "Aimline"
    EXPECT_TRUE(skills.GetRandomSKill().empty());
    // Locked skills are never offered either.
    skills.mUnlockedSkill.clear();
    GameManager::Instance()->SetCurrentBallNo(17);
    EXPECT_TRUE(skills.GetRandomSKill().empty());
}

TEST_F(SkillManagerTest, AReRollNeverOffersTheCardsOnShow) {
    SkillManager& skills = Skills();
    // Six candidates less the three on show leave exactly three, so the re-roll has just enough
    // for different cards.
    skills.mUnlockedSkill = {S::Aimline, S::Shield, S::Bullet, S::LifeAdd, S::TimeSlow, S::Missile};
    for (int i = 0; i < 50; ++i) {
        SkillList shown = skills.GetRandomSKill();
        SkillList reroll = skills.GetRandomSKill(shown);
        ASSERT_EQ(reroll.size(), 3u);
        for (S s : reroll) EXPECT_EQ(CountIn(shown, s), 0);
    }
    skills.mUnlockedSkill = {S::Aimline, S::Shield, S::Bullet};
    // With each candidate already on show the result is empty; the cards are not repeated to fill
    // the offer.
    EXPECT_TRUE(skills.GetRandomSKill({S::Aimline, S::Shield, S::Bullet}).empty());
}

// ---- Saving and loading the run ------------------------------------------------------------

TEST_F(SkillManagerTest, TheRunIsSavedAsNineteenDigitsAndRestoredOnTheNextStart) {
    Skills().AddSkill(S::Shield, 2);
    Skills().AddSkill(S::Missile, 1);
    // The position of a digit is the skill's value and the digit is its level: Shield has value 2
    // and level 2, Missile has value 6 and level 1.
    EXPECT_EQ(Skills().CurrentSkillToString(), "0020001000000000000");
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("skill"), "0020001000000000000");
    // Fetched only now, because Restart destroyed the manager used above.
    SkillManager& skills = Skills();
    EXPECT_EQ(skills.currentSkillDict, (std::map<S, int>{{S::Shield, 2}, {S::Missile, 1}}));
    EXPECT_EQ(CountIn(skills.mLeftSkillList, S::Shield), 2);
    EXPECT_EQ(CountIn(skills.mLeftSkillList, S::Missile), 3);
    // Loading takes the restored levels out of the bag: 72 less two Shields and one Missile leaves
    // 69.
    EXPECT_EQ(skills.mLeftSkillList.size(), 69u);
}

TEST_F(SkillManagerTest, AFailedSubLevelSavesAnEmptyRun) {
    Skills().AddSkill(S::Bullet, 2);
    // Creates the game manager before the flag is set, so its own start is over by then and cannot
    // change the flag afterwards.
    GameManager::Instance();
    GameManager::mIsFail = true;  // the current sub level failed and was not reborn
    Restart();
    EXPECT_EQ(PlayerPrefs::GetString("skill"), std::string(19, '0'));
    EXPECT_TRUE(Skills().IsEmpty());
}

TEST_F(SkillManagerTest, StoredTextsOutOfShapeAreReadAsFarAsTheyGo) {
    struct Case {
        const char* stored;
        std::map<S, int> owned;
        bool reported;
    };
    // Digits are read by position. A short text counts as far as it goes, and a character that is
    // no digit reads as 0 but keeps its place, so the Missile digit in "0x2-001..." still sits at
    // index 6. Characters after the nineteenth are ignored. These three shapes are reported; an
    // empty text is not, since it is what a store without a saved run holds.
    const Case cases[] = {
        {"0020001000000000000", {{S::Shield, 2}, {S::Missile, 1}}, false},
        {"0020", {{S::Shield, 2}}, true},
        {"0x2-00100000000000a", {{S::Shield, 2}, {S::Missile, 1}}, true},
        {"00200010000000000001111", {{S::Shield, 2}, {S::Missile, 1}}, true},
        {"", {}, false},
        {"0000000000000000000", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture capture;
        Restart([&] { PlayerPrefs::SetString("skill", c.stored); });
        EXPECT_EQ(Skills().currentSkillDict, c.owned);
        EXPECT_EQ(capture.Contains("saved state \"skill\""), c.reported);
    }
}

TEST_F(SkillManagerTest, LoadingRaisesTheChangeOnceMoreAfterTheAdds) {
    SkillManager& skills = Skills();
    PlayerPrefs::SetString("skill", "0100000000000000000");
    int changes = 0;
    skills.OnSkillChange.Add([&] { ++changes; });
    skills.LoadSkill();
    EXPECT_EQ(changes, 2 + 1 + 1);  // ResetSkill twice, AddSkill, the final one
    PlayerPrefs::SetString("skill", "");
    changes = 0;
    skills.LoadSkill();
    // An empty text ends the load after the reset, so only the two raises of ResetSkill are seen
    // and the final one is left out.
    EXPECT_EQ(changes, 2);
}

// ---- Unlocks -----------------------------------------------------------------------------

TEST_F(SkillManagerTest, UnlockingStoresTheKeyOnceAndRefusesUnknownNames) {
    SkillManager& skills = Skills();
    engine::LogCapture capture;
    size_t before = skills.mUnlockedSkill.size();
    skills.UnlockSkill("Laser");
    skills.UnlockSkill("Laser");
    EXPECT_EQ(PlayerPrefs::GetInt("SKILL_Laser"), 1);
    EXPECT_EQ(skills.mUnlockedSkill.size(), before + 1);
    // A new unlock goes to the end of the list, not to its place in value order.
    EXPECT_EQ(skills.mUnlockedSkill.back(), S::Laser);
    // The repeated call is logged as well, so there are two log lines for a single list entry.
    EXPECT_EQ(capture.Count("UnlockSkill:Laser"), 2);
    skills.UnlockSkill("Lazer");
    // The name is checked before anything is stored; otherwise a key that belongs to no skill
    // would stay in the preferences.
    EXPECT_FALSE(PlayerPrefs::HasKey("SKILL_Lazer"));
    EXPECT_EQ(skills.mUnlockedSkill.size(), before + 1);
    EXPECT_TRUE(capture.Contains("\"Lazer\" is not a skill name"));
}

class SkillUnlockTableTest : public SkillManagerTest {
protected:
    // The base SetUp installs the shipped tables, so the test table has to follow it, and the
    // restart makes the next manager read it. The store is still empty then, so the first Skills()
    // call counts as a first start and unlocks the fourteen skills at level 0, leaving the five
    // listed below locked.
    void SetUp() override {
        SkillManagerTest::SetUp();
        // Locked: ShockWave 2, Bullet 8, Laser 8, AttackForce 7, Through 20; the rest at 0.
        std::map<S, std::pair<int, int>> rows;
        for (int i = 0; i < kSkillCount; ++i) rows[SkillAt(i)] = {3, 0};
        rows[S::ShockWave] = {3, 2};
        rows[S::Bullet] = {3, 8};
        rows[S::Laser] = {3, 8};
        rows[S::AttackForce] = {3, 7};
        rows[S::Through] = {1, 20};
        UseSkillTable(SkillTableText(rows));
        Restart();
    }
    // The shown level is read from the store on each call, so a test can ask the same manager
    // about several levels in turn.
    S NextAt(int shownBigLevel) {
        PlayerPrefs::SetInt("CurrentShowBigLevel", shownBigLevel);
        return Skills().GetNextCanUnlockSkill();
    }
    int NextLevelAt(int shownBigLevel) {
        PlayerPrefs::SetInt("CurrentShowBigLevel", shownBigLevel);
        return Skills().GetNextCanUnlockSkillLevel();
    }
};

TEST_F(SkillUnlockTableTest, TheChestOffersTheLockedSkillWithTheSmallestLevelOnMultiplesOfFour) {
    EXPECT_EQ(NextAt(6), S::None);  // locked skills up to 6 exist, but 6 is no chest level
    EXPECT_EQ(NextAt(4), S::ShockWave);
    Skills().UnlockSkill("ShockWave");
    // The next locked skill, AttackForce, needs level 7, so the chest at level 4 has nothing left.
    EXPECT_EQ(NextAt(4), S::None);
    EXPECT_EQ(NextAt(8), S::AttackForce);
    Skills().UnlockSkill("AttackForce");
    EXPECT_EQ(NextAt(8), S::Bullet);  // Bullet and Laser tie at 8: the lower value
    Skills().UnlockSkill("Bullet");
    // Laser's level 8 has passed, but a skill stays on offer until it is unlocked. Through needs
    // 20 and is still out of reach.
    EXPECT_EQ(NextAt(12), S::Laser);
}

TEST_F(SkillUnlockTableTest, TheNextUnlockLevelIsTheSmallestNotBelowTheShownLevel) {
    EXPECT_EQ(NextLevelAt(1), 2);
    EXPECT_EQ(NextLevelAt(3), 7);  // ShockWave (2) is behind: not counted
    // A level equal to the shown one still counts, so Bullet and Laser at 8 give 8. One level
    // later only Through at 20 is ahead.
    EXPECT_EQ(NextLevelAt(8), 8);
    EXPECT_EQ(NextLevelAt(9), 20);
    // No locked skill lies at 21 or above. The largest int stands for "none", so callers must not
    // treat it as a real level or add to it.
    EXPECT_EQ(NextLevelAt(21), INT_MAX);
    for (int i = 0; i < kSkillCount; ++i) Skills().UnlockSkill(SkillTypeName(SkillAt(i)));
    EXPECT_EQ(NextLevelAt(1), 2147483647);
    EXPECT_EQ(NextAt(8), S::None);
}

TEST_F(SkillManagerTest, ASkillWithoutARowIsReportedAndNeverOffered) {
    std::map<S, std::pair<int, int>> rows;
    for (int i = 0; i < kSkillCount; ++i)
        if (SkillAt(i) != S::Through) rows[SkillAt(i)] = {3, 0};
    UseSkillTable(SkillTableText(rows));
    // Starts capturing before the restart, so that a report made while the tables or the manager
    // are set up again is caught too.
    engine::LogCapture capture;
    Restart();
    SkillManager& skills = Skills();
    EXPECT_TRUE(capture.Contains("SkillTemplate: no row for the skill \"Through\""));
    EXPECT_EQ(skills.GetMaxSkillLevel(S::Through), 0);
    skills.mUnlockedSkill = {S::Through};
    // Being unlocked is not enough: with a maximum of 0 the skill is already at its maximum, so it
    // is not a candidate.
    EXPECT_TRUE(skills.GetRandomSKill().empty());
    skills.AddSkill(S::Through, 1);
    // The new entry is stored as 1, but reads are capped at the maximum, and min(1, 0) is 0.
    EXPECT_EQ(skills.GetSkillLevel(S::Through), 0);
}

TEST_F(SkillManagerTest, AWornItemWithoutARowIsReportedAndGrantsNothing) {
    SkillManager& skills = Skills();
    engine::LogCapture capture;
    // The ball number becomes part of the row key, here "ball999". A missing row leaves the ball
    // without extras, and the change of ball still goes through.
    GameManager::Instance()->SetCurrentBallNo(999);
    EXPECT_TRUE(capture.Contains("ItemSkillTemplate: no row \"ball999\""));
    EXPECT_TRUE(skills.currentBallSkill.empty());
}

TEST_F(SkillManagerTest, TheStateDumpShowsTheRegistry) {
    SkillManager& skills = Skills();
    skills.AddSkill(S::Missile, 2);
    nlohmann::json dump = engine::StateDump::Collect()["skillManager"];
    // Owned and unlocked skills appear in the dump under their names, not their values, and the
    // unlocked list keeps the manager's order.
    EXPECT_EQ(dump["currentSkillDict"], nlohmann::json({{"Missile", 2}}));
    ASSERT_FALSE(skills.mUnlockedSkill.empty());
    ASSERT_EQ(dump["mUnlockedSkill"].size(), skills.mUnlockedSkill.size());
    EXPECT_EQ(dump["mUnlockedSkill"][0], std::string(SkillTypeName(skills.mUnlockedSkill[0])));
    // AddSkill does not touch the bag, so it still holds 72 copies. Dealing a box or loading a
    // saved run is what shrinks it.
    EXPECT_EQ(dump["mLeftSkillListSize"], 72);
    EXPECT_EQ(dump["aimReflectTime"], 2);
    EXPECT_EQ(dump["aimLineMaxLength"], 5);
    EXPECT_FLOAT_EQ(dump["CurrentTimeScaleRatio"].get<float>(), 0.05f);
}

TEST(SkillTypeTest, NamesRoundTripForTheNineteenSkillsOnly) {
    for (int i = 0; i < kSkillCount; ++i)
        EXPECT_EQ(SkillTypeFromName(SkillTypeName(SkillAt(i))), SkillAt(i));
    // The name is also part of the saved key, "SKILL_" followed by the name, so a change of
    // spelling would cut players off from an unlock they already have.
    EXPECT_EQ(SkillTypeName(S::AimSheld), "AimSheld");
    EXPECT_EQ(SkillTypeName(S::None), "None");
    // None has a name for display, but that name is not accepted on the way back, and neither is
    // the end marker. The lookup is case-sensitive too, so table texts must use the exact
    // spelling.
    EXPECT_FALSE(SkillTypeFromName("None").has_value());
    EXPECT_FALSE(SkillTypeFromName("EndCount").has_value());
    EXPECT_FALSE(SkillTypeFromName("missile").has_value());
}

}  // namespace
}  // namespace slingball::test
