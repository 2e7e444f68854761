/*
 * Draws shadows for a layout's tile maps by copying each map, giving the copy a shadow material
 * and stripping what would make it act in the game. Awake finds the ground and schedules
 * DelayInit, which makes the ground's copy; from then on LateUpdate can turn it. The skill map's
 * copy is made at once when LevelBuild calls SetSkillMapShadow.
 */
#include "game/LevelShadow.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tilemap/Tilemap.h"

namespace slingball {

namespace {

// Awake passes "DelayInit" to Invoke as a string, so a rename has to change both places.
const engine::ComponentRegistration<LevelShadow> kLevelShadow("LevelShadow", [](auto& t) {
    t.Field("isupdate", &LevelShadow::isupdate);
    t.Method("DelayInit", &LevelShadow::DelayInit);
});

const engine::RequiredAsset<engine::Material> kNeedsShadowMaterial(LevelShadow::kMaterial,
                                                                   "LevelShadow");

// A copy of `source` beside it under `parent`, drawn as a shadow and doing nothing else.
engine::GameObject* ShadowCopy(engine::GameObject* source, engine::Transform* parent,
                               const std::string& name) {
    engine::GameObject* copy = engine::Instantiate(*source, parent);
    copy->SetName(name);
    // This sets the position under the parent and isn't an offset from the source, whose own local
    // position is ignored.
    copy->transform()->SetLocalPosition({0, -0.5f, 0});
    if (auto* renderer = copy->GetComponent<engine::TilemapRenderer>()) {
        renderer->material = engine::Resources::Load<engine::Material>(LevelShadow::kMaterial);
        renderer->sortingOrder = -1;
    }
    if (auto* map = copy->GetComponent<engine::Tilemap>()) map->SetEnabled(false);
    return copy;
}

}  // namespace

void LevelShadow::Awake() {
    groundMap = TolvikUtils::FindObjectByNameInAllChildren(gameObject(), "GroundMap");
    // BuildFirstLevel runs straight through without waiting, so by the time of the copy the ground
    // already has its new tiles.
    Invoke("DelayInit", kDelay);
}

void LevelShadow::LateUpdate() {
    engine::GameObject* ground = groundMap.Get();
    engine::GameObject* shadow = shadowMap.Get();
    // The shadow is missing until DelayInit has run, so early frames end here.
    if (!isupdate || !ground || !shadow) return;
    if (engine::Transform* parent = ground->transform()->parent())
        shadow->transform()->SetLocalRotation(parent->localRotation());
}

void LevelShadow::DelayInit() {
    engine::GameObject* ground = groundMap.Get();
    if (!ground) {
        engine::Log::Error("LevelShadow: layout '" + gameObject()->name() +
                           "' has no GroundMap to cast a shadow");
        return;
    }
    engine::GameObject* shadow = ShadowCopy(ground, transform(), "ShadowMap");
    // The copy brings the ground's colliders along; left in place they would form a second ground
    // half a tile lower.
    for (auto* collider : shadow->GetComponents<engine::Collider2D>())
        engine::DestroyImmediate(collider);
    for (auto* body : shadow->GetComponents<engine::Rigidbody2D>()) engine::DestroyImmediate(body);
    shadowMap = shadow;
}

void LevelShadow::SetSkillMapShadow(engine::GameObject* map) {
    if (!map) map = TolvikUtils::FindObjectByNameInAllChildren(gameObject(), "SkillMap");
    if (!map) return;
    engine::GameObject* shadow = ShadowCopy(map, map->transform()->parent(), "SkillMapShadowMap");
    for (auto* collider : shadow->GetComponents<engine::Collider2D>()) collider->SetEnabled(false);
    if (auto* body = shadow->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    // The loop ends only because DestroyImmediate removes the child at once; a deferred destroy
    // would leave the count unchanged.
    while (shadow->transform()->childCount() > 0)
        engine::DestroyImmediate(shadow->transform()->GetChild(0)->gameObject());
}

}  // namespace slingball
