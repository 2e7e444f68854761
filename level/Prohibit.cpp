/*
 * Sends a moving part between waypoints and marks the path with dots. Awake settles the waypoint
 * list and draws it once; Start then begins a chain in which each finished move and wait calls
 * Move again. currentPointNo and mDirection carry the position on the route from one step to the
 * next.
 */
#include "level/Prohibit.h"

#include <cmath>
#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball {

void Prohibit::Awake() {
    ItemBase::Awake();
    engine::GameObject* self = gameObject();
    MoveWallGo = engine::Ref<engine::GameObject>(TolvikUtils::FindObject(self, "MoveWall"));
    // Waypoint children give the route; without any, the list set on the object stands (a
    // level draws it as a polyline whose points go to wayPointList).
    std::vector<engine::Vector3> points;
    for (int i = 1; i <= kMaxWayPoints; ++i) {
        engine::GameObject* point =
            TolvikUtils::FindObject(self, "WayPoint (" + std::to_string(i) + ")");
        // The numbering must have no gap: with points 1, 2 and 4 the search stops at 3 and the
        // route has two points.
        if (!point) break;
        points.push_back(point->transform()->localPosition());
    }
    if (!points.empty()) wayPointList = std::move(points);
    DrawPath();
}

void Prohibit::Start() {
    ItemBase::Start();
    Move();
}

void Prohibit::DrawPath() {
    const size_t count = wayPointList.size();
    if (count < 2) return;
    for (size_t i = 0; i + 1 < count; ++i) DrawSegment(wayPointList[i], wayPointList[i + 1]);
    if (loopType == LoopType::Loop) DrawSegment(wayPointList[count - 1], wayPointList[0]);
}

// Splits the segment into ceil(d) equal steps and puts dots at the inner joints, leaving the
// waypoints themselves bare. A length of 2.5 gives n = 3 and dots at about 0.83 and 1.67; a length
// of 1 or less gets none.
void Prohibit::DrawSegment(const engine::Vector3& from, const engine::Vector3& to) {
    const engine::Vector3 delta = to - from;
    const float d = glm::length(delta);
    // Two equal points would make the division below divide by zero.
    if (!(d > 0)) return;
    const int n = static_cast<int>(std::ceil(d));
    const engine::Vector3 dir = delta / d;
    for (int k = 1; k < n; ++k) {
        engine::GameObject* dot =
            TolvikUtils::InstantiateTemplate(kSmallPointTemplate, transform());
        if (!dot) return;
        dot->SetName("smallPoint");
        dot->transform()->SetLocalPosition(from + dir * (static_cast<float>(k) * d / n));
    }
}

// Needs at least two waypoints, which Move checks first. PingPong over three points visits 0, 1,
// 2, 1, 0: at 2 the step to 3 is out of range, so the direction flips before the step is taken.
int Prohibit::NextPointNo() {
    const int count = static_cast<int>(wayPointList.size());
    if (loopType == LoopType::Loop) return (currentPointNo + 1) % count;
    if (currentPointNo + mDirection >= count || currentPointNo + mDirection < 0)
        mDirection = -mDirection;
    return currentPointNo + mDirection;
}

void Prohibit::Move() {
    engine::GameObject* wall = MoveWallGo.Get();
    // One waypoint is nowhere to go.
    if (!wall || wayPointList.size() < 2) return;
    // The index can be set on the object, so it is brought into range before it is used on the
    // list.
    if (currentPointNo < 0 || currentPointNo >= static_cast<int>(wayPointList.size()))
        currentPointNo = 0;
    const engine::Vector3 from = wayPointList[static_cast<size_t>(currentPointNo)];
    // From here on the index names the destination, although the wall has yet to get there.
    currentPointNo = NextPointNo();
    const engine::Vector3 to = wayPointList[static_cast<size_t>(currentPointNo)];
    // Timed from waypoint to waypoint, not from where the wall stands: 10 units at speed 5 take 2
    // s. A speed of 0 or less gives a move without duration, leaving only the wait.
    const float duration = moveSpeed > 0 ? glm::length(to - from) / moveSpeed : 0.f;

    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::DOLocalMove(wall->transform(), to, duration).SetEase(engine::Ease::Linear));
    seq.AppendInterval(waitTime);
    seq.OnComplete(engine::WhileAlive(this, [](Prohibit& p) { p.Move(); }));
    seq.SetTarget(wall);
}

static const engine::RequiredAsset<engine::PrefabAsset> kNeedsSmallPoint(
    Prohibit::kSmallPointTemplate, "Prohibit");

static const engine::ComponentRegistration<Prohibit> kProhibit("Prohibit", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("loopType", &Prohibit::loopType);
    t.Field("moveSpeed", &Prohibit::moveSpeed);
    t.Field("waitTime", &Prohibit::waitTime);
    t.Field("MoveWallGo", &Prohibit::MoveWallGo);
    t.Field("wayPointList", &Prohibit::wayPointList);
    t.Field("currentPointNo", &Prohibit::currentPointNo);
});

}  // namespace slingball
