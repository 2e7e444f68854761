/*
 * Keeps Box2D fixtures in step with colliders by comparing each collider's current state with what
 * its last build recorded in mRt. AddCollider and MarkDirty queue a collider; SyncCollider then
 * decides whether to drop it, rebuild it, or only move its own body. BuildShapes is the one path
 * to new fixtures: it destroys the old ones, records the new state, converts the described shapes
 * to body space and attaches them only if all of them passed. Registration, fixtures and the link
 * to a Rigidbody2D are undone by Unregister and DestroyShapes, so a new field in the runtime data
 * must be handled on both sides.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Geometry2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeList.h"
#include "engine/physics/WorldSpace.h"

// Collider shapes: which colliders are in the world, the body each rides on, and the Box2D
// fixtures built from the shapes it describes, rebuilt when its geometry or placement changes.
namespace engine {

using namespace world_space;

namespace {

// A 2D affine map: p -> (a c; b d) p + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 operator()(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    // Length of the longer image of the two unit axes. With a = 3, b = 4, c = 0, d = 1 the columns
    // have lengths 5 and 1, so the result is 5.
    float MaxScale() const { return std::max(std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)); }
};

// From the collider's own space to the space of a body placed at `xf`.
Affine2 BodySpace(const glm::mat4& world, const b2Transform& xf) {
    // The frame has no scale, so the transform's scale stays in the matrix and ends up baked into
    // the shapes. For a body at (10, 0) turned by 90 degrees (c = 0, s = 1), a collider origin at
    // (10, 2) gives rot(0, 2) = (2, 0).
    float ca = xf.q.c, sa = xf.q.s;  // inverse rotation: (ca sa; -sa ca)
    auto rot = [&](float x, float y) { return Vector2(ca * x + sa * y, -sa * x + ca * y); };
    Vector2 col0 = rot(world[0][0], world[0][1]);
    Vector2 col1 = rot(world[1][0], world[1][1]);
    // The body's origin is subtracted before turning; the other way round would turn the body's
    // own position into the offset.
    Vector2 t = rot(world[3][0] - xf.p.x, world[3][1] - xf.p.y);
    return {col0.x, col0.y, col1.x, col1.y, t.x, t.y};
}

// Turns the shapes a collider describes into Box2D shapes in its body's space, checking every
// value first, so that a collider goes in whole or not at all.
class ShapePreparer {
public:
    ShapePreparer(const Affine2& toBody, Vector2 offset)
        : mToBody(toBody), mOffset(offset), mMirrored(toBody.Determinant() < 0) {}

    // False when the collider gets no shapes: error() says why, or is empty when a shape was
    // scaled to nothing.
    bool Add(const ShapeList::Shape& s) {
        // A shape that fails leaves earlier ones in mShapes, so the caller must stop at the first
        // false and attach nothing.
        switch (s.kind) {
            case ShapeList::Kind::Circle:
                return AddCircle(s);
            case ShapeList::Kind::Polygon:
                return AddPolygon(s.points);
            case ShapeList::Kind::Loop:
                return AddLoop(s.points);
            case ShapeList::Kind::Edges:
                return AddEdges(s.points);
        }
        return true;
    }
    const std::string& error() const { return mError; }
    std::vector<std::unique_ptr<b2Shape>>& shapes() { return mShapes; }

private:
    static constexpr float kMinEdge = b2_linearSlop;

    bool Fail(std::string why) {
        mError = std::move(why);
        return false;
    }
    std::vector<Vector2> Place(const std::vector<Vector2>& pts) const {
        std::vector<Vector2> out;
        out.reserve(pts.size());
        // The offset is added in the collider's own space, so it is scaled and turned along with
        // the points.
        for (const Vector2& p : pts) out.push_back(mToBody(p + mOffset));
        return out;
    }
    static bool InWorld(const std::vector<Vector2>& pts) {
        return std::all_of(pts.begin(), pts.end(), [](Vector2 p) { return ValidPoint(p); });
    }

    bool AddCircle(const ShapeList::Shape& s) {
        Vector2 center = mToBody(s.points[0] + mOffset);
        // Box2D has no ellipse, so an uneven scale takes the larger axis: radius 0.5 under scale
        // (2, 3) becomes 1.5.
        float radius = s.radius * mToBody.MaxScale();
        if (!ValidPoint(center) || !std::isfinite(radius) || radius <= 0)
            return Fail("circle of radius " + std::to_string(radius) + " cannot be placed");
        // Returns false without setting mError, which tells BuildShapes to leave the collider
        // empty without logging. A radius of 0 or less was already reported above.
        if (radius < 0.5f * b2_linearSlop) return false;  // scaled to nothing
        auto circle = std::make_unique<b2CircleShape>();
        circle->m_p = ToB2(center);
        circle->m_radius = radius;
        mShapes.push_back(std::move(circle));
        return true;
    }

    bool AddPolygon(const std::vector<Vector2>& points) {
        std::vector<Vector2> pts = Place(points);
        if (!InWorld(pts)) return Fail("a polygon point is not a finite position inside the world");
        pts = geometry::Simplify(pts, kMinEdge, true);
        // The absolute value lets both windings through, since a mirroring scale flips the sign of
        // the area.
        if (pts.size() < 3 || std::fabs(geometry::SignedArea(pts)) <= 1e-6f)
            return Fail("polygon has no area (fewer than 3 separate points, or all in a line)");
        auto pieces = geometry::DecomposeConvex(pts, b2_maxPolygonVertices);
        if (pieces.empty()) return Fail("polygon crosses itself");
        for (auto& piece : pieces) {
            // Runs before the copy into v, which has room for b2_maxPolygonVertices points only,
            // and before Set, which asserts on degenerate input.
            std::string why =
                geometry::CheckConvexPiece(piece, b2_maxPolygonVertices, kMinEdge, 1e-6f);
            if (!why.empty()) return Fail("polygon part unusable: " + why);
            b2Vec2 v[b2_maxPolygonVertices];
            for (size_t i = 0; i < piece.size(); ++i) v[i] = ToB2(piece[i]);
            auto poly = std::make_unique<b2PolygonShape>();
            poly->Set(v, static_cast<int32>(piece.size()));
            mShapes.push_back(std::move(poly));
        }
        return true;
    }

    bool AddLoop(const std::vector<Vector2>& points) {
        std::vector<Vector2> pts = Place(points);
        if (!InWorld(pts))
            return Fail("an outline point is not a finite position inside the world");
        // A mirroring scale turns the outline inside out; keep solid on the left.
        if (mMirrored) std::reverse(pts.begin(), pts.end());
        pts = geometry::Simplify(pts, 0, true, 1e-6f);
        if (pts.size() < 3) return Fail("an outline needs at least 3 points");
        // The modulo also tests the closing edge from the last point to the first. Box2D asserts
        // on chain neighbours this close.
        for (size_t i = 0; i < pts.size(); ++i)
            if (glm::distance(pts[i], pts[(i + 1) % pts.size()]) <= kMinEdge)
                return Fail("outline points closer together than " + std::to_string(kMinEdge));
        std::vector<b2Vec2> v;
        for (const Vector2& p : pts) v.push_back(ToB2(p));
        auto chain = std::make_unique<b2ChainShape>();
        // CreateLoop copies the vertices, so v may go out of scope, and it joins the last point to
        // the first itself.
        chain->CreateLoop(v.data(), static_cast<int32>(v.size()));
        mShapes.push_back(std::move(chain));
        return true;
    }

    bool AddEdges(const std::vector<Vector2>& points) {
        std::vector<Vector2> pts = Place(points);
        if (!InWorld(pts)) return Fail("an edge point is not a finite position inside the world");
        // An open line: n points give n - 1 edges and the ends are not joined. Writing i + 1 <
        // size keeps an empty list from wrapping the unsigned size below zero.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            if (glm::distance(pts[i], pts[i + 1]) <= kMinEdge)
                return Fail("edge points closer together than " + std::to_string(kMinEdge));
            auto edge = std::make_unique<b2EdgeShape>();
            // Two-sided edges collide from either side, so unlike the loop they need no reversal
            // under a mirroring scale.
            edge->SetTwoSided(ToB2(pts[i]), ToB2(pts[i + 1]));
            mShapes.push_back(std::move(edge));
        }
        return true;
    }

    Affine2 mToBody;
    Vector2 mOffset;
    bool mMirrored;
    std::string mError;
    std::vector<std::unique_ptr<b2Shape>> mShapes;
};

}  // namespace

// Registers the collider on the first call for this world; a further call only marks it dirty and
// queues it again.
void PhysicsWorld::AddCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    // The runtime data belongs to another world, so its body and fixture pointers mean nothing
    // here. They are dropped rather than destroyed, and the watch is released before its record is
    // overwritten.
    if (rt.world != mSerial) {
        Transform::Unwatch(rt.watch);
        rt = detail::ColliderRuntime{};
    }
    rt.world = mSerial;
    if (rt.index < 0) {
        rt.index = static_cast<int>(mColliders.size());
        mColliders.push_back(&c);
        rt.watch.owner = &c;
        rt.watch.world = mSerial;
        c.transform()->Watch(rt.watch);
        if (!c.ReportsShapeChanges()) {
            rt.polled = true;
            mPolled.push_back(&c);
        }
    }
    rt.dirty = true;
    Queue(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    // The index test matters because Unregister uses it as a position in mColliders without
    // checking.
    if (rt.world == mSerial && rt.index >= 0) Unregister(c);
    // Deliver what is pending while the collider still exists.
    FlushContacts();
}

// Removes by moving the last collider into the gap: taking A from [A, B, C] leaves [C, B] with C's
// index set to 0. The index is cleared only after the move, so that it also ends at -1 when the
// collider is itself the last one. The order of mColliders is therefore not stable.
void PhysicsWorld::Unregister(Collider2D& c) {
    auto& rt = *c.mRt;
    DestroyShapes(c);
    Collider2D* last = mColliders.back();
    mColliders[rt.index] = last;
    last->mRt->index = rt.index;
    mColliders.pop_back();
    Dequeue(c);
    Transform::Unwatch(rt.watch);
    rt.index = -1;
    rt.built = false;
    EndContactsOf(c);
}

void PhysicsWorld::MarkDirty(Collider2D& c) {
    if (c.mRt->world != mSerial) return;
    c.mRt->dirty = true;
    Queue(c);
}

// Leaves the collider with no fixtures, body or host but still registered; clearing built makes
// the next SyncCollider build it again. A second call finds empty lists and null pointers and does
// nothing more.
void PhysicsWorld::DestroyShapes(Collider2D& c) {
    auto& rt = *c.mRt;
    // Fixtures go one by one because the host may be shared with other colliders. This must
    // precede DestroyBody, which frees a body's fixtures and would leave these pointers dangling.
    if (rt.host)
        for (b2Fixture* f : rt.fixtures) rt.host->DestroyFixture(f);
    rt.fixtures.clear();
    if (rt.ownBody) mWorld->DestroyBody(rt.ownBody);
    rt.ownBody = nullptr;
    rt.host = nullptr;
    // The body loses this collider's share of its mass, so it is marked before the link is cut.
    if (rt.attached) {
        auto& list = rt.attached->mRt->colliders;
        list.erase(std::remove(list.begin(), list.end(), &c), list.end());
        MarkMassDirty(*rt.attached);
        rt.attached = nullptr;
    }
    rt.built = false;
}

// Starts at the collider's own object and takes the nearest body upwards. A Rigidbody2D that has
// no b2Body in this world is passed over and the search goes on above it.
Rigidbody2D* PhysicsWorld::FindRigidbody(const Collider2D& c) const {
    for (GameObject* go = c.gameObject(); go; go = go->parent()) {
        if (Rigidbody2D* rb = go->GetComponent<Rigidbody2D>())
            if (rb->mRt->world == mSerial && rb->mRt->index >= 0 && rb->mRt->body) return rb;
    }
    return nullptr;
}

// Returns false when the collider was inactive and has been unregistered, true otherwise, even if
// its shapes could not be built.
bool PhysicsWorld::SyncCollider(Collider2D& c) {
    auto& rt = *c.mRt;
    if (!c.isActiveAndEnabled()) {
        Unregister(c);
        return false;
    }
    Transform* t = c.transform();
    Rigidbody2D* rb = rt.attached;
    // The body it rides on changes only with a new parent on the way up, or a body added above
    // (relink) or taken away (no longer built).
    const uint64_t hierarchy = t->HierarchyStamp();
    if (!rt.built || rt.relink || hierarchy != rt.hierarchy) {
        rb = FindRigidbody(c);
        rt.relink = false;
        rt.hierarchy = hierarchy;
    }
    // An unchanged chain stamp means that no version on the way up moved on: nor did the
    // signature.
    const uint64_t stamp = t->ChainStamp();
    // The stored signature is reused only if the body is also the same, because the signature
    // covers the chain up to that body.
    const uint64_t sig = stamp == rt.placementStamp && rb == rt.attached
                             ? rt.placement
                             : ChainSignature(t, rb ? rb->transform() : nullptr);
    uint64_t geometry = c.GeometryHash();
    // Each term compares with a value BuildShapes recorded. Values baked into the shapes belong
    // here; those a fixture can change in place are left to UpdateSurface.
    bool rebuild = !rt.built || rt.dirty || rb != rt.attached ||
                   (rb && rb->mRt->epoch != rt.attachedEpoch) || geometry != rt.geometry ||
                   c.mIsTrigger != rt.trigger || c.mOffset != rt.offset;
    if (!rebuild && sig != rt.placement) {
        if (rb) {
            // Settings on the way up to the body that leave the pose on it as it was (followers
            // and animations write every frame) keep the shapes.
            if (RelativePose(t, rb->transform()) != rt.relativePose)
                rebuild = true;  // moved on its body
            else
                rt.placement = sig;
        } else if (t->lossyScale() != rt.scale) {
            rebuild = true;
        } else {
            rt.placement = sig;
            if (rt.ownBody) {
                Vector3 p = t->position();
                float angle = AngleOf(*t);
                if (ValidPoint({p.x, p.y}) && std::isfinite(angle)) {
                    rt.ownBody->SetTransform(b2Vec2(p.x, p.y), angle);
                    rt.ownBody->SetAwake(true);
                } else {
                    ReportError(c, "transform position is not a finite position inside the world");
                }
            }
        }
    }
    if (rebuild) BuildShapes(c, rb, sig, geometry);
    // Stored after the comparisons above, which need the previous stamp.
    rt.placementStamp = stamp;
    UpdateSurface(c);
    return true;
}

// Logs a message once while it stays the same, so a collider that keeps failing does not fill the
// log. AttachFixtures clears lastError, so the same fault after a good build is logged again.
void PhysicsWorld::ReportError(Collider2D& c, const std::string& what) {
    auto& rt = *c.mRt;
    if (rt.lastError == what) return;
    rt.lastError = what;
    Log::Error(Describe(c) + ": " + what + "; the collider is left out");
}

void PhysicsWorld::BuildShapes(Collider2D& c, Rigidbody2D* rb, uint64_t placement,
                               uint64_t geometry) {
    // Must come first: it takes the collider off its old body's list and clears built, which is
    // set again below.
    DestroyShapes(c);
    auto& rt = *c.mRt;
    // Recorded before anything can fail. A collider that gets no shapes thus counts as built and
    // is tried again only when something changes, not on every sync.
    rt.built = true;
    rt.dirty = false;
    rt.placement = placement;
    rt.geometry = geometry;
    rt.trigger = c.mIsTrigger;
    rt.offset = c.mOffset;
    rt.attached = rb;
    rt.attachedEpoch = rb ? rb->mRt->epoch : 0;
    rt.relativePose = rb ? RelativePose(c.transform(), rb->transform()) : 0;
    // Listed on the body even if no fixture follows; DestroyShapes takes it off through
    // rt.attached.
    if (rb) rb->mRt->colliders.push_back(&c);
    if (rb) MarkMassDirty(*rb);

    ShapeList shapes;
    c.DescribeShapes(shapes);
    if (shapes.Failed()) {
        ReportError(c, shapes.Error());
        return;
    }
    if (!std::isfinite(c.mOffset.x) || !std::isfinite(c.mOffset.y)) {
        ReportError(c, "offset is not a finite number");
        return;
    }
    b2Transform frame;
    if (!PlaceFrame(c, rb, frame)) return;
    Affine2 toBody = BodySpace(c.transform()->localToWorldMatrix(), frame);
    const float det = toBody.Determinant();
    // Scaled to nothing: no shapes until the scale comes back.
    if (!std::isfinite(det) || std::fabs(det) < 1e-10f) return;

    ShapePreparer preparer(toBody, c.mOffset);
    for (const ShapeList::Shape& s : shapes.Shapes()) {
        if (preparer.Add(s)) continue;
        if (!preparer.error().empty()) ReportError(c, preparer.error());
        return;
    }
    if (preparer.shapes().empty()) return;
    // HostFor may create a body, so it is called only once there are shapes to put on it.
    AttachFixtures(c, HostFor(c, rb, frame), preparer.shapes());
}

bool PhysicsWorld::PlaceFrame(Collider2D& c, Rigidbody2D* rb, b2Transform& frame) {
    if (rb) {
        // Relative to where the body's transform is: the body itself may not be synced yet.
        Transform* bt = rb->transform();
        Vector3 p = bt->position();
        frame.Set(b2Vec2(p.x, p.y), AngleOf(*bt));
        return true;
    }
    Transform* t = c.transform();
    Vector3 p = t->position();
    float angle = AngleOf(*t);
    if (!ValidPoint({p.x, p.y}) || !std::isfinite(angle)) {
        ReportError(c, "transform position is not a finite position inside the world");
        return false;
    }
    frame.Set(b2Vec2(p.x, p.y), angle);
    // SyncCollider compares this with the current scale. It is recorded only for colliders without
    // a Rigidbody2D.
    c.mRt->scale = t->lossyScale();
    return true;
}

b2Body* PhysicsWorld::HostFor(Collider2D& c, Rigidbody2D* rb, const b2Transform& frame) {
    // Box2D makes no contact between two bodies unless one is dynamic, so a trigger on a static or
    // kinematic Rigidbody2D rides on the separate sensor body.
    if (rb)
        return c.mIsTrigger && rb->mBodyType != RigidbodyType2D::Dynamic ? EnsureSensorBody(*rb)
                                                                         : rb->mRt->body;
    b2BodyDef def;
    // The same rule makes a lone trigger's body dynamic, so that it can meet static colliders.
    // Zero gravity scale keeps it from falling, and without sleep its overlaps go on being
    // updated.
    def.type = c.mIsTrigger ? b2_dynamicBody : b2_staticBody;
    def.position = frame.p;
    def.angle = frame.q.GetAngle();
    def.gravityScale = 0;
    def.allowSleep = false;
    return c.mRt->ownBody = mWorld->CreateBody(&def);
}

void PhysicsWorld::AttachFixtures(Collider2D& c, b2Body* host,
                                  const std::vector<std::unique_ptr<b2Shape>>& shapes) {
    auto& rt = *c.mRt;
    rt.host = host;
    const auto [friction, bounciness] = c.SurfaceOn(rt.attached);
    for (const auto& shape : shapes) {
        b2FixtureDef def;
        // CreateFixture clones the shape, so the caller's copies may be freed afterwards.
        def.shape = shape.get();
        // Zero density keeps triggers from adding mass to the body.
        def.density = c.mIsTrigger ? 0.f : c.mDensity;
        def.friction = friction;
        def.restitution = bounciness;
        def.restitutionThreshold = Physics2D::velocityThreshold;
        def.isSensor = c.mIsTrigger;
        // Leads back from a fixture to its collider, so the fixtures must be destroyed before the
        // collider is.
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        rt.fixtures.push_back(host->CreateFixture(&def));
    }
    rt.layer = c.gameObject()->layer();
    rt.friction = friction;
    rt.bounciness = bounciness;
    rt.density = c.mDensity;
    rt.lastError.clear();
}

// Applies changes of layer, friction, bounciness and density to existing fixtures, sparing a
// rebuild that would end their contacts.
void PhysicsWorld::UpdateSurface(Collider2D& c) {
    auto& rt = *c.mRt;
    if (rt.fixtures.empty()) return;
    int layer = c.gameObject()->layer();
    if (layer != rt.layer) {
        rt.layer = layer;
        // Refilter makes Box2D ask the contact filter again for existing contacts and look for new
        // pairs.
        for (b2Fixture* f : rt.fixtures) f->Refilter();
    }
    // The collider is built, so the body it rides on is known: no look-up of the world.
    const auto [friction, bounciness] = c.SurfaceOn(rt.attached);
    bool threshold = mAppliedThreshold != Physics2D::velocityThreshold;
    if (friction != rt.friction || bounciness != rt.bounciness || threshold) {
        rt.friction = friction;
        rt.bounciness = bounciness;
        for (b2Fixture* f : rt.fixtures) {
            f->SetFriction(friction);
            f->SetRestitution(bounciness);
            f->SetRestitutionThreshold(Physics2D::velocityThreshold);
        }
        // Contacts keep the mixed values from when they began, so setting the fixtures alone would
        // leave touching pairs on the old surface. The host can carry other colliders, hence the
        // test of both fixtures.
        for (b2ContactEdge* e = rt.host->GetContactList(); e; e = e->next) {
            b2Contact* k = e->contact;
            if (ColliderOf(k->GetFixtureA()) == &c || ColliderOf(k->GetFixtureB()) == &c) {
                k->ResetFriction();
                k->ResetRestitution();
                k->ResetRestitutionThreshold();
            }
        }
    }
    if (c.mDensity != rt.density && !c.mIsTrigger) {
        rt.density = c.mDensity;
        // SetDensity does not recompute the body's mass, so the body has to be marked as well.
        for (b2Fixture* f : rt.fixtures) f->SetDensity(c.mDensity);
        if (rt.attached) MarkMassDirty(*rt.attached);
    }
}

}  // namespace engine
