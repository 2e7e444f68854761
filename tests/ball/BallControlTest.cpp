#include <gtest/gtest.h>

#include "ball/BallControl.h"
#include "ball/HandlePanel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/ball/BallFixture.h"

namespace slingball::test {
namespace {

using engine::Vector2;

// A ball and rocker in an empty world; the rocker is driven through its handlers, with
// positions in the panel's plane.
class BallControlTest : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        panel = MakeRocker();
        ball = MakeBall();
        ball->ballRigid->SetDrag(0);
        ball->RollingEvent.Add([this] { ++rolling; });
        Skills().OnSkillTouch.Add([this](bool t) { touchEvents.push_back(t); });
        Step();  // the ball subscribes to the rocker when first active
    }
    void Press(Vector2 at = {0, 0}) { panel->OnRockerPointerDown(nullptr, at); }
    void Drag(Vector2 to) { panel->OnRockerDraging(nullptr, to); }
    void Release() { panel->OnRockerDragEnd(nullptr, {0, 0}); }
    Vector2 Velocity() const { return ball->ballRigid->velocity(); }
    void Launch() {
        Press();
        Drag({50, 0});
        Release();
    }
    // Starts the touch lesson with the asset root on a fixture folder that holds the overlay
    // "UI/Prefabs/tutorial2" or not.
    void StartLessonWith(bool overlay) {
        testing_support::TempDir assets;
        if (overlay) assets.Write("UI/Prefabs/tutorial2.prefab.json", R"({"name": "tutorial2"})");
        engine::Resources::SetRoot(assets.Path());
        ball->StartLearn2();
        engine::Resources::SetRoot(AssetRoot());
    }

    HandlePanel* panel = nullptr;
    BallControl* ball = nullptr;
    int rolling = 0;
    std::vector<bool> touchEvents;
};

TEST_F(BallControlTest, PressAndReleaseBeforeTheFirstLaunchLaunchesNothing) {
    Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.05f);
    EXPECT_FALSE(ball->isTouch);  // before the first launch a press alone is no touch
    Release();
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    EXPECT_FALSE(GM().mIsLevelStart);
    EXPECT_EQ(rolling, 1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(ball->isTouched);
}

