/*
 * Plays generated WAV files through the keyed facade SampleSound2D and the players below it,
 * Sound2D and Sound3D. A key is resolved through static hooks to a row of the test's sound table,
 * the clip then plays under a numeric id, and the facade records that id per key, separately for
 * 2D and 3D. Later questions and stops by key go through this record. Hooks, configuration and
 * stored preferences are shared static state, so the fixture sets them up for a test and clears
 * them again before the engine is torn down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "config/ConfigManager.h"
#include "core/SampleSound2D.h"
#include "core/Sound2D.h"
#include "core/Sound2DKey2AudioProxy.h"
#include "core/Sound3D.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace slingball;

namespace {

// A silent mono 16-bit PCM file of `seconds`.
std::string Wav(float seconds) {
    const uint32_t rate = 8000;
    // Two bytes per sample: 0.2 s gives 1600 samples, so 3200 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::string out;
    // Appends the value's bytes in memory order. WAV fields are little-endian, so the header comes
    // out right on a little-endian host.
    auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    out += "RIFF";
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's header make 36, then the samples. For 0.2 s that is 3236.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    // The format chunk is 16 bytes long and holds PCM format 1, one channel, the sample rate,
    // 16000 bytes per second, 2 bytes per sample and 16 bits.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    out.append(dataBytes, '\0');
    return out;
}

// The sound table of these tests: key, clip, delay, volume, loop.
constexpr const char* kSoundTable =
    "Coin%^%Sounds/short%^%0%^%0.6%^%False%-%"
    "rolling%^%Sounds/long%^%0%^%0.8%^%True%-%"
    "Later%^%Sounds/short%^%0.5%^%1%^%False%-%"
    "BGM2%^%Sounds/music%^%0%^%0.7%^%True%-%"
    "BGM3%^%Sounds/long%^%0%^%0.5%^%True%-%"
    "NoClip%^%Sounds/none%^%0%^%1%^%False";

class SoundTest : public testing_support::EngineFixture {
protected:
    // The constructor runs before SetUp, so the clips are on disk before a test can load one.
    // Their lengths matter: tests wait for the 0.2 s clip to end, while the 2 s and 3 s clips keep
    // running.
    SoundTest() {
        dir.Write("Sounds/short.wav", Wav(0.2f));
        dir.Write("Sounds/long.wav", Wav(2.0f));
        dir.Write("Sounds/music.wav", Wav(3.0f));
    }
    std::filesystem::path AssetRoot() const override { return dir.Path(); }

    void SetUp() override {
        EngineFixture::SetUp();
        PlayerPrefs::DeleteAll();
        ConfigManager::ResetForTests();
        ConfigManager::SetTextSource([](std::string_view name) -> std::optional<std::string> {
            // Any other table name gets an empty text, not nullopt.
            return name == "SoundTemplate" ? std::string(kSoundTable) : std::string();
        });
        SampleSound2D::OnKey2Audio = Sound2DKey2AudioProxy::OnKey2Audio;
        SampleSound2D::OnKey2AudioNoParam = Sound2DKey2AudioProxy::OnKey2AudioNoParam;
    }
    void TearDown() override {
        // The hooks are static, so a resolver left here would still answer in a later test.
        SampleSound2D::OnKey2Audio = nullptr;
        SampleSound2D::OnKey2AudioNoParam = nullptr;
        ConfigManager::ResetForTests();
        PlayerPrefs::DeleteAll();
        EngineFixture::TearDown();
    }

    // The facade's object with its two sound components, as the application sets it up.
    GameObject* MakeFacade() {
        facade = GameObject::Create("__qxapplication__");
        DontDestroyOnLoad(facade);
        // Sound2D and Sound3D are called through static methods, yet without these components
        // PlayEffect returns id 0, as the last test shows.
        facade->AddComponent<Sound2D>();
        facade->AddComponent<Sound3D>();
        return facade;
    }
    // Returns the id last recorded for a 2D key. -1 means nothing is recorded, while 0 means the
    // key was asked for but could not be resolved.
    int KeyId(const std::string& key) const {
        auto it = SampleSound2D::sSoundKeys().find(key);
        return it == SampleSound2D::sSoundKeys().end() ? -1 : it->second;
    }

    testing_support::TempDir dir;
    GameObject* facade = nullptr;
};

TEST_F(SoundTest, AKeyPlaysWithItsTableSettingsUntilTheClipEnds) {
    MakeFacade();
    SampleSound2D::PlayEffect("Coin");
    AudioSource* source = SampleSound2D::QueryEffect("Coin");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject(), facade);
    // The volume of 0.6 and the missing loop come from the Coin row of the table.
    EXPECT_FLOAT_EQ(source->volume, 0.6f);
    EXPECT_FALSE(source->loop);
    EXPECT_FALSE(source->mute);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_EQ(KeyId("Coin"), 1);
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying("Coin"));

    Step(6);
    EXPECT_NEAR(SampleSound2D::GetEffectTime("Coin"), 0.1f, 0.02f);
    // With the 0.1 s already played this makes 0.3 s, past the end of the 0.2 s clip. The key then
    // yields no source and a time of 0.
    RunFor(0.2);
    EXPECT_FALSE(SampleSound2D::IsEffectPlaying("Coin"));
    EXPECT_EQ(SampleSound2D::QueryEffect("Coin"), nullptr);
    EXPECT_FLOAT_EQ(SampleSound2D::GetEffectTime("Coin"), 0);
}

TEST_F(SoundTest, ADelayedEffectCountsAsPlayingWhileItWaits) {
    MakeFacade();
    SampleSound2D::PlayEffect("Later");
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying("Later"));
    // The row delays the clip by 0.5 s. At 0.3 s it still waits, so its time is 0; at 0.6 s it is
    // about 0.1 s into its 0.2 s.
    RunFor(0.3);
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying("Later"));
    EXPECT_FLOAT_EQ(SampleSound2D::GetEffectTime("Later"), 0);
    RunFor(0.3);
    EXPECT_GT(SampleSound2D::GetEffectTime("Later"), 0);
}

TEST_F(SoundTest, TheSameKeyTwiceOverlapsAndOnlyTheSecondIsStoppedByKey) {
    MakeFacade();
    SampleSound2D::PlayEffect("rolling");
    int first = KeyId("rolling");
    // The row loops, so the first effect cannot end by itself. The record keeps one id per key,
    // and this call overwrites the first one, which can then be reached by its id alone.
    SampleSound2D::PlayEffect("rolling");
    int second = KeyId("rolling");
    EXPECT_NE(first, second);
    EXPECT_EQ(Sound2D::EffectSourceCount(), 2u);
    EXPECT_TRUE(Sound2D::IsEffectPlaying(first));

    SampleSound2D::StopEffect("rolling");
    EXPECT_FALSE(Sound2D::IsEffectPlaying(second));
    EXPECT_TRUE(Sound2D::IsEffectPlaying(first));
    EXPECT_EQ(KeyId("rolling"), -1);       // forgotten
    SampleSound2D::StopEffect("rolling");  // nothing recorded: nothing happens
    EXPECT_TRUE(Sound2D::IsEffectPlaying(first));
}

TEST_F(SoundTest, AFinishedEffectsSourceIsReused) {
    MakeFacade();
    for (int i = 0; i < 3; ++i) {
        SampleSound2D::PlayEffect("Coin");
        // 0.3 s outlasts the 0.2 s clip, so the source is free again before the next play. Three
        // plays thus share one source, while the ids still count up to 3.
        RunFor(0.3);
    }
    EXPECT_EQ(Sound2D::EffectSourceCount(), 1u);
    EXPECT_EQ(KeyId("Coin"), 3);
}

TEST_F(SoundTest, AnEndedEffectsIdDoesNotFollowItsSourceToTheNextEffect) {
    MakeFacade();
    int first = Sound2D::PlayEffect("Sounds/long");
    Sound2D::QueryEffect(first)->Stop();  // ends without the sweep having seen it
    int second = Sound2D::PlayEffect("Sounds/long");
    EXPECT_EQ(Sound2D::EffectSourceCount(), 1u);
    EXPECT_TRUE(Sound2D::IsEffectPlaying(second));
    // Both ids were given to the same source. The first must have lost its hold on it, or stopping
    // the first would silence the second effect.
    EXPECT_FALSE(Sound2D::IsEffectPlaying(first));
    Sound2D::StopEffect(first);
    EXPECT_TRUE(Sound2D::IsEffectPlaying(second));
}

TEST_F(SoundTest, IdsCountUpFromOneApartFor2DAnd3D) {
    MakeFacade();
    // The overloads of a class draw from one counter. Calls to the other class come in between and
    // leave no gap: 2D reaches 3 while 3D reaches 2.
    EXPECT_EQ(Sound2D::PlayEffect("Sounds/short"), 1);
    EXPECT_EQ(Sound2D::PlayEffect("Sounds/short", 0.1f), 2);
    EXPECT_EQ(Sound3D::PlayEffect(facade, "Sounds/short"), 1);
    EXPECT_EQ(Sound2D::PlayEffect("Sounds/short", true, 0, 0.5f), 3);
    EXPECT_EQ(Sound3D::PlayEffect(facade, "Sounds/short", 0.2f), 2);
}

TEST_F(SoundTest, AKeyWithoutARowWarnsAndIsRecordedWithIdZero) {
    MakeFacade();
    LogCapture capture;
    SampleSound2D::PlayEffect("HitTarget9");
    EXPECT_TRUE(capture.Contains("确认音效配置表！key不存在HitTarget9"));
    // 0 cannot be mistaken for a playing effect, because real ids start at 1.
    EXPECT_EQ(KeyId("HitTarget9"), 0);
    EXPECT_FALSE(SampleSound2D::IsEffectPlaying("HitTarget9"));
    EXPECT_EQ(Sound2D::EffectSourceCount(), 0u);

    // The 3D path has a warning text and a key record of its own, so it is checked separately.
    SampleSound2D::Play3DEffect(facade, "HitTarget9");
    EXPECT_TRUE(capture.Contains("确实音效配置表！HitTarget9"));
    EXPECT_EQ(SampleSound2D::s3DSoundKeys().at("HitTarget9"), 0);
}

TEST_F(SoundTest, WithoutAResolverNothingPlays) {
    MakeFacade();
    SampleSound2D::OnKey2Audio = nullptr;
    SampleSound2D::OnKey2AudioNoParam = nullptr;
    LogCapture capture;
    SampleSound2D::PlayEffect("Coin");
    SampleSound2D::PlayEffect("Coin", false, 0, 1);
    SampleSound2D::PlayBackground("BGM2", 0);
    SampleSound2D::Play3DEffect(facade, "Coin");
    // One warning for each of the four calls above: both forms of PlayEffect, the background and
    // the 3D effect.
    EXPECT_EQ(capture.Count("必须做一个Key转audio信息的代理！"), 4);
    EXPECT_EQ(KeyId("Coin"), 0);
    EXPECT_EQ(Sound2D::EffectSourceCount(), 0u);
    EXPECT_EQ(SampleSound2D::GetBackground(), nullptr);
}

TEST_F(SoundTest, GivenSettingsReplaceTheTables) {
    MakeFacade();
    // The Coin row says no loop and volume 0.6; the arguments must win over both.
    SampleSound2D::PlayEffect("Coin", true, 0, 0.25f);
    AudioSource* source = SampleSound2D::QueryEffect("Coin");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 0.25f);
    RunFor(0.5);
    EXPECT_TRUE(SampleSound2D::IsEffectPlaying("Coin"));  // looping past the clip's end
}

TEST_F(SoundTest, TheRunningMusicTrackIsNotRestarted) {
    MakeFacade();
    SampleSound2D::PlayBackground("BGM2", 0);
    AudioSource* music = SampleSound2D::GetBackground();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);
    RunFor(1.0);
    SampleSound2D::PlayBackground("BGM2", 0);
    // A restart would have put the time back to 0.
    EXPECT_NEAR(music->time(), 1.0f, 0.05f);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);

    SampleSound2D::PlayBackground("BGM3", 0);  // another track starts over
    // The one music source is reused for the new track, so the pointer taken earlier stays good
    // for the checks below.
    EXPECT_EQ(SampleSound2D::GetBackground(), music);
    EXPECT_FLOAT_EQ(music->time(), 0);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    SampleSound2D::StopBackground();
    EXPECT_EQ(SampleSound2D::GetBackground(), nullptr);
    SampleSound2D::PlayBackground("BGM3", 0);  // stopped: the same track plays again
    EXPECT_NE(SampleSound2D::GetBackground(), nullptr);
}

TEST_F(SoundTest, MusicFadesInFromSilence) {
    MakeFacade();
    SampleSound2D::PlayBackground("BGM2", 1.0f);
    AudioSource* music = SampleSound2D::GetBackground();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->volume, 0);
    // Halfway through the 1 s fade the volume lies between silence and the row's 0.7. The bounds
    // are wide, so the test does not fix the shape of the curve. Another 0.6 s makes 1.1 s, after
    // which the full volume must be reached.
    RunFor(0.5);
    EXPECT_GT(music->volume, 0.1f);
    EXPECT_LT(music->volume, 0.7f);
    RunFor(0.6);
    EXPECT_FLOAT_EQ(music->volume, 0.7f);

    // A new track cancels the running fade and starts its own.
    SampleSound2D::PlayBackground("BGM3", 2.0f);
    RunFor(0.1);
    // Only 0.1 s of the 2 s fade has passed, so the volume is below BGM3's 0.5. The 0.7 left over
    // from BGM2 would fail here.
    EXPECT_LT(music->volume, 0.5f);
}

TEST_F(SoundTest, AMissingMusicKeyIsReportedAndPlaysNothing) {
    MakeFacade();
    LogCapture capture;
    SampleSound2D::PlayBackground("BGM9", 0);
    EXPECT_TRUE(capture.Contains("BGM9"));
    EXPECT_EQ(SampleSound2D::GetBackground(), nullptr);
}

TEST_F(SoundTest, MutingEffectsAppliesAtOnceAndIsStored) {
    MakeFacade();
    SampleSound2D::PlayEffect("rolling");
    AudioSource* looped = SampleSound2D::QueryEffect("rolling");
    SampleSound2D::Play3DEffect(facade, "rolling");
    Step();
    AudioSource* positional = Sound3D::QueryEffect(SampleSound2D::s3DSoundKeys().at("rolling"));
    ASSERT_NE(positional, nullptr);
    // The object playing a positional effect is named after the clip's file, "long", not after the
    // key "rolling".
    EXPECT_EQ(positional->gameObject()->name(), "(sound3d) long");

    SampleSound2D::SetSoundEffectMute(true);
    EXPECT_TRUE(looped->mute);
    EXPECT_FALSE(positional->mute);  // positional effects keep their setting
    EXPECT_EQ(PlayerPrefs::GetInt("IsSoundEffectMute"), 1);
    EXPECT_TRUE(SampleSound2D::IsSoundEffectMute());
    SampleSound2D::PlayEffect("Coin");
    // An effect started while muted takes the setting over, so it is not only sources already
    // playing that are silenced.
    EXPECT_TRUE(SampleSound2D::QueryEffect("Coin")->mute);

    SampleSound2D::SetSoundEffectMute(false);
    EXPECT_FALSE(looped->mute);
    EXPECT_EQ(PlayerPrefs::GetInt("IsSoundEffectMute"), 0);
}

TEST_F(SoundTest, StoredSwitchesAreReadOnceAtTheFirstQuestion) {
    // Both values are stored before anything asks for them, because the first question fills the
    // cache.
    PlayerPrefs::SetInt("IsBackgroundMute", 1);
    PlayerPrefs::SetInt("IsSoundEffectMute", 2);  // only 1 means muted
    MakeFacade();
    SampleSound2D::PlayBackground("BGM2", 0);
    EXPECT_TRUE(SampleSound2D::GetBackground()->mute);
    EXPECT_FALSE(SampleSound2D::IsSoundEffectMute());

    PlayerPrefs::SetInt("IsBackgroundMute", 0);  // the cache answers from now on
    EXPECT_TRUE(SampleSound2D::IsBackgroundMute());

    // Unlike the direct write to the preferences above, the setter changes the cached answer, the
    // source that is playing and the stored value together.
    SampleSound2D::SetBackgroundMute(false);
    EXPECT_FALSE(SampleSound2D::GetBackground()->mute);
    EXPECT_EQ(PlayerPrefs::GetInt("IsBackgroundMute"), 0);
}

TEST_F(SoundTest, PositionalEffectsPlayWhereTheObjectWasAndCleanUp) {
    MakeFacade();
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({3, 4, 0});
    SampleSound2D::Play3DEffect(ball, "Coin");
    int id = SampleSound2D::s3DSoundKeys().at("Coin");
    AudioSource* source = Sound3D::QueryEffect(id);
    ASSERT_NE(source, nullptr);
    GameObject* holder = source->gameObject();
    // The effect gets an object of its own at the ball's position, so it neither moves with the
    // ball nor depends on it.
    EXPECT_NE(holder, ball);
    EXPECT_EQ(holder->transform()->position(), Vector3(3, 4, 0));
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->minDistance, 5);
    EXPECT_EQ(source->rolloffMode, AudioRolloffMode::Logarithmic);
    EXPECT_FLOAT_EQ(source->volume, 0.6f);

    ball->transform()->SetPosition({-5, 0, 0});
    Step();
    EXPECT_EQ(holder->transform()->position(), Vector3(3, 4, 0));  // it does not follow

    // The reference turns false once its object is destroyed. The raw holder pointer must not be
    // used after the 0.2 s clip has ended.
    Ref<GameObject> held(holder);
    RunFor(0.4);
    EXPECT_FALSE(held);
    EXPECT_EQ(Sound3D::RunningCount(), 0u);
    EXPECT_FALSE(Sound3D::IsEffectPlaying(id));
}

TEST_F(SoundTest, StoppingPositionalEffectsRemovesTheirObjects) {
    MakeFacade();
    int a = Sound3D::PlayEffect(facade, "Sounds/long");
    int b = Sound3D::PlayEffect(facade, "Sounds/long", true, 0, 1);
    // The references are taken while both effects run, since an effect is found by its id only
    // until it is stopped.
    Ref<GameObject> first(Sound3D::QueryEffect(a)->gameObject());
    Ref<GameObject> second(Sound3D::QueryEffect(b)->gameObject());
    Sound3D::StopEffect(a);
    // The holder object is gone only after a frame, so the check has to wait for one.
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    Sound3D::StopAllEffect();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Sound3D::RunningCount(), 0u);
}

TEST_F(SoundTest, TheListenerStartsOnTheFacadeAndMovesWhereItIsSent) {
    MakeFacade();
    EXPECT_NE(facade->GetComponent<AudioListener>(), nullptr);
    GameObject* camera = GameObject::Create("camera");
    Sound3D::SetAudioListener(camera);
    // A frame has to pass before the old listener is gone; the object should not be asked for it
    // earlier.
    Step();
    EXPECT_EQ(facade->GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(camera->GetComponent<AudioListener>(), nullptr);

    GameObject* other = GameObject::Create("other");
    Sound3D::SetAudioListener(other);
    Step();
    EXPECT_EQ(camera->GetComponent<AudioListener>(), nullptr);
    EXPECT_NE(other->GetComponent<AudioListener>(), nullptr);
    EXPECT_EQ(AudioListener::Active(), other->GetComponent<AudioListener>());
}

TEST_F(SoundTest, StopAllEffectStopsEveryEffectAndForgetsTheKeys) {
    MakeFacade();
    SampleSound2D::PlayEffect("rolling");
    SampleSound2D::PlayEffect("Coin");
    // Kept as a pointer because StopAllEffect empties the key record, after which the key no
    // longer leads to the source.
    AudioSource* looped = SampleSound2D::QueryEffect("rolling");
    SampleSound2D::StopAllEffect();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_TRUE(SampleSound2D::sSoundKeys().empty());
    EXPECT_FALSE(SampleSound2D::IsEffectPlaying("Coin"));
}

TEST_F(SoundTest, AClipThatLoadsNothingPlaysSilence) {
    MakeFacade();
    LogCapture capture;
    SampleSound2D::PlayEffect("NoClip");
    // The key has a row, so a real id is handed out even though its clip cannot be loaded. A key
    // without a row would be recorded with 0.
    EXPECT_EQ(KeyId("NoClip"), 1);
    EXPECT_FALSE(SampleSound2D::IsEffectPlaying("NoClip"));
    EXPECT_TRUE(capture.Contains("Sounds/none"));
}

TEST_F(SoundTest, WithoutTheSoundComponentsEffectsAreReported) {
    LogCapture capture;
    // MakeFacade is left out on purpose here, so neither player has a component to work with and
    // both return 0.
    EXPECT_EQ(Sound2D::PlayEffect("Sounds/short"), 0);
    EXPECT_TRUE(capture.Contains("Sound2D"));
    EXPECT_EQ(Sound3D::PlayEffect(nullptr, "Sounds/short"), 0);
}

}  // namespace
