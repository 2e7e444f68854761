/*
 * Lets roots leave a scene one by one without moving the others: TakeRoot nulls the slot and
 * counts it in mEmptySlots, and CompactRoots later erases the nulls. That count also chooses how
 * TakeRoot searches.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string name) : mName(std::move(name)) {}
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(mRoots.size());
    for (auto& r : mRoots)
        if (r && !r->IsDestroyed()) roots.push_back(r.get());
    return roots;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject& root) {
    auto at = [&](size_t i) { return i < mRoots.size() && mRoots[i].get() == &root; };
    // One past the end stands for "not found"; at() rejects it.
    size_t slot = mRoots.size();
    if (mEmptySlots == 0) {
        // A single destroy: one scan, as cheap as building the index.
        auto it =
            std::find_if(mRoots.begin(), mRoots.end(), [&](auto& r) { return r.get() == &root; });
        slot = static_cast<size_t>(it - mRoots.begin());
    } else {
        auto hint = mRootSlots.find(&root);
        // With roots A, B, C, taking A scans, taking B indexes B=1 and C=2, and taking C goes
        // straight to 2.
        if (hint == mRootSlots.end() || !at(hint->second)) {
            mRootSlots.clear();
            for (size_t i = 0; i < mRoots.size(); ++i)
                if (mRoots[i]) mRootSlots[mRoots[i].get()] = i;
            hint = mRootSlots.find(&root);
        }
        if (hint != mRootSlots.end()) slot = hint->second;
    }
    if (!at(slot)) return nullptr;
    ++mEmptySlots;
    return std::move(mRoots[slot]);
}

void Scene::CompactRoots() {
    if (mEmptySlots == 0) return;
    std::erase(mRoots, nullptr);
    mRootSlots.clear();
    mEmptySlots = 0;
}

}  // namespace engine
