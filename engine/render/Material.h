#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

// How a renderer colours what it draws, beyond its own colour: a tint multiplied in, a darkening
// (0 keeps the colour, 1 makes it black) and the silhouette switch, which draws only the shape
// of the picture (its alpha) in the tint colour; shadows use it. Loaded from "X.mat.json":
//   {"tint": [r, g, b, a] or "#RRGGBBAA", "darken": 0.5, "silhouette": true}
class Material : public Asset {
public:
    Color tint = Color::White();
    float darken = 0;
    bool silhouette = false;

    // The colour of a vertex drawn with this material.
    Color Apply(const Color& color) const;

    // Parses the JSON text; nullptr with `error` set on a fault.
    static std::shared_ptr<Material> Parse(const std::string& text, std::string& error);
};

}  // namespace engine
