#pragma once

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

// The orthographic mapping of one frame: the world point at the centre of the output, half the
// visible height in world units and the output size in pixels. Screen points are pixels from the
// top-left corner, y down (as input events and screenshots).
struct CameraView {
    Vector2 center{0, 0};
    float orthographicSize = 5;
    int width = 1;
    int height = 1;

    float PixelsPerUnit() const {
        return orthographicSize > 0 ? height / (2.f * orthographicSize) : 1.f;
    }
    Vector2 WorldToScreen(const Vector3& world) const {
        float ppu = PixelsPerUnit();
        return {width * 0.5f + (world.x - center.x) * ppu,
                height * 0.5f - (world.y - center.y) * ppu};
    }
    Vector3 ScreenToWorld(const Vector2& screen) const {
        float ppu = PixelsPerUnit();
        return {center.x + (screen.x - width * 0.5f) / ppu,
                center.y - (screen.y - height * 0.5f) / ppu, 0};
    }
    // The part of the world that the output shows.
    Bounds VisibleBounds() const {
        float ppu = PixelsPerUnit();
        return Bounds{Vector3(center, 0), Vector3(width / ppu, height / ppu, 0)};
    }
};

}  // namespace engine
