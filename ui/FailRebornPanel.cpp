/*
 * Registers this fail panel page on top of EffectWidget, whose fields it thereby shares.
 */
#include "ui/FailRebornPanel.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

namespace {

const engine::ComponentRegistration<FailRebornPanel> kFailRebornPanel(
    "FailRebornPanel", [](auto& t) { t.template Base<EffectWidget>(); });

}  // namespace

}  // namespace slingball
