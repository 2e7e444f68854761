#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlRenderBackend;

struct WindowOptions {
    std::string title = "Slingball";
    int width = 540;  // window size in screen units (points)
    int height = 960;
    bool resizable = true;
    bool highDpi = true;  // draw at the display's full pixel density
    bool vsync = true;
    bool hidden = false;
};

// The game window: SDL's video start-up, a resizable window with its renderer (hardware where
// present, software otherwise), and the event pump. Events become engine input: the left mouse
// button is a single finger (pointer 0: press, drag, release; no hovering), touches are pointers
// of their own (the first finger down is pointer 0) without SDL's synthetic mouse/touch
// doubling, keys map to KeyCode (the Android back key to Escape), positions are output pixels.
// Closing the window asks the current engine to quit.
class SdlWindow {
public:
    // Opens the window; nullptr with `error` set when SDL cannot make one, or when there is no
    // display and SDL could only fall back to its offscreen or dummy driver (those are used
    // only when SDL_VIDEODRIVER names them).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // A backend that draws into this window and presents at EndFrame. It keeps the renderer
    // alive even if the window object goes first.
    std::unique_ptr<SdlRenderBackend> CreateRenderBackend();

    // Handles every pending event (call once a frame, before Engine::Tick).
    void PollEvents();
    // One event; PollEvents calls it (tests feed events through it).
    void HandleEvent(const SDL_Event& event);

    // Whether the window was asked to close.
    bool CloseRequested() const { return mCloseRequested; }

    // Sleeps for what is left of a frame of 1/fps seconds since the last call, for drivers
    // where vsync does not hold the frame rate (a virtual display, a software renderer).
    void PaceFrame(int fps);

    // The drawable size in pixels (larger than the window size on high-density displays).
    int OutputWidth() const;
    int OutputHeight() const;
    // A point in window units turned into output pixels.
    Vector2 ToOutputPixels(float x, float y) const;

    // Window state changes, for the application notices.
    std::function<void(bool focused)> onFocusChanged;
    std::function<void(bool minimized)> onMinimizedChanged;
    std::function<void()> onCloseRequested;
    // The drawable size changed (pixels).
    std::function<void(int width, int height)> onResized;

    SDL_Window* Handle() const;
    std::string RendererName() const;

private:
    struct Handles;
    SdlWindow() = default;
    int PointerFor(int64_t finger, bool pressing);

    std::shared_ptr<Handles> mHandles;
    bool mCloseRequested = false;
    bool mMouseDown = false;
    std::map<int64_t, int> mFingers;  // SDL finger id -> pointer id
    double mLastFrame = 0;
};

// The engine key for an SDL keycode; None for keys the game has no name for.
KeyCode KeyCodeFromSdl(int sdlKeycode);

}  // namespace engine
