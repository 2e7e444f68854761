#include "app/SceneDump.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/Sandbox.h"

namespace slingball {
namespace {

// The layout in play: the sandbox's own, or the one the level progression names.
std::string LayoutName(const engine::Scene& scene) {
    if (!engine::GameObject::Find("currentLevel")) return "";
    if (scene.name() == Sandbox::kSceneName) return Sandbox::LayoutName;
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetCurrentRealLevel() : "";
}

// The variant of the layout's active group "1", "2" or "3".
nlohmann::json Variant() {
    engine::GameObject* layout = engine::GameObject::Find("currentLevel");
    if (!layout) return nullptr;
    static constexpr DifficultyType kGroups[] = {DifficultyType::Easy, DifficultyType::Normal,
                                                 DifficultyType::Hard};
    for (DifficultyType variant : kGroups) {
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
    nlohmann::json roots = nlohmann::json::array();
    if (active)
        for (engine::GameObject* root : active->GetRootGameObjects()) roots.push_back(root->name());
    scene["roots"] = roots;
    scene["layout"] = active ? LayoutName(*active) : "";
    scene["variant"] = Variant();
    return scene;
}

}  // namespace slingball
