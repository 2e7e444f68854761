// Feeds arbitrary bytes to the table text parser as the text of a table with every kind of
// column (texts, numbers, booleans, string-reference lists).
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/ConfigManager.h"
#include "config/ItemSkillTemplate.h"
#include "config/StringTemplate.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::LogCapture quiet;  // data errors are expected; keep the output clean
    quiet.Clear();
    std::string text(reinterpret_cast<const char*>(data), size);
    slingball::ConfigManager::ResetForTests();
    slingball::ConfigManager::SetTextSource(
        [text](std::string_view name) -> std::optional<std::string> {
            if (name.find("StringTemplate") != std::string_view::npos)
                return std::string("a%^%x%-%b%^%y");
            return text;
        });
    slingball::ItemSkillTemplate::Dic();
    slingball::StringTemplate::Dic();
    return 0;
}
