#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: each voice plays on a mixer channel (more are allocated when all are
// busy); clips are decoded on first play (WAV and OGG) and freed once nothing holds the clip.
// Voices always start at the beginning of their clip.
class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the default audio device; false (with a logged error) when none opens.
    bool Open();
    bool IsOpen() const { return mOpen; }

    const char* Name() const override { return "sdl_mixer"; }
    int StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void StopVoice(int voice) override;
    void PauseVoice(int voice, bool paused) override;
    void SetVoiceGain(int voice, float gain) override;
    void Update() override;

    // True while the mixer still plays that voice (for tests).
    bool IsVoiceSounding(int voice) const;

private:
    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    struct VoiceEntry {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    // The channel of a voice that still owns it, or -1.
    int ChannelOf(int voice) const;

    bool mOpen = false;
    std::unordered_map<uint64_t, Decoded> mChunks;
    std::unordered_map<int, VoiceEntry> mVoices;
    std::vector<int> mChannelOwner;  // voice on each channel, 0 for none
    int mNextVoice = 1;
};

}  // namespace engine
