/*
 * Holds the parts of panel creation that do not depend on the panel type, so the Create template
 * calls them for the spawning and for its error reports.
 */
#include "ui/PanelManager.h"

#include <typeindex>

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace slingball {

engine::GameObject* PanelManager::Spawn(std::string_view path, engine::Transform* parent) {
    engine::GameObject* go = TolvikUtils::InstantiateTemplate(path, parent);
    if (!go) engine::Log::Error("PanelManager: no panel template at \"" + std::string(path) + "\"");
    return go;
}

// The type comes from Create's template argument, as the copy has no such component to ask. The
// registered name is preferred because type.name() is implementation-defined and may be hard to
// read.
void PanelManager::ReportMissingPanel(std::string_view path, engine::GameObject* copy,
                                      const std::type_info& type) {
    const engine::ComponentType* registered =
        engine::ComponentRegistry::Find(std::type_index(type));
    std::string typeName = registered ? registered->name : type.name();
    engine::Log::Error("PanelManager: the template \"" + std::string(path) + "\" has no " +
                       typeName + " on its root object");
    // A copy without its panel would sit on the screen with nothing to close it.
    engine::Destroy(copy);
}

// Only logs: Create still returns the panel, which stays up without a transition. The type appears
// as its number, so FadeIn reads as 6.
void PanelManager::ReportNoTransition(std::string_view path, CloseType type) {
    engine::Log::Error("PanelManager: \"" + std::string(path) +
                       "\" is not an EffectWidget; "
                       "transition " +
                       std::to_string(static_cast<int32_t>(type)) + " not started");
}

void PanelManager::LoadScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

}  // namespace slingball
