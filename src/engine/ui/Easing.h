#pragma once
// Easing curves of the tweens: each maps a linear factor in [0, 1] to the
// eased factor, with 0 -> 0 and 1 -> 1.
#include <string>

namespace wk {

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

float ApplyEase(Ease ease, float t);
// "Linear", "EaseIn" ("In"), "EaseOut" ("Out"), "EaseInOut" ("InOut"),
// "BounceIn", "BounceOut"; false for any other name.
bool ParseEase(const std::string& name, Ease& out);

}  // namespace wk
