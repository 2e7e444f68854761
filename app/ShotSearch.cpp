#include "app/ShotSearch.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ball/AimLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/Tilemap.h"
#include "level/BreakGround.h"
#include "level/Bullet.h"
#include "level/Cannon.h"
#include "level/Delivery.h"
#include "level/EnemyTurret.h"
#include "level/Prohibit.h"
#include "level/Target.h"
#include "level/WaterLayer.h"

namespace slingball {
namespace {

// Something the ball enters and leaves elsewhere: a teleporter (the same heading on from its
// partner) or a cannon (on along its barrel).
struct Portal {
    engine::Vector2 entry{0, 0};
    engine::Vector2 exit{0, 0};
    std::optional<engine::Vector2> heading;  // none: the ball keeps its own
};

// The ball is caught when its centre comes this close to a portal's centre.
constexpr float kPortalCatch = 0.6f;
// A path bend this close to a standing target's centre is a hit on it (half a box and the ball).
constexpr float kTargetReach = 1.0f;
// Water is looked for along the path at steps this long (the ball's centre over a water tile
// drowns it; thorns take it when its edge touches them).
constexpr float kWaterStep = 0.2f;
// A path passing water this close to one side is a risk: the ball's bounces stray a little.
constexpr float kWaterMargin = 0.35f;
// The ball runs at this speed between shots (BallControl::normalSpeed). A saw takes it when
// their centres come within both radii; the reach allows for the saw's waits left out.
constexpr float kBallSpeed = 10.f;
constexpr float kSawReach = 1.3f;
constexpr float kBulletReach = 0.8f;

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.y};
}

template <class Visit>
void ForEachInScenes(Visit visit) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            visit(*root);
}

// A saw walking its route: where it is, the waypoints (world positions) in the order it takes
// them from the one it is heading for, and its speed. Its waits at the waypoints are left out.
struct Saw {
    engine::Vector2 at{0, 0};
    std::vector<engine::Vector2> ahead;
    float speed = 0;

    // Where it is `seconds` from now.
    engine::Vector2 After(float seconds) const {
        float left = speed * seconds;
        engine::Vector2 p = at;
        for (size_t i = 0; left > 0 && !ahead.empty() && i < 64; ++i) {
            engine::Vector2 to = ahead[i % ahead.size()];
            float d = glm::length(to - p);
            if (d >= left) return p + (to - p) * (left / d);
            left -= d;
            p = to;
        }
        return p;
    }
};

Saw SawOf(const Prohibit& p, const engine::GameObject& saw) {
    Saw out;
    out.at = Flat(saw.transform()->position());
    out.speed = p.moveSpeed;
    const size_t n = p.wayPointList.size();
    const size_t next =
        p.currentPointNo >= 0 ? static_cast<size_t>(p.currentPointNo) % std::max<size_t>(n, 1) : 0;
    for (size_t i = 0; i < n; ++i)
        out.ahead.push_back(Flat(p.transform()->TransformPoint(p.wayPointList[(next + i) % n])));
    return out;
}

// Whether a bridge the ball has not touched yet covers the point (a touched one breaks soon).
bool Covered(engine::Vector2 point) {
    static const uint32_t bridges = engine::ProjectSettings::GetMask({"BreakGround"});
    for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll(point, bridges))
        if (const BreakGround* b = c->gameObject()->GetComponentInParent<BreakGround>();
            b && b->isEnable)
            return true;
    return false;
}

// The water map's uncovered cells, as world cells of one unit. Layouts put their tile maps on
// a whole or half unit, so a cell's centre names the world cell it covers.
void AddWater(const engine::Tilemap& map, std::set<std::pair<int, int>>& water) {
    map.ForEachCell([&](const engine::Tilemap::CellView& view) {
        engine::Vector3 c = map.GetCellCenterWorld(view.cell);
        if (!Covered({c.x, c.y}))
            water.insert({static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(c.y))});
    });
}

// What a search needs to know of the level, gathered once per search.
struct Scene {
    std::vector<Portal> portals;
    std::set<std::pair<int, int>> water;  // whole-unit cells of open water, by their low corner
    std::vector<Saw> saws;
    std::vector<std::pair<engine::Vector2, engine::Vector2>> bullets;  // where, how fast
};

