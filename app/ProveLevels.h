#pragma once

#include "app/CommandLine.h"

namespace slingball {

// `slingball prove-levels [NAME...]`: the built-in player plays each named layout (default:
// every layout the level tables name that exists) in each variant, in the sandbox with a fresh
// data folder (upgrade level 1, no skills), each run a headless child process of this program,
// as many at a time as --jobs says (default: one per core). Prints the table of ProofTable.h
// and returns 0 when every row finished, 1 when one did not, 2 when a name has no layout.
int ProveLevels(const Options& options);

}  // namespace slingball
