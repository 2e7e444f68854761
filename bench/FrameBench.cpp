// The game's own costs in the designers' test level ("ObjectTest" in the sandbox, the built-in
// player aiming and launching), each timed beside its floor in the same run: the physics step
// and the whole headless frame against a bare Box2D copy of the same world, the aim line's
// casts against the same casts straight in Box2D, the heap allocations of steady frames, the
// cold and warm build of a layout, every frame of the game scene's sliding level change, and the
// frame with 1, 4 and 16 copies of the level.
// scripts/bench reads the counters of this program into docs/performance.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "app/Autoplay.h"
#include "ball/AimLine.h"
#include "ball/BallControl.h"
#include "bench/AllocationCounter.h"
#include "config/ConfigManager.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Analytics.h"
#include "engine/services/RandomSource.h"
#include "engine/ui/Screen.h"
#include "game/GameManager.h"
#include "game/GameScene.h"
#include "game/LevelBuild.h"
#include "game/Sandbox.h"
#include "platform/GameApplication.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;
// Frames run before measuring: the level is built, the player has aimed and launched.
constexpr int kWarmUpFrames = 240;
constexpr float kCopySpacing = 40;                  // world units between copies of the level
constexpr std::time_t kGameWallClock = 1780315200;  // 2026-06-01T12:00:00Z

