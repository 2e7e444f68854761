#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"
#include "engine/render/EnumField.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

// The root of a UI tree, drawn over the world. A screen canvas covers the screen: its rectangle
// is the screen size in canvas units (pixels divided by the scale factor of its CanvasScaler)
// and it is placed
//   ScreenSpaceOverlay  with world units = output pixels, origin at the bottom-left, y up
//   ScreenSpaceCamera   planeDistance in front of worldCamera (the main camera when unset),
//                       filling its view, so that world positions of UI objects line up with
//                       the world under that camera (a world sprite sent to a UI icon's
//                       position lands on the icon); without a camera, as an overlay
// Canvases draw in sortingOrder (later ones on top); a nested canvas with overrideSorting sorts
// on its own, otherwise it is part of its parent canvas. Within a canvas, graphics draw in
// hierarchy order (later siblings on top). Every canvas takes pointer events.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float planeDistance = 100;  // ScreenSpaceCamera: distance in front of the camera
    float scaleFactor = 1;      // pixels per canvas unit when there is no CanvasScaler
    Ref<Camera> worldCamera;    // ScreenSpaceCamera: the camera to face (main camera if empty)

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The top-most canvas above (or this one).
    Canvas* rootCanvas() const;
    // Pixels per canvas unit of the root canvas.
    float ScaleFactor() const;
    // The sorting order this canvas draws with: its own for a root or overriding canvas,
    // otherwise its parent canvas's.
    int SortingOrder() const;

    // Output pixels (x right, y down from the top-left) to the world point on the root
    // canvas's plane, and back.
    Vector3 PixelToWorld(const Vector2& pixel) const;
    Vector2 WorldToPixel(const Vector3& world) const;
    // The same as a matrix (pixel x, y; z along the canvas normal).
    glm::mat4 WorldToPixelMatrix() const;

    // Lays a root screen canvas over the screen (or the camera's view); nested and world
    // canvases do nothing.
    // The UI does this every frame; call it after changing the screen size to see the new
    // layout at once.
    void UpdateRootPlacement();

    void OnEnable() override;
    void OnDisable() override;

private:
    // The first live CanvasScaler on this canvas's object. Components are only ever added after
    // it and a destroyed one stays destroyed, so the one found stays the first while it lives.
    CanvasScaler* Scaler() const;

    mutable NotCopied<Ref<CanvasScaler>> mScaler;
};

template <>
struct FieldCodec<Canvas::RenderMode> : EnumFieldCodec<Canvas::RenderMode> {
    static constexpr const char* kNames[] = {"ScreenSpaceOverlay", "ScreenSpaceCamera",
                                             "WorldSpace"};
};

}  // namespace engine
