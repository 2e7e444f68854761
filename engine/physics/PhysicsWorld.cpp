#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Coordinates beyond this are refused: Box2D loses precision long before, and such values come
// from broken data.
constexpr float kMaxCoordinate = 100000.f;
// A transform-driven kinematic body that jumps further than this in one step is teleported
// instead of swept there.
constexpr float kMaxSweep = 2.f;
constexpr float kPoseEpsilon = 1e-6f;

uint64_t Mix(uint64_t h, uint64_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

// Changes whenever the placement of `t` relative to `stop` (exclusive; null: the world) may
// have changed: versions only grow, and a new parent shows as a new chain.
uint64_t ChainSignature(const Transform* t, const Transform* stop) {
    uint64_t h = 1469598103934665603ULL;
    for (; t && t != stop; t = t->parent())
        h = Mix(Mix(h, reinterpret_cast<uintptr_t>(t)), t->Version());
    return h;
}

float AngleOf(const Transform& t) {
    Vector3 r = t.rotation() * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x);
}

bool ValidPoint(Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

float WrapAngle(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}

// A 2D affine map: p -> (a c; b d) p + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    float MaxScale() const {
        return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d));
    }
};

// From the collider's own space to the space of a body placed at `xf`.
Affine2 BodySpace(const glm::mat4& world, const b2Transform& xf) {
    float ca = xf.q.c, sa = xf.q.s;  // inverse rotation: (ca sa; -sa ca)
    auto rot = [&](float x, float y) { return Vector2(ca * x + sa * y, -sa * x + ca * y); };
    Vector2 col0 = rot(world[0][0], world[0][1]);
    Vector2 col1 = rot(world[1][0], world[1][1]);
    Vector2 t = rot(world[3][0] - xf.p.x, world[3][1] - xf.p.y);
    return {col0.x, col0.y, col1.x, col1.y, t.x, t.y};
}

}  // namespace

// ---- Box2D callbacks: they only record ------------------------------------------------------

class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& world) : mWorld(world) {}
    void BeginContact(b2Contact* contact) override { mWorld.RecordContact(contact, true); }
    void EndContact(b2Contact* contact) override { mWorld.RecordContact(contact, false); }

private:
    PhysicsWorld& mWorld;
};

class PhysicsWorld::Filter : public b2ContactFilter {
public:
    explicit Filter(PhysicsWorld& world) : mWorld(world) {}
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) return false;
        Rigidbody2D* ra = a->mRt->attached;
        Rigidbody2D* rb = b->mRt->attached;
        if (ra && ra == rb) return false;
        if (!ProjectSettings::LayersCollide(a->mRt->layer, b->mRt->layer)) return false;
        if (!mWorld.mIgnored.empty() && mWorld.IsIgnored(*a, *b)) return false;
        if (fa->IsSensor() || fb->IsSensor()) {
            bool staticA = !ra || ra->bodyType() == RigidbodyType2D::Static;
            bool staticB = !rb || rb->bodyType() == RigidbodyType2D::Static;
            if (staticA && staticB) return false;
        }
        return true;
    }

private:
    PhysicsWorld& mWorld;
};

// ---- The world of the current engine --------------------------------------------------------

namespace {
void AddPhysicsSystem(PhysicsWorld& world, Engine& engine) {
    engine.AddSystem(FramePhase::PhysicsStep, [&world] { world.Step(Time::fixedDeltaTime()); });
}
constinit EngineLocal<PhysicsWorld> gWorld(&AddPhysicsSystem);
}  // namespace

PhysicsWorld& PhysicsWorld::Get() { return gWorld.Get(); }

PhysicsWorld* PhysicsWorld::Find() { return gWorld.TryGet(); }

PhysicsWorld* PhysicsWorld::FindSerial(uint64_t serial) {
    PhysicsWorld* world = serial ? Find() : nullptr;
    return world && world->mSerial == serial ? world : nullptr;
}

PhysicsWorld::PhysicsWorld()
    : mSerial(Engine::Generation()),
      mWorld(std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y))),
      mListener(std::make_unique<Listener>(*this)),
      mFilter(std::make_unique<Filter>(*this)) {
    mWorld->SetContactListener(mListener.get());
    mWorld->SetContactFilter(mFilter.get());
    mWorld->SetContinuousPhysics(true);
}

