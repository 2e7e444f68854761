/*
 * Keeps the project-wide tags, layers, collision table, sorting layers, reference resolution and
 * frame rate, and loads them from a JSON file. Load fills a separate Settings and puts it in place
 * only once every check has passed; on failure the defaults come back, not the earlier values. The
 * other methods read or change that one shared object. It has no lock, so loading or changing it
 * must not overlap with reads on another thread.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct Settings {
    std::vector<std::string> tags{"Untagged"};
    std::array<std::string, ProjectSettings::kLayerCount> layers{};
    // Bit b of collide[a] tells whether layers a and b collide. The table is kept symmetric, so
    // either order gives the same answer.
    std::array<uint32_t, ProjectSettings::kLayerCount> collide{};
    std::vector<std::string> sortingLayers{"Default"};
    int referenceWidth = 1080;
    int referenceHeight = 1920;
    int frameRate = 60;

    Settings() {
        layers[0] = "Default";
        collide.fill(0xFFFFFFFFu);
    }
};

Settings& S() {
    static Settings settings;
    return settings;
}

}  // namespace

void ProjectSettings::ResetToDefaults() {
    S() = Settings();
}

bool ProjectSettings::Load(const std::filesystem::path& file) {
    std::string error;
    nlohmann::json j = ReadJsonFile(file, error);
    // Logs the reason, restores the defaults and returns false, so a check can end the load in one
    // statement.
    auto fail = [&](const std::string& what) {
        Log::Error("ProjectSettings: " + file.string() + ": " + what + "; using defaults");
        ResetToDefaults();
        return false;
    };
    if (j.is_discarded()) return fail(error);
    if (!j.is_object()) return fail("not a JSON object");
    // Starts from the defaults, so a key absent from the file gets its default and not the value
    // in force before.
    Settings next;
    // The JSON library throws on a missing element or a wrong type; the catch turns that into an
    // ordinary failed load.
    try {
        if (j.contains("tags")) {
            // "Untagged" stays first and appears once: a file listing Player, Untagged, Enemy
            // gives Untagged, Player, Enemy.
            next.tags = {"Untagged"};
            for (auto& t : j.at("tags"))
                if (t.get<std::string>() != "Untagged") next.tags.push_back(t.get<std::string>());
        }
        if (j.contains("layers")) {
            auto& layers = j.at("layers");
            if (!layers.is_array() || layers.size() > kLayerCount)
                return fail("'layers' must be a list of at most 32 names");
            // The names overwrite the slots from 0 up, including "Default"; slots past the end of
            // a shorter list keep their initial names.
            for (size_t i = 0; i < layers.size(); ++i)
                next.layers[i] = layers[i].get<std::string>();
        }
        // Must follow the layers block, because the pairs are looked up among the names just read.
        if (j.contains("ignoreCollisions")) {
            for (auto& pair : j.at("ignoreCollisions")) {
                if (!pair.is_array() || pair.size() != 2)
                    return fail("'ignoreCollisions' entries must be pairs of layer names");
                // Unused slots have empty names, so an empty name is refused; otherwise it would
                // match the first unused slot.
                auto find = [&](const std::string& n) {
                    auto it = std::find(next.layers.begin(), next.layers.end(), n);
                    return it == next.layers.end() || n.empty()
                               ? -1
                               : static_cast<int>(it - next.layers.begin());
                };
                int a = find(pair[0].get<std::string>()), b = find(pair[1].get<std::string>());
                if (a < 0 || b < 0)
                    return fail("'ignoreCollisions' names an unknown layer in " + pair.dump());
                // Both directions are cleared: for layers 8 and 9, collide[8] loses bit 9 and
                // collide[9] loses bit 8. A pair naming one layer twice stops that layer colliding
                // with itself.
                next.collide[a] &= ~(1u << b);
                next.collide[b] &= ~(1u << a);
            }
        }
        if (j.contains("sortingLayers")) {
            // Unlike the tags, the listed names replace "Default" altogether. An empty list puts
            // it back, so index 0 is valid after a load.
            next.sortingLayers.clear();
            for (auto& n : j.at("sortingLayers"))
                next.sortingLayers.push_back(n.get<std::string>());
            if (next.sortingLayers.empty()) next.sortingLayers.push_back("Default");
        }
        if (j.contains("referenceResolution")) {
            // Fewer than two elements makes at() throw, which fails the load; further elements are
            // ignored.
            const auto& size = j.at("referenceResolution");
            std::string fault;
            if (!ReadJsonNumber(size.at(0), next.referenceWidth, fault) ||
                !ReadJsonNumber(size.at(1), next.referenceHeight, fault) ||
                next.referenceWidth <= 0 || next.referenceHeight <= 0)
                return fail("'referenceResolution' must be two positive whole numbers");
        }
        std::string fault;
        if (j.contains("frameRate") && !ReadJsonNumber(j.at("frameRate"), next.frameRate, fault))
            return fail("'frameRate': " + fault);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    S() = std::move(next);
    return true;
}

const std::vector<std::string>& ProjectSettings::Tags() {
    return S().tags;
}

bool ProjectSettings::HasTag(std::string_view tag) {
    return std::find(S().tags.begin(), S().tags.end(), tag) != S().tags.end();
}

int ProjectSettings::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& layers = S().layers;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

// An index out of range gives a reference to a static empty string, the same text as an unnamed
// layer.
const std::string& ProjectSettings::LayerToName(int layer) {
    static const std::string kNone;
    return layer >= 0 && layer < kLayerCount ? S().layers[layer] : kNone;
}

// Names that match no layer add nothing to the mask. Names found at layers 0 and 3 give 1 | 8 = 9.
uint32_t ProjectSettings::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

bool ProjectSettings::LayersCollide(int a, int b) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
    return (S().collide[a] >> b) & 1u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    auto set = [&](int x, int y) {
        if (collide)
            S().collide[x] |= 1u << y;
        else
            S().collide[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

uint32_t ProjectSettings::CollisionMask(int layer) {
    return layer >= 0 && layer < kLayerCount ? S().collide[layer] : 0;
}

const std::vector<std::string>& ProjectSettings::SortingLayers() {
    return S().sortingLayers;
}

// An unknown name falls back to index 0, the first sorting layer, where NameToLayer would return
// -1.
int ProjectSettings::SortingLayerIndex(std::string_view name) {
    auto& layers = S().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

int ProjectSettings::ReferenceWidth() {
    return S().referenceWidth;
}
int ProjectSettings::ReferenceHeight() {
    return S().referenceHeight;
}
int ProjectSettings::FrameRate() {
    return S().frameRate;
}

}  // namespace engine
