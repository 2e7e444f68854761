#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class PrefabAsset;
class Rigidbody2D;
}  // namespace engine

namespace slingball {

// A missile of the missile skill (template kTemplate, tagged "Missile"). It flies along the aim
// of the moment it became active at 32 units per second, whatever its own rotation, so all
// missiles of one release fly in parallel; it bursts on walls, targets and turrets, or after 3 s.
// The damage is the hit object's reaction to the tag.
class MissileObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/tool/realObject/Missile";
    static constexpr float kSpeed = 32.0f;
    static constexpr float kLifeTime = 3.0f;

    engine::Ref<engine::Rigidbody2D> rigid;
    std::shared_ptr<engine::PrefabAsset> hitparticle;  // burst effect, set on the template

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    // Once: cancels the life timer, leaves a copy of `hitparticle` playing where it burst, lets
    // the trail "trial" fade out on its own, destroys the missile.
    void DestroySelf();

    // Tags whose collision bursts a missile.
    static bool IsBurstTag(std::string_view tag);
};

}  // namespace slingball
