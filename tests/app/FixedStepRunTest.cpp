// --fixed-step: a window run that steps game time by exactly one frame, so pictures and event
// files taken in a window are the same run after run.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"
#include "tests/support/ScopedEnv.h"

namespace {

using testing_support::ScopedEnv;

class FixedStepRunTest : public ::testing::Test {
protected:
    // The event file of a window run (SDL's offscreen driver) of the built-in player.
    std::string WindowRunEvents(int run) {
        const std::string tag = "run" + std::to_string(run);
        const std::string events = (dir.Path() / (tag + ".jsonl")).string();
        testing_support::RunResult result = testing_support::RunSlingball(
            {"--fixed-step", "--autoplay", "--seed", "1", "--frames", "400", "--data-dir",
             (dir.Path() / tag).string(), "--events", events});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return testing_support::ReadFile(events);
    }

    ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    testing_support::TempDir dir;
};

TEST_F(FixedStepRunTest, TwoWindowRunsGiveTheSameEventsOnTheFrameGrid) {
    const std::string first = WindowRunEvents(1);
    EXPECT_EQ(WindowRunEvents(2), first);

    std::istringstream lines(first);
    int events = 0;
    for (std::string line; std::getline(lines, line); ++events) {
        double frames = nlohmann::json::parse(line)["time"].get<double>() * 60;
        EXPECT_NEAR(frames, std::round(frames), 1e-6) << line;
    }
    EXPECT_GE(events, 3) << "the player started a level";
}

}  // namespace
