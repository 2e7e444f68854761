// The tables the game ships: generated from their sources, valid, and shaped as the game needs.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "config/ChestItemTemplate.h"
#include "config/ConfigManager.h"
#include "config/DailyTemplate.h"
#include "config/ItemSkillTemplate.h"
#include "config/ItemTemplate.h"
#include "config/LevelTemplate.h"
#include "config/LifeTimeTemplate.h"
#include "config/MessageTemplate.h"
#include "config/RealLevelTemplate.h"
#include "config/SkillTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "config/TableSource.h"
#include "config/TableValidator.h"
#include "config/VideoTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/config/TablesFixture.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;

// Holds the generated .txt tables; their .tsv sources lie in the src directory below it.
const std::string kTables = std::string(SLINGBALL_ASSETS_DIR) + "/Tables";

// Builds the header a source file must have for the type T. Columns() does not list the key, so
// "key" is put in front; the order counts, since the headers are compared as vectors.
template <class T>
std::vector<std::string> HeaderOf() {
    std::vector<std::string> header = {"key"};
    for (const auto& column : T::Columns()) header.emplace_back(column.name);
    return header;
}

// Maps an asset name to the header of the type that reads it. An unknown name gives an empty
// header, which cannot equal a valid one because that begins with "key". A new table therefore
// fails the header check until it gets a line here.
std::vector<std::string> HeaderFor(std::string_view asset) {
    if (asset == "ChestItemTemplate") return HeaderOf<ChestItemTemplate>();
    if (asset == "DailyTemplate") return HeaderOf<DailyTemplate>();
    if (asset == "ItemSkillTemplate") return HeaderOf<ItemSkillTemplate>();
    if (asset == "ItemTemplate") return HeaderOf<ItemTemplate>();
    if (asset == "LevelTemplate") return HeaderOf<LevelTemplate>();
    if (asset == "LifeTimeTemplate") return HeaderOf<LifeTimeTemplate>();
    if (asset == "MessageTemplate") return HeaderOf<MessageTemplate>();
    if (asset == "RealLevelTemplate") return HeaderOf<RealLevelTemplate>();
    if (asset == "SkillTemplate") return HeaderOf<SkillTemplate>();
    if (asset == "SlowTimeTemplate") return HeaderOf<SlowTimeTemplate>();
    if (asset == "SoundTemplate") return HeaderOf<SoundTemplate>();
    // Both string tables are read by the one type StringTemplate, so they share a header.
    if (asset == "StringTemplate" || asset == "StringTemplate_Chinese")
        return HeaderOf<StringTemplate>();
    if (asset == "VideoTemplate") return HeaderOf<VideoTemplate>();
    return {};
}

// Converts each source again in memory and compares the result with the text file in the tree, so
// editing a source without generating its table, or editing the table by hand, fails here.
TEST(ShippedTablesTest, EveryTableTextIsGeneratedFromItsSource) {
    std::set<std::string> sources;
    for (const auto& entry : fs::directory_iterator(kTables + "/src"))
        if (entry.path().extension() == ".tsv") sources.insert(entry.path().stem().string());
    std::set<std::string> assets(ConfigManager::kAllAssets.begin(),
                                 ConfigManager::kAllAssets.end());
    // Comparing whole sets catches both directions: a source that is not a listed asset, and a
    // listed asset that has no source.
    EXPECT_EQ(sources, assets);

    for (const std::string& name : sources) {
        std::string tsv = test::ReadFile(kTables + "/src/" + name + ".tsv");
        TableSource::Result result = TableSource::ToTableText(tsv);
        // Stops the test at the first source that does not convert, since the comparisons below
        // need a valid result.
        ASSERT_TRUE(result.Ok()) << name << ".tsv: " << result.errors.front();
        // ReadFile gives an empty string for a missing file, so a table that was not generated
        // shows up as a difference here.
        EXPECT_EQ(result.text, test::ReadFile(kTables + "/" + name + ".txt"))
            << "assets/Tables/" << name << ".txt differs from its source; run "
            << "build/debug/tools/gen_tables assets/Tables";
        EXPECT_EQ(result.header, HeaderFor(name))
            << name << ".tsv: the header must name the columns";
    }
}

// Runs the validator over the shipped texts, read directly from disk instead of through the
// engine's asset store. The tables are reset before and after, so neither earlier tests nor this
// text source affect other tests.
TEST(ShippedTablesTest, ValidationFindsNothingAndCountsEveryTable) {
    ConfigManager::ResetForTests();
    ConfigManager::SetTextSource(test::ShippedTableText);
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, size_t>> counts;
    bool ok = ValidateTables(problems, counts);
    ConfigManager::ResetForTests();
    // Turns each problem into a failure of its own, so one run lists them all.
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_TRUE(ok);
    // The order of the entries counts as well as the numbers. Adding or removing a record in a
    // shipped table means changing its number here, and for the string tables both numbers, since
    // the two languages must hold the same keys.
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"ChestItemTemplate", 6},        {"DailyTemplate", 5},
        {"ItemSkillTemplate", 36},       {"ItemTemplate", 14},
        {"LevelTemplate", 99},           {"LifeTimeTemplate", 101},
        {"MessageTemplate", 3},          {"RealLevelTemplate", 99},
        {"SkillTemplate", 19},           {"SlowTimeTemplate", 101},
        {"SoundTemplate", 27},           {"StringTemplate", 167},
        {"StringTemplate_Chinese", 167}, {"VideoTemplate", 13}};
    EXPECT_EQ(counts, expected);
}

