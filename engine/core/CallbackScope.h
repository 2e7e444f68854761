#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// Marks the callbacks of an object's components as running for as long as it lives, so that
// DestroyImmediate refuses to free code that is on the stack (internal to the core).
class CallbackScope {
public:
    explicit CallbackScope(GameObject& object) : mObject(&object) { ++object.mCallbacksRunning; }
    ~CallbackScope() {
        if (GameObject* object = mObject.Get()) --object->mCallbacksRunning;
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    Ref<GameObject> mObject;
};

}  // namespace engine
