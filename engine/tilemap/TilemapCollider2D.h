#pragma once

#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Tilemap;

// The collision of the Tilemap on the same object: every cell whose tile has a collider.
// Solid ground becomes one closed outline per boundary of the union of cells (holes included),
// with straight runs merged, so a ball rolling or bouncing along a row of tiles meets no seams;
// the outline collides from outside. As a trigger it covers the cells with rectangles instead,
// so that anything inside the area counts, not only what touches its edge. The shapes are
// rebuilt when the set of colliding cells changes (not when tiles are swapped for others with
// the same collision).
class TilemapCollider2D : public Collider2D {
protected:
    void DescribeShapes(ShapeList& shapes) const override;
    // The world reads it at every sync (the map changes without telling the collider): the map
    // is kept, not looked up each time.
    uint64_t GeometryHash() const override;

private:
    // The Tilemap on the same object, or null.
    const Tilemap* Map() const;
    mutable NotCopied<Ref<Tilemap>> mMap;
};

}  // namespace engine
