#pragma once
// Small signal-processing pieces for the sound synthesiser: oscillators,
// a state-variable filter, noise, note names and decibels.
#include <cmath>
#include <cstdint>
#include <string>

namespace wk::content {

constexpr float kTwoPi = 6.28318530717958647692f;

enum class Wave { Sine, Triangle, Square, Saw, Pulse, Noise };

// Oscillator value at phase in [0, 1); `width` is the duty cycle of Pulse.
// Square, Saw and Pulse are smoothed at their steps (PolyBLEP) by `dt`,
// the phase step per sample, so that high notes do not alias harshly.
float Oscillate(Wave wave, float phase, float dt, float width = 0.5f);

// Fast repeatable white noise in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed = 1) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

enum class FilterMode { None, Lowpass, Highpass, Bandpass };

// Trapezoidal state-variable filter: stable for any cutoff and Q, and
// cheap while the cutoff holds still (coefficients are kept).
class Svf {
public:
    float Process(float in, FilterMode mode, float cutoff, float q, float sampleRate);
    void Reset() { ic1_ = ic2_ = 0; }

private:
    float ic1_ = 0, ic2_ = 0;
    float cutoff_ = -1, q_ = -1;
    float k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
};

// "A4" = 440 Hz, "C#5", "Eb3"; false when the text is not a note.
bool NoteFrequency(const std::string& note, float& hz);
// MIDI number of a note name, or -1.
int NoteNumber(const std::string& note);
inline float MidiToHz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float GainToDb(float g) { return g > 1e-9f ? 20.0f * std::log10(g) : -180.0f; }
inline float Semitones(float s) { return std::pow(2.0f, s / 12.0f); }

}  // namespace wk::content
