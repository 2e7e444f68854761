/*
 * Drives the ball: the lookup of its scene objects, its skin, its movement per frame and its
 * contacts. Awake finds the child objects, skill followers and cameras, subscribes to the game
 * manager's events and applies the first skin; Start then connects the steering and the follower
 * container. Update works in a fixed order: aim line and touch limit, speed, ice, invincibility.
 * Contacts arrive from BallCollision, which calls the Handle methods. Flags such as isTouch,
 * isInCannon and isInvincible decide what a frame or a contact does.
 */
#include "ball/BallControl.h"

#include <algorithm>
#include <cmath>

#include "ball/BallMotion.h"
#include "ball/BallSteering.h"
#include "ball/BallTouchUI.h"
#include "ball/HandlePanel.h"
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
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/GameManager.h"
#include "platform/GameApplication.h"
#include "skills/SkillManager.h"
#include "skills/effects/ShieldObject.h"
#include "skills/follow/SkillFollow.h"
#include "skills/timed/ShockWaveSkill.h"

namespace slingball {

namespace {
// Used both for the required-asset entry and for spawning, so the check and the game name the same
// prefab.
constexpr std::string_view kWallHitEffect = "Effect/ball_hit";
}  // namespace

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsWallHitEffect(kWallHitEffect,
                                                                            "BallControl");

// The skill followers and effect objects answer when they are there; a scene may lack them.
constexpr engine::SendMessageOptions kAnyReceiver = engine::SendMessageOptions::DontRequireReceiver;

// Invoke and the ball's animations find methods by these strings, so a name changed here has to
// change at its callers too, where the compiler will not point it out.
static const engine::ComponentRegistration<BallControl> kBallControl("BallControl", [](auto& t) {
    t.template Base<BallControlBase>();
    t.Field("maxSpeed", &BallControl::maxSpeed);
    t.Field("normalSpeed", &BallControl::normalSpeed);
    t.Field("maxInvincibleTime", &BallControl::maxInvincibleTime);
    t.Field("maxIceTime", &BallControl::maxIceTime);
    t.Field("maxPrepareIceTime", &BallControl::maxPrepareIceTime);
    t.Field("maxIceCoolDownTime", &BallControl::maxIceCoolDownTime);
    t.Method("HandleMoveEnd", &BallControl::HandleMoveEnd);
    t.Method("CancelTouch", &BallControl::CancelTouch);
    t.Method("CreateShadowBall1", &BallControl::CreateShadowBall1);
    t.Method("Die", &BallControl::Die);
    t.Method("Reborn", &BallControl::Reborn);
    t.Method("CannonShot", &BallControl::CannonShot);
    t.Method("ClearTrail", &BallControl::ClearTrail);
    // Called by the ball's animations.
    t.Method("Invincible", &BallControl::Invincible);
    t.Method("StartCountInvincible", &BallControl::StartCountInvincible);
    t.Method("StartBomb", &BallControl::StartBomb);
    t.Method("EndBomb", &BallControl::EndBomb);
});

namespace {

// Callers hand on the result of an earlier lookup without a test, so FindObjectByName has to
// accept a null parent.
engine::GameObject* Child(engine::GameObject* parent, std::string_view name) {
    return TolvikUtils::FindObjectByName(parent, name);
}

void Taptic(TapticImpactType type) {
    if (GameApplication* app = GameApplication::Instance()) app->TapticImpact(type);
}

}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

void BallControl::Awake() {
    engine::GameObject* self = gameObject();
    ballGo = self;
    ballRigid = GetComponent<engine::Rigidbody2D>();
    ballScaleGo = Child(self, "ballScale");
    ballSpriteGo = Child(ballScaleGo.Get(), "ballSprite");
    animator = GetComponent<engine::Animator>();

    if (GameManager* gm = GameManager::Instance()) {
        gm->OnLevelFail.AddFor(*this, [this] { Die(); });
        gm->OnLevelReborn.AddFor(*this, [this] { Reborn(); });
    }

    engine::GameObject* iceLayer = Child(self, "iceLayer");
    mIceGo = Child(iceLayer, "ice");
    mIceParticleGo = Child(iceLayer, "icePRT");
    if (engine::GameObject* preIce = Child(iceLayer, "preIce"))
        mPreIceParticle = preIce->GetComponent<engine::ParticleSystem>();

    // Has to come before SetBallFirst: ApplySkin reaches the shadow ball through skillFollowGo,
    // which is set here. It also needs ballSpriteGo and ballRigid from the lookups above.
    InitSkill();
    FindAimLine();

    if (GameManager* gm = GameManager::Instance())
        gm->OnItemChange.AddFor(*this, [this] { SetBallSkin(); });

    SetBallFirst();

    if (engine::GameObject* camera = engine::GameObject::Find("Camera")) {
        mBombCamera = TolvikUtils::FindObjectByNameInAllChildren(camera, "BombCamera");
        mNormalCamera = TolvikUtils::FindObjectByNameInAllChildren(camera, "NormalCamera");
        mStartCamera = TolvikUtils::FindObjectByNameInAllChildren(camera, "StartCamera");
        TolvikUtils::SetActive(mBombCamera.Get(), false);
        GameManager* gm = GameManager::Instance();
        // False without a game manager, so the normal camera is used then. The start and normal
        // cameras get opposite states.
        bool firstSubLevel = gm && gm->GetCurrentSubLevel() == 1;
        TolvikUtils::SetActive(mStartCamera.Get(), firstSubLevel);
        TolvikUtils::SetActive(mNormalCamera.Get(), !firstSubLevel);
    }

    hintGo = Child(self, "hint");
    if (BallTouchUI* ui = TolvikUtils::FindComponent<BallTouchUI>(
            engine::GameObject::Find("Canvas"), "BallTouchUI")) {
        ballTouchUI = ui;
        ui->SetFollowBall(this);
    }
}

void BallControl::InitSkill() {
    engine::GameObject* container = engine::GameObject::Find("GameScene/SkillBallFollow");
    skillFollowGo = container;
    shieldFollowGo = Child(container, "SkillShield");
    immuneThornFollowGo = Child(container, "SkillImmuneThorn");
    flyInWaterFollowGo = Child(container, "SkillFlyInWater");
    lifeAddFollowGo = Child(container, "SkillLifeAdd");
    shieldObjectGo =
        TolvikUtils::FindObjectByNameInAllChildren(Child(gameObject(), "skill"), "shield");
    // The shield effect object turns with the shield follower.
    if (engine::GameObject* shield = shieldObjectGo.Get())
        if (auto* shieldObject = shield->GetComponent<ShieldObject>())
            shieldObject->SetFollowObject(shieldFollowGo.Get());
}

void BallControl::FindAimLine() {
    // Cleared first so that a second call does not list the dots twice.
    mAimLineDotList.clear();
    mAimLineRingList.clear();
    mAimLineGo = Child(gameObject(), "AimLine");
    engine::GameObject* line = mAimLineGo.Get();
    if (!line) return;
    for (const auto& childPtr : line->children()) {
        engine::GameObject* child = childPtr.get();
        auto* dot = child->GetComponent<engine::SpriteRenderer>();
        engine::SpriteRenderer* ring =
            child->children().empty()
                ? nullptr
                : child->children().front()->GetComponent<engine::SpriteRenderer>();
        if (child->name() == "lastDot") {
            mLastAimLineDotGo = dot;
            mLastAimLineRingGo = ring;
        } else {
            // Both lists grow together, with null for a dot that has no ring, so one index names a
            // dot and its ring.
            mAimLineDotList.emplace_back(dot);
            mAimLineRingList.emplace_back(ring);
        }
    }
    lineDotCount = static_cast<int>(mAimLineDotList.size());
}

void BallControl::Start() {
    BallSteering::ListenToRocker(*this);
    if (engine::GameObject* container = skillFollowGo.Get()) {
        container->SetActive(true);
        if (auto* follow = container->GetComponent<SkillFollow>())
            follow->SetFollowObject(gameObject());
    }
}

void BallControl::CreateShadowBall() {
    // Runs CreateShadowBall1 by its registered name after 0.1 seconds, so the caller goes on
    // before the shadow ball is asked for.
    Invoke("CreateShadowBall1", 0.1f);
}

void BallControl::CreateShadowBall1() {
    if (engine::GameObject* shadow =
            TolvikUtils::FindObjectByNameInAllChildren(skillFollowGo.Get(), "SkillShadowBall"))
        shadow->SendMessage("CreateShadowBall", {}, kAnyReceiver);
}

// ---- Skin -------------------------------------------------------------------------------------

void BallControl::SetBallFirst() {
    // The first skin, set from Awake, makes ApplySkin send "DestoryShadowBall"; later changes send
    // "CreateShadowBall".
    ApplySkin(true);
}

void BallControl::SetBallSkin() {
    ApplySkin(false);
}

void BallControl::ApplySkin(bool first) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const ItemSkillTemplate* ball =
        ItemSkillTemplate::Tem("ball" + std::to_string(gm->GetCurrentBallNo()));
    // Returning before anything is switched off keeps the old skin, trail and speed together.
    if (!ball) {
        engine::Log::Error("BallControl: ItemSkillTemplate has no row \"ball" +
                           std::to_string(gm->GetCurrentBallNo()) + "\"; the skin stays as it is");
        return;
    }
    SkinName = ball->name;
    SkillType = ball->ballType;