PhysicsWorld::~PhysicsWorld() {
    // It goes after its engine's scenes: no component points into this world any more.
    mWorld->SetContactListener(nullptr);
    mWorld->SetContactFilter(nullptr);
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* fixture) {
    return fixture ? reinterpret_cast<Collider2D*>(
                         const_cast<b2Fixture*>(fixture)->GetUserData().pointer)
                   : nullptr;
}

std::string PhysicsWorld::Describe(const Component& component) {
    const ComponentType* type = component.Type();
    std::string path;
    for (const GameObject* go = component.gameObject(); go; go = go->parent())
        path = path.empty() ? go->name() : go->name() + "/" + path;
    return (type ? type->name : std::string("component")) + " on '" + path + "'";
}

// ---- Rigid bodies ---------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial) rt = detail::BodyRuntime{};
    rt.world = mSerial;
    if (rt.index < 0) {
        rt.index = static_cast<int>(mBodies.size());
        mBodies.push_back(&rb);
        ++mRigidbodyEpoch;
    }
    if (!rt.body) CreateRigidbodyBody(rb);
    UpdateBodyActivity(rb);
}

void PhysicsWorld::CreateRigidbodyBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    Transform* t = rb.transform();
    Vector3 p = t->position();
    float angle = AngleOf(*t);
    if (!ValidPoint({p.x, p.y}) || !std::isfinite(angle)) {
        Log::Error(Describe(rb) + ": position (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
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
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rt.body = mWorld->CreateBody(&def);
    rt.syncedPosition = {p.x, p.y};
    rt.syncedAngle = angle;
    rt.placement = ChainSignature(t, nullptr);
    rt.scale = t->lossyScale();
    rt.massDirty = true;
    ++rt.epoch;
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || rt.index < 0) return;
    // The colliders riding on it come off first; they find a new home at the next sync.
    for (Collider2D* c : std::vector<Collider2D*>(rt.colliders)) {
        DestroyShapes(*c);
        c->mRt->dirty = true;
    }
    if (rt.sensorBody) mWorld->DestroyBody(rt.sensorBody);
    if (rt.body) {
        *rb.mVelocity = FromB2(rt.body->GetLinearVelocity());
        *rb.mAngularVelocity = rt.body->GetAngularVelocity() * kRad2Deg;
        mWorld->DestroyBody(rt.body);
    }
    Rigidbody2D* last = mBodies.back();
    mBodies[rt.index] = last;
    last->mRt->index = rt.index;
    mBodies.pop_back();
    ++mRigidbodyEpoch;
    rt = detail::BodyRuntime{};
    FlushContacts();
}

void PhysicsWorld::UpdateBodyActivity(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || !rt.body) return;
    bool enabled = rb.mSimulated && rb.isActiveAndEnabled();
    bool changed = false;
    if (rt.body->IsEnabled() != enabled) {
        rt.body->SetEnabled(enabled);
        changed = true;
    }
    if (rt.sensorBody && rt.sensorBody->IsEnabled() != enabled) {
        rt.sensorBody->SetEnabled(enabled);
        changed = true;
    }
    if (changed && !mSyncing && !mStepping) FlushContacts();
}

void PhysicsWorld::ApplyBodySettings(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.world != mSerial || !rt.body) return;
    b2Body* body = rt.body;
    b2BodyType type = ToB2(rb.mBodyType);
    bool flush = false;
    if (body->GetType() != type) {
        body->SetType(type);
        ++rt.epoch;  // triggers move between the body and its sensor body
        flush = true;
    }
    body->SetLinearDamping(rb.mDrag);
    body->SetAngularDamping(rb.mAngularDrag);
    body->SetGravityScale(rb.mGravityScale);
    if (body->IsFixedRotation() != rb.mFreezeRotation) body->SetFixedRotation(rb.mFreezeRotation);
    body->SetBullet(rb.mCollisionDetection == CollisionDetectionMode2D::Continuous);
    rt.massDirty = true;
    UpdateMass(rb);
    if (flush) FlushContacts();
}

