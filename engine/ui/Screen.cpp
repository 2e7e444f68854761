/*
 * Keeps the screen settings in file-level variables shared by all callers; zero or an empty
 * optional means unset, and the getters for size and safe area then work out a fallback on each
 * call.
 */
#include "engine/ui/Screen.h"

#include <optional>

#include "engine/core/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
int gWidth = 0;
int gHeight = 0;
std::optional<Rect> gSafeArea;
float gDpi = 0;
}  // namespace

int Screen::width() {
    if (gWidth > 0) return gWidth;
    if (RenderSystem* render = RenderSystem::TryGet()) return render->Backend().Width();
    return ProjectSettings::ReferenceWidth();
}

int Screen::height() {
    if (gHeight > 0) return gHeight;
    if (RenderSystem* render = RenderSystem::TryGet()) return render->Backend().Height();
    return ProjectSettings::ReferenceHeight();
}

void Screen::SetSize(int width, int height) {
    // A size of zero or less clears that dimension, so width and height can fall back
    // independently.
    gWidth = width > 0 ? width : 0;
    gHeight = height > 0 ? height : 0;
}

Rect Screen::safeArea() {
    if (gSafeArea) return *gSafeArea;
    // Not stored, so it follows later size changes.
    return Rect(0, 0, static_cast<float>(width()), static_cast<float>(height()));
}

void Screen::SetSafeArea(const Rect& area) {
    gSafeArea = area;
}
void Screen::ClearSafeArea() {
    gSafeArea.reset();
}

float Screen::dpi() {
    return gDpi;
}
void Screen::SetDpi(float dpi) {
    gDpi = dpi > 0 ? dpi : 0;
}

void Screen::Reset() {
    gWidth = gHeight = 0;
    gSafeArea.reset();
    gDpi = 0;
}

}  // namespace engine