// Through the engine's asset store, as the game loads them.
class ShippedContentTest : public ::testing::Test {
protected:
    // The reset makes the first lookup in each test fetch the tables anew, and the root must be
    // set before that lookup happens.
    void SetUp() override {
        ConfigManager::ResetForTests();
        engine::Resources::SetRoot(SLINGBALL_ASSETS_DIR);
    }
    void TearDown() override { ConfigManager::ResetForTests(); }
};

// Fetches the tables through the asset store and parses the ones it looks at, with the log
// captured. A missing asset or a faulty record would leave a log line, so an empty log is the
// proof.
TEST_F(ShippedContentTest, TheAssetStoreServesEveryTableWithoutErrors) {
    // Must exist before the first lookup, because missing assets are logged during the fetch.
    engine::LogCapture capture;
    const LevelTemplate* first = LevelTemplate::Tem(1, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->realLevel, "L01_1");
    // In each of the 33 big levels the third level is the bonus level, told by "chestlevel" in its
    // layout name, and the first level must not be one. For big level 5 the keys looked up are
    // "5:3" and "5:1".
    for (int big = 1; big <= 33; ++big) {
        const LevelTemplate* bonus = LevelTemplate::Tem(big, 3);
        ASSERT_NE(bonus, nullptr) << big;
        EXPECT_NE(bonus->realLevel.find("chestlevel"), std::string::npos) << big;
        EXPECT_EQ(LevelTemplate::Tem(big, 1)->realLevel.find("chestlevel"), std::string::npos);
    }
    // Dic() is enough to parse a table. Parsing these two also resolves the references they hold,
    // and anything logged on the way lands in the capture.
    SkillTemplate::Dic();
    ItemSkillTemplate::Dic();
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

// Copies every table but one to a temporary directory and makes that the asset root, then checks
// that the gap costs one log line and leaves the other tables usable.
TEST_F(ShippedContentTest, AMissingTableAssetIsOneLogLine) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    fs::path root = fs::temp_directory_path() / ("slingball_tables_" + std::to_string(::getpid()));
    fs::create_directories(root / "Tables");
    for (std::string_view name : ConfigManager::kAllAssets)
        if (name != "SoundTemplate")
            fs::copy_file(kTables + "/" + std::string(name) + ".txt",
                          root / "Tables" / (std::string(name) + ".txt"),
                          fs::copy_options::overwrite_existing);
    // Has to come before the first lookup, since that one fetches all tables from the current
    // root.
    engine::Resources::SetRoot(root);
    {
        engine::LogCapture capture;
        // The lookup on the missing table returns null instead of failing, and a later lookup on
        // another table adds no second line.
        EXPECT_EQ(SoundTemplate::Tem("Coin"), nullptr);
        EXPECT_NE(LevelTemplate::Tem(1, 1), nullptr);  // the other tables are unaffected
        ASSERT_EQ(capture.Lines().size(), 1u) << capture.Lines().back();
        EXPECT_EQ(capture.Lines()[0],
                  "Table SoundTemplate: the asset \"Tables/SoundTemplate\" is missing; the table "
                  "is empty");
    }
    // The root is not part of the table state that TearDown resets, so it is put back here, before
    // its directory is deleted.
    engine::Resources::SetRoot(SLINGBALL_ASSETS_DIR);
    fs::remove_all(root);
}

// Checks the ends of both upgrade tables loosely, so that values can be tuned, but requires coins
// and property to rise strictly at every step between.
TEST_F(ShippedContentTest, UpgradesRiseFromLevelOneToLevelOneHundredAndOne) {
    EXPECT_NEAR(LifeTimeTemplate::Tem(1)->property, 15.0f, 1.0f);
    EXPECT_GE(LifeTimeTemplate::Tem(101)->property, 45.0f);
    EXPECT_NEAR(SlowTimeTemplate::Tem(1)->property, 3.0f, 0.5f);
    EXPECT_NEAR(SlowTimeTemplate::Tem(101)->property, 10.0f, 1.0f);
    // Together with the loop below, this fixes the range of upgrade levels at 1 to 101.
    EXPECT_EQ(LifeTimeTemplate::Tem(102), nullptr);
    // Starts at 2 because each level is compared with the one before it; level 2 is checked
    // against level 1, and the last step is 101 against 100.
    for (int level = 2; level <= 101; ++level) {
        for (auto [now, before] :
             {std::pair{LifeTimeTemplate::Tem(level)->coin, LifeTimeTemplate::Tem(level - 1)->coin},
              std::pair{SlowTimeTemplate::Tem(level)->coin,
                        SlowTimeTemplate::Tem(level - 1)->coin}})
            EXPECT_GT(now, before) << level;
        EXPECT_GT(LifeTimeTemplate::Tem(level)->property,
                  LifeTimeTemplate::Tem(level - 1)->property);
        EXPECT_GT(SlowTimeTemplate::Tem(level)->property,
                  SlowTimeTemplate::Tem(level - 1)->property);
    }
}

