/*
 * Builds level objects from JSON templates and checks that the field names, relative references
 * and event names in the text reach the C++ components. The first two tests write templates into
 * the fixture's temporary asset root, instantiate them through TolvikUtils and read the components
 * back. The last one places its objects directly and sends them the event names as messages. A
 * template has to be written before the call that instantiates it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/BreakGround.h"
#include "level/Delivery.h"
#include "level/MoveWall.h"
#include "level/Prohibit.h"
#include "level/Spike.h"
#include "tests/level/HazardSupport.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

// Level objects built from their templates: the registered fields, references and animation
// events are the names the assets use.
class HazardPrefabsTest : public LevelFixture {};

TEST_F(HazardPrefabsTest, TeleporterPairFromATemplatePointsAtEachOther) {
    // A deliveryTo path starts at the object that holds it: from a, "../b" climbs to pair and goes
    // down to its child b. The reference in a thus names a sibling that comes later in the list,
    // so both directions are covered.
    WritePrefab("Entities/Prefabs/test/pair", R"({"name": "pair", "children": [
        {"name": "a", "transform": {"position": [0, 0, 0]}, "components": [
            {"type": "BoxCollider2D", "isTrigger": true},
            {"type": "Delivery", "deliveryTo": "../b", "GroupId": 3}]},
        {"name": "b", "transform": {"position": [4, 1, 0]}, "components": [
            {"type": "BoxCollider2D", "isTrigger": true},
            {"type": "Delivery", "deliveryTo": "../a", "GroupId": 3}]}]})");
    engine::GameObject* pair = TolvikUtils::InstantiateTemplate("Entities/Prefabs/test/pair");
    ASSERT_NE(pair, nullptr);
    auto* a = TolvikUtils::FindComponent<Delivery>(pair, "a");
    auto* b = TolvikUtils::FindComponent<Delivery>(pair, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->deliveryTo.Get(), b);
    EXPECT_EQ(b->deliveryTo.Get(), a);
    EXPECT_EQ(a->GroupId, 3);
}

TEST_F(HazardPrefabsTest, BarrierAndWallReadTheirRoutes) {
    WritePrefab(std::string(Prohibit::kSmallPointTemplate), R"({"name": "dot"})");
    // This raw string needs the delimiter json, because "WayPoint (1)" contains a closing bracket
    // followed by a quote, which would end a plain R"( literal early.
    WritePrefab("Entities/Prefabs/test/barrier", R"json({"name": "barrier", "components": [
            {"type": "Prohibit", "loopType": 0, "moveSpeed": 10, "waitTime": 0.25}],
        "children": [{"name": "MoveWall"},
                     {"name": "WayPoint (1)"},
                     {"name": "WayPoint (2)", "transform": {"position": [2.5, 0, 0]}}]})json");
    WritePrefab("Entities/Prefabs/test/wall", R"({"name": "wall", "components": [
            {"type": "MoveWall", "loopType": 1, "MovePropertyList": [
                {"offset": [1, 0], "moveTime": 0.5, "startWaitTime": 0.1}]}],
        "children": [{"name": "MoveLayer"}]})");
    // The capture opens before either template is instantiated, so lines logged while the objects
    // are built count in the last check.
    engine::LogCapture capture;
    engine::GameObject* barrierGo =
        TolvikUtils::InstantiateTemplate("Entities/Prefabs/test/barrier");
    engine::GameObject* wallGo = TolvikUtils::InstantiateTemplate("Entities/Prefabs/test/wall");
    ASSERT_TRUE(barrierGo && wallGo);
    auto* barrier = barrierGo->GetComponent<Prohibit>();
    ASSERT_NE(barrier, nullptr);
    // Prohibit has a LoopType of its own in which 0 is PingPong; the wall uses the LoopType
    // outside that class, in which 1 is Repeat.
    EXPECT_EQ(barrier->loopType, Prohibit::LoopType::PingPong);
    EXPECT_FLOAT_EQ(barrier->moveSpeed, 10);
    EXPECT_FLOAT_EQ(barrier->waitTime, 0.25f);
    EXPECT_EQ(barrier->wayPointList.size(), 2u);
    EXPECT_EQ(CountNamed("smallPoint"), 2) << "2.5 units: three parts, two dots";
    auto* wall = wallGo->GetComponent<MoveWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->loopType, LoopType::Repeat);
    ASSERT_EQ(wall->MovePropertyList.size(), 1u);
    EXPECT_FLOAT_EQ(wall->MovePropertyList[0].moveTime, 0.5f);
    EXPECT_TRUE(wall->mMoveLayer);
    // The message is only evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(HazardPrefabsTest, AnimationEventsReachTheirMethods) {
    engine::GameObject* spike = Place("spike", {0, 0});
    spike->AddComponent<Spike>();
    engine::GameObject* ground = Place("ground", {3, 0});
    ground->AddComponent<BreakGround>();
    Activate(spike->GetComponent<Spike>());
    Activate(ground->GetComponent<BreakGround>());
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    engine::Ref<engine::GameObject> groundRef(ground);
    engine::LogCapture capture;
    spike->SendMessage("PlaySpikeSound");
    ground->SendMessage("PlayAni");
    EXPECT_FALSE(capture.Contains("PlaySpikeSound"));
    EXPECT_FALSE(groundRef) << "the end of the breaking animation destroys the ground";
}

}  // namespace
}  // namespace slingball::test
