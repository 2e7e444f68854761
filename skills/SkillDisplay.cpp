/*
 * Turns a SkillType into what a screen shows, with SkillTypeName as the common key for the icon
 * path and the table row. Name and Desc go through Row and TextOf, so a missing row and a missing
 * text both end as an empty string. ShowIcon and SetText accept null, so callers can pass on the
 * result of a lookup unchecked.
 */
#include "skills/SkillDisplay.h"

#include "config/SkillTemplate.h"
#include "config/StringTemplate.h"
#include "core/TolvikUtils.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace slingball {

namespace {

const SkillTemplate* Row(SkillType skill) {
    return SkillTemplate::Tem(std::string(SkillTypeName(skill)));
}

std::string TextOf(const StringTemplate* record) {
    return record ? record->text : std::string();
}

}  // namespace

std::string SkillDisplay::IconPath(SkillType skill) {
    // kIconFolder already ends with the start of the file name, so no separator belongs between
    // the two parts.
    return std::string(kIconFolder) + std::string(SkillTypeName(skill));
}

std::string SkillDisplay::Name(SkillType skill) {
    const SkillTemplate* row = Row(skill);
    return row ? TextOf(row->name) : std::string();
}

std::string SkillDisplay::Desc(SkillType skill) {
    const SkillTemplate* row = Row(skill);
    return row ? TextOf(row->desc) : std::string();
}

void SkillDisplay::ShowIcon(engine::Image* image, SkillType skill) {
    if (!image) return;
    std::shared_ptr<engine::Sprite> sprite =
        engine::Resources::Load<engine::Sprite>(IconPath(skill));
    if (!sprite) return;
    image->sprite = std::move(sprite);
    // Comes after the assignment, because the native size is that of the current sprite.
    image->SetNativeSize();
}

void SkillDisplay::SetText(engine::Text* label, const std::string& text) {
    if (label) label->text = text;
}

engine::Image* SkillDisplay::FindImage(engine::GameObject* root, const char* name) {
    return TolvikUtils::FindComponent<engine::Image>(root, name);
}

engine::Text* SkillDisplay::FindText(engine::GameObject* root, const char* name) {
    return TolvikUtils::FindComponent<engine::Text>(root, name);
}

}  // namespace slingball