    engine::GameObject* people = Child(ballSpriteGo.Get(), "peopleLayer");
    engine::GameObject* ball3D = Child(ballSpriteGo.Get(), "ball3DLayer");
    engine::GameObject* trails = Child(gameObject(), "TrailLayer");
    // The skins and trails are all hidden first, so that after a change just the chosen ones are
    // on.
    TolvikUtils::DisableAllChildren(people);
    TolvikUtils::DisableAllChildren(ball3D);
    TolvikUtils::DisableAllChildren(trails);
    // A row of type "ball" has its skin in the 3D layer, any other type in the people layer. The
    // same type decides whether BallMove squashes the ball.
    engine::GameObject* skinLayer = SkillType == "ball" ? ball3D : people;
    if (engine::GameObject* skin = Child(skinLayer, SkinName))
        skin->SetActive(true);
    else
        engine::Log::Error("BallControl: the ball has no skin object \"" + SkinName + "\"");

    const std::string trailKey = "trail" + std::to_string(gm->GetCurrentTrailNo());
    // Emptied first, so a missing row or object leaves no reference to the previous trail, which
    // is hidden by now.
    Trail.Reset();
    if (const ItemSkillTemplate* trail = ItemSkillTemplate::Tem(trailKey)) {
        if (engine::GameObject* trailGo = Child(trails, trail->name)) {
            trailGo->SetActive(true);
            Trail = trailGo->GetComponent<engine::TrailRenderer>();
        } else {
            engine::Log::Error("BallControl: the ball has no trail object \"" + trail->name + "\"");
        }
    } else {
        engine::Log::Error("BallControl: ItemSkillTemplate has no row \"" + trailKey + "\"");
    }

