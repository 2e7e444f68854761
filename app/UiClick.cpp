/*
 * Finds an on-screen button by name or path and presses it with queued pointer events.
 * FindClickable goes through the canvases from the top-most down and keeps objects that pass
 * IsClickable; Click then raycasts at the button's centre, so a button covered by something else
 * is refused with a reason instead of pressed.
 */
#include "app/UiClick.h"

#include <ranges>

#include "app/CanvasWalk.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiRuntime.h"
#include "ui/CustomButton.h"

namespace slingball {

bool IsClickable(const engine::GameObject& go) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return false;
    for (engine::Button* b : go.GetComponents<engine::Button>())
        if (b->enabled() && b->IsInteractable()) return true;
    // Button answers for its own state through IsInteractable; for a CustomButton the canvas group
    // state of its object is read here.
    for (CustomButton* b : go.GetComponents<CustomButton>())
        if (b->enabled() && engine::CanvasGroup::StateOf(go).interactable) return true;
    return false;
}

engine::GameObject* FindClickable(std::string_view nameOrPath) {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    std::vector<engine::Canvas*> canvases = CanvasesInDrawingOrder();
    for (engine::Canvas* canvas : std::views::reverse(canvases)) {
        const std::string canvasPath = ScenePath(*canvas->gameObject());
        engine::GameObject* found = nullptr;
        ForEachBelowCanvas(*canvas, [&](engine::GameObject& go, const std::string& path) {
            // The callback cannot stop the walk, so later objects are skipped once one is found.
            // IsClickable comes before the name test, so a hidden "Retry" does not shadow a usable
            // one further on.
            if (found || !IsClickable(go)) return;
            bool matches = isPath ? (path == nameOrPath || canvasPath + "/" + path == nameOrPath)
                                  : go.name() == nameOrPath;
            if (matches) found = &go;
        });
        if (found) return found;
    }
    return nullptr;
}

bool Click(engine::GameObject& button, std::string& why) {
    auto* rect = dynamic_cast<engine::RectTransform*>(button.transform());
    engine::Vector2 pixel;
    if (!rect || !engine::RectTransformUtility::CenterPixel(*rect, pixel)) {
        why = "'" + button.name() + "' is on no canvas";
        return false;
    }
    engine::UiRuntime& ui = engine::UiRuntime::Get();
    ui.PrepareLayout();
    std::vector<engine::RaycastResult> hits = ui.Raycast(pixel);
    if (hits.empty()) {
        why = "nothing takes a press at the centre of '" + button.name() + "'";
        return false;
    }
    engine::GameObject* top = hits.front().gameObject.Get();
    bool onButton = false;
    // Climbs from the object hit through its ancestors, so a press that lands on a label or icon
    // inside the button counts as one on the button.
    for (engine::GameObject* g = top; g && !onButton; g = g->parent()) onButton = g == &button;
    if (!onButton) {
        why = "'" + ScenePath(*top) + "' covers the centre of '" + button.name() + "'";
        return false;
    }
    engine::Input::QueuePointer({engine::PointerPhase::Down, pixel, 0});
    engine::Input::QueuePointer({engine::PointerPhase::Up, pixel, 0});
    return true;
}

}  // namespace slingball
