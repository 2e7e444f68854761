// Feeds arbitrary bytes to the --prefs import as the JSON file it reads, into an in-memory store,
// then reads everything back as the state dump does.
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "fuzz/FuzzFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::LogCapture quiet;  // faults in the data are expected; keep the output clean
    quiet.Clear();
    engine::PrefsStore store;
    if (!store.OpenMemory()) __builtin_trap();
    const int written = store.ImportFile(fuzzing::WriteInput(data, size, "prefs.json"));
    const std::size_t kept = store.All().size();
    if (written >= 0 && kept != static_cast<std::size_t>(written)) __builtin_trap();
    if (written < 0 && kept != 0) __builtin_trap();  // a refused import writes nothing
    store.ToJson().dump();
    return 0;
}
