#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "game/PlayAssets.h"

namespace engine {
class Animator;
class GameObject;
class PrefabAsset;
class Tilemap;
}  // namespace engine

namespace slingball {

class BallControl;
class HandlePanel;
class InLevelPanel;

// The game scene's flow (on the object "GameScene" of the scene "GameScene"): builds the current
// level when the scene opens, runs the level's countdown every frame, slides the next level in
// after each sub level, and answers the end of a level with the skill and result panels.
//
// Objects it finds by name when created: "Game" and its child "NextLevelPos", "Canvas" and
// below it "InLevelPanel", "HandlePanel", "NoTimeHint" (and "TimeTextRoot" inside the panel).
// Panels open by template path through PanelManager::Create; a missing template is logged and
// the flow goes on as if the panel had closed.
class GameScene : public engine::Component {
public:
    static constexpr std::string_view kSceneName = "GameScene";
    static constexpr const char* kSkillSelectPanel = "UI/Prefabs/SkillSelect/SkillSelectPanel";
    static constexpr const char* kSkillChestPanel = "UI/Prefabs/SkillChest/SkillChestPanel";
    static constexpr const char* kSuccessPanel = "UI/Prefabs/SuccessPanel";
    static constexpr float kNextLevelDelay = 0.2f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kJumpLevelCooldown = 1.1f;
    static constexpr float kNoTimeHintSeconds = 3.0f;

    engine::Ref<engine::GameObject> mGameLevelGo;     // "Game"
    engine::Ref<engine::GameObject> mNextLevelPosGo;  // "NextLevelPos"
    engine::Ref<InLevelPanel> mInLevelPanel;          // "InLevelPanel"
    engine::Ref<HandlePanel> mHandlePanel;            // "HandlePanel"
    engine::Ref<engine::GameObject> mCurrentLevelGo;  // the layout, named "currentLevel"
    engine::Ref<engine::GameObject> mNextLevelGo;     // reserved for the incoming layout
    engine::Ref<engine::GameObject> mNoTimeHintGo;    // "NoTimeHint"
    engine::Ref<engine::Animator> mTimeTextRootAnimator;

    // The real ball's template, loaded on first need and kept for the process.
    static inline std::shared_ptr<engine::PrefabAsset> ballRealRes;
    // True until the first game scene has opened.
    static inline bool isFirstLoad = true;

    void Awake() override;
    void Start() override;
    // Developer keys, then the countdown step.
    void Update() override;

    // The first build: the current layout, its variant, skin, target count and real ball.
    void LoadCurrentLevel();
    // The next sub level slides in (LoadLevelWithAniAsync).
    void LoadNextLevel();
    // The previous sub level, switched in one frame (developer key).
    void LoadPrevLevel();
    // The level change in one frame: the layout of the current level, no shadow ball.
    void LoadLevelWithAni();
    // The level change across frames: the old ball jumps into the new layout as both slide.
    engine::Coroutine LoadLevelWithAniAsync();
    // The end of a sub level (GameManager::OnLevelFinish): events, then the panels or the next
    // level.
    void OnLevelFinish();
    // The top score and achievements, the success panel, the next level's position.
    void ShowSuccessPanel();
    // The tutorial overlays of shown big level 1.
    void ShowTutorial();
    // True from the build of the next layout until its slide has ended.
    bool IsChangingLevel() const { return mChangingLevel; }
    // The layout that slides in next has been built ahead (PreloadNextLayout).
    bool HasNextLayoutBuilt() const { return mNextLayoutTemplate != nullptr; }

private:
    void FindSceneObjects();
    void DeveloperKeys();
    void CountDown();
    void ReportLevelFinish(int sub);
    void CloseLevel();
    // Opens the panel at `path` under "Canvas"; none when the template is missing (logged).
    engine::GameObject* OpenPanel(std::string_view path);
    // Waits until mWaitedPanel has gone, then the success panel or the next level. (A member,
    // so the wait's predicate captures only `this`: GCC 12 destroys the temporaries of a
    // co_await expression twice, which a captured handle does not survive.)
    engine::Coroutine AfterPanelCloses(bool successPanel);
    engine::Coroutine RaiseLoadFinishAfterLoading();
    // The steps of a level change from spawning the new layout on (3 to 8); `wait` between
    // them, `shadowBall` whether the new ball makes its shadow ball.
    engine::Coroutine ChangeLevel(bool wait, bool shadowBall);
    // A few frames after a level has opened, builds the template of the sub level that slides
    // in next, so that its change only copies it.
    engine::Coroutine PreloadNextLayout();
    void StartOldBallJump(BallControl& oldBall, engine::GameObject& placeholder);
    void FinishLevelChange(engine::GameObject* oldLevel, engine::GameObject* oldBall,
                           engine::GameObject* newLevel, BallControl* newBall,
                           const std::string& name, bool shadowBall);
    void SetTouchRocker(bool shown, bool cancelTouch);
    BallControl* CurrentBall() const;

    bool mChangingLevel = false;
    engine::Ref<engine::GameObject> mWaitedPanel;
    // The template PreloadNextLayout built, kept until the change has copied it.
    std::shared_ptr<engine::PrefabAsset> mNextLayoutTemplate;
    PlayAssets mPlayAssets;
};

}  // namespace slingball
