/*
 * Builds the vertices for plain, nine-slice and partly filled images. Strip fills cut the position
 * rectangle and crop the texture by the same fraction, so the picture is revealed, not squeezed.
 * Radial fills reduce to a centre and two angles, which Sector turns into a triangle fan by
 * finding where rays leave the rectangle. Angles are in degrees, counterclockwise from the
 * positive x axis, so clockwise sweeps count down. Empty rectangles are filtered out before the
 * helpers divide by their size.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace engine::ImageGeometry {
namespace {

Vector2 UvAt(const Rect& rect, const Rect& uv, const Vector2& p) {
    Vector2 t((p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height);
    return uv.min() + t * uv.size();
}

void AddMappedQuad(UiMesh& mesh, const Rect& rect, const Rect& uv, const Rect& piece,
                   const Color& color) {
    if (piece.width <= 0 || piece.height <= 0) return;
    Vector2 uv0 = UvAt(rect, uv, piece.min()), uv1 = UvAt(rect, uv, piece.max());
    mesh.AddQuad(piece, Rect(uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y), color);
}

// Where a ray from `c` (inside the rectangle or on its edge) at `degrees` leaves it.
Vector2 Exit(const Rect& r, const Vector2& c, float degrees) {
    Vector2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
    // Directions almost parallel to a side are not tested against it: the cosine of 90 degrees in
    // float is tiny but not zero, and dividing by it would be meaningless.
    constexpr float kEps = 1e-6f;
    float t = INFINITY;
    if (d.x > kEps) t = std::min(t, (r.xMax() - c.x) / d.x);
    if (d.x < -kEps) t = std::min(t, (r.xMin() - c.x) / d.x);
    if (d.y > kEps) t = std::min(t, (r.yMax() - c.y) / d.y);
    if (d.y < -kEps) t = std::min(t, (r.yMin() - c.y) / d.y);
    // A ray that starts on an edge and points outwards stays at c.
    if (!std::isfinite(t) || t < 0) t = 0;
    Vector2 p = c + d * t;
    return {std::clamp(p.x, r.xMin(), r.xMax()), std::clamp(p.y, r.yMin(), r.yMax())};
}

// The sector of the rectangle seen from `c` between angles a0 and a1 (degrees, either
// direction), as a fan of triangles around c.
void Sector(UiMesh& mesh, const Rect& rect, const Rect& uv, const Vector2& c, float a0, float a1,
            const Color& color) {
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    float dir = a1 >= a0 ? 1.f : -1.f;
    struct Point {
        float along;  // angular distance from a0 in the sweep direction
        Vector2 p;
    };
    // The fan's rim needs both ends and each corner swept in between; without the corners a
    // straight edge between the ray ends would cut them off.
    std::vector<Point> points{{0, Exit(rect, c, a0)}, {hi - lo, Exit(rect, c, a1)}};
    const std::array<Vector2, 4> corners{rect.min(), Vector2(rect.xMin(), rect.yMax()), rect.max(),
                                         Vector2(rect.xMax(), rect.yMin())};
    for (const Vector2& corner : corners) {
        Vector2 v = corner - c;
        // Radial90 uses a corner as centre, and that corner has no direction from itself.
        if (std::abs(v.x) < 1e-6f && std::abs(v.y) < 1e-6f) continue;
        float phi = std::atan2(v.y, v.x) * kRad2Deg;
        // The representative of the corner's angle inside the open sweep, if any.
        float k = std::ceil((lo - phi) / 360.f);
        // Adding whole turns finds the first angle at or above lo. For a full clockwise sweep from
        // -90 to -450, a corner at 45 becomes -315, which is 225 along the sweep. A corner on
        // either end is left out because the end point is already in the list.
        float inside = phi + 360.f * k;
        if (inside <= lo + 1e-4f) inside += 360.f;
        if (inside < hi - 1e-4f) points.push_back({(inside - a0) * dir, corner});
    }
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.along < b.along; });
    // Neighbouring rim points form one triangle each with the shared centre; the winding follows
    // the sweep direction.
    int center = mesh.AddVertex(c, color, UvAt(rect, uv, c));
    int previous = -1;
    for (const Point& pt : points) {
        int index = mesh.AddVertex(pt.p, color, UvAt(rect, uv, pt.p));
        if (previous >= 0) mesh.AddTriangle(center, previous, index);
        previous = index;
    }
}

}  // namespace

void Simple(UiMesh& mesh, const Rect& rect, const Rect& uv, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    mesh.AddQuad(rect, uv, color);
}

void Sliced(UiMesh& mesh, const Rect& rect, const Rect& uv, const Rect& innerUv,
            const Vector4& border, bool fillCenter, const Color& color) {
    if (rect.width <= 0 || rect.height <= 0) return;
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    if (left + right > rect.width && left + right > 0) {
        // Borders of 20 and 40 in a width of 30 get k = 0.5 and become 10 and 20, so the middle
        // column has no width and is skipped below.
        float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    const float us[4] = {uv.xMin(), innerUv.xMin(), innerUv.xMax(), uv.xMax()};
    const float vs[4] = {uv.yMin(), innerUv.yMin(), innerUv.yMax(), uv.yMax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!fillCenter && i == 1 && j == 1) continue;
            Rect piece = Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            if (piece.width <= 0 || piece.height <= 0) continue;
            mesh.AddQuad(piece, Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), color);
        }
}

void Filled(UiMesh& mesh, const Rect& rect, const Rect& uv, FillMethod method, int origin,
            float amount, bool clockwise, const Color& color) {
    // Written as !(amount > 0) so that NaN also draws nothing.
    if (rect.width <= 0 || rect.height <= 0 || !(amount > 0)) return;
    amount = std::min(amount, 1.f);
    switch (method) {
        case FillMethod::Horizontal: {
            float w = rect.width * amount;
            float x =
                origin == static_cast<int>(OriginHorizontal::Right) ? rect.xMax() - w : rect.xMin();
            AddMappedQuad(mesh, rect, uv, Rect(x, rect.y, w, rect.height), color);
            return;
        }
        case FillMethod::Vertical: {
            float h = rect.height * amount;
            float y =
                origin == static_cast<int>(OriginVertical::Top) ? rect.yMax() - h : rect.yMin();
            AddMappedQuad(mesh, rect, uv, Rect(rect.x, y, rect.width, h), color);
            return;
        }
        case FillMethod::Radial90: {
            int o = std::clamp(origin, 0, 3);
            const Vector2 centers[4] = {
                rect.min(), {rect.xMin(), rect.yMax()}, rect.max(), {rect.xMax(), rect.yMin()}};
            // Clockwise from the edge after the corner (going round clockwise) to the other.
            float start = 90.f - 90.f * o;
            // From the top left corner (o = 1) start is 0, so clockwise runs from 0 down to -90
            // and counterclockwise from -90 up to 0; both cover the inside of the corner.
            float a0 = clockwise ? start : start - 90.f;
            float a1 = a0 + (clockwise ? -90.f : 90.f) * amount;
            Sector(mesh, rect, uv, centers[o], a0, a1, color);
            return;
        }
        case FillMethod::Radial180: {
            int o = std::clamp(origin, 0, 3);
            Vector2 mid = rect.center();
            const Vector2 centers[4] = {{mid.x, rect.yMin()},
                                        {rect.xMin(), mid.y},
                                        {mid.x, rect.yMax()},
                                        {rect.xMax(), mid.y}};
            float start = 180.f - 90.f * o;
            // For the bottom edge, clockwise goes from 180 over 90 to 0; the other direction
            // starts at the far end, 0, and counts up.
            float a0 = clockwise ? start : start - 180.f;
            float a1 = a0 + (clockwise ? -180.f : 180.f) * amount;
            Sector(mesh, rect, uv, centers[o], a0, a1, color);
            return;
        }
        case FillMethod::Radial360: {
            int o = std::clamp(origin, 0, 3);
            // Origins step counterclockwise here (bottom -90, right 0, top 90, left 180), unlike
            // Radial180, so the same number can mean another side.
            float a0 = -90.f + 90.f * o;
            float a1 = a0 + (clockwise ? -360.f : 360.f) * amount;
            Sector(mesh, rect, uv, rect.center(), a0, a1, color);
            return;
        }
    }
}

Rect PreserveAspect(const Rect& rect, const Vector2& size, const Vector2& pivot) {
    if (size.x <= 0 || size.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    Rect r = rect;
    float spriteRatio = size.x / size.y;
    float rectRatio = rect.width / rect.height;
    // A 200 by 100 sprite in a 100 by 100 rectangle has ratio 2 against 1, so the height becomes
    // 50 and pivot.y 0.5 moves it up by 25. Weighting by the pivot keeps the pivot point in place.
    if (spriteRatio > rectRatio) {
        r.height = r.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = r.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

}  // namespace engine::ImageGeometry
