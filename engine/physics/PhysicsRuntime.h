#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace detail {

// Queues a body or collider for the physics world's next sync when its transform may have
// moved, so that a sync between steps looks only at what may have changed.
class BodyWatch final : public TransformWatcher {
public:
    Rigidbody2D* owner = nullptr;
    uint64_t world = 0;  // serial of the world that queues it
    void PlacementMayHaveChanged() override;
};
class ColliderWatch final : public TransformWatcher {
public:
    Collider2D* owner = nullptr;
    uint64_t world = 0;
    void PlacementMayHaveChanged() override;
};

// The physics world's state for one rigid body (internal to engine/physics).
struct BodyRuntime {
    uint64_t world = 0;  // serial of the world that holds `body`; 0 for none
    int index = -1;      // slot in the world's body list
    b2Body* body = nullptr;
    b2Body* sensorBody = nullptr;  // carries the triggers of a kinematic or static body
    uint64_t epoch = 0;            // changes whenever attached shapes must be rebuilt
    uint64_t placement = 0;        // transform chain signature at the last sync
    uint64_t placementStamp = 0;   // the transform's chain stamp when `placement` was checked
    Vector2 syncedPosition{0, 0};  // pose last pushed to or taken from the engine
    float syncedAngle = 0;
    Vector3 scale{1, 1, 1};  // lossy scale the attached shapes were built with
    bool massDirty = true;
    bool hasMoveTarget = false;
    Vector2 moveTarget{0, 0};
    bool hasMoveRotation = false;
    float moveRotation = 0;  // degrees
    bool restoreVelocity = false;
    Vector2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
    std::vector<Collider2D*> colliders;  // colliders whose shapes are on this body
    std::string lastError;
    BodyWatch watch;
    bool queued = false;  // waiting for the next sync
    int queueSlot = -1;   // its slot in the world's queue while it is there
};

// The physics world's state for one collider (internal to engine/physics).
struct ColliderRuntime {
    uint64_t world = 0;
    int index = -1;             // slot in the world's collider list
    b2Body* ownBody = nullptr;  // the body of a collider without a rigid body
    b2Body* host = nullptr;     // the body its fixtures are on
    std::vector<b2Fixture*> fixtures;
    Rigidbody2D* attached = nullptr;
    uint64_t attachedEpoch = 0;
    uint64_t hierarchy = 0;  // the transform's hierarchy stamp when `attached` was looked up
    bool relink = false;     // a body was added above: look up `attached` again
    uint64_t placement = 0;
    uint64_t relativePose = 0;    // the pose on `attached` the shapes were built for
    uint64_t placementStamp = 0;  // the transform's chain stamp when `placement` was checked
    uint64_t geometry = 0;
    bool built = false;
    bool dirty = true;
    bool trigger = false;
    Vector2 offset{0, 0};
    Vector3 scale{1, 1, 1};
    int layer = 0;
    float friction = 0;
    float bounciness = 0;
    float density = 0;
    std::string lastError;
    ColliderWatch watch;
    bool queued = false;  // waiting for the next sync
    int queueSlot = -1;   // its slot in the world's queue while it is there
    bool polled = false;  // in the world's list of colliders whose geometry is read every sync
};

}  // namespace detail
}  // namespace engine
