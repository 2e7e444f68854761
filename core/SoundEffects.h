#pragma once

#include <map>
#include <memory_resource>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/ObjectMemory.h"

namespace engine {
class AudioSource;
}

namespace slingball {

// What Sound2D and Sound3D do alike with their effects.

// The running effects by id (`sAudioEffectSources`), made on the engine's recycling memory
// (engine::ObjectMemory()), so starting and ending effects allocates nothing once as many have
// run at once.
using EffectSources = std::pmr::map<int, engine::Ref<engine::AudioSource>>;

// The source of effect `id` while it plays, else none.
engine::AudioSource* PlayingEffect(const EffectSources& effects, int id);

// Starts `clipPath` on `source` as an effect: looping or not, muted by the effect switch, at
// `volume`, now or after `delay` seconds.
void StartEffect(engine::AudioSource& source, const std::string& clipPath, bool isLoop, float delay,
                 float volume);

}  // namespace slingball
