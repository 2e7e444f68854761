#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/NotCopied.h"

namespace slingball {

// A how-to-play overlay ("UI/Prefabs/tutorial1", "tutorial2"), opened by the game scene on the
// first big level. It hides while the ball is dead, comes back with the rebirth, and plays
// "tutorial@out" when the level finishes or the touch lesson ends; the end of that clip calls
// DestroySelf.
class Tutorial : public engine::Component {
public:
    static constexpr const char* kOutState = "tutorial@out";

    void Awake() override;

    void Hide();
    void Show();
    // Stops listening to the level and plays the out animation (removed at its end).
    void HideAndDestroy();
    void DestroySelf();

private:
    void Unsubscribe();

    // Reset when the overlay stops listening, before it is destroyed.
    engine::NotCopied<engine::Subscription> mOnFinish, mOnFail, mOnReborn;
};

}  // namespace slingball
