#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/Resources.h"

namespace engine {

// An asset the code loads by a constant name, with the kind it is loaded as and who loads it.
struct RequiredAssetEntry {
    std::type_index kind;
    std::string path;
    std::string user;
};

// The registry of the assets the code loads by constant names. Each name is registered once,
// next to the code that loads it, so the loading code and `validate-assets` share the name:
//   const engine::RequiredAsset<engine::PrefabAsset> kNeedsSuccessText(Target::kSuccessText,
//                                                                       "Target");
class RequiredAssets {
public:
    static void Add(std::type_index kind, std::string_view path, std::string_view user);
    static const std::vector<RequiredAssetEntry>& All();
    // One line per registered asset that no loader of its kind finds under the asset root:
    // `no asset "UI/Prefabs/SuccessText" (loaded by Target)`.
    static std::vector<std::string> Missing();
};

// Registers an asset of kind T (PrefabAsset, Sprite, Material, ...) when constructed.
template <class T>
struct RequiredAsset {
    RequiredAsset(std::string_view path, std::string_view user) {
        RequiredAssets::Add(typeid(T), path, user);
    }
};

}  // namespace engine
