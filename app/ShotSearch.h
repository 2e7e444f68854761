#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace slingball {

class Target;

// The built-in player's search for a shot: it follows the aim line's own casts (AimLine::
// CastBend) along many headings, bending at walls, passing through teleporters (on in the same
// direction from the partner) and cannons (on along the cannon's barrel), and keeps the headings
// whose path meets a standing target or a firing turret (the ball breaks it) before it has bent too
// often or run too far, and before it crosses thorns or open water. A shot that risks ice or a
// walking saw on the way, or whose bounce off the target runs into thorns or water soon after, is
// taken only when no other is.
class ShotSearch {
public:
    static constexpr int kHeadings = 720;      // headings tried, evenly round the circle
    static constexpr int kMaxBends = 3;        // walls, teleporters and cannons on one path
    static constexpr float kReach = 36.f;      // path length a shot is trusted to cover
    static constexpr float kReactReach = 3.f;  // how far ahead the ball's own course is watched

    struct Shot {
        engine::Vector2 heading{0, 1};
        int bends = 0;
        float length = 0;
        // No risk on the way (ice, a saw that may walk onto the path) and no thorns or water
        // soon after the bounce off the target.
        bool safe = true;
    };

    // The best shot from `from` at one of `targets` or a turret: a safe one, then the fewest bends,
    // then the shortest path.
    static std::optional<Shot> Best(engine::Vector2 from, const std::vector<Target*>& targets);

    // Whether a ball at `from` running along unit `heading` meets thorns or open water within
    // kReactReach units (bending at walls): time to shoot again.
    static bool HeadingForDanger(engine::Vector2 from, engine::Vector2 heading);
};

}  // namespace slingball
