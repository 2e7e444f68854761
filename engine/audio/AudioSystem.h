#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AudioBackend;
class AudioListener;
class AudioSource;

// The audio of one engine: the chosen backend and the clocks of the sources that play, stepped
// by unscaled frame time at the start of every frame (FramePhase::Input); settings changed
// during the frame reach the voices at its end. Created on first use.
// The backend is silent unless UseSdlMixer was chosen.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();

    // The system of the current engine, created on first use; null without an engine.
    static AudioSystem* Current();

    // How UseSdlMixer opens the device.
    enum class DeviceOpening {
        Wait,          // before it returns: false, staying silent, when no device opens
        InBackground,  // on a worker thread: it returns true at once; voices started before the
                       // device is open wait for it, and a device that fails to open is logged
                       // and leaves the backend playing nothing (SdlMixerBackend)
    };

    // Chooses the backend for the current engine and the ones created later. UseSdlMixer opens
    // the default device as `opening` says. Switching stops what plays.
    static void UseSilent();
    static bool UseSdlMixer(DeviceOpening opening = DeviceOpening::Wait);

    AudioBackend& Backend() { return *mBackend; }

    // A source that plays registers itself to be stepped.
    void Enlist(AudioSource* source);
    void AddListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* Listener() const;

    // One frame: every playing source moves on by `seconds`.
    void Step(double seconds);

private:
    // The mixer opened as `opening` says, or the silent backend without one.
    bool SetBackend(std::optional<DeviceOpening> sdlMixer);

    std::unique_ptr<AudioBackend> mBackend;
    std::vector<Ref<AudioSource>> mSources;
    // Step's working lists, kept for their room.
    std::vector<Ref<AudioSource>> mSpareSources;
    std::vector<AudioSource*> mSpareIdle;
    std::vector<Ref<AudioListener>> mListeners;
};

}  // namespace engine
