// The sandbox, played as the program: scripted touches on the rocker, checked against the
// analytics events and the ball's section of the state dump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;

// Where the finger goes down (reference pixels); the rocker covers the whole screen.
constexpr float kPressX = 540, kPressY = 1500;

// One run of the sandbox, with its ball section at hand.
struct SandboxRun : testing_support::GameRun {
    const json& Ball() const { return dump.at("ball"); }
};

class SandboxRunTest : public ::testing::Test {
protected:
    // Runs the sandbox on the test level with the script lines, quitting at `quitAt`.
    SandboxRun Run(std::vector<std::string> lines, double quitAt) {
        lines.push_back(R"({"t":)" + std::to_string(quitAt) + R"(,"op":"quit"})");
        SandboxRun run{testing_support::RunHeadless(
            dir, {"--level", "ObjectTest", "--variant", "1", "--seed", "7"}, lines)};
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run;
    }
    static std::string Op(double t, const char* op, float x = kPressX, float y = kPressY) {
        return R"({"t":)" + std::to_string(t) + R"(,"op":")" + op + R"(","x":)" +
               std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}";
    }
    static double Speed(const json& v) {
        return std::hypot(v[0].get<double>(), v[1].get<double>());
    }

    testing_support::TempDir dir;
};

TEST_F(SandboxRunTest, APressAndReleaseWithoutADragLaunchesNothing) {
    SandboxRun run = Run({Op(0.5, "down"), Op(0.7, "up")}, 1.0);
    const json& ball = run.Ball();
    EXPECT_FALSE(ball["isShootingOut"].get<bool>());
    EXPECT_FALSE(ball["isTouch"].get<bool>());
    EXPECT_EQ(Speed(ball["velocity"]), 0.0);
    EXPECT_EQ(run.Count("levelstart"), 0);
}

TEST_F(SandboxRunTest, ADragToTheRightLaunchesRightAtNormalSpeedAndStartsTheLevelOnce) {
    // Launch, then a second press and release that re-launches along the same aim.
    SandboxRun run =
        Run({Op(0.5, "down"), Op(0.55, "move", kPressX + 60), Op(0.6, "move", kPressX + 160),
             Op(0.7, "up"), Op(0.9, "down"), Op(0.95, "up")},
            0.95);
    const json& ball = run.Ball();
    EXPECT_TRUE(ball["isShootingOut"].get<bool>());
    EXPECT_FALSE(ball["isTouch"].get<bool>());
    const double normalSpeed = ball["normalSpeed"].get<double>();
    const json& v = ball["velocity"];
    ASSERT_EQ(v.size(), 2u) << ball.dump();
    EXPECT_GT(v[0].get<double>(), 0);
    EXPECT_NEAR(v[1].get<double>(), 0, 1e-3);
    // The body has had at most one physics step of drag since the release.
    EXPECT_NEAR(Speed(v), normalSpeed, normalSpeed * 0.02);
    EXPECT_NEAR(ball["currentDirection"][0].get<double>(), 1, 1e-4);
    EXPECT_EQ(run.Count("levelstart"), 1);
}

// Every press steers, wherever the presses before it went down and were let go: a steer near
// the right edge aiming right, then one near the left edge aiming straight up.
TEST_F(SandboxRunTest, APressFarFromTheLastReleaseStillSteers) {
    constexpr float kRight = 1040, kLeft = 40;
    SandboxRun run =
        Run({Op(0.5, "down", kRight), Op(0.55, "move", kRight + 30), Op(0.6, "move", kRight + 38),
             Op(0.7, "up", kRight + 38), Op(0.9, "down", kLeft),
             Op(0.95, "move", kLeft, kPressY - 160), Op(1.0, "up", kLeft, kPressY - 160)},
            1.0);
    const json& direction = run.Ball()["currentDirection"];
    EXPECT_NEAR(direction[0].get<double>(), 0, 1e-3) << direction;
    EXPECT_NEAR(direction[1].get<double>(), 1, 1e-3) << direction;
}

TEST_F(SandboxRunTest, AHeldTouchEndsByItselfAfterTheSlowTime) {
    // The allowance of a fresh install, as the sandbox set it.
    const double slowTime = Run({}, 0.2).dump.at("gameManager").at("CurrentSlowTime").get<double>();
    ASSERT_GT(slowTime, 0.5);
    std::vector<std::string> hold = {Op(0.5, "down"), Op(0.5, "move", kPressX + 160)};

    SandboxRun before = Run(hold, 0.5 + slowTime - 0.1);
    EXPECT_TRUE(before.Ball()["isTouch"].get<bool>());
    EXPECT_EQ(Speed(before.Ball()["velocity"]), 0.0);
    ASSERT_FALSE(before.Ball()["aimLineDots"].empty());  // the aim line shows while steering

    SandboxRun after = Run(hold, 0.5 + slowTime + 0.1);
    EXPECT_FALSE(after.Ball()["isTouch"].get<bool>());
    EXPECT_GT(after.Ball()["velocity"][0].get<double>(), 0);
    EXPECT_TRUE(after.Ball()["aimLineDots"].empty());
    EXPECT_EQ(after.Count("levelstart"), 1);
}

TEST_F(SandboxRunTest, TheRestartKeyBuildsTheLayoutAfresh) {
    SandboxRun launched =
        Run({Op(0.5, "down"), Op(0.55, "move", kPressX + 160), Op(0.6, "up")}, 1.5);
    SandboxRun restarted = Run({Op(0.5, "down"), Op(0.55, "move", kPressX + 160), Op(0.6, "up"),
                                R"({"t":1.0,"op":"key","key":"R"})"},
                               1.5);
    ASSERT_TRUE(launched.Ball()["isShootingOut"].get<bool>());
    const json& ball = restarted.Ball();
    EXPECT_FALSE(ball["isShootingOut"].get<bool>());
    EXPECT_EQ(Speed(ball["velocity"]), 0.0);
    EXPECT_NE(ball["position"], launched.Ball()["position"]);
    const json& gm = restarted.dump.at("gameManager");
    EXPECT_TRUE(gm.at("mIsPause").get<bool>()) << "waiting for the first shot again";
    EXPECT_GT(gm.at("mCurrentLeftTime").get<double>(),
              launched.dump.at("gameManager").at("mCurrentLeftTime").get<double>());
}

// Twenty seconds of play: the level's countdown is fifteen. One test per variant, so CTest runs
// the two long runs side by side.
class AutoplayTest : public SandboxRunTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AutoplayTest, TheBuiltInPlayerClearsTheTestLevel) {
    testing_support::GameRun run =
        testing_support::RunHeadless(dir, {"--level", "ObjectTest", "--variant", GetParam(),
                                           "--autoplay", "--seed", "7", "--frames", "1200"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.log.find("level finish"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Ball die"), std::string::npos) << run.log;
}

INSTANTIATE_TEST_SUITE_P(Variants, AutoplayTest, ::testing::Values("1", "3"),
                         [](const auto& info) { return std::string("Variant") + info.param; });

}  // namespace