void PhysicsWorld::Teleport(Rigidbody2D& rb, const Vector2* position, const float* degrees) {
    auto& rt = *rb.mRt;
    Transform* t = rb.transform();
    if (position) {
        float z = t->position().z;
        t->SetPosition({position->x, position->y, z});
    }
    if (degrees) t->SetRotation(QuaternionFromZ(*degrees));
    if (rt.world != mSerial || !rt.body) return;
    b2Vec2 p = position ? ToB2(*position) : rt.body->GetPosition();
    float angle = degrees ? *degrees * kDeg2Rad : rt.body->GetAngle();
    rt.body->SetTransform(p, angle);
    rt.body->SetAwake(true);
    if (rt.sensorBody) rt.sensorBody->SetTransform(p, angle);
    rt.syncedPosition = FromB2(p);
    rt.syncedAngle = angle;
    rt.placement = ChainSignature(t, nullptr);
    if (position) rt.hasMoveTarget = false;
    if (degrees) rt.hasMoveRotation = false;
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb, float step) {
    auto& rt = *rb.mRt;
    b2Body* body = rt.body;
    if (!body) return;
    bool live = rb.mSimulated && rb.isActiveAndEnabled();
    if (body->IsEnabled() != live) {
        body->SetEnabled(live);
        if (rt.sensorBody) rt.sensorBody->SetEnabled(live);
    }
    if (!live) return;

    Transform* t = rb.transform();
    uint64_t sig = ChainSignature(t, nullptr);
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
                        rt.savedVelocity = FromB2(body->GetLinearVelocity());
                        rt.savedAngularVelocity = body->GetAngularVelocity();
                        rt.restoreVelocity = true;
                    }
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
            if (rt.hasMoveRotation)
                body->SetAngularVelocity(
                    WrapAngle(rt.moveRotation * kDeg2Rad - body->GetAngle()) / step);
            body->SetAwake(true);
        }
    }
}

b2Body* PhysicsWorld::EnsureSensorBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    if (rt.sensorBody) return rt.sensorBody;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = rt.body->GetPosition();
    def.angle = rt.body->GetAngle();
    def.gravityScale = 0;
    def.allowSleep = false;
    def.enabled = rt.body->IsEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rt.sensorBody = mWorld->CreateBody(&def);
    return rt.sensorBody;
}

void PhysicsWorld::SyncSensorBody(Rigidbody2D& rb) {
    auto& rt = *rb.mRt;
    b2Body* sensor = rt.sensorBody;
    if (!sensor) return;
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
    body->ResetMassData();
    if (body->GetType() != b2_dynamicBody || rb.mUseAutoMass) return;
    b2MassData md;
    body->GetMassData(&md);
    bool hasArea = false;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetDensity() > 0 && (f->GetType() == b2Shape::e_circle || f->GetType() == b2Shape::e_polygon))
            hasArea = true;
    if (hasArea && md.mass > 0) {
        float s = rb.mMass / md.mass;
        md.I *= s;
        md.mass = rb.mMass;
    } else {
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
        if (rt.restoreVelocity) {
            body->SetLinearVelocity(ToB2(rt.savedVelocity));
            body->SetAngularVelocity(rt.savedAngularVelocity);
            rt.restoreVelocity = false;
        }
        rt.hasMoveTarget = rt.hasMoveRotation = false;
        if (body->GetType() == b2_staticBody) continue;
        Vector2 p = FromB2(body->GetPosition());
        float angle = body->GetAngle();
        bool movedPosition = glm::distance(p, rt.syncedPosition) > 1e-7f;
        bool turned = std::fabs(angle - rt.syncedAngle) > 1e-7f;
        if (!movedPosition && !turned) continue;
        Transform* t = rb->transform();
        if (movedPosition) {
            float z = t->position().z;
            t->SetPosition({p.x, p.y, z});
        }
        if (turned && !rb->mFreezeRotation) t->SetRotation(QuaternionFromZ(angle * kRad2Deg));
        rt.syncedPosition = p;
        rt.syncedAngle = angle;
        rt.placement = ChainSignature(t, nullptr);
    }
}

// ---- Colliders ------------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    if (rt.world != mSerial) rt = detail::ColliderRuntime{};
    rt.world = mSerial;
    if (rt.index < 0) {
        rt.index = static_cast<int>(mColliders.size());
        mColliders.push_back(&c);
    }
    rt.dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    if (rt.world == mSerial && rt.index >= 0) Unregister(c);
    // Deliver what is pending while the collider still exists.
    FlushContacts();
}

