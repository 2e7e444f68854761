/*
 * Moves the camera on the same object to the virtual camera that SelectLive picks, blending when
 * the pick changes. UpdateCamera compares the pick with mLive, stores the start of a blend if they
 * differ, then writes position and size to the real camera.
 */
#include "engine/render/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

static const ComponentRegistration<CameraBrain> kCameraBrain("CameraBrain", [](auto& t) {
    t.Field("blendTime", &CameraBrain::blendTime);
});

void CameraBrain::UpdateCamera(float dt) {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    VirtualCamera* live = VirtualCamera::SelectLive(RenderSystem::Get().VirtualCameras());
    if (!live) {
        mLive.Reset();
        mBlending = false;
        return;
    }
    Transform* t = camera->transform();
    Vector3 here = t->position();
    if (live != mLive.Get()) {
        // With no previous live camera there is nothing to blend from, so the first one cuts. The
        // start is the camera's present place, so a change during a blend carries on from there
        // without a jump.
        mBlending = mLive && blendTime > 0;
        mBlendElapsed = 0;
        mFromPosition = {here.x, here.y};
        mFromSize = camera->orthographicSize;
        mLive = live;
    }
    Vector2 position = live->CameraPosition();
    // A virtual camera with size 0 or less leaves the camera's own size in place.
    float size = live->orthographicSize > 0 ? live->orthographicSize : camera->orthographicSize;
    if (mBlending) {
        mBlendElapsed += dt;
        float x = std::clamp(mBlendElapsed / blendTime, 0.f, 1.f);
        // Smoothstep: x = 0.25 gives 0.0625 * 2.5 = 0.156, x = 0.5 gives 0.5. The target is read
        // anew on each call, so the blend also follows a moving one.
        float e = x * x * (3.f - 2.f * x);
        position = mFromPosition + (position - mFromPosition) * e;
        size = mFromSize + (size - mFromSize) * e;
        if (x >= 1.f) mBlending = false;
    }
    Vector3 next(position.x, position.y, here.z);
    if (next != here) t->SetPosition(next);
    camera->orthographicSize = size;
}

void CameraBrain::OnEnable() {
    RenderSystem::Get().Register(this);
}

void CameraBrain::OnDisable() {
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