// A fresh folder for a run's saves.
std::filesystem::path MakeDataDir() {
    std::string name = (std::filesystem::temp_directory_path() / "slingball-bench.XXXXXX").string();
    if (!mkdtemp(name.data())) return {};
    return name;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The CPU time this thread has used.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The sandbox as `slingball --headless --level ObjectTest --variant 2 --autoplay --seed 7`
// runs it, with `copies - 1` more copies of the layout beside it; or the scene `scene` instead
// (the game scene at the saved level).
class SandboxWorld {
public:
    explicit SandboxWorld(int copies = 1, bool autoplay = true,
                          std::string_view scene = slingball::Sandbox::kSceneName)
        : mEngine(EngineOptions{.clock = &mClock, .assetRoot = SLINGBALL_ASSETS_DIR}) {
        OpenHeadless(7);
        slingball::Sandbox::LayoutName = "ObjectTest";
        slingball::Sandbox::Variant = slingball::DifficultyType::Normal;
        slingball::GameApplication::StartupScene.clear();
        slingball::StartGame();
        SceneManager::LoadScene(std::string(scene));
        Frames(2);
        for (int i = 1; i < copies; ++i) {
            GameObject* holder = GameObject::Create("copy");
            holder->transform()->SetPosition({kCopySpacing * static_cast<float>(i), 0, 0});
            slingball::LevelBuild::SpawnLayout("ObjectTest", holder->transform());
        }
        if (autoplay) mAutoplay.emplace();
        Frames(kWarmUpFrames);
    }
    // Or the whole game as `slingball --headless --autoplay --seed 1` plays it from its start,
    // `frames` frames in (its saves in a fresh folder, its wall clock pinned).
    struct WholeGame {};
    static constexpr WholeGame kWholeGame{};
    SandboxWorld(WholeGame, int frames)
        : mEngine(EngineOptions{.clock = &mClock, .assetRoot = SLINGBALL_ASSETS_DIR}),
          mDataDir(MakeDataDir()) {
        Application::persistentDataPath = mDataDir;
        Time::PinWallClock(kGameWallClock);
        OpenHeadless(1);
        slingball::GameApplication::StartupScene = "GameScene";
        slingball::StartGame();
        mAutoplay.emplace();
        Frames(frames);
    }
    ~SandboxWorld() {
        mEngine.Shutdown();
        PlayerPrefs::Use(nullptr);
        ProjectSettings::ResetToDefaults();
        slingball::ConfigManager::ResetForTests();
        Application::persistentDataPath.clear();
        if (!mDataDir.empty()) std::filesystem::remove_all(mDataDir);
    }

    // The player's part of a frame (the time advanced, its pointer events queued), then the
    // engine's.
    void Play() {
        mClock.Advance(kFrame);
        if (mAutoplay) mAutoplay->BeforeFrame(mClock.Now());
    }
    void Tick() { mEngine.Tick(); }
    void Frame() {
        Play();
        Tick();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    slingball::BallControl* Ball() const {
        GameObject* ball = GameObject::Find("ball");
        return ball ? ball->GetComponent<slingball::BallControl>() : nullptr;
    }

private:
    // The game's services as a headless run starts them: fresh tables and analytics, random
    // sources seeded with `seed`, saves in memory, the project settings, no draw data built.
    void OpenHeadless(int seed) {
        slingball::ConfigManager::ResetForTests();
        Analytics::Reset();
        RandomSource::Seed(seed);
        mPrefs.OpenMemory();
        PlayerPrefs::Use(&mPrefs);
        ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json");
        RenderSystem::Get().SetBackend(std::make_unique<NullRenderBackend>(540, 960));
        RenderSystem::Get().SetBuildsGeometry(false);
        Screen::SetSize(540, 960);
    }

    VirtualClock mClock;
    Engine mEngine;
    PrefsStore mPrefs;
    std::optional<slingball::Autoplay> mAutoplay;
    std::filesystem::path mDataDir;
};

// A bare Box2D world holding copies of every body and fixture of `source`, as they are now,
// with the project's layer matrix as its contact filter (each fixture keeps its layer).
class BareCopy {
public:
    explicit BareCopy(const b2World& source) : mWorld(source.GetGravity()) {
        mWorld.SetContactListener(&mListener);
        mWorld.SetContactFilter(&mFilter);
        for (const b2Body* from = source.GetBodyList(); from; from = from->GetNext()) {
            b2BodyDef def;
            def.type = from->GetType();
            def.position = from->GetPosition();
            def.angle = from->GetAngle();
            def.linearVelocity = from->GetLinearVelocity();
            def.angularVelocity = from->GetAngularVelocity();
            def.linearDamping = from->GetLinearDamping();
            def.angularDamping = from->GetAngularDamping();
            def.gravityScale = from->GetGravityScale();
            def.bullet = from->IsBullet();
            def.fixedRotation = from->IsFixedRotation();
            def.enabled = from->IsEnabled();
            def.awake = from->IsAwake();
            def.allowSleep = from->IsSleepingAllowed();
            b2Body* body = mWorld.CreateBody(&def);
            for (const b2Fixture* f = from->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                const Collider2D* collider = PhysicsWorld::ColliderOf(f);
                const GameObject* owner = collider ? collider->gameObject() : nullptr;
                fd.userData.pointer = static_cast<uintptr_t>(owner ? owner->layer() : 0);
                body->CreateFixture(&fd);
            }
            if (from->GetType() == b2_dynamicBody) {
                b2MassData mass;
                from->GetMassData(&mass);
                body->SetMassData(&mass);
            }
            ++bodies;
        }
    }

    void Step() { mWorld.Step(kStep, 8, 3); }

    // The casts of a circle of `radius` along `path` (from each point towards the next, as far
    // as `distance`), each against every fixture whose box the sweep crosses, as CircleCastAll
    // does; returns the hits, so that nothing is optimised away.
    int CastPath(const std::vector<Vector2>& path, float radius, float distance) {
        int hits = 0;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            b2Vec2 from(path[i].x, path[i].y);
            b2Vec2 dir(path[i + 1].x - from.x, path[i + 1].y - from.y);
            dir.Normalize();
            hits += Cast(from, radius, dir, distance);
        }
        return hits;
    }

    int bodies = 0;

private:
    struct Collector : b2QueryCallback {
        std::vector<b2Fixture*> fixtures;
        bool ReportFixture(b2Fixture* fixture) override {
            fixtures.push_back(fixture);
            return true;
        }
    };

    int Cast(b2Vec2 from, float radius, b2Vec2 dir, float distance) {
        b2Vec2 to = from + distance * dir;
        b2AABB box;
        box.lowerBound = b2Min(from, to) - b2Vec2(radius, radius);
        box.upperBound = b2Max(from, to) + b2Vec2(radius, radius);
        mCollector.fixtures.clear();
        mWorld.QueryAABB(&mCollector, box);
        b2CircleShape circle;
        circle.m_radius = radius;
        b2ShapeCastInput input;
        input.proxyB.Set(&circle, 0);
        input.transformB.Set(from, 0);
        input.translationB = distance * dir;
        int hits = 0;
        for (b2Fixture* f : mCollector.fixtures) {
            if (f->IsSensor()) continue;
            input.transformA = f->GetBody()->GetTransform();
            for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                input.proxyA.Set(f->GetShape(), child);
                b2ShapeCastOutput output;
                if (b2ShapeCast(&output, &input)) ++hits;
            }
        }
        return hits;
    }

    struct Listener : b2ContactListener {
        int events = 0;
        void BeginContact(b2Contact*) override { ++events; }
        void EndContact(b2Contact*) override { ++events; }
    };
    struct LayerFilter : b2ContactFilter {
        bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
            return ProjectSettings::LayersCollide(static_cast<int>(a->GetUserData().pointer),
                                                  static_cast<int>(b->GetUserData().pointer)) &&
                   b2ContactFilter::ShouldCollide(a, b);
        }
    };
    b2World mWorld;
    Listener mListener;
    LayerFilter mFilter;
    Collector mCollector;
};

