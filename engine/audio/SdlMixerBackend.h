#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: each voice plays on a mixer channel (more are allocated when all are
// busy); clips are decoded on first play (WAV and OGG) and freed once nothing holds the clip.
// Voices always start at the beginning of their clip.
//
// The device may open on a worker thread (probing a missing device takes tens of milliseconds).
// Until it is open, started voices wait: on the first Update after it opened they start from
// the beginning of their clip, with the gain and pause they have by then (the audio system's
// clocks still end them, so a short sound loses what the wait took of it); when it fails to
// open, the failure is logged and the waiting voices are dropped. The mixer is used only on the
// calling thread and only once the worker has finished and been joined, never half-open.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the audio device: true when it opened, else false with the reason in `error`. Runs
    // on the worker thread with OpenInBackground.
    using DeviceOpener = std::function<bool(std::string& error)>;
    // SDL's audio subsystem, SDL_mixer with OGG, and the default device.
    static bool OpenDefaultDevice(std::string& error);

    explicit SdlMixerBackend(DeviceOpener opener = OpenDefaultDevice);
    // Waits for an opening under way, then closes the device.
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    // Opens the device, or waits for the opening OpenInBackground started; false (with a logged
    // error) when none opens.
    bool Open();
    // Starts opening the device on a worker thread and returns at once; Update (or Open) takes
    // the result on this thread.
    void OpenInBackground();
    bool IsOpen() const { return mOpen; }
    // True from OpenInBackground until the result is taken.
    bool IsOpening() const { return mOpener.joinable(); }

    const char* Name() const override { return "sdl_mixer"; }
    int StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float gain) override;
    void StopVoice(int voice) override;
    void PauseVoice(int voice, bool paused) override;
    void SetVoiceGain(int voice, float gain) override;
    void Update() override;

    // True while the mixer still plays that voice (for tests).
    bool IsVoiceSounding(int voice) const;
    // True while that voice waits for the device to open (for tests).
    bool IsVoiceWaiting(int voice) const { return mWaiting.contains(voice); }

private:
    struct Decoded {
        std::weak_ptr<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    struct VoiceEntry {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };

    // A voice started before the device opened.
    struct WaitingVoice {
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        float gain = 0;
        bool paused = false;
    };

    // Joins the worker and takes its result: the device in use, or the failure logged.
    bool FinishOpening();
    // Plays `clip` on a free channel (allocating more when all are busy) as `voice`.
    bool PlayOnChannel(int voice, const std::shared_ptr<AudioClip>& clip, bool loop, float gain);
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    // The channel of a voice that still owns it, or -1.
    int ChannelOf(int voice) const;

    DeviceOpener mOpenDevice;
    std::thread mOpener;
    std::atomic<bool> mOpenerDone{false};
    bool mOpenerResult = false;  // written by the worker, read after the join
    std::string mOpenerError;
    std::map<int, WaitingVoice> mWaiting;  // by voice, so they start in the order made
    bool mOpen = false;
    std::unordered_map<uint64_t, Decoded> mChunks;
    std::unordered_map<int, VoiceEntry> mVoices;
    std::vector<int> mChannelOwner;  // voice on each channel, 0 for none
    int mNextVoice = 1;
};

}  // namespace engine