// Sorts the skills into those present from the start, with level 0, and those with the big level
// of the chest that unlocks them. The levels 4, 8 and so on up to 52 give 13 places, so at least
// six of the 19 skills must have level 0.
TEST_F(ShippedContentTest, SkillsUnlockOverTheBigLevels) {
    int fromStart = 0;
    std::set<int> chestLevels;
    for (const SkillTemplate* skill : SkillTemplate::Dic()) {
        EXPECT_GE(skill->maxLevel, 1) << skill->key;
        EXPECT_LE(skill->maxLevel, 4) << skill->key;
        // `name` is null when the first key of the name list is not in the string table, so this
        // also checks the reference.
        ASSERT_NE(skill->name, nullptr) << skill->key;
        ASSERT_NE(skill->desc, nullptr) << skill->key;
        if (skill->level == 0) {
            ++fromStart;
        } else {
            chestLevels.insert(skill->level);
            // Unlocked by the skill chest, which opens on every fourth big level.
            EXPECT_EQ(skill->level % 4, 0) << skill->key;
            EXPECT_TRUE(skill->level >= 4 && skill->level <= 52) << skill->key;
        }
    }
    EXPECT_EQ(SkillTemplate::Dic().Count(), 19u);
    // The set drops repeated levels. If two skills shared level 8, it would be one smaller than
    // the number of chest skills and this would fail.
    EXPECT_EQ(chestLevels.size(), 19u - static_cast<size_t>(fromStart));  // one skill a chest
    EXPECT_GE(fromStart, 5);
    EXPECT_LE(fromStart, 8);
    EXPECT_EQ(SkillTemplate::Tem("Missile")->level, 0);  // the first skill ever dealt
}

// Gathers the lock kinds, ball types and unlocked skins in one pass over the skins, then compares
// each collection as a whole, so an extra value fails just as a missing one does.
TEST_F(ShippedContentTest, SkinsCoverEveryLockKindAndStartWithTwoUnlocked) {
    std::set<int> kinds;
    std::set<std::string> ballTypes;
    std::vector<std::string> unlocked;
    for (const ItemSkillTemplate* item : ItemSkillTemplate::Dic()) {
        kinds.insert(item->LockType);
        // The ball type is collected only from balls; items of other types are left out of the
        // check.
        if (item->itemType == "ball") ballTypes.insert(item->ballType);
        if (item->LockType == 0) unlocked.push_back(item->key);
        ASSERT_NE(item->showName, nullptr) << item->key;
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ballTypes, (std::set<std::string>{"ball", "people"}));
    // The offline bonus counts from exactly these two.
    EXPECT_EQ(unlocked, (std::vector<std::string>{"ball17", "trail1"}));
    EXPECT_EQ(ItemSkillTemplate::Tem("ball17")->ballType, "ball");
    // A skin given out by a chest must have lock kind 4; otherwise it would also be open to the
    // unlocking rule of another kind.
    for (const ChestItemTemplate* chest : ChestItemTemplate::Dic())
        EXPECT_EQ(ItemSkillTemplate::Tem(chest->itemKey)->LockType, 4) << chest->key;
    EXPECT_EQ(ItemTemplate::Tem("ball", 14)->ballType, "ball");
}

// Reads a text in English, resets, and reads it again in Chinese through the same keys.
TEST_F(ShippedContentTest, ChineseTextsAreTranslations) {
    // Copied into a string of its own, because the reset below gives no promise that old records
    // survive it.
    std::string english = StringTemplate::Tem("TimeOut")->text;
    ConfigManager::ResetForTests();
    // Must follow the reset and come before the next lookup, since the language is chosen when the
    // tables are first fetched.
    ConfigManager::SetLanguageProvider([] { return std::string("chinese"); });
    EXPECT_EQ(StringTemplate::Tem("TimeOut")->text, "时间到了！");
    EXPECT_NE(StringTemplate::Tem("TimeOut")->text, english);
    // The placeholder {0} has to stay in the translation.
    EXPECT_EQ(StringTemplate::Tem("Daily:day")->text, "第{0}天");
    // The skill table itself has no Chinese edition; its names turn Chinese because their keys are
    // resolved through the chosen string table.
    EXPECT_EQ(SkillTemplate::Tem("Shield")->name->text, "护盾");
}

}  // namespace
}  // namespace slingball
