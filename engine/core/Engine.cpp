/*
 * Runs the frame loop and decides when components are called and destroyed. Tick advances the
 * values in Time, then runs systems, fixed steps, Start, Update and routines in a set order, and
 * leaves destroys, scene loads and list upkeep to the end. Components sit in one list per
 * callback, which ForEachLive reads by index; ForgetLive therefore only empties slots, and Compact
 * closes them once the frame's walks are over. Shutdown ends the scenes before the adopted states
 * go.
 */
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
// The first engine gets 1, so an EngineLocal that has made nothing yet, with its own 0, does not
// match it.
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
    // From here on TryGet of an EngineLocal returns null, so the states destroyed below do not
    // find each other through it.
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
    // Stable, so systems of equal order keep the order they were added in: with orders 0, 10 and a
    // later 0, the third runs second.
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
    // The snapshot's shared pointers keep a function alive even if it removes its own system; one
    // removed earlier in the same phase still runs this time.
    for (const auto& s : mPhaseSystems) s->fn();
    mPhaseSystems.clear();
}

template <class Call, class Wants>
void Engine::ForEachLive(detail::LiveList list, Call call, Wants wants) {
    // Indexed anew each time: a callback may wake components, which grows the list.
    std::vector<Component*>& components = mLive[list];
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        // The component's own flags first: the object's state is a further memory access.
        if (!c || c->mDestroyed || !c->mEnabled || !wants(*c) ||
            !c->mGameObject->activeInHierarchy())
            continue;
        CallbackScope running(*c->mGameObject);
        call(*c);
    }
}

template <class Call>
void Engine::ForEachLive(Call call) {
    ForEachLive(detail::kAllLive, call, [](const Component&) { return true; });
}

void Engine::AddLive(Component& c) {
    auto add = [&](detail::LiveList list) {
        c.mLiveSlots[list] = static_cast<int32_t>(mLive[list].size());
        mLive[list].push_back(&c);
    };
    add(detail::kAllLive);
    if (!c.mStarted) add(detail::kNotStarted);
    const uint16_t callbacks = c.Callbacks();
    if (callbacks & kUpdate) add(detail::kUpdating);
    if (callbacks & kFixedUpdate) add(detail::kFixedUpdating);
    if (callbacks & kLateUpdate) add(detail::kLateUpdating);
}

void Engine::ForgetLive(Component& c) {
    for (size_t list = 0; list < detail::kLiveListCount; ++list)
        if (c.mLiveSlots[list] >= 0) {
            // Emptied, not erased: erasing would shift the later components, making their
            // remembered slots wrong and letting a walk under way skip one.
            mLive[list][c.mLiveSlots[list]] = nullptr;
            mLiveHoles[list] = true;
        }
}

void Engine::Tick() {
    if (!SB_EXPECT(!mInFrame,
                   "Engine::Tick: a frame is already running; do not tick from a "
                   "callback"))
        return;
    mInFrame = true;

    double now = mClock->Now();
    // A clock that went back counts as no time. The clamp below limits scaled and unscaled time
    // alike, while sRealtime takes the raw reading, so a long stall puts it ahead of them.
    double unscaled = std::max(0.0, now - mLastNow);
    mLastNow = now;
    double clamped = std::min(unscaled, static_cast<double>(Time::kMaximumDeltaTime));
    Time::sFrameCount++;
    Time::sRealtime = now;
    Time::sUnscaledDeltaTime = static_cast<float>(clamped);
    Time::sUnscaledTime += clamped;
    // At a scale of 0.5, a clamped frame of 0.02 s adds 0.01 to sTime and 0.02 to sUnscaledTime.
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
    ForEachLive(
        detail::kLateUpdating, [](Component& c) { c.LateUpdate(); },
        [](const Component& c) { return c.mStarted; });
    RunSystems(FramePhase::Render);
    mCoroutines.Run(CoroutineRunner::Phase::EndOfFrame);
    RunSystems(FramePhase::EndOfFrame);
    // The frame still counts as running, so destroys requested by these callbacks only join the
    // queue, which this call empties before it returns.
    FlushDestroys();
    ProcessSceneLoads();
    Compact();

    mInFrame = false;
}

