/*
 * Checks the parts that travel a route by themselves: barriers that go from waypoint to waypoint,
 * and walls whose layer moves by a list of offsets. A test lays out the route, activates the
 * object, steps through time and compares the moving part's local position with the place worked
 * out from speed, waits and leg times. The times in the comments are running totals, since each
 * RunFor continues where the last one stopped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/MoveWall.h"
#include "level/Prohibit.h"
#include "tests/level/LevelFixture.h"

namespace slingball::test {
namespace {

// One frame at speed 5 is 5/60 = 0.083 units, so this allows for a little under two frames of
// rounding in the timing.
constexpr float kNear = 0.15f;  // a frame and a bit at speed 5

void ExpectAt(engine::GameObject* go, engine::Vector2 where, const char* when) {
    const engine::Vector3 p = go->transform()->localPosition();
    EXPECT_NEAR(p.x, where.x, kNear) << when;
    EXPECT_NEAR(p.y, where.y, kNear) << when;
}

class MovingPartsTest : public LevelFixture {
protected:
    // A barrier with its moving part at the first waypoint and waypoints named as levels name
    // them ("WayPoint (1)", ...) at `points`, numbered by `numbers` (default 1, 2, ...).
    Prohibit* Barrier(const std::vector<engine::Vector2>& points, Prohibit::LoopType loop,
                      std::vector<int> numbers = {}) {
        WritePrefab(std::string(Prohibit::kSmallPointTemplate), R"({"name": "dot"})");
        // At (10, 10) local and world positions differ, so a mix-up of the two would fail the
        // checks, which read local positions.
        engine::GameObject* go = Place("prohibit", {10, 10});
        engine::GameObject* wall = engine::GameObject::Create("MoveWall", go->transform());
        // Reads the first point unconditionally, so points must not be empty.
        wall->transform()->SetLocalPosition({points[0].x, points[0].y, 0});
        for (size_t i = 0; i < points.size(); ++i) {
            // When numbers is given it needs an entry for each point.
            const int no = numbers.empty() ? static_cast<int>(i) + 1 : numbers[i];
            engine::GameObject* p = engine::GameObject::Create(
                "WayPoint (" + std::to_string(no) + ")", go->transform());
            p->transform()->SetLocalPosition({points[i].x, points[i].y, 0});
        }
        auto* barrier = go->AddComponent<Prohibit>();
        // Set before Activate, because the dots drawn at start depend on it: the triangle gets 9
        // in a loop and 6 in a ping-pong.
        barrier->loopType = loop;
        Activate(barrier);
        return barrier;
    }
    // Collects direct children in child order, which the loop test relies on to tell the sides
    // apart.
    static std::vector<engine::Vector3> DotPositions(Prohibit* barrier) {
        std::vector<engine::Vector3> dots;
        engine::Transform* t = barrier->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == "smallPoint")
                dots.push_back(t->GetChild(i)->localPosition());
        return dots;
    }
};

// An equilateral triangle with sides of four units.
const float kH = 2 * std::sqrt(3.f);
// The height is about 3.46, so the third point is sqrt(4 + 12) = 4 units from each of the others,
// and a side takes 4/5 = 0.8 s at speed 5.
const std::vector<engine::Vector2> kTriangle = {{0, 0}, {4, 0}, {2, kH}};

TEST_F(MovingPartsTest, LoopBarrierDrawsEverySideAndGoesRound) {
    Prohibit* barrier = Barrier(kTriangle, Prohibit::LoopType::Loop);
    ASSERT_EQ(barrier->wayPointList.size(), 3u);
    ASSERT_TRUE(barrier->MoveWallGo);
    // A side of 4 units is cut into four parts by three dots. Dots 0 to 2 are on the first side at
    // x = 1, 2 and 3. Dot 8 is three quarters of the way from (2, kH) back to (0, 0), at (0.5,
    // kH/4).
    const auto dots = DotPositions(barrier);
    ASSERT_EQ(dots.size(), 9u) << "three dots per side, the closing side included";
    EXPECT_NEAR(dots[0].x, 1, 1e-4f);
    EXPECT_NEAR(dots[2].x, 3, 1e-4f);
    EXPECT_NEAR(dots[8].x, 0.5f, 1e-4f) << "the last dot of the closing side, near the start";
    EXPECT_NEAR(dots[8].y, kH / 4, 1e-4f);

    engine::GameObject* wall = barrier->MoveWallGo.Get();
    // The checks fit a speed of 5 and waits of 1 s: first side until 0.8 s, wait until 1.8 s,
    // second side until 2.6 s, wait until 3.6 s, closing side until 4.4 s.
    RunFor(0.4);
    ExpectAt(wall, {2, 0}, "halfway along the first side at speed 5");
    RunFor(0.8);
    ExpectAt(wall, {4, 0}, "waiting at the second point");
    RunFor(1.8);  // 3.0 s
    ExpectAt(wall, {2, kH}, "waiting at the third point");
    RunFor(1.0);  // 4.0 s: halfway back to the first point
    ExpectAt(wall, {1, kH / 2}, "on the closing side");
    RunFor(0.6);
    ExpectAt(wall, {0, 0}, "round again");
    EXPECT_EQ(barrier->currentPointNo, 0);
}

TEST_F(MovingPartsTest, PingPongBarrierWalksBackAlongItsPoints) {
    Prohibit* barrier = Barrier(kTriangle, Prohibit::LoopType::PingPong);
    EXPECT_EQ(DotPositions(barrier).size(), 6u) << "no closing side";
    engine::GameObject* wall = barrier->MoveWallGo.Get();
    // The way out is timed as in the loop. From the third point the wall leaves at 3.6 s, is at
    // the second from 4.4 to 5.4 s, at the first from 6.2 to 7.2 s, and reaches the second again
    // at 8.0 s.
    RunFor(3.0);
    ExpectAt(wall, {2, kH}, "at the last point");
    RunFor(1.0);  // 4.0 s
    ExpectAt(wall, {3, kH / 2}, "walking back towards the second point");
    RunFor(1.2);  // 5.2 s
    ExpectAt(wall, {4, 0}, "back at the second point");
    RunFor(1.8);  // 7.0 s
    ExpectAt(wall, {0, 0}, "back at the first point");
    RunFor(1.2);  // 8.2 s: out again
    ExpectAt(wall, {4, 0}, "out again");
}

TEST_F(MovingPartsTest, WaypointsStopAtTheFirstMissingNumber) {
    // Number 3 is absent, so the point numbered 4 at (9, 9) is left out. In a loop of two points
    // the way there and the way back both count as sides.
    Prohibit* barrier = Barrier({{0, 0}, {3, 0}, {9, 9}}, Prohibit::LoopType::Loop, {1, 2, 4});
    ASSERT_EQ(barrier->wayPointList.size(), 2u);
    EXPECT_EQ(DotPositions(barrier).size(), 4u) << "two sides of three units, two dots each";
}

TEST_F(MovingPartsTest, BarrierFreezesWhenGameTimeStops) {
    Prohibit* barrier = Barrier(kTriangle, Prohibit::LoopType::Loop);
    // At 0.4 s the wall is halfway along the first side, so it is moving and not waiting when time
    // stops.
    RunFor(0.4);
    const engine::Vector3 before = barrier->MoveWallGo->transform()->localPosition();
    engine::Time::SetTimeScale(0);
    RunFor(1.0);
    const engine::Vector3 after = barrier->MoveWallGo->transform()->localPosition();
    // Restored before the check, so that the stopped time does not outlast the test.
    engine::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(after.x, before.x);
}

TEST_F(MovingPartsTest, BarrierWithOneWaypointStaysPut) {
    Prohibit* barrier = Barrier({{1, 1}}, Prohibit::LoopType::Loop);
    RunFor(1.0);
    ExpectAt(barrier->MoveWallGo.Get(), {1, 1}, "nowhere to go");
    EXPECT_TRUE(DotPositions(barrier).empty());
}

// ---- Moving walls ----

struct RouteCase {
    const char* name;
    LoopType loop;
    engine::Vector2 at3_5;  // where the layer stands at 3.5 s
    friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

class MoveWallRouteTest : public MovingPartsTest,
                          public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MoveWallRouteTest, LayerWalksTheLegsRelativeToWhereItStands) {
    engine::GameObject* go = Place("movewall", {0, 0});
    engine::GameObject* layer = engine::GameObject::Create("MoveLayer", go->transform());
    auto* wall = go->AddComponent<MoveWall>();
    // Each entry holds offset, move time and wait. The first leg waits 0.5 s and moves for 1 s,
    // the second starts at once and moves for 0.5 s, so the route ends at 2.0 s.
    wall->MovePropertyList = {{{2, 0, 0}, 1.f, 0.5f}, {{0, 2, 0}, 0.5f, 0.f}};
    wall->loopType = GetParam().loop;
    Activate(wall);
    RunFor(0.4);
    ExpectAt(layer, {0, 0}, "still waiting before the first leg");
    RunFor(0.6);  // 1.0 s
    ExpectAt(layer, {1, 0}, "halfway along the first leg");
    RunFor(1.0);  // 2.0 s
    ExpectAt(layer, {2, 2}, "end of the second leg");
    // With Repeat the second round starts from (2, 2), not from the origin: it waits until 2.5 s
    // and ends its first leg at 3.5 s, at (4, 2). With None the layer stays at (2, 2).
    RunFor(1.5);  // 3.5 s
    ExpectAt(layer, GetParam().at3_5, "after the route's end");
    ExpectAt(go, {0, 0}, "the wall itself stays");
}

INSTANTIATE_TEST_SUITE_P(Loops, MoveWallRouteTest,
                         ::testing::Values(RouteCase{"Repeat", LoopType::Repeat, {4, 2}},
                                           RouteCase{"None", LoopType::None, {2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Legs of 0 s, as a level may give them: the layer jumps to the end of each after its wait.
TEST_F(MovingPartsTest, MoveWallLegsOfNoTimeJumpToTheirEnds) {
    engine::GameObject* go = Place("movewall", {0, 0});
    engine::GameObject* layer = engine::GameObject::Create("MoveLayer", go->transform());
    auto* wall = go->AddComponent<MoveWall>();
    // The legs come through the JSON conversion here, with offsets of two numbers instead of
    // three.
    wall->MovePropertyList = nlohmann::json::parse(R"([
        {"offset": [2, 0], "moveTime": 0, "startWaitTime": 0.5},
        {"offset": [0, 2], "moveTime": 0, "startWaitTime": 0.5}])")
                                 .get<std::vector<MoveProperty>>();
    wall->loopType = LoopType::None;
    Activate(wall);
    RunFor(0.4);
    ExpectAt(layer, {0, 0}, "waiting before the first leg");
    // The jumps are due at 0.5 s and, after the second wait, at 1.0 s; each is checked about 0.1 s
    // later.
    RunFor(0.2);  // 0.6 s
    ExpectAt(layer, {2, 0}, "the first leg done at once");
    RunFor(0.5);  // 1.1 s
    ExpectAt(layer, {2, 2}, "the second leg done at once");
    // Legs count from 0, so without a loop the wall stays on 1, its last leg.
    EXPECT_EQ(wall->currentPathNo, 1);
}

TEST_F(MovingPartsTest, MoveWallWithoutLayerOrLegsDoesNothing) {
    // This wall has a leg but no "MoveLayer" child; the second one below has the child but an
    // empty list.
    auto* bare = PlaceWith<MoveWall>("bare", {0, 0});
    bare->MovePropertyList = {{{2, 0, 0}, 1.f, 0.f}};
    Activate(bare);
    engine::GameObject* go = Place("still", {0, 0});
    engine::GameObject* layer = engine::GameObject::Create("MoveLayer", go->transform());
    auto* still = go->AddComponent<MoveWall>();
    Activate(still);
    // Longer than the 1 s leg, which has no wait, so a movement would show by now.
    RunFor(1.5);
    // A value of -1 means that no leg was ever begun.
    EXPECT_EQ(bare->currentPathNo, -1);
    ExpectAt(bare->gameObject(), {0, 0}, "no layer to move");
    ExpectAt(layer, {0, 0}, "no legs");
}

}  // namespace
}  // namespace slingball::test
