/*
 * Finds the running level's root and a skill's level, and detaches a particle trail from an object
 * that is about to go. A missing object or registry gives nullptr, 0 or no action.
 */
#include "skills/effects/EffectParts.h"

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "skills/SkillManager.h"

namespace slingball::EffectParts {

engine::Transform* CurrentLevel() {
    engine::GameObject* level =
        TolvikUtils::FindObject(engine::GameObject::Find("Game"), "currentLevel");
    return level ? level->transform() : nullptr;
}

int SkillLevel(SkillType type) {
    SkillManager* skills = SkillManager::Instance();
    return skills ? skills->GetSkillLevel(type, true) : 0;
}

void ReleaseTrail(engine::GameObject* owner) {
    engine::GameObject* trail = TolvikUtils::FindObjectByName(owner, "trial");
    if (!trail) return;
    if (auto* particles = trail->GetComponent<engine::ParticleSystem>()) {
        particles->Stop();
        // Nothing else removes the detached trail: it goes when its last particle has faded.
        particles->stopAction = engine::ParticleSystemStopAction::Destroy;
    }
    // This has to happen before the owner is destroyed: a trail still parented to it would go at
    // the same moment.
    trail->transform()->SetParent(CurrentLevel(), true);
}

}  // namespace slingball::EffectParts
