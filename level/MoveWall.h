#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "level/ItemBase.h"
#include "level/MoveProperty.h"

namespace engine {
class GameObject;
}

namespace slingball {

// A wall whose child "MoveLayer" walks a route of legs (MovePropertyList) in game time: each
// leg waits, then moves by its offset relative to where the layer stands. Past the last leg
// `Repeat` starts again at the first and `None` stops. No child or no legs: nothing moves.
class MoveWall : public ItemBase {
public:
    std::vector<MoveProperty> MovePropertyList;
    int currentPathNo = -1;
    bool isInvert = false;
    LoopType loopType = LoopType::None;
    engine::Ref<engine::GameObject> mMoveLayer;

    void Awake() override;
    void Start() override;

    // Walks the next leg of the route (or stops at its end).
    void Move();
};

}  // namespace slingball
