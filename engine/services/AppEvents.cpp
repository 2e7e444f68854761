/*
 * Stores the new state before raising the matching event, so a handler that asks AppEvents already
 * sees it.
 */
#include "engine/services/AppEvents.h"

namespace engine {

void AppEvents::NotifyFocus(bool hasFocus) {
    sHasFocus = hasFocus;
    FocusChanged(hasFocus);
}

void AppEvents::NotifyPause(bool paused) {
    sPaused = paused;
    PauseChanged(paused);
}

void AppEvents::NotifyQuit() {
    if (sQuitting) return;
    // Set before the handlers run, so one that calls NotifyQuit again returns early.
    sQuitting = true;
    Quitting();
}

void AppEvents::Reset() {
    FocusChanged.Clear();
    PauseChanged.Clear();
    Quitting.Clear();
    sHasFocus = true;
    sPaused = false;
    sQuitting = false;
}

}  // namespace engine
