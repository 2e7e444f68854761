#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name) : mName(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(mRoots.size());
    for (auto& r : mRoots)
        if (!r->IsDestroyed()) roots.push_back(r.get());
    return roots;
}

}  // namespace engine
