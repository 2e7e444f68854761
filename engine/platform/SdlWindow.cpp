/*
 * Opens an SDL window with a renderer and turns SDL events into queued input and callbacks. Open
 * puts the SDL resources into one shared Handles object, and CreateRenderBackend passes a share of
 * it on to the backend. PollEvents drains SDL's queue into HandleEvent, which converts positions
 * to output pixels and remembers between events whether the mouse button is down and which pointer
 * id each finger holds. PaceFrame works apart from the events, on a timestamp that Open sets
 * first.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

// Owns one start of the SDL video subsystem besides the window and renderer, so create it only
// after SDL_InitSubSystem has succeeded. Teardown order matters: the renderer goes before the
// window it draws to, and the subsystem last. Null pointers are skipped, so an Open that fails
// halfway cleans up just by dropping it.
struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    ~Handles() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

namespace {

// SDL's drivers that show nothing: it falls back to them when there is no display.
bool IsInvisibleDriver(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

// True when SDL_VIDEODRIVER (or the video driver hint) names `driver`; it may list several,
// comma-separated, in any case.
bool DriverRequested(std::string_view driver) {
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!requested) return false;
    std::string_view list = requested;
    // For "x11,dummy" the first pass compares characters 0 to 3, the second 4 to 9; start then
    // becomes 10, past the size of 9, and the loop ends.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        // Lengths must agree before the text is compared, so "dummy2" in the list does not match
        // "dummy".
        if (end - start == driver.size() &&
            SDL_strncasecmp(list.data() + start, driver.data(), driver.size()) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// A steady clock, so changes to the system time cannot disturb frame pacing. Its zero point is
// arbitrary: only differences between two readings mean anything.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, std::string& error) {
    // A touch must not also arrive as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL quietly picks a driver that shows nothing; a window nobody sees is
    // only wanted when asked for by name.
    std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (IsInvisibleDriver(driver) && !DriverRequested(driver)) {
        // There is no Handles yet, so this start of the subsystem is undone by hand; after the
        // next step its destructor does that on every early return.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        error = "no display found (SDL could only start its '" + std::string(driver) +
                "' video driver)";
        return nullptr;
    }
    auto handles = std::make_shared<Handles>();
    Uint32 flags = options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    handles->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options.width), std::max(1, options.height), flags);
    if (!handles->window) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    Uint32 rendererFlags =
        SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // Hardware is tried first, and a failure leads to a software renderer with the same vsync
    // choice. Only when both fail does Open give up.
    handles->renderer = SDL_CreateRenderer(handles->window, -1, rendererFlags);
    if (!handles->renderer)
        handles->renderer = SDL_CreateRenderer(
            handles->window, -1,
            SDL_RENDERER_SOFTWARE | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!handles->renderer) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    window->mHandles = std::move(handles);
    window->mLastFrame = NowSeconds();
    return window;
}

SdlWindow::~SdlWindow() = default;

SDL_Window* SdlWindow::Handle() const {
    return mHandles->window;
}

std::string SdlWindow::RendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(mHandles->renderer, &info) != 0) return "unknown";
    return info.name;
}

std::unique_ptr<SdlRenderBackend> SdlWindow::CreateRenderBackend() {
    return SdlRenderBackend::ForRenderer(mHandles->renderer, mHandles);
}

int SdlWindow::OutputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mHandles->renderer, &w, &h);
    return w;
}

int SdlWindow::OutputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(mHandles->renderer, &w, &h);
    return h;
}

// Scales by the ratio of drawable size to window size on each axis: with a window 540 wide and an
// output of 1080, x = 100 becomes 200. A window side of 0 gives a factor of 1 instead of a
// division by zero.
Vector2 SdlWindow::ToOutputPixels(float x, float y) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(mHandles->window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(OutputWidth()) / ww : 1.f;
    float sy = wh > 0 ? static_cast<float>(OutputHeight()) / wh : 1.f;
    return {x * sx, y * sy};
}

void SdlWindow::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

// Returns the pointer id a finger already holds, or assigns one if it is pressing; a move or
// release of an unknown finger gives -1. Ids are reused: with 0 and 1 held, lifting the finger on
// 0 makes the next press 0 again, while the other stays 1.
int SdlWindow::PointerFor(int64_t finger, bool pressing) {
    if (auto it = mFingers.find(finger); it != mFingers.end()) return it->second;
    if (!pressing) return -1;
    // The lowest pointer id no other finger holds.
    int id = 0;
    auto taken = [this](int candidate) {
        for (auto& [f, p] : mFingers)
            if (p == candidate) return true;
        return false;
    };
    while (taken(id)) ++id;
    mFingers[finger] = id;
    return id;
}

void SdlWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // The flag is never reset here, so onCloseRequested runs at most once even when
            // several quit events arrive, as when SDL sends its own after the window's close
            // event.
            if (!mCloseRequested) {
                mCloseRequested = true;
                if (onCloseRequested) onCloseRequested();
            }
            if (Engine* engine = Engine::TryCurrent()) engine->RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    HandleEvent(quit);
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocusChanged) onFocusChanged(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocusChanged) onFocusChanged(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    if (onMinimizedChanged) onMinimizedChanged(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    if (onMinimizedChanged) onMinimizedChanged(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    if (onResized) onResized(OutputWidth(), OutputHeight());
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (onMinimizedChanged) onMinimizedChanged(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (onMinimizedChanged) onMinimizedChanged(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Mouse events that SDL made from touches are dropped, because the finger events below
            // already report them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mMouseDown = true;
            Input::QueuePointer({PointerPhase::Down, ToOutputPixels(e.button.x, e.button.y), 0});
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mMouseDown) break;
            Input::QueuePointer({PointerPhase::Move, ToOutputPixels(e.motion.x, e.motion.y), 0});
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so no Up is queued without its Down.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mMouseDown)
                break;
            mMouseDown = false;
            Input::QueuePointer({PointerPhase::Up, ToOutputPixels(e.button.x, e.button.y), 0});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = PointerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            // With multi-touch off only the first finger is a pointer; the others are ignored.
            if (id > 0 && !Application::multiTouchEnabled) {
                // An ignored finger keeps its id until it lifts, so it does not turn into pointer
                // 0 midway when the first finger leaves.
                if (e.type == SDL_FINGERUP) mFingers.erase(e.tfinger.fingerId);
                break;
            }
            // SDL gives finger positions as fractions of the window, so they are multiplied by the
            // output size directly: 0.5 of 1080 is 540.
            Vector2 at(e.tfinger.x * OutputWidth(), e.tfinger.y * OutputHeight());
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            Input::QueuePointer({phase, at, id});
            if (phase == PointerPhase::Up) mFingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys make SDL repeat the down event; only the first press is passed on.
            if (e.key.repeat) break;
            KeyCode key = KeyCodeFromSdl(e.key.keysym.sym);
            if (key != KeyCode::None) Input::QueueKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

void SdlWindow::PaceFrame(int fps) {
    if (fps <= 0) return;
    const double frame = 1.0 / fps;
    double now = NowSeconds();
    double wait = mLastFrame + frame - now;
    if (wait > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        // Advances by exactly one frame, not to the time of waking, so oversleeping does not add
        // up. At 50 fps with the last frame at 10.000 and now 10.015, it sleeps 0.005 and stores
        // 10.020; waking at 10.021 just shortens the next wait.
        mLastFrame += frame;
    } else {
        // Running late: start counting again from now rather than rushing to catch up.
        mLastFrame = now;
    }
}

// Letters, digits and function keys are mapped by offset, so KeyCode must keep A to Z, Alpha0 to
// Alpha9 and F1 to F12 consecutive and in order. SDLK_c, for example, is 2 past SDLK_a and becomes
// KeyCode::A + 2.
KeyCode KeyCodeFromSdl(int k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        default:
            return KeyCode::None;
    }
}

}  // namespace engine
