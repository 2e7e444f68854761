#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider2D;
class Collision2D;
class GameObject;
}  // namespace engine

namespace slingball {

// Ice: a ball that touches it (trigger or solid contact) is told to freeze.
class IceGround : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

private:
    static void Touch(engine::GameObject* other);
};

}  // namespace slingball
