#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"

namespace engine {

// State of type T that belongs to one engine: made on first Get() for the current engine, kept
// by that engine and destroyed with it (after its scenes, once it is no longer current). The
// next engine starts with a fresh T. Declare one as a static object next to the code it serves:
//   constinit EngineLocal<TweenManager> gManager(&AddTweenSystem);
// T needs a default constructor (a private one will do if EngineLocal<T> is a friend).
template <class T>
class EngineLocal {
public:
    // Runs once for each new T, right after its engine adopted it (to add its systems; they may
    // keep `state` by pointer, as it outlives every call of them).
    using Setup = void (*)(T& state, Engine& engine);

    constexpr explicit EngineLocal(Setup setup = nullptr) : mSetup(setup) {}
    EngineLocal(const EngineLocal&) = delete;
    EngineLocal& operator=(const EngineLocal&) = delete;

    // The T of the current engine, made on first use. An engine must exist.
    T& Get() {
        if (T* state = TryGet()) return *state;
        Engine& engine = Engine::Current();
        std::shared_ptr<T> state(new T());
        mState = state;
        mGeneration = Engine::Generation();
        engine.AdoptLocal(state);
        if (mSetup) mSetup(*state, engine);
        return *state;
    }

    // The T of the current engine, or null when none was made for it or there is no engine.
    T* TryGet() const {
        if (!Engine::TryCurrent() || mGeneration != Engine::Generation()) return nullptr;
        return mState.lock().get();
    }

private:
    Setup mSetup;
    std::weak_ptr<T> mState;
    uint64_t mGeneration = 0;
};

}  // namespace engine
