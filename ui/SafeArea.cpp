/*
 * Lowers the top edge of a panel once, at Start, by an inset worked out from the screen and its
 * safe area.
 */
#include "ui/SafeArea.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace slingball {
namespace {

const engine::ComponentRegistration<SafeArea> kSafeArea("SafeArea");

}  // namespace

float SafeArea::TopInset() {
    float inset =
        (static_cast<float>(engine::Screen::height()) - engine::Screen::safeArea().height) * 0.5f;
    // With height 2400 and safe height 2200 the half is 100 and the result 30; with safe height
    // 2300 it is 50 - 70 = -20, which raises the edge.
    if (inset > 0) inset -= kSlack;
    return inset;
}

void SafeArea::Start() {
    auto* rect = dynamic_cast<engine::RectTransform*>(transform());
    if (!rect) {
        engine::Log::Error("SafeArea on '" + gameObject()->name() + "' needs a RectTransform");
        return;
    }
    engine::Vector2 offsetMax = rect->offsetMax();
    offsetMax.y -= TopInset();
    rect->SetOffsetMax(offsetMax);
}

}  // namespace slingball
