#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

namespace slingball {

// The geometry of the dotted aim line, apart from the sprites that show it: the path that a
// ball of radius 0.3 would take along the aim, bending at walls, targets and turrets, and the
// placement of the dots along it.
class AimLine {
public:
    static constexpr float kBallRadius = 0.3f;
    static constexpr float kCastDistance = 40.0f;
    static constexpr float kDefaultAimLineMaxLength = 5.0f;  // the length without the skill

    // One dot of the list: where it sits, whether it is shown, and whether it takes the
    // colours of the aim-line skill's extension.
    struct Dot {
        engine::Vector2 position{0, 0};
        bool shown = false;
        bool extended = false;
    };
    struct Layout {
        std::vector<Dot> dots;  // one per dot of the list
        Dot last;               // the end marker
    };

    // The path's corner points: `origin`, then the centre of the cast circle at each of up to
    // `reflections` hits on objects tagged "Wall", "Target" or "BulletCannon" (layers "Wall",
    // "Target", "MoveBox", "BulletCannon"), the direction reflected about each hit's normal.
    // The path ends early where a cast meets nothing within 40 units.
    static std::vector<engine::Vector2> TracePath(engine::Vector2 origin, engine::Vector2 direction,
                                                  int reflections);
    // The same into `path` (its room kept: the line is traced every frame while aiming).
    static void TracePath(engine::Vector2 origin, engine::Vector2 direction, int reflections,
                          std::vector<engine::Vector2>& path);
    // One pass of TracePath: the first hit along unit `dir` from `origin` that the path bends
    // at, if any within 40 units.
    static std::optional<engine::RaycastHit2D> CastBend(engine::Vector2 origin,
                                                        engine::Vector2 dir);

    // Dots along `path` about two per unit (each segment gets floor(2 × length) dots), cut off
    // after `maxLength` units in all, using at most `dotCount` dots; the end marker takes the
    // place of the last dot placed. Dots beyond `defaultLength` (plus 0.01) and everything
    // after the second bend are extended. The first two dots of the list stay hidden, so the
    // line starts one dot interval away from the ball.
    static Layout PlaceDots(const std::vector<engine::Vector2>& path, float maxLength, int dotCount,
                            float defaultLength = kDefaultAimLineMaxLength);
    // The same into `out` (its room kept).
    static void PlaceDots(const std::vector<engine::Vector2>& path, float maxLength, int dotCount,
                          float defaultLength, Layout& out);

    // The launch heading of an aim rotation: (cos(90° − z), sin(90° − z)), z its Euler z angle.
    static engine::Vector2 AimDirection(const engine::Quaternion& aim);
    // The physics layers a shot can meet: walls, targets, movable boxes and turrets.
    static uint32_t ObstacleMask();
};

}  // namespace slingball
