// The cost of one physics step in a level-sized world — about 200 ground tiles merged into
// outlines, one bouncing ball, 20 bullets at 45 units/s and 10 trigger zones — through the
// engine (sync, Box2D step, write-back, contact delivery) and the same bodies in a bare Box2D
// world, so the engine's own overhead shows as a ratio. Then crowds of N bodies (a swarm inside
// one trigger zone, a pile resting on each other), stepped and destroyed, to show how the cost
// grows with N up to the world's body limit.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProjectSettings.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tilemap/TileOutline.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapCollider2D.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kBullets = 20;
constexpr int kTriggers = 10;

// A closed level 20 wide and 36 high with platforms and loose blocks inside.
std::vector<Vector2Int> LevelCells() {
    std::vector<Vector2Int> cells;
    for (int x = 0; x < 20; ++x) {
        cells.push_back({x, 0});
        cells.push_back({x, 35});
    }
    for (int y = 1; y < 35; ++y) {
        cells.push_back({0, y});
        cells.push_back({19, y});
    }
    for (int p = 0; p < 6; ++p)
        for (int x = 0; x < 12; ++x) cells.push_back({(p % 2 ? 7 : 1) + x, 5 + p * 5});
    for (int i = 0; i < 20; ++i) cells.push_back({3 + (i * 7) % 14, 3 + (i * 11) % 30});
    return cells;
}

Vector2 BulletStart(int i) {
    return {2.5f + (i % 5) * 3.f, 2.f + (i / 5) * 5.f + 0.5f};
}
Vector2 BulletVelocity(int i) {
    float a = 0.3f + i * 0.77f;
    return {45 * std::cos(a), 45 * std::sin(a)};
}
Vector2 TriggerCenter(int i) {
    return {4.5f + (i % 3) * 5.f, 3.5f + i * 3.f};
}

// Counts what it hears, so that delivery is part of the measured cost.
class Counter : public Component {
public:
    int events = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++events; }
    void OnTriggerExit2D(Collider2D&) override { ++events; }
    void OnCollisionEnter2D(Collision2D&) override { ++events; }
    void OnCollisionExit2D(Collision2D&) override { ++events; }
};

// Destroys its targets in its first Update.
class Reaper : public Component {
public:
    std::vector<GameObject*> targets;
    void Update() override {
        for (GameObject* go : targets) Destroy(go);
        targets.clear();
    }
};

// The level through the engine's components.
class EngineLevel {
public:
    EngineLevel() : mEngine(EngineOptions{&mClock, SLINGBALL_ASSETS_DIR}) {
        ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json");
        auto bouncy = std::make_shared<PhysicsMaterial2D>(0.f, 1.f);
        GameObject* ground = GameObject::Create("GroundMap");
        ground->SetLayer(ProjectSettings::NameToLayer("Wall"));
        auto* map = ground->AddComponent<Tilemap>();
        auto tile = std::make_shared<Tile>();
        tile->colliderType = TileColliderType::Grid;
        for (Vector2Int c : LevelCells()) map->SetTile({c.x, c.y, 0}, tile);
        tiles = map->tileCount();
        ground->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
        ground->AddComponent<TilemapCollider2D>();

        auto addBody = [&](const char* name, const char* layer, Vector2 p, Vector2 v, float r) {
            GameObject* go = GameObject::Create(name);
            go->SetLayer(ProjectSettings::NameToLayer(layer));
            go->transform()->SetPosition({p.x, p.y, 0});
            auto* rb = go->AddComponent<Rigidbody2D>();
            rb->SetVelocity(v);
            rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
            auto* circle = go->AddComponent<CircleCollider2D>();
            circle->SetRadius(r);
            circle->SetSharedMaterial(bouncy);
            go->AddComponent<Counter>();
        };
        addBody("ball", "Ball", {10.3f, 2.7f}, {6, 8}, 0.3f);
        for (int i = 0; i < kBullets; ++i)
            addBody("bullet", "Bullet", BulletStart(i), BulletVelocity(i), 0.1f);
        for (int i = 0; i < kTriggers; ++i) {
            GameObject* zone = GameObject::Create("coin");
            zone->SetLayer(ProjectSettings::NameToLayer("Item"));
            Vector2 c = TriggerCenter(i);
            zone->transform()->SetPosition({c.x, c.y, 0});
            auto* box = zone->AddComponent<BoxCollider2D>();
            box->SetIsTrigger(true);
            zone->AddComponent<Counter>();
        }
        Physics2D::Simulate(kStep);
    }
    ~EngineLevel() { ProjectSettings::ResetToDefaults(); }

