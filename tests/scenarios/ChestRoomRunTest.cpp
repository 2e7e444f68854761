// The chest room, played as the program: a fresh install holding three keys finishes big level 1
// with the built-in player, which takes the chest room, opens boxes until the keys are spent and
// leaves; checked against the analytics events and the saved keys of the state dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;

TEST(ChestRoomRunTest, ThreeKeysAtTheEndOfABigLevelWinTheChestSkinAndGoOnToTheNextLevel) {
    testing_support::TempDir dir;
    dir.Write("prefs.json", R"({"CHEST_KEY_NUM": 3})");
    // Big level 1 ends near frame 1,260 and the next one starts near 1,700.
    testing_support::GameRun run =
        testing_support::RunHeadless(dir, {"--autoplay", "--seed", "1", "--frames", "1900",
                                           "--prefs", (dir.Path() / "prefs.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The events from the chest room's opening on.
    auto in = std::find_if(run.events.begin(), run.events.end(),
                           [](const json& e) { return e.value("event", "") == "InChestRoom"; });
    ASSERT_NE(in, run.events.end()) << "the chest room never opened";
    std::vector<std::string> opened;
    auto closed = in;
    for (; closed != run.events.end() && closed->value("event", "") != "CloseChest"; ++closed)
        if (closed->value("event", "") == "OpenChest")
            opened.push_back((*closed)["params"]["itemKey"]);
    ASSERT_NE(closed, run.events.end()) << "the chest room was never left";
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "ball13"), 1);
    EXPECT_EQ((*closed)["params"], (json{{"useKey", 3}, {"needKey", 3}, {"rewardKey", "ball13"}}));
    EXPECT_TRUE(std::any_of(closed, run.events.end(), [](const json& e) {
        return e.value("event", "") == "levelstart" && e["params"]["level"] == "2_1";
    })) << "no big level 2 after the chest room";

    const json& prefs = run.dump.at("prefs");
    EXPECT_EQ(prefs.value("CHEST_KEY_NUM", -1), 0);
    EXPECT_EQ(prefs.value("ItemLockTypeball13", -1), 0);
    EXPECT_EQ(prefs.value("CHEST_UNLOCK_COUNT", -1), 1);
    EXPECT_EQ(prefs.value("BallSkinNo", -1), 13);
}

}  // namespace
