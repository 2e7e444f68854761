#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace slingball {

// Marks a box dropped by the drop-box skill (template kTemplate, otherwise a breakable box).
// The follower lists it in SkillManager::dropBoxObjectList; the box takes itself off the list
// when it breaks or is destroyed, so the follower may drop the next one.
class DropBoxObject : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "Entities/Prefabs/object/tool/realObject/DropBox";

    // Takes this box off SkillManager::dropBoxObjectList (no-op when it is not there).
    void RemoveFromList();

    void OnDestroy() override;
};

}  // namespace slingball