// Times `measured` and `floor` in turn, one call each an iteration (after the untimed
// `between`), and reports both per call and their ratio.
template <class Measured, class Floor, class Between>
void Alternate(benchmark::State& state, Measured measured, Floor floor, Between between,
               const char* name, const char* floorName) {
    double measuredSeconds = 0, floorSeconds = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between();
        state.ResumeTiming();
        auto t0 = Clock::now();
        measured();
        auto t1 = Clock::now();
        floor();
        auto t2 = Clock::now();
        measuredSeconds += Seconds(t0, t1);
        floorSeconds += Seconds(t1, t2);
        ++rounds;
    }
    if (rounds == 0 || floorSeconds <= 0) return;
    state.counters[std::string(name) + "_us"] = measuredSeconds / rounds * 1e6;
    state.counters[std::string(floorName) + "_us"] = floorSeconds / rounds * 1e6;
    state.counters["ratio"] = measuredSeconds / floorSeconds;
}

// The engine's physics step of the level against the same bodies in bare Box2D.
void BM_LevelStepOverBox2D(benchmark::State& state) {
    SandboxWorld world;
    BareCopy bare(PhysicsWorld::Get().World());
    Alternate(
        state, [] { Physics2D::Simulate(kStep); }, [&] { bare.Step(); }, [] {}, "engine", "box2d");
    state.counters["bodies"] = bare.bodies;
}
BENCHMARK(BM_LevelStepOverBox2D)->Unit(benchmark::kMicrosecond);

// A whole headless frame of play (the engine's part; the player's is not timed) against the
// bare physics step of the same world, timed in turn. The frames that load a scene (the sandbox
// opens its scene anew when the ball is lost, and so builds the level again) are timed apart:
// the frame counters are those of play, load_frame_us and load_frames those of the loads, whose
// cost the rows of the level change and the layout build answer for.
void BM_HeadlessFrameOverStep(benchmark::State& state) {
    SandboxWorld world;
    BareCopy bare(PhysicsWorld::Get().World());
    int64_t loads = 0;
    Subscription counting =
        SceneManager::sceneLoaded().Subscribe([&loads](Scene*, LoadSceneMode) { ++loads; });
    double playSeconds = 0, loadSeconds = 0, floorSeconds = 0;
    int64_t playFrames = 0, loadFrames = 0, rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world.Play();
        state.ResumeTiming();
        const int64_t loadsBefore = loads;
        auto t0 = Clock::now();
        world.Tick();
        auto t1 = Clock::now();
        bare.Step();
        auto t2 = Clock::now();
        if (loads != loadsBefore) {
            loadSeconds += Seconds(t0, t1);
            ++loadFrames;
        } else {
            playSeconds += Seconds(t0, t1);
            ++playFrames;
        }
        floorSeconds += Seconds(t1, t2);
        ++rounds;
    }
    if (playFrames == 0 || floorSeconds <= 0) return;
    const double frame = playSeconds / playFrames, floor = floorSeconds / rounds;
    state.counters["frame_us"] = frame * 1e6;
    state.counters["box2d_us"] = floor * 1e6;
    state.counters["ratio"] = frame / floor;
    state.counters["play_frames"] = static_cast<double>(playFrames);
    state.counters["load_frames"] = static_cast<double>(loadFrames);
    if (loadFrames > 0) state.counters["load_frame_us"] = loadSeconds / loadFrames * 1e6;
}
BENCHMARK(BM_HeadlessFrameOverStep)->Unit(benchmark::kMicrosecond);

