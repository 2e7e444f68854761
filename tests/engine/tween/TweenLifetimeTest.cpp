#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/tween/TweenFunction.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/engine/tween/TweenFixture.h"

namespace engine::test {
namespace {

// A capture that records when it is destroyed.
struct Witness {
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    std::weak_ptr<int> Watch() const { return alive; }
};

TEST(TweenFunction, EmptyFromNothingNullAndAnEmptyStdFunction) {
    void (*none)() = nullptr;
    const std::vector<std::pair<const char*, TweenFunction<void()>>> empties = [&] {
        std::vector<std::pair<const char*, TweenFunction<void()>>> list;
        list.emplace_back("default", TweenFunction<void()>());
        list.emplace_back("nullptr", nullptr);
        list.emplace_back("empty std::function", std::function<void()>());
        list.emplace_back("null function pointer", none);
        return list;
    }();
    for (const auto& [name, fn] : empties) EXPECT_FALSE(fn) << name;
}

TEST(TweenFunction, CallsAnyCaptureAndDestroysItOnceWhenReleased) {
    Witness witness;
    const std::weak_ptr<int> watch = witness.Watch();
    auto big = std::make_unique<std::string>(200, 'x');  // move-only, larger than inline room
    int calls = 0;
    {
        TweenFunction<int(int)> fn([&calls, w = std::move(witness), s = std::move(big)](int a) {
            ++calls;
            return a + static_cast<int>(s->size());
        });
        EXPECT_EQ(fn(1), 201);
        TweenFunction<int(int)> moved = std::move(fn);
        EXPECT_FALSE(fn);
        EXPECT_EQ(moved(2), 202);
        EXPECT_FALSE(watch.expired());
        moved = nullptr;
        EXPECT_TRUE(watch.expired());
    }
    EXPECT_EQ(calls, 2);
}

using TweenCallbacks = TweenTest;

// What a finished tween held in its callbacks goes with it, also when the tween is killed.
TEST_F(TweenCallbacks, CapturesGoWhenTheTweenEnds) {
    GameObject* go = GameObject::Create("go");
    Witness completed, killed;
    const std::weak_ptr<int> completedWatch = completed.Watch(), killedWatch = killed.Watch();
    DOMoveX(go->transform(), 1, 0.1f).OnComplete([w = std::move(completed)] {});
    Sequence seq = Sequence::Create();
    seq.AppendInterval(1).AppendCallback([w = std::move(killed)] {});
    Frames(10);
    EXPECT_TRUE(completedWatch.expired());
    EXPECT_FALSE(killedWatch.expired());
    seq.Kill();
    Frames(1);
    EXPECT_TRUE(killedWatch.expired());
}

// Empty callbacks handed over as std::function or nullptr are skipped, not called.
TEST_F(TweenCallbacks, EmptyCallbacksAreSkipped) {
    GameObject* go = GameObject::Create("go");
    Tween t = DOMoveX(go->transform(), 1, 0.1f)
                  .OnStart(std::function<void()>())
                  .OnUpdate(nullptr)
                  .OnComplete(std::function<void()>());
    Sequence seq = Sequence::Create();
    seq.AppendCallback(std::function<void()>()).AppendInterval(0.05f);
    Frames(10);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(go->transform()->position().x, 1);
}

// The id is kept by the tween: the text it was given may be gone.
TEST_F(TweenCallbacks, AnIdFromATemporaryTextStaysFindable) {
    GameObject* go = GameObject::Create("go");
    const std::string prefix = "a long turret sequence name, ";
    DOMoveX(go->transform(), 1, 1).SetId(prefix + std::to_string(go->GetInstanceID()));
    Frames(1);
    const std::string id = prefix + std::to_string(go->GetInstanceID());
    EXPECT_TRUE(TweenManager::IsTweening(id));
    EXPECT_EQ(TweenManager::Kill(id), 1);
    EXPECT_FALSE(TweenManager::IsTweening(id));
}

// Many tweens started by a callback during the step (the list grows and moves) leave the
// tweens after it in that step untouched, and start on the next step.
TEST_F(TweenCallbacks, TweensStartedDuringTheStepWaitForTheNext) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 64; ++i) spawned.push_back(GameObject::Create("s"));
    DelayedCall(0, [&] {
        for (GameObject* s : spawned) DOMoveX(s->transform(), 1, 1.0f / 60).SetEase(Ease::Linear);
    });
    DOMoveX(b->transform(), 1, 2.0f / 60).SetEase(Ease::Linear);
    DOMoveX(a->transform(), 1, 1).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(b->transform()->position().x, 0.5f, 1e-4);
    EXPECT_EQ(spawned.front()->transform()->position().x, 0);
    EXPECT_EQ(TweenManager::ActiveCount(), 2 + 64);
    Frames(1);
    for (GameObject* s : spawned) EXPECT_EQ(s->transform()->position().x, 1);
    EXPECT_EQ(b->transform()->position().x, 1);
}

// A completion run by Kill(id, complete) that starts a tween of the same id (the list grows and
// moves) leaves the new one running and still kills the others it matched.
TEST_F(TweenCallbacks, KillWithCompleteLeavesTweensItsCallbacksStart) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<GameObject*> spawned;
    for (int i = 0; i < 64; ++i) spawned.push_back(GameObject::Create("s"));
    DOMoveX(a->transform(), 1, 1).SetId("cycle").OnComplete([&] {
        for (GameObject* s : spawned) DOMoveX(s->transform(), 1, 1).SetId("cycle");
    });
    Tween second = DOMoveX(b->transform(), 1, 1).SetId("cycle");
    Frames(1);
    EXPECT_EQ(TweenManager::Kill("cycle", true), 2);
    EXPECT_EQ(a->transform()->position().x, 1);
    EXPECT_EQ(b->transform()->position().x, 1);
    EXPECT_TRUE(second.IsComplete());
    EXPECT_EQ(TweenManager::ActiveCount(), 64);
    Frames(1);
    EXPECT_GT(spawned.back()->transform()->position().x, 0);
}

}  // namespace
}  // namespace engine::test
