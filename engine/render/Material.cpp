/*
 * Holds a material's colour arithmetic, its named properties and its JSON reader. The asset loader
 * registered here reads the file's text and passes it to Parse, which starts from a default
 * material and overwrites just the keys it finds. The first fault makes Parse return null with the
 * error set, so a partly filled material never reaches the caller. Floats, vectors and images live
 * in separate maps, which ReadProperties fills through the same setters that code uses.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/RenderImage.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

std::shared_ptr<Asset> LoadMaterialAsset(const std::filesystem::path& file, std::string_view,
                                         std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    return text ? Material::Parse(*text, error) : nullptr;
}

// The constructor of the constant below registers the loader during static initialisation, so no
// explicit call is needed.
struct MaterialLoaders {
    MaterialLoaders() {
        Resources::RegisterLoader(typeid(Material), ".mat.json", LoadMaterialAsset);
    }
} const kMaterialLoaders;

}  // namespace

Color Material::Apply(const Color& c) const {
    // Code can set darken to any value, so it is clamped here although Parse rejects values
    // outside 0 to 1. With darken 0.25, tint red 0.5 and colour red 0.8 the result is 0.8 * 0.5 *
    // 0.75 = 0.3; alpha takes the tint but not the darkening.
    float keep = 1.f - std::clamp(darken, 0.f, 1.f);
    return Color{c.r * tint.r * keep, c.g * tint.g * keep, c.b * tint.b * keep, c.a * tint.a};
}

namespace {

// The maps compare with std::less<>, so find takes the string_view directly and a std::string is
// built only when a name is first added. Setting a known name again therefore creates no new key.
template <class Map, class Value>
void Put(Map& map, std::string_view name, Value value) {
    auto it = map.find(name);
    if (it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(name), std::move(value));
}

}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    Put(mFloats, name, value);
}

float Material::GetFloat(std::string_view name) const {
    auto it = mFloats.find(name);
    return it != mFloats.end() ? it->second : 0.f;
}

void Material::SetVector(std::string_view name, const Vector4& value) {
    Put(mVectors, name, value);
}

Vector4 Material::GetVector(std::string_view name) const {
    auto it = mVectors.find(name);
    return it != mVectors.end() ? it->second : Vector4(0);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<RenderImage> image) {
    Put(mTextures, name, std::move(image));
}

// Null can also mean that a null image was stored; HasProperty tells the two apart.
std::shared_ptr<RenderImage> Material::GetTexture(std::string_view name) const {
    auto it = mTextures.find(name);
    return it != mTextures.end() ? it->second : nullptr;
}

// The maps are independent, so one name may hold a float, a vector and an image at once.
bool Material::HasProperty(std::string_view name) const {
    return mFloats.count(name) || mVectors.count(name) || mTextures.count(name);
}

namespace {

// A number that a float holds.
bool IsFiniteNumber(const nlohmann::json& j) {
    float unused = 0;
    std::string fault;
    return ReadJsonNumber(j, unused, fault);
}

// Properties read before a faulty one stay set in the material, which is harmless because Parse
// then discards it.
bool ReadProperties(const nlohmann::json& j, Material& material, std::string& error) {
    if (!j.is_object()) {
        error = "'properties' must be an object of numbers and vectors";
        return false;
    }
    for (const auto& [name, value] : j.items()) {
        if (IsFiniteNumber(value)) {
            material.SetFloat(name, value.get<float>());
            continue;
        }
        // The flag starts as the shape test and the loop stops at the first element that is no
        // usable number.
        bool vector = value.is_array() && value.size() >= 2 && value.size() <= 4;
        for (size_t i = 0; vector && i < value.size(); ++i) vector = IsFiniteNumber(value[i]);
        if (!vector) {
            error = "property '" + name + "' must be a number or a vector of 2 to 4 numbers";
            return false;
        }
        // Starting from zero fills the missing components: [3, 4] becomes (3, 4, 0, 0).
        Vector4 v(0);
        for (size_t i = 0; i < value.size(); ++i) v[static_cast<int>(i)] = value[i].get<float>();
        material.SetVector(name, v);
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::Parse(const std::string& text, std::string& error) {
    std::optional<nlohmann::json> parsed = ParseJson(text, error);
    if (!parsed) return nullptr;
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    if (auto it = j.find("tint"); it != j.end() && !ReadColor(*it, material->tint, error)) {
        // ReadColor's own message is kept and prefixed with the key.
        error = "'tint': " + error;
        return nullptr;
    }
    if (auto it = j.find("darken"); it != j.end()) {
        // The type is tested first because get<double> throws on anything but a number. The range
        // is tested as a double, so 1.00000001 is refused instead of rounding to 1 as a float.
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
    if (auto it = j.find("shader"); it != j.end()) {
        if (!it->is_string()) {
            error = "'shader' must be the path of a shader";
            return nullptr;
        }
        // The shader is loaded while the material is parsed, and one that cannot be loaded fails
        // the whole material.
        material->shader = Resources::Load<Shader>(it->get<std::string>());
        if (!material->shader) {
            error = "'shader': cannot load '" + it->get<std::string>() + "'";
            return nullptr;
        }
    }
    if (auto it = j.find("properties"); it != j.end() && !ReadProperties(*it, *material, error))
        return nullptr;
    return material;
}

}  // namespace engine
