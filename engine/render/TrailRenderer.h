#pragma once

#include <vector>

#include "engine/core/NotCopied.h"
#include "engine/render/ColorTarget.h"
#include "engine/render/Renderer.h"

namespace engine {

// A ribbon behind a moving object: while emitting it records the object's world position
// whenever it has moved minVertexDistance, and each point fades out `time` seconds (game time)
// after it was recorded. Width and colour run from the start values at the object to the end
// values at the oldest end.
class TrailRenderer : public Renderer, public ColorTarget {
public:
    float time = 5;
    float startWidth = 0.5f;
    float endWidth = 0;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    // Forgets every recorded point.
    void Clear() { mPoints->clear(); }
    int positionCount() const { return static_cast<int>(mPoints->size()); }
    Vector3 GetPosition(int index) const;

    Color GetColor() const override { return startColor; }
    void SetColor(const Color& c) override { startColor = c; }

    Bounds bounds() const override;
    void PrepareFrame() override;
    void Render(RenderContext& context) override;

    // Points are dropped when it stops (a hidden trail shows afresh).
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    NotCopied<std::vector<Point>> mPoints;  // oldest first
};

}  // namespace engine
