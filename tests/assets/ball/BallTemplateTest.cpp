/*
 * Loads the shipped ball template into a headless world and checks that its nodes, components and
 * animation clips fit what the game's code looks for in them. The ball takes its skin from the
 * ball number held by GameManager, so each test reaches GM() before SpawnBall, and one sets
 * another number first. The tests then play states, set animator parameters or start the ice
 * timers, let time pass with Step and RunFor, and read the result from the ball's own objects.
 * BallEventRecorder is added where the order and timing of clip events matter.
 */
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "ball/AimLine.h"
#include "ball/BallCollision.h"
#include "ball/BallControl.h"
#include "config/ItemSkillTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "skills/SkillManager.h"
#include "skills/effects/AimSheldObject.h"
#include "skills/effects/ImmuneThornObject.h"
#include "skills/effects/ShieldObject.h"
#include "tests/assets/ball/BallAssetsFixture.h"

namespace slingball::test {
namespace {

// Stands in for the ball's handlers of its animation events and notes when each one came.
class BallEventRecorder : public engine::Component {
public:
    // Event names in the order they arrived, each with the seconds passed since `since`. With
    // `since` at 2.0, an event at 2.3 is noted as 0.3.
    std::vector<std::pair<std::string, float>> calls;
    // The test sets this just before it plays a clip, so the noted times count from the clip's
    // start.
    float since = 0;
    void Note(const char* name) { calls.emplace_back(name, engine::Time::time() - since); }
    void StartBomb() { Note("StartBomb"); }
    void EndBomb() { Note("EndBomb"); }
    void Invincible() { Note("Invincible"); }
    void StartCountInvincible() { Note("StartCountInvincible"); }
    // Leaves the times out so that a test can compare the whole list at once, which also catches
    // events that are doubled, missing or unexpected.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& call : calls) names.push_back(call.first);
        return names;
    }
};

// Clip events find their handler by its name, so each method is registered under the name the
// clips use. The registration happens during static initialization, before a test adds the
// component.
const engine::ComponentRegistration<BallEventRecorder> kRecorder("BallEventRecorder", [](auto& t) {
    t.Method("StartBomb", &BallEventRecorder::StartBomb);
    t.Method("EndBomb", &BallEventRecorder::EndBomb);
    t.Method("Invincible", &BallEventRecorder::Invincible);
    t.Method("StartCountInvincible", &BallEventRecorder::StartCountInvincible);
});

// Path from the ball's root to the node that holds both skin layers, ball3DLayer and peopleLayer.
constexpr const char* kSkins = "ballScale/ballSprite";

class BallTemplateTest : public BallAssetsFixture {
protected:
    // The template instantiated in the world, woken with the tables and the wallet's choice.
    BallControl* SpawnBall() {
        // The result is null both when the template does not load and when its root has no
        // BallControl, so callers assert on it before going on.
        engine::GameObject* go = Spawn(kBallTemplate);
        return go ? go->GetComponent<BallControl>() : nullptr;
    }

