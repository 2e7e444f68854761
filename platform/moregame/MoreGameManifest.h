#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/moregame/MoreGameInfo.h"

namespace slingball {

// What the manifest's games are read against: this game's own id (never promoted), the
// language suffix ("-chinese"), the host (ending in "/") and the cache folder.
struct MoreGameManifestContext {
    std::string ownGameId;
    std::string languageSuffix;
    std::string host;
    std::filesystem::path cacheDir;
};

struct MoreGameManifest {
    bool ok = false;
    std::string error;                 // why the manifest was not read; empty when ok
    std::vector<MoreGameInfo> games;   // the promoted games, in the manifest's order
    std::vector<std::string> refused;  // one line per game left out for an unsafe id
};

// Reads the manifest: one JSON object keyed by game id, each member an object with "open"
// (a boolean or its text), "name", "title", "play" (each optionally under the key followed by
// the language suffix, which wins), "gif-hash", "gif" (absolute when it begins with "http",
// else a file under host + id + "/") and "url". Games that are not open, and this game's own,
// are left out; so is a game whose id is not a safe file name (its GIF is stored as id + ".gif"),
// with a line in `refused`. Not JSON, a root that is not an object, a member that is not an
// object, an "open" that is no boolean or a text field of another type is an error naming the
// game and the key.
MoreGameManifest ParseMoreGameManifest(std::string_view text,
                                       const MoreGameManifestContext& context);

}  // namespace slingball
