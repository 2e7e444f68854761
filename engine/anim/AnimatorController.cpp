/*
 * Turns the JSON of a controller file into an AnimatorController whose transitions and conditions
 * refer to states and parameters by index instead of by name. FromJson runs a reader on each list
 * entry; a refused entry is logged and left out while the rest still loads. States and parameters
 * must be read before transitions, because ReadTransition and ReadCondition look names up in the
 * half-built controller. A namespace-scope constant registers the loader for the file extension.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

bool ReadState(const nlohmann::json& j, std::string_view source, AnimatorState& state,
               std::string& error) {
    // Each test guards the one after it: operator[] on a const json needs the key to be there, and
    // get<std::string>() throws on another type.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        j["name"].get<std::string>().empty()) {
        error = "needs a 'name'";
        return false;
    }
    state.name = j["name"].get<std::string>();
    if (j.contains("speed")) {
        // Any finite number that fits a float passes, zero and negative speeds included. The
        // helper's fault text is replaced by one that names the key.
        if (!ReadJsonNumber(j["speed"], state.speed, error)) {
            error = "'speed' must be a finite number";
            return false;
        }
    }
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) {
            error = "'loop' must be true or false";
            return false;
        }
        // state.loop stays unset when the key is absent, which is how AnimatorState::Loops knows
        // to fall back on the clip's own flag.
        state.loop = j["loop"].get<bool>();
    }
    if (j.contains("clip") && !j["clip"].is_null()) {
        const auto& clip = j["clip"];
        if (clip.is_string()) {
            // A missing clip is reported by the store; the state stays, playing nothing.
            state.clip = Resources::Load<AnimationClip>(clip.get<std::string>());
        } else if (clip.is_object()) {
            std::string fault;
            state.clip = AnimationClip::FromJson(
                clip, std::string(source) + " state '" + state.name + "'", fault);
            if (!state.clip) {
                error = "clip: " + fault;
                return false;
            }
        } else {
            error = "'clip' must be an asset path or an inline clip";
            return false;
        }
    }
    return true;
}

bool ReadParameter(const nlohmann::json& j, AnimatorParameter& p, std::string& error) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
        error = "needs a 'name'";
        return false;
    }
    p.name = j["name"].get<std::string>();
    std::string type = "float";
    if (!ReadJsonField(j, "type", type, error)) return false;
    if (type == "float")
        p.type = AnimatorParameter::Type::Float;
    else if (type == "int")
        p.type = AnimatorParameter::Type::Int;
    else if (type == "bool")
        p.type = AnimatorParameter::Type::Bool;
    else if (type == "trigger")
        p.type = AnimatorParameter::Type::Trigger;
    else {
        error = "unknown type '" + type + "'";
        return false;
    }
    if (j.contains("default")) {
        const auto& d = j["default"];
        // true and false become 1 and 0, so "default": true and "default": 1 store the same value.
        if (d.is_boolean())
            p.defaultValue = d.get<bool>() ? 1.f : 0.f;
        else if (!ReadJsonNumber(d, p.defaultValue, error)) {
            error = "'default' must be a number or true / false";
            return false;
        }
    }
    return true;
}

bool ReadCondition(const nlohmann::json& j, const AnimatorController& c, AnimatorCondition& cond,
                   std::string& error) {
    if (!j.is_object() || !j.contains("parameter") || !j["parameter"].is_string()) {
        error = "a condition needs a 'parameter'";
        return false;
    }
    const std::string name = j["parameter"].get<std::string>();
    cond.parameter = c.FindParameter(name);
    if (cond.parameter < 0) {
        error = "a condition names the unknown parameter '" + name + "'";
        return false;
    }
    std::string mode = "if";
    if (!ReadJsonField(j, "mode", mode, error)) return false;
    using Mode = AnimatorCondition::Mode;
    static const std::pair<const char*, Mode> kModes[] = {
        {"if", Mode::If},     {"ifNot", Mode::IfNot},   {"greater", Mode::Greater},
        {"less", Mode::Less}, {"equals", Mode::Equals}, {"notEqual", Mode::NotEqual}};
    bool known = false;
    // The table holds every accepted mode; a new Mode value needs a row here, or its text is
    // refused as unknown.
    for (const auto& [text, m] : kModes)
        if (mode == text) {
            cond.mode = m;
            known = true;
        }
    if (!known) {
        error = "unknown condition mode '" + mode + "'";
        return false;
    }
    // The threshold is read whatever the mode is, and stays 0 when the key is absent.
    if (j.contains("threshold")) {
        if (!ReadJsonNumber(j["threshold"], cond.threshold, error)) {
            error = "'threshold' must be a finite number";
            return false;
        }
    }
    return true;
}

bool ReadTransition(const nlohmann::json& j, const AnimatorController& c, AnimatorTransition& t,
                    std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    std::string from = "any";
    if (!ReadJsonField(j, "from", from, error)) return false;
    // "any" has to be tested before the lookup, since -1 means "from any state" here but "not
    // found" when FindState returns it. A state that is itself named "any" can therefore not be
    // given as 'from'.
    if (from == "any") {
        t.from = -1;
    } else if ((t.from = c.FindState(from)) < 0) {
        error = "'from' names the unknown state '" + from + "'";
        return false;
    }
    const std::string to =
        j.contains("to") && j["to"].is_string() ? j["to"].get<std::string>() : "";
    if ((t.to = c.FindState(to)) < 0) {
        error = "'to' names the unknown state '" + to + "'";
        return false;
    }
    if (j.contains("conditions")) {
        if (!j["conditions"].is_array()) {
            error = "'conditions' must be a list";
            return false;
        }
        for (const auto& cj : j["conditions"]) {
            AnimatorCondition cond;
            // One bad condition refuses the whole transition. Dropping just the condition would
            // leave a switch with fewer tests, which could then happen too early.
            if (!ReadCondition(cj, c, cond, error)) return false;
            t.conditions.push_back(cond);
        }
    }
    t.hasExitTime = false;
    if (!ReadJsonField(j, "hasExitTime", t.hasExitTime, error)) return false;
    if (j.contains("exitTime")) {
        if (!ReadJsonNumber(j["exitTime"], t.exitTime, error)) {
            error = "'exitTime' must be a finite number";
            return false;
        }
    }
    return true;
}

std::shared_ptr<Asset> LoadControllerFile(const std::filesystem::path& file, std::string_view,
                                          std::string& error) {
    nlohmann::json j = ReadJsonFile(file, error);
    if (j.is_discarded()) return nullptr;
    return AnimatorController::FromJson(j, file.string(), error);
}

struct ControllerLoader {
    // Runs during static initialization, when kControllerLoader is constructed, so no setup
    // function has to be called.
    ControllerLoader() {
        Resources::RegisterLoader(typeid(AnimatorController), ".controller.json",
                                  LoadControllerFile);
    }
} const kControllerLoader;

// Runs one reader; a JSON value of the wrong type becomes a fault like any other.
template <class Fn>
bool Guarded(Fn fn, std::string& fault) {
    try {
        return fn();
    } catch (const std::exception& e) {
        // Readers report faults by returning false, but the json access and clip loading inside
        // them may throw. Catching here costs one entry instead of the whole controller.
        fault = e.what();
        return false;
    }
}

}  // namespace

// A linear search that gives the first match, or -1. FromJson refuses a repeated name, so a
// controller it built has at most one match.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j,
                                                                 std::string_view source,
                                                                 std::string& error) {
    // Null is returned for a fault in the document's outer shape: no object, or a list key that
    // holds something else. Faults inside a list are logged and do not reach `error`.
    if (!j.is_object()) {
        error = "an animator controller must be a JSON object";
        return nullptr;
    }
    for (const char* list : {"states", "parameters", "transitions"})
        if (j.contains(list) && !j[list].is_array()) {
            error = std::string("'") + list + "' must be a list";
            return nullptr;
        }
    auto c = std::make_shared<AnimatorController>();
    const std::string where = "AnimatorController: " + std::string(source) + ": ";
    // `i` is the position in the JSON list, not in the controller; once an entry is left out, the
    // two differ.
    auto report = [&](const char* what, size_t i, const std::string& fault) {
        Log::Error(where + what + " " + std::to_string(i) + ": " + fault + "; left out");
    };
    if (j.contains("states"))
        for (size_t i = 0; i < j["states"].size(); ++i) {
            AnimatorState state;
            std::string fault;
            // `fault` is filled by the reader when it refuses, or by Guarded on an exception. Of
            // two good states with one name, the first is kept.
            if (!Guarded([&] { return ReadState(j["states"][i], source, state, fault); }, fault))
                report("state", i, fault);
            else if (c->FindState(state.name) >= 0)
                report("state", i, "the name '" + state.name + "' is used twice");
            else
                c->states.push_back(std::move(state));
        }
    if (j.contains("parameters"))
        for (size_t i = 0; i < j["parameters"].size(); ++i) {
            AnimatorParameter p;
            std::string fault;
            if (!Guarded([&] { return ReadParameter(j["parameters"][i], p, fault); }, fault))
                report("parameter", i, fault);
            else if (c->FindParameter(p.name) >= 0)
                report("parameter", i, "the name '" + p.name + "' is used twice");
            else
                c->parameters.push_back(std::move(p));
        }
    // With states Idle, a broken one and Run in the file, Run is kept at index 1, so a transition
    // to "Run" gets `to` = 1. A transition to the broken state finds no such name and is left out
    // too.
    if (j.contains("transitions"))
        for (size_t i = 0; i < j["transitions"].size(); ++i) {
            AnimatorTransition t;
            std::string fault;
            if (Guarded([&] { return ReadTransition(j["transitions"][i], *c, t, fault); }, fault))
                c->transitions.push_back(std::move(t));
            else
                report("transition", i, fault);
        }
    if (j.contains("defaultState")) {
        const auto& d = j["defaultState"];
        // A value that is no text gives -1, like an unknown name. Both are logged and leave
        // defaultState at 0, its value even when no state was kept.
        int index = d.is_string() ? c->FindState(d.get<std::string>()) : -1;
        if (index < 0)
            Log::Error(where + "'defaultState' names no state; the first state is used");
        else
            c->defaultState = index;
    }
    return c;
}

}  // namespace engine
