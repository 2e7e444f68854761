/*
 * Shows the ring and one shield per level once the skill is owned; until then it leaves its
 * visibility alone.
 */
#include "skills/follow/ShieldFollow.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

static const engine::ComponentRegistration<ShieldFollow> kShieldFollow("ShieldFollow", [](auto& t) {
    t.template Base<SkillFollowBase>();
});

void ShieldFollow::SkillChange() {
    SkillFollowBase::SkillChange();
    if (!haveTheSkill) return;
    ShowSelf(true);
    ShowNumbered("shield", skillLevel);
}

}  // namespace slingball
