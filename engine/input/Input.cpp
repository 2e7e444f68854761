/*
 * Collects key and pointer events in queues as they arrive and turns them into one fixed picture
 * per frame. The queueing calls append only; BeginFrame drains both queues into the held, down and
 * up states, and the getters read those, so their answers change at BeginFrame or Reset and not in
 * between. The static methods share one state object.
 */
#include "engine/input/Input.h"

#include <array>
#include <string>
#include <string_view>

namespace engine {
namespace {

struct InputState {
    std::vector<std::pair<KeyCode, bool>> queuedKeys;
    std::vector<PointerEvent> queuedPointer;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    std::vector<PointerEvent> pointerThisFrame;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vector2 pointerPosition{0, 0};
};

// Built at the first call, so events can be queued even while other static objects are still being
// set up.
InputState& S() {
    static InputState state;
    return state;
}

size_t Index(KeyCode key) {
    return static_cast<size_t>(key);
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    static const std::pair<std::string_view, KeyCode> kNamed[] = {
        {"Escape", KeyCode::Escape},       {"Space", KeyCode::Space}, {"Return", KeyCode::Return},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},     {"Left", KeyCode::Left},
        {"Right", KeyCode::Right},         {"Up", KeyCode::Up},       {"Down", KeyCode::Down}};
    for (auto& [n, k] : kNamed)
        if (n == name) return k;
    // The length test leaves a lone "F" to the letter branch below. "F12" gives n = 12 and so F1 +
    // 11; "F0", "F13" and "Fx" give None. This needs F1 to F12 to stay consecutive in the enum.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return KeyCode::None;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(Index(KeyCode::F1) + n - 1);
        return KeyCode::None;
    }
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<KeyCode>(Index(KeyCode::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<KeyCode>(Index(KeyCode::Alpha0) + (name[0] - '0'));
    return KeyCode::None;
}

void Input::QueueKey(KeyCode key, bool down) {
    // Count would index one past the end of the state arrays, and None is what an unknown name
    // parses to.
    if (key != KeyCode::None && key != KeyCode::Count) S().queuedKeys.emplace_back(key, down);
}

void Input::QueuePointer(const PointerEvent& event) {
    S().queuedPointer.push_back(event);
}

bool Input::GetKey(KeyCode key) {
    return S().held[Index(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down[Index(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return S().up[Index(key)];
}

bool Input::GetPointer() {
    return S().pointerHeld;
}
bool Input::GetPointerDown() {
    return S().pointerDown;
}
bool Input::GetPointerUp() {
    return S().pointerUp;
}
Vector2 Input::PointerPosition() {
    return S().pointerPosition;
}
const std::vector<PointerEvent>& Input::PointerEventsThisFrame() {
    return S().pointerThisFrame;
}

void Input::BeginFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    for (auto [key, isDown] : s.queuedKeys) {
        size_t i = Index(key);
        // Compared with the state so far, so a repeated down while the key is held is no new
        // press. A press and release queued within one frame set both down and up and leave held
        // false.
        if (isDown && !s.held[i]) s.down[i] = true;
        if (!isDown && s.held[i]) s.up[i] = true;
        s.held[i] = isDown;
    }
    s.queuedKeys.clear();
    s.pointerDown = s.pointerUp = false;
    s.pointerThisFrame = std::move(s.queuedPointer);
    // A moved-from vector has unspecified contents, so it is emptied explicitly.
    s.queuedPointer.clear();
    for (const PointerEvent& e : s.pointerThisFrame) {
        s.pointerPosition = e.position;
        if (e.phase == PointerPhase::Down) {
            s.pointerDown = true;
            s.pointerHeld = true;
        } else if (e.phase == PointerPhase::Up) {
            s.pointerUp = true;
            s.pointerHeld = false;
        }
    }
}

void Input::Reset() {
    // Events still waiting in the queues are dropped too.
    S() = InputState();
}

}  // namespace engine
