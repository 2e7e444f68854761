#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ball/BallControl.h"
#include "config/SkillTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "game/GameScene.h"
#include "game/LayoutSource.h"
#include "game/LevelBuild.h"
#include "game/LevelShadow.h"
#include "skills/SkillManager.h"
#include "tests/game/GameManagerFixture.h"
#include "ui/EffectWidget.h"
#include "ui/InLevelPanel.h"

namespace slingball::test {
namespace {

namespace fs = std::filesystem;

// A panel that does nothing until the test closes it.
class SceneTestPanel : public EffectWidget {
public:
    void SuperOnAwake() override {}
    void SuperOnStart() override {}
};
const engine::ComponentRegistration<SceneTestPanel> kSceneTestPanel("SceneTestPanel", [](auto& t) {
    t.template Base<EffectWidget>();
});

// The game scene built in code over the shipped assets, with room for panel templates of the
// test's own: the asset root is a folder of links to the shipped assets, "UI/Prefabs" a real
// folder that the test may add templates to.
class GameSceneTest : public GameManagerFixture {
protected:
    void SetUp() override {
        const fs::path shipped = SLINGBALL_ASSETS_DIR;
        fs::create_directories(dir.Path() / "UI/Prefabs");
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "UI")
                fs::create_directory_symlink(entry.path(), dir.Path() / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "UI"))
            if (entry.path().filename() != "Prefabs")
                fs::create_directory_symlink(entry.path(),
                                             dir.Path() / "UI" / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(shipped / "UI/Prefabs"))
            fs::create_symlink(entry.path(), dir.Path() / "UI/Prefabs" / entry.path().filename());
        GameManagerFixture::SetUp();
        engine::ProjectSettings::Load(shipped / "ProjectSettings.json");
    }
    fs::path AssetRoot() const override { return dir.Path(); }

    // The asset folder links to the shipped assets: a linked folder on the way is made a real
    // one and a linked file is unlinked first, since writing through a link overwrote the
    // shipped template in the source tree.
    void AddPanelTemplate(const std::string& path) {
        fs::path file = dir.Path() / (path + ".prefab.json");
        MakeRealFolder(file.parent_path());
        fs::remove(file);
        dir.Write(path + ".prefab.json",
                  R"({"name": "panel", "rect": {}, "components": [{"type": "SceneTestPanel"}]})");
    }
    void MakeRealFolder(const fs::path& folder) {
        if (folder == dir.Path() || !folder.has_parent_path()) return;
        MakeRealFolder(folder.parent_path());
        if (!fs::is_symlink(folder)) return;
        fs::path target = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(target)) {
            fs::path link = folder / entry.path().filename();
            if (entry.is_directory())
                fs::create_directory_symlink(entry.path(), link);
            else
                fs::create_symlink(entry.path(), link);
        }
    }

    // Moves the level position on by `subLevels` sub levels from 1_1.
    void Advance(int subLevels) {
        for (int i = 0; i < subLevels; ++i) GM().SetCurrentLevelToNext();
    }

    GameScene* OpenScene() {
        const engine::ComponentType& rect = *engine::ComponentRegistry::Find("RectTransform");
        engine::GameObject* game = engine::GameObject::Create("Game");
        engine::GameObject::Create("NextLevelPos", game->transform())
            ->transform()
            ->SetPosition({0, -34, 0});
        canvas = engine::GameObject::Create("Canvas", rect);
        engine::GameObject* panel =
            engine::GameObject::Create("InLevelPanel", rect, canvas->transform());
        engine::GameObject::Create("skillbox", rect, panel->transform())->SetActive(false);
        inLevel = panel->AddComponent<InLevelPanel>();
        engine::GameObject::Create("NoTimeHint", rect, canvas->transform())->SetActive(false);
        GameScene* scene = engine::GameObject::Create("GameScene")->AddComponent<GameScene>();
        Step();
        return scene;
    }

    engine::GameObject* Level(const char* name) const {
        return TolvikUtils::FindObjectByName(engine::GameObject::Find("Game"), name);
    }
    int PanelsUnderCanvas() const {
        return static_cast<int>(canvas->GetComponentsInChildren<SceneTestPanel>(false).size());
    }
    SceneTestPanel* OpenPanel() const { return canvas->GetComponentInChildren<SceneTestPanel>(); }

    testing_support::TempDir dir;
    engine::GameObject* canvas = nullptr;
    InLevelPanel* inLevel = nullptr;
};

