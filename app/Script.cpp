/*
 * Reads a script of JSON lines into a list of ops sorted by time. LoadScript splits the text and
 * passes each parsed line to ParseScriptLine, which checks the time and the op's name first and
 * then just the fields that kind needs. The first fault ends the load with no ops returned; the
 * parser words the fault and LoadScript puts the file and line in front of it.
 */
#include "app/Script.h"

#include <algorithm>
#include <sstream>

#include "engine/assets/JsonFile.h"
#include "engine/assets/JsonValue.h"

namespace slingball {

std::optional<ScriptOp> ParseScriptLine(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    ScriptOp op;
    // Generic in `out` so that one helper fills both the double and the float fields. When it
    // returns false, `error` is already set and the caller can return at once.
    auto number = [&](const char* key, auto& out, bool required) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) error = std::string("missing \"") + key + "\"";
            return !required;
        }
        if (!engine::ReadJsonNumber(*it, out, error)) {
            error = std::string("\"") + key + "\" must be a number";
            return false;
        }
        return true;
    };
    // Unlike `number`, this leaves `error` alone: a missing, non-string or empty value just gives
    // false, and the caller words the message.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return false;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return !out.empty();
    };
    if (!number("t", op.t, true)) return std::nullopt;
    if (op.t < 0) {
        error = "\"t\" must not be negative";
        return std::nullopt;
    }
    std::string name;
    if (!text("op", name)) {
        error = "missing \"op\"";
        return std::nullopt;
    }
    static const std::pair<const char*, ScriptOp::Kind> kKinds[] = {
        {"down", ScriptOp::Kind::Down},
        {"move", ScriptOp::Kind::Move},
        {"up", ScriptOp::Kind::Up},
        {"key", ScriptOp::Kind::Key},
        {"click", ScriptOp::Kind::Click},
        {"background", ScriptOp::Kind::Background},
        {"foreground", ScriptOp::Kind::Foreground},
        {"quit", ScriptOp::Kind::Quit},
        {"advance-clock", ScriptOp::Kind::AdvanceClock}};
    auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                             [&](const auto& k) { return name == k.first; });
    if (kind == std::end(kKinds)) {
        error = "unknown op \"" + name + "\"";
        return std::nullopt;
    }
    op.kind = kind->second;
    switch (op.kind) {
        case ScriptOp::Kind::Down:
        case ScriptOp::Kind::Move:
        case ScriptOp::Kind::Up: {
            if (!number("x", op.x, true) || !number("y", op.y, true)) return std::nullopt;
            break;
        }
        case ScriptOp::Kind::Key:
            if (!text("key", op.key)) {
                error = "a key op needs \"key\"";
                return std::nullopt;
            }
            break;
        case ScriptOp::Kind::Click:
            // The name wins: with a non-empty "name" the test stops there and `path` stays empty,
            // even if the line has both.
            if (!text("name", op.name) && !text("path", op.path)) {
                error = "a click op needs \"name\" or \"path\"";
                return std::nullopt;
            }
            break;
        case ScriptOp::Kind::AdvanceClock:
            if (!number("seconds", op.seconds, true)) return std::nullopt;
            break;
        // Background, foreground and quit take no fields of their own; extra members are ignored.
        default:
            break;
    }
    return op;
}

std::optional<std::vector<ScriptOp>> LoadScript(const std::string& file, std::string& error) {
    std::string fault;
    std::optional<std::string> text = engine::ReadTextFile(file, fault);
    if (!text) {
        error = "cannot read script " + file + ": it " + fault;
        return std::nullopt;
    }
    std::vector<ScriptOp> ops;
    std::istringstream in(*text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // The "\r" lets an empty line of a file with Windows line ends count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::optional<nlohmann::json> j = engine::ParseJson(line, fault);
        // Text that is not JSON never reaches ParseScriptLine, so `fault` still holds the JSON
        // parser's message.
        std::optional<ScriptOp> op = j ? ParseScriptLine(*j, fault) : std::nullopt;
        if (!op) {
            error = file + ":" + std::to_string(number) + ": " + fault;
            return std::nullopt;
        }
        op->line = number;
        ops.push_back(*op);
    }
    // Ops run in time order; equal times keep the file's order.
    std::stable_sort(ops.begin(), ops.end(),
                     [](const ScriptOp& a, const ScriptOp& b) { return a.t < b.t; });
    return ops;
}

}  // namespace slingball
