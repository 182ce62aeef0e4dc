/*
 * Turns a source, its emitter and the listener's pose into the gain, pitch and panning of one
 * voice. SpatialMix moves the emitter into listener space, takes attenuation from Rolloff and
 * pitch shift from DopplerFactor, and uses panLevel to fade each from flat to fully placed.
 */
#include "engine/audio/SpatialMix.h"

#include <algorithm>
#include <cmath>

namespace wk {

float Rolloff(RolloffMode mode, float distance, float minDistance, float maxDistance) {
    // The floor keeps lo / d defined when minDistance is 0, and raising hi to at least lo gives
    // clamp an ordered range.
    float lo = std::max(minDistance, 1e-4f);
    float hi = std::max(maxDistance, lo);
    float d = std::clamp(distance, lo, hi);
    if (mode == RolloffMode::Linear) return hi > lo ? 1.0f - (d - lo) / (hi - lo) : 1.0f;
    return lo / d;
}

float DopplerFactor(const Emitter& emitter, const Ears& ears, float level) {
    if (level <= 0) return 1;
    Vec3 toListener = (ears.position - emitter.position).Normalized();
    if (toListener.SqrMagnitude() == 0) return 1;
    // Keeps the divisor below positive: at level 1 speeds stop at 308.7, leaving at least 34.3.
    float limit = kSpeedOfSound / level * 0.9f;
    float vl = std::clamp(Dot(ears.velocity, toListener), -limit, limit);
    float vs = std::clamp(Dot(emitter.velocity, toListener), -limit, limit);
    float f = (kSpeedOfSound - level * vl) / (kSpeedOfSound - level * vs);
    return std::clamp(f, 0.5f, 2.0f);
}

VoiceParams SpatialMix(const AudioSource& source, const Emitter& emitter, const Ears& ears) {
    VoiceParams p;
    float blend = std::clamp(source.panLevel, 0.0f, 1.0f);
    Vec3 rel = ears.rotation.Inverse() * (emitter.position - ears.position);
    float distance = rel.Magnitude();

    float attenuation = Rolloff(source.rolloffMode, distance, source.minDistance, source.maxDistance);
    p.gain = source.mute ? 0.0f : std::max(0.0f, source.volume) * (1.0f + (attenuation - 1.0f) * blend);
    p.pitch = std::max(0.0f, source.pitch) * DopplerFactor(emitter, ears, source.dopplerLevel * blend);
    p.loop = source.loop;

    // The heard width: flat sounds are all around (2 pi), placed ones as wide
    // as their spread. A point at distance D with radius R is heard over
    // 2 asin(R / D); inside its radius over 2 pi - pi D / R.
    constexpr float kTau = 2.0f * kPi;
    float spread = std::clamp(source.spread, 0.0f, 360.0f) * kDeg2Rad;
    float width = kTau + (spread - kTau) * blend;
    Vec3 dir = distance > 1e-4f ? rel / distance : Vec3::Forward();
    if (distance <= 1e-4f) width = kTau;
    // Both branches meet at width pi: spread 0 with blend 0.5 gives position dir and radius 1
    // either way. Beyond that the position slides towards the listener, reaching the origin at 2
    // pi.
    if (width <= kPi) {
        p.position = dir;
        p.radius = std::sin(width * 0.5f);
    } else {
        p.position = dir * ((kTau - width) / kPi);
        p.radius = 1;
    }
    return p;
}

}  // namespace wk
