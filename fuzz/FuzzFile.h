#pragma once

// Hands fuzz input to readers that take a file path (the --prefs, --script and remote-settings
// readers, scene files): the bytes are written to one scratch file per process, rewritten for
// every input.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzing {

// A scratch folder of this process, under /dev/shm when there is one (no disk writes per input).
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("slingball-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes `data` to `relative` under the scratch folder and returns the file's path.
inline std::filesystem::path WriteInput(const std::uint8_t* data, std::size_t size,
                                        const std::filesystem::path& relative) {
    std::filesystem::path file = ScratchDir() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzzing
