/*
 * Turns the list of positions into a screen-space polyline. WorldPoint brings each position into
 * world space for both bounds and Render; Render then projects it, interpolates width and colour,
 * and hands the points to AppendPolyline, which gets the context's batch.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Polyline.h"

namespace engine {

static const ComponentRegistration<LineRenderer> kLineRenderer("LineRenderer", [](auto& t) {
    t.template Base<Renderer>();
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
});

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[index] : Vector3(0);
}

// Does not check the index, so callers must stay within 0 to positionCount() - 1.
Vector3 LineRenderer::WorldPoint(int index) const {
    return useWorldSpace ? positions[index] : transform()->TransformPoint(positions[index]);
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds{transform()->position(), Vector3(0)};
    Bounds b{WorldPoint(0), Vector3(0)};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPoint(i));
    // Half the widest end sticks out on each side: widths 0.1 and 0.3 with multiplier 2 give a pad
    // of 0.3, so x and y grow by 0.6.
    float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    b.size += Vector3(pad * 2, pad * 2, 0);
    return b;
}

void LineRenderer::Render(RenderContext& context) {
    const int n = positionCount();
    // Also keeps the division by n - 1 below from dividing by zero.
    if (n < 2) return;
    const float ppu = context.view.PixelsPerUnit();
    std::vector<PolylinePoint> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Runs by index, not by distance: of 5 points the third gets 0.5 however they are spaced.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * ppu;
        points.push_back(
            {context.view.WorldToScreen(WorldPoint(i)), width, Lerp(startColor, endColor, t)});
    }
    AppendPolyline(context.batch, points);
}

}  // namespace engine
