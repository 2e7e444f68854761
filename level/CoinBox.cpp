#include "level/CoinBox.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/GameManager.h"
#include "platform/QxApplication.h"

namespace slingball {

bool CoinBox::IsOpenTag(std::string_view tag) {
    return IsOneOf(tag, {"Ball", "Missile", "PlayerBullet", "ShockWave"});
}

void CoinBox::Awake() {
    ItemBase::Awake();
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!boxCollider2d)
        boxCollider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    GameManager* gm = GameManager::Instance();
    isDiamondLevel = gm && gm->IsDiamondLevel();
    TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), "diamond"), isDiamondLevel);
    TolvikUtils::SetActive(TolvikUtils::FindObject(gameObject(), "coin"), !isDiamondLevel);
}

void CoinBox::OnCollisionEnter2D(engine::Collision2D& collision) {
    Touch(collision.gameObject());
}

void CoinBox::OnTriggerEnter2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

void CoinBox::Touch(engine::GameObject* other) {
    if (GamePaused() || !other || !IsOpenTag(other->tag())) return;
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    Hit();
}

void CoinBox::Hit() {
    if (!TolvikUtils::CanClick(kOpenCooldownKey, kOpenCooldown)) return;
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetEnabled(false);
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("SkillBox@Open");
    PlaySound("HitSkillBox");
    if (isDiamondLevel) {
        DiamondFly(10, true);
    } else {
        GameManager* gm = GameManager::Instance();
        CoinFly(static_cast<int>((gm ? gm->currentCoinRatio : 1.f) * 10), true);
    }
}

void CoinBox::OnBallCannonStart() {
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetIsTrigger(true);
}

void CoinBox::OnBallCannonEnd() {
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetIsTrigger(false);
}

static const engine::ComponentRegistration<CoinBox> kCoinBox("CoinBox", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("mAnimator", &CoinBox::mAnimator);
    t.Field("boxCollider2d", &CoinBox::boxCollider2d);
    t.Method("Hit", &CoinBox::Hit);
});

}  // namespace slingball
