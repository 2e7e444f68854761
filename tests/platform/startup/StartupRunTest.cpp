/*
 * Runs the program headless on a new data folder and checks the two files it leaves, an event log
 * and a JSON state dump. The expected skill unlocks come from parsing the shipped skill table
 * here, so they follow changes to its levels, while the number of skills, the event order and the
 * remaining state values are fixed in the test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace slingball::test {
namespace {

using Strings = std::vector<std::string>;

// The shipped skill table's unlock level of every skill: "key%^%name%^%desc%^%maxLevel%^%level".
std::map<std::string, int> ShippedUnlockLevels() {
    std::string text =
        testing_support::ReadFile(std::string(SLINGBALL_ASSETS_DIR) + "/Tables/SkillTemplate.txt");
    std::map<std::string, int> levels;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find("%-%", start);
        std::string record =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::vector<std::string> fields;
        // The last field is pushed before the break, so four separators give five fields, and
        // empty fields keep their place.
        for (size_t at = 0;;) {
            size_t sep = record.find("%^%", at);
            fields.push_back(
                record.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
            if (sep == std::string::npos) break;
            at = sep + 3;
        }
        // Shorter records, such as an empty one after a trailing separator, are skipped. A fifth
        // field that doesn't start with a number makes stoi throw.
        if (fields.size() >= 5) levels[fields[0]] = std::stoi(fields[4]);
        // Must come before the advance: npos + 3 wraps round to 2, and the loop would parse the
        // text again without end.
        if (end == std::string::npos) break;
        start = end + 3;
    }
    return levels;
}

// The program's start-up on a fresh data folder, as a player's first launch.
TEST(StartupRunTest, AFirstLaunchReportsTheStartupEventsAndUnlocksTheFirstSkills) {
    testing_support::TempDir dir;
    std::string events = (dir.Path() / "events.jsonl").string();
    std::string dump = (dir.Path() / "dump.json").string();
    auto run = testing_support::RunSlingball({"--headless", "--frames", "120", "--seed", "3",
                                              "--data-dir", (dir.Path() / "data").string(),
                                              "--events", events, "--dump-state", dump});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    Strings names;
    std::istringstream lines(testing_support::ReadFile(events));
    for (std::string line; std::getline(lines, line);)
        names.push_back(nlohmann::json::parse(line)["event"].get<std::string>());
    EXPECT_EQ(names, (Strings{"loadFinish", "unlockItem", "unlockItem", "active"})) << run.output;

    nlohmann::json state = nlohmann::json::parse(testing_support::ReadFile(dump));
    const nlohmann::json& prefs = state["prefs"];
    std::map<std::string, int> levels = ShippedUnlockLevels();
    // Without this check an empty table would let the loop below pass with nothing compared.
    ASSERT_EQ(levels.size(), 19u);
    for (const auto& [skill, level] : levels) {
        std::string key = "SKILL_" + skill;
        // A level 0 skill must be saved as 1; for the others the key must be absent, so even a
        // saved 0 fails.
        if (level == 0)
            EXPECT_EQ(prefs.value(key, 0), 1) << key;
        else
            EXPECT_FALSE(prefs.contains(key)) << key;
    }
    EXPECT_EQ(state["skillManager"]["mLeftSkillListSize"], 72);
    EXPECT_EQ(state["scene"]["name"], "GameScene");
}

}  // namespace
}  // namespace slingball::test
