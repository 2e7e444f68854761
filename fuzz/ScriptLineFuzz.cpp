// Feeds arbitrary bytes to the --script reader as a script file (one JSON object per line).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto ops =
        slingball::LoadScript(fuzzing::WriteInput(data, size, "input.script").string(), error);
    if (!ops && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