TEST_F(GameSceneTest, FirstBuildPlacesTheLayoutWithItsRealBallTargetsAndShadow) {
    OpenScene();
    engine::GameObject* level = Level("currentLevel");
    ASSERT_NE(level, nullptr);
    auto* ball = level->GetComponentInChildren<BallControl>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->gameObject()->name(), "ball");
    // The first object of that name is the real ball: the placeholder went.
    EXPECT_EQ(TolvikUtils::FindObjectByNameInAllChildren(level, "ball"), ball->gameObject());
    EXPECT_GT(GM().mLeftTargetNum, 0);
    EXPECT_EQ(GM().mLeftTargetNum, LevelBuild::GetTargetNumbers(level));
    EXPECT_TRUE(GM().IsPause());

    RunFor(0.1);
    engine::GameObject* shadow = TolvikUtils::FindObjectByName(level, "ShadowMap");
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->GetComponents<engine::Collider2D>().empty());
    EXPECT_FLOAT_EQ(shadow->transform()->localPosition().y, -0.5f);
}

TEST_F(GameSceneTest, FinishingSubLevelOneSlidesTheNextLevelIn) {
    OpenScene();
    engine::Ref<engine::GameObject> first = Level("currentLevel");
    GM().OnLevelFinish.Invoke();
    EXPECT_EQ(CountEvents("levelfinish"), 1);
    EXPECT_EQ(CountEvents("bigLevelFinish"), 0);
    const std::string firstLayout = first->GetComponent<LayoutSource>()->layoutName;
    EXPECT_EQ(firstLayout, GM().GetCurrentRealLevel());
    RunFor(0.15);
    EXPECT_EQ(GM().subLevel, 1);  // 0.2 s later
    RunFor(0.2);
    EXPECT_EQ(GM().subLevel, 2);
    EXPECT_EQ(first->GetComponent<LayoutSource>()->layoutName, firstLayout)
        << "the level on screen keeps its name while the progression has moved on";
    RunFor(0.2);
    engine::GameObject* next = Level("nextLevel");
    ASSERT_NE(next, nullptr);  // sliding
    EXPECT_TRUE(first);
    RunFor(1.2);
    EXPECT_FALSE(first);
    engine::GameObject* current = Level("currentLevel");
    ASSERT_EQ(current, next);
    EXPECT_NEAR(current->transform()->localPosition().y, 0, 1e-4);
    EXPECT_EQ(GM().mLeftTargetNum, LevelBuild::GetTargetNumbers(current));
    EXPECT_EQ(current->GetComponentsInChildren<BallControl>().size(), 1u);  // the old ball went
    EXPECT_EQ(current->GetComponent<LayoutSource>()->layoutName, GM().GetCurrentRealLevel());
    EXPECT_EQ(PanelsUnderCanvas(), 0);
}

// The layout that slides in next is built while the level plays (an object made then has an id
// between those of objects made before and after), and is the one the change then shows.
TEST_F(GameSceneTest, TheLayoutThatSlidesInNextIsBuiltAheadWhileTheLevelPlays) {
    OpenScene();
    auto builtDuring = [this](double seconds, const std::string& layout) {
        const uint64_t before = engine::GameObject::Create("before")->GetInstanceID();
        RunFor(seconds);
        const uint64_t after = engine::GameObject::Create("after")->GetInstanceID();
        auto built = LevelBuild::LoadLayout(layout);
        if (!built) return false;
        const uint64_t id = built->Root().GetInstanceID();
        return before < id && id < after;
    };
    EXPECT_TRUE(builtDuring(0.1, GM().GetRealLevel(1, 2)));
    GM().OnLevelFinish.Invoke();
    RunFor(0.5);
    ASSERT_NE(Level("nextLevel"), nullptr);
    EXPECT_EQ(Level("nextLevel")->GetComponent<LayoutSource>()->layoutName,
              GM().GetRealLevel(1, 2));
    // Once the slide is over, the third sub level's layout.
    EXPECT_TRUE(builtDuring(1.2, GM().GetRealLevel(1, 3)));
    EXPECT_EQ(Level("currentLevel")->GetComponent<LayoutSource>()->layoutName,
              GM().GetRealLevel(1, 2));
}