void PhysicsWorld::Unregister(Collider2D& c) {
    auto& rt = *c.mRt;
    DestroyShapes(c);
    Collider2D* last = mColliders.back();
    mColliders[rt.index] = last;
    last->mRt->index = rt.index;
    mColliders.pop_back();
    rt.index = -1;
    rt.built = false;
    // Anything still recorded for it ends now.
    uint64_t id = c.GetInstanceID();
    for (auto it = mPairs.begin(); it != mPairs.end();) {
        if (it->first.first != id && it->first.second != id) {
            ++it;
            continue;
        }
        Delivery d;
        d.type = Delivery::Type::Exit;
        d.trigger = it->second.trigger;
        d.key = it->first;
        d.serial = it->second.serial;
        d.lo = it->second.lo;
        d.hi = it->second.hi;
        d.bodyLo = it->second.bodyLo;
        d.bodyHi = it->second.bodyHi;
        mQueue.push_back(std::move(d));
        it = mPairs.erase(it);
    }
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
    if (c.mRt->world == mSerial) c.mRt->dirty = true;
}

void PhysicsWorld::DestroyShapes(Collider2D& c) {
    auto& rt = *c.mRt;
    if (rt.host)
        for (b2Fixture* f : rt.fixtures) rt.host->DestroyFixture(f);
    rt.fixtures.clear();
    if (rt.ownBody) mWorld->DestroyBody(rt.ownBody);
    rt.ownBody = nullptr;
    rt.host = nullptr;
    if (rt.attached) {
        auto& list = rt.attached->mRt->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        rt.attached->mRt->massDirty = true;
        rt.attached = nullptr;
    }
    rt.built = false;
}

Rigidbody2D* PhysicsWorld::FindRigidbody(const Collider2D& c) const {
    for (GameObject* go = c.gameObject(); go; go = go->parent()) {
        if (Rigidbody2D* rb = go->GetComponent<Rigidbody2D>())
            if (rb->mRt->world == mSerial && rb->mRt->index >= 0 && rb->mRt->body) return rb;
    }
    return nullptr;
}

bool PhysicsWorld::SyncCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    if (!c.isActiveAndEnabled()) {
        Unregister(c);
        return false;
    }
    Transform* t = c.transform();
    Rigidbody2D* rb = rt.attached;
    uint64_t sig = ChainSignature(t, rb ? rb->transform() : nullptr);
    if (!rt.built || rt.rigidbodyEpochSeen != mRigidbodyEpoch || sig != rt.placement) {
        rb = FindRigidbody(c);
        rt.rigidbodyEpochSeen = mRigidbodyEpoch;
        sig = ChainSignature(t, rb ? rb->transform() : nullptr);
    }
    uint64_t geometry = c.GeometryHash();
    bool rebuild = !rt.built || rt.dirty || rb != rt.attached ||
                   (rb && rb->mRt->epoch != rt.attachedEpoch) || geometry != rt.geometry ||
                   c.mIsTrigger != rt.trigger || c.mOffset != rt.offset;
    if (!rebuild && sig != rt.placement) {
        if (rb) {
            rebuild = true;  // moved on its body
        } else if (t->lossyScale() != rt.scale) {
            rebuild = true;
        } else {
            rt.placement = sig;
            if (rt.ownBody) {
                Vector3 p = t->position();
                float angle = AngleOf(*t);
                if (ValidPoint({p.x, p.y}) && std::isfinite(angle)) {
                    rt.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
                    rt.ownBody->SetAwake(true);
                } else {
                    ReportError(c, "transform position is not a finite position inside the world");
                }
            }
        }
    }
    if (rebuild) BuildShapes(c, rb, sig, geometry);
    UpdateSurface(c);
    return true;
}

void PhysicsWorld::ReportError(Collider2D& c, const std::string& what) {
    auto& rt = *c.mRt;
    if (rt.lastError == what) return;
    rt.lastError = what;
    Log::Error(Describe(c) + ": " + what + "; the collider is left out");
}