    // Gives -1 for a null object or one without a sprite renderer, so a check for full opacity
    // fails there instead of crashing.
    static float SpriteAlpha(engine::GameObject* go) {
        auto* sprite = go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
        return sprite ? sprite->color.a : -1.f;
    }
};

TEST_F(BallTemplateTest, LoadsInstantiatesAndPlaysWithoutAnyLoggedError) {
    // The skill registry's creation logs the skills a first start unlocks; the ball's skill
    // objects make it.
    SkillManager::Instance();
    // The capture opens after the skill registry exists, so the unlock messages are not counted.
    // Everything logged from here on, by GM(), the spawn or the 30 steps, fails the test.
    engine::LogCapture capture;
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    Step(30);
    EXPECT_TRUE(capture.Lines().empty()) << Joined(capture.Lines());
}

TEST_F(BallTemplateTest, HoldsEveryItemSkillRowByNameAndDistinctTrails) {
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    engine::GameObject* root = ball->gameObject();
    int balls = 0, people = 0, trails = 0;
    std::set<std::string> trailLooks;
    // The table is the reference: each row names a node that must exist in the template under the
    // layer its type calls for.
    for (const ItemSkillTemplate* row : ItemSkillTemplate::Lis()) {
        SCOPED_TRACE(row->key + " -> " + row->name);
        if (row->itemType == "trail") {
            engine::GameObject* trailGo = Child(root, "TrailLayer/" + row->name);
            ASSERT_NE(trailGo, nullptr);
            auto* trail = trailGo->GetComponent<engine::TrailRenderer>();
            ASSERT_NE(trail, nullptr);
            // A trail's look is its start colour and start width joined into one string. Two
            // trails that agree in all four numbers give one entry in the set, so twelve trails
            // with one such pair would leave eleven.
            trailLooks.insert(std::to_string(trail->startColor.r) + "," +
                              std::to_string(trail->startColor.g) + "," +
                              std::to_string(trail->startColor.b) + "/" +
                              std::to_string(trail->startWidth));
            ++trails;
            continue;
        }
        // Any row that is neither a trail nor of ball type "ball" is looked for among the
        // characters.
        const bool rolling = row->ballType == "ball";
        engine::GameObject* skin = Child(
            root, std::string(kSkins) + (rolling ? "/ball3DLayer/" : "/peopleLayer/") + row->name);
        ASSERT_NE(skin, nullptr);
        auto* sprite = skin->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->sprite, nullptr);
        if (rolling) {
            ++balls;
        } else {
            ++people;
            auto* animator = skin->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            ASSERT_NE(animator->controller, nullptr);
            using Type = engine::AnimatorParameter::Type;
            // The kind matters as well as the name: a trigger is used up by its transition, while
            // a bool holds its state until it is cleared.
            for (auto [name, type] : {std::pair{"Touch", Type::Trigger},
                                      {"Jump", Type::Trigger},
                                      {"Success", Type::Bool},
                                      {"Die", Type::Bool},
                                      {"Ice", Type::Bool},
                                      {"Speed", Type::Float}}) {
                int index = animator->controller->FindParameter(name);
                // The index is used as a subscript on the next line, so a missing parameter has to
                // end the test here.
                ASSERT_GE(index, 0) << name;
                EXPECT_EQ(animator->controller->parameters[index].type, type) << name;
            }
        }
    }
    // Without these totals an empty table would pass, since the loop would check nothing. Together
    // they account for 36 rows.
    EXPECT_EQ(balls, 18);
    EXPECT_EQ(people, 6);
    EXPECT_EQ(trails, 12);
    EXPECT_EQ(trailLooks.size(), 12u) << "two trails look the same";
}

TEST_F(BallTemplateTest, BallControlFindsItsPartsAndTheBodyBounces) {
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    engine::GameObject* root = ball->gameObject();
    EXPECT_TRUE(root->CompareTag("Ball"));

    // The aim line: dots with rings, the end marker, all hidden until a touch.
    EXPECT_EQ(ball->lineDotCount, 40);
    // The loop below uses one index for both lists, so their sizes must agree before it starts.
    ASSERT_EQ(ball->mAimLineRingList.size(), ball->mAimLineDotList.size());
    for (size_t i = 0; i < ball->mAimLineDotList.size(); ++i) {
        ASSERT_TRUE(ball->mAimLineDotList[i]) << i;
        ASSERT_TRUE(ball->mAimLineRingList[i]) << i;
        EXPECT_FALSE(ball->mAimLineDotList[i]->gameObject()->activeSelf()) << i;
    }
    ASSERT_TRUE(ball->mLastAimLineDotGo);
    EXPECT_TRUE(ball->mLastAimLineRingGo);
    EXPECT_FALSE(ball->mLastAimLineDotGo->gameObject()->activeSelf());

    // Ice and hint.
    ASSERT_TRUE(ball->mIceGo);
    ASSERT_TRUE(ball->mIceParticleGo);
    ASSERT_TRUE(ball->mPreIceParticle);
    EXPECT_FALSE(ball->mIceGo->activeSelf());
    EXPECT_FALSE(ball->mIceParticleGo->activeSelf());
    EXPECT_FALSE(ball->mPreIceParticle->isPlaying());
    ASSERT_TRUE(ball->hintGo);
    EXPECT_TRUE(ball->hintGo->activeSelf());
    EXPECT_NE(Child(root, "skill/shield"), nullptr);

    // The skin the wallet starts with, and its trail.
    const ItemSkillTemplate* worn =
        ItemSkillTemplate::Tem("ball" + std::to_string(GM().GetCurrentBallNo()));
    // Rows are keyed by "ball" and the number, so number 19 means the row "ball19". The ball must
    // have taken its skin name and normal speed from this row.
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(ball->SkinName, worn->name);
    EXPECT_FLOAT_EQ(ball->normalSpeed, worn->speed);
    EXPECT_TRUE(ball->Trail);

    // The collider's object forwards to this ball's control (not to the template's).
    auto collisions = root->GetComponentsInChildren<BallCollision>(true);
    ASSERT_EQ(collisions.size(), 1u);
    EXPECT_EQ(collisions[0]->ballControl.Get(), ball);
    engine::GameObject* colliderGo = collisions[0]->gameObject();
    EXPECT_TRUE(colliderGo->CompareTag("Ball"));
    EXPECT_EQ(colliderGo->layer(), engine::ProjectSettings::NameToLayer("Ball"));
    auto* circle = colliderGo->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    // The aim line works with this radius. A collider of another size would meet the walls at
    // other points than the line shows.
    EXPECT_FLOAT_EQ(circle->radius(), AimLine::kBallRadius);
    // Bounciness close to 1 keeps nearly all the speed at a bounce, and zero friction takes none
    // of the motion along the wall.
    EXPECT_GE(circle->bounciness(), 0.95f);
    EXPECT_FLOAT_EQ(circle->friction(), 0.f);

    engine::Rigidbody2D* body = ball->ballRigid.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    // Without gravity the ball flies straight between bounces, like the straight legs of the aim
    // line.
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.f);
}

