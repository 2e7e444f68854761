#pragma once

#include "engine/core/Event.h"

namespace engine {

// Application notices, raised by the app (window focus, going to the background and back,
// quitting) and heard by the game. Main thread only.
class AppEvents {
public:
    // true when the application gains focus, false when it loses it.
    static inline Event<bool> FocusChanged;
    // true when the application is paused (sent to the background), false when it resumes.
    static inline Event<bool> PauseChanged;
    // Raised once as the application quits, before the scene is torn down.
    static inline Event<> Quitting;

    // Record the state and raise the matching event (every call raises it).
    static void NotifyFocus(bool hasFocus);
    static void NotifyPause(bool paused);
    // Raises Quitting the first time only.
    static void NotifyQuit();

    static bool HasFocus() { return sHasFocus; }
    static bool IsPaused() { return sPaused; }
    static bool IsQuitting() { return sQuitting; }

    // Back to the start-up state: focused, running, no subscribers.
    static void Reset();

private:
    static inline bool sHasFocus = true;
    static inline bool sPaused = false;
    static inline bool sQuitting = false;
};

}  // namespace engine
