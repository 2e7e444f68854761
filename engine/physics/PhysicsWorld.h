#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
class b2Shape;
struct b2Transform;

namespace engine {

class Collider2D;
class Component;
class Rigidbody2D;

// The Box2D world behind the physics components (internal to engine/physics; game code uses
// Rigidbody2D, the colliders and Physics2D). Its parts live in PhysicsWorld.cpp (the world, sync
// and step), PhysicsWorldBodies.cpp, PhysicsWorldShapes.cpp and PhysicsWorldContacts.cpp.
//
// One world exists per engine (an EngineLocal), made on first use; it steps in the PhysicsStep
// phase. Before a step it brings Box2D up to date with the components (bodies made, transforms
// pushed, shapes rebuilt when their geometry, scale or body changed); after it, it writes moved
// bodies back into their transforms and delivers the contacts gathered during the step. Box2D
// is only changed outside its step, and its callbacks only record.
//
// Box2D reports no contact unless one body is dynamic. Triggers that need more (those of
// kinematic and static bodies, and of colliders without a body) ride on a dynamic "sensor
// body" that follows its owner exactly, and a contact filter applies the engine's rules:
// layers, ignored pairs, no pair within one body, and no trigger pair between two static sides.
class PhysicsWorld {
public:
    // The current engine's world, made on first use.
    static PhysicsWorld& Get();
    // The current engine's world if it has one.
    static PhysicsWorld* Find();
    // The world with that serial (its engine's generation) if it is still the current one.
    static PhysicsWorld* FindSerial(uint64_t serial);

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    uint64_t Serial() const { return mSerial; }
    b2World& World() { return *mWorld; }

    // Rigid bodies: registered when first awake, until destroyed.
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    // Enabled, active or simulated changed.
    void UpdateBodyActivity(Rigidbody2D& rb);
    // A setting (type, drag, mass, ...) changed.
    void ApplyBodySettings(Rigidbody2D& rb);
    // Places the body and its transform at once (null: that part stays).
    void Teleport(Rigidbody2D& rb, const Vector2* position, const float* degrees);

    // Colliders: in the world while enabled and active.
    void AddCollider(Collider2D& collider);
    void RemoveCollider(Collider2D& collider);
    // Rebuild the collider's shapes at the next sync.
    void MarkDirty(Collider2D& collider);
    // Looked at in the next sync: a body or collider whose placement, geometry or body may have
    // changed. A sync between steps looks only at these (and at the colliders whose geometry is
    // read every time); the sync before a step looks at everything.
    void Queue(Rigidbody2D& rb);
    void Queue(Collider2D& collider);

    // Brings Box2D up to date with the components. `step` > 0 when a step follows.
    void Sync(float step);
    // One step with its contact callbacks; refused (false) from inside a callback.
    bool Step(float step);
    // Delivers the contact changes recorded so far.
    void FlushContacts();

    bool IsTouching(const Collider2D& a, const Collider2D& b) const;
    bool IsTouchingLayers(const Collider2D& collider, uint32_t layerMask) const;
    void SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore);
    bool IsIgnored(const Collider2D& a, const Collider2D& b) const;
    void RefilterAll();

    int BodyCount() const { return static_cast<int>(mBodies.size()); }
    int ColliderCount() const { return static_cast<int>(mColliders.size()); }

    static Collider2D* ColliderOf(const b2Fixture* fixture);
    // "BoxCollider2D on 'Level/Wall'": how errors name a component.
    static std::string Describe(const Component& component);

private:
    class Listener;
    class Filter;
    using PairKey = std::pair<uint64_t, uint64_t>;

    // A begin or end reported by Box2D, taken down while its fixtures still exist.
    struct RawEvent {
        bool begin = false;
        uint64_t idA = 0, idB = 0;
        Ref<Collider2D> a, b;
        b2Contact* contact = nullptr;
        bool sensor = false;
        std::vector<ContactPoint2D> points;  // world; normal from A to B
        Vector2 velocityA{0, 0}, velocityB{0, 0};
    };
    // Two colliders in contact; `lo` has the smaller id.
    struct Pair {
        Ref<Collider2D> lo, hi;
        Ref<Rigidbody2D> bodyLo, bodyHi;  // the bodies they rode on when the contact began
        uint64_t serial = 0;
        bool trigger = false;
        // The touching Box2D contacts between them, one per pair of their fixtures: a collider
        // of several parts enters with the first and exits when the last one ends.
        std::vector<b2Contact*> contacts;
    };
    // One callback round for a pair: both sides in turn.
    struct Delivery {
        enum class Type { Enter, Stay, Exit } type = Type::Enter;
        bool trigger = false;
        PairKey key;
        uint64_t serial = 0;
        Ref<Collider2D> lo, hi;
        Ref<Rigidbody2D> bodyLo, bodyHi;
        std::vector<ContactPoint2D> points;  // normal from lo to hi
        Vector2 velocityLo{0, 0}, velocityHi{0, 0};
    };

