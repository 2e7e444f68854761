/*
 * Keeps a table of voices without playing them; PauseVoice and SetVoiceGain ignore an id that is
 * not in it.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

int SilentAudioBackend::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    // Ids start at 1, so 0 can mean "no voice"; a null clip uses no id.
    if (!clip) return 0;
    int id = mNextVoice++;
    mVoices[id] = Voice{clip->Path(), loop, gain, false};
    return id;
}

void SilentAudioBackend::PauseVoice(int voice, bool paused) {
    if (auto it = mVoices.find(voice); it != mVoices.end()) it->second.paused = paused;
}

void SilentAudioBackend::SetVoiceGain(int voice, float gain) {
    if (auto it = mVoices.find(voice); it != mVoices.end()) it->second.gain = gain;
}

}  // namespace engine
