#pragma once
// Renders sound descriptions to floating-point samples, and the finishing
// steps every clip goes through: echo, a seamless loop, loudness and peak.
#include <cstddef>
#include <vector>

#include "content/sound/SoundRecipe.h"

namespace wk::content {

constexpr int kSampleRate = 44100;

size_t FramesOf(float seconds);
// Fades the last `seconds` out to silence.
void FadeEnd(std::vector<float>& samples, int channels, float seconds);

// Mono samples of the recipe's layers at kSampleRate, before finishing.
// A loop is rendered `crossfade` seconds longer than its length.
std::vector<float> RenderLayers(const SoundRecipe& recipe);
// Adds one layer into `out` (mono), from `offset` seconds, at factor `gain`.
// `period` > 0 snaps steady pitches and rates to whole cycles of it (loops).
void AddLayer(const Layer& layer, float pitch, uint32_t seed, float period, float gain, float offset,
              std::vector<float>& out);

// Feedback echo of `delay` seconds mixed in at `mix`; the tail is kept.
void AddEcho(std::vector<float>& samples, int channels, float delay, float feedback, float mix);
// Folds the last `crossfade` seconds past `length` into the head so that
// the clip loops without a click; the result is exactly `length` long.
void CloseLoop(std::vector<float>& samples, int channels, float length, float crossfade);
// Takes out any constant offset: a loop loses its mean exactly, a one-shot
// goes through a gentle high-pass (15 Hz) that leaves what is heard alone.
void RemoveDc(std::vector<float>& samples, int channels, bool loop);
// Scales to `levelDb` gated RMS, then limits peaks to `peakDb` with a
// smooth gain curve; sounds too spiky for their level come out quieter
// rather than squashed. Silence stays silence.
void Finish(std::vector<float>& samples, int channels, float levelDb, float peakDb);

struct Levels {
    float peakDb = -180;
    float rmsDb = -180;       // whole clip
    float gatedRmsDb = -180;  // over its audible parts
};
Levels Measure(const std::vector<float>& samples, int channels);
// Loudness (dB) over the windows (their mean squares) within 20 dB of the loudest.
float GatedRmsDb(const std::vector<double>& windowMeanSquares);
// The gain Finish gives a sound measured as `levels`.
float FinishGain(const Levels& levels, float levelDb, float peakDb);

}  // namespace wk::content
