// The whole game, played as the program from a fresh install: the built-in player through the
// first five big levels, a player who launches once and then waits for the countdown, and one
// who buys a skin in the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;
using testing_support::GameRun;

std::vector<std::string> LevelsOf(const GameRun& run, const std::string& event) {
    std::vector<std::string> levels;
    // An event without a level gives an empty string instead of being dropped, so it still shows
    // up as a mismatch in the comparisons.
    for (const json& e : run.Named(event)) levels.push_back(e["params"].value("level", ""));
    return levels;
}

class GameRunTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tests don't share this folder, but the
    // runs within one test do.
    testing_support::TempDir dir;
};

TEST_F(GameRunTest, AutoplayPlaysBigLevelsOneToFiveInOrderAndReachesTheSixth) {
    // Big level 5 ends near frame 7,500 with today's layouts and player; the rest is margin.
    GameRun run =
        testing_support::RunHeadless(dir, {"--autoplay", "--seed", "1", "--frames", "9000"});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::vector<std::string> expected;
    // Three sub-levels per big level, in playing order: 1_1, 1_2, 1_3, 2_1 and so on to 5_3,
    // fifteen in all.
    for (int big = 1; big <= 5; ++big)
        for (int sub = 1; sub <= 3; ++sub)
            expected.push_back(std::to_string(big) + "_" + std::to_string(sub));
    // The spare frames let the player go on past 5_3, so later entries are cut off. A list shorter
    // than fifteen is left as it is and fails the comparison.
    auto firstFifteen = [&](std::vector<std::string> levels) {
        if (levels.size() > expected.size()) levels.resize(expected.size());
        return levels;
    };
    EXPECT_EQ(firstFifteen(LevelsOf(run, "levelfinish")), expected);
    // The match is exact and in order, so a sub-level started twice within the first fifteen would
    // shift the list and fail.
    EXPECT_EQ(firstFifteen(LevelsOf(run, "levelstart")), expected);
    std::vector<int> bigLevels;
    for (const json& e : run.Named("bigLevelFinish")) bigLevels.push_back(e["params"]["level"]);
    // Has to stop the test when it fails, because begin() + 5 below would run past the end of a
    // shorter vector.
    ASSERT_GE(bigLevels.size(), 5u);
    EXPECT_EQ(std::vector<int>(bigLevels.begin(), bigLevels.begin() + 5),
              (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(run.Count("levelfail"), 0);

    const json& gm = run.dump.at("gameManager");
    EXPECT_GE(gm["GetCurrentShowBigLevel"].get<int>(), 6);
    EXPECT_GT(gm["GetCurrentCoin"].get<int>(), 0) << "the coins taken are in the wallet";
    EXPECT_GE(run.Count("chooseSkill"), 1) << "a skill was taken on a card";
}

TEST_F(GameRunTest, ALaunchThenWaitingFailsOnTimeAndRetryStartsTheBigLevelOver) {
    // One press, drag and release, shared by both runs so that they reach the same timeout before
    // their scripts part.
    const std::vector<std::string> launch = {
        R"({"t":2.5,"op":"down","x":540,"y":1500})",
        R"({"t":2.7,"op":"move","x":560,"y":1750})",
        R"({"t":2.9,"op":"up","x":560,"y":1750})",
    };
    // The countdown of big level 1 runs out near 23 s.
    std::vector<std::string> waited = launch;
    // Three seconds after the countdown ends, which leaves time for the fail panel to be on screen
    // when the state is dumped.
    waited.push_back(R"({"t":26,"op":"quit"})");
    GameRun failed = testing_support::RunHeadless(dir, {"--seed", "1"}, waited);
    ASSERT_EQ(failed.exitCode, 0) << failed.output;
    std::vector<std::string> panels;
    std::vector<std::string> texts;
    // Panels and texts are pooled over all canvases, so the checks don't depend on which canvas
    // shows them.
    for (const json& canvas : failed.dump.at("ui")) {
        for (const json& panel : canvas["panels"]) panels.push_back(panel);
        for (const json& text : canvas["texts"]) texts.push_back(text["text"]);
    }
    EXPECT_NE(std::find(panels.begin(), panels.end(), "Fail_Reborn_Panel"), panels.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Time's up!"), texts.end());
    // The timeout already counts as a death here, although no levelfail event has been sent; the
    // second run gets that event after declining the offer.
    EXPECT_EQ(failed.dump.at("gameManager")["mBigLevelDieTime"], 1);
    EXPECT_EQ(failed.Count("levelfail"), 0) << "nothing is given up before the player says so";

    std::vector<std::string> retried = launch;
    // The clicks are spaced out because each needs its target on screen: Nothanks turns down the
    // reborn offer, Retry follows two seconds later, and three more seconds pass before the dump.
    retried.push_back(R"({"t":26,"op":"click","name":"Nothanks"})");
    retried.push_back(R"({"t":28,"op":"click","name":"Retry"})");
    retried.push_back(R"({"t":31,"op":"quit"})");
    GameRun retry = testing_support::RunHeadless(dir, {"--seed", "1"}, retried);
    ASSERT_EQ(retry.exitCode, 0) << retry.output;
    // Comparing the whole list also proves that the event was sent only once.
    EXPECT_EQ(LevelsOf(retry, "levelfail"), (std::vector<std::string>{"1_1"}));
    const json& gm = retry.dump.at("gameManager");
    EXPECT_EQ(gm["subLevel"], 1);
    EXPECT_EQ(gm["currentDifficultPoint"], 0);
    EXPECT_EQ(retry.dump.at("scene")["layout"], "L01_1");
    // A run stuck on the fail panel would still be at sub-level 1, so the log is searched as well
    // for a click that found nothing to press.
    EXPECT_EQ(retry.log.find("click: no active"), std::string::npos) << retry.log;
}

TEST_F(GameRunTest, ASkinWonOnTheStoresRouletteIsWornAtOnceAndAfterARestart) {
    // A player at big level 2 (the home overlay offers the store) with 150 diamonds.
    const auto prefs = dir.Write("prefs.json", R"({"CurrentBigLevel":2,"CurrentShowBigLevel":2,)"
                                               R"("DIAMOND":150})");
    // Named explicitly so that the second run can open the folder the first one saved to.
    const std::string data = (dir.Path() / "player").string();
    GameRun bought = testing_support::RunHeadless(
        dir, {"--seed", "1", "--prefs", prefs.string(), "--data-dir", data},
        {R"({"t":2.0,"op":"click","name":"cloth"})",
         R"({"t":3.5,"op":"click","name":"BtnDiamondGet"})", R"({"t":9,"op":"quit"})"});
    ASSERT_EQ(bought.exitCode, 0) << bought.output;
    // A fresh install unlocks the first ball and trail; the roulette one more.
    ASSERT_EQ(bought.Count("unlockItem"), 3);
    const json unlocked = bought.Named("unlockItem").back()["params"];
    EXPECT_EQ(unlocked["locktype"], "Normal");
    EXPECT_EQ(bought.dump.at("gameManager")["GetCurrentDiamond"], 30) << "the price was 120";
    // The test doesn't fix which skin is won, only that it isn't the first one; the name is kept
    // to compare after the restart.
    const std::string worn = bought.dump.at("ball")["SkinName"];
    EXPECT_NE(worn, "ball_17") << "the ball in play changed from the first skin";

    // No --prefs this time: the skin can only come from what the first run saved in the data
    // folder, not from the seeded file.
    GameRun restarted =
        testing_support::RunHeadless(dir, {"--seed", "1", "--frames", "60", "--data-dir", data});
    ASSERT_EQ(restarted.exitCode, 0) << restarted.output;
    EXPECT_EQ(restarted.dump.at("ball")["SkinName"], worn);
}

}  // namespace
