/*
 * Holds a body's settings and forwards them to the b2Body that the PhysicsWorld creates for it.
 * The component keeps the world's serial number rather than a pointer, and looks the world up on
 * use, so it can outlive the world. Setters check their input, store it, then pass it to the live
 * body directly or through the world; moves by MovePosition and MoveRotation are only recorded.
 * Getters such as velocity and position prefer the live body and fall back on stored values or the
 * transform. Angles are in degrees here and in radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldSpace.h"

namespace engine {

using namespace world_space;

struct Rigidbody2DFields {
    static void Declare(TypeBuilder<Rigidbody2D>& t) {
        t.Field("bodyType", &Rigidbody2D::mBodyType);
        t.Field("simulated", &Rigidbody2D::mSimulated);
        t.Field("mass", &Rigidbody2D::mMass);
        t.Field("useAutoMass", &Rigidbody2D::mUseAutoMass);
        t.Field("drag", &Rigidbody2D::mDrag);
        // A second name for the same member as "drag".
        t.Field("linearDrag", &Rigidbody2D::mDrag);
        t.Field("angularDrag", &Rigidbody2D::mAngularDrag);
        t.Field("gravityScale", &Rigidbody2D::mGravityScale);
        t.Field("freezeRotation", &Rigidbody2D::mFreezeRotation);
        t.Field("collisionDetection", &Rigidbody2D::mCollisionDetection);
        t.Field("sharedMaterial", &Rigidbody2D::mSharedMaterial);
    }
};

namespace {

const ComponentRegistration<Rigidbody2D> kRigidbody2D("Rigidbody2D", [](auto& t) {
    Rigidbody2DFields::Declare(t);
});

std::string Text(Vector2 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->RemoveBody(*this);
    Transform::Unwatch(mRt->watch);  // also when its world has gone
}

// The body pointer is read only after its world has been found, because a b2Body is freed along
// with its b2World and the pointer would dangle.
b2Body* Rigidbody2D::LiveBody() const {
    return PhysicsWorld::FindSerial(mRt->world) ? mRt->body : nullptr;
}

// Logs and returns false for NaN or infinity; callers then leave without changing anything.
bool Rigidbody2D::CheckFinite(const char* what, float value) const {
    if (std::isfinite(value)) return true;
    Log::Error(PhysicsWorld::Describe(*this) + ": " + what + " " + std::to_string(value) +
               " is not a finite number; ignored");
    return false;
}

bool Rigidbody2D::CheckFinite(const char* what, Vector2 value) const {
    if (std::isfinite(value.x) && std::isfinite(value.y)) return true;
    Log::Error(PhysicsWorld::Describe(*this) + ": " + what + " " + Text(value) +
               " is not finite; ignored");
    return false;
}

// The body exists from the first activation on, so colliders below a disabled body still ride
// on it (and stay inert with it).
void Rigidbody2D::Awake() {
    // Must precede AddBody, which takes these fields into the Box2D body.
    RefuseBadDataFields();
    PhysicsWorld::Get().AddBody(*this);
}

// Fields read from a prefab or a level bypass the setters; Box2D asserts on a negative damping
// or mass, so such values are reported and replaced by the defaults before the body exists.
void Rigidbody2D::RefuseBadDataFields() {
    // The message is written before the assignment, since value refers to the field itself.
    auto refuse = [this](const char* what, float& value, float fallback) {
        Log::Error(PhysicsWorld::Describe(*this) + ": " + what + " " + std::to_string(value) +
                   " is out of range; " + std::to_string(fallback) + " is used");
        value = fallback;
    };
    // The finite test is needed besides the range test: NaN < 0 is false, so NaN would pass the
    // range test alone. Zero drag is valid, zero mass is not.
    if (!std::isfinite(mDrag) || mDrag < 0) refuse("drag", mDrag, 0.f);
    if (!std::isfinite(mAngularDrag) || mAngularDrag < 0)
        refuse("angular drag", mAngularDrag, 0.05f);
    if (!std::isfinite(mMass) || mMass <= 0) refuse("mass", mMass, 1.f);
    if (!std::isfinite(mGravityScale)) refuse("gravity scale", mGravityScale, 0.f);
}

void Rigidbody2D::OnEnable() {
    // Awake has already called AddBody, so AddBody has to accept a body it knows.
    PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    // The body is kept and only its activity is updated; OnDestroy is what removes it.
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world))
        world->UpdateBodyActivity(*this);
}

void Rigidbody2D::OnDestroy() {
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // An enum can hold any number cast to it, so values outside the three known types are turned
    // away before they are stored.
    if (type != RigidbodyType2D::Dynamic && type != RigidbodyType2D::Kinematic &&
        type != RigidbodyType2D::Static) {
        Log::Error(PhysicsWorld::Describe(*this) + ": body type " +
                   std::to_string(static_cast<int>(type)) + " is unknown; ignored");
        return;
    }
    if (type == mBodyType) return;
    mBodyType = type;
    // Goes through the world because the type concerns more than the b2Body: HostFor also reads it
    // to choose where triggers ride.
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == mSimulated) return;
    mSimulated = simulated;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world))
        world->UpdateBodyActivity(*this);
}

Vector2 Rigidbody2D::velocity() const {
    b2Body* body = LiveBody();
    // Without a live body this is the stored value, which SetVelocity writes even before a body
    // exists.
    return body ? FromB2(body->GetLinearVelocity()) : *mVelocity;
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!CheckFinite("velocity", v)) return;
    *mVelocity = v;
    if (b2Body* body = LiveBody()) {
        body->SetLinearVelocity(ToB2(v));
        // While a saved velocity is waiting to be restored it is replaced too; otherwise the
        // restore would bring back the old velocity over this one.
        if (mRt->restoreVelocity) mRt->savedVelocity = v;
    }
}

float Rigidbody2D::angularVelocity() const {
    b2Body* body = LiveBody();
    // Box2D works in radians per second: pi comes back as 180.
    return body ? body->GetAngularVelocity() * kRad2Deg : *mAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite("angular velocity", degreesPerSecond)) return;
    *mAngularVelocity = degreesPerSecond;
    if (b2Body* body = LiveBody()) {
        body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
        // The saved value is in radians, unlike the stored one: 90 degrees per second is saved as
        // about 1.571.
        if (mRt->restoreVelocity) mRt->savedAngularVelocity = degreesPerSecond * kDeg2Rad;
    }
}

void Rigidbody2D::SetDrag(float drag) {
    if (!CheckFinite("drag", drag)) return;
    // NaN was already refused above; this comparison would let it through. Zero is allowed and
    // means no damping.
    if (drag < 0) {
        Log::Error(PhysicsWorld::Describe(*this) + ": drag " + std::to_string(drag) +
                   " is negative; ignored");
        return;
    }
    mDrag = drag;
    if (b2Body* body = LiveBody()) body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!CheckFinite("angular drag", drag)) return;
    if (drag < 0) {
        Log::Error(PhysicsWorld::Describe(*this) + ": angular drag " + std::to_string(drag) +
                   " is negative; ignored");
        return;
    }
    mAngularDrag = drag;
    if (b2Body* body = LiveBody()) body->SetAngularDamping(drag);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!CheckFinite("gravity scale", scale)) return;
    // Any finite value is accepted: 0 switches gravity off for this body and a negative one makes
    // it rise.
    mGravityScale = scale;
    if (b2Body* body = LiveBody()) body->SetGravityScale(scale);
}

float Rigidbody2D::mass() const {
    b2Body* body = LiveBody();
    // With automatic mass the real figure is known only to the body, which derives it from its
    // colliders. Until a body exists the configured mMass is returned even in that mode.
    if (mUseAutoMass && body) return body->GetMass();
    return mMass;
}

void Rigidbody2D::SetMass(float mass) {
    if (!std::isfinite(mass) || mass <= 0) {
        Log::Error(PhysicsWorld::Describe(*this) + ": mass " + std::to_string(mass) +
                   " is not above 0; ignored");
        return;
    }
    // Kept in automatic mode too, so that switching it off later finds the value.
    mMass = mass;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetUseAutoMass(bool automatic) {
    mUseAutoMass = automatic;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    mFreezeRotation = freeze;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    mCollisionDetection = mode;
    // Box2D already sweeps dynamic bodies against static ones; the bullet flag adds the sweep
    // against other moving bodies. Any mode but Continuous clears it.
    if (b2Body* body = LiveBody()) body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    // Nothing is pushed to the fixtures here. UpdateSurface asks each collider for its surface on
    // this body and applies what differs.
    mSharedMaterial = std::move(material);
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* body = LiveBody()) return FromB2(body->GetPosition());
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
    if (!CheckFinite("position", position)) return;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world)) {
        // The null pointer marks the rotation as not given; SetRotation does the reverse.
        world->Teleport(*this, &position, nullptr);
    } else {
        // A 2D position has no depth, so the transform's own z is carried over.
        float z = transform()->position().z;
        transform()->SetPosition({position.x, position.y, z});
    }
}

float Rigidbody2D::rotation() const {
    // The Box2D angle is not wrapped, so a body turned one and a quarter times reports 450, while
    // the transform path below reports 90.
    if (b2Body* body = LiveBody()) return body->GetAngle() * kRad2Deg;
    // Turns the x axis by the rotation and measures its angle in the plane, which gives a result
    // from -180 to 180.
    Vector3 r = transform()->rotation() * Vector3(1, 0, 0);
    return std::atan2(r.y, r.x) * kRad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite("rotation", degrees)) return;
    if (PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world))
        world->Teleport(*this, nullptr, &degrees);
    else
        transform()->SetRotation(QuaternionFromZ(degrees));
}

void Rigidbody2D::MovePosition(Vector2 position) {
    if (!CheckFinite("move target", position)) return;
    // Without a live body no step would carry out the move, so the position is set at once.
    if (!LiveBody()) {
        SetPosition(position);
        return;
    }
    // Only recorded, so a second call before the target is used replaces the first. Position and
    // rotation have separate flags and can be requested independently.
    mRt->hasMoveTarget = true;
    mRt->moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite("move rotation", degrees)) return;
    if (!LiveBody()) {
        SetRotation(degrees);
        return;
    }
    mRt->hasMoveRotation = true;
    mRt->moveRotation = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!CheckFinite("force", force)) return;
    b2Body* body = LiveBody();
    if (!body) return;
    // An impulse changes velocity at once, a force over the next step. For mass 2, an impulse of 6
    // adds 3 units per second, while a force of 6 over a step of 0.02 s adds 6 / 2 * 0.02 = 0.06.
    // The final true wakes a sleeping body. Without a live body the call is dropped, not kept for
    // later.
    if (mode == ForceMode2D::Impulse)
        body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else
        body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!CheckFinite("force", force) || !CheckFinite("force position", worldPoint)) return;
    b2Body* body = LiveBody();
    if (!body) return;
    // Off the centre of mass this also turns the body: a force of (0, 3) applied 2 units to the
    // right of the centre gives a torque of 2 * 3 = 6.
    if (mode == ForceMode2D::Impulse)
        body->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
    else
        body->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!CheckFinite("torque", torque)) return;
    b2Body* body = LiveBody();
    if (!body) return;
    // As with forces, an impulse acts at once and a torque over the step; both count
    // counter-clockwise as positive.
    if (mode == ForceMode2D::Impulse)
        body->ApplyAngularImpulse(torque, true);
    else
        body->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* body = LiveBody()) return FromB2(body->GetWorldCenter());
    return position();
}

bool Rigidbody2D::IsAwake() const {
    b2Body* body = LiveBody();
    return body && body->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (b2Body* body = LiveBody()) body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces of a body put to sleep, so waking it
    // does not resume its motion.
    if (b2Body* body = LiveBody()) body->SetAwake(false);
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world);
    // Without its world the body counts as touching nothing. The list holds colliders of child
    // objects too, as BuildShapes attaches them to the nearest body above.
    if (!world) return false;
    for (const Collider2D* c : mRt->colliders)
        if (world->IsTouching(*c, collider)) return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(uint32_t layerMask) const {
    PhysicsWorld* world = PhysicsWorld::FindSerial(mRt->world);
    if (!world) return false;
    for (const Collider2D* c : mRt->colliders)
        if (world->IsTouchingLayers(*c, layerMask)) return true;
    return false;
}

int Rigidbody2D::attachedColliderCount() const {
    // Counts colliders linked by BuildShapes, including those that ended up with no fixtures.
    return PhysicsWorld::FindSerial(mRt->world) ? static_cast<int>(mRt->colliders.size()) : 0;
}

}  // namespace engine
