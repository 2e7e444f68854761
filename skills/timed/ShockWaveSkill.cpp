/*
 * Spawns a wave from a template and registers the skill component under its name.
 */
#include "skills/timed/ShockWaveSkill.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "skills/effects/ShockWaveObject.h"

namespace slingball {

engine::GameObject* ShockWaveSkill::GenerateNewWave(engine::GameObject* parent) {
    // A null parent also gives nullptr, before its transform is read.
    if (!parent) return nullptr;
    engine::GameObject* wave =
        TolvikUtils::InstantiateTemplate(ShockWaveObject::kTemplate, parent->transform());
    // Being a sibling of the ball, the wave does not inherit its movement.
    if (wave) wave->transform()->SetParent(parent->transform()->parent(), true);
    return wave;
}

static const engine::ComponentRegistration<ShockWaveSkill> kShockWaveSkill(
    "ShockWaveSkill", [](auto& t) { t.template Base<SkillBase>(); });

}  // namespace slingball
