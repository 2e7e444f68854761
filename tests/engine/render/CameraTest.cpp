#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

using CameraMapping = RenderFixture;

TEST_F(CameraMapping, WorldAndScreenPointsMapThroughTheOrthographicView) {
    cameraObject->transform()->SetPosition({2, 1, -10});
    camera->orthographicSize = 5;  // 200 px / 10 units = 20 px a unit
    struct Case {
        Vector3 world;
        Vector2 screen;
    };
    const Case cases[] = {
        {{2, 1, 0}, {100, 100}},  // the camera's position is the centre
        {{3, 1, 0}, {120, 100}},  // x right
        {{2, 2, 0}, {100, 80}},   // y up in the world is up on screen
        {{-3, -4, 0}, {0, 200}},  // the bottom-left corner
    };
    for (const Case& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, 10, 1e-3);  // depth in front of the camera
        Vector3 w = camera->ScreenToWorldPoint({c.screen.x, c.screen.y, 10});
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        EXPECT_NEAR(w.z, 0, 1e-3);
    }
    camera->orthographicSize = 10;  // twice as much world: half the pixels a unit
    EXPECT_NEAR(camera->WorldToScreenPoint({3, 1, 0}).x, 110, 1e-3);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.f);
}

TEST_F(CameraMapping, TheCameraTaggedMainCameraIsTheMainOne) {
    // A second, untagged camera made later does not take over; once the tagged one is
    // gone, it does.
    GameObject* other = GameObject::Create("Other Camera");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    cameraObject->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Frame();  // nothing to draw with: the frame is cleared to black
    EXPECT_TRUE(Near(At(5, 5), {0, 0, 0, 255}));
}

class CameraRig : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        brain = cameraObject->AddComponent<CameraBrain>();
        brain->blendTime = 0;
        rig = GameObject::Create("Camera");
    }
    VirtualCamera* MakeVirtual(const std::string& name, int priority, Vector3 at) {
        GameObject* go = GameObject::Create(name, rig->transform());
        go->transform()->SetPosition(at);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
    Vector2 CameraXY() const {
        Vector3 p = cameraObject->transform()->position();
        return {p.x, p.y};
    }

    CameraBrain* brain = nullptr;
    GameObject* rig = nullptr;
};

TEST_F(CameraRig, TheActiveVirtualCameraWithTheHighestPriorityIsLive) {
    VirtualCamera* normal = MakeVirtual("NormalCamera", 10, {1, 0, 0});
    VirtualCamera* start = MakeVirtual("StartCamera", 10, {2, 0, 0});
    VirtualCamera* bomb = MakeVirtual("BombCamera", 20, {3, 0, 0});
    bomb->gameObject()->SetActive(false);
    Frame();
    // Equal priorities: the one enabled last.
    EXPECT_TRUE(start->IsLive());
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);
    EXPECT_EQ(CameraXY(), Vector2(2, 0));
    EXPECT_FLOAT_EQ(cameraObject->transform()->position().z, -10);  // the camera keeps its z

    start->gameObject()->SetActive(false);  // start camera off, normal takes over
    Frame();
    EXPECT_TRUE(normal->IsLive());
    EXPECT_EQ(CameraXY(), Vector2(1, 0));

    start->gameObject()->SetActive(true);  // enabled again: newest of the equals
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(2, 0));

    bomb->gameObject()->SetActive(true);  // higher priority wins
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(3, 0));

    bomb->SetEnabled(false);  // a disabled component counts as off
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(2, 0));

    // Without any live virtual camera the camera stays where it was.
    normal->gameObject()->SetActive(false);
    start->gameObject()->SetActive(false);
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(2, 0));
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
}

TEST_F(CameraRig, FollowTargetOffsetSizeAndDamping) {
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({4, -2, 0});
    VirtualCamera* v = MakeVirtual("BombCamera", 10, {0, 0, 0});
    v->follow = ball->transform();
    v->followOffset = {0, 1, 0};
    v->orthographicSize = 3;
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(4, -1));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 3);

    ball->transform()->SetPosition({-4, -2, 0});
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(-4, -1));

    // The live camera's sprites are drawn from its place: the ball's sprite is centred.
    AddSprite("mark", SolidSprite({255, 0, 0, 255}), {-4, -1, 0});
    Frame();
    EXPECT_TRUE(Near(At(100, 100), {255, 0, 0, 255}));

    // With damping the camera closes in over time instead of jumping.
    v->damping = 0.5f;
    ball->transform()->SetPosition({6, -2, 0});
    Frame();
    float x1 = CameraXY().x;
    EXPECT_GT(x1, -4);
    EXPECT_LT(x1, 6);
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_NEAR(CameraXY().x, 6, 1e-2);
}

TEST_F(CameraRig, ChangingTheLiveCameraBlendsOverTheBlendTime) {
    brain->blendTime = 1;
    VirtualCamera* a = MakeVirtual("A", 10, {0, 0, 0});
    VirtualCamera* b = MakeVirtual("B", 5, {10, 0, 0});
    a->orthographicSize = 4;
    b->orthographicSize = 8;
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(0, 0));  // the first live camera is taken at once
    b->priority = 20;
    Frame(0);  // the switch is seen; no time has passed
    EXPECT_TRUE(brain->IsBlending());
    for (int i = 0; i < 30; ++i) Frame();  // half a second: halfway along the ease
    EXPECT_NEAR(CameraXY().x, 5, 0.05);
    EXPECT_NEAR(camera->orthographicSize, 6, 0.05);
    for (int i = 0; i < 31; ++i) Frame();
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(CameraXY(), Vector2(10, 0));
    EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
}

TEST_F(CameraRig, NoiseShakesTheLiveCameraWithinItsAmplitude) {
    VirtualCamera* v = MakeVirtual("NormalCamera", 10, {1, 1, 0});
    auto* noise = v->gameObject()->AddComponent<CameraNoise>();
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(1, 1));  // no profile: still

    auto profile = std::make_shared<NoiseProfile>();
    profile->amplitude = 0.5f;
    profile->frequency = 4;
    noise->profile = profile;
    float largest = 0;
    for (int i = 0; i < 120; ++i) {
        Frame();
        Vector2 d = CameraXY() - Vector2(1, 1);
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(d.y), 0.5f + 1e-4f);
        largest = std::max(largest, std::max(std::abs(d.x), std::abs(d.y)));
    }
    EXPECT_GT(largest, 0.1f);  // it really moves

    noise->amplitudeGain = 0.1f;  // the game can turn it down
    for (int i = 0; i < 60; ++i) {
        Frame();
        EXPECT_LE(glm::length(CameraXY() - Vector2(1, 1)), 0.05f * 1.5f);
    }

    noise->SetEnabled(false);  // EndShake: the camera is back in place
    Frame();
    EXPECT_EQ(CameraXY(), Vector2(1, 1));
}

}  // namespace
}  // namespace engine::test
