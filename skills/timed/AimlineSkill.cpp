/*
 * Writes a level's aim line limits straight into the shared SkillManager, and puts the defaults
 * back when the component is destroyed.
 */
#include "skills/timed/AimlineSkill.h"

#include "engine/core/ComponentRegistry.h"
#include "skills/SkillManager.h"

namespace slingball {

void AimlineSkill::SkillChange(int skillLevel) {
    SkillBase::SkillChange(skillLevel);
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    // Level 3 gives 5 reflections and length 11. Level 0 or 5 falls back to 2 and 5, the same
    // values that OnExit restores.
    const bool known = skillLevel >= 1 && skillLevel <= 4;
    skills->aimReflectTime = known ? 2 + skillLevel : 2;
    skills->aimLineMaxLength = known ? 5 + 2 * skillLevel : 5;
}

void AimlineSkill::OnExit() {
    // Instance() hands out nothing while the application quits.
    if (SkillManager* skills = SkillManager::Instance()) {
        skills->aimReflectTime = static_cast<int>(defaultAimReflectTime);
        skills->aimLineMaxLength = static_cast<int>(defaultAimLineMaxLength);
    }
}

static const engine::ComponentRegistration<AimlineSkill> kAimlineSkill("AimlineSkill", [](auto& t) {
    t.template Base<SkillBase>();
});

}  // namespace slingball
