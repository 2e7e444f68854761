#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"
#include "game/PlayAssets.h"
#include "skills/SkillType.h"

namespace engine {
class GameObject;
}

namespace slingball {

class BallControl;

// The designers' sandbox: one layout built in the "Sandbox" scene the way the game scene builds
// a level (variant, target count, tile skin, the real ball), with the level's clock but no level
// flow around it: no panels and no next level; the R key builds the layout afresh. On "Game" in
// that scene.
class Sandbox : public engine::Component {
public:
    static constexpr std::string_view kSceneName = "Sandbox";
    static constexpr engine::KeyCode kRestartKey = engine::KeyCode::R;
    // The layout the next sandbox opens with, and its variant (none: the next of the rotation,
    // as in the game).
    static inline std::string LayoutName = "ObjectTest";
    static inline std::optional<DifficultyType> Variant;
    // The skills and levels the sandbox's run owns (a fresh run each time the sandbox opens);
    // none: the run's skills stay as they are.
    static inline std::vector<std::pair<SkillType, int>> Skills;

    engine::Ref<engine::GameObject> mCurrentLevelGo;  // the layout, named "currentLevel"
    engine::Ref<BallControl> ball;

    void Awake() override;
    void Start() override;
    // The level's countdown, as the game scene runs it.
    void Update() override;

private:
    // The run owns exactly Skills (each capped at its table maximum).
    void GiveSkills();

    PlayAssets mPlayAssets;
};

}  // namespace slingball
