#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Space,
    Return,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

// Parses "Escape", "F3", "A", "Space", ...; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);

enum class PointerPhase { Down, Move, Up };

// One pointer event in screen pixels of the output (x right, y down from the top-left).
struct PointerEvent {
    PointerPhase phase;
    Vector2 position;
    int pointerId = 0;
};

// Keys and the pointer as the frame sees them. The window (SDL events), the script runner and
// tests queue events; the engine applies them at the start of each frame (the Input phase), so
// GetKeyDown is true for exactly one frame.
class Input {
public:
    static void QueueKey(KeyCode key, bool down);
    static void QueuePointer(const PointerEvent& event);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Pointer state this frame.
    static bool GetPointer();          // held down
    static bool GetPointerDown();      // went down this frame
    static bool GetPointerUp();        // went up this frame
    static Vector2 PointerPosition();  // last known position in screen pixels
    // The pointer events applied this frame, in order (the UI event system reads these).
    static const std::vector<PointerEvent>& PointerEventsThisFrame();

    // Applies the queued events; called by the engine's input system once a frame.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
