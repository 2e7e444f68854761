#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "skills/SkillType.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {

// A facade whose rewarded videos are available and pay at once unless a test says otherwise;
// it counts the videos asked for.
class VideoApplication : public GameApplication {
public:
    bool available = true;
    bool pays = true;
    int videosShown = 0;

    bool IsIncentivizedAdAvailable() override { return available; }
    void ShowIncentivizedAd(BoolCallback completed, float) override;
    void ShowIncentivizedAd(BoolCallback completed) override;
    std::string udid() override { return "test-udid"; }
};

// A headless 1080 × 1920 game world for the skill screens: in-memory saved state, the shipped
// tables, a VideoApplication, a "Canvas" with a hidden skill hint layer, and the registries made
// on first use.
class SkillScreenFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    SkillManager& Skills() { return *SkillManager::Instance(); }
    VideoApplication& App() { return *mApp; }
    engine::GameObject* Canvas() { return mCanvas.Get(); }
    engine::GameObject* HintLayer() { return mHint.Get(); }

    // Leaves exactly `unlocked` unlocked (stored and in the registry's list).
    void UnlockOnly(const std::vector<SkillType>& unlocked);
    // Raises the skill to its maximum level: it is then never offered.
    void Maximise(SkillType skill);
    static void SetShownBigLevel(int level);

    // A copy of the template at `path` under "Canvas" (its creation has run).
    engine::GameObject* Spawn(const std::string& path);
    // The first object of that name below `root`, inactive ones too; the test fails without one.
    static engine::GameObject* Child(engine::GameObject* root, const std::string& name);
    static std::string TextOf(engine::GameObject* root, const std::string& name);
    // The object's screen point in pixels (y down), for a press.
    static engine::Vector2 ScreenPoint(engine::GameObject* go);
    // A press and release on the object's centre, one frame each.
    void Click(engine::GameObject* go);
    // A press (or release) on the object's centre, one frame.
    void Press(engine::GameObject* go);
    void Release(engine::GameObject* go);

    static int CountEvents(const std::string& name);
    static std::string TextParam(const std::string& event, const std::string& param);
    static long long IntParam(const std::string& event, const std::string& param);

    engine::PrefsStore mPrefs;

private:
    VideoApplication* mApp = nullptr;
    engine::Ref<engine::GameObject> mCanvas;
    engine::Ref<engine::GameObject> mHint;
};

}  // namespace slingball::test
