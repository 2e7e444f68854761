#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "level/ItemBase.h"
#include "level/MoveProperty.h"
#include "level/TurretProperty.h"

namespace engine {
class Animator;
class BoxCollider2D;
class GameObject;
}  // namespace engine

namespace slingball {

// The bullet turret. From its first activation it runs three cycles until it is destroyed:
// its tower turns through `towerPropertyList`, it fires bursts of bullet fans through
// `firePropertyList`, and it walks `MovePropertyList`. The ball, shields, missiles, player
// bullets, swords and other turrets destroy it, which pays 3 coins × the coin ratio and bursts
// its flying bullets. While the ball flies out of a cannon it is a trigger the ball passes
// through (and destroys).
class BulletCannon : public ItemBase {
public:
    static constexpr float kShootLead = 0.0833f;  // from the shoot animation to the volley
    static constexpr int kCoinsPerKill = 3;

    engine::Ref<engine::GameObject> CannonTowerGo;
    engine::Ref<engine::GameObject> GunBarrelGo;
    engine::Ref<engine::GameObject> BulletPointGo;
    float bulletSpeed = 5;
    std::vector<TowerProperty> towerPropertyList;
    std::vector<FireProperty> firePropertyList;
    int currentTowerPropertyNo = -1;
    int currentFirePropertyNo = -1;
    TowerProperty currentTowerProperty;
    FireProperty currentFireProperty;
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::BoxCollider2D> collider2d;
    std::string hash;
    std::vector<MoveProperty> MovePropertyList;
    int currentPathNo = -1;
    bool isInvert = false;
    LoopType loopType = LoopType::None;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    void DestroySelf() override;
    void OnBallCannonStart() override;
    void OnBallCannonEnd() override;

    // The cycles' steps: the next tower turn, the next burst, the next route leg.
    void GetCurrentTowerProperty();
    void GetCurrentFireProperty();
    void Move();
    // One volley of the current fire property; one bullet at `offset` degrees from the barrel.
    void FireVolley();
    void FireBullet(float offset);

    // The offsets (degrees) of a fan of `num` bullets `angle` degrees wide.
    static std::vector<float> FanOffsets(int num, float angle);

    bool isDestroyed() const { return mDestroyed; }

private:
    bool mDestroyed = false;
};

}  // namespace slingball
