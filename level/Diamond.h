#pragma once

#include "level/ItemBase.h"

namespace slingball {

// A diamond lying in the level (also what coins become in a diamond level), collected by the
// ball, missiles and player bullets: pays one diamond.
class Diamond : public ItemBase {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void Hit();
};

}  // namespace slingball
