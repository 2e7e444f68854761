/*
 * Checks that wall hits leave shock waves only once the skill is added. The fixture puts the ball
 * under a level object, and the test drives it from wall to wall, then reads the waves back from
 * that level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ball/BallControl.h"
#include "engine/physics/Rigidbody2D.h"
#include "skills/SkillManager.h"
#include "skills/effects/ShockWaveObject.h"
#include "tests/ball/BallFixture.h"

namespace slingball::test {
namespace {

using engine::Vector2;

// The ball in a level between two walls, sent from wall to wall.
class BallShockWaveTest : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        level = engine::GameObject::Create("currentLevel");
        ball = MakeBall();
        ball->transform()->SetParent(level->transform(), true);
        Wall({2, 0}, {1, 20});
        Wall({-2, 0}, {1, 20});
        Step();
    }
    std::vector<ShockWaveObject*> Waves() const {
        return level->GetComponentsInChildren<ShockWaveObject>();
    }
    // Sends the ball along x until it has met the wall on that side.
    void HitWall(float direction) {
        ball->ballRigid->SetVelocity({10 * direction, 0});
        // At speed 10, 0.3 s allows 3 units of travel, more than the roughly 2.4 between the two
        // contact points at x = -1.2 and 1.2.
        RunFor(0.3);
    }

    engine::GameObject* level = nullptr;
    BallControl* ball = nullptr;
};

TEST_F(BallShockWaveTest, EveryWallHitLeavesAWaveWhereTheBallWasOnlyWithTheSkill) {
    HitWall(1);
    EXPECT_TRUE(Waves().empty()) << "not without the skill";

    Skills().AddSkill(SkillType::ShockWave);
    // Starts leftwards because the hit without the skill left the ball on the right.
    for (float direction : {-1.0f, 1.0f, -1.0f}) HitWall(direction);
    std::vector<ShockWaveObject*> waves = Waves();
    ASSERT_EQ(waves.size(), 3u) << "one per hit, no cooldown";
    for (size_t i = 0; i < waves.size(); ++i) {
        const float side = i == 1 ? 1.0f : -1.0f;
        EXPECT_NEAR(waves[i]->transform()->position().x, side * 1.2f, 0.25f) << i;
        // Waves() would also find a wave parented to the ball, so the direct parent is checked.
        EXPECT_EQ(waves[i]->transform()->parent(), level->transform())
            << "left behind in the level";
    }
}

}  // namespace
}  // namespace slingball::test
