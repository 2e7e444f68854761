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
    // A new restitution threshold goes to every fixture.
    if (step > 0 || mAppliedThreshold != Physics2D::velocityThreshold)
        SyncAll(step);
    else
        SyncQueued();
    mSyncing = false;
}

// Colliders that are not queued have nothing but their surface to bring up to date: a layer or a
// material changed in place tells nobody.
void PhysicsWorld::SyncAll(float step) {
    for (Collider2D* c : mPolled)
        if (c->GeometryHash() != c->mRt->geometry) Queue(*c);
    for (size_t i = 0; i < mBodies.size(); ++i) SyncBody(*mBodies[i], step);
    for (size_t i = 0; i < mColliders.size();) {
        Collider2D& c = *mColliders[i];
        if (!c.mRt->queued) {
            UpdateSurface(c);
            ++i;
        } else if (SyncCollider(c)) {
            ++i;
        }
    }
    for (Rigidbody2D* rb : mBodies) {
        if (rb->mRt->massDirty) UpdateMass(*rb);
        SyncSensorBody(*rb);
    }
    mAppliedThreshold = Physics2D::velocityThreshold;
    ClearQueues();
}

// The same work as SyncAll on the bodies and colliders that may have changed, in the same
// order (the world's list order), so that Box2D sees the same calls: the others would be left
// as they are by SyncAll too, apart from surface settings, which only a step reads.
void PhysicsWorld::SyncQueued() {
    auto byIndex = [](auto* a, auto* b) { return a->mRt->index < b->mRt->index; };
    for (Collider2D* c : mPolled)
        if (c->GeometryHash() != c->mRt->geometry) Queue(*c);
    if (mQueuedBodies.empty() && mQueuedColliders.empty()) return;
    mTouchedBodies.clear();
    std::sort(mQueuedBodies.begin(), mQueuedBodies.end(), byIndex);
    for (Rigidbody2D* rb : mQueuedBodies) {
        SyncBody(*rb, 0);
        mTouchedBodies.push_back(rb);
    }
    ClearBodyQueue();  // bodies are queued while syncing only for their mass, done below
    mSyncingColliders.swap(mQueuedColliders);
    for (Collider2D* c : mSyncingColliders) c->mRt->queueSlot = -1;
    std::sort(mSyncingColliders.begin(), mSyncingColliders.end(), byIndex);
    for (Collider2D* c : mSyncingColliders) {
        // Each one leaving the world hands its slot to the last collider, which the whole walk
        // looks at next: so does this one, if it is queued.
        for (Collider2D* next = c; next && next->mRt->queued;) {
            const auto index = static_cast<size_t>(next->mRt->index);
            next->mRt->queued = false;
            if (Rigidbody2D* before = next->mRt->attached) mTouchedBodies.push_back(before);
            const bool stays = SyncCollider(*next);
            if (stays && next->mRt->attached) mTouchedBodies.push_back(next->mRt->attached);
            next = !stays && index < mColliders.size() ? mColliders[index] : nullptr;
        }
    }
    mSyncingColliders.clear();
    // Bodies queued meanwhile (for their mass) are among those touched.
    ClearBodyQueue();
    std::sort(mTouchedBodies.begin(), mTouchedBodies.end(), byIndex);
    mTouchedBodies.erase(std::unique(mTouchedBodies.begin(), mTouchedBodies.end()),
                         mTouchedBodies.end());
    for (Rigidbody2D* rb : mTouchedBodies) {
        if (rb->mRt->massDirty) UpdateMass(*rb);
        SyncSensorBody(*rb);
    }
    mTouchedBodies.clear();
}

void PhysicsWorld::ClearBodyQueue() {
    for (Rigidbody2D* rb : mQueuedBodies) {
        rb->mRt->queued = false;
        rb->mRt->queueSlot = -1;
    }
    mQueuedBodies.clear();
}

void PhysicsWorld::ClearQueues() {
    ClearBodyQueue();
    for (Collider2D* c : mQueuedColliders) {
        c->mRt->queued = false;
        c->mRt->queueSlot = -1;
    }
    mQueuedColliders.clear();
}

template <class T>
void PhysicsWorld::Enter(std::vector<T*>& queue, T& item) {
    auto& rt = *item.mRt;
    if (rt.queued) return;
    rt.queued = true;
    rt.queueSlot = static_cast<int>(queue.size());
    queue.push_back(&item);
}

template <class T>
void PhysicsWorld::Leave(std::vector<T*>& queue, T& item) {
    auto& rt = *item.mRt;
    if (rt.queueSlot >= 0) {
        T* last = queue.back();
        queue[rt.queueSlot] = last;
        last->mRt->queueSlot = rt.queueSlot;
        queue.pop_back();
    }
    rt.queued = false;
    rt.queueSlot = -1;
}

void PhysicsWorld::Queue(Rigidbody2D& rb) {
    if (rb.mRt->world == mSerial && rb.mRt->index >= 0) Enter(mQueuedBodies, rb);
}

void PhysicsWorld::Queue(Collider2D& c) {
    if (c.mRt->world == mSerial && c.mRt->index >= 0) Enter(mQueuedColliders, c);
}

void PhysicsWorld::Dequeue(Rigidbody2D& rb) {
    Leave(mQueuedBodies, rb);
}

void PhysicsWorld::Dequeue(Collider2D& c) {
    Leave(mQueuedColliders, c);
    auto& rt = *c.mRt;
    if (rt.polled) {
        mPolled.erase(std::find(mPolled.begin(), mPolled.end(), &c));
        rt.polled = false;
    }
}

void detail::BodyWatch::PlacementMayHaveChanged() {
    if (PhysicsWorld* w = owner ? PhysicsWorld::FindSerial(world) : nullptr) w->Queue(*owner);
}

void detail::ColliderWatch::PlacementMayHaveChanged() {
    if (PhysicsWorld* w = owner ? PhysicsWorld::FindSerial(world) : nullptr) w->Queue(*owner);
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
