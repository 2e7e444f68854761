#pragma once

#include <filesystem>

namespace engine {

// Settings the game makes about the running application. The window loop paces its frames by
// targetFrameRate (the headless runner always steps exactly 1/60 s); the input layer delivers
// only the first finger while multiTouchEnabled is false.
class Application {
public:
    // Frames a second to aim for; 0 or less: the project setting (ProjectSettings::FrameRate).
    static inline int targetFrameRate = 0;
    static inline bool multiTouchEnabled = true;
    // The folder for saved state and caches (the runner's --data-dir); empty until the program
    // sets it.
    static inline std::filesystem::path persistentDataPath;
};

}  // namespace engine
