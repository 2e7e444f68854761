#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace slingball {

// What validate-assets finds about the level layouts under an asset root.
struct LayoutReport {
    // "file: what is wrong" for each layout that lacks "GroundMap" or "ball", or has no active
    // target in one of its variants (Easy, Normal, Hard: the targets outside the groups "1",
    // "2", "3" plus those in the variant's group).
    std::vector<std::string> problems;
    // "missing layout NAME (named by ...)" for each layout a level table names that no asset
    // resolves, one line per layout.
    std::vector<std::string> missing;
    size_t layouts = 0;  // layouts checked
};

// Checks every layout file in the layout folder below `assetRoot`, and the layouts the tables
// LevelTemplate and RealLevelTemplate name. The engine's asset store must be rooted there.
LayoutReport CheckLayouts(const std::filesystem::path& assetRoot);

// The layouts the level tables name that an asset resolves, in name order. The engine's asset
// store must be rooted at the asset folder.
std::vector<std::string> PresentLayouts();

}  // namespace slingball
