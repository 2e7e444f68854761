// Feeds arbitrary bytes to the remote-settings reader as remote-settings.json, then reads every
// key with every typed getter, as the game's ad pacing does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/RemoteSettings.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // faults in the data are expected; keep the output clean
    quiet.Clear();
    engine::RemoteSettings::Reset();
    engine::RemoteSettings::LoadFile(fuzzing::WriteInput(data, size, "remote-settings.json"));
    volatile double sink = 0;
    const nlohmann::json& values = engine::RemoteSettings::Values();
    if (!values.is_null() && !values.is_object()) __builtin_trap();  // only an object is kept
    if (values.is_object()) {
        for (const auto& [key, value] : values.items()) {
            sink = sink + engine::RemoteSettings::GetInt(key) +
                   engine::RemoteSettings::GetFloat(key) + engine::RemoteSettings::GetBool(key) +
                   engine::RemoteSettings::GetString(key).size();
        }
    }
    engine::RemoteSettings::ForceUpdate();
    return 0;
}
