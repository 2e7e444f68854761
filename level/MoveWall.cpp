#include "level/MoveWall.h"

#include "core/TolvikUtils.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/TweenShortcuts.h"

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

void MoveWall::Move() {
    engine::GameObject* layer = mMoveLayer.Get();
    if (!layer || MovePropertyList.empty()) return;
    const int count = static_cast<int>(MovePropertyList.size());
    if (currentPathNo < 0) {
        currentPathNo = 0;
    } else if (currentPathNo + 1 < count) {
        ++currentPathNo;
    } else if (loopType == LoopType::Repeat) {
        currentPathNo = 0;
    } else {
        return;
    }

    const MoveProperty leg = MovePropertyList[static_cast<size_t>(currentPathNo)];
    engine::Sequence seq = engine::Sequence::Create();
    seq.AppendInterval(leg.startWaitTime);
    seq.Append(engine::DOLocalMove(layer->transform(), leg.offset, leg.moveTime)
                   .SetRelative()
                   .SetEase(engine::Ease::Linear));
    seq.OnComplete(engine::WhileAlive(this, [](MoveWall& wall) { wall.Move(); }));
    seq.SetTarget(layer);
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
