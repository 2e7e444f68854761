#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ContactFilter2D.h"
#include "engine/tilemap/Tilemap.h"

namespace engine {
class Collider2D;
}

namespace slingball {

// Water: a tile map whose tiles mark water cells, under a trigger collider. Breakable ground
// (layer "BreakGround") covers it: whatever overlaps such ground is ignored. A level object
// that falls in goes through its ItemBase::DropInWater; the ball is told to drown when it is
// over a water cell, and tested again each time it rolls into another water cell.
class WaterLayer : public engine::Component {
public:
    static constexpr int kFilterBufferSize = 20;

    uint32_t layerMask = 0;
    engine::ContactFilter2D contactFilter2d;
    std::vector<engine::Collider2D*> filterCollider2d;
    engine::Ref<engine::Tilemap> waterTileMap;
    engine::Vector3Int contactCellPos{0, 0, 0};

    void Awake() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;

private:
    // Whether `other` overlaps breakable ground.
    bool OnBreakGround(const engine::Collider2D& other);
    engine::Vector3Int CellAt(const engine::Collider2D& other) const;
    static void DrownBall(engine::Collider2D& ball);
};

}  // namespace slingball
