/*
 * Sizes the laser once, on creation, from the skill level: the sprite, the collider and the
 * spark's run all take the same length. Awake does the whole setup, so a level change afterwards
 * does not alter a laser already in the scene. DestroySelf is registered by name, which lets an
 * animation event end the object.
 */
#include "skills/effects/LaserObject.h"

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

float LaserObject::LengthFor(int level) {
    // Level 1 gives 5.5 and level 4 gives 11.5. Nothing is clamped, so level 0 gives 3.5.
    return 5.5f + 2.0f * static_cast<float>(level - 1);
}

void LaserObject::Awake() {
    const float length = LengthFor(EffectParts::SkillLevel(SkillType::Laser));
    if (engine::GameObject* beam = TolvikUtils::FindObjectByName(gameObject(), "laser")) {
        if (auto* sprite = beam->GetComponent<engine::SpriteRenderer>()) sprite->size.x = length;
        // The beam's collider covers the drawn beam, which starts at the laser's origin.
        if (auto* box = beam->GetComponent<engine::BoxCollider2D>()) {
            box->SetSize({length, box->size().y});
            // A box is centred on its offset, so half the length makes it span from 0 to `length`
            // on x: at length 7.5 the offset is 3.75.
            box->SetOffset({length / 2, box->offset().y});
        }
    }
    engine::GameObject* effect = TolvikUtils::FindObjectByName(gameObject(), "effect");
    if (!effect) return;
    engine::Vector3 end = effect->transform()->localPosition();
    // The spark runs along y in its parent's space, while the beam's length lies along the beam's
    // own x.
    end.y = length;
    engine::DOLocalMove(effect->transform(), end, kEffectRunTime)
        .SetTarget(effect)
        .OnComplete(engine::WhileAlive(effect, [](engine::GameObject& spark) {
            if (auto* particles = spark.GetComponent<engine::ParticleSystem>()) particles->Stop();
        }));
}

void LaserObject::DestroySelf() {
    if (engine::GameObject* self = gameObject(); self && !self->IsDestroyed())
        engine::Destroy(self);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(LaserObject::kTemplate,
                                                                       "LaserObject");

static const engine::ComponentRegistration<LaserObject> kLaserObject("LaserObject", [](auto& t) {
    t.Method("DestroySelf", &LaserObject::DestroySelf);
});

}  // namespace slingball
