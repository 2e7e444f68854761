#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace slingball {

class Cannon;

// The type under which level objects and the scene address a ball: the player's ball
// (BallControl) and its shadow twins both implement it. Level objects find it on the contacting
// collider's object or its parents (GetComponentInParent<BallControlBase>()).
class BallControlBase : public engine::Component {
public:
    // Ends the current touch without a launch.
    virtual void CancelTouch() = 0;
    // The ball has entered `cannon`; it is held there and fired along the cannon's up axis.
    virtual void TouchCannon(Cannon* cannon) = 0;
    // Moves the ball through a teleporter, from the entry's transform to the exit's.
    virtual void Transport(engine::Transform* fromTrans, engine::Transform* toTrans) = 0;
    // The ball touched ice: it freezes after a short warning.
    virtual void PrepareIce() = 0;
    // A deadly touch (a laser beam).
    virtual void CheckDie() = 0;
    // The ball is over water.
    virtual void DropInWater() = 0;
};

}  // namespace slingball
