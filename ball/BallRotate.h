#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace slingball {

// On the model of a ball skin: rolls it visibly along its path. Every frame, while the body is
// simulated and moving, the object turns in world space by the Euler angles
// (n.y, −n.x, 0) × |v| × 120 × the fixed physics step (n the direction of motion), so its face
// turns about the axis across the motion.
class BallRotate : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> ballRigid;

    void Update() override;
};

}  // namespace slingball
