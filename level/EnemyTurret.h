#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "level/ItemBase.h"
#include "level/MoveProperty.h"
#include "level/TurretMotion.h"

namespace engine {
class Animator;
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace slingball {

// What the bullet and the laser turret share: their parts ("CannonTower", "GunBarrel",
// "BulletPoint"), the three cycles started when first active (tower turns, fire bursts, the
// route) and stopped by name with them, the objects that destroy them, and a collider that
// lets a ball flying out of a cannon through.
class EnemyTurret : public ItemBase {
public:
    engine::Ref<engine::GameObject> CannonTowerGo;
    engine::Ref<engine::GameObject> GunBarrelGo;
    engine::Ref<engine::GameObject> BulletPointGo;
    float bulletSpeed = 5;
    int currentTowerPropertyNo = -1;
    int currentFirePropertyNo = -1;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> collider2d;
    std::string hash;  // the object's identity number: the cycles' names end with it
    turret::CycleIds cycleIds;
    std::vector<MoveProperty> MovePropertyList;
    int currentPathNo = -1;
    bool isInvert = false;
    LoopType loopType = LoopType::None;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;

    // The cycles' steps: the next tower turn, the next burst, the next route leg.
    virtual void GetCurrentTowerProperty() = 0;
    virtual void GetCurrentFireProperty() = 0;
    void Move();

    // Hit and on its way out (its death animation may still play): it fires and turns no more.
    // Not Component::IsDestroyed, which says the component itself is gone.
    bool IsBroken() const { return mBroken; }

protected:
    // Whether the turret has a tower turn and a fire pattern to cycle through.
    virtual bool HasProperties() const = 0;
    // Tags of the objects whose trigger contact (besides the ball's) or collision destroys it.
    virtual std::span<const std::string_view> TriggerBreakers() const = 0;
    virtual std::span<const std::string_view> CollisionBreakers() const = 0;
    // Marks the turret broken and stops its cycles; false when it already was.
    bool BeginDestroy();

private:
    bool mBroken = false;
};

}  // namespace slingball
