#pragma once

#include <nlohmann/json.hpp>

namespace slingball {

class BallControl;

// The "ball" section of the state snapshot a headless run writes at exit: the player's ball in
// play, its motion, its states, the aim line's shown dots and the shadow twins (position, alive).
class BallStateDump {
public:
    // The ball of the level on screen (game scene or sandbox); null when there is none.
    static nlohmann::json Section();
    static nlohmann::json ToJson(const BallControl& ball);
};

}  // namespace slingball
