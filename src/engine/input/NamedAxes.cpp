// Input: the named axes (definition, one smoothing step per frame, reads).
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace wk {
namespace {

// `rate` units per second; a rate of 0 or less moves at once.
float MoveTowards(float from, float to, float rate, float dt) {
    if (rate <= 0) return to;
    // Clamping dt keeps the step from turning negative, which would push the value away from its
    // goal.
    float step = rate * std::max(dt, 0.0f);
    // Returning `to` itself prevents overshoot: from 0 to 1 at rate 3 with dt 0.1 the value runs
    // 0.3, 0.6, 0.9, then exactly 1.
    if (std::fabs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

// Drops unknown names, so the stored codes are never negative; UpdateAxis uses them as indices
// into keys_ without a check.
void AddKey(std::vector<int>& codes, const std::string& name) {
    if (int code = KeyNames::Code(name); code >= 0) codes.push_back(code);
}

}  // namespace

// Redefining an axis resets its smoothed value and key codes, but an override carries over, even
// one set before the axis was defined.
void Input::DefineAxis(const AxisSpec& spec) {
    AxisState& axis = axes_[spec.name];
    std::optional<float> keptOverride = axis.override;
    axis = AxisState{};
    axis.spec = spec;
    axis.defined = true;
    axis.override = keptOverride;
    for (const std::string* key : {&spec.positiveKey, &spec.altPositiveKey}) {
        // An empty name means no key and is not reported; an unknown one is reported here and then
        // left out by AddKey.
        if (key->empty()) continue;
        if (KeyNames::Code(*key) < 0) ReportUnknown("axis " + spec.name + ": unknown key name \"" + *key + "\"");
        AddKey(axis.positiveKeys, *key);
    }
    for (const std::string* key : {&spec.negativeKey, &spec.altNegativeKey}) {
        if (key->empty()) continue;
        if (KeyNames::Code(*key) < 0) ReportUnknown("axis " + spec.name + ": unknown key name \"" + *key + "\"");
        AddKey(axis.negativeKeys, *key);
    }
}

// An entry may exist only to carry an override, so being in the map is not enough.
bool Input::HasAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it != axes_.end() && it->second.defined;
}

// The pointer leads into the stored entry: DefineAxis changes what it shows, and ClearAxes may
// erase it.
const AxisSpec* Input::FindAxis(const std::string& name) const {
    auto it = axes_.find(name);
    return it != axes_.end() && it->second.defined ? &it->second.spec : nullptr;
}

// Axes with an override stay on as undefined entries, so reading them still gives the forced
// value.
void Input::ClearAxes() {
    std::erase_if(axes_, [](auto& item) { return !item.second.override; });
    for (auto& [name, axis] : axes_) {
        std::optional<float> kept = axis.override;
        axis = AxisState{};
        axis.override = kept;
    }
}

// Takes the strongest deflection among the matching slots after the dead zone, sign kept: -0.8 on
// one pad beats 0.5 on another.
float Input::ControllerValue(const AxisSpec& spec) const {
    if (spec.controllerAxis == ControllerAxis::None) return 0;
    float best = 0;
    for (int slot = 0; slot < kMaxControllers; ++slot) {
        if (spec.controller != kAnyController && spec.controller != slot) continue;
        float v = ApplyDeadZone(GetControllerAxisRaw(slot, spec.controllerAxis), spec.deadZone);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool Input::ControllerHeld(const AxisSpec& spec, ControllerButton button) const {
    if (button == ControllerButton::None) return false;
    for (int slot = 0; slot < kMaxControllers; ++slot)
        if ((spec.controller == kAnyController || spec.controller == slot) && ControllerConnected(slot) &&
            GetControllerButton(slot, button))
            return true;
    return false;
}

void Input::UpdateAxis(AxisState& axis, float dt) {
    // An override of either sign presses the button, while an override of 0 leaves it to the real
    // keys.
    bool overridden = axis.override && *axis.override != 0;
    if (!axis.defined) {
        axis.button.Set(overridden);
        axis.button.Roll();
        return;
    }
    const AxisSpec& spec = axis.spec;
    auto held = [this](const std::vector<int>& codes) {
        return std::any_of(codes.begin(), codes.end(), [this](int c) { return keys_[static_cast<size_t>(c)].held; });
    };
    bool positive = held(axis.positiveKeys) || ControllerHeld(spec, spec.positiveButton);
    bool negative = held(axis.negativeKeys) || ControllerHeld(spec, spec.negativeButton);
    float target = (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);

    // Sensitivity is the speed towards a held direction, gravity the speed back to rest. Both
    // directions held cancel to 0, which also means gravity.
    if (target != 0) {
        // With snap, reversing from 0.6 towards -1 restarts at 0 instead of first working off the
        // 0.6.
        if (spec.snap && axis.keyValue * target < 0) axis.keyValue = 0;
        axis.keyValue = MoveTowards(axis.keyValue, target, spec.sensitivity, dt);
    } else {
        axis.keyValue = MoveTowards(axis.keyValue, 0, spec.gravity, dt);
    }

    float pad = ControllerValue(spec);
    // keyValue stays free of the pad and of inversion, so neither feeds into the next frame's
    // smoothing.
    axis.value = std::fabs(pad) > std::fabs(axis.keyValue) ? pad : axis.keyValue;
    axis.raw = std::fabs(pad) > std::fabs(target) ? pad : target;
    if (spec.invert) {
        axis.value = -axis.value;
        axis.raw = -axis.raw;
    }
    // Only the positive side works as a button; the negative side moves the value alone, and
    // invert does not swap them.
    axis.button.Set(positive || overridden);
    axis.button.Roll();
}

// An entry with only an override counts as known here, unlike in HasAxis.
const Input::AxisState* Input::Axis(const std::string& name) const {
    auto it = axes_.find(name);
    if (it == axes_.end() || (!it->second.defined && !it->second.override)) {
        ReportUnknown("input axis \"" + name + "\" is not defined");
        return nullptr;
    }
    return &it->second;
}

// An override is returned as given, without smoothing or inversion, and a forced 0 still wins over
// the real value.
float Input::GetAxis(const std::string& name) const {
    const AxisState* a = Axis(name);
    return !a ? 0 : a->override ? *a->override : a->value;
}

float Input::GetAxisRaw(const std::string& name) const {
    const AxisState* a = Axis(name);
    return !a ? 0 : a->override ? *a->override : a->raw;
}

bool Input::GetButton(const std::string& name) const {
    const AxisState* a = Axis(name);
    return a && a->button.held;
}
bool Input::GetButtonDown(const std::string& name) const {
    const AxisState* a = Axis(name);
    return a && a->button.down;
}
bool Input::GetButtonUp(const std::string& name) const {
    const AxisState* a = Axis(name);
    return a && a->button.up;
}

// Creates an undefined entry when the name is new, so an axis can be forced before or without a
// definition.
void Input::SetAxisOverride(const std::string& name, float value) { axes_[name].override = value; }

void Input::ClearAxisOverride(const std::string& name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) return;
    it->second.override.reset();
    // Without its override an undefined entry has no purpose, and keeping it would leave a useless
    // name in the map.
    if (!it->second.defined) axes_.erase(it);
}

void Input::ClearAxisOverrides() {
    std::erase_if(axes_, [](auto& item) { return !item.second.defined; });
    for (auto& [name, axis] : axes_) axis.override.reset();
}

}  // namespace wk
