// --startup-marks: when the first frame, and the first frame of the scene the program starts
// into (the level), were presented.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/StartupMarks.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RunBinary.h"
#include "tests/support/ScopedEnv.h"

namespace slingball {
namespace {

// Parses a marks file; one that is missing or malformed shows up as a parse exception or a failed
// check, not as empty marks.
nlohmann::json ReadMarks(const std::filesystem::path& file) {
    return nlohmann::json::parse(testing_support::ReadFile(file.string()));
}

TEST(StartupMarks, TheFirstPresentAndTheStartSceneAreMarkedOnceEach) {
    testing_support::TempDir dir;
    StartupMarks marks("GameScene");
    // Taken before the first frame is reported, on the clock the marks use, so it is a lower bound
    // for firstPresent.
    const double before = StartupMarks::Now();
    // A frame of a scene other than the named start scene sets firstPresent alone. Marks can be
    // written at this stage too: the one not reached yet is null in the file, and Complete() stays
    // false.
    marks.FramePresented("LoadingScene");
    ASSERT_TRUE(marks.Write((dir.Path() / "loading.json").string()));
    nlohmann::json loading = ReadMarks(dir.Path() / "loading.json");
    EXPECT_GE(loading["firstPresent"].get<double>(), before);
    EXPECT_TRUE(loading["startSceneShown"].is_null()) << loading;
    EXPECT_FALSE(marks.Complete());

    marks.FramePresented("GameScene");
    EXPECT_TRUE(marks.Complete());
    ASSERT_TRUE(marks.Write((dir.Path() / "shown.json").string()));
    nlohmann::json shown = ReadMarks(dir.Path() / "shown.json");
    // A repeated frame of the start scene. The files written before and after it are compared as
    // whole documents, so neither time may move.
    marks.FramePresented("GameScene");
    ASSERT_TRUE(marks.Write((dir.Path() / "later.json").string()));
    EXPECT_EQ(ReadMarks(dir.Path() / "later.json"), shown) << "later frames move no mark";
    // The frame that shows the start scene must not overwrite the time of the first present, which
    // was set by the loading scene.
    EXPECT_EQ(shown["firstPresent"], loading["firstPresent"]);
    // Not strictly greater, because two frames reported in quick succession may read the same
    // time.
    EXPECT_GE(shown["startSceneShown"].get<double>(), shown["firstPresent"].get<double>());
    // Write reports a file it cannot create by returning false; it does not make the missing
    // folder.
    EXPECT_FALSE(marks.Write((dir.Path() / "no-such-folder" / "marks.json").string()));
}

TEST(StartupMarks, AHeadlessRunMarksTheLevelOnlyOnceTheGameSceneIsShown) {
    testing_support::TempDir dir;
    struct Case {
        const char* frames;
        bool levelShown;
    } cases[] = {{"1", false}, {"60", true}};
    // After 1 frame the start scene is not up yet, so its mark must be null; within 60 frames it
    // must be a number. Each case has its own marks file and data folder, so the second run does
    // not start on the first one's saved state.
    for (const Case& c : cases) {
        const auto marks = dir.Path() / (std::string("marks") + c.frames + ".json");
        testing_support::RunResult result = testing_support::RunSlingball(
            {"--headless", "--frames", c.frames, "--data-dir", (dir.Path() / c.frames).string(),
             "--startup-marks", marks.string()});
        ASSERT_EQ(result.exitCode, 0) << result.output;
        nlohmann::json shown = ReadMarks(marks);
        EXPECT_TRUE(shown["firstPresent"].is_number()) << shown;
        EXPECT_EQ(shown["startSceneShown"].is_number(), c.levelShown) << c.frames << ": " << shown;
    }
}

// The audio device opens on a worker thread; a run that ends while it may still be opening
// waits for it and closes cleanly.
TEST(StartupMarks, AWindowRunEndsCleanlyWhileTheAudioDeviceOpens) {
    // With the offscreen driver a window run needs no display, and with SDL's dummy audio driver
    // there is a device to open without a sound card. --headless is left out below so that the
    // window path is the one that runs.
    testing_support::ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    testing_support::ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    testing_support::TempDir dir;
    // Two short lengths end the run at different points of the start, so the shutdown is tried at
    // more than one stage of the opening.
    for (const char* frames : {"1", "5"}) {
        testing_support::RunResult result = testing_support::RunSlingball(
            {"--frames", frames, "--data-dir", (dir.Path() / frames).string()});
        EXPECT_EQ(result.exitCode, 0) << frames << ": " << result.output;
    }
}

}  // namespace
}  // namespace slingball