Scene Gather() {
    Scene scene;
    ForEachInScenes([&](engine::GameObject& root) {
        for (const Delivery* d : root.GetComponentsInChildren<Delivery>(false))
            if (const Delivery* to = d->deliveryTo.Get())
                scene.portals.push_back({Flat(d->transform()->position()),
                                         Flat(to->transform()->position()), std::nullopt});
        for (const Cannon* c : root.GetComponentsInChildren<Cannon>(false)) {
            // The cannon fires along its up axis (BallControl::TouchCannon).
            float g = engine::EulerFromQuaternion(c->transform()->rotation()).z - 270.0f;
            engine::Vector2 heading{std::cos(g * engine::kDeg2Rad), std::sin(g * engine::kDeg2Rad)};
            engine::Vector2 at = Flat(c->transform()->position());
            scene.portals.push_back({at, at, heading});
        }
        for (const WaterLayer* w : root.GetComponentsInChildren<WaterLayer>(false))
            if (const engine::Tilemap* map = w->waterTileMap.Get()) AddWater(*map, scene.water);
        for (const Prohibit* p : root.GetComponentsInChildren<Prohibit>(false))
            if (const engine::GameObject* saw = p->MoveWallGo.Get())
                scene.saws.push_back(SawOf(*p, *saw));
        for (const Bullet* b : root.GetComponentsInChildren<Bullet>(false))
            if (const auto* body = b->GetComponent<engine::Rigidbody2D>())
                scene.bullets.emplace_back(Flat(b->transform()->position()), body->velocity());
    });
    return scene;
}

// The first portal the segment from `a` along unit `dir` for `length` passes through, with the
// distance to it.
std::optional<std::pair<const Portal*, float>> PortalOn(const std::vector<Portal>& portals,
                                                        engine::Vector2 a, engine::Vector2 dir,
                                                        float length) {
    std::optional<std::pair<const Portal*, float>> first;
    for (const Portal& p : portals) {
        float along = glm::dot(p.entry - a, dir);
        if (along <= kPortalCatch || along > length) continue;  // behind, or the one just left
        if (glm::length(p.entry - (a + dir * along)) > kPortalCatch) continue;
        if (!first || along < first->second) first.emplace(&p, along);
    }
    return first;
}

std::pair<int, int> CellOf(engine::Vector2 p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

bool OverWater(const Scene& scene, engine::Vector2 p) {
    return scene.water.contains(CellOf(p));
}

// What a stretch of the path runs into: nothing, a risk (ice that holds the ball, a saw that
// may have walked onto it by the time the ball passes), or death (thorns, open water, a
// bullet's line at the moment the ball gets there).
enum class Danger { None, Risk, Fatal };

// The danger along the segment from `a` along unit `dir` for `length`, the ball having run
// `travelled` units since the shot.
Danger DangerOn(const Scene& scene, engine::Vector2 a, engine::Vector2 dir, float length,
                float travelled) {
    static const uint32_t items = engine::ProjectSettings::GetMask({"Item"});
    Danger danger = Danger::None;
    for (const auto& hit :
         engine::Physics2D::CircleCastAll(a, AimLine::kBallRadius, dir, length, items)) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (go && go->CompareTag("Thorn")) return Danger::Fatal;
        if (go && go->CompareTag("Ice")) danger = Danger::Risk;
    }
    const engine::Vector2 side{-dir.y * kWaterMargin, dir.x * kWaterMargin};
    for (float s = 0; s <= length; s += kWaterStep) {
        engine::Vector2 p = a + dir * s;
        if (!scene.water.empty()) {
            if (OverWater(scene, p)) return Danger::Fatal;
            // A bounce a little off the line (a box's corner) must not end in the water either.
            if (OverWater(scene, p + side) || OverWater(scene, p - side)) danger = Danger::Risk;
        }
        const float seconds = (travelled + s) / kBallSpeed;
        for (const Saw& saw : scene.saws)
            if (glm::length(p - saw.After(seconds)) < kSawReach) danger = Danger::Risk;
        // A bullet flies straight on: where the ball meets one is certain enough to avoid.
        for (const auto& [at, velocity] : scene.bullets)
            if (glm::length(p - (at + velocity * seconds)) < kBulletReach) return Danger::Fatal;
    }
    return danger;
}

// What a shot may aim to hit: a standing target, or a turret still firing (a player takes the
// gun out first; the ball breaks it). Its transform, or null.
const engine::Transform* GoalOf(const engine::Collider2D* collider) {
    if (!collider) return nullptr;
    engine::GameObject* go = collider->gameObject();
    if (const Target* t = go->GetComponentInParent<Target>())
        return t->isActiveAndEnabled() && t->lifeNum != 0 ? t->transform() : nullptr;
    if (const EnemyTurret* turret = go->GetComponentInParent<EnemyTurret>())
        return turret->isActiveAndEnabled() && !turret->IsBroken() ? turret->transform() : nullptr;
    return nullptr;
}

