/*
 * Refreshes the cached skill state on each skill change, then shows the follower if the skill is
 * owned.
 */
#include "skills/follow/ShockWaveFollow.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

static const engine::ComponentRegistration<ShockWaveFollow> kShockWaveFollow(
    "ShockWaveFollow", [](auto& t) { t.template Base<SkillFollowBase>(); });

void ShockWaveFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    if (haveTheSkill) ShowSelf(true);
}

}  // namespace slingball
