/*
 * Settles the asset folder by the first source that is set, without checking that it exists.
 */
#include "app/AssetRoot.h"

#include <cstdlib>

namespace slingball {

std::filesystem::path AssetRoot(const Options& options) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("SLINGBALL_ASSETS")) return env;
    return SLINGBALL_DEFAULT_ASSETS;
}

}  // namespace slingball
