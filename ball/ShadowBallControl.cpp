/*
 * Runs a clone of the ball that is steered by the same rocker. A press sets isTouch, drags update
 * the aim, and the release, or Update once the slow time has run out, launches the clone through
 * HandleMoveEnd. Update then keeps the speed, the aim line and the invincibility countdown going,
 * except while the level is finished or a cannon holds the clone. Hazard contacts lead to Die,
 * which takes the body out of the simulation. The state flags are shared by all these paths, so
 * the order in which they are set matters.
 */
#include "ball/ShadowBallControl.h"

#include <algorithm>
#include <cmath>

#include "ball/AimLine.h"
#include "ball/BallMotion.h"
#include "ball/BallSteering.h"
#include "config/ItemSkillTemplate.h"
#include "core/SampleSound2D.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "level/Cannon.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"

namespace slingball {

namespace {

constexpr std::string_view kWallHitEffect = "Effect/ball_hit";
constexpr std::string_view kAfterimageEffect = "Effect/afterimage";

engine::GameObject* Descendant(engine::GameObject* root, std::string_view name) {
    return TolvikUtils::FindObjectByNameInAllChildren(root, name);
}

void Taptic(TapticImpactType type) {
    if (GameApplication* app = GameApplication::Instance()) app->TapticImpact(type);
}

void Play(engine::Animator* animator, std::string_view state) {
    if (animator) animator->Play(state);
}

using BallSteering::RealNow;

// Without a game manager the answer is false, so hazards still kill.
bool AllTargetsDown() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->CheckLevelStartFinish();
}

}  // namespace

// ---- Creation -----------------------------------------------------------------------------------

void ShadowBallControl::Awake() {
    // The body has to be found before SetBallSkin runs, as that sets the drag on it.
    engine::GameObject* self = gameObject();
    ballRigid = GetComponent<engine::Rigidbody2D>();
    animator = GetComponent<engine::Animator>();
    ballScaleGo = Descendant(self, "ballScale");
    ballSpriteGo = Descendant(self, "ballSprite");
    mLeadLineGo = Descendant(self, "line2");
    if (engine::GameObject* trail = Descendant(self, "Trail"))
        Trail = trail->GetComponent<engine::TrailRenderer>();
    FindAimLine();
    // The subscription covers later item changes only, so SetBallSkin is also called once directly
    // below.
    if (GameManager* gm = GameManager::Instance())
        gm->OnItemChange.AddFor(*this, [this] { SetBallSkin(); });
    SetBallSkin();
}

// Sorts the children of "AimLine" into the row of dots and the separate end dot "lastDot". A child
// without a sprite renderer still takes a place in the list, which is why ShowLine tests each
// entry for null.
void ShadowBallControl::FindAimLine() {
    mAimLineDotList.clear();
    mAimLineGo = Descendant(gameObject(), "AimLine");
    engine::GameObject* line = mAimLineGo.Get();
    if (!line) return;
    for (const auto& child : line->children()) {
        auto* dot = child->GetComponent<engine::SpriteRenderer>();
        if (child->name() == "lastDot")
            mLastAimLineDotGo = dot;
        else
            mAimLineDotList.emplace_back(dot);
    }
    lineDotCount = static_cast<int>(mAimLineDotList.size());
}

void ShadowBallControl::Start() {
    BallSteering::ListenToRocker(*this);
}

// Looks up the row "ball" plus the current ball number, so ball 3 reads "ball3". If there is no
// row, speed, drag and names keep their earlier values.
void ShadowBallControl::SetBallSkin() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const ItemSkillTemplate* ball =
        ItemSkillTemplate::Tem("ball" + std::to_string(gm->GetCurrentBallNo()));
    if (!ball) {
        engine::Log::Error("ShadowBallControl: ItemSkillTemplate has no row \"ball" +
                           std::to_string(gm->GetCurrentBallNo()) + "\"; the speed stays as it is");
        return;
    }
    SkinName = ball->name;
    SkillType = ball->ballType;
    normalSpeed = ball->speed;
    // A negative drag in the table is raised to 0.
    if (engine::Rigidbody2D* body = ballRigid.Get()) body->SetDrag(std::max(ball->linerDrag, 0.0f));
}

// ---- Touch and launch ---------------------------------------------------------------------------

bool ShadowBallControl::CheckCanTouch() const {
    return BallMotion::CanTouch(*this);
}

