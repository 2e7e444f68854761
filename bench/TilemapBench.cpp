// Cost of drawing a 256 x 256 ground map 100 times, the whole map in view: "Still" draws an
// unchanged map (its quads are kept between frames); "Edited" sets one tile before every draw,
// so each draw builds the quads again, as every frame did before they were kept.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"

namespace {

using namespace engine;

constexpr int kSide = 256;
constexpr int kDraws = 100;

template <bool edited>
void BM_TilemapDraw(benchmark::State& state) {
    VirtualClock clock;
    Engine engine(EngineOptions{.clock = &clock, .assetRoot = SLINGBALL_ASSETS_DIR});
    RenderSystem& system = RenderSystem::Get();
    system.SetBackend(std::make_unique<NullRenderBackend>(540, 960));
    GameObject* go = GameObject::Create("GroundMap");
    auto* map = go->AddComponent<Tilemap>();
    auto* renderer = go->AddComponent<TilemapRenderer>();
    auto ground = Resources::Load<TileBase>("Tiles/ground");
    auto wall = Resources::Load<TileBase>("Tiles/wall");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) map->SetTile({x, y, 0}, ground);
    const CameraView view{{kSide / 2.f, kSide / 2.f}, kSide / 2.f, 540, 960};

    int frame = 0;
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i, ++frame) {
            if (edited) map->SetTile({kSide / 2, kSide / 2, 0}, frame % 2 ? ground : wall);
            DrawBatch batch(system.Backend());
            RenderContext context{batch, view, system};
            renderer->Render(context);
        }
    state.counters["builds"] = static_cast<double>(renderer->BuildCount());
}
BENCHMARK(BM_TilemapDraw<false>)->Name("BM_TilemapDraw/Still")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TilemapDraw<true>)->Name("BM_TilemapDraw/Edited")->Unit(benchmark::kMillisecond);

}  // namespace
