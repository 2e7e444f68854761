#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "level/EnemyTurret.h"
#include "level/TurretProperty.h"

namespace slingball {

// The bullet turret. From its first activation it runs three cycles until it is destroyed:
// its tower turns through `towerPropertyList`, it fires bursts of bullet fans through
// `firePropertyList`, and it walks `MovePropertyList`. The ball, shields, missiles, player
// bullets, swords and other turrets destroy it, which pays 3 coins × the coin ratio and bursts
// its flying bullets. While the ball flies out of a cannon it is a trigger the ball passes
// through (and destroys).
class BulletCannon : public EnemyTurret {
public:
    static constexpr float kShootLead = 0.0833f;  // from the shoot animation to the volley
    static constexpr int kCoinsPerKill = 3;

    std::vector<TowerProperty> towerPropertyList;
    std::vector<FireProperty> firePropertyList;
    TowerProperty currentTowerProperty;
    FireProperty currentFireProperty;

    void DestroySelf() override;

    void GetCurrentTowerProperty() override;
    void GetCurrentFireProperty() override;
    // One volley of the current fire property; one bullet at `offset` degrees from the barrel.
    void FireVolley();
    void FireBullet(float offset);

    // The offset (degrees) of bullet `index` of a fan of `num` bullets `angle` degrees wide.
    static float FanOffset(int index, int num, float angle);

protected:
    bool HasProperties() const override {
        return !towerPropertyList.empty() && !firePropertyList.empty();
    }
    std::span<const std::string_view> TriggerBreakers() const override;
    std::span<const std::string_view> CollisionBreakers() const override;
};

}  // namespace slingball
