#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Reading a file whole, for the asset loaders and the command line's input files. Each sets
// `error` to a fault that follows the file's name in the caller's report.

// The most bytes a file of ours may hold: far above any real asset, save or script, and small
// enough that a hostile file cannot exhaust memory.
constexpr std::uintmax_t kMaxInputFileBytes = 16u * 1024u * 1024u;

// The deepest nesting of arrays and objects in a JSON document of ours (real ones stay under 20);
// deeper documents are refused before anything walks them recursively.
constexpr int kMaxJsonDepth = 100;

// The contents of the regular file `file`; nothing when it cannot be opened ("cannot be read"),
// is a directory, device or pipe ("is not a regular file"), or holds more than `maxBytes`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::uintmax_t maxBytes = kMaxInputFileBytes);

// `text` as one JSON document; nothing, with `error` "is not valid JSON: <fault>" (a syntax
// error, a number out of range such as 1e400) or "nests deeper than ..." when that fails.
// Never throws.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);

// `file` read and parsed as above; a discarded value, with `error` set, when either fails.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace engine
