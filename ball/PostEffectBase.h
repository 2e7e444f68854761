#pragma once

#include <memory>

#include "engine/core/NotCopied.h"
#include "engine/render/PostEffect.h"

namespace engine {
class Material;
class Shader;
}  // namespace engine

namespace slingball {

// Base of the game's camera post effects: the effect's shader and the material made from it.
class PostEffectBase : public engine::PostEffect {
public:
    std::shared_ptr<engine::Shader> shader;

    // The material of `shader`, made on first use (and again when the shader was changed);
    // null while there is no shader or it has no program to run.
    engine::Material* material();

private:
    engine::NotCopied<std::shared_ptr<engine::Material>> _material;  // each copy makes its own
};

}  // namespace slingball
