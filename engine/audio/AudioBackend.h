#pragma once

#include <memory>

namespace engine {

class AudioClip;

// Where sound goes. The audio system keeps every clock itself (unscaled engine time: a clip
// plays for its length whatever the backend), so a backend only starts, stops and shapes
// voices: one voice is one playing instance of a clip.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Starts `clip` from its beginning at `gain` (0..1, mute and master volume included);
    // returns a voice id > 0, or 0 when it cannot play.
    virtual int StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) = 0;
    virtual void StopVoice(int voice) = 0;
    virtual void PauseVoice(int voice, bool paused) = 0;
    virtual void SetVoiceGain(int voice, float gain) = 0;
    // Once a frame, for housekeeping.
    virtual void Update() {}
};

}  // namespace engine
