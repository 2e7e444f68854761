#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

// One point of a contact between two colliders, seen from the receiving collider: `normal`
// points from the other collider towards the receiving one (up, for a ball resting on ground).
struct ContactPoint2D {
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    // Negative while the shapes overlap.
    float separation = 0;
};

// What a collision callback receives, seen from the receiving component's collider:
//   collider / rigidbody           the other side (the incoming collider and its body)
//   otherCollider / otherRigidbody the receiver's own collider and body
//   gameObject / transform         the other side's body object, or its collider's object
//   contacts                       the contact points (none for an exit)
//   relativeVelocity               the other body's velocity minus the receiver's, taken before
//                                  the contact's response (at the moment the contact began)
// The object is valid for the duration of the callback only.
class Collision2D {
public:
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Rigidbody2D* otherRigidbody = nullptr;
    std::vector<ContactPoint2D> contacts;
    Vector2 relativeVelocity{0, 0};

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The contact point at `index` (a zero point when out of range).
    ContactPoint2D GetContact(int index) const {
        return index >= 0 && index < contactCount() ? contacts[index] : ContactPoint2D{};
    }
};

}  // namespace engine
