#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Asset;
}

namespace slingball {

// The templates that play spawns by constant names (bullets, hit effects, coins, skill objects:
// every prefab the code registers as required under the folders below, and the success banner)
// and the clips of the sound table, loaded when a level opens so that the first shot, hit or sound
// of the level loads nothing. Held while the holder lives, so they go with its scene. The holder
// may name more (the panels its scene opens).
class PlayAssets {
public:
    static constexpr std::string_view kFolders[] = {"Entities/", "Effect/"};

    // Loads them and the prefabs at `alsoPaths` (once; a missing prefab is logged by the store,
    // a missing clip is left to be reported where it is played).
    void Load(std::initializer_list<std::string_view> alsoPaths = {});
    size_t HeldCount() const { return mHeld.size(); }

private:
    bool mLoaded = false;
    std::vector<std::shared_ptr<engine::Asset>> mHeld;
};

}  // namespace slingball
