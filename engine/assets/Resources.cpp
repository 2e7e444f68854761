/*
 * Turns a kind and a path into a cached asset by trying the registered loaders' extensions under a
 * root folder. One shared state holds the root, the loader list and the cache. A load looks in the
 * cache, checks the path, finds a file, runs its loader and stores the result. Failures are logged
 * but not cached, so a later call tries again. A loader must be registered before the first load
 * that needs it.
 */
#include "engine/assets/Resources.h"

#include <tuple>

#include "engine/assets/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct LoaderEntry {
    std::type_index kind;
    std::string extension;
    Resources::Loader loader;
};

// Cache keys by kind, then path; a lookup by a viewed path makes no string.
struct AssetKeyLess {
    using is_transparent = void;
    // A and B may differ: stored keys hold a std::string while LoadKind looks up with a
    // string_view, and std::tie compares both by reference.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return std::tie(a.first, a.second) < std::tie(b.first, b.second);
    }
};

struct ResourceState {
    std::filesystem::path root = "assets";
    std::vector<LoaderEntry> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>, AssetKeyLess> cache;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Asset paths come from code and from data files; neither may leave the asset root.
bool IsSafeAssetPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return path.find('\0') == std::string_view::npos;
}

std::shared_ptr<Asset> LoadTextFile(const std::filesystem::path& file, std::string_view,
                                    std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    return text ? std::make_shared<TextAsset>(std::move(*text)) : nullptr;
}

struct BuiltinLoaders {
    BuiltinLoaders() {
        // The order matters when files share a path: with both "a.txt" and "a.json" present, "a"
        // loads the .txt.
        for (const char* ext : {".txt", ".json", ".bytes", ".csv", ".tsv"})
            Resources::RegisterLoader(typeid(TextAsset), ext, LoadTextFile);
    }
} const kBuiltinLoaders;

}  // namespace

void Resources::SetRoot(std::filesystem::path root) {
    State().root = std::move(root);
    // Keys are relative to the root, so entries from the old root would otherwise answer for the
    // new one.
    State().cache.clear();
}

const std::filesystem::path& Resources::Root() {
    return State().root;
}

void Resources::RegisterLoader(std::type_index kind, std::string extension, Loader loader) {
    State().loaders.push_back(LoaderEntry{kind, std::move(extension), std::move(loader)});
}

// Walks the loaders in the same order as LoadKind, so it names the file an uncached load would
// read, but it logs nothing.
std::filesystem::path Resources::FindFile(std::type_index kind, std::string_view path) {
    if (!IsSafeAssetPath(path)) return {};
    ResourceState& s = State();
    for (const LoaderEntry& entry : s.loaders) {
        if (entry.kind != kind) continue;
        std::filesystem::path file = s.root / (std::string(path) + entry.extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return {};
}

std::shared_ptr<Asset> Resources::LoadKind(std::type_index kind, std::string_view path) {
    ResourceState& s = State();
    // Only checked paths are stored as keys, so a hit can skip the check.
    if (auto it = s.cache.find(std::make_pair(kind, path)); it != s.cache.end()) return it->second;
    if (!IsSafeAssetPath(path)) {
        Log::Error("Resources: '" + std::string(path) + "': not a valid asset path");
        return nullptr;
    }
    for (const LoaderEntry& entry : s.loaders) {
        if (entry.kind != kind) continue;
        std::filesystem::path file = s.root / (std::string(path) + entry.extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        std::string error;
        // The first existing file settles the search: if its loader fails, later extensions are
        // not tried. A loader must not register loaders while it runs, since that could invalidate
        // this loop's iterators.
        std::shared_ptr<Asset> asset = entry.loader(file, path, error);
        if (!asset) {
            Log::Error("Resources: " + file.string() + ": " +
                       (error.empty() ? "load failed" : error));
            return nullptr;
        }
        asset->mPath = std::string(path);
        s.cache[std::make_pair(kind, std::string(path))] = asset;
        return asset;
    }
    Log::Error("Resources: no asset at '" + std::string(path) + "' under " + s.root.string());
    return nullptr;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto asset = Load<TextAsset>(path);
    if (!asset) return std::nullopt;
    std::string text = asset->Text();
    Unload(path);
    return text;
}

void Resources::Unload(std::string_view path) {
    auto& cache = State().cache;
    // Matches on the path alone, so assets of different kinds cached under it all go.
    std::erase_if(cache, [&](const auto& entry) { return entry.first.second == path; });
}

void Resources::UnloadUnusedAssets() {
    auto& cache = State().cache;
    // Assets can hold other assets; repeat until nothing more is freed.
    for (bool freed = true; freed;) {
        freed = false;
        for (auto it = cache.begin(); it != cache.end();) {
            // A count of 1 is the cache's own reference. If a prefab holds a sprite visited before
            // it, the sprite counts 2 in the first pass, the prefab is erased, and the second pass
            // frees the sprite.
            if (it->second.use_count() == 1) {
                it = cache.erase(it);
                freed = true;
            } else {
                ++it;
            }
        }
    }
}

size_t Resources::CachedCount() {
    return State().cache.size();
}

}  // namespace engine
