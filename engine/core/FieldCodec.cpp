/*
 * Reads JSON values into floats and colours, and finds game objects by path. The readers return
 * false with a message in error on bad input, and ReadColor hands anything but a string to
 * ReadFloats; ResolveRefPath gives null when a step leads nowhere.
 */
#include "engine/core/FieldCodec.h"

#include <cstdio>

#include "engine/core/GameObject.h"

namespace engine {

// Values not given keep what the caller put in out, which is how defaults work; after a failure
// out may be partly written. For an object, count must be at most 4, as there are four names.
bool ReadFloats(const nlohmann::json& j, float* out, int count, int required, std::string& error) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) < required || static_cast<int>(j.size()) > count) {
            error = "expected " + std::to_string(required) +
                    (required == count ? "" : " to " + std::to_string(count)) + " numbers";
            return false;
        }
        for (size_t i = 0; i < j.size(); ++i) {
            if (!ReadJsonNumber(j[i], out[i], error)) return false;
        }
        return true;
    }
    if (j.is_object()) {
        static const char* kNames[] = {"x", "y", "z", "w"};
        for (int i = 0; i < count; ++i) {
            auto it = j.find(kNames[i]);
            if (it == j.end()) {
                if (i < required) {
                    error = std::string("missing '") + kNames[i] + "'";
                    return false;
                }
                continue;
            }
            if (!ReadJsonNumber(*it, out[i], error)) {
                error = std::string("'") + kNames[i] + "': " + error;
                return false;
            }
        }
        return true;
    }
    error = "expected a list of numbers";
    return false;
}

bool ReadColor(const nlohmann::json& j, Color& out, std::string& error) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        unsigned r, g, b, a = 255;
        // The length is checked because sscanf would ignore extra characters. "#FF8000" reads as
        // 255, 128, 0 with the preset alpha 255, giving about 1, 0.5, 0, 1.
        bool ok = (s.size() == 6 && std::sscanf(s.c_str(), "%2x%2x%2x", &r, &g, &b) == 3) ||
                  (s.size() == 8 && std::sscanf(s.c_str(), "%2x%2x%2x%2x", &r, &g, &b, &a) == 4);
        if (!ok) {
            error = "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
            return false;
        }
        out = {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
        return true;
    }
    // Three numbers are enough, and alpha then stays 1; an object names its channels x, y, z and
    // w.
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, c, 4, 3, error)) return false;
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

GameObject* ResolveRefPath(GameObject* from, std::string_view path) {
    if (!from) return nullptr;
    GameObject* current = from;
    // A leading slash starts at the topmost ancestor, so the next name is looked up among its
    // children.
    if (!path.empty() && path.front() == '/') {
        while (current->parent()) current = current->parent();
        path.remove_prefix(1);
    }
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above the top this is null, which ends the loop and is returned.
            current = current->parent();
            continue;
        }
        GameObject* next = nullptr;
        for (auto& child : current->children())
            if (child->name() == part) {
                next = child.get();
                break;
            }
        current = next;
    }
    return current;
}

}  // namespace engine
