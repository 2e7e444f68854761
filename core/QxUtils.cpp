/*
 * Normalises the device language to a lower-case name, spawns prefab copies and searches an object
 * tree by name, skipping destroyed objects together with their subtrees.
 */
#include "core/QxUtils.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/PrefabLoader.h"
#include "engine/services/Device.h"

namespace slingball {

std::string QxUtils::GetLanguage() {
    std::string name = engine::Device::Language();
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "chinese" || name == "chinesesimplified") return "chinese";
    return name;
}

engine::GameObject* QxUtils::Instantiate(std::string_view path, engine::Transform* parent) {
    auto prefab = engine::Resources::Load<engine::PrefabAsset>(path);
    return prefab ? engine::Instantiate(prefab->Root(), parent, false) : nullptr;
}

engine::GameObject* QxUtils::FindObjectByNameInAllChildren(engine::GameObject* parent,
                                                           std::string_view name) {
    if (!parent) return nullptr;
    // All direct children are compared before any descent, so a later direct child wins over a
    // grandchild under the first one.
    for (const auto& child : parent->children())
        if (!child->IsDestroyed() && child->name() == name) return child.get();
    for (const auto& child : parent->children()) {
        if (child->IsDestroyed()) continue;
        if (engine::GameObject* deeper = FindObjectByNameInAllChildren(child.get(), name))
            return deeper;
    }
    return nullptr;
}

}  // namespace slingball
