#pragma once

#include "engine/level/LevelRules.h"

namespace slingball {

// What every level map of the game must hold: the ball's start point, one ground, at most one
// skill map and one of each variant group ("1", "2", "3": easy, normal, hard), with the objects'
// prefabs in the game's object folder. The game's level loading and the level validation both
// check by these.
engine::LevelRules GameLevelRules();

}  // namespace slingball
