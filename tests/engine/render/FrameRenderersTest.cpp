// The renderers a frame steps and what isVisible answers, with frames that build geometry and
// frames that do not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr Rgba kRed{255, 0, 0, 255};

// A unit box that logs its per-frame step and runs `onStep` once, on its first step.
class StepLogger : public Renderer {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void()> onStep;

    Bounds bounds() const override { return WorldBoundsOf(Bounds{{0, 0, 0}, {1, 1, 0}}); }
    void PrepareFrame() override {
        log->push_back(name());
        if (auto step = std::exchange(onStep, nullptr)) step();
    }
    void Render(RenderContext&) override {}
};

class FrameRenderers : public RenderFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        RenderSystem::Get().SetBuildsGeometry(GetParam());
    }

    StepLogger* AddLogger(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<StepLogger>();
        r->log = &log;
        return r;
    }

    std::vector<std::string> log;
};

// A step that destroys, disables and re-enables, or adds renderers: the frame steps those that
// were enabled when it began and are enabled when their turn comes, a new one from the next
// frame, and the next frame's order is the order they were enabled in.
TEST_P(FrameRenderers, AStepMayDestroyDisableAndEnableOthers) {
    StepLogger* a = AddLogger("a");
    StepLogger* b = AddLogger("b");
    StepLogger* c = AddLogger("c");
    AddLogger("d");
    a->onStep = [&] {
        DestroyImmediate(b->gameObject());
        c->SetEnabled(false);
        c->SetEnabled(true);
        AddLogger("e");
    };
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d"}));
    log.clear();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "c", "e"}));

    // Disabled for good by a step: not stepped after it, in that frame or later.
    log.clear();
    a->onStep = [&] { c->gameObject()->SetActive(false); };
    Frame();
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "d", "e", "a", "d", "e"}));
}

// isVisible tests the renderer's box as it is now against the view of the last frame.
TEST_P(FrameRenderers, VisibilityIsTheBoxNowAgainstTheLastFramesView) {
    SpriteRenderer* inside = AddSprite("inside", SolidSprite(kRed), {0, 0, 0});
    SpriteRenderer* outside = AddSprite("outside", SolidSprite(kRed), {20, 0, 0});
    SpriteRenderer* disabled = AddSprite("disabled", SolidSprite(kRed), {1, 0, 0});
    disabled->SetEnabled(false);
    EXPECT_FALSE(inside->isVisible()) << "no frame yet";

    Frame();
    EXPECT_TRUE(inside->isVisible());
    EXPECT_FALSE(outside->isVisible());
    EXPECT_FALSE(disabled->isVisible());

    // The renderer moving shows at once; the camera moving shows from the next frame.
    outside->transform()->SetPosition({4, 0, 0});
    EXPECT_TRUE(outside->isVisible());
    cameraObject->transform()->SetPosition({-20, 0, -10});
    EXPECT_TRUE(inside->isVisible());
    Frame();
    EXPECT_FALSE(inside->isVisible());
    EXPECT_FALSE(outside->isVisible());

    // A frame without a camera shows nothing.
    cameraObject->transform()->SetPosition({0, 0, -10});
    camera->SetEnabled(false);
    Frame();
    EXPECT_FALSE(inside->isVisible());
    camera->SetEnabled(true);
    Frame();
    EXPECT_TRUE(inside->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BuildingGeometryOrNot, FrameRenderers, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Drawn" : "Undrawn"; });

}  // namespace
}  // namespace engine::test
