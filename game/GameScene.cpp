/*
 * Builds the first level when the scene opens, then polls developer keys and the countdown every
 * frame. Awake looks up the scene objects before it builds, because the layout is placed under
 * "Game", and Start relies on the references Awake filled. Time left, sub level and the fail flag
 * live in GameManager, and the code here reads them and passes them on to the panel and the hint.
 * Start also launches two coroutines, one that announces the level once loading is over and one
 * that builds the next layout ahead.
 */
#include "game/GameScene.h"

#include "ball/BallControl.h"
#include "ball/HandlePanel.h"
#include "config/ItemSkillTemplate.h"
#include "config/SkillTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "game/LevelBuild.h"
#include "game/LoadingScene.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "ui/InLevelPanel.h"
#include "ui/PauseDebugLayer.h"

namespace slingball {

static const engine::ComponentRegistration<GameScene> kGameScene("GameScene", [](auto& t) {
    // OnLevelFinish and AfterPanelCloses start this method through Invoke with its name as text,
    // so the string here and the ones there must stay the same.
    t.Method("LoadNextLevel", &GameScene::LoadNextLevel);
});

void GameScene::Awake() {
    // The skill registry is made with the level: the ball and the panels read the run's skills.
    SkillManager::Instance();
    FindSceneObjects();
    mPlayAssets.Load({kSuccessPanel, kSkillSelectPanel, kSkillChestPanel});
    LoadCurrentLevel();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->OnLevelFinish.AddFor(*this, [this] { OnLevelFinish(); });
    gm->PauseGame();
    // The flag is static, so opening the scene again in the same process does not report a load
    // again. Without a GameManager the return above leaves it true for a later scene.
    if (isFirstLoad) {
        if (GameApplication* app = GameApplication::Instance()) app->GameLoad("200");
        isFirstLoad = false;
    }
}

void GameScene::Start() {
    ShowTutorial();
    GameManager* gm = GameManager::Instance();
    // Shows the starting time at once; otherwise the text would wait for the first countdown step
    // that asks for a refresh.
    if (InLevelPanel* panel = mInLevelPanel.Get(); panel && gm)
        panel->SetTimeText(gm->mCurrentLeftTime);
    StartCoroutine(RaiseLoadFinishAfterLoading());
    StartCoroutine(PreloadNextLayout());
    SampleSound2D::PlayBackground("BGM2", 0);
}

void GameScene::FindSceneObjects() {
    mGameLevelGo = engine::GameObject::Find("Game");
    mNextLevelPosGo = TolvikUtils::FindObjectByName(mGameLevelGo.Get(), "NextLevelPos");
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    mInLevelPanel = TolvikUtils::FindComponent<InLevelPanel>(canvas, "InLevelPanel");
    mHandlePanel = TolvikUtils::FindComponent<HandlePanel>(canvas, "HandlePanel");
    mNoTimeHintGo = TolvikUtils::FindObjectByName(canvas, "NoTimeHint");
    TolvikUtils::AutoSetLabel(mNoTimeHintGo.Get());
    // "TimeTextRoot" is searched inside the panel, so the panel has to be found first.
    mTimeTextRootAnimator = TolvikUtils::FindComponent<engine::Animator>(
        mInLevelPanel ? mInLevelPanel->gameObject() : nullptr, "TimeTextRoot");
    // These three are reported when absent; the panels and the hint are not, and the code that
    // uses them checks for null instead.
    for (auto [found, name] : {std::pair{bool(mGameLevelGo), "Game"},
                               std::pair{bool(mNextLevelPosGo), "Game/NextLevelPos"},
                               std::pair{canvas != nullptr, "Canvas"}})
        if (!found) engine::Log::Error("GameScene: the scene has no '" + std::string(name) + "'");
}

void GameScene::LoadCurrentLevel() {
    GameManager* gm = GameManager::Instance();
    if (!gm || !mGameLevelGo) return;
    if (!ballRealRes)
        ballRealRes = engine::Resources::Load<engine::PrefabAsset>(LevelBuild::kBallTemplate);
    std::string name = LevelBuild::ResolveLayout(gm->GetCurrentRealLevel(), gm->subLevel);
    LevelBuild::BuiltLevel built = LevelBuild::BuildFirstLevel(name, mGameLevelGo->transform(),
                                                               gm->CurrentLevelDifficultyType());
    // CurrentBall searches below this object, so it finds no ball until the reference is set.
    mCurrentLevelGo = built.layout;
    LevelBuild::FrameCameras(built.layout, engine::GameObject::Find("Camera"));
}

void GameScene::Update() {
    DeveloperKeys();
    CountDown();
}

void GameScene::DeveloperKeys() {
    using engine::Input;
    using engine::KeyCode;
    // F2 and F3 share the name "jumplevel", so pressing one also holds off the other. The cooldown
    // of 1.1 s is a little longer than the 1.0 s slide.
    if (Input::GetKeyDown(KeyCode::F3) && TolvikUtils::CanClick("jumplevel", kJumpLevelCooldown))
        LoadNextLevel();
    if (Input::GetKeyDown(KeyCode::F2) && TolvikUtils::CanClick("jumplevel", kJumpLevelCooldown))
        LoadPrevLevel();
    if (Input::GetKeyDown(KeyCode::F9)) PauseDebugLayer::ShowPauseLayer();
    if (Input::GetKeyDown(KeyCode::F12)) {
        if (GameManager* gm = GameManager::Instance())
            for (const ItemSkillTemplate* item : ItemSkillTemplate::Dic())
                gm->UnlockItemSkill(item->key);
        if (SkillManager* skills = SkillManager::Instance()) {
            for (const SkillTemplate* skill : SkillTemplate::Dic()) skills->UnlockSkill(skill->key);
            // Every skill at its highest level, so every follower shows at once.
            for (int i = 0; i < kSkillCount; ++i) {
                const SkillType skill = SkillAt(i);
                // Only the gap is added: a skill at level 1 of 3 gets 2 more, and one already at
                // its maximum gets none.
                const int missing =
                    skills->GetMaxSkillLevel(skill) - skills->GetSkillLevel(skill, false);
                if (missing > 0) skills->AddSkill(skill, missing);
            }
        }
    }
}

void GameScene::CountDown() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    InLevelPanel* panel = mInLevelPanel.Get();
    // Text and hint are refreshed only when the step returns true. The hint shows at 3 s or less
    // and is hidden again if the time rises above that.
    if (gm->CountDownStep(engine::Time::deltaTime())) {
        TolvikUtils::SetActive(mNoTimeHintGo.Get(), gm->mCurrentLeftTime <= kNoTimeHintSeconds);
        if (panel) panel->SetTimeText(gm->mCurrentLeftTime);
    }
    // Comes after the time text is set, so on a failed level the empty text wins within the same
    // frame.
    if (gm->mIsLevelFail) {
        if (panel) panel->SetText("");
        if (engine::Animator* animator = mTimeTextRootAnimator.Get())
            animator->Play("TimeTextRoot@Die");
    }
}

