/*
 * Registers both clipping components by name; showMaskGraphic is the one field declared for
 * loading.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

static const ComponentRegistration<Mask> kMask("Mask", [](auto& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic);
});

static const ComponentRegistration<RectMask2D> kRectMask2D("RectMask2D");

}  // namespace engine
