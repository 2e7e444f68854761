/*
 * Tracks a target's remaining life and reports its fall to the game manager in two stages. A
 * physics contact leads to Hit, which either plays the hit animation or disables the collider and
 * calls DestroyTargetNoAni; OpenAniFinish later calls DestroyTarget. Separately, the cannon and
 * skill callbacks each update a flag, and SetIsTrigger combines both flags into the collider's
 * mode.
 */
#include "level/Target.h"

#include <algorithm>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/GameManager.h"
#include "platform/QxApplication.h"
#include "skills/SkillManager.h"

namespace slingball {

bool Target::IsHitTag(std::string_view tag) {
    // Target is in the list too, so two targets that bump into each other both take a hit.
    return IsOneOf(tag, {"Ball", "Missile", "PlayerBullet", "ShockWave", "Target"});
}

void Target::Awake() {
    ItemBase::Awake();
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!collider2d)
        collider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    // The event reports only later changes; Start asks for the skill's current state itself.
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillChange.AddFor(*this, [this] { OnSkillChange(); });
}

void Target::Start() {
    ItemBase::Start();
    SkillManager* skills = SkillManager::Instance();
    haveSkillThrough = skills && skills->HaveSkill(SkillType::Through);
    SetIsTrigger();
}

void Target::SetIsTrigger() {
    if (isDestroy || IsDestroyed()) return;
    // Either reason is enough, so the end of a cannon flight does not make the target solid again
    // while the Through skill is held.
    if (engine::BoxCollider2D* c = collider2d.Get())
        c->SetIsTrigger(isBallInCannon || haveSkillThrough);
}

void Target::OnSkillChange() {
    if (isDestroy || IsDestroyed()) return;
    SkillManager* skills = SkillManager::Instance();
    haveSkillThrough = skills && skills->HaveSkill(SkillType::Through);
    SetIsTrigger();
}

void Target::OnBallCannonStart() {
    if (isDestroy || IsDestroyed()) return;
    isBallInCannon = true;
    SetIsTrigger();
}

void Target::OnBallCannonEnd() {
    if (isDestroy || IsDestroyed()) return;
    isBallInCannon = false;
    SetIsTrigger();
}

void Target::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (GamePaused()) return;
    engine::GameObject* other = collision.gameObject();
    if (!other || !IsHitTag(other->tag())) return;
    // A collision supplies a contact point for the effect; the trigger path has none and uses the
    // target's own position.
    engine::Vector2 point = collision.GetContact(0).point;
    SpawnEffect(kHitEffect, engine::Vector3(point.x, point.y, 0));
    Haptic(TapticImpactType::Medium);
    Hit(other->tag());
}

void Target::OnTriggerEnter2D(engine::Collider2D& other) {
    if (GamePaused()) return;
    engine::GameObject* go = other.gameObject();
    if (!go || !IsHitTag(go->tag())) return;
    // Only the ball asks for the time scale change, and only on the trigger path; missiles,
    // bullets and shock waves just hit.
    if (go->CompareTag("Ball"))
        if (GameManager* gm = GameManager::Instance())
            gm->TimeScaleAndReturn(0.2f, 0.5f, TimeScalePriority::Item);
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    Hit(go->tag());
}

// With lifeNum 3 and a damage of 2, the first hit leaves 1 and plays the hit animation; the second
// is clamped from -1 to 0 and opens the target.
void Target::Hit(std::string hitTag) {
    if (!AcceptHit()) return;
    // Zero means the target is already opening, so a further hit must not report it again.
    if (lifeNum == 0) return;
    if (lifeNum > 0) lifeNum = std::max(0, lifeNum - HitDamage());
    GameManager* gm = GameManager::Instance();
    if (gm) gm->mLastHitBoxTag = hitTag;
    if (lifeNum > 0) {
        HitAni();
        return;
    }
    if (engine::BoxCollider2D* c = collider2d.Get()) c->SetEnabled(false);
    if (gm) gm->DestroyTargetNoAni();
    OpenAni();
    // Asked only after DestroyTargetNoAni, so the manager has already heard of this target when it
    // decides whether the level is finished.
    if (gm && gm->CheckLevelStartFinish()) ShowSuccess();
}

void Target::ShowSuccess() {
    // The success banner and its particles over the main canvas. The banner's own animation
    // plays its entrance; it opens here directly until the panel framework takes it over.
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    engine::Transform* parent = canvas ? canvas->transform() : nullptr;
    TolvikUtils::InstantiateTemplate(kSuccessText, parent);
    TolvikUtils::InstantiateTemplate(kSuccessParticles, parent);
}

void Target::OpenAniFinish() {
    // isDestroy lets the second report through once, even if the animation calls this again.
    if (lifeNum > 0 || isDestroy) return;
    isDestroy = true;
    if (GameManager* gm = GameManager::Instance()) gm->DestroyTarget();
}

// The panels every knocked-out target shows.
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsSuccessText(Target::kSuccessText,
                                                                          "Target");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsSuccessParticles(
    Target::kSuccessParticles, "Target");

static const engine::ComponentRegistration<Target> kTarget("Target", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("lifeNum", &Target::lifeNum);
    t.Field("mAnimator", &Target::mAnimator);
    t.Field("collider2d", &Target::collider2d);
    t.Method("OpenAniFinish", &Target::OpenAniFinish);
    t.Method("Hit", &Target::Hit);
});

}  // namespace slingball
