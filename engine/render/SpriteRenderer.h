#pragma once

#include <memory>

#include "engine/render/ColorTarget.h"
#include "engine/render/EnumField.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

template <>
struct FieldCodec<SpriteDrawMode> : EnumFieldCodec<SpriteDrawMode> {
    static constexpr const char* kNames[] = {"Simple", "Sliced", "Tiled"};
};

// Draws a sprite at its object's transform: multiplied by `color` and the material, mirrored
// about the pivot by flipX/flipY. Simple mode draws the sprite at its own size; Sliced stretches
// it to `size` (world units) keeping its borders; Tiled repeats it over `size`.
class SpriteRenderer : public Renderer, public ColorTarget {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    std::shared_ptr<Material> material;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    Bounds bounds() const override;
    void Render(RenderContext& context) override;

    // The local box the sprite covers (before the transform), flips applied.
    Bounds localBounds() const;
};

}  // namespace engine
