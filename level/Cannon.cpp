#include "level/Cannon.h"

#include "ball/BallControlBase.h"
#include "core/TolvikUtils.h"
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/VirtualCamera.h"

namespace slingball {

void Cannon::Awake() {
    engine::GameObject* normal =
        TolvikUtils::FindObjectByName(engine::GameObject::Find("Camera"), "NormalCamera");
    if (normal) {
        mNormalCamera =
            engine::Ref<engine::VirtualCamera>(normal->GetComponent<engine::VirtualCamera>());
        mNormalNoise = engine::Ref<engine::CameraNoise>(
            TolvikUtils::AddMissingComponent<engine::CameraNoise>(normal));
    }
    ItemBase::Awake();
}

void Cannon::OnTriggerEnter2D(engine::Collider2D& other) {
    if (GamePaused()) return;
    engine::GameObject* go = other.gameObject();
    if (!go) return;
    if (go->CompareTag("Ball"))
        if (auto* ball = go->GetComponentInParent<BallControlBase>()) ball->TouchCannon(this);
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play(kShotState);
}

static const engine::ComponentRegistration<Cannon> kCannon("Cannon", [](auto& t) {
    t.template Base<ItemBase>();
    t.Method("StartShake", &Cannon::StartShake);
    t.Method("EndShake", &Cannon::EndShake);
});

}  // namespace slingball
