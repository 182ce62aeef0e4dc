/*
 * Checks and prepares keyframes, then evaluates them at any time as four raw floats that the two
 * public samplers turn into a vector or a rotation. Prepare has to succeed before sampling, since
 * the segment search needs sorted, distinct times and the smooth mode needs its slopes. Times
 * outside the keys hold the nearest end value.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wk {

namespace {

// Quat::Euler (y, then x, then z) with the three half-angle rotations multiplied out.
Quat EulerToQuat(float xDeg, float yDeg, float zDeg) {
    const float h = 0.5f * kDeg2Rad;
    float sx = std::sin(xDeg * h), cx = std::cos(xDeg * h);
    float sy = std::sin(yDeg * h), cy = std::cos(yDeg * h);
    float sz = std::sin(zDeg * h), cz = std::cos(zDeg * h);
    // The y rotation times the x rotation, with the zero terms left out; the return line
    // multiplies this by the z rotation on the right.
    float mx = cy * sx, my = sy * cx, mz = -sy * sx, mw = cy * cx;
    return {mx * cz + my * sz, my * cz - mx * sz, mw * sz + mz * cz, mw * cz - mz * sz};
}

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::string AnimationCurve::Prepare() {
    // Sorting first puts equal times side by side, so the check below compares neighbours only. If
    // an error is returned, the keys may already be reordered or partly normalised, and the slopes
    // are not updated.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (size_t i = 0; i < keys.size(); ++i) {
        const Keyframe& k = keys[i];
        if (!std::isfinite(k.time) || k.time < 0) return "key time " + Num(k.time) + " is not a time >= 0";
        for (float x : k.v)
            if (!std::isfinite(x)) return "key at " + Num(k.time) + " has a value that is not a number";
        // Equal times would give a segment of length zero, and SampleRaw divides by that length.
        if (i > 0 && keys[i - 1].time == k.time) return "two keys at time " + Num(k.time);
    }
    for (size_t i = 0; property == AnimProperty::Rotation && i < keys.size(); ++i) {
        float* q = keys[i].v;
        float m = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (m < 1e-6f) return "quaternion key at " + Num(keys[i].time) + " has zero length";
        for (int c = 0; c < 4; ++c) q[c] /= m;
        if (i == 0) continue;
        const float* p = keys[i - 1].v;
        // q and -q are the same rotation, but blending between opposite signs takes the long way
        // round. After (0, 0, 0, 1), a key (0, 0, 0, -1) has dot product -1 and is flipped. Each
        // key is compared with its already flipped predecessor.
        if (p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3] < 0)
            for (int c = 0; c < 4; ++c) q[c] = -q[c];
    }
    // Follows the sign flips, because slopes are differences between neighbouring values.
    SetSlopes();
    return {};
}

// Catmull-Rom slopes; zero at the two end keys.
void AnimationCurve::SetSlopes() {
    for (size_t i = 0; i < keys.size(); ++i) {
        float* m = keys[i].slope;
        for (int c = 0; c < 4; ++c) m[c] = 0;
        if (i == 0 || i + 1 >= keys.size()) continue;
        float span = keys[i + 1].time - keys[i - 1].time;
        // For keys at 0, 1 and 3 seconds with values 0, 2 and 6, the middle slope is 6 / 3 = 2 per
        // second.
        for (int c = 0; c < 4; ++c) m[c] = (keys[i + 1].v[c] - keys[i - 1].v[c]) / span;
    }
}

void AnimationCurve::SampleRaw(float t, float out[4]) const {
    if (keys.empty()) {
        // Without keys the result is neutral: zero position or angles, identity rotation, scale 1.
        for (int c = 0; c < 4; ++c) out[c] = 0;
        if (property == AnimProperty::Rotation) out[3] = 1;
        if (property == AnimProperty::Scale) out[0] = out[1] = out[2] = 1;
        return;
    }
    if (t <= keys.front().time || keys.size() == 1) {
        std::copy(keys.front().v, keys.front().v + 4, out);
        return;
    }
    if (t >= keys.back().time) {
        std::copy(keys.back().v, keys.back().v + 4, out);
        return;
    }
    // First key after t; the segment is [i - 1, i].
    auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    // The two early returns put t strictly between the end keys, so i and i - 1 are both valid. A
    // t exactly on a key selects the segment starting there, so Constant switches at the key's own
    // time.
    size_t i = static_cast<size_t>(after - keys.begin());
    const Keyframe& a = keys[i - 1];
    const Keyframe& b = keys[i];
    float dt = b.time - a.time;
    float s = (t - a.time) / dt;

    switch (interpolation) {
    case Interpolation::Constant:
        std::copy(a.v, a.v + 4, out);
        return;
    case Interpolation::Linear:
        if (property == AnimProperty::Rotation) {
            Quat q = Quat::Slerp({a.v[0], a.v[1], a.v[2], a.v[3]}, {b.v[0], b.v[1], b.v[2], b.v[3]}, s);
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
            return;
        }
        for (int c = 0; c < 4; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * s;
        return;
    case Interpolation::Smooth: {
        const float* ma = a.slope;
        const float* mb = b.slope;
        float s2 = s * s, s3 = s2 * s;
        // Hermite weights. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125. Slopes are per second
        // while s runs from 0 to 1, so they are multiplied by dt.
        float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        for (int c = 0; c < 4; ++c) out[c] = h00 * a.v[c] + h10 * dt * ma[c] + h01 * b.v[c] + h11 * dt * mb[c];
        if (property == AnimProperty::Rotation) {
            // Blending the components separately does not keep unit length.
            Quat q = Quat{out[0], out[1], out[2], out[3]}.Normalized();
            out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        }
        return;
    }
    }
}

Vec3 AnimationCurve::SampleVec3(float t) const {
    float v[4];
    SampleRaw(t, v);
    return {v[0], v[1], v[2]};
}

Quat AnimationCurve::SampleQuat(float t) const {
    float v[4];
    SampleRaw(t, v);
    // Converted after interpolation, so halfway from 0 to 360 degrees is a turn of 180.
    if (property == AnimProperty::Euler) return EulerToQuat(v[0], v[1], v[2]);
    if (property == AnimProperty::Rotation) return {v[0], v[1], v[2], v[3]};
    return Quat::Identity();
}

}  // namespace wk
