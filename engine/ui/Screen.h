#pragma once

#include "engine/ui/Rect.h"

namespace engine {

// The output the UI is laid out for, as settings: the window (or headless runner) sets the size
// in pixels whenever it changes; a phone host sets the safe area (the part clear of notches and
// rounded corners). Until set, the size is that of the render system's output (or the UI
// reference resolution without one) and the safe area is the whole screen.
class Screen {
public:
    static int width();
    static int height();
    static void SetSize(int width, int height);

    // In pixels, origin at the bottom-left corner, y up. Follows the full screen until set.
    static Rect safeArea();
    static void SetSafeArea(const Rect& area);
    // Back to "the whole screen".
    static void ClearSafeArea();

    // Dots per inch of the display (0 when unknown).
    static float dpi();
    static void SetDpi(float dpi);

    // All settings back to their defaults (tests).
    static void Reset();
};

}  // namespace engine
