#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"

namespace testing_support {

// What one headless run of the program left behind: its state dump, its analytics events in
// order, its engine log and its exit.
struct GameRun {
    int exitCode = -1;
    std::string output;  // standard output and error
    nlohmann::json dump;
    std::vector<nlohmann::json> events;
    std::string log;

    // The events of that name, in order.
    std::vector<nlohmann::json> Named(const std::string& name) const;
    int Count(const std::string& name) const { return static_cast<int>(Named(name).size()); }
};

// Runs `slingball --headless` with `args`, a fresh data folder, and the script lines (none: no
// script) in the folder `dir`; the nth run of a folder uses files of its own.
GameRun RunHeadless(const TempDir& dir, const std::vector<std::string>& args,
                    const std::vector<std::string>& scriptLines = {});

}  // namespace testing_support
