#include "game/PlayAssets.h"

#include <typeindex>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"

namespace slingball {

void PlayAssets::Load(std::initializer_list<std::string_view> alsoPaths) {
    if (mLoaded) return;
    mLoaded = true;
    const auto hold = [this](std::string_view path) {
        if (auto prefab = engine::Resources::Load<engine::PrefabAsset>(path))
            mHeld.push_back(std::move(prefab));
    };
    for (const engine::RequiredAssetEntry& entry : engine::RequiredAssets::All()) {
        if (entry.kind != std::type_index(typeid(engine::PrefabAsset))) continue;
        bool played = false;
        for (std::string_view folder : kFolders) played = played || entry.path.starts_with(folder);
        if (played) hold(entry.path);
    }
    for (std::string_view path : alsoPaths) hold(path);
}

}  // namespace slingball
