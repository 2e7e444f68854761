#pragma once

#include <string>
#include <vector>

#include "app/CanvasWalk.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenFixture.h"

namespace slingball::app_test {

// The reference-size screen fixture with builders for small canvases whose buttons write down
// the order they were clicked in.
class UiFixture : public testing_support::ScreenFixture {
protected:
    // A full-size object under `parent` (a panel or a group).
    engine::GameObject* MakeNode(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType(), parent->transform());
        RT(go)->SetAnchorMin({0, 0});
        RT(go)->SetAnchorMax({1, 1});
        RT(go)->SetSizeDelta({0, 0});
        return go;
    }

    // A 200 × 100 button at `position` from its parent's centre; its clicks go to `clicks`.
    engine::GameObject* MakeButton(const std::string& name, engine::GameObject* parent,
                                   engine::Vector2 position = {0, 0}) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType(), parent->transform());
        RT(go)->SetSizeDelta({200, 100});
        RT(go)->SetAnchoredPosition(position);
        go->AddComponent<engine::Image>();
        std::string label = ScenePath(*go);
        go->AddComponent<engine::Button>()->onClick += [this, label] { clicks.push_back(label); };
        return go;
    }

    engine::Text* MakeText(const std::string& name, engine::GameObject* parent,
                           const std::string& shown) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType(), parent->transform());
        engine::Text* text = go->AddComponent<engine::Text>();
        text->text = shown;
        return text;
    }

    std::vector<std::string> clicks;
};

}  // namespace slingball::app_test
