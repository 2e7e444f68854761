/*
 * Checks what happens when the GameManager first comes into being: its single instance, the order
 * of its creation steps, its starting field values and its section in the state dump. The fixture
 * tests build the manager in process, on the first GM() or Instance() call, so whatever must be
 * prepared or cleared comes before that call. The last test instead launches the program twice on
 * one data directory and judges it by the event log and dump file each run writes. The two helpers
 * above it turn those files into JSON without throwing on bad text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/DateUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/game/GameManagerFixture.h"
#include "tests/support/RunBinary.h"

namespace slingball::test {
namespace {

using engine::PlayerPrefs;

class GameManagerCreationTest : public GameManagerFixture {};

TEST_F(GameManagerCreationTest, CreatedOnceOnItsOwnPersistentObject) {
    GameManager* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(first->gameObject()->name(), "(singleton) GameManager");
    // Stepping the engine for a few frames shows that the instance outlives normal updates and is
    // not made again.
    Step(3);
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(GameManagerCreationTest, CreationStepsRunInOrder) {
    // Clearing has to come before GM(), since creation itself sends the events under test.
    engine::Analytics::Clear();
    GameManager& gm = GM();
    std::vector<std::string> names = EventNames();
    std::vector<std::string> mine;
    // Other events may be mixed in, so the list is cut to three names; their relative order is
    // kept, which is what the test compares.
    for (const auto& n : names)
        if (n == "loadFinish" || n == "unlockItem" || n == "active") mine.push_back(n);
    EXPECT_EQ(mine, (std::vector<std::string>{"loadFinish", "unlockItem", "unlockItem", "active"}));
    auto unlocks = EventsNamed("unlockItem");
    EXPECT_EQ(TextParam(unlocks.at(0).params, "key"), "ball17");
    EXPECT_EQ(TextParam(unlocks.at(1).params, "key"), "trail1");
    EXPECT_TRUE(EventsNamed("active").at(0).params.Empty());

    EXPECT_EQ(gm.mEndlessLevelList.size(), 93u);
    EXPECT_EQ(gm.subLevel, 1);
    EXPECT_EQ(gm.startlevel, 3);  // remote settings were read
    EXPECT_EQ(PlayerPrefs::GetInt("TotalPlayDay"), 1);
    // The date itself is the key, and its value counts the launches of that day; TotalPlayDay
    // counts the distinct days.
    EXPECT_EQ(PlayerPrefs::GetInt(DateUtils::GetDateToday()), 1);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("ItemLockTypeball17", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("ItemLockTypetrail1", -1), 0);
}

TEST_F(GameManagerCreationTest, InitialFieldValues) {
    GameManager& gm = GM();
    EXPECT_FLOAT_EQ(gm.mBigLevelTotalTime, 15.f);
    EXPECT_FLOAT_EQ(gm.mCurrentLeftTime, 15.f);
    EXPECT_FLOAT_EQ(gm.currentCoinRatio, 1.f);
    EXPECT_EQ(gm.currentTimeScalePriority, TimeScalePriority::None);
    EXPECT_EQ(gm.mBigLevelFinishBeforeDie, -1);
    EXPECT_EQ(gm.endlessBigLevel, 1);
    EXPECT_EQ(gm.currentDifficultyType, DifficultyType::None);
    EXPECT_TRUE(gm.mDifficultyTypeList.empty());
    EXPECT_EQ(gm.interstitial1_intervaltime, 45);
    EXPECT_FLOAT_EQ(gm.InterstitialAdCoolDownTime, 40.f);
    EXPECT_EQ(gm.LastRewardVideoEndTime, std::numeric_limits<float>::lowest());
    EXPECT_FALSE(GameManager::mIsFail);
    EXPECT_FALSE(gm.IsPause());
}

TEST_F(GameManagerCreationTest, StateDumpSectionShowsFieldsAndReads) {
    GameManager& gm = GM();
    // Coins and sub level are moved off their starting values so that the dump is seen to carry
    // live state, not defaults.
    gm.AddCoin(25, false);
    gm.subLevel = 2;
    nlohmann::json dump = engine::StateDump::Collect();
    // On a non-const json, operator[] would insert a null for a missing key, so presence is
    // asserted before indexing.
    ASSERT_TRUE(dump.contains("gameManager"));
    const nlohmann::json& section = dump["gameManager"];
    EXPECT_EQ(section["GetCurrentCoin"], 25);
    EXPECT_EQ(section["GetCurrentBallNo"], 17);
    EXPECT_EQ(section["GetCurrentTrailNo"], 1);
    EXPECT_EQ(section["GetCurrentBigLevel"], 1);
    EXPECT_EQ(section["subLevel"], 2);
    EXPECT_EQ(section["currentTimeScalePriority"], "None");
    EXPECT_EQ(section["mEndlessLevelList"].size(), 93u);
    for (const char* key :
         {"GetCurrentDiamond", "GetCurrentLifeTimePropertyLevel", "GetCurrentSlowPropertyLevel",
          "GetLeftChestKeyNum", "GetCurrentShowBigLevel", "MBigLevelFinishBeforeDie",
          "mLeftTargetNum", "mCurrentLeftTime", "mIsFail", "CurrentSlowTime", "startlevel",
          "LastRewardVideoEndTime", "playtimeBeforeEnterbackground", "mDifficultyTypeList"})
        EXPECT_TRUE(section.contains(key)) << key;

    // The section goes with the manager.
    mEngine.reset();
    EXPECT_FALSE(engine::StateDump::Collect().contains("gameManager"));
}

// ---- The program ------------------------------------------------------------------------------

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    // With exceptions turned off, an absent or broken file gives a discarded value, which the
    // caller catches through is_object().
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<nlohmann::json> ReadEventLines(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    std::string line;
    // One JSON object is expected per line. Blank lines are skipped, while a malformed line stays
    // in the list as a discarded value.
    while (std::getline(in, line))
        if (!line.empty()) events.push_back(nlohmann::json::parse(line, nullptr, false));
    return events;
}

// The runs last two seconds: the game scene opens after the loading screen has faded in.
TEST(GameManagerProgramTest, FreshInstallThenASecondLaunchTheSameDay) {
    testing_support::TempDir dir;
    std::string data = (dir.Path() / "data").string();
    // Both runs share the data directory, which is how saved state reaches the second launch, but
    // the tag gives each its own event and dump files.
    auto run = [&](const std::string& tag) {
        std::string events = (dir.Path() / (tag + "-events.jsonl")).string();
        std::string dump = (dir.Path() / (tag + "-dump.json")).string();
        // Pinning the clock fixes the date key to 2026-03-10, so the expected prefs don't depend
        // on the day the test is run.
        testing_support::RunResult r = testing_support::RunSlingball(
            {"--headless", "--frames", "120", "--data-dir", data, "--events", events,
             "--dump-state", dump, "--now", "2026-03-10T10:00:00", "--seed", "7"});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return std::make_pair(ReadEventLines(events), ReadJson(dump));
    };

    auto [events, dump] = run("first");
    ASSERT_TRUE(dump.is_object());
    ASSERT_TRUE(dump.contains("gameManager")) << "the program did not create the GameManager";
    std::vector<std::string> names;
    // An entry without an "event" member yields an empty name, which the filter below then drops.
    for (const auto& e : events) names.push_back(e.value("event", ""));
    std::vector<std::string> mine;
    for (const auto& n : names)
        if (n == "loadFinish" || n == "unlockItem" || n == "active") mine.push_back(n);
    EXPECT_EQ(mine, (std::vector<std::string>{"loadFinish", "unlockItem", "unlockItem", "active"}));

    const nlohmann::json& gm = dump["gameManager"];
    EXPECT_EQ(gm["GetCurrentCoin"], 0);
    EXPECT_EQ(gm["GetCurrentDiamond"], 0);
    EXPECT_EQ(gm["GetCurrentBallNo"], 17);
    EXPECT_EQ(gm["GetCurrentTrailNo"], 1);
    EXPECT_EQ(gm["GetCurrentLifeTimePropertyLevel"], 1);
    EXPECT_EQ(gm["GetCurrentSlowPropertyLevel"], 1);
    EXPECT_EQ(gm["GetCurrentBigLevel"], 1);
    const nlohmann::json& prefs = dump["prefs"];
    EXPECT_EQ(prefs["TotalPlayDay"], 1) << prefs.dump();
    EXPECT_EQ(prefs["2026-03-10"], 1);
    EXPECT_EQ(prefs["ItemLockTypeball17"], 0);
    EXPECT_EQ(prefs["ItemLockTypetrail1"], 0);

    auto [events2, dump2] = run("second");
    // loadFinish belongs to the first launch only. The day was already counted, so TotalPlayDay
    // stays at 1 while the launch count under the date goes from 1 to 2.
    for (const auto& e : events2) EXPECT_NE(e.value("event", ""), "loadFinish");
    EXPECT_EQ(dump2["prefs"]["TotalPlayDay"], 1);
    EXPECT_EQ(dump2["prefs"]["2026-03-10"], 2);
}

}  // namespace
}  // namespace slingball::test
