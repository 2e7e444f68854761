#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

// The world itself: the one of the current engine, its Box2D callbacks, and the sync and step
// that the other parts (bodies, shapes, contacts) take turns in.
namespace engine {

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
        return mWorld.ShouldCollide(fa, fb);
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

PhysicsWorld& PhysicsWorld::Get() {
    return gWorld.Get();
}

PhysicsWorld* PhysicsWorld::Find() {
    return gWorld.TryGet();
}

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

}  // namespace engine
