#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"
#include "ui/EffectWidget.h"

namespace slingball::ui_test {

// A headless engine with a 1080 × 1920 screen (the reference size, so screen pixels and canvas
// units agree) and helpers to build UI and press on it.
class PanelFixture : public testing_support::EngineFixture {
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
    engine::GameObject* MakeCanvas(const std::string& name = "Canvas") {
        engine::GameObject* go = engine::GameObject::Create(name, RectType());
        go->AddComponent<engine::CanvasScaler>();
        go->AddComponent<engine::Canvas>();
        return go;
    }

    // An image anchored at its parent's centre.
    engine::GameObject* MakeImage(const std::string& name, engine::GameObject* parent,
                                  engine::Vector2 position, engine::Vector2 size) {
        engine::GameObject* go = engine::GameObject::Create(name, RectType(), parent->transform());
        RT(go)->SetSizeDelta(size);
        RT(go)->SetAnchoredPosition(position);
        go->AddComponent<engine::Image>();
        return go;
    }

    // Pointer events in screen pixels (y down); each call runs one frame.
    void Pointer(engine::PointerPhase phase, float x, float y) {
        engine::Input::QueuePointer({phase, {x, y}, 0});
        Step();
    }
    void Down(float x, float y) { Pointer(engine::PointerPhase::Down, x, y); }
    void MoveTo(float x, float y) { Pointer(engine::PointerPhase::Move, x, y); }
    void Up(float x, float y) { Pointer(engine::PointerPhase::Up, x, y); }
    void Click(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
};

// A panel that writes down its hooks ("awake name", "start name").
class RecordingPanel : public EffectWidget {
public:
    static inline std::vector<std::string>* log = nullptr;
    bool awoke = false;
    bool started = false;

    void SuperOnAwake() override {
        awoke = true;
        if (log) log->push_back("awake " + gameObject()->name());
    }
    void SuperOnStart() override {
        started = true;
        if (log) log->push_back("start " + gameObject()->name());
    }
};

}  // namespace slingball::ui_test
