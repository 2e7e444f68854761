/*
 * Makes the effect's material lazily and caches it for as long as the shader stays the same.
 */
#include "ball/PostEffectBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace slingball {

static const engine::ComponentRegistration<PostEffectBase> kPostEffectBase(
    "PostEffectBase", [](auto& t) {
        t.template Base<engine::PostEffect>();
        t.Field("shader", &PostEffectBase::shader);
    });

engine::Material* PostEffectBase::material() {
    std::shared_ptr<engine::Material>& made = *_material;
    if (!shader || !shader->isSupported()) return nullptr;
    // Shaders are compared by pointer, so assigning another shader object replaces the material
    // and drops the values set on the old one.
    if (!made || made->shader != shader) made = std::make_shared<engine::Material>(shader);
    return made.get();
}

}  // namespace slingball
