#pragma once
// What the audio system asks of an output: voices that play a clip with a
// gain, a pitch and a place relative to the listener. Distance, Doppler and
// flat-to-positional blending are worked out before (SpatialMix), so a
// device only places and mixes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace wk {

class AudioClip;

struct VoiceParams {
    float gain = 1;
    float pitch = 1;
    // Listener space: x right, y up, z forward; the length matters only
    // against `radius` (a point at the origin is heard from everywhere).
    Vec3 position;
    // Size of the source around `position`: 0 is a point; a listener inside
    // the radius hears it spread around them.
    float radius = 0;
    bool loop = false;
};

using VoiceId = uint32_t;  // 0 is no voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    // How many voices may sound at once.
    virtual int MaxVoices() const = 0;
    // Starts the clip `offset` seconds in; 0 when no voice could be had.
    virtual VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                               float offset) = 0;
    virtual void UpdateVoice(VoiceId voice, const VoiceParams& params) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // End of the frame's changes.
    virtual void Commit() {}
};

enum class AudioOutput {
    None,    // the null device: silent, no system audio touched
    System,  // OpenAL Soft's default output; the null device when there is none
    Auto,    // System for engines that draw a window, None for headless ones
};

// The device for `output` (Auto counts as System). No output device is not
// an error: one line is logged and the null device is returned.
std::unique_ptr<AudioDevice> OpenAudioDevice(AudioOutput output);

}  // namespace wk
