#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class VirtualCamera;

// Sits on the object of a Camera and moves it to the live virtual camera every frame, after
// LateUpdate (the camera keeps its own z). When the live camera changes it blends from where
// the camera was over `blendTime` seconds of unscaled time (ease in and out; 0 cuts at once).
class CameraBrain : public Component {
public:
    float blendTime = 2;

    VirtualCamera* ActiveVirtualCamera() const { return mLive.Get(); }
    bool IsBlending() const { return mBlending; }

    // Places the camera; the render system calls this once a frame.
    void UpdateCamera(float unscaledDeltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<VirtualCamera> mLive;
    bool mBlending = false;
    float mBlendElapsed = 0;
    Vector2 mFromPosition{0, 0};
    float mFromSize = 0;
};

}  // namespace engine
