// Cost of splitting a concave polygon into convex pieces for the physics engine, by its number
// of vertices: a star whose points alternate between two radii (every other vertex reflex).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/Geometry2D.h"

namespace {

using namespace engine;

std::vector<Vector2> Star(int vertices) {
    std::vector<Vector2> star;
    for (int i = 0; i < vertices; ++i) {
        float angle = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(vertices);
        float radius = i % 2 ? 90.f : 100.f;
        star.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return star;
}

void BM_DecomposeStar(benchmark::State& state) {
    const std::vector<Vector2> star = Star(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(geometry::DecomposeConvex(star, 8));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecomposeStar)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
