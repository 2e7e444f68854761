#pragma once

#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

// Conversions between output pixels (x right, y down from the top-left, as the input and the
// renderer use them), screen points (PointerEventData: canvas units from the bottom-left, y
// up) and the planes of UI rectangles.
class RectTransformUtility {
public:
    // Output pixels per screen point: the UI scale of the project's reference resolution on
    // the current screen (matched by width).
    static float ScreenPointScale();
    static Vector2 PixelToScreenPoint(const Vector2& pixel);
    static Vector2 ScreenPointToPixel(const Vector2& screenPoint);

    // The point in `rect`'s local space under a screen point. False (and nothing written) when
    // the rectangle is under no canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, Vector2& localPoint);
    // The world point on the rectangle's canvas plane under a screen point.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                   const Vector2& screenPoint, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vector2& screenPoint);
    // The screen point / output pixel where a world point on the rectangle's canvas is shown.
    static bool WorldToScreenPoint(const RectTransform& rect, const Vector3& world,
                                   Vector2& screenPoint);
    static bool WorldToPixel(const RectTransform& rect, const Vector3& world, Vector2& pixel);
    // The output pixel at the centre of the rectangle (where a scripted click on it goes).
    static bool CenterPixel(const RectTransform& rect, Vector2& pixel);

    // The world point (z = 0) that the main camera shows where `object` is on screen, whatever
    // the render mode of its canvas: a world sprite sent there is drawn over the object. An
    // object under no canvas is in the world already and gives its own position, as does any
    // object in a scene without a main camera.
    static Vector3 WorldPointUnder(const Transform& object);
    // The inverse: the point on `object`'s canvas drawn over the world point `world`, so that a UI
    // object placed there covers it. An object under no canvas, or a scene without a main camera,
    // gives `world` itself.
    static Vector3 CanvasPointOver(const Transform& object, const Vector3& world);
};

}  // namespace engine