    // Replaces the value registered as a field: the table row of the chosen ball sets the speed
    // that BallMove works with.
    normalSpeed = ball->speed;
    // A negative drag in the table counts as 0, so -0.5 gives no drag.
    if (engine::Rigidbody2D* body = ballRigid.Get()) body->SetDrag(std::max(ball->linerDrag, 0.0f));

    engine::GameObject* shadow =
        TolvikUtils::FindObjectByName(skillFollowGo.Get(), "SkillShadowBall");
    // The message names are matched as strings, and kAnyReceiver lets a message without a receiver
    // pass, so these spellings have to equal the registered ones.
    if (shadow)
        shadow->SendMessage(first ? "DestoryShadowBall" : "CreateShadowBall", {}, kAnyReceiver);
}

// ---- Frame step ---------------------------------------------------------------------------------

void BallControl::Update() {
    GameManager* gm = GameManager::Instance();
    // A finished level or a ball in a cannon skips the rest of the frame, so the speed, ice and
    // invincibility steps do not run.
    if ((gm && gm->CheckLevelFinish()) || isInCannon) {
        HideLine();
        return;
    }
    if (isTouch) {
        ShowLine();
        // Real time, so slowing the game clock does not lengthen the hold; TouchTime has to come
        // from the same clock.
        float held = static_cast<float>(engine::Time::realtimeSinceStartup()) - TouchTime;
        // With a CurrentSlowTime of 2, a hold of 2.1 seconds cancels the panel's touch and then
        // calls HandleMoveEnd, which runs even when there is no panel. Without a game manager a
        // hold has no limit here.
        if (gm && held > gm->CurrentSlowTime) {
            if (HandlePanel* panel = sHandlePanel.Get()) panel->CancelTouch();
            HandleMoveEnd();
        }
    } else {
        HideLine();
    }
    BallMove();
    UpdateIce();
    UpdateInvincible();
    if (gm && gm->GetCurrentSubLevel() == 3) FinishBomb();
}

