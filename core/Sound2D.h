#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace slingball {

// The audio of non-positional effects and of the background music, on the platform facade's
// object (which survives scene loads). Effects play on a pool of audio sources on this object:
// a source whose effect has ended is reused, a new one is added only when all of them play, and
// the pool never shrinks. Each effect gets an id, counted up from 1 and never reused in a run.
// The effect and music mute switches are stored settings ("IsSoundEffectMute",
// "IsBackgroundMute": 1 is muted), read once and applied at once when written.
class Sound2D : public engine::Component {
public:
    // Effects; the id of the started effect, 0 when there is no Sound2D to play it.
    static int PlayEffect(const std::string& clipPath);
    static int PlayEffect(const std::string& clipPath, float delay);
    static int PlayEffect(const std::string& clipPath, bool isLoop, float delay, float volume);

    // Loops `clipPath` as the music, fading in from silence to `volume` over `fadeInDuration`
    // seconds; the track already playing is not restarted.
    static void PlayBackground(const std::string& clipPath, float volume, float fadeInDuration);
    // The music source while it plays, else none.
    static engine::AudioSource* GetBackground();
    static void StopBackground();

    // By effect id: the source while the effect runs (else none), its play position (else 0),
    // whether it runs.
    static engine::AudioSource* QueryEffect(int id);
    static float GetEffectTime(int id);
    static bool IsEffectPlaying(int id);
    static void StopEffect(int id);
    static void StopAllEffect();

    static bool IsSoundEffectMute();
    static void SetSoundEffectMute(bool mute);
    static bool IsBackgroundMute();
    static void SetBackgroundMute(bool mute);

    // The pool of effect sources, in creation order (tests and dumps).
    static size_t EffectSourceCount();
    static Sound2D* Instance();

    void Awake() override;
    void Update() override;

private:
    std::vector<int> mWaitRemoveList;
};

}  // namespace slingball
