#pragma once

#include <string>
#include <string_view>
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
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace slingball {

class HandlePanel;

// A shadow twin of the player's ball (template kTemplate, tagged "Ball"), made by the shadow-ball
// skill. It listens to the same rocker, so every drag aims it with the ball and every release
// launches it along the same heading at its own kept speed. Level objects take it for the ball:
// it hits targets, rides cannons and uses teleporters. A hazard only kills the clone: it never
// fails the level, spends no life, has no immunity, never freezes, and drives no camera, slow
// motion or tutorial. A dead clone stays where it died, out of play, for the rest of the level.
class ShadowBallControl : public BallControlBase {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/ballShadow";

    // ---- Parts (looked up anywhere among the descendants) -----------------------------------
    engine::Ref<engine::GameObject> ballScaleGo, ballSpriteGo, mLeadLineGo, mAimLineGo;
    engine::Ref<HandlePanel> sHandlePanel;
    engine::Ref<engine::Rigidbody2D> ballRigid;
    engine::Ref<engine::TrailRenderer> Trail;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::SpriteRenderer>> mAimLineDotList;
    engine::Ref<engine::SpriteRenderer> mLastAimLineDotGo;
    int lineDotCount = 0;
    // The aim line's path and dots, kept from frame to frame for their room.
    std::vector<engine::Vector2> mAimPath;
    AimLine::Layout mAimLayout;

    // ---- Motion, as the ball's ----------------------------------------------------------------
    float maxSpeed = 30, normalSpeed = 10, currentSpeed = 0;
    engine::Vector2 currentDirection{0, 0};
    bool isShootingOut = false, isInCannon = false;

    // ---- Hazard states ------------------------------------------------------------------------
    bool isTouchThorn = false, isDie = false, isFinishBomb = false, isInvincible = false,
         isStartCountInvincible = false, isInWaterDie = false;
    float maxInvincibleTime = 0.5f, leftInvincibleTime = 0;
    float maxIceTime = 2, maxPrepareIceTime = 1, maxIceCoolDownTime = 2;

    ED_Void DanceEvent;

    std::string SkinName, SkillType;

    // ---- Touch ----------------------------------------------------------------------------------
    bool isTouch = false, isTouched = false;
    float TouchTime = 0;
    engine::Quaternion AimToAngle{1, 0, 0, 0};
    engine::Vector2 cannonDirection{0, 0};

    // Reads the worn ball's speed and drag (the clone keeps its template's look).
    void SetBallSkin();
    bool CheckCanTouch() const;
    void OnMoveStart();
    void OnMoveInfo(engine::Quaternion aim, float ratio);
    void HandleMoveEnd();
    void BallMove();
    // The countdown bar "line2": its height is the share of the 15-second reference left.
    void UpdateLeadLine();
    void ShowLine();
    void HideLine();

    // ---- Contacts (forwarded by BallCollision) --------------------------------------------------
    void HandleTriggerEnter(engine::Collider2D& other);
    void HandleCollisionEnter(engine::Collision2D& collision);

    // ---- BallControlBase
    // ------------------------------------------------------------------------- Only ends its own
    // touch: the rocker and the time scale belong to the player's ball.
    void CancelTouch() override;
    void TouchCannon(Cannon* cannon) override;
    void Transport(engine::Transform* fromTrans, engine::Transform* toTrans) override;
    // The clone never freezes.
    void PrepareIce() override {}
    void CheckDie() override;
    void DropInWater() override;

    // ---- Hazards and poses
    // ------------------------------------------------------------------------
    void TouchThorn();
    void CannonShot();
    void ClearTrail();
    // Out of play for good (refused once all targets are down): no failure, no camera.
    void Die();
    void Reborn();
    void Invincible();
    void StartCountInvincible();
    void UpdateInvincible();
    void StartBomb();
    void EndBomb() {}
    void FinishBomb();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindAimLine();
};

}  // namespace slingball
