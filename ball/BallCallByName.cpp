/*
 * Calls a method by its registered name in two passes: it first collects the components that have
 * it, then calls them, so a call that changes the object's component list cannot upset the loop.
 */
#include "ball/BallCallByName.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace slingball {

bool CallByName(engine::GameObject* object, std::string_view method, const engine::MethodArg& arg) {
    if (!object) return false;
    std::vector<engine::Ref<engine::Component>> targets;
    for (const auto& component : object->components()) {
        const engine::ComponentType* type = component->Type();
        if (type && !component->IsDestroyed() && type->FindMethod(method)) targets.emplace_back(component.get());
    }
    bool called = false;
    for (auto& ref : targets) {
        engine::Component* c = ref.Get();
        // An earlier call may have destroyed this component.
        if (!c) continue;
        if (const engine::MethodInfo* m = c->Type()->FindMethod(method)) {
            (*m)(*c, arg);
            called = true;
        }
    }
    return called;
}

}  // namespace slingball