TEST_F(BallControlTest, DragAndReleaseLaunchesAlongTheDragAtNormalSpeed) {
    Press();
    Drag({50, 0});  // straight right
    EXPECT_TRUE(ball->isTouch);
    EXPECT_TRUE(ball->isShootingOut);
    EXPECT_EQ(touchEvents, std::vector<bool>{true});
    Release();
    EXPECT_NEAR(Velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(Velocity().y, 0.0f, 1e-4f);
    EXPECT_TRUE(GM().mIsLevelStart);
    EXPECT_EQ(touchEvents, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    // The root turns to the heading − 90°.
    EXPECT_NEAR(engine::EulerFromQuaternion(ball->transform()->rotation()).z, 270.0f, 1e-3f);
}

TEST_F(BallControlTest, DragStraightUpLaunchesStraightUp) {
    Press();
    Drag({0, 80});
    Release();
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Velocity().y, 10.0f, 1e-4f);
}

TEST_F(BallControlTest, ReleaseWithoutDragRelaunchesAlongTheLastAim) {
    Press();
    Drag({0, 80});
    Release();
    ball->ballRigid->SetVelocity({-3, 0});  // knocked sideways, slower than normal
    Step();
    Press();
    Release();
    EXPECT_NEAR(Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Velocity().y, 10.0f, 1e-4f);  // raised to the normal speed
    EXPECT_EQ(rolling, 2);
}

TEST_F(BallControlTest, InvertedAimFliesOppositeToTheDrag) {
    engine::PlayerPrefs::SetInt("is_aim_on", 1);
    panel->InitUI();
    EXPECT_TRUE(HandlePanel::IsInvertAim);
    Press();
    Drag({50, 0});
    EXPECT_NEAR(engine::EulerFromQuaternion(ball->AimToAngle).z, 270.0f, 1e-3f);
    Release();
    EXPECT_NEAR(Velocity().x, -10.0f, 1e-4f);
    engine::PlayerPrefs::SetInt("is_aim_on", 0);
    panel->InitUI();
}

TEST_F(BallControlTest, KeptSpeedIsCappedDecayedOrRaised) {
    struct Case {
        float speed;
        float expected;  // in units of (value, times normalSpeed × dt subtracted)
        bool decays;
    };
    const Case cases[] = {{40, 30, true}, {20, 20, true}, {4, 10, false}, {10, 10, false}};
    for (const Case& c : cases) {
        ball->ballRigid->SetVelocity({0, c.speed});
        ball->BallMove();
        float expected = c.decays ? c.expected - 10 * engine::Time::deltaTime() : c.expected;
        EXPECT_NEAR(ball->currentSpeed, expected, 1e-4f) << c.speed;
        EXPECT_NEAR(ball->currentDirection.y, 1.0f, 1e-5f);
    }
    // At rest the kept speed of the last moving frame stays.
    ball->ballRigid->SetVelocity({0, 0});
    ball->BallMove();
    EXPECT_NEAR(ball->currentSpeed, 10.0f, 1e-4f);
}

TEST_F(BallControlTest, FastBallIsRelaunchedAtItsKeptSpeed) {
    Press();
    Drag({50, 0});
    Release();
    ball->ballRigid->SetVelocity({40, 0});
    Step();
    float kept = ball->currentSpeed;
    EXPECT_NEAR(kept, 30 - 10 * engine::Time::deltaTime(), 1e-3f);
    Press();
    Drag({0, 50});
    Release();
    EXPECT_NEAR(Velocity().y, kept, 1e-3f);
}

TEST_F(BallControlTest, BallSkinIsSquashedAlongItsPathCharacterSkinIsNot) {
    struct Case {
        float speed;
        engine::Vector3 scale;
    };
    const Case cases[] = {
        {10, {0.5f, 1.1f, 1}}, {25, {0.5f, 1.1f, 1}}, {5, {0.75f, 1.05f, 1}}, {0, {1, 1, 1}}};
    ASSERT_EQ(ball->SkillType, "ball");
    for (const Case& c : cases) {
        ball->ballRigid->SetVelocity({c.speed, 0});
        ball->BallMove();
        engine::Vector3 s = ball->ballScaleGo->transform()->localScale();
        EXPECT_NEAR(s.x, c.scale.x, 1e-5f) << c.speed;
        EXPECT_NEAR(s.y, c.scale.y, 1e-5f) << c.speed;
    }
    // Moving right: the root follows the velocity's heading + 90°.
    ball->ballRigid->SetVelocity({0, 5});
    ball->BallMove();
    EXPECT_NEAR(engine::EulerFromQuaternion(ball->transform()->rotation()).z, 180.0f, 1e-3f);

    GM().PauseGame();
    ball->ballRigid->SetVelocity({10, 0});
    ball->BallMove();
    EXPECT_EQ(ball->ballScaleGo->transform()->localScale(), engine::Vector3(1, 1, 1));
    GM().ResumeGame();

    ball->SkillType = "people";
    ball->ballScaleGo->transform()->SetLocalScale({1, 1, 1});
    ball->BallMove();
    EXPECT_EQ(ball->ballScaleGo->transform()->localScale(), engine::Vector3(1, 1, 1));
}

TEST_F(BallControlTest, HeldTouchEndsByItselfAfterTheRealTimeAllowance) {
    Press();
    Drag({50, 0});
    double gameStart = engine::Time::time();
    RunFor(2.9);
    EXPECT_TRUE(ball->isTouch);
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    RunFor(0.2);
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FALSE(panel->isTouch);
    EXPECT_NEAR(Velocity().x, 10.0f, 1e-3f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_LT(engine::Time::time() - gameStart, 0.5);  // about 0.15 s of game time at 0.05
    // The later release of the finger is no second launch.
    Release();
    EXPECT_EQ(rolling, 1);
}

TEST_F(BallControlTest, ReleaseWhileFrozenEndsTheTouchWithoutLaunch) {
    Press();
    Drag({50, 0});
    ball->isIce = true;
    Release();
    EXPECT_EQ(Velocity(), Vector2(0, 0));
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(touchEvents, (std::vector<bool>{true, false}));
    EXPECT_EQ(rolling, 0);
    EXPECT_TRUE(GM().mIsLevelStart);
}

TEST_F(BallControlTest, InputIsCancelledWhileTheBallMayNotBeSteered) {
    ball->isDie = true;
    Press();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ball->isTouch);
    EXPECT_TRUE(touchEvents.empty());
    Release();
    EXPECT_EQ(Velocity(), Vector2(0, 0));

    // A drag that arrives once the ball may not be steered cancels and ends the touch.
    ball->isDie = false;
    Press();
    Drag({50, 0});
    ASSERT_TRUE(ball->isTouch);
    ball->isInCannon = true;
    Drag({60, 0});
    EXPECT_FALSE(ball->isTouch);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(Velocity(), Vector2(0, 0));  // cancelled first, so the release launches nothing
}

TEST_F(BallControlTest, CollisionEndsTheCannonStatus) {
    Wall({2.5f, 0}, {1, 20});
    GM().SetBallCannonStatus(true);
    Press();
    Drag({50, 0});
    Release();
    GM().SetBallCannonStatus(true);
    RunFor(0.5);
    EXPECT_FALSE(GM().mIsCannonBall);
    EXPECT_LT(Velocity().x, 1.0f);  // met the wall (no bounce without a physics material)
}

TEST_F(BallControlTest, SkinSetsSpeedDragAndTheWornChildren) {
    GM().SetCurrentBallNo(1);  // ball_01: speed 10, drag 0.5
    GM().SetCurrentTrailNo(2);
    ball->SetBallSkin();
    EXPECT_EQ(ball->SkinName, "ball_01");
    EXPECT_FLOAT_EQ(ball->normalSpeed, 10.0f);
    EXPECT_FLOAT_EQ(ball->ballRigid->drag(), 0.5f);
    engine::GameObject* sprite = ball->ballSpriteGo.Get();
    EXPECT_TRUE(sprite->transform()->Find("ball3DLayer/ball_01")->gameObject()->activeSelf());
    EXPECT_FALSE(sprite->transform()->Find("ball3DLayer/ball_17")->gameObject()->activeSelf());
    EXPECT_FALSE(sprite->transform()->Find("peopleLayer/people_cat")->gameObject()->activeSelf());
    ASSERT_TRUE(ball->Trail);
    EXPECT_EQ(ball->Trail->gameObject()->name(), "trail_02");
}

TEST_F(BallControlTest, TutorialHoldsTheGameUntilAHeldAim) {
    GM().subLevel = 2;
    ASSERT_EQ(GM().GetCurrentShowBigLevel(), 1);
    ASSERT_TRUE(ball->CheckShowTouchLearn());
    StartLessonWith(true);
    ASSERT_TRUE(ball->mTutorial2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    Press();
    Drag({50, 0});
    RunFor(0.1);
    Release();
    EXPECT_TRUE(ball->isShowTouchLearn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);

    Press();
    Drag({50, 0});
    RunFor(0.3);
    Release();
    EXPECT_FALSE(ball->isShowTouchLearn);
    EXPECT_TRUE(ball->isFinishTouchLearn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(Velocity().x, 10.0f, 1e-4f);
    EXPECT_FALSE(ball->CheckShowTouchLearn());
    Step();
    EXPECT_FALSE(ball->mTutorial2);  // the overlay went
}

TEST_F(BallControlTest, MissingTutorialOverlaySkipsTheLessonWithoutFreezing) {
    GM().subLevel = 2;
    ASSERT_TRUE(ball->CheckShowTouchLearn());
    StartLessonWith(false);
    EXPECT_TRUE(quiet.Contains("UI/Prefabs/tutorial2"));
    EXPECT_FALSE(ball->isShowTouchLearn);
    EXPECT_FALSE(ball->CheckShowTouchLearn());  // not asked for again on the next trigger
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // A quick flick plays on as anywhere else.
    Press();
    Drag({50, 0});
    RunFor(0.1);
    Release();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_NEAR(Velocity().x, 10.0f, 1e-4f);
}

// A tap that may not steer starts nothing: after the finish, on a dead ball, or when the level
// finishes under a held touch and the next drag step ends it. The sub level stays as it was,
// and a countdown run out afterwards adds no second failure.
TEST_F(BallControlTest, ATapThatMayNotSteerStartsNothing) {
    enum class When { Finished, Dead, FinishedUnderTheFinger };
    struct Case {
        const char* name;
        When when;
        int dieTimes;
    };
    const Case cases[] = {
        {"finished", When::Finished, 0},
        {"dead", When::Dead, 1},
        {"finished under the finger", When::FinishedUnderTheFinger, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->gameObject()->SetActive(false);
        engine::Destroy(ball->gameObject());
        Step();
        GM().SetLevelTargetNum(1);  // the launch below starts the sub level afresh
        GM().mBigLevelDieTime = 0;
        ball = MakeBall();
        ball->ballRigid->SetDrag(0);
        Step();

        Launch();
        ASSERT_TRUE(GM().mIsLevelStart);
        const int starts = GM().playcountBeforeEnterbackground;
        auto finish = [this] {
            GM().DestroyTargetNoAni();
            GM().DestroyTarget();
            GM().PauseGame();  // as the scene does on the finish
        };
        switch (c.when) {
            case When::Finished:
                finish();
                break;
            case When::Dead:
                GM().LevelFail();
                ASSERT_TRUE(ball->isDie);
                break;
            case When::FinishedUnderTheFinger:
                Press();
                Drag({0, 50});
                ASSERT_TRUE(ball->isTouch);
                finish();
                Drag({0, 60});
                break;
        }
        const bool finished = GM().mIsLevelFinish, failed = GM().mIsLevelFail;
        Press();
        Release();
        Launch();

        EXPECT_EQ(GM().playcountBeforeEnterbackground, starts) << "no second start";
        EXPECT_FALSE(GM().mIsLevelStart);
        EXPECT_EQ(GM().mIsLevelFinish, finished);
        EXPECT_EQ(GM().mIsLevelFail, failed);
        EXPECT_TRUE(GM().IsPause());
        GM().CountDownStep(100);  // the whole countdown runs out
        EXPECT_EQ(GM().mBigLevelDieTime, c.dieTimes);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

}  // namespace
}  // namespace slingball::test
