#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reading a file whole, for the asset loaders. Both set `error` to a fault that follows the
// file's name in the loader's report.

// The contents of `file`; nothing, with `error` "cannot be read", when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);

// `file` parsed as one JSON document; a discarded value, with `error` "cannot be read" or
// "is not valid JSON", when that fails.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
