/*
 * Gives tests a shipped table's raw text by its bare name, and one call that returns the
 * process-wide services to a clean start between tests.
 */
#include "tests/support/GameServices.h"

#include <fstream>
#include <iterator>

#include "config/ConfigManager.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppEvents.h"
#include "engine/services/Device.h"
#include "engine/services/RemoteSettings.h"

namespace testing_support {

std::optional<std::string> ShippedTable(std::string_view name) {
    std::ifstream in(std::string(SLINGBALL_ASSETS_DIR) + "/Tables/" + std::string(name) + ".txt",
                     std::ios::binary);
    // A table without a file gives nullopt, while an empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ResetGameServices() {
    slingball::ConfigManager::ResetForTests();
    engine::Analytics::Reset();
    engine::RemoteSettings::Reset();
    engine::AppEvents::Reset();
    engine::Device::Reset();
}

}  // namespace testing_support
