/*
 * Plays the shipped effect templates one by one and checks that each shows for a while, logs
 * nothing and then destroys itself. The tests hold an engine Ref to the spawned object, which
 * turns false once the object is gone, and move time on with Step and RunFor. Two more tests cover
 * slow motion and the floating payout hint.
 */
#include "core/TolvikUtils.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "level/AddCoinHit.h"
#include "tests/assets/ball/BallAssetsFixture.h"

namespace slingball::test {
namespace {

class EffectTemplatesTest : public BallAssetsFixture {};

TEST_F(EffectTemplatesTest, EveryEffectPlaysCleanlyAndRemovesItself) {
    for (const char* path : {"Effect/afterimage", "Effect/ball_hit", "Effect/ball_hittarget",
                             "Effect/coin_get", "Effect/AddCoinHint", "Effect/target_die"}) {
        SCOPED_TRACE(path);
        // A new capture for each effect, so a logged line is reported under the path that caused
        // it.
        engine::LogCapture capture;
        engine::GameObject* go = TolvikUtils::InstantiateTemplate(
            path, {1, 2, 0}, engine::Quaternion(1, 0, 0, 0), nullptr);
        ASSERT_NE(go, nullptr);
        // The raw pointer would dangle once the effect removes itself, so its life is followed
        // through the reference.
        engine::Ref<engine::GameObject> effect(go);
        Step(10);
        EXPECT_TRUE(effect) << "gone before it could be seen";
        RunFor(3.0);
        EXPECT_FALSE(effect) << "still there after 3 s";
        EXPECT_TRUE(capture.Lines().empty()) << Joined(capture.Lines());
    }
}

TEST_F(EffectTemplatesTest, EffectsSpawnedDuringTheTouchSlowMotionStillGo) {
    // At this scale 2 seconds move the effect on by only 0.1 s, so the spark must still be there.
    engine::Time::SetTimeScale(0.05f);
    engine::Ref<engine::GameObject> spark(TolvikUtils::InstantiateTemplate(
        "Effect/ball_hit", {0, 0, 0}, engine::Quaternion(1, 0, 0, 0), nullptr));
    ASSERT_TRUE(spark);
    RunFor(2.0);
    EXPECT_TRUE(spark) << "slow motion slows the sparks down";
    // The scale is global, so it goes back to 1 here. The same 2 seconds are now enough for the
    // spark to finish.
    engine::Time::SetTimeScale(1.0f);
    RunFor(2.0);
    EXPECT_FALSE(spark);
}

TEST_F(EffectTemplatesTest, TheFloatingHintShowsTheAmountWithItsIcon) {
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->SetPosition({3, 4, 0});

    AddCoinHit* coins = AddCoinHit::ShowAddCoin(target, 7);
    ASSERT_NE(coins, nullptr);
    auto* text = TolvikUtils::FindComponent<engine::Text>(coins->gameObject(), "num");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "+7");
    // Both icons are part of the hint, and each call leaves only its own one active.
    EXPECT_TRUE(TolvikUtils::FindObject(coins->gameObject(), "coin")->activeSelf());
    EXPECT_FALSE(TolvikUtils::FindObject(coins->gameObject(), "diamond")->activeSelf());

    AddCoinHit* diamonds = AddCoinHit::ShowAddDiamond(target, 2);
    ASSERT_NE(diamonds, nullptr);
    EXPECT_FALSE(TolvikUtils::FindObject(diamonds->gameObject(), "coin")->activeSelf());
    EXPECT_TRUE(TolvikUtils::FindObject(diamonds->gameObject(), "diamond")->activeSelf());

    // The hint rises from where it was placed, then goes.
    engine::Ref<engine::GameObject> hint(coins->gameObject());
    // Copied before time moves on, as the point to measure the rise from.
    const engine::Vector3 placed = hint->transform()->position();
    Step(30);
    ASSERT_TRUE(hint);
    EXPECT_NEAR(hint->transform()->position().x, placed.x, 1e-4f)
        << "the clip moves the content, not the hint";
    // The rise is read on the "num" child, because the hint's own position stays where it was
    // placed.
    EXPECT_GT(TolvikUtils::FindObject(hint.Get(), "num")->transform()->position().y,
              placed.y + 0.1f);
    RunFor(2.0);
    EXPECT_FALSE(hint);
}

}  // namespace
}  // namespace slingball::test
