#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/ItemBase.h"
#include "level/MoveProperty.h"
#include "level/TurretProperty.h"

namespace engine {
class Animator;
class BoxCollider2D;
class GameObject;
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace slingball {

// The laser turret. Like the bullet turret it turns through `towerPropertyList` and walks
// `MovePropertyList`; instead of bullets it switches a beam on and off through
// `firePropertyList`. The beam runs from "Laser" along its local down axis to the first wall,
// ball, movable box or target (so those shelter the ball) and asks a ball it meets to die, in
// every frame it touches it. Destroying it pays nothing.
class LaserCannon : public ItemBase {
public:
    static constexpr float kLaserLength = 999;

    engine::Ref<engine::GameObject> CannonTowerGo;
    engine::Ref<engine::GameObject> GunBarrelGo;
    engine::Ref<engine::GameObject> BulletPointGo;
    engine::Ref<engine::LineRenderer> laserRender;
    engine::Ref<engine::ParticleSystem> laserParticle;
    float bulletSpeed = 5;
    std::vector<LaserTowerProperty> towerPropertyList;
    std::vector<LaserFireProperty> firePropertyList;
    int currentTowerPropertyNo = -1;
    int currentFirePropertyNo = -1;
    LaserTowerProperty currentTowerProperty;
    LaserFireProperty currentFireProperty;
    bool isLaserOn = false;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> collider2d;
    std::string hash;
    uint32_t laserLayerMask = 0;
    engine::Vector3 laserPosition{0, 0, 0};
    std::vector<engine::Vector3> linePositions{engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0)};
    std::vector<MoveProperty> MovePropertyList;
    int currentPathNo = -1;
    bool isInvert = false;
    LoopType loopType = LoopType::None;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void DestroySelf() override;
    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;

    void GetCurrentTowerProperty();
    void GetCurrentFireProperty();
    void Move();
    // Casts and draws the beam (or clears it when off); called every frame.
    void UpdateLaser();

    bool isDestroyed() const { return mDestroyed; }

private:
    bool mDestroyed = false;
};

}  // namespace slingball
