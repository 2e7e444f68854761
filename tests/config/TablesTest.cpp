/*
 * Checks the table classes from text to lookup, using texts a test places in memory instead of the
 * shipped ones. A first lookup on any table fetches the texts of all of them, while each table is
 * parsed only when it is itself looked at or referred to. The tests therefore set texts, language
 * and log capture first and look things up afterwards. They cover parsing, key lookup, fetching
 * and language choice, and the reporting of faulty data.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "config/DailyTemplate.h"
#include "config/LevelTemplate.h"
#include "config/LifeTimeTemplate.h"
#include "config/MessageTemplate.h"
#include "config/SkillTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "engine/core/Log.h"
#include "tests/config/TablesFixture.h"

namespace slingball {
namespace {

using test::TablesFixture;

// Reduces records to their keys, so that a failed comparison prints readable names in order
// instead of pointers.
std::vector<std::string> Keys(const std::vector<const LevelTemplate*>& records) {
    std::vector<std::string> keys;
    for (const LevelTemplate* r : records) keys.push_back(r->key);
    return keys;
}

using TableTextTest = TablesFixture;

TEST_F(TableTextTest, RecordsComeInTextOrder) {
    // The keys are deliberately unsorted, so a table that sorted its records would give a, b, c
    // and fail.
    texts["LevelTemplate"] = "b%^%2%-%a%^%1%-%c%^%3";
    const auto& map = LevelTemplate::Dic();
    ASSERT_EQ(map.Count(), 3u);
    EXPECT_EQ(Keys(map.Records()), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(LevelTemplate::Tem("a")->realLevel, "1");
    EXPECT_EQ(map.Find("c")->realLevel, "3");
    EXPECT_EQ(map.Find("d"), nullptr);
}

TEST_F(TableTextTest, TwoSeparatorsInARowGiveAnEmptyField) {
    texts["LifeTimeTemplate"] = "a%^%%^%x";
    // Four separators after the key make five fields, the last four empty: a complete record that
    // reads as empty text, zeros and false.
    texts["SoundTemplate"] = "k%^%%^%%^%%^%";
    const LifeTimeTemplate* life = LifeTimeTemplate::Tem("a");
    ASSERT_NE(life, nullptr);
    EXPECT_EQ(life->coin, 0);
    EXPECT_EQ(life->property, 0.0f);  // "x" is no number
    const SoundTemplate* sound = SoundTemplate::Tem("k");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->ClipPath, "");
    EXPECT_EQ(sound->Delay, 0.0f);
    EXPECT_FALSE(sound->IsLoop);
}

TEST_F(TableTextTest, ValuesFollowTheirColumnKinds) {
    // White space around numbers and booleans is ignored, yet the same spaces in a text column are
    // kept, since they may be part of the text.
    texts["SoundTemplate"] = "k%^% Sounds/a b %^% 0.5 %^%1e-1%^% tRUE \n";
    texts["LifeTimeTemplate"] = "1%^% -12 %^%+2.5";
    texts["StringTemplate"] = "s%^%  two lines\nkept  ";
    const SoundTemplate* sound = SoundTemplate::Tem("k");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->ClipPath, " Sounds/a b ");  // texts are verbatim
    EXPECT_FLOAT_EQ(sound->Delay, 0.5f);
    EXPECT_FLOAT_EQ(sound->volume, 0.1f);
    EXPECT_TRUE(sound->IsLoop);
    EXPECT_EQ(LifeTimeTemplate::Tem(1)->coin, -12);
    EXPECT_FLOAT_EQ(LifeTimeTemplate::Tem(1)->property, 2.5f);
    EXPECT_EQ(StringTemplate::Tem("s")->text, "  two lines\nkept  ");
}

TEST_F(TableTextTest, StringReferenceListsResolveThroughTheStringTable) {
    texts["StringTemplate"] = "a%^%Alpha%-%b%^%Beta";
    // The fields are the key, the name list, the description list, the maximum level and the
    // level. In "S" the name list ",a,,missing,b," has three items that are not empty, and the
    // description list is empty.
    texts["SkillTemplate"] =
        "S%^%,a,,missing,b,%^%%^%2%^%0%-%"
        "T%^%missing,a%^%b%^%1%^%4";
    const SkillTemplate* s = SkillTemplate::Tem("S");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->nameList.size(), 3u);  // empty items skipped, the missing key kept as none
    EXPECT_EQ(s->nameList[0]->text, "Alpha");
    EXPECT_EQ(s->nameList[1], nullptr);
    EXPECT_EQ(s->nameList[2]->text, "Beta");
    // `name` is the same record as the first list entry, not a copy of it.
    EXPECT_EQ(s->name, s->nameList[0]);
    EXPECT_TRUE(s->descList.empty());
    EXPECT_EQ(s->desc, nullptr);
    EXPECT_EQ(s->maxLevel, 2);

    const SkillTemplate* t = SkillTemplate::Tem("T");
    EXPECT_EQ(t->name, nullptr);  // the first key is missing: no name record
    // The missing key keeps its place, so "a" stays at index 1 and `name` does not move on to it.
    ASSERT_EQ(t->nameList.size(), 2u);
    EXPECT_EQ(t->nameList[1]->text, "Alpha");
    EXPECT_EQ(t->desc->text, "Beta");
    EXPECT_EQ(t->level, 4);
}

using TableLookupTest = TablesFixture;

TEST_F(TableLookupTest, TemJoinsKeysWithColons) {
    // Tem(3, 2) joins its arguments to "3:2" and looks for exactly that key; numbers and strings
    // may be mixed. A key that is only the start of others, such as "3:", finds nothing.
    texts["LevelTemplate"] = "3%^%x%-%3:2%^%y%-%3:2:1%^%z";
    EXPECT_EQ(LevelTemplate::Tem(3, 2)->realLevel, "y");
    EXPECT_EQ(LevelTemplate::Tem("3", 2)->realLevel, "y");
    EXPECT_EQ(LevelTemplate::Tem(std::string("3"), std::string_view("2"))->realLevel, "y");
    EXPECT_EQ(LevelTemplate::Tem("3:2")->realLevel, "y");
    EXPECT_EQ(LevelTemplate::Tem(3, 2, 1)->realLevel, "z");
    EXPECT_EQ(LevelTemplate::Tem(3)->realLevel, "x");
    EXPECT_EQ(LevelTemplate::Tem(3, 1), nullptr);
    EXPECT_EQ(LevelTemplate::Tem("3:"), nullptr);
    EXPECT_EQ(LevelTemplate::Tem(-3), nullptr);
}

TEST_F(TableLookupTest, LisMatchesWholeKeyPartsInTextOrder) {
    // A record matches if its key equals the joined arguments or goes on with a colon after them.
    // Lis(3) thus takes "3" and "3:1:5" but not "30:1", which a plain prefix test would include.
    // With no arguments, all records come back.
    texts["LevelTemplate"] = "3:2%^%a%-%30:1%^%b%-%3%^%c%-%3:1%^%d%-%3:1:5%^%e%-%4%^%f";
    using K = std::vector<std::string>;
    EXPECT_EQ(Keys(LevelTemplate::Lis(3)), (K{"3:2", "3", "3:1", "3:1:5"}));
    EXPECT_EQ(Keys(LevelTemplate::Lis("3", 1)), (K{"3:1", "3:1:5"}));
    EXPECT_EQ(Keys(LevelTemplate::Lis(30)), (K{"30:1"}));
    EXPECT_EQ(Keys(LevelTemplate::Lis()), (K{"3:2", "30:1", "3", "3:1", "3:1:5", "4"}));
    EXPECT_TRUE(LevelTemplate::Lis(5).empty());
    EXPECT_TRUE(LevelTemplate::Lis(3, 3).empty());
}

TEST_F(TableLookupTest, MissingKeysGiveNothing) {
    // The two lookups fail differently: Tem gives null, which callers must check, and Lis gives an
    // empty list that can be looped over as it is.
    texts["DailyTemplate"] = "1%^%20";
    EXPECT_EQ(DailyTemplate::Tem(2), nullptr);
    EXPECT_EQ(DailyTemplate::Tem("missing"), nullptr);
    EXPECT_TRUE(DailyTemplate::Lis(2).empty());
    EXPECT_EQ(DailyTemplate::Tem(1)->diamond, 20);
}

using TableFetchTest = TablesFixture;

TEST_F(TableFetchTest, FirstLookupFetchesEveryTableOnceInOrder) {
    EXPECT_FALSE(ConfigManager::IsInitialized());
    // The result does not matter; the call is there to trigger the fetch.
    DailyTemplate::Tem(1);
    // Thirteen names although there are fourteen assets: only one of the two string tables is
    // fetched, here the English one.
    const std::vector<std::string> order = {
        "ChestItemTemplate", "DailyTemplate",    "ItemSkillTemplate", "ItemTemplate",
        "LevelTemplate",     "LifeTimeTemplate", "MessageTemplate",   "RealLevelTemplate",
        "SkillTemplate",     "SlowTimeTemplate", "SoundTemplate",     "StringTemplate",
        "VideoTemplate"};
    EXPECT_EQ(fetched, order);
    EXPECT_TRUE(ConfigManager::IsInitialized());
    // Neither a lookup on another table nor an explicit Initialize may fetch again, so the count
    // stays at 13.
    LevelTemplate::Dic();
    ConfigManager::Initialize();
    EXPECT_EQ(fetched.size(), order.size());
}

TEST_F(TableFetchTest, EachTableIsParsedAtItsOwnFirstLookup) {
    texts["MessageTemplate"] = "m%^%a";
    texts["StringTemplate"] = "a%^%A";
    texts["SkillTemplate"] = "S%^%a%^%a%^%1%^%0";
    // Looks at one table only; the checks below must run before the message table is looked at, as
    // that parses it.
    SkillTemplate::Tem("S");
    EXPECT_TRUE(SkillTemplate::IsParsed());
    EXPECT_TRUE(StringTemplate::IsParsed());  // resolving the name list parsed it
    EXPECT_FALSE(MessageTemplate::IsParsed());
    EXPECT_FALSE(LevelTemplate::IsParsed());
    // The raw text is there before any lookup on this table, which shows that fetching and parsing
    // are separate steps.
    EXPECT_EQ(MessageTemplate::Csv(), "m%^%a");  // fetched all the same
    EXPECT_EQ(MessageTemplate::Tem("m")->text->text, "A");
    EXPECT_TRUE(MessageTemplate::IsParsed());
}

TEST_F(TableFetchTest, ANewTextIsParsedAgainAndOldRecordsStayValid) {
    texts["LevelTemplate"] = "a%^%old";
    const LevelTemplate* before = LevelTemplate::Tem("a");
    ASSERT_NE(before, nullptr);
    // Only replaces the text and marks the table as not parsed; the next Tem does the parsing.
    LevelTemplate::SetSerializeCsv("a%^%new%-%b%^%x");
    EXPECT_FALSE(LevelTemplate::IsParsed());
    const LevelTemplate* after = LevelTemplate::Tem("a");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->realLevel, "new");
    // Callers may hold on to record pointers across a new text, so the old record has to keep both
    // its address and its values.
    EXPECT_EQ(before->realLevel, "old");  // still the record it was
    EXPECT_EQ(LevelTemplate::Dic().Count(), 2u);
}

// `asset` is the string table that must be fetched for the language, and `text` the greeting it
// holds.
struct LanguageCase {
    const char* language;
    const char* asset;
    const char* text;
};

TEST_F(TableFetchTest, ChineseDevicesReadTheChineseStringTable) {
    const LanguageCase cases[] = {
        {"chinese", "StringTemplate_Chinese", "你好"},
        {"english", "StringTemplate", "Hello"},
        {"chinesetraditional", "StringTemplate", "Hello"},
        {"Chinese", "StringTemplate", "Hello"},  // the code must be exactly "chinese"
        {"", "StringTemplate", "Hello"},
    };
    for (const LanguageCase& c : cases) {
        ConfigManager::ResetForTests();
        // Run again by hand for each case: it installs the text source anew, clears `fetched` and
        // blanks all texts, which is why the two string tables are filled only after it.
        SetUp();
        texts["StringTemplate"] = "hello%^%Hello";
        texts["StringTemplate_Chinese"] = "hello%^%你好";
        std::string language = c.language;
        // Captures a copy, so the provider does not depend on the lifetime of this iteration's
        // string.
        ConfigManager::SetLanguageProvider([language] { return language; });
        EXPECT_EQ(StringTemplate::Tem("hello")->text, c.text) << c.language;
        // Counts the fetches of both string tables. The sum must be 1, so the unused language is
        // not loaded as well.
        int english = 0, chinese = 0;
        for (const std::string& name : fetched) {
            english += name == "StringTemplate";
            chinese += name == "StringTemplate_Chinese";
        }
        EXPECT_EQ(english + chinese, 1) << c.language;
        EXPECT_EQ(chinese == 1, std::string(c.asset) == "StringTemplate_Chinese") << c.language;
    }
}

TEST_F(TableFetchTest, TheLanguageIsFixedAtTheFirstLookup) {
    texts["StringTemplate"] = "hello%^%Hello";
    texts["StringTemplate_Chinese"] = "hello%^%你好";
    EXPECT_EQ(StringTemplate::Tem("hello")->text, "Hello");
    // Comes after the first lookup and so has no effect until the tables are reset.
    ConfigManager::SetLanguageProvider([] { return std::string("chinese"); });
    EXPECT_EQ(StringTemplate::Tem("hello")->text, "Hello");
}

using TableDataErrorTest = TablesFixture;

TEST_F(TableDataErrorTest, AShortRecordIsReportedAndReadsEmptyFields) {
    // The second record has 2 of the 5 fields. The rest read as empty, giving volume 0 and no
    // loop, while the complete record before it keeps its values.
    texts["SoundTemplate"] = "ok%^%a%^%0%^%1%^%True%-%short%^%Sounds/x";
    engine::LogCapture capture;
    const SoundTemplate* s = SoundTemplate::Tem("short");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ClipPath, "Sounds/x");
    EXPECT_EQ(s->volume, 0.0f);
    EXPECT_FALSE(s->IsLoop);
    // One line for the whole record, not one for each absent field. Records are numbered from 1,
    // so the short one is record 2.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("SoundTemplate, record 2 (key \"short\"): 2 fields where 5"));
    EXPECT_TRUE(SoundTemplate::Tem("ok")->IsLoop);
}

TEST_F(TableDataErrorTest, ARepeatedKeyKeepsTheFirstRecord) {
    // Three records, two distinct keys: the later value 99 is dropped and reported, and the table
    // counts 2.
    texts["DailyTemplate"] = "1%^%20%-%2%^%30%-%1%^%99";
    engine::LogCapture capture;
    EXPECT_EQ(DailyTemplate::Tem(1)->diamond, 20);
    EXPECT_EQ(DailyTemplate::Dic().Count(), 2u);
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("DailyTemplate, record 3 (key \"1\"): the key occurs twice"));
}

TEST_F(TableDataErrorTest, AMissingAssetIsReportedAndTheTableIsEmpty) {
    texts.erase("VideoTemplate");
    engine::LogCapture capture;
    EXPECT_EQ(LevelTemplate::Tem(1, 1), nullptr);  // any first lookup fetches every table
    // Reported once, although the lookup was on a different table.
    EXPECT_EQ(capture.Count("VideoTemplate"), 1);
    EXPECT_TRUE(
        capture.Contains("Table VideoTemplate: the asset \"Tables/VideoTemplate\" is missing"));
}

TEST_F(TableDataErrorTest, AnEmptyRecordIsSkipped) {
    // Cutting at %-% gives four pieces, of which the second and the fourth, after the closing
    // separator, are empty. Skipped records still count in the numbering, so the log names records
    // 2 and 4.
    texts["LevelTemplate"] = "a%^%1%-%%-%b%^%2%-%";
    engine::LogCapture capture;
    EXPECT_EQ(Keys(LevelTemplate::Lis()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(capture.Count("the record is empty"), 2);
    EXPECT_TRUE(capture.Contains("LevelTemplate, record 2"));
    EXPECT_TRUE(capture.Contains("LevelTemplate, record 4"));
}

TEST_F(TableDataErrorTest, ErrorsOfTheChineseStringTableNameItsAsset) {
    texts["StringTemplate_Chinese"] = "a%^%x%-%a%^%y";
    // Set before the first lookup, so the Chinese asset is the one fetched.
    ConfigManager::SetLanguageProvider([] { return std::string("chinese"); });
    engine::LogCapture capture;
    EXPECT_EQ(StringTemplate::Tem("a")->text, "x");
    // The message names the asset that was read, not the type StringTemplate, so it points to the
    // file that needs editing.
    EXPECT_TRUE(capture.Contains("Table StringTemplate_Chinese, record 2 (key \"a\")"));
}

}  // namespace
}  // namespace slingball
