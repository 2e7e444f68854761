#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace slingball {

// Positional effects: each one plays on a new object placed where the given object stands (the
// position is copied once), fully attenuated by its distance to the listener, and the object is
// destroyed once the effect has ended. Ids count up from 1, apart from Sound2D's.
class Sound3D : public engine::Component {
public:
    // Moves the audio listener to `object`: the one on the facade object "__qxapplication__"
    // and the one this call placed before are removed.
    static void SetAudioListener(engine::GameObject* object);

    static int PlayEffect(engine::GameObject* object, const std::string& clipPath);
    static int PlayEffect(engine::GameObject* object, const std::string& clipPath, float delay);
    // The id of the started effect; 0 (with a logged error) for no object.
    static int PlayEffect(engine::GameObject* object, const std::string& clipPath, bool isLoop,
                          float delay, float volume);

    static engine::AudioSource* QueryEffect(int id);
    static float GetEffectTime(int id);
    static bool IsEffectPlaying(int id);
    // Stopping also destroys the effect's object: once forgotten nothing else would.
    static void StopEffect(int id);
    static void StopAllEffect();

    static Sound3D* Instance();
    // Effects still recorded (tests and dumps).
    static size_t RunningCount();

    void Awake() override;
    void Update() override;

private:
    std::vector<int> mWaitRemoveList;
};

}  // namespace slingball
