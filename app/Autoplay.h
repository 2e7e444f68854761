#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace slingball {

class BallControl;

// The built-in player of --autoplay: it steers the player's ball with the rocker as a finger
// would, aiming each shot at the nearest target it can see (or the nearest one at all when no
// target is in plain sight, trusting the walls). It presses, drags along the wanted heading and
// lets go; a new shot comes when the ball has nearly stopped or the last shot is a while ago.
class Autoplay {
public:
    // Queues this frame's pointer events; `now` is real time since start.
    void BeforeFrame(double now);

    // The heading (unit vector) the player would launch `ball` along now, if any target stands.
    static std::optional<engine::Vector2> ChooseHeading(const BallControl& ball);

private:
    enum class Phase { Waiting, Dragging };
    Phase mPhase = Phase::Waiting;
    double mPhaseStart = 0;
    double mLastShot = -1e9;
    engine::Vector2 mPress{0, 0};
};

}  // namespace slingball
