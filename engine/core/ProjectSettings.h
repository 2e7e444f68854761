#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The project's tags, 32 named layers with their collision matrix, sorting layers, the UI
// reference resolution and the frame rate, from one JSON file ("ProjectSettings.json" in the
// asset root). Unknown names are reported where they are used.
class ProjectSettings {
public:
    static constexpr int kLayerCount = 32;

    // Loads the file; on a fault logs it (naming the file) and keeps the defaults.
    static bool Load(const std::filesystem::path& file);
    static void ResetToDefaults();

    static const std::vector<std::string>& Tags();
    static bool HasTag(std::string_view tag);

    // The layer's index, or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    static const std::string& LayerToName(int layer);
    // The bit mask of the named layers (unknown names add nothing).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    // Whether objects on the two layers collide.
    static bool LayersCollide(int a, int b);
    static void SetLayersCollide(int a, int b, bool collide);
    // The mask of layers that `layer` collides with.
    static uint32_t CollisionMask(int layer);

    // Sorting layers in drawing order; the index of a name, 0 ("Default") when unknown.
    static const std::vector<std::string>& SortingLayers();
    static int SortingLayerIndex(std::string_view name);

    static int ReferenceWidth();
    static int ReferenceHeight();
    static int FrameRate();
};

}  // namespace engine
