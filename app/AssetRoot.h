#pragma once

#include <filesystem>

#include "app/CommandLine.h"

namespace slingball {

// The asset folder a run uses: --assets, else $SLINGBALL_ASSETS, else the source tree's.
std::filesystem::path AssetRoot(const Options& options);

}  // namespace slingball
