#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/EnemyTurret.h"
#include "level/TurretProperty.h"

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace slingball {

// The laser turret. Like the bullet turret it turns through `towerPropertyList` and walks
// `MovePropertyList`; instead of bullets it switches a beam on and off through
// `firePropertyList`. The beam runs from "Laser" along its local down axis to the first wall,
// ball, movable box or target (so those shelter the ball) and asks a ball it meets to die, in
// every frame it touches it. Destroying it pays nothing.
class LaserCannon : public EnemyTurret {
public:
    static constexpr float kLaserLength = 999;

    engine::Ref<engine::LineRenderer> laserRender;
    engine::Ref<engine::ParticleSystem> laserParticle;
    std::vector<LaserTowerProperty> towerPropertyList;
    std::vector<LaserFireProperty> firePropertyList;
    LaserTowerProperty currentTowerProperty;
    LaserFireProperty currentFireProperty;
    bool isLaserOn = false;
    uint32_t laserLayerMask = 0;
    engine::Vector3 laserPosition{0, 0, 0};
    std::vector<engine::Vector3> linePositions{engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0)};

    void Awake() override;
    void Update() override;

    void DestroySelf() override;

    void GetCurrentTowerProperty() override;
    void GetCurrentFireProperty() override;
    // Casts and draws the beam (or clears it when off); called every frame.
    void UpdateLaser();

protected:
    bool HasProperties() const override {
        return !towerPropertyList.empty() && !firePropertyList.empty();
    }
    std::span<const std::string_view> TriggerBreakers() const override;
    std::span<const std::string_view> CollisionBreakers() const override;
};

}  // namespace slingball
