/*
 * Records where an object has been and draws those positions as a tapering, fading ribbon.
 * PrepareFrame changes the list: it drops expired points, then may add one at the object's
 * position. bounds and Render read it, and Render derives width and colour from a point's age on
 * the clock that stamped it.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Polyline.h"

namespace engine {

static const ComponentRegistration<TrailRenderer> kTrailRenderer("TrailRenderer", [](auto& t) {
    t.template Base<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
});

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    mPoints->clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? (*mPoints)[index].position : Vector3(0);
}

void TrailRenderer::PrepareFrame() {
    const double now = Time::timeAsDouble();
    // A time of zero or below gives a life of 0, so the next line removes all points.
    const double life = std::max(0.f, time);
    std::erase_if(*mPoints, [&](const Point& p) { return now - p.born >= life; });
    if (!emitting || life <= 0) return;
    Vector3 here = transform()->position();
    // Distance counts from the last recorded point, not the last frame, so slow movement adds up:
    // at 0.04 units a frame and a minimum of 0.1, the third frame records.
    if (mPoints->empty() || glm::distance(mPoints->back().position, here) >= minVertexDistance)
        mPoints->push_back(Point{here, now});
}

Bounds TrailRenderer::bounds() const {
    Vector3 here = transform()->position();
    Bounds b{here, Vector3(0)};
    for (const Point& p : *mPoints) b.Encapsulate(p.position);
    float pad = std::max(startWidth, endWidth) * widthMultiplier;
    b.size += Vector3(pad, pad, 0);
    return b;
}

void TrailRenderer::Render(RenderContext& context) {
    if (time <= 0) return;
    const double now = Time::timeAsDouble();
    const float ppu = context.view.PixelsPerUnit();
    auto point = [&](const Vector3& world, double born) {
        // With time 5, a point born 2 seconds ago has t = 0.4, so widths 0.5 to 0 give 0.3 units
        // before scaling to pixels.
        float t = std::clamp(static_cast<float>((now - born) / time), 0.f, 1.f);
        float width = (startWidth + (endWidth - startWidth) * t) * widthMultiplier * ppu;
        return PolylinePoint{context.view.WorldToScreen(world), width,
                             Lerp(startColor, endColor, t)};
    };
    std::vector<PolylinePoint> points;
    points.reserve(mPoints->size() + 1);
    for (const Point& p : *mPoints) points.push_back(point(p.position, p.born));
    // Born now means t = 0, which keeps the ribbon's head on the object between recorded points.
    if (emitting && !mPoints->empty()) points.push_back(point(transform()->position(), now));
    AppendPolyline(context.batch, points);
}

}  // namespace engine
