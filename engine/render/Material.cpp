#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/core/FieldCodec.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadMaterialAsset(const std::filesystem::path& file, std::string_view,
                                         std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    return text ? Material::Parse(*text, error) : nullptr;
}

struct MaterialLoaders {
    MaterialLoaders() {
        Resources::RegisterLoader(typeid(Material), ".mat.json", LoadMaterialAsset);
    }
} const kMaterialLoaders;

}  // namespace

Color Material::Apply(const Color& c) const {
    float keep = 1.f - std::clamp(darken, 0.f, 1.f);
    return Color{c.r * tint.r * keep, c.g * tint.g * keep, c.b * tint.b * keep, c.a * tint.a};
}

std::shared_ptr<Material> Material::Parse(const std::string& text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    if (auto it = j.find("tint"); it != j.end() && !ReadColor(*it, material->tint, error)) {
        error = "'tint': " + error;
        return nullptr;
    }
    if (auto it = j.find("darken"); it != j.end()) {
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 ||
            it->get<double>() > 1) {
            error = "'darken' must be a number from 0 to 1";
            return nullptr;
        }
        material->darken = it->get<float>();
    }
    if (auto it = j.find("silhouette"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "'silhouette' must be true or false";
            return nullptr;
        }
        material->silhouette = it->get<bool>();
    }
    return material;
}

}  // namespace engine
