#pragma once

#include "engine/prefs/PrefsStore.h"

namespace testing_support {

// Starts a test of the game world from the shipped data: clears the game services, reads the
// tables from the asset folder, keeps saved state in `prefs` (in memory) and loads the game's
// project settings. Returns false when the project settings do not load.
[[nodiscard]] bool OpenShippedGame(engine::PrefsStore& prefs);

// Undoes OpenShippedGame: no saved state, default project settings, cleared game services.
void CloseShippedGame();

}  // namespace testing_support
