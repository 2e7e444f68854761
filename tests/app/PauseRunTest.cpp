// Scripted headless runs of the pause screen and the settings menu, as a player clicks them:
// pause freezes the countdown and continue lets it run; exit starts the big level over through
// the loading screen; a music switch made in one run holds in the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

namespace {

using testing_support::ReadFile;

// The first touch starts the big level at 2.5 s; the shot leaves at 2.7 s.
constexpr const char* kStartPlay =
    "{\"t\": 2.5, \"op\": \"down\", \"x\": 540, \"y\": 1500}\n"
    "{\"t\": 2.6, \"op\": \"move\", \"x\": 540, \"y\": 1650}\n"
    "{\"t\": 2.7, \"op\": \"up\", \"x\": 540, \"y\": 1650}\n";

// What one run leaves behind. `state` is null when the run failed, which the tests assert on
// before they read it.
struct ScriptedRun {
    nlohmann::json state;
    std::string log;
    std::string events;
};

// Writes the prefs and the script, runs the game headless and reads its files back. The files
// carry `name`, so runs can share a directory, but the data directory is always "data" under
// `dir`: runs with the same `dir` see each other's saved data, and runs that must be independent
// need a TempDir each.
ScriptedRun RunScript(const testing_support::TempDir& dir, const std::string& name,
                      const std::string& script, const std::string& prefs = "{}",
                      const std::vector<std::string>& moreArgs = {}) {
    std::string prefsFile = dir.Write(name + ".prefs.json", prefs).string();
    std::string file = dir.Write(name + ".jsonl", script).string();
    std::string dump = (dir.Path() / (name + ".json")).string();
    std::string log = (dir.Path() / (name + ".log")).string();
    std::string events = (dir.Path() / (name + ".events")).string();
    std::vector<std::string> args = {
        "--headless",   "--seed",  "1",       "--script",   file,
        "--dump-state", dump,      "--log",   log,          "--events",
        events,         "--prefs", prefsFile, "--data-dir", (dir.Path() / "data").string()};
    args.insert(args.end(), moreArgs.begin(), moreArgs.end());
    testing_support::RunResult run = testing_support::RunSlingball(args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The dump may not exist after a failed run, and parsing an empty text would throw and hide
    // the output reported above.
    if (run.exitCode != 0) return {};
    return {nlohmann::json::parse(ReadFile(dump)), ReadFile(log), ReadFile(events)};
}

// Searches the panels of each canvas. The dump must hold "ui", and each canvas "panels", because
// looking up a missing key in a const json is undefined.
bool HasPanel(const nlohmann::json& state, const std::string& panel) {
    for (const auto& canvas : state["ui"])
        for (const auto& name : canvas["panels"])
            if (name == panel) return true;
    return false;
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". `fragment` should not be empty, since it would match at each position.
int Count(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

TEST(PauseRunTest, PauseFreezesTheCountdownAndContinueLetsItRunAgain) {
    // Two directories keep the second run from starting with data saved by the first.
    testing_support::TempDir pausedDir, resumedDir;
    // Both runs share this script and so play alike up to 5.0 s, where one quits and the other
    // continues.
    std::string pause =
        std::string(kStartPlay) + "{\"t\": 3.0, \"op\": \"click\", \"name\": \"pause\"}\n";
    ScriptedRun paused = RunScript(pausedDir, "paused", pause + "{\"t\": 5.0, \"op\": \"quit\"}\n");
    ScriptedRun resumed = RunScript(resumedDir, "resumed",
                                    pause +
                                        "{\"t\": 5.0, \"op\": \"click\", \"name\": \"Continue\"}\n"
                                        "{\"t\": 6.0, \"op\": \"quit\"}\n");
    ASSERT_FALSE(paused.state.is_null());
    ASSERT_FALSE(resumed.state.is_null());
    EXPECT_TRUE(HasPanel(paused.state, "PauseLayer")) << paused.state["ui"];
    EXPECT_NE(paused.state["ui"].dump().find("\"Paused\""), std::string::npos);
    EXPECT_FALSE(HasPanel(resumed.state, "PauseLayer")) << resumed.state["ui"];
    float pausedLeft = paused.state["gameManager"]["mCurrentLeftTime"];
    float resumedLeft = resumed.state["gameManager"]["mCurrentLeftTime"];
    // Two paused seconds took nothing; the second after continuing took one.
    EXPECT_GT(pausedLeft, 14.5f);
    // The paused run stops at 5.0 s and the resumed one at 6.0 s, so only that last second may
    // separate them. The tolerance of 0.05 s is three frames at 60 a second. This difference alone
    // would not show a countdown running during the pause, hence the lower bound above.
    EXPECT_NEAR(pausedLeft - resumedLeft, 1.0f, 0.05f);
    EXPECT_EQ(resumed.state["gameManager"]["currentTimeScalePriority"], "None");
}

TEST(PauseRunTest, OnAChineseDeviceThePauseScreenReadsInChinese) {
    testing_support::TempDir dir;
    ScriptedRun run = RunScript(dir, "chinese",
                                std::string(kStartPlay) +
                                    "{\"t\": 3.0, \"op\": \"click\", \"name\": \"pause\"}\n"
                                    "{\"t\": 4.0, \"op\": \"quit\"}\n",
                                "{}", {"--lang", "chinese"});
    ASSERT_FALSE(run.state.is_null());
    // dump() leaves non-ASCII text as UTF-8 by default, so the Chinese words can be searched for
    // as written. The quotes added in the loop make each one match a whole string value and not a
    // part of a longer text.
    const std::string ui = run.state["ui"].dump();
    for (const char* text : {"暂停", "你的技能", "继续", "退出关卡"})
        EXPECT_NE(ui.find(std::string("\"") + text + "\""), std::string::npos)
            << text << " in " << ui;
    // The English title, which the first test finds when no --lang is given, must be gone.
    EXPECT_EQ(ui.find("\"Paused\""), std::string::npos) << ui;
}

TEST(PauseRunTest, ExitStartsTheBigLevelOverBehindTheLoadingScreen) {
    testing_support::TempDir dir;
    // The prefs start the run in big level 2, which is why the exit event below names "2_1". The
    // four seconds between the click on Exit and the quit leave time for the loading screen.
    ScriptedRun run = RunScript(dir, "exit",
                                std::string(kStartPlay) +
                                    "{\"t\": 3.0, \"op\": \"click\", \"name\": \"pause\"}\n"
                                    "{\"t\": 4.0, \"op\": \"click\", \"name\": \"Exit\"}\n"
                                    "{\"t\": 8.0, \"op\": \"quit\"}\n",
                                "{\"CurrentBigLevel\": 2, \"CurrentShowBigLevel\": 2}");
    ASSERT_FALSE(run.state.is_null());
    EXPECT_EQ(Count(run.events, "\"event\":\"levelexit\",\"params\":{\"level\":\"2_1\""), 1)
        << run.events;
    // The first of the two lines comes from the scene built at the start, the second from the one
    // built after the exit.
    EXPECT_EQ(Count(run.log, "current Real Level:"), 2) << "the scene was built again";
    EXPECT_EQ(run.state["scene"]["name"], "GameScene");
    EXPECT_EQ(run.state["gameManager"]["subLevel"], 1);
    EXPECT_EQ(run.state["gameManager"]["mBigLevelDieTime"], 0);
    EXPECT_FALSE(HasPanel(run.state, "PauseLayer"));
    // The new scene waits on its home overlay for the first touch.
    EXPECT_NE(run.state["ui"].dump().find("@Inlevel:Hintstart"), std::string::npos);
}

TEST(PauseRunTest, AMusicSwitchMadeInTheSettingsHoldsAfterARestart) {
    // Both runs use this one directory, and with it the same data directory; that is what makes
    // the second a restart.
    testing_support::TempDir dir;
    ScriptedRun first = RunScript(dir, "first",
                                  "{\"t\": 1.5, \"op\": \"click\", \"name\": \"settingBtn\"}\n"
                                  "{\"t\": 2.0, \"op\": \"click\", \"name\": \"Music\"}\n"
                                  "{\"t\": 2.5, \"op\": \"quit\"}\n");
    ASSERT_FALSE(first.state.is_null());
    // The two records have opposite senses: the stored 1 means muted, while the event reports the
    // music as not open.
    EXPECT_EQ(first.state["prefs"]["IsBackgroundMute"], 1) << first.state["prefs"];
    EXPECT_NE(first.events.find("\"type\":\"Music\",\"isopen\":false"), std::string::npos)
        << first.events;
    // This run is given the default prefs "{}", which do not mention the switch, so the 1 read
    // below has to come from the data saved by the first run.
    ScriptedRun second = RunScript(dir, "second", "{\"t\": 1.0, \"op\": \"quit\"}\n");
    ASSERT_FALSE(second.state.is_null());
    EXPECT_EQ(second.state["prefs"]["IsBackgroundMute"], 1) << second.state["prefs"];
}

}  // namespace
