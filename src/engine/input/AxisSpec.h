#pragma once
// One named input axis: keys and controller buttons that push it to +1 or -1,
// and a controller axis that passes through with a dead zone.
#include <string>

#include "engine/input/KeyNames.h"

namespace wk {

inline constexpr int kAnyController = -1;

struct AxisSpec {
    std::string name;
    // Key names (see KeyNames); empty for none.
    std::string positiveKey, negativeKey, altPositiveKey, altNegativeKey;
    ControllerButton positiveButton = ControllerButton::None;
    ControllerButton negativeButton = ControllerButton::None;
    ControllerAxis controllerAxis = ControllerAxis::None;
    // Which controller (0 first) feeds the axis and its buttons; kAnyController
    // takes the strongest of all.
    int controller = kAnyController;
    // Keys: the value moves towards the held direction by `sensitivity` per
    // second and back to 0 by `gravity` per second once released (0 or less
    // moves at once). With `snap`, pressing the opposite way starts from 0.
    float gravity = 3.0f;
    float sensitivity = 3.0f;
    // Controller axis values inside it read 0; outside it they are rescaled
    // to cover 0..1 again.
    float deadZone = 0.19f;
    bool snap = false;
    bool invert = false;
};

}  // namespace wk