void BallControl::BallMove() {
    const float speed = BallMotion::KeepSpeed(*transform(), ballRigid.Get(), currentDirection,
                                              currentSpeed, normalSpeed, maxSpeed);
    if (SkillType == "ball") {
        engine::GameObject* scaleGo = ballScaleGo.Get();
        if (!scaleGo) return;
        GameManager* gm = GameManager::Instance();
        // A paused or dead ball goes back to scale 1, so it does not freeze in a squashed shape.
        bool still = (gm && gm->IsPause()) || isDie;
        scaleGo->transform()->SetLocalScale(still ? engine::Vector3(1, 1, 1)
                                                  : BallMotion::Squash(speed, normalSpeed));
    }
}

// ---- Contacts -----------------------------------------------------------------------------------

void BallControl::HandleTriggerEnter(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (!go) return;
    // An invincible ball ignores thorns and bullets. There is no return after a touch, since the
    // tutorial check below applies to any trigger.
    if (go->CompareTag("Thorn") && !isInvincible)
        TouchThorn();
    else if (go->CompareTag("Bullet") && !isInvincible)
        TouchBullet();
    if (go->name() == "tutorial2Trigger" && CheckShowTouchLearn()) StartLearn2();
}

void BallControl::HandleTriggerExit(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (go && go->name() == "tutorial2Trigger" && isShowTouchLearn && !isFinishTouchLearn) {
        // The ball may not leave the lesson's area while the lesson runs.
        if (engine::Rigidbody2D* body = ballRigid.Get()) body->SetVelocity({0, 0});
    }
}

void BallControl::HandleCollisionEnter(engine::Collision2D& collision) {
    // Comes before the object test, so each collision clears the cannon status, whatever was hit.
    if (GameManager* gm = GameManager::Instance()) gm->SetBallCannonStatus(false);
    engine::GameObject* go = collision.gameObject();
    if (!go) return;
    if (go->CompareTag("Wall")) {
        // The enum needs its qualified name because the string member SkillType hides it inside
        // this class.
        if (SkillManager* skills = SkillManager::Instance();
            skills && skills->HaveSkill(slingball::SkillType::ShockWave))
            ShockWaveSkill::GenerateNewWave(gameObject());
        // Without a contact point the effect appears at the ball's own position.
        engine::Vector2 point = collision.contactCount() > 0
                                    ? collision.GetContact(0).point
                                    : engine::Vector2(transform()->position());
        SpawnEffect(kWallHitEffect, {point.x, point.y, 0}, engine::Quaternion(1, 0, 0, 0));
        Taptic(TapticImpactType::Light);
        SampleSound2D::PlayEffect("HItWall" + std::to_string(TolvikUtils::RandomInt(1, 2)));
    } else if (go->CompareTag("Thorn") && !isInvincible) {
        // Thorns can be met as triggers or as solid objects; both ways end in TouchThorn, here
        // with a taptic impact as well.
        TouchThorn();
        Taptic(TapticImpactType::Light);
    }
}

void BallControl::SpawnEffect(std::string_view path, engine::Vector3 position,
                              engine::Quaternion rotation) {
    TolvikUtils::InstantiateTemplate(path, position, rotation, nullptr);
}

}  // namespace slingball
