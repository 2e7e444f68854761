/*
 * Sets up the game world for the panel tests and gives them helpers to click, read and count in
 * it. SetUp opens the shipped game on the in-memory store, loads a scene built by code and puts a
 * recording application on an object that outlives scene loads, so App() stays valid when a test
 * reloads the scene. Tests can then place the player with GoTo, act, and read texts, animator
 * states or analytics events. TearDown closes the panel world before the shipped game, the reverse
 * of the order in SetUp.
 */
#include "tests/ui/ResultPanelFixture.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "tests/support/ShippedGame.h"

namespace slingball::ui_test {

void ResultPanelFixture::SetUp() {
    ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
    PanelFixture::SetUp();
    engine::Time::PinWallClock(1773136800);  // 2026-03-10
    sceneBuilds = 0;
    // The builder must be registered before the load below, which runs it and brings the count to
    // 1.
    engine::SceneManager::RegisterBuilder("ResultScene", [this](engine::Scene&) {
        ++sceneBuilds;
        MakeCanvas("Canvas");
        MakeCanvas("TopCanvas");
    });
    engine::SceneManager::LoadScene("ResultScene");
    engine::GameObject* app = engine::GameObject::Create("app");
    engine::DontDestroyOnLoad(app);
    mApp = app->AddComponent<ResultApplication>();
    GM();
    Skills();
}

void ResultPanelFixture::TearDown() {
    PanelFixture::TearDown();
    testing_support::CloseShippedGame();
}

void ResultPanelFixture::ClickButton(engine::GameObject* root, const std::string& name) {
    engine::GameObject* go = nullptr;
    for (auto* button : root->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == name) {
            go = button->gameObject();
            break;
        }
    ASSERT_NE(go, nullptr) << "no active button " << name;
    engine::Vector2 centre;
    ASSERT_TRUE(engine::RectTransformUtility::CenterPixel(*RT(go), centre)) << name;
    Click(centre.x, centre.y);
}

bool ResultPanelFixture::Shown(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = TolvikUtils::FindObject(root, path);
    return go && go->activeSelf();
}

std::string ResultPanelFixture::TextAt(engine::GameObject* root, const std::string& path) {
    auto* text = TolvikUtils::FindComponent<engine::Text>(root, path);
    return text ? text->text : "<no text at " + path + ">";
}

std::string ResultPanelFixture::StateOf(engine::GameObject* root) {
    auto* animator = root->GetComponent<engine::Animator>();
    return animator ? animator->GetCurrentStateName() : "";
}

void ResultPanelFixture::GoTo(int big, int sub) {
    engine::PlayerPrefs::SetInt("CurrentBigLevel", big);
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", big);
    // The sub level is set in the manager itself, while the big level goes through the saved
    // state.
    GM().subLevel = sub;
}

int ResultPanelFixture::CountEvents(const std::string& name) {
    int count = 0;
    for (const auto& event : engine::Analytics::Events())
        if (event.name == name) ++count;
    return count;
}

}  // namespace slingball::ui_test
