/*
 * Fits a root screen canvas to the screen or a camera's view and converts between output pixels
 * and world points. Nested canvases take their scale from the top-most canvas, and the conversions
 * read that root's rectangle, so UpdateRootPlacement must have run since the last change of screen
 * size. Enabling registers the canvas with UiRuntime and places it at once; disabling takes it out
 * again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

static const ComponentRegistration<Canvas> kCanvas("Canvas", [](auto& t) {
    t.Field("renderMode", &Canvas::renderMode);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
    t.Field("planeDistance", &Canvas::planeDistance);
    t.Field("scaleFactor", &Canvas::scaleFactor);
});

RectTransform* Canvas::rectTransform() const {
    return gameObject() ? dynamic_cast<RectTransform*>(gameObject()->transform()) : nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first canvas, so the last one found
    // wins.
    for (GameObject* go = gameObject() ? gameObject()->parent() : nullptr; go; go = go->parent())
        if (Canvas* c = go->GetComponent<Canvas>()) root = c;
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

CanvasScaler* Canvas::Scaler() const {
    // While no live scaler is cached, each call searches the object again, so one added later is
    // still found.
    CanvasScaler* scaler = mScaler->Get();
    if (scaler && !scaler->IsDestroyed()) return scaler;
    scaler = GetComponent<CanvasScaler>();
    *mScaler = Ref<CanvasScaler>(scaler);
    return scaler;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = rootCanvas();
    if (auto* scaler = root->Scaler(); scaler && scaler->enabled())
        return scaler->CurrentScaleFactor();
    // Zero or a negative factor counts as 1, because placement and PixelToWorld divide by the
    // result.
    return root->scaleFactor > 0 ? root->scaleFactor : 1;
}

int Canvas::SortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    // The nearest canvas above applies the same rule in turn: under a root of order 5, a nested
    // canvas of order 9 without the override draws with 5.
    for (GameObject* go = gameObject()->parent(); go; go = go->parent())
        if (Canvas* c = go->GetComponent<Canvas>()) return c->SortingOrder();
    return sortingOrder;
}

void Canvas::UpdateRootPlacement() {
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    float s = ScaleFactor();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    Vector3 position(w * 0.5f, h * 0.5f, 0);
    float unitsPerCanvasUnit = s;
    if (renderMode == RenderMode::ScreenSpaceCamera) {
        Camera* camera = worldCamera ? worldCamera.Get() : Camera::main();
        if (camera && camera->orthographicSize > 0) {
            // Twice the orthographic size is the view's height in world units. With size 5, 1080
            // pixels and scale 2, one canvas unit is 10 / 1080 * 2 = 0.0185, so the canvas's 540
            // units of height span 10.
            unitsPerCanvasUnit = 2 * camera->orthographicSize / h * s;
            position = camera->transform()->position() + Vector3(0, 0, planeDistance);
        }
    }
    if (rt->anchorMin() != Vector2(0, 0)) rt->SetAnchorMin({0, 0});
    if (rt->anchorMax() != Vector2(0, 0)) rt->SetAnchorMax({0, 0});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    Vector3 scale(unitsPerCanvasUnit, unitsPerCanvasUnit, unitsPerCanvasUnit);
    if (rt->localRotation() != Quaternion(1, 0, 0, 0)) rt->SetRotation(Quaternion(1, 0, 0, 0));
    if (rt->lossyScale() != scale) {
        // The target is a world scale but only the local one can be set, so the parent's is
        // divided out.
        Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3(1);
        rt->SetLocalScale(scale / parentScale);
    }
    if (rt->position() != position) rt->SetPosition(position);
}

Vector3 Canvas::PixelToWorld(const Vector2& pixel) const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::WorldSpace) {
        if (const Camera* camera = Camera::main()) return camera->View().ScreenToWorld(pixel);
    }
    RectTransform* rt = root->rectTransform();
    if (!rt) return {pixel.x, pixel.y, 0};
    float s = ScaleFactor();
    Rect r = rt->rect();
    // Pixel y runs down and local y up. For a 960 by 540 rectangle centred on its pivot at scale
    // 2, pixel (1920, 1080) gives (480, -270).
    Vector3 local(r.xMin() + pixel.x / s, r.yMax() - pixel.y / s, 0);
    return rt->TransformPoint(local);
}

glm::mat4 Canvas::WorldToPixelMatrix() const {
    if (rootCanvas()->renderMode == RenderMode::WorldSpace) {
        if (const Camera* camera = Camera::main()) {
            CameraView view = camera->View();
            float ppu = view.PixelsPerUnit();
            glm::mat4 worldToPixel(1);
            worldToPixel[0][0] = ppu;
            worldToPixel[1][1] = -ppu;
            // Puts the view's centre in the middle of the output: with width 800, centre x 3 and
            // 100 pixels per unit the offset is 100, so world x 3 lands on 400.
            worldToPixel[3][0] = view.width * 0.5f - view.center.x * ppu;
            worldToPixel[3][1] = view.height * 0.5f + view.center.y * ppu;
            return worldToPixel;
        }
    }
    RectTransform* rt = rootCanvas()->rectTransform();
    if (!rt) return glm::mat4(1);
    float s = ScaleFactor();
    Rect r = rt->rect();
    glm::mat4 localToPixel(1);
    localToPixel[0][0] = s;
    localToPixel[1][1] = -s;
    localToPixel[3][0] = -r.xMin() * s;
    localToPixel[3][1] = r.yMax() * s;
    return localToPixel * glm::inverse(rt->localToWorldMatrix());
}

Vector2 Canvas::WorldToPixel(const Vector3& world) const {
    glm::vec4 p = WorldToPixelMatrix() * glm::vec4(world, 1);
    return {p.x, p.y};
}

void Canvas::OnEnable() {
    if (!rectTransform()) {
        Log::Error("Canvas on '" + gameObject()->name() +
                   "' needs a RectTransform (give its node a \"rect\")");
        return;
    }
    UiRuntime::Get().AddCanvas(this);
    UpdateRootPlacement();
}

void Canvas::OnDisable() {
    if (UiRuntime* ui = UiRuntime::TryGet()) ui->RemoveCanvas(this);
}

}  // namespace engine
