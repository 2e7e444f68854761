/*
 * Keeps the list of assets that code registers by fixed name, and on request reports those for
 * which Resources finds no file.
 */
#include "engine/assets/RequiredAssets.h"

namespace engine {
namespace {

// Built on first use, so registrations from static constructors in other source files work in
// whatever order they run.
std::vector<RequiredAssetEntry>& Entries() {
    static std::vector<RequiredAssetEntry> entries;
    return entries;
}

}  // namespace

void RequiredAssets::Add(std::type_index kind, std::string_view path, std::string_view user) {
    Entries().push_back({kind, std::string(path), std::string(user)});
}

const std::vector<RequiredAssetEntry>& RequiredAssets::All() {
    return Entries();
}

std::vector<std::string> RequiredAssets::Missing() {
    std::vector<std::string> lines;
    for (const RequiredAssetEntry& entry : Entries())
        if (Resources::FindFile(entry.kind, entry.path).empty())
            lines.push_back("no asset \"" + entry.path + "\" (loaded by " + entry.user + ")");
    return lines;
}

}  // namespace engine
