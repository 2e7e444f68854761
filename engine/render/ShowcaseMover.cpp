/*
 * Adds speed times the frame's time to an angle and puts the object at that angle on the ellipse,
 * through its local position.
 */
#include "engine/render/ShowcaseMover.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

static const ComponentRegistration<ShowcaseMover> kShowcaseMover("ShowcaseMover", [](auto& t) {
    t.Field("center", &ShowcaseMover::center);
    t.Field("radius", &ShowcaseMover::radius);
    t.Field("speed", &ShowcaseMover::speed);
    t.Field("phase", &ShowcaseMover::phase);
    t.Field("spin", &ShowcaseMover::spin);
});

void ShowcaseMover::Update() {
    // Read on the first update, so a phase set after construction still counts; later changes to
    // it do nothing.
    if (!mStarted) {
        mStarted = true;
        mAngle = phase;
    }
    mAngle += speed * Time::deltaTime();
    Transform* t = transform();
    Vector3 p = center + Vector3(radius.x * std::cos(mAngle), radius.y * std::sin(mAngle), 0);
    // Keeps the object's own depth, so center.z has no effect.
    p.z = t->localPosition().z;
    t->SetLocalPosition(p);
    if (spin != 0)
        t->SetLocalRotation(t->localRotation() * QuaternionFromZ(spin * Time::deltaTime()));
}

}  // namespace engine