// The aim line's path with two reflections from the ball, turning a little every call, against
// the same circle casts in bare Box2D.
void BM_AimLineOverBox2D(benchmark::State& state) {
    SandboxWorld world(1, false);
    slingball::BallControl* ball = world.Ball();
    if (!ball) {
        state.SkipWithError("no ball in the sandbox");
        return;
    }
    BareCopy bare(PhysicsWorld::Get().World());
    const Vector3 at = ball->transform()->position();
    const Vector2 origin(at.x, at.y);
    float angle = 0.3f;
    std::vector<Vector2> path;
    Alternate(
        state,
        [&] {
            angle += 0.01f;
            path = slingball::AimLine::TracePath(origin, {std::cos(angle), std::sin(angle)}, 2);
            benchmark::DoNotOptimize(path.data());
        },
        [&] {
            benchmark::DoNotOptimize(bare.CastPath(path, slingball::AimLine::kBallRadius,
                                                   slingball::AimLine::kCastDistance));
        },
        [] {}, "aim", "box2d");
}
BENCHMARK(BM_AimLineOverBox2D)->Unit(benchmark::kMicrosecond);

// The allocations of frames counted one by one, the frames that load a scene (and the next,
// where its objects start) or change the level (build the next layout, ahead or as it slides
// in) apart from
// the steady frames of play.
class FrameAllocations {
public:
    FrameAllocations()
        : mLoaded(SceneManager::sceneLoaded().Subscribe(
              [this](Scene*, LoadSceneMode) { mSceneLoaded = true; })) {}

    // Runs `frames` frames of `world`, counting the engine's part of each.
    void Count(SandboxWorld& world, int frames) {
        bool startsScene = false;
        for (int i = 0; i < frames; ++i) {
            world.Play();
            const bool changingBefore = LevelChanging();
            const bool builtBefore = NextLayoutBuilt();
            mSceneLoaded = false;
            bench::StartCountingAllocations();
            world.Tick();
            const bench::AllocationCount counted = bench::StopCountingAllocations();
            // The frame after a load starts the new scene's objects, which build its level.
            // So does the frame that builds the next layout ahead of its change.
            const bool buildsAhead = !builtBefore && NextLayoutBuilt();
            const bool load =
                mSceneLoaded || startsScene || changingBefore || LevelChanging() || buildsAhead;
            startsScene = mSceneLoaded;
            Tally& tally = load ? mLoad : mSteady;
            ++tally.frames;
            if (counted.allocations > 0) ++tally.allocatingFrames;
            tally.count.allocations += counted.allocations;
            tally.count.bytes += counted.bytes;
            if (bench::AllocationSitesWanted() > 0) bench::TakeAllocationSites(tally.sites);
        }
    }

