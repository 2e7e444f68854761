#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace slingball {

// The key-based front of the game's sound: game code plays "Coin" or "BGM2", never a file. A key
// is resolved to its clip and settings by the installed resolvers (the facade installs
// Sound2DKey2AudioProxy at start-up) and played through Sound2D (or Sound3D). The id of the last
// effect started for each key is kept, so the key can be asked about or stopped.
class SampleSound2D {
public:
    // Key -> clip path, loop, delay and volume; false when the key cannot be resolved.
    using Key2Audio = std::function<bool(const std::string& key, std::string& clipPath,
                                         bool& isLoop, float& delay, float& volume)>;
    // Key -> clip path only.
    using Key2AudioNoParam = std::function<bool(const std::string& key, std::string& clipPath)>;

    static inline Key2Audio OnKey2Audio;
    static inline Key2AudioNoParam OnKey2AudioNoParam;

    // Plays the key with the settings of its sound-table row. A key without a row logs a
    // warning and plays nothing (it is still recorded, with id 0).
    static void PlayEffect(const std::string& key);
    // Plays the key's clip with the given settings instead of the table's.
    static void PlayEffect(const std::string& key, bool isLoop, float delay, float volume);
    // The key's clip as the music at its table volume, fading in over `fadeInDuration`.
    static void PlayBackground(const std::string& key, float fadeInDuration);
    // PlayEffect(key) as a positional effect where `object` stands.
    static void Play3DEffect(engine::GameObject* object, const std::string& key);

    // Through the last non-positional effect started for the key.
    static void StopEffect(const std::string& key);
    static void StopAllEffect();
    static bool IsEffectPlaying(const std::string& key);
    static float GetEffectTime(const std::string& key);
    static engine::AudioSource* QueryEffect(const std::string& key);

    static bool IsSoundEffectMute();
    static void SetSoundEffectMute(bool mute);
    static bool IsBackgroundMute();
    static void SetBackgroundMute(bool mute);
    static engine::AudioSource* GetBackground();
    static void StopBackground();

    // Key -> id of its last non-positional / positional effect (0: none started).
    static const std::map<std::string, int>& sSoundKeys();
    static const std::map<std::string, int>& s3DSoundKeys();
};

}  // namespace slingball
