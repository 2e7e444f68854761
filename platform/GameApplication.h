#pragma once

#include <string>

#include "engine/core/Object.h"
#include "platform/QxApplicationImp.h"

namespace slingball {

// The game's facade object and the program's start-up. Its creation step configures the engine
// (log off, 60 frames a second, multi-touch off), installs the sound-key resolvers, signs the
// player in, registers the notifications and, when started as the program, opens StartupScene
// through the scene "LoadingScene". Focus changes reschedule the week's local notifications.
class GameApplication : public QxApplicationImp {
public:
    // The scene the program opens at start-up (empty: none).
    static inline std::string StartupScene = "GameScene";
    static constexpr std::string_view kLoadingScene = "LoadingScene";

    // The facade. Without one yet, a new scene object with a GameApplication is created; its
    // creation step has run when this returns. None without an engine.
    static GameApplication* Instance();

    // The program's start-up: creates the facade (or takes the one made on demand before) and
    // opens StartupScene through "LoadingScene". Instances made on demand (Instance() in tests
    // and tools) open no scene.
    static GameApplication* StartProgram();

    void Awake() override;
    void OnDestroy() override;
    // Clears the scheduled notifications; on losing focus schedules the week's reminders.
    void OnApplicationFocus(bool focused) override;

private:
    void GotoStartupScene();

    static inline engine::Ref<GameApplication> sInstance;
    static inline bool sStartingProgram = false;
};

// The program's entry into the game: creates the facade (see GameApplication::StartProgram). The
// app calls it once, after the engine, saved state and services are set up and before the first
// frame.
void StartGame();

}  // namespace slingball
