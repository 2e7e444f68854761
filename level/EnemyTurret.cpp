/*
 * Runs the life that turrets share: Awake collects the parts and derives the cycle names, Start
 * launches the tower, fire and route cycles, and a breaking contact ends in DestroySelf. A
 * concrete turret supplies the tower and fire steps and the two tag lists. Once BeginDestroy has
 * set mBroken, further contacts are ignored even while the object still exists.
 */
#include "level/EnemyTurret.h"

#include <algorithm>

#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "game/GameManager.h"
#include "level/TurretMotion.h"

namespace slingball {

namespace {

bool Names(std::string_view tag, std::span<const std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Fills a part only when its reference is empty, so one assigned through the registered fields
// wins over the search by name.
template <class T>
void FindPart(engine::Ref<T>& part, engine::GameObject* self, std::string_view name) {
    if (!part) part = engine::Ref<T>(TolvikUtils::FindObjectByNameInAllChildren(self, name));
}

}  // namespace

void EnemyTurret::Awake() {
    engine::GameObject* self = gameObject();
    FindPart(CannonTowerGo, self, "CannonTower");
    FindPart(GunBarrelGo, self, "GunBarrel");
    FindPart(BulletPointGo, self, "BulletPoint");
    if (!mAnimator) mAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (!collider2d)
        collider2d = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>());
    // The cycle names come from the instance id, so stopping one turret's cycles leaves another's
    // running. They must exist before Start launches anything.
    hash = std::to_string(self->GetInstanceID());
    cycleIds = turret::IdsOf(hash);
    ItemBase::Awake();
}

void EnemyTurret::Start() {
    ItemBase::Start();
    // Missing properties are only logged; the three cycle calls below still run.
    if (!HasProperties())
        engine::Log::Error(Type()->name + " '" + gameObject()->name() +
                           "': needs at least one tower property and one fire property");
    GetCurrentTowerProperty();
    GetCurrentFireProperty();
    Move();
}

// Covers removals that never went through BeginDestroy, so no cycle outlives the turret.
void EnemyTurret::OnDestroy() {
    turret::StopAll(cycleIds);
    ItemBase::OnDestroy();
}

void EnemyTurret::Move() {
    turret::WalkRoute(*this);
}

// Returns true once at most, so a caller can put one-time destruction work behind it.
bool EnemyTurret::BeginDestroy() {
    if (mBroken || IsDestroyed()) return false;
    mBroken = true;
    turret::StopAll(cycleIds);
    return true;
}

void EnemyTurret::OnTriggerEnter2D(engine::Collider2D& other) {
    if (GamePaused() || mBroken) return;
    engine::GameObject* go = other.gameObject();
    if (!go) return;
    if (go->CompareTag("Ball")) {
        // Only the ball's trigger contact changes the time scale; the other breakers destroy the
        // turret at normal speed.
        if (GameManager* gm = GameManager::Instance())
            gm->TimeScaleForRealTime(0.2f, 0.5f, TimeScalePriority::Item);
        DestroySelf();
    } else if (Names(go->tag(), TriggerBreakers())) {
        DestroySelf();
    }
}

void EnemyTurret::OnCollisionEnter2D(engine::Collision2D& collision) {
    if (GamePaused() || mBroken) return;
    engine::GameObject* go = collision.gameObject();
    // The ball gets no special case here: a solid hit by it counts only if CollisionBreakers lists
    // its tag.
    if (go && Names(go->tag(), CollisionBreakers())) DestroySelf();
}

void EnemyTurret::OnBallCannonStart() {
    // As a trigger the collider no longer blocks the ball, and the contact arrives in
    // OnTriggerEnter2D instead of OnCollisionEnter2D.
    if (engine::BoxCollider2D* c = collider2d.Get()) c->SetIsTrigger(true);
}

void EnemyTurret::OnBallCannonEnd() {
    if (engine::BoxCollider2D* c = collider2d.Get()) c->SetIsTrigger(false);
}

static const engine::ComponentRegistration<EnemyTurret> kEnemyTurret("EnemyTurret", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("CannonTowerGo", &EnemyTurret::CannonTowerGo);
    t.Field("GunBarrelGo", &EnemyTurret::GunBarrelGo);
    t.Field("BulletPointGo", &EnemyTurret::BulletPointGo);
    t.Field("bulletSpeed", &EnemyTurret::bulletSpeed);
    t.Field("mAnimator", &EnemyTurret::mAnimator);
    t.Field("collider2d", &EnemyTurret::collider2d);
    t.Field("MovePropertyList", &EnemyTurret::MovePropertyList);
    t.Field("isInvert", &EnemyTurret::isInvert);
    t.Field("loopType", &EnemyTurret::loopType);
});

}  // namespace slingball
