/*
 * Looks up and starts effects on the map or source the caller passes in, keeping no state of its
 * own.
 */
#include "core/SoundEffects.h"

#include "core/Sound2D.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace slingball {

engine::AudioSource* PlayingEffect(const EffectSources& effects, int id) {
    auto it = effects.find(id);
    if (it == effects.end()) return nullptr;
    engine::AudioSource* source = it->second.Get();
    return source && source->isPlaying() ? source : nullptr;
}

void StartEffect(engine::AudioSource& source, const std::string& clipPath, bool isLoop, float delay,
                 float volume) {
    source.clip = engine::Resources::Load<engine::AudioClip>(clipPath);
    source.loop = isLoop;
    // The switch is read once per start, and a muted effect is started all the same rather than
    // skipped.
    source.mute = Sound2D::IsSoundEffectMute();
    source.volume = volume;
    // A zero or negative delay means now.
    if (delay > 0)
        source.PlayDelayed(delay);
    else
        source.Play();
}

}  // namespace slingball
