#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawBatch.h"

namespace engine {

// One point of a wide line in output pixels.
struct PolylinePoint {
    Vector2 position;
    float width;  // full width in pixels
    Color color;
};

// Adds a line through `points` as a strip of triangles, joints mitred (up to a limit) so the
// width stays even around bends. Points closer than a hundredth of a pixel to the previous
// one are skipped; fewer than two points draw nothing.
void AppendPolyline(DrawBatch& batch, const std::vector<PolylinePoint>& points);

}  // namespace engine
