#pragma once

#include <string>

#include "skills/SkillType.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace slingball {

// How every skill screen shows a skill: its icon "UI/Textures/SkillIcon/SkillIcon_" + name, and
// the `name` and `desc` texts of its skill-table row.
class SkillDisplay {
public:
    static constexpr const char* kIconFolder = "UI/Textures/SkillIcon/SkillIcon_";

    static std::string IconPath(SkillType skill);
    // The row's texts; "" for a skill without a row or text.
    static std::string Name(SkillType skill);
    static std::string Desc(SkillType skill);

    // The image shows the skill's icon at its native size (a missing icon is logged by the
    // asset store and leaves the image as it is). Nothing for no image.
    static void ShowIcon(engine::Image* image, SkillType skill);
    // Sets the text of a label; nothing for no label.
    static void SetText(engine::Text* label, const std::string& text);

    // The Image / Text on the first object of that name below `root` (inactive ones too).
    static engine::Image* FindImage(engine::GameObject* root, const char* name);
    static engine::Text* FindText(engine::GameObject* root, const char* name);
};

}  // namespace slingball
