/*
 * Gives rendering tests an engine with an offscreen software target whose pixels can be read back.
 * A test builds objects, calls Frame to advance the virtual clock and tick once, then checks
 * colours with At and Near. At copies the target on its first call after a frame and serves later
 * calls from that copy, so a change to the scene shows only after another Frame. The helpers for
 * textures and sprites fix the scale the expected pixel positions are worked out from.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

// Channels are int rather than bytes so that they print as numbers and not as characters.
struct Rgba {
    int r, g, b, a;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Close enough to `expected` in every channel (software blending rounds).
inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected,
                                       int tolerance = 3) {
    // The tolerance is inclusive: with 3, a channel of 125 matches 128 and 124 does not.
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance &&
        std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << actual << ", expected " << expected;
}

// `box` spans `lo` to `hi` (to float rounding).
inline void ExpectBox(const Bounds& box, Vector2 lo, Vector2 hi) {
    // Depth is left out; x and y alone are compared.
    EXPECT_NEAR(box.min().x, lo.x, 1e-4);
    EXPECT_NEAR(box.min().y, lo.y, 1e-4);
    EXPECT_NEAR(box.max().x, hi.x, 1e-4);
    EXPECT_NEAR(box.max().y, hi.y, 1e-4);
}

// An engine on a virtual clock drawing into a 200 × 200 offscreen target, and a main camera at
// the origin showing 5 units above and below: 20 pixels a unit, world (0, 0) at pixel (100, 100).
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kSize = 200;
    // Must match the camera's backgroundColor set in SetUp, since tests use it to tell that
    // nothing was drawn at a pixel.
    static inline const Rgba kBackground{10, 20, 30, 255};

    void SetUp() override {
        engine = std::make_unique<Engine>(EngineOptions{.clock = &clock, .assetRoot = {}});
        std::string error;
        auto backend = SdlRenderBackend::CreateOffscreen(kSize, kSize, &error);
        // A fatal failure in SetUp makes gtest skip the test body, so tests can take the camera
        // and backend as present.
        ASSERT_TRUE(backend) << error;
        RenderSystem::Get().SetBackend(std::move(backend));
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform()->SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = Color{10 / 255.f, 20 / 255.f, 30 / 255.f, 1};
    }
    void TearDown() override { engine.reset(); }

    void Frame(double seconds = 1.0 / 60) {
        clock.Advance(seconds);
        engine->Tick();
        // An empty buffer marks the copy as stale, and the next At reads the target again.
        pixels.clear();
    }

    // The pixel at (x, y) of the last frame.
    Rgba At(int x, int y) {
        if (pixels.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(RenderSystem::Get().Backend().ReadPixels(pixels, w, h));
            EXPECT_EQ(w, kSize);
        }
        // Rows run from the top, so world y is flipped: world (1, 2) is pixel (120, 60), at byte
        // (60 * 200 + 120) * 4 = 48480. Both coordinates must lie in 0 to 199.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // A texture of one colour.
    static std::shared_ptr<Texture> Solid(int w, int h, Rgba c) {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Channels are expected in 0 to 255; the cast wraps larger values.
            rgba[i] = static_cast<uint8_t>(c.r);
            rgba[i + 1] = static_cast<uint8_t>(c.g);
            rgba[i + 2] = static_cast<uint8_t>(c.b);
            rgba[i + 3] = static_cast<uint8_t>(c.a);
        }
        return std::make_shared<Texture>(w, h, std::move(rgba));
    }
    // A sprite of one colour, `units` world units wide and high (10 pixels a unit).
    static std::shared_ptr<Sprite> SolidSprite(Rgba c, float wUnits = 1, float hUnits = 1) {
        // Fractions of a pixel are cut off: 0.5 units give 5 pixels, 0.25 give 2. The camera shows
        // 20 pixels a unit, so one texture pixel covers 2 × 2 on screen.
        return Sprite::Create(
            Solid(static_cast<int>(wUnits * 10), static_cast<int>(hUnits * 10), c), {0.5f, 0.5f},
            10.f);
    }

    // Returns the renderer so a test can change its public fields before the next Frame. The
    // sprite may be shared between several renderers.
    SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<Sprite> sprite,
                              Vector3 position, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = std::move(sprite);
        r->sortingOrder = order;
        return r;
    }

    // Declared before the engine, which holds a pointer to it, so that it is destroyed after the
    // engine.
    VirtualClock clock;
    std::unique_ptr<Engine> engine;
    GameObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

}  // namespace engine::test
