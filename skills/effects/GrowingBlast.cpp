/*
 * Chains a scale tween, a pause and a destroying callback into one sequence on the owner's object,
 * so the caller starts it once and needs no update of its own.
 */
#include "skills/effects/GrowingBlast.h"

#include "engine/core/GameObject.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

namespace slingball {

void GrowingBlast::Run(engine::Component& owner, float endScale) {
    engine::GameObject* go = owner.gameObject();
    if (!go || go->IsDestroyed()) return;
    engine::Sequence seq = engine::Sequence::Create();
    seq.Append(engine::DOScale(go->transform(), endScale, kGrowTime));
    seq.AppendInterval(kHoldTime);
    seq.OnComplete(engine::WhileAlive(go, [](engine::GameObject& blast) {
        // The blast may already have been destroyed by other means when the sequence ends.
        if (!blast.IsDestroyed()) engine::Destroy(&blast);
    }));
    seq.SetTarget(go);
}

}  // namespace slingball
