#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/NotCopied.h"
#include "engine/core/Object.h"
#include "engine/render/EnumField.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class Transform;

// Where particles live once emitted: moving with the object (Local), left behind in the world
// (World), or moving with another transform (Custom: customSimulationSpace).
enum class ParticleSystemSimulationSpace { Local, World, Custom };
// Cone: from a line of width 2 × radius across the object's local x axis, towards local +y
// within ± angle degrees. Circle: from a disc of the radius, outwards.
enum class ParticleSystemShapeType { Cone, Circle };
// What happens when the system has stopped and its last particle has died.
enum class ParticleSystemStopAction { None, Disable, Destroy };

template <>
struct FieldCodec<ParticleSystemSimulationSpace> : EnumFieldCodec<ParticleSystemSimulationSpace> {
    static constexpr const char* kNames[] = {"Local", "World", "Custom"};
};
template <>
struct FieldCodec<ParticleSystemShapeType> : EnumFieldCodec<ParticleSystemShapeType> {
    static constexpr const char* kNames[] = {"Cone", "Circle"};
};
template <>
struct FieldCodec<ParticleSystemStopAction> : EnumFieldCodec<ParticleSystemStopAction> {
    static constexpr const char* kNames[] = {"None", "Disable", "Destroy"};
};

// One live particle; position and velocity are in the simulation space.
struct Particle {
    Vector3 position{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float startLifetime = 1;
    float remainingLifetime = 1;
    float startSize = 1;
    float rotation = 0;  // degrees
    Color startColor = Color::White();
};

// A small particle system. While playing it emits rateOverTime particles a second and its
// bursts, for `duration` seconds (again and again when looping); each particle starts with a
// lifetime, speed, size, rotation drawn from the start ranges, flies with its velocity (pulled
// down by gravityModifier × 9.81) and is drawn as a sprite (a soft dot by default) tinted by its
// start colour × colorOverLifetime. Time is game time unless useUnscaledTime. Random draws come
// from a generator seeded from the engine's random source when the component wakes, so a seeded
// run repeats exactly.
class ParticleSystem : public Renderer {
public:
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    FloatRange startRotation{0};
    Color startColor = Color::White();
    float gravityModifier = 0;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    Ref<Transform> customSimulationSpace;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;

    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeAngle = 25;
    float shapeRadius = 1;

    Gradient colorOverLifetime;  // no keys: colour unchanged
    float sizeOverLifetimeStart = 1;
    float sizeOverLifetimeEnd = 1;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Material> material;

    // Leaves the room of its particle list to the systems made later.
    ~ParticleSystem() override;

    // Starts emitting from the beginning of a cycle (nothing when already playing); also the
    // particle systems on active children unless withChildren is false.
    void Play(bool withChildren = true);
    // Stops emitting; live particles fly on unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    // Emits `count` particles now, playing or not (up to maxParticles).
    void Emit(int count);
    // Removes every live particle.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return mState->playing; }
    bool isEmitting() const { return mState->playing; }
    bool isStopped() const { return !mState->playing && mState->particles.empty(); }
    // Playing or with live particles (the children too, unless withChildren is false).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(mState->particles.size()); }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(mState->time); }

    // The live particles, to read or change (positions in the simulation space).
    std::vector<Particle>& particles() { return mState->particles; }
    const std::vector<Particle>& particles() const { return mState->particles; }

    // Play() and Stop() with children, for calls by name (animation events, Invoke).
    void PlayAll();
    void StopAll();

    // Advances the simulation by `seconds` (the frame step calls this with the frame time).
    void Step(float seconds);

    Bounds bounds() const override;
    void PrepareFrame() override;
    void Render(RenderContext& context) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::vector<Particle> particles;
        bool playing = false;
        bool ranSinceEnable = false;  // played or emitted, so the stop action may apply
        double time = 0;
        float emitDebt = 0;
        uint64_t rng = 0x9E3779B97F4A7C15ull;
    };

    float Random01();
    void EmitOne();
    void FireBursts(double from, double to);
    // The matrix from the simulation space to the world.
    glm::mat4 SimulationToWorld() const;
    // Calls `f` on this system and, with children, on those of its active descendants.
    template <class F>
    void ForFamily(bool withChildren, F&& f);

    NotCopied<State> mState;
};

}  // namespace engine
