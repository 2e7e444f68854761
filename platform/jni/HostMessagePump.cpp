/*
 * Moves host reports into the game by draining the bridge's queue on each Update; Ensure finds or
 * creates the object that does it.
 */
#include "platform/jni/HostMessagePump.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "platform/jni/JniHostBridge.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<HostMessagePump> kHostMessagePump("HostMessagePump",
                                                                      [](auto&) {});

}  // namespace

void HostMessagePump::Update() {
    JniHostBridge::DeliverMessages();
}

HostMessagePump* HostMessagePump::Ensure() {
    // An object of this name counts only if it carries the component.
    if (engine::GameObject* existing = engine::GameObject::Find("__host_messages__"))
        if (auto* pump = existing->GetComponent<HostMessagePump>()) return pump;
    engine::GameObject* object = engine::GameObject::Create("__host_messages__");
    // Otherwise a scene load would destroy the pump and reports would stay queued.
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<HostMessagePump>();
}

}  // namespace slingball
