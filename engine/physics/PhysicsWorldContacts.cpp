/*
 * Turns contacts between Box2D fixtures into enter, stay and exit callbacks for pairs of
 * colliders. RecordContact copies what Box2D reports into mRaw; ProcessRaw adds these events up in
 * mPairs, and the first and last fixture contact of a pair queue its enter and exit. DeliverQueue
 * then works through the queue in order, outside the step. Each new contact of a pair gets a fresh
 * serial, which tells it from an earlier one between the same two colliders. mPairsByHi mirrors
 * mPairs, so both must change together.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldSpace.h"

// Contact events: which fixture pairs may meet, the begins and ends Box2D reports during a step
// (recorded, never acted on inside it), the collider pairs they add up to, and the enter, stay
// and exit callbacks delivered after the step.
namespace engine {

using namespace world_space;

namespace {

// The ContactCallback bit of a delivery.
uint16_t CallbackOf(bool trigger, int type) {
    // The columns follow the order of Delivery::Type (Enter, Stay, Exit), whose value is the
    // index, so the two must be changed together.
    static constexpr uint16_t kBits[2][3] = {{kCollisionEnter, kCollisionStay, kCollisionExit},
                                             {kTriggerEnter, kTriggerStay, kTriggerExit}};
    return kBits[trigger ? 1 : 0][type];
}

bool Hears(const Component& component, uint16_t callback) {
    return (component.Callbacks() & callback) != 0;
}

bool AnyHears(const GameObject& go, uint16_t callback) {
    for (const auto& comp : go.components())
        if (Hears(*comp, callback)) return true;
    return false;
}

}  // namespace

bool PhysicsWorld::Heard(const Collider2D& collider, const Rigidbody2D* body, uint16_t callback) {
    const GameObject* go = collider.gameObject();
    if (go && AnyHears(*go, callback)) return true;
    // The body's object is asked just when it is another one, as the collider's own has already
    // answered.
    return body && body->gameObject() && body->gameObject() != go &&
           AnyHears(*body->gameObject(), callback);
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) const {
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // Parts of one collider never meet each other, and a fixture without a collider meets nothing.
    if (!a || !b || a == b) return false;
    Rigidbody2D* ra = a->mRt->attached;
    Rigidbody2D* rb = b->mRt->attached;
    // The null test matters: two colliders without a body both have a null here and do not count
    // as sharing one.
    if (ra && ra == rb) return false;
    if (!ProjectSettings::LayersCollide(a->mRt->layer, b->mRt->layer)) return false;
    if (!mIgnored.empty() && IsIgnored(*a, *b)) return false;
    // Solid shapes on static bodies need no such rule, since Box2D pairs no two static bodies.
    // Triggers can ride on a dynamic sensor body, so the engine's own body type decides. A
    // collider without a body counts as static; a kinematic one does not.
    if (fa->IsSensor() || fb->IsSensor()) {
        bool staticA = !ra || ra->bodyType() == RigidbodyType2D::Static;
        bool staticB = !rb || rb->bodyType() == RigidbodyType2D::Static;
        if (staticA && staticB) return false;
    }
    return true;
}

void PhysicsWorld::SetIgnored(const Collider2D& a, const Collider2D& b, bool ignore) {
    // The key is sorted by id, so the order of the arguments makes no difference.
    PairKey key = KeyOf(a.GetInstanceID(), b.GetInstanceID());
    if (ignore)
        mIgnored.insert(key);
    else
        mIgnored.erase(key);
    // Box2D does not ask the filter again about an existing contact unless it is flagged. Refilter
    // flags it, so a touching pair that is now ignored ends at the next step.
    for (const Collider2D* c : {&a, &b})
        if (c->mRt->world == mSerial)
            for (b2Fixture* f : c->mRt->fixtures) f->Refilter();
}

bool PhysicsWorld::IsIgnored(const Collider2D& a, const Collider2D& b) const {
    return mIgnored.count(KeyOf(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

// For changes to what ShouldCollide reads, such as the layer rules, which Box2D cannot notice by
// itself.
void PhysicsWorld::RefilterAll() {
    for (Collider2D* c : mColliders)
        for (b2Fixture* f : c->mRt->fixtures) f->Refilter();
}

// Runs inside Box2D's callbacks, where the world may not be changed, so it copies what is needed
// and leaves the rest to ProcessRaw.
void PhysicsWorld::RecordContact(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b || a == b) return;
    RawEvent ev;
    ev.begin = begin;
    // The ids are kept beside the references so that an end still finds its pair when a collider
    // has been destroyed by then.
    ev.idA = a->GetInstanceID();
    ev.idB = b->GetInstanceID();
    ev.a = a;
    ev.b = b;
    ev.contact = contact;
    ev.sensor = fa->IsSensor() || fb->IsSensor();
    // Sensor contacts have no manifold, and an exit reports no points, so both go without.
    if (begin && !ev.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        int count = contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i)
            ev.points.push_back({FromB2(wm.points[i]), FromB2(wm.normal), wm.separations[i]});
        // Read when the contact begins, before the solver responds to it, so an enter reports the
        // speed of the impact and not what is left after it.
        ev.velocityA = FromB2(fa->GetBody()->GetLinearVelocity());
        ev.velocityB = FromB2(fb->GetBody()->GetLinearVelocity());
    }
    mRaw.push_back(std::move(ev));
}

PhysicsWorld::Delivery PhysicsWorld::MakeDelivery(Delivery::Type type, const PairKey& key,
                                                  const Pair& pair) {
    Delivery d;
    d.type = type;
    d.trigger = pair.trigger;
    d.key = key;
    d.serial = pair.serial;
    d.lo = pair.lo;
    d.hi = pair.hi;
    d.bodyLo = pair.bodyLo;
    d.bodyHi = pair.bodyHi;
    return d;
}

void PhysicsWorld::ProcessRaw() {
    // The events are taken out first, and clear() gives the moved-from vector a definite empty
    // state for new ones.
    std::vector<RawEvent> raw = std::move(mRaw);
    mRaw.clear();
    for (RawEvent& ev : raw) {
        PairKey key = KeyOf(ev.idA, ev.idB);
        const bool aIsLo = ev.idA < ev.idB;
        if (ev.begin) {
            Pair& pair = mPairs[key];
            // No contacts means that the line above has just made the pair. Further fixture
            // contacts join it without another enter.
            if (pair.contacts.empty()) {
                mPairsByHi.insert({key.second, key.first});
                pair.serial = ++mPairSerial;
                pair.trigger = ev.sensor;
                pair.lo = aIsLo ? ev.a : ev.b;
                pair.hi = aIsLo ? ev.b : ev.a;
                // Bodies are fixed at the start of the contact, so its stays and exit go to the
                // same ones even if a collider is attached elsewhere meanwhile.
                pair.bodyLo = pair.lo ? pair.lo->mRt->attached : nullptr;
                pair.bodyHi = pair.hi ? pair.hi->mRt->attached : nullptr;
                Delivery d = MakeDelivery(Delivery::Type::Enter, key, pair);
                for (ContactPoint2D p : ev.points) {
                    // Recorded normals point from A to B. If A has id 9 and B id 4, then B is lo
                    // and the normal is flipped to point from lo to hi.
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
            // The pair may already have been closed by EndContactsOf, which queued its exit; a
            // late end must not queue a second one.
            if (it == mPairs.end()) continue;
            auto& list = it->second.contacts;
            // The contact pointer is just compared, never followed: Box2D may have destroyed the
            // contact since the event was recorded.
            auto found = std::find(list.begin(), list.end(), ev.contact);
            if (found == list.end()) continue;
            list.erase(found);
            // A collider of two parts resting on another has two contacts here: the first end
            // leaves one, and the second closes the pair.
            if (!list.empty()) continue;
            ClosePair(it);
        }
    }
}

// Serials grow with each new pair, so the limit leaves out contacts that began after the caller
// noted it: with a limit of 7, pair 8 gets no stay yet.
void PhysicsWorld::QueueStays(uint64_t serialLimit) {
    for (auto& [key, pair] : mPairs)
        if (pair.serial <= serialLimit)
            mQueue.push_back(MakeDelivery(Delivery::Type::Stay, key, pair));
}

// The entry is erased last, since the delivery and the mirrored key are both read through the
// iterator.
void PhysicsWorld::ClosePair(std::map<PairKey, Pair>::iterator it) {
    mQueue.push_back(MakeDelivery(Delivery::Type::Exit, it->first, it->second));
    mPairsByHi.erase({it->first.second, it->first.first});
    mPairs.erase(it);
}

std::vector<PhysicsWorld::PairKey> PhysicsWorld::PairsOf(uint64_t id) const {
    // In key order: those where it is the higher id come first, as their lower id is smaller.
    std::vector<PairKey> keys;
    // The pair {id, 0} sorts before any other key starting with id, so the scan begins at its
    // first entry. For id 5 in pairs (2, 5) and (5, 9), this loop finds the first through its
    // reversed key and the next loop the second.
    for (auto it = mPairsByHi.lower_bound({id, 0}); it != mPairsByHi.end() && it->first == id; ++it)
        keys.push_back({it->second, id});
    for (auto it = mPairs.lower_bound({id, 0}); it != mPairs.end() && it->first.first == id; ++it)
        keys.push_back(it->first);
    return keys;
}

void PhysicsWorld::EndContactsOf(const Collider2D& c) {
    // PairsOf returns copies of the keys, so closing pairs does not disturb the loop.
    for (const PairKey& key : PairsOf(c.GetInstanceID())) ClosePair(mPairs.find(key));
}

// When called from a callback, it still turns new events into queued rounds, but leaves their
// delivery to the loop already running.
void PhysicsWorld::FlushContacts() {
    ProcessRaw();
    DeliverQueue();
}

void PhysicsWorld::DeliverQueue() {
    // Callbacks may end or start contacts; what they cause is queued behind the current round.
    if (mDelivering || mStepping) return;
    mDelivering = true;
    while (!mQueue.empty()) {
        // Taken off the queue before dispatch, because callbacks may add to the queue while this
        // round is under way.
        Delivery d = std::move(mQueue.front());
        mQueue.pop_front();
        Dispatch(d);
    }
    mDelivering = false;
}

void PhysicsWorld::Dispatch(Delivery& d) {
    // Looks the pair up afresh and compares serials, so a contact that ended and began again is
    // not taken for the one this round was queued for.
    auto current = [&]() -> Pair* {
        auto it = mPairs.find(d.key);
        return it != mPairs.end() && it->second.serial == d.serial ? &it->second : nullptr;
    };
    const uint16_t callback = CallbackOf(d.trigger, static_cast<int>(d.type));
    // Most pairs touch for many steps with nobody asking how (the ball on the ground).
    if (d.type == Delivery::Type::Stay) {
        const Collider2D* lo = d.lo.Get();
        const Collider2D* hi = d.hi.Get();
        if (!lo || !hi) return;
        if (!Heard(*lo, d.bodyLo.Get(), callback) && !Heard(*hi, d.bodyHi.Get(), callback)) return;
    }
    // An exit skips this lookup, as ClosePair has already removed its pair.
    if (d.type != Delivery::Type::Exit) {
        Pair* pair = current();
        if (!pair) return;
        // Points of a stay are read now rather than when it was queued, and come from the first of
        // the pair's fixture contacts.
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
    // An enter keeps the velocities recorded at impact; the others use the present ones, with zero
    // for a collider that has no body.
    if ((d.type != Delivery::Type::Enter) && !d.trigger) {
        auto velocityOf = [](const Ref<Rigidbody2D>& rb) {
            return rb ? rb->velocity() : Vector2(0, 0);
        };
        d.velocityLo = velocityOf(d.bodyLo);
        d.velocityHi = velocityOf(d.bodyHi);
    }
    Collider2D* lo = d.lo.Get();
    Collider2D* hi = d.hi.Get();
    if (!lo || !hi) return;
    // Once a round has begun both sides get it, even if a callback ends the contact meanwhile:
    // each side then hears the exit after the enter, never one without the other.
    DeliverSide(*lo, *hi, d, true);
    // Looked up again because callbacks on the first side may have destroyed either collider.
    lo = d.lo.Get();
    hi = d.hi.Get();
    if (!lo || !hi) return;
    DeliverSide(*hi, *lo, d, false);
}

void PhysicsWorld::DeliverSide(Collider2D& self, Collider2D& other, const Delivery& d,
                               bool selfIsLo) {
    GameObject* go = self.gameObject();
    if (!go || go->IsDestroyed()) return;
    const uint16_t callback = CallbackOf(d.trigger, static_cast<int>(d.type));
    // Deliveries never nest (callbacks only queue more), so one kept list serves them all.
    std::vector<Ref<Component>>& targets = mDeliveryTargets;
    targets.clear();
    // Listeners are gathered as references before any is called, since a callback may add or
    // remove components and so upset a walk over the live list.
    auto collect = [&](GameObject* from) {
        for (const auto& comp : from->components())
            if (Hears(*comp, callback)) targets.emplace_back(comp.get());
    };
    collect(go);
    Rigidbody2D* rb = (selfIsLo ? d.bodyLo : d.bodyHi).Get();
    Rigidbody2D* otherRb = (selfIsLo ? d.bodyHi : d.bodyLo).Get();
    if (rb && rb->gameObject() != go && !rb->gameObject()->IsDestroyed()) collect(rb->gameObject());
    if (targets.empty()) return;

    Ref<Collider2D> otherRef(&other);
    Collision2D& collision = mDeliveryCollision;
    collision.contacts.clear();
    if (!d.trigger) {
        collision.collider = &other;
        collision.otherCollider = &self;
        collision.rigidbody = otherRb;
        collision.otherRigidbody = rb;
        // Each side gets normals pointing from the other collider towards itself. For a ball (lo)
        // on the ground (hi) the stored normal points down, so the ball gets it flipped to point
        // up.
        for (const ContactPoint2D& p : d.points)
            collision.contacts.push_back({p.point, selfIsLo ? -p.normal : p.normal, p.separation});
        // The other's velocity minus one's own: if lo moves at (3, 0) towards a resting hi, lo is
        // told (-3, 0) and hi (3, 0).
        collision.relativeVelocity =
            selfIsLo ? d.velocityHi - d.velocityLo : d.velocityLo - d.velocityHi;
    }
    for (const Ref<Component>& ref : targets) {
        Component* comp = ref.Get();
        // Checked just before each call, as an earlier callback in this round may have destroyed
        // or disabled the component.
        if (!comp || !comp->isActiveAndEnabled()) continue;
        // If a callback destroys the other collider, the remaining listeners are skipped, because
        // they would be handed a dead object.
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

// Answers from the pairs as last processed, triggers included; contacts still waiting in mRaw do
// not count yet.
bool PhysicsWorld::IsTouching(const Collider2D& a, const Collider2D& b) const {
    return mPairs.count(KeyOf(a.GetInstanceID(), b.GetInstanceID())) > 0;
}

bool PhysicsWorld::IsTouchingLayers(const Collider2D& c, uint32_t layerMask) const {
    const uint64_t id = c.GetInstanceID();
    for (const PairKey& key : PairsOf(id)) {
        const Pair& pair = mPairs.at(key);
        // Keys hold the smaller id first, so if this collider is first, the other one is hi.
        const Collider2D* other = key.first == id ? pair.hi.Get() : pair.lo.Get();
        if (!other || !other->gameObject()) continue;
        int layer = other->gameObject()->layer();
        // The range test keeps the shift within the mask's 32 bits. Layer 3 matches a mask of 8,
        // as 8 >> 3 leaves the lowest bit set.
        if (layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u)) return true;
    }
    return false;
}

}  // namespace engine
