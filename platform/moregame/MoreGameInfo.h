#pragma once

#include <string>

namespace slingball {

// One promoted game of the cross-promotion manifest. Completed: its GIF is on disk and usable.
struct MoreGameInfo {
    std::string GameID;
    std::string Name;
    std::string Title;
    std::string GifLocalPath;
    std::string GifHostPath;
    std::string GifHash;
    std::string ButtonText;
    std::string URL;
    bool Completed = false;
};

}  // namespace slingball
