#pragma once

#include "app/CommandLine.h"

namespace slingball {

// `slingball validate-level FILE...`: loads each map without running it; prints every problem
// as "file: object id or layer: what is wrong"; 0 only when all is well.
int ValidateLevels(const Options& options);

// `slingball validate-assets`: checks the project settings, every prefab, scene, level and
// table under the asset root, and that every asset the code loads by a constant name is there;
// prints problems and a summary; 0 only when all is well.
int ValidateAssets(const Options& options);

}  // namespace slingball
