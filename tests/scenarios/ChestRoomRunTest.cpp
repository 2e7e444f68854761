// The chest room, played as the program: a fresh install holding three keys finishes big level 1
// with the built-in player, which takes the chest room, opens boxes until the keys are spent and
// leaves; checked against the analytics events and the saved keys of the state dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

using nlohmann::json;
using testing_support::ReadFile;
using testing_support::RunSlingball;

// The events in file order, from the first one named `from` on.
std::vector<json> EventsFrom(const std::string& file, const std::string& from) {
    std::vector<json> events;
    std::string text = ReadFile(file);
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        json event = json::parse(text.substr(start, end - start));
        if (!events.empty() || event.value("event", "") == from) events.push_back(event);
    }
    return events;
}

TEST(ChestRoomRunTest, ThreeKeysAtTheEndOfABigLevelWinTheChestSkinAndGoOnToTheNextLevel) {
    testing_support::TempDir dir;
    dir.Write("prefs.json", R"({"CHEST_KEY_NUM": 3})");
    std::string dumpFile = (dir.Path() / "dump.json").string();
    std::string eventsFile = (dir.Path() / "events.jsonl").string();
    // Big level 1 ends near frame 1260 and the next one starts near 1700.
    testing_support::RunResult result = RunSlingball(
        {"--headless", "--autoplay", "--seed", "1", "--frames", "1900", "--data-dir",
         (dir.Path() / "data").string(), "--prefs", (dir.Path() / "prefs.json").string(),
         "--events", eventsFile, "--dump-state", dumpFile});
    ASSERT_EQ(result.exitCode, 0) << result.output;

    std::vector<json> events = EventsFrom(eventsFile, "InChestRoom");
    ASSERT_FALSE(events.empty()) << "the chest room never opened";
    std::vector<std::string> opened;
    size_t closedAt = 0;
    for (size_t i = 0; i < events.size() && !closedAt; ++i) {
        const std::string name = events[i].value("event", "");
        if (name == "OpenChest") opened.push_back(events[i]["params"]["itemKey"]);
        if (name == "CloseChest") closedAt = i;
    }
    ASSERT_GT(closedAt, 0u) << "the chest room was never left";
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "ball13"), 1);
    EXPECT_EQ(events[closedAt]["params"],
              (json{{"useKey", 3}, {"needKey", 3}, {"rewardKey", "ball13"}}));
    bool nextLevel = false;
    for (size_t i = closedAt; i < events.size(); ++i)
        nextLevel = nextLevel || (events[i].value("event", "") == "levelstart" &&
                                  events[i]["params"]["level"] == "2_1");
    EXPECT_TRUE(nextLevel) << "no big level 2 after the chest room";

    json prefs = json::parse(ReadFile(dumpFile)).at("prefs");
    EXPECT_EQ(prefs.value("CHEST_KEY_NUM", -1), 0);
    EXPECT_EQ(prefs.value("ItemLockTypeball13", -1), 0);
    EXPECT_EQ(prefs.value("CHEST_UNLOCK_COUNT", -1), 1);
    EXPECT_EQ(prefs.value("BallSkinNo", -1), 13);
}

}  // namespace
