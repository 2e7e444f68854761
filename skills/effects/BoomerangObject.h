#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace slingball {

// A boomerang of the boomerang skill (template kTemplate, a spinning trigger tagged "Sword").
// Thrown along (90 − its own angle) degrees at `speed`, it is pulled back at 2 × speed units/s²:
// it stops after 0.5 s and passes its starting point after 1 s. A wall, target or turret ends it
// with a hit effect; otherwise it is removed without one at 3 s.
class BoomerangObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate =
        "Entities/Prefabs/object/tool/realObject/Boomerang";
    static constexpr std::string_view kHitEffect = "Effect/boomerang_hit";
    static constexpr float kLifeTime = 3.0f;
    static constexpr float kSpin = 600.0f;

    engine::Ref<engine::Rigidbody2D> rigid;
    engine::Vector2 reverseVelocity{0, 0};
    float speed = 35;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // Once: cancels the life timer, spawns kHitEffect when `withHitEffect`, destroys it.
    void DestroySelf(bool withHitEffect);
    // The life timer's end: gone without a hit effect.
    void LifeEnd() { DestroySelf(false); }

    static bool IsBurstTag(std::string_view tag);
};

}  // namespace slingball
