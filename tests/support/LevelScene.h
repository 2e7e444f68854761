#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace testing_support {

// Stands in for the coin bar's counter: counts the coins and diamonds that land on it.
class LandingCounter : public engine::Component {
public:
    int coins = 0;
    int diamonds = 0;
    void AddCoinAni(int n) { coins += n; }
    void AddDiamondAni(int n) { diamonds += n; }
};

// The objects of the game scene that level objects find by name.
struct LevelScene {
    LandingCounter* landings = nullptr;  // on "TopCanvas"/"CoinLayer"
    engine::GameObject* game = nullptr;  // "Game", the parent of the layouts
};

// Builds "Camera" (with "NormalCamera" and "BombCamera"), "TopCanvas"/"CoinLayer" (inactive,
// with the counter, "targetPos" and "diamondIcon" at the height `coinBarY`, where flying coins
// and diamonds land), "Canvas"/"InLevelPanel"/"skillbox" (the taken-box marker, inactive) and
// "Game".
LevelScene BuildLevelScene(float coinBarY);

}  // namespace testing_support
