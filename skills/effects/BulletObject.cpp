/*
 * Sends a bullet straight at a target and ends it at its first collision. Awake has to run before
 * SetTarget, which sets the velocity on the body found there. The collision notes the tag of what
 * was hit and then destroys the bullet.
 */
#include "skills/effects/BulletObject.h"

#include <cmath>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameManager.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

void BulletObject::Awake() {
    rigid2d = GetComponent<engine::Rigidbody2D>();
    // Fast and small: without continuous detection it could pass through a thin wall.
    if (engine::Rigidbody2D* body = rigid2d.Get())
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
}

void BulletObject::SetTarget(engine::GameObject* go) {
    target = go;
    // A null target is stored, but velocity and rotation stay as they are.
    if (!go) return;
    engine::Vector3 from = transform()->position();
    engine::Vector3 to = go->transform()->position();
    engine::Vector2 d{to.x - from.x, to.y - from.y};
    float length = glm::length(d);
    if (length < 1e-6f) return;  // already there: no heading to take
    d /= length;
    if (engine::Rigidbody2D* body = rigid2d.Get()) body->SetVelocity(d * BulletFireSpeed);
    // acos of d.y is the angle from straight up, 0 to 180 degrees, without a side; the side comes
    // from comparing x. A target up and to the right at 45 degrees gives a = 45 and a rotation of
    // -45. The clamp catches rounding just past 1, where acos would return NaN.
    float a = std::acos(std::clamp(d.y, -1.0f, 1.0f)) * engine::kRad2Deg;
    transform()->SetLocalRotation(engine::QuaternionFromZ(to.x > from.x ? -a : a));
}

void BulletObject::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (engine::GameObject* other = collision.gameObject())
        if (GameManager* gm = GameManager::Instance()) gm->mLastHitBoxTag = other->tag();
    DestroySelf();
}

void BulletObject::DestroySelf() {
    engine::GameObject* self = gameObject();
    if (!self || self->IsDestroyed()) return;
    // Must come before Destroy, or the trail would vanish together with the bullet it is attached
    // to.
    EffectParts::ReleaseTrail(self);
    engine::Destroy(self);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(BulletObject::kTemplate,
                                                                       "BulletObject");

static const engine::ComponentRegistration<BulletObject> kBulletObject("BulletObject", [](auto& t) {
    t.Field("rigid2d", &BulletObject::rigid2d);
    t.Field("BulletFireSpeed", &BulletObject::BulletFireSpeed);
    t.Method("DestroySelf", &BulletObject::DestroySelf);
});

}  // namespace slingball
