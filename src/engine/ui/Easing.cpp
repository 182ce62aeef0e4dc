/*
 * Shapes a progress value along a chosen curve and finds curves by name.
 */
#include "engine/ui/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace wk {

namespace {
float Bounce(float t) {
    // Four arcs of decreasing height, the last ending at 1.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    // Each later arc is the same parabola moved to its own lowest point, at 0.75, 0.9375 and
    // 0.984375. As 7.5625 is 2.75 squared, the arcs meet at 1: at t = 2 / 2.75 the offset is 0.5 /
    // 2.75, giving 0.25 + 0.75.
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        // Sine curves: gentle at the eased end, full speed at the other.
        case Ease::EaseIn: return 1.0f - std::sin(kPi * 0.5f * (1.0f - t));
        case Ease::EaseOut: return std::sin(kPi * 0.5f * t);
        case Ease::EaseInOut: return 0.5f - 0.5f * std::cos(kPi * t);
        // Bounce-out turned round in both time and value, so the small bounces come first.
        case Ease::BounceIn: return 1.0f - Bounce(1.0f - t);
        case Ease::BounceOut: return Bounce(t);
    }
    return t;
}

// Names must match exactly, including case; for an unknown one `out` is left untouched.
bool ParseEase(const std::string& name, Ease& out) {
    static const struct { const char* name; Ease ease; } kNames[] = {
        {"Linear", Ease::Linear},     {"EaseIn", Ease::EaseIn},       {"In", Ease::EaseIn},
        {"EaseOut", Ease::EaseOut},   {"Out", Ease::EaseOut},         {"EaseInOut", Ease::EaseInOut},
        {"InOut", Ease::EaseInOut},   {"BounceIn", Ease::BounceIn},   {"BounceOut", Ease::BounceOut},
    };
    for (const auto& n : kNames)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

}  // namespace wk
