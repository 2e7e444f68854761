/*
 * Lets the player pick up a chest key: both contact kinds meet in Touch, which filters the tag and
 * plays the hit feedback, and Hit then takes the key. Hit is also registered by name, so it
 * repeats no tag or pause test but guards itself against a destroyed object and the cooldown.
 */
#include "level/KeyTarget.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/GameManager.h"
#include "platform/QxApplication.h"
#include "ui/chestroom/KeyLayer.h"

namespace slingball {

void KeyTarget::Awake() {
    ItemBase::Awake();
    if (!boxCollider2d)
        boxCollider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    GameManager* gm = GameManager::Instance();
    if (gm && gm->GetLeftChestKeyNum() > 2) engine::Destroy(gameObject());
}

void KeyTarget::OnCollisionEnter2D(engine::Collision2D& collision) {
    Touch(collision.gameObject());
}

void KeyTarget::OnTriggerEnter2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

void KeyTarget::Touch(engine::GameObject* other) {
    if (GamePaused() || !other) return;
    if (!IsOneOf(other->tag(), {"Ball", "Missile", "PlayerBullet"})) return;
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    Hit();
}

void KeyTarget::Hit() {
    if (gameObject()->IsDestroyed()) return;
    // All keys share this cooldown name. A second key touched 0.2 s after the first is refused and
    // stays in the level for a later contact.
    if (!TolvikUtils::CanClick(kCooldownKey, kCooldown)) return;
    // Switched off first so that no further contact starts while the key is being handed over.
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetEnabled(false);
    PlaySound("HitSkillBox");
    GrantKey(transform()->position());
    engine::Destroy(gameObject());
}

void KeyTarget::GrantKey(engine::Vector3 position) {
    // Without a manager no key is given, yet Hit still removes the object.
    if (GameManager::Instance()) KeyLayer::GiveKey(position);
}

static const engine::ComponentRegistration<KeyTarget> kKeyTarget("KeyTarget", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("boxCollider2d", &KeyTarget::boxCollider2d);
    t.Method("Hit", &KeyTarget::Hit);
});

}  // namespace slingball
