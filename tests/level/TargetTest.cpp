/*
 * Tests how boxes and rabbits lose lives, pay, report their removal and walk their routes, with
 * physical shots, direct calls to Hit and the messages their animations send. A hit lowers
 * lifeNum; at zero the target opens, and OpenAniFinish later tells the game manager that it is
 * gone, so tests drive these steps in that order. Box hits share one debounce, so a test has to
 * let it pass between two hits that should both count, while rabbits have none. Level kind, coin
 * ratio and skills are game-wide state and are set before the target starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "core/PoolManager.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/VirtualCamera.h"
#include "level/TargetBox.h"
#include "level/TargetRabbit.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

class TargetTest : public LevelFixture {
protected:
    // Lives and kind are set before activation because the box acts on them as it starts. In a
    // diamond level a box without diamondBox is replaced during activation, and the pointer
    // returned here would then be dead.
    TargetBox* Box(int lives, engine::Vector2 pos = {0, 0}, bool diamondBox = false) {
        auto* box = PlaceWith<TargetBox>("box", pos);
        box->lifeNum = lives;
        box->isDiamondBox = diamondBox;
        Activate(box);
        return box;
    }
    // Returns the rabbit without activating it, so the caller can still set a route or hide a
    // child, and must then call Activate.
    TargetRabbit* Rabbit(int lives, engine::Vector2 pos = {0, 0}) {
        engine::GameObject* go = Place("rabbit", pos);
        // The rabbit's emotion and face objects are its children under these names, so they have
        // to exist before it starts.
        for (const char* face : {"emotion", "face_1", "face_2", "face_3"})
            engine::GameObject::Create(face, go->transform());
        auto* rabbit = go->AddComponent<TargetRabbit>();
        rabbit->lifeNum = lives;
        return rabbit;
    }
    // Real time past the shared box debounce.
    void PastDebounce() { Frames(8); }
    int Coins() { return GM().GetCurrentCoin(); }
    int Diamonds() { return GM().GetCurrentDiamond(); }
};

// Coins or diamonds a 3-life box pays: on the hit that leaves 2 lives, the one that leaves 1,
// and from its opening animation.
struct BoxPayCase {
    // Also used as the suffix of the test name, so it may hold only letters, digits and
    // underscores: 1.4 is written 1_4.
    const char* name;
    float ratio;
    bool diamondLevel;
    std::vector<int> pays;  // after hit 1, hit 2, the opening's coin show
    friend void PrintTo(const BoxPayCase& c, std::ostream* os) { *os << c.name; }
};

class BoxPayTest : public TargetTest, public ::testing::WithParamInterface<BoxPayCase> {};

TEST_P(BoxPayTest, ThreeLifeBoxPaysPerHitAndOnOpening) {
    const BoxPayCase& c = GetParam();
    SetDiamondLevel(c.diamondLevel);
    GM().currentCoinRatio = c.ratio;
    // With a target count of 1 this box is the last one, which is why its opening pauses the game
    // further down.
    GM().SetLevelTargetNum(1);
    // In a diamond level the box must be a diamond box, or it would be replaced and the pointer
    // lost.
    TargetBox* box = Box(3, {0, 0}, /*diamondBox=*/c.diamondLevel);
    // Reads the currency the case pays in, so the same steps serve coin and diamond levels.
    auto paid = [&] { return c.diamondLevel ? Diamonds() : Coins(); };

    int before = paid();
    box->Hit("Ball");
    EXPECT_EQ(paid() - before, c.pays[0]);
    // Without this wait the next hit would fall inside the debounce and be ignored.
    PastDebounce();
    before = paid();
    box->Hit("Missile");
    EXPECT_EQ(paid() - before, c.pays[1]);
    EXPECT_EQ(GM().mLastHitBoxTag, "Missile");
    PastDebounce();
    before = paid();
    box->Hit("Ball");
    EXPECT_EQ(paid() - before, 0) << "the opening hit itself pays nothing";
    EXPECT_EQ(box->lifeNum, 0);
    EXPECT_FALSE(box->collider2d->enabled());
    // This counter drops on the opening hit. Its partner mLeftTargetNum waits for OpenAniFinish,
    // so the two differ while the box is opening.
    EXPECT_EQ(GM().mLeftTargetNumNoAni, 0);
    EXPECT_TRUE(GM().IsPause()) << "the last box to open pauses the game";

    // Called by hand in place of the opening animation. It has to pay although the game is now
    // paused.
    box->StartShowCoinAni();
    EXPECT_EQ(paid() - before, c.pays[2]);
    const int total = c.pays[0] + c.pays[1] + c.pays[2];
    EXPECT_EQ(c.diamondLevel ? GM().currentLevelCollectDiamond : GM().currentLevelCollectCoin,
              total);

    // Every coin of the bursts lands on the bar and goes back to the pool.
    RunFor(3);
    // Landings must match the money booked: for ratio 1.4 that is 2 + 7 + 70 = 79.
    EXPECT_EQ(c.diamondLevel ? Landings().diamonds : Landings().coins, total);
    const char* flyer = c.diamondLevel ? "diamondGot" : "coinGot";
    EXPECT_EQ(CountNamed(flyer), 0) << "no flying copy is left in the level";
    const size_t idle = PoolManager::Instance()->IdleCount(flyer);
    // Copies from the first two hits may be used again in the last burst, so the pool holds at
    // least that burst and at most the total: 70 to 79 at ratio 1.4.
    EXPECT_GE(idle, static_cast<size_t>(c.pays[2]));
    EXPECT_LE(idle, static_cast<size_t>(total));
}