    void Step() { Physics2D::Simulate(kStep); }
    int tiles = 0;

private:
    VirtualClock mClock;
    Engine mEngine;
};

// The same bodies straight in Box2D.
class BareLevel {
public:
    BareLevel() : mWorld(b2Vec2(0, 0)) {
        mWorld.SetContactListener(&mListener);
        b2BodyDef groundDef;
        b2Body* ground = mWorld.CreateBody(&groundDef);
        for (const auto& loop : TraceCellOutlines(LevelCells())) {
            std::vector<b2Vec2> v;
            for (Vector2Int p : loop)
                v.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
            b2ChainShape chain;
            chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
            b2FixtureDef fd;
            fd.shape = &chain;
            fd.friction = 0.4f;
            ground->CreateFixture(&fd);
        }
        auto addBody = [&](Vector2 p, Vector2 v, float r, uint16 category, uint16 mask) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.linearVelocity.Set(v.x, v.y);
            def.bullet = true;
            b2Body* body = mWorld.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = r;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.friction = 0;
            fd.restitution = 1;
            fd.filter.categoryBits = category;
            fd.filter.maskBits = mask;
            body->CreateFixture(&fd);
        };
        addBody({10.3f, 2.7f}, {6, 8}, 0.3f, 0x2, 0xFFFF);
        for (int i = 0; i < kBullets; ++i)
            addBody(BulletStart(i), BulletVelocity(i), 0.1f, 0x4, 0xFFFB);
        b2BodyDef zonesDef;
        b2Body* zones = mWorld.CreateBody(&zonesDef);
        for (int i = 0; i < kTriggers; ++i) {
            b2PolygonShape box;
            Vector2 c = TriggerCenter(i);
            box.SetAsBox(0.5f, 0.5f, b2Vec2(c.x, c.y), 0);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = true;
            zones->CreateFixture(&fd);
        }
        Step();
    }
    void Step() { mWorld.Step(kStep, 8, 3); }

private:
    struct Listener : b2ContactListener {
        int events = 0;
        void BeginContact(b2Contact*) override { ++events; }
        void EndContact(b2Contact*) override { ++events; }
    };
    b2World mWorld;
    Listener mListener;
};

void BM_EngineStep(benchmark::State& state) {
    EngineLevel level;
    for (auto _ : state) level.Step();
    state.counters["tiles"] = level.tiles;
}
BENCHMARK(BM_EngineStep)->Unit(benchmark::kMicrosecond);

void BM_BareBox2DStep(benchmark::State& state) {
    BareLevel level;
    for (auto _ : state) level.Step();
}
BENCHMARK(BM_BareBox2DStep)->Unit(benchmark::kMicrosecond);

// Both worlds stepped in turn, timed separately: the engine's cost per step over Box2D's.
void BM_EngineOverBox2D(benchmark::State& state) {
    EngineLevel engineLevel;
    BareLevel bareLevel;
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, bareSeconds = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        engineLevel.Step();
        auto t1 = Clock::now();
        bareLevel.Step();
        auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++steps;
    }
    if (steps > 0 && bareSeconds > 0) {
        state.counters["engine_us"] = engineSeconds / steps * 1e6;
        state.counters["box2d_us"] = bareSeconds / steps * 1e6;
        state.counters["ratio"] = engineSeconds / bareSeconds;
    }
}
BENCHMARK(BM_EngineOverBox2D)->Unit(benchmark::kMicrosecond);

