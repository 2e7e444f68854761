/*
 * Registers the add-time page with EffectWidget as its base, which brings in the inherited fields.
 */
#include "ui/FailAddTimePanel.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<FailAddTimePanel> kFailAddTimePanel(
    "FailAddTimePanel", [](auto& t) { t.template Base<EffectWidget>(); });

}  // namespace

}  // namespace slingball
