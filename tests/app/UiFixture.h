#pragma once

#include <string>
#include <vector>

#include "app/CanvasWalk.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace slingball::app_test {

// A headless engine with a screen of the reference size and builders for small canvases whose
// buttons write down the order they were clicked in.
class UiFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Screen::Reset();
    }

    static engine::RectTransform* RT(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }

    engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType());
        go->AddComponent<engine::CanvasScaler>();
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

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

private:
    static const engine::ComponentType& RectType() {
        return *engine::ComponentRegistry::Find("RectTransform");
    }
};

}  // namespace slingball::app_test
