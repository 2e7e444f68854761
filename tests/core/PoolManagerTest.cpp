/*
 * Exercises a pool that hands out copies of prefab templates and takes them back by name. The
 * fixture writes two small prefabs into a temporary folder and serves it as the asset root. Copies
 * come from CreatePool and go back at once through RecycleObj or after a delay through
 * RecyclePool; until reused they sit inactive under the pool's own object. The delayed tests
 * advance the engine and watch the waiting count and the CheckAwaitRecycle invocation, which stops
 * once nothing is waiting.
 */
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

// The part after the last slash, coinGot, is the name under which the pool counts its idle copies.
constexpr const char* kCoin = "Entities/Prefabs/object/coinGot";

class PoolManagerTest : public testing_support::EngineFixture {
protected:
    // googletest constructs the fixture before it calls SetUp, so the prefabs are on disk before
    // the engine is set up.
    PoolManagerTest() {
        dir.Write("Entities/Prefabs/object/coinGot.prefab.json",
                  R"({"name": "coinGot", "transform": {"position": [1, 2, 0]},
                      "children": [{"name": "sprite"}]})");
        dir.Write("Entities/Prefabs/object/diamondGot.prefab.json", R"({"name": "diamondGot"})");
    }
    std::filesystem::path AssetRoot() const override { return dir.Path(); }
    void TearDown() override {
        // The time scale is shared by all tests, so a pause made in one must not reach the next.
        Time::SetTimeScale(1);
        EngineFixture::TearDown();
    }

    PoolManager& Pool() { return *PoolManager::Instance(); }

    testing_support::TempDir dir;
};

TEST_F(PoolManagerTest, NothingIdleSpawnsNamedCopiesAndLoadsTheTemplateOnce) {
    GameObject* a = Pool().CreatePool(kCoin);
    ASSERT_NE(a, nullptr);
    // The template stays with the pool: later copies need neither the cache nor the file.
    Resources::Unload(kCoin);
    std::filesystem::remove(dir.Path() / "Entities/Prefabs/object/coinGot.prefab.json");
    GameObject* b = Pool().CreatePool(kCoin);
    ASSERT_NE(b, nullptr);

    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "coinGot");
    EXPECT_EQ(b->name(), "coinGot");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(a->activeSelf());
    // Children of the template are copied along with it.
    EXPECT_NE(a->transform()->Find("sprite"), nullptr);
    EXPECT_TRUE(Pool().IsTemplateLoaded("coinGot"));
}

TEST_F(PoolManagerTest, AReturnedCopyIsReusedByNameWhateverThePath) {
    GameObject* coin = Pool().CreatePool(kCoin);
    Pool().RecycleObj(coin);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->parent(), Pool().gameObject());
    EXPECT_EQ(Pool().IdleCount("coinGot"), 1u);

    // No prefab was written at this path. The request still succeeds because only the last part of
    // the path is compared with the idle copies.
    GameObject* again = Pool().CreatePool("Elsewhere/coinGot");
    EXPECT_EQ(again, coin);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->parent(), Pool().gameObject());  // parked until the caller moves it
    EXPECT_EQ(Pool().IdleCount("coinGot"), 0u);
    EXPECT_NE(Pool().CreatePool(kCoin), coin);  // nothing idle any more: a new copy
}

TEST_F(PoolManagerTest, AReturnedObjectJoinsTheListOfItsPresentName) {
    GameObject* coin = Pool().CreatePool(kCoin);
    coin->SetName("diamondGot");
    // The name at the moment of return decides the list. The renamed coin is therefore handed out
    // for the next diamondGot request, although it was made from the coin prefab.
    Pool().RecycleObj(coin);
    EXPECT_EQ(Pool().IdleCount("coinGot"), 0u);
    EXPECT_EQ(Pool().CreatePool("Entities/Prefabs/object/diamondGot"), coin);
}

