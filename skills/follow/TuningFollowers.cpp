/*
 * Turns skill levels into settings that SkillManager holds: the aim line's reflections and length,
 * and the time scale ratio. Both followers write their setting on each skill change, even when the
 * skill is not owned, so the base value is set too. The time follower also plays a show and an out
 * animation around the aim.
 */
#include "skills/follow/TuningFollowers.h"

#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "skills/SkillManager.h"

namespace slingball {

static const engine::ComponentRegistration<AimlineFollow> kAimlineFollow(
    "AimlineFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });
static const engine::ComponentRegistration<TimeSlowFollow> kTimeSlowFollow(
    "TimeSlowFollow", [](auto& t) {
        t.template Base<SkillFollowBase>();
        t.Method("Hide", &TimeSlowFollow::Hide);
        t.Method("HideEnd", &TimeSlowFollow::HideEnd);
    });

namespace {

// Levels outside 1 to 4 fall back to the base setting in both callers.
bool InTable(int level) {
    return level >= 1 && level <= 4;
}

void Play(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state, -1, 0);
}

}  // namespace

void AimlineFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    SkillManager* skills = SkillManager::Instance();
    if (!skills) return;
    // Each level adds one reflection and two units of length.
    const int steps = InTable(skillLevel) ? skillLevel : 0;
    // Level 3 gives 2 + 3 = 5 reflections and a length of 5 + 2 * 3 = 11.
    skills->aimReflectTime = 2 + steps;
    skills->aimLineMaxLength = 5 + 2 * steps;
}

void AimlineFollow::Touch() {
    SkillFollowBase::Touch();
    if (haveTheSkill) ShowSelf(false);
}

void TimeSlowFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    static constexpr float kRatios[] = {0.05f, 0.025f, 0.02f, 0.015f, 0.01f};
    // Entry 0 is the base ratio: level 2 reads 0.02, while levels 0 and 5 both read 0.05.
    const float ratio = kRatios[InTable(skillLevel) ? skillLevel : 0];
    if (SkillManager* skills = SkillManager::Instance()) skills->CurrentTimeScaleRatio = ratio;
    std::ostringstream line;
    line << "CurrentTimeScaleRatio:" << ratio;
    engine::Log::Write(line.str());
}

void TimeSlowFollow::Touch() {
    SkillFollowBase::Touch();
    if (!haveTheSkill) return;
    // Off and on again, so the show starts from its first frame.
    ShowSelf(false);
    ShowSelf(true);
    Play(GetComponent<engine::Animator>(), "SkillTime@Show");
}

void TimeSlowFollow::UnTouch() {
    SkillFollowBase::UnTouch();
    // A follower that is already hidden skips the out animation.
    if (haveTheSkill && gameObject()->activeSelf()) Hide();
}

// Only starts the animation; the object stays active until HideEnd deactivates it.
void TimeSlowFollow::Hide() {
    Play(GetComponent<engine::Animator>(), "SkillTime@Out");
}

void TimeSlowFollow::HideEnd() {
    ShowSelf(false);
}

}  // namespace slingball
