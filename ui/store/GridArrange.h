#pragma once

namespace engine {
class GameObject;
}

namespace slingball {

// Places the children of `parent` (those not being destroyed) in rows of `columns` cells of
// cellWidth × cellHeight, left to right and top to bottom, the whole grid and each row centred.
void ArrangeInGrid(engine::GameObject* parent, int columns, float cellWidth, float cellHeight);

}  // namespace slingball
