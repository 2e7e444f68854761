// Cost of the saved-state store on a file in a temp folder: a SetInt taken for the writer thread
// (WAL, synchronous=FULL, one fsync per commit), a GetInt, and an Open that loads every stored
// key into memory, with the heap it takes.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PrefsStore.h"

namespace {

class TempStore {
public:
    TempStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) mDir = pattern;
        mStore.Open(mDir / "prefs.db");
    }
    ~TempStore() {
        mStore.Close();
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }
    engine::PrefsStore& Store() { return mStore; }
    std::filesystem::path File() const { return mDir / "prefs.db"; }

private:
    std::filesystem::path mDir;
    engine::PrefsStore mStore;
};

void BM_SetIntCommit(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    for (auto _ : state) temp.Store().SetInt("coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommit)->Unit(benchmark::kMicrosecond);

// Writes spread over many keys, as the game does (coins, keys, unlocks).
void BM_SetIntCommitManyKeys(benchmark::State& state) {
    TempStore temp;
    int value = 0;
    for (auto _ : state) {
        ++value;
        temp.Store().SetInt("key" + std::to_string(value % 500), value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntCommitManyKeys)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < 500; ++i) temp.Store().SetInt("key" + std::to_string(i), i);
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(temp.Store().GetInt("key" + std::to_string(i++ % 500)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

void BM_GetIntMissing(benchmark::State& state) {
    TempStore temp;
    for (auto _ : state) benchmark::DoNotOptimize(temp.Store().GetInt("absent", 7));
}
BENCHMARK(BM_GetIntMissing)->Unit(benchmark::kMicrosecond);

// Open of a store holding state.range(0) keys (a game holds a few hundred); "heap_bytes" is
// what the open store keeps on the heap, its memory copy of the keys included.
void BM_OpenLoadingKeys(benchmark::State& state) {
    TempStore temp;
    for (int i = 0; i < state.range(0); ++i)
        temp.Store().SetString("key" + std::to_string(i), "value" + std::to_string(i));
    temp.Store().Close();
    size_t heap = 0;
    for (auto _ : state) {
        engine::PrefsStore store;
        const size_t before = mallinfo2().uordblks;
        store.Open(temp.File());
        heap = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(store.GetString("key0"));
    }
    state.counters["heap_bytes"] = static_cast<double>(heap);
    state.counters["keys"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenLoadingKeys)->Arg(0)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
