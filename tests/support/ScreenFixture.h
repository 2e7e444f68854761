#pragma once

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A headless engine with a 1080 × 1920 screen (the reference size, so screen pixels and canvas
// units agree) and the basics to build UI on it.
class ScreenFixture : public EngineFixture {
protected:
    void SetUp() override {
        engine::Screen::Reset();
        engine::Screen::SetSize(1080, 1920);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Time::SetTimeScale(1);
        engine::Screen::Reset();
    }

    static const engine::ComponentType& RectType() {
        return *engine::ComponentRegistry::Find("RectTransform");
    }
    static engine::RectTransform* RT(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }

    // A root canvas scaled to the reference resolution.
    engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType());
        go->AddComponent<engine::CanvasScaler>();
        go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
};

}  // namespace testing_support
