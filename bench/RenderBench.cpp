// Cost of drawing a frame: 500 rotated sprites of the world and 50 nine-sliced UI panels drawn
// as an overlay, at the window's default size (540 x 960). "Offscreen" is SDL's software
// renderer on a memory surface (headless runs, screenshots); "Window" is a hidden window's own
// renderer on SDL's offscreen video driver (OpenGL through EGL where present), skipped when no
// such window can be made. "RadialBlur" adds the radial blur post effect to the offscreen frame
// (the world drawn into an image, blurred at a quarter size and mixed back).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ball/RadialBlurEffect.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> Disc(int size) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x - size / 2.f + 0.5f, dy = y - size / 2.f + 0.5f;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = 240, p[1] = static_cast<uint8_t>(x * 4), p[2] = 80;
            p[3] = dx * dx + dy * dy <= size * size / 4.f ? 255 : 0;
        }
    return std::make_shared<Texture>(size, size, std::move(rgba));
}

void RunFrames(benchmark::State& state, std::unique_ptr<RenderBackend> backend,
               const std::string& label,
               const std::function<void(GameObject& camera)>& setUpCamera = {}) {
    const int spriteCount = static_cast<int>(state.range(0));
    const int uiCount = static_cast<int>(state.range(1));
    VirtualClock clock;
    Engine engine({.clock = &clock, .assetRoot = {}});
    RenderSystem& system = RenderSystem::Get();
    system.SetBackend(std::move(backend));
    GameObject* camera = GameObject::Create("Main Camera");
    camera->AddComponent<Camera>()->orthographicSize = 5;
    if (setUpCamera) setUpCamera(*camera);

    // Two pictures, so the frame has texture changes as a real one does.
    auto a = Sprite::Create(Disc(48), {0.5f, 0.5f}, 96.f);
    auto b = Sprite::Create(Disc(32), {0.5f, 0.5f}, 64.f);
    std::vector<Transform*> spinning;
    for (int i = 0; i < spriteCount; ++i) {
        GameObject* go = GameObject::Create("sprite");
        float x = -2.6f + 5.2f * ((i * 37) % 100) / 100.f;
        float y = -4.8f + 9.6f * ((i * 61) % 100) / 100.f;
        go->transform()->SetPosition({x, y, 0});
        go->transform()->SetLocalRotation(QuaternionFromZ(static_cast<float>(i * 7)));
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = i % 5 == 0 ? b : a;
        r->sortingOrder = i % 3;
        spinning.push_back(go->transform());
    }
    auto panel = Disc(64);
    system.AddOverlay([&](RenderBackend& backend) {
        DrawBatch batch(backend);
        TextureId id = system.TextureFor(*panel);
        for (int i = 0; i < uiCount; ++i) {
            float x = 20.f + (i % 5) * 100.f, y = 20.f + (i / 5) * 90.f;
            batch.NineSlice(id, x, y, 90, 70, {0, 0, 1, 1}, {12, 12, 12, 12},
                            {12 / 64.f, 12 / 64.f, 12 / 64.f, 12 / 64.f}, Color{1, 1, 1, 0.8f});
        }
    });

    for (auto _ : state) {
        for (Transform* t : spinning)
            t->SetLocalRotation(t->localRotation() * QuaternionFromZ(1.5f));
        clock.Advance(1.0 / 60);
        engine.Tick();
    }
    state.counters["worldDrawCalls"] = system.LastFrame().drawCalls;
    state.SetLabel(label);
}

void BM_RenderOffscreen(benchmark::State& state) {
    RunFrames(state, SdlRenderBackend::CreateOffscreen(540, 960), "per frame, software renderer");
}
BENCHMARK(BM_RenderOffscreen)->Args({500, 50})->Args({0, 0})->Unit(benchmark::kMillisecond);

void BM_RenderOffscreenRadialBlur(benchmark::State& state) {
    RunFrames(state, SdlRenderBackend::CreateOffscreen(540, 960),
              "per frame, software renderer, radial blur", [](GameObject& camera) {
                  auto* blur = camera.AddComponent<slingball::RadialBlurEffect>();
                  blur->shader = Shader::FromProgram("RadialBlur");
              });
}
BENCHMARK(BM_RenderOffscreenRadialBlur)->Args({500, 50})->Unit(benchmark::kMillisecond);

void BM_RenderWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::string error;
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    auto window = SdlWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    std::string name = window->RendererName();
    RunFrames(state, window->CreateRenderBackend(), "per frame, window renderer " + name);
}
BENCHMARK(BM_RenderWindow)->Args({500, 50})->Unit(benchmark::kMillisecond);

}  // namespace
