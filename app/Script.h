#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace slingball {

// One line of a --script file.
struct ScriptOp {
    enum class Kind { Down, Move, Up, Key, Click, Background, Foreground, Quit, AdvanceClock };
    double t = 0;  // real seconds since start
    Kind kind = Kind::Quit;
    float x = 0, y = 0;  // pointer ops: pixels of the 1080 x 1920 canvas, y from the top
    std::string key;     // key op
    std::string name;    // click op: the object's name ...
    std::string path;    // ... or its path
    double seconds = 0;  // advance-clock
    int line = 0;
};

// Reads a script file: one JSON object per line, blank lines skipped. On a fault returns nothing
// with `error` naming the file, the line and what is wrong.
std::optional<std::vector<ScriptOp>> LoadScript(const std::string& file, std::string& error);
std::optional<ScriptOp> ParseScriptLine(const nlohmann::json& j, std::string& error);

}  // namespace slingball
