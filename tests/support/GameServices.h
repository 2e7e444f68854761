#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace testing_support {

// The text of a shipped table ("LevelTemplate"), read straight from the asset folder.
std::optional<std::string> ShippedTable(std::string_view name);

// Clears the process-wide game services a test may have changed: parsed tables, analytics,
// remote settings, application notices and the device settings.
void ResetGameServices();

}  // namespace testing_support
