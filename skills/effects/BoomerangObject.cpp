/*
 * Flies a boomerang out and back by changing its body's velocity. Start gives it the throw, the
 * spin and a life timer, and FixedUpdate then pulls it back at a constant rate. A contact with a
 * burst tag and the timer both end in DestroySelf, which cancels the timer and removes the object.
 */
#include "skills/effects/BoomerangObject.h"

#include <cmath>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "skills/effects/EffectParts.h"

namespace slingball {

namespace {
// The life timer's id: the boomerang's own identity, so that it can cancel just its own timer.
std::string TimerId(const engine::Object& boomerang) {
    return std::to_string(boomerang.GetInstanceID());
}
}  // namespace

bool BoomerangObject::IsBurstTag(std::string_view tag) {
    // Contacts with other tags are ignored, and the boomerang flies on.
    return tag == "Wall" || tag == "Target" || tag == "BulletCannon";
}

void BoomerangObject::Awake() {
    rigid = GetComponent<engine::Rigidbody2D>();
}

void BoomerangObject::Start() {
    float psi = transform()->eulerAngles().z;
    // Turns the object's angle into a heading counted from the x axis: 0 throws along +y, 30 along
    // 60 degrees and 90 along +x.
    float a = (90.0f - psi) * engine::kDeg2Rad;
    engine::Vector2 u{std::cos(a), std::sin(a)};
    if (engine::Rigidbody2D* body = rigid.Get()) {
        body->SetVelocity(u * speed);
        body->AddTorque(kSpin);
    }
    // Only the direction of the pull, of length 1; FixedUpdate applies the strength.
    reverseVelocity = -u;
    engine::DelayedCall(kLifeTime,
                        engine::WhileAlive(this, [](BoomerangObject& b) { b.LifeEnd(); }))
        .SetId(TimerId(*this));
}

void BoomerangObject::FixedUpdate() {
    engine::Rigidbody2D* body = rigid.Get();
    if (!body) return;
    // The pull is added to the current velocity and scaled by the step, so the path does not
    // depend on the step's length. At speed 35 and a step of 0.02 s, each step takes off 1.4
    // units/s; after 25 steps the boomerang stands still, and then it returns.
    body->SetVelocity(body->velocity() +
                      reverseVelocity * engine::Time::fixedDeltaTime() * speed * 2.0f);
}

void BoomerangObject::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (go && IsBurstTag(go->tag())) DestroySelf(true);
}

void BoomerangObject::DestroySelf(bool withHitEffect) {
    engine::GameObject* self = gameObject();
    // Several contacts, or a contact and the timer, can call this for one boomerang. The check
    // keeps a later call from spawning a second hit effect.
    if (!self || self->IsDestroyed()) return;
    engine::TweenManager::Kill(TimerId(*this));
    if (withHitEffect)
        TolvikUtils::InstantiateTemplate(kHitEffect, transform()->position(),
                                         engine::Quaternion(1, 0, 0, 0),
                                         EffectParts::CurrentLevel());
    engine::Destroy(self);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(BoomerangObject::kTemplate,
                                                                       "BoomerangObject");
static const engine::RequiredAsset<engine::PrefabAsset> kNeedsHitEffect(BoomerangObject::kHitEffect,
                                                                        "BoomerangObject");

static const engine::ComponentRegistration<BoomerangObject> kBoomerangObject(
    "BoomerangObject", [](auto& t) {
        t.Field("rigid", &BoomerangObject::rigid);
        t.Field("reverseVelocity", &BoomerangObject::reverseVelocity);
        t.Field("speed", &BoomerangObject::speed);
        t.Method("LifeEnd", &BoomerangObject::LifeEnd);
    });

}  // namespace slingball
