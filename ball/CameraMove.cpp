/*
 * Moves and zooms a camera in two modes chosen by `Release`. ScaleCamera does one step per call,
 * so its caller repeats it every frame; it also clears `Release`, which stops Update from pulling
 * the camera back. ReleaseCamera hands control to Update again.
 */
#include "ball/CameraMove.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace slingball {

static const engine::ComponentRegistration<CameraMove> kCameraMove("CameraMove", [](auto& t) {
    t.Field("Release", &CameraMove::Release);
    t.Field("time", &CameraMove::time);
    t.Method("ReleaseCamera", &CameraMove::ReleaseCamera);
});

namespace {

// The position with x and y moved `t` (held to 0..1) of the way to `to`.
engine::Vector3 TowardsXY(engine::Vector3 from, engine::Vector2 to, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z};
}

}  // namespace

void CameraMove::ScaleCamera(engine::Vector3 target) {
    Release = false;
    time = engine::Time::unscaledDeltaTime();
    // The size shrinks by one unit per real second, so going from 21 to 15 takes 6 s, even in slow
    // motion.
    if (auto* camera = GetComponent<engine::Camera>())
        camera->orthographicSize = std::clamp(camera->orthographicSize - time, kMinSize, kMaxSize);
    engine::Transform* t = transform();
    t->SetPosition(TowardsXY(t->position(), {target.x, target.y}, time * 0.1f));
}

void CameraMove::ReleaseCamera() {
    time = 0;
    Release = true;
}

void CameraMove::Update() {
    if (!Release) return;
    // A 0.02 s frame covers 0.1 of the remaining way, so size 15 becomes 15.6. The clamp makes
    // frames of 0.2 s or longer land on the goal without overshooting.
    const float step = std::clamp(engine::Time::deltaTime() * 5.f, 0.f, 1.f);
    if (auto* camera = GetComponent<engine::Camera>())
        camera->orthographicSize += (kMaxSize - camera->orthographicSize) * step;
    engine::Transform* t = transform();
    t->SetPosition(TowardsXY(t->position(), {0, 0}, step));
}

}  // namespace slingball
