/*
 * Plays an animator's controller as a state machine, one step per frame. Enabling an animator
 * rebinds it and puts it on a list held per engine; the system's step then calls Advance, which
 * moves the play head, sends the events passed, tests the transitions and writes the pose, in that
 * order. Play and the parameter calls first bind a newly assigned controller, since parameter
 * values and state indices fit only the controller held in mBound. Events and tracks can run code
 * that changes the animator in the middle of a step, so state entries are counted and the loops
 * stop when the count has moved.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ColorTarget.h"

namespace engine {
namespace {

// Loops of a looping clip one step may pass at most (a tiny clip and a long frame).
constexpr double kMaxLoopsPerStep = 1000;

// The enabled animators of one engine, stepped once a frame in FramePhase::Animation.
class AnimatorSystem {
public:
    void Add(Animator* animator) { mAnimators.emplace_back(animator); }
    void Remove(Animator* animator) {
        // Dead references go out along with the given animator.
        std::erase_if(mAnimators,
                      [animator](const Ref<Animator>& a) { return !a || a == animator; });
    }

    void Step() {
        // Animators enabled by events during this step start with the next one. The copy's
        // room is kept for the next step.
        std::vector<Ref<Animator>> animators = std::move(mSpare);
        // The loop runs over a copy because Advance can enable or disable animators, and Add or
        // Remove would then change mAnimators under the iteration.
        animators.assign(mAnimators.begin(), mAnimators.end());
        for (auto& ref : animators) {
            Animator* a = ref.Get();
            // An animator destroyed or disabled by an earlier one in this same step is still in
            // the copy and is skipped here.
            if (!a || !a->isActiveAndEnabled()) continue;
            a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                         : Time::deltaTime());
        }
        std::erase_if(mAnimators, [](const Ref<Animator>& a) { return !a; });
        animators.clear();
        mSpare = std::move(animators);
    }

    std::vector<Ref<Animator>> mAnimators;
    std::vector<Ref<Animator>> mSpare;
};

void AddAnimatorSystem(AnimatorSystem& system, Engine& engine) {
    engine.AddSystem(FramePhase::Animation, [&system] { system.Step(); });
}

// constinit demands constant initialisation, so the object is ready before any static constructor
// runs.
constinit EngineLocal<AnimatorSystem> gSystem(&AddAnimatorSystem);

// Every property but Sprite gives "fillAmount", so this is meant for Sprite and FillAmount alone,
// as Resolve calls it.
const char* FieldNameOf(AnimatedProperty property) {
    return property == AnimatedProperty::Sprite ? "sprite" : "fillAmount";
}

// `count` unresolved bindings; the colour lists keep their room, so entering a state again or
// binding a reused animator allocates nothing.
template <class Bindings>
void ResetBindings(Bindings& bindings, size_t count) {
    bindings.resize(count);
    for (auto& binding : bindings) {
        auto colors = std::move(binding.colors);
        colors.clear();
        // The fresh value puts lastKey at the highest size_t and lastValue at NaN. Neither equals
        // a real key or sample, so the first write after entering a state is not taken for a
        // repeat.
        binding = typename Bindings::value_type{};
        binding.colors = std::move(colors);
    }
}

}  // namespace

// mBound stays null in the copy, so a copy with a controller binds on enabling or on its first
// use.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      updateMode(other.updateMode) {}

void Animator::OnEnable() {
    Rebind();
    // The rebind above happens without an engine too; only the frame stepping needs one.
    if (Engine::TryCurrent()) gSystem.Get().Add(this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* system = gSystem.TryGet()) system->Remove(this);
}

void Animator::Rebind() {
    // Set before EnterState, which reads its states from mBound, and set even when the controller
    // is null, so that Bind sees no difference afterwards.
    mBound = controller;
    mState = -1;
    mTime = 0;
    mEndFired = false;
    mBindings.clear();
    mValues.clear();
    if (!mBound) return;
    // mValues runs parallel to the controller's parameters, index for index. A trigger starts at 0
    // whatever default it carries.
    for (const AnimatorParameter& p : mBound->parameters)
        mValues.push_back(p.type == AnimatorParameter::Type::Trigger ? 0.f : p.defaultValue);
    // An out of range default is pulled in: with three states, 7 becomes 2 and -1 becomes 0. With
    // no states mState stays -1, and Advance does nothing.
    if (!mBound->states.empty())
        EnterState(std::clamp(mBound->defaultState, 0, static_cast<int>(mBound->states.size()) - 1),
                   0);
}

void Animator::Bind() {
    if (controller != mBound) Rebind();
}

void Animator::EnsureBound() const {
    // A controller assigned since the last step is bound on first use, reads included.
    if (controller != mBound) const_cast<Animator*>(this)->Rebind();
}

// The pointer leads into mBound's state list, so it must not be used after a call that may rebind.
const AnimatorState* Animator::Current() const {
    if (!mBound || mState < 0 || mState >= static_cast<int>(mBound->states.size())) return nullptr;
    return &mBound->states[mState];
}

// `index` must be valid in mBound, which must be set. Entering the state that already plays counts
// as a new entry too.
void Animator::EnterState(int index, double normalizedStart) {
    mState = index;
    const AnimatorState& state = mBound->states[index];
    // A negative start becomes 0, but there is no upper limit: 2.5 in a looping state of 2 s puts
    // the play head at 5 s, which is sampled at 1 s.
    mTime = std::max(0.0, normalizedStart) * state.Length();
    mEndFired = false;
    ++mGeneration;
    ResetBindings(mBindings, state.clip ? state.clip->tracks.size() : 0);
}

void Animator::ReportOnce(const std::string& key, const std::string& line) const {
    // The set belongs to this animator and outlives Rebind, so a fault is not logged again after
    // re-enabling. The prefixes in the keys keep a path and a parameter of the same name apart.
    if (mReported.insert(key).second) Log::Error(line);
}

// Only the state changes here; its events and pose come with the next Advance.
void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    Bind();
    if (!mBound) {
        ReportOnce("nocontroller", "Animator: '" + name() + "' has no controller; Play('" +
                                       std::string(stateName) + "') ignored");
        return;
    }
    const int index = mBound->FindState(stateName);
    if (index < 0) {
        ReportOnce("state:" + std::string(stateName),
                   "Animator: '" + name() + "': " + mBound->Path() + " has no state '" +
                       std::string(stateName) + "'");
        return;
    }
    // kNoTime is minus infinity, so the finite test tells whether a time was given. NaN and plus
    // infinity count as no time as well.
    if (std::isfinite(normalizedTime))
        EnterState(index, normalizedTime);
    else if (index != mState)
        EnterState(index, 0);
}

bool Animator::HasState(std::string_view stateName) const {
    // Asks the assigned controller, not mBound, so the question neither binds nor restarts
    // anything.
    return controller && controller->FindState(stateName) >= 0;
}

// Gives an index that fits mValues, or -1 for an unknown name or no controller; callers must test
// for it.
int Animator::Parameter(std::string_view paramName) const {
    EnsureBound();
    const int index = mBound ? mBound->FindParameter(paramName) : -1;
    if (index < 0)
        ReportOnce("param:" + std::string(paramName),
                   "Animator: '" + name() + "' has no parameter '" + std::string(paramName) + "'");
    return index;
}

void Animator::SetTrigger(std::string_view paramName) {
    Bind();
    // The 1 stays over frames until a transition that tests it is taken, or until ResetTrigger or
    // Rebind clears it.
    if (int i = Parameter(paramName); i >= 0) mValues[i] = 1;
}

void Animator::ResetTrigger(std::string_view paramName) {
    Bind();
    if (int i = Parameter(paramName); i >= 0) mValues[i] = 0;
}

void Animator::SetBool(std::string_view paramName, bool value) {
    Bind();
    // The declared type is not checked: every parameter is kept as a float, here 1 or 0.
    if (int i = Parameter(paramName); i >= 0) mValues[i] = value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view paramName) const {
    int i = Parameter(paramName);
    return i >= 0 && mValues[i] != 0;
}

void Animator::SetInteger(std::string_view paramName, int value) {
    Bind();
    // A float holds whole numbers exactly up to 16777216; 16777217 would read back as 16777216.
    if (int i = Parameter(paramName); i >= 0) mValues[i] = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view paramName) const {
    int i = Parameter(paramName);
    // Rounds to the nearest, halves away from zero: 2.5 reads as 3 and -2.5 as -3.
    return i >= 0 ? static_cast<int>(std::lround(mValues[i])) : 0;
}

void Animator::SetFloat(std::string_view paramName, float value) {
    Bind();
    // NaN and infinities are dropped without a message and the former value stays. The name is
    // looked up first, so an unknown one is still reported.
    if (int i = Parameter(paramName); i >= 0 && std::isfinite(value)) mValues[i] = value;
}

float Animator::GetFloat(std::string_view paramName) const {
    int i = Parameter(paramName);
    return i >= 0 ? mValues[i] : 0.f;
}

double Animator::NormalizedTime() const {
    const AnimatorState* state = Current();
    if (!state) return 0;
    const double length = state->Length();
    // Loops add up: 5 s into a 2 s clip is 2.5. A state without length counts as finished, so an
    // exit time of up to 1 does not hold it.
    return length > 0 ? mTime / length : 1.0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (const AnimatorState* state = Current()) {
        info.name = state->name;
        info.normalizedTime = static_cast<float>(NormalizedTime());
        info.length = state->Length();
        info.loop = state->Loops();
    }
    return info;
}

const std::string& Animator::GetCurrentStateName() const {
    // The function returns a reference, so the empty name has to outlive the call.
    static const std::string kNone;
    EnsureBound();
    const AnimatorState* state = Current();
    return state ? state->name : kNone;
}

// `generation` is the count noted before foreign code ran. False means that a state was entered
// since, the same one included, or that the animator was switched off.
bool Animator::StillRunning(uint64_t generation) const {
    return generation == mGeneration && isActiveAndEnabled();
}

void Animator::Advance(float deltaTime) {
    Bind();
    const AnimatorState* state = Current();
    if (!state) return;
    double step = static_cast<double>(deltaTime) * speed * state->speed;
    // The negated test catches NaN along with zero and negative steps. A step of 0 does not end
    // the call: with time stopped, transitions are still tested and the pose is still written.
    if (!(step > 0) || !std::isfinite(step)) step = 0;
    const uint64_t generation = mGeneration;
    // `state` is not touched after FireEvents, because an event may swap the controller that owns
    // it.
    const double from = mTime;
    mTime += step;
    FireEvents(from, mTime);
    // When an event has entered a state itself, transitions wait for the next step. The pose below
    // is still applied, so the new state shows in this frame.
    if (StillRunning(generation)) CheckTransitions();
    if (isActiveAndEnabled()) ApplyPose();
}

// The span is half open, `from` included and `to` left out. An event at 0.5 does not fire in a
// step from 0.4 to 0.5 but in the next one, which starts at exactly 0.5, so it fires once.
void Animator::FireEvents(double from, double to) {
    const AnimatorState* state = Current();
    if (!state || !state->clip || state->clip->events.empty()) return;
    // Held here: an event may swap the controller and with it this clip.
    std::shared_ptr<AnimationClip> clip = state->clip;
    const double length = state->Length();
    struct Hit {
        double time;
        size_t index;
    };
    // The hits live on the stack unless a step passes over sixteen events.
    alignas(Hit) std::array<std::byte, 16 * sizeof(Hit)> room;
    // Room, arena and hits are declared in this order so that they are destroyed in reverse, each
    // before the memory it stands on.
    std::pmr::monotonic_buffer_resource arena(room.data(), room.size());
    std::pmr::vector<Hit> hits(&arena);
    // Takes one place per event of the clip at once; more is needed only when a step passes events
    // in several loops.
    hits.reserve(clip->events.size());
    if (state->Loops()) {
        // Drops the oldest loops of a huge step: with a clip of 0.001 s and a step of 2 s, only
        // the last second is searched for hits.
        const double lo = std::max(from, to - kMaxLoopsPerStep * length);
        for (size_t i = 0; i < clip->events.size(); ++i) {
            const double e = std::clamp<double>(clip->events[i].time, 0, length);
            // `k` is the first loop whose copy of the event is not before `lo`. For a 1 s clip, an
            // event at 0.25 and a step from 1.9 to 3.3, it is ceil(1.65) = 2, and the hits are
            // 2.25 and 3.25.
            double k = std::ceil((lo - e) / length);
            // Each time is worked out from `k` instead of adding the length up, so rounding errors
            // do not gather. The test against `lo` drops a time that rounding put just before the
            // span.
            for (double t = e + k * length; t < to; t = e + (++k) * length)
                if (t >= lo) hits.push_back({t, i});
        }
        // In time order, equal times in event order: an insertion sort, stable and without
        // the buffer std::stable_sort takes from the heap.
        for (size_t i = 1; i < hits.size(); ++i)
            for (size_t j = i; j > 0 && hits[j].time < hits[j - 1].time; --j)
                std::swap(hits[j], hits[j - 1]);
    } else {
        // Events at or past the end fire once when the play head reaches the end.
        const bool reachesEnd = to >= length && !mEndFired;
        // No sort is needed here: the clip keeps its events by time, and each one hits at most
        // once.
        for (size_t i = 0; i < clip->events.size(); ++i) {
            const double e = std::max<double>(clip->events[i].time, 0);
            if (e < length) {
                if (from <= e && e < to) hits.push_back({e, i});
            } else if (reachesEnd) {
                // An event at 1.2 in a 1 s clip counts as one at 1, so a step from 0.9 to 1.1
                // sends it.
                hits.push_back({length, i});
            }
        }
        // The play head runs on past the end, so this flag is what stops a repeat in later steps.
        // It is set before any event is sent, as an event may enter a state and clear it, and
        // setting it afterwards would undo that.
        if (to >= length) mEndFired = true;
    }
    const uint64_t generation = mGeneration;
    for (const Hit& hit : hits) {
        // Tested before each event: once one has entered a state or switched the animator off, the
        // remaining hits belong to a run that is over and are dropped.
        if (!StillRunning(generation)) return;
        const AnimationEvent& event = clip->events[hit.index];
        gameObject()->SendMessage(event.function, event.argument);
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    using Mode = AnimatorCondition::Mode;
    // All conditions must hold, and an empty list does, which leaves a transition to its exit time
    // alone. Each parameter index must lie within mValues, as it is not checked here.
    for (const AnimatorCondition& c : t.conditions) {
        const float v = mValues[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case Mode::If:
                holds = v != 0;
                break;
            case Mode::IfNot:
                holds = v == 0;
                break;
            case Mode::Greater:
                // Greater and Less are strict, so a value equal to the threshold meets neither.
                holds = v > c.threshold;
                break;
            case Mode::Less:
                holds = v < c.threshold;
                break;
            case Mode::Equals:
                // The comparison is exact, which suits whole numbers and flags; a computed float
                // may miss its threshold by a rounding error.
                holds = v == c.threshold;
                break;
            case Mode::NotEqual:
                holds = v != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Takes at most one transition per call, the first in list order that passes every test. The new
// state starts at 0; time played past the exit point is not carried over.
bool Animator::CheckTransitions() {
    const double normalized = NormalizedTime();
    auto usesTrigger = [this](const AnimatorTransition& t) {
        return std::any_of(t.conditions.begin(), t.conditions.end(), [this](const auto& c) {
            return mBound->parameters[c.parameter].type == AnimatorParameter::Type::Trigger;
        });
    };
    // Transitions from any state are tried before those of the present state.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : mBound->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != mState) continue;
            // From any state back into the present one only on a trigger, or it would restart
            // every frame.
            if (t.from == -1 && t.to == mState && !usesTrigger(t)) continue;
            // The normalized time counts loops, so an exit time of 2.5 waits for the middle of the
            // third one, and once passed it stays passed. A trigger set earlier is kept meanwhile,
            // since only a taken transition clears it.
            if (t.hasExitTime && normalized < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Only the triggers tested by this transition are used up; others stay set for later
            // ones.
            for (const AnimatorCondition& c : t.conditions)
                if (mBound->parameters[c.parameter].type == AnimatorParameter::Type::Trigger)
                    mValues[c.parameter] = 0;
            EnterState(t.to, 0);
            return true;
        }
    }
    return false;
}

void Animator::Resolve(const AnimationTrack& track, Binding& binding) {
    // Set before the lookup, so a failed one is not repeated every frame. Objects or components
    // added later are found only when a state is entered again.
    binding.resolved = true;
    // The context of a fault, built only when there is one.
    auto where = [this] {
        const AnimatorState* state = Current();
        return "Animator: '" + name() + "' state '" + (state ? state->name : "") + "': ";
    };
    GameObject* go = gameObject();
    if (!track.path.empty()) {
        Transform* found = transform()->Find(track.path);
        go = found ? found->gameObject() : nullptr;
    }
    if (!go) {
        ReportOnce("path:" + track.path, where() + "no object at '" + track.path + "'");
        return;
    }
    binding.object = go;
    binding.transform = go->transform();
    switch (track.property) {
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha:
            // The reference tells whether the component still lives, which the bare ColorTarget
            // pointer cannot; both are kept, so that ApplyTrack needs no cast per frame.
            for (const auto& c : go->components())
                if (auto* target = dynamic_cast<ColorTarget*>(c.get()); target && !c->IsDestroyed())
                    binding.colors.emplace_back(c.get(), target);
            if (binding.colors.empty())
                ReportOnce("color:" + track.path,
                           where() + "'" + go->name() + "' has nothing with a colour");
            break;
        case AnimatedProperty::Sprite:
        case AnimatedProperty::FillAmount: {
            // A renderer or image (a colour target) with the field, else any component with it.
            const char* fieldName = FieldNameOf(track.property);
            // The first round takes colour targets only; the second takes any component and runs
            // only if the first found no field.
            for (int preferColor = 1; preferColor >= 0 && !binding.field; --preferColor)
                for (const auto& c : go->components()) {
                    if (c->IsDestroyed() || (preferColor && !dynamic_cast<ColorTarget*>(c.get())))
                        continue;
                    const ComponentType* type = c->Type();
                    if (const FieldInfo* f = type ? type->FindField(fieldName) : nullptr) {
                        binding.fieldOwner = c.get();
                        binding.field = f;
                        break;
                    }
                }
            if (!binding.field)
                ReportOnce(
                    std::string(fieldName) + ":" + track.path,
                    where() + "'" + go->name() + "' has no component with a '" + fieldName + "'");
            break;
        }
        // Transform and active tracks need nothing beyond the object and transform stored above.
        default:
            break;
    }
}

void Animator::ApplyPose() {
    const AnimatorState* state = Current();
    if (!state || !state->clip) return;
    // Held for the loop, because a track that switches objects can run code which replaces the
    // controller.
    std::shared_ptr<AnimationClip> clip = state->clip;
    const double length = state->Length();
    // At 5 s a looping 2 s clip is sampled at 1 s, while one that does not loop stays at its end,
    // 2 s.
    const double t = state->Loops() ? std::fmod(mTime, length) : std::min(mTime, length);
    if (mBindings.size() != clip->tracks.size()) ResetBindings(mBindings, clip->tracks.size());
    // Entering a state resets mBindings for its own clip. Going on after that would pair this
    // clip's tracks with bindings of another.
    const uint64_t generation = mGeneration;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        ApplyTrack(clip->tracks[i], mBindings[i], static_cast<float>(t));
        // An active track may have switched this animator's own object off.
        if (!StillRunning(generation)) return;
    }
}

void Animator::ApplyTrack(const AnimationTrack& track, Binding& binding, float t) {
    if (!binding.resolved) Resolve(track, binding);
    switch (track.property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalScale:
        case AnimatedProperty::LocalEulerAngles: {
            Transform* tr = binding.transform.Get();
            if (!tr) return;
            const Vector4 s = track.Sample(t);
            if (track.property == AnimatedProperty::LocalEulerAngles) {
                // A single axis track keeps the other two angles as the transform reports them
                // now, so tracks for different axes add up to one rotation.
                Vector3 v = track.channel >= 0 ? tr->localEulerAngles() : Vector3(s);
                if (track.channel >= 0) v[track.channel] = s.x;
                const Quaternion q = QuaternionFromEuler(v);
                if (q != tr->localRotation()) tr->SetLocalRotation(q);
                return;
            }
            const bool position = track.property == AnimatedProperty::LocalPosition;
            const Vector3 current = position ? tr->localPosition() : tr->localScale();
            Vector3 v = Vector3(s);
            // The present value fills the axes this track does not drive. `channel` must be 0 to 2
            // here, as a Vector3 has no fourth part.
            if (track.channel >= 0) {
                v = current;
                v[track.channel] = s.x;
            }
            if (v == current) return;
            if (position)
                tr->SetLocalPosition(v);
            else
                tr->SetLocalScale(v);
            return;
        }
        case AnimatedProperty::Color:
        case AnimatedProperty::Alpha: {
            const Vector4 s = track.Sample(t);
            for (auto& [ref, target] : binding.colors) {
                // `target` may be used only while the reference is alive, so this test comes
                // first.
                if (!ref) continue;
                if (track.property == AnimatedProperty::Alpha) {
                    if (target->GetAlpha() != s.x) target->SetAlpha(s.x);
                    continue;
                }
                Color c = target->GetColor();
                const Color before = c;
                // Indexing from `r` relies on Color holding r, g, b and a as four floats in a row;
                // channel 3 is the alpha. Starting from the present colour lets an ".r" and an
                // ".a" track work on one target together.
                if (track.channel >= 0)
                    (&c.r)[track.channel] = s.x;
                else
                    c = Color{s.x, s.y, s.z, s.w};
                if (c != before) target->SetColor(c);
            }
            return;
        }
        case AnimatedProperty::Active: {
            // Step tracks write when their key changes, so code may switch the object between keys.
            GameObject* go = binding.object.Get();
            const size_t key = track.KeyAt(t);
            if (!go || key == binding.lastKey) return;
            // Noted before SetActive, since that call can lead to a state entry that resets this
            // binding.
            binding.lastKey = key;
            if (go->activeSelf() != track.flags[key]) go->SetActive(track.flags[key]);
            return;
        }
        case AnimatedProperty::Sprite:
        case AnimatedProperty::FillAmount: {
            Component* owner = binding.fieldOwner.Get();
            if (!owner || !binding.field) return;
            nlohmann::json value;
            if (track.property == AnimatedProperty::Sprite) {
                const size_t key = track.KeyAt(t);
                if (key == binding.lastKey) return;
                // Noted before the write, so a value the field refuses is not tried again until
                // the key changes.
                binding.lastKey = key;
                value = track.frames[key];
            } else {
                const float v = track.Sample(t).x;
                // Compares with the last sample written, not with the field, so a value set by
                // other code stays until the sample changes.
                if (v == binding.lastValue) return;
                binding.lastValue = v;
                value = v;
            }
            FieldReadContext context(owner->gameObject());
            std::string error;
            // The report key holds the path and field but not the value, so further refused values
            // on the same track stay silent.
            if (!binding.field->read(*owner, value, context, error))
                ReportOnce("read:" + track.path + binding.field->name,
                           "Animator: '" + name() + "': '" + binding.field->name + "' of '" +
                               owner->name() + "' refused " + value.dump() + ": " + error);
            return;
        }
    }
}

// Takes the two exact names or the integers 0 and 1. Anything else, 2 or 1.0 for example, ends at
// the shared error and leaves `mode` as it was.
bool FieldCodec<AnimatorUpdateMode>::Read(AnimatorUpdateMode& mode, const nlohmann::json& j,
                                          FieldReadContext&, std::string& error) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        if (text == "Normal") {
            mode = AnimatorUpdateMode::Normal;
            return true;
        }
        if (text == "UnscaledTime") {
            mode = AnimatorUpdateMode::UnscaledTime;
            return true;
        }
    } else if (j.is_number_integer() && (j == 0 || j == 1)) {
        mode = j == 1 ? AnimatorUpdateMode::UnscaledTime : AnimatorUpdateMode::Normal;
        return true;
    }
    error = "expected \"Normal\" or \"UnscaledTime\"";
    return false;
}

// Registers the settings alone; the play state is no field and is rebuilt by Rebind.
static const ComponentRegistration<Animator> kAnimator("Animator", [](auto& t) {
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("updateMode", &Animator::updateMode);
});

}  // namespace engine
