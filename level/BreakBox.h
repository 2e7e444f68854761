#pragma once

#include <string_view>

#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class Animator;
class BoxCollider2D;
class Collider2D;
class Collision2D;
class GameObject;
}  // namespace engine

namespace slingball {

// A breakable crate (not a target). The ball or a player projectile breaks it: the collider
// goes off, "BreakBox@Hit" plays, "hitgrass" sounds, and one break in three pays
// ⌊currentCoinRatio⌋ coins. Contacts during a pause are ignored.
class BreakBox : public ItemBase {
public:
    engine::Ref<engine::BoxCollider2D> collider2d;
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    static bool IsBreakTag(std::string_view tag);

private:
    void Break(bool trigger);
};

}  // namespace slingball
