/*
 * Links colliders to the physics world and answers questions about their contacts, extent and
 * surface. Enabling adds a collider to the current world; setters then report changes to it, and
 * disabling or destroying takes the collider out. The runtime record mRt holds the world's serial,
 * the fixtures and the attached body. Code here looks the world up by that serial before using the
 * fixtures, because a collider can outlive its world.
 */
#include "engine/physics/Collider2D.h"

#include <cmath>
#include <cstring>

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Collider2DFields::Declare(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::mIsTrigger);
    t.Field("offset", &Collider2D::mOffset);
    t.Field("density", &Collider2D::mDensity);
    t.Field("sharedMaterial", &Collider2D::mSharedMaterial);
}

namespace {

const ComponentRegistration<Collider2D> kCollider2D("Collider2D",
                                                    [](auto& t) { Collider2DFields::Declare(t); });

}  // namespace

bool ContactFilter2D::Accepts(const Collider2D& collider) const {
    if (!useTriggers && collider.isTrigger()) return false;
    if (useLayerMask) {
        const GameObject* go = collider.gameObject();
        // A collider without an object gets layer -1 and fails the mask. The range test also keeps
        // the shift below the mask's 32 bits. With a mask of 4, only layer 2 passes.
        int layer = go ? go->layer() : -1;
        if (layer < 0 || layer >= 32 || !((layerMask >> layer) & 1u)) return false;
    }
    return true;
}

GameObject* Collision2D::gameObject() const {
    if (rigidbody) return rigidbody->gameObject();
    return collider ? collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    GameObject* go = gameObject();
    return go ? go->transform() : nullptr;
}

// Works on the bit patterns, so the order of the values matters and even 0 and -0 hash
// differently. The seed sets apart collider types that hold equal numbers.
uint64_t Collider2D::HashFloats(std::initializer_list<float> values, uint64_t seed) {
    uint64_t h = seed * 0x100000001b3ULL + 0xcbf29ce484222325ULL;
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 0x100000001b3ULL;
    }
    return h;
}

// The world must let go while this object still exists, since RemoveCollider is handed the
// collider itself. A null result means the world is gone and there is nothing to leave.
Collider2D::~Collider2D() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->RemoveCollider(*this);
    Transform::Unwatch(mRt->watch);  // also when its world has gone
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get().AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->RemoveCollider(*this);
}

// When no world is found, the setter's new value simply stays in its member.
void Collider2D::ShapeChanged() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->Queue(*this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    // Setting the same value again must not disturb current contacts, so it stops here.
    if (trigger == mIsTrigger) return;
    mIsTrigger = trigger;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->MarkDirty(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        Log::Error(PhysicsWorld::Describe(*this) + ": offset is not finite; ignored");
        return;
    }
    mOffset = offset;
    ShapeChanged();
}

void Collider2D::SetDensity(float density) {
    // Zero is allowed. A refused value leaves the former density in place.
    if (!std::isfinite(density) || density < 0) {
        Log::Error(PhysicsWorld::Describe(*this) + ": density " + std::to_string(density) +
                   " is not a number of 0 or more; ignored");
        return;
    }
    mDensity = density;
    ShapeChanged();  // the body's mass
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    // The world is not told; friction() and bounciness() read the material afresh at each call.
    mSharedMaterial = std::move(material);
}

namespace {
float Usable(float value, float fallback) {
    return std::isfinite(value) && value >= 0 ? value : fallback;
}
}  // namespace

// The first material found supplies both numbers. If the collider's own has friction -1 and
// bounciness 0.3, the result is the default friction with 0.3; the body's material is not
// consulted.
Collider2D::Surface Collider2D::SurfaceOn(const Rigidbody2D* body) const {
    const PhysicsMaterial2D* m = mSharedMaterial                  ? mSharedMaterial.get()
                                 : body && body->sharedMaterial() ? body->sharedMaterial().get()
                                                                  : nullptr;
    if (!m) return {PhysicsMaterial2D::kDefaultFriction, PhysicsMaterial2D::kDefaultBounciness};
    return {Usable(m->friction, PhysicsMaterial2D::kDefaultFriction),
            Usable(m->bounciness, PhysicsMaterial2D::kDefaultBounciness)};
}

float Collider2D::friction() const {
    // With its own material the body cannot matter, so the search for one is skipped.
    return SurfaceOn(mSharedMaterial ? nullptr : attachedRigidbody()).friction;
}

float Collider2D::bounciness() const {
    return SurfaceOn(mSharedMaterial ? nullptr : attachedRigidbody()).bounciness;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once built, the recorded body is the answer, even when it is null for a static collider.
    if (PhysicsWorld::FindSerial(mRt->world) && mRt->built) return mRt->attached;
    // Not in the world yet: the body it will ride on.
    for (GameObject* go = gameObject(); go; go = go->parent())
        if (Rigidbody2D* rb = go->GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

int Collider2D::shapeCount() const {
    return PhysicsWorld::FindSerial(mRt->world) ? static_cast<int>(mRt->fixtures.size()) : 0;
}

Bounds2D Collider2D::bounds() const {
    Bounds2D box;
    // Fixtures belong to the Box2D world and are freed with it, so they are read only while that
    // world is found.
    if (!PhysicsWorld::FindSerial(mRt->world)) return box;
    bool first = true;
    for (b2Fixture* f : mRt->fixtures) {
        // One shape can have several children, as a chain has one per edge, and each has its own
        // box.
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            b2AABB aabb;
            f->GetShape()->ComputeAABB(&aabb, f->GetBody()->GetTransform(), i);
            Vector2 lo(aabb.lowerBound.x, aabb.lowerBound.y),
                hi(aabb.upperBound.x, aabb.upperBound.y);
            // The first box replaces the initial zero box. Merging instead would stretch a box
            // spanning 5 to 6 so that it spans 0 to 6.
            if (first) {
                box.min = lo;
                box.max = hi;
                first = false;
            } else {
                box.min = glm::min(box.min, lo);
                box.max = glm::max(box.max, hi);
            }
        }
    }
    return box;
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter,
                                std::vector<Collider2D*>& results) const {
    return Physics2D::OverlapCollider(*this, filter, results);
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter,
                                std::span<Collider2D*> results) const {
    return Physics2D::OverlapCollider(*this, filter, results);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!PhysicsWorld::FindSerial(mRt->world)) return false;
    // Must precede the loop, because a sync can rebuild shapes and so change the fixture list.
    if (Physics2D::autoSyncTransforms) PhysicsWorld::Get().Sync(0);
    for (b2Fixture* f : mRt->fixtures)
        if (f->TestPoint(b2Vec2(point.x, point.y))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
    PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world);
    return world && world->IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world);
    return world && world->IsTouchingLayers(*this, layerMask);
}

}  // namespace engine
