#pragma once

#include <map>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// No sound at all, for headless runs and tests; the clocks are the audio system's, so timing is
// the same as with a device. It remembers its voices so tests can see what would be heard.
class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::string clipPath;
        bool loop = false;
        float gain = 0;
        bool paused = false;
    };

    const char* Name() const override { return "silent"; }
    int StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void StopVoice(int voice) override { mVoices.erase(voice); }
    void PauseVoice(int voice, bool paused) override;
    void SetVoiceGain(int voice, float gain) override;

    // The voices started and not yet stopped.
    const std::map<int, Voice>& Voices() const { return mVoices; }
    int StartedCount() const { return mNextVoice - 1; }

private:
    std::map<int, Voice> mVoices;
    int mNextVoice = 1;
};

}  // namespace engine
