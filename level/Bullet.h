#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class PrefabAsset;
}

namespace slingball {

// A turret's bullet (the template "Entities/Prefabs/object/Bomb_bullet", tagged "Bullet", with
// a rigid body). It flies as a child of its turret, bursts on walls, the ball, shields, targets
// and shock waves, and leaves a copy of `hitparticle` in the level where it burst. The ball's
// reaction to the bullet is the ball's own.
class Bullet : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/Bomb_bullet";

    std::shared_ptr<engine::PrefabAsset> hitparticle;

    // Fast and small: the body uses continuous collision so it cannot skip through thin walls.
    void Awake() override;
    // The trail ("trial") simulates in the space of the bullet's parent, the turret.
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    // Bursts: the hit particles under the bullet's grandparent at its position, then the
    // bullet goes. Does nothing once the bullet is on its way out.
    void DestroySelf();

    // Tags whose contact bursts a bullet.
    static bool IsBurstTag(std::string_view tag);

private:
    bool mBurst = false;
};

}  // namespace slingball
