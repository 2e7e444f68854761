/*
 * Plays 2D effects and one music track through audio sources added to the Sound2D component's
 * object. PlayEffect gives each effect a new id and reuses an idle source when there is one;
 * Update drops the ids of effects that have ended, while their sources stay for reuse. Music has a
 * source of its own, with an optional fade-in. All of this state lives in one per-engine State,
 * and Awake must have run before anything can play. The mute switches are read from PlayerPrefs on
 * first use and written back on each change.
 */
#include "core/Sound2D.h"

#include "core/SoundEffects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball {

namespace {

constexpr std::string_view kEffectMuteKey = "IsSoundEffectMute";
constexpr std::string_view kBackgroundMuteKey = "IsBackgroundMute";

// The state of the 2D sound. Each engine is a new run of the game: its first access starts
// from the initial values (the mute switches are read from storage again).
struct State {
    engine::Ref<Sound2D> _instance;
    // True until the stored switch has been read or set, so PlayerPrefs is read at most once per
    // engine for it.
    bool sFirstReadSoundEffectMute = true;
    bool sIsSoundEffectMute = false;
    bool sFirstReadBackgroundMute = true;
    bool sIsBackgroundMute = false;
    engine::Ref<engine::AudioSource> sAudioBackgroundSource;
    // Path of the music last started, compared in PlayBackground so that asking for the running
    // track again does not restart it.
    std::string sLastClipResName;
    // Id to source for effects not yet stopped or swept; several ids may have used one source, but
    // only the newest keeps its entry.
    EffectSources sAudioEffectSources{engine::ObjectMemory()};
    // The effect sources created so far, idle ones included. Entries are not removed, so the loops
    // over it skip dead references.
    std::vector<engine::Ref<engine::AudioSource>> sAudioEffectSourceBuffer;
    int sAutomaticId = 0;
};

constinit engine::EngineLocal<State> gState;

State& S() {
    return gState.Get();
}

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

}  // namespace

Sound2D* Sound2D::Instance() {
    return S()._instance.Get();
}

// The latest component to wake becomes the instance, and new sources are added to its object.
void Sound2D::Awake() {
    S()._instance = this;
    gameObject()->AddComponent<engine::AudioListener>();
}

void Sound2D::Update() {
    State& s = S();
    // Ids are collected first and erased afterwards, because erasing inside the range-for would
    // invalidate its iterator.
    for (auto& [id, source] : s.sAudioEffectSources)
        if (!source || !source->isPlaying()) mWaitRemoveList.push_back(id);
    for (int id : mWaitRemoveList) s.sAudioEffectSources.erase(id);
    mWaitRemoveList.clear();
}

int Sound2D::PlayEffect(const std::string& clipPath) {
    return PlayEffect(clipPath, false, 0, 1.0f);
}

int Sound2D::PlayEffect(const std::string& clipPath, float delay) {
    return PlayEffect(clipPath, false, delay, 1.0f);
}

int Sound2D::PlayEffect(const std::string& clipPath, bool isLoop, float delay, float volume) {
    State& s = S();
    Sound2D* owner = s._instance.Get();
    if (!owner || owner->IsDestroyed()) {
        engine::Log::Error("Sound2D: no Sound2D component to play '" + clipPath + "'");
        return 0;
    }
    // Counting up before use makes the first id 1, which leaves 0 free to mean that nothing was
    // played.
    int id = ++s.sAutomaticId;

    engine::AudioSource* source = nullptr;
    for (auto& pooled : s.sAudioEffectSourceBuffer)
        if (pooled && !pooled->isPlaying()) {
            source = pooled.Get();
            break;
        }
    // For example, if id 7 ended on this source and id 8 takes it over, a leftover entry would let
    // StopEffect(7) cut off 8.
    if (source) {
        // Ids of effects that ended on this source and have not been swept yet must not see
        // the new effect as theirs.
        std::erase_if(s.sAudioEffectSources,
                      [source](const auto& entry) { return entry.second == source; });
    } else {
        // A source is added only when no existing one is idle, so their number follows the peak of
        // overlapping effects.
        source = owner->gameObject()->AddComponent<engine::AudioSource>();
        s.sAudioEffectSourceBuffer.emplace_back(source);
    }
    s.sAudioEffectSources[id] = source;

    source->playOnAwake = false;
    StartEffect(*source, clipPath, isLoop, delay, volume);
    return id;
}

