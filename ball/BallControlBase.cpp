/*
 * Registers BallControlBase with the engine's component registry during static initialisation.
 */
#include "ball/BallControlBase.h"

#include "engine/core/ComponentRegistry.h"

namespace slingball {

static const engine::ComponentRegistration<BallControlBase> kBallControlBase("BallControlBase");

}  // namespace slingball
