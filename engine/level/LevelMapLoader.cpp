/*
 * Loads a Tiled map in stages, each of which can add problems: parse the file, check its size
 * limits, then build the object tree. The validators and the asset loader share that one path, so
 * a level is judged by the same steps in a check as in the game. Validators take their rules as an
 * argument, while maps requested as prefabs use the stored rules, which must therefore be set
 * before the first such load.
 */
#include "engine/level/LevelMapLoader.h"

#include <algorithm>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"
#include "engine/tiled/TiledLoader.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Constant-initialised, so it is ready before dynamic initialisers such as kLevelMapLoaders run.
constinit EngineLocal<LevelRules> gAssetRules;
}  // namespace

void SetLevelAssetRules(LevelRules rules) {
    gAssetRules.Get() = std::move(rules);
}

const LevelRules& LevelAssetRules() {
    return gAssetRules.Get();
}

LevelBuildResult LoadLevelMap(const fs::path& file, const LevelRules& rules) {
    TiledLoadResult loaded;
    {
        LogCapture quiet;  // the loader logs its errors; here they are returned instead
        loaded = LoadTiledMap(file, Resources::Root());
    }
    // The limits can be checked only on a parsed map; after a failed parse the loader's own errors
    // become the refusal.
    std::vector<TiledError> refusal =
        loaded.Ok() ? LevelMapConverter::CheckLimits(*loaded.map) : std::move(loaded.errors);
    if (!refusal.empty()) {
        LevelBuildResult refused;
        refused.problems = std::move(refusal);
        return refused;
    }
    return LevelMapConverter::Build(*loaded.map, file.stem().string(), rules);
}

// Builds the whole level just to gather its problems, then drops the tree. Two conversion problems
// and one captured log line give three entries, in that order.
std::vector<std::string> ValidateLevelFile(const fs::path& file, const LevelRules& rules) {
    LogCapture capture;
    std::vector<std::string> problems = LoadLevelMap(file, rules).ProblemLines();
    // What the asset store reports while the level's assets load, tagged with the level.
    for (const std::string& line : capture.Lines())
        problems.push_back(file.generic_string() + ": " + line);
    return problems;
}

// A missing level folder yields no problems and a count of 0, so the count tells "nothing found"
// from "all fine".
std::vector<std::string> ValidateAllLevels(const fs::path& assetRoot, const LevelRules& rules,
                                           std::size_t* levelCount) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::path folder = assetRoot / rules.levelFolder;
    if (fs::is_directory(folder, ec))
        for (auto it = fs::recursive_directory_iterator(folder, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::string ext = it->path().extension().string();
            // The match is case-sensitive: "a.tmx" is taken, "a.TMX" is passed over.
            if (it->is_regular_file(ec) && (ext == ".tmx" || ext == ".tmj"))
                files.push_back(it->path());
        }
    // Directory iteration has no specified order; sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());
    if (levelCount) *levelCount = files.size();

    fs::path previous = Resources::Root();
    // Both paths are made absolute and normalised first, so "assets" and "./assets" count as the
    // same root and no switch happens.
    bool reroot = fs::absolute(previous, ec).lexically_normal() !=
                  fs::absolute(assetRoot, ec).lexically_normal();
    if (reroot) Resources::SetRoot(assetRoot);
    std::vector<std::string> problems;
    for (const fs::path& file : files) {
        std::vector<std::string> found = ValidateLevelFile(file, rules);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    if (reroot) Resources::SetRoot(previous);
    return problems;
}

namespace {

// Problems alone do not fail the load: a map with three bad properties still gives a prefab, with
// three errors logged. Only a null root does.
std::shared_ptr<Asset> LoadLevelAsset(const fs::path& file, std::string_view, std::string& error) {
    LevelBuildResult level = LoadLevelMap(file, LevelAssetRules());
    for (const TiledError& p : level.problems) Log::Error(p.Format());
    if (!level.root) {
        error = "the level map is refused (" + std::to_string(level.problems.size()) +
                " problem(s) above)";
        return nullptr;
    }
    return std::make_shared<PrefabAsset>(std::move(level.root));
}

// Registered after the prefab loader (sources register in path order: engine/assets comes
// before engine/level), so a ".prefab.json" beside a map wins.
struct LevelMapLoaders {
    LevelMapLoaders() {
        Resources::RegisterLoader(typeid(PrefabAsset), ".tmx", LoadLevelAsset);
        Resources::RegisterLoader(typeid(PrefabAsset), ".tmj", LoadLevelAsset);
    }
} const kLevelMapLoaders;

}  // namespace
}  // namespace engine
