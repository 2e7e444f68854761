#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slingball {

// On a camera: zooms in on a point while asked to, and eases back out when released.
// ScaleCamera(target) shrinks the orthographic size by the unscaled frame time (held between
// 15 and 21) and moves x, y towards the target by the unscaled frame time × 0.1; while released
// (the start), every frame the size eases towards 21 and x, y towards 0 by frame time × 5
// (z stays).
class CameraMove : public engine::Component {
public:
    static constexpr float kMinSize = 15;
    static constexpr float kMaxSize = 21;

    bool Release = true;
    float time = 0;

    // One step of zooming in on `target` (world point; its z is not used).
    void ScaleCamera(engine::Vector3 target);
    void ReleaseCamera();

    void Update() override;
};

}  // namespace slingball
