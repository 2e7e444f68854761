#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world units (a renderer's extent, a collider's box).
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};

    Vector3 extents() const { return size * 0.5f; }
    Vector3 min() const { return center - extents(); }
    Vector3 max() const { return center + extents(); }

    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) {
        return Bounds{(lo + hi) * 0.5f, hi - lo};
    }
    // Grows the box to hold `point`.
    void Encapsulate(const Vector3& point) {
        SetMinMax(glm::min(min(), point), glm::max(max(), point));
    }
    void SetMinMax(const Vector3& lo, const Vector3& hi) { *this = FromMinMax(lo, hi); }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    // Overlap in x and y (the 2D test every renderer needs).
    bool Intersects2D(const Bounds& other) const {
        Vector3 a0 = min(), a1 = max(), b0 = other.min(), b1 = other.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y;
    }
};

}  // namespace engine
