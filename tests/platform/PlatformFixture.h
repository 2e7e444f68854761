#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/services/RandomSource.h"
#include "engine/services/RemoteSettings.h"
#include "engine/services/Social.h"
#include "platform/HostBridge.h"
#include "tests/platform/RecordingHostBridge.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {

// A fresh engine, empty saved state, no remote values, no analytics and a recording host bridge
// installed, for every test.
class PlatformFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::PlayerPrefs::DeleteAll();
        engine::RemoteSettings::Reset();
        engine::Analytics::Reset();
        engine::Social::Reset();
        engine::AudioListener::volume = 1;
        bridge = std::make_shared<RecordingHostBridge>();
        HostBridge::Install(bridge);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        HostBridge::Install(nullptr);
        engine::RandomSource::Unseed();
        engine::Log::SetEnabled(true);
    }

    // Delivers a host report the way the host does: a message to "__qxapplication__".
    static void Report(const std::string& method, const std::string& text = "") {
        ASSERT_TRUE(engine::SendMessage("__qxapplication__", method, text));
    }

    std::shared_ptr<RecordingHostBridge> bridge;
};

}  // namespace slingball::test
