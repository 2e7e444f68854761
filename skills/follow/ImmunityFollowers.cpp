/*
 * Shows badges for owned skills and plays the feedback when an immunity is used. A skill change
 * refreshes the cached state and then sets the badge's visibility from it. PlaySave, shared by the
 * immunities, triggers the animation and the slow motion behind a cooldown named by the caller.
 */
#include "skills/follow/ImmunityFollowers.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "game/GameManager.h"

namespace slingball {

namespace {
constexpr float kSaveCooldown = 1.0f;
constexpr float kFlashScale = 0.2f;
constexpr float kFlashReturn = 0.5f;
}  // namespace

static const engine::ComponentRegistration<OwnedBadgeFollow> kOwnedBadgeFollow(
    "OwnedBadgeFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });
static const engine::ComponentRegistration<ImmunityFollow> kImmunityFollow(
    "ImmunityFollow", [](auto& t) { t.template Base<OwnedBadgeFollow>(); });
static const engine::ComponentRegistration<ImmuneThornFollow> kImmuneThornFollow(
    "ImmuneThornFollow", [](auto& t) { t.template Base<ImmunityFollow>(); });
static const engine::ComponentRegistration<ImmuneIceFollow> kImmuneIceFollow(
    "ImmuneIceFollow", [](auto& t) { t.template Base<OwnedBadgeFollow>(); });
static const engine::ComponentRegistration<FlyInWaterFollow> kFlyInWaterFollow(
    "FlyInWaterFollow", [](auto& t) { t.template Base<ImmunityFollow>(); });

void OwnedBadgeFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    // The base call has to come first, since it is what updates haveTheSkill.
    ShowSelf(haveTheSkill);
}

void ImmunityFollow::PlaySave(std::string_view cooldownKey) {
    // Ownership is tested first, so the cooldown is not consulted for a skill the player never
    // had.
    if (!haveTheSkill || !TolvikUtils::CanClick(cooldownKey, kSaveCooldown)) return;
    // The animation and the slow motion are independent: if the animator or the game manager is
    // absent, the other still happens.
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hint");
    if (GameManager* gm = GameManager::Instance())
        gm->TimeScaleAndReturn(kFlashScale, kFlashReturn, TimeScalePriority::Item);
}

}  // namespace slingball
