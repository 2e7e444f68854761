/*
 * Follows a target and takes part in the choice of the live camera while enabled. OnEnable stamps
 * a rising number that SelectLive uses to break ties, and makes the next UpdateFollow jump instead
 * of ease. Noise is added in CameraPosition alone, so shake does not feed back into the follow
 * movement.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
uint64_t gNextActivation = 0;
}

static const ComponentRegistration<VirtualCamera> kVirtualCamera("VirtualCamera", [](auto& t) {
    t.Field("priority", &VirtualCamera::priority);
    t.Field("follow", &VirtualCamera::follow);
    t.Field("followOffset", &VirtualCamera::followOffset);
    t.Field("damping", &VirtualCamera::damping);
    t.Field("orthographicSize", &VirtualCamera::orthographicSize);
});

Vector2 VirtualCamera::CameraPosition() const {
    Vector3 p = transform()->position();
    Vector2 shake{0, 0};
    if (auto* noise = GetComponent<CameraNoise>()) shake = noise->Offset();
    return Vector2(p.x, p.y) + shake;
}

bool VirtualCamera::IsLive() const {
    RenderSystem* system = RenderSystem::TryGet();
    return system && SelectLive(system->VirtualCameras()) == this;
}

void VirtualCamera::UpdateFollow(float dt) {
    Transform* target = follow.Get();
    if (!target) return;
    Vector3 goal = target->position() + followOffset;
    Vector3 here = transform()->position();
    // Keeps its own depth, so followOffset.z has no effect.
    goal.z = here.z;
    if (damping > 0 && mSnapped) {
        // Closes the same share of the gap per second at different frame rates: dt 0.1 with
        // damping 0.5 gives k of about 0.18.
        float k = 1.f - std::exp(-dt / damping);
        goal = here + (goal - here) * k;
    }
    mSnapped = true;
    if (goal != here) transform()->SetPosition(goal);
}

void VirtualCamera::OnEnable() {
    mActivationOrder = ++gNextActivation;
    mSnapped = false;
    RenderSystem::Get().Register(this);
}

void VirtualCamera::OnDisable() {
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
