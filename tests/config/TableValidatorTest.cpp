/*
 * Proves that the validator notices faults by breaking the shipped tables one at a time. Each case
 * names an asset, an edit of its text and a part of the message expected in return. The loop loads
 * all shipped texts, applies the edit, serves the result through the text source and runs
 * ValidateTables. Because the edits search for passages of the shipped tables, changing those
 * tables can require changing the cases.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "config/ConfigManager.h"
#include "config/TableValidator.h"
#include "tests/config/TablesFixture.h"

namespace slingball {
namespace {

// Replaces the first occurrence only. If the passage is gone from the shipped table, the
// expectation names it, so a stale case is not mistaken for a validator failure.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The shipped tables with one asset changed; an empty function for `change` removes the asset.
struct BrokenCase {
    const char* asset;
    std::function<std::string(std::string)> change;
    // Only a part of the message. The case ending in "x relies on this: it stays true whatever
    // coin value the shipped record holds.
    const char* problem;
};

TEST(TableValidatorTest, EachFaultOfTheShippedTablesIsReported) {
    // The edits are small and aimed at one rule each. DailyTemplate has five records, so appending
    // another with key 3 makes it record 6, repeating record 3. Cutting %^%4 from the ShockWave
    // record leaves 4 of its 5 fields. Misspelling one key in the Chinese table leaves the English
    // key without a partner.
    const BrokenCase cases[] = {
        {"LevelTemplate", [](std::string t) { return Replace(t, "%^%L05_2%-%", "%^%L05_9%-%"); },
         "Tables/LevelTemplate.txt: 5:2: the layout \"L05_9\" is not listed in RealLevelTemplate"},
        {"SkillTemplate",
         [](std::string t) { return Replace(t, "SkillName:Laser", "SkillName:Lazer"); },
         "Tables/SkillTemplate.txt: Laser: column \"nameList\": the string key \"SkillName:Lazer\" "
         "is "
         "not in StringTemplate"},
        {"LifeTimeTemplate", [](std::string t) { return Replace(t, "7%^%", "7%^%x"); },
         "Tables/LifeTimeTemplate.txt: 7: column \"coin\": \"x"},
        {"SoundTemplate",
         [](std::string t) { return Replace(t, "False%-%Cannon%^%", "False%-%Canon%^%"); },
         "Tables/SoundTemplate.txt: Cannon: missing; asked for by SampleSound2D"},
        {"SoundTemplate",
         [](std::string t) { return Replace(t, "%^%False%-%Coin", "%^%no%-%Coin"); },
         "is not True or False"},
        {"StringTemplate_Chinese",
         [](std::string t) { return Replace(t, "TimeOut%^%", "TimeOver%^%"); },
         "Tables/StringTemplate_Chinese.txt: TimeOut: missing; the English string table has it"},
        {"StringTemplate_Chinese", [](std::string t) { return Replace(t, "第{0}天", "每天"); },
         "Tables/StringTemplate_Chinese.txt: Daily:day: the placeholders differ"},
        {"StringTemplate", [](std::string t) { return t + "\n"; }, "holds a line break"},
        {"DailyTemplate", [](std::string t) { return t + "%-%3%^%5"; },
         "Tables/DailyTemplate.txt: 3: record 6 repeats the key of record 3"},
        {"DailyTemplate", [](std::string t) { return Replace(t, "%-%2%^%", "%-%\n2%^%"); },
         "holds white space or a line break"},
        {"VideoTemplate", nullptr, "Tables/VideoTemplate.txt: asset: the table asset is missing"},
        {"ItemSkillTemplate",
         [](std::string t) { return Replace(t, "%^%Aimline%-%", "%^%AimLine%-%"); },
         "the skill \"AimLine\" is not in SkillTemplate"},
        {"SkillTemplate", [](std::string t) { return Replace(t, "%^%3%^%4%-%", "%^%3%-%"); },
         "Tables/SkillTemplate.txt: ShockWave: 4 fields where 5 are expected"},
        {"SkillTemplate", [](std::string t) { return Replace(t, "%^%3%^%4%-%", "%^%5%^%4%-%"); },
         "ShockWave: the maximum level must be 1 to 4"},
        {"ChestItemTemplate", [](std::string t) { return Replace(t, "0%^%ball13", "0%^%ball17"); },
         "the item \"ball17\" is not a chest skin"},
        {"RealLevelTemplate", [](std::string t) { return Replace(t, "L01_1%^%1", "L01_1%^%4"); },
         "L01_1: the difficulty group must be 1, 2 or 3"},
    };
    for (const BrokenCase& c : cases) {
        // Clears whatever the previous case installed, so that each case starts from untouched
        // tables.
        ConfigManager::ResetForTests();
        std::map<std::string, std::string> texts;
        // Loads all assets, not just the broken one, because many rules compare tables with each
        // other and would otherwise report missing partners.
        for (std::string_view name : ConfigManager::kAllAssets)
            texts[std::string(name)] = *test::ShippedTableText(name);
        // An empty std::function tests as false; calling it would throw, so removal of the asset
        // is handled apart.
        if (c.change)
            texts[c.asset] = c.change(texts[c.asset]);
        else
            texts.erase(c.asset);
        // Captures `texts` by reference, so this source may be called only while the current
        // iteration lasts. Returning nullopt stands for a missing asset, which differs from an
        // empty text.
        ConfigManager::SetTextSource([&texts](std::string_view name) -> std::optional<std::string> {
            auto it = texts.find(std::string(name));
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
        std::vector<std::string> problems;
        std::vector<std::pair<std::string, size_t>> counts;
        EXPECT_FALSE(ValidateTables(problems, counts)) << c.problem;
        // Searches all problems, since one edit can break several rules and the expected message
        // need not come first.
        bool found = false;
        for (const std::string& p : problems)
            found = found || p.find(c.problem) != std::string::npos;
        EXPECT_TRUE(found) << "expected: " << c.problem
                           << "\nfirst: " << (problems.empty() ? "" : problems[0]);
        // The counts must cover every asset, even when a table is faulty or missing.
        EXPECT_EQ(counts.size(), ConfigManager::kAllAssets.size());
        EXPECT_FALSE(ConfigManager::IsInitialized());  // validation leaves the tables alone
    }
    // The last text source refers to a map that no longer exists, so the tables are reset before
    // other tests run.
    ConfigManager::ResetForTests();
}

}  // namespace
}  // namespace slingball
