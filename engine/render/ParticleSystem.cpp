/*
 * Simulates particles and draws them as textured quads. Each frame PrepareFrame calls Step, which
 * ages and moves the live particles, then emits new ones from the rate and the bursts, then
 * applies the stop action; bounds and Render only read the result. EmitOne places a particle in
 * the simulation space, and SimulationToWorld brings it back for drawing. Play, Stop and Clear
 * share one walk over a system and its active descendants. The running state sits in mState, and a
 * destroyed system passes its particle list on to later ones.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/RandomSource.h"

namespace engine {

static const ComponentRegistration<ParticleSystem> kParticleSystem("ParticleSystem", [](auto& t) {
    t.template Base<Renderer>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startRotation", &ParticleSystem::startRotation);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("customSimulationSpace", &ParticleSystem::customSimulationSpace);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("stopAction", &ParticleSystem::stopAction);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shapeType", &ParticleSystem::shapeType);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("sizeOverLifetimeStart", &ParticleSystem::sizeOverLifetimeStart);
    t.Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd);
    t.Field("sprite", &ParticleSystem::sprite);
    t.Field("material", &ParticleSystem::material);
    // Bound to the wrappers without parameters, because a pointer to Play or Stop would not carry
    // their default arguments.
    t.Method("Play", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::PlayAll));
    t.Method("Stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::StopAll));
});

namespace {

constexpr float kGravity = 9.81f;

// The picture of a particle without a sprite: a round dot fading out to its edge.
const std::shared_ptr<Sprite>& DefaultParticleSprite() {
    // Made on the first call and then shared by the systems that have no sprite.
    static const std::shared_ptr<Sprite> sprite = [] {
        const int n = 32;
        std::vector<uint8_t> rgba(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: x = 0 gives about -0.97 and x = 31 about 0.97, so
                // the dot is symmetric.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = std::clamp(1.f - d, 0.f, 1.f);
                uint8_t* p = &rgba[(y * n + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // The square root keeps the dot fuller towards its edge: at distance 0.75 the
                // falloff 0.25 becomes 0.5, stored as 128. Corners lie beyond distance 1 and were
                // clamped to 0.
                p[3] = static_cast<uint8_t>(std::lround(std::sqrt(a) * 255));
            }
        return Sprite::Create(std::make_shared<Texture>(n, n, std::move(rgba)), {0.5f, 0.5f},
                              static_cast<float>(n));
    }();
    return sprite;
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Calls `f` on the particle systems of `go` and of its active descendants, depth first, this
// object's first (as GetComponentsInChildren lists them), without making that list: a
// finished effect asks every frame whether it is still alive.
template <class F>
void ForSystemsBelow(const GameObject& go, F&& f) {
    // An inactive object ends the walk for its whole branch. `f` runs while the component and
    // child lists are being walked, so it must not add or remove entries.
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components())
        if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && !c->IsDestroyed()) f(ps);
    for (const auto& child : go.children()) ForSystemsBelow(*child, f);
}

// The particle lists of systems that are gone, kept for the systems made after them: an effect
// spawned again and again allocates no room for its particles once warm.
class SpareParticleLists {
public:
    static std::vector<Particle> Take() {
        auto& spare = Lists();
        if (spare.empty()) return {};
        // The move carries the allocated room along; the pop then removes the emptied shell.
        std::vector<Particle> list = std::move(spare.back());
        spare.pop_back();
        return list;
    }
    static void Give(std::vector<Particle>&& list) {
        auto& spare = Lists();
        if (list.capacity() == 0 || spare.size() >= kKept) return;
        // Clearing drops the particles but keeps the capacity, which is the part worth passing on.
        list.clear();
        spare.push_back(std::move(list));
    }

private:
    static constexpr size_t kKept = 64;
    static std::vector<std::vector<Particle>>& Lists() {
        static std::vector<std::vector<Particle>> lists = [] {
            std::vector<std::vector<Particle>> made;
            // Give stops at kKept lists, so with this room its push_back never reallocates, even
            // though it runs inside a destructor.
            made.reserve(kKept);
            return made;
        }();
        return lists;
    }
};

}  // namespace

void ParticleSystem::PlayAll() {
    Play(true);
}
void ParticleSystem::StopAll() {
    Stop(true);
}

void ParticleSystem::Awake() {
    uint64_t seed = RandomSource::NextUInt64();
    // An xorshift state of 0 would stay 0 for good, so a zero seed is replaced by the constant
    // that State also starts with.
    mState->rng = seed ? seed : 0x9E3779B97F4A7C15ull;
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    // Cleared so that a system which has just been enabled and has emitted nothing does not
    // trigger its stop action in the next Step. playOnAwake applies on every enabling, and only to
    // this system, since those on children have their own OnEnable.
    mState->ranSinceEnable = false;
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    mState->particles.clear();
    mState->playing = false;
}

float ParticleSystem::Random01() {
    // xorshift64*: fast, and private to this system so drawing particles never shifts the
    // game's own random sequence.
    uint64_t& x = mState->rng;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    // Takes the top 24 bits of the product, as many as a float holds exactly, so the result lies
    // in 0..1 and never reaches 1.
    return static_cast<float>((x * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

// Calls `f` on this system exactly once: the walk skips destroyed components and inactive objects,
// and in those cases the direct call takes its place. Without a game object there is nothing to
// walk.
template <class F>
void ParticleSystem::ForFamily(bool withChildren, F&& f) {
    const GameObject* go = gameObject();
    if (!withChildren || !go) {
        f(this);
        return;
    }
    // This one first when the walk below would not meet it.
    if (IsDestroyed() || !go->activeInHierarchy()) f(this);
    ForSystemsBelow(*go, f);
}

void ParticleSystem::Play(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* ps) {
        State& s = *ps->mState;
        // A system that is already playing keeps its time and debt. One that restarts begins a new
        // cycle, but particles left from the run before fly on.
        if (s.playing) return;
        s.playing = true;
        s.ranSinceEnable = true;
        s.time = 0;
        s.emitDebt = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForFamily(withChildren, [clear](ParticleSystem* ps) {
        // The stop action is not applied here; the next Step does that once no particles are left.
        ps->mState->playing = false;
        if (clear) ps->mState->particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForFamily(withChildren, [](ParticleSystem* ps) { ps->mState->particles.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (mState->playing || !mState->particles.empty()) return true;
    if (!withChildren || !gameObject()) return false;
    bool alive = false;
    ForSystemsBelow(*gameObject(), [&](const ParticleSystem* ps) {
        // The walk cannot be left early, so the answer is gathered over all systems it meets.
        alive = alive || ps->mState->playing || !ps->mState->particles.empty();
    });
    return alive;
}

ParticleSystem::~ParticleSystem() {
    SpareParticleLists::Give(std::move(mState->particles));
}

void ParticleSystem::Emit(int count) {
    mState->ranSinceEnable = true;
    // The limit is tested before each particle and the excess is dropped, not postponed: with 998
    // live and a maximum of 1000, Emit(5) adds 2. A negative maximum counts as 0.
    for (int i = 0; i < count && particleCount() < std::max(0, maxParticles); ++i) EmitOne();
}

// Builds one particle from random draws in a fixed order: shape, speed, lifetime, size, rotation.
// Each range takes its draw even when both ends are equal, so adding, removing or reordering draws
// changes what a seeded run shows.
void ParticleSystem::EmitOne() {
    Vector3 position(0), direction(0, 1, 0);
    if (shapeType == ParticleSystemShapeType::Circle) {
        float angle = Random01() * 2.f * glm::pi<float>();
        // The square root spreads the points evenly over the area: a draw of 0.25 gives half the
        // radius, and that inner disc is a quarter of the whole. Without it they would crowd the
        // centre.
        float r = shapeRadius * std::sqrt(Random01());
        direction = Vector3(std::cos(angle), std::sin(angle), 0);
        position = direction * r;
    } else {
        position = Vector3((Random01() * 2.f - 1.f) * shapeRadius, 0, 0);
        float a = (Random01() * 2.f - 1.f) * shapeAngle * kDeg2Rad;
        // Angle 0 points along +y; 25 degrees gives about (0.42, 0.91).
        direction = Vector3(std::sin(a), std::cos(a), 0);
    }
    Transform* t = transform();
    // The shape is already in the object's space, so Local needs no conversion. Custom goes
    // through the world, and without a transform set it stays there, which matches the identity
    // matrix of SimulationToWorld.
    if (simulationSpace != ParticleSystemSimulationSpace::Local) {
        position = t->TransformPoint(position);
        direction = t->TransformDirection(direction);
        if (simulationSpace == ParticleSystemSimulationSpace::Custom) {
            if (Transform* space = customSimulationSpace.Get()) {
                position = space->InverseTransformPoint(position);
                direction = space->InverseTransformDirection(direction);
            }
        }
    }
    Particle p;
    p.position = position;
    p.velocity = direction * startSpeed.At(Random01());
    // The floor keeps the lifetime above zero, because Render divides by it.
    p.startLifetime = std::max(0.001f, startLifetime.At(Random01()));
    p.remainingLifetime = p.startLifetime;
    p.startSize = std::max(0.f, startSize.At(Random01()));
    p.rotation = startRotation.At(Random01());
    p.startColor = startColor;
    // A spare list is fetched only when the first particle needs room, so a system that never
    // emits takes none.
    if (mState->particles.capacity() == 0) mState->particles = SpareParticleLists::Take();
    mState->particles.push_back(p);
}

void ParticleSystem::FireBursts(double from, double to) {
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

// Live particles move before new ones are emitted, so a new particle is first drawn where it was
// born. The stop action comes last, when both the deaths and the emission of this step are known.
void ParticleSystem::Step(float dt) {
    State& s = *mState;
    // Gravity in the simulation space is worked out only when there are particles to move.
    if (dt > 0 && !s.particles.empty()) {
        // Gravity points down in the world, so it is turned into the simulation space; a rotated
        // object still drops its particles downwards.
        Vector3 gravity(0, -gravityModifier * kGravity, 0);
        if (simulationSpace == ParticleSystemSimulationSpace::Local)
            gravity = transform()->InverseTransformDirection(gravity);
        else if (simulationSpace == ParticleSystemSimulationSpace::Custom && customSimulationSpace)
            gravity = customSimulationSpace->InverseTransformDirection(gravity);
        for (Particle& p : s.particles) {
            p.remainingLifetime -= dt;
            // The velocity changes first and the position uses the new value.
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
        }
        // The survivors keep their order, and with it the order in which Render draws them.
        std::erase_if(s.particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    }
    if (s.playing && dt >= 0) {
        // Keeps the cycle above zero, since fmod below divides by it.
        const double length = std::max(0.001f, duration);
        double from = s.time, to = s.time + dt;
        // Emission over time runs up to the end of a cycle that does not loop.
        double emitting = loop ? dt : std::max(0.0, std::min(to, length) - from);
        // The debt carries fractions of a particle between steps: at rate 10 and 0.016 s each step
        // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        s.emitDebt += static_cast<float>(rateOverTime * emitting);
        int n = static_cast<int>(std::floor(s.emitDebt));
        // Whole particles leave the debt even if Emit drops them at the limit, so a full system
        // does not save them up for later.
        s.emitDebt -= static_cast<float>(n);
        Emit(n);
        if (to < length) {
            FireBursts(from, to);
            s.time = to;
        } else {
            // A step across the end fires the tail of this cycle first. With length 5, time 4.9
            // and a step of 0.3, the bursts in 4.9..5 fire, then those in 0..0.2, and the new time
            // is 0.2.
            FireBursts(from, length);
            if (loop) {
                double rest = std::fmod(to - length, length);
                FireBursts(0, rest);
                s.time = rest;
            } else {
                s.time = length;
                s.playing = false;
            }
        }
    }
    if (!s.playing && s.particles.empty() && s.ranSinceEnable &&
        stopAction != ParticleSystemStopAction::None) {
        // Cleared before acting, so one run leads to one action even if Step is called again while
        // the object is still there.
        s.ranSinceEnable = false;
        if (stopAction == ParticleSystemStopAction::Destroy)
            engine::Destroy(gameObject());
        else
            gameObject()->SetActive(false);
    }
}

void ParticleSystem::PrepareFrame() {
    Step(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

glm::mat4 ParticleSystem::SimulationToWorld() const {
    switch (simulationSpace) {
        case ParticleSystemSimulationSpace::Local:
            return transform()->localToWorldMatrix();
        case ParticleSystemSimulationSpace::Custom:
            if (customSimulationSpace) return customSimulationSpace->localToWorldMatrix();
            return glm::mat4(1);
        case ParticleSystemSimulationSpace::World:
            break;
    }
    return glm::mat4(1);
}

Bounds ParticleSystem::bounds() const {
    const auto& ps = mState->particles;
    if (ps.empty()) return Bounds{transform()->position(), Vector3(0)};
    glm::mat4 m = SimulationToWorld();
    // Starts at the first particle rather than at the origin, which would otherwise stretch the
    // box.
    Bounds b{Vector3(m * glm::vec4(ps[0].position, 1)), Vector3(0)};
    float largest = 0;
    for (const Particle& p : ps) {
        b.Encapsulate(Vector3(m * glm::vec4(p.position, 1)));
        largest = std::max(largest, p.startSize);
    }
    // The size factor runs linearly between its two ends, so the larger end covers all ages.
    float grow = largest * std::max(sizeOverLifetimeStart, sizeOverLifetimeEnd);
    b.size += Vector3(grow, grow, 0);
    return b;
}

void ParticleSystem::Render(RenderContext& context) {
    const auto& ps = mState->particles;
    if (ps.empty()) return;
    const Sprite& picture = sprite && sprite->texture() ? *sprite : *DefaultParticleSprite();
    const bool silhouette = material && material->silhouette;
    const Texture& texture = silhouette ? *picture.texture()->Silhouette() : *picture.texture();
    // Looked up once before the loop, since all particles of the system share one texture. An id
    // of 0 means there is none to draw with.
    TextureId id = context.TextureFor(texture);
    if (id == 0) return;
    const Vector4 uv = picture.UvRect();
    const glm::mat4 m = SimulationToWorld();
    const float ppu = context.view.PixelsPerUnit();
    const bool fades = !colorOverLifetime.keys.empty();
    for (const Particle& p : ps) {
        // 0 at birth, 1 at death. The clamp matters because particles() lets callers change
        // lifetimes: 6 remaining of 5 would give -0.2.
        float age = std::clamp(1.f - p.remainingLifetime / p.startLifetime, 0.f, 1.f);
        Color c = fades ? Multiply(p.startColor, colorOverLifetime.Evaluate(age)) : p.startColor;
        if (material) c = material->Apply(c);
        // Tested after the gradient and the material, since either can change the alpha.
        if (c.a <= 0) continue;
        float size = p.startSize *
                     (sizeOverLifetimeStart + (sizeOverLifetimeEnd - sizeOverLifetimeStart) * age);
        // Half the side in pixels: start size 2 with factors 1 to 0 at age 0.25 is 1.5 units, and
        // at 100 pixels per unit that makes 75.
        float half = size * ppu * 0.5f;
        if (half <= 0) continue;
        Vector2 center = context.view.WorldToScreen(Vector3(m * glm::vec4(p.position, 1)));
        // Screen y points down, so a positive (counter-clockwise) angle turns the other way.
        float a = -p.rotation * kDeg2Rad;
        // `ay` is `ax` turned by a quarter. Without rotation they are (half, 0) and (0, half), so
        // the corners below run top left, top right, bottom right, bottom left on screen.
        Vector2 ax(std::cos(a) * half, std::sin(a) * half), ay(-ax.y, ax.x);
        context.batch.Quad(id, {RenderVertex{center - ax - ay, c, {uv.x, uv.y}},
                                RenderVertex{center + ax - ay, c, {uv.z, uv.y}},
                                RenderVertex{center + ax + ay, c, {uv.z, uv.w}},
                                RenderVertex{center - ax + ay, c, {uv.x, uv.w}}});
    }
}

}  // namespace engine
