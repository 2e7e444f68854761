/*
 * Keeps one callback per section name in a single map and calls them in name order when Collect
 * builds the JSON object.
 */
#include "engine/core/StateDump.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, StateDump::Section>& Sections() {
    // Built on first use, so static initialisers elsewhere can register sections.
    static std::map<std::string, StateDump::Section> sections;
    return sections;
}
}  // namespace

void StateDump::AddSection(std::string name, Section section) {
    Sections()[std::move(name)] = std::move(section);
}

void StateDump::RemoveSection(const std::string& name) {
    Sections().erase(name);
}

nlohmann::json StateDump::Collect() {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [name, section] : Sections()) out[name] = section();
    return out;
}

}  // namespace engine
