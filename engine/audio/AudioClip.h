#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

// A sound file loaded by path ("Sounds/button1" finds "Sounds/button1.wav" or ".ogg"). Loading
// reads only the header (length, rate, channels), so clips work the same without an audio
// device; a backend that makes sound decodes the file when it first plays it.
class AudioClip : public Asset {
public:
    struct Info {
        int frequency = 0;
        int channels = 0;
        int64_t samples = 0;  // per channel
    };

    AudioClip(std::filesystem::path file, const Info& info);

    // Seconds.
    float length() const { return mLength; }
    int frequency() const { return mInfo.frequency; }
    int channels() const { return mInfo.channels; }
    int64_t samples() const { return mInfo.samples; }
    const std::filesystem::path& File() const { return mFile; }

    // The header of a RIFF/WAVE file (PCM, float or extensible) or of an Ogg Vorbis or Opus
    // stream; false with `error` naming the fault.
    static bool ReadWavInfo(std::string_view bytes, Info& info, std::string& error);
    static bool ReadOggInfo(std::string_view bytes, Info& info, std::string& error);

private:
    std::filesystem::path mFile;
    Info mInfo;
    float mLength = 0;
};

}  // namespace engine
