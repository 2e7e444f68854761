#pragma once

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorTarget.h"

namespace engine::test {

// An engine on a virtual clock, stepped frame by frame.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            engine.Tick();
        }
    }

    VirtualClock clock;
    Engine engine{{.clock = &clock, .assetRoot = {}}};
};

// The smallest thing with a colour.
class FakeGraphic : public Component, public ColorTarget {
public:
    Color color = Color::White();
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

}  // namespace engine::test
