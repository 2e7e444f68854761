#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

namespace ui_test {

using namespace engine;

// A headless engine with a 1080 × 1920 screen unless a test sets another size.
class UiTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Screen::Reset();
        Screen::SetSize(1080, 1920);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::Reset();
    }

    static const ComponentType& RectType() { return *ComponentRegistry::Find("RectTransform"); }

    // A root canvas scaled to the reference resolution.
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* go = GameObject::Create(name, RectType());
        go->AddComponent<CanvasScaler>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }

    static RectTransform* RT(GameObject* go) {
        return static_cast<RectTransform*>(go->transform());
    }

    // A rectangle anchored at its parent's centre.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 position,
                         Vector2 size) {
        GameObject* go = GameObject::Create(name, RectType(), parent->transform());
        RT(go)->SetSizeDelta(size);
        RT(go)->SetAnchoredPosition(position);
        return go;
    }

    GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 position,
                          Vector2 size) {
        GameObject* go = MakeRect(name, parent, position, size);
        go->AddComponent<Image>();
        return go;
    }

    // Pointer events in output pixels; each call runs one frame.
    void Pointer(PointerPhase phase, float x, float y) {
        Input::QueuePointer({phase, {x, y}, 0});
        Step();
    }
    void Down(float x, float y) { Pointer(PointerPhase::Down, x, y); }
    void MoveTo(float x, float y) { Pointer(PointerPhase::Move, x, y); }
    void Up(float x, float y) { Pointer(PointerPhase::Up, x, y); }
    void Click(float x, float y) {
        Down(x, y);
        Up(x, y);
    }
};

// Writes down the press events its object receives ("down Name", "up Name", "click Name").
class PressRecorder : public Component,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
public:
    std::vector<std::string>* log = nullptr;

    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
    void Note(const char* what, PointerEventData&) {
        if (log) log->push_back(std::string(what) + " " + gameObject()->name());
    }
};

// Writes down the drag events its object receives ("begin Name", "drag Name", "end Name") and
// the pointer positions they carried (screen points).
class DragRecorder : public Component,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<Vector2> positions;

    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }

private:
    void Note(const char* what, PointerEventData& e) {
        positions.push_back(e.position);
        if (log) log->push_back(std::string(what) + " " + gameObject()->name());
    }
};

}  // namespace ui_test
