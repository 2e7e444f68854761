/*
 * Keeps a wall's child layer walking its route by chaining legs through WalkNextLeg. Start begins
 * the chain, so Awake must have found the layer by then.
 */
#include "level/MoveWall.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"

namespace slingball {

void MoveWall::Awake() {
    ItemBase::Awake();
    if (!mMoveLayer)
        mMoveLayer =
            engine::Ref<engine::GameObject>(TolvikUtils::FindObject(gameObject(), "MoveLayer"));
}

void MoveWall::Start() {
    ItemBase::Start();
    Move();
}

// Runs once per leg, since each finished leg calls it again. WalkNextLeg advances currentPathNo by
// reference; when it starts no leg, `next` is not scheduled and the chain simply ends.
void MoveWall::Move() {
    engine::GameObject* layer = mMoveLayer.Get();
    if (!layer) return;
    WalkNextLeg(MovePropertyList, currentPathNo, loopType,
                {.walker = layer->transform(),
                 .target = layer,
                 .next = engine::WhileAlive(this, [](MoveWall& wall) { wall.Move(); })});
}

static const engine::ComponentRegistration<MoveWall> kMoveWall("MoveWall", [](auto& t) {
    t.template Base<ItemBase>();
    t.Field("MovePropertyList", &MoveWall::MovePropertyList);
    t.Field("currentPathNo", &MoveWall::currentPathNo);
    t.Field("isInvert", &MoveWall::isInvert);
    t.Field("loopType", &MoveWall::loopType);
    t.Field("mMoveLayer", &MoveWall::mMoveLayer);
});

}  // namespace slingball
