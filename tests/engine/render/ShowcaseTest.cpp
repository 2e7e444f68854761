#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// The scene kept in the assets to show what the engine draws, rendered offscreen at the
// window's size for a second of game time.
TEST(EngineShowcase, RendersOffscreenToAScreenshot) {
    VirtualClock clock;
    Engine engine({.clock = &clock, .assetRoot = SLINGBALL_ASSETS_DIR});
    std::string error;
    auto backend = SdlRenderBackend::CreateOffscreen(540, 960, &error);
    ASSERT_TRUE(backend) << error;
    RenderSystem::Get().SetBackend(std::move(backend));
    {
        LogCapture capture;  // the scene must load without a single complaint
        SceneManager::LoadScene("EngineShowcase");
        for (int i = 0; i < 60; ++i) {
            clock.Advance(1.0 / 60);
            engine.Tick();
        }
        for (const std::string& line : capture.Lines()) ADD_FAILURE() << line;
    }
    ASSERT_TRUE(Camera::main());
    auto* fountain = GameObject::Find("Fountain")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(fountain);
    EXPECT_TRUE(fountain->isPlaying());
    EXPECT_GT(fountain->particleCount(), 30);
    auto* trail = GameObject::Find("Comet")->GetComponent<TrailRenderer>();
    ASSERT_TRUE(trail);
    EXPECT_GT(trail->positionCount(), 10);
    EXPECT_GE(RenderSystem::Get().LastFrame().drawn, 12);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(RenderSystem::Get().Backend().ReadPixels(rgba, w, h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // 96 pixels a unit, world (0, 0) at (270, 480).
    EXPECT_EQ(at(20, 560), (std::array<int, 3>{0x1E, 0x29, 0x47}));  // background, left edge
    auto ball = at(270 - 144 + 10, 480 - 43 + 12);  // the ball is orange below its highlight
    EXPECT_GT(ball[0], 200);
    EXPECT_LT(ball[2], 120);

    auto grass = at(270, 780);  // the tile map's rule tile puts grass on its top row
    EXPECT_GT(grass[1], 150);
    EXPECT_LT(grass[0], 120);
    auto dirt = at(270, 900);  // and dirt below
    EXPECT_GT(dirt[0], dirt[2] + 40);
    auto titleBar = at(8, 8);  // the UI's title bar is drawn over the world
    EXPECT_LT(titleBar[0] + titleBar[1] + titleBar[2], 3 * 0x20);

    auto file = std::filesystem::temp_directory_path() /
                ("EngineShowcase-" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(RenderSystem::Get().Screenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 5000u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
