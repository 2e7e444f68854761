#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/services/RandomSource.h"
#include "tests/engine/render/RenderFixture.h"

namespace engine::test {
namespace {

using Trails = RenderFixture;

TEST_F(Trails, RecordsMovementFadesOldPointsAndClears) {
    GameObject* ball = GameObject::Create("ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = Color{0, 1, 0, 1};
    for (int i = 0; i <= 10; ++i) {
        ball->transform()->SetPosition({-4.f + 0.4f * i, 0, 0});
        Frame();
    }
    // 11 frames of movement, but only the last half second of points is kept (30 frames);
    // all are still young.
    EXPECT_EQ(trail->positionCount(), 11);
    EXPECT_EQ(trail->GetPosition(0), Vector3(-4, 0, 0));
    EXPECT_TRUE(Near(At(50, 100), {0, 255, 0, 255}));  // drawn along the path (x = -1.5)

    // Standing still records nothing new, and the points age out.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_EQ(trail->positionCount(), 5);  // those younger than half a second
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(trail->positionCount(), 1);  // only the point where it stands was re-recorded

    // Clear drops everything at once (a teleport).
    ball->transform()->SetPosition({3, 3, 0});
    Frame();
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    Frame();
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_TRUE(Near(At(50, 100), kBackground));

    // Not emitting: nothing new is recorded.
    trail->emitting = false;
    ball->transform()->SetPosition({0, 3, 0});
    Frame();
    EXPECT_EQ(trail->positionCount(), 1);

    // Hiding the trail forgets it.
    ball->SetActive(false);
    EXPECT_EQ(trail->positionCount(), 0);
}

class Particles : public RenderFixture {
protected:
    ParticleSystem* Make(const std::string& name = "ps") {
        GameObject* go = GameObject::Create(name);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Stop(false, true);  // playOnAwake started it; tests start it themselves
        ps->rateOverTime = 0;
        return ps;
    }
};

TEST_F(Particles, EmitCountsLifetimeAndMaximum) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 1;
    ps->maxParticles = 8;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 8);     // capped
    for (int i = 0; i < 54; ++i) Frame();  // 0.9 s
    EXPECT_EQ(ps->particleCount(), 8);
    for (int i = 0; i < 7; ++i) Frame();  // past 1 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

// A system made after others are gone starts with no particles of theirs, however many they
// had, and fills and empties as any system does.
TEST_F(Particles, ANewSystemStartsEmptyAfterOthersWentWithTheirParticles) {
    for (int round = 0; round < 3; ++round) {
        ParticleSystem* old = Make("old");
        old->startLifetime = 10;
        old->Emit(50 + round);
        ASSERT_EQ(old->particleCount(), 50 + round);
        DestroyImmediate(old->gameObject());

        ParticleSystem* fresh = Make("fresh");
        EXPECT_EQ(fresh->particleCount(), 0) << round;
        EXPECT_TRUE(fresh->isStopped()) << round;
        fresh->startLifetime = 0.1f;
        fresh->Emit(3);
        EXPECT_EQ(fresh->particleCount(), 3) << round;
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(fresh->particleCount(), 0) << round;
        DestroyImmediate(fresh->gameObject());
    }
}

TEST_F(Particles, RateBurstsDurationAndLooping) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 10;
    ps->rateOverTime = 10;
    ps->bursts = {{0, 7}, {0.5f, 3}};
    ps->duration = 1;
    ps->loop = false;
    ps->Play();
    Frame();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 7);  // the burst at 0, and no whole particle from the rate yet
    for (int i = 0; i < 59; ++i) Frame();
    // One second: 10 from the rate (give or take the last one), 7 + 3 from the bursts.
    EXPECT_GE(ps->particleCount(), 19);
    EXPECT_LE(ps->particleCount(), 20);
    Frame();
    EXPECT_FALSE(ps->isPlaying());  // a cycle that does not loop ends
    int count = ps->particleCount();
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ps->particleCount(), count);

    // A looping system fires its bursts again every cycle.
    ParticleSystem* looping = Make("loop");
    looping->startLifetime = 10;
    looping->bursts = {{0.25f, 4}};
    looping->duration = 0.5f;
    looping->loop = true;
    looping->Play();
    for (int i = 0; i < 60; ++i) Frame();  // two cycles
    EXPECT_EQ(looping->particleCount(), 8);
    EXPECT_TRUE(looping->isPlaying());
}

