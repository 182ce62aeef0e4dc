#pragma once
// Argument of a message sent by name: nothing, an object, a text or a number.
#include <string>
#include <variant>

namespace wk {

class Object;

using MessageArg = std::variant<std::monostate, Object*, std::string, float, int, bool>;

}  // namespace wk
