#pragma once

#include <memory>

#include "engine/render/RenderSystem.h"
#include "tests/engine/ui/RecordingBackend.h"
#include "tests/engine/ui/UiFixture.h"

namespace ui_test {

// A UI test whose frames are drawn into a RecordingBackend of the screen's size, with one root
// canvas to build on.
class PaintTestBase : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto owned = std::make_unique<RecordingBackend>(1080, 1920);
        backend = owned.get();
        RenderSystem::Get().SetBackend(std::move(owned));
        canvas = MakeCanvas();
    }

    RecordingBackend* backend = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace ui_test