// A refused press also clears isTouch, so no aim from an earlier press carries on.
void ShadowBallControl::OnMoveStart() {
    if (!CheckCanTouch()) {
        CancelTouch();
        return;
    }
    if (GameManager* gm = GameManager::Instance()) gm->SetBallCannonStatus(false);
    // Before the clone is shot out, a press leaves isTouch unset. Its release then changes no
    // velocity or heading.
    if (isShootingOut) isTouch = true;
    // Read from the same clock that Update compares with to end a long press.
    TouchTime = RealNow();
    isTouched = true;
}

void ShadowBallControl::OnMoveInfo(engine::Quaternion aim, float) {
    BallSteering::FollowAim(*this, aim);
}

// Ends the aim and launches the clone. It is reached from the release, from the time limit in
// Update and from TouchCannon. The velocity and rotation change only if isTouch is set, while the
// afterimage is made on every call.
void ShadowBallControl::HandleMoveEnd() {
    // Invincibility starts to run out only when the player releases in flight, not while still
    // aiming.
    if (isShootingOut && isInvincible) isStartCountInvincible = true;
    if (isTouch) {
        currentDirection = AimLine::AimDirection(AimToAngle);
        if (engine::Rigidbody2D* body = ballRigid.Get())
            body->SetVelocity(currentDirection * currentSpeed);
        // The sprite's own up axis is taken as its front, hence the 90 degrees: a heading straight
        // up (0, 1) gives 90 − 90 = 0, and one to the right gives −90.
        float heading = std::atan2(currentDirection.y, currentDirection.x) * engine::kRad2Deg;
        transform()->SetRotation(engine::QuaternionFromZ(heading - 90.0f));
    }
    TolvikUtils::InstantiateTemplate(kAfterimageEffect, transform()->position(),
                                     transform()->rotation(), nullptr);
    isTouch = false;
}

void ShadowBallControl::CancelTouch() {
    isTouch = false;
}

// ---- Frame step ---------------------------------------------------------------------------------

void ShadowBallControl::Update() {
    GameManager* gm = GameManager::Instance();
    // Done before the early return so the bar keeps following the time inside a cannon and after
    // the finish.
    UpdateLeadLine();
    // Returning here skips BallMove, so the speed keeping does not disturb a clone that a cannon
    // is holding.
    if ((gm && gm->CheckLevelFinish()) || isInCannon) {
        HideLine();
        return;
    }
    if (isTouch) {
        ShowLine();
        // Holding the press past the allowed slow time launches as a release would. The line drawn
        // just above stays until the next frame hides it.
        if (gm && RealNow() - TouchTime > gm->CurrentSlowTime) HandleMoveEnd();
    } else {
        HideLine();
    }
    BallMove();
    UpdateInvincible();
    if (gm && gm->GetCurrentSubLevel() == 3) FinishBomb();
}

// With 6 seconds left of 15 the bar's y scale is 0.4. A total of zero or less is turned away
// first, as it would be the divisor.
void ShadowBallControl::UpdateLeadLine() {
    engine::GameObject* bar = mLeadLineGo.Get();
    GameManager* gm = GameManager::Instance();
    if (!bar || !gm || gm->mBigLevelTotalTime <= 0) return;
    bar->transform()->SetLocalScale({1, gm->mCurrentLeftTime / gm->mBigLevelTotalTime, 1});
}

void ShadowBallControl::BallMove() {
    const float speed = BallMotion::KeepSpeed(*transform(), ballRigid.Get(), currentDirection,
                                              currentSpeed, normalSpeed, maxSpeed);
    // A dead clone is held at its full, even scale; a live one is stretched according to its
    // speed.
    if (engine::GameObject* scaleGo = ballScaleGo.Get())
        scaleGo->transform()->SetLocalScale(isDie ? engine::Vector3(1, 1, 1)
                                                  : BallMotion::Squash(speed, normalSpeed));
}

