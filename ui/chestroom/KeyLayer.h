#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace slingball {

// The chest keys held, in the level (child "keyLayer" of "Canvas"/"InLevelPanel"): of its
// children "fullKey1".."fullKey3" the first currentKeyNum are shown. A key taken in the level
// jumps from where it lay to its place in the bar.
class KeyLayer : public engine::Component {
public:
    static constexpr const char* kTemplate = "UI/Prefabs/ChestRoom/KeyLayer";
    static constexpr float kJumpPower = 1.0f;
    static constexpr float kJumpDuration = 0.5f;

    int currentKeyNum = 0;

    // Shows the keys held.
    void Awake() override;

    // Adds a key to the player's keys and jumps its picture in from `position` (world). At three
    // keys held the count stays 3 and the third key jumps again.
    void GetNewKey(engine::Vector3 position);

    // The key a level object hands over: to the key bar of the in-level panel when there is
    // one, else straight to the player's keys.
    static void GiveKey(engine::Vector3 position);
};

}  // namespace slingball