TEST_F(GameSceneTest, TakenSkillBoxOpensSkillSelectionAndTheNextLevelFollowsItsClose) {
    AddPanelTemplate(GameScene::kSkillSelectPanel);
    Advance(1);  // 1_2
    OpenScene();
    inLevel->SkillBoxMarker()->SetActive(true);
    GM().OnLevelFinish.Invoke();
    ASSERT_EQ(PanelsUnderCanvas(), 1);
    EXPECT_FALSE(inLevel->SkillBoxMarker()->activeSelf());
    RunFor(2);
    EXPECT_EQ(GM().subLevel, 2);  // waits for the choice
    OpenPanel()->DirectDestroy();
    RunFor(0.15);
    EXPECT_EQ(GM().subLevel, 2);
    RunFor(0.15);
    EXPECT_EQ(GM().subLevel, 3);
}

TEST_F(GameSceneTest, MissingSkillSelectionTemplateDoesNotStopTheFlow) {
    fs::path shipped = dir.Path() / (std::string(GameScene::kSkillSelectPanel) + ".prefab.json");
    MakeRealFolder(shipped.parent_path());
    fs::remove(shipped);
    Advance(1);
    OpenScene();
    inLevel->SkillBoxMarker()->SetActive(true);
    engine::LogCapture log;
    GM().OnLevelFinish.Invoke();
    EXPECT_TRUE(log.Contains(GameScene::kSkillSelectPanel));
    RunFor(0.5);
    EXPECT_EQ(GM().subLevel, 3);
}

// The end of a bonus sub level: with every skill unlocked the success panel opens directly;
// with a skill due the skill chest opens first and the success panel follows its close.
class GameSceneBonusEndTest : public GameSceneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameSceneBonusEndTest, ChestOpensOnlyWhileASkillIsDue) {
    const bool skillDue = GetParam();
    AddPanelTemplate(GameScene::kSkillChestPanel);
    AddPanelTemplate(GameScene::kSuccessPanel);
    Advance(11);  // 4_3: big level 4 has a chest
    if (!skillDue)
        for (const SkillTemplate* skill : SkillTemplate::Dic())
            SkillManager::Instance()->UnlockSkill(skill->key);
    OpenScene();
    GM().OnLevelFinish.Invoke();
    EXPECT_EQ(CountEvents("bigLevelFinish"), 1);
    EXPECT_EQ(PanelsUnderCanvas(), 1);
    EXPECT_EQ(GM().levelFinishCount, skillDue ? 0 : 1);
    if (skillDue) {
        OpenPanel()->DirectDestroy();
        RunFor(0.1);
        EXPECT_EQ(PanelsUnderCanvas(), 1);  // the success panel now
        EXPECT_EQ(GM().levelFinishCount, 1);
    }
    EXPECT_EQ(GM().GetCurrentShowLevel(), "5_1");
}

INSTANTIATE_TEST_SUITE_P(SkillDue, GameSceneBonusEndTest, ::testing::Bool());

TEST_F(GameSceneTest, CountdownShowsTheHurryHintAndAnEmptyTextOnTimeOut) {
    OpenScene();
    engine::GameObject* hint = TolvikUtils::FindObjectByName(canvas, "NoTimeHint");
    GM().ResumeGame();
    GM().mCurrentLeftTime = 3.5f;
    RunFor(0.3);
    EXPECT_FALSE(hint->activeSelf());
    RunFor(0.4);
    EXPECT_TRUE(hint->activeSelf());
    GM().mCurrentLeftTime = 0.05f;
    RunFor(0.2);
    EXPECT_TRUE(GM().mIsLevelFail);
    EXPECT_EQ(GM().mBigLevelDieTime, 1);
}

TEST_F(GameSceneTest, MissingLayoutFallsBackToTheFirstLayoutOfTheSameSubLevel) {
    for (int sub : {1, 2, 3}) {
        engine::LogCapture log;
        EXPECT_EQ(LevelBuild::ResolveLayout("L99_nothing", sub), GM().GetRealLevel(1, sub));
        EXPECT_TRUE(log.Contains("L99_nothing"));
    }
    EXPECT_EQ(LevelBuild::ResolveLayout("L02_1", 1), "L02_1");
}

}  // namespace
}  // namespace slingball::test
