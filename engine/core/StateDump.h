#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The sections of the --dump-state snapshot. Each subsystem that has state worth checking from
// a headless run adds a section under its name; the runner collects them at exit.
class StateDump {
public:
    using Section = std::function<nlohmann::json()>;

    // Adds or replaces the section `name`.
    static void AddSection(std::string name, Section section);
    static void RemoveSection(const std::string& name);
    // Every section's current value, by name.
    static nlohmann::json Collect();
};

}  // namespace engine
