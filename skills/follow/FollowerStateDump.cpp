#include "skills/follow/FollowerStateDump.h"

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "skills/SkillType.h"
#include "skills/follow/SkillFollow.h"
#include "skills/follow/SkillFollowBase.h"

namespace slingball {

namespace {

engine::Ref<SkillFollow>& Shown() {
    static engine::Ref<SkillFollow> shown;
    return shown;
}

// The effect objects each skill's follower puts into the level, by template name.
std::vector<const char*> EffectKinds(SkillType skill) {
    switch (skill) {
        case SkillType::Missile: return {"Missile"};
        case SkillType::Bullet: return {"Bullet"};
        case SkillType::Boomerang: return {"Boomerang"};
        case SkillType::Laser: return {"Laser"};
        case SkillType::ShockWave: return {"shockWave"};
        case SkillType::DropBox: return {"DropBox"};
        case SkillType::ShadowBall:
            return {"shadowball1", "shadowball2", "shadowball3", "shadowball4"};
        default: return {};
    }
}

int CountBelow(const engine::GameObject& go, std::string_view name) {
    int count = 0;
    for (const auto& child : go.children()) {
        if (child->IsDestroyed() || !child->activeSelf()) continue;
        if (child->name() == name) ++count;
        count += CountBelow(*child, name);
    }
    return count;
}

}  // namespace

void FollowerStateDump::Show(SkillFollow& container) {
    Shown() = &container;
    engine::StateDump::AddSection(kSection, []() -> nlohmann::json {
        const SkillFollow* current = Shown().Get();
        return current ? ToJson(*current) : nlohmann::json(nullptr);
    });
}

void FollowerStateDump::Hide(const SkillFollow& container) {
    if (Shown().Get() != &container) return;
    Shown().Reset();
    engine::StateDump::RemoveSection(kSection);
}

int FollowerStateDump::CountLive(const char* name) {
    engine::GameObject* game = engine::GameObject::Find("Game");
    return game ? CountBelow(*game, name) : 0;
}

nlohmann::json FollowerStateDump::ToJson(const SkillFollow& container) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : container.skillFollowBaseArray) {
        const SkillFollowBase* follower = ref.Get();
        if (!follower) continue;
        nlohmann::json effects = nlohmann::json::object();
        for (const char* kind : EffectKinds(follower->GetSkillType()))
            effects[kind] = CountLive(kind);
        list.push_back({{"name", follower->gameObject()->name()},
                        {"skill", SkillTypeName(follower->GetSkillType())},
                        {"active", follower->gameObject()->activeInHierarchy()},
                        {"haveTheSkill", follower->haveTheSkill},
                        {"skillLevel", follower->skillLevel},
                        {"effectObjects", effects}});
    }
    return list;
}

}  // namespace slingball
