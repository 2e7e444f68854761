/*
 * Keeps a clock in seconds for each source and lets that clock, not the backend, decide when a
 * sound ends, so play states do not depend on a device. The Play methods set the state and enlist
 * the source; the audio system then calls Advance every step until it returns false. The main
 * voice and the one-shots share the pause flag and the gain formula. Voice 0 means no voice, and
 * the clock runs on without one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Float frame times summed over a clip's length miss its exact end by this much.
constexpr double kEndEpsilon = 1e-6;

// Looked up at each use and not stored, because the audio system can replace its backend while
// sources live on.
AudioBackend* BackendNow() {
    AudioSystem* system = AudioSystem::Current();
    return system ? &system->Backend() : nullptr;
}

// A clip of length 0 is finished at its first step, even one of 0 seconds, since 0 >= -0.000001.
bool Finished(double position, double length) {
    return position >= length - kEndEpsilon;
}
}  // namespace

// The playback members keep their defaults: a shared mVoice would let the copy stop the original's
// sound, and a copied mEnlisted would keep the copy from being stepped. A new setting has to be
// added to this list too.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      rolloffMode(other.rolloffMode),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance) {}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Write("AudioSource: '" + name() + "' is not active and enabled; Play ignored");
        return;
    }
    StopVoices();
    mPaused = false;
    mPosition = 0;
    mWait = 0;
    if (!clip) {
        mState = State::Stopped;
        return;
    }
    // Holds the clip for as long as it plays, so assigning another to `clip` changes neither the
    // length nor the sound under way.
    mPlaying = clip;
    mState = State::Playing;
    StartVoice();
    Enlist();
}

void AudioSource::PlayDelayed(float delay) {
    // Written as a negation so that NaN also plays at once.
    if (!(delay > 0)) {
        Play();
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Write("AudioSource: '" + name() + "' is not active and enabled; PlayDelayed ignored");
        return;
    }
    StopVoices();
    mPaused = false;
    mPosition = 0;
    if (!clip) {
        mState = State::Stopped;
        return;
    }
    mPlaying = clip;
    mState = State::Waiting;
    mWait = delay;
    Enlist();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    OneShot shot;
    shot.clip = oneShot;
    shot.volumeScale = volumeScale;
    shot.gain = EffectiveGain(volumeScale);
    // If no voice starts, shot.voice stays 0 and the one-shot is still timed to its end.
    if (AudioBackend* backend = BackendNow())
        shot.voice = backend->StartVoice(oneShot, false, shot.gain);
    mOneShots.push_back(std::move(shot));
    Enlist();
}

void AudioSource::Stop() {
    StopVoices();
    if (!mOneShots.empty()) {
        if (AudioBackend* backend = BackendNow())
            for (OneShot& shot : mOneShots)
                if (shot.voice) backend->StopVoice(shot.voice);
        mOneShots.clear();
    }
    // mEnlisted stays set because the source is still in the system's list; the next Advance
    // returns false and clears it. Clearing it here would let a Play before that step enlist the
    // source twice.
    mState = State::Stopped;
    mPaused = false;
    mPosition = 0;
    mWait = 0;
}

void AudioSource::Pause() {
    // A source with nothing to play is not marked paused: PlayOneShot does not clear the flag, so
    // a later one-shot would never advance.
    if (mPaused || (mState == State::Stopped && mOneShots.empty())) return;
    mPaused = true;
    if (AudioBackend* backend = BackendNow()) {
        if (mVoice) backend->PauseVoice(mVoice, true);
        for (OneShot& shot : mOneShots)
            if (shot.voice) backend->PauseVoice(shot.voice, true);
    }
}

void AudioSource::UnPause() {
    if (!mPaused) return;
    mPaused = false;
    if (AudioBackend* backend = BackendNow()) {
        if (mVoice) backend->PauseVoice(mVoice, false);
        for (OneShot& shot : mOneShots)
            if (shot.voice) backend->PauseVoice(shot.voice, false);
    }
}

bool AudioSource::isPlaying() const {
    return !mPaused && (mState != State::Stopped || !mOneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    // NaN would pass through clamp and keep Finished false for good. A time past the end is
    // allowed: 9 in a 4 second clip becomes 4, and the next step ends or loops it.
    if (mState != State::Playing || !mPlaying || !std::isfinite(seconds)) return;
    mPosition = std::clamp<double>(seconds, 0, mPlaying->length());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::Advance(double seconds) {
    // True keeps a paused source enlisted; its clock and gains stand still until UnPause.
    if (mPaused) return true;
    if (mState == State::Waiting) {
        // A wait of 0.05 in steps of 0.02 goes to 0.03, 0.01, then -0.01; that third step starts
        // the clip and moves it on by 0.01.
        mWait -= seconds;
        if (mWait > kEndEpsilon) {
            SyncGains();
        } else {
            // The part of the frame after the wait already counts as played.
            seconds = std::max(0.0, -mWait);
            mWait = 0;
            mState = State::Playing;
            mPosition = 0;
            StartVoice();
        }
    }
    if (mState == State::Playing) {
        const double length = mPlaying ? mPlaying->length() : 0;
        mPosition += seconds;
        if (Finished(mPosition, length)) {
            // The length test keeps a looping clip of length 0 from dividing by zero; it stops
            // instead.
            if (loop && length > 0) {
                // Takes off whole lengths, even several after a long frame: with length 2,
                // position 4.5 becomes 0.5. A position just short of the end counts as a full
                // round and would come out slightly negative, hence the max.
                mPosition = std::max(
                    0.0, mPosition - length * std::floor((mPosition + kEndEpsilon) / length));
                // A voice started with looping repeats on its own. One started before `loop` was
                // switched on has to be started again.
                if (!mVoiceLoops) StartVoice();
            } else {
                // Also ends a voice that was started looping when `loop` has been switched off
                // since.
                StopVoices();
                mState = State::Stopped;
                mPosition = 0;
            }
        }
    }
    if (!mOneShots.empty()) {
        AudioBackend* backend = BackendNow();
        std::erase_if(mOneShots, [&](OneShot& shot) {
            shot.position += seconds;
            if (!Finished(shot.position, shot.clip->length())) return false;
            if (backend && shot.voice) backend->StopVoice(shot.voice);
            return true;
        });
    }
    SyncGains();
    const bool busy = mState != State::Stopped || !mOneShots.empty();
    // Goes together with returning false, on which the system drops the source; the next Play can
    // then enlist it again.
    if (!busy) mEnlisted = false;
    return busy;
}

float AudioSource::EffectiveGain(float volumeScale) const {
    if (mute) return 0;
    // A volumeScale above 1 is kept, so the result can exceed 1.
    float gain = std::clamp(volume, 0.f, 1.f) * std::clamp(AudioListener::volume, 0.f, 1.f) *
                 std::max(volumeScale, 0.f);
    const float blend = std::clamp(spatialBlend, 0.f, 1.f);
    if (blend > 0 && transform()) {
        AudioListener* listener = AudioListener::Active();
        if (listener && listener->transform()) {
            const float d =
                glm::length(listener->transform()->position() - transform()->position());
            // The lower bound avoids dividing by zero, and far is never below near because clamp
            // needs ordered bounds.
            const float near = std::max(minDistance, 0.0001f);
            const float far = std::max(maxDistance, near);
            float attenuation = 1;
            // With near 2, far 10 and d 4, linear gives 1 - 2/8 = 0.75 and logarithmic 2/4 = 0.5.
            // Beyond far, linear is silent while logarithmic stays at 2/10 = 0.2.
            if (rolloffMode == AudioRolloffMode::Linear)
                attenuation = far > near ? std::clamp(1 - (d - near) / (far - near), 0.f, 1.f)
                                         : (d <= near ? 1.f : 0.f);
            else
                attenuation = near / std::clamp(d, near, far);
            // Blend 0.5 with attenuation 0.5 gives a factor of 0.75.
            gain *= 1 - blend + blend * attenuation;
        }
    }
    return gain;
}

void AudioSource::StartVoice() {
    AudioBackend* backend = BackendNow();
    if (!backend) return;
    if (mVoice) backend->StopVoice(mVoice);
    mGain = EffectiveGain();
    mVoiceLoops = loop;
    mVoice = backend->StartVoice(mPlaying, loop, mGain);
}

// Ends the main voice alone; one-shots are left to Stop and Advance.
void AudioSource::StopVoices() {
    if (!mVoice) return;
    if (AudioBackend* backend = BackendNow()) backend->StopVoice(mVoice);
    mVoice = 0;
}

// Compares with the gain last sent, so a step in which nothing changed makes no backend call.
void AudioSource::SyncGains() {
    AudioBackend* backend = nullptr;
    if (mVoice) {
        float gain = EffectiveGain();
        if (gain != mGain) {
            backend = BackendNow();
            if (backend) backend->SetVoiceGain(mVoice, gain);
            mGain = gain;
        }
    }
    for (OneShot& shot : mOneShots) {
        float gain = EffectiveGain(shot.volumeScale);
        if (gain == shot.gain || !shot.voice) continue;
        if (!backend) backend = BackendNow();
        if (backend) backend->SetVoiceGain(shot.voice, gain);
        shot.gain = gain;
    }
}

void AudioSource::Enlist() {
    // A second entry in the system's list would advance the clock twice per step.
    if (mEnlisted) return;
    if (AudioSystem* system = AudioSystem::Current()) {
        system->Enlist(this);
        mEnlisted = true;
    }
}

static const ComponentRegistration<AudioSource> kAudioSource("AudioSource", [](auto& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("volume", &AudioSource::volume);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("rolloffMode", &AudioSource::rolloffMode);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
});

}  // namespace engine
