#include "level/BreakBox.h"

#include <cmath>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/GameManager.h"
#include "platform/QxApplication.h"
#include "skills/effects/DropBoxObject.h"

namespace slingball {

bool BreakBox::IsBreakTag(std::string_view tag) {
    return IsOneOf(tag, {"Ball", "Sword", "Missile", "ShockWave", "PlayerBullet"});
}

void BreakBox::Awake() {
    ItemBase::Awake();
    if (!collider2d)
        collider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void BreakBox::OnCollisionEnter2D(engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (GamePaused() || !other || !IsBreakTag(other->tag())) return;
    Break(false);
}

void BreakBox::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (GamePaused() || !go || !IsBreakTag(go->tag())) return;
    Break(true);
}

void BreakBox::Break(bool trigger) {
    engine::BoxCollider2D* c = collider2d.Get();
    // Contacts reported in the same step as the breaking one find the collider off already.
    if (c && !c->enabled()) return;
    if (c) c->SetEnabled(false);
    // A box the drop-box skill dropped frees its place at once, so the next one may drop.
    if (auto* dropped = GetComponent<DropBoxObject>()) dropped->RemoveFromList();
    if (engine::Animator* a = animator.Get()) a->Play("BreakBox@Hit");
    if (trigger) Haptic(TapticImpactType::Light);
    PlaySound("hitgrass");
    if (TolvikUtils::RandomInt(0, 2) == 0) {
        GameManager* gm = GameManager::Instance();
        CoinFly(static_cast<int>(std::floor(gm ? gm->currentCoinRatio : 1.f)), true);
    }
}

static const engine::ComponentRegistration<BreakBox> kBreakBox("BreakBox", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("collider2d", &BreakBox::collider2d);
    t.Field("animator", &BreakBox::animator);
});

}  // namespace slingball
