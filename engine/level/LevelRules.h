#pragma once

#include <string>
#include <vector>

namespace engine {

// What the content requires of every level map and where its objects' prefabs are: the game
// says, the level loader checks and builds by it. The default requires nothing and takes an
// object's class as its prefab's asset path.
struct LevelRules {
    // A point or layer the rules name, with what it is for (said in problems).
    struct Named {
        std::string name;
        std::string purpose;
    };

    // The point where the game puts something of its own: every level has exactly one, with no
    // class, built as an empty object of that name. An empty name: no such point.
    Named placeholderPoint;
    // Tile layers every level has exactly one of.
    std::vector<Named> requiredTileLayers;
    // Tile layers a level may have one of.
    std::vector<std::string> optionalTileLayers;
    // Tile layers built with a collider unless their "collider" property says false.
    std::vector<std::string> solidTileLayers;
    // Layers a level may have one of each (variants of the level shown one at a time).
    std::vector<std::string> variantGroups;
    // Put before an object's class to name its prefab ("Entities/Prefabs/object/").
    std::string objectPrefabFolder;
    // Where ValidateAllLevels looks for level maps, below the asset root.
    std::string levelFolder;
};

}  // namespace engine
