/*
 * Writes the error lines for faulty table records and forwards initialization to ConfigManager,
 * which keeps both the log and ConfigManager out of the template header.
 */
#include "config/Table.h"

#include <string>

#include "config/ConfigManager.h"
#include "engine/core/Log.h"

namespace slingball {

// The expected count includes the key, so a table with one column expects 2. The record is still
// built.
void ReportShortRecord(std::string_view table, size_t number, std::string_view key,
                       size_t fieldCount, size_t expected) {
    engine::Log::Error("Table " + std::string(table) + ", record " + std::to_string(number) +
                       " (key \"" + std::string(key) + "\"): " + std::to_string(fieldCount) +
                       " fields where " + std::to_string(expected) +
                       " are expected; the missing fields read as empty");
}

void ReportDuplicateKey(std::string_view table, size_t number, std::string_view key) {
    engine::Log::Error("Table " + std::string(table) + ", record " + std::to_string(number) +
                       " (key \"" + std::string(key) +
                       "\"): the key occurs twice; the later record is dropped");
}

// A record separator at the very end of the text produces such a record: "a%-%" splits into "a"
// and "".
void ReportEmptyRecord(std::string_view table, size_t number) {
    engine::Log::Error("Table " + std::string(table) + ", record " + std::to_string(number) +
                       " (key \"\"): the record is empty; it is skipped");
}

namespace detail {
// Serialize calls this before it marks its table parsed, because storing a text clears that mark.
void RunConfigInitialize() {
    ConfigManager::Initialize();
}
}  // namespace detail

}  // namespace slingball
