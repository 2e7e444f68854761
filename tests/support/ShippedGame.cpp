/*
 * Switches the process-wide configuration, saved state and project settings to the shipped data
 * for one test, and back afterwards; each open needs its close.
 */
#include "tests/support/ShippedGame.h"

#include "config/ConfigManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/GameServices.h"

namespace testing_support {

bool OpenShippedGame(engine::PrefsStore& prefs) {
    ResetGameServices();
    slingball::ConfigManager::SetTextSource(
        [](std::string_view name) { return ShippedTable(name); });
    prefs.OpenMemory();
    engine::PlayerPrefs::Use(&prefs);
    return engine::ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json");
}

void CloseShippedGame() {
    // The store belongs to the caller, so the global pointer to it must go first.
    engine::PlayerPrefs::Use(nullptr);
    engine::ProjectSettings::ResetToDefaults();
    ResetGameServices();
}

}  // namespace testing_support
