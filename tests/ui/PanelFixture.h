#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/support/ScreenFixture.h"
#include "ui/EffectWidget.h"

namespace slingball::ui_test {

// The reference-size screen fixture with helpers to build images and press on them.
class PanelFixture : public testing_support::ScreenFixture {
protected:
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
    // A press and release on the centre of a UI object, as a finger would (what covers it
    // gets the press instead).
    void Click(engine::GameObject* go) {
        engine::Vector2 pixel{-1, -1};
        engine::RectTransformUtility::CenterPixel(*RT(go), pixel);
        Click(pixel.x, pixel.y);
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
