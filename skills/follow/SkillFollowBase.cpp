/*
 * Holds what the followers share: the cached skill state, the aim angle, spawning into the current
 * level and showing numbered children. SkillChange copies ownership and level from SkillManager
 * into the fields that the derived classes read, while Touch and UnTouch keep isTouching.
 */
#include "skills/follow/SkillFollowBase.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<SkillFollowBase> kSkillFollowBase("SkillFollowBase");

void SkillFollowBase::Awake() {
    // The call is virtual, so a derived follower's own SkillChange runs here.
    SkillChange();
}

void SkillFollowBase::Touch() {
    isTouching = true;
}

void SkillFollowBase::UnTouch() {
    isTouching = false;
}

void SkillFollowBase::SkillChange() {
    SkillManager* skills = SkillManager::Instance();
    // Without a manager the cached values stay as they were.
    if (!skills) return;
    // Set once and never reset here, so losing the skill later lowers skillLevel but leaves
    // haveTheSkill true.
    if (!haveTheSkill && skills->HaveSkill(GetSkillType())) haveTheSkill = true;
    skillLevel = skills->GetSkillLevel(GetSkillType(), true);
}

float SkillFollowBase::AimAngle() {
    SkillManager* skills = SkillManager::Instance();
    // Without a manager the angle is 0, which TurnWithAim turns into an unrotated follower.
    return skills ? engine::EulerFromQuaternion(skills->AimToAngle).z : 0.0f;
}

engine::GameObject* SkillFollowBase::CurrentLevel() {
    return TolvikUtils::FindObjectByName(engine::GameObject::Find("Game"), "currentLevel");
}

engine::GameObject* SkillFollowBase::SpawnInLevel(std::string_view path,
                                                  const engine::Vector3& position,
                                                  const engine::Quaternion& rotation) {
    engine::GameObject* level = CurrentLevel();
    if (!level) return nullptr;
    return TolvikUtils::InstantiateTemplate(path, position, rotation, level->transform());
}

void SkillFollowBase::ShowSelf(bool shown) {
    TolvikUtils::SetActive(gameObject(), shown);
}

void SkillFollowBase::TurnWithAim() {
    // Set outright from the aim, not added to the present rotation, so repeated frames do not
    // build up a turn.
    transform()->SetRotation(engine::QuaternionFromZ(-AimAngle()));
}

void SkillFollowBase::ShowNumbered(std::string_view prefix, int n) {
    // With n at 0 or below nothing is touched; going from 3 to 2 leaves the third child shown.
    for (int i = 1; i <= n; ++i)
        TolvikUtils::SetActive(Child(std::string(prefix) + std::to_string(i)), true);
}

void SkillFollowBase::ShowOnlyNumbered(std::string_view prefix, int n, int count) {
    // At level 0 this returns before hiding anything, so the children keep their present state.
    if (n < 1 || n > count) return;
    for (int i = 1; i <= count; ++i)
        TolvikUtils::SetActive(Child(std::string(prefix) + std::to_string(i)), i == n);
}

engine::GameObject* SkillFollowBase::Child(std::string_view name) const {
    return TolvikUtils::FindObjectByName(gameObject(), name);
}

}  // namespace slingball
