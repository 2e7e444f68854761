#pragma once

#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "tests/ui/PanelFixture.h"

namespace engine {
class Animator;
}

namespace slingball::ui_test {

// A facade that writes down the calls the HUD makes of it.
class HudApplication : public GameApplication {
public:
    std::vector<std::string> calls;
    void TapticImpact(TapticImpactType) override { calls.push_back("TapticImpact"); }
    void ShowBanner(bool isTop) override {
        calls.push_back(isTop ? "ShowBanner(top)" : "ShowBanner");
    }
    // The settings menu's services.
    bool leaderboard = false;
    void RateByUrl() override { calls.push_back("RateByUrl"); }
    void Share(const std::string& text, const std::string&) override {
        calls.push_back("Share " + text);
    }
    bool leaderboardSupported() override { return leaderboard; }
    bool ShowLeaderboard() override {
        calls.push_back("ShowLeaderboard");
        return leaderboard;
    }
};

// The panel fixture with a game world: in-memory saved state, the shipped tables and assets, the
// game's project settings, a recording facade, and the scene objects the HUD finds by name:
// "Canvas" (with a HandlePanel copy), "TopCanvas" and "Game".
class HudFixture : public PanelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    GameManager& GM() { return *GameManager::Instance(); }
    HudApplication& App() { return *mApp; }

    // A copy of the template at `path` under `parent`, with its creation steps run.
    engine::GameObject* Spawn(const std::string& path, engine::GameObject* parent);
    // The named state the animator at `path` below `root` plays ("" without one).
    static std::string StateOf(engine::GameObject* root, const std::string& path);
    // Activity of the object at `path` below `root` (false when missing).
    static bool Shown(engine::GameObject* root, const std::string& path);
    // The text at `path` below `root`.
    static std::string TextAt(engine::GameObject* root, const std::string& path);

    // Puts the player at shown big level `big`, sub level `sub`.
    void GoTo(int big, int sub);

    engine::PrefsStore prefs;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* topCanvas = nullptr;
    engine::GameObject* game = nullptr;

private:
    HudApplication* mApp = nullptr;
};

}  // namespace slingball::ui_test
