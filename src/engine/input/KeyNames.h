#pragma once
// Key names ("a", "space", "left shift", "[1]" for the number pad, ...) and
// the names of the standard game-controller axes and buttons, each with a
// dense code used to index state arrays.
#include <string>
#include <string_view>

namespace wk {

// Standard controller layout: face buttons by position (A bottom, B right,
// X left, Y top), as in the usual mapping database.
enum class ControllerAxis : int { None = -1, LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class ControllerButton : int {
    None = -1, A, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
    LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count
};

class KeyNames {
public:
    // Number of key codes; codes run from 0 to Count() - 1.
    static int Count();
    // The code of a key name (case-insensitive), or -1 for an unknown name.
    static int Code(std::string_view name);
    // The canonical (lower-case) name of a code; empty for a bad code.
    static const std::string& Name(int code);

    // "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger".
    static ControllerAxis AxisFromName(std::string_view name);
    static const char* AxisName(ControllerAxis axis);
    // "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
    // "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
    static ControllerButton ButtonFromName(std::string_view name);
    static const char* ButtonName(ControllerButton button);
};

// Lower-case ASCII copy.
std::string ToLowerAscii(std::string_view text);

}  // namespace wk
