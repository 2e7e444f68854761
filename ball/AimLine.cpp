/*
 * Computes the aim line in two steps that share just a list of points: TracePath follows the aim
 * from bend to bend with CastBend, and PlaceDots spreads a limited number of dots along the
 * result. The overloads that return a value wrap the ones that fill a caller's buffer.
 */
#include "ball/AimLine.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace slingball {

engine::Vector2 AimLine::AimDirection(const engine::Quaternion& aim) {
    float z = engine::EulerFromQuaternion(aim).z;
    // z = 0 aims straight up, (0, 1), and z = 90 aims right, (1, 0).
    float a = (90.0f - z) * engine::kDeg2Rad;
    return {std::cos(a), std::sin(a)};
}

uint32_t AimLine::ObstacleMask() {
    return engine::ProjectSettings::GetMask({"Wall", "Target", "MoveBox", "BulletCannon"});
}

std::optional<engine::RaycastHit2D> AimLine::CastBend(engine::Vector2 origin, engine::Vector2 dir) {
    // Kept from cast to cast: the line is traced every frame while aiming.
    static std::vector<engine::RaycastHit2D> hits;
    // The circle starts one radius ahead, which moves it off the surface it last bent at.
    engine::Physics2D::CircleCastAll(origin + dir * kBallRadius, kBallRadius, dir, kCastDistance,
                                     ObstacleMask(), hits);
    // A hit with none of these tags is passed over and the line goes on through it. The first
    // match wins, so this relies on the cast listing hits by distance.
    for (const auto& hit : hits) {
        engine::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
        if (go &&
            (go->CompareTag("Wall") || go->CompareTag("Target") || go->CompareTag("BulletCannon")))
            return hit;
    }
    return std::nullopt;
}

std::vector<engine::Vector2> AimLine::TracePath(engine::Vector2 origin, engine::Vector2 direction,
                                                int reflections) {
    std::vector<engine::Vector2> path;
    TracePath(origin, direction, reflections, path);
    return path;
}

void AimLine::TracePath(engine::Vector2 origin, engine::Vector2 direction, int reflections,
                        std::vector<engine::Vector2>& path) {
    // Resets the buffer first, so a zero direction leaves just the origin.
    path.assign(1, origin);
    float len = glm::length(direction);
    if (len <= 1e-5f) return;
    engine::Vector2 dir = direction / len;
    for (int pass = 0; pass < reflections; ++pass) {
        std::optional<engine::RaycastHit2D> found = CastBend(origin, dir);
        if (!found) break;  // nothing further: the remaining passes would add nothing either
        origin = found->centroid;
        path.push_back(origin);
        dir = glm::reflect(dir, found->normal);
        float dl = glm::length(dir);
        if (dl <= 1e-5f) break;
        dir /= dl;
    }
}

AimLine::Layout AimLine::PlaceDots(const std::vector<engine::Vector2>& path, float maxLength,
                                   int dotCount, float defaultLength) {
    Layout out;
    PlaceDots(path, maxLength, dotCount, defaultLength, out);
    return out;
}

void AimLine::PlaceDots(const std::vector<engine::Vector2>& path, float maxLength, int dotCount,
                        float defaultLength, Layout& out) {
    out.dots.assign(static_cast<size_t>(std::max(dotCount, 0)), Dot{});
    out.last = Dot{};
    float laid = 0;
    int k = 0;
    bool extended = false;
    int last = -1;
    auto place = [&](int index, engine::Vector2 at) {
        if (index < 0 || index >= dotCount) return;
        out.dots[index] = {at, true, extended};
        last = index;
    };

    for (size_t j = 0; j < path.size() && k < dotCount; ++j) {
        if (j >= 1) {
            engine::Vector2 from = path[j - 1], to = path[j];
            float len = glm::distance(from, to);
            bool cut = false;
            // With 5 units allowed and 4 laid, a 3-unit segment is cut to 1 unit, and the loop
            // ends before its corner is placed.
            if (len > maxLength - laid) {
                float keep = std::max(maxLength - laid, 0.0f);
                to = from + (to - from) * (len > 0 ? keep / len : 0.0f);
                len = keep;
                cut = true;
            }
            // path[2] is the second bend, so the segment ending at path[3] is the first one
            // extended by this rule.
            if (j > 2) extended = true;
            // A 1.3-unit segment gets 2 dots, 0.65 apart. The dot at i = 0 takes the index and
            // position of the corner just placed, so a corner is not drawn twice.
            int m = static_cast<int>(2 * len);
            for (int i = 0; i < m; ++i) {
                laid += len / m;
                if (laid > defaultLength + 0.01f) extended = true;
                place(k + i, from + (to - from) * (static_cast<float>(i) / m));
            }
            k += m;
            if (cut) break;
        }
        k += 1;
        place(k, path[j]);
    }

    if (last >= 0) {
        out.last = {out.dots[last].position, true, extended};
        out.dots[last].shown = false;
    } else if (!path.empty()) {
        // No dot was placed, as with a dotCount of 0 or 1, so the marker falls back to the start.
        out.last = {path.front(), true, extended};
    }
    // Dot 0 is never placed and dot 1 sits on the path's start.
    for (int i = 0; i < 2 && i < dotCount; ++i) out.dots[i].shown = false;
}

}  // namespace slingball
