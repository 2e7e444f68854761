#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class CollidersTest : public PhysicsTest {
protected:
    // The fastest the ball rises over the next 40 steps (how hard it bounced).
    float FastestRise(GameObject* ball) {
        float fastest = 0;
        for (int i = 0; i < 40; ++i) {
            Steps(1);
            fastest = std::max(fastest, Body(ball)->velocity().y);
        }
        return fastest;
    }
};

TEST_F(CollidersTest, StaticCollidersFollowTheirTransformsOffsetsAndScales) {
    // A wall inside a layout that slides, as levels do when the next one comes in.
    GameObject* layout = GameObject::Create("layout");
    GameObject* wall = GameObject::Create("wall", layout->transform());
    wall->transform()->SetLocalPosition({2, 0, 0});
    auto* box = wall->AddComponent<BoxCollider2D>();
    const uint32_t all = Physics2D::kAllLayers;
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, all), box);
    layout->transform()->SetPosition({0, 10, 0});
    Steps(1);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, all), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 10}, all), box);
    layout->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 12}, all), box) << "turned with its parent";
    layout->transform()->SetLocalScale({3, 3, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 17.4f}, all), box) << "scaled with its parent";
    box->SetOffset({0.4f, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 15.f}, all), nullptr) << "moved by its offset";
    Bounds2D b = box->bounds();
    EXPECT_NEAR(b.center().x, 0, 0.05f);
    EXPECT_NEAR(b.center().y, 17.2f, 0.05f);
    EXPECT_NEAR(b.size().x, 3, 0.05f);
}

TEST_F(CollidersTest, MaterialsCombineAsUsual) {
    GameObject* floor = Box("floor", {0, -0.5f}, {40, 1});
    auto* floorBox = floor->GetComponent<Collider2D>();
    EXPECT_FLOAT_EQ(floorBox->friction(), PhysicsMaterial2D::kDefaultFriction);
    EXPECT_FLOAT_EQ(floorBox->bounciness(), 0);
    // The body's material applies to colliders without their own.
    GameObject* ball = Ball("ball", {0, 3}, 0.3f, {0, -6});
    ball->GetComponent<Collider2D>()->SetSharedMaterial(nullptr);
    Body(ball)->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.f, 0.5f));
    EXPECT_FLOAT_EQ(ball->GetComponent<Collider2D>()->bounciness(), 0.5f);
    // Bounciness takes the larger of the two: the ball comes back at half speed.
    EXPECT_NEAR(FastestRise(ball), 3, 0.05f);
    // Changing a collider's material applies from the next step.
    floorBox->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.f, 1.f));
    Body(ball)->SetPosition({0, 3});
    Body(ball)->SetVelocity({0, -6});
    EXPECT_NEAR(FastestRise(ball), 6, 0.05f);
}

// A built collider takes its surface from its own material, else from its body's; changes to
// either (swapped, or edited in place) apply from the next step.
TEST_F(CollidersTest, ABodysMaterialChangedLaterReachesItsColliders) {
    Box("floor", {0, -0.5f}, {40, 1});
    GameObject* ball = Ball("ball", {0, 3}, 0.3f, {0, -6});
    auto* circle = ball->GetComponent<Collider2D>();
    circle->SetSharedMaterial(nullptr);
    Steps(1);  // built with the default surface
    auto bouncy = std::make_shared<PhysicsMaterial2D>(0.f, 0.f);
    Body(ball)->SetSharedMaterial(bouncy);
    bouncy->bounciness = 1;
    EXPECT_FLOAT_EQ(circle->bounciness(), 1);
    EXPECT_NEAR(FastestRise(ball), 6, 0.1f) << "bounced with the body's material";
    // The collider's own material wins over the body's.
    circle->SetSharedMaterial(std::make_shared<PhysicsMaterial2D>(0.f, 0.5f));
    Body(ball)->SetPosition({0, 3});
    Body(ball)->SetVelocity({0, -6});
    EXPECT_NEAR(FastestRise(ball), 3, 0.1f);
}

TEST_F(CollidersTest, TheProjectSettingsCarryTheGamesTagsLayersAndMatrix) {
    for (const char* tag :
         {"Ball", "Wall", "Thorn", "Bullet", "Target", "BulletCannon", "Water", "Missile",
          "PlayerBullet", "ShockWave", "Shield", "Sword", "Coin", "Diamond", "Key", "Finish"})
        EXPECT_TRUE(ProjectSettings::HasTag(tag)) << tag;
    EXPECT_EQ(Layer("Default"), 0);
    EXPECT_EQ(Layer("UI"), 5);
    for (const char* layer : {"Wall", "Target", "MoveBox", "BulletCannon", "Ball", "BreakGround"})
        EXPECT_GE(Layer(layer), 8) << layer;
    EXPECT_FALSE(ProjectSettings::LayersCollide(Layer("Bullet"), Layer("BulletCannon")));
    EXPECT_TRUE(ProjectSettings::LayersCollide(Layer("Bullet"), Layer("Ball")));
    EXPECT_TRUE(ProjectSettings::LayersCollide(Layer("Ball"), Layer("BreakGround")));
    EXPECT_EQ(ProjectSettings::ReferenceWidth(), 1080);
    EXPECT_EQ(ProjectSettings::ReferenceHeight(), 1920);
    EXPECT_EQ(ProjectSettings::FrameRate(), 60);
    EXPECT_EQ(ProjectSettings::SortingLayers().front(), "Default");
}

}  // namespace
