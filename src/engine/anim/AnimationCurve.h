#pragma once
// One keyframed property of one part: the child path it moves, which local
// value it drives, and its keys sorted by time. Values are stored as four
// floats: xyz for positions, scales and Euler angles, xyzw for quaternions.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace wk {

enum class AnimProperty {
    Position,  // local position
    Rotation,  // local rotation, quaternion keys (shortest path between keys)
    Euler,     // local rotation, Euler keys in degrees (interpolated per angle, so 0 to 360 spins)
    Scale,     // local scale
};

enum class Interpolation {
    Constant,  // holds each key until the next
    Linear,    // straight lines; slerp for quaternions
    Smooth,    // cubic Hermite with Catmull-Rom tangents; flat tangents at the end keys
};

struct Keyframe {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
    float slope[4] = {0, 0, 0, 0};  // per second, for Smooth; set by Prepare
};

class AnimationCurve {
public:
    std::string path;  // child path relative to the animated object, "" for itself
    AnimProperty property = AnimProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time, at distinct times

    bool IsRotation() const { return property == AnimProperty::Rotation || property == AnimProperty::Euler; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

    // Value at time t; before the first key the first value, after the last the last.
    // Position, Scale and Euler curves read Vec3; every rotation curve reads Quat.
    Vec3 SampleVec3(float t) const;
    Quat SampleQuat(float t) const;

    // Sorts the keys, puts quaternion keys in one hemisphere with their
    // predecessor (normalised) and sets the slopes. Call it after changing
    // the keys. Returns an empty string or what is wrong.
    std::string Prepare();

private:
    void SetSlopes();
    void SampleRaw(float t, float out[4]) const;
};

}  // namespace wk
