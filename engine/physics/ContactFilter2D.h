#pragma once

#include <cstdint>

namespace engine {

class Collider2D;

// Which colliders an overlap query accepts. By default it accepts every collider, triggers
// included; SetLayerMask narrows it to colliders whose objects are on the given layers.
struct ContactFilter2D {
    bool useTriggers = true;
    bool useLayerMask = false;
    uint32_t layerMask = 0xFFFFFFFFu;

    ContactFilter2D& SetLayerMask(uint32_t mask) {
        layerMask = mask;
        useLayerMask = true;
        return *this;
    }
    void ClearLayerMask() {
        useLayerMask = false;
        layerMask = 0xFFFFFFFFu;
    }
    // A filter that accepts everything.
    static ContactFilter2D NoFilter() { return {}; }

    // True when the filter accepts `collider`.
    bool Accepts(const Collider2D& collider) const;
};

}  // namespace engine
