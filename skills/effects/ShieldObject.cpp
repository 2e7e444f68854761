/*
 * Reveals the shield children up to the skill level and turns them with the followed object. Start
 * applies the level once, and each skill change applies it again through the same method.
 */
#include "skills/effects/ShieldObject.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

void ShieldObject::SetFollowObject(engine::GameObject* go) {
    followGo = go;
}

void ShieldObject::Awake() {
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillChange.AddFor(*this, [this] { ApplySkillLevel(); });
}

void ShieldObject::Start() {
    ApplySkillLevel();
}

void ShieldObject::ApplySkillLevel() {
    const int n = EffectParts::SkillLevel(SkillType::Shield);
    // Level 3 activates "shield1" to "shield3", and level 0 skips the loop. The children are
    // looked up by name on each call, not cached.
    for (int i = 1; i <= n; ++i)
        TolvikUtils::SetActive(
            TolvikUtils::FindObjectByName(gameObject(), "shield" + std::to_string(i)), true);
}

void ShieldObject::Update() {
    if (engine::GameObject* follow = followGo.Get())
        transform()->SetRotation(follow->transform()->rotation());
}

static const engine::ComponentRegistration<ShieldObject> kShieldObject("ShieldObject", [](auto& t) {
    t.Field("followGo", &ShieldObject::followGo);
});

}  // namespace slingball
