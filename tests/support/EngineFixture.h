#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace testing_support {

// A headless engine on a virtual clock: each Step advances real time by one frame (1/60 s by
// default) and runs the frame.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mEngine = std::make_unique<engine::Engine>(engine::EngineOptions{&mClock, AssetRoot()});
    }
    void TearDown() override { mEngine.reset(); }

    // The asset root the engine uses; override to point at a fixture folder.
    virtual std::filesystem::path AssetRoot() const { return SLINGBALL_ASSETS_DIR; }

    void Step(int frames = 1, double frameSeconds = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) {
            mClock.Advance(frameSeconds);
            mEngine->Tick();
        }
    }
    // Runs frames until `seconds` of real time have passed.
    void RunFor(double seconds, double frameSeconds = 1.0 / 60.0) {
        Step(static_cast<int>(seconds / frameSeconds + 0.5), frameSeconds);
    }

    engine::Engine& Eng() { return *mEngine; }

    engine::VirtualClock mClock;
    std::unique_ptr<engine::Engine> mEngine;
};

// A folder under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& Path() const { return mPath; }
    // Writes `text` to a file below the folder (creating folders) and returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path mPath;
};

}  // namespace testing_support
