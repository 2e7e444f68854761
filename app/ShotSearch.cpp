#include "app/ShotSearch.h"

#include <algorithm>
#include <cmath>

#include "ball/AimLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tilemap/Tilemap.h"
#include "level/Cannon.h"
#include "level/Delivery.h"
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
// The ball runs at this speed between shots (BallControl::normalSpeed), and a saw takes it when
// their centres come this close (the saw's and the ball's radius).
constexpr float kBallSpeed = 10.f;
constexpr float kSawReach = 0.7f;

engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.y}; }

template <class Visit>
void ForEachInScenes(Visit visit) {
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->GetRootGameObjects())
            visit(*root);
}

// What a search needs to know of the level, gathered once per search.
struct Scene {
    std::vector<Portal> portals;
    std::vector<const engine::Tilemap*> water;            // the ball drowns over their tiles
    std::vector<std::pair<engine::Vector2, float>> saws;  // where each saw is, its speed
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
            if (const engine::Tilemap* map = w->waterTileMap.Get()) scene.water.push_back(map);
        for (const Prohibit* p : root.GetComponentsInChildren<Prohibit>(false))
            if (const engine::GameObject* saw = p->MoveWallGo.Get())
                scene.saws.emplace_back(Flat(saw->transform()->position()), p->moveSpeed);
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

bool Covered(engine::Vector2 point) {
    static const uint32_t bridges = engine::ProjectSettings::GetMask({"BreakGround"});
    return engine::Physics2D::OverlapPoint(point, bridges) != nullptr;
}

// What a stretch of the path runs into: nothing, a risk (ice that holds the ball, a saw that
// may have walked onto it by the time the ball passes), or death (thorns, open water).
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
    for (float s = 0; s <= length; s += kWaterStep) {
        engine::Vector2 p = a + dir * s;
        for (const engine::Tilemap* map : scene.water)
            if (map->HasTile(map->WorldToCell({p.x, p.y, 0})) && !Covered(p)) return Danger::Fatal;
        // A saw can have come this far from where it is by the time the ball gets here.
        float seconds = (travelled + s) / kBallSpeed;
        for (const auto& [at, speed] : scene.saws)
            if (glm::length(p - at) < kSawReach + speed * seconds) danger = Danger::Risk;
    }
    return danger;
}

const Target* StandingTargetOf(const engine::Collider2D* collider) {
    if (!collider) return nullptr;
    const Target* t = collider->gameObject()->GetComponentInParent<Target>();
    return t && t->isActiveAndEnabled() && t->lifeNum != 0 ? t : nullptr;
}

// Whether the ball, bouncing off the target it hit, would meet thorns or water within the next
// two walls (the rebound runs at most kRebound units).
bool ReboundHazardous(const Scene& scene, const engine::RaycastHit2D& hit, engine::Vector2 dir) {
    constexpr float kRebound = 12.f;
    engine::Vector2 at = hit.centroid;
    dir = glm::reflect(dir, hit.normal);
    float left = kRebound;
    for (int bend = 0; bend < 2 && left > 0; ++bend) {
        if (float l = glm::length(dir); l > 1e-5f)
            dir /= l;
        else
            return false;
        std::optional<engine::RaycastHit2D> next = AimLine::CastBend(at, dir);
        float length = std::min(left, next ? glm::length(next->centroid - at) : left);
        if (DangerOn(scene, at, dir, length, 0) == Danger::Fatal) return true;
        if (!next) return false;
        left -= length;
        at = next->centroid;
        dir = glm::reflect(dir, next->normal);
    }
    return false;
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
        if (const Target* t = StandingTargetOf(hit->collider);
            t && glm::length(Flat(t->transform()->position()) - hit->centroid) <= kTargetReach) {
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

std::optional<ShotSearch::Shot> ShotSearch::Best(engine::Vector2 from,
                                                 const std::vector<Target*>& targets) {
    const Scene scene = Gather();
    // The straight headings at each target first: a round of evenly spread headings can pass
    // beside a small target far away.
    std::vector<engine::Vector2> headings;
    for (const Target* t : targets) {
        engine::Vector2 d = Flat(t->transform()->position()) - from;
        if (float l = glm::length(d); l > 1e-4f) headings.push_back(d / l);
    }
    for (int i = 0; i < kHeadings; ++i) {
        float a = 2.0f * static_cast<float>(M_PI) * static_cast<float>(i) / kHeadings;
        headings.push_back({std::cos(a), std::sin(a)});
    }
    std::optional<Shot> best;
    for (engine::Vector2 h : headings)
        if (auto shot = Trace(scene, from, h); shot && (!best || Better(*shot, *best)))
            best = shot;
    return best;
}

}  // namespace slingball
