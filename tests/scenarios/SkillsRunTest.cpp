// The skills at work in the whole game: the built-in player from a fresh install takes skills on
// the cards and the skill chest, and their objects down targets in the big levels.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

using nlohmann::json;

TEST(SkillsRunTest, AutoplayTakesSkillsWhoseObjectsDownTargets) {
    testing_support::TempDir dir;
    testing_support::GameRun run =
        testing_support::RunHeadless(dir, {"--autoplay", "--seed", "1", "--frames", "8000"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Missiles are on the cards after big level 5; their first targets fall near frame 7,200.
    EXPECT_GE(run.Count("chooseSkill"), 1) << "a skill was taken on a card";

    const json& downed = run.dump.at("gameManager").at("targetsDownedBy");
    int bySkillObjects = 0;
    for (const char* tag : {"Missile", "PlayerBullet", "ShockWave"})
        bySkillObjects += downed.value(tag, 0);
    EXPECT_GE(bySkillObjects, 1) << downed.dump();
    EXPECT_GE(downed.value("Ball", 0), 1) << "the ball downs the rest";
}

}  // namespace