    // Per steady frame, the load frames apart (their count and what they allocate in all),
    // and per frame over the whole run; the call sites when asked for (AllocationCounter.h).
    void Report(benchmark::State& state, const char* run) const {
        const auto perFrame = [](int64_t n, int64_t frames) {
            return frames ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
        };
        const int64_t frames = mSteady.frames + mLoad.frames;
        state.counters["allocations_per_frame"] =
            perFrame(mSteady.count.allocations, mSteady.frames);
        state.counters["bytes_per_frame"] = perFrame(mSteady.count.bytes, mSteady.frames);
        state.counters["steady_frames"] = static_cast<double>(mSteady.frames);
        state.counters["steady_frames_allocating"] = static_cast<double>(mSteady.allocatingFrames);
        state.counters["load_frames"] = static_cast<double>(mLoad.frames);
        state.counters["load_allocations"] = static_cast<double>(mLoad.count.allocations);
        state.counters["load_bytes"] = static_cast<double>(mLoad.count.bytes);
        state.counters["run_allocations_per_frame"] =
            perFrame(mSteady.count.allocations + mLoad.count.allocations, frames);
        if (const int top = bench::AllocationSitesWanted(); top > 0) {
            const std::string title(run);
            bench::PrintAllocationSites(mSteady.sites, (title + ", steady frames").c_str(), top,
                                        stderr);
            bench::PrintAllocationSites(mLoad.sites, (title + ", load frames").c_str(), top,
                                        stderr);
        }
    }

private:
    struct Tally {
        int64_t frames = 0;
        int64_t allocatingFrames = 0;  // frames that allocated at all
        bench::AllocationCount count;
        bench::AllocationSites sites;
    };

    static slingball::GameScene* OpenGameScene() {
        GameObject* go = GameObject::Find("GameScene");
        return go ? go->GetComponent<slingball::GameScene>() : nullptr;
    }
    // True while the game scene slides a next level in (from its build to its end).
    static bool LevelChanging() {
        slingball::GameScene* scene = OpenGameScene();
        return scene && scene->mNextLevelGo;
    }
    // True once the game scene has built the layout that slides in next.
    static bool NextLayoutBuilt() {
        slingball::GameScene* scene = OpenGameScene();
        return scene && scene->HasNextLayoutBuilt();
    }

    Tally mSteady, mLoad;
    bool mSceneLoaded = false;
    Subscription mLoaded;
};

// Heap allocations of steady frames of play in the sandbox (the engine's part of each frame),
// over `kCountedFrames`; the frames of its reloads (the ball lost in water) are counted apart.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    constexpr int kCountedFrames = 600;
    SandboxWorld world;
    FrameAllocations allocations;
    for (auto _ : state) allocations.Count(world, kCountedFrames);
    allocations.Report(state, "the sandbox (ObjectTest)");
}
BENCHMARK(BM_SteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same over a stretch of the whole game as the built-in player plays it: big levels 1 to 3
// with their level changes and panels, after the start and the first level's first frames.
void BM_GameSteadyFrameAllocations(benchmark::State& state) {
    constexpr int kStartFrames = 600;
    constexpr int kCountedFrames = 3600;
    SandboxWorld world(SandboxWorld::kWholeGame, kStartFrames);
    FrameAllocations allocations;
    for (auto _ : state) allocations.Count(world, kCountedFrames);
    allocations.Report(state, "the whole game");
}
BENCHMARK(BM_GameSteadyFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(1);

// One build of a level layout (the first of big level 1) and its removal: `cold` after every
// asset no object uses was let go, as at the first level of a run; warm with them kept.
template <bool cold>
void BM_LayoutBuild(benchmark::State& state) {
    SandboxWorld world(1, false);
    GameObject* holder = GameObject::Create("holder");
    holder->transform()->SetPosition({-kCopySpacing, 0, 0});
    double seconds = 0;
    int64_t builds = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            Resources::UnloadUnusedAssets();
            state.ResumeTiming();
        }
        auto t0 = Clock::now();
        GameObject* layout = slingball::LevelBuild::SpawnLayout("L01_1", holder->transform());
        seconds += Seconds(t0, Clock::now());
        ++builds;
        state.PauseTiming();
        Destroy(layout);
        world.Frame();
        state.ResumeTiming();
    }
    if (builds > 0) state.counters["build_ms"] = seconds / builds * 1e3;
}
BENCHMARK(BM_LayoutBuild<true>)->Name("BM_LayoutBuildCold")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutBuild<false>)->Name("BM_LayoutBuildWarm")->Unit(benchmark::kMillisecond);

