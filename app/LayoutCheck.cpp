/*
 * Checks the level layouts from two sides. Each map file in the layout folder is loaded as a
 * prefab and searched for the objects and targets a level needs in every variant; then each layout
 * named by the level tables is looked up among the assets. Faults of the first kind go into the
 * report's problems, those of the second into its missing list. The same table names also yield
 * the list of layouts that are present.
 */
#include "app/LayoutCheck.h"

#include <algorithm>
#include <array>
#include <map>

#include "config/LevelTemplate.h"
#include "config/RealLevelTemplate.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/level/LevelMapLoader.h"
#include "game/GameLevelRules.h"
#include "game/GameTypes.h"
#include "game/LevelBuild.h"
#include "level/Target.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;

// The numeric values are compared with the group names "1", "2" and "3", so renumbering the enum
// would part the groups from their variants.
constexpr std::array<DifficultyType, 3> kVariants = {DifficultyType::Easy, DifficultyType::Normal,
                                                     DifficultyType::Hard};

// Searches depth first at any level below `go`, switched on or not; `go` itself is not tested.
bool HasDescendant(const engine::GameObject& go, const std::string& name) {
    for (const auto& child : go.children())
        if (child->name() == name || HasDescendant(*child, name)) return true;
    return false;
}

// Active targets per variant: those outside the variant groups count for every variant, those
// inside a group (a direct child "1", "2" or "3" of the root) for its variant only.
std::map<DifficultyType, int> TargetsPerVariant(const engine::GameObject& layout) {
    std::map<DifficultyType, int> counts;
    for (const Target* target : layout.GetComponentsInChildren<Target>(true)) {
        if (!target->enabled()) continue;
        std::string group;
        bool active = true;
        // Climbs from the target to the root. One inactive object on the way rules the target out,
        // except a variant group, whose own switch is ignored: it may be off in the file and still
        // counts for its variant.
        for (const engine::GameObject* g = target->gameObject(); g && g != &layout;
             g = g->parent()) {
            bool isGroup = g->parent() == &layout &&
                           (g->name() == "1" || g->name() == "2" || g->name() == "3");
            if (isGroup)
                group = g->name();
            else if (!g->activeSelf())
                active = false;
        }
        if (!active) continue;
        // Two targets outside the groups and one in group "3" give counts of 2, 2 and 3.
        for (DifficultyType v : kVariants)
            if (group.empty() || group == std::to_string(static_cast<int>(v))) ++counts[v];
    }
    return counts;
}

void CheckLayout(const fs::path& file, const std::string& assetPath,
                 std::vector<std::string>& problems) {
    std::shared_ptr<engine::PrefabAsset> prefab;
    {
        engine::LogCapture capture;  // the map's own faults are reported by the level checks
        prefab = engine::Resources::Load<engine::PrefabAsset>(assetPath);
    }
    // A map that fails to load adds no problem here, though it has been counted as a layout.
    if (!prefab) return;
    const engine::GameObject& root = prefab->Root();
    std::string name = file.generic_string();
    for (const char* required : {"GroundMap", "ball"})
        if (!HasDescendant(root, required))
            problems.push_back(name + ": no \"" + required + "\" object");
    std::map<DifficultyType, int> targets = TargetsPerVariant(root);
    // The index operator yields 0 for a variant that never got an entry.
    for (DifficultyType v : kVariants)
        if (targets[v] == 0)
            problems.push_back(name + ": no active target in the " + ToString(v) +
                               " variant (group \"" + std::to_string(static_cast<int>(v)) +
                               "\" and the objects outside the groups)");
}

// The layouts the level tables name, each with the places that name it, in name order.
std::map<std::string, std::vector<std::string>> NamedLayouts() {
    engine::LogCapture capture;  // table faults are reported by the table checks
    std::map<std::string, std::vector<std::string>> named;
    // Rows without a layout name are passed over. A layout named by several rows collects one
    // entry for each, and the map keeps the names sorted.
    for (const LevelTemplate* row : LevelTemplate::Lis())
        if (!row->realLevel.empty()) named[row->realLevel].push_back("LevelTemplate " + row->key);
    for (const RealLevelTemplate* row : RealLevelTemplate::Lis())
        named[row->key].push_back("RealLevelTemplate");
    return named;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

}  // namespace

LayoutReport CheckLayouts(const fs::path& assetRoot) {
    LayoutReport report;
    // Must precede the first load below, or the maps would be read without these rules.
    engine::SetLevelAssetRules(GameLevelRules());  // layouts load with their objects, as in play
    const std::string folder(LevelBuild::kLayoutFolder);
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code overloads a missing or unreadable folder ends the loop instead of
    // throwing, and the report then counts no layouts.
    for (auto it = fs::directory_iterator(assetRoot / folder, ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (it->is_regular_file(ec) && (ext == ".tmx" || ext == ".tmj"))
            files.push_back(it->path());
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        ++report.layouts;
        // Messages show the path relative to the asset root, while loading uses the name without
        // extension. The folder is joined on as plain text, so it must end in its separator.
        CheckLayout(fs::relative(file, assetRoot), folder + file.stem().string(), report.problems);
    }
    // Catches names in the tables that have no file, which the loop over the files cannot see.
    for (const auto& [layout, places] : NamedLayouts())
        if (!engine::Resources::Exists<engine::PrefabAsset>(folder + layout))
            report.missing.push_back("missing layout " + layout + " (named by " + Joined(places) +
                                     ")");
    return report;
}

// Goes by the tables and not the folder, so a map that no table names is left out; each name
// appears once, in name order.
std::vector<std::string> PresentLayouts() {
    std::vector<std::string> present;
    for (const auto& [layout, places] : NamedLayouts())
        if (engine::Resources::Exists<engine::PrefabAsset>(std::string(LevelBuild::kLayoutFolder) +
                                                           layout))
            present.push_back(layout);
    return present;
}

}  // namespace slingball
