#pragma once

#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "tests/ui/PanelFixture.h"

namespace slingball::ui_test {

// A facade whose rewarded videos are available or not as the test says, and are watched to the
// end or closed early; it writes down the calls the result panels make of it.
class ResultApplication : public GameApplication {
public:
    bool videoAvailable = true;
    bool videoWatched = true;
    std::vector<std::string> calls;

    bool IsIncentivizedAdAvailable() override { return videoAvailable; }
    void ShowIncentivizedAd(BoolCallback completed, float) override {
        calls.push_back("ShowIncentivizedAd");
        completed(videoWatched);
    }
    void ShowIncentivizedAd(BoolCallback completed) override {
        ShowIncentivizedAd(std::move(completed), 0);
    }
    bool IsInterstitialAdAvailable() override { return false; }
    void ShowInterstitialAd() override { calls.push_back("ShowInterstitialAd"); }
    void UmengLevelFail(const std::string& level) override {
        calls.push_back("UmengLevelFail " + level);
    }
};

// The panel fixture with a game world: in-memory saved state, the shipped tables and assets, the
// game's project settings, a recording facade, and a scene "ResultScene" (built by code, so a
// reload can be counted) holding "Canvas" and "TopCanvas".
class ResultPanelFixture : public PanelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    GameManager& GM() { return *GameManager::Instance(); }
    SkillManager& Skills() { return *SkillManager::Instance(); }
    ResultApplication& App() { return *mApp; }

    // The panel template at `path` opened under "Canvas" as the game opens it.
    template <class T>
    T* Open(const char* path);
    // Clicks the first active button of that name below `root` (a pointer press and release
    // on its centre), then runs a frame.
    void ClickButton(engine::GameObject* root, const std::string& name);

    // Activity of the object at `path` below `root` (false when missing).
    static bool Shown(engine::GameObject* root, const std::string& path);
    // The text at `path` below `root`.
    static std::string TextAt(engine::GameObject* root, const std::string& path);
    // The named state the animator of `root` plays.
    static std::string StateOf(engine::GameObject* root);

    // Puts the player at shown big level `big`, sub level `sub`.
    void GoTo(int big, int sub);
    // Events recorded by the engine's analytics under that name.
    static int CountEvents(const std::string& name);

    // How often "ResultScene" has been built (1 after SetUp).
    static inline int sceneBuilds = 0;
    engine::PrefsStore prefs;

private:
    ResultApplication* mApp = nullptr;
};

}  // namespace slingball::ui_test

#include "ui/PanelManager.h"

namespace slingball::ui_test {

template <class T>
T* ResultPanelFixture::Open(const char* path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    return PanelManager::Create<T>(path, canvas ? canvas->transform() : nullptr);
}

}  // namespace slingball::ui_test
