#pragma once

#include "engine/core/Component.h"

namespace slingball {

// Decoration: a moment after it first becomes active (0.5 to 3 s of game time, drawn at
// random) it shows one random child of its descendant named after the level's style number.
class Tree : public engine::Component {
public:
    static constexpr float kMinShowDelay = 0.5f;
    static constexpr float kMaxShowDelay = 3.f;

    void Start() override;
    void Show();
};

}  // namespace slingball
