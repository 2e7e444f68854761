#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/Table.h"

namespace slingball {

// Sound keys. Key: the sound key used by the game's code (keys compare exactly: "Buy" and "buy" are
// two rows).
class SoundTemplate : public Table<SoundTemplate> {
public:
    static constexpr std::string_view kAssetName = "SoundTemplate";
    // The columns after `key`, in text order.
    static const std::vector<Column<SoundTemplate>>& Columns();

    // Asset path of the audio clip.
    std::string ClipPath;
    // Delay before playing, seconds.
    float Delay = 0.0f;
    // Volume, 0 to 1.
    float volume = 0.0f;
    // Play in a loop.
    bool IsLoop = false;
};

}  // namespace slingball
