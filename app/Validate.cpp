/*
 * Runs the checks behind the two validate commands and turns the result into an exit code. Both
 * build an engine on the asset root, load the project settings, then gather faults as lines in one
 * list, `problems`, which is printed at the end. Log lines captured while loading prefabs, scenes
 * and animation controllers join that list, so a fault that is merely logged there still counts.
 */
#include "app/Validate.h"

#include "app/AssetRoot.h"
#include "app/LayoutCheck.h"
#include "app/ScreenLabels.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "config/StringTemplate.h"
#include "config/TableValidator.h"
#include "engine/anim/AnimationEventCheck.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/RequiredAssets.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/level/LevelMapLoader.h"
#include "game/AnimationContract.h"
#include "game/GameLevelRules.h"

namespace slingball {
namespace {

namespace fs = std::filesystem;

// The asset path of a file under the root, without the given extension.
std::string AssetPath(const fs::path& root, const fs::path& file, const std::string& extension) {
    // For example, Effect/ball_hit.prefab.json under the root becomes "Effect/ball_hit".
    // generic_string gives "/" as the separator whatever the platform.
    std::string rel = fs::relative(file, root).generic_string();
    // Cuts by length without looking at the ending, so callers must have tested that the name ends
    // with `extension`; with a shorter path the unsigned subtraction would wrap.
    return rel.substr(0, rel.size() - extension.size());
}

// Loads the project settings (tags and layers the assets name); their faults are problems too.
std::vector<std::string> LoadProjectSettings(const fs::path& root) {
    engine::LogCapture capture;
    // The captured log lines are the fault list, and they are used only when Load reports failure.
    if (engine::ProjectSettings::Load(root / "ProjectSettings.json")) return {};
    return capture.Lines();
}

// The keys that the screens' "@" labels name, as keys both string tables must hold; each names
// the file of its label (a view into `labels`, which must outlive the result).
std::vector<RequiredKey> LabelKeys(const std::vector<ScreenLabel>& labels) {
    // One entry per label with a key: two labels naming the same key give two entries, each with
    // its own file.
    std::vector<RequiredKey> keys;
    for (const ScreenLabel& label : labels)
        if (label.HasKey()) keys.push_back({StringTemplate::kAssetName, label.Name(), label.file});
    return keys;
}

}  // namespace

int ValidateLevels(const Options& options) {
    fs::path root = AssetRoot(options);
    engine::Engine engine({.assetRoot = root});
    std::vector<std::string> problems = LoadProjectSettings(root);
    // A map with problems does not end the loop, so one run reports on each file given.
    for (const std::string& file : options.files) {
        std::vector<std::string> found = engine::ValidateLevelFile(file, GameLevelRules());
        problems.insert(problems.end(), found.begin(), found.end());
    }
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    std::printf("validate-level: %zu map(s) with the assets under %s: %zu problem(s)\n",
                options.files.size(), root.string().c_str(), problems.size());
    return problems.empty() ? 0 : 1;
}

int ValidateAssets(const Options& options) {
    fs::path root = AssetRoot(options);
    // The asset paths passed to Resources::Load below are relative to the root, so the engine has
    // to be set up with it first and live until the checks end.
    engine::Engine engine({.assetRoot = root});
    std::vector<std::string> problems = LoadProjectSettings(root);
    size_t prefabs = 0, scenes = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_regular_file()) continue;
        std::string name = it->path().filename().string();
        std::vector<std::string> found;
        engine::LogCapture capture;  // loading nested assets logs; the problems are collected
        if (name.ends_with(".prefab.json")) {
            ++prefabs;
            std::string path = AssetPath(root, it->path(), ".prefab.json");
            found = engine::ValidatePrefabFile(path, false);
            // The prefab is loaded as an asset as well, because the animation event check works on
            // its object tree; when the load gives nothing, that check is skipped.
            if (auto prefab = engine::Resources::Load<engine::PrefabAsset>(path)) {
                std::vector<std::string> events =
                    engine::CheckAnimationEventReceivers(prefab->Root(), it->path().string());
                found.insert(found.end(), events.begin(), events.end());
            }
        } else if (name.ends_with(".scene.json") && it->path().parent_path() == root / "Scenes") {
            ++scenes;
            found = engine::ValidatePrefabFile(AssetPath(root, it->path(), ".scene.json"), true);
        }
        problems.insert(problems.end(), found.begin(), found.end());
        // Read after the checks above, so that messages from each of them are included. The
        // capture is made anew for each file, so no line is added twice.
        problems.insert(problems.end(), capture.Lines().begin(), capture.Lines().end());
    }
    {
        // Covers assets declared through static RequiredAsset objects, such as the wall hit effect
        // in ball/BallControl.cpp.
        std::vector<std::string> missing = engine::RequiredAssets::Missing();
        problems.insert(problems.end(), missing.begin(), missing.end());
    }
    size_t levels = 0;
    {
        std::vector<std::string> found = engine::ValidateAllLevels(root, GameLevelRules(), &levels);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    size_t controllers = 0;
    {
        engine::LogCapture capture;
        std::vector<std::string> found = AnimationContract::Check(root, &controllers);
        problems.insert(problems.end(), capture.Lines().begin(), capture.Lines().end());
        problems.insert(problems.end(), found.begin(), found.end());
    }
    std::vector<std::pair<std::string, size_t>> rowCounts;
    {
        engine::LogCapture capture;
        const std::vector<ScreenLabel> labels = ScreenLabels(root);
        ValidateTables(problems, rowCounts, root, LabelKeys(labels));
    }
    LayoutReport layouts = CheckLayouts(root);
    problems.insert(problems.end(), layouts.problems.begin(), layouts.problems.end());
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    // Layouts still to be authored are warnings: the game falls back to another layout.
    for (const std::string& m : layouts.missing) std::printf("%s\n", m.c_str());
    for (const auto& [table, rows] : rowCounts)
        std::printf("table %s: %zu rows\n", table.c_str(), rows);
    std::printf(
        "validate-assets: %zu prefabs, %zu scenes, %zu levels, %zu layouts, %zu animation "
        "controllers, %zu tables, %zu assets the code loads by name under %s: "
        "%zu problem(s), %zu missing layout(s)\n",
        prefabs, scenes, levels, layouts.layouts, controllers, rowCounts.size(),
        engine::RequiredAssets::All().size(), root.string().c_str(), problems.size(),
        layouts.missing.size());
    // Missing layouts do not affect the result: 0 problems with 3 missing layouts still returns 0.
    return problems.empty() ? 0 : 1;
}

}  // namespace slingball