TEST_F(BallTemplateTest, TheIceEffectsShowAgainAtEveryFreeze) {
    engine::LogCapture quiet;   // freezing reports to the game's sounds and flags
    GM().SetLevelTargetNum(1);  // a level still in play: the ball's frame step runs its timers
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    // Taken once, before the first freeze. The second round therefore asks for the very same
    // object again, and the reference turns false if that object has been destroyed.
    engine::Ref<engine::GameObject> shards = ball->mIceParticleGo;
    // One round could pass even if an effect were used up by playing. The second shows that it can
    // start again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ball->PrepareIce();
        Step(2);
        EXPECT_TRUE(ball->mPreIceParticle->isPlaying())
            << "the warning shows while the ball is about to freeze";
        // Counted from PrepareIce, and leaving out the two steps, the ball is looked at after 1.2
        // s, when it is frozen, after 3.4 s, when it is cooling down, and after 5.9 s, when the
        // shards are hidden again.
        RunFor(1.2);
        ASSERT_TRUE(ball->isIce);
        EXPECT_TRUE(ball->mIceGo->activeSelf());
        // The check is on emitting and not on playing, because particles already in the air may
        // outlive the warning.
        EXPECT_FALSE(ball->mPreIceParticle->isEmitting());
        RunFor(2.2);
        ASSERT_TRUE(ball->isIceCoolDown);
        EXPECT_FALSE(ball->mIceGo->activeSelf());
        ASSERT_TRUE(shards);
        EXPECT_TRUE(shards->activeSelf());
        // An active object alone would not prove that the burst played again, so live particles
        // are counted too.
        EXPECT_GT(shards->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
        RunFor(2.5);
        // The break effect is part of the ball: it hides when it has played, never goes.
        ASSERT_TRUE(shards);
        EXPECT_FALSE(shards->activeSelf());
    }
}

TEST_F(BallTemplateTest, TheDotsCoverTheLongestAimLine) {
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    // The longest line the skills give is 13 units with 6 bends: straight, and bending every
    // two units (each leg takes its most dots), it must end where it would with dots to spare.
    std::vector<engine::Vector2> straight{{0, 0}, {0, 40}};
    // Starts the bent path. Each leg goes √3 across and 1 up or down, which is √(3 + 1) = 2 units
    // long. Seven legs make 14 units with 6 bends, just more than the 13 allowed, so the length
    // limit ends the line and not the path.
    std::vector<engine::Vector2> zigzag{{0, 0}};
    for (int i = 1; i <= 7; ++i)
        zigzag.push_back({zigzag.back().x + std::sqrt(3.0f), (i % 2) ? 1.0f : 0.0f});
    for (const auto& path : {straight, zigzag}) {
        AimLine::Layout shipped = AimLine::PlaceDots(path, 13.0f, ball->lineDotCount);
        // With 1000 dots the supply cannot be what ends the line. If the shipped count is enough,
        // both end markers lie at the same point.
        AimLine::Layout unlimited = AimLine::PlaceDots(path, 13.0f, 1000);
        ASSERT_TRUE(shipped.last.shown);
        EXPECT_NEAR(glm::distance(shipped.last.position, unlimited.last.position), 0.f, 1e-4f)
            << "the line runs out of dots at " << shipped.last.position.x << ", "
            << shipped.last.position.y;
    }
}