// Traces the path from the clone along the current aim, lays the dots out on it, then copies the
// result to the sprites. Without a skill manager it falls back to 2 reflections and a length of 5.
void ShadowBallControl::ShowLine() {
    TolvikUtils::SetActive(mAimLineGo.Get(), true);
    SkillManager* skills = SkillManager::Instance();
    int reflections = skills ? skills->aimReflectTime : 2;
    float maxLength = static_cast<float>(skills ? skills->aimLineMaxLength : 5);
    engine::Vector3 here = transform()->position();
    AimLine::TracePath({here.x, here.y}, AimLine::AimDirection(AimToAngle), reflections, mAimPath);
    AimLine::PlaceDots(mAimPath, maxLength, lineDotCount, AimLine::kDefaultAimLineMaxLength,
                       mAimLayout);
    const AimLine::Layout& layout = mAimLayout;
    // The layout was asked for lineDotCount dots, so its entries and the sprite list are walked
    // with the same index.
    for (int i = 0; i < lineDotCount; ++i) {
        engine::SpriteRenderer* dot = mAimLineDotList[i].Get();
        if (!dot) continue;
        const AimLine::Dot& placed = layout.dots[i];
        // The path is flat, so the dots take the clone's own depth.
        dot->transform()->SetPosition({placed.position.x, placed.position.y, here.z});
        TolvikUtils::SetActive(dot->gameObject(), placed.shown);
    }
    if (engine::SpriteRenderer* last = mLastAimLineDotGo.Get()) {
        last->transform()->SetPosition({layout.last.position.x, layout.last.position.y, here.z});
        TolvikUtils::SetActive(last->gameObject(), layout.last.shown);
    }
}

void ShadowBallControl::HideLine() {
    TolvikUtils::SetActive(mAimLineGo.Get(), false);
}

// ---- Contacts -----------------------------------------------------------------------------------

void ShadowBallControl::HandleTriggerEnter(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || isInvincible) return;
    if (go->CompareTag("Thorn"))
        TouchThorn();
    else if (go->CompareTag("Bullet"))
        Die();
}

void ShadowBallControl::HandleCollisionEnter(engine::Collision2D& collision) {
    // Any contact ends the cannon status, whatever was hit.
    if (GameManager* gm = GameManager::Instance()) gm->SetBallCannonStatus(false);
    engine::GameObject* go = collision.gameObject();
    if (!go) return;
    if (go->CompareTag("Wall")) {
        // A collision may report no contact points; the effect then appears at the clone's centre.
        engine::Vector2 point = collision.contactCount() > 0
                                    ? collision.GetContact(0).point
                                    : engine::Vector2(transform()->position());
        TolvikUtils::InstantiateTemplate(kWallHitEffect, {point.x, point.y, 0},
                                         engine::Quaternion(1, 0, 0, 0), nullptr);
        Taptic(TapticImpactType::Light);
        SampleSound2D::PlayEffect("HItWall" + std::to_string(TolvikUtils::RandomInt(1, 2)));
    } else if (go->CompareTag("Thorn") && !isInvincible) {
        TouchThorn();
        Taptic(TapticImpactType::Light);
    }
}

// ---- Hazards ------------------------------------------------------------------------------------

void ShadowBallControl::TouchThorn() {
    isTouchThorn = true;
    Die();
}

// Kills only a clone that is in flight, is not invincible and still has targets left to hit.
void ShadowBallControl::CheckDie() {
    if (isShootingOut && !isInvincible && !AllTargetsDown()) Die();
}

void ShadowBallControl::DropInWater() {
    // Die would refuse in the first case anyway, but the water animation would already be playing.
    if (AllTargetsDown() || isInvincible) return;
    Play(animator.Get(), "ball@DropInWater");
    // Set before Die, which reads it to leave the water animation running and the velocity as it
    // is.
    isInWaterDie = true;
    Die();
}

// Callers test invincibility themselves; this only refuses once the targets are down. Switching
// off simulation takes the body out of physics, and ending the touch keeps a later release from
// giving it a velocity.
void ShadowBallControl::Die() {
    if (AllTargetsDown()) return;
    isDie = true;
    engine::Log::Write("Ball die");
    engine::Rigidbody2D* body = ballRigid.Get();
    if (body) body->SetSimulated(false);
    if (!isInWaterDie) {
        Play(animator.Get(), "ball@Die");
        if (body) body->SetVelocity({0, 0});
    }
    CancelTouch();
}

// Undoes the death and also clears isShootingOut, so a press does not aim until the clone is shot
// out again. The invincibility comes last, on a body that is simulated and at rest.
void ShadowBallControl::Reborn() {
    isTouchThorn = false;
    isDie = false;
    isShootingOut = false;
    if (engine::Rigidbody2D* body = ballRigid.Get()) {
        body->SetSimulated(true);
        body->SetVelocity({0, 0});
    }
    Play(animator.Get(), "ball@Reborn");
    Invincible();
}