void Sound2D::PlayBackground(const std::string& clipPath, float volume, float fadeInDuration) {
    State& s = S();
    Sound2D* owner = s._instance.Get();
    if (!owner || owner->IsDestroyed()) {
        engine::Log::Error("Sound2D: no Sound2D component to play the music '" + clipPath + "'");
        return;
    }
    if (!s.sAudioBackgroundSource) {
        engine::AudioSource* created = owner->gameObject()->AddComponent<engine::AudioSource>();
        created->playOnAwake = false;
        s.sAudioBackgroundSource = created;
    }
    engine::AudioSource* music = s.sAudioBackgroundSource.Get();
    // The running track is left alone, so a different volume or fade passed with the same path has
    // no effect.
    if (music->isPlaying() && s.sLastClipResName == clipPath) return;

    s.sLastClipResName = clipPath;
    music->clip = LoadClip(clipPath);
    music->loop = true;
    music->mute = IsBackgroundMute();
    music->volume = 0;
    // A fade still running from the previous track would keep writing the volume. It must be
    // killed before DOFade starts the new one, or the kill would end that one too.
    engine::TweenManager::Kill(music);
    if (fadeInDuration > 0)
        engine::DOFade(music, volume, fadeInDuration);
    else
        music->volume = volume;
    music->Play();
}

// Returns null while the music source exists but is not playing.
engine::AudioSource* Sound2D::GetBackground() {
    engine::AudioSource* music = S().sAudioBackgroundSource.Get();
    return music && music->isPlaying() ? music : nullptr;
}

void Sound2D::StopBackground() {
    State& s = S();
    engine::AudioSource* music = s.sAudioBackgroundSource.Get();
    if (music && music->isPlaying()) {
        music->Stop();
        s.sLastClipResName.clear();
    }
}

engine::AudioSource* Sound2D::QueryEffect(int id) {
    return PlayingEffect(S().sAudioEffectSources, id);
}

float Sound2D::GetEffectTime(int id) {
    engine::AudioSource* source = QueryEffect(id);
    return source ? source->time() : 0.f;
}

bool Sound2D::IsEffectPlaying(int id) {
    return QueryEffect(id) != nullptr;
}

// An id that was already swept or stopped is ignored. The source itself stays in the buffer for
// the next effect.
void Sound2D::StopEffect(int id) {
    State& s = S();
    auto it = s.sAudioEffectSources.find(id);
    if (it == s.sAudioEffectSources.end()) return;
    if (engine::AudioSource* source = it->second.Get()) source->Stop();
    s.sAudioEffectSources.erase(it);
}

void Sound2D::StopAllEffect() {
    State& s = S();
    for (auto& [id, source] : s.sAudioEffectSources)
        if (source) source->Stop();
    s.sAudioEffectSources.clear();
}

bool Sound2D::IsSoundEffectMute() {
    State& s = S();
    if (s.sFirstReadSoundEffectMute) {
        s.sFirstReadSoundEffectMute = false;
        // Only a stored 1 means muted; a missing entry reads as 0, so sound is on by default.
        s.sIsSoundEffectMute = engine::PlayerPrefs::GetInt(kEffectMuteKey, 0) == 1;
    }
    return s.sIsSoundEffectMute;
}

void Sound2D::SetSoundEffectMute(bool mute) {
    State& s = S();
    engine::PlayerPrefs::SetInt(kEffectMuteKey, mute ? 1 : 0);
    // The value just set is current, so a later IsSoundEffectMute need not read storage again.
    s.sFirstReadSoundEffectMute = false;
    s.sIsSoundEffectMute = mute;
    // Covers idle sources as well as playing ones.
    for (auto& source : s.sAudioEffectSourceBuffer)
        if (source) source->mute = mute;
}

bool Sound2D::IsBackgroundMute() {
    State& s = S();
    if (s.sFirstReadBackgroundMute) {
        s.sFirstReadBackgroundMute = false;
        s.sIsBackgroundMute = engine::PlayerPrefs::GetInt(kBackgroundMuteKey, 0) == 1;
    }
    return s.sIsBackgroundMute;
}

void Sound2D::SetBackgroundMute(bool mute) {
    State& s = S();
    engine::PlayerPrefs::SetInt(kBackgroundMuteKey, mute ? 1 : 0);
    s.sFirstReadBackgroundMute = false;
    s.sIsBackgroundMute = mute;
    // Without a music source yet, the switch is only remembered; PlayBackground applies it when a
    // track starts.
    if (engine::AudioSource* music = s.sAudioBackgroundSource.Get()) music->mute = mute;
}

// Counts live effect sources, playing or idle; the music source is not among them.
size_t Sound2D::EffectSourceCount() {
    size_t n = 0;
    for (auto& source : S().sAudioEffectSourceBuffer)
        if (source) ++n;
    return n;
}

static const engine::ComponentRegistration<Sound2D> kSound2D("Sound2D");

}  // namespace slingball
