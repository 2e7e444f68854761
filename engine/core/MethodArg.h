#pragma once

#include <string>
#include <variant>

namespace engine {

// The optional argument of a call by method name (Invoke, SendMessage, animation events).
using MethodArg = std::variant<std::monostate, std::string, int, float>;

}  // namespace engine
