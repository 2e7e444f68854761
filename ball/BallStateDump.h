#pragma once

#include <nlohmann/json.hpp>

namespace slingball {

class BallControl;

// The "ball" section of the state snapshot a headless run writes at exit: the player's ball in
// play, its motion, its states, the aim line's shown dots and the shadow twins (position, alive).
class BallStateDump {
public:
    static constexpr const char* kSection = "ball";

    // `ball` is the ball the section reports from now on.
    static void Show(BallControl& ball);
    // Drops the section.
    static void Hide();
    static nlohmann::json ToJson(const BallControl& ball);
};

}  // namespace slingball