void GameScene::ShowTutorial() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->GetCurrentShowBigLevel() != 1) return;
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) return;
    if (gm->subLevel == 1) {
        // The panel's own tutorial part appears only if the overlay could be created.
        if (TolvikUtils::InstantiateTemplate("UI/Prefabs/tutorial1", canvas->transform()))
            if (InLevelPanel* panel = mInLevelPanel.Get()) panel->ShowTutorialUI();
    } else if (gm->subLevel == 2) {
        TolvikUtils::InstantiateTemplate("UI/Prefabs/tutorial2", canvas->transform());
    }
}

engine::Coroutine GameScene::RaiseLoadFinishAfterLoading() {
    co_await engine::WaitUntil([] { return !LoadingScene::Loading; });
    // The manager is fetched after the wait, which can last many frames. Later sub levels get the
    // same event from FinishLevelChange.
    if (GameManager* gm = GameManager::Instance()) gm->OnLevelLoadFinish.Invoke();
}

void GameScene::SetTouchRocker(bool shown, bool cancelTouch) {
    HandlePanel* rocker = mHandlePanel.Get();
    if (!rocker) return;
    // The touch is cancelled while the rocker is still active, so a finger held down does not
    // carry over into the hidden state.
    if (cancelTouch) rocker->CancelTouch();
    rocker->gameObject()->SetActive(shown);
}

// Searched anew on each call because the ball changes with the layout. During a slide the old ball
// already hangs under the incoming layout while this still looks in the old one.
BallControl* GameScene::CurrentBall() const {
    engine::GameObject* level = mCurrentLevelGo.Get();
    return level ? level->GetComponentInChildren<BallControl>() : nullptr;
}

}  // namespace slingball
