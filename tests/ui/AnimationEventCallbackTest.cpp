/*
 * Checks the methods that an animation clip can call on its own object, by playing a real clip
 * rather than calling them directly. Each test names the method in the clip's event, runs engine
 * time past 0.1 s and looks at what changed on the object, its animator or its subscribers.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"
#include "ui/AnimationEventCallback.h"

namespace slingball::ui_test {
namespace {

using engine::GameObject;
using engine::Ref;

// An object whose animator plays one clip with an event calling `function` at 0.1 s.
class AnimationEventCallbackTest : public testing_support::EngineFixture {
protected:
    // Leaves the new object, callback and animator in the fixture's fields, where the tests read
    // them. The clip lasts 0.5 s, so the 0.2 s runs below pass the event once and end before the
    // clip does.
    AnimationEventCallback* Animated(const std::string& function) {
        std::string error;
        auto controller = engine::AnimatorController::FromJson(
            {{"states",
              {{{"name", "panel@In"},
                {"clip",
                 {{"length", 0.5}, {"events", {{{"time", 0.1}, {"function", function}}}}}}}}}},
            "test", error);
        EXPECT_TRUE(controller) << error;
        go = GameObject::Create("panel");
        callback = go->AddComponent<AnimationEventCallback>();
        animator = go->AddComponent<engine::Animator>();
        animator->controller = controller;
        return callback;
    }

    GameObject* go = nullptr;
    AnimationEventCallback* callback = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(AnimationEventCallbackTest, TheEventRaisesTheCallback) {
    // The event finds its method by this exact string, so the spelling has to match the registered
    // one.
    Animated("AminationEventCallback");
    int raised = 0;
    callback->onAnimationEventCallback += [&] { ++raised; };
    RunFor(0.05);
    EXPECT_EQ(raised, 0);
    RunFor(0.1);
    EXPECT_EQ(raised, 1);
}

TEST_F(AnimationEventCallbackTest, WithoutSubscribersTheEventDoesNothing) {
    engine::LogCapture capture;
    Animated("AminationEventCallback");
    RunFor(0.2);
    // The message after << is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
}

TEST_F(AnimationEventCallbackTest, DisableSelfHidesTheObject) {
    Animated("DisableSelf");
    RunFor(0.2);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(AnimationEventCallbackTest, DisableAnimatorStopsTheAnimator) {
    Animated("DisableAnimator");
    RunFor(0.2);
    EXPECT_FALSE(animator->enabled());
    EXPECT_TRUE(go->activeSelf());
    // Without an animator there is nothing to switch off.
    GameObject::Create("plain")->AddComponent<AnimationEventCallback>()->DisableAnimator();
}

TEST_F(AnimationEventCallbackTest, DestroySelfDestroysTheObject) {
    Animated("DestroySelf");
    // `go` dangles once the object is destroyed; the Ref can still be asked and then reads as
    // null.
    Ref<GameObject> ref(go);
    RunFor(0.2);
    EXPECT_FALSE(ref);
}

TEST_F(AnimationEventCallbackTest, ACopyStartsWithoutSubscribers) {
    Animated("AminationEventCallback");
    int raised = 0;
    callback->onAnimationEventCallback += [&] { ++raised; };
    GameObject* copy = engine::Instantiate(*go);
    EXPECT_TRUE(copy->GetComponent<AnimationEventCallback>()->onAnimationEventCallback.Empty());
    // The original still has its subscriber and would raise the count itself, so it is switched
    // off and only the copy's event can fire.
    go->SetActive(false);
    RunFor(0.2);
    EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace slingball::ui_test
