#include "level/Bullet.h"

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace slingball {

bool Bullet::IsBurstTag(std::string_view tag) {
    return tag == "Wall" || tag == "Ball" || tag == "Shield" || tag == "Target" ||
           tag == "ShockWave";
}

void Bullet::Awake() {
    if (auto* body = GetComponent<engine::Rigidbody2D>())
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
}

void Bullet::Start() {
    auto* trail = TolvikUtils::FindComponent<engine::ParticleSystem>(gameObject(), "trial");
    if (!trail) return;
    trail->simulationSpace = engine::ParticleSystemSimulationSpace::Custom;
    trail->customSimulationSpace = engine::Ref<engine::Transform>(transform()->parent());
}

void Bullet::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (go && IsBurstTag(go->tag())) DestroySelf();
}

void Bullet::OnCollisionEnter2D(engine::Collision2D& collision) {
    engine::GameObject* go = collision.gameObject();
    if (go && IsBurstTag(go->tag())) DestroySelf();
}

void Bullet::DestroySelf() {
    engine::GameObject* self = gameObject();
    if (mBurst || !self || self->IsDestroyed()) return;
    mBurst = true;
    if (hitparticle) {
        engine::Transform* parent = transform()->parent();
        engine::Transform* level = parent ? parent->parent() : nullptr;
        engine::GameObject* fx =
            engine::Instantiate(hitparticle->Root(), transform()->position(),
                                hitparticle->Root().transform()->rotation(), level);
        if (fx)
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    engine::Destroy(self);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsTemplate(Bullet::kTemplate, "Bullet");

static const engine::ComponentRegistration<Bullet> kBullet("Bullet", [](auto& t) {
    t.Field("hitparticle", &Bullet::hitparticle);
    t.Method("DestroySelf", &Bullet::DestroySelf);
});

}  // namespace slingball
