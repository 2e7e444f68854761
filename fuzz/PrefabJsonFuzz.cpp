// Feeds arbitrary bytes to the prefab and scene builder as a node tree, then instantiates what
// it built, so every value that reaches a component goes through the field readers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;  // faults in the data are expected; keep the output clean
    quiet.Clear();
    // Parsed as the loaders parse prefab and scene files, with their depth limit.
    std::string error;
    std::optional<nlohmann::json> node =
        engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!node) return 0;
    engine::Engine engine;
    engine::PrefabBuilder builder("fuzz.prefab.json");
    std::unique_ptr<engine::GameObject> root = builder.Build(*node);
    engine::Instantiate(*root);
    engine.Tick();
    return 0;
}
