#pragma once

#include "engine/core/Component.h"

namespace slingball {

// Keeps a panel's top edge clear of a display notch. When first active it moves the upper
// edge of its own rectangle (offsetMax.y) down by the inset (screen height − safe-area
// height) / 2, less 70 pixels of slack when there is an inset; the lower edge stays. So a
// cut-out under 70 pixels a side moves the top edge up, a larger one moves it down by the part
// beyond 70, and a screen without one is left alone.
class SafeArea : public engine::Component {
public:
    static constexpr float kSlack = 70.f;

    void Start() override;

    // The amount the upper edge goes down for the present screen.
    static float TopInset();
};

}  // namespace slingball
