/*
 * Runs the ball's visual components in a small engine world and checks what they leave on
 * transforms, animator parameters, particles and the camera. The fixtures build a body, skin,
 * sprite, particle system or camera, attach the component under test, and advance frames with Step
 * or raise the ball's events directly. Many tests loop over a table of cases, and several destroy
 * a case's objects before the next one so that nothing carries over. Where a component works on
 * its parent's or the world's space, the setup is turned, scaled or offset on purpose, so that a
 * mix-up of spaces changes the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ball/BallControl.h"
#include "ball/BallRotate.h"
#include "ball/CameraMove.h"
#include "ball/DropShadow.h"
#include "ball/ParticleSystemTarget.h"
#include "ball/PeopleAnimation.h"
#include "ball/PeopleRotate.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/ball/BallFixture.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Same rotation (either sign of the quaternion).
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
    float d = std::abs(glm::dot(a, b));
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // limit lets through a difference of about half a degree.
    if (d > 1 - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ (|dot| = " << d << ")";
}

float Mod360(float degrees) {
    // fmod keeps the sign of its input: -20 stays -20 and has to be lifted to 340.
    float m = std::fmod(degrees, 360.f);
    return m < 0 ? m + 360.f : m;
}

// Each engine starts the clocks and the time scale afresh.
class DisplayFixture : public testing_support::EngineFixture {
protected:
    // A body at the origin moving at `velocity`, and a model object under it (the skin).
    engine::Rigidbody2D* Body(Vector2 velocity) {
        GameObject* root = GameObject::Create("ball");
        auto* body = root->AddComponent<engine::Rigidbody2D>();
        // Without gravity the velocity stays what the case asked for, so the expected angles can
        // be worked out from it.
        body->SetGravityScale(0);
        body->SetVelocity(velocity);
        return body;
    }
    // The model is a child of the body's object, so the tests that destroy that object at the end
    // of a case take the model with it.
    static GameObject* Model(engine::Rigidbody2D* body) {
        return GameObject::Create("model", body->transform());
    }
};

// ---- Registration --------------------------------------------------------------------------

TEST(DisplayRegistration, EveryComponentIsKnownByNameWithItsFields) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"BallRotate", {"ballRigid"}},
        {"PeopleAnimation", {"ball"}},
        {"PeopleRotate", {"ballRigid"}},
        {"DropShadow", {"ShadowOffset"}},
        {"ParticleSystemTarget", {"Speed", "SpeedSmoothness", "Target"}},
        {"CameraMove", {"Release", "time"}},
        {"RadialBlurEffect",
         {"shader", "blurFactor", "lerpFactor", "downSampleFactor", "blurCenter"}},
    };
    for (const auto& [name, fields] : expected) {
        const engine::ComponentType* type = engine::ComponentRegistry::Find(name);
        // Stops the test on an unknown name, since the field lookups below go through this
        // pointer.
        ASSERT_TRUE(type) << name;
        for (const std::string& field : fields)
            EXPECT_TRUE(type->FindField(field)) << name << "." << field;
    }
    EXPECT_TRUE(engine::ComponentRegistry::Find("CameraMove")->FindMethod("ReleaseCamera"));
}

// ---- BallRotate ----------------------------------------------------------------------------

using BallRotation = DisplayFixture;

TEST_F(BallRotation, RollsInWorldSpaceAboutTheAxisAcrossTheMotionEachFrame) {
    struct Case {
        Vector2 velocity;
        float timeScale;
        Vector3 perFrame;  // Euler degrees: (n.y, -n.x, 0) × |v| × 120 × 0.02 × scale
    };
    // For {3, 4} the speed is 5 and n is (0.8, 0.6), so the turn is 5 × 120 × 0.02 = 12 degrees,
    // split into 9.6 about x and -7.2 about y.
    const Case cases[] = {
        {{5, 0}, 1, {0, -12, 0}},
        {{0, -4}, 0.5f, {-4.8f, 0, 0}},
        {{3, 4}, 1, {9.6f, -7.2f, 0}},
    };
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.timeScale);
        // The fixed step shrinks with the time scale. At scale 0.5 it is 0.01, which gives the
        // second case 4 × 120 × 0.01 = 4.8 degrees.
        engine::Time::SetFixedDeltaTime(0.02f * c.timeScale);
        engine::Rigidbody2D* body = Body(c.velocity);
        GameObject* model = Model(body);
        // A start other than the identity is needed to tell the order of multiplication: from the
        // identity, a turn in world space and one in the model's own space would look the same.
        const Quaternion start = engine::QuaternionFromZ(30);
        model->transform()->SetRotation(start);
        model->AddComponent<BallRotate>()->ballRigid = engine::Ref<engine::Rigidbody2D>(body);
        Step();
        // World space: the step is applied before (outside) the model's own turn.
        const Quaternion step = engine::QuaternionFromEuler(c.perFrame);
        EXPECT_TRUE(SameRotation(model->transform()->rotation(), step * start))
            << c.velocity.x << ", " << c.velocity.y;
        Step();
        // The second frame must add to the first one's result rather than start again from the
        // initial rotation.
        EXPECT_TRUE(SameRotation(model->transform()->rotation(), step * step * start));
        engine::DestroyImmediate(body->gameObject());
    }
}

// Three separate reasons to stand still: a zero velocity, which has no direction to roll in, a
// body taken out of the simulation after it was given a velocity, and a reference that was not
// set.
TEST_F(BallRotation, StandsStillAtRestWhenNotSimulatedOrWithoutBody) {
    engine::Rigidbody2D* resting = Body({0, 0});
    GameObject* a = Model(resting);
    a->AddComponent<BallRotate>()->ballRigid = engine::Ref<engine::Rigidbody2D>(resting);

    engine::Rigidbody2D* parked = Body({5, 0});
    parked->SetSimulated(false);
    GameObject* b = Model(parked);
    b->AddComponent<BallRotate>()->ballRigid = engine::Ref<engine::Rigidbody2D>(parked);

    GameObject* c = GameObject::Create("loose");
    c->AddComponent<BallRotate>();

    Step(3);
    // The quaternion takes w first, so (1, 0, 0, 0) is the identity that each object started with.
    for (GameObject* go : {a, b, c})
        EXPECT_TRUE(SameRotation(go->transform()->rotation(), Quaternion(1, 0, 0, 0)))
            << go->name();
}

// ---- PeopleRotate --------------------------------------------------------------------------

using PeopleRotation = DisplayFixture;

TEST_F(PeopleRotation, LeansBackGoingUpForwardGoingDownAndUprightOtherwise) {
    struct Case {
        Vector2 velocity;
        float lean;
    };
    // The sign of the vertical speed picks the lean, and its size plays no part: 3 up gives -20,
    // and 1 down gives 40 even while moving sideways. Purely level motion counts as neither.
    for (const Case& c : {Case{{0, 3}, -20}, Case{{2, -1}, 40}, Case{{5, 0}, 0}, Case{{0, 0}, 0}}) {
        engine::Rigidbody2D* body = Body(c.velocity);
        GameObject* skin = Model(body);
        // The x angle of 15 must be replaced in every case, also by 0 at rest, while y and z must
        // keep their 30 and 10.
        skin->transform()->SetLocalEulerAngles({15, 30, 10});
        skin->AddComponent<PeopleRotate>()->ballRigid = engine::Ref<engine::Rigidbody2D>(body);
        Step();
        Vector3 e = skin->transform()->localEulerAngles();
        // Both sides are brought into 0 to 360 because a lean of -20 may be read back as 340.
        EXPECT_NEAR(Mod360(e.x), Mod360(c.lean), 1e-3f) << c.velocity.x << ", " << c.velocity.y;
        EXPECT_NEAR(e.y, 30, 1e-3f);
        EXPECT_NEAR(e.z, 10, 1e-3f);
        engine::DestroyImmediate(body->gameObject());
    }
}

// ---- PeopleAnimation -----------------------------------------------------------------------

class PeopleAnimations : public BallFixture {
protected:
    void SetUp() override {
        BallFixture::SetUp();
        ball = MakeBall();
        std::string error;
        // The single state has no transitions, so nothing in the controller uses up a raised
        // trigger. It stays readable until a test resets it.
        nlohmann::json controller = nlohmann::json::parse(R"({
            "states": [{"name": "people@Idle"}],
            "parameters": [{"name": "Touch", "type": "trigger"}, {"name": "Jump", "type": "trigger"},
                           {"name": "Success", "type": "bool"}, {"name": "Die", "type": "bool"},
                           {"name": "Ice", "type": "bool"}, {"name": "Speed", "type": "float"}]})");
        auto asset = engine::AnimatorController::FromJson(controller, "test", error);
        ASSERT_TRUE(asset) << error;
        skin = GameObject::Create("people_cat");
        skin->SetActive(false);  // so that the reference is set before it wakes
        animator = skin->AddComponent<engine::Animator>();
        animator->controller = asset;
        people = skin->AddComponent<PeopleAnimation>();
        people->ball = engine::Ref<BallControl>(ball);
        skin->SetActive(true);
    }

    // Every parameter, as 0 / 1 (the speed as it is).
    std::vector<float> Params() const {
        // GetBool is used for the triggers as well as the bools, so a pending trigger reads as 1
        // beside them.
        return {animator->GetBool("Touch") ? 1.f : 0.f, animator->GetBool("Jump") ? 1.f : 0.f,
                animator->GetBool("Success") ? 1.f : 0.f, animator->GetBool("Die") ? 1.f : 0.f,
                animator->GetBool("Ice") ? 1.f : 0.f};
    }
    // IdleEvent is left out because it clears parameters, which could hide an event that got
    // through. DieEvent carries true for the same reason: false would leave no trace.
    void RaiseAll() {
        ball->RollingEvent.Invoke();
        ball->JumpEvent.Invoke();
        ball->DanceEvent.Invoke();
        ball->DieEvent.Invoke(true);
        ball->IceEvent.Invoke();
    }

    BallControl* ball = nullptr;
    GameObject* skin = nullptr;
    engine::Animator* animator = nullptr;
    PeopleAnimation* people = nullptr;
};

TEST_F(PeopleAnimations, EachLookEventSetsItsParameter) {
    // Params: Touch, Jump, Success, Die, Ice.
    ball->RollingEvent.Invoke();
    EXPECT_EQ(Params(), (std::vector<float>{1, 0, 0, 0, 0}));
    // Cleared by hand so that the next comparison sees just the effect of the next event.
    animator->ResetTrigger("Touch");

    ball->DanceEvent.Invoke();
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 1, 0, 0}));
    ball->JumpEvent.Invoke();  // a jump ends the success pose
    EXPECT_EQ(Params(), (std::vector<float>{0, 1, 0, 0, 0}));
    animator->ResetTrigger("Jump");

    // Die follows the value the event carries, so the same event both sets and clears it.
    ball->DieEvent.Invoke(true);
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 1, 0}));
    ball->DieEvent.Invoke(false);
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 0, 0}));

    ball->IceEvent.Invoke();
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 0, 1}));
    // Ice has no event of its own here that clears it; going idle does.
    ball->IdleEvent.Invoke();
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 0, 0}));
}

TEST_F(PeopleAnimations, SpeedFollowsTheBallEveryFrame) {
    ball->ballRigid->SetVelocity({3, 4});
    Step();
    // The animator gets the speed divided by 5, so {3, 4} gives about 1. The expected value uses
    // the velocity after the step, because the step may have changed it.
    EXPECT_NEAR(animator->GetFloat("Speed"), glm::length(ball->ballRigid->velocity()) / 5, 1e-5f);
    // Guards the comparison above, which would also hold if the ball had stopped and both sides
    // were 0.
    EXPECT_GT(animator->GetFloat("Speed"), 0.5f);
    ball->ballRigid->SetVelocity({0, 0});
    Step();
    EXPECT_EQ(animator->GetFloat("Speed"), 0);
}

TEST_F(PeopleAnimations, AnInactiveOrDisabledComponentIgnoresTheEvents) {
    people->SetEnabled(false);
    RaiseAll();
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 0, 0}));

    people->SetEnabled(true);
    skin->SetActive(false);
    RaiseAll();
    EXPECT_EQ(Params(), (std::vector<float>{0, 0, 0, 0, 0}));  // read from the idle animator

    // Hearing an event again shows that the silence before came from being disabled or inactive,
    // not from a subscription lost for good.
    skin->SetActive(true);
    ball->IceEvent.Invoke();
    EXPECT_TRUE(animator->GetBool("Ice"));
}

TEST_F(PeopleAnimations, LeavesTheBallsEventsWhenDestroyed) {
    // The counts are compared with those taken beforehand, so the test does not depend on how many
    // other listeners the ball has.
    const size_t rolling = ball->RollingEvent.Count(), die = ball->DieEvent.Count();
    engine::DestroyImmediate(skin);
    EXPECT_EQ(ball->RollingEvent.Count(), rolling - 1);
    EXPECT_EQ(ball->DieEvent.Count(), die - 1);
    RaiseAll();  // nothing left to call
}

TEST_F(PeopleAnimations, ACopySubscribesOnItsOwn) {
    const size_t rolling = ball->RollingEvent.Count();
    GameObject* copy = engine::Instantiate(*skin);
    // The copy has to subscribe as part of Instantiate, before any frame has run.
    EXPECT_EQ(ball->RollingEvent.Count(), rolling + 1);
    engine::DestroyImmediate(copy);
    EXPECT_EQ(ball->RollingEvent.Count(), rolling);
    // The count alone cannot tell whose subscription was removed with the copy. Raising the event
    // shows that it was not the original's.
    ball->RollingEvent.Invoke();
    EXPECT_TRUE(animator->GetBool("Touch"));  // the original still listens
}

// ---- DropShadow ----------------------------------------------------------------------------

// Moves, turns and squashes its object in Update, as the ball does before LateUpdate.
class Mover : public engine::Component {
public:
    void Update() override {
        // Counted before use, so the first frame puts the object at x = 1 and the second at x = 2,
        // turned by 50 degrees.
        ++frames;
        transform()->SetPosition({1.f * frames, 2, 0});
        transform()->SetRotation(engine::QuaternionFromZ(25.f * frames));
        transform()->SetLocalScale({0.5f, 1.1f, 1});
    }
    int frames = 0;
};

class DropShadows : public DisplayFixture {
protected:
    engine::SpriteRenderer* SpriteObject(GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("ballSprite", parent ? parent->transform() : nullptr);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::Create(
            std::make_shared<engine::Texture>(2, 2, std::vector<uint8_t>(16, 255)), {0.5f, 0.5f},
            2);
        // The layer and the order are given distinct values because the shadow treats them
        // differently: it takes over the layer but has an order of 1 whatever the sprite's is.
        r->sortingLayerName = "Ball";
        r->sortingOrder = 7;
        return r;
    }
    // Looks by name under the object and gives null when there is no such child, so callers check
    // the result before using it.
    static GameObject* ShadowOf(GameObject* go) {
        engine::Transform* t = go->transform()->Find("Shadow");
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(DropShadows, AddsAShadowChildWithTheSameSpriteAndTheShadowMaterial) {
    engine::SpriteRenderer* sprite = SpriteObject();
    // The shadow inherits this scale as a child. Its own local scale must therefore stay 1, as
    // copying the 3 would enlarge it to 9 times.
    sprite->transform()->SetLocalScale({3, 3, 1});
    sprite->gameObject()->AddComponent<DropShadow>();
    GameObject* shadow = ShadowOf(sprite->gameObject());
    ASSERT_TRUE(shadow);
    auto* r = shadow->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sprite, sprite->sprite);
    ASSERT_TRUE(r->material);
    EXPECT_EQ(r->material,
              engine::Resources::Load<engine::Material>("Entities/Materials/ShadowMat"));
    EXPECT_TRUE(r->material->silhouette);
    EXPECT_LT(r->material->tint.a, 1);  // translucent
    EXPECT_EQ(r->sortingLayerName, "Ball");
    EXPECT_EQ(r->sortingOrder, 1);
    EXPECT_EQ(shadow->transform()->localScale(), Vector3(1, 1, 1));
}

TEST_F(DropShadows, FollowsAfterTheFramesUpdatesAtAWorldOffsetWithTheSpritesRotation) {
    struct Case {
        Vector2 offset;
        bool customOffset;
    };
    // The first case leaves the offset alone and so also pins the default of {0, -0.2}; the second
    // sets its own.
    for (const Case& c : {Case{{0, -0.2f}, false}, Case{{0.3f, -0.5f}, true}}) {
        GameObject* root = GameObject::Create("ball");
        engine::SpriteRenderer* sprite = SpriteObject(root);
        // The mover runs after the shadow's own component: only a step after the updates
        // catches its move in the same frame.
        auto* drop = sprite->gameObject()->AddComponent<DropShadow>();
        root->AddComponent<Mover>();
        if (c.customOffset) drop->ShadowOffset = c.offset;
        EXPECT_EQ(drop->ShadowOffset, c.offset);
        Step(2);
        GameObject* shadow = drop->shadow();
        ASSERT_TRUE(shadow);
        engine::Transform* own = sprite->transform();
        EXPECT_EQ(own->position(), Vector3(2, 2, 0));  // moved this frame
        // The sprite is turned by 50 degrees and squashed by its parent at this point. An offset
        // applied in local space would be turned and squashed too, and would miss these world
        // positions.
        Vector3 at = shadow->transform()->position();
        EXPECT_NEAR(at.x, 2 + c.offset.x, 1e-4f);
        EXPECT_NEAR(at.y, 2 + c.offset.y, 1e-4f);
        EXPECT_TRUE(SameRotation(shadow->transform()->rotation(), own->rotation()));
        engine::DestroyImmediate(root);
    }
}

TEST_F(DropShadows, ACopyKeepsOneShadowAndAnObjectWithoutSpriteIsReported) {
    engine::SpriteRenderer* sprite = SpriteObject();
    sprite->gameObject()->AddComponent<DropShadow>();
    // The shadow child already exists and is copied along with the object, so the copied component
    // has to take over that child instead of adding a second one.
    GameObject* copy = engine::Instantiate(*sprite->gameObject());
    int shadows = 0;
    for (int i = 0; i < copy->transform()->childCount(); ++i)
        shadows += copy->transform()->GetChild(i)->gameObject()->name() == "Shadow";
    EXPECT_EQ(shadows, 1);
    // The copy must refer to the child under itself, not to the original's shadow.
    EXPECT_EQ(copy->GetComponent<DropShadow>()->shadow(), ShadowOf(copy));

    // The capture has to exist before the component is added, because the message is expected from
    // the adding itself, with no frame in between.
    engine::LogCapture capture;
    GameObject* bare = GameObject::Create("bare");
    bare->AddComponent<DropShadow>();
    EXPECT_TRUE(capture.Contains("DropShadow on 'bare'"));
    EXPECT_EQ(bare->transform()->childCount(), 0);
    Step();  // and it does nothing afterwards
}

// ---- ParticleSystemTarget --------------------------------------------------------------------

class ParticleTargets : public DisplayFixture {
protected:
    engine::ParticleSystem* System(engine::ParticleSystemSimulationSpace space, Vector3 at,
                                   float scale) {
        GameObject* go = GameObject::Create("particles");
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale({scale, scale, 1});
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // Stopped and with a rate of 0, the system adds no particles of its own, so the one placed
        // by hand is the one that the tests read at index 0.
        ps->Stop(false, true);
        ps->rateOverTime = 0;
        ps->simulationSpace = space;
        return ps;
    }
    // A still particle at `position` (simulation space) that has lived `age` of its 2 seconds.
    static void Add(engine::ParticleSystem* ps, Vector3 position, float age) {
        engine::Particle p;
        p.position = position;
        // With no velocity of its own, any movement of the particle comes from the pull.
        p.velocity = Vector3(0);
        p.startLifetime = 2;
        p.remainingLifetime = 2 - age;
        ps->particles().push_back(p);
    }
};

TEST_F(ParticleTargets, PullsEachParticleByItsAgeTowardsTheTargetInTheSimulationSpace) {
    using Space = engine::ParticleSystemSimulationSpace;
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({14, 0, 0});
    struct Case {
        Space space;
        float scale;
        float speed, smoothness, age;
        float expectedWorldX;  // the particle starts on the system's object
    };
    // The particle covers a share of the 4 units between 10 and 14. The share grows with the age
    // in seconds, not as a part of the 2-second lifetime: age 0.25 covers 0.25. Speed 3 turns age
    // 0.1 into 0.3, smoothness 2 turns 0.5 into 0.25, and at age 1.5 the share is held at 1.
    const Case cases[] = {
        {Space::World, 1, 1, 1, 0.25f, 10 + 4 * 0.25f},
        {Space::World, 1, 1, 2, 0.5f, 10 + 4 * 0.25f},  // 0.5 ^ 2
        {Space::World, 1, 3, 1, 0.1f, 10 + 4 * 0.3f},
        {Space::World, 1, 1, 1, 0, 10},     // newborn: stays
        {Space::World, 1, 1, 1, 1.5f, 14},  // held at the target
        {Space::Local, 1, 1, 1, 0.25f, 10 + 4 * 0.25f},
        {Space::Local, 2, 1, 1, 0.5f, 10 + 4 * 0.5f},  // scaled object: still towards the target
    };
    for (const Case& c : cases) {
        engine::ParticleSystem* ps = System(c.space, {10, 0, 0}, c.scale);
        // Both start at the system's object, which is (10, 0, 0) in world space and the origin in
        // local space.
        Add(ps, c.space == Space::World ? Vector3(10, 0, 0) : Vector3(0), c.age);
        auto* pull = ps->gameObject()->AddComponent<ParticleSystemTarget>();
        pull->Target = engine::Ref<engine::Transform>(target->transform());
        pull->Speed = c.speed;
        pull->SpeedSmoothness = c.smoothness;
        Step();
        ASSERT_EQ(ps->particleCount(), 1);
        Vector3 p = ps->particles()[0].position;
        // Local positions go back through the object's transform, scale included. At scale 2 the
        // target lies at local x = 2, half the way is 1, and that comes out as world x = 12.
        if (c.space == Space::Local) p = ps->transform()->TransformPoint(p);
        EXPECT_NEAR(p.x, c.expectedWorldX, 1e-4f)
            << "space " << static_cast<int>(c.space) << " age " << c.age;
        EXPECT_NEAR(p.y, 0, 1e-4f);
        engine::DestroyImmediate(ps->gameObject());
    }
}

TEST_F(ParticleTargets, WithoutTargetNothingMoves) {
    engine::ParticleSystem* ps = System(engine::ParticleSystemSimulationSpace::World, {0, 0, 0}, 1);
    // The particle is old enough to have been pulled noticeably in the cases above, so staying put
    // is due to the missing target and not to its age.
    Add(ps, {1, 1, 0}, 1);
    ps->gameObject()->AddComponent<ParticleSystemTarget>();
    Step();
    ASSERT_EQ(ps->particleCount(), 1);
    EXPECT_EQ(ps->particles()[0].position, Vector3(1, 1, 0));
}

// ---- CameraMove ----------------------------------------------------------------------------

class CameraMoves : public DisplayFixture {
protected:
    void SetUp() override {
        DisplayFixture::SetUp();
        GameObject* go = GameObject::Create("Main Camera");
        camera = go->AddComponent<engine::Camera>();
        move = go->AddComponent<CameraMove>();
        move->Release = false;  // held while the test sets up
        // One frame is run so that Time already holds a frame length when a test calls ScaleCamera
        // directly, without a step before it.
        Step();
    }
    void Place(float size, Vector3 at) {
        camera->orthographicSize = size;
        camera->transform()->SetPosition(at);
    }
    engine::Camera* camera = nullptr;
    CameraMove* move = nullptr;
};

TEST_F(CameraMoves, ScaleCameraZoomsInByTheUnscaledFrameTimeWithinItsLimits) {
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 1.f / 60);
    struct Case {
        float size, expected;
    };
    // The size shrinks by one unit per second and is held between 15 and 21: 30 drops straight to
    // 21, 15.005 - 1 / 60 would fall below 15 and stops there, and 10 is raised to 15.
    for (const Case& c : {Case{21, 21 - 1.f / 60}, Case{30, 21}, Case{15.005f, 15}, Case{10, 15}}) {
        // Sets time back to 0, so that each case sees exactly one frame's worth of it after
        // ScaleCamera. It also turns Release on, which ScaleCamera must turn off again.
        move->ReleaseCamera();
        Place(c.size, {3, 6, -10});
        move->ScaleCamera({13, -4, 99});
        EXPECT_FALSE(move->Release);
        EXPECT_FLOAT_EQ(move->time, 1.f / 60);
        EXPECT_FLOAT_EQ(camera->orthographicSize, c.expected) << c.size;
        // The position moves by a tenth of the frame time as a share of the way to the target,
        // about 0.017 of the 10 units on each axis. The target's z of 99 is ignored, so the camera
        // keeps its depth.
        const float t = 0.1f / 60;
        EXPECT_NEAR(camera->transform()->position().x, 3 + 10 * t, 1e-5f);
        EXPECT_NEAR(camera->transform()->position().y, 6 - 10 * t, 1e-5f);
        EXPECT_EQ(camera->transform()->position().z, -10);
    }
    // Held while not released: frames change nothing by themselves.
    Place(17, {1, 1, -10});
    Step(5);
    EXPECT_EQ(camera->orthographicSize, 17);
    EXPECT_EQ(camera->transform()->position(), Vector3(1, 1, -10));
    // Slow motion does not slow the zoom: it runs on unscaled time.
    engine::Time::SetTimeScale(0.05f);
    // The size must not change here, since the camera is still held. With scaled time the call
    // below would take off just 0.05 / 60 instead of 1 / 60.
    Step();
    move->ScaleCamera({1, 1, 0});
    EXPECT_FLOAT_EQ(camera->orthographicSize, 17 - 1.f / 60);
}

TEST_F(CameraMoves, ReleasedItEasesBackToTheWideViewAtTheOrigin) {
    Place(15, {4, -2, -10});
    move->ReleaseCamera();
    EXPECT_TRUE(move->Release);
    EXPECT_EQ(move->time, 0);
    Step();
    // One frame covers 5 / 60 of the remaining way: the size goes from 15 to 15.5, x from 4 to
    // about 3.67 and y from -2 to about -1.83.
    const float t = 5.f / 60;
    EXPECT_NEAR(camera->orthographicSize, 15 + 6 * t, 1e-4f);
    EXPECT_NEAR(camera->transform()->position().x, 4 - 4 * t, 1e-4f);
    EXPECT_NEAR(camera->transform()->position().y, -2 + 2 * t, 1e-4f);
    EXPECT_EQ(camera->transform()->position().z, -10);
    // 300 frames are five seconds, long enough for the easing to settle within the tolerance.
    Step(300);
    EXPECT_NEAR(camera->orthographicSize, 21, 1e-3f);
    EXPECT_NEAR(camera->transform()->position().x, 0, 1e-3f);

    // The easing runs on game time: at time scale 0 it stands.
    Place(15, {4, -2, -10});
    // Release is still on from above, so the time scale is what keeps the camera from moving
    // during these frames.
    engine::Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(camera->orthographicSize, 15);
}

}  // namespace
}  // namespace slingball::test
