/*
 * Exercises the application object from creation to shutdown. Asking for its instance creates it
 * and configures the engine without opening a scene, while StartGame leads through the loading
 * scenes into the game scene, whether or not the instance existed before. Focus and pause notices
 * given to the engine are followed to the notifications and analytics they cause. The final test
 * repeats a first start with a real preferences store and an events file, and lets the engine shut
 * down to see what is saved.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/ConfigManager.h"
#include "config/SkillTemplate.h"
#include "core/SampleSound2D.h"
#include "core/Sound2D.h"
#include "core/Sound3D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StateDump.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/services/AppEvents.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "tests/platform/PlatformFixture.h"
#include "tests/support/RunBinary.h"

namespace slingball::test {
namespace {

using Strings = std::vector<std::string>;

class GameApplicationTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        ConfigManager::ResetForTests();
        // Frame rate, multi-touch and the sound hooks are static and outlive a test. They begin at
        // values that creation must change, so a passing check can't come from leftovers.
        engine::Application::targetFrameRate = 0;
        engine::Application::multiTouchEnabled = true;
        SampleSound2D::OnKey2Audio = nullptr;
        SampleSound2D::OnKey2AudioNoParam = nullptr;
    }
    void TearDown() override {
        PlatformFixture::TearDown();
        ConfigManager::ResetForTests();
    }

    static Strings EventNames() {
        Strings names;
        for (const auto& e : engine::Analytics::Events()) names.push_back(e.name);
        return names;
    }
};

TEST_F(GameApplicationTest, CreationConfiguresTheEngineAndIsMadeOnce) {
    engine::LogCapture capture;
    GameApplication* app = GameApplication::Instance();
    ASSERT_NE(app, nullptr);
    // Asking again must return the same object and not build a second one.
    EXPECT_EQ(GameApplication::Instance(), app);
    EXPECT_EQ(app->gameObject()->name(), "__qxapplication__");
    EXPECT_FALSE(engine::Log::IsEnabled());
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
    EXPECT_FALSE(engine::Application::multiTouchEnabled);
    EXPECT_NE(app->GetComponent<Sound2D>(), nullptr);
    EXPECT_NE(app->GetComponent<Sound3D>(), nullptr);
    ASSERT_TRUE(SampleSound2D::OnKey2Audio);
    ASSERT_TRUE(SampleSound2D::OnKey2AudioNoParam);
    std::string clip;
    bool loop = false;
    float delay = -1, volume = -1;
    // The hook fills its reference arguments and returns whether the key is known; the empty clip
    // above shows that a name was really written.
    EXPECT_TRUE(SampleSound2D::OnKey2Audio("Coin", clip, loop, delay, volume));
    EXPECT_FALSE(clip.empty());
    // Made on demand, it opens no scene.
    Step(3);
    // Still the engine's initial scene after three frames: creating the instance alone starts no
    // load.
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Untitled");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

TEST_F(GameApplicationTest, ProgramStartOpensTheGameSceneThroughTheLoadingScene) {
    engine::LogCapture capture;
    Strings loaded;
    // Added before StartGame so that the first load is recorded as well.
    engine::SceneManager::sceneLoaded().Add(
        [&](engine::Scene* scene, engine::LoadSceneMode) { loaded.push_back(scene->name()); });
    StartGame();
    GameApplication* app = GameApplication::Instance();
    // The scenes load over several frames; two seconds are enough to reach the last one.
    RunFor(2);
    EXPECT_EQ(loaded, (Strings{"LoadingScene", "LoadingBlankScene", "GameScene"}));
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
    // The application must be the same object after three scene changes.
    EXPECT_EQ(GameApplication::Instance(), app);
    EXPECT_EQ(engine::GameObject::Find("__qxapplication__"), app->gameObject());
    EXPECT_EQ(engine::GameObject::Find("LoadingScene"), nullptr);
    // The game scene's first accesses: the central game state and the skill registry.
    Strings names = EventNames();
    // The two unlock events come from the first access to the game state, and their order is fixed
    // because the keys below are read by position.
    EXPECT_EQ(names, (Strings{"loadFinish", "unlockItem", "unlockItem", "active"}));
    const auto& events = engine::Analytics::Events();
    EXPECT_EQ(*events[1].params.Find("key"), engine::AnalyticsValue("ball17"));
    EXPECT_EQ(*events[2].params.Find("key"), engine::AnalyticsValue("trail1"));
    EXPECT_NE(SkillManager::Instance(), nullptr);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SKILL_Missile", 0), 1);
}

// Something may ask for the instance before the program start. StartGame then has to use the
// existing object and still open the game scene.
TEST_F(GameApplicationTest, ProgramStartAfterAnEarlyAccessStillOpensTheGameScene) {
    engine::LogCapture capture;
    GameApplication* early = GameApplication::Instance();
    StartGame();
    RunFor(2);
    EXPECT_EQ(GameApplication::Instance(), early);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
}

TEST_F(GameApplicationTest, LosingFocusSchedulesTheWeekAndGainingOnlyClears) {
    GameApplication::Instance();
    // Made after the application, because creating that switches logging off.
    engine::LogCapture capture;
    Eng().NotifyApplicationFocus(true);
    EXPECT_EQ(capture.Count("AddLocalNotification:"), 0);
    Eng().NotifyApplicationFocus(false);
    // One text for the next day and three each for the noon and evening series: 1 + 3 + 3 = 7.
    // Gaining focus before this scheduled none.
    EXPECT_EQ(capture.Count("AddLocalNotification:"), 7);
    EXPECT_TRUE(capture.Contains("AddLocalNotification:Your daily diamonds are waiting for you!"));
    EXPECT_EQ(capture.Count("AddLocalNotification:New levels are waiting. Come back and play!"), 3);
    EXPECT_EQ(capture.Count("AddLocalNotification:Coins piled up while you were away!"), 3);
}

TEST_F(GameApplicationTest, PauseNoticesReachTheGameManager) {
    GameApplication::Instance();
    // The game manager has to exist to receive the notice. Its start-up events are then cleared,
    // leaving the pause as the only source of an event.
    GameManager::Instance();
    engine::Analytics::Clear();
    Eng().NotifyApplicationPause(true);
    EXPECT_EQ(EventNames(), Strings{"background"});
}

// The program's start-up as the app runs it: saved state in a fresh data folder, the events file,
// then StartGame() and frames.
TEST_F(GameApplicationTest, FreshStartWritesTheStartupEventsAndUnlocksTheFirstSkills) {
    // Declared before the store, so the folder outlives the database opened inside it.
    testing_support::TempDir dir;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(dir.Path() / "prefs.db"));
    // From here on the preferences are read from and written to this store, so it must be in use
    // before StartGame reads them.
    engine::PlayerPrefs::Use(&store);
    std::filesystem::path eventsFile = dir.Path() / "events.jsonl";
    ASSERT_TRUE(engine::Analytics::OpenFile(eventsFile));

    engine::LogCapture capture;
    StartGame();
    RunFor(2);
    // Collected while the engine is alive, since it is taken down before the test ends.
    nlohmann::json dump = engine::StateDump::Collect();
    // Closed before reading, so that buffered lines are in the file.
    engine::Analytics::CloseFile();

    Strings names;
    std::ifstream in(eventsFile);
    // The file holds one JSON object per line; only the event names are compared.
    for (std::string line; std::getline(in, line);)
        names.push_back(nlohmann::json::parse(line)["event"]);
    EXPECT_EQ(names, (Strings{"loadFinish", "unlockItem", "unlockItem", "active"}));

    // Skills whose row has level 0 are unlocked on a first start and stored as 1; the others stay
    // at 0.
    for (const SkillTemplate* row : SkillTemplate::Dic())
        EXPECT_EQ(store.GetInt("SKILL_" + row->key, 0), row->level == 0 ? 1 : 0) << row->key;
    EXPECT_EQ(store.GetInt("IsInitSkill", 0), 1);
    ASSERT_TRUE(dump.contains("skillManager"));
    EXPECT_TRUE(dump["skillManager"]["currentSkillDict"].empty());
    EXPECT_EQ(dump["skillManager"]["mLeftSkillListSize"], 72);
    // Destroying the engine triggers the save, so it has to happen while the store is still in
    // use.
    mEngine.reset();  // the skills are saved on the way out
    EXPECT_EQ(store.GetString("skill", "?"), std::string(19, '0'));
    // The store is a local of this test. Detaching it keeps the preferences from pointing to it
    // once it is gone.
    engine::PlayerPrefs::Use(nullptr);
}

}  // namespace
}  // namespace slingball::test
