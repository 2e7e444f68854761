#pragma once

#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectMemory.h"

namespace engine {

class ColorTarget;
class GameObject;
class Transform;
struct FieldInfo;

// Game time (scaled) or unscaled frame time.
enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

// What Animator::GetCurrentAnimatorStateInfo reports.
struct AnimatorStateInfo {
    std::string name;
    // Played length / clip length: runs past 1 (a looping state counts its loops, a finished
    // one stays past its end); 1 for an empty clip.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays the states of a controller on its object. Every frame (FramePhase::Animation, after the
// tweens) the present state moves on by the frame time × speed × the state's speed, the events
// that the play head passed fire in time order (each one once per pass, also when one frame
// passes several or a looping clip wraps), a transition whose conditions hold switches the
// state, and the tracks are applied. Enabling the animator (or activating its object) starts
// it over: default state at its start, parameters at their defaults (so a Play on an inactive
// animator is lost when it is enabled). A negative speed counts as 0.
// Track binding: paths are looked up from the animator's object when a state is entered;
// colour and alpha tracks drive every ColorTarget on their object; sprite and fill tracks
// write the registered field "sprite" / "fillAmount" (FieldInfo::read with the key's JSON
// value) of the first colour target on the object that has it, else of any component that has
// it. Step tracks (active, sprite) write when their key changes, numeric ones every frame.
class Animator : public Component {
public:
    // "No time given" for Play.
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    // Copies the settings, not the play state.
    Animator(const Animator& other);

    std::shared_ptr<AnimatorController> controller;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Switches to `stateName`. With a normalized time it starts there (0: the start) even when
    // that state plays already; without one a state that plays already goes on undisturbed and
    // any other starts at its beginning. `layer` is accepted for the usual signature; there is
    // one layer. An unknown state is reported and changes nothing.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    bool HasState(std::string_view stateName) const;

    // Parameters by name; an unknown name is reported once and ignored (reads give 0 / false).
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The present state's name, or "" without one.
    const std::string& GetCurrentStateName() const;

    // Back to the default state at its start and every parameter at its default.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

    // One step of `deltaTime` seconds (the animation system calls it every frame).
    void Advance(float deltaTime);

private:
    struct Binding {
        bool resolved = false;
        Ref<GameObject> object;
        Ref<Transform> transform;
        std::vector<std::pair<Ref<Component>, ColorTarget*>,
                    ObjectAllocator<std::pair<Ref<Component>, ColorTarget*>>>
            colors;
        Ref<Component> fieldOwner;
        const FieldInfo* field = nullptr;
        size_t lastKey = static_cast<size_t>(-1);
        float lastValue = std::numeric_limits<float>::quiet_NaN();
        Vector3 lastVector{std::numeric_limits<float>::quiet_NaN()};
        bool reported = false;
    };

    const AnimatorState* Current() const;
    void Bind();
    void EnsureBound() const;
    void EnterState(int index, double normalizedStart);
    void FireEvents(double from, double to);
    double NormalizedTime() const;
    bool CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Resolve(const AnimationTrack& track, Binding& binding);
    void ApplyPose();
    void ApplyTrack(const AnimationTrack& track, Binding& binding, float t);
    int Parameter(std::string_view name) const;
    bool StillRunning(uint64_t generation) const;
    void ReportOnce(const std::string& key, const std::string& line) const;

    // Play state (reset by Rebind, never copied).
    std::shared_ptr<AnimatorController> mBound;
    int mState = -1;
    double mTime = 0;  // seconds into the state's clip, loops unrolled
    bool mEndFired = false;
    uint64_t mGeneration = 0;  // counts state entries, so events can see a Play in between
    std::vector<float> mValues;
    std::vector<Binding, ObjectAllocator<Binding>> mBindings;
    mutable std::set<std::string> mReported;
};

// Prefabs write the update mode as "Normal" / "UnscaledTime" or 0 / 1.
template <>
struct FieldCodec<AnimatorUpdateMode> {
    static bool Read(AnimatorUpdateMode& mode, const nlohmann::json& j, FieldReadContext&,
                     std::string& error);
    static nlohmann::json Write(const AnimatorUpdateMode& mode) {
        return mode == AnimatorUpdateMode::UnscaledTime ? "UnscaledTime" : "Normal";
    }
    static void Remap(AnimatorUpdateMode&, const RefRemap&) {}
};

}  // namespace engine