// Whether the path from `at` along unit `dir` meets thorns or water within `reach` units and
// two bends.
bool FatalAhead(const Scene& scene, engine::Vector2 at, engine::Vector2 dir, float reach) {
    for (int bend = 0; bend < 2 && reach > 0; ++bend) {
        std::optional<engine::RaycastHit2D> next = AimLine::CastBend(at, dir);
        float length = std::min(reach, next ? glm::length(next->centroid - at) : reach);
        if (DangerOn(scene, at, dir, length, 0) == Danger::Fatal) return true;
        if (!next) return false;
        reach -= length;
        at = next->centroid;
        dir = glm::reflect(dir, next->normal);
        if (float l = glm::length(dir); l > 1e-5f)
            dir /= l;
        else
            return false;
    }
    return false;
}

// Whether the ball, bouncing off the target it hit, would meet thorns or water soon after. A
// bounce off a box strays from the mirror image (its corners, its own motion), so the way
// straight back is checked as well as the reflection.
bool ReboundHazardous(const Scene& scene, const engine::RaycastHit2D& hit, engine::Vector2 dir) {
    constexpr float kRebound = 12.f;
    engine::Vector2 mirrored = glm::reflect(dir, hit.normal);
    if (float l = glm::length(mirrored); l > 1e-5f) mirrored /= l;
    return FatalAhead(scene, hit.centroid, mirrored, kRebound) ||
           FatalAhead(scene, hit.centroid, -dir, kRebound);
}

std::optional<ShotSearch::Shot> Trace(const Scene& scene, engine::Vector2 from,
                                      engine::Vector2 heading) {
    ShotSearch::Shot shot{.heading = heading};
    engine::Vector2 at = from, dir = heading;
    // Follows the path to its next stop; false when the path must be given up.
    auto pass = [&](float length) {
        Danger danger = DangerOn(scene, at, dir, length, shot.length);
        if (danger == Danger::Fatal) return false;
        shot.safe = shot.safe && danger == Danger::None;
        shot.length += length;
        return true;
    };
    while (shot.length < ShotSearch::kReach) {
        std::optional<engine::RaycastHit2D> hit = AimLine::CastBend(at, dir);
        float length = hit ? glm::length(hit->centroid - at) : AimLine::kCastDistance;
        if (auto portal = PortalOn(scene.portals, at, dir, length)) {
            if (!pass(portal->second) || ++shot.bends > ShotSearch::kMaxBends) return std::nullopt;
            dir = portal->first->heading.value_or(dir);
            at = portal->first->exit;
            continue;
        }
        if (!hit || !pass(length)) return std::nullopt;
        if (const engine::Transform* goal = GoalOf(hit->collider);
            goal && glm::length(Flat(goal->position()) - hit->centroid) <= kTargetReach) {
            if (shot.length > ShotSearch::kReach) return std::nullopt;
            shot.safe = shot.safe && !ReboundHazardous(scene, *hit, dir);
            return shot;
        }
        if (++shot.bends > ShotSearch::kMaxBends) return std::nullopt;
        at = hit->centroid;
        dir = glm::reflect(dir, hit->normal);
        if (float l = glm::length(dir); l > 1e-5f)
            dir /= l;
        else
            return std::nullopt;
    }
    return std::nullopt;
}

bool Better(const ShotSearch::Shot& a, const ShotSearch::Shot& b) {
    if (a.safe != b.safe) return a.safe;
    return a.bends != b.bends ? a.bends < b.bends : a.length < b.length;
}

}  // namespace

bool ShotSearch::HeadingForDanger(engine::Vector2 from, engine::Vector2 heading) {
    return FatalAhead(Gather(), from, heading, kReactReach);
}

std::optional<ShotSearch::Shot> ShotSearch::Best(engine::Vector2 from,
                                                 const std::vector<Target*>& targets) {
    const Scene scene = Gather();
    // The straight headings at each target first: a round of evenly spread headings can pass
    // beside a small target far away.
    std::vector<engine::Vector2> headings;
    std::vector<engine::Vector2> goals;
    for (const Target* t : targets) goals.push_back(Flat(t->transform()->position()));
    ForEachInScenes([&](engine::GameObject& root) {
        for (const EnemyTurret* turret : root.GetComponentsInChildren<EnemyTurret>(false))
            if (!turret->IsBroken()) goals.push_back(Flat(turret->transform()->position()));
    });
    for (engine::Vector2 goal : goals) {
        engine::Vector2 d = goal - from;
        if (float l = glm::length(d); l > 1e-4f) headings.push_back(d / l);
    }
    for (int i = 0; i < kHeadings; ++i) {
        float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kHeadings;
        headings.push_back({std::cos(a), std::sin(a)});
    }
    std::optional<Shot> best;
    for (engine::Vector2 h : headings)
        if (auto shot = Trace(scene, from, h); shot && (!best || Better(*shot, *best))) best = shot;
    return best;
}

}  // namespace slingball
