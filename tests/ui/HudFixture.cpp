/*
 * Builds the game world that HUD tests run in and gives them short lookups into it. SetUp opens
 * the shipped data before the base fixture comes up, then adds the recording facade and the scene
 * objects; TearDown undoes the two layers in reverse. The lookups turn a missing object into an
 * ordinary value, so a test fails on its comparison instead of on a null pointer.
 */
#include "tests/ui/HudFixture.h"

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "tests/support/ShippedGame.h"

namespace slingball::ui_test {

void HudFixture::SetUp() {
    // A failed assertion returns from SetUp here, so nothing below is built.
    ASSERT_TRUE(testing_support::OpenShippedGame(prefs));
    PanelFixture::SetUp();
    engine::Time::PinWallClock(1773136800);  // 2026-03-10
    mApp = engine::GameObject::Create("app")->AddComponent<HudApplication>();
    canvas = MakeCanvas("Canvas");
    Spawn("UI/Prefabs/HandlePanel", canvas);
    topCanvas = MakeCanvas("TopCanvas");
    game = engine::GameObject::Create("Game");
}

void HudFixture::TearDown() {
    PanelFixture::TearDown();
    testing_support::CloseShippedGame();
}

engine::GameObject* HudFixture::Spawn(const std::string& path, engine::GameObject* parent) {
    engine::GameObject* go = TolvikUtils::InstantiateTemplate(path, parent->transform());
    EXPECT_NE(go, nullptr) << path;
    return go;
}

std::string HudFixture::StateOf(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = path.empty() ? root : TolvikUtils::FindObject(root, path);
    engine::Animator* animator = go ? go->GetComponent<engine::Animator>() : nullptr;
    return animator ? animator->GetCurrentStateName() : "";
}

bool HudFixture::Shown(engine::GameObject* root, const std::string& path) {
    engine::GameObject* go = TolvikUtils::FindObject(root, path);
    return go && go->activeSelf();
}

std::string HudFixture::TextAt(engine::GameObject* root, const std::string& path) {
    auto* text = TolvikUtils::FindComponent<engine::Text>(root, path);
    return text ? text->text : "<no text at " + path + ">";
}

// The big level goes to the saved prefs, the sub level to the live manager.
void HudFixture::GoTo(int big, int sub) {
    engine::PlayerPrefs::SetInt("CurrentShowBigLevel", big);
    GM().subLevel = sub;
}

}  // namespace slingball::ui_test