void Engine::RunFixedSteps() {
    // Fixed time follows the scaled frame time in steps of fixedDeltaTime; a zero scale adds no
    // time and so runs no step.
    int steps = 0;
    // With a step of 0.02, mFixedTime 0 and sTime 0.05, steps run to 0.02 and 0.04, and the
    // remaining 0.01 carries over to the next frame. The tolerance keeps rounding from putting off
    // a step that is just due.
    while (steps < kMaxFixedStepsPerFrame &&
           mFixedTime + Time::sFixedDeltaTime <= Time::sTime + kTimeEpsilon) {
        mFixedTime += Time::sFixedDeltaTime;
        ++steps;
        Time::sInFixedStep = true;
        ForEachLive(
            detail::kFixedUpdating, [](Component& c) { c.FixedUpdate(); },
            [](const Component& c) { return c.mStarted; });
        RunSystems(FramePhase::PhysicsStep);
        Time::sInFixedStep = false;
        mCoroutines.Run(CoroutineRunner::Phase::AfterFixedStep);
    }
    // At the limit the backlog is dropped; otherwise the following frames would have to work it
    // off with many extra steps.
    if (steps == kMaxFixedStepsPerFrame) mFixedTime = Time::sTime;
}

void Engine::RunStartAndUpdate() {
    ForEachLive(
        detail::kNotStarted,
        [](Component& c) {
            // Set before Start, so that another walk begun from inside it would not start the
            // component twice.
            c.mStarted = true;
            c.Start();
        },
        [](const Component& c) { return !c.mStarted; });
    // A component woken by one of the Starts may already be in this list; the mStarted test holds
    // back its Update until its own Start has run in a later frame.
    ForEachLive(
        detail::kUpdating, [](Component& c) { c.Update(); },
        [](const Component& c) { return c.mStarted; });
}

void Engine::QueueDestroy(Object* target, float delay) {
    // A delayed target is not marked yet: it stays in use until FlushDestroys finds it due and
    // queues it again with delay 0.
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
        if (Transform* t = c->transform()) t->TellWatchers();
    }
    mPendingDestroys.push_back(Ref<Object>(target));
    // Between frames there is no end of frame to wait for, so the queue is flushed at once.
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
        std::vector<Ref<Object>> batch = std::move(mSpareDestroys);
        batch.clear();
        // Requests made while this batch is destroyed go to the emptied pending list and form the
        // next batch, so the one being walked does not change.
        batch.swap(mPendingDestroys);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;
            if (auto* go = dynamic_cast<GameObject*>(target))
                Lifecycle::DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(target))
                Lifecycle::DestroyNow(*c);
        }
        batch.clear();
        mSpareDestroys = std::move(batch);
    }
}

void Engine::Compact() {
    for (size_t list = 0; list < detail::kLiveListCount; ++list) {
        std::vector<Component*>& components = mLive[list];
        // Only a list with emptied slots needs closing up, and the list of those to start
        // whenever it holds any (they may have started this frame).
        if (list == detail::kNotStarted ? components.empty() : !mLiveHoles[list]) continue;
        mLiveHoles[list] = false;
        // Closes gaps in place, keeping the order: A, null, C becomes A, C, and C's slot changes
        // from 2 to 1. The write position never passes the read position, so no unread entry is
        // lost.
        size_t out = 0;
        for (Component* c : components) {
            if (!c) continue;
            // A started component has left the list of those to start.
            if (list == detail::kNotStarted && c->mStarted) {
                // Without this, ForgetLive would later empty a slot that may by then belong to
                // another component.
                c->mLiveSlots[list] = -1;
                continue;
            }
            c->mLiveSlots[list] = static_cast<int32_t>(out);
            components[out++] = c;
        }
        components.resize(out);
    }
}

size_t Engine::LiveComponentCount() const {
    const std::vector<Component*>& all = mLive[detail::kAllLive];
    return std::count_if(all.begin(), all.end(), [](Component* c) { return c != nullptr; });
}

void Engine::NotifyApplicationPause(bool paused) {
    ForEachLive([paused](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::NotifyApplicationFocus(bool focused) {
    ForEachLive([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::Shutdown() {
    if (mShutDown) return;
    // Set first, so that a callback calling Shutdown again, or the destructor after an explicit
    // call, does nothing more.
    mShutDown = true;
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
    FlushDestroys();
    // Relies on DestroyNow taking the root out of mRoots, or the loop would not end. The list is
    // read anew each time, so roots added by a destruction go too.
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
