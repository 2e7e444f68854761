#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/CallbackScope.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCallbacks.h"
#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
uint64_t gGeneration = 0;
constexpr double kTimeEpsilon = 1e-7;
// Fixed steps one frame may run at most, so a long stall cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 200;
}  // namespace

Engine::Engine(EngineOptions options) : mOptions(std::move(options)) {
    SB_EXPECT(!gCurrent,
              "Engine: only one engine may exist at a time; destroy the running one "
              "before creating another");
    gCurrent = this;
    ++gGeneration;
    Time::Reset();
    Input::Reset();
    mClock = mOptions.clock ? mOptions.clock : &mRealClock;
    mLastNow = mClock->Now();
    if (!mOptions.assetRoot.empty()) Resources::SetRoot(mOptions.assetRoot);
    SceneManager::CreateScene("Untitled");
}

Engine::~Engine() {
    Shutdown();
    gCurrent = nullptr;
    // The states go newest first; the systems that use them are never called again.
    while (!mLocals.empty()) {
        std::shared_ptr<void> last = std::move(mLocals.back());
        mLocals.pop_back();
    }
}

Engine& Engine::Current() {
    SB_EXPECT(gCurrent,
              "Engine::Current: create an engine::Engine first, or use TryCurrent "
              "where there may be none");
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

uint64_t Engine::Generation() {
    return gGeneration;
}

int Engine::AddSystem(FramePhase phase, std::function<void()> fn, int order) {
    int id = ++mNextSystemId;
    mSystems.push_back(std::make_shared<const System>(System{id, phase, order, std::move(fn)}));
    std::stable_sort(mSystems.begin(), mSystems.end(),
                     [](const auto& a, const auto& b) { return a->order < b->order; });
    return id;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(mSystems, [id](const auto& s) { return s->id == id; });
}

void Engine::RunSystems(FramePhase phase) {
    // Phases never nest (Tick is not re-entered), so one snapshot serves them all.
    mPhaseSystems.clear();
    for (const auto& s : mSystems)
        if (s->phase == phase) mPhaseSystems.push_back(s);
    for (const auto& s : mPhaseSystems) s->fn();
    mPhaseSystems.clear();
}

void Engine::ForEachLive(const std::function<void(Component&)>& fn,
                         bool (*wants)(const Component&)) {
    const size_t count = mLive.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = mLive[i];
        if (!c || c->mDestroyed || !c->mEnabled || !c->mGameObject->activeInHierarchy()) continue;
        if (wants && !wants(*c)) continue;
        CallbackScope running(*c->mGameObject);
        fn(*c);
    }
}

void Engine::Tick() {
    if (!SB_EXPECT(!mInFrame,
                   "Engine::Tick: a frame is already running; do not tick from a "
                   "callback"))
        return;
    mInFrame = true;

    double now = mClock->Now();
    double unscaled = std::max(0.0, now - mLastNow);
    mLastNow = now;
    double clamped = std::min(unscaled, static_cast<double>(Time::kMaximumDeltaTime));
    Time::sFrameCount++;
    Time::sRealtime = now;
    Time::sUnscaledDeltaTime = static_cast<float>(clamped);
    Time::sUnscaledTime += clamped;
    Time::sDeltaTime = static_cast<float>(clamped * Time::sTimeScale);
    Time::sTime += clamped * Time::sTimeScale;

    Input::BeginFrame();
    RunSystems(FramePhase::Input);
    RunFixedSteps();
    RunStartAndUpdate();
    mInvokes.Run();
    mCoroutines.Run(CoroutineRunner::Phase::AfterUpdate);
    RunSystems(FramePhase::Tweens);
    RunSystems(FramePhase::Animation);
    // Most components have no LateUpdate, FixedUpdate or Update of their own: theirs do
    // nothing, so they are not called at all.
    ForEachLive([](Component& c) { c.LateUpdate(); },
                [](const Component& c) { return c.mStarted && (c.Callbacks() & kLateUpdate); });
    RunSystems(FramePhase::Render);
    mCoroutines.Run(CoroutineRunner::Phase::EndOfFrame);
    RunSystems(FramePhase::EndOfFrame);
    FlushDestroys();
    ProcessSceneLoads();
    Compact();

    mInFrame = false;
}

