#pragma once

#include "skills/SkillIconElement.h"
#include "ui/PauseLayer.h"

namespace slingball {

// The developers' pause screen: "UI/Prefabs/PauseLayer/PauseDebugLayer", spawned under "Canvas"
// as "PauseDebugLayer" the first time it is asked for. It pauses like the pause screen and lists
// every skill the registry knows, in value order, one
// "UI/Prefabs/PauseLayer/pauseDebugSkillIconElement" each; "Continue" is the pause screen's.
class PauseDebugLayer : public PauseLayer {
public:
    static constexpr const char* kDebugLayerName = "PauseDebugLayer";
    static constexpr const char* kPath = "UI/Prefabs/PauseLayer/PauseDebugLayer";
    static constexpr const char* kDebugElementPath =
        "UI/Prefabs/PauseLayer/pauseDebugSkillIconElement";

    // Finds or spawns the layer under "Canvas" and pauses on it; nothing without "Canvas".
    static void ShowPauseLayer();

private:
    void FillList() override;
};

// One skill of the developers' list, made like the pause screen's element: icon, name and "X" +
// the held level ("num", hidden at level 0). A press with the primary button adds a level, with
// the secondary button takes one away.
class PauseDebugSkillIconElement : public PauseSkillIconElement {
public:
    void LoadSkill(SkillType skillType, engine::GameObject* pauseLayer);
    void OnPointerDown(engine::PointerEventData& eventData) override;

private:
    void ShowLevel();
};

}  // namespace slingball
