#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigManager.h"

namespace slingball::test {

// Fresh table state per test, with the table texts served from memory. Every table asset starts
// present and empty; a test writes the texts it needs into `texts` (or erases one to make it
// missing) before the first lookup. `fetched` records the asset names in request order.
class TablesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigManager::ResetForTests();
        fetched.clear();
        for (std::string_view name : ConfigManager::kAllAssets) texts[std::string(name)] = "";
        ConfigManager::SetTextSource([this](std::string_view name) -> std::optional<std::string> {
            fetched.emplace_back(name);
            auto it = texts.find(std::string(name));
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override { ConfigManager::ResetForTests(); }

    std::map<std::string, std::string> texts;
    std::vector<std::string> fetched;
};

// Reads a file of the source tree whole; empty when it is missing.
std::string ReadFile(const std::string& path);

// Serves the shipped table texts from assets/Tables, as the asset store would.
std::optional<std::string> ShippedTableText(std::string_view name);

}  // namespace slingball::test
