/*
 * Turns the layers of a sound recipe into samples and shapes the resulting clip. RenderLayers
 * passes each layer to AddLayer, which adds one LayerVoice per repeat into a shared mono buffer. A
 * voice keeps its position, phases and filter state between Render calls, so it can be rendered
 * whole or in blocks. The later steps work in place on interleaved samples: CloseLoop folds the
 * extra crossfade that RenderLayers leaves on a loop, and Finish measures the clip before scaling
 * and limiting it.
 */
#include "content/sound/Synth.h"

#include <algorithm>
#include <cmath>

#include "content/sound/LayerVoice.h"

namespace wk::content {

namespace {
constexpr float kSr = static_cast<float>(kSampleRate);

float Wrap01(float p) { return p - std::floor(p); }

// Envelope level `t` seconds into a note held for `held` seconds.
float Envelope(const Layer& l, float t, float held) {
    auto sustain = [&](float u) {
        // An attack of 0 skips this branch, so it does not divide by zero.
        if (u < l.attack) return u / l.attack;
        return l.decay > 0 ? std::exp(-(u - l.attack) / l.decay) : 1.0f;
    };
    if (t < held) return sustain(t);
    float r = 1.0f - (t - held) / l.release;
    // The release starts from the level reached at `held`, even if the attack was still rising.
    // With release 0.02 and held 0.2, t = 0.21 gives half that level.
    return r > 0 ? sustain(held) * r : 0.0f;
}

// Rounds a rate to whole cycles per period so that it meets itself at the loop point: 440.3 Hz
// over 2 s is 880.6 cycles, rounded to 881, or 440.5 Hz. At least one cycle is kept; a period of 0
// turns snapping off.
float Snap(float hz, float period) {
    if (period <= 0 || hz <= 0) return hz;
    return std::max(1.0f, std::round(hz * period)) / period;
}

float Saturate(float v, float drive) {
    if (drive <= 0) return v;
    float k = 1.0f + drive * 9.0f;
    // Dividing by tanh(k) keeps full scale at full scale, while quiet samples are raised: at drive
    // 1, k is 10 and 0.1 becomes about 0.76.
    return std::tanh(v * k) / std::tanh(k);
}

}  // namespace

// Rounds to the nearest frame and treats negative times as 0; 0.01 s is 441 frames.
size_t FramesOf(float seconds) { return static_cast<size_t>(std::max(0.0f, seconds) * kSr + 0.5f); }

void FadeEnd(std::vector<float>& s, int channels, float seconds) {
    const size_t ch = static_cast<size_t>(channels), frames = s.size() / ch;
    const size_t n = std::min(frames, FramesOf(seconds));
    // Counts back from the last frame, which gets factor 0. When n is 0 the loop does not run, so
    // nothing is divided by it.
    for (size_t i = 0; i < n; ++i)
        for (size_t c = 0; c < ch; ++c) s[(frames - 1 - i) * ch + c] *= static_cast<float>(i) / static_cast<float>(n);
}

void AddLayer(const Layer& l, float pitch, uint32_t seed, float period, float gain, float offset,
              std::vector<float>& out) {
    for (int k = 0; k < l.repeat; ++k) {
        LayerVoice voice(l, pitch, seed, period, gain, k);
        const size_t first = FramesOf(offset + l.start + l.every * static_cast<float>(k));
        // Grow the buffer before taking its address, since resize may move it. It is not shortened
        // here, because earlier layers may reach further.
        if (out.size() < first + voice.Frames()) out.resize(first + voice.Frames(), 0.0f);
        voice.Render(voice.Frames(), out.data() + first);
    }
}

// Keeps a pointer to the layer, which must outlive the voice. With notes, the duration is notes
// times step plus release, and `length` does not count: four notes at 0.1 s with release 0.02 last
// 0.42 s. Only a steady pitch is snapped to the period, but vibrato and tremolo rates are snapped
// in every case.
LayerVoice::LayerVoice(const Layer& l, float pitch, uint32_t seed, float period, float gain, int k)
    : l_(&l),
      rp_(pitch * Semitones(l.repeatPitch * static_cast<float>(k))),
      g_(gain * DbToGain(l.gain + l.repeatGain * static_cast<float>(k))),
      frames_(FramesOf((l.notes.empty() ? l.length : l.step * static_cast<float>(l.notes.size())) + l.release)),
      steady_(l.notes.empty() && l.freqEnd <= 0),
      noise_(seed * 7919u + static_cast<uint32_t>(k) * 104729u + 17u),
      pitch_(pitch) {
    baseHz_ = steady_ ? Snap(l.freq * rp_, period) : l.freq * rp_;
    vib_ = Snap(l.vibrato, period);
    trem_ = Snap(l.tremolo, period);
    detune_ = std::pow(2.0f, l.detune / 1200.0f);
    glide_ = l.glide > 0 ? l.glide : l.length;
    // Glides and sweeps are exponential: one factor per sample.
    glideHz_ = l.freq * rp_;
    // The factor multiplies up to the full ratio over the glide: 440 to 880 Hz in 0.2 s is
    // 2^(1/8820) per sample.
    glideStep_ = l.freqEnd > 0 ? std::pow(l.freqEnd / l.freq, 1.0f / (glide_ * kSr)) : 1.0f;
    cut_ = l.cutoff * pitch;
    cutStep_ = l.cutoffEnd > 0 ? std::pow(l.cutoffEnd / l.cutoff, 1.0f / (l.length * kSr)) : 1.0f;
}

// Renders into a discarded buffer instead of just moving done_, so that phases, noise and filter
// arrive in the state they would have had if played.
void LayerVoice::Skip(size_t count) {
    float scratch[256];
    while (count > 0 && done_ < frames_) {
        const size_t n = std::min<size_t>(count, 256);
        std::fill_n(scratch, n, 0.0f);
        Render(n, scratch);
        count -= n;
    }
}

void LayerVoice::Render(size_t count, float* out) {
    const Layer& l = *l_;
    const size_t end = std::min(frames_, done_ + count);
    for (size_t i = done_; i < end; ++i) {
        const float t = static_cast<float>(i) / kSr;
        float hz = baseHz_, env;
        if (!l.notes.empty()) {
            // The clamp gives the release tail after the last step to the last note. With step
            // 0.1, t = 0.25 is note 2, 0.05 s in.
            size_t idx = std::min(static_cast<size_t>(t / l.step), l.notes.size() - 1);
            const float noteT = t - l.step * static_cast<float>(idx);
            hz = l.notes[idx] * rp_;
            env = hz > 0 ? Envelope(l, noteT, l.step * l.legato) : 0.0f;
            if (hz <= 0) continue;
        } else {
            if (!steady_) {
                hz = glideHz_;
                // The glide advances before the silence check below, so it keeps time even through
                // samples that are skipped.
                if (t < glide_) glideHz_ *= glideStep_;
            }
            env = Envelope(l, t, l.length);
        }
        // Silent samples leave phases, noise and filter untouched.
        if (env <= 0) continue;
        if (l.vibratoDepth != 0) hz *= Semitones(l.vibratoDepth * std::sin(kTwoPi * vib_ * t));
        const float dt = hz / kSr;
        float v;
        if (l.wave == Wave::Noise) {
            v = noise_.Next();
        } else {
            float p = phase_;
            if (l.modIndex > 0) {
                mphase_ = Wrap01(mphase_ + dt * l.modRatio);
                float index = l.modIndex * (l.modDecay > 0 ? std::exp(-t / l.modDecay) : 1.0f);
                // The index is in radians and the phase in cycles, hence the division by 2 pi.
                // phase_ itself stays unmodulated.
                p = Wrap01(p + index * std::sin(kTwoPi * mphase_) / kTwoPi);
            }
            v = Oscillate(l.wave, p, dt, l.width);
            if (l.detune != 0) {
                v = 0.5f * (v + Oscillate(l.wave, phase2_, dt * detune_, l.width));
                phase2_ = Wrap01(phase2_ + dt * detune_);
            }
            if (l.noiseMix > 0) v += (noise_.Next() - v) * l.noiseMix;
        }
        phase_ = Wrap01(phase_ + dt);
        if (l.tremoloDepth > 0) v *= 1.0f - l.tremoloDepth * (0.5f + 0.5f * std::sin(kTwoPi * trem_ * t));
        // The cutoff is computed from the absolute sample index, not accumulated, so block sizes
        // and skipped samples do not shift the sweep. After `length` it holds its last value.
        if (l.filter != FilterMode::None) {
            // The coefficients follow a sweep every 16 samples.
            if (t < l.length && (i & 15) == 0) cut_ = l.cutoff * pitch_ * std::pow(cutStep_, static_cast<float>(i));
            v = filter_.Process(v, l.filter, cut_, l.q, kSr);
        }
        // Adds, so layers and repeats can overlap. Saturation comes before the envelope, so the
        // distortion does not thin out as the note fades.
        out[i - done_] += Saturate(v, l.drive) * env * g_;
    }
    done_ = end;
}

std::vector<float> RenderLayers(const SoundRecipe& r) {
    std::vector<float> out;
    const float period = r.loop ? r.length : 0.0f;
    uint32_t layerSeed = r.seed;
    // Each layer gets its own seed, so that two noise layers do not start from the same one.
    for (const Layer& l : r.layers) AddLayer(l, r.pitch, layerSeed++, period, 1.0f, 0.0f, out);
    if (r.loop) {
        out.resize(FramesOf(r.length + r.crossfade), 0.0f);
    } else if (r.length > 0) {
        out.resize(FramesOf(r.length), 0.0f);
        // The cut may fall in the middle of a sound; a 10 ms fade avoids a click there.
        FadeEnd(out, 1, 0.01f);
    }
    return out;
}

void AddEcho(std::vector<float>& s, int channels, float delay, float feedback, float mix) {
    if (delay <= 0 || mix <= 0) return;
    const size_t d = FramesOf(delay) * static_cast<size_t>(channels);
    if (d == 0) return;
    // Time for the repeats to fall by 60 dB, capped at 2 s: feedback 0.35 takes about 6.6 repeats.
    // The floor of 0.05 keeps the logarithm away from zero.
    const float tailSeconds = std::min(2.0f, delay * std::log(0.001f) / std::log(std::max(feedback, 0.05f)));
    const size_t dry = s.size();
    s.resize(dry + FramesOf(tailSeconds) * static_cast<size_t>(channels), 0.0f);
    std::vector<float> wet(s.size(), 0.0f);
    // Runs forwards because each wet sample needs the one a delay earlier. Mixing waits for the
    // next loop, so that `s` still holds the dry signal here.
    for (size_t i = d; i < s.size(); ++i) wet[i] = (i - d < dry ? s[i - d] : 0.0f) + feedback * wet[i - d];
    for (size_t i = 0; i < s.size(); ++i) s[i] += mix * wet[i];
}

void CloseLoop(std::vector<float>& s, int channels, float length, float crossfade) {
    const size_t ch = static_cast<size_t>(channels);
    const size_t L = FramesOf(length), C = std::min(FramesOf(crossfade), L);
    if (s.size() < L * ch) s.resize(L * ch, 0.0f);
    const size_t frames = s.size() / ch;
    for (size_t j = L; j < frames; ++j) {
        const size_t head = (j - L) % L;
        // The first head frame is replaced entirely by the one that followed the end, so the seam
        // continues the waveform. With a length of 1 s and a crossfade of 0.08 s, frame 45864 has
        // weight 0.5. Anything past the crossfade, such as an echo tail, is added on top, wrapping
        // round if it is longer than the loop.
        const float w = j - L < C ? 1.0f - static_cast<float>(j - L) / static_cast<float>(C) : 1.0f;
        for (size_t c = 0; c < ch; ++c) {
            float& h = s[head * ch + c];
            if (j - L < C) h = h * (1.0f - w) + s[j * ch + c] * w;
            else h += s[j * ch + c];
        }
    }
    s.resize(L * ch);
}

void RemoveDc(std::vector<float>& s, int channels, bool loop) {
    const size_t ch = static_cast<size_t>(channels);
    if (s.size() < ch) return;
    for (size_t c = 0; c < ch; ++c) {
        if (loop) {
            double sum = 0;
            for (size_t i = c; i < s.size(); i += ch) sum += s[i];
            const float mean = static_cast<float>(sum / static_cast<double>(s.size() / ch));
            for (size_t i = c; i < s.size(); i += ch) s[i] -= mean;
        } else {
            const float r = 1.0f - kTwoPi * 15.0f / kSr;
            float x1 = 0, y1 = 0;
            for (size_t i = c; i < s.size(); i += ch) {
                const float y = s[i] - x1 + r * y1;
                // Save the input before it is overwritten; the filter needs the previous
                // unfiltered sample.
                x1 = s[i];
                y1 = y;
                s[i] = y;
            }
        }
    }
}

Levels Measure(const std::vector<float>& s, int channels) {
    Levels lv;
    if (s.empty()) return lv;
    const size_t ch = static_cast<size_t>(channels);
    const size_t window = 882 * ch;  // 20 ms
    double total = 0, loudest = 0;
    float peak = 0;
    std::vector<double> windows;
    for (size_t w = 0; w < s.size(); w += window) {
        double sum = 0;
        size_t end = std::min(s.size(), w + window);
        for (size_t i = w; i < end; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::fabs(s[i]));
        }
        total += sum;
        // The last window may be short, so it is averaged over its own size.
        double ms = sum / static_cast<double>(end - w);
        windows.push_back(ms);
        loudest = std::max(loudest, ms);
    }
    lv.peakDb = GainToDb(peak);
    lv.rmsDb = GainToDb(static_cast<float>(std::sqrt(total / static_cast<double>(s.size()))));
    lv.gatedRmsDb = GatedRmsDb(windows);
    return lv;
}

