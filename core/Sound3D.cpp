/*
 * Plays each positional effect on an object of its own and records its audio source under an id.
 * PlayEffect adds the entry, Update sweeps out entries whose source has ended or is gone, and the
 * stop methods end an effect and drop its entry at once. All of them work on one state per engine,
 * so the static methods need no component instance; without a component being updated, though,
 * ended effects keep their entries and objects until they are stopped.
 */
#include "core/Sound3D.h"

#include <map>

#include "core/Sound2D.h"
#include "core/SoundEffects.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace slingball {

namespace {

constexpr const char* kFacadeObject = "__qxapplication__";
constexpr float kMinDistance = 5;

// The state of the 3D sound, started afresh with each engine (a new run of the game).
struct State {
    engine::Ref<engine::AudioListener> _listener;
    engine::Ref<Sound3D> _instance;
    EffectSources sAudioEffectSources{engine::ObjectMemory()};
    int sAutomaticId = 0;
};

constinit engine::EngineLocal<State> gState;

State& S() {
    return gState.Get();
}

void DestroyEffectObject(engine::AudioSource* source) {
    // The whole object goes, not just the source, because PlayEffect made it for this one effect.
    if (source && source->gameObject()) engine::Destroy(source->gameObject());
}

}  // namespace

Sound3D* Sound3D::Instance() {
    return S()._instance.Get();
}

void Sound3D::Awake() {
    S()._instance = this;
}

void Sound3D::Update() {
    State& s = S();
    // Ids are gathered first and erased afterwards, because erasing the current entry would
    // invalidate the iterator this loop stands on. An empty reference counts as ended, so its
    // entry goes as well.
    for (auto& [id, source] : s.sAudioEffectSources)
        if (!source || !source->isPlaying()) mWaitRemoveList.push_back(id);
    for (int id : mWaitRemoveList) {
        auto it = s.sAudioEffectSources.find(id);
        if (it == s.sAudioEffectSources.end()) continue;
        DestroyEffectObject(it->second.Get());
        s.sAudioEffectSources.erase(it);
    }
    mWaitRemoveList.clear();
}

void Sound3D::SetAudioListener(engine::GameObject* object) {
    State& s = S();
    if (engine::GameObject* facade = engine::GameObject::Find(kFacadeObject))
        if (auto* listener = facade->GetComponent<engine::AudioListener>())
            engine::Destroy(listener);
    if (engine::AudioListener* placed = s._listener.Get()) engine::Destroy(placed);
    s._listener.Reset();
    // With no object the call ends here, after both old listeners were handed to Destroy, and
    // places no new one.
    if (!object) return;
    s._listener = object->AddComponent<engine::AudioListener>();
}

int Sound3D::PlayEffect(engine::GameObject* object, const std::string& clipPath) {
    return PlayEffect(object, clipPath, false, 0, 1.0f);
}

int Sound3D::PlayEffect(engine::GameObject* object, const std::string& clipPath, float delay) {
    return PlayEffect(object, clipPath, false, delay, 1.0f);
}

int Sound3D::PlayEffect(engine::GameObject* object, const std::string& clipPath, bool isLoop,
                        float delay, float volume) {
    if (!object) {
        engine::Log::Error("Sound3D: no object to play '" + clipPath + "' at");
        return 0;
    }
    State& s = S();
    // Incrementing before use makes the first id 1, which leaves 0 free to mean that nothing was
    // started.
    int id = ++s.sAutomaticId;
    // Named after the clip; without the path's "/", which object lookups read as a path.
    std::string clipName = clipPath.substr(clipPath.rfind('/') + 1);
    // For "a/b/hit" this gives "(sound3d) hit". A path without "/" is kept whole, since npos + 1
    // wraps around to 0.
    engine::GameObject* holder = engine::GameObject::Create("(sound3d) " + clipName);
    holder->transform()->SetPosition(object->transform()->position());
    auto* source = holder->AddComponent<engine::AudioSource>();
    s.sAudioEffectSources[id] = source;

    // The spatial settings are made before StartEffect, because that call may begin playback at
    // once.
    source->spatialBlend = 1;
    source->rolloffMode = engine::AudioRolloffMode::Logarithmic;
    source->minDistance = kMinDistance;
    source->playOnAwake = true;
    StartEffect(*source, clipPath, isLoop, delay, volume);
    return id;
}

engine::AudioSource* Sound3D::QueryEffect(int id) {
    return PlayingEffect(S().sAudioEffectSources, id);
}

float Sound3D::GetEffectTime(int id) {
    engine::AudioSource* source = QueryEffect(id);
    return source ? source->time() : 0.f;
}

bool Sound3D::IsEffectPlaying(int id) {
    return QueryEffect(id) != nullptr;
}

void Sound3D::StopEffect(int id) {
    State& s = S();
    auto it = s.sAudioEffectSources.find(id);
    if (it == s.sAudioEffectSources.end()) return;
    if (engine::AudioSource* source = it->second.Get()) {
        source->Stop();
        DestroyEffectObject(source);
    }
    // The entry is dropped even when its source is already gone.
    s.sAudioEffectSources.erase(it);
}

void Sound3D::StopAllEffect() {
    State& s = S();
    for (auto& [id, source] : s.sAudioEffectSources)
        if (source) {
            source->Stop();
            DestroyEffectObject(source.Get());
        }
    // Clearing waits until the loop is done, so the iteration never runs over a changing map.
    s.sAudioEffectSources.clear();
}

size_t Sound3D::RunningCount() {
    // Effects that have ended but were not yet swept by Update are counted too.
    return S().sAudioEffectSources.size();
}

static const engine::ComponentRegistration<Sound3D> kSound3D("Sound3D");

}  // namespace slingball
