/*
 * Tests audio from clip headers to playback, using WAV and Ogg bytes built in memory instead of
 * stored assets. The fixture writes the clips to a temporary folder and drives the engine with a
 * virtual clock, so playing times are exact frame counts and need no real waiting. Playback is
 * observed through the voices of the silent backend. The last tests switch to the SDL mixer and
 * hold its device opening at a gate, to check what happens before, during and after it. The
 * resource root, the listener volume and the current backend are shared by the whole process, so
 * tests set or restore them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/support/ScopedEnv.h"

namespace engine {
namespace {

// RIFF and Ogg store numbers low byte first, whatever the byte order of the machine: 8000 is
// 0x1F40 and becomes 40 1F.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& s, uint32_t v) {
    // The low half goes first to keep the little-endian order across all four bytes: 8000 becomes
    // 40 1F 00 00.
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit WAV of a 440 Hz tone.
std::string MakeWav(double seconds, int rate = 8000) {
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::string s = "RIFF";
    Put32(s, 36 + frames * 2);
    s += "WAVEfmt ";
    // Size of the format chunk's body, which is the six fields below: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(s, 16);
    Put16(s, 1);  // PCM
    Put16(s, 1);  // mono
    Put32(s, rate);
    Put32(s, rate * 2);  // bytes per second
    Put16(s, 2);         // frame size
    Put16(s, 16);        // bits
    s += "LIST";         // a chunk to skip
    // The declared size is the odd 3 and leaves out the padding byte. A reader that skips just 3
    // bytes would land on the padding and miss the data chunk after it.
    Put32(s, 3);
    s += "abc";
    s.push_back('\0');  // padding to an even size
    s += "data";
    Put32(s, frames * 2);
    // Samples go through int16_t first because converting a negative double straight to an
    // unsigned type is undefined; the second cast merely keeps the bits.
    for (uint32_t i = 0; i < frames; ++i)
        Put16(s, static_cast<uint16_t>(
                     static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
    return s;
}

// One Ogg page holding `packet` (no checksum: the reader does not check it).
std::string OggPage(uint64_t granule, uint32_t serial, const std::string& packet) {
    std::string s = "OggS";
    s.push_back('\0');
    s.push_back('\0');
    // The 64-bit granule position is written as two 32-bit halves, low half first. On the last
    // page of a stream it gives the total sample count.
    Put32(s, static_cast<uint32_t>(granule));
    Put32(s, static_cast<uint32_t>(granule >> 32));
    Put32(s, serial);
    Put32(s, 0);  // page sequence
    Put32(s, 0);  // checksum
    s.push_back(1);
    // A single length byte describes the whole packet, so packets must stay below 255 bytes; 255
    // would mean that the packet goes on in another segment. The longest one here is the 30-byte
    // Vorbis header.
    s.push_back(static_cast<char>(packet.size()));
    return s + packet;
}

std::string VorbisHeader(int channels, uint32_t rate) {
    // The explicit length takes in the type byte and the six letters. With the version, channel
    // count, rate and 14 zero bytes the packet comes to 30 bytes.
    std::string p("\x01vorbis", 7);
    Put32(p, 0);
    p.push_back(static_cast<char>(channels));
    Put32(p, rate);
    p.append(14, '\0');
    return p;
}

class Audio : public ::testing::Test {
protected:
    // The members, the engine among them, are built before this body runs, so the root set here is
    // the one in force when a test starts.
    Audio() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-audio-XXXXXX").string();
        // mkdtemp replaces the X's inside the buffer, so root may be taken from pattern only after
        // the call.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
        std::filesystem::create_directories(root / "Sounds");
        std::ofstream(root / "Sounds/beep.wav", std::ios::binary) << MakeWav(1.0);
        std::ofstream(root / "Sounds/short.wav", std::ios::binary) << MakeWav(0.25);
        Resources::SetRoot(root);
        // The volume is static and would carry over from an earlier test, scaling the gains
        // expected here.
        AudioListener::volume = 1;
    }
    ~Audio() override {
        Resources::SetRoot("assets");
        // With an error code remove_all reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // The clock moves before each tick, so every frame sees its own step: 30 calls at the default
    // step make half a second of virtual time.
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            engine.Tick();
        }
    }

    AudioSource* MakeSource(const std::string& clipPath) {
        auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        // Clip paths are given without an extension; loading finds the .wav or .ogg file. The clip
        // is set after the component is added, so a source exists for a moment without one.
        source->clip = Resources::Load<AudioClip>(clipPath);
        return source;
    }

    SilentAudioBackend& Silent() {
        // The cast to a reference throws std::bad_cast when another backend is current, so this is
        // of use only while the silent one is in place.
        return dynamic_cast<SilentAudioBackend&>(AudioSystem::Current()->Backend());
    }

    std::filesystem::path root;
    VirtualClock clock;
    // The engine keeps a pointer to the clock, so clock has to be declared first: it is then built
    // before the engine and destroyed after it.
    Engine engine{{.clock = &clock, .assetRoot = {}}};
};

TEST_F(Audio, WavHeaderGivesTheLength) {
    auto clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 8000);
}

TEST_F(Audio, OggHeaderGivesTheLength) {
    // The first and last pages share serial 7. The page between them has serial 9, so its granule
    // of 44100 must not count; the length is 88200 / 44100 = 2 seconds.
    const std::string file = OggPage(0, 7, VorbisHeader(2, 44100)) +
                             OggPage(44100, 9, std::string(10, 'x')) +  // another stream
                             OggPage(88200, 7, std::string(20, 'y'));
    AudioClip::Info info;
    std::string error;
    ASSERT_TRUE(AudioClip::ReadOggInfo(file, info, error)) << error;
    EXPECT_EQ(info.frequency, 44100);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.samples, 88200);
    std::ofstream(root / "Sounds/music.ogg", std::ios::binary) << file;
    auto clip = Resources::Load<AudioClip>("Sounds/music");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length(), 2);
}

TEST_F(Audio, MalformedFilesAreRefusedWithTheirFault) {
    struct Case {
        std::string bytes;
        bool ogg;
        const char* fault;
    };
    // 36 bytes are the 12-byte RIFF header, the 8-byte chunk header and the 16-byte format body,
    // so the file ends just before the LIST chunk.
    std::string noData = MakeWav(0.1).substr(0, 36);
    std::string compressed = MakeWav(0.1);
    // Offset 20 is the low byte of the format tag, the first field after the 12-byte RIFF header
    // and the 8-byte chunk header.
    compressed[20] = 2;  // ADPCM
    // The flac literal is split because f is a hex digit and would otherwise be read as part of
    // the escape before it.
    const Case cases[] = {
        {"", false, "no RIFF/WAVE header"},
        {"RIFF\x04\0\0\0WAVX", false, "no RIFF/WAVE header"},
        {noData, false, "no data chunk"},
        {compressed, false, "compressed"},
        {"OggS", true, "no first page"},
        {OggPage(0, 1,
                 "\x01"
                 "flac" +
                     std::string(20, '\0')),
         true, "neither Vorbis nor Opus"},
    };
    for (const Case& c : cases) {
        AudioClip::Info info;
        std::string error;
        bool ok = c.ogg ? AudioClip::ReadOggInfo(c.bytes, info, error)
                        : AudioClip::ReadWavInfo(c.bytes, info, error);
        EXPECT_FALSE(ok) << c.fault;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::ofstream(root / "Sounds/bad.wav", std::ios::binary) << "nonsense";
    // Loading reports a bad file through a null clip and a log line, so the capture has to exist
    // before the load.
    LogCapture capture;
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/bad"));
    EXPECT_TRUE(capture.Contains("bad.wav: not a WAV file"));
}

TEST_F(Audio, SilentBackendPlaysAOneSecondClipForOneSecond) {
    AudioSource* source = MakeSource("Sounds/beep");
    source->playOnAwake = false;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Silent().Voices().size(), 1u);
    Frames(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4);
    Time::SetTimeScale(0);  // sound keeps real time
    // Half a second has passed, so 29 more frames reach 59/60 s and the clip still plays; the next
    // frame completes the second and ends it. The time then reads 0 again.
    Frames(29);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(Audio, DelayedPlayCountsAsPlayingWhileItWaits) {
    AudioSource* source = MakeSource("Sounds/short");
    source->PlayDelayed(0.5f);
    Frames(15);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0);
    EXPECT_TRUE(Silent().Voices().empty());  // nothing sounds yet
    // The wait ends at frame 30, so frame 31 is the first to move the clip, by 1/60 s.
    Frames(16);
    EXPECT_EQ(Silent().Voices().size(), 1u);
    EXPECT_NEAR(source->time(), 1.f / 60, 1e-4);
    Frames(15);  // 0.5 + 0.25 s
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, LoopingClipsWrap) {
    AudioSource* source = MakeSource("Sounds/short");
    source->loop = true;
    source->Play();
    Frames(40);  // 0.667 s of a 0.25 s clip
    EXPECT_TRUE(source->isPlaying());
    // Two full passes of 0.25 s are taken off: 0.667 - 0.5 leaves 0.167 s into the third.
    EXPECT_NEAR(source->time(), 40.f / 60 - 0.5f, 1e-4);
    // Clearing loop during play lets the current pass finish. About 0.083 s, or five frames,
    // remain, so six are enough to end it.
    source->loop = false;
    Frames(6);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, GainFollowsMuteVolumeAndMasterVolume) {
    AudioSource* source = MakeSource("Sounds/beep");
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    // Reads the first voice afresh on each call and needs one to exist; the looping clip keeps it
    // alive for the whole test.
    auto gain = [&] { return Silent().Voices().begin()->second.gain; };
    EXPECT_FLOAT_EQ(gain(), 0.5f);
    // A changed mute or volume reaches the voice with the next frame. A muted source stays at gain
    // 0 but its time goes on.
    source->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(gain(), 0);
    EXPECT_NEAR(source->time(), 1.f / 60, 1e-5);  // the end-of-frame pass adds no time
    EXPECT_TRUE(source->isPlaying());
    source->mute = false;
    AudioListener::volume = 0.5f;
    // Source volume and master volume multiply: 0.5 * 0.5 = 0.25.
    Frames(1);
    EXPECT_FLOAT_EQ(gain(), 0.25f);
    AudioListener::volume = 1;

    DOFade(source, 0, 0.5f).SetEase(Ease::Linear);
    // 15 frames are half of the 0.5 s fade, so the volume falls from 0.5 to 0.25. The voice must
    // follow within the same frame: one frame of lag would leave it about 0.017 too high.
    Frames(15);
    EXPECT_NEAR(source->volume, 0.25f, 1e-4);
    EXPECT_FLOAT_EQ(gain(), source->volume);
}

TEST_F(Audio, StopPauseAndDisable) {
    AudioSource* source = MakeSource("Sounds/beep");
    source->Play();
    Frames(10);
    // Pausing keeps the voice and marks it paused, while Stop below removes it. The 30 frames in
    // between must not move the time, which stays at 10/60 s.
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().begin()->second.paused);
    Frames(30);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 10.f / 60, 1e-4);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());

    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    LogCapture capture;
    source->Play();  // refused while inactive
    EXPECT_TRUE(capture.Contains("Play ignored"));
    EXPECT_FALSE(source->isPlaying());
    source->gameObject()->SetActive(true);  // plays on enable
    EXPECT_TRUE(source->isPlaying());
    Destroy(source->gameObject());
    // The frame after Destroy has to take the voice away along with the object that owned the
    // source.
    Frames(1);
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(Audio, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    AudioSource* source = MakeSource("Sounds/beep");
    // Keeps the one-second clip from starting by itself, so that isPlaying depends on the one-shot
    // alone. That lasts 0.25 s and is over within 16 frames, or 0.267 s.
    source->playOnAwake = false;
    source->PlayOneShot(Resources::Load<AudioClip>("Sounds/short"), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(Silent().Voices().begin()->second.gain, 0.5f);
    Frames(16);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Silent().Voices().empty());
}

TEST_F(Audio, NoClipPlaysNothing) {
    auto* source = GameObject::Create("empty")->AddComponent<AudioSource>();
    // Playing without a clip does nothing and leaves the source usable: the same one plays once it
    // gets a clip.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = Resources::Load<AudioClip>("Sounds/beep");
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, PositionalSourcesFadeWithDistance) {
    GameObject::Create("ears")->AddComponent<AudioListener>();
    AudioSource* source = MakeSource("Sounds/beep");
    source->spatialBlend = 1;
    source->minDistance = 5;
    source->transform()->SetPosition({20, 0, 0});
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.25f);  // logarithmic: 5 / 20
    source->spatialBlend = 0.5f;
    // The blend mixes the flat gain of 1 with the distance gain of 0.25: 0.5 * 1 + 0.5 * 0.25 =
    // 0.625.
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.625f);
    source->spatialBlend = 1;
    source->rolloffMode = AudioRolloffMode::Linear;
    // Linear rolloff runs from minDistance to maxDistance, a span of 25 - 5 = 20, of which the
    // source has covered 20 - 5 = 15.
    source->maxDistance = 25;
    EXPECT_FLOAT_EQ(source->EffectiveGain(), 0.25f);  // 1 - 15 / 20
}

TEST(AudioStart, AMissingDeviceIsProbedOnceAndTheGameGoesOnSilent) {
    // The variable must be set before the mixer opens a device, as SDL picks its driver then.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    VirtualClock clock;
    Engine engine{{.clock = &clock, .assetRoot = {}}};
    LogCapture capture;
    EXPECT_FALSE(AudioSystem::UseSdlMixer());
    // Counting the lines, where Contains would only find one, makes a second report of the same
    // fault fail the test.
    int reports = 0;
    for (const std::string& line : capture.Lines())
        if (line.find("Audio: no audio") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioSystem::Current()->Backend()), nullptr);
    AudioSystem::UseSilent();
}

// An opener that waits for the test to let it go, then opens the real device (or fails).
SdlMixerBackend::DeviceOpener GatedOpener(std::shared_future<void> gate, bool succeed) {
    // The gate is captured by value, so the closure does not depend on the caller's future. A
    // shared_future can be copied, which keeps the closure copyable as well.
    return [gate, succeed](std::string& error) {
        gate.wait();
        if (succeed) return SdlMixerBackend::OpenDefaultDevice(error);
        error = "no audio device: the test's";
        return false;
    };
}

TEST_F(Audio, VoicesStartedWhileTheDeviceOpensWaitAndStartWhenItIsOpen) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::promise<void> release;
    SdlMixerBackend mixer(GatedOpener(release.get_future().share(), true));
    mixer.OpenInBackground();
    auto clip = Resources::Load<AudioClip>("Sounds/beep");
    // Voices get their positive ids at once, before there is a device, so callers can stop them
    // while they still wait.
    const int kept = mixer.StartVoice(clip, true, 0.5f);
    const int stopped = mixer.StartVoice(clip, false, 1);
    ASSERT_GT(kept, 0);
    ASSERT_GT(stopped, 0);
    EXPECT_NE(kept, stopped);
    // Not open yet: a frame's update does not wait for the device, and nothing sounds.
    mixer.Update();
    EXPECT_TRUE(mixer.IsOpening());
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_TRUE(mixer.IsVoiceWaiting(kept));
    EXPECT_FALSE(mixer.IsVoiceSounding(kept));
    // Stopping a waiting voice takes it out of the queue; the check after the opening shows that
    // it does not start late.
    mixer.StopVoice(stopped);
    EXPECT_FALSE(mixer.IsVoiceWaiting(stopped));

    // The gate has to be released before Open, which needs the worker's result, while the worker
    // is held until this call.
    release.set_value();
    LogCapture capture;
    if (!mixer.Open()) GTEST_SKIP() << "no dummy audio device";
    EXPECT_FALSE(mixer.IsOpening());
    EXPECT_FALSE(mixer.IsVoiceWaiting(kept));
    EXPECT_TRUE(mixer.IsVoiceSounding(kept));
    EXPECT_FALSE(mixer.IsVoiceSounding(stopped));
    const int later = mixer.StartVoice(clip, false, 1);
    EXPECT_GT(later, 0);
    EXPECT_NE(later, kept);
    EXPECT_TRUE(mixer.IsVoiceSounding(later));
}

TEST_F(Audio, ADeviceThatFailsToOpenInTheBackgroundIsLoggedOnceAndDropsTheWaitingVoices) {
    std::promise<void> release;
    SdlMixerBackend mixer(GatedOpener(release.get_future().share(), false));
    mixer.OpenInBackground();
    const int voice = mixer.StartVoice(Resources::Load<AudioClip>("Sounds/beep"), true, 1);
    EXPECT_TRUE(mixer.IsVoiceWaiting(voice));
    // The capture starts before the gate is released, so the failure cannot be logged unseen.
    LogCapture capture;
    release.set_value();
    // The frames' updates take the result once the worker is done.
    while (mixer.IsOpening()) {
        mixer.Update();
        std::this_thread::yield();
    }
    // One more update after the result was taken must not log the failure again; the count below
    // would then be 2.
    mixer.Update();
    EXPECT_FALSE(mixer.IsOpen());
    EXPECT_FALSE(mixer.IsVoiceWaiting(voice));
    // Once the opening has failed, a new voice is refused with id 0 instead of being queued.
    EXPECT_EQ(mixer.StartVoice(Resources::Load<AudioClip>("Sounds/beep"), true, 1), 0);
    int reports = 0;
    for (const std::string& line : capture.Lines())
        if (line.find("Audio: no audio device: the test's") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(Audio, SourcesPlayOnTheirClocksWhileTheDeviceOpensInTheBackground) {
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture capture;
    // True here means only that the opening has begun: the driver does not exist, and the same
    // call without InBackground returns false.
    EXPECT_TRUE(AudioSystem::UseSdlMixer(AudioSystem::DeviceOpening::InBackground));
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(&AudioSystem::Current()->Backend()), nullptr);
    AudioSource* source = MakeSource("Sounds/short");
    source->Play();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    // 16 frames make 0.267 s, longer than the 0.25 s clip, so the source ends by the engine's
    // clock with no device sounding.
    Frames(15);
    EXPECT_FALSE(source->isPlaying());
    // Switching away waits for the opening; the missing device is reported once.
    AudioSystem::UseSilent();
    // The lines are counted only after the switch, since the worker may report the failure at any
    // time until then.
    int reports = 0;
    for (const std::string& line : capture.Lines())
        if (line.find("Audio: no audio") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

TEST_F(Audio, SdlMixerPlaysOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LogCapture capture;
    if (!AudioSystem::UseSdlMixer()) GTEST_SKIP() << "no audio device: " << capture.Lines().size();
    auto* mixer = dynamic_cast<SdlMixerBackend*>(&AudioSystem::Current()->Backend());
    ASSERT_NE(mixer, nullptr);
    AudioSource* source = MakeSource("Sounds/short");
    source->Play();
    Frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(capture.Contains("cannot be decoded"));
    // Again 16 frames in all. They run much faster than the device would sound 0.25 s, so the
    // source's end follows virtual time here too.
    Frames(15);
    EXPECT_FALSE(source->isPlaying());
    AudioSystem::UseSilent();
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&AudioSystem::Current()->Backend()), nullptr);
}

}  // namespace
}  // namespace engine