// How a sliding level change of the game scene starts: right after the scene opened (the next
// layout never loaded, the assets of the first one cached), cold (the asset store emptied: every
// file is read, parsed and decoded again, as at the first level of a run), or warm (the next
// layout already loaded).
enum class ChangeStart { AfterOpen, Cold, Warm };

// The sliding level change in the game scene (big level 1, sub level 1 to 2): every frame from
// the call of GameScene::LoadNextLevel to the end of the slide, the engine's part of each
// timed. Reports the longest frame (and the longest in this thread's CPU time, which leaves
// out the time other programs of a loaded machine took the core), the mean and median frame,
// the frames a change takes and how many of them run over the 8 ms budget.
template <ChangeStart start>
void BM_LevelChange(benchmark::State& state) {
    constexpr double kBudgetMs = 8;
    // Far more than a change takes (a few steps and the one-second slide).
    constexpr int kMaxChangeFrames = 600;
    std::vector<double> frameMs;
    double longestCpuMs = 0;
    int64_t changes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            SandboxWorld world(1, false, slingball::GameScene::kSceneName);
            slingball::GameManager* gm = slingball::GameManager::Instance();
            GameObject* holder = GameObject::Find("GameScene");
            auto* scene = holder ? holder->GetComponent<slingball::GameScene>() : nullptr;
            if (!gm || !scene) {
                state.SkipWithError("no game scene");
                return;
            }
            std::shared_ptr<PrefabAsset> next;
            if (start == ChangeStart::Cold) Resources::SetRoot(Resources::Root());
            if (start == ChangeStart::Warm)
                next = Resources::Load<PrefabAsset>(
                    std::string(slingball::LevelBuild::kLayoutFolder) +
                    gm->GetRealLevel(gm->GetCurrentBigLevel(), gm->subLevel + 1));
            bool finished = false;
            EventHandle done = gm->OnLevelLoadFinish.Add([&finished] { finished = true; });
            for (int i = 0; i < kMaxChangeFrames && !finished; ++i) {
                world.Play();
                const double cpu0 = ThreadCpuSeconds();
                auto t0 = Clock::now();
                if (i == 0) scene->LoadNextLevel();
                world.Tick();
                frameMs.push_back(Seconds(t0, Clock::now()) * 1e3);
                longestCpuMs = std::max(longestCpuMs, (ThreadCpuSeconds() - cpu0) * 1e3);
            }
            gm->OnLevelLoadFinish.Remove(done);
            if (!finished) {
                state.SkipWithError("the level change did not finish");
                return;
            }
            ++changes;
        }
        state.ResumeTiming();
    }
    if (changes == 0) return;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    double total = 0;
    for (double ms : frameMs) total += ms;
    state.counters["longest_ms"] = sorted.back();
    state.counters["longest_cpu_ms"] = longestCpuMs;
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["mean_ms"] = total / static_cast<double>(frameMs.size());
    state.counters["frames_per_change"] = static_cast<double>(frameMs.size()) / changes;
    state.counters["over_budget_frames"] = static_cast<double>(
        sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), kBudgetMs));
}
BENCHMARK(BM_LevelChange<ChangeStart::AfterOpen>)
    ->Name("BM_LevelChangeAfterOpen")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LevelChange<ChangeStart::Cold>)
    ->Name("BM_LevelChangeCold")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_LevelChange<ChangeStart::Warm>)
    ->Name("BM_LevelChangeWarm")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The headless frame with N copies of the level (its objects, turrets and their bullets), the
// ball left where it stands (a launched ball may end the level, and its restart the copies).
void BM_FrameGrowth(benchmark::State& state) {
    SandboxWorld world(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        world.Play();
        state.ResumeTiming();
        world.Tick();
    }
    state.counters["bodies"] = PhysicsWorld::Get().World().GetBodyCount();
    state.counters["contacts"] = PhysicsWorld::Get().World().GetContactCount();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrameGrowth)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
