/*
 * Reads files for the table tests byte for byte, in binary mode so that line breaks are not
 * translated and generated tables can be compared exactly.
 */
#include "tests/config/TablesFixture.h"

#include <fstream>
#include <iterator>

namespace slingball::test {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<std::string> ShippedTableText(std::string_view name) {
    std::string path = std::string(SLINGBALL_ASSETS_DIR) + "/Tables/" + std::string(name) + ".txt";
    std::ifstream in(path, std::ios::binary);
    // Nullopt keeps a missing table apart from an empty one, a difference ReadFile does not make.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace slingball::test
