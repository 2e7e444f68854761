#pragma once

#include <string_view>

#include "skills/follow/SkillFollowBase.h"

namespace slingball {

// "SkillDropBox": every release drops a box where the ball is, while fewer boxes than the
// level are in SkillManager.dropBoxObjectList (level 0 drops none). A box leaves the list
// when it breaks or goes, so the next release may drop another.
class DropBoxFollow : public SkillFollowBase {
public:
    static constexpr std::string_view kDropBox = "Entities/Prefabs/object/tool/realObject/DropBox";
    int boxLimit = 4;

    void SkillChange() override;
    void UnTouch() override;
    SkillType GetSkillType() const override { return SkillType::DropBox; }
};

}  // namespace slingball
