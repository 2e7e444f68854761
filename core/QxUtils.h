#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace slingball {

// The device language and the find-by-name and spawn helpers of the cross-promotion views.
class QxUtils {
public:
    // The device language, lower case ("english", "german", ...); Simplified Chinese and plain
    // Chinese both give "chinese". The table loader picks the string table by it.
    static std::string GetLanguage();

    // A copy of the template at `path` under `parent`, or none when the path holds no template.
    static engine::GameObject* Instantiate(std::string_view path, engine::Transform* parent);

    // The first object named `name` below `parent`: its direct children first, then each
    // child's subtree in order. None for no parent.
    static engine::GameObject* FindObjectByNameInAllChildren(engine::GameObject* parent,
                                                             std::string_view name);
    // The T on the object FindObjectByNameInAllChildren finds, or none.
    template <class T>
    static T* FindComponent(engine::GameObject* object, std::string_view name) {
        engine::GameObject* found = FindObjectByNameInAllChildren(object, name);
        return found ? found->GetComponent<T>() : nullptr;
    }
};

}  // namespace slingball
