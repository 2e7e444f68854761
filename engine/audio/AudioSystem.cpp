#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// How the mixer is opened for the engines made from now on; none for the silent backend.
std::optional<AudioSystem::DeviceOpening> gSdlMixerOpening;
// Audio steps before everything else of the frame, so Update sees this frame's play states.
constexpr int kAudioOrder = -1000;

void AddAudioSystems(AudioSystem& system, Engine& engine) {
    engine.AddSystem(
        FramePhase::Input, [&system] { system.Step(Time::unscaledDeltaTime()); }, kAudioOrder);
    // Volume and mute changes made during the frame reach the voices before it ends.
    engine.AddSystem(FramePhase::EndOfFrame, [&system] { system.Step(0); });
}

constinit EngineLocal<AudioSystem> gSystem(&AddAudioSystems);
}  // namespace

AudioSystem::AudioSystem() {
    SetBackend(gSdlMixerOpening);
}

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    if (!Engine::TryCurrent()) return nullptr;
    return &gSystem.Get();
}

void AudioSystem::UseSilent() {
    gSdlMixerOpening.reset();
    if (AudioSystem* system = gSystem.TryGet()) system->SetBackend(std::nullopt);
}

bool AudioSystem::UseSdlMixer(DeviceOpening opening) {
    gSdlMixerOpening = opening;
    if (!Engine::TryCurrent()) return true;
    // One made now opens the device itself: asking again would probe a missing device twice.
    AudioSystem* existing = gSystem.TryGet();
    AudioSystem* system = Current();
    if (dynamic_cast<SdlMixerBackend*>(system->mBackend.get())) return true;
    return existing ? system->SetBackend(opening) : false;
}

bool AudioSystem::SetBackend(std::optional<DeviceOpening> sdlMixer) {
    // What plays on the old backend stops with it.
    for (auto& ref : std::vector<Ref<AudioSource>>(mSources))
        if (ref) ref->Stop();
    mBackend.reset();
    if (sdlMixer) {
        auto mixer = std::make_unique<SdlMixerBackend>();
        if (*sdlMixer == DeviceOpening::InBackground) mixer->OpenInBackground();
        if (*sdlMixer == DeviceOpening::InBackground || mixer->Open()) {
            mBackend = std::move(mixer);
            return true;
        }
    }
    mBackend = std::make_unique<SilentAudioBackend>();
    return !sdlMixer;
}

void AudioSystem::Enlist(AudioSource* source) {
    mSources.emplace_back(source);
}

void AudioSystem::AddListener(AudioListener* listener) {
    mListeners.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    std::erase_if(mListeners,
                  [listener](const Ref<AudioListener>& l) { return !l || l == listener; });
}

AudioListener* AudioSystem::Listener() const {
    for (const auto& ref : mListeners)
        if (ref && ref->isActiveAndEnabled()) return ref.Get();
    return nullptr;
}

void AudioSystem::Step(double seconds) {
    mBackend->Update();
    // The sources as they were when the step began; the lists' room is kept for the next step.
    std::vector<Ref<AudioSource>> sources = std::move(mSpareSources);
    sources.assign(mSources.begin(), mSources.end());
    std::vector<AudioSource*> idle = std::move(mSpareIdle);
    idle.clear();
    for (auto& ref : sources)
        if (AudioSource* source = ref.Get(); source && !source->Advance(seconds))
            idle.push_back(source);
    std::erase_if(mSources, [&](const Ref<AudioSource>& ref) {
        return !ref || std::find(idle.begin(), idle.end(), ref.Get()) != idle.end();
    });
    sources.clear();
    mSpareSources = std::move(sources);
    mSpareIdle = std::move(idle);
}

}  // namespace engine
