// Feeds arbitrary bytes to the promotion manifest reader as manifest.json and checks what it
// keeps: every promoted game's GIF file is a safe name inside the cache folder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/moregame/MoreGameManifest.h"
#include "platform/moregame/SafeFileName.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const slingball::MoreGameManifestContext context{"slingball", "-chinese", "http://host/",
                                                     "/cache/QxMoreGame"};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    slingball::MoreGameManifest manifest = slingball::ParseMoreGameManifest(text, context);
    if (!manifest.ok && (manifest.error.empty() || !manifest.games.empty())) __builtin_trap();
    for (const slingball::MoreGameInfo& game : manifest.games) {
        if (!slingball::IsSafeFileName(game.GameID) || game.GameID == context.ownGameId)
            __builtin_trap();
        const std::filesystem::path file(game.GifLocalPath);
        if (file.parent_path() != context.cacheDir || file.filename() != game.GameID + ".gif")
            __builtin_trap();
    }
    return 0;
}
