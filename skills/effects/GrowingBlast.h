#pragma once

#include "engine/core/Component.h"

namespace slingball {

// What the shock wave and the explosion share: from its first activation the object grows to
// `endScale` in every axis in 0.2 s, stays 0.8 s more, and is destroyed.
class GrowingBlast {
public:
    static constexpr float kGrowTime = 0.2f;
    static constexpr float kHoldTime = 0.8f;

    // Starts the sequence on `owner`'s object; a no-op once the object is gone.
    static void Run(engine::Component& owner, float endScale);
};

}  // namespace slingball
