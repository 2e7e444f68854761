// The real ball in the "ObjectTest" layout, built by the sandbox scene exactly as a player gets
// it: shipped templates, tables and project settings. Each case shoots the ball into one of the
// level's own objects and checks what the ball makes of it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Screen.h"
#include "game/GameManager.h"
#include "game/LevelBuild.h"
#include "game/Sandbox.h"
#include "level/BulletCannon.h"
#include "level/Cannon.h"
#include "level/Delivery.h"
#include "level/IceGround.h"
#include "level/LaserCannon.h"
#include "level/SkillBox.h"
#include "level/Spike.h"
#include "level/Target.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShippedGame.h"

namespace slingball::test {
namespace {

using engine::Vector2;

class ObjectTestLevelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
        EngineFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        Sandbox::LayoutName = "ObjectTest";
        Sandbox::Variant = DifficultyType::Easy;
        engine::SceneManager::LoadScene(Sandbox::kSceneName);
        Step();
        engine::GameObject* ballGo = engine::GameObject::Find("ball");
        ASSERT_NE(ballGo, nullptr);
        ball = ballGo->GetComponent<BallControl>();
        ASSERT_NE(ball, nullptr);
    }
    void TearDown() override {
        Sandbox::Variant.reset();
        EngineFixture::TearDown();
        testing_support::CloseShippedGame();
    }

    GameManager& GM() { return *GameManager::Instance(); }
    engine::GameObject* Level() { return engine::GameObject::Find("currentLevel"); }
    template <class T>
    T* First() {
        auto found = Level()->GetComponentsInChildren<T>(false);
        return found.empty() ? nullptr : found.front();
    }
    engine::Rigidbody2D& Body() { return *ball->ballRigid.Get(); }
    static Vector2 Where(const engine::Component* c) {
        engine::Vector3 p = c->transform()->position();
        return {p.x, p.y};
    }

    // A touch as the rocker gives it: press, one drag step aiming along `heading`, release.
    void Shoot(Vector2 heading) {
        float degrees = std::atan2(heading.y, heading.x) * engine::kRad2Deg;
        ball->OnMoveStart();
        ball->OnMoveInfo(engine::QuaternionFromZ(90.0f - degrees), 1);
        ball->HandleMoveEnd();
    }
    // Puts the ball `distance` units before `object` on the side `from`, and shoots it at it.
    void ShootAt(const engine::Component* object, Vector2 from, float distance = 1.5f) {
        Vector2 target = Where(object);
        Vector2 start = target + glm::normalize(from) * distance;
        Body().SetPosition(start);
        ball->transform()->SetPosition({start.x, start.y, 0});
        Shoot(glm::normalize(target - start));
    }
    // Frames of 1/60 s until `done` holds, at most `seconds` of them.
    bool StepUntil(const std::function<bool()>& done, float seconds = 2) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::PrefsStore prefs;
    BallControl* ball = nullptr;
};

TEST_F(ObjectTestLevelTest, TheSandboxBuildsTheLevelAsTheGameDoes) {
    EXPECT_EQ(ball->gameObject()->name(), "ball");
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(Level(), "ball"), ball->gameObject())
        << "the placeholder is gone";
    EXPECT_TRUE(TolvikUtils::FindObjectByNameInAllChildren(Level(), "1")->activeSelf());
    EXPECT_FALSE(TolvikUtils::FindObjectByNameInAllChildren(Level(), "2")->activeSelf());
    EXPECT_FALSE(TolvikUtils::FindObjectByNameInAllChildren(Level(), "3")->activeSelf());
    EXPECT_EQ(GM().mLeftTargetNum, LevelBuild::GetTargetNumbers(Level()));
    EXPECT_GT(GM().mLeftTargetNum, 0);
    EXPECT_TRUE(GM().IsPause()) << "the clock waits for the first shot";
    EXPECT_FLOAT_EQ(GM().mCurrentLeftTime, GM().GetCurrentLifeTime());
    EXPECT_FLOAT_EQ(GM().CurrentSlowTime, GM().GetCurrentSlowTime());
    EXPECT_EQ(GM().currentStyleNo, LevelBuild::kTileStyle);
    // The skill box lies on the skill map and shows only with it, when a box is due.
    engine::GameObject* skillMap = TolvikUtils::FindObjectByNameInAllChildren(Level(), "SkillMap");
    auto boxes = Level()->GetComponentsInChildren<SkillBox>(true);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->transform()->IsChildOf(skillMap->transform()));
    EXPECT_EQ(skillMap->activeSelf(), GM().IsCreateSkillBox());
    EXPECT_EQ(boxes[0]->gameObject()->activeInHierarchy(), GM().IsCreateSkillBox());
}

