#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactFilter2D.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// One hit of a ray or circle cast. `centroid` is where the cast shape's centre is at the hit
// (the point itself for a ray); `normal` is the surface normal of the collider that was hit,
// pointing back at the caster; `fraction` is distance / cast distance. Empty (false) when
// nothing was hit. The collider pointer is valid for the current call only.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    Vector2 centroid{0, 0};
    float distance = 0;
    float fraction = 0;

    explicit operator bool() const { return collider != nullptr; }
    Rigidbody2D* rigidbody() const;
    Transform* transform() const;
};

// The 2D physics world of the current engine: settings, the step and the queries. The world is
// made on first use and steps once per fixed step (Time::fixedDeltaTime). Queries take a layer
// mask (bit n = layer n); transforms moved since the last step are taken into account first.
// Once warm, the queries that answer with one hit or fill a caller's vector allocate nothing.
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t kIgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The most objects with a rigid body or a collider that one level may bring into the world.
    // Real levels hold a few hundred; the level loader and validator refuse a level beyond this,
    // because Box2D's cost and memory grow with the pairs of bodies that overlap.
    static constexpr int kMaxBodiesPerLevel = 4000;

    // Settings, read at every step or query.
    static inline Vector2 gravity{0, -9.81f};
    static inline int velocityIterations = 8;
    static inline int positionIterations = 3;
    // Contacts closing slower than this do not bounce (units per second).
    static inline float velocityThreshold = 1.f;
    // Whether queries report trigger colliders.
    static inline bool queriesHitTriggers = true;
    // Whether casts that start inside a collider report it (at distance 0).
    static inline bool queriesStartInColliders = true;
    // Whether queries first push moved transforms into the world.
    static inline bool autoSyncTransforms = true;
    // Puts every setting back to its default (for tests).
    static void ResetSettings();

    // The first collider along the ray (direction need not be unit length).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                                float distance = kInfinity,
                                                uint32_t layerMask = kDefaultRaycastLayers);
    // The first collider met by a circle swept along `direction`.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = kInfinity,
                                   uint32_t layerMask = kDefaultRaycastLayers);
    // Every collider met by the swept circle, nearest first (one hit per collider).
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = kInfinity,
                                                   uint32_t layerMask = kDefaultRaycastLayers);
    // The same into `results` (emptied first; its room is kept, so a caller that keeps the
    // vector casts every frame without allocating); returns the number of hits.
    static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             uint32_t layerMask, std::vector<RaycastHit2D>& results);
    // Colliders overlapping a circle / containing a point, in no particular order.
    static Collider2D* OverlapCircle(Vector2 point, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                     uint32_t layerMask = kDefaultRaycastLayers);
    // The same into `results` (emptied first, its room kept); returns the number found.
    static int OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& results);
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kDefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point,
                                                    uint32_t layerMask = kDefaultRaycastLayers);
    // Colliders overlapping `collider` that the filter accepts; see Collider2D::OverlapCollider.
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results);
    static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results);

    // The layer collision matrix (kept in ProjectSettings); changes apply from the next step.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Keeps two particular colliders from meeting (or lets them meet again).
    static void IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D& a, const Collider2D& b);

    // Pushes moved transforms and changed components into the world now.
    static void SyncTransforms();
    // Runs one physics step of `step` seconds with its contact callbacks, as the frame loop
    // does (for tools and benchmarks; not from inside a contact callback). False when refused.
    static bool Simulate(float step);
    // Bodies and colliders in the world (for tests and the state dump).
    static int BodyCount();
    static int ColliderCount();
};

}  // namespace engine
