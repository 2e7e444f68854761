#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace slingball {

// Next to a particle system: pulls its live particles towards `Target`, harder as they age.
// Every frame, while Target is set and the system is alive, each particle moves to
// lerp(position, target, t) with t = age ^ SpeedSmoothness × Speed (age = start lifetime −
// remaining lifetime, in seconds; t held to 0..1), the target taken in the system's simulation
// space (the world, or the system's own or custom transform).
class ParticleSystemTarget : public engine::Component {
public:
    float Speed = 1;
    float SpeedSmoothness = 1;
    engine::Ref<engine::Transform> Target;

    void Update() override;
};

}  // namespace slingball