TEST_F(Particles, StopEndsEmissionAndTheStopActionRunsWhenTheLastParticleDies) {
    ParticleSystem* ps = Make();
    ps->startLifetime = 0.5f;
    ps->rateOverTime = 60;
    ps->stopAction = ParticleSystemStopAction::Destroy;
    Ref<GameObject> object = ps->gameObject();
    ps->Play();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(ps->particleCount(), 5);
    ps->Stop();
    int count = ps->particleCount();
    Frame();
    EXPECT_LE(ps->particleCount(), count);
    EXPECT_TRUE(ps->IsAlive());  // particles still fly
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FALSE(object);  // destroyed with its last particle

    // Stop with clear empties at once; children stop with their parent.
    ParticleSystem* parent = Make("parent");
    GameObject* childObject = GameObject::Create("trial", parent->transform());
    auto* child = childObject->AddComponent<ParticleSystem>();
    child->rateOverTime = 30;
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(child->particleCount(), 0);
    parent->Stop(true, true);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(Particles, SimulationSpaceDecidesWhetherParticlesMoveWithTheObject) {
    ParticleSystem* local = Make("local");
    ParticleSystem* world = Make("world");
    world->simulationSpace = ParticleSystemSimulationSpace::World;
    ParticleSystem* custom = Make("custom");
    GameObject* turret = GameObject::Create("turret");
    custom->simulationSpace = ParticleSystemSimulationSpace::Custom;
    custom->customSimulationSpace = turret->transform();
    for (ParticleSystem* ps : {local, world, custom}) {
        ps->startSpeed = 0;
        ps->shapeRadius = 0;
        ps->startLifetime = 5;
        ps->Emit(1);
    }
    auto worldPosition = [](ParticleSystem* ps) {
        Vector3 p = ps->particles()[0].position;
        if (ps->simulationSpace == ParticleSystemSimulationSpace::Local)
            return ps->transform()->TransformPoint(p);
        if (ps->simulationSpace == ParticleSystemSimulationSpace::Custom)
            return ps->customSimulationSpace->TransformPoint(p);
        return p;
    };
    for (ParticleSystem* ps : {local, world, custom}) ps->transform()->SetPosition({2, 0, 0});
    turret->transform()->SetPosition({0, 3, 0});
    EXPECT_EQ(worldPosition(local), Vector3(2, 0, 0));   // moved with its object
    EXPECT_EQ(worldPosition(world), Vector3(0, 0, 0));   // left where it was emitted
    EXPECT_EQ(worldPosition(custom), Vector3(0, 3, 0));  // moved with the turret

    // A particle emitted after the custom space moved starts where its emitter stands.
    custom->Emit(1);
    EXPECT_EQ(turret->transform()->TransformPoint(custom->particles()[1].position),
              Vector3(2, 0, 0));
}

TEST_F(Particles, ColourOverLifetimeTintsParticlesAsTheyAge) {
    ParticleSystem* ps = Make();
    ps->sprite = SolidSprite({255, 255, 255, 255});
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 2;  // 40 pixels across
    ps->startLifetime = 1;
    ps->colorOverLifetime.keys = {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}};
    ps->Emit(1);
    Frame();
    EXPECT_TRUE(Near(At(100, 100), {251, 0, 4, 255}, 8));
    for (int i = 0; i < 53; ++i) Frame();  // 0.9 s old
    EXPECT_TRUE(Near(At(100, 100), {26, 0, 229, 255}, 8));
    EXPECT_TRUE(Near(At(125, 100), kBackground));
}

TEST_F(Particles, SeededRunsEmitTheSameParticles) {
    auto positions = [this] {
        RandomSource::Seed(42);
        ParticleSystem* ps = Make();
        ps->shapeType = ParticleSystemShapeType::Circle;
        ps->shapeRadius = 2;
        ps->startSpeed = FloatRange(1, 3);
        ps->Emit(20);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position + p.velocity);
        Destroy(ps->gameObject());
        return out;
    };
    auto first = positions();
    auto second = positions();
    RandomSource::Unseed();
    EXPECT_EQ(first, second);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_NE(first[0], first[1]);
    for (const Vector3& p : first) EXPECT_LE(glm::length(p), 2 + 3 + 1e-4);
}

}  // namespace
}  // namespace engine::test
