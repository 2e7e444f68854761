#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/ItemBase.h"

namespace engine {
class GameObject;
}

namespace slingball {

// A patrolling barrier: its moving part ("MoveWall") travels from waypoint to waypoint
// ("WayPoint (1)", "WayPoint (2)", ... up to 20, local positions in the barrier's space; a
// barrier without such children keeps the `wayPointList` it was given, as a level's polyline
// sets it) at `moveSpeed`, waiting `waitTime` at each, in game time. The path is drawn with small
// dots at most one unit apart. `Loop` goes round (last back to first); `PingPong` walks to the last
// waypoint and back again along the same points.
class Prohibit : public ItemBase {
public:
    enum class LoopType { PingPong = 0, Loop = 1 };

    static constexpr std::string_view kSmallPointTemplate =
        "Entities/Prefabs/object/Prohibit_smallPoint";
    static constexpr int kMaxWayPoints = 20;

    LoopType loopType = LoopType::Loop;
    float moveSpeed = 5;
    float waitTime = 1;
    engine::Ref<engine::GameObject> MoveWallGo;
    std::vector<engine::Vector3> wayPointList;
    int currentPointNo = 0;

    void Awake() override;
    void Start() override;

    // Sends the moving part on to the next waypoint; the next move follows after the wait.
    void Move();

private:
    void DrawPath();
    void DrawSegment(const engine::Vector3& from, const engine::Vector3& to);
    int NextPointNo();

    // Walking direction along the list for PingPong (+1 out, -1 back).
    int mDirection = 1;
};

}  // namespace slingball
