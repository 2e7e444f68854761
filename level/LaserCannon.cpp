/*
 * Runs a turret that fires a continuous beam instead of bullets. One flag links its two halves:
 * GetCurrentFireProperty schedules tweens that set and clear isLaserOn, and UpdateLaser reads the
 * flag every frame to cast, draw and report what was hit. The latest end points are kept in
 * linePositions, with the far end also in laserPosition. Awake has to fill the renderer reference
 * and the layer mask before the first cast. A broken cannon drops out of the burst cycle when its
 * next entry falls due.
 */
#include "level/LaserCannon.h"

#include "ball/BallControlBase.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "level/TurretMotion.h"
#include "platform/QxApplication.h"

namespace slingball {

void LaserCannon::Awake() {
    engine::GameObject* self = gameObject();
    if (!laserRender)
        laserRender = engine::Ref<engine::LineRenderer>(
            TolvikUtils::FindComponent<engine::LineRenderer>(self, "Laser"));
    if (!laserParticle)
        laserParticle = engine::Ref<engine::ParticleSystem>(
            TolvikUtils::FindComponent<engine::ParticleSystem>(self, "LaserParticle"));
    // Zero counts as not set, so a mask given to the object wins over these layers. A layer
    // missing from the mask lets the beam pass straight through.
    if (laserLayerMask == 0)
        laserLayerMask = engine::ProjectSettings::GetMask({"Wall", "Ball", "MoveBox", "Target"});
    // The beam's points are world positions.
    if (engine::LineRenderer* line = laserRender.Get()) line->useWorldSpace = true;
    // The base comes last, so whatever it starts finds the references and the mask filled in.
    EnemyTurret::Awake();
}

void LaserCannon::Update() {
    UpdateLaser();
}

void LaserCannon::GetCurrentTowerProperty() {
    turret::TurnToNextTower(*this);
}

// Plays one entry of firePropertyList, then calls itself for the next when the burst completes.
// With FireLastTime 2 and FireWaitTime 1 the beam is lit for 2 s, dark for 1 s, and the following
// entry begins at 3 s.
void LaserCannon::GetCurrentFireProperty() {
    if (IsBroken()) return;
    currentFirePropertyNo = turret::NextIndex(currentFirePropertyNo, firePropertyList.size());
    // A negative index means there is no entry to play; it must not reach the cast to size_t
    // below.
    if (currentFirePropertyNo < 0) return;
    currentFireProperty = firePropertyList[static_cast<size_t>(currentFirePropertyNo)];
    const LaserFireProperty p = currentFireProperty;

    // Keeps the beam on for as long as the burst lasts.
    engine::Sequence on = engine::Sequence::Create();
    on.AppendCallback(engine::WhileAlive(this, [](LaserCannon& c) { c.isLaserOn = true; }));
    on.AppendInterval(0.1f);
    on.SetLoops(-1);
    on.SetId(cycleIds.fire);
    on.SetTarget(gameObject());

    // A burst with no time at all would start over within one frame.
    if (p.FireLastTime + p.FireWaitTime <= 0) return;
    engine::Sequence burst = engine::Sequence::Create();
    burst.AppendInterval(p.FireLastTime);
    // The loop has to be killed as well as the flag cleared, or its next round would light the
    // beam again within 0.1 s.
    burst.AppendCallback(engine::WhileAlive(this, [](LaserCannon& c) {
        engine::TweenManager::Kill(c.cycleIds.fire);
        c.isLaserOn = false;
    }));
    burst.AppendInterval(p.FireWaitTime);
    burst.OnComplete(engine::WhileAlive(this, [](LaserCannon& c) { c.GetCurrentFireProperty(); }));
    burst.SetId(cycleIds.burst);
    burst.SetTarget(gameObject());
}

void LaserCannon::UpdateLaser() {
    engine::LineRenderer* line = laserRender.Get();
    engine::ParticleSystem* glow = laserParticle.Get();
    if (!isLaserOn || !line) {
        // Both points fall on one spot, which leaves the line without length. The line and the
        // glow are cleared separately because either reference may be unset.
        linePositions = {engine::Vector3(0, 0, 0), engine::Vector3(0, 0, 0)};
        if (line) line->SetPositions(linePositions);
        if (glow) TolvikUtils::SetActive(glow->gameObject(), false);
        return;
    }
    engine::Transform* laser = line->transform();
    const engine::Vector3 origin = laser->position();
    const engine::Vector3 down = laser->TransformDirection(engine::Vector3(0, -1, 0));
    const engine::Vector2 dir(down.x, down.y);
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(engine::Vector2(origin.x, origin.y), dir,
                                                          kLaserLength, laserLayerMask);
    if (!hit.collider) {
        // Nothing within reach: the beam is drawn to its full length and nothing glows.
        laserPosition = origin + engine::Vector3(dir.x, dir.y, 0) * kLaserLength;
        linePositions = {origin, laserPosition};
        line->SetPositions(linePositions);
        if (glow) TolvikUtils::SetActive(glow->gameObject(), false);
        return;
    }
    // The 2D hit carries no depth, so the z of the origin is reused and the beam stays in its own
    // plane.
    laserPosition = engine::Vector3(hit.point.x, hit.point.y, origin.z);
    linePositions = {origin, laserPosition};
    line->SetPositions(linePositions);
    if (glow) {
        TolvikUtils::SetActive(glow->gameObject(), true);
        glow->transform()->SetPosition(laserPosition);
    }
    engine::GameObject* go = hit.collider->gameObject();
    // The tag is read from the collider's own object, but the ball's control may sit on a parent,
    // hence the upward search.
    if (go && go->CompareTag("Ball"))
        if (auto* ball = go->GetComponentInParent<BallControlBase>()) ball->CheckDie();
}

void LaserCannon::DestroySelf() {
    if (!BeginDestroy()) return;
    isLaserOn = false;
    // With the flag already cleared, this wipes the line and the glow now instead of at the next
    // Update.
    UpdateLaser();
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("CannonTower@Die");
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    PlaySound("HitCannon");
}

std::span<const std::string_view> LaserCannon::TriggerBreakers() const {
    // Static because the span only points at the array, which would be gone after the return if it
    // were an ordinary local.
    static constexpr std::string_view kTags[] = {"Shield", "PlayerBullet", "Sword"};
    return kTags;
}

// Solid contact also accepts Ball and Missile, which do not break the cannon as triggers.
std::span<const std::string_view> LaserCannon::CollisionBreakers() const {
    static constexpr std::string_view kTags[] = {"Ball", "Shield", "PlayerBullet", "Missile",
                                                 "Sword"};
    return kTags;
}

static const engine::ComponentRegistration<LaserCannon> kLaserCannon("LaserCannon", [](auto& t) {
    t.template Base<EnemyTurret>();
    t.Field("laserRender", &LaserCannon::laserRender);
    t.Field("laserParticle", &LaserCannon::laserParticle);
    t.Field("towerPropertyList", &LaserCannon::towerPropertyList);
    t.Field("firePropertyList", &LaserCannon::firePropertyList);
    t.Field("laserLayerMask", &LaserCannon::laserLayerMask);
});

}  // namespace slingball
