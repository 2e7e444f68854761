/*
 * Spawns and removes the shadow balls that live under a parent object in the current level.
 * CreateShadowBall walks the slots 1 to 4 and compares each with the cached skillLevel, so
 * SkillChange must have run before it for the count to be current. The objects are found again by
 * name, not kept in fields.
 */
#include "skills/follow/ShadowBallFollow.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball {

static const engine::ComponentRegistration<ShadowBallFollow> kShadowBallFollow(
    "ShadowBallFollow", [](auto& t) {
        t.template Base<SkillFollowBase>();
        t.Method("CreateShadowBall", &ShadowBallFollow::CreateShadowBall);
        t.Method("DestoryShadowBall", &ShadowBallFollow::DestoryShadowBall);
    });

void ShadowBallFollow::CreateShadowBall() {
    engine::GameObject* level = CurrentLevel();
    if (!level) return;
    engine::GameObject* parent = TolvikUtils::FindObjectByName(level, kShadowParent);
    if (!parent)
        parent = engine::GameObject::Create(std::string(kShadowParent), level->transform());
    // Without the skill the parent object stays and only its children go.
    if (!haveTheSkill) {
        TolvikUtils::DestoryAllChildren(parent);
        return;
    }
    for (int i = 1; i <= 4; ++i) {
        engine::GameObject* slot =
            TolvikUtils::FindObjectByName(parent, "shadowball" + std::to_string(i));
        if (i > skillLevel) {
            // At level 2, slots 3 and 4 get here.
            if (slot) engine::Destroy(slot);
            continue;
        }
        // A pass that meets a shadow ball already there leaves the rest as they are.
        if (slot && !slot->IsDestroyed()) return;
        engine::GameObject* mount = Child("ball" + std::to_string(i));
        // If this follower has no mount for the slot, the shadow ball starts at the follower's own
        // position.
        const engine::Vector3 at = mount ? mount->transform()->position() : transform()->position();
        // The name set on the copy is how later passes find the slot and how FollowerStateDump
        // counts it.
        if (engine::GameObject* shadow = TolvikUtils::InstantiateTemplate(
                kShadowBall, at, engine::Quaternion(1, 0, 0, 0), parent->transform()))
            shadow->SetName("shadowball" + std::to_string(i));
    }
}

void ShadowBallFollow::DestoryShadowBall() {
    engine::GameObject* level = CurrentLevel();
    TolvikUtils::DestoryAllChildren(TolvikUtils::FindObjectByName(level, kShadowParent));
}

}  // namespace slingball
