#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ball/AimLine.h"
#include "tests/ball/BallFixture.h"

namespace slingball::test {
namespace {

using engine::Vector2;

int Shown(const AimLine::Layout& layout) {
    int n = 0;
    for (const auto& d : layout.dots) n += d.shown;
    return n;
}

TEST(AimLineDotsTest, StraightSegmentsGetAboutTwoDotsPerUnitAndStopAtTheLength) {
    // Three 2-unit segments, length 5: 4 + 4 dots, the third cut to 1 unit with 2 dots.
    std::vector<Vector2> path{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    AimLine::Layout layout = AimLine::PlaceDots(path, 5, 30);
    ASSERT_EQ(layout.dots.size(), 30u);
    // Indices: 1 (ball) 1..4 first segment, 5 skipped, 6 bend, 6..9 second, 10 skipped, 11 bend,
    // 11..12 third (cut); the end marker takes dot 12's place.
    EXPECT_FALSE(layout.dots[0].shown);
    EXPECT_FALSE(layout.dots[1].shown);
    for (int i : {2, 3, 4, 6, 7, 8, 9, 11}) EXPECT_TRUE(layout.dots[i].shown) << i;
    for (int i : {5, 10, 12, 13}) EXPECT_FALSE(layout.dots[i].shown) << i;
    EXPECT_NEAR(layout.dots[2].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(layout.dots[6].position.x, 2.0f, 1e-5f);
    EXPECT_NEAR(layout.dots[6].position.y, 0.0f, 1e-5f);
    EXPECT_TRUE(layout.last.shown);
    EXPECT_NEAR(layout.last.position.x, 1.5f, 1e-5f);
    EXPECT_NEAR(layout.last.position.y, 2.0f, 1e-5f);
    // Everything after the second bend takes the extension colours, nothing before.
    for (int i : {2, 3, 4, 6, 7, 8, 9}) EXPECT_FALSE(layout.dots[i].extended) << i;
    EXPECT_TRUE(layout.dots[11].extended);
    EXPECT_TRUE(layout.last.extended);
}

TEST(AimLineDotsTest, DotsBeyondTheDefaultLengthAreExtended) {
    std::vector<Vector2> path{{0, 0}, {8, 0}};
    AimLine::Layout layout = AimLine::PlaceDots(path, 7, 30);
    // 14 dots at 0.5 intervals from index 1; the laid length passes 5.01 at the 11th.
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(layout.dots[i].extended) << i;
    for (int i = 11; i <= 14; ++i) EXPECT_TRUE(layout.dots[i].extended) << i;
    EXPECT_NEAR(layout.last.position.x, 6.5f, 1e-4f);
    EXPECT_TRUE(layout.last.extended);
}

TEST(AimLineDotsTest, LongestLineFitsTheDotRuleAndShortListsStopCleanly) {
    // 13 units over 6 bends: 2 per unit + 2 per bend + the two hidden ones are enough.
    std::vector<Vector2> path{{0, 0}};
    for (int i = 1; i <= 7; ++i) path.push_back({(i % 2) * 0.3f, i * 1.8f});
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1], path[i]);
    ASSERT_LT(total, 13.0f);
    AimLine::Layout full = AimLine::PlaceDots(path, 13, 2 * 13 + 2 * 6 + 2);
    EXPECT_NEAR(full.last.position.x, path.back().x, 1e-4f);
    EXPECT_NEAR(full.last.position.y, path.back().y, 1e-4f);

    // With too few dots the line stops where the list ends, the marker on the last one placed.
    AimLine::Layout shortList = AimLine::PlaceDots(path, 13, 6);
    EXPECT_EQ(shortList.dots.size(), 6u);
    EXPECT_TRUE(shortList.last.shown);
    EXPECT_LT(shortList.last.position.y, path[2].y);
    EXPECT_LE(Shown(shortList), 4);

    AimLine::Layout none = AimLine::PlaceDots(path, 13, 0);
    EXPECT_TRUE(none.dots.empty());
}

class AimLineWorldTest : public BallFixture {};

TEST_F(AimLineWorldTest, WallTwoUnitsAheadBendsAtTheCastCircleCentre) {
    Wall({2.5f, 0}, {1, 20});  // surface at x = 2
    Step();
    std::vector<Vector2> path = AimLine::TracePath({0, 0}, {1, 0}, 2);
    ASSERT_EQ(path.size(), 2u);  // reflected straight back, nothing else to meet
    EXPECT_NEAR(path[1].x, 1.7f, 1e-3f);
    EXPECT_NEAR(path[1].y, 0.0f, 1e-3f);

    AimLine::Layout layout = AimLine::PlaceDots(path, 5, 20);
    // Three dots on the segment (the first at the ball, hidden), the marker at the bend.
    EXPECT_TRUE(layout.dots[2].shown);
    EXPECT_TRUE(layout.dots[3].shown);
    EXPECT_FALSE(layout.dots[4].shown);
    EXPECT_NEAR(layout.dots[3].position.x, 1.7f * 2 / 3, 1e-3f);
    EXPECT_NEAR(layout.last.position.x, 1.7f, 1e-3f);
}

// The line is traced into the ball's own buffers every frame: what a longer line left in them
// never shows in a shorter one.
TEST_F(AimLineWorldTest, BuffersUsedAgainHoldOnlyTheLatestLine) {
    Wall({2.5f, 0}, {1, 20});
    Step();
    std::vector<Vector2> path{{9, 9}, {9, 9}, {9, 9}, {9, 9}};
    AimLine::Layout layout;
    AimLine::PlaceDots({{0, 0}, {8, 0}}, 7, 30, AimLine::kDefaultAimLineMaxLength, layout);
    for (Vector2 direction : {Vector2(1, 0), Vector2(-1, 0), Vector2(0.8f, 0.6f)}) {
        AimLine::TracePath({0, 0}, direction, 2, path);
        EXPECT_EQ(path, AimLine::TracePath({0, 0}, direction, 2));
        AimLine::PlaceDots(path, 5, 20, AimLine::kDefaultAimLineMaxLength, layout);
        AimLine::Layout fresh = AimLine::PlaceDots(path, 5, 20);
        ASSERT_EQ(layout.dots.size(), fresh.dots.size());
        for (size_t i = 0; i < fresh.dots.size(); ++i) {
            EXPECT_EQ(layout.dots[i].shown, fresh.dots[i].shown) << i;
            EXPECT_EQ(layout.dots[i].extended, fresh.dots[i].extended) << i;
            EXPECT_EQ(layout.dots[i].position, fresh.dots[i].position) << i;
        }
        EXPECT_EQ(layout.last.shown, fresh.last.shown);
        EXPECT_EQ(layout.last.position, fresh.last.position);
    }
    // Nothing to aim along: the path is the ball alone, the marker on it.
    AimLine::TracePath({0, 0}, {0, 0}, 2, path);
    EXPECT_EQ(path, std::vector<Vector2>{Vector2(0, 0)});
    AimLine::PlaceDots(path, 5, 20, AimLine::kDefaultAimLineMaxLength, layout);
    EXPECT_EQ(Shown(layout), 0);
    EXPECT_TRUE(layout.last.shown);
    EXPECT_FALSE(layout.last.extended);
}

TEST_F(AimLineWorldTest, ReflectsOffWallsButPassesOverOtherTags) {
    // A box tagged "Coin" on a traced layer is passed over; the wall behind it counts.
    engine::GameObject* other = Wall({1.5f, 0}, {0.2f, 20});
    other->SetTag("Coin");
    Wall({4.5f, 0}, {1, 20});   // surface at x = 4
    Wall({-3.5f, 0}, {1, 20});  // surface at x = -3
    Step();
    std::vector<Vector2> path = AimLine::TracePath({0, 0}, {1, 0}, 3);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path[1].x, 3.7f, 1e-3f);
    EXPECT_NEAR(path[2].x, -2.7f, 1e-3f);
    EXPECT_NEAR(path[3].x, 3.7f, 1e-3f);
}

// Shots at an angle: each bend keeps the speed along the wall and turns the part across it, so
// the line goes on away from the wall, never back along itself.
struct ObliqueCase {
    const char* name;
    std::vector<std::pair<Vector2, Vector2>> walls;  // centre, size
    Vector2 direction;
    std::vector<Vector2> path;  // the expected corner points after the origin
    friend void PrintTo(const ObliqueCase& c, std::ostream* os) { *os << c.name; }
};

class AimLineObliqueTest : public AimLineWorldTest,
                           public ::testing::WithParamInterface<ObliqueCase> {};

TEST_P(AimLineObliqueTest, ReflectsAboutTheSurfaceNormal) {
    const ObliqueCase& c = GetParam();
    for (const auto& [center, size] : c.walls) Wall(center, size);
    Step();
    std::vector<Vector2> path = AimLine::TracePath({0, 0}, c.direction, 2);
    ASSERT_EQ(path.size(), c.path.size() + 1);
    for (size_t i = 0; i < c.path.size(); ++i) {
        EXPECT_NEAR(path[i + 1].x, c.path[i].x, 1e-3f) << "corner " << i + 1;
        EXPECT_NEAR(path[i + 1].y, c.path[i].y, 1e-3f) << "corner " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, AimLineObliqueTest,
    ::testing::Values(
        // Upright walls at x = 2 and x = -3, shot up and to the right at 45 degrees.
        ObliqueCase{"UprightWalls",
                    {{{2.5f, 0}, {1, 40}}, {{-3.5f, 0}, {1, 40}}},
                    {1, 1},
                    {{1.7f, 1.7f}, {-2.7f, 6.1f}}},
        // A ceiling at y = 3 and a floor at y = -3, shot steeply up to the right.
        ObliqueCase{"CeilingAndFloor",
                    {{{0, 3.5f}, {40, 1}}, {{0, -3.5f}, {40, 1}}},
                    {1, 2},
                    {{1.35f, 2.7f}, {4.05f, -2.7f}}},
        // Down and to the left into a corner: the left wall first, then the floor.
        ObliqueCase{"Corner",
                    {{{-2.5f, 0}, {1, 40}}, {{0, -4.5f}, {40, 1}}},
                    {-1, -1},
                    {{-1.7f, -1.7f}, {0.3f, -3.7f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every tag of the project on an obstacle layer, and the "Wall" tag on every layer: the line
// bends at walls, targets and turrets on the layers a shot can meet and passes over the rest.
TEST_F(AimLineWorldTest, BendsOnlyAtWallsTargetsAndTurretsOnObstacleLayers) {
    const std::set<std::string> bendingTags = {"Wall", "Target", "BulletCannon"};
    const std::set<std::string> obstacleLayers = {"Wall", "Target", "MoveBox", "BulletCannon"};
    struct Case {
        std::string tag, layer;
        bool bends;
    };
    std::vector<Case> cases;
    const std::vector<std::string>& tags = engine::ProjectSettings::Tags();
    ASSERT_FALSE(tags.empty()) << "the project settings did not load";
    for (const std::string& tag : tags) cases.push_back({tag, "Wall", bendingTags.count(tag) > 0});
    for (int layer = 0; layer < engine::ProjectSettings::kLayerCount; ++layer) {
        const std::string& name = engine::ProjectSettings::LayerToName(layer);
        if (!name.empty()) cases.push_back({"Wall", name, obstacleLayers.count(name) > 0});
    }

    Wall({4.5f, 0}, {1, 20});  // surface at x = 4, behind every obstacle
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + c.tag + " on layer " + c.layer);
        engine::GameObject* obstacle = Wall({1.5f, 0}, {0.2f, 20});  // surface at x = 1.4
        obstacle->SetTag(c.tag);
        obstacle->SetLayer(engine::ProjectSettings::NameToLayer(c.layer));
        Step();
        std::vector<Vector2> path = AimLine::TracePath({0, 0}, {1, 0}, 1);
        ASSERT_EQ(path.size(), 2u);
        EXPECT_NEAR(path[1].x, c.bends ? 1.1f : 3.7f, 1e-3f);
        engine::Destroy(obstacle);
        Step();
    }
}

TEST_F(AimLineWorldTest, BallShowsTheLineWhileTouchedAndHidesItAfter) {
    Wall({2.5f, 0}, {1, 20});
    MakeRocker();
    BallControl* ball = MakeBall();
    Step();
    ball->AimToAngle = engine::QuaternionFromEuler({0, 0, 90});
    ball->isTouch = true;
    ball->ShowLine();
    ball->ShowLine();  // shown dots are reset to the normal colours first
    EXPECT_TRUE(ball->mAimLineGo->activeSelf());
    EXPECT_TRUE(ball->mAimLineDotList[2]->gameObject()->activeSelf());
    EXPECT_FALSE(ball->mAimLineDotList[1]->gameObject()->activeSelf());
    EXPECT_NEAR(ball->mLastAimLineDotGo->transform()->position().x, 1.7f, 1e-3f);
    EXPECT_EQ(ball->mAimLineRingList[2]->color,
              (engine::Color{87 / 255.f, 10 / 255.f, 102 / 255.f, 1}));
    ball->HideLine();
    EXPECT_FALSE(ball->mAimLineGo->activeSelf());
    EXPECT_FALSE(ball->mAimLineDotList[2]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace slingball::test
