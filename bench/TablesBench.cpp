// Parsing the shipped tables from their text: what the first lookups of a session cost.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "config/ChestItemTemplate.h"
#include "config/ConfigManager.h"
#include "config/DailyTemplate.h"
#include "config/ItemSkillTemplate.h"
#include "config/ItemTemplate.h"
#include "config/LevelTemplate.h"
#include "config/LifeTimeTemplate.h"
#include "config/MessageTemplate.h"
#include "config/RealLevelTemplate.h"
#include "config/SkillTemplate.h"
#include "config/SlowTimeTemplate.h"
#include "config/SoundTemplate.h"
#include "config/StringTemplate.h"
#include "config/VideoTemplate.h"

namespace {

using namespace slingball;

// The shipped texts, read from disk once so that only the parse is timed.
const std::map<std::string, std::string, std::less<>>& ShippedTexts() {
    // Built by the lambda on the first call and kept for the rest of the run. The std::less<>
    // comparator lets find() take a string_view without making a temporary string.
    static const auto texts = [] {
        std::map<std::string, std::string, std::less<>> t;
        for (std::string_view name : ConfigManager::kAllAssets) {
            std::ifstream in(
                std::string(SLINGBALL_ASSETS_DIR) + "/Tables/" + std::string(name) + ".txt",
                std::ios::binary);
            // A file that cannot be opened yields an empty text under its name, not a missing
            // entry, so FromMemory still finds it.
            t[std::string(name)] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return t;
    }();
    return texts;
}

// A ConfigManager::TextSource that reads the map instead of the asset store. It returns a copy, so
// a fetch through it pays for one string copy.
std::optional<std::string> FromMemory(std::string_view name) {
    auto it = ShippedTexts().find(name);
    if (it == ShippedTexts().end()) return std::nullopt;
    return it->second;
}

// Dic() makes a table parse itself if it has not yet done so. Summing the counts uses the result
// of every table and gives the "records" counter.
size_t ParseAllTables() {
    return ChestItemTemplate::Dic().Count() + DailyTemplate::Dic().Count() +
           ItemSkillTemplate::Dic().Count() + ItemTemplate::Dic().Count() +
           LevelTemplate::Dic().Count() + LifeTimeTemplate::Dic().Count() +
           MessageTemplate::Dic().Count() + RealLevelTemplate::Dic().Count() +
           SkillTemplate::Dic().Count() + SlowTimeTemplate::Dic().Count() +
           SoundTemplate::Dic().Count() + StringTemplate::Dic().Count() +
           VideoTemplate::Dic().Count();
}

// Fetch (from memory) and parse all thirteen tables, as a session's first lookups do.
void BM_ParseAllShippedTables(benchmark::State& state) {
    size_t records = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The reset must come first: it also puts the default text source back, so a source
        // installed before it would be lost. Both calls run with the timer paused, which keeps
        // freeing the old records out of the result.
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource(FromMemory);
        state.ResumeTiming();
        records = ParseAllTables();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
    size_t bytes = 0;
    // Only one of the two string tables is fetched in a pass, so the Chinese one is left out of
    // the byte count.
    for (const auto& [name, text] : ShippedTexts())
        if (name != ConfigManager::kChineseStringTable) bytes += text.size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    ConfigManager::ResetForTests();
}
BENCHMARK(BM_ParseAllShippedTables)->Unit(benchmark::kMicrosecond);

// A lookup once the tables are parsed: the cost every caller pays afterwards.
void BM_TemLookup(benchmark::State& state) {
    ConfigManager::ResetForTests();
    ConfigManager::SetTextSource(FromMemory);
    // Parses everything before the loop, so that the loop times lookups alone.
    ParseAllTables();
    int big = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelTemplate::Tem(big, 2));
        // Cycles through 1 to 33: 32 gives 33, and 33 % 33 + 1 goes back to 1.
        big = big % 33 + 1;
    }
    ConfigManager::ResetForTests();
}
BENCHMARK(BM_TemLookup);

}  // namespace
