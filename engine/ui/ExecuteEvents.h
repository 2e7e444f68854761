#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

#include "engine/core/CallbackScope.h"
#include "engine/core/GameObject.h"

namespace engine {

// Delivery of UI events to the components that implement a handler interface.
class ExecuteEvents {
public:
    // Whether `go` has an enabled, active component implementing H.
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || go->IsDestroyed()) return false;
        for (const auto& c : go->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return true;
        return false;
    }

    // `go` or its nearest parent that can handle H, or null.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (GameObject* g = go; g; g = g->parent())
            if (CanHandle<H>(g)) return g;
        return nullptr;
    }

    // Calls `call(handler)` on every enabled, active component of `go` implementing H (one
    // that a previous handler disabled or destroyed is skipped). True when there was one.
    template <class H, class Fn>
    static bool Execute(GameObject* go, Fn&& call) {
        if (!go || go->IsDestroyed()) return false;
        auto handles = [](const std::unique_ptr<Component>& c) {
            return !c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get());
        };
        // The handlers as they were before the first call (a handler may add or remove
        // components), kept on the stack unless there are many: events of a drag come every
        // frame.
        std::array<std::byte, 8 * sizeof(Ref<Component>)> room;
        std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
        std::pmr::vector<Ref<Component>> targets(&arena);
        targets.reserve(static_cast<size_t>(
            std::count_if(go->components().begin(), go->components().end(), handles)));
        for (const auto& c : go->components())
            if (handles(c)) targets.emplace_back(c.get());
        for (const Ref<Component>& target : targets) {
            Component* c = target.Get();
            if (!c || c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            CallbackScope running(*go);
            call(*dynamic_cast<H*>(c));
        }
        return !targets.empty();
    }

    // Execute on the nearest handler of `go` and its parents; returns the object that handled.
    template <class H, class Fn>
    static GameObject* ExecuteHierarchy(GameObject* go, Fn&& call) {
        GameObject* handler = GetEventHandler<H>(go);
        if (handler) Execute<H>(handler, call);
        return handler;
    }
};

}  // namespace engine
