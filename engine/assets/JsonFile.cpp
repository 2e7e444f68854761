#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) return nlohmann::json(nlohmann::json::value_t::discarded);
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) error = "is not valid JSON";
    return j;
}

}  // namespace engine
