// Feeds arbitrary bytes to the scene reader as a scene file ("Scenes/fuzz.scene.json" under a
// scratch asset root), loads it as the game loads a scene and runs a frame of it, so every value
// that reaches a component goes through the field readers.
#include <cstddef>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // faults in the data are expected; keep the output clean
    quiet.Clear();
    fuzzing::WriteInput(data, size, "Scenes/fuzz.scene.json");
    engine::Engine engine({.clock = nullptr, .assetRoot = fuzzing::ScratchDir()});
    engine::SceneManager::LoadScene("fuzz");
    engine.Tick();  // the load happens at the end of this frame
    engine.Tick();
    return 0;
}
