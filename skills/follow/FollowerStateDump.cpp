/*
 * Reports the followers of the container in play as one section of the engine's state dump. Show
 * stores the container in a shared reference and registers a callback. When that callback runs,
 * ToJson walks the container's followers, EffectKinds turns each skill into names and template
 * paths, and CountLive counts the matching objects below "Game". Hide takes the section away
 * again, but only for the container that is still the stored one.
 */
#include "skills/follow/FollowerStateDump.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateDump.h"
#include "skills/SkillType.h"
#include "skills/follow/ShadowBallFollow.h"
#include "skills/follow/SkillFollow.h"
#include "skills/follow/SkillFollowBase.h"

namespace slingball {

namespace {

// Shared by Show, Hide and the section's callback. The callback captures nothing and reads this
// reference on each run, so a later Show redirects the section to another container.
engine::Ref<SkillFollow>& Shown() {
    static engine::Ref<SkillFollow> shown;
    return shown;
}

// An effect object kind: the name its copies carry and the template they come from.
struct EffectKind {
    const char* name;
    // A view that owns no characters, so the string behind it must outlive the kind.
    std::string_view path;
};

constexpr std::string_view kRealObjects = "Entities/Prefabs/object/tool/realObject/";

// The effect objects each skill's follower puts into the level.
std::vector<EffectKind> EffectKinds(SkillType skill) {
    // Static because the returned kinds hold only views of these strings; as plain locals they
    // would be gone before the caller reads the paths.
    static const std::string missile = std::string(kRealObjects) + "Missile",
                             bullet = std::string(kRealObjects) + "Bullet",
                             boomerang = std::string(kRealObjects) + "Boomerang",
                             laser = std::string(kRealObjects) + "Laser",
                             wave = std::string(kRealObjects) + "shockWave",
                             box = std::string(kRealObjects) + "DropBox";
    constexpr std::string_view shadow = ShadowBallFollow::kShadowBall;
    switch (skill) {
        case SkillType::Missile:
            return {{"Missile", missile}};
        case SkillType::Bullet:
            return {{"Bullet", bullet}};
        case SkillType::Boomerang:
            return {{"Boomerang", boomerang}};
        case SkillType::Laser:
            return {{"Laser", laser}};
        case SkillType::ShockWave:
            return {{"shockWave", wave}};
        case SkillType::DropBox:
            return {{"DropBox", box}};
        case SkillType::ShadowBall:
            // All four come from one template, so only the name tells them apart; the names must
            // match those ShadowBallFollow::CreateShadowBall gives its copies.
            return {{"shadowball1", shadow},
                    {"shadowball2", shadow},
                    {"shadowball3", shadow},
                    {"shadowball4", shadow}};
        default:
            // A skill without effect objects yields an empty list, which ToJson writes as an empty
            // "effectObjects" object.
            return {};
    }
}

// A copy of `original`: the same name and tag, and a component of each type the original's
// root carries.
bool IsCopyOf(const engine::GameObject& go, std::string_view name,
              const engine::GameObject& original) {
    if (go.name() != name || go.tag() != original.tag()) return false;
    // The test runs one way: extra components on the object do not matter, but a missing or
    // destroyed one rules it out. Two components of one type on the original are matched by a
    // single one here.
    for (const auto& kind : original.components()) {
        bool found = false;
        for (const auto& own : go.components())
            if (own->Type() == kind->Type() && !own->IsDestroyed()) found = true;
        if (!found) return false;
    }
    return true;
}

// Live copies below `parent`; a copy's own children are not searched.
int CountBelow(const engine::GameObject& parent, std::string_view name,
               const engine::GameObject& original) {
    int count = 0;
    for (const auto& child : parent.children()) {
        // Skipping an inactive object skips everything below it too, so testing activeSelf is
        // enough on the way down from the starting object.
        if (child->IsDestroyed() || !child->activeSelf()) continue;
        if (IsCopyOf(*child, name, original))
            ++count;
        else
            count += CountBelow(*child, name, original);
    }
    return count;
}

}  // namespace

void FollowerStateDump::Show(SkillFollow& container) {
    Shown() = &container;
    engine::StateDump::AddSection(kSection, []() -> nlohmann::json {
        const SkillFollow* current = Shown().Get();
        // Without a container the section stays present but holds null, which differs from the
        // empty list of a container without followers.
        return current ? ToJson(*current) : nlohmann::json(nullptr);
    });
}

void FollowerStateDump::Hide(const SkillFollow& container) {
    // A new container may have called Show before the old one is destroyed; the old one's Hide
    // must then leave the new section in place.
    if (Shown().Get() != &container) return;
    Shown().Reset();
    engine::StateDump::RemoveSection(kSection);
}

int FollowerStateDump::CountLive(std::string_view name, std::string_view templatePath) {
    engine::GameObject* game = engine::GameObject::Find("Game");
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(templatePath);
    // A result of 0 also covers a missing "Game" object or a template that did not load.
    if (!game || !prefab) return 0;
    return CountBelow(*game, name, prefab->Root());
}

nlohmann::json FollowerStateDump::ToJson(const SkillFollow& container) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& ref : container.skillFollowBaseArray) {
        const SkillFollowBase* follower = ref.Get();
        // References that no longer resolve are left out, so the list can be shorter than the
        // container's array.
        if (!follower) continue;
        nlohmann::json effects = nlohmann::json::object();
        for (const EffectKind& kind : EffectKinds(follower->GetSkillType()))
            effects[kind.name] = CountLive(kind.name, kind.path);
        // The skill values are the follower's own cached fields, as of its last SkillChange, while
        // the effect counts are taken from the scene at this moment.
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
