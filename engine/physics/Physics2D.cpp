/*
 * Answers ray, circle, point and collider overlap queries on a Box2D world, and passes ignore,
 * sync and step requests on to PhysicsWorld. A query checks its input, lets QueryWorld sync
 * transforms, gathers candidate fixtures by box or ray, filters them, and then tests exact
 * geometry one shape child at a time. Results are per collider, not per fixture, and casts come
 * back sorted by distance. Scratch vectors live in one static set shared by all queries, so a
 * query must not start inside another or on a second thread.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WorldSpace.h"

namespace engine {

using namespace world_space;

namespace {

// Casts of unbounded length stop here.
constexpr float kMaxQueryDistance = 100000.f;

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

PhysicsWorld& QueryWorld() {
    PhysicsWorld& world = PhysicsWorld::Get();
    // With autoSyncTransforms off, a query reads the world as it stands, and transform changes
    // wait for an explicit SyncTransforms or another sync.
    if (Physics2D::autoSyncTransforms) world.Sync(0);
    return world;
}

bool OnLayers(const Collider2D& c, uint32_t mask) {
    const GameObject* go = c.gameObject();
    // A collider without a game object gets layer -1 and fails the range test. That test also
    // keeps the shift below 32, beyond which shifting a 32-bit value is undefined. Layer 3 with
    // mask 8 passes, as 8 >> 3 is 1.
    int layer = go ? go->layer() : -1;
    return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// The collider behind a fixture if a query with these settings may report it.
Collider2D* Accept(b2Fixture* f, uint32_t mask) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c || !OnLayers(*c, mask)) return nullptr;
    // Sensor fixtures count only while queriesHitTriggers is on. Callers treat the null result as
    // "skip this fixture".
    if (f->IsSensor() && !Physics2D::queriesHitTriggers) return nullptr;
    return c;
}

// What the queries fill, kept from one query to the next so that a warm query allocates
// nothing. Queries run no code outside the physics, so one set serves every query; each
// buffer is filled and read by one step of a query at a time.
struct QueryBuffers {
    std::vector<b2Fixture*> fixtures;    // of the last box query
    std::vector<b2Fixture*> multiChild;  // those of them with several children
    // Used by the single-result casts only; the variants that return every hit fill a vector of
    // their own or the caller's.
    std::vector<RaycastHit2D> hits;
    // Both CircleHits and CircleOverlapsChild overwrite this through ChildPoints, so neither may
    // call the other while still reading it.
    std::vector<Vector2> points;
    std::vector<Collider2D*> colliders;
};

QueryBuffers& Buffers() {
    static QueryBuffers buffers;
    return buffers;
}

// The fixtures whose boxes overlap, each once, in the order the tree reports them. Box2D
// reports a fixture once per child of its shape, so only those with several children can come
// twice.
class AabbCollector : public b2QueryCallback {
public:
    // Creating a collector empties the shared lists, so a reference obtained from an earlier
    // QueryBox shows the new contents from here on.
    explicit AabbCollector(QueryBuffers& buffers) : mBuffers(buffers) {
        mBuffers.fixtures.clear();
        mBuffers.multiChild.clear();
    }
    bool ReportFixture(b2Fixture* fixture) override {
        if (fixture->GetShape()->GetChildCount() > 1) {
            auto& seen = mBuffers.multiChild;
            // Returning true tells Box2D to carry on with the next fixture; false would end the
            // whole query here.
            if (std::find(seen.begin(), seen.end(), fixture) != seen.end()) return true;
            seen.push_back(fixture);
        }
        mBuffers.fixtures.push_back(fixture);
        return true;
    }

private:
    QueryBuffers& mBuffers;
};

// Valid until the next box query.
const std::vector<b2Fixture*>& QueryBox(b2World& world, Vector2 lo, Vector2 hi) {
    QueryBuffers& buffers = Buffers();
    AabbCollector collector(buffers);
    b2AABB box;
    box.lowerBound = ToB2(lo);
    box.upperBound = ToB2(hi);
    // The tree stores boxes enlarged by a margin, so a fixture reported here may still lie outside
    // the requested box. Every caller therefore follows up with an exact shape test.
    world.QueryAABB(&collector, box);
    return buffers.fixtures;
}

// The world vertices of child `index` of a fixture's shape: one point (circle, with its radius),
// a convex polygon, or the two ends of an edge; written over `out`, so that a caller walking
// many children (a chain's edges) keeps one buffer.
void ChildPoints(const b2Fixture* f, int index, float* radius, std::vector<Vector2>& out) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* shape = f->GetShape();
    // Cleared before the switch, because the cases only append. Only a circle sets the radius;
    // polygons and edges leave it at 0, so the thin skin Box2D gives them is not counted.
    out.clear();
    *radius = 0;
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            out.push_back(FromB2(b2Mul(xf, c->m_p)));
            *radius = c->m_radius;
            break;
        }
        case b2Shape::e_polygon: {
            auto* p = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < p->m_count; ++i) out.push_back(FromB2(b2Mul(xf, p->m_vertices[i])));
            break;
        }
        case b2Shape::e_edge: {
            auto* e = static_cast<const b2EdgeShape*>(shape);
            out.push_back(FromB2(b2Mul(xf, e->m_vertex1)));
            out.push_back(FromB2(b2Mul(xf, e->m_vertex2)));
            break;
        }
        // The only case that uses `index`, since the other shapes have a single child. An open
        // chain of 4 vertices has 3 children, and index 1 is the edge from its second vertex to
        // its third.
        case b2Shape::e_chain: {
            auto* c = static_cast<const b2ChainShape*>(shape);
            b2EdgeShape edge;
            c->GetChildEdge(&edge, index);
            out.push_back(FromB2(b2Mul(xf, edge.m_vertex1)));
            out.push_back(FromB2(b2Mul(xf, edge.m_vertex2)));
            break;
        }
        // Leaves `out` empty, which CircleOverlapsChild reports as no overlap and
        // SweepCircleVsPolygon rejects for having fewer than two points.
        default:
            break;
    }
}

bool CircleOverlapsChild(const b2Fixture* f, int index, Vector2 center, float r) {
    float radius;
    std::vector<Vector2>& pts = Buffers().points;
    ChildPoints(f, index, &radius, pts);
    if (pts.empty()) return false;
    // A single point means a circle, so the two radii add up; circles that just touch count as
    // overlapping.
    if (pts.size() == 1) return glm::distance(pts[0], center) <= r + radius;
    // The edge tests below miss a small circle deep inside a polygon: at the centre of a 10 by 10
    // box every edge is 5 away, so a radius of 1 would reach none of them.
    if (pts.size() > 2 && geometry::ConvexContains(pts, center)) return true;
    // Two points are one segment; going round the list as for a polygon would test that segment
    // twice.
    const size_t edges = pts.size() == 2 ? 1 : pts.size();
    for (size_t i = 0; i < edges; ++i)
        if (geometry::SegmentDistance(center, pts[i], pts[(i + 1) % pts.size()]) <= r) return true;
    return false;
}

RaycastHit2D MakeHit(Collider2D* c, Vector2 point, Vector2 normal, Vector2 centroid, float distance,
                     float castDistance) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = point;
    hit.normal = normal;
    hit.centroid = centroid;
    hit.distance = distance;
    // The fraction is relative to the requested cast after clamping: a hit at 5 on a cast of 20
    // gives 0.25. A cast of length 0 gives 0 instead of dividing by zero.
    hit.fraction = castDistance > 0 ? distance / castDistance : 0;
    return hit;
}

// Nearest first, then by instance id: a total order (one hit per collider), so the sort needs
// no stability and no buffer.
void SortHits(std::vector<RaycastHit2D>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // The collider is dereferenced unchecked, so only hits whose collider came out of Accept
        // as non-null may be put in the list.
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
}

// Keeps the nearest hit per collider (the first reported of equally near ones). A cast meets
// few colliders, so a walk over those met beats a map.
void KeepNearest(std::vector<RaycastHit2D>& best, const RaycastHit2D& hit) {
    for (RaycastHit2D& kept : best) {
        if (kept.collider != hit.collider) continue;
        if (hit.distance < kept.distance) kept = hit;
        return;
    }
    best.push_back(hit);
}

bool Contains(const std::vector<Collider2D*>& list, const Collider2D* collider) {
    return std::find(list.begin(), list.end(), collider) != list.end();
}

// Direction and length of a cast; false (with an error for non-finite input) when it cannot run.
bool PrepareCast(const char* what, Vector2 origin, Vector2 direction, float distance, Vector2& dir,
                 float& length) {
    // An infinite distance is allowed and is shortened below; only NaN is refused, as it would
    // slip through the comparisons that clamp the length.
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) {
        Log::Error(std::string("Physics2D.") + what +
                   ": origin, direction or distance is not finite");
        return false;
    }
    float len = glm::length(direction);
    // A zero direction has nothing to normalise, so the cast finds nothing, without an error being
    // logged.
    if (len < 1e-12f) return false;
    dir = direction / len;
    // The length ends up between 0 and kMaxQueryDistance: -3 becomes 0, while 250000 and infinity
    // both become 100000.
    length = std::isinf(distance) || distance > kMaxQueryDistance ? kMaxQueryDistance
                                                                  : std::max(0.f, distance);
    return true;
}

// The hits of a ray into `best` (emptied first), nearest first.
void RayHits(Vector2 origin, Vector2 direction, float distance, uint32_t mask, bool firstOnly,
             std::vector<RaycastHit2D>& best) {
    // Emptied before the input check, so that a refused cast cannot leave the previous query's
    // hits in a shared buffer.
    best.clear();
    Vector2 dir;
    float length;
    if (!PrepareCast("Raycast", origin, direction, distance, dir, length)) return;
    PhysicsWorld& world = QueryWorld();

    // Box2D's ray cast does not report a circle or polygon that contains the start of the ray, so
    // those are found by a point test and given distance 0 and a normal facing back along the ray.
    if (Physics2D::queriesStartInColliders) {
        for (b2Fixture* f : QueryBox(world.World(), origin, origin)) {
            Collider2D* c = Accept(f, mask);
            // TestPoint is false for edges and chains, which have no inside, so a line passing
            // through the origin adds no hit here.
            if (c && f->TestPoint(ToB2(origin)))
                KeepNearest(best, MakeHit(c, origin, -dir, origin, 0, length));
        }
    }
    // Box2D requires a ray with two distinct ends, so a cast of length 0 reports only the
    // colliders around its origin.
    if (length > 0) {
        struct Callback : b2RayCastCallback {
            uint32_t mask;
            bool firstOnly;
            Vector2 origin;
            float length;
            std::vector<RaycastHit2D>* best;
            float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                                float fraction) override {
                Collider2D* c = Accept(f, mask);
                // A result of -1 makes Box2D ignore this fixture and continue with the ray
                // unchanged, so filtered colliders do not block what lies behind them.
                if (!c) return -1;
                Vector2 p = FromB2(point);
                // Box2D measures the fraction against the full ray even after clipping, so 0.25 on
                // a ray of 20 is a distance of 5.
                KeepNearest(*best, MakeHit(c, p, FromB2(normal), p, fraction * length, length));
                // Returning the fraction cuts the ray at this hit so that farther fixtures drop
                // out; returning 1 keeps the full length and collects them all.
                return firstOnly ? fraction : 1;
            }
        } callback;
        callback.mask = mask;
        callback.firstOnly = firstOnly;
        callback.origin = origin;
        callback.length = length;
        callback.best = &best;
        world.World().RayCast(&callback, ToB2(origin), ToB2(origin + dir * length));
    }
    // Fixtures are not visited in order of distance, so even a clipped ray can collect several
    // hits: one at 8 may be followed by one at 5. Sorting must come before the cut to one entry,
    // or the farther hit could survive.
    SortHits(best);
    if (firstOnly && best.size() > 1) best.resize(1);
}

// The hits of a swept circle into `best` (emptied first), nearest first.
void CircleHits(Vector2 origin, float radius, Vector2 direction, float distance, uint32_t mask,
                std::vector<RaycastHit2D>& best) {
    best.clear();
    Vector2 dir;
    float length;
    if (!PrepareCast("CircleCast", origin, direction, distance, dir, length)) return;
    // Written as two tests because a NaN radius would pass `radius <= 0` alone.
    if (!std::isfinite(radius) || radius <= 0) {
        Log::Error("Physics2D.CircleCast: radius " + std::to_string(radius) + " is not positive");
        return;
    }
    PhysicsWorld& world = QueryWorld();
    Vector2 end = origin + dir * length;
    // The box covers the circle at both ends of its path: radius 1 moving 10 along x from the
    // origin gives (-1, -1) to (11, 1). On a diagonal cast it takes in much that the circle never
    // meets, which the sweep then rules out.
    Vector2 lo = glm::min(origin, end) - Vector2(radius),
            hi = glm::max(origin, end) + Vector2(radius);
    // A different vector from the one QueryBox returns, so refilling it for each child does not
    // disturb the loop over the fixtures.
    std::vector<Vector2>& pts = Buffers().points;
    for (b2Fixture* f : QueryBox(world.World(), lo, hi)) {
        Collider2D* c = Accept(f, mask);
        if (!c) continue;
        const int children = f->GetShape()->GetChildCount();
        for (int i = 0; i < children; ++i) {
            float targetRadius;
            ChildPoints(f, i, &targetRadius, pts);
            geometry::SweepHit sweep;
            bool met = pts.size() == 1 ? geometry::SweepCircleVsCircle(origin, radius, dir, length,
                                                                       pts[0], targetRadius, sweep)
                                       : geometry::SweepCircleVsPolygon(origin, radius, dir, length,
                                                                        pts, sweep);
            if (!met) continue;
            // Distance 0 means the circle already touched this child at the start. Only the child
            // is skipped, so another edge of the same chain farther along can still produce a hit.
            if (sweep.distance == 0 && !Physics2D::queriesStartInColliders) continue;
            // The centroid is where the circle's centre stands at contact, while the point lies on
            // the target's surface, or at the origin if that starts inside a polygon.
            KeepNearest(best, MakeHit(c, sweep.point, sweep.normal, origin + dir * sweep.distance,
                                      sweep.distance, length));
        }
    }
    SortHits(best);
}

// The colliders overlapping a circle into `out` (emptied first), each once.
void CircleOverlaps(Vector2 point, float radius, uint32_t layerMask,
                    std::vector<Collider2D*>& out) {
    out.clear();
    // Radius 0 is accepted here, unlike in CircleHits, and then tests for shapes touching the
    // point itself.
    if (!Finite(point) || !std::isfinite(radius) || radius < 0) {
        Log::Error("Physics2D.OverlapCircle: point or radius is not usable");
        return;
    }
    PhysicsWorld& world = QueryWorld();
    for (b2Fixture* f : QueryBox(world.World(), point - Vector2(radius), point + Vector2(radius))) {
        Collider2D* c = Accept(f, layerMask);
        // A collider can own several fixtures; once one of them has matched, the others are
        // skipped without any geometry test.
        if (!c || Contains(out, c)) continue;
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
            if (CircleOverlapsChild(f, i, point, radius)) {
                out.push_back(c);
                break;
            }
        }
    }
}

// The colliders containing a point into `out` (emptied first), each once.
void PointOverlaps(Vector2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    out.clear();
    if (!Finite(point)) {
        Log::Error("Physics2D.OverlapPoint: point is not finite");
        return;
    }
    PhysicsWorld& world = QueryWorld();
    for (b2Fixture* f : QueryBox(world.World(), point, point)) {
        Collider2D* c = Accept(f, layerMask);
        // Since TestPoint is false for edges and chains, colliders made only of lines are never
        // reported for a point, though a circle query can find them.
        if (c && !Contains(out, c) && f->TestPoint(ToB2(point))) out.push_back(c);
    }
}

// Returns a copy, so the result stays valid when the next query overwrites the shared buffer it
// came from. No hits give a default-constructed one.
RaycastHit2D FirstOf(const std::vector<RaycastHit2D>& hits) {
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

Collider2D* FirstOf(const std::vector<Collider2D*>& colliders) {
    return colliders.empty() ? nullptr : colliders.front();
}

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
    // The body takes precedence, so a hit on a collider attached to a rigidbody yields the body's
    // transform and not the collider's own.
    if (Rigidbody2D* rb = rigidbody()) return rb->transform();
    return collider ? collider->transform() : nullptr;
}

// Restores only the values assigned here; layer collision settings and ignored collider pairs are
// left as they are.
void Physics2D::ResetSettings() {
    gravity = {0, -9.81f};
    velocityIterations = 8;
    positionIterations = 3;
    velocityThreshold = 1.f;
    queriesHitTriggers = true;
    queriesStartInColliders = true;
    autoSyncTransforms = true;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask) {
    std::vector<RaycastHit2D>& hits = Buffers().hits;
    RayHits(origin, direction, distance, layerMask, true, hits);
    return FirstOf(hits);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                uint32_t layerMask) {
    // A local vector because it is handed to the caller, whose list must not change with the next
    // query.
    std::vector<RaycastHit2D> hits;
    RayHits(origin, direction, distance, layerMask, false, hits);
    return hits;
}

RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                   uint32_t layerMask) {
    std::vector<RaycastHit2D>& hits = Buffers().hits;
    CircleHits(origin, radius, direction, distance, layerMask, hits);
    return FirstOf(hits);
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance, uint32_t layerMask) {
    std::vector<RaycastHit2D> hits;
    CircleHits(origin, radius, direction, distance, layerMask, hits);
    return hits;
}

int Physics2D::CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                             uint32_t layerMask, std::vector<RaycastHit2D>& results) {
    // The caller's vector is emptied even when the cast is refused, so a return of 0 goes with an
    // empty list; reusing one vector between calls saves allocations.
    CircleHits(origin, radius, direction, distance, layerMask, results);
    return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius,
                                                     uint32_t layerMask) {
    std::vector<Collider2D*> out;
    CircleOverlaps(point, radius, layerMask, out);
    return out;
}

int Physics2D::OverlapCircleAll(Vector2 point, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& results) {
    CircleOverlaps(point, radius, layerMask, results);
    return static_cast<int>(results.size());
}

// Returns the first match in the order the tree reports fixtures, which need not be the nearest
// collider.
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, uint32_t layerMask) {
    std::vector<Collider2D*>& all = Buffers().colliders;
    CircleOverlaps(point, radius, layerMask, all);
    return FirstOf(all);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    std::vector<Collider2D*> out;
    PointOverlaps(point, layerMask, out);
    return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    std::vector<Collider2D*>& all = Buffers().colliders;
    PointOverlaps(point, layerMask, all);
    return FirstOf(all);
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::vector<Collider2D*>& results) {
    results.clear();
    if (!collider.isActiveAndEnabled()) return 0;
    PhysicsWorld& world = QueryWorld();
    const auto& rt = *collider.mRt;
    // The stored fixtures belong to the world whose serial was recorded with them, so on a
    // mismatch they are left untouched and nothing is reported.
    if (rt.world != world.Serial()) return 0;
    Rigidbody2D* ownBody = rt.attached;
    for (b2Fixture* f : rt.fixtures) {
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        // Every child of every own fixture starts a box query of its own. The inner loop finishes
        // with the shared fixture list before the next query refills it.
        for (int i = 0; i < shape->GetChildCount(); ++i) {
            b2AABB box;
            shape->ComputeAABB(&box, xf, i);
            for (b2Fixture* g :
                 QueryBox(world.World(), FromB2(box.lowerBound), FromB2(box.upperBound))) {
                // Uses ColliderOf and not Accept, so queriesHitTriggers and layer masks play no
                // part here; the caller's filter alone decides on those.
                Collider2D* other = PhysicsWorld::ColliderOf(g);
                if (!other || other == &collider || Contains(results, other)) continue;
                // Colliders on the same body are not reported against each other. Without a body
                // the test is skipped, so two body-less colliders can still be found overlapping.
                if (ownBody && other->mRt->attached == ownBody) continue;
                if (!filter.Accepts(*other)) continue;
                const b2Shape* otherShape = g->GetShape();
                for (int j = 0; j < otherShape->GetChildCount(); ++j) {
                    // The boxes only suggested a candidate; this compares the actual shapes. One
                    // overlapping pair of children is enough to list the collider.
                    if (b2TestOverlap(shape, i, otherShape, j, xf, g->GetBody()->GetTransform())) {
                        results.push_back(other);
                        break;
                    }
                }
            }
        }
    }
    return static_cast<int>(results.size());
}

int Physics2D::OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                               std::span<Collider2D*> results) {
    std::vector<Collider2D*>& all = Buffers().colliders;
    OverlapCollider(collider, filter, all);
    // Whatever does not fit is dropped, and the return value counts what was written: 5 overlaps
    // with room for 3 give 3.
    size_t n = std::min(all.size(), results.size());
    std::copy_n(all.begin(), n, results.begin());
    return static_cast<int>(n);
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer2 < 0 || layer1 >= ProjectSettings::kLayerCount ||
        layer2 >= ProjectSettings::kLayerCount) {
        Log::Error("Physics2D.IgnoreLayerCollision: layer " + std::to_string(layer1) + " or " +
                   std::to_string(layer2) + " is out of range");
        return;
    }
    // The setting stores whether layers collide, the opposite of `ignore`, hence the negation here
    // and in GetIgnoreLayerCollision.
    ProjectSettings::SetLayersCollide(layer1, layer2, !ignore);
    // The setting is stored even when there is no world; an existing one is told to refilter so
    // that the change reaches colliders already in it.
    if (PhysicsWorld* world = PhysicsWorld::Find()) world->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    return !ProjectSettings::LayersCollide(layer1, layer2);
}

void Physics2D::IgnoreCollision(const Collider2D& a, const Collider2D& b, bool ignore) {
    PhysicsWorld::Get().SetIgnored(a, b, ignore);
}

bool Physics2D::GetIgnoreCollision(const Collider2D& a, const Collider2D& b) {
    PhysicsWorld* world = PhysicsWorld::Find();
    // Without a world no pair counts as ignored.
    return world && world->IsIgnored(a, b);
}

void Physics2D::SyncTransforms() {
    // The same sync that QueryWorld runs before a query, for callers that have turned
    // autoSyncTransforms off.
    PhysicsWorld::Get().Sync(0);
}

bool Physics2D::Simulate(float step) {
    return PhysicsWorld::Get().Step(step);
}

int Physics2D::BodyCount() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->BodyCount() : 0;
}

int Physics2D::ColliderCount() {
    PhysicsWorld* world = PhysicsWorld::Find();
    return world ? world->ColliderCount() : 0;
}

}  // namespace engine
