/*
 * Opens a box on contact and hands its reward over to the HUD icon. Collisions and triggers both
 * go through Touch, which filters by tag and gives feedback, and then Hit, which applies the
 * cooldown and does the opening. Opening does not grant the skill: SetSkillType stores it and
 * AddSkill passes it to the skill manager as a separate call.
 */
#include "level/SkillBox.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/CoinBox.h"
#include "platform/QxApplication.h"
#include "skills/SkillManager.h"

namespace slingball {

void SkillBox::Awake() {
    ItemBase::Awake();
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!boxCollider2d)
        boxCollider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
}

void SkillBox::OnCollisionEnter2D(engine::Collision2D& collision) {
    Touch(collision.gameObject());
}

void SkillBox::OnTriggerEnter2D(engine::Collider2D& other) {
    Touch(other.gameObject());
}

// The effect and the haptic pulse come before the cooldown check in Hit, so a touch that is
// refused there still shows them.
void SkillBox::Touch(engine::GameObject* other) {
    if (GamePaused() || !other || !CoinBox::IsOpenTag(other->tag())) return;
    SpawnEffect(kHitEffect, transform()->position());
    Haptic(TapticImpactType::Medium);
    Hit();
}

// Also registered by name, so it can be reached without Touch and makes its own check for a
// destroyed box.
void SkillBox::Hit() {
    if (gameObject()->IsDestroyed()) return;
    if (!TolvikUtils::CanClick(CoinBox::kOpenCooldownKey, CoinBox::kOpenCooldown)) return;
    // Switched off at once so that the opened box takes no further contacts.
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetEnabled(false);
    if (engine::Animator* animator = mAnimator.Get()) animator->Play("SkillBox@Open");
    PlaySound("HitSkillBox");
    engine::GameObject* panel = engine::GameObject::Find("Canvas/InLevelPanel");
    if (engine::GameObject* icon = TolvikUtils::FindObject(panel, "skillbox")) {
        // Read before the icon is moved below, because this is where the jump has to end.
        const engine::Vector3 home = icon->transform()->position();
        TolvikUtils::SetActive(icon, true);
        // The icon starts over the box, wherever the canvas draws.
        icon->transform()->SetPosition(engine::RectTransformUtility::CanvasPointOver(
            *icon->transform(), transform()->position()));
        // One hop with a jump power of 1, lasting 0.5 s. The tween moves the icon, which belongs
        // to the panel, so destroying the box below does not take its subject away.
        engine::DOJump(icon->transform(), home, 1, 1, 0.5f);
    }
    engine::Destroy(gameObject());
}

// As a trigger the box no longer stops the ball, yet it can still be opened through
// OnTriggerEnter2D.
void SkillBox::OnBallCannonStart() {
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetIsTrigger(true);
}

void SkillBox::OnBallCannonEnd() {
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetIsTrigger(false);
}

// The views refer to string literals, so callers may keep them. A new skill with an icon needs a
// case here and an entry in the kNeedsIcons list below.
std::string_view SkillBox::IconPath(SkillType type) {
    switch (type) {
        case SkillType::ShockWave:
            return "UI/Textures/Tool/icon/icon_shock";
        case SkillType::Aimline:
            return "UI/Textures/Tool/icon/icon_aimline";
        case SkillType::Shield:
            return "UI/Textures/Tool/icon/icon_shield";
        case SkillType::Bullet:
            return "UI/Textures/Tool/icon/icon_bullet";
        case SkillType::TimeSlow:
            return "UI/Textures/Tool/icon/icon_time";
        case SkillType::Missile:
            return "UI/Textures/Tool/icon/icon_missile";
        default:
            return "";
    }
}

void SkillBox::SetSkillType(SkillType type) {
    // Stored before any early return, so AddSkill uses the new type even when no icon can be
    // shown.
    skillType = type;
    std::string_view path = IconPath(type);
    if (path.empty()) return;
    engine::GameObject* skill = TolvikUtils::FindObject(gameObject(), "skill");
    if (!skill) return;
    std::shared_ptr<engine::Sprite> sprite = engine::Resources::Load<engine::Sprite>(path);
    if (!sprite) return;
    // The icon object may be drawn in the world or by the UI; a SpriteRenderer takes precedence
    // over an Image.
    if (auto* renderer = skill->GetComponent<engine::SpriteRenderer>())
        renderer->sprite = sprite;
    else if (auto* image = skill->GetComponent<engine::Image>())
        image->sprite = sprite;
}

void SkillBox::AddSkill() {
    if (SkillManager* skills = SkillManager::Instance()) skills->AddSkill(skillType);
}

// The icon of every skill a box can hold.
static const bool kNeedsIcons = [] {
    // Runs during static initialisation; the bool exists only to give the loop a place to run.
    for (SkillType type : {SkillType::ShockWave, SkillType::Aimline, SkillType::Shield,
                           SkillType::Bullet, SkillType::TimeSlow, SkillType::Missile})
        engine::RequiredAssets::Add(typeid(engine::Sprite), SkillBox::IconPath(type), "SkillBox");
    return true;
}();

static const engine::ComponentRegistration<SkillBox> kSkillBox("SkillBox", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("skillType", &SkillBox::skillType);
    t.Field("mAnimator", &SkillBox::mAnimator);
    t.Field("boxCollider2d", &SkillBox::boxCollider2d);
    t.Method("Hit", &SkillBox::Hit);
    t.Method("AddSkill", &SkillBox::AddSkill);
});

}  // namespace slingball
