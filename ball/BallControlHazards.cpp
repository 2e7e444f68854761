/*
 * Carries out what hazards, cannons and teleporters do to the ball, largely through flags and
 * countdowns that later calls work off. A deadly contact that nothing absorbs records its cause
 * and fails the level; stopping the ball is left to Die, and Reborn brings it back into play. Ice
 * and invincibility advance only while UpdateIce and UpdateInvincible are called each frame,
 * whereas the cannon shot and the trail clearing are scheduled by method name. Ice, death and the
 * finish all switch off the same rigid body, so code that switches it on again must respect the
 * other states.
 */
#include <cmath>

#include "ball/BallControl.h"
#include "ball/BallMotion.h"
#include "ball/BallProtections.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/NoiseProfile.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/GameManager.h"
#include "level/Cannon.h"
#include "platform/GameApplication.h"

namespace slingball {

namespace {

constexpr std::string_view kBombNoiseProfile = "Camera/CameraNoise";
const engine::RequiredAsset<engine::NoiseProfile> kNeedsBombNoise(kBombNoiseProfile, "BallControl");

void Taptic(TapticImpactType type) {
    if (GameApplication* app = GameApplication::Instance()) app->TapticImpact(type);
}

void Play(engine::Animator* animator, std::string_view state) {
    if (animator) animator->Play(state);
}

void PlayParticles(engine::GameObject* go) {
    if (!go) return;
    go->SetActive(true);
    if (auto* particles = go->GetComponent<engine::ParticleSystem>()) particles->Play();
}

}  // namespace

// Tests the components with dynamic_cast because T is an interface. Destroyed components can still
// be in the list and are skipped; the first match wins. The template is defined in this source
// file, so other source files cannot instantiate it.
template <class T>
T* BallControl::FindProtection(const engine::Ref<engine::GameObject>& follower) {
    engine::GameObject* go = follower.Get();
    if (!go) return nullptr;
    for (const auto& component : go->components()) {
        if (component->IsDestroyed()) continue;
        if (T* protection = dynamic_cast<T*>(component.get())) return protection;
    }
    return nullptr;
}

// ---- The saving ladder ------------------------------------------------------------------------

bool BallControl::UseExtraLife() {
    ExtraLifeSource* lives = FindProtection<ExtraLifeSource>(lifeAddFollowGo);
    if (!lives || !lives->CanLifeAdd()) return false;
    lives->LifeAdd();
    isInvincible = true;
    // The countdown runs from this moment, unlike in Reborn, which leaves it stopped until a
    // launch. Without the invincibility, the next contact with the same hazard could cost another
    // life.
    isStartCountInvincible = true;
    leftInvincibleTime = maxInvincibleTime;
    return true;
}

void BallControl::TouchThorn() {
    if (IgnoresHazards()) return;
    if (ThornImmunitySource* immunity = FindProtection<ThornImmunitySource>(immuneThornFollowGo);
        immunity && immunity->CanImmuneThorn()) {
        immunity->ImmnueThorn();
        return;
    }
    if (UseExtraLife()) return;
    engine::Log::Write("TouchThorn");
    isTouchThorn = true;
    if (GameManager* gm = GameManager::Instance()) {
        // The cause is set before LevelFail, so whatever runs inside that call can already read
        // it.
        gm->isThornKill = true;
        gm->LevelFail();
    }
}

// Bullets have no skill immunity, so the extra life is the first thing that can help. The cause
// flag is the one CheckDie uses for lasers, so it does not tell the two apart.
void BallControl::TouchBullet() {
    if (IgnoresHazards()) return;
    if (UseExtraLife()) return;
    if (GameManager* gm = GameManager::Instance()) {
        gm->isEnemyKill = true;
        gm->LevelFail();
    }
}

void BallControl::CheckDie() {
    GameManager* gm = GameManager::Instance();
    // Reborn clears isShootingOut, so a laser also spares a reborn ball that has not been launched
    // again.
    if (!isShootingOut || IgnoresHazards() || (gm && gm->CheckLevelStartFinish())) return;
    if (UseExtraLife()) return;
    if (gm) {
        gm->isEnemyKill = true;
        gm->LevelFail();
    }
}

void BallControl::DropInWater() {
    GameManager* gm = GameManager::Instance();
    if ((gm && gm->CheckLevelStartFinish()) || IgnoresHazards()) return;
    if (WaterImmunitySource* immunity = FindProtection<WaterImmunitySource>(flyInWaterFollowGo);
        immunity && immunity->CanImmuneWater()) {
        immunity->ImmnueWater();
        return;
    }
    if (UseExtraLife()) return;
    Play(animator.Get(), "ball@DropInWater");
    // Must be set before LevelFail: Die reads it to let the drowning animation go on instead of
    // playing its own.
    isInWaterDie = true;
    if (gm) {
        gm->isDropWater = true;
        gm->LevelFail();
    }
}

// ---- Invincibility ------------------------------------------------------------------------------

void BallControl::Invincible() {
    isInvincible = true;
    isStartCountInvincible = false;
    // Refilled while the timer stands still, so the full time is left when StartCountInvincible
    // sets it going.
    leftInvincibleTime = maxInvincibleTime;
}

void BallControl::StartCountInvincible() {
    if (isInvincible) isStartCountInvincible = true;
}

void BallControl::UpdateInvincible() {
    if (!isInvincible || !isStartCountInvincible) return;
    // With 0.5 s left and frames of 0.2 s, the values are 0.3, 0.1 and -0.1, so protection ends on
    // the third call.
    leftInvincibleTime -= engine::Time::deltaTime();
    if (leftInvincibleTime <= 0) {
        isInvincible = false;
        isStartCountInvincible = false;
    }
}

// ---- Ice ----------------------------------------------------------------------------------------

void BallControl::PrepareIce() {
    // At most one of these three flags is set at a time, and each phase clears the one before.
    // Touching ice again during a phase neither restarts nor prolongs it.
    if (isPrepareIce || isIce || isIceCoolDown) return;
    if (engine::ParticleSystem* warning = mPreIceParticle.Get())
        PlayParticles(warning->gameObject());
    isPrepareIce = true;
    leftPrepareIceTime = maxPrepareIceTime;
}

// Handles one phase per call, and time overrun is not carried over: with frames of 0.3 s, the 1 s
// warning ends on the fourth call at -0.2, and the freeze still gets its full 2 s.
void BallControl::UpdateIce() {
    const float dt = engine::Time::deltaTime();
    if (isPrepareIce) {
        leftPrepareIceTime -= dt;
        if (leftPrepareIceTime <= 0) Ice();
    } else if (isIce) {
        leftIceTime -= dt;
        if (leftIceTime <= 0) IceCoolDown();
    } else if (isIceCoolDown) {
        leftIceCoolDownTime -= dt;
        if (leftIceCoolDownTime <= 0) isIceCoolDown = false;
    }
}

void BallControl::Ice() {
    isIceCoolDown = false;
    isPrepareIce = false;
    isIce = true;
    leftPrepareIceTime = 0;
    leftIceTime = maxIceTime;
    TolvikUtils::SetActive(mIceGo.Get(), true);
    if (engine::Rigidbody2D* body = ballRigid.Get()) {
        body->SetSimulated(false);
        // The velocity is cleared as well, so switching the simulation on again in IceCoolDown
        // does not bring back the old motion.
        body->SetVelocity({0, 0});
    }
    IceEvent.Invoke();
    if (engine::ParticleSystem* warning = mPreIceParticle.Get()) warning->Stop();
    if (GameManager* gm = GameManager::Instance()) gm->isIced = true;
}

void BallControl::IceCoolDown() {
    isIceCoolDown = true;
    isPrepareIce = false;
    isIce = false;
    leftIceCoolDownTime = maxIceCoolDownTime;
    TolvikUtils::SetActive(mIceGo.Get(), false);
    PlayParticles(mIceParticleGo.Get());
    // A ball that died while frozen stays out of the physics until its rebirth.
    if (engine::Rigidbody2D* body = ballRigid.Get(); body && !isDie) body->SetSimulated(true);
    IdleEvent.Invoke();
}

// ---- Cannon ride --------------------------------------------------------------------------------

void BallControl::TouchCannon(Cannon* cannon) {
    if (isInCannon || !cannon) return;
    // The release has to come before isInCannon is set, because CheckCanTouch refuses a ball in a
    // cannon and HandleMoveEnd would then skip SubLevelStart. CancelTouch afterwards also resets
    // the handle panel, which HandleMoveEnd does not do.
    if (isTouch) HandleMoveEnd();
    CancelTouch();

    isInCannon = true;
    currentSpeed = 0;
    cannonDirection = BallMotion::EnterCannon(*transform(), ballRigid.Get(), *cannon->transform());
    // The string must match the registered method name. The isInCannon guard above keeps a second
    // contact from scheduling another shot.
    Invoke("CannonShot", BallMotion::kCannonHoldTime);
    if (GameManager* gm = GameManager::Instance()) gm->TimeScaleNormal(TimeScalePriority::Item);
}

void BallControl::CannonShot() {
    // The kept speed takes the plain shot speed, while the body's velocity below is also
    // multiplied by the boost.
    currentSpeed = BallMotion::kCannonShotSpeed;
    if (engine::Rigidbody2D* body = ballRigid.Get())
        body->SetVelocity(cannonDirection * BallMotion::kCannonShotSpeed *
                          BallMotion::kCannonShotBoost);
    currentDirection = cannonDirection;
    if (GameManager* gm = GameManager::Instance()) {
        gm->TimeScaleNormal(TimeScalePriority::Item);
        gm->SetBallCannonStatus(true);
    }
    Taptic(TapticImpactType::Medium);
    SampleSound2D::PlayEffect("Cannon");
    isInCannon = false;
}

// ---- Teleport -----------------------------------------------------------------------------------

void BallControl::Transport(engine::Transform* fromTrans, engine::Transform* toTrans) {
    BallMotion::Teleport(*transform(), ballRigid.Get(), Trail, fromTrans, toTrans);
    // ClearTrail acts on whatever Trail refers to when the delay ends, not on a trail remembered
    // here.
    Invoke("ClearTrail", BallMotion::kClearTrailDelay);
    SampleSound2D::PlayEffect("Trans");
}

void BallControl::ClearTrail() {
    if (engine::TrailRenderer* trail = Trail.Get()) trail->Clear();
}

// ---- Death and rebirth --------------------------------------------------------------------------

void BallControl::UseBombCamera(bool bomb) {
    if (engine::GameObject* camera = mBombCamera.Get()) {
        camera->SetActive(bomb);
        // The target is set at each switch to this camera, so it follows this ball.
        if (bomb)
            if (auto* virtualCamera = camera->GetComponent<engine::VirtualCamera>())
                virtualCamera->follow = engine::Ref<engine::Transform>(transform());
    }
    TolvikUtils::SetActive(mNormalCamera.Get(), !bomb);
    // The start camera is never on beside the normal one, also after a death before the
    // first touch.
    if (!bomb) TolvikUtils::SetActive(mStartCamera.Get(), false);
}

void BallControl::Die() {
    GameManager* gm = GameManager::Instance();
    // A finish already under way wins over death: the ball stays alive and no event is raised.
    if (gm && gm->CheckLevelStartFinish()) return;
    isDie = true;
    DieEvent.Invoke(true);
    engine::Log::Write("Ball die");
    engine::Rigidbody2D* body = ballRigid.Get();
    if (body) body->SetSimulated(false);
    // The flag is used up here, so a later death on land plays the normal animation. The velocity
    // is left as it was in this branch, and Reborn clears it.
    if (isInWaterDie) {
        // The drowning animation started at the water goes on.
        isInWaterDie = false;
    } else {
        Play(animator.Get(), "ball@Die");
        if (body) body->SetVelocity({0, 0});
    }
    TolvikUtils::SetActive(skillFollowGo.Get(), false);
    CancelTouch();
    UseBombCamera(true);
}

void BallControl::StartBomb() {
    // The shake lasts as long as the noise component holds a profile; EndBomb takes the profile
    // away.
    if (engine::GameObject* camera = mBombCamera.Get())
        if (auto* noise = camera->GetComponent<engine::CameraNoise>())
            noise->profile = engine::Resources::Load<engine::NoiseProfile>(kBombNoiseProfile);
    Taptic(TapticImpactType::Heavy);
    SampleSound2D::PlayEffect("Fail");
}

void BallControl::EndBomb() {
    if (engine::GameObject* camera = mBombCamera.Get())
        if (auto* noise = camera->GetComponent<engine::CameraNoise>()) noise->profile.reset();
}

void BallControl::Reborn() {
    isTouchThorn = false;
    isDie = false;
    // The ball counts as not launched again, so the next touch steers only once a drag step has
    // made it launchable.
    isShootingOut = false;
    engine::Log::Write("Ball reborn");

    if (engine::Rigidbody2D* body = ballRigid.Get()) {
        body->SetSimulated(true);
        body->SetVelocity({0, 0});
    }
    Play(animator.Get(), "ball@Reborn");
    DieEvent.Invoke(false);

    TolvikUtils::SetActive(skillFollowGo.Get(), true);

    isInvincible = true;
    // Waiting uses up no protection: HandleMoveEnd starts the countdown when the ball is next
    // released.
    isStartCountInvincible = false;
    leftInvincibleTime = maxInvincibleTime;

    UseBombCamera(false);
    TolvikUtils::SetActive(hintGo.Get(), true);

    // The manager is called last, so a finish raised here meets a ball that is no longer dead,
    // with its body simulated and the normal camera back.
    if (GameManager* gm = GameManager::Instance()) {
        gm->ResumeGame();
        // The last target's removal came while the ball was dead: the finish was held back.
        gm->FinishDeferredLevel();
    }
}

// ---- Finishing pose -----------------------------------------------------------------------------

void BallControl::FinishBomb() {
    GameManager* gm = GameManager::Instance();
    // Acts only while the finish has started but is not complete. isFinishBomb makes further calls
    // return at once, so this can be called repeatedly.
    if (isFinishBomb || !gm || !gm->CheckLevelStartFinish() || gm->CheckLevelFinish()) return;
    isFinishBomb = true;
    if (engine::Rigidbody2D* body = ballRigid.Get()) {
        body->SetVelocity({0, 0});
        body->SetSimulated(false);
    }
    // The pose, the bomb camera and the dance need the last hit to be tagged "Ball"; otherwise the
    // ball just stops and its followers are hidden.
    if (gm->mLastHitBoxTag == "Ball") {
        Play(animator.Get(), "ball@Success");
        UseBombCamera(true);
        DanceEvent.Invoke();
    }
    transform()->SetLocalScale({1, 1, 1});
    TolvikUtils::SetActive(skillFollowGo.Get(), false);
}

}  // namespace slingball
