/*
 * Fills an engine::LevelRules value with the game's layer names, variant groups and folders; it is
 * returned by value, so a caller's changes stay its own.
 */
#include "game/GameLevelRules.h"

namespace slingball {

engine::LevelRules GameLevelRules() {
    engine::LevelRules rules;
    rules.placeholderPoint = {"ball", "the ball's start"};
    rules.requiredTileLayers = {{"GroundMap", "the level's ground"}};
    rules.optionalTileLayers = {"SkillMap"};
    rules.solidTileLayers = {"GroundMap"};
    rules.variantGroups = {"1", "2", "3"};
    rules.objectPrefabFolder = "Entities/Prefabs/object/";
    rules.levelFolder = "Entities/Prefabs/Level";
    return rules;
}

}  // namespace slingball
