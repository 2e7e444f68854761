#pragma once

namespace engine {
class GameObject;
}

namespace slingball {

// What the result panels ask of the scene flow and of the coin bar, each in one place.
namespace ResultFlow {

// Reloads the active scene through the loading screen; the next big level (or the retried one)
// starts in the reloaded scene.
void ReloadActiveScene();

// Pays `coins` (`diamonds`) out of `from` into the wallet, where the player sees them arrive.
void CoinFly(engine::GameObject* from, int coins);
void DiamondFly(engine::GameObject* from, int diamonds);

}  // namespace ResultFlow

}  // namespace slingball
