/*
 * Feeds hand-built SDL events to a window and checks what comes out as input, callbacks and
 * pixels. The events go straight to HandleEvent; Frame then moves the virtual clock on and ticks
 * the engine, and after that Input answers for that frame. The fixture gives each test a new
 * engine and window, so held keys and pressed pointers start from nothing.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {
namespace {

// A real window on SDL's offscreen video driver, so it runs without a display.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its video driver when the video subsystem starts, so the hint has to be set
        // before the window is opened.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        engine = std::make_unique<Engine>(EngineOptions{.clock = &clock, .assetRoot = {}});
        std::string error;
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window = SdlWindow::Open(options, error);
        // A skip in SetUp keeps the test body from running, so the tests can use window without a
        // null check. TearDown still runs, and resetting an empty pointer does nothing.
        if (!window) GTEST_SKIP() << "no offscreen video driver: " << error;
    }
    void TearDown() override {
        // The engine goes before the window, the reverse of the order in SetUp. The hint is
        // cleared last so that later tests in the same process do not inherit the driver.
        engine.reset();
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // One step of 1/60 s. Tests call it after HandleEvent and before they look at Input, because
    // the per-frame queries change with each tick.
    void Frame() {
        clock.Advance(1.0 / 60);
        engine->Tick();
    }
    // SDL_Event is a union, so only the member that belongs to `type` is filled. `button` is
    // ignored for motion, and `which` stays 0, which marks the event as coming from a real mouse.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
        }
        return e;
    }
    // SDL reports touches as fractions of the window, 0 to 1, so x and y here are not pixels.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }

    // The engine keeps a pointer to this clock. Members are destroyed in reverse order, so
    // declaring the clock first lets it outlive the engine.
    VirtualClock clock;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<SdlWindow> window;
};

TEST_F(Window, OpensPortraitAtTheDefaultSizeAndDrawsFrames) {
    EXPECT_EQ(window->OutputWidth(), 540);
    EXPECT_EQ(window->OutputHeight(), 960);
    RenderSystem& system = RenderSystem::Get();
    system.SetBackend(window->CreateRenderBackend());
    // Set before the frame is drawn, because the pixels are read after Tick has returned.
    system.SetRetainFrames(true);
    auto* camera = GameObject::Create("cam")->AddComponent<Camera>();
    camera->backgroundColor = {0, 1, 0, 1};
    Frame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(system.Backend().ReadPixels(rgba, w, h));
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    // Row 500, column 200, four bytes per pixel: (500 * 540 + 200) * 4 = 1080800 is the red byte
    // of that pixel and the next one is green.
    EXPECT_EQ(rgba[(500 * 540 + 200) * 4 + 1], 255);
    EXPECT_EQ(rgba[(500 * 540 + 200) * 4 + 0], 0);
}

TEST_F(Window, LeftMouseIsOneFingerThatPressesDragsAndReleases) {
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5));  // hovering is not a touch
    window->HandleEvent(
        Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));  // nor another button
    Frame();
    EXPECT_TRUE(Input::PointerEventsThisFrame().empty());

    window->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    // The press and the drag fall in the same frame and must arrive as two events in order, not
    // merged into one.
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 110, 220));
    Frame();
    auto events = Input::PointerEventsThisFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, Vector2(100, 200));
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_TRUE(Input::GetPointer());

    // Mouse events that SDL made up from touches are ignored (the touch itself counts).
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONUP, 0, 0);
    // SDL marks mouse events it derives from touches with this id. Were this release taken, the Up
    // below would sit at (0, 0) instead of (120, 230).
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    window->HandleEvent(synthetic);
    window->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 120, 230));
    window->HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 240));  // after release: hovering again
    Frame();
    events = Input::PointerEventsThisFrame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].phase, PointerPhase::Up);
    EXPECT_EQ(events[0].position, Vector2(120, 230));
    EXPECT_TRUE(Input::GetPointerUp());
}

TEST_F(Window, TouchesArePointersInOutputPixels) {
    // SDL finger ids can be any number, while pointer ids are small and reused: 77 becomes 0 and
    // 78 becomes 1.
    window->HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    window->HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
    window->HandleEvent(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    window->HandleEvent(Finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    window->HandleEvent(Finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f));  // never pressed: ignored
    window->HandleEvent(Finger(SDL_FINGERDOWN, 79, 0.9f, 0.9f));    // takes the freed id 0
    Frame();
    auto events = Input::PointerEventsThisFrame();
    // Six events go in and five come out, since finger 99 has no press to belong to.
    ASSERT_EQ(events.size(), 5u);
    // 0.5 * 540 = 270 and 0.25 * 960 = 240, from the default window size.
    EXPECT_EQ(events[0].position, Vector2(270, 240));
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[1].pointerId, 1);
    EXPECT_EQ(events[2].phase, PointerPhase::Move);
    EXPECT_EQ(events[2].position, Vector2(270, 480));
    EXPECT_EQ(events[3].phase, PointerPhase::Up);
    // Finger 77 has lifted, so 0 is free again, while 78 is still down and holds 1.
    EXPECT_EQ(events[4].pointerId, 0);
}

TEST_F(Window, KeysMapToEngineKeysAndBackIsEscape) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Several SDL keys may share one engine key, as Escape and the Android back key do, or keypad
    // Enter and Return. A key without a counterpart gives None.
    const Case cases[] = {{SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape},
                          {SDLK_F3, KeyCode::F3},         {SDLK_a, KeyCode::A},
                          {SDLK_z, KeyCode::Z},           {SDLK_7, KeyCode::Alpha7},
                          {SDLK_SPACE, KeyCode::Space},   {SDLK_KP_ENTER, KeyCode::Return},
                          {SDLK_F12, KeyCode::F12},       {SDLK_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(KeyCodeFromSdl(c.sdl), c.key) << c.sdl;

    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    window->HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, true));  // auto-repeat is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    // GetKeyDown holds only for the frame of the press, while GetKey stays true until the release.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    window->HandleEvent(Key(SDL_KEYUP, SDLK_ESCAPE));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
}

TEST_F(Window, ClosingAsksTheEngineToQuitAndWindowStateReachesTheCallbacks) {
    std::vector<std::string> heard;
    window->onFocusChanged = [&](bool f) { heard.push_back(f ? "focus" : "blur"); };
    window->onMinimizedChanged = [&](bool m) { heard.push_back(m ? "min" : "restore"); };
    window->onCloseRequested = [&] { heard.push_back("close"); };
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    for (Uint8 what :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
          SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_CLOSE}) {
        e.window.event = what;
        window->HandleEvent(e);
    }
    // SDL follows the closing of the last window with SDL_QUIT, so one user action brings both
    // events. The callback must still run once, which is why `heard` ends with a single "close".
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window->HandleEvent(quit);  // the close already counted
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "min", "restore", "focus", "close"}));
    EXPECT_TRUE(window->CloseRequested());
    EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
}  // namespace engine