TEST_F(ObjectTestLevelTest, TheFirstShotLeavesAtNormalSpeedAndKeepsItsSpeedRules) {
    Shoot({1, 0});
    EXPECT_FALSE(GM().IsPause());
    EXPECT_NEAR(Body().velocity().x, ball->normalSpeed, 1e-4);
    EXPECT_NEAR(Body().velocity().y, 0, 1e-4);
    // A fast ball keeps its speed up to the ceiling; a slow one is raised to the launch speed.
    for (auto [speed, kept] : {std::pair{40.0f, 30.0f - 10.0f / 60.0f}, std::pair{4.0f, 10.0f}}) {
        Body().SetVelocity({speed, 0});
        ball->BallMove();
        EXPECT_NEAR(ball->currentSpeed, kept, 1e-3) << speed;
    }
}

TEST_F(ObjectTestLevelTest, TheLevelsHazardsActOnTheBall) {
    struct Case {
        const char* name;
        std::function<engine::Component*()> object;  // found after each fresh build
        Vector2 from;
        std::function<bool(const BallControl&, const GameManager&)> happened;
    };
    const Case cases[] = {
        {"a spike kills by thorn",
         [this] { return First<Spike>(); },
         {1, 0},
         [](const BallControl& b, const GameManager& gm) {
             return b.isTouchThorn && b.isDie && gm.isThornKill;
         }},
        {"ice freezes after its warning",
         [this] { return First<IceGround>(); },
         {-1, 0},
         [](const BallControl& b, const GameManager&) { return b.isIce; }},
        {"a cannon holds the ball",
         [this] { return First<Cannon>(); },
         {0, -1},
         [](const BallControl& b, const GameManager&) { return b.isInCannon; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        engine::Component* object = c.object();
        ASSERT_NE(object, nullptr);
        ShootAt(object, c.from);
        EXPECT_TRUE(StepUntil([&] { return c.happened(*ball, GM()); }, 3));
    }
}

TEST_F(ObjectTestLevelTest, TheCannonFiresAlongItsUpAxisAt45) {
    Cannon* cannon = First<Cannon>();
    ASSERT_NE(cannon, nullptr);
    ShootAt(cannon, {0, -1});
    ASSERT_TRUE(StepUntil([&] { return ball->isInCannon; }));
    ASSERT_TRUE(StepUntil([&] { return !ball->isInCannon; }, 1));
    engine::Vector3 up = cannon->transform()->rotation() * engine::Vector3(0, 1, 0);
    Vector2 v = Body().velocity();
    EXPECT_NEAR(glm::length(v), 45, 45 * 0.02);
    EXPECT_NEAR(v.x / glm::length(v), up.x, 1e-3);
    EXPECT_NEAR(v.y / glm::length(v), up.y, 1e-3);
}

TEST_F(ObjectTestLevelTest, ATeleporterMovesTheBallToItsPartnerAtTheSameVelocity) {
    // The turrets sweep the exit; here only the teleporter is to act on the ball.
    for (auto* laser : Level()->GetComponentsInChildren<LaserCannon>(false))
        laser->gameObject()->SetActive(false);
    for (auto* turret : Level()->GetComponentsInChildren<BulletCannon>(false))
        turret->gameObject()->SetActive(false);
    Delivery* entry = engine::GameObject::Find("teleporterA")->GetComponent<Delivery>();
    Delivery* exit = engine::GameObject::Find("teleporterB")->GetComponent<Delivery>();
    ASSERT_TRUE(entry && exit);
    ShootAt(entry, {0, -1});
    // The velocity of the last frame before the jump against the first one after it.
    Vector2 before = Body().velocity();
    ASSERT_TRUE(StepUntil([&] {
        if (glm::length(Where(ball) - Where(exit)) < 1.0f) return true;
        before = Body().velocity();
        return false;
    }));
    Vector2 after = Body().velocity();
    EXPECT_NEAR(after.x, before.x, 0.1f);
    EXPECT_NEAR(after.y, before.y, 0.1f);
    EXPECT_GT(after.y, 5) << "still flying up, as it entered";
}

}  // namespace
}  // namespace slingball::test
