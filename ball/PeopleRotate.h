#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}

namespace slingball {

// On a character skin: leans it with the vertical motion. Every frame the local Euler x angle
// becomes −20 while the body moves up, 40 while it moves down and 0 otherwise (also at rest);
// the y and z angles stay.
class PeopleRotate : public engine::Component {
public:
    engine::Ref<engine::Rigidbody2D> ballRigid;

    void Update() override;
};

}  // namespace slingball