    // Every body and collider, as before a step.
    void SyncAll(float step);
    // Only the queued ones: what a query needs (placement and shapes).
    void SyncQueued();
    void ClearQueues();
    void ClearBodyQueue();
    // Puts `item` in `queue` once; Leave takes it out again, the last one taking its slot.
    template <class T>
    static void Enter(std::vector<T*>& queue, T& item);
    template <class T>
    static void Leave(std::vector<T*>& queue, T& item);
    void Dequeue(Rigidbody2D& rb);
    void Dequeue(Collider2D& collider);
    void MarkMassDirty(Rigidbody2D& rb);
    // The colliders below a new body look up the body they ride on again.
    void RelinkBelow(Rigidbody2D& rb);
    void CreateRigidbodyBody(Rigidbody2D& rb);
    void SyncBody(Rigidbody2D& rb, float step);
    void SyncSensorBody(Rigidbody2D& rb);
    b2Body* EnsureSensorBody(Rigidbody2D& rb);
    void UpdateMass(Rigidbody2D& rb);
    void WriteBack();
    // False when the collider left the world.
    bool SyncCollider(Collider2D& collider);
    Rigidbody2D* FindRigidbody(const Collider2D& collider) const;
    void BuildShapes(Collider2D& collider, Rigidbody2D* rb, uint64_t placement, uint64_t geometry);
    // Where the collider's shapes are placed from: its body's transform, or its own (false and
    // an error when that is unusable).
    bool PlaceFrame(Collider2D& collider, Rigidbody2D* rb, b2Transform& frame);
    // The Box2D body its fixtures go on: the rigid body's, its sensor body, or one of its own.
    b2Body* HostFor(Collider2D& collider, Rigidbody2D* rb, const b2Transform& frame);
    void AttachFixtures(Collider2D& collider, b2Body* host,
                        const std::vector<std::unique_ptr<b2Shape>>& shapes);
    void DestroyShapes(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void UpdateSurface(Collider2D& collider);
    void ReportError(Collider2D& collider, const std::string& what);

    // The contact filter: the engine's rules on which fixtures meet.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) const;
    void RecordContact(b2Contact* contact, bool begin);
    static Delivery MakeDelivery(Delivery::Type type, const PairKey& key, const Pair& pair);
    // Ends every contact of a collider leaving the world; the exits are queued.
    void EndContactsOf(const Collider2D& collider);
    // Queues the pair's exit and forgets it.
    void ClosePair(std::map<PairKey, Pair>::iterator pair);
    // The pairs a collider is in, in key order: found through both indexes, never a full scan.
    std::vector<PairKey> PairsOf(uint64_t colliderId) const;
    void ProcessRaw();
    void QueueStays(uint64_t serialLimit);
    void DeliverQueue();
    void Dispatch(Delivery& delivery);
    void DeliverSide(Collider2D& self, Collider2D& other, const Delivery& d, bool selfIsLo);
    // Whether a component of the collider's object, or of its body's, has the callback of this
    // kind of delivery (ComponentCallback bit); the others are never called with it.
    static bool Heard(const Collider2D& collider, const Rigidbody2D* body, uint16_t callback);
    static PairKey KeyOf(uint64_t a, uint64_t b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

    uint64_t mSerial;
    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<Listener> mListener;
    std::unique_ptr<Filter> mFilter;

    std::vector<Rigidbody2D*> mBodies;
    std::vector<Collider2D*> mColliders;
    std::vector<Rigidbody2D*> mQueuedBodies;
    std::vector<Collider2D*> mQueuedColliders;
    std::vector<Collider2D*> mPolled;            // colliders whose geometry is read at every sync
    std::vector<Collider2D*> mSyncingColliders;  // the queue being worked through
    std::vector<Rigidbody2D*> mTouchedBodies;    // bodies whose mass or sensor body may be due
    float mAppliedThreshold = -1;
    bool mSyncing = false;
    bool mStepping = false;
    bool mDelivering = false;

    std::vector<RawEvent> mRaw;
    std::map<PairKey, Pair> mPairs;
    std::set<PairKey> mPairsByHi;  // every key of mPairs reversed, to find a collider's pairs
    uint64_t mPairSerial = 0;
    std::deque<Delivery> mQueue;
    // What DeliverSide fills, kept from one delivery to the next.
    std::vector<Ref<Component>> mDeliveryTargets;
    Collision2D mDeliveryCollision;
    std::set<PairKey> mIgnored;
};

}  // namespace engine
