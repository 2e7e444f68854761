#include "level/BulletCannon.h"

#include <cmath>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "game/GameManager.h"
#include "level/Bullet.h"
#include "level/TurretMotion.h"
#include "platform/QxApplication.h"

namespace slingball {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
}

float BulletCannon::FanOffset(int index, int num, float angle) {
    if (num == 1) return 0.f;
    if (num == 2) return index == 0 ? -angle / 2 : angle / 2;
    return -angle / 2 + angle * static_cast<float>(index) / static_cast<float>(num - 1);
}

void BulletCannon::GetCurrentTowerProperty() {
    turret::TurnToNextTower(*this);
}

void BulletCannon::GetCurrentFireProperty() {
    if (IsBroken()) return;
    currentFirePropertyNo = turret::NextIndex(currentFirePropertyNo, firePropertyList.size());
    if (currentFirePropertyNo < 0) return;
    currentFireProperty = firePropertyList[static_cast<size_t>(currentFirePropertyNo)];
    const FireProperty p = currentFireProperty;

    engine::Sequence volley = engine::Sequence::Create();
    volley.AppendCallback(engine::WhileAlive(this, [](BulletCannon& cannon) {
        if (!cannon.gameObject()->activeInHierarchy()) return;
        if (engine::Animator* animator = cannon.mAnimator.Get())
            animator->Play("CannonTower@Shoot", -1, 0);
    }));
    volley.AppendInterval(kShootLead);
    volley.AppendCallback(engine::WhileAlive(this, [](BulletCannon& c) { c.FireVolley(); }));
    volley.AppendInterval(p.FireIntervelTime);
    volley.SetLoops(-1);
    volley.SetId(cycleIds.fire);
    volley.SetTarget(gameObject());

    // A burst with no time at all would start over within one frame.
    if (p.FireLastTime + p.FireWaitTime <= 0) return;
    engine::Sequence burst = engine::Sequence::Create();
    burst.AppendInterval(p.FireLastTime);
    burst.AppendCallback(engine::WhileAlive(
        this, [](BulletCannon& c) { engine::TweenManager::Kill(c.cycleIds.fire); }));
    burst.AppendInterval(p.FireWaitTime);
    burst.OnComplete(engine::WhileAlive(this, [](BulletCannon& c) { c.GetCurrentFireProperty(); }));
    burst.SetId(cycleIds.burst);
    burst.SetTarget(gameObject());
}

void BulletCannon::FireVolley() {
    if (IsBroken()) return;
    const int num = currentFireProperty.FireBulletNum;
    const float angle = currentFireProperty.FireBulletAngle;
    for (int i = 0; i < num; ++i) FireBullet(FanOffset(i, num, angle));
}

void BulletCannon::FireBullet(float offset) {
    engine::GameObject* point = BulletPointGo.Get();
    if (!point) return;
    engine::GameObject* bullet =
        TolvikUtils::InstantiateTemplate(Bullet::kTemplate, point->transform());
    if (!bullet) {
        engine::Log::Error("BulletCannon '" + gameObject()->name() + "': no bullet template '" +
                           std::string(Bullet::kTemplate) + "'");
        return;
    }
    bullet->transform()->SetParent(transform(), true);
    bullet->transform()->SetLocalScale({1, 1, 1});
    const float z = bullet->transform()->eulerAngles().z;
    const float a = (z - 90.f - offset) * kDegToRad;
    if (auto* body = bullet->GetComponent<engine::Rigidbody2D>())
        body->SetVelocity(engine::Vector2(std::cos(a), std::sin(a)) * bulletSpeed);
}

void BulletCannon::DestroySelf() {
    if (!BeginDestroy()) return;
    if (GameManager* gm = GameManager::Instance())
        CoinFly(static_cast<int>(std::floor(gm->currentCoinRatio * kCoinsPerKill)), true);
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("CannonTower@Die");
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    std::vector<Bullet*> bullets;
    for (const auto& child : gameObject()->children())
        if (auto* b = child->GetComponent<Bullet>()) bullets.push_back(b);
    for (Bullet* b : bullets) b->DestroySelf();
    PlaySound("HitCannon");
}

std::span<const std::string_view> BulletCannon::TriggerBreakers() const {
    static constexpr std::string_view kTags[] = {"Shield", "Missile", "PlayerBullet", "Sword",
                                                 "BulletCannon"};
    return kTags;
}

std::span<const std::string_view> BulletCannon::CollisionBreakers() const {
    static constexpr std::string_view kTags[] = {"Ball",    "Shield", "PlayerBullet",
                                                 "Missile", "Sword",  "BulletCannon"};
    return kTags;
}

static const engine::ComponentRegistration<BulletCannon> kBulletCannon("BulletCannon", [](auto& t) {
    t.template Base<EnemyTurret>();
    t.Field("towerPropertyList", &BulletCannon::towerPropertyList);
    t.Field("firePropertyList", &BulletCannon::firePropertyList);
});

}  // namespace slingball
