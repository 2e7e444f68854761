/*
 * Sizes the explosion by the skill's level and acts on what it touches. Awake picks the end scale
 * and the sprite, Start hands the object to GrowingBlast::Run, and trigger contacts are sorted by
 * tag.
 */
#include "skills/effects/DieBombObject.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Bullet.h"
#include "level/BulletCannon.h"
#include "level/LaserCannon.h"
#include "level/Target.h"
#include "skills/effects/EffectParts.h"
#include "skills/effects/GrowingBlast.h"

namespace slingball {

float DieBombObject::EndScaleFor(int level) {
    switch (level) {
        case 1:
            return 3.0f;
        case 2:
            return 4.0f;
        case 3:
            return 4.5f;
        case 4:
            return 5.0f;
        default:
            return 1.0f;
    }
}

void DieBombObject::Awake() {
    // Read once, so a level gained later does not change this blast. Level 2 gives an end scale of
    // 4.
    endScale = EndScaleFor(EffectParts::SkillLevel(SkillType::DieBomb));
    // A sprite that is already set is kept.
    if (!sprite) sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>();
}

void DieBombObject::Start() {
    GrowingBlast::Run(*this, endScale);
}

void DieBombObject::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (!go) return;
    if (go->CompareTag("Target")) {
        // The search goes up through the parents, so the tagged collider may sit on a child of the
        // object with the component. If none is found, the contact has no effect.
        if (auto* target = go->GetComponentInParent<Target>()) target->Hit("Ball");
    } else if (go->CompareTag("Bullet")) {
        if (auto* bullet = go->GetComponentInParent<Bullet>()) bullet->DestroySelf();
    } else if (go->CompareTag("BulletCannon")) {
        // Both kinds of turret are looked for under this one tag, the laser only when no
        // BulletCannon is found.
        if (auto* cannon = go->GetComponentInParent<BulletCannon>())
            cannon->DestroySelf();
        else if (auto* laser = go->GetComponentInParent<LaserCannon>())
            laser->DestroySelf();
    }
}

static const engine::ComponentRegistration<DieBombObject> kDieBombObject(
    "DieBombObject", [](auto& t) {
        t.Field("endScale", &DieBombObject::endScale);
        t.Field("sprite", &DieBombObject::sprite);
    });

}  // namespace slingball
