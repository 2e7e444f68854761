#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

// Plays an audio clip. Its clock is unscaled engine time, so sounds go on at full speed in slow
// motion and pause. Settings are plain fields; while a sound plays, changes reach it at the end
// of the frame; a new clip takes effect with the next Play.
// Disabling the source (or its object) stops it; with playOnAwake it plays each time it is
// enabled.
class AudioSource : public Component {
public:
    AudioSource() = default;
    // Copies the settings, not what is playing.
    AudioSource(const AudioSource& other);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool mute = false;
    float volume = 1;  // 0..1
    bool playOnAwake = true;
    // 0: plain 2D sound; 1: fully attenuated by the distance to the listener.
    float spatialBlend = 0;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    // Plays the clip from its start (a playing one restarts). Nothing without a clip or while
    // the source is not active and enabled.
    void Play();
    // Plays after `delay` seconds of unscaled time; isPlaying is true while it waits.
    void PlayDelayed(float delay);
    // Plays `oneShot` once over whatever plays, at volume × volumeScale; Stop ends it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();

    // Playing or waiting to play (a paused source is not playing).
    bool isPlaying() const;
    // Seconds into the clip (0 while waiting).
    float time() const { return static_cast<float>(mPosition); }
    // Moves the play position (the clock; a device voice goes on where it is).
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

    // One step of the clock (the audio system calls it every frame); false once nothing plays
    // or waits any more.
    bool Advance(double seconds);
    // The gain a voice of this source gets now (mute, volume, master volume, distance).
    float EffectiveGain(float volumeScale = 1) const;

private:
    enum class State { Stopped, Waiting, Playing };
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        double position = 0;
        int voice = 0;
        float gain = -1;
    };

    void StartVoice();
    void StopVoices();
    void SyncGains();
    void Enlist();

    State mState = State::Stopped;
    bool mPaused = false;
    double mWait = 0;
    double mPosition = 0;
    std::shared_ptr<AudioClip> mPlaying;  // the clip of the running voice
    bool mVoiceLoops = false;
    int mVoice = 0;
    float mGain = -1;
    std::vector<OneShot> mOneShots;
    bool mEnlisted = false;
};

}  // namespace engine