void Engine::RunFixedSteps() {
    // Fixed time follows the scaled frame time in steps of fixedDeltaTime; a zero scale adds no
    // time and so runs no step.
    int steps = 0;
    while (steps < kMaxFixedStepsPerFrame &&
           mFixedTime + Time::sFixedDeltaTime <= Time::sTime + kTimeEpsilon) {
        mFixedTime += Time::sFixedDeltaTime;
        ++steps;
        Time::sInFixedStep = true;
        ForEachLive(
            [](Component& c) { c.FixedUpdate(); },
            [](const Component& c) { return c.mStarted && (c.Callbacks() & kFixedUpdate); });
        RunSystems(FramePhase::PhysicsStep);
        Time::sInFixedStep = false;
        mCoroutines.Run(CoroutineRunner::Phase::AfterFixedStep);
    }
    if (steps == kMaxFixedStepsPerFrame) mFixedTime = Time::sTime;
}

void Engine::RunStartAndUpdate() {
    ForEachLive(
        [](Component& c) {
            c.mStarted = true;
            c.Start();
        },
        [](const Component& c) { return !c.mStarted; });
    ForEachLive([](Component& c) { c.Update(); },
                [](const Component& c) { return c.mStarted && (c.Callbacks() & kUpdate); });
}

void Engine::QueueDestroy(Object* target, float delay) {
    if (delay > 0) {
        mDelayedDestroys.push_back({Time::timeAsDouble() + delay, Ref<Object>(target)});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->mDestroyed) return;
        Lifecycle::MarkDestroyed(*go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (c->mDestroyed) return;
        c->mDestroyed = true;
    }
    mPendingDestroys.push_back(Ref<Object>(target));
    if (!mInFrame) FlushDestroys();
}

void Engine::AdoptLocal(std::shared_ptr<void> state) {
    mLocals.push_back(std::move(state));
}

void Engine::FlushDestroys() {
    const double now = Time::timeAsDouble() + kTimeEpsilon;
    for (auto it = mDelayedDestroys.begin(); it != mDelayedDestroys.end();) {
        if (!it->target) {
            it = mDelayedDestroys.erase(it);
        } else if (it->due <= now) {
            Ref<Object> target = it->target;
            it = mDelayedDestroys.erase(it);
            QueueDestroy(target.Get(), 0);
        } else {
            ++it;
        }
    }
    // Callbacks run by a destruction may destroy more; keep going until nothing is left.
    Lifecycle::DestroyBatch batch;
    while (!mPendingDestroys.empty()) {
        auto batch = std::move(mPendingDestroys);
        mPendingDestroys.clear();
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target))
                Lifecycle::DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(target))
                Lifecycle::DestroyNow(*c);
        }
    }
}

void Engine::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < mLive.size(); ++i) {
        if (!mLive[i]) continue;
        mLive[i]->mLiveIndex = static_cast<long>(out);
        mLive[out++] = mLive[i];
    }
    mLive.resize(out);
}

size_t Engine::LiveComponentCount() const {
    return std::count_if(mLive.begin(), mLive.end(), [](Component* c) { return c != nullptr; });
}

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused) {
    ForEachLive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Shutdown() {
    if (mShutDown) return;
    mShutDown = true;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    FlushDestroys();
    auto destroyScene = [](Scene& scene) {
        while (!scene.mRoots.empty()) Lifecycle::DestroyNow(*scene.mRoots.back());
    };
    for (auto& scene : mScenes) destroyScene(*scene);
    if (mPersistent) destroyScene(*mPersistent);
    mScenes.clear();
    mPersistent.reset();
    mActiveScene = nullptr;
}

}  // namespace engine
