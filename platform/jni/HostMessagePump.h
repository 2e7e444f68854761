#pragma once

#include "engine/core/Component.h"

namespace slingball {

// Delivers the Java host's queued reports every frame (JniHostBridge::DeliverMessages). The
// Android start-up puts one on a scene object that survives scene changes.
class HostMessagePump : public engine::Component {
public:
    void Update() override;
    // Creates the pump's object "__host_messages__" once.
    static HostMessagePump* Ensure();
};

}  // namespace slingball
