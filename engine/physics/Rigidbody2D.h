#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/NotCopied.h"
#include "engine/physics/PhysicsRuntime.h"

namespace engine {

class Collider2D;
class PhysicsMaterial2D;
class PhysicsWorld;
struct Rigidbody2DFields;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class CollisionDetectionMode2D { Discrete = 0, Continuous = 1 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

// A 2D rigid body. The colliders on its object and on descendants without a body of their own
// move with it. Dynamic bodies are moved by the simulation, which writes their position (x, y)
// and rotation about z back into the transform after every step; kinematic bodies move by
// their velocity, MovePosition or their transform; static ones stay where their transform puts
// them. Angles are in degrees, angular velocities in degrees per second.
//
// Serialised fields: "bodyType" (0 dynamic, 1 kinematic, 2 static), "simulated", "mass",
// "useAutoMass", "drag" (also "linearDrag"), "angularDrag", "gravityScale", "freezeRotation",
// "collisionDetection" (0 discrete, 1 continuous), "sharedMaterial".
// Values that the physics engine cannot take (not finite, negative drag, mass not above 0) are
// refused with an error naming the object, and the old value stays.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D&) = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return mBodyType; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return mBodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    // A body that is not simulated takes no part in contacts or queries and does not move; it
    // keeps its velocity for when it is simulated again.
    bool simulated() const { return mSimulated; }
    void SetSimulated(bool simulated);

    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    float drag() const { return mDrag; }
    void SetDrag(float drag);
    float angularDrag() const { return mAngularDrag; }
    void SetAngularDrag(float drag);
    // Multiplies the world gravity (Physics2D::gravity); 0 unless set.
    float gravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    // With useAutoMass the mass follows the colliders' area × density, otherwise it is `mass`.
    float mass() const;
    void SetMass(float mass);
    bool useAutoMass() const { return mUseAutoMass; }
    void SetUseAutoMass(bool automatic);
    bool freezeRotation() const { return mFreezeRotation; }
    void SetFreezeRotation(bool freeze);
    // Continuous detection keeps a fast body from passing through other bodies between steps.
    CollisionDetectionMode2D collisionDetectionMode() const { return mCollisionDetection; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    // The material of attached colliders that have none of their own.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return mSharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    // The body's world position and rotation. Setting them moves the body (and its transform)
    // at once, keeping its velocity.
    Vector2 position() const;
    void SetPosition(Vector2 position);
    float rotation() const;
    void SetRotation(float degrees);

    // Moves the body to `position` (or turns it to `degrees`) over the next physics step, so
    // that it pushes what is in its way; the velocity afterwards is what it was before.
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    Vector2 worldCenterOfMass() const;
    bool IsAwake() const;
    void WakeUp();
    void Sleep();
    // Whether one of this body's colliders touches `collider` (or any collider on `layerMask`).
    bool IsTouching(const Collider2D& collider) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xFFFFFFFFu) const;
    // Colliders whose shapes ride on this body.
    int attachedColliderCount() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefuseBadDataFields();

    friend class PhysicsWorld;
    friend struct Rigidbody2DFields;

    b2Body* LiveBody() const;
    bool CheckFinite(const char* what, float value) const;
    bool CheckFinite(const char* what, Vector2 value) const;

    RigidbodyType2D mBodyType = RigidbodyType2D::Dynamic;
    bool mSimulated = true;
    float mMass = 1;
    bool mUseAutoMass = false;
    float mDrag = 0;
    float mAngularDrag = 0.05f;
    float mGravityScale = 0;
    bool mFreezeRotation = false;
    CollisionDetectionMode2D mCollisionDetection = CollisionDetectionMode2D::Discrete;
    std::shared_ptr<PhysicsMaterial2D> mSharedMaterial;
    // Motion kept while there is no body (before the first activation); a copy starts at rest.
    NotCopied<Vector2> mVelocity;
    NotCopied<float> mAngularVelocity;

    NotCopied<detail::BodyRuntime> mRt;
};

}  // namespace engine
