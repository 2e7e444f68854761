/*
 * Connects a camera component to the render system and converts between world and screen points.
 * Each conversion builds a fresh CameraView from the transform, orthographicSize and the backend's
 * current size, so moves and resizes take effect at once.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace engine {

static const ComponentRegistration<Camera> kCamera("Camera", [](auto& t) {
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("backgroundColor", &Camera::backgroundColor);
});

Camera* Camera::main() {
    RenderSystem* system = RenderSystem::TryGet();
    return system ? system->MainCamera() : nullptr;
}

CameraView Camera::View() const {
    CameraView view;
    Vector3 p = transform()->position();
    view.center = {p.x, p.y};
    view.orthographicSize = orthographicSize;
    view.width = pixelWidth();
    view.height = pixelHeight();
    return view;
}

int Camera::pixelWidth() const {
    return RenderSystem::Get().Backend().Width();
}
int Camera::pixelHeight() const {
    return RenderSystem::Get().Backend().Height();
}

float Camera::aspect() const {
    int h = pixelHeight();
    // A 1920 by 1080 output gives about 1.78; a height of 0 gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector2 s = View().WorldToScreen(world);
    return {s.x, s.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Vector3 w = View().ScreenToWorld({screen.x, screen.y});
    // Undoes the subtraction in WorldToScreenPoint, so a point sent through both keeps its z.
    w.z = transform()->position().z + screen.z;
    return w;
}

void Camera::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Camera::OnDisable() {
    // TryGet, because the render system may no longer exist when the camera is disabled.
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
