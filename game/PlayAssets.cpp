#include "game/PlayAssets.h"

#include <typeindex>

#include "config/SoundTemplate.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "level/Target.h"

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
    // The success banner a level's last target opens is spawned by play too.
    for (std::string_view path : {Target::kSuccessText, Target::kSuccessParticles}) hold(path);
    for (std::string_view path : alsoPaths) hold(path);
    for (const SoundTemplate* row : SoundTemplate::Dic())
        if (engine::Resources::Exists<engine::AudioClip>(row->ClipPath))
            if (auto clip = engine::Resources::Load<engine::AudioClip>(row->ClipPath))
                mHeld.push_back(std::move(clip));
}

}  // namespace slingball
