/*
 * Registers the skill by name, with SkillBase as its base and no fields added.
 */
#include "skills/timed/MissileSkill.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

static const engine::ComponentRegistration<MissileSkill> kMissileSkill("MissileSkill", [](auto& t) {
    t.template Base<SkillBase>();
});

}  // namespace slingball
