#pragma once

#include <string>

namespace engine {

// Opens an address in the system's browser or store, where there is a window to leave for:
// false without one (headless runs, tests) or when the system refuses (with `error` set).
bool OpenUrlInSystem(const std::string& url, std::string& error);

}  // namespace engine
