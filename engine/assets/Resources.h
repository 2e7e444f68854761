#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Base of every loaded asset (text, prefab, texture, clip, ...).
class Asset : public Object {
public:
    const std::string& Path() const { return mPath; }

protected:
    friend class Resources;
    std::string mPath;
};

// Raw text of a file (tables, scripts, JSON documents).
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : mText(std::move(text)) {}
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

// The asset store. Paths are the game's ("UI/Prefabs/SuccessPanel"), relative to the asset root
// and without extension; the store finds the file by the extensions its loaders know, caches
// what it loaded and releases what nobody holds any more. A missing or malformed asset is a
// logged error naming the path and the fault, and the load returns nothing.
class Resources {
public:
    // Turns the bytes of a file into an asset, or returns nullptr after setting `error`.
    using Loader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file,
                                                        std::string_view path, std::string& error)>;

    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // Registers a loader for files ending in `extension` (".json", ".png") producing `kind`.
    // Extensions are tried in registration order.
    static void RegisterLoader(std::type_index kind, std::string extension, Loader loader);

    // The asset of type T at `path`, loaded on first use and cached.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(LoadKind(typeid(T), path));
    }

    // The text of the text asset at `path`, or nothing (with a logged error) when it is missing.
    static std::optional<std::string> LoadText(std::string_view path);

    // True when some loader for T finds a file for `path`.
    template <class T>
    static bool Exists(std::string_view path) {
        return !FindFile(typeid(T), path).empty();
    }

    // Drops the cached asset at `path` (holders keep theirs).
    static void Unload(std::string_view path);
    // Drops every cached asset that only the cache still holds.
    static void UnloadUnusedAssets();
    // Number of assets in the cache (for tests and the dump).
    static size_t CachedCount();

    static std::shared_ptr<Asset> LoadKind(std::type_index kind, std::string_view path);
    static std::filesystem::path FindFile(std::type_index kind, std::string_view path);
};

}  // namespace engine
