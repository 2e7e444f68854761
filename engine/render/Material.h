#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

class RenderImage;
class Shader;

// How a renderer colours what it draws, beyond its own colour: a tint multiplied in, a darkening
// (0 keeps the colour, 1 makes it black) and the silhouette switch, which draws only the shape
// of the picture (its alpha) in the tint colour; shadows use it.
// A material for image passes (post effects) also names a shader and carries the named
// properties its passes read: floats, vectors and images. Loaded from "X.mat.json":
//   {"tint": [r, g, b, a] or "#RRGGBBAA", "darken": 0.5, "silhouette": true,
//    "shader": "Shaders/RadialBlur", "properties": {"_BlurFactor": 1, "_BlurCenter": [0.5, 0.5]}}
// (a property is a number or a vector of 2 to 4 numbers, missing components 0).
class Material : public Asset {
public:
    Color tint = Color::White();
    float darken = 0;
    bool silhouette = false;
    std::shared_ptr<Shader> shader;

    Material() = default;
    explicit Material(std::shared_ptr<Shader> shader) : shader(std::move(shader)) {}

    // The colour of a vertex drawn with this material.
    Color Apply(const Color& color) const;

    // Named properties; reading one that was never set gives 0, a zero vector or null.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<RenderImage> image);
    std::shared_ptr<RenderImage> GetTexture(std::string_view name) const;
    // Whether a property of any kind has the name.
    bool HasProperty(std::string_view name) const;

    // Parses the JSON text; nullptr with `error` set on a fault.
    static std::shared_ptr<Material> Parse(const std::string& text, std::string& error);

private:
    std::map<std::string, float, std::less<>> mFloats;
    std::map<std::string, Vector4, std::less<>> mVectors;
    std::map<std::string, std::shared_ptr<RenderImage>, std::less<>> mTextures;
};

}  // namespace engine
