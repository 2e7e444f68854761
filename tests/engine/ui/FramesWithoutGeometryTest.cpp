// A frame that builds no geometry (a run whose pixels nobody sees) does everything else a frame
// does: what the game can observe is the same as when the frame is drawn.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {
namespace {

// What a test or the game can see of a few frames of a small scene.
struct Observed {
    bool insideVisible = false;
    bool outsideVisible = false;
    int particles = 0;
    float laidOutX = 0;  // where the row placed its second child
    std::vector<std::string> presses;
    int frames = 0;
    int drawCalls = 0;
};

class FramesWithoutGeometry : public UiTest {
protected:
    // A camera, a sprite inside its view and one outside, a particle system, and a canvas with
    // a row of two images that lays them out and a button image that records presses.
    Observed Run(bool buildsGeometry) {
        auto owned = std::make_unique<NullRenderBackend>(1080, 1920);
        NullRenderBackend* backend = owned.get();
        RenderSystem::Get().SetBackend(std::move(owned));
        RenderSystem::Get().SetBuildsGeometry(buildsGeometry);

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        cameraObject->AddComponent<Camera>()->orthographicSize = 5;
        std::vector<uint8_t> white(4 * 4 * 4, 255);
        auto sprite = Sprite::Create(std::make_shared<Texture>(4, 4, white), {0.5f, 0.5f}, 4.f);
        SpriteRenderer* inside = GameObject::Create("inside")->AddComponent<SpriteRenderer>();
        inside->sprite = sprite;
        SpriteRenderer* outside = GameObject::Create("outside")->AddComponent<SpriteRenderer>();
        outside->sprite = sprite;
        outside->transform()->SetPosition({100, 0, 0});
        auto* particles = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
        particles->rateOverTime = 60;

        GameObject* canvas = MakeCanvas();
        GameObject* row = MakeRect("Row", canvas, {0, 600}, {600, 100});
        row->AddComponent<HorizontalLayoutGroup>()->spacing = 20;
        MakeImage("A", row, {0, 0}, {100, 100});
        GameObject* second = MakeImage("B", row, {0, 0}, {100, 100});
        GameObject* button = MakeImage("Button", canvas, {0, 0}, {300, 300});
        Observed seen;
        button->AddComponent<PressRecorder>()->log = &seen.presses;

        Step(3);
        Click(540, 960);
        seen.insideVisible = inside->isVisible();
        seen.outsideVisible = outside->isVisible();
        seen.particles = particles->particleCount();
        seen.laidOutX = RT(second)->anchoredPosition().x;
        seen.frames = backend->Frames();
        seen.drawCalls = backend->DrawCalls();
        return seen;
    }
};

TEST_F(FramesWithoutGeometry, KeepVisibilityParticlesLayoutAndPressesAndDrawNothing) {
    Observed drawn = Run(true);
    TearDown();
    SetUp();
    Observed undrawn = Run(false);

    EXPECT_GT(drawn.drawCalls, 0);
    EXPECT_EQ(undrawn.drawCalls, 0);
    EXPECT_EQ(undrawn.frames, drawn.frames) << "every frame still begins and ends";
    EXPECT_TRUE(undrawn.insideVisible);
    EXPECT_FALSE(undrawn.outsideVisible);
    EXPECT_EQ(undrawn.insideVisible, drawn.insideVisible);
    EXPECT_GT(undrawn.particles, 0);
    EXPECT_EQ(undrawn.particles, drawn.particles);
    EXPECT_NE(undrawn.laidOutX, 0) << "the row laid out its children";
    EXPECT_EQ(undrawn.laidOutX, drawn.laidOutX);
    EXPECT_EQ(undrawn.presses,
              (std::vector<std::string>{"down Button", "up Button", "click Button"}));
    EXPECT_EQ(undrawn.presses, drawn.presses);
}

}  // namespace
}  // namespace ui_test
