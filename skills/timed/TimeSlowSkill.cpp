/*
 * Maps a skill level to a time scale ratio and pushes it into the shared SkillManager; destroying
 * the component puts the normal ratio back.
 */
#include "skills/timed/TimeSlowSkill.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {
// A smaller ratio means slower time: level 1 gives half of the default 0.05, level 4 a fifth.
// Other levels, such as 0 or 5, return `normal` unchanged.
float SlowerRatioFor(int level, float normal) {
    switch (level) {
        case 1:
            return 0.025f;
        case 2:
            return 0.02f;
        case 3:
            return 0.015f;
        case 4:
            return 0.01f;
        default:
            return normal;
    }
}
}  // namespace

void TimeSlowSkill::SkillChange(int skillLevel) {
    SkillBase::SkillChange(skillLevel);
    SlowerTimeScaleRatio = SlowerRatioFor(skillLevel, NormalTimeScaleRatio);
    if (SkillManager* skills = SkillManager::Instance())
        skills->CurrentTimeScaleRatio = SlowerTimeScaleRatio;
    // Logged even when there is no SkillManager and the ratio is kept only in this component.
    engine::Log::Write("CurrentTimeScaleRatio:" + std::to_string(SlowerTimeScaleRatio));
}

void TimeSlowSkill::OnExit() {
    // Instance() hands out nothing while the application quits.
    if (SkillManager* skills = SkillManager::Instance())
        skills->CurrentTimeScaleRatio = NormalTimeScaleRatio;
}

static const engine::ComponentRegistration<TimeSlowSkill> kTimeSlowSkill(
    "TimeSlowSkill", [](auto& t) {
        t.template Base<SkillBase>();
        t.Field("NormalTimeScaleRatio", &TimeSlowSkill::NormalTimeScaleRatio);
        t.Field("SlowerTimeScaleRatio", &TimeSlowSkill::SlowerTimeScaleRatio);
    });

}  // namespace slingball
