/*
 * Enters the listener in the current engine's audio system when enabled and takes it out when
 * disabled; without an engine nothing is registered and Active gives null.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

AudioListener* AudioListener::Active() {
    AudioSystem* system = AudioSystem::Current();
    return system ? system->Listener() : nullptr;
}

void AudioListener::OnEnable() {
    if (AudioSystem* system = AudioSystem::Current()) system->AddListener(this);
}

void AudioListener::OnDisable() {
    if (AudioSystem* system = AudioSystem::Current()) system->RemoveListener(this);
}

static const ComponentRegistration<AudioListener> kAudioListener("AudioListener");

}  // namespace engine