float GatedRmsDb(const std::vector<double>& windows) {
    double loudest = 0, gated = 0;
    for (double ms : windows) loudest = std::max(loudest, ms);
    size_t count = 0;
    for (double ms : windows)
        if (ms > loudest * 0.01 && ms > 1e-8) {
            gated += ms;
            ++count;
        }
    // Gating stops pauses from lowering the loudness: windows of 0.04, 0.04 and 0.0001 have a
    // threshold of 0.0004, so the third is left out and the result is about -14 dB.
    return count ? GainToDb(static_cast<float>(std::sqrt(gated / static_cast<double>(count)))) : -180.0f;
}

float FinishGain(const Levels& lv, float levelDb, float peakDb) {
    const float ceiling = DbToGain(peakDb);
    float gain = DbToGain(levelDb - lv.gatedRmsDb);
    // At most 6 dB of limiting: beyond it the sound is made quieter instead.
    const float maxLimit = DbToGain(6.0f);
    const float over = DbToGain(lv.peakDb) * gain / ceiling;
    // Example: level -18, gated RMS -30, peak -5 and ceiling -1.5 ask for 12 dB, which is 8.5 dB
    // over the ceiling; the gain drops to 9.5 dB.
    if (over > maxLimit) gain *= maxLimit / over;
    return gain;
}

