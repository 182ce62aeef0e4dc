#pragma once
// One sounding of a layer (one of its repeats), made a piece at a time:
// the oscillators, filter and envelope keep their state between pieces,
// so that pieces in order add exactly the samples of one render.
#include <cstddef>
#include <cstdint>

#include "content/sound/Dsp.h"
#include "content/sound/SoundRecipe.h"

namespace wk::content {

class LayerVoice {
public:
    // Repeat `repeat` of the layer at `pitch` and factor `gain`; `period` > 0
    // snaps steady pitches and rates to whole cycles of it (loops). The
    // layer must outlive the voice.
    LayerVoice(const Layer& layer, float pitch, uint32_t seed, float period, float gain, int repeat);

    // Frames it lasts, its release included.
    size_t Frames() const { return frames_; }
    size_t Done() const { return done_; }
    // Adds its next `count` frames (mono) into `out`.
    void Render(size_t count, float* out);
    // Goes on `count` frames without adding them anywhere.
    void Skip(size_t count);

private:
    const Layer* l_;
    float rp_, g_;
    size_t frames_, done_ = 0;
    bool steady_;
    Noise noise_;
    Svf filter_;
    float phase_ = 0, phase2_ = 0, mphase_ = 0;
    float baseHz_, vib_, trem_, detune_, glide_, glideHz_, glideStep_, cut_, cutStep_, pitch_;
};

}  // namespace wk::content
