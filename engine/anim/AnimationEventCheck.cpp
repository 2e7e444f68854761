/*
 * Lists the animation events that would reach nobody: for each animator under a root it goes
 * through the clips of its controller's states and looks for a component on the animator's own
 * object whose type has a method of the event's name.
 */
#include "engine/anim/AnimationEventCheck.h"

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

bool SomeoneAnswers(const GameObject& object, std::string_view function) {
    for (const auto& component : object.components()) {
        // A component whose type is null is passed over and counts as not answering.
        const ComponentType* type = component->Type();
        if (type && type->FindMethod(function)) return true;
    }
    return false;
}

// The object's path below `root` ("a/b"); the root's own name for the root.
std::string PathOf(const GameObject& object, const GameObject& root) {
    std::string path = object.name();
    if (&object == &root) return path;
    // Climbs from the parent and puts each name in front, stopping below the root: for an object b
    // in a under the root, the path grows from "b" to "a/b".
    for (const Transform* t = object.transform()->parent(); t && t->gameObject() != &root;
         t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

std::vector<std::string> CheckAnimationEventReceivers(const GameObject& root,
                                                      std::string_view source) {
    std::vector<std::string> problems;
    for (const Animator* animator : root.GetComponentsInChildren<Animator>(true)) {
        const AnimatorController* controller = animator->controller.get();
        if (!controller) continue;
        const GameObject& object = *animator->gameObject();
        std::set<std::string, std::less<>> reported;
        for (const AnimatorState& state : controller->states) {
            if (!state.clip) continue;
            for (const AnimationEvent& event : state.clip->events) {
                // A function enters the set at its first fault, so each animator names it once,
                // with the first state that calls it.
                if (SomeoneAnswers(object, event.function) ||
                    !reported.insert(event.function).second)
                    continue;
                problems.push_back(std::string(source) + ": object '" + PathOf(object, root) +
                                   "': state \"" + state.name + "\" calls \"" + event.function +
                                   "\", which no component of the object answers to");
            }
        }
    }
    return problems;
}

}  // namespace engine
