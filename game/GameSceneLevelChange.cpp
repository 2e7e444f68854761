// The level change inside a big level: the new layout slides in from "NextLevelPos" while the
// old one slides out, and the old ball jumps onto the new layout's start.
#include "ball/BallControl.h"
#include "config/LevelTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/LevelBuild.h"
#include "ui/InLevelPanel.h"

namespace slingball {

namespace {

// One hop of height 2, which StartOldBallJump stretches over the full slide time so that ball and
// layout arrive together.
constexpr float kJumpPower = 2;
constexpr int kJumps = 1;
// Frames after a level opened before the next layout is built: clear of the frames that open
// the level and finish its change.
constexpr int kPreloadAfterFrames = 3;

// The old ball gets this turn when it jumps and the new one when it is shown, so the swap at the
// end does not show a change of angle.
engine::Quaternion BallTurn() {
    return engine::QuaternionFromZ(180);
}

}  // namespace

void GameScene::LoadNextLevel() {
    GameManager* gm = GameManager::Instance();
    // One change at a time: a developer key during a slide waits for the next press.
    if (!gm || mChangingLevel) return;
    // Has to come before the coroutine, because ChangeLevel asks GameManager which layout to load.
    // The check above comes earlier still, so a refused press does not move the level number on.
    gm->SetCurrentLevelToNext();
    StartCoroutine(LoadLevelWithAniAsync());
}

void GameScene::LoadPrevLevel() {
    GameManager* gm = GameManager::Instance();
    if (!gm || mChangingLevel) return;
    gm->SetCurrentLevelToPrev();
    LoadLevelWithAni();
}

// Skips the frame waits between the set-up steps; the slide itself still runs for kSlideSeconds.
void GameScene::LoadLevelWithAni() {
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::System);
    if (BallControl* old = CurrentBall()) old->CancelTouch();
    SetTouchRocker(false, true);
    StartCoroutine(ChangeLevel(false, false));
}

engine::Coroutine GameScene::LoadLevelWithAniAsync() {
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::System);
    if (BallControl* old = CurrentBall()) old->CancelTouch();
    SetTouchRocker(false, true);
    // Layouts load at once from the asset cache; the wait keeps the frame of the change.
    co_await engine::WaitForEndOfFrame();
    co_await ChangeLevel(true, true);
}

// Spawns the layout, applies difficulty and skin, places the real ball, then starts the jump and
// both slides. With `wait` the heavy steps are spread over several frames. The coroutine ends once
// the slides have started; the change is completed by FinishLevelChange when the new layout's
// slide is done.
engine::Coroutine GameScene::ChangeLevel(bool wait, bool shadowBall) {
    GameManager* gm = GameManager::Instance();
    if (!gm || !mGameLevelGo) co_return;
    // Blocks LoadNextLevel and LoadPrevLevel until FinishLevelChange clears it; the failed spawn
    // below has to clear it itself, or no later change could start.
    mChangingLevel = true;
    std::string name = LevelBuild::ResolveLayout(gm->GetCurrentRealLevel(), gm->subLevel);
    engine::Ref<engine::GameObject> level =
        LevelBuild::SpawnLayout(name, mGameLevelGo->transform());
    mNextLayoutTemplate.reset();
    if (!level) {
        mChangingLevel = false;
        co_return;
    }
    // The third sub level runs without a time display, so the panel's time and a hint left over
    // from the level before are both hidden.
    if (gm->subLevel == 3) {
        if (InLevelPanel* panel = mInLevelPanel.Get()) panel->HideTime();
        TolvikUtils::SetActive(mNoTimeHintGo.Get(), false);
    }
    level->SetName("nextLevel");
    // Moved to the marker before the first wait, so no frame shows the new layout lying over the
    // old one. Without the marker it stays where it was spawned.
    if (engine::GameObject* spot = mNextLevelPosGo.Get())
        level->transform()->SetPosition(spot->transform()->position());
    mNextLevelGo = level;
    if (wait) co_await engine::WaitForEndOfFrame();

    LevelBuild::SetLevelProperty(level.Get(), gm->CurrentLevelDifficultyType());
    if (wait) co_await engine::WaitForEndOfFrame();

    LevelBuild::ChangeTileMapSkin(level.Get());
    engine::Ref<engine::GameObject> placeholder =
        TolvikUtils::FindObjectByNameInAllChildren(level.Get(), "ball");
    if (wait) co_await engine::WaitForEndOfFrame();

    // The placeholder marks where the real ball goes. A layout without one gets no new ball, and
    // the old ball does not jump.
    engine::Ref<BallControl> newBall =
        placeholder ? LevelBuild::PlaceRealBall(*placeholder) : nullptr;
    if (wait) co_await engine::WaitForEndOfFrame();

    engine::Ref<engine::GameObject> oldLevel = mCurrentLevelGo;
    // Looked up before the jump starts, since StartOldBallJump moves the ball out of the old
    // layout, where CurrentBall searches.
    BallControl* oldBall = CurrentBall();
    engine::Ref<engine::GameObject> oldBallGo = oldBall ? oldBall->gameObject() : nullptr;
    if (oldBall && placeholder) StartOldBallJump(*oldBall, *placeholder);
    // Only now, because the jump has just read the placeholder's parent and position.
    if (placeholder) engine::DestroyImmediate(placeholder.Get());
    // Hidden while the old ball flies to its place, so that two balls are not seen at once;
    // FinishLevelChange shows it.
    if (BallControl* ball = newBall.Get()) ball->gameObject()->SetActive(false);

    // The old layout leaves by the distance the new one comes in. With a start of (0, 12, 0) the
    // old one goes to (0, -12, 0) while the new one comes down from 12 to 0.
    engine::Vector3 start = level->transform()->localPosition();
    if (engine::GameObject* old = oldLevel.Get())
        engine::DOLocalMove(old->transform(), -start, kSlideSeconds);
    // The callback holds references rather than plain pointers, so an object destroyed during the
    // slide arrives in FinishLevelChange as null.
    engine::DOLocalMove(level->transform(), {level->transform()->position().x, 0, 0}, kSlideSeconds)
        .OnComplete([this, oldLevel, oldBallGo, level, newBall, name, shadowBall] {
            FinishLevelChange(oldLevel.Get(), oldBallGo.Get(), level.Get(), newBall.Get(), name,
                              shadowBall);
        });
    SampleSound2D::PlayEffect("LevelIn");
}