void PhysicsWorld::BuildShapes(Collider2D& c, Rigidbody2D* rb, uint64_t placement,
                               uint64_t geometry) {
    DestroyShapes(c);
    auto& rt = *c.mRt;
    rt.built = true;
    rt.dirty = false;
    rt.placement = placement;
    rt.geometry = geometry;
    rt.trigger = c.mIsTrigger;
    rt.offset = c.mOffset;
    rt.attached = rb;
    rt.attachedEpoch = rb ? rb->mRt->epoch : 0;
    if (rb) rb->mRt->colliders.push_back(&c);
    if (rb) rb->mRt->massDirty = true;

    ShapeList shapes;
    c.DescribeShapes(shapes);
    if (shapes.Failed()) {
        ReportError(c, shapes.Error());
        return;
    }
    if (!std::isfinite(c.mOffset.x) || !std::isfinite(c.mOffset.y)) {
        ReportError(c, "offset is not a finite number");
        return;
    }

    Transform* t = c.transform();
    glm::mat4 world = t->localToWorldMatrix();
    b2Transform frame;
    if (rb) {
        // Relative to where the body's transform is: the body itself may not be synced yet.
        Transform* bt = rb->transform();
        Vector3 p = bt->position();
        frame.Set(b2Vec2(p.x, p.y), AngleOf(*bt));
    } else {
        Vector3 p = t->position();
        float angle = AngleOf(*t);
        if (!ValidPoint({p.x, p.y}) || !std::isfinite(angle)) {
            ReportError(c, "transform position is not a finite position inside the world");
            return;
        }
        frame.Set(b2Vec2(p.x, p.y), angle);
        rt.scale = t->lossyScale();
    }
    Affine2 m = BodySpace(world, frame);
    const float det = m.Determinant();
    // Scaled to nothing: no shapes until the scale comes back.
    if (!std::isfinite(det) || std::fabs(det) < 1e-10f) return;
    const bool mirrored = det < 0;

    // Prepare every shape first: a collider goes in whole or not at all.
    std::vector<std::unique_ptr<b2Shape>> prepared;
    auto place = [&](const std::vector<Vector2>& pts) {
        std::vector<Vector2> out;
        out.reserve(pts.size());
        for (const Vector2& p : pts) out.push_back(m(p + c.mOffset));
        return out;
    };
    auto inWorld = [](const std::vector<Vector2>& pts) {
        return std::all_of(pts.begin(), pts.end(), [](Vector2 p) { return ValidPoint(p); });
    };
    const float minEdge = b2_linearSlop;
    std::string error;
    for (const ShapeList::Shape& s : shapes.Shapes()) {
        if (!error.empty()) break;
        switch (s.kind) {
            case ShapeList::Kind::Circle: {
                Vector2 center = m(s.points[0] + c.mOffset);
                float radius = s.radius * m.MaxScale();
                if (!ValidPoint(center) || !std::isfinite(radius) || radius <= 0) {
                    error = "circle of radius " + std::to_string(radius) + " cannot be placed";
                    break;
                }
                if (radius < 0.5f * b2_linearSlop) return;  // scaled to nothing
                auto circle = std::make_unique<b2CircleShape>();
                circle->m_p = ToB2(center);
                circle->m_radius = radius;
                prepared.push_back(std::move(circle));
                break;
            }
            case ShapeList::Kind::Polygon: {
                std::vector<Vector2> pts = place(s.points);
                if (!inWorld(pts)) {
                    error = "a polygon point is not a finite position inside the world";
                    break;
                }
                pts = geometry::Simplify(pts, minEdge, true);
                if (pts.size() < 3 || std::fabs(geometry::SignedArea(pts)) <= 1e-6f) {
                    error = "polygon has no area (fewer than 3 separate points, or all in a line)";
                    break;
                }
                auto pieces = geometry::DecomposeConvex(pts, b2_maxPolygonVertices);
                if (pieces.empty()) {
                    error = "polygon crosses itself";
                    break;
                }
                for (auto& piece : pieces) {
                    std::string why =
                        geometry::CheckConvexPiece(piece, b2_maxPolygonVertices, minEdge, 1e-6f);
                    if (!why.empty()) {
                        error = "polygon part unusable: " + why;
                        break;
                    }
                    b2Vec2 v[b2_maxPolygonVertices];
                    for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
                    auto poly = std::make_unique<b2PolygonShape>();
                    poly->Set(v, static_cast<int32>(piece.size()));
                    prepared.push_back(std::move(poly));
                }
                break;
            }
            case ShapeList::Kind::Loop: {
                std::vector<Vector2> pts = place(s.points);
                if (!inWorld(pts)) {
                    error = "an outline point is not a finite position inside the world";
                    break;
                }
                // A mirroring scale turns the outline inside out; keep solid on the left.
                if (mirrored) std::reverse(pts.begin(), pts.end());
                pts = geometry::Simplify(pts, 0, true, 1e-6f);
                if (pts.size() < 3) {
                    error = "an outline needs at least 3 points";
                    break;
                }
                for (size_t i = 0; i < pts.size() && error.empty(); ++i)
                    if (glm::distance(pts[i], pts[(i + 1) % pts.size()]) <= minEdge)
                        error = "outline points closer together than " + std::to_string(minEdge);
                if (!error.empty()) break;
                std::vector<b2Vec2> v;
                for (const Vector2& p : pts) v.push_back(ToB2(p));
                auto chain = std::make_unique<b2ChainShape>();
                chain->CreateLoop(v.data(), static_cast<int32>(v.size()));
                prepared.push_back(std::move(chain));
                break;
            }
            case ShapeList::Kind::Edges: {
                std::vector<Vector2> pts = place(s.points);
                if (!inWorld(pts)) {
                    error = "an edge point is not a finite position inside the world";
                    break;
                }
                for (size_t i = 0; i + 1 < pts.size(); ++i) {
                    if (glm::distance(pts[i], pts[i + 1]) <= minEdge) {
                        error = "edge points closer together than " + std::to_string(minEdge);
                        break;
                    }
                    auto edge = std::make_unique<b2EdgeShape>();
                    edge->SetTwoSided(ToB2(pts[i]), ToB2(pts[i + 1]));
                    prepared.push_back(std::move(edge));
                }
                break;
            }
        }
    }
    if (!error.empty()) {
        ReportError(c, error);
        return;
    }
    if (prepared.empty()) return;

    b2Body* host;
    if (rb) {
        host = c.mIsTrigger && rb->mBodyType != RigidbodyType2D::Dynamic ? EnsureSensorBody(*rb)
                                                                         : rb->mRt->body;
    } else {
        b2BodyDef def;
        def.type = c.mIsTrigger ? b2_dynamicBody : b2_staticBody;
        def.position = frame.p;
        def.angle = frame.q.GetAngle();
        def.gravityScale = 0;
        def.allowSleep = false;
        host = rt.ownBody = mWorld->CreateBody(&def);
    }
    rt.host = host;
    const float friction = c.friction();
    const float bounciness = c.bounciness();
    for (auto& shape : prepared) {
        b2FixtureDef def;
        def.shape = shape.get();
        def.density = c.mIsTrigger ? 0.f : c.mDensity;
        def.friction = friction;
        def.restitution = bounciness;
        def.restitutionThreshold = Physics2D::velocityThreshold;
        def.isSensor = c.mIsTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        rt.fixtures.push_back(host->CreateFixture(&def));
    }
    rt.layer = c.gameObject()->layer();
    rt.friction = friction;
    rt.bounciness = bounciness;
    rt.density = c.mDensity;
    rt.lastError.clear();
}

