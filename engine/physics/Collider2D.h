#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsRuntime.h"
#include "engine/physics/ShapeList.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 min{0, 0};
    Vector2 max{0, 0};
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

// Base of every 2D collider. A collider rides on the Rigidbody2D of its object or of its nearest
// ancestor that has one; without one it is static and follows its transform. Its shapes take
// part in the world while it is enabled and its object is active.
//
// A trigger (isTrigger) reports OnTriggerEnter2D / Stay2D / Exit2D instead of colliding; a
// solid collider reports OnCollisionEnter2D / Stay2D / Exit2D. Both go to every enabled
// component of the two objects involved (and of their bodies' objects), after the physics step.
// A trigger pair needs a rigid body on at least one side; triggers on kinematic bodies meet
// static and kinematic colliders too. Disabling, destroying or deactivating a collider ends its
// contacts, and the other side gets the exit.
//
// Serialised fields of every collider: "isTrigger", "offset" ([x, y], in the object's space),
// "density" (used by bodies with useAutoMass), "sharedMaterial" (material path or inline).
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D&) = default;
    ~Collider2D() override;

    bool isTrigger() const { return mIsTrigger; }
    // Switching mid-contact ends the current contacts (exit) and starts the other kind.
    void SetIsTrigger(bool trigger);
    const Vector2& offset() const { return mOffset; }
    void SetOffset(Vector2 offset);
    float density() const { return mDensity; }
    void SetDensity(float density);
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return mSharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    // The material in effect: the collider's own, its body's, or the default.
    float friction() const;
    float bounciness() const;

    // The body this collider rides on, or null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Number of physics shapes it has in the world now (0 while disabled, or when its geometry
    // was refused).
    int shapeCount() const;
    // The world box around its shapes (empty when it has none).
    Bounds2D bounds() const;

    // Colliders overlapping this one that `filter` accepts (this one and those on the same body
    // excluded). The vector form returns all of them; the span form fills at most its size.
    // Both return the number written.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    int OverlapCollider(const ContactFilter2D& filter, std::span<Collider2D*> results) const;
    bool OverlapPoint(Vector2 point) const;
    // Whether this collider is in contact with `other` now (as of the last physics step).
    bool IsTouching(const Collider2D& other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xFFFFFFFFu) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Describes the shapes in the object's own space, before offset, scale and placement.
    virtual void DescribeShapes(ShapeList& shapes) const = 0;
    // Changes whenever the description would change; the world rebuilds the shapes then.
    virtual uint64_t GeometryHash() const = 0;
    // True when every change of the description comes through a setter that calls
    // ShapeChanged(); otherwise the world reads GeometryHash() at every sync.
    virtual bool ReportsShapeChanges() const { return false; }
    // Tells the world that the description may have changed.
    void ShapeChanged();

    static uint64_t HashFloats(std::initializer_list<float> values, uint64_t seed = 0);

private:
    friend class PhysicsWorld;
    friend class Physics2D;
    friend struct Collider2DFields;

    struct Surface {
        float friction;
        float bounciness;
    };
    // friction() and bounciness() while riding on `body` (null: on none), for the world, which
    // knows the body already.
    Surface SurfaceOn(const Rigidbody2D* body) const;

    bool mIsTrigger = false;
    Vector2 mOffset{0, 0};
    float mDensity = 1;
    std::shared_ptr<PhysicsMaterial2D> mSharedMaterial;

    NotCopied<detail::ColliderRuntime> mRt;
};

// Declares the base fields; registered as "Collider2D", which every collider type names as its
// base (t.template Base<Collider2D>()).
struct Collider2DFields {
    static void Declare(TypeBuilder<Collider2D>& t);
};

}  // namespace engine
