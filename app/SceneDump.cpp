/*
 * Builds a JSON picture of what is on screen, looking the live objects up afresh on each call. The
 * scene's name and roots come from the scene manager, while the layout's name and variant both
 * hang on the object called "currentLevel". Each part has its own fallback, so all four keys are
 * present even when there is no scene or level.
 */
#include "app/SceneDump.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/GameTypes.h"
#include "game/LayoutSource.h"

namespace slingball {
namespace {

// The layout the level on screen was built from.
std::string LayoutName() {
    engine::GameObject* level = engine::GameObject::Find("currentLevel");
    LayoutSource* source = level ? level->GetComponent<LayoutSource>() : nullptr;
    return source ? source->layoutName : "";
}

// The variant of the layout's active group "1", "2" or "3".
nlohmann::json Variant() {
    engine::GameObject* layout = engine::GameObject::Find("currentLevel");
    if (!layout) return nullptr;
    static constexpr DifficultyType kGroups[] = {DifficultyType::Easy, DifficultyType::Normal,
                                                 DifficultyType::Hard};
    for (DifficultyType variant : kGroups) {
        // The group is the child named with the enum's number; the first active one in list order
        // wins, so Easy beats Hard if both are on.
        engine::Transform* group =
            layout->transform()->Find(std::to_string(static_cast<int>(variant)));
        if (group && group->gameObject()->activeSelf()) return ToString(variant);
    }
    return nullptr;
}

}  // namespace

nlohmann::json SceneSection() {
    nlohmann::json scene = nlohmann::json::object();
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    scene["name"] = active ? active->name() : "";
    // Starts as an array so that a missing scene gives [] and not null.
    nlohmann::json roots = nlohmann::json::array();
    if (active)
        for (engine::GameObject* root : active->GetRootGameObjects()) roots.push_back(root->name());
    scene["roots"] = roots;
    scene["layout"] = LayoutName();
    scene["variant"] = Variant();
    return scene;
}

}  // namespace slingball
