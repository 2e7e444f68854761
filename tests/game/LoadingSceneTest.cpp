/*
 * Follows a scene switch from the request to the moment the loading cover is gone, and checks that
 * a second or an impossible request does no harm. Progress is kept in static members of
 * LoadingScene, which the fixture resets around each test. Time moves only through Step and
 * RunFor, so the checks between those calls are snapshots of one running switch.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/LoadingScene.h"
#include "tests/support/EngineFixture.h"

namespace slingball::test {
namespace {

// Scene switches through the shipped "LoadingScene" and "LoadingBlankScene" between two scenes
// built in code, each holding one object named after it.
class LoadingSceneTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // These are static members and outlive a test; a Loading flag left true would make the
        // next GotoScene be ignored.
        LoadingScene::Loading = false;
        LoadingScene::NextScene.clear();
        for (const char* name : {"SceneA", "SceneB"})
            engine::SceneManager::RegisterBuilder(name, [name](engine::Scene&) {
                engine::GameObject::Create(std::string(name) + "Root");
            });
        engine::SceneManager::LoadScene("SceneA");
    }
    void TearDown() override {
        LoadingScene::Loading = false;
        EngineFixture::TearDown();
    }
    // Gives an empty string when no scene is active, so a comparison fails instead of
    // dereferencing null.
    static std::string Active() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
};

TEST_F(LoadingSceneTest, SwitchCoversLoadsTheBlankSceneThenTheNextAndGoesAway) {
    engine::LogCapture log;
    LoadingScene::GotoScene("SceneB", LoadingScene::kLoadingSceneName);
    // The flag is set within the call itself, before a frame has run, which closes the gap for a
    // second request.
    EXPECT_TRUE(LoadingScene::Loading);
    Step();
    ASSERT_NE(engine::GameObject::Find("LoadingScene"), nullptr);
    EXPECT_NE(engine::GameObject::Find("SceneARoot"), nullptr);  // covered, not yet replaced
    // Times add up from here: at 0.4 s the old scene is still active, by 0.9 s the new one is, and
    // by 1.5 s the cover has gone.
    RunFor(0.4);
    EXPECT_EQ(Active(), "SceneA");
    RunFor(0.5);
    EXPECT_EQ(Active(), "SceneB");
    EXPECT_TRUE(LoadingScene::Loading);  // still fading out
    RunFor(0.6);
    EXPECT_FALSE(LoadingScene::Loading);
    EXPECT_EQ(engine::GameObject::Find("LoadingScene"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("SceneARoot"), nullptr);
    EXPECT_NE(engine::GameObject::Find("SceneBRoot"), nullptr);
    // This log line is the only sign here that the blank scene was passed through on the way.
    EXPECT_TRUE(log.Contains("Loading Blank Scene: release resources."));
}

TEST_F(LoadingSceneTest, SecondSwitchWhileOneRunsIsIgnored) {
    LoadingScene::GotoScene("SceneB", LoadingScene::kLoadingSceneName);
    Step();
    LoadingScene::GotoScene("SceneA", LoadingScene::kLoadingSceneName);
    // The running switch keeps its destination; overwriting it would send the player back to
    // SceneA.
    EXPECT_EQ(LoadingScene::NextScene, "SceneB");
    RunFor(2);
    EXPECT_EQ(Active(), "SceneB");
    EXPECT_FALSE(LoadingScene::Loading);
}

TEST_F(LoadingSceneTest, SwitchToAMissingSceneIsAnErrorAndTheCurrentSceneGoesOn) {
    // Either the destination or the loading scene may be missing, and both must be caught before
    // anything is unloaded.
    for (auto [next, loading] :
         {std::pair{"NoSuchScene", "LoadingScene"}, std::pair{"SceneB", "NoSuchLoadingScene"}}) {
        SCOPED_TRACE(std::string(next) + " via " + loading);
        engine::LogCapture log;
        LoadingScene::GotoScene(next, loading);
        EXPECT_TRUE(log.Contains("no scene"));
        // If the flag stayed set after a failure, every later switch would be refused, including
        // the valid one below.
        EXPECT_FALSE(LoadingScene::Loading);
        RunFor(1.5);
        EXPECT_EQ(Active(), "SceneA");
        EXPECT_NE(engine::GameObject::Find("SceneARoot"), nullptr);
    }
    // A later valid switch still works.
    LoadingScene::GotoScene("SceneB", LoadingScene::kLoadingSceneName);
    RunFor(2);
    EXPECT_EQ(Active(), "SceneB");
}

}  // namespace
}  // namespace slingball::test
