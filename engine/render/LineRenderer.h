#pragma once

#include <span>
#include <vector>

#include "engine/render/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

// A wide line through a list of points, in world space or in the object's local space. Width
// and colour run from the start values at the first point to the end values at the last.
class LineRenderer : public Renderer, public ColorTarget {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count < 0 ? 0 : count); }
    // Out-of-range indices are ignored (set) or give the origin (get).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    // Copied into the positions' own room, so that a line moved every frame allocates nothing.
    void SetPositions(std::span<const Vector3> points) {
        positions.assign(points.begin(), points.end());
    }

    // The colour is the start colour; setting it sets both ends.
    Color GetColor() const override { return startColor; }
    void SetColor(const Color& c) override { startColor = endColor = c; }

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

private:
    Vector3 WorldPoint(int index) const;
};

}  // namespace engine
