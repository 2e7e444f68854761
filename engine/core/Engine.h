#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/CoroutineRunner.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/LiveList.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

class Component;
class GameObject;

// Where in the frame an engine system runs. A frame is:
//   Input (pointer and UI events) -> fixed steps (FixedUpdate, PhysicsStep, fixed-step routines)
//   -> Start, Update -> due Invokes and routines -> Tweens -> Animation -> LateUpdate -> Render
//   -> end-of-frame routines and EndOfFrame systems -> deferred destroys -> scene loads.
enum class FramePhase { Input, PhysicsStep, Tweens, Animation, Render, EndOfFrame };

struct EngineOptions {
    // The real-time source; null means the steady clock.
    Clock* clock = nullptr;
    std::filesystem::path assetRoot;
};

// The frame loop and the owner of scenes, routines and timers. One exists at a time; the static
// facades (Time, SceneManager, GameObject::Find, ...) reach it as Engine::Current().
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();
    // Counts the engines created in this process; state kept per engine life compares it.
    static uint64_t Generation();

    // Runs one frame.
    void Tick();
    bool InFrame() const { return mInFrame; }

    // Adds a system function to a phase; lower order runs first. Returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveSystem(int id);

    CoroutineRunner& Coroutines() { return mCoroutines; }
    InvokeScheduler& Invokes() { return mInvokes; }

    // Application notices to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    // Sends OnApplicationQuit, then destroys every scene (OnDestroy runs everywhere).
    void Shutdown();

    // Asks the program to end after this frame (the window loop and the runner check it).
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

    // The live components, in the order they woke (for tools and tests).
    size_t LiveComponentCount() const;

    // Destroy at the end of this frame, or after `delay` seconds of game time.
    void QueueDestroy(Object* target, float delay);

    // Keeps a state of this engine (see EngineLocal) until the engine is destroyed: after
    // Shutdown, once the engine is no longer current, newest first.
    void AdoptLocal(std::shared_ptr<void> state);

private:
    friend class Lifecycle;
    friend class SceneManager;
    friend class Component;

    struct System {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        int64_t notBeforeFrame;
    };

    void RunSystems(FramePhase phase);
    void RunFixedSteps();
    void RunStartAndUpdate();
    void RunLateUpdate();
    // Calls `call` on every component of `list` that is live (enabled, not destroyed, on an
    // active object) and that `wants` picks, in wake order; those woken meanwhile wait for the
    // next walk. The scope marking its callbacks as running is made only for those called.
    template <class Call, class Wants>
    void ForEachLive(detail::LiveList list, Call call, Wants wants);
    template <class Call>
    void ForEachLive(Call call);
    // A component woke: it joins the lists of the callbacks its type has.
    void AddLive(Component& component);
    // A component goes: its slots are emptied (closed by Compact at the end of the frame).
    void ForgetLive(Component& component);
    void FlushDestroys();
    void ProcessSceneLoads();
    void LoadSceneNow(const std::string& name, LoadSceneMode mode);
    void Compact();

    EngineOptions mOptions;
    RealClock mRealClock;
    Clock* mClock;
    double mLastNow = 0;
    double mFixedTime = 0;
    bool mInFrame = false;
    bool mQuitRequested = false;
    bool mShutDown = false;

    // Shared, so that a phase runs its systems as they were when it began while they are added
    // and removed; the snapshot's room is kept from phase to phase.
    std::vector<std::shared_ptr<const System>> mSystems;
    std::vector<std::shared_ptr<const System>> mPhaseSystems;
    int mNextSystemId = 0;
    std::vector<std::shared_ptr<void>> mLocals;
    CoroutineRunner mCoroutines;
    InvokeScheduler mInvokes;

    // Indexed by detail::LiveList; freed components leave null slots until Compact.
    std::array<std::vector<Component*>, detail::kLiveListCount> mLive;
    // Whether a list has slots emptied since it was last closed up.
    std::array<bool, detail::kLiveListCount> mLiveHoles{};
    std::vector<Ref<Object>> mPendingDestroys;
    std::vector<Ref<Object>> mSpareDestroys;  // the room of the last batch, for the next
    struct DelayedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<DelayedDestroy> mDelayedDestroys;

    std::vector<std::unique_ptr<Scene>> mScenes;
    std::unique_ptr<Scene> mPersistent;
    Scene* mActiveScene = nullptr;
    std::vector<PendingLoad> mPendingLoads;
    std::map<std::string, SceneManager::Builder, std::less<>> mSceneBuilders;
    Event<Scene*, LoadSceneMode> mSceneLoaded;
    Event<Scene*> mSceneUnloaded;
};

}  // namespace engine
