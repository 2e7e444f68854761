/*
 * Gives a sprite a shadow object that copies its look once and its pose every frame. Awake finds
 * or builds the child and fills its renderer, and LateUpdate places it. `mShadow` links the two:
 * while it is null, LateUpdate does nothing.
 */
#include "ball/DropShadow.h"

#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace slingball {

static const engine::RequiredAsset<engine::Material> kNeedsShadowMaterial(
    DropShadow::kShadowMaterial, "DropShadow");

static const engine::ComponentRegistration<DropShadow> kDropShadow("DropShadow", [](auto& t) {
    t.Field("ShadowOffset", &DropShadow::ShadowOffset);
});

void DropShadow::Awake() {
    mShadow = {};
    auto* source = GetComponent<engine::SpriteRenderer>();
    if (!source) {
        engine::Log::Error("DropShadow on '" + gameObject()->name() +
                           "': the object has no SpriteRenderer to cast a shadow of");
        return;
    }
    // A copy of an object that already has its shadow brings the shadow along: use that one.
    engine::Transform* existing = transform()->Find("Shadow");
    // A child named "Shadow" without a sprite renderer is not taken over; a new child is created
    // beside it.
    engine::GameObject* shadowGo = existing && existing->GetComponent<engine::SpriteRenderer>()
                                       ? existing->gameObject()
                                       : engine::GameObject::Create("Shadow", transform());
    shadowGo->transform()->SetLocalScale({1, 1, 1});
    auto* renderer = shadowGo->GetComponent<engine::SpriteRenderer>();
    if (!renderer) renderer = shadowGo->AddComponent<engine::SpriteRenderer>();
    // The sprite and sorting layer are read only here, so a later change on the source does not
    // reach the shadow through this class.
    renderer->sprite = source->sprite;
    renderer->material = engine::Resources::Load<engine::Material>(kShadowMaterial);
    renderer->sortingLayerName = source->sortingLayerName;
    renderer->sortingOrder = 1;
    mShadow = engine::Ref<engine::GameObject>(shadowGo);
    // Places the shadow at once, so it does not wait at its creation pose for the first
    // LateUpdate.
    LateUpdate();
}

void DropShadow::LateUpdate() {
    engine::GameObject* shadowGo = mShadow.Get();
    if (!shadowGo) return;
    engine::Transform* own = transform();
    const engine::Vector3 at = own->position() + engine::Vector3(ShadowOffset, 0);
    // As a child the shadow would swing around with the sprite; writing its world pose again
    // cancels that. An object at (3, 5) with the default offset has its shadow at (3, 4.8) at any
    // angle.
    shadowGo->transform()->SetPositionAndRotation(at, own->rotation());
}

}  // namespace slingball