TEST_F(BallTemplateTest, DeathAndRebirthClipsRaiseTheirEventsInOrder) {
    engine::LogCapture quiet;  // the explosion asks for its sound, which the assets may lack
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    auto* recorder = ball->gameObject()->AddComponent<BallEventRecorder>();
    engine::Animator* animator = ball->animator.Get();
    ASSERT_NE(animator, nullptr);
    // Lets the animator enter its first state before its name is read.
    Step(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "ball@Idle");
    // A state missing from the controller is named here, before the checks on events and scale
    // that would be harder to read.
    for (const char* state : {"ball@Success", "ball@Die", "ball@Reborn", "ball@DropInWater"})
        EXPECT_TRUE(animator->HasState(state)) << state;

    recorder->since = engine::Time::time();
    animator->Play("ball@Die");
    RunFor(1.5);
    // This has to be an assertion that ends the test, because the next lines read both entries by
    // index.
    ASSERT_EQ(recorder->Names(), (std::vector<std::string>{"StartBomb", "EndBomb"}));
    EXPECT_LT(recorder->calls[0].second, 0.4f) << "the explosion starts early";
    EXPECT_GT(recorder->calls[1].second, 0.7f) << "the shake ends with the clip";
    EXPECT_LT(ball->ballSpriteGo->transform()->localScale().x, 0.05f)
        << "the ball is gone after its death";

    // A reborn ball is made invincible at once; its count starts only with the first release.
    recorder->calls.clear();
    // The times start again from zero for the second clip, and the list was emptied so that the
    // death events do not count here.
    recorder->since = engine::Time::time();
    animator->Play("ball@Reborn");
    RunFor(1.5);
    // The exact list also proves that the clip does not raise StartCountInvincible, which the
    // recorder would have noted.
    ASSERT_EQ(recorder->Names(), std::vector<std::string>{"Invincible"});
    EXPECT_LT(recorder->calls[0].second, 0.05f);
    EXPECT_EQ(animator->GetCurrentStateName(), "ball@Idle");
    // The death clip left the scale below 0.05, so the rebirth has to bring it back to full size.
    EXPECT_NEAR(ball->ballSpriteGo->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_FALSE(Child(ball->gameObject(), "dieBomb")->activeSelf());
}

TEST_F(BallTemplateTest, ARebornBallShowsAgainAfterDrowning) {
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    engine::GameObject* skin =
        Child(ball->gameObject(), std::string(kSkins) + "/ball3DLayer/" + ball->SkinName);
    ASSERT_NE(skin, nullptr);
    engine::Animator* animator = ball->animator.Get();
    ASSERT_NE(animator, nullptr);

    // Drowning changes other values than dying does: the skin's alpha and the height of the sprite
    // node, where the death clip shrinks the scale.
    animator->Play("ball@DropInWater");
    RunFor(1.5);
    EXPECT_LT(SpriteAlpha(skin), 0.05f) << "the drowned ball fades out";
    EXPECT_LT(ball->ballSpriteGo->transform()->localPosition().y, -0.1f) << "and sinks";

    // The rebirth must undo what drowning left behind. Alpha is checked on the skin, its "model"
    // child and the sprite node, since one of them left transparent would spoil the picture.
    animator->Play("ball@Reborn");
    RunFor(1.5);
    EXPECT_FLOAT_EQ(SpriteAlpha(skin), 1.f);
    EXPECT_FLOAT_EQ(SpriteAlpha(Child(skin, "model")), 1.f);
    EXPECT_FLOAT_EQ(SpriteAlpha(ball->ballSpriteGo.Get()), 1.f);
    EXPECT_NEAR(glm::length(ball->ballSpriteGo->transform()->localPosition()), 0.f, 1e-4f);
}

TEST_F(BallTemplateTest, TheSkinLayerJumpsIntoTheNextSubLevelAndEndsUpright) {
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    // This is a second animator, on the sprite node, with its own "ballSprite@" states. It is not
    // the one in ball->animator, which plays the "ball@" clips.
    auto* animator = ball->ballSpriteGo->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    for (const char* state : {"ballSprite@ChangeLevel_Ball", "ballSprite@ChangeLevel_People"}) {
        SCOPED_TRACE(state);
        animator->Play(state);
        // After 20 steps the jump must still be running, which shows that the state really played
        // and was not left at once.
        Step(20);
        EXPECT_EQ(animator->GetCurrentStateName(), state);
        RunFor(1.2);
        EXPECT_EQ(animator->GetCurrentStateName(), "ballSprite@Idle");
        engine::Transform* t = ball->ballSpriteGo->transform();
        EXPECT_NEAR(glm::length(t->localScale() - engine::Vector3(1, 1, 1)), 0.f, 1e-4f);
        // A quaternion and its negative are the same rotation, so the dot product with the
        // identity is 1 or -1 when upright, hence the absolute value. A quarter turn would give
        // about 0.71.
        EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), engine::Quaternion(1, 0, 0, 0))), 1.f,
                    1e-4f);
    }
}