TEST_F(PoolManagerTest, ReturningTwiceDoesNotHandTheCopyOutTwice) {
    GameObject* coin = Pool().CreatePool(kCoin);
    Pool().RecycleObj(coin);
    // The second return must not add a second idle entry, or both requests below would receive the
    // same object and two owners would share it.
    Pool().RecycleObj(coin);
    EXPECT_EQ(Pool().CreatePool(kCoin), coin);
    EXPECT_NE(Pool().CreatePool(kCoin), coin);
}

TEST_F(PoolManagerTest, PlacedUnderAParentKeepingItsWorldPosition) {
    GameObject* parent = GameObject::Create("bar");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* coin = Pool().CreatePool(kCoin, parent);
    EXPECT_EQ(coin->parent(), parent);
    // The prefab stands at (1, 2, 0) and the parent at x = 10. Keeping the world position leaves x
    // at 1, a local x of -9; keeping local values would have given 11.
    EXPECT_FLOAT_EQ(coin->transform()->position().x, 1);
    EXPECT_FLOAT_EQ(coin->transform()->position().y, 2);
}

TEST_F(PoolManagerTest, AMissingTemplateIsReportedAndGivesNone) {
    LogCapture capture;
    EXPECT_EQ(Pool().CreatePool("Entities/Prefabs/object/nothing"), nullptr);
    EXPECT_TRUE(capture.Contains("Entities/Prefabs/object/nothing"));
}

TEST_F(PoolManagerTest, ADelayedReturnWaitsForMoreThanItsGameTime) {
    GameObject* coin = Pool().CreatePool(kCoin);
    Pool().RecyclePool(0.5f, coin);
    // At 0.45 s the delay of 0.5 s is not over. The next 0.25 s bring the total to 0.70 s, with
    // some slack because the return need not fall exactly on the due time.
    RunFor(0.45);
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(Pool().AwaitingCount(), 1u);
    RunFor(0.25);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(Pool().IdleCount("coinGot"), 1u);
    EXPECT_EQ(Pool().AwaitingCount(), 0u);
    EXPECT_FALSE(Pool().IsInvoking("CheckAwaitRecycle"));
}

TEST_F(PoolManagerTest, ADelayedReturnWaitsWhileTheGameIsPaused) {
    GameObject* coin = Pool().CreatePool(kCoin);
    Step();
    Time::SetTimeScale(0);
    Pool().RecyclePool(0.5f, coin);
    // Two seconds are four times the delay, but at a scale of 0 game time stands still. The wait
    // runs out only in the 0.7 s after the scale is back at 1.
    RunFor(2.0);
    EXPECT_TRUE(coin->activeSelf());
    Time::SetTimeScale(1);
    RunFor(0.7);
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(PoolManagerTest, EntriesAreReturnedEachWhenDueInAnyOrder) {
    GameObject* late = Pool().CreatePool(kCoin);
    GameObject* early = Pool().CreatePool(kCoin);
    // The entry due last is queued first, so a check that looked only at the head of the queue
    // would hold the early one back. At 0.5 s only the 0.2 s entry is due; at 1.2 s the other has
    // followed.
    Pool().RecyclePool(1.0f, late);
    Pool().RecyclePool(0.2f, early);
    RunFor(0.5);
    EXPECT_FALSE(early->activeSelf());
    EXPECT_TRUE(late->activeSelf());
    EXPECT_TRUE(Pool().IsInvoking("CheckAwaitRecycle"));
    RunFor(0.7);
    EXPECT_FALSE(late->activeSelf());
    EXPECT_FALSE(Pool().IsInvoking("CheckAwaitRecycle"));
}

TEST_F(PoolManagerTest, AnObjectDestroyedWhileWaitingIsDropped) {
    GameObject* coin = Pool().CreatePool(kCoin);
    Pool().RecyclePool(0.5f, coin);
    // The object goes away long before its return is due. After 0.2 s its entry has been dropped,
    // not filed as idle, so the next request cannot hand out a dead object.
    Destroy(coin);
    RunFor(0.2);
    EXPECT_EQ(Pool().AwaitingCount(), 0u);
    EXPECT_EQ(Pool().IdleCount("coinGot"), 0u);
    EXPECT_NE(Pool().CreatePool(kCoin), nullptr);
}

}  // namespace
