/*
 * Starts the built binary with real command lines and judges it from outside, by its exit status,
 * its output and the files it writes. Inputs and results live in a temporary directory that
 * belongs to one test. The cases go from the help text and refused arguments to headless runs,
 * whose event files, state dumps, logs and screenshots are read back after the process has ended.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"

using testing_support::ReadFile;
using testing_support::RunSlingball;
using testing_support::TempDir;

TEST(CommandLineTest, HelpListsEveryFlag) {
    auto r = RunSlingball({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // EXPECT rather than ASSERT lets the loop go on, so one run names all the flags that the help
    // text lacks.
    for (const char* flag :
         {"--headless", "--frames", "--script", "--autoplay", "--data-dir", "--assets", "--events",
          "--log", "--dump-state", "--seed", "--screenshot", "--lang", "--scene", "--prefs",
          "--now", "validate-level", "validate-assets"})
        EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST(CommandLineTest, BadInputIsAOneLineErrorWithExitCodeTwo) {
    TempDir dir;
    auto badScript =
        dir.Write("bad.jsonl", "{\"t\":0,\"op\":\"down\",\"x\":1,\"y\":2}\n{\"t\":\"soon\"}\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The messages are fragments: "bad.jsonl:2:" matches whatever temporary path stands before the
    // file name.
    const Case cases[] = {
        {{"--bogus"}, "unknown argument '--bogus'"},
        {{"--frames"}, "--frames needs N"},
        {{"--frames", "ten"}, "bad value 'ten' for --frames"},
        {{"--headless", "--script", (dir.Path() / "missing.jsonl").string()}, "cannot read script"},
        {{"--headless", "--script", badScript.string()}, "bad.jsonl:2: \"t\" must be a number"},
        {{"--headless", "--now", "yesterday"}, "bad --now"},
    };
    for (const Case& c : cases) {
        auto r = RunSlingball(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Exactly one newline means a single finished line; usage text printed after the error
        // would raise the count.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

TEST(CommandLineTest, HeadlessRunsAreDeterministicAndDumpValidJson) {
    TempDir dir;
    // First index: the run. Second index: 0 for the event file, 1 for the state dump.
    std::string outputs[2][2];
    for (int run = 0; run < 2; ++run) {
        std::string tag = std::to_string(run);
        auto events = (dir.Path() / ("e" + tag)).string();
        auto state = (dir.Path() / ("s" + tag)).string();
        // Each run has a data directory of its own, d0 or d1, so nothing saved by the first can
        // change the second.
        auto r = RunSlingball({"--headless", "--frames", "30", "--seed", "1", "--data-dir",
                               (dir.Path() / ("d" + tag)).string(), "--events", events,
                               "--dump-state", state});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        outputs[run][0] = ReadFile(events);
        outputs[run][1] = ReadFile(state);
    }
    // The files are compared as text, so the order of keys and the way numbers are written must
    // agree too.
    EXPECT_EQ(outputs[0][0], outputs[1][0]);
    EXPECT_EQ(outputs[0][1], outputs[1][1]);
    // With exceptions switched off, broken JSON gives a discarded value; the assertion then shows
    // the text and stops before the lookups below.
    nlohmann::json state = nlohmann::json::parse(outputs[0][1], nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << outputs[0][1];
    EXPECT_TRUE(state["prefs"].is_object());
    EXPECT_TRUE(state["scene"]["name"].is_string());
    EXPECT_TRUE(state["scene"]["roots"].is_array());
}

TEST(CommandLineTest, PrefsFileIsStoredBeforeStartUpAndDumped) {
    TempDir dir;
    // An integer, a string and a fraction, so that each kind of value is seen to survive the way
    // into the dump.
    auto prefs = dir.Write("prefs.json", R"({"Coin": 120, "Name": "ada", "Ratio": 1.5})");
    auto state = (dir.Path() / "s.json").string();
    auto r = RunSlingball({"--headless", "--frames", "1", "--data-dir", (dir.Path() / "d").string(),
                           "--prefs", prefs.string(), "--dump-state", state});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto dump = nlohmann::json::parse(ReadFile(state));
    EXPECT_EQ(dump["prefs"]["Coin"], 120);
    EXPECT_EQ(dump["prefs"]["Name"], "ada");
    EXPECT_FLOAT_EQ(dump["prefs"]["Ratio"].get<float>(), 1.5f);
}

TEST(CommandLineTest, ScriptQuitEndsTheRunAndLogGoesToTheFile) {
    TempDir dir;
    auto script = dir.Write("quit.jsonl", "{\"t\":0.5,\"op\":\"quit\"}\n");
    auto log = (dir.Path() / "log.txt").string();
    auto state = (dir.Path() / "s.json").string();
    // No --frames is given here, so the quit at 0.5 s is what has to end the run.
    auto r = RunSlingball({"--headless", "--script", script.string(), "--data-dir",
                           (dir.Path() / "d").string(), "--log", log, "--dump-state", state,
                           "--level", "ObjectTest"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The sandbox's line, written while the game has the log switched off.
    EXPECT_NE(ReadFile(log).find("current Real Level:ObjectTest"), std::string::npos)
        << "the sandbox's level is logged";
}

TEST(CommandLineTest, HeadlessScreenshotWritesThePictureOfTheLastFrame) {
    TempDir dir;
    auto shot = (dir.Path() / "shot.png").string();
    auto r = RunSlingball({"--headless", "--frames", "10", "--scene", "EngineShowcase",
                           "--data-dir", (dir.Path() / "d").string(), "--screenshot", shot});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string png = ReadFile(shot);
    // The checks below read up to byte 23, so a shorter file must stop the test here.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the PNG signature is 0x89; the letters follow it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The IHDR chunk holds the size: 540 x 960, big-endian.
    auto u32 = [&](size_t at) {
        // The cast to uint8_t comes first because a plain char may be signed. 960 is stored as 00
        // 00 03 C0, and C0 read as a signed char would be -64 instead of 192.
        return (uint8_t(png[at]) << 24) | (uint8_t(png[at + 1]) << 16) |
               (uint8_t(png[at + 2]) << 8) | uint8_t(png[at + 3]);
    };
    // Signature (8 bytes), chunk length (4) and chunk type (4) come first, so the width starts at
    // byte 16 and the height at 20.
    EXPECT_EQ(u32(16), 540u);
    EXPECT_EQ(u32(20), 960u);
}