TEST_F(BallTemplateTest, ACharacterSkinAnswersToTouchAndDeath) {
    // Has to come before SpawnBall, because the ball puts on its skin from this number when it
    // wakes.
    GM().SetCurrentBallNo(19);  // the first character skin
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_NE(ball->SkillType, "ball");
    engine::GameObject* skin =
        Child(ball->gameObject(), std::string(kSkins) + "/peopleLayer/" + ball->SkinName);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->activeInHierarchy());
    auto* animator = skin->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    Step(2);
    // The state's name is read and not written out, and the later checks compare with it.
    const std::string idle = animator->GetCurrentStateName();

    // A trigger is consumed when its transition is taken, so the skin must come back to idle
    // without anything being reset.
    animator->SetTrigger("Touch");
    Step(2);
    EXPECT_NE(animator->GetCurrentStateName(), idle);
    RunFor(1.0);
    EXPECT_EQ(animator->GetCurrentStateName(), idle) << "a touch plays once";

    // Unlike the trigger, the bool stays set. The skin has to hold its death state for the full
    // second and may leave it only when the flag is cleared.
    animator->SetBool("Die", true);
    Step(2);
    const std::string dead = animator->GetCurrentStateName();
    EXPECT_NE(dead, idle);
    RunFor(1.0);
    EXPECT_EQ(animator->GetCurrentStateName(), dead) << "dead until reborn";
    animator->SetBool("Die", false);
    Step(2);
    EXPECT_EQ(animator->GetCurrentStateName(), idle);
}

TEST_F(BallTemplateTest, CarriesTheSkillObjectsAndTurnsTheShieldRingWithItsFollower) {
    // The follower objects are built before the ball, under the names the skill objects search
    // for, so that they can be found when the ball is spawned.
    engine::GameObject* scene = engine::GameObject::Create("GameScene");
    engine::GameObject* container =
        engine::GameObject::Create("SkillBallFollow", scene->transform());
    engine::GameObject* shieldFollower =
        engine::GameObject::Create("SkillShield", container->transform());
    engine::GameObject::Create("SkillAimSheld", container->transform());
    GM();
    BallControl* ball = SpawnBall();
    ASSERT_NE(ball, nullptr);
    engine::Transform* skill = ball->transform()->Find("skill");
    ASSERT_NE(skill, nullptr);
    auto* shield = skill->Find("shield")->gameObject()->GetComponent<ShieldObject>();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(ball->shieldObjectGo.Get(), shield->gameObject());
    // Shows that the ring found the scene's follower. A missing or renamed node would leave it
    // with nothing to turn with.
    EXPECT_EQ(shield->followGo.Get(), shieldFollower);
    auto* guard = skill->Find("immuneThorn")->gameObject()->GetComponent<ImmuneThornObject>();
    auto* aim = skill->Find("aimSheld")->gameObject()->GetComponent<AimSheldObject>();
    ASSERT_TRUE(guard && aim);
    EXPECT_EQ(aim->followGo->name(), "SkillAimSheld") << "found by itself";
    // Both the shield and the thorn guard need plates numbered 1 to 4. The "Shield" tag is asked
    // for only on the shield's own plates.
    for (int i = 1; i <= 4; ++i) {
        engine::Transform* plate = skill->Find("shield/shield" + std::to_string(i));
        ASSERT_NE(plate, nullptr) << i;
        EXPECT_TRUE(plate->gameObject()->CompareTag("Shield"));
        EXPECT_NE(skill->Find("immuneThorn/shield" + std::to_string(i)), nullptr) << i;
    }
}

}  // namespace
}  // namespace slingball::test
