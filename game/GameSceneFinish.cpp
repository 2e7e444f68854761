// The end of a sub level: its events, then the skill panels, the success panel or the next level.
#include <cmath>

#include "ball/BallControl.h"
#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/LoadingScene.h"
#include "platform/GameAchievement.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "ui/EffectWidget.h"
#include "ui/InLevelPanel.h"
#include "ui/PanelManager.h"

namespace slingball {

// Picks one of three ways on. After sub level 3 comes the success panel, preceded by the skill
// chest if a skill can still be unlocked. After an earlier sub level comes the skill choice if its
// marker is showing, and otherwise the next level follows after 0.2 s.
void GameScene::OnLevelFinish() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    int sub = gm->GetCurrentSubLevel();
    ReportLevelFinish(sub);
    gm->PauseGame();
    gm->TimeScaleNormal(TimeScalePriority::System);
    CloseLevel();

    if (sub == 3) {
        SkillManager* skills = SkillManager::Instance();
        // With no skill left to unlock the chest would have nothing to offer, so the success panel
        // opens directly.
        if (!skills || skills->GetNextCanUnlockSkill() == SkillType::None) {
            ShowSuccessPanel();
            return;
        }
        // Must be set before the coroutine starts, since its wait tests this reference. If the
        // panel could not be opened the reference is empty and the wait ends as if the player had
        // closed it.
        mWaitedPanel = OpenPanel(kSkillChestPanel);
        StartCoroutine(AfterPanelCloses(true));
        return;
    }
    engine::GameObject* marker = mInLevelPanel ? mInLevelPanel->SkillBoxMarker() : nullptr;
    if (marker && marker->activeSelf()) {
        mWaitedPanel = OpenPanel(kSkillSelectPanel);
        // Hidden once used, so the next finish does not open the choice again unless something
        // shows the marker anew.
        marker->SetActive(false);
        StartCoroutine(AfterPanelCloses(false));
        return;
    }
    Invoke("LoadNextLevel", kNextLevelDelay);
}

void GameScene::ReportLevelFinish(int sub) {
    GameManager* gm = GameManager::Instance();
    GameApplication* app = GameApplication::Instance();
    if (!gm || !app) return;
    if (sub == 3) {
        // Raised before the "levelfinish" event below sends it: a count of 2 goes out as 3 when
        // the third sub level ends.
        gm->SetMBigLevelFinishBeforeDie(gm->MBigLevelFinishBeforeDie() + 1);
        if (!gm->IsEndlessMode()) {
            int big = gm->GetCurrentBigLevel();
            app->EngineAnalyticsCustom("bigLevelFinish",
                                       {{"level", big}, {"diffcultPoint", gm->DifficultyNo()}});
            app->UmengSetUserLevel(big);
            // These three big levels also get an event name of their own, such as "Level_10".
            if (big == 3 || big == 10 || big == 20)
                app->EngineAnalyticsCustom("Level_" + std::to_string(big));
        }
        gm->BigLevelFinishAnalytics();
    }
    app->UmengLevelFinish(gm->GetCurrentRealLevelWithHard());
    SkillManager* skills = SkillManager::Instance();
    // Measured in real time, so slowed or paused game time still counts; 41.6 s is sent as 42.
    long long seconds =
        std::llround(engine::Time::realtimeSinceStartup() - gm->mCurrentSubLevelRealStartTime);
    // Without a SkillManager the event still goes out, with an empty skill string and a count of
    // 0.
    app->EngineAnalyticsCustom("levelfinish",
                               {{"count", gm->MBigLevelFinishBeforeDie()},
                                {"level", gm->GetCurrentShowLevel()},
                                {"realLevel", gm->GetCurrentRealLevelWithHard()},
                                {"reborn", gm->rebornCount},
                                {"time", seconds},
                                {"sk", skills ? skills->CurrentSkillToString() : std::string()},
                                {"sk_count", skills ? skills->CurrentSkillCount() : 0},
                                {"coin", gm->currentLevelCollectCoin}});
}

void GameScene::CloseLevel() {
    if (BallControl* ball = CurrentBall())
        if (engine::Rigidbody2D* body = ball->ballRigid.Get()) {
            // Stopped and taken out of the simulation, so the ball neither drifts nor hits
            // anything while a panel is open or the next level is awaited.
            body->SetVelocity({0, 0});
            body->SetSimulated(false);
        }
    SetTouchRocker(false, true);
}

// Reached directly from OnLevelFinish or, after the skill chest, from AfterPanelCloses.
void GameScene::ShowSuccessPanel() {
    if (GameAchievement* achievement = GameAchievement::Instance()) {
        // Score and achievements are handled while GameManager still stands at the finished level;
        // SetCurrentLevelToNext below moves it on.
        achievement->SubmitTopScore();
        achievement->CheckAchievement();
    }
    engine::GameObject* panel = OpenPanel(kSuccessPanel);
    if (GameManager* gm = GameManager::Instance()) {
        // Moves on even if the panel failed to open, so a scene opened afterwards builds the next
        // level and not the finished one again.
        gm->SetCurrentLevelToNext();
        gm->levelFinishCount += 1;
    }
    // Without the panel its continue is taken at once: the next big level opens.
    if (!panel) LoadingScene::GotoScene(std::string(kSceneName), LoadingScene::kLoadingSceneName);
}

// Returns the panel's object for the caller to wait on, or null after logging the failure. Both
// callers treat null as a panel that has already closed.
engine::GameObject* GameScene::OpenPanel(std::string_view path) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    EffectWidget* panel =
        PanelManager::Create<EffectWidget>(path, canvas ? canvas->transform() : nullptr);
    if (!panel) {
        engine::Log::Error("GameScene: no panel '" + std::string(path) +
                           "'; going on as if it had closed");
        return nullptr;
    }
    return panel->gameObject();
}

// The flag tells which panel was waited for: true after the skill chest, which leads to the
// success panel, false after the skill choice, which leads to the next sub level.
engine::Coroutine GameScene::AfterPanelCloses(bool successPanel) {
    // A panel closes by going away (its out-transition destroys it).
    co_await engine::WaitUntil([this] { return !mWaitedPanel; });
    if (successPanel) {
        ShowSuccessPanel();
    } else {
        // The same 0.2 s delay as when no panel was shown.
        Invoke("LoadNextLevel", kNextLevelDelay);
    }
}

}  // namespace slingball
