/*
 * Shared half of the world renderers: the creation number, the registered sorting fields, the
 * sign-up with the render system and the visibility test. Enabling and disabling add the renderer
 * to that system and remove it. The visibility test compares the subclass's bounds() with the box
 * the system holds from the last frame, and subclasses can build those bounds with WorldBoundsOf.
 */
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

Bounds Renderer::WorldBoundsOf(const Bounds& local) const {
    const Transform* t = transform();
    const uint64_t stamp = t->WorldStamp();
    BoundsCache& cache = *mBounds;
    if (cache.worldStamp == stamp && cache.local.center == local.center &&
        cache.local.size == local.size)
        return cache.world;
    const glm::mat4& m = t->localToWorldMatrix();
    Vector3 lo = local.min(), hi = local.max();
    // Starts as an empty box at one transformed corner and grows over the other three, so it stays
    // axis-aligned under rotation: corners at -1 and 1 turned 45 degrees give about -1.41 to 1.41.
    Bounds out = Bounds{Vector3(m * glm::vec4(lo, 1)), Vector3(0)};
    out.Encapsulate(Vector3(m * glm::vec4(hi.x, lo.y, 0, 1)));
    out.Encapsulate(Vector3(m * glm::vec4(hi.x, hi.y, 0, 1)));
    out.Encapsulate(Vector3(m * glm::vec4(lo.x, hi.y, 0, 1)));
    cache = BoundsCache{local, out, stamp};
    return out;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const RenderSystem* system = RenderSystem::TryGet();
    if (!system || !system->LastVisibleBounds()) return false;
    return bounds().Intersects2D(*system->LastVisibleBounds());
}

void Renderer::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Renderer::OnDisable() {
    // Unlike Get in OnEnable, TryGet can yield null, and then there is nothing to leave.
    if (RenderSystem* system = RenderSystem::TryGet()) system->Unregister(this);
}

}  // namespace engine
