#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace slingball {

// A bullet of the bullet skill (template kTemplate, tagged "PlayerBullet"). Fired at a target,
// it flies straight along its first heading and bursts at its first collision of any kind,
// noting the hit object's tag in GameManager::mLastHitBoxTag. Trigger contacts pass through.
class BulletObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/tool/realObject/Bullet";

    engine::Ref<engine::GameObject> target;
    engine::Ref<engine::Rigidbody2D> rigid2d;
    float BulletFireSpeed = 30;

    // Heads for `target`'s position now (it does not steer afterwards); the bullet's up side
    // turns to the target.
    void SetTarget(engine::GameObject* target);

    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    // Once: stops and detaches the trail "trial", destroys the bullet.
    void DestroySelf();
};

}  // namespace slingball
