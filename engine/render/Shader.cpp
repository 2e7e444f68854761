/*
 * Keeps a registry of named shader programs, each a list of pass functions, and builds Shader
 * assets from it. A .shader.json file supplies just a program name: the loader reads the text,
 * Parse takes out the name and FromProgram looks it up. A program must therefore be registered
 * before a shader naming it is loaded. RunPass then calls one pass with a context, whose DrawImage
 * paints a textured quad through the backend.
 */
#include "engine/render/Shader.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/render/RenderImage.h"

namespace engine {
namespace {

// Built on first use: registrations run from static objects in any order.
std::map<std::string, std::vector<ShaderPass>, std::less<>>& Programs() {
    static std::map<std::string, std::vector<ShaderPass>, std::less<>> programs;
    return programs;
}

std::shared_ptr<Asset> LoadShaderAsset(const std::filesystem::path& file, std::string_view,
                                       std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    return text ? Shader::Parse(*text, error) : nullptr;
}

struct ShaderLoaders {
    ShaderLoaders() { Resources::RegisterLoader(typeid(Shader), ".shader.json", LoadShaderAsset); }
} const kShaderLoaders;

}  // namespace

void ShaderPassContext::DrawImage(const RenderImage& image, const Color& color, BlendMode blend,
                                  float scale, Vector2 center) const {
    // `destination` only gives the size here; the quad lands on the backend's current render
    // target, which must already be selected.
    if (image.IsOutput() || image.texture() == 0 || !destination.IsValid()) return;
    const float w = static_cast<float>(destination.width());
    const float h = static_cast<float>(destination.height());
    // The centre in pixels from the top-left corner (the parameters count y up).
    const float cx = center.x * w, cy = (1.f - center.y) * h;
    // Scaling moves each edge relative to the centre, which stays put: with w 200, center.x 0.5
    // and scale 2, cx is 100 and the edges go to -100 and 300.
    const float x0 = cx - cx * scale, x1 = cx + (w - cx) * scale;
    const float y0 = cy - cy * scale, y1 = cy + (h - cy) * scale;
    const std::vector<RenderVertex> vertices = {{{x0, y0}, color, {0, 0}},
                                                {{x1, y0}, color, {1, 0}},
                                                {{x1, y1}, color, {1, 1}},
                                                {{x0, y1}, color, {0, 1}}};
    static const std::vector<int> kIndices = {0, 1, 2, 0, 2, 3};
    backend.SetBlendMode(blend);
    backend.DrawTriangles(image.texture(), vertices, kIndices);
}

// An index outside 0 to passCount() - 1 runs nothing and returns false.
bool Shader::RunPass(int pass, const ShaderPassContext& context) const {
    if (pass < 0 || pass >= passCount()) return false;
    mPasses[pass](context);
    return true;
}

void Shader::RegisterProgram(std::string name, std::vector<ShaderPass> passes) {
    // Registering a name again replaces its passes for shaders built from then on.
    Programs()[std::move(name)] = std::move(passes);
}

std::shared_ptr<Shader> Shader::FromProgram(std::string_view program) {
    // The map's transparent std::less<> lets a string_view be looked up without building a string.
    auto it = Programs().find(program);
    if (it == Programs().end()) return nullptr;
    auto shader = std::make_shared<Shader>();
    shader->mProgram = it->first;
    shader->mPasses = it->second;
    return shader;
}

std::shared_ptr<Shader> Shader::Parse(const std::string& text, std::string& error) {
    std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed) return nullptr;
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto it = j.find("program");
    if (it == j.end() || !it->is_string()) {
        error = "'program' must name a shader program";
        return nullptr;
    }
    std::shared_ptr<Shader> shader = FromProgram(it->get<std::string>());
    if (!shader) error = "no shader program '" + it->get<std::string>() + "' is registered";
    return shader;
}

}  // namespace engine
