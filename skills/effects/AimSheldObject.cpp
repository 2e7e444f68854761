/*
 * Keeps the aim shield in step with the skill level and the player's touch. Awake subscribes to
 * the skill manager's change and touch events. A change sets size and counts from the level, a
 * touch shows or hides the object and refills the count, and each update copies the follower's
 * rotation.
 */
#include "skills/effects/AimSheldObject.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

float AimSheldObject::ScaleFor(int level) {
    switch (level) {
        case 1:
            return 1.2f;
        case 2:
            return 1.5f;
        case 3:
            return 1.8f;
        case 4:
            return 2.2f;
        default:
            return 0.0f;  // other levels keep the scale
    }
}

void AimSheldObject::SetFollowObject(engine::GameObject* go) {
    followGo = go;
}

void AimSheldObject::Awake() {
    if (SkillManager* skills = SkillManager::Instance()) {
        skills->OnSkillChange.AddFor(*this, [this] { ApplySkillLevel(); });
        skills->OnSkillTouch.AddFor(*this, [this](bool touch) { OnSkillTouch(touch); });
    }
    followGo = TolvikUtils::FindObjectByName(engine::GameObject::Find("GameScene/SkillBallFollow"),
                                             "SkillAimSheld");
}

void AimSheldObject::Start() {
    // Hidden until a touch event shows it; the subscription already exists, as Awake runs before
    // Start.
    gameObject()->SetActive(false);
    ApplySkillLevel();
}

void AimSheldObject::ApplySkillLevel() {
    const int n = EffectParts::SkillLevel(SkillType::AimSheld);
    // Both counts equal the level, 3 at level 3, so a skill change during an aim refills the
    // shield too.
    maxShield = currentShield = n;
    // 0 from ScaleFor means no scale for this level; applying it would shrink the shield to
    // nothing.
    if (float scale = ScaleFor(n); scale > 0) transform()->SetLocalScale({scale, scale, scale});
}

void AimSheldObject::OnSkillTouch(bool isTouch) {
    isTouching = isTouch;
    if (isTouch) currentShield = maxShield;
    gameObject()->SetActive(isTouch);
}

void AimSheldObject::Update() {
    // Without a follower the shield keeps its last rotation.
    if (engine::GameObject* follow = followGo.Get())
        transform()->SetRotation(follow->transform()->rotation());
}

static const engine::ComponentRegistration<AimSheldObject> kAimSheldObject(
    "AimSheldObject", [](auto& t) {
        t.Field("followGo", &AimSheldObject::followGo);
        t.Field("maxShield", &AimSheldObject::maxShield);
        t.Field("currentShield", &AimSheldObject::currentShield);
        t.Field("isTouching", &AimSheldObject::isTouching);
        t.Method("Protect", &AimSheldObject::Protect);
    });

}  // namespace slingball
