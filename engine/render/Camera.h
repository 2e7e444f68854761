#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace engine {

// An orthographic camera: it shows `orthographicSize` world units above and below its position
// over the whole output and clears to `backgroundColor`. Only the main camera draws the world:
// the first active camera on an object tagged "MainCamera", else the first active one. Its
// rotation is not used. Screen points are output pixels from the top-left corner, y down.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    static Camera* main();

    // The mapping for the current output size.
    CameraView View() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // x, y in screen pixels; z is the depth in front of the camera (world z − camera z).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point under a screen point; z is the camera's z + the given z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
