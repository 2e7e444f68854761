#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Material;
class RenderImage;

// What one pass of a shader program works with: it draws into `destination` (already the
// backend's target) from `source` and the material's properties.
struct ShaderPassContext {
    RenderBackend& backend;
    const RenderImage& source;
    const RenderImage& destination;
    const Material& material;

    // Draws `image` over the whole destination, stretched to its size and then scaled by
    // `scale` about `center` (fractions of the destination, x right and y up from its bottom-left
    // corner, as post-effect parameters are given), tinted by `color` (its alpha fades it) and
    // combined by `blend`. Invalid images and the output draw nothing.
    void DrawImage(const RenderImage& image, const Color& color = Color::White(),
                   BlendMode blend = BlendMode::Alpha, float scale = 1,
                   Vector2 center = {0.5f, 0.5f}) const;
};

using ShaderPass = std::function<void(const ShaderPassContext&)>;

// A shader: the backends draw no programmable shaders, so a shader asset names a program of
// passes written in C++ and registered under a name (a static ShaderProgramRegistration next to
// the passes). Loaded from "X.shader.json": {"program": "RadialBlur"}; a name that no program
// was registered under is an error of the file.
class Shader : public Asset {
public:
    const std::string& programName() const { return mProgram; }
    int passCount() const { return static_cast<int>(mPasses.size()); }
    // Whether it has a program to run (a shader asset always has; a default-made one not).
    bool isSupported() const { return !mPasses.empty(); }
    // Runs pass `pass`; false when there is no such pass.
    bool RunPass(int pass, const ShaderPassContext& context) const;

    // The shader of a registered program, or null when none has the name.
    static std::shared_ptr<Shader> FromProgram(std::string_view program);
    // Parses the JSON text; nullptr with `error` set on a fault.
    static std::shared_ptr<Shader> Parse(const std::string& text, std::string& error);

    // Registers a program; a later registration of the same name replaces it.
    static void RegisterProgram(std::string name, std::vector<ShaderPass> passes);

private:
    std::string mProgram;
    std::vector<ShaderPass> mPasses;
};

// Registers a shader program from a static object: kBlur("RadialBlur", {pass0, pass1}).
struct ShaderProgramRegistration {
    ShaderProgramRegistration(std::string name, std::vector<ShaderPass> passes) {
        Shader::RegisterProgram(std::move(name), std::move(passes));
    }
};

}  // namespace engine
