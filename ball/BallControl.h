#pragma once

#include <string>
#include <vector>

#include "ball/BallControlBase.h"
#include "core/EventDelegates.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Collider2D;
class Collision2D;
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace slingball {

class BallTouchUI;
class HandlePanel;

// The player's ball. Every release of a touch launches it along the rocker's aim at its kept
// speed; between touches the physics engine alone carries it. While a touch is active the game
// runs in slow motion (until the finger lifts or the real-time allowance runs out) and the
// dotted aim line shows the coming path.
//
// The definition is split by concern: BallControl.cpp (creation, skin, the frame step, contacts),
// BallControlTouch.cpp (touch, launch, cancel, tutorial) and BallControlAimLine.cpp (the dots).
// The followers of the skills are reached by object name and registered method name, and every
// look-up of one is guarded: a scene without them works.
class BallControl : public BallControlBase {
public:
    // ---- Parts ----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> ballGo;
    engine::Ref<engine::GameObject> ballScaleGo;   // child "ballScale": squash and stretch
    engine::Ref<engine::GameObject> ballSpriteGo;  // "ballScale/ballSprite": the skin layers
    engine::Ref<HandlePanel> sHandlePanel;
    engine::Ref<engine::Rigidbody2D> ballRigid;
    engine::Ref<engine::TrailRenderer> Trail;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> mIceGo, mIceParticleGo;
    engine::Ref<engine::ParticleSystem> mPreIceParticle;
    // The follower container "GameScene/SkillBallFollow" and the followers the ball consults.
    engine::Ref<engine::GameObject> skillFollowGo;
    engine::Ref<engine::GameObject> shieldFollowGo, immuneThornFollowGo, flyInWaterFollowGo,
        lifeAddFollowGo;
    engine::Ref<engine::GameObject> shieldObjectGo;
    engine::Ref<engine::GameObject> mBombCamera, mNormalCamera, mStartCamera;
    engine::Ref<engine::GameObject> mAimLineGo;
    std::vector<engine::Ref<engine::SpriteRenderer>> mAimLineDotList, mAimLineRingList;
    engine::Ref<engine::SpriteRenderer> mLastAimLineDotGo, mLastAimLineRingGo;
    int lineDotCount = 0;
    engine::Ref<engine::GameObject> hintGo;

    // ---- Motion ---------------------------------------------------------------------------
    float maxSpeed = 30;      // ceiling of the kept speed
    float normalSpeed = 10;   // launch speed and floor of the kept speed; the skin's speed
    float currentSpeed = 0;   // the speed the next launch uses
    engine::Vector2 currentDirection{0, 0};
    bool isShootingOut = false;  // launched in this life
    bool isInCannon = false;

    // ---- Hazard states ----------------------------------------------------------------------
    bool isTouchThorn = false, isDie = false, isFinishBomb = false, isInvincible = false,
         isStartCountInvincible = false;
    float maxInvincibleTime = 0.5f, leftInvincibleTime = 0;
    bool isPrepareIce = false, isIce = false, isIceCoolDown = false;
    float maxIceTime = 2, maxPrepareIceTime = 1, leftPrepareIceTime = 0, leftIceTime = 0,
          maxIceCoolDownTime = 2, leftIceCoolDownTime = 0;

    // ---- Look events --------------------------------------------------------------------------
    ED_Void RollingEvent;  // end of every touch, after the launch
    ED_Void JumpEvent;     // jump into the next sub level (raised by the scene flow)
    ED_Void DanceEvent;
    ED_Void IdleEvent;
    ED_Void IceEvent;
    ED_Void_B DieEvent;  // death (true), rebirth (false)

    std::string SkinName;   // object name of the worn skin
    std::string SkillType;  // "ball" for a rolling ball, anything else for a character

    // ---- Touch ----------------------------------------------------------------------------
    engine::Ref<BallTouchUI> ballTouchUI;
    bool isTouch = false;  // a touch is steering the ball now
    float TouchTime = 0;   // real time since start at the touch's beginning
    bool isTouched = false;
    engine::Quaternion AimToAngle{1, 0, 0, 0};
    engine::Vector2 cannonDirection{0, 0};
    bool isInWaterDie = false;
    bool isShowTouchLearn = false, isFinishTouchLearn = false;
    engine::Ref<engine::GameObject> mTutorial2;  // the tutorial overlay's object

    // ---- Touch and launch -------------------------------------------------------------------
    // Touch down: slow motion, followers told; refused (cancelled) while the ball may not be
    // steered.
    void OnMoveStart();
    // A drag step: the aim. The first one of a life makes the ball launchable.
    void OnMoveInfo(engine::Quaternion aim, float ratio);
    // Touch up (also the automatic end and a cannon entry): launches along the aim.
    void HandleMoveEnd();
    // False while in a cannon, thorn-killed, dead, or when the targets are down or the level
    // is finished.
    bool CheckCanTouch() const;
    // The kept speed, the orientation and the squash, once a frame.
    void BallMove();

    // ---- Contacts (forwarded by BallCollision) ----------------------------------------------
    void HandleTriggerEnter(engine::Collider2D& other);
    void HandleTriggerExit(engine::Collider2D& other);
    void HandleCollisionEnter(engine::Collision2D& collision);

    // ---- Set-up -----------------------------------------------------------------------------
    // The skin when the ball is made (also drops any shadow twins).
    void SetBallFirst();
    // The skin after the wallet's item change (also restores missing shadow twins).
    void SetBallSkin();
    void InitSkill();
    // Asks for the shadow twins 0.1 s of game time later.
    void CreateShadowBall();
    void CreateShadowBall1();

    // ---- Touch steering ---------------------------------------------------------------------
    void CancelTouch() override;
    void ShowLine();
    void HideLine();
    bool CheckShowTouchLearn() const;
    void StartLearn2();
    void EndLearn2();

    // ---- Hazards ------------------------------------------------------------------------------
    // The touch-related part of each: a cannon entry ends the touch (released, then cancelled);
    // death cancels the touch; rebirth makes the ball wait for a new first drag. The rest of
    // the hazard rules (cannon ride, teleport, ice, laser, water, thorns, bullets,
    // invincibility, finishing pose) is not handled yet: these do nothing more.
    void TouchCannon(Cannon* cannon) override;
    void Transport(engine::Transform* fromTrans, engine::Transform* toTrans) override;
    void PrepareIce() override;
    void CheckDie() override;
    void DropInWater() override;
    void Die();
    void Reborn();
    void UpdateIce() {}
    void UpdateInvincible() {}
    void FinishBomb() {}

    // ---- Component hooks ----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FollowersTouch(bool touch);
    void FindAimLine();
    void ApplySkin(bool first);
    void SpawnEffect(std::string_view path, engine::Vector3 position, engine::Quaternion rotation);

    engine::EventHandle mFailHandle = 0, mRebornHandle = 0, mItemHandle = 0;
    engine::EventHandle mMoveStartHandle = 0, mMoveInfoHandle = 0, mMoveEndHandle = 0;
};

}  // namespace slingball
