/*
 * Ties voice ids to mixer channels and keeps one decoded chunk per clip. While the device opens,
 * StartVoice only queues; afterwards it goes through PlayOnChannel, which gets the chunk from
 * ChunkFor and records the voice in both mVoices and mChannelOwner. A voice is current only while
 * the two agree, so calls with the id of an ended voice do nothing. Update takes the result of a
 * background opening, forgets ended voices and then frees unused chunks, in that order.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AlsaErrorSilencer.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

// Gain 0.5 gives 64 of 128; gains above 1, which one-shots can have, play at full volume.
int MixerVolume(float gain) {
    return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME));
}
}  // namespace

bool SdlMixerBackend::OpenDefaultDevice(std::string& error) {
    SilenceAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio subsystem: ") + SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        // Undone here because the destructor shuts nothing down unless mOpen is set.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

SdlMixerBackend::SdlMixerBackend(DeviceOpener opener) : mOpenDevice(std::move(opener)) {}

SdlMixerBackend::~SdlMixerBackend() {
    // Destroying a joinable std::thread terminates the program. If the worker did open the device,
    // this sets mOpen and the steps below close it.
    if (IsOpening()) FinishOpening();
    if (!mOpen) return;
    // Channels stop before the chunks they read are freed, and the mixer closes after that.
    Mix_HaltChannel(-1);
    for (auto& [id, decoded] : mChunks)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    mChunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Open() {
    if (mOpen) return true;
    // With a worker under way the opener is not called again; FinishOpening blocks until it ends.
    if (!IsOpening()) mOpenerResult = mOpenDevice(mOpenerError);
    return FinishOpening();
}

void SdlMixerBackend::OpenInBackground() {
    if (mOpen || IsOpening()) return;
    // Reset before the thread starts, or it could overwrite the worker's true.
    mOpenerDone = false;
    mOpener = std::thread([this] {
        mOpenerResult = mOpenDevice(mOpenerError);
        // Set last, so that an Update that sees it has next to no wait in the join.
        mOpenerDone.store(true, std::memory_order_release);
    });
}

bool SdlMixerBackend::FinishOpening() {
    // The join makes the worker's result and error readable here and turns IsOpening false. Open
    // without a worker has nothing to join.
    if (mOpener.joinable()) mOpener.join();
    std::map<int, WaitingVoice> waiting = std::move(mWaiting);
    mWaiting.clear();
    if (!mOpenerResult) {
        Log::Error("Audio: " + mOpenerError);
        return false;
    }
    // The owner table is sized by the count the mixer reports, not the one asked for.
    int channels = Mix_AllocateChannels(kInitialChannels);
    mChannelOwner.assign(channels, 0);
    mOpen = true;
    for (auto& [voice, wait] : waiting)
        if (PlayOnChannel(voice, wait.clip, wait.loop, wait.gain) && wait.paused)
            PauseVoice(voice, true);
    return true;
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = mChunks.find(clip->GetInstanceID());
    // Can be null, for a clip that failed to decode before.
    if (it != mChunks.end()) return it->second.chunk;
    Mix_Chunk* chunk = Mix_LoadWAV(clip->File().string().c_str());
    if (!chunk)
        Log::Error("Audio: " + clip->File().string() + ": cannot be decoded: " + Mix_GetError());
    // A failure is remembered too, so a broken clip is reported once.
    mChunks[clip->GetInstanceID()] = Decoded{clip, chunk};
    return chunk;
}

int SdlMixerBackend::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) {
    if (!clip) return 0;
    if (IsOpening()) {
        // The id is handed out before anything plays, so the caller can stop, pause or change the
        // voice while it waits.
        int voice = mNextVoice++;
        mWaiting[voice] = WaitingVoice{clip, loop, gain, false};
        return voice;
    }
    if (!mOpen) return 0;
    int voice = mNextVoice;
    if (!PlayOnChannel(voice, clip, loop, gain)) return 0;
    // An id is used up only when the voice plays. Ids start at 1, which leaves 0 for failure.
    ++mNextVoice;
    return voice;
}

bool SdlMixerBackend::PlayOnChannel(int voice, const std::shared_ptr<AudioClip>& clip, bool loop,
                                    float gain) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && static_cast<int>(mChannelOwner.size()) < kMaxChannels) {
        // Grows from 32 to 64, 128 and 256 channels; at the limit, a voice that finds none free is
        // not played.
        int channels = Mix_AllocateChannels(
            std::min<int>(kMaxChannels, static_cast<int>(mChannelOwner.size()) * 2));
        mChannelOwner.resize(channels, 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) return false;
    if (channel >= static_cast<int>(mChannelOwner.size())) mChannelOwner.resize(channel + 1, 0);
    // A mixer channel keeps the volume of its last voice, so it is set for each new one.
    Mix_Volume(channel, MixerVolume(gain));
    // The channel may have held a voice that ended by itself.
    if (int previous = mChannelOwner[channel]) mVoices.erase(previous);
    mChannelOwner[channel] = voice;
    mVoices[voice] = VoiceEntry{channel, chunk};
    return true;
}

int SdlMixerBackend::ChannelOf(int voice) const {
    auto it = mVoices.find(voice);
    if (it == mVoices.end()) return -1;
    int channel = it->second.channel;
    // If voice 5 were still listed on channel 3 after voice 9 took it, the owner would be 9 and
    // the answer -1, so stopping 5 could not silence 9.
    if (channel < 0 || channel >= static_cast<int>(mChannelOwner.size()) ||
        mChannelOwner[channel] != voice)
        return -1;
    return channel;
}

void SdlMixerBackend::StopVoice(int voice) {
    // A voice stopped while waiting must not start once the device opens.
    mWaiting.erase(voice);
    int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        mChannelOwner[channel] = 0;
    }
    mVoices.erase(voice);
}

void SdlMixerBackend::PauseVoice(int voice, bool paused) {
    if (auto it = mWaiting.find(voice); it != mWaiting.end()) it->second.paused = paused;
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void SdlMixerBackend::SetVoiceGain(int voice, float gain) {
    if (auto it = mWaiting.find(voice); it != mWaiting.end()) it->second.gain = gain;
    int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(gain));
}

bool SdlMixerBackend::IsVoiceSounding(int voice) const {
    int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == mVoices.at(voice).chunk;
}

void SdlMixerBackend::Update() {
    // Joins only after the worker has reported, so a slow device does not hold up the frame.
    if (IsOpening() && mOpenerDone.load(std::memory_order_acquire)) FinishOpening();
    if (!mOpen) return;
    // Forget voices whose channel went quiet, then free clips nobody holds or plays.
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        int channel = it->second.channel;
        bool owned = channel >= 0 && channel < static_cast<int>(mChannelOwner.size()) &&
                     mChannelOwner[channel] == it->first;
        // Mix_Playing also counts a paused channel as playing, so paused voices are kept.
        if (owned && !Mix_Playing(channel)) {
            mChannelOwner[channel] = 0;
            owned = false;
        }
        it = owned ? std::next(it) : mVoices.erase(it);
    }
    for (auto it = mChunks.begin(); it != mChunks.end();) {
        if (!it->second.clip.expired()) {
            ++it;
            continue;
        }
        Mix_Chunk* chunk = it->second.chunk;
        // The clip can be gone while a channel still plays its chunk; the entry then stays until a
        // later Update finds that voice ended. A failed decode has a null chunk, which no voice
        // uses, so its entry goes at once.
        bool inUse = std::any_of(mVoices.begin(), mVoices.end(),
                                 [chunk](const auto& v) { return v.second.chunk == chunk; });
        if (inUse) {
            ++it;
            continue;
        }
        if (chunk) Mix_FreeChunk(chunk);
        it = mChunks.erase(it);
    }
}

}  // namespace engine
