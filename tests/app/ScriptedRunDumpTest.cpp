// A scripted headless run: a click that matches nothing is logged with its line, and the state
// dump tells the scene, the layout, its variant and the screen's panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

using testing_support::ReadFile;

TEST(ScriptedRunDumpTest, ClicksThatMatchNothingAreLoggedAndTheDumpShowsTheScreen) {
    testing_support::TempDir dir;
    std::string script =
        dir.Write("run.jsonl",
                  "{\"t\": 0.2, \"op\": \"click\", \"name\": \"Retry\"}\n"
                  "{\"t\": 0.3, \"op\": \"click\", \"path\": \"Canvas/HandlePanel\"}\n"
                  "{\"t\": 0.5, \"op\": \"quit\"}\n")
            .string();
    std::string log = (dir.Path() / "log.txt").string();
    std::string dump = (dir.Path() / "dump.json").string();
    testing_support::RunResult run = testing_support::RunSlingball(
        {"--headless", "--level", "L01_1", "--variant", "2", "--script", script, "--log", log,
         "--dump-state", dump, "--data-dir", (dir.Path() / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::string lines = ReadFile(log);
    EXPECT_NE(lines.find("script line 1: click: no active, interactable button named 'Retry'"),
              std::string::npos)
        << lines;
    // The touch area is there, but it is no button.
    EXPECT_NE(lines.find("script line 2: click: no active, interactable button at "
                         "'Canvas/HandlePanel'"),
              std::string::npos)
        << lines;

    nlohmann::json state = nlohmann::json::parse(ReadFile(dump));
    EXPECT_EQ(state["scene"]["name"], "Sandbox");
    EXPECT_EQ(state["scene"]["layout"], "L01_1");
    EXPECT_EQ(state["scene"]["variant"], "Normal");
    ASSERT_TRUE(state["ui"].is_array()) << state["ui"];
    ASSERT_FALSE(state["ui"].empty()) << state["ui"];
    EXPECT_EQ(state["ui"][0]["canvas"], "Canvas");
    EXPECT_NE(
        std::find(state["ui"][0]["panels"].begin(), state["ui"][0]["panels"].end(), "HandlePanel"),
        state["ui"][0]["panels"].end())
        << state["ui"];
}

}  // namespace