// Base payments of 2, 5 and 50 are multiplied by the ratio and truncated: at 1.4 they give 2 (from
// 2.8), 7 and 70. The diamond case keeps the ratio at 1.4 to show that it does not apply there: 2
// and 5 stay as they are, and the opening pays 100.
INSTANTIATE_TEST_SUITE_P(Payouts, BoxPayTest,
                         ::testing::Values(BoxPayCase{"CoinRatio1", 1.0f, false, {2, 5, 50}},
                                           BoxPayCase{"CoinRatio1_4", 1.4f, false, {2, 7, 70}},
                                           BoxPayCase{"DiamondLevel", 1.4f, true, {2, 5, 100}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TargetTest, RemovalIsReportedOnceAndFinishesTheLevel) {
    // Two targets with one life each, so the first can be removed while the level goes on.
    GM().SetLevelTargetNum(2);
    int finishes = 0;
    GM().OnLevelFinish.Add([&] { ++finishes; });
    TargetBox* first = Box(1, {0, 0});
    TargetBox* second = Box(1, {3, 0});

    first->OpenAniFinish();
    EXPECT_EQ(GM().mLeftTargetNum, 2) << "a standing target reports nothing";
    first->Hit();
    EXPECT_FALSE(GM().IsPause()) << "one target still stands";
    EXPECT_EQ(CountNamed("fx"), 0) << "no success banner before the last target";
    first->OpenAniFinish();
    // The repeated call must not count again: the number goes from 2 to 1, not to 0.
    first->OpenAniFinish();
    EXPECT_EQ(GM().mLeftTargetNum, 1);
    EXPECT_TRUE(first->isDestroy);

    // The debounce covers all boxes, so even a hit on a different box has to wait.
    PastDebounce();
    second->Hit();
    // The level counts as finishing from the last opening hit, before that target reports its
    // removal; the finish event comes only with the report.
    EXPECT_TRUE(GM().CheckLevelStartFinish());
    EXPECT_EQ(CountNamed("fx"), 2) << "the success banner and its particles";
    second->OpenAniFinish();
    EXPECT_EQ(finishes, 1);
    second->Hit();
    second->OpenAniFinish();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(GM().mLeftTargetNum, 0);
}

TEST_F(TargetTest, BoxHitsShareOneDebounceOfATenthOfASecond) {
    TargetBox* a = Box(3, {0, 0});
    TargetBox* b = Box(3, {3, 0});
    a->Hit();
    b->Hit();
    EXPECT_EQ(a->lifeNum, 2);
    EXPECT_EQ(b->lifeNum, 3) << "a second box within 0.1 s of real time";
    PastDebounce();
    // One new hit takes b from 3 to 2, so the refused hit was dropped and not saved for later.
    b->Hit();
    EXPECT_EQ(b->lifeNum, 2);
}

TEST_F(TargetTest, AttackForceTakesExtraLivesFromRabbitsAndFacesFollow) {
    // A skill value of 2 adds two lives to the one each hit takes, so the rabbit goes from 5 to 2.
    Skills().AddSkill(SkillType::AttackForce, 2);
    GM().SetLevelTargetNum(1);
    GM().currentCoinRatio = 1.4f;
    TargetRabbit* rabbit = Rabbit(5);
    Activate(rabbit);
    EXPECT_TRUE(rabbit->face3Go->activeSelf()) << "4 or more lives";

    const int before = Coins();
    rabbit->Hit();
    EXPECT_EQ(rabbit->lifeNum, 2);
    // The face follows the lives left: at 2 the first face replaces the third.
    EXPECT_TRUE(rabbit->face1Go->activeSelf());
    EXPECT_FALSE(rabbit->face2Go->activeSelf());
    EXPECT_FALSE(rabbit->face3Go->activeSelf());
    EXPECT_EQ(Coins(), before) << "rabbit hits pay nothing";

    rabbit->Hit();  // no debounce for rabbits
    // Three lives are taken from the remaining 2, and the result stops at 0 instead of going to
    // -1.
    EXPECT_EQ(rabbit->lifeNum, 0);
    EXPECT_EQ(Coins() - before, 4) << "the opening pays trunc(1.4 x 3)";
    EXPECT_TRUE(GM().IsPause());

    // The end of the opening animation calls the method by name.
    engine::Ref<engine::GameObject> go(rabbit->gameObject());
    // The name in the message must match the method's name exactly; the compiler does not check
    // it. The rabbit pointer is dead after this, so only the reference is used.
    InFrame([&] { go->SendMessage("OpenAniFinish"); });
    EXPECT_EQ(GM().mLeftTargetNum, 0);
    EXPECT_FALSE(go) << "the rabbit's object goes at the end of its opening";
}

TEST_F(TargetTest, RabbitIsAngryFromLoadUntilTheFirstStart) {
    TargetRabbit* rabbit = Rabbit(1);
    // Hidden beforehand, so the check below cannot pass just because the child was created active.
    rabbit->gameObject()->transform()->Find("emotion")->gameObject()->SetActive(false);
    Activate(rabbit);
    GM().OnLevelLoadFinish.Invoke();
    EXPECT_TRUE(rabbit->mEmotionGo->activeSelf());
    GM().OnLevelStart.Invoke();
    EXPECT_TRUE(rabbit->isHideAngry);
    // The pointer is tested first: the face must have been found and be switched off, not merely
    // be missing.
    EXPECT_TRUE(rabbit->face1Go && !rabbit->face1Go->activeSelf()) << "one life: no face";
}

TEST_F(TargetTest, SolidTargetBouncesTheBallAndIsHit) {
    TargetBox* box = Box(3, {0, 0});
    // The ball needs less than 0.3 s to reach the box, so 0.5 s covers both the contact and the
    // bounce.
    engine::GameObject* ball = Shooter({-3, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_EQ(box->lifeNum, 2);
    EXPECT_LT(ball->GetComponent<engine::Rigidbody2D>()->velocity().x, 10.f)
        << "the ball met a solid box";
    // With nothing in its way the ball would be at x 2 by now: -3 plus 10 x 0.5.
    EXPECT_LT(ball->transform()->position().x, 0.f);
    ASSERT_FALSE(App().impacts.empty());
    EXPECT_EQ(App().impacts.front(), TapticImpactType::Medium);
    EXPECT_GE(CountNamed("fx"), 1) << "the hit effect";
}

TEST_F(TargetTest, ThroughSkillMakesTargetsTriggersWithASlowMotionPunch) {
    Skills().AddSkill(SkillType::Through);
    TargetBox* box = Box(3, {0, 0});
    Frames(1);
    ASSERT_TRUE(box->collider2d->isTrigger());
    engine::GameObject* ball = Shooter({-2, 0}, {10, 0});
    bool punched = false;
    // Time scale is sampled on every frame because the slow motion is short and could be over
    // before a single check at the end.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (engine::Time::timeScale() < 0.5f) punched = true;
    }
    EXPECT_TRUE(punched);
    EXPECT_EQ(box->lifeNum, 2);
    EXPECT_GT(ball->transform()->position().x, 0.5f) << "the ball passed through";
    // Speed and height must be unchanged: the contact costs a life but does not push the ball.
    EXPECT_NEAR(ball->GetComponent<engine::Rigidbody2D>()->velocity().x, 10.f, 1e-3f);
    EXPECT_NEAR(ball->transform()->position().y, 0.f, 1e-3f) << "its path does not bend";

    Skills().RemoveSkill(SkillType::Through);
    // No frame is run in between, so the box has to respond to the skill change itself.
    EXPECT_FALSE(box->collider2d->isTrigger()) << "a skill change re-applies the rule";
}

TEST_F(TargetTest, CannonShotsAreHeardFromATenthOfASecondAfterStart) {
    TargetBox* box = Box(3);
    // Two frames are less than the tenth of a second the box waits before listening, so this first
    // signal has to go unheard.
    Frames(2);
    GM().SetBallCannonStatus(true);
    EXPECT_FALSE(box->collider2d->isTrigger()) << "not yet listening";
    GM().SetBallCannonStatus(false);
    RunFor(0.15);
    ASSERT_TRUE(box->IsSetUp());
    GM().SetBallCannonStatus(true);
    EXPECT_TRUE(box->collider2d->isTrigger());
    GM().SetBallCannonStatus(false);
    EXPECT_FALSE(box->collider2d->isTrigger());

    // Counts are compared with those from just before the destruction, so other listeners on the
    // same events do not matter.
    const size_t startListeners = GM().OnBallCannonStart.Count();
    const size_t endListeners = GM().OnBallCannonEnd.Count();
    const size_t skillListeners = Skills().OnSkillChange.Count();
    engine::Destroy(box->gameObject());
    Frames(1);
    // A destroyed target has unsubscribed from both, and nothing of it is left behind.
    EXPECT_EQ(GM().OnBallCannonStart.Count(), startListeners - 1);
    EXPECT_EQ(GM().OnBallCannonEnd.Count(), endListeners - 1);
    EXPECT_EQ(Skills().OnSkillChange.Count(), skillListeners - 1);
    // Fires the event once more; a listener left behind would now be called on a destroyed box.
    GM().SetBallCannonStatus(true);
}

TEST_F(TargetTest, ContactsDuringAPauseAreIgnored) {
    TargetBox* box = Box(3, {0, 0});
    GM().PauseGame();
    // The same shot that costs the box a life in the solid target test; only the pause is
    // different.
    Shooter({-3, 0}, {10, 0});
    RunFor(0.5);
    EXPECT_EQ(box->lifeNum, 3);
}

TEST_F(TargetTest, UntaggedContactsDoNotHit) {
    TargetBox* box = Box(3, {0, 0});
    // Again the shot from the solid target test, this time with a tag that does not count as a
    // hit.
    Shooter({-3, 0}, {10, 0}, "Wall");
    RunFor(0.5);
    EXPECT_EQ(box->lifeNum, 3);
}

TEST_F(TargetTest, PlainBoxInADiamondLevelIsReplacedByADiamondBox) {
    SetDiamondLevel(true);
    // Placed without the helper because the reference must be taken before activation destroys the
    // box.
    auto* plain = PlaceWith<TargetBox>("box", {2, 1});
    plain->lifeNum = 3;
    engine::Ref<engine::GameObject> plainGo(plain->gameObject());
    InFrame([&] { Activate(plain); });
    EXPECT_FALSE(plainGo);
    ASSERT_EQ(CountNamed("box2"), 1);
    engine::GameObject* replacement = engine::GameObject::Find("box2");
    EXPECT_EQ(replacement->transform()->parent()->gameObject()->name(), "currentLevel");
    // The replacement stands where the plain box stood, at (2, 1) inside the level object.
    EXPECT_FLOAT_EQ(replacement->transform()->localPosition().x, 2);
    EXPECT_FLOAT_EQ(replacement->transform()->localPosition().y, 1);
    EXPECT_TRUE(replacement->GetComponent<TargetBox>()->isDiamondLevel);

    // A box that is already a diamond box has to survive its start in the same level.
    TargetBox* diamondBox = Box(3, {5, 0}, true);
    Frames(1);
    EXPECT_FALSE(diamondBox->IsDestroyed());
}

TEST_F(TargetTest, BoxFollowedByTheBombCameraAndShowsItsSkillBoxOnASkillLevel) {
    // The stored level must be set before the box starts, as that is when it works out whether a
    // skill is unlocked.
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", 4);
    auto* box = PlaceWith<TargetBox>("box", {0, 0});
    engine::GameObject* skillbox = engine::GameObject::Create("skillbox", box->transform());
    engine::GameObject* hint = engine::GameObject::Create("skillboxhint", box->transform());
    // Both children start hidden, so seeing them active proves that the box showed them: the hint
    // from its start, the skill box after the opening hit.
    skillbox->SetActive(false);
    hint->SetActive(false);
    box->lifeNum = 1;
    Activate(box);
    auto* bombCam =
        engine::GameObject::Find("Camera/BombCamera")->GetComponent<engine::VirtualCamera>();
    EXPECT_EQ(bombCam->follow.Get(), box->transform());
    // This rests on the game's data tables. If the unlock levels change, the level stored above
    // has to change with them.
    ASSERT_NE(box->unlockSkillType, SkillType::None)
        << "the shipped tables unlock a skill at level 4";
    EXPECT_TRUE(box->isSkillGetLevel);
    EXPECT_TRUE(hint->activeSelf());
    box->Hit();
    EXPECT_TRUE(skillbox->activeSelf());
}

TEST_F(TargetTest, SlowDownShakesAndSlowsUntilTheCoinShowEnds) {
    TargetBox* box = Box(1);
    box->gameObject()->SendMessage("SlowDown");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    EXPECT_EQ(App().impacts.size(), 1u);
    // At a scale of 0.1 this is only 0.05 s of game time, so the second and third pulses must be
    // timed in real time.
    RunFor(0.5);
    EXPECT_EQ(App().impacts.size(), 3u) << "three heavy pulses";
    for (TapticImpactType t : App().impacts) EXPECT_EQ(t, TapticImpactType::Heavy);
    box->gameObject()->SendMessage("EndShowCoinAni");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

// Routes: leg 0 moves right by 2 over 0.5 s after 0.1 s, leg 1 up by 1 over 0.5 s after 0.5 s:
// leg 0 runs 0.1-0.6 s, leg 1 1.1-1.6 s, (again) leg 0 1.7-2.2 s, leg 1 waits 2.2-2.7 s.
class RouteTest : public TargetTest {
protected:
    TargetRabbit* Walker(LoopType loop) {
        TargetRabbit* rabbit = Rabbit(1, {0, 0});
        // Each entry holds the offset, the move time and the wait before the move. Offsets add to
        // where the rabbit stands, so the two legs together end at (2, 1).
        rabbit->MovePropertyList = {{{2, 0, 0}, 0.5f, 0.1f}, {{0, 1, 0}, 0.5f, 0.5f}};
        rabbit->loopType = loop;
        Activate(rabbit);
        return rabbit;
    }
};

TEST_F(RouteTest, OnceWalksEveryLegAndStops) {
    TargetRabbit* rabbit = Walker(LoopType::None);
    // At 0.4 s the rabbit is in the middle of leg 0, which runs from 0.1 to 0.6 s.
    RunFor(0.4);
    EXPECT_EQ(rabbit->currentPathNo, 0);
    EXPECT_LT(rabbit->transform()->localScale().x, 0) << "faces right while walking right";
    // This makes 3 s in all, well past the end of leg 1 at 1.6 s. The leg number stays at 1 and
    // does not run past the list.
    RunFor(2.6);
    EXPECT_EQ(rabbit->currentPathNo, 1);
    EXPECT_NEAR(rabbit->transform()->localPosition().x, 2, 1e-3);
    EXPECT_NEAR(rabbit->transform()->localPosition().y, 1, 1e-3);
}

TEST_F(RouteTest, RepeatStartsOverFromWhereItStands) {
    TargetRabbit* rabbit = Walker(LoopType::Repeat);
    // 2.45 s lies in the middle of the pause from 2.2 to 2.7 s. The second leg 0 started at (2,
    // 1), so x is now 2 + 2 = 4 while y is still 1.
    RunFor(2.45);
    EXPECT_EQ(rabbit->currentPathNo, 1) << "leg 1 again, in its pause";
    EXPECT_NEAR(rabbit->transform()->localPosition().x, 4, 1e-2);
    EXPECT_NEAR(rabbit->transform()->localPosition().y, 1, 1e-3);
}

TEST_F(TargetTest, BadRouteInATemplateIsReportedWithItsFile) {
    // Has to exist before the load, so that it catches what the loader logs.
    engine::LogCapture capture;
    // The offset has a single number instead of a full vector. The log must name both the file and
    // the field, so that the faulty entry can be found.
    WritePrefab("Entities/Prefabs/object/badRabbit",
                R"({"name": "r", "components": [{"type": "TargetRabbit",
                      "MovePropertyList": [{"offset": [1], "moveTime": 1}]}]})");
    auto prefab = engine::Resources::Load<engine::PrefabAsset>("Entities/Prefabs/object/badRabbit");
    EXPECT_TRUE(capture.Contains("badRabbit"));
    EXPECT_TRUE(capture.Contains("offset"));
}

}  // namespace
}  // namespace slingball::test
