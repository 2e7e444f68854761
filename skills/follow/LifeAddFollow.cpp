/*
 * Spends an extra life and signals its use with an animation and slow motion. LifeAdd does nothing
 * unless CanLifeAdd holds.
 */
#include "skills/follow/LifeAddFollow.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<LifeAddFollow> kLifeAddFollow(
    "LifeAddFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });

void LifeAddFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    ShowSelf(true);
}

void LifeAddFollow::LifeAdd() {
    if (!CanLifeAdd()) return;
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("Hint");
    // The cached skillLevel is not touched here; the base SkillChange is what reads it anew.
    if (SkillManager* skills = SkillManager::Instance()) skills->RemoveSkill(SkillType::LifeAdd);
    if (GameManager* gm = GameManager::Instance())
        gm->TimeScaleAndReturn(0.2f, 0.5f, TimeScalePriority::Item);
}

}  // namespace slingball
