/*
 * Turns contacts with the water's trigger collider into drowning calls. Awake sets up the filter,
 * buffer and tile map first, because both callbacks depend on them. The enter callback handles
 * balls and items, the stay callback balls alone. Both drop a contact that OnBreakGround reports
 * as covered, and they share contactCellPos, the cell last tested for a ball, so a resting ball
 * isn't told to drown on every stay call.
 */
#include "level/WaterLayer.h"

#include <span>

#include "ball/BallControlBase.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/Collider2D.h"
#include "level/ItemBase.h"

namespace slingball {

void WaterLayer::Awake() {
    layerMask = engine::ProjectSettings::GetMask({"BreakGround"});
    contactFilter2d = engine::ContactFilter2D{};
    contactFilter2d.useTriggers = true;
    contactFilter2d.SetLayerMask(layerMask);
    filterCollider2d.assign(kFilterBufferSize, nullptr);
    waterTileMap = engine::Ref<engine::Tilemap>(GetComponent<engine::Tilemap>());
    contactCellPos = {0, 0, 0};
}

bool WaterLayer::OnBreakGround(const engine::Collider2D& other) {
    // The span below passes the vector at its present size, so a vector emptied through its public
    // field is grown back first.
    if (filterCollider2d.size() < kFilterBufferSize)
        filterCollider2d.assign(kFilterBufferSize, nullptr);
    // Only the count matters; the colliders written to the buffer are not read.
    return other.OverlapCollider(contactFilter2d,
                                 std::span<engine::Collider2D*>(filterCollider2d)) > 0;
}

engine::Vector3Int WaterLayer::CellAt(const engine::Collider2D& other) const {
    return waterTileMap->WorldToCell(other.transform()->position());
}

void WaterLayer::DrownBall(engine::Collider2D& ball) {
    if (BallControlBase* control = ball.gameObject()->GetComponentInParent<BallControlBase>())
        control->DropInWater();
}

void WaterLayer::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    if (!go || OnBreakGround(other)) return;
    if (!go->CompareTag("Ball")) {
        if (ItemBase* item = go->GetComponentInParent<ItemBase>()) item->DropInWater();
        return;
    }
    engine::Tilemap* map = waterTileMap.Get();
    if (!map) return;
    // Stored even for a dry cell: a ball entering at dry (3,2) is spared here, and the stay
    // callback drowns it once it reaches wet (4,2).
    contactCellPos = CellAt(other);
    if (map->HasTile(contactCellPos)) DrownBall(other);
}

void WaterLayer::OnTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject* go = other.gameObject();
    engine::Tilemap* map = waterTileMap.Get();
    if (!go || !map || !go->CompareTag("Ball") || OnBreakGround(other)) return;
    const engine::Vector3Int cell = CellAt(other);
    // Dry cells leave contactCellPos as it was, so rolling from wet (3,2) over a dry cell and back
    // to (3,2) gives no second call.
    if (!map->HasTile(cell) || cell == contactCellPos) return;
    contactCellPos = cell;
    DrownBall(other);
}

static const engine::ComponentRegistration<WaterLayer> kWaterLayer("WaterLayer", [](auto&) {});

}  // namespace slingball
