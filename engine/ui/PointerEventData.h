#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Graphic;

// What a pointer hit: the top-most graphic under it.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0, 0};  // screen point (see PointerEventData)
    int sortingOrder = 0;          // of the canvas it belongs to
    int depth = 0;                 // drawing position, higher is on top

    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer as the UI sees it, passed to every handler. Positions are screen points: canvas
// units (reference pixels, the output pixels divided by the UI scale) from the bottom-left
// corner of the screen, y up; on a screen of the reference size they are output pixels with
// y flipped. RectTransformUtility turns them into local points of a rectangle.
class PointerEventData {
public:
    int pointerId = 0;
    PointerButton button = PointerButton::Left;

    Vector2 position{0, 0};       // now
    Vector2 delta{0, 0};          // since the previous event of this pointer
    Vector2 pressPosition{0, 0};  // where the current press started
    Vector2 pixelPosition{0, 0};  // now, in output pixels (x right, y down)

    RaycastResult pointerCurrentRaycast;  // under the pointer now
    RaycastResult pointerPressRaycast;    // under the pointer when the press started

    Ref<GameObject> pointerEnter;          // the object the pointer is over (entered last)
    Ref<GameObject> pointerPress;          // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;       // the object hit by the press, handler or not
    Ref<GameObject> lastPress;             // the previous press's object (for click counting)
    Ref<GameObject> pointerDrag;           // the object receiving drag events
    std::vector<Ref<GameObject>> hovered;  // objects entered and not yet exited

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false;  // between down and up
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last press

    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