void PhysicsWorld::UpdateSurface(Collider2D& c) {
    auto& rt = *c.mRt;
    if (rt.fixtures.empty()) return;
    int layer = c.gameObject()->layer();
    if (layer != rt.layer) {
        rt.layer = layer;
        for (b2Fixture* f : rt.fixtures) f->Refilter();
    }
    float friction = c.friction(), bounciness = c.bounciness();
    bool threshold = mAppliedThreshold != Physics2D::velocityThreshold;
    if (friction != rt.friction || bounciness != rt.bounciness || threshold) {
        rt.friction = friction;
        rt.bounciness = bounciness;
        for (b2Fixture* f : rt.fixtures) {
            f->SetFriction(friction);
            f->SetRestitution(bounciness);
            f->SetRestitutionThreshold(Physics2D::velocityThreshold);
        }
        for (b2ContactEdge* e = rt.host->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (ColliderOf(k->GetFixtureA()) == &c || ColliderOf(k->GetFixtureB()) == &c) {
                k->ResetFriction();
                k->ResetRestitution();
                k->ResetRestitutionThreshold();
            }
        }
    }
    if (c.mDensity != rt.density && !c.mIsTrigger) {
        rt.density = c.mDensity;
        for (b2Fixture* f : rt.fixtures) f->SetDensity(c.mDensity);
        if (rt.attached) rt.attached->mRt->massDirty = true;
    }
}

void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : mColliders)
        for (b2Fixture* f : c->mRt->fixtures) f->Refilter();
}