// N bodies through the engine: `Swarm` puts small bullets apart from each other inside one big
// trigger zone (N trigger pairs, none between the bullets); `Pile` packs balls of radius 0.3 in
// rows 0.5 apart that push each other (about 4 contacts a ball); `Stack` piles kinematic boxes
// on one spot, moving together (every pair overlaps, none may touch: Box2D still meets each
// pair whenever a box leaves its margin); `Heap` piles balls on one spot (every pair touches).
class Crowd {
public:
    enum class Kind { Swarm, Pile, Stack, Heap };
    Crowd(Kind kind, int count) : mEngine(EngineOptions{&mClock, SLINGBALL_ASSETS_DIR}) {
        ProjectSettings::Load(SLINGBALL_ASSETS_DIR "/ProjectSettings.json");
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        if (kind == Kind::Swarm) {
            GameObject* zone = GameObject::Create("zone");
            zone->SetLayer(ProjectSettings::NameToLayer("Item"));
            auto* box = zone->AddComponent<BoxCollider2D>();
            box->SetSize({side * 0.5f + 2, side * 0.5f + 2});
            box->SetIsTrigger(true);
            zone->AddComponent<Counter>();
        }
        const bool clumped = kind == Kind::Stack || kind == Kind::Heap;
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("body");
            go->SetLayer(ProjectSettings::NameToLayer(LayerOf(kind)));
            Vector2 p = clumped
                            ? Vector2(0.001f * (i % 31), 0.001f * (i % 17))
                            : Vector2((i % side - side / 2) * 0.5f, (i / side - side / 2) * 0.5f);
            go->transform()->SetPosition({p.x, p.y, 0});
            auto* rb = go->AddComponent<Rigidbody2D>();
            if (kind == Kind::Stack) {
                rb->SetBodyType(RigidbodyType2D::Kinematic);
                rb->SetVelocity({1, 0});
                go->AddComponent<BoxCollider2D>();
            } else {
                rb->SetVelocity({0.01f * (i % 7 - 3), 0.01f * (i % 5 - 2)});
                go->AddComponent<CircleCollider2D>()->SetRadius(kind == Kind::Swarm ? 0.1f : 0.3f);
            }
            go->AddComponent<Counter>();
            mBodies.push_back(go);
        }
        Physics2D::Simulate(kStep);
    }
    ~Crowd() { ProjectSettings::ResetToDefaults(); }

    void Step() { Physics2D::Simulate(kStep); }
    void DeactivateAll() {
        for (GameObject* go : mBodies) go->SetActive(false);
    }
    // Destroyed in one frame, as a level's objects go: removed together at its end.
    void DestroyAll() {
        GameObject::Create("reaper")->AddComponent<Reaper>()->targets = std::move(mBodies);
        mBodies.clear();
        mClock.Advance(1.0 / 60);
        mEngine.Tick();
    }

private:
    static const char* LayerOf(Kind kind) {
        switch (kind) {
            case Kind::Swarm:
                return "Bullet";
            case Kind::Stack:
                return "MoveBox";
            default:
                return "Ball";
        }
    }

    VirtualClock mClock;
    Engine mEngine;
    std::vector<GameObject*> mBodies;
};

void CrowdArgs(benchmark::internal::Benchmark* b) {
    for (int n = 250; n <= Physics2D::kMaxBodiesPerLevel; n *= 2) b->Arg(n);
    b->Complexity()->Unit(benchmark::kMicrosecond);
}

template <Crowd::Kind kind>
void BM_CrowdStep(benchmark::State& state) {
    Crowd crowd(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.Step();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdStep<Crowd::Kind::Swarm>)->Apply(CrowdArgs);
BENCHMARK(BM_CrowdStep<Crowd::Kind::Pile>)->Apply(CrowdArgs);
BENCHMARK(BM_CrowdStep<Crowd::Kind::Stack>)->Apply(CrowdArgs);
// Every pair touching: N * (N - 1) / 2 contacts, in Box2D's memory and the engine's pairs.
BENCHMARK(BM_CrowdStep<Crowd::Kind::Heap>)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// Every body of the swarm leaving the world at once, each ending its trigger contact: switched
// off (the physics world's part alone) and destroyed in one frame (with the scene's own
// bookkeeping, and that frame's other work).
template <bool destroy>
void BM_CrowdRemove(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            Crowd crowd(Crowd::Kind::Swarm, static_cast<int>(state.range(0)));
            state.ResumeTiming();
            destroy ? crowd.DestroyAll() : crowd.DeactivateAll();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdRemove<false>)->Name("BM_CrowdDeactivate")->Apply(CrowdArgs)->Iterations(3);
BENCHMARK(BM_CrowdRemove<true>)->Name("BM_CrowdDestroy")->Apply(CrowdArgs)->Iterations(3);

// One ray cast with the crowd in the world: before a query the world is brought up to date
// with every collider.
void BM_CrowdRaycast(benchmark::State& state) {
    Crowd crowd(Crowd::Kind::Swarm, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Physics2D::Raycast({-1000, 0.05f}, {1, 0}, 1.f));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdRaycast)->Apply(CrowdArgs);

// Every collider of the stack holds the point: each is named once.
void BM_CrowdOverlapPoint(benchmark::State& state) {
    Crowd crowd(Crowd::Kind::Stack, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics2D::OverlapPointAll({0.01f, 0.01f}, Physics2D::kAllLayers));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CrowdOverlapPoint)->Apply(CrowdArgs);

}  // namespace
