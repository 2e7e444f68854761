// A start that cannot show what was asked for ends at once with one line naming the fault and
// a non-zero status; a window is only opened where one can be seen, or where SDL_VIDEODRIVER
// asks for SDL's offscreen driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"
#include "tests/support/ScopedEnv.h"

namespace {

using testing_support::RunSlingball;
using testing_support::ScopedEnv;

// The run's output as lines.
std::vector<std::string> Lines(const std::string& output) {
    // Splits at newlines without adding an empty line for the last one: "a\nb\n" gives "a" and
    // "b". An empty line in the middle is kept as an empty string, a last line without a newline
    // still counts, and empty output gives no lines.
    std::vector<std::string> lines;
    for (size_t start = 0; start < output.size();) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// `args` are added to the options shared by all cases; `line` is the complete output expected, not
// a part of it.
struct BadStart {
    std::vector<std::string> args;
    std::string line;
};

TEST(StartFailuresTest, WhatCannotBeShownEndsWithOneLineAndStatusOne) {
    testing_support::TempDir dir;
    std::string data = (dir.Path() / "data").string();
    // The expected texts contain the asset folder the tests were built with, except for the case
    // that names its own folder. The message has to tell where the program looked, not just which
    // name failed.
    const BadStart cases[] = {
        {{"--level", "NoSuchLevel"},
         "slingball: no level 'NoSuchLevel' (no map Entities/Prefabs/Level/finish/NoSuchLevel "
         "under " SLINGBALL_ASSETS_DIR ")"},
        {{"--scene", "NoSuchScene"},
         "slingball: no scene 'NoSuchScene' (no " SLINGBALL_ASSETS_DIR
         "/Scenes/NoSuchScene.scene.json)"},
        {{"--assets", "/nonexistent"}, "slingball: no asset folder at /nonexistent"},
        // The sandbox's scene is there, the layout is not.
        {{"--scene", "Sandbox", "--level", "L99"},
         "slingball: no level 'L99' (no map Entities/Prefabs/Level/finish/L99 "
         "under " SLINGBALL_ASSETS_DIR ")"},
    };
    for (const BadStart& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir", data};
        // The case's own arguments come after the shared ones. --headless keeps a missing display
        // from being the fault that is reported, and --frames bounds a run that starts against
        // expectation.
        args.insert(args.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        testing_support::RunResult run = RunSlingball(args);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        // Comparing the full list of lines also checks their number: a second message or a stray
        // log line fails the case as much as a wrong text.
        EXPECT_EQ(Lines(run.output), std::vector<std::string>{c.line});
    }
}

TEST(StartFailuresTest, TheShippedSceneAndLevelStart) {
    testing_support::TempDir dir;
    // The counterpart of the failing names: the same shared options with a scene and a level that
    // exist must end with 0. The first entry spells out its type so that the element type of the
    // list can be deduced. Both runs use one data folder, so the second starts on what the first
    // left there.
    for (std::vector<std::string> named :
         {std::vector<std::string>{"--scene", "GameScene"}, {"--level", "ObjectTest"}}) {
        std::vector<std::string> args = {"--headless", "--frames", "5", "--data-dir",
                                         (dir.Path() / "data").string()};
        args.insert(args.end(), named.begin(), named.end());
        testing_support::RunResult run = RunSlingball(args);
        EXPECT_EQ(run.exitCode, 0) << named.back() << ": " << run.output;
    }
}

// Starts the program without --headless in an environment that has no display. The variables are
// members, so they are set before a test's body runs and stay so until the fixture is destroyed;
// the program inherits them. SDL_VIDEODRIVER is left to each test, since it decides whether a
// window can open.
class WindowStart : public ::testing::Test {
protected:
    testing_support::RunResult Run() {
        return RunSlingball({"--frames", "3", "--data-dir", (dir.Path() / "data").string()});
    }
    testing_support::TempDir dir;
    // No display of any kind.
    ScopedEnv noX{"DISPLAY", nullptr};
    ScopedEnv noWayland{"WAYLAND_DISPLAY", nullptr};
};

TEST_F(WindowStart, WithoutADisplayFailsWithTheHintToRunHeadless) {
    // Cleared as well, because a driver named in the surrounding environment, such as "offscreen",
    // would let the window open and the expected failure would not come.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    testing_support::RunResult run = Run();
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("slingball: cannot open a window"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("try --headless"), std::string::npos) << run.output;
}

TEST_F(WindowStart, TheOffscreenDriverAskedForByNameRunsWithoutSoundLibraryNoise) {
    // SDL tries a comma-separated list in order. With DISPLAY unset x11 has no server to connect
    // to, so the second value can succeed only by going on to "offscreen".
    for (const char* asked : {"offscreen", "x11,offscreen"}) {
        SCOPED_TRACE(asked);
        // Declared inside the loop so that each value is in force for its own run and is gone
        // before the next one is set.
        ScopedEnv driver("SDL_VIDEODRIVER", asked);
        testing_support::RunResult run = Run();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Without a sound card ALSA's own complaints stay out of the terminal.
        EXPECT_EQ(run.output.find("ALSA lib"), std::string::npos) << run.output;
    }
}

}  // namespace
