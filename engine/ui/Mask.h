#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips what is drawn below its object, and where it can be hit, to its rectangle (its
// bounds on the screen, so a rotated mask clips to the box around it). Masks inside masks
// clip to the common part. The graphic on the mask's own object is drawn unless
// showMaskGraphic is false; it takes pointer events either way.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

// The same clipping without a graphic of its own.
class RectMask2D : public Component {};

}  // namespace engine
