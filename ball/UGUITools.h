#pragma once

#include "engine/core/Math.h"

namespace slingball {

// Angle helpers of the touch rocker.
class UGUITools {
public:
    // (a − b) normalised and turned by −90° about z (clockwise).
    static engine::Vector3 GetVerticalDir(const engine::Vector3& a, const engine::Vector3& b);
    // The unsigned angle in degrees between p = b − a and q = b − c, negative when q points to
    // the left of p's clockwise perpendicular. With a = base + up, b = base and c = the finger
    // this is the drag's angle from straight up, clockwise positive, in (−180, 180]; a drag with
    // no horizontal offset gives 0 going up and 180 going down.
    static float GetAngleMin(const engine::Vector3& a, const engine::Vector3& b,
                             const engine::Vector3& c);
};

}  // namespace slingball
