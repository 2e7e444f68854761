/*
 * Keeps a post effect on the render system's list while it is enabled.
 */
#include "engine/render/PostEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/RenderSystem.h"

namespace engine {

static const ComponentRegistration<PostEffect> kPostEffect("PostEffect", [](auto&) {});

void PostEffect::OnEnable() {
    RenderSystem::Get().Register(this);
}

void PostEffect::OnDisable() {
    // Leaving must not create a render system.
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
