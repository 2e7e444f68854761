#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class BoxCollider2D;
}

namespace slingball {

// A chest key lying in the level, taken by the ball, missiles and player bullets (at most one
// key per 0.5 s of real time). A player who holds three or more chest keys finds none: the key
// destroys itself on creation.
class KeyTarget : public ItemBase {
public:
    static constexpr std::string_view kCooldownKey = "KeyTarget";
    static constexpr float kCooldown = 0.5f;

    engine::Ref<engine::BoxCollider2D> boxCollider2d;

    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    // Takes the key: collider off, the key bar told, the key destroyed.
    void Hit();

private:
    void Touch(engine::GameObject* other);
    // Hands the key to the key bar ("keyLayer" under "Canvas"/"InLevelPanel"), which adds it
    // to the player's keys and flies its icon in from `position`.
    static void GrantKey(engine::Vector3 position);
};

}  // namespace slingball
