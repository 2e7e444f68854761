/*
 * Converts points by chaining small steps through output pixels, leaving the projections to Canvas
 * and Camera. The functions that take a rectangle find its canvas through CanvasOf and, without
 * one, return false with the out parameter untouched. The last two functions link a canvas with
 * the main camera's world by going through the pixel that both share.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
Canvas* CanvasOf(const RectTransform& rect) {
    GameObject* go = rect.gameObject();
    return go ? go->GetComponentInParent<Canvas>() : nullptr;
}
}  // namespace

float RectTransformUtility::ScreenPointScale() {
    // Read on each call, so a change of screen size takes effect at once; screen points kept from
    // before the change then map to other pixels.
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    Vector2 reference(static_cast<float>(ProjectSettings::ReferenceWidth()),
                      static_cast<float>(ProjectSettings::ReferenceHeight()));
    return CanvasScaler::ScaleFactorFor(screen, reference, CanvasScaler::kDefaultMatch);
}

Vector2 RectTransformUtility::PixelToScreenPoint(const Vector2& pixel) {
    float k = ScreenPointScale();
    // The flip is done in pixels, before the division: with height 1080 and scale 2, pixel (100,
    // 80) becomes (50, 500). ScreenPointToPixel undoes it in reverse order, 1080 - 500 * 2 = 80.
    return {pixel.x / k, (static_cast<float>(Screen::height()) - pixel.y) / k};
}

Vector2 RectTransformUtility::ScreenPointToPixel(const Vector2& screenPoint) {
    float k = ScreenPointScale();
    return {screenPoint.x * k, static_cast<float>(Screen::height()) - screenPoint.y * k};
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector3& worldPoint) {
    Canvas* canvas = CanvasOf(rect);
    if (!canvas) return false;
    worldPoint = canvas->PixelToWorld(ScreenPointToPixel(screenPoint));
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vector2& screenPoint,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
    Vector3 local = rect.InverseTransformPoint(world);
    // The rectangle lies in its local plane z = 0, so x and y are enough to test against rect().
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Vector2& screenPoint) {
    Vector2 local;
    // The order matters: `local` holds a result only after the conversion has succeeded.
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
           rect.rect().Contains(local);
}

bool RectTransformUtility::WorldToPixel(const RectTransform& rect, const Vector3& world,
                                        Vector2& pixel) {
    Canvas* canvas = CanvasOf(rect);
    if (!canvas) return false;
    pixel = canvas->WorldToPixel(world);
    return true;
}

bool RectTransformUtility::CenterPixel(const RectTransform& rect, Vector2& pixel) {
    // The centre differs from the pivot unless the pivot is (0.5, 0.5): with pivot (0, 0) and size
    // 100 by 40 it is the local point (50, 20).
    return WorldToPixel(rect, rect.TransformPoint(Vector3(rect.rect().center(), 0)), pixel);
}

bool RectTransformUtility::WorldToScreenPoint(const RectTransform& rect, const Vector3& world,
                                              Vector2& screenPoint) {
    Vector2 pixel;
    if (!WorldToPixel(rect, world, pixel)) return false;
    screenPoint = PixelToScreenPoint(pixel);
    return true;
}

Vector3 RectTransformUtility::WorldPointUnder(const Transform& object) {
    const Vector3 position = object.position();
    GameObject* go = object.gameObject();
    Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    const Camera* camera = Camera::main();
    if (!canvas || !camera) return position;
    // An overlay canvas's world units are pixels, not the camera's world: go through the screen.
    const Vector2 pixel = canvas->WorldToPixel(position);
    Vector3 world = camera->ScreenToWorldPoint({pixel.x, pixel.y, 0});
    // Puts the result on the z = 0 plane whatever depth the camera conversion gave.
    world.z = 0;
    return world;
}

Vector3 RectTransformUtility::CanvasPointOver(const Transform& object, const Vector3& world) {
    GameObject* go = object.gameObject();
    Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
    const Camera* camera = Camera::main();
    if (!canvas || !camera) return world;
    const Vector3 pixel = camera->WorldToScreenPoint(world);
    // Just the pixel's x and y are passed on; the depth from the camera has no meaning on the
    // canvas plane.
    return canvas->PixelToWorld({pixel.x, pixel.y});
}

}  // namespace engine
