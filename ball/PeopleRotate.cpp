/*
 * Tilts the object by the sign of the body's vertical velocity, writing a fixed angle each frame
 * with no easing between them.
 */
#include "ball/PeopleRotate.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace slingball {

static const engine::ComponentRegistration<PeopleRotate> kPeopleRotate("PeopleRotate", [](auto& t) {
    t.Field("ballRigid", &PeopleRotate::ballRigid);
});

void PeopleRotate::Update() {
    // With no body set, the last rotation is left as it stands.
    engine::Rigidbody2D* body = ballRigid.Get();
    if (!body) return;
    const float vy = body->velocity().y;
    const float lean = vy > 0 ? -20.f : vy < 0 ? 40.f : 0.f;
    engine::Transform* t = transform();
    const engine::Vector3 euler = t->localEulerAngles();
    t->SetLocalEulerAngles({lean, euler.y, euler.z});
}

}  // namespace slingball
