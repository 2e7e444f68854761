/*
 * Turns the component's Start and OnDestroy into the skill's OnEnter and OnExit.
 */
#include "skills/timed/SkillBase.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

// Overrides call this first, so that SkillLevel agrees with the values they then set.
void SkillBase::SkillChange(int skillLevel) {
    SkillLevel = skillLevel;
}

void SkillBase::Start() {
    OnEnter();
}

void SkillBase::OnDestroy() {
    OnExit();
}

static const engine::ComponentRegistration<SkillBase> kSkillBase("SkillBase", [](auto& t) {
    t.Field("IntervalTime", &SkillBase::IntervalTime);
    t.Field("WaitTime", &SkillBase::WaitTime);
    t.Field("SkillLevel", &SkillBase::SkillLevel);
});

}  // namespace slingball
