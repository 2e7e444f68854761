/*
 * Plays sounds by key: a resolver turns the key into a clip path and settings, and Sound2D or
 * Sound3D does the playing. The returned id is stored per key, and the stop and query methods
 * translate the key back to that id before asking Sound2D. Resolvers must be installed before the
 * first play call, or it logs an error and plays nothing. Mute and music control pass straight
 * through to Sound2D.
 */
#include "core/SampleSound2D.h"

#include "config/SoundTemplate.h"
#include "core/Sound2D.h"
#include "core/Sound3D.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/Log.h"

namespace slingball {

namespace {

constexpr const char* kNoResolver = "必须做一个Key转audio信息的代理！";
constexpr const char* kMissingKey = "确认音效配置表！key不存在";
constexpr const char* kMissing3DKey = "确实音效配置表！";

// A key's clip and settings, as the resolver gives them.
struct Resolved {
    std::string path;
    bool isLoop = false;
    float delay = 0, volume = 0;
};

// The key bookkeeping, started afresh with each engine (a new run of the game).
struct Keys {
    std::map<std::string, int> sSoundKeys;
    std::map<std::string, int> s3DSoundKeys;
    // The last key resolved; its path keeps its room, so resolving allocates nothing.
    Resolved resolved;
};

constinit engine::EngineLocal<Keys> gKeys;

Keys& K() {
    return gKeys.Get();
}

// Null when there is no resolver (logged) or it cannot resolve the key; else the resolved
// sound, valid until the next call.
const Resolved* Resolve(const std::string& key) {
    if (!SampleSound2D::OnKey2Audio) {
        engine::Log::Error(kNoResolver);
        return nullptr;
    }
    // One shared buffer is refilled on each call, so a setting the resolver leaves unwritten keeps
    // the previous key's value.
    Resolved& sound = K().resolved;
    if (!SampleSound2D::OnKey2Audio(key, sound.path, sound.isLoop, sound.delay, sound.volume))
        return nullptr;
    return &sound;
}

// 0 can stand for "none" because Sound2D counts its ids up from 1 and returns 0 on failure.
int LastId(const std::string& key) {
    const auto& keys = K().sSoundKeys;
    auto it = keys.find(key);
    return it == keys.end() ? 0 : it->second;
}

}  // namespace

void SampleSound2D::PlayEffect(const std::string& key) {
    auto& keys = K().sSoundKeys;
    // Recorded before the row check, so a key without a row still appears with id 0; an id from an
    // earlier play is left as it is.
    keys.try_emplace(key, 0);
    if (!SoundTemplate::Tem(key)) {
        engine::Log::Write(kMissingKey + key);
        return;
    }
    if (auto sound = Resolve(key))
        keys[key] = Sound2D::PlayEffect(sound->path, sound->isLoop, sound->delay, sound->volume);
}

// Skips the sound-table check and needs only the path resolver. The key is recorded only once its
// path is resolved.
void SampleSound2D::PlayEffect(const std::string& key, bool isLoop, float delay, float volume) {
    if (!OnKey2AudioNoParam) {
        engine::Log::Error(kNoResolver);
        return;
    }
    std::string& path = K().resolved.path;
    if (!OnKey2AudioNoParam(key, path)) return;
    K().sSoundKeys[key] = Sound2D::PlayEffect(path, isLoop, delay, volume);
}

// Music gets no entry in sSoundKeys, so StopEffect cannot reach it by key; StopBackground does.
void SampleSound2D::PlayBackground(const std::string& key, float fadeInDuration) {
    if (auto sound = Resolve(key))
        Sound2D::PlayBackground(sound->path, sound->volume, fadeInDuration);
}

void SampleSound2D::Play3DEffect(engine::GameObject* object, const std::string& key) {
    // Positional ids have their own map because the stop and query methods hand the ids in
    // sSoundKeys to Sound2D.
    auto& keys = K().s3DSoundKeys;
    keys.try_emplace(key, 0);
    if (!SoundTemplate::Tem(key)) {
        engine::Log::Error(kMissing3DKey + key);
        return;
    }
    if (auto sound = Resolve(key))
        keys[key] =
            Sound3D::PlayEffect(object, sound->path, sound->isLoop, sound->delay, sound->volume);
}

// Reaches only the latest effect of the key: if "Coin" was started as id 4 and then 5, this stops
// 5 and 4 plays on. The entry is dropped, so a second call does nothing.
void SampleSound2D::StopEffect(const std::string& key) {
    auto& keys = K().sSoundKeys;
    auto it = keys.find(key);
    if (it == keys.end()) return;
    Sound2D::StopEffect(it->second);
    keys.erase(it);
}

void SampleSound2D::StopAllEffect() {
    Sound2D::StopAllEffect();
    // Only the non-positional keys are forgotten; s3DSoundKeys keeps its entries.
    K().sSoundKeys.clear();
}

// The id stays recorded after the effect ends, so a nonzero id alone does not mean it is playing.
bool SampleSound2D::IsEffectPlaying(const std::string& key) {
    int id = LastId(key);
    return id != 0 && Sound2D::IsEffectPlaying(id);
}

float SampleSound2D::GetEffectTime(const std::string& key) {
    int id = LastId(key);
    return id != 0 ? Sound2D::GetEffectTime(id) : 0.f;
}

engine::AudioSource* SampleSound2D::QueryEffect(const std::string& key) {
    int id = LastId(key);
    return id != 0 ? Sound2D::QueryEffect(id) : nullptr;
}

bool SampleSound2D::IsSoundEffectMute() {
    return Sound2D::IsSoundEffectMute();
}
void SampleSound2D::SetSoundEffectMute(bool mute) {
    Sound2D::SetSoundEffectMute(mute);
}
bool SampleSound2D::IsBackgroundMute() {
    return Sound2D::IsBackgroundMute();
}
void SampleSound2D::SetBackgroundMute(bool mute) {
    Sound2D::SetBackgroundMute(mute);
}
engine::AudioSource* SampleSound2D::GetBackground() {
    return Sound2D::GetBackground();
}
void SampleSound2D::StopBackground() {
    Sound2D::StopBackground();
}

const std::map<std::string, int>& SampleSound2D::sSoundKeys() {
    return K().sSoundKeys;
}
const std::map<std::string, int>& SampleSound2D::s3DSoundKeys() {
    return K().s3DSoundKeys;
}

}  // namespace slingball
