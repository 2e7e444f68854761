#pragma once

#include <string>

#include "engine/services/Analytics.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace slingball {

class ItemSkillTemplate;

// Small steps the chest room's panel, boxes and key bar share.
namespace ChestRoomParts {

constexpr const char* kSkinPictureFolder = "UI/Textures/Cloth/item/";

// Plays `state` from its start on the animator of `go` (nothing without one).
void Play(engine::GameObject* go, const char* state);
void Play(engine::Animator* animator, const char* state);

// Shows the skin of `row` on the child "Ball" or "Trail" of `root` (by its item type) with
// the picture "UI/Textures/Cloth/item/" + key at its native size, and hides the other child.
void ShowSkinPicture(engine::GameObject* root, const ItemSkillTemplate& row);

// The display name of a skin (its first string-table name; "" without one).
std::string SkinName(const ItemSkillTemplate& row);

// A custom analytics event through the platform facade.
void Report(const std::string& name, const engine::AnalyticsParams& params = {});

}  // namespace ChestRoomParts

}  // namespace slingball
