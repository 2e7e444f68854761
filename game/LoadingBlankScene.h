#pragma once

#include "engine/core/Component.h"

namespace slingball {

// The empty scene between two scenes of a switch: when first active it lets go of every asset
// no object holds any more, so the previous scene's assets can go before the next scene loads.
class LoadingBlankScene : public engine::Component {
public:
    void Start() override;
};

}  // namespace slingball
