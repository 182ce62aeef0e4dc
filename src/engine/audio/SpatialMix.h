#pragma once
// How a source sounds from the listener: gain after distance roll-off,
// pitch with the Doppler shift, and the place and spread to pan it by.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

namespace wk {

struct Ears {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
};

struct Emitter {
    Vec3 position;
    Vec3 velocity;
};

constexpr float kSpeedOfSound = 343.0f;  // world units per second

// Attenuation factor in [0, 1] at `distance`: full up to minDistance;
// logarithmic falls as minDistance / distance, linear reaches 0 at
// maxDistance; neither changes beyond maxDistance.
float Rolloff(RolloffMode mode, float distance, float minDistance, float maxDistance);

// Pitch factor of the Doppler shift, `level` scaling its strength.
float DopplerFactor(const Emitter& emitter, const Ears& ears, float level);

VoiceParams SpatialMix(const AudioSource& source, const Emitter& emitter, const Ears& ears);

}  // namespace wk
