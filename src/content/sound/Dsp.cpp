/*
 * Supplies the sample-by-sample parts of a synthesiser: waveforms, a filter and note names turned
 * into pitches. Oscillate holds no state, so the caller advances the phase, 0 to 1 over a cycle,
 * and passes its step dt for PolyBlep to smooth the jumps. Svf carries state from call to call, so
 * a signal needs a filter of its own.
 */
#include "content/sound/Dsp.h"

#include <algorithm>
#include <cctype>

namespace wk::content {

namespace {
// Band-limited step correction around a discontinuity at phase 0.
float PolyBlep(float t, float dt) {
    // Fits a jump from -1 to 1, spread over one step on either side. With dt 0.01, phase 0.005
    // gives -0.25 and phase 0.995 gives 0.25.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0;
}

float Wrap(float p) { return p - std::floor(p); }
}  // namespace

float Oscillate(Wave wave, float phase, float dt, float width) {
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0f - 4.0f * std::fabs(phase - 0.5f);
        case Wave::Saw: return 2.0f * phase - 1.0f - PolyBlep(phase, dt);
        case Wave::Square:
        case Wave::Pulse: {
            float w = wave == Wave::Square ? 0.5f : std::clamp(width, 0.05f, 0.95f);
            float v = phase < w ? 1.0f : -1.0f;
            v += PolyBlep(phase, dt);
            // The fall at phase w takes the opposite sign, with the phase shifted so that w lands
            // on 0.
            v -= PolyBlep(Wrap(phase - w + 1.0f), dt);
            return v - (2.0f * w - 1.0f);  // a narrow pulse is centred on zero
        }
        case Wave::Noise: return 0;  // noise is drawn by the caller
    }
    return 0;
}

float Svf::Process(float in, FilterMode mode, float cutoff, float q, float sampleRate) {
    if (mode == FilterMode::None) return in;
    // The sample rate is not compared, so it has to stay the same for one filter.
    if (cutoff != cutoff_ || q != q_) {
        cutoff_ = cutoff;
        q_ = q;
        // The tangent grows without bound towards half the sample rate, so the cutoff stops short
        // of it.
        float fc = std::clamp(cutoff, 10.0f, sampleRate * 0.49f);
        float g = std::tan(kTwoPi * 0.5f * fc / sampleRate);
        k_ = 1.0f / std::max(q, 0.5f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    float v3 = in - ic2_;
    float v1 = a1_ * ic1_ + a2_ * v3;
    float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode) {
        case FilterMode::Lowpass: return v2;
        case FilterMode::Highpass: return in - k_ * v1 - v2;
        case FilterMode::Bandpass: return v1;
        case FilterMode::None: break;
    }
    return in;
}

int NoteNumber(const std::string& note) {
    if (note.size() < 2) return -1;
    static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int semis = kSteps[letter - 'A'];
    size_t i = 1;
    while (i < note.size() && (note[i] == '#' || note[i] == 'b')) semis += note[i++] == '#' ? 1 : -1;
    if (i >= note.size()) return -1;
    bool negative = note[i] == '-';
    if (negative) ++i;
    if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
    int octave = 0;
    for (; i < note.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(note[i]))) return -1;
        octave = octave * 10 + (note[i] - '0');
    }
    if (negative) octave = -octave;
    // "A4" gives 5 * 12 + 9 = 69 and "Bb3" gives 4 * 12 + 10 = 58.
    return (octave + 1) * 12 + semis;
}

bool NoteFrequency(const std::string& note, float& hz) {
    int n = NoteNumber(note);
    // On failure hz keeps its old value.
    if (n < 0) return false;
    hz = MidiToHz(static_cast<float>(n));
    return true;
}

}  // namespace wk::content
