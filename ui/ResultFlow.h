#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace slingball {

// What the result panels ask of the scene flow and of the coin bar, each in one place.
namespace ResultFlow {

// Reloads the active scene through the loading screen; the next big level (or the retried one)
// starts in the reloaded scene.
void ReloadActiveScene();

// The player leaves the big level (a retry after failing, an exit from the pause screen): the
// level-fail report of the layout (which advances the variant rotation) and `eventName` with
// the shown level, the next layout with its variant, the held skills and their count, the
// difficulty counter and the difficulty point.
void ReportLevelLeft(const std::string& eventName);

// Pays `coins` (`diamonds`) out of `from` into the wallet, where the player sees them arrive.
void CoinFly(engine::GameObject* from, int coins);
void DiamondFly(engine::GameObject* from, int diamonds);

}  // namespace ResultFlow

}  // namespace slingball
