/*
 * Holds the small steps that result panels share: showing parts, setting labels, wiring buttons
 * and filling the level strip. ShowResultLevelInfo reads the level from GameManager and writes it
 * through the two helpers above it.
 */
#include "ui/ResultPanelParts.h"

#include <string>

#include "core/TolvikUtils.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "skills/SkillManager.h"
#include "ui/CustomButton.h"

namespace slingball {

void ShowResultPart(engine::GameObject* root, const char* path, bool shown) {
    TolvikUtils::SetActive(TolvikUtils::FindObject(root, path), shown);
}

void SetResultText(engine::GameObject* root, const char* path, const std::string& text) {
    if (auto* label = TolvikUtils::FindComponent<engine::Text>(root, path)) label->text = text;
}

engine::GameObject* WireResultButton(engine::GameObject* root, const char* name,
                                     const engine::Component& owner, std::function<void()> handler,
                                     bool feedback) {
    auto* button = TolvikUtils::FindComponent<engine::Button>(root, name);
    if (!button) return nullptr;
    if (feedback) TolvikUtils::AddMissingComponent<CustomButton>(button->gameObject());
    // The handler sits on the engine button's click, not on CustomButton's onClick as on the pause
    // screen, so it works with or without the feedback component.
    button->onClick.AddFor(owner, std::move(handler));
    return button->gameObject();
}

void ShowResultLevelInfo(engine::GameObject* panel) {
    engine::GameObject* layer = TolvikUtils::FindObject(panel, "LevelLayer");
    if (!layer) return;
    GameManager& gm = *GameManager::Instance();
    int shownBigLevel = gm.GetCurrentShowBigLevel();
    int subLevel = gm.GetCurrentSubLevel();
    SetResultText(layer, "NowLevel/num", std::to_string(shownBigLevel));
    SetResultText(layer, "NextLevel/num", std::to_string(shownBigLevel + 1));
    for (int i = 1; i <= 3; ++i) {
        engine::GameObject* dot = TolvikUtils::FindObjectByName(layer, std::to_string(i));
        // In sub level 2, dot 1 shows "fill", dot 2 shows "now" and dot 3 shows neither. Both
        // parts are set every time, so nothing remains from an earlier level.
        ShowResultPart(dot, "now", i == subLevel);
        ShowResultPart(dot, "fill", i < subLevel);
    }
    bool chest = SkillManager::Instance()->GetNextCanUnlockSkill() != SkillType::None;
    ShowResultPart(layer, "chestbox", chest);
    // The chest takes precedence, so the two boxes never show together.
    ShowResultPart(layer, "diamondbox", !chest && gm.IsDiamondLevel());
}

}  // namespace slingball
