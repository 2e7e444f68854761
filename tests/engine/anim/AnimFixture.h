#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorTarget.h"

namespace engine::test {

// Records the animation events that reach it.
class EventLog : public Component {
public:
    std::vector<std::string> calls;
    std::function<void()> onPing;

    void Mark(std::string text) { calls.push_back("Mark:" + text); }
    void Hit(int n) { calls.push_back("Hit:" + std::to_string(n)); }
    void Grow(float f) { calls.push_back("Grow:" + std::to_string(f).substr(0, 4)); }
    void Ping() {
        calls.push_back("Ping");
        if (onPing) onPing();
    }
};

// A picture with a colour, a sprite name and a fill amount, as images and renderers have.
class FakeImage : public Component, public ColorTarget {
public:
    Color color = Color::White();
    std::string sprite;
    float fillAmount = 1;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
};

// An engine on a virtual clock with an asset root of its own, removed at the end.
class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "slingball-anim-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
        root = pattern;
        Resources::SetRoot(root);
    }
    ~AnimTest() override {
        Resources::SetRoot("assets");
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void Write(const std::string& path, const std::string& text) {
        std::filesystem::path file = root / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            clock.Advance(seconds);
            engine.Tick();
        }
    }

    // An object with an event log and an animator playing `controllerPath`.
    Animator* MakeAnimated(const std::string& name, const std::string& controllerPath,
                           EventLog** log = nullptr) {
        GameObject* go = GameObject::Create(name);
        auto* events = go->AddComponent<EventLog>();
        if (log) *log = events;
        auto* animator = go->AddComponent<Animator>();
        animator->controller = Resources::Load<AnimatorController>(controllerPath);
        return animator;
    }

    std::filesystem::path root;
    VirtualClock clock;
    Engine engine{{.clock = &clock, .assetRoot = {}}};
};

}  // namespace engine::test
