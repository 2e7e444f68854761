#pragma once

#include <string>
#include <vector>

#include "ball/AimLine.h"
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
// BallControlTouch.cpp (touch, launch, cancel, tutorial), BallControlAimLine.cpp (the dots) and
// BallControlHazards.cpp (what harms, holds or moves the ball: thorns, bullets, lasers, water,
// ice, invincibility, cannons, teleporters, death, rebirth, the finishing pose).
// The followers of the skills are reached by object name and registered method name, their
// protections through the interfaces of BallProtections.h, and every look-up of one is guarded:
// a scene without them works.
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
    // The aim line's path and dots, kept from frame to frame for their room.
    std::vector<engine::Vector2> mAimPath;
    AimLine::Layout mAimLayout;
    engine::Ref<engine::GameObject> hintGo;

    // ---- Motion ---------------------------------------------------------------------------
    float maxSpeed = 30;     // ceiling of the kept speed
    float normalSpeed = 10;  // launch speed and floor of the kept speed; the skin's speed
    float currentSpeed = 0;  // the speed the next launch uses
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
    // Every deadly contact climbs the same ladder, first match wins: nothing while invincible
    // (or dead), then the hazard's skill immunity (thorns, water), then an extra life (0.5 s of
    // game-time invincibility), then death (the cause flag on GameManager and LevelFail, whose
    // OnLevelFail calls Die).

    // A thorn (trigger or collision tagged "Thorn"): immunity, extra life or death.
    void TouchThorn();
    // An enemy bullet (trigger tagged "Bullet"): extra life or death.
    void TouchBullet();
    // Enters `cannon`: a running touch is released (launching) and then cancelled; the ball is
    // held at the cannon, pointed along its up axis, and CannonShot follows 0.5 s of game time
    // later. Ignored while in a cannon already.
    void TouchCannon(Cannon* cannon) override;
    // Out of the cannon at 45 units per second; targets are pass-through until the next
    // collision or press.
    void CannonShot();
    // Moves the body to the exit keeping its velocity; the old trail stays at the entry and
    // fades, a fresh copy follows the ball and is cleared 0.02 s later.
    void Transport(engine::Transform* fromTrans, engine::Transform* toTrans) override;
    void ClearTrail();
    // A laser: ignored before the first launch and once all targets are down.
    void CheckDie() override;
    // Water under the ball: ignored once all targets are down; immunity, extra life or drowning.
    void DropInWater() override;
    // Ice touched: 1 s of warning (the ball moves on, releases launch nothing), then frozen for
    // 2 s, then 2 s in which ice has no effect. All game time.
    void PrepareIce() override;
    void Ice();
    void IceCoolDown();
    void UpdateIce();
    // OnLevelFail: the ball stops, the bomb camera takes it; ignored once all targets are down.
    void Die();
    // OnLevelReborn: the ball waits where it died, invincible until 0.5 s after its next
    // launch; a finish held back while it was dead is raised now.
    void Reborn();
    // Animation events: invincible with the timer stopped / the timer running.
    void Invincible();
    void StartCountInvincible();
    void UpdateInvincible();
    // Animation events of the death: the bomb camera's shake on and off.
    void StartBomb();
    void EndBomb();
    // Sub level 3, once, when all targets are down: the ball stops and strikes its pose.
    void FinishBomb();

    // ---- Component hooks ----------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The protection a follower offers (a component of its object implementing T), or none.
    template <class T>
    static T* FindProtection(const engine::Ref<engine::GameObject>& follower);
    // Ladder steps: a spare life used (and the ball made invincible), or false.
    bool UseExtraLife();
    // A dead ball is out of play: a second contact delivered in the step that killed it (or a
    // thawing body) must not fail the level again or spend a life.
    bool IgnoresHazards() const { return isInvincible || isDie; }
    // The bomb camera (following the ball) on and the normal one off, or the other way round.
    void UseBombCamera(bool bomb);
    void FollowersTouch(bool touch);
    void FindAimLine();
    void ApplySkin(bool first);
    void SpawnEffect(std::string_view path, engine::Vector3 position, engine::Quaternion rotation);
};

}  // namespace slingball
