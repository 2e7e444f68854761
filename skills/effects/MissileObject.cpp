/*
 * Sends a missile off in the aim direction read in Start and ends it on a collision with a
 * bursting tag or when a delayed call runs out. Both ways meet in DestroySelf, which cancels the
 * timer, spawns the burst effect, hands the trail to the level and only then destroys the object.
 * Awake fetches the rigid body because Start needs it for the velocity.
 */
#include "skills/effects/MissileObject.h"

#include <string>

#include "ball/AimLine.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "skills/SkillManager.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

namespace {
// The life timer's id: the missile's own identity, so that it can cancel just its own timer.
std::string TimerId(const engine::Object& missile) {
    return std::to_string(missile.GetInstanceID());
}
}  // namespace

bool MissileObject::IsBurstTag(std::string_view tag) {
    // A collision with another tag does not end the missile; it goes on until one of these is hit
    // or its timer runs out.
    return tag == "Wall" || tag == "Target" || tag == "BulletCannon";
}

void MissileObject::Awake() {
    rigid = GetComponent<engine::Rigidbody2D>();
}

void MissileObject::Start() {
    SkillManager* skills = SkillManager::Instance();
    engine::Vector2 aim =
        AimLine::AimDirection(skills ? skills->AimToAngle : engine::Quaternion(1, 0, 0, 0));
    // The velocity is set just once, so turning the aim later does not steer a missile in flight.
    if (engine::Rigidbody2D* body = rigid.Get()) body->SetVelocity(aim * kSpeed);
    engine::DelayedCall(kLifeTime,
                        engine::WhileAlive(this, [](MissileObject& m) { m.DestroySelf(); }))
        .SetId(TimerId(*this));
}

void MissileObject::OnCollisionEnter2D(engine::Collision2D& collision) {
    engine::GameObject* other = collision.gameObject();
    if (other && IsBurstTag(other->tag())) DestroySelf();
}

void MissileObject::DestroySelf() {
    engine::GameObject* self = gameObject();
    // Several collisions, or a collision and the timer, can ask for the burst; the later calls
    // stop here, so the effect is not spawned twice.
    if (!self || self->IsDestroyed()) return;
    engine::TweenManager::Kill(TimerId(*this));
    if (hitparticle) {
        // The copy takes the template's rotation, not the missile's, and is parented to the level
        // so that it outlasts the missile.
        engine::GameObject* fx = engine::Instantiate(hitparticle->Root(), transform()->position(),
                                                     hitparticle->Root().transform()->rotation(),
                                                     EffectParts::CurrentLevel());
        if (fx)
            if (auto* particles = fx->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
    EffectParts::ReleaseTrail(self);
    engine::Destroy(self);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(MissileObject::kTemplate,
                                                                       "MissileObject");

static const engine::ComponentRegistration<MissileObject> kMissileObject(
    "MissileObject", [](auto& t) {
        t.Field("rigid", &MissileObject::rigid);
        t.Field("hitparticle", &MissileObject::hitparticle);
        t.Method("DestroySelf", &MissileObject::DestroySelf);
    });

}  // namespace slingball