void PhysicsWorld::SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    PairKey key = KeyOf(a.GetInstanceID(), b.GetInstanceID());
    if (ignore)
        mIgnored.insert(key);
    else
        mIgnored.erase(key);
    for (const Collider2D* c : {&a, &b})
        if (c->mRt->world == mSerial)
            for (b2Fixture* f : c->mRt->fixtures) f->Refilter();
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return mIgnored.count(KeyOf(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

// ---- Sync and step --------------------------------------------------------------------------

void PhysicsWorld::Sync(float step) {
    if (mSyncing) return;
    mSyncing = true;
    for (size_t i = 0; i < mBodies.size(); ++i) SyncBody(*mBodies[i], step);
    for (size_t i = 0; i < mColliders.size();)
        if (SyncCollider(*mColliders[i])) ++i;
    for (Rigidbody2D* rb : mBodies) {
        if (rb->mRt->massDirty) UpdateMass(*rb);
        SyncSensorBody(*rb);
    }
    mAppliedThreshold = Physics2D::velocityThreshold;
    mSyncing = false;
}

bool PhysicsWorld::Step(float step) {
    if (mStepping || mDelivering || !(step > 0) || !std::isfinite(step)) return false;
    mStepping = true;
    Sync(step);
    // Contacts ended by the sync (colliders gone or rebuilt) come before the step's own.
    ProcessRaw();
    const uint64_t stayLimit = mPairSerial;
    mWorld->SetGravity(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
    mWorld->Step(step, std::max(1, Physics2D::velocityIterations),
                 std::max(1, Physics2D::positionIterations));
    WriteBack();
    ProcessRaw();
    QueueStays(stayLimit);
    mStepping = false;
    DeliverQueue();
    return true;
}

// ---- Contacts -------------------------------------------------------------------------------

void PhysicsWorld::RecordContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    RawEvent ev;
    ev.begin = begin;
    ev.idA = a->GetInstanceID();
    ev.idB = b->GetInstanceID();
    ev.a = a;
    ev.b = b;
    ev.contact = contact;
    ev.sensor = fa->IsSensor() || fb->IsSensor();
    if (begin && !ev.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i)
            ev.points.push_back({FromB2(wm.points[i]), FromB2(wm.normal), wm.separations[i]});
        ev.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
        ev.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    }
    mRaw.push_back(std::move(ev));
}

void PhysicsWorld::ProcessRaw() {
    std::vector<RawEvent> raw = std::move(mRaw);
    mRaw.clear();
    for (RawEvent& ev : raw) {
        PairKey key = KeyOf(ev.idA, ev.idB);
        const bool aIsLo = ev.idA < ev.idB;
        if (ev.begin) {
            Pair& pair = mPairs[key];
            if (pair.contacts.empty()) {
                pair.serial = ++mPairSerial;
                pair.trigger = ev.sensor;
                pair.lo = aIsLo ? ev.a : ev.b;
                pair.hi = aIsLo ? ev.b : ev.a;
                pair.bodyLo = pair.lo ? pair.lo->mRt->attached : nullptr;
                pair.bodyHi = pair.hi ? pair.hi->mRt->attached : nullptr;
                Delivery d;
                d.type = Delivery::Type::Enter;
                d.trigger = pair.trigger;
                d.key = key;
                d.serial = pair.serial;
                d.lo = pair.lo;
                d.hi = pair.hi;
                d.bodyLo = pair.bodyLo;
                d.bodyHi = pair.bodyHi;
                for (ContactPoint2D p : ev.points) {
                    if (!aIsLo) p.normal = -p.normal;
                    d.points.push_back(p);
                }
                d.velocityLo = aIsLo ? ev.velocityA : ev.velocityB;
                d.velocityHi = aIsLo ? ev.velocityB : ev.velocityA;
                mQueue.push_back(std::move(d));
            }
            pair.contacts.push_back(ev.contact);
        } else {
            auto it = mPairs.find(key);
            if (it == mPairs.end()) continue;
            auto& list = it->second.contacts;
            auto found = std::find(list.begin(), list.end(), ev.contact);
            if (found == list.end()) continue;
            list.erase(found);
            if (!list.empty()) continue;
            Delivery d;
            d.type = Delivery::Type::Exit;
            d.trigger = it->second.trigger;
            d.key = key;
            d.serial = it->second.serial;
            d.lo = it->second.lo;
            d.hi = it->second.hi;
            d.bodyLo = it->second.bodyLo;
            d.bodyHi = it->second.bodyHi;
            mQueue.push_back(std::move(d));
            mPairs.erase(it);
        }
    }
}

void PhysicsWorld::QueueStays(uint64_t serialLimit) {
    for (auto& [key, pair] : mPairs) {
        if (pair.serial > serialLimit) continue;
        Delivery d;
        d.type = Delivery::Type::Stay;
        d.trigger = pair.trigger;
        d.key = key;
        d.serial = pair.serial;
        d.lo = pair.lo;
        d.hi = pair.hi;
        d.bodyLo = pair.bodyLo;
        d.bodyHi = pair.bodyHi;
        mQueue.push_back(std::move(d));
    }
}

void PhysicsWorld::FlushContacts() {
    ProcessRaw();
    DeliverQueue();
}

void PhysicsWorld::DeliverQueue() {
    // Callbacks may end or start contacts; what they cause is queued behind the current round.
    if (mDelivering || mStepping) return;
    mDelivering = true;
    while (!mQueue.empty()) {
        Delivery d = std::move(mQueue.front());
        mQueue.pop_front();
        Dispatch(d);
    }
    mDelivering = false;
}

void PhysicsWorld::Dispatch(Delivery& d) {
    auto current = [&]() -> Pair* {
        auto it = mPairs.find(d.key);
        return it != mPairs.end() && it->second.serial == d.serial ? &it->second : nullptr;
    };
    if (d.type != Delivery::Type::Exit) {
        Pair* pair = current();
        if (!pair) return;
        if (d.type == Delivery::Type::Stay && !d.trigger && !pair->contacts.empty()) {
            b2Contact* k = pair->contacts.front();
            b2WorldManifold wm;
            k->GetWorldManifold(&wm);
            bool aIsLo = ColliderOf(k->GetFixtureA()) == pair->lo.Get();
            for (int i = 0; i < k->GetManifold()->pointCount; ++i) {
                Vector2 n = FromB2(wm.normal);
                d.points.push_back({FromB2(wm.points[i]), aIsLo ? n : -n, wm.separations[i]});
            }
        }
    }
    if ((d.type != Delivery::Type::Enter) && !d.trigger) {
        auto velocityOf = [](const Ref<Rigidbody2D>& rb) { return rb ? rb->velocity() : Vector2(0, 0); };
        d.velocityLo = velocityOf(d.bodyLo);
        d.velocityHi = velocityOf(d.bodyHi);
    }
    Collider2D* lo = d.lo.Get();
    Collider2D* hi = d.hi.Get();
    if (!lo || !hi) return;
    // Once a round has begun both sides get it, even if a callback ends the contact meanwhile:
    // each side then hears the exit after the enter, never one without the other.
    DeliverSide(*lo, *hi, d, true);
    lo = d.lo.Get();
    hi = d.hi.Get();
    if (!lo || !hi) return;
    DeliverSide(*hi, *lo, d, false);
}

void PhysicsWorld::DeliverSide(Collider2D& self, Collider2D& other, const Delivery& d,
                               bool selfIsLo) {
    GameObject* go = self.gameObject();
    if (!go || go->IsDestroyed()) return;
    std::vector<Ref<Component>> targets;
    auto collect = [&](GameObject* from) {
        for (const auto& comp : from->components()) targets.emplace_back(comp.get());
    };
    collect(go);
    Rigidbody2D* rb = (selfIsLo ? d.bodyLo : d.bodyHi).Get();
    Rigidbody2D* otherRb = (selfIsLo ? d.bodyHi : d.bodyLo).Get();
    if (rb && rb->gameObject() != go && !rb->gameObject()->IsDestroyed()) collect(rb->gameObject());

    Ref<Collider2D> otherRef(&other);
    Collision2D collision;
    if (!d.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = otherRb;
        collision.otherRigidbody = rb;
        for (const ContactPoint2D& p : d.points)
            collision.contacts.push_back({p.point, selfIsLo ? -p.normal : p.normal, p.separation});
        collision.relativeVelocity =
            selfIsLo ? d.velocityHi - d.velocityLo : d.velocityLo - d.velocityHi;
    }
    for (const Ref<Component>& ref : targets) {
        Component* comp = ref.Get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        if (!otherRef) return;
        switch (d.type) {
            case Delivery::Type::Enter:
                d.trigger ? comp->OnTriggerEnter2D(other) : comp->OnCollisionEnter2D(collision);
                break;
            case Delivery::Type::Stay:
                d.trigger ? comp->OnTriggerStay2D(other) : comp->OnCollisionStay2D(collision);
                break;
            case Delivery::Type::Exit:
                d.trigger ? comp->OnTriggerExit2D(other) : comp->OnCollisionExit2D(collision);
                break;
        }
    }
}

bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return mPairs.count(KeyOf(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& c, uint32_t layerMask) const {
    uint64_t id = c.GetInstanceID();
    for (const auto& [key, pair] : mPairs) {
        if (key.first != id && key.second != id) continue;
        const Collider2D* other = key.first == id ? pair.hi.Get() : pair.lo.Get();
        if (!other || !other->gameObject()) continue;
        int layer = other->gameObject()->layer();
        if (layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u)) return true;
    }
    return false;
}

}  // namespace engine