void ShadowBallControl::Invincible() {
    BallMotion::BeginInvincible(*this);
}

// Does nothing unless the clone is invincible, so the countdown flag is not left set for a later
// spell.
void ShadowBallControl::StartCountInvincible() {
    if (isInvincible) isStartCountInvincible = true;
}

void ShadowBallControl::UpdateInvincible() {
    BallMotion::CountDownInvincible(*this, engine::Time::deltaTime());
}

void ShadowBallControl::StartBomb() {
    Taptic(TapticImpactType::Heavy);
    SampleSound2D::PlayEffect("Fail");
}

// ---- Cannon and teleporter
// ------------------------------------------------------------------------

void ShadowBallControl::TouchCannon(Cannon* cannon) {
    if (isInCannon || !cannon) return;
    // A running aim is launched first, because that sets velocity and rotation; done after
    // EnterCannon it would disturb the pose the cannon gives.
    if (isTouch) HandleMoveEnd();
    CancelTouch();
    isInCannon = true;
    currentSpeed = 0;
    cannonDirection = BallMotion::EnterCannon(*transform(), ballRigid.Get(), *cannon->transform());
    // The method is called by name, so the string has to match the one registered at the end.
    Invoke("CannonShot", BallMotion::kCannonHoldTime);
}

// Fires along the direction stored by TouchCannon. The body gets the boosted velocity, while
// currentSpeed records the speed without the boost.
void ShadowBallControl::CannonShot() {
    currentSpeed = BallMotion::kCannonShotSpeed;
    if (engine::Rigidbody2D* body = ballRigid.Get())
        body->SetVelocity(cannonDirection * BallMotion::kCannonShotSpeed *
                          BallMotion::kCannonShotBoost);
    currentDirection = cannonDirection;
    if (GameManager* gm = GameManager::Instance()) gm->SetBallCannonStatus(true);
    Taptic(TapticImpactType::Medium);
    SampleSound2D::PlayEffect("Cannon");
    // Lets Update move the clone again and lets another cannon take it.
    isInCannon = false;
}

void ShadowBallControl::Transport(engine::Transform* fromTrans, engine::Transform* toTrans) {
    BallMotion::Teleport(*transform(), ballRigid.Get(), Trail, fromTrans, toTrans);
    // The trail is cleared after a delay rather than at once, again through a registered method
    // name.
    Invoke("ClearTrail", BallMotion::kClearTrailDelay);
    SampleSound2D::PlayEffect("Trans");
}

void ShadowBallControl::ClearTrail() {
    if (engine::TrailRenderer* trail = Trail.Get()) trail->Clear();
}

// ---- Finishing pose
// -------------------------------------------------------------------------------

void ShadowBallControl::FinishBomb() {
    BallMotion::TakeFinishPose(*this, [] {});
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(ShadowBallControl::kTemplate,
                                                                       "ShadowBallControl");

static const engine::ComponentRegistration<ShadowBallControl> kShadowBallControl(
    "ShadowBallControl", [](auto& t) {
        t.template Base<BallControlBase>();
        t.Field("maxSpeed", &ShadowBallControl::maxSpeed);
        t.Field("normalSpeed", &ShadowBallControl::normalSpeed);
        t.Field("maxInvincibleTime", &ShadowBallControl::maxInvincibleTime);
        t.Field("maxIceTime", &ShadowBallControl::maxIceTime);
        t.Field("maxPrepareIceTime", &ShadowBallControl::maxPrepareIceTime);
        t.Field("maxIceCoolDownTime", &ShadowBallControl::maxIceCoolDownTime);
        // Invoke uses "CannonShot" and "ClearTrail" from this list; renaming either means changing
        // both places.
        t.Method("HandleMoveEnd", &ShadowBallControl::HandleMoveEnd);
        t.Method("CancelTouch", &ShadowBallControl::CancelTouch);
        t.Method("Die", &ShadowBallControl::Die);
        t.Method("Reborn", &ShadowBallControl::Reborn);
        t.Method("CannonShot", &ShadowBallControl::CannonShot);
        t.Method("ClearTrail", &ShadowBallControl::ClearTrail);
        t.Method("Invincible", &ShadowBallControl::Invincible);
        t.Method("StartCountInvincible", &ShadowBallControl::StartCountInvincible);
        t.Method("StartBomb", &ShadowBallControl::StartBomb);
        t.Method("EndBomb", &ShadowBallControl::EndBomb);
    });

}  // namespace slingball