void Finish(std::vector<float>& s, int channels, float levelDb, float peakDb) {
    const Levels lv = Measure(s, channels);
    // Also catches an empty clip, so `frames - 1` below cannot wrap.
    if (lv.peakDb < -120) return;
    const float ceiling = DbToGain(peakDb);
    const float gain = FinishGain(lv, levelDb, peakDb);

    const size_t ch = static_cast<size_t>(channels);
    const size_t frames = s.size() / ch;
    std::vector<float> g(frames, 1.0f);
    for (size_t f = 0; f < frames; ++f) {
        float a = 0;
        // One gain for all channels of a frame keeps their balance.
        for (size_t c = 0; c < ch; ++c) a = std::max(a, std::fabs(s[f * ch + c]) * gain);
        if (a > ceiling) g[f] = ceiling / a;
    }
    const float release = 1.0f / (0.08f * kSr), attack = 1.0f / (0.003f * kSr);
    // The forward pass limits how fast the gain recovers after a peak, the backward pass makes it
    // fall ahead of one. Both only lower the gain, so peaks stay under the ceiling. A peak needing
    // 0.5 is approached over 1.5 ms and left over 40 ms.
    for (size_t f = 1; f < frames; ++f) g[f] = std::min(g[f], g[f - 1] + release);
    for (size_t f = frames - 1; f-- > 0;) g[f] = std::min(g[f], g[f + 1] + attack);
    for (size_t f = 0; f < frames; ++f)
        for (size_t c = 0; c < ch; ++c) {
            float& v = s[f * ch + c];
            v = std::clamp(v * gain * g[f], -ceiling, ceiling);
        }
}

}  // namespace wk::content
