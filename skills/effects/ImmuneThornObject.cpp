/*
 * Shows the one of four shield children that matches the ImmuneThorn level and copies the followed
 * object's rotation every frame. Awake subscribes to skill changes and collects the children.
 * Start and each later change go through ApplySkillLevel, which resets the counters and then
 * refreshes the display.
 */
#include "skills/effects/ImmuneThornObject.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

void ImmuneThornObject::SetFollowObject(engine::GameObject* go) {
    followGo = go;
}

void ImmuneThornObject::Awake() {
    if (SkillManager* skills = SkillManager::Instance())
        skills->OnSkillChange.AddFor(*this, [this] { ApplySkillLevel(); });
    // Index 0 holds "shield1" and index 3 "shield4", so an index is one less than its level.
    for (int i = 0; i < static_cast<int>(shieldList.size()); ++i)
        shieldList[i] =
            TolvikUtils::FindObjectByName(gameObject(), "shield" + std::to_string(i + 1));
}

void ImmuneThornObject::Start() {
    ApplySkillLevel();
}

void ImmuneThornObject::ApplySkillLevel() {
    // Both counters restart at the level, so a skill change also refills currentShield.
    maxShield = currentShield = EffectParts::SkillLevel(SkillType::ImmuneThorn);
    coolTime = 0;
    ImmnueThorn();
}

void ImmuneThornObject::ImmnueThorn() {
    // With currentShield at 2 only index 1 is active; at 0 or above 4 no index matches and all
    // four are hidden.
    for (int i = 0; i < static_cast<int>(shieldList.size()); ++i)
        TolvikUtils::SetActive(shieldList[i].Get(), i + 1 == currentShield);
}

void ImmuneThornObject::Update() {
    // Without an object to follow, the last rotation stays.
    if (engine::GameObject* follow = followGo.Get())
        transform()->SetRotation(follow->transform()->rotation());
}

static const engine::ComponentRegistration<ImmuneThornObject> kImmuneThornObject(
    "ImmuneThornObject", [](auto& t) {
        t.Field("followGo", &ImmuneThornObject::followGo);
        t.Field("maxShield", &ImmuneThornObject::maxShield);
        t.Field("currentShield", &ImmuneThornObject::currentShield);
        t.Field("coolTime", &ImmuneThornObject::coolTime);
        t.Method("ImmnueThorn", &ImmuneThornObject::ImmnueThorn);
    });

}  // namespace slingball
