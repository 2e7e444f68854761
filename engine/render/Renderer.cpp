#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
uint64_t gNextCreationOrder = 0;
}

static const ComponentRegistration<Renderer> kRenderer("Renderer", [](auto& t) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName);
    t.Field("sortingOrder", &Renderer::sortingOrder);
});

TextureId RenderContext::TextureFor(const Texture& texture) const {
    return system.TextureFor(texture);
}

Renderer::Renderer() : mCreationOrder(++gNextCreationOrder) {}

Renderer::Renderer(const Renderer& other)
    : Component(other),
      sortingLayerName(other.sortingLayerName),
      sortingOrder(other.sortingOrder),
      mCreationOrder(++gNextCreationOrder) {}

int Renderer::SortingLayerIndex() const {
    return ProjectSettings::SortingLayerIndex(sortingLayerName);
}

void Renderer::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Renderer::OnDisable() {
    mVisible = false;
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
