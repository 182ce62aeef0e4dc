/*
 * Reads voice descriptions and synthesises short vowel utterances from them. ReadVoiceTone gives
 * the speaker's lasting qualities and ReadUtterance the syllables, with checks that stop at the
 * first bad key. RenderUtterance combines the two: an oscillator mixed with breath noise excites
 * three bandpass filters tuned to the vowel, and each syllable is added into one mono buffer.
 * Oscillator phase and pitch jitter run on across syllables, while the filters start afresh in
 * each.
 */
#include "content/sound/Voice.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Synth.h"

namespace wk::content {

namespace {
constexpr float kSr = static_cast<float>(kSampleRate);

struct Formants {
    float f[3];
};

// Adult formant frequencies of the five vowels.
bool VowelFormants(const std::string& v, Formants& out) {
    static const std::pair<const char*, Formants> kVowels[] = {{"a", {{730, 1090, 2440}}},
                                                               {"e", {{530, 1840, 2480}}},
                                                               {"i", {{270, 2290, 3010}}},
                                                               {"o", {{570, 840, 2410}}},
                                                               {"u", {{300, 870, 2240}}}};
    for (const auto& [name, f] : kVowels)
        if (v == name) {
            out = f;
            return true;
        }
    // An unknown name leaves `out` as it was. ReadUtterance turns this into an error;
    // RenderUtterance does not look at the result.
    return false;
}

float Smooth(float u) {
    // The clamp holds the curve at 0 or 1 outside the range, which RenderUtterance relies on
    // during the release, when u exceeds 1.
    u = std::clamp(u, 0.0f, 1.0f);
    return u * u * (3.0f - 2.0f * u);
}
}  // namespace

VoiceTone ReadVoiceTone(const RecipeReader& read, const game::Dict& d) {
    VoiceTone t;
    t.pitch = read.Frequency(d, "Pitch", t.pitch);
    t.formant = read.Number(d, "Formant", t.formant);
    // The factor scales each formant frequency, so zero or less would leave no usable filter band.
    if (t.formant <= 0) read.Fail("Formant", "must be above 0");
    t.wave = read.ReadWave(read.Text(d, "Wave", "Saw"), "Wave");
    t.growl = std::clamp(read.Number(d, "Growl", t.growl), 0.0f, 1.0f);
    t.breath = std::clamp(read.Number(d, "Breath", t.breath), 0.0f, 1.0f);
    t.vibrato = read.Number(d, "Vibrato", t.vibrato);
    t.vibratoDepth = read.Number(d, "VibratoDepth", t.vibratoDepth);
    t.squeak = read.Number(d, "Squeak", t.squeak);
    t.brightness = read.Frequency(d, "Brightness", t.brightness);
    return t;
}

Utterance ReadUtterance(const RecipeReader& read, const game::Dict& parent, const std::string& key,
                        const Utterance& fallback) {
    game::DictPtr table = read.Table(parent, key);
    // Without a table the fallback is used whole; with one, it supplies whatever the table leaves
    // out.
    if (!table) return fallback;
    const game::Dict& d = *table;
    Utterance u = fallback;
    std::vector<std::string> vowels = read.Words(d, "Vowels");
    std::vector<float> pitches = read.Numbers(d, "Pitches");
    std::vector<float> lengths = read.Numbers(d, "Lengths");
    // Vowels replace the whole syllable list, and Pitches and Lengths take effect only with them.
    // Pitches come as start and end pairs, so two vowels need four pitches and two lengths.
    if (!vowels.empty()) {
        if (pitches.size() != vowels.size() * 2) read.Fail(key + "/Pitches", "needs two pitches per vowel");
        if (lengths.size() != vowels.size()) read.Fail(key + "/Lengths", "needs one length per vowel");
        if (vowels.size() > 32) read.Fail(key + "/Vowels", "at most 32 syllables");
        u.syllables.clear();
        for (size_t i = 0; i < vowels.size(); ++i) {
            Syllable s;
            Formants f;
            if (!VowelFormants(vowels[i], f)) read.Fail(key + "/Vowels", "unknown vowel " + vowels[i] + " (a, e, i, o, u)");
            s.vowel = vowels[i];
            s.pitchStart = pitches[i * 2];
            s.pitchEnd = pitches[i * 2 + 1];
            s.length = lengths[i];
            if (s.length <= 0 || s.length > 5 || s.pitchStart <= 0 || s.pitchEnd <= 0)
                read.Fail(key, "lengths (up to 5 seconds) and pitches must be above 0");
            u.syllables.push_back(s);
        }
    }
    u.gap = std::clamp(read.Number(d, "Gap", u.gap), 0.0f, 2.0f);
    // -1 marks an absent key, which keeps the burst each syllable already has. A given value
    // applies to all of them, inherited ones included.
    const float burst = read.Number(d, "Burst", -1);
    if (burst >= 0)
        for (Syllable& s : u.syllables) s.burst = std::min(burst, 1.0f);
    u.growl = read.Number(d, "Growl", u.growl);
    return u;
}

std::vector<float> RenderUtterance(const VoiceTone& tone, const Utterance& words, uint32_t seed) {
    std::vector<float> out;
    Noise noise(seed * 2654435761u + 1u);
    // A negative growl in the utterance means that the voice's own is used.
    const float growl = words.growl >= 0 ? std::min(words.growl, 1.0f) : tone.growl;
    float at = 0.01f;
    float phase = 0, sub = 0, jitter = 0;
    for (size_t si = 0; si < words.syllables.size(); ++si) {
        const Syllable& s = words.syllables[si];
        // The last syllable is its own successor, so its formants stay put.
        const Syllable& next = si + 1 < words.syllables.size() ? words.syllables[si + 1] : s;
        Formants from{}, to{};
        VowelFormants(s.vowel, from);
        VowelFormants(next.vowel, to);
        const float release = 0.05f;
        // The release is rendered beyond the syllable's length and may overlap the next one, which
        // is why samples are added.
        const size_t first = FramesOf(at), n = FramesOf(s.length + release);
        if (out.size() < first + n) out.resize(first + n, 0.0f);
        Svf bands[3], consonant, tonePass;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSr;
            const float u = t / s.length;
            // Pitch contour, vibrato that grows in, onset squeak and a little jitter.
            jitter += (noise.Next() * 0.5f - jitter) * 0.002f;
            // Syllable pitches are factors on the voice's pitch: 1 to 1.5 on a 200 Hz voice rises
            // from 200 to 300 Hz.
            float hz = tone.pitch * (s.pitchStart + (s.pitchEnd - s.pitchStart) * Smooth(u));
            hz *= Semitones(tone.vibratoDepth * std::min(1.0f, t * 6.0f) * std::sin(kTwoPi * tone.vibrato * t));
            // The squeak is in octaves and dies away quickly: 0.5 starts at 1.41 times the pitch
            // and is down to about 1.14 after 35 ms.
            hz *= std::pow(2.0f, tone.squeak * std::exp(-t / 0.035f)) * (1.0f + jitter * 0.03f);
            const float dt = hz / kSr;
            phase += dt;
            phase -= std::floor(phase);
            // Runs at half the pitch, so growl pulses the level an octave below the voice; at
            // growl 1 the factor swings between 0.3 and 1.
            sub += dt * 0.5f;
            sub -= std::floor(sub);

            float src = Oscillate(tone.wave, phase, dt);
            if (growl > 0) src *= 1.0f - growl * 0.7f * (0.5f + 0.5f * std::sin(kTwoPi * sub));
            const float breathNoise = noise.Next();
            const float excite = src * (1.0f - tone.breath) + breathNoise * tone.breath * (1.0f + growl);

            // Formants glide towards the next vowel over the last third.
            const float w = Smooth((u - 0.66f) / 0.34f);
            float voiced = 0;
            static const float kBandGain[3] = {1.0f, 0.7f, 0.35f};
            for (int b = 0; b < 3; ++b) {
                // From "a" to "i" the first formant moves from 730 to 270 Hz; at u = 0.83 the
                // weight is 0.5 and it stands at 500 Hz, before the voice's own factor.
                const float fc = (from.f[b] + (to.f[b] - from.f[b]) * w) * tone.formant;
                // Q follows the centre frequency over a bandwidth that widens per band, but stays
                // at 2 or more. 730 Hz in the first band gives about 6.3.
                const float q = std::max(2.0f, fc / (70.0f + 30.0f * static_cast<float>(b)) * 0.6f);
                voiced += bands[b].Process(excite, FilterMode::Bandpass, fc, q, kSr) * kBandGain[b] / q * 2.5f;
            }
            voiced = tonePass.Process(voiced, FilterMode::Lowpass, tone.brightness, 0.707f, kSr);

            // Three factors multiply: a 15 ms attack, a linear release after the syllable's
            // length, and a slow sag from 1 towards 0.75. The attack starts at zero, which hides
            // the reset of the filters.
            float env = std::min(1.0f, t / 0.015f);
            if (t > s.length) env *= std::max(0.0f, 1.0f - (t - s.length) / release);
            env *= 0.75f + 0.25f * std::exp(-t / 0.3f);
            float sample = voiced * env;
            if (s.burst > 0 && t < 0.05f) {
                // A breathy consonant in the voice's own register, not a click.
                float c = consonant.Process(breathNoise, FilterMode::Bandpass, 2800.0f * tone.formant, 0.9f, kSr);
                // Uses the same noise sample as the breath and fades out linearly over the first
                // 50 ms.
                sample += c * s.burst * (1.0f - t / 0.05f) * 0.5f;
            }
            out[first + i] += sample;
        }
        // The release is not counted: a syllable of 0.2 s with a gap of 0.02 starts the next one
        // at 0.23 s, while its own tail lasts until 0.26 s.
        at += s.length + words.gap;
    }
    return out;
}

}  // namespace wk::content
