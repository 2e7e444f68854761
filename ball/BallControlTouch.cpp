#include <cmath>

#include "ball/BallControl.h"
#include "ball/BallMotion.h"
#include "ball/BallSteering.h"
#include "ball/HandlePanel.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"

namespace slingball {

// The skill followers and effect objects answer when they are there; a scene may lack them.
constexpr engine::SendMessageOptions kAnyReceiver = engine::SendMessageOptions::DontRequireReceiver;

namespace {
using BallSteering::RealNow;
constexpr std::string_view kAfterimageEffect = "Effect/afterimage";
constexpr std::string_view kTutorial2 = "UI/Prefabs/tutorial2";
const engine::RequiredAsset<engine::PrefabAsset> kNeedsAfterimage(kAfterimageEffect, "BallControl");
const engine::RequiredAsset<engine::PrefabAsset> kNeedsTutorial(kTutorial2, "BallControl");

}  // namespace

bool BallControl::CheckCanTouch() const {
    return BallMotion::CanTouch(*this);
}

void BallControl::FollowersTouch(bool touch) {
    // The follower container tells every follower and raises OnSkillTouch itself; without one
    // the ball raises the event so that its listeners still hear of the aim.
    engine::GameObject* follow = skillFollowGo.Get();
    if (follow && follow->SendMessage(touch ? "Touch" : "UnTouch", {}, kAnyReceiver)) return;
    if (SkillManager* skills = SkillManager::Instance()) skills->OnSkillTouch.Invoke(touch);
}

void BallControl::OnMoveStart() {
    if (!CheckCanTouch()) {
        CancelTouch();
        return;
    }
    FollowersTouch(true);
    GameManager* gm = GameManager::Instance();
    SkillManager* skills = SkillManager::Instance();
    if (gm) {
        gm->TimeScale(skills ? skills->CurrentTimeScaleRatio : 0.05f, TimeScalePriority::Touch);
        gm->SetBallCannonStatus(false);
    }
    if (GameApplication* app = GameApplication::Instance())
        app->TapticImpact(TapticImpactType::Light);
    SampleSound2D::PlayEffect("Button1");
    if (engine::GameObject* hint = hintGo.Get(); hint && hint->activeSelf()) hint->SetActive(false);
    if (isShootingOut) isTouch = true;
    TouchTime = RealNow();
    if (!isTouched) {
        isTouched = true;
        if (gm && gm->GetCurrentSubLevel() == 1) {
            TolvikUtils::SetActive(mStartCamera.Get(), false);
            TolvikUtils::SetActive(mNormalCamera.Get(), true);
        }
    }
}

void BallControl::OnMoveInfo(engine::Quaternion aim, float) {
    BallSteering::FollowAim(*this, aim);
}

void BallControl::HandleMoveEnd() {
    GameManager* gm = GameManager::Instance();
    // A release that may not steer (a dead ball, a finished level) starts nothing: it would
    // clear the finish or the failure and run the sub level a second time.
    if (isShootingOut && CheckCanTouch()) {
        if (gm) gm->SubLevelStart();
        if (isInvincible) isStartCountInvincible = true;
    }
    if (isIce || isPrepareIce) {
        // A frozen ball is not launched, but the touch ends like any other: the followers hear
        // of it and the touch slow motion stops.
        if (isTouch) FollowersTouch(false);
        if (gm) gm->TimeScaleNormal(TimeScalePriority::Touch);
        isTouch = false;
        return;
    }
    const bool wasTouch = isTouch;
    if (wasTouch) FollowersTouch(false);
    if (gm) gm->TimeScaleNormal(TimeScalePriority::Touch);

    if (isShowTouchLearn) {
        if (wasTouch && RealNow() - TouchTime > 0.25f) EndLearn2();
        if (isShowTouchLearn && !isFinishTouchLearn && gm)
            gm->TimeScale(0, TimeScalePriority::Touch);
    }

    if (wasTouch) {
        float z = engine::EulerFromQuaternion(AimToAngle).z;
        float a = 90.0f - z;
        currentDirection = {std::cos(a * engine::kDeg2Rad), std::sin(a * engine::kDeg2Rad)};
        if (engine::Rigidbody2D* body = ballRigid.Get())
            body->SetVelocity(currentDirection * currentSpeed);
        transform()->SetRotation(engine::QuaternionFromZ(a - 90.0f));
    }
    SpawnEffect(kAfterimageEffect, transform()->position(), transform()->rotation());
    if (wasTouch) SampleSound2D::PlayEffect("Speed");
    RollingEvent.Invoke();
    isTouch = false;
}

void BallControl::CancelTouch() {
    if (HandlePanel* panel = sHandlePanel.Get()) panel->CancelTouch();
    if (!isTouch) return;
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::Touch);
    isTouch = false;
    FollowersTouch(false);
}

// ---- Touch tutorial -----------------------------------------------------------------------------

bool BallControl::CheckShowTouchLearn() const {
    GameManager* gm = GameManager::Instance();
    return gm && gm->GetCurrentShowBigLevel() == 1 && gm->GetCurrentSubLevel() == 2 &&
           !isShowTouchLearn && !isFinishTouchLearn;
}

void BallControl::StartLearn2() {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    mTutorial2 =
        TolvikUtils::InstantiateTemplate(kTutorial2, canvas ? canvas->transform() : nullptr);
    if (!mTutorial2) {
        // Without its overlay the lesson would hold the game still with nothing on screen
        // saying why; the ball goes on as after the lesson.
        engine::Log::Error("BallControl: the touch lesson is skipped, its overlay \"" +
                           std::string(kTutorial2) + "\" could not be made");
        isFinishTouchLearn = true;
        return;
    }
    isShowTouchLearn = true;
    if (GameManager* gm = GameManager::Instance()) gm->TimeScale(0, TimeScalePriority::Touch);
}

void BallControl::EndLearn2() {
    isShowTouchLearn = false;
    isFinishTouchLearn = true;
    if (engine::GameObject* overlay = mTutorial2.Get()) {
        // The overlay's own component plays its way out; an overlay without one just goes.
        if (!overlay->SendMessage("HideAndDestroy", {}, kAnyReceiver)) engine::Destroy(overlay);
    }
}

}  // namespace slingball
