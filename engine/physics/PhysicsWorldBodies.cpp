/*
 * Gives each Rigidbody2D a Box2D body and carries poses both ways between that body and the
 * transform. SyncBody, SyncSensorBody and UpdateMass bring pose, velocity and mass into Box2D, and
 * WriteBack takes the result of a step out again. Both directions rely on the last synced pose and
 * the placement signature in the body's runtime state, which tell a move by Box2D from a move of
 * the transform. Velocities borrowed to reach a target within a step are saved by SyncBody and
 * restored by WriteBack, so these two belong on either side of the step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldSpace.h"

// Rigid bodies: the Box2D body behind each Rigidbody2D, kept in step with its transform and
// settings, the sensor body that carries the triggers of kinematic and static bodies, and the
// write-back of where the step moved them.
namespace engine {

using namespace world_space;

namespace {

// A transform-driven kinematic body that jumps further than this in one step is teleported
// instead of swept there.
constexpr float kMaxSweep = 2.f;
// Applied to distance in world units and to turn in radians alike: smaller differences count as
// rounding and leave the body where it is.
constexpr float kPoseEpsilon = 1e-6f;

// Dynamic is also the fallback for a value outside the enum's named cases.
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

// Takes off whole turns until the angle lies within [-pi, pi], so that a turn goes the short way
// round: a difference of -340 degrees becomes 20.
float WrapAngle(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}

}  // namespace

// May be called again for a registered body: the index and body checks then skip their parts, and
// the body is just queued and its activity refreshed.
void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    // Runtime state from another world holds an index and body pointers that mean nothing here.
    // The watch is part of that state, so it comes off the transform before the state is
    // overwritten.
    if (rt.world != mSerial) {
        Transform::Unwatch(rt.watch);
        rt = detail::BodyRuntime{};
    }
    rt.world = mSerial;
    // A negative index means not registered; otherwise it is the body's slot in mBodies, which
    // RemoveBody depends on.
    if (rt.index < 0) {
        rt.index = static_cast<int>(mBodies.size());
        mBodies.push_back(&rb);
        rt.watch.owner = &rb;
        rt.watch.world = mSerial;
        rb.transform()->Watch(rt.watch);
        RelinkBelow(rb);
    }
    // The body is created disabled, so UpdateBodyActivity has to follow: it returns early without
    // a body and is what switches a new one on.
    if (!rt.body) CreateRigidbodyBody(rb);
    Queue(rb);
    UpdateBodyActivity(rb);
}

// Walks the object and all its descendants, also past other rigid bodies further down. Colliders
// are just flagged and queued here; those not registered in this world are passed over. The lambda
// takes itself as a parameter because it cannot otherwise name itself to recurse.
void PhysicsWorld::RelinkBelow(Rigidbody2D& rb) {
    auto relink = [this](auto& self, GameObject& go) -> void {
        for (const auto& component : go.components())
            if (auto* c = dynamic_cast<Collider2D*>(component.get());
                c && c->mRt->world == mSerial && c->mRt->index >= 0) {
                c->mRt->relink = true;
                Queue(*c);
            }
        for (const auto& child : go.children()) self(self, *child);
    };
    relink(relink, *rb.gameObject());
}

void PhysicsWorld::MarkMassDirty(Rigidbody2D& rb) {
    rb.mRt->massDirty = true;
    Queue(rb);
}

void PhysicsWorld::CreateRigidbodyBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    Transform* t = rb.transform();
    Vector3 p = t->position();
    float angle = AngleOf(*t);
    // The fallback replaces both position and angle, even if just one of them is unusable. The
    // transform itself is left as it is.
    if (!ValidPoint({p.x, p.y}) || !std::isfinite(angle)) {
        Log::Error(Describe(rb) + ": position (" + std::to_string(p.x) + ", " +
                   std::to_string(p.y) +
                   ") is not a finite position inside the world; the body starts at the origin");
        p = Vector3(0);
        angle = 0;
    }
    b2BodyDef def;
    def.type = ToB2(rb.mBodyType);
    def.position.Set(p.x, p.y);
    def.angle = angle;
    def.linearVelocity = ToB2(*rb.mVelocity);
    def.angularVelocity = *rb.mAngularVelocity * kDeg2Rad;
    def.linearDamping = rb.mDrag;
    def.angularDamping = rb.mAngularDrag;
    def.gravityScale = rb.mGravityScale;
    def.fixedRotation = rb.mFreezeRotation;
    def.bullet = rb.mCollisionDetection == CollisionDetectionMode2D::Continuous;
    // A disabled body takes no part in collisions, so none can begin before its activity has been
    // worked out.
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rt.body = mWorld->CreateBody(&def);
    // Recording pose, signature and scale together makes the next sync see nothing new. After the
    // fallback above, the body therefore stays at the origin until something on the transform
    // chain changes.
    rt.syncedPosition = {p.x, p.y};
    rt.syncedAngle = angle;
    rt.placement = ChainSignature(t, nullptr);
    rt.scale = t->lossyScale();
    MarkMassDirty(rb);
    ++rt.epoch;
}

// Takes the body out in dependency order: fixtures, sensor body, main body, registration, and
// callbacks last.
void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || rt.index < 0) return;
    // The colliders riding on it come off first; they find a new home at the next sync.
    for (Collider2D* c : std::vector<Collider2D*>(rt.colliders)) {
        // The loop walks a copy of the list, so rt.colliders may change while shapes are being
        // destroyed.
        DestroyShapes(*c);
        c->mRt->dirty = true;
        Queue(*c);
    }
    if (rt.sensorBody) mWorld->DestroyBody(rt.sensorBody);
    // The velocities outlive the Box2D body in the component, where CreateRigidbodyBody picks them
    // up if a body is made again. The angular one is kept in degrees there and in radians in
    // Box2D.
    if (rt.body) {
        *rb.mVelocity = FromB2(rt.body->GetLinearVelocity());
        *rb.mAngularVelocity = rt.body->GetAngularVelocity() * kRad2Deg;
        mWorld->DestroyBody(rt.body);
    }
    // Removal without shifting: the last body takes the free slot and learns its new index. With
    // five bodies and index 1, the one from slot 4 moves to slot 1. If rb is itself the last, it
    // is written onto itself and then popped.
    Rigidbody2D* last = mBodies.back();
    mBodies[rt.index] = last;
    last->mRt->index = rt.index;
    mBodies.pop_back();
    Dequeue(rb);
    // The watch lives inside rt, so it must be released before the reset. The reset also makes the
    // index negative, so a second call returns at the top.
    Transform::Unwatch(rt.watch);
    rt = detail::BodyRuntime{};
    // Comes last because callbacks can run game code, which should find the body fully gone; rt is
    // not used after this.
    FlushContacts();
}

void PhysicsWorld::UpdateBodyActivity(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || !rt.body) return;
    bool enabled = rb.mSimulated && rb.isActiveAndEnabled();
    bool changed = false;
    // Disabling a Box2D body destroys its contacts and enabling it enters its fixtures into
    // collision again, so this is done just on a real change.
    if (rt.body->IsEnabled() != enabled) {
        rt.body->SetEnabled(enabled);
        changed = true;
    }
    if (rt.sensorBody && rt.sensorBody->IsEnabled() != enabled) {
        rt.sensorBody->SetEnabled(enabled);
        changed = true;
    }
    // Ends caused by disabling are delivered at once, except during a sync or step, when they stay
    // recorded for a later flush.
    if (changed && !mSyncing && !mStepping) FlushContacts();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || !rt.body) return;
    b2Body* body = rt.body;
    b2BodyType type = ToB2(rb.mBodyType);
    bool flush = false;
    // SetType destroys the body's contacts, which is why a change of type ends with a flush.
    if (body->GetType() != type) {
        body->SetType(type);
        ++rt.epoch;  // triggers move between the body and its sensor body
        for (Collider2D* c : rt.colliders) Queue(*c);
        flush = true;
    }
    body->SetLinearDamping(rb.mDrag);
    body->SetAngularDamping(rb.mAngularDrag);
    body->SetGravityScale(rb.mGravityScale);
    // Box2D zeroes the angular velocity and recomputes the mass data when this flag changes, hence
    // the test.
    if (body->IsFixedRotation() != rb.mFreezeRotation) body->SetFixedRotation(rb.mFreezeRotation);
    body->SetBullet(rb.mCollisionDetection == CollisionDetectionMode2D::Continuous);
    // Has to follow SetType and SetFixedRotation: both make Box2D recompute the mass from the
    // fixtures, which would drop a mass set by hand.
    rt.massDirty = true;
    UpdateMass(rb);
    if (flush) FlushContacts();
}

void PhysicsWorld::Teleport(Rigidbody2D& rb, const Vector2* position, const float* degrees) {
    auto& rt = *rb.mRt;
    Transform* t = rb.transform();
    // Physics is flat, so the transform keeps its own z.
    if (position) {
        float z = t->position().z;
        t->SetPosition({position->x, position->y, z});
    }
    if (degrees) t->SetRotation(QuaternionFromZ(*degrees));
    // Without a body here the transform alone moves; a body made later starts from it.
    if (rt.world != mSerial || !rt.body) return;
    // A part that was not given comes from the Box2D body, not from the transform, whose own
    // change may still be waiting.
    b2Vec2 p = position ? ToB2(*position) : rt.body->GetPosition();
    float angle = degrees ? *degrees * kDeg2Rad : rt.body->GetAngle();
    rt.body->SetTransform(p, angle);
    // SetTransform does not wake a sleeping body.
    rt.body->SetAwake(true);
    if (rt.sensorBody) rt.sensorBody->SetTransform(p, angle);
    // Makes WriteBack measure from the new pose, so the teleport does not count as movement by the
    // step.
    rt.syncedPosition = FromB2(p);
    rt.syncedAngle = angle;
    // A move of the transform not yet passed on (a turn before a new position) goes at the next
    // sync: only a teleport of the whole pose leaves nothing to pass on.
    if (position && degrees) rt.placement = ChainSignature(t, nullptr);
    // A pending move target would pull the body away from where it was just put, so it is dropped
    // for the part that was teleported.
    if (position) rt.hasMoveTarget = false;
    if (degrees) rt.hasMoveRotation = false;
}

// Passes on a changed transform first and pending move targets second, so a target wins over the
// sweep for the part it sets. With step 0 nothing is swept and the targets wait.
void PhysicsWorld::SyncBody(Rigidbody2D& rb, float step) {
    auto& rt = *rb.mRt;
    b2Body* body = rt.body;
    if (!body) return;
    bool live = rb.mSimulated && rb.isActiveAndEnabled();
    if (body->IsEnabled() != live) {
        body->SetEnabled(live);
        if (rt.sensorBody) rt.sensorBody->SetEnabled(live);
    }
    // Returns before the signature is recorded, so a transform changed while the body was off is
    // noticed at the first sync after it is back on.
    if (!live) return;

    Transform* t = rb.transform();
    // An unchanged chain stamp means that no version on the way up moved on: nor did the
    // signature.
    const uint64_t stamp = t->ChainStamp();
    const uint64_t sig = stamp == rt.placementStamp ? rt.placement : ChainSignature(t, nullptr);
    rt.placementStamp = stamp;
    // A new signature says that something on the chain changed, not what, so scale and pose are
    // each compared below.
    if (sig != rt.placement) {
        rt.placement = sig;
        Vector3 scale = t->lossyScale();
        if (scale != rt.scale) {
            rt.scale = scale;
            ++rt.epoch;
        }
        Vector3 p3 = t->position();
        Vector2 p(p3.x, p3.y);
        float angle = AngleOf(*t);
        if (!ValidPoint(p) || !std::isfinite(angle)) {
            std::string error = "transform position (" + std::to_string(p.x) + ", " +
                                std::to_string(p.y) + ") is not a finite position inside the world";
            // Logged when the message differs from the last one, so a transform stuck at a bad
            // position does not fill the log; a valid pose clears the memory.
            if (rt.lastError != error) Log::Error(Describe(rb) + ": " + error + "; the body stays");
            rt.lastError = error;
        } else {
            rt.lastError.clear();
            Vector2 current = FromB2(body->GetPosition());
            float turn = WrapAngle(angle - body->GetAngle());
            bool moved = glm::distance(current, p) > kPoseEpsilon || std::fabs(turn) > kPoseEpsilon;
            if (moved) {
                if (step > 0 && body->GetType() == b2_kinematicBody &&
                    glm::distance(current, p) <= kMaxSweep && std::fabs(turn) < b2_pi / 2) {
                    // Sweep there over the step, so that what is in the way gets pushed.
                    if (!rt.restoreVelocity) {
                        // Saved once per step: a move target below may borrow the velocity again,
                        // and must not save the sweep's velocity as the body's own.
                        rt.savedVelocity = FromB2(body->GetLinearVelocity());
                        rt.savedAngularVelocity = body->GetAngularVelocity();
                        rt.restoreVelocity = true;
                    }
                    // Going from x = 1 to x = 1.5 in a step of 0.02 needs a velocity of 25. The
                    // synced pose is left alone, so WriteBack sees the arrival as movement.
                    body->SetLinearVelocity(ToB2((p - current) / step));
                    body->SetAngularVelocity(turn / step);
                    body->SetAwake(true);
                } else {
                    body->SetTransform(ToB2(p), angle);
                    body->SetAwake(true);
                    rt.syncedPosition = p;
                    rt.syncedAngle = angle;
                }
            }
        }
    }

    if (step > 0 && (rt.hasMoveTarget || rt.hasMoveRotation)) {
        // Box2D ignores a velocity set on a static body, so it is placed at the target directly.
        if (body->GetType() == b2_staticBody) {
            Vector2 p = rt.hasMoveTarget ? rt.moveTarget : FromB2(body->GetPosition());
            float a = rt.hasMoveRotation ? rt.moveRotation * kDeg2Rad : body->GetAngle();
            body->SetTransform(ToB2(p), a);
            rt.hasMoveTarget = rt.hasMoveRotation = false;
        } else {
            if (!rt.restoreVelocity) {
                rt.savedVelocity = FromB2(body->GetLinearVelocity());
                rt.savedAngularVelocity = body->GetAngularVelocity();
                rt.restoreVelocity = true;
            }
            if (rt.hasMoveTarget)
                body->SetLinearVelocity(ToB2((rt.moveTarget - FromB2(body->GetPosition())) / step));
            // Box2D angles are not kept within one turn, so the difference is wrapped: from 350 to
            // 10 degrees the body turns 20 forward, not 340 back.
            if (rt.hasMoveRotation)
                body->SetAngularVelocity(WrapAngle(rt.moveRotation * kDeg2Rad - body->GetAngle()) /
                                         step);
            body->SetAwake(true);
        }
    }
}

// Needs rt.body to exist, as pose and enabled state are copied from it. The user data names the
// same Rigidbody2D as the main body's.
b2Body* PhysicsWorld::EnsureSensorBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.sensorBody) return rt.sensorBody;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = rt.body->GetPosition();
    def.angle = rt.body->GetAngle();
    // It must move just as its owner does, so gravity is off, and it may not fall asleep while the
    // owner rests.
    def.gravityScale = 0;
    def.allowSleep = false;
    def.enabled = rt.body->IsEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rt.sensorBody = mWorld->CreateBody(&def);
    return rt.sensorBody;
}

// Belongs after SyncBody, since it copies the velocities that a sweep or move target has set
// there.
void PhysicsWorld::SyncSensorBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    b2Body* sensor = rt.sensorBody;
    if (!sensor) return;
    // Once the last trigger shape is gone the body has no use; EnsureSensorBody makes another when
    // one is needed.
    if (!sensor->GetFixtureList()) {
        mWorld->DestroyBody(sensor);
        rt.sensorBody = nullptr;
        return;
    }
    b2Body* body = rt.body;
    if (sensor->IsEnabled() != body->IsEnabled()) sensor->SetEnabled(body->IsEnabled());
    if (!body->IsEnabled()) return;
    const b2Transform& a = body->GetTransform();
    const b2Transform& s = sensor->GetTransform();
    // Compared exactly, with no tolerance, so that small drift cannot build up between the two
    // bodies.
    if (a.p.x != s.p.x || a.p.y != s.p.y || body->GetAngle() != sensor->GetAngle())
        sensor->SetTransform(a.p, body->GetAngle());
    // Moving with the same velocity keeps it on its owner through the step.
    sensor->SetLinearVelocity(body->GetLinearVelocity());
    sensor->SetAngularVelocity(body->GetAngularVelocity());
}

void PhysicsWorld::UpdateMass(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (!rt.body) return;
    rt.massDirty = false;
    b2Body* body = rt.body;
    // Mass, centre and inertia are first derived from the fixture densities; that result stands
    // for automatic mass and for bodies that are not dynamic.
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody || rb.mUseAutoMass) return;
    b2MassData md;
    body->GetMassData(&md);
    bool hasArea = false;
    // Edges and chains have no area and add no mass in Box2D, so a body made of them alone has no
    // distribution to scale.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0 &&
            (f->GetType() == b2Shape::e_circle || f->GetType() == b2Shape::e_polygon))
            hasArea = true;
    if (hasArea && md.mass > 0) {
        // Scaling inertia along with mass keeps the shape's distribution, and the centre stays. If
        // the shapes give mass 2 and inertia 0.5 and mMass is 6, the factor is 3 and the inertia
        // becomes 1.5.
        float s = rb.mMass / md.mass;
        md.I *= s;
        md.mass = rb.mMass;
    } else {
        // With no area, the whole mass sits at the body's origin. Zero inertia means that Box2D
        // lets no force or contact turn the body.
        md.mass = rb.mMass;
        md.center.SetZero();
        md.I = 0;
    }
    body->SetMassData(&md);
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody2D* rb : mBodies) {
        auto& rt = *rb->mRt;
        b2Body* body = rt.body;
        if (!body || !body->IsEnabled()) continue;
        // The borrowed velocity served to reach the target in this one step; left in place, it
        // would carry the body on past it.
        if (rt.restoreVelocity) {
            body->SetLinearVelocity(ToB2(rt.savedVelocity));
            body->SetAngularVelocity(rt.savedAngularVelocity);
            rt.restoreVelocity = false;
        }
        // Move targets last for one step, whether or not the body got there.
        rt.hasMoveTarget = rt.hasMoveRotation = false;
        if (body->GetType() == b2_staticBody) continue;
        Vector2 p = FromB2(body->GetPosition());
        float angle = body->GetAngle();
        bool movedPosition = glm::distance(p, rt.syncedPosition) > 1e-7f;
        bool turned = std::fabs(angle - rt.syncedAngle) > 1e-7f;
        // Leaving resting bodies alone keeps their transforms unchanged, so the next sync has
        // nothing to look at.
        if (!movedPosition && !turned) continue;
        Transform* t = rb->transform();
        if (movedPosition) {
            float z = t->position().z;
            t->SetPosition({p.x, p.y, z});
        }
        if (turned && !rb->mFreezeRotation) t->SetRotation(QuaternionFromZ(angle * kRad2Deg));
        rt.syncedPosition = p;
        rt.syncedAngle = angle;
        // Writing the transform changes its signature; taking the new one here keeps SyncBody from
        // reading the step's own result as a move by game code.
        rt.placement = ChainSignature(t, nullptr);
    }
}

}  // namespace engine
