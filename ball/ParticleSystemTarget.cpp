/*
 * Moves each live particle part of the way to Target every frame. Update first brings the target's
 * world position into the space the particles are simulated in, then blends each position towards
 * it by a share that depends on the particle's age.
 */
#include "ball/ParticleSystemTarget.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace slingball {

static const engine::ComponentRegistration<ParticleSystemTarget> kParticleSystemTarget(
    "ParticleSystemTarget", [](auto& t) {
        t.Field("Speed", &ParticleSystemTarget::Speed);
        t.Field("SpeedSmoothness", &ParticleSystemTarget::SpeedSmoothness);
        t.Field("Target", &ParticleSystemTarget::Target);
    });

void ParticleSystemTarget::Update() {
    engine::Transform* target = Target.Get();
    auto* system = GetComponent<engine::ParticleSystem>();
    if (!target || !system || !system->IsAlive()) return;

    // Particles of a local system live in its object's space, scale included (they are drawn
    // through the object's whole matrix), so the target goes through the inverse of it.
    engine::Vector3 goal = target->position();
    switch (system->simulationSpace) {
        case engine::ParticleSystemSimulationSpace::Local:
            goal = transform()->InverseTransformPoint(goal);
            break;
        // With no custom transform set, the goal stays in world space.
        case engine::ParticleSystemSimulationSpace::Custom:
            if (engine::Transform* space = system->customSimulationSpace.Get())
                goal = space->InverseTransformPoint(goal);
            break;
        case engine::ParticleSystemSimulationSpace::World:
            break;
    }
    // With Speed 0.5 and SpeedSmoothness 2, age 1 gives t = 0.5, half the remaining way. Age 2
    // gives 2, held to 1, which puts the particle on the goal.
    for (engine::Particle& p : system->particles()) {
        const float age = std::max(0.f, p.startLifetime - p.remainingLifetime);
        float t = std::pow(age, SpeedSmoothness) * Speed;
        // Age 0 with a negative exponent gives infinity, and times a zero Speed that is NaN, which
        // clamp would let through into the position.
        t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
        p.position = glm::mix(p.position, goal, t);
    }
}

}  // namespace slingball