void GameScene::StartOldBallJump(BallControl& oldBall, engine::GameObject& placeholder) {
    engine::Transform* ball = oldBall.transform();
    // Passing true keeps the ball where it is on screen. As a child of the incoming layout it can
    // aim at a fixed local position although that layout is still moving.
    ball->SetParent(placeholder.transform()->parent(), true);
    // The physics body is switched off so that it does not work against the tween that now moves
    // the ball.
    if (engine::Rigidbody2D* body = oldBall.ballRigid.Get()) {
        body->SetVelocity({0, 0});
        body->SetSimulated(false);
    }
    engine::DOLocalJump(ball, placeholder.transform()->localPosition(), kJumpPower, kJumps,
                        kSlideSeconds);
    ball->SetLocalScale({1, 1, 1});
    ball->SetLocalRotation(BallTurn());
    oldBall.JumpEvent.Invoke();
    engine::GameObject* sprite = oldBall.ballSpriteGo.Get();
    TolvikUtils::SetActive(TolvikUtils::FindObjectByName(sprite, "Shadow"), false);
    engine::Animator* animator = sprite ? sprite->GetComponent<engine::Animator>() : nullptr;
    if (oldBall.SkillType == "ball") {
        if (engine::GameObject* layer = TolvikUtils::FindObjectByName(sprite, "ball3DLayer"))
            layer->transform()->SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        if (animator) animator->Play("ballSprite@ChangeLevel_Ball");
    } else if (animator) {
        animator->Play("ballSprite@ChangeLevel_People");
    }
    // Switched off so that the jump between layouts draws no streak behind the ball.
    if (engine::TrailRenderer* trail = oldBall.Trail.Get()) trail->SetEnabled(false);
}

void GameScene::FinishLevelChange(engine::GameObject* oldLevel, engine::GameObject* oldBall,
                                  engine::GameObject* newLevel, BallControl* newBall,
                                  const std::string& name, bool shadowBall) {
    // Cleared before the early return, so a layout lost during the slide does not block later
    // changes.
    mChangingLevel = false;
    GameManager* gm = GameManager::Instance();
    if (!newLevel || !gm) return;
    if (oldLevel) engine::Destroy(oldLevel);
    // Destroyed separately because StartOldBallJump moved the ball into the new layout, so it does
    // not go away with the old one.
    if (oldBall) engine::Destroy(oldBall);
    mCurrentLevelGo = newLevel;
    mNextLevelGo.Reset();
    newLevel->SetName("currentLevel");
    gm->SetLevelTargetNum(LevelBuild::GetTargetNumbers(newLevel));
    if (newBall) {
        newBall->transform()->SetLocalRotation(BallTurn());
        newBall->gameObject()->SetActive(true);
    }
    if (InLevelPanel* panel = mInLevelPanel.Get()) {
        panel->SetLevelInfo();
        panel->ShowPauseUI();
    }
    SetTouchRocker(true, false);
    engine::Log::Write("current Real Level:" + name);
    // LoadNextLevel's path asks for the shadow ball, while the switch to the previous level passes
    // false.
    if (newBall && shadowBall) newBall->CreateShadowBall();
    // Raised after the new layout has become the current one and its ball is active, so listeners
    // that look for either find the new ones.
    gm->OnLevelLoadFinish.Invoke();
    // Starts the look-ahead again for the sub level after this one.
    StartCoroutine(PreloadNextLayout());
}

engine::Coroutine GameScene::PreloadNextLayout() {
    for (int i = 0; i < kPreloadAfterFrames; ++i) co_await engine::NextFrame();
    GameManager* gm = GameManager::Instance();
    // Sub levels 2 and 3 slide in; after the third a new scene opens. Endless levels are not
    // looked ahead.
    if (!gm || gm->IsEndlessMode() || gm->subLevel >= 3) co_return;
    // Looks one sub level ahead: in sub level 1 of big level 4 it asks for the row of big level 4,
    // sub level 2.
    const LevelTemplate* next = LevelTemplate::Tem(gm->GetCurrentBigLevel(), gm->subLevel + 1);
    // With no row or no layout asset nothing is built ahead; ChangeLevel resolves its layout by
    // itself and does not depend on this step.
    if (!next || !engine::Resources::Exists<engine::PrefabAsset>(
                     std::string(LevelBuild::kLayoutFolder) + next->realLevel))
        co_return;
    // Held so that the built template stays alive until the change. ChangeLevel spawns by name and
    // touches this pointer only to release it.
    mNextLayoutTemplate = LevelBuild::LoadLayout(next->realLevel);
}

}  // namespace slingball
