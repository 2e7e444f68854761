#pragma once

#include "app/CommandLine.h"

namespace slingball {

// Runs the game as the options say (window or headless) and returns the exit code.
int RunGame(const Options& options);

}  // namespace slingball
