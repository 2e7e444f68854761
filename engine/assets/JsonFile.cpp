#include "engine/assets/JsonFile.h"

#include <fstream>
#include <system_error>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error,
                                        std::uintmax_t maxBytes) {
    std::error_code ec;
    std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot be read";
        return std::nullopt;
    }
    // A device such as /dev/zero never ends and a directory reads as empty: refuse both.
    if (!std::filesystem::is_regular_file(status)) {
        error = "is not a regular file";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    // Reads one byte past the cap so that a file that grew after the check is refused too.
    std::string text;
    char buffer[64 * 1024];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            error = "is larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
    }
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
    using nlohmann::json;
    // The parser itself does not recurse, but copying, comparing and printing a document do,
    // and so do our tree builders: a nesting 50,000 deep once overflowed the stack.
    bool tooDeep = false;
    json::parser_callback_t depthCheck = [&tooDeep](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start ||
             event == json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            tooDeep = true;
            return false;  // drops the deep value; the document is refused below
        }
        return true;
    };
    try {
        json j = json::parse(text.begin(), text.end(), depthCheck);
        if (tooDeep) {
            error =
                "nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return std::nullopt;
        }
        return j;
    } catch (const json::exception& e) {
        // Syntax faults are parse_errors; a number beyond double's range is an out_of_range.
        error = std::string("is not valid JSON: ") + e.what();
        return std::nullopt;
    }
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) return nlohmann::json(nlohmann::json::value_t::discarded);
    std::optional<nlohmann::json> j = ParseJson(*text, error);
    return j ? std::move(*j) : nlohmann::json(nlohmann::json::value_t::discarded);
}

}  // namespace engine
