/*
 * Turns a tune's description into a time-ordered list of notes. ReadMusic fills a MusicRecipe and
 * checks pattern lengths, degrees and tempo, and ScoreMusic indexes the patterns and scale relying
 * on those checks. ScoreMusic walks the form section by section and bar by bar, asks ComposePhrase
 * for the lead at every second bar, and adds bass, pad, arpeggio and drums from the patterns.
 * Random choices come from Dice seeded by the recipe, so the same recipe gives the same notes
 * within one build. Pitches are held as diatonic indices until DegreeToMidi turns them into MIDI
 * notes.
 */
#include "content/sound/Music.h"

#include <algorithm>
#include <cmath>

#include "content/sound/Synth.h"

namespace wk::content {

namespace {
constexpr int kStepsPerBar = 16;

// An empty pattern passes, since it holds no character outside `allowed`; lengths are checked by
// the caller.
bool ValidPattern(const std::string& p, const std::string& allowed) {
    return p.find_first_not_of(allowed) == std::string::npos;
}

// A repeatable stream of choices for the composer.
class Dice {
public:
    // The arithmetic wraps modulo 2^32, and the odd multiplier keeps different seeds apart, so
    // seeds a few units from each other still start from distant states.
    explicit Dice(uint32_t seed) : noise_(seed * 747796405u + 2891336453u) {}
    // Maps noise in [-1, 1] to [0, 1]. The upper end can be reached, because the largest states
    // round up to 2^32 as floats.
    float Unit() { return 0.5f + 0.5f * noise_.Next(); }
    // The min catches a Unit() of exactly 1: Pick(8) would otherwise give 8, one past the last
    // choice.
    int Pick(int n) { return std::min(n - 1, static_cast<int>(Unit() * static_cast<float>(n))); }

private:
    Noise noise_;
};

struct Note {
    float start, length;  // seconds
    int midi;
    float velocity;
};

// Diatonic index (0 the tonic, 7 an octave up) to a MIDI note above `tonic`.
int DegreeToMidi(const std::vector<int>& scale, int tonic, int index) {
    // Division rounding down, which C++ does not do for negative numbers. Index -1 gives octave -1
    // and step 6, the seventh below the tonic; -7 gives octave -1 and step 0. The step therefore
    // stays in 0..6, and `scale` must have seven entries.
    int octave = index >= 0 ? index / 7 : -((6 - index) / 7);
    int step = index - octave * 7;
    return tonic + octave * 12 + scale[static_cast<size_t>(step)];
}

bool IsChordTone(int index, int chordDegree) {
    // Steps above the chord's root, folded into 0..6; the added 7 is needed because % keeps the
    // sign. Index -1 over degree 5 gives -5, then 2, the chord's third.
    int rel = ((index - (chordDegree - 1)) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

// The chord tone nearest to `from`, or the second nearest on a coin flip.
int NearestChordTone(int from, int chordDegree, Dice& dice) {
    std::vector<int> near;
    // Searches outwards, trying the higher side first, so a tie goes upwards. The test on `d`
    // keeps `from` itself from being entered twice.
    for (int d = 0; d <= 3 && near.size() < 2; ++d) {
        if (IsChordTone(from + d, chordDegree)) near.push_back(from + d);
        if (d && IsChordTone(from - d, chordDegree) && near.size() < 2) near.push_back(from - d);
    }
    // Chord tones lie two or three steps apart, so the search finds two from any start and near[0]
    // exists. It also means that one draw is used on each call whatever the chord, which keeps the
    // dice in step when a seed is reused over other chords.
    return near.size() > 1 && dice.Unit() < 0.3f ? near[1] : near[0];
}

// One two-bar phrase over chords `c1`, `c2`, following the lead rhythm.
// The same seed over other chords gives the same contour, re-fitted.
void ComposePhrase(const MusicSection& s, int c1, int c2, uint32_t seed, bool cadence, int& index,
                   std::vector<std::pair<int, int>>& out /* step, diatonic index; -1 step ends */) {
    // `index` is both input and output: the line goes on from where the previous phrase left it.
    Dice dice(seed);
    const int steps = static_cast<int>(s.lead.size());
    // Stays -1 in a rhythm without onsets, so the cadence below never applies.
    int lastOnset = -1;
    for (int i = 0; i < steps; ++i)
        if (s.lead[static_cast<size_t>(i)] == 'x') lastOnset = i;
    for (int i = 0; i < steps; ++i) {
        if (s.lead[static_cast<size_t>(i)] != 'x') continue;
        const int chord = i < kStepsPerBar ? c1 : c2;
        // Drawn for every onset, even where it is not used. The number of draws then depends on
        // the rhythm and the rolls alone, not on the chords, and a reused seed makes the same
        // choices.
        const float roll = dice.Unit();
        // Onsets at steps 0, 8, 16 and 24, the halves of each bar, go to a chord tone; the others
        // move freely.
        if (i % 8 == 0) {
            index = NearestChordTone(index, chord, dice);
        } else {
            // Single steps appear twice and so come up twice as often as each other move.
            static const int kMoves[] = {-2, -1, -1, 1, 1, 2, 0, 3};
            int move = kMoves[dice.Pick(8)];
            // Turning the move round is a soft limit: from 8 a move of 3 leads to 5, but from 7 it
            // still reaches 10.
            if (index > 7 && move > 0) move = -move;  // keep a singable range
            if (index < 0 && move < 0) move = -move;
            index += move;
            // About a quarter of the passing notes are drawn to the chord as well.
            if (roll < 0.25f) index = NearestChordTone(index, chord, dice);
        }
        if (cadence && i == lastOnset) {
            // Home: the tonic nearest to where the line is.
            index = static_cast<int>(std::lround(static_cast<float>(index) / 7.0f)) * 7;
        }
        out.emplace_back(i, index);
    }
}

// Length in steps of the note at `at`, counting the holds right behind it: "x--." gives 3. It
// stops at the pattern's end, so a bass note is not held into the next bar.
int NoteLength(const std::string& pattern, size_t at) {
    int n = 1;
    for (size_t j = at + 1; j < pattern.size() && pattern[j] == '-'; ++j) ++n;
    return n;
}

float VelocityOf(char c) { return c == 'x' ? 1.0f : c == 'o' ? 0.55f : 0.0f; }

// Fields not set here keep the defaults of Layer, and callers shape the rest.
Layer Tone(Wave wave, float hz, float length) {
    Layer l;
    l.wave = wave;
    l.freq = hz;
    l.length = length;
    return l;
}

// A struck sound: instant attack, a decay, a short release.
Layer Drum(Wave wave, float hz, float length, float decay, FilterMode filter = FilterMode::None, float cutoff = 2000) {
    Layer l = Tone(wave, hz, length);
    l.attack = 0.001f;
    l.decay = decay;
    l.release = 0.03f;
    l.filter = filter;
    l.cutoff = cutoff;
    return l;
}
}  // namespace

// Counts a section each time the form names it: A, A, B, A with eight bars each makes 32. `at`
// throws if a section has not been read yet.
int MusicRecipe::Bars() const {
    int bars = 0;
    for (const std::string& f : form) bars += static_cast<int>(sections.at(f).chords.size());
    return bars;
}

// Every bar has four beats: 32 bars at tempo 92 last about 83.5 seconds.
float MusicRecipe::Seconds() const { return static_cast<float>(Bars()) * 4.0f * 60.0f / tempo; }

MusicRecipe ReadMusic(const std::string& file, const std::string& name, const game::DictPtr& set) {
    MusicRecipe m;
    m.name = name;
    m.file = file;
    RecipeReader read(file, name);
    // The code relies on Fail not returning, as the set is dereferenced right after this check.
    if (!set) read.Fail(name, "expected a set (" + name + "_Begin ... " + name + "_End)");
    const game::Dict& d = *set;
    m.tempo = read.Number(d, "Tempo", m.tempo);
    // This also keeps the divisions by tempo in Seconds and ScoreMusic away from zero.
    if (m.tempo < 40 || m.tempo > 240) read.Fail("Tempo", "must be between 40 and 240");
    float rootHz = read.Frequency(d, "Root", MidiToHz(53));
    // The inverse of MidiToHz, rounded to the nearest semitone: 174.6 Hz gives 53. A root between
    // two notes is moved to the closer one.
    m.root = static_cast<int>(std::lround(69.0f + 12.0f * std::log2(rootHz / 440.0f)));
    const std::string scale = read.Text(d, "Scale", "Major");
    // DegreeToMidi indexes these tables with 0..6, so a new scale needs seven entries too.
    if (scale == "Major") m.scale = {0, 2, 4, 5, 7, 9, 11};
    else if (scale == "Minor") m.scale = {0, 2, 3, 5, 7, 8, 10};
    else if (scale == "Dorian") m.scale = {0, 2, 3, 5, 7, 9, 10};
    else if (scale == "Mixolydian") m.scale = {0, 2, 4, 5, 7, 9, 10};
    else read.Fail("Scale", "unknown scale " + scale + " (Major, Minor, Dorian, Mixolydian)");
    // Out-of-range swing is limited rather than refused. At the maximum an off sixteenth comes
    // half a step late, still ahead of the next step.
    m.swing = std::clamp(read.Number(d, "Swing", 0), 0.0f, 0.5f);
    m.leadWave = read.ReadWave(read.Text(d, "LeadWave", "Square"), "LeadWave");
    m.bassWave = read.ReadWave(read.Text(d, "BassWave", "Saw"), "BassWave");
    m.leadCutoff = read.Frequency(d, "LeadCutoff", m.leadCutoff);
    m.echo = std::max(0.0f, read.Number(d, "Echo", m.echo));
    m.level = read.Number(d, "Level", m.level);
    m.seed = static_cast<uint32_t>(read.Integer(d, "Seed", 1));
    m.form = read.Words(d, "Form");
    if (m.form.empty()) read.Fail("Form", "a tune needs a form of sections, [A, B, ...]");
    for (const std::string& part : m.form) {
        // A section repeated in the form is read once.
        if (m.sections.count(part)) continue;
        game::DictPtr table = read.Table(d, part);
        if (!table) read.Fail(part, "the form names a section that is not described");
        const game::Dict& t = *table;
        MusicSection s;
        for (float c : read.Numbers(t, "Chords")) {
            int degree = static_cast<int>(c);
            // The comparison refuses fractions: 4.5 is cut to 4, which no longer equals it.
            if (degree < 1 || degree > 7 || static_cast<float>(degree) != c) read.Fail(part + "/Chords", "degrees are 1 to 7");
            s.chords.push_back(degree);
        }
        if (s.chords.empty()) read.Fail(part + "/Chords", "a section needs the chords of its bars");
        s.lead = read.Text(t, "Lead", "");
        s.bass = read.Text(t, "Bass", "");
        s.kick = read.Text(t, "Kick", "");
        s.snare = read.Text(t, "Snare", "");
        s.hat = read.Text(t, "Hat", "");
        s.openHat = read.Text(t, "OpenHat", "");
        s.pad = read.Boolean(t, "Pad", false);
        s.arp = read.Boolean(t, "Arp", false);
        s.leadOctave = read.Integer(t, "LeadOctave", 0);
        // An empty pattern means the part is silent. Any other must have its full length, because
        // ScoreMusic reads drum steps by index without checking bounds.
        if (!s.lead.empty() && (s.lead.size() != 2 * kStepsPerBar || !ValidPattern(s.lead, "x-.")))
            read.Fail(part + "/Lead", "32 steps of x, - and .");
        if (!s.bass.empty() && (s.bass.size() != kStepsPerBar || !ValidPattern(s.bass, "xo5-.")))
            read.Fail(part + "/Bass", "16 steps of x, o, 5, - and .");
        for (const auto& [key, p] : {std::pair{"Kick", &s.kick}, std::pair{"Snare", &s.snare}, std::pair{"Hat", &s.hat},
                                     std::pair{"OpenHat", &s.openHat}})
            if (!p->empty() && (p->size() != kStepsPerBar || !ValidPattern(*p, "xo.")))
                read.Fail(part + "/" + key, "16 steps of x, o and .");
        if (s.chords.size() > 64) read.Fail(part + "/Chords", "at most 64 bars in a section");
        m.sections[part] = s;
    }
    // Must come after the sections are read, since Seconds looks up each one. At tempo 120 a bar
    // lasts two seconds, so 300 bars are allowed.
    if (m.form.size() > 64 || m.Seconds() > 600) read.Fail("Form", "a tune lasts at most ten minutes");
    return m;
}

std::vector<MusicNote> ScoreMusic(const MusicRecipe& m) {
    // A step is a sixteenth: at tempo 120 a beat is 0.5 s, a step 0.125 s and a bar 2 s.
    const float beat = 60.0f / m.tempo, step = beat / 4.0f, bar = beat * 4.0f;
    std::vector<MusicNote> out;
    // For all parts but the lead, which is added directly with its flag set so that it goes to the
    // echo bus.
    auto play = [&](const Layer& l, float at, float gain, float pan, uint32_t noteSeed) {
        out.push_back(MusicNote{l, noteSeed, FramesOf(at), gain, pan, false});
    };
    // Only odd steps are delayed. At tempo 120 and swing 0.5, step 3 falls at 0.375 + 0.0625 s.
    // `s` may pass 15, as lead steps count through two bars.
    auto stepTime = [&](int barIndex, int s) {
        return static_cast<float>(barIndex) * bar + static_cast<float>(s) * step + (s % 2 ? m.swing * step : 0.0f);
    };
    const int tonic = m.root + 12;  // pad register; the lead sings an octave above
    auto hz = [](int midi) { return MidiToHz(static_cast<float>(midi)); };

    int barIndex = 0, leadIndex = 2;
    // Running seed, a new one for each note, so that repeated hits do not share one noise. The
    // melody is seeded from m.seed instead, so editing drums does not change it.
    uint32_t seed = m.seed;
    std::map<std::string, int> seen;
    for (size_t fi = 0; fi < m.form.size(); ++fi) {
        const MusicSection& s = m.sections.at(m.form[fi]);
        leadIndex = 2;  // every section starts its line from the middle of the range
        // A section heard again keeps its motif; its last phrase varies.
        const int visit = seen[m.form[fi]]++;
        // Depends on the section's name and not its place in the form, so each return starts from
        // the same motif.
        const uint32_t motif = m.seed * 131u + static_cast<uint32_t>(std::hash<std::string>{}(m.form[fi]) & 0xffff);
        const int bars = static_cast<int>(s.chords.size());
        for (int b = 0; b < bars; ++b) {
            const int degree = s.chords[static_cast<size_t>(b)];
            const int chordRoot = DegreeToMidi(m.scale, m.root, degree - 1);
            // Every other scale step from the chord's root. Degree 5 in Major takes indices 4, 6
            // and 8, which are 7, 11 and 14 semitones above the tonic.
            std::vector<int> triad = {DegreeToMidi(m.scale, tonic, degree - 1), DegreeToMidi(m.scale, tonic, degree + 1),
                                      DegreeToMidi(m.scale, tonic, degree + 3)};
            const float t0 = static_cast<float>(barIndex + b) * bar;

            // Lead: two-bar phrases, composed at each even bar.
            if (!s.lead.empty() && b % 2 == 0) {
                const int phrase = b / 2, phrases = (bars + 1) / 2;
                const bool last = phrase == phrases - 1;
                // Phrases share the motif's seed except the third, which gets its own. The last
                // phrase changes on every second visit, so eight bars run as motif, motif,
                // contrast, motif on the first.
                uint32_t pseed = motif + (phrase == 2 ? 7u : 0u) + (last && visit % 2 ? 13u : 0u);
                std::vector<std::pair<int, int>> notes;
                // In a section with an odd number of bars the last phrase has no second chord and
                // keeps its own.
                const int c2 = b + 1 < bars ? s.chords[static_cast<size_t>(b + 1)] : degree;
                // Only the last phrase of the whole form is brought home to the tonic.
                ComposePhrase(s, degree, c2, pseed, last && fi + 1 == m.form.size(), leadIndex, notes);
                for (const auto& [at, index] : notes) {
                    const int len = NoteLength(s.lead, static_cast<size_t>(at));
                    Layer l = Tone(m.leadWave, hz(DegreeToMidi(m.scale, tonic + 12 * (1 + s.leadOctave), index)),
                                   static_cast<float>(len) * step * 0.92f);
                    l.width = 0.35f;
                    l.attack = 0.008f;
                    l.decay = 0.9f;
                    l.release = 0.09f;
                    l.vibrato = 5.2f;
                    // Notes of one or two steps stay straight; longer ones get vibrato.
                    l.vibratoDepth = len > 2 ? 0.12f : 0.0f;
                    l.detune = 7;
                    l.filter = FilterMode::Lowpass;
                    l.cutoff = m.leadCutoff;
                    out.push_back(MusicNote{l, seed++, FramesOf(stepTime(barIndex + b, at)), 1.0f, 0.0f, true});
                }
            }
            // Bass: the chord's root, its octave or fifth.
            for (size_t i = 0; i < s.bass.size(); ++i) {
                const char c = s.bass[i];
                // Holds are skipped because NoteLength has already counted them into their note.
                if (c != 'x' && c != 'o' && c != '5') continue;
                // With a chord root of 53, x plays 41, o plays 53 and 5 plays 48.
                const int midi = chordRoot - 12 + (c == 'o' ? 12 : c == '5' ? 7 : 0);
                Layer l = Tone(m.bassWave, hz(midi), static_cast<float>(NoteLength(s.bass, i)) * step * 0.9f);
                l.attack = 0.004f;
                l.decay = 0.5f;
                l.release = 0.04f;
                l.filter = FilterMode::Lowpass;
                l.cutoff = 900;
                l.cutoffEnd = 260;
                l.q = 1.3f;
                play(l, stepTime(barIndex + b, static_cast<int>(i)), 0.30f, 0.0f, seed++);
                // A sine at the same pitch and length doubles each bass note.
                Layer sub = Tone(Wave::Sine, hz(midi), l.length);
                sub.attack = 0.004f;
                sub.release = 0.04f;
                play(sub, stepTime(barIndex + b, static_cast<int>(i)), 0.22f, 0.0f, seed++);
            }
            // Pad: the triad held over the bar; arpeggio: its tones in sixteenths.
            if (s.pad)
                for (size_t v = 0; v < triad.size(); ++v) {
                    // The release outlasts the remaining 2% of the bar at any allowed tempo, so
                    // each chord fades under the next.
                    Layer l = Tone(Wave::Saw, hz(triad[v]), bar * 0.98f);
                    l.attack = 0.25f;
                    l.release = 0.35f;
                    l.detune = 11;
                    l.filter = FilterMode::Lowpass;
                    l.cutoff = 1300;
                    play(l, t0, 0.06f, v == 0 ? -0.5f : v == 1 ? 0.5f : 0.0f, seed++);
                }
            if (s.arp)
                for (int i = 0; i < kStepsPerBar; ++i) {
                    static const int kOrder[] = {0, 1, 2, 3, 2, 1};
                    // Runs up and down in a cycle of six that restarts each bar. The value 3
                    // stands for the root an octave up and must not index `triad`, which has three
                    // tones.
                    int k = kOrder[i % 6];
                    int midi = k == 3 ? triad[0] + 12 : triad[static_cast<size_t>(k)];
                    Layer l = Tone(Wave::Pulse, hz(midi + 12), step * 0.8f);
                    l.width = 0.25f;
                    l.decay = 0.09f;
                    l.release = 0.03f;
                    l.filter = FilterMode::Lowpass;
                    l.cutoff = 3200;
                    play(l, stepTime(barIndex + b, i), 0.07f, -0.45f, seed++);
                }
            // Drums: a cymbal opens each section, a snare fill closes it.
            const bool fill = b == bars - 1 && bars > 1 && !s.snare.empty();
            // The cymbal sounds only in sections that have a kick pattern.
            if (b == 0 && !s.kick.empty()) {
                Layer c = Drum(Wave::Noise, 1, 1.4f, 0.5f, FilterMode::Highpass, 5000);
                c.release = 0.3f;
                play(c, t0, 0.16f, -0.3f, seed++);
            }
            for (int i = 0; i < kStepsPerBar; ++i) {
                const float at = stepTime(barIndex + b, i);
                auto hit = [&](const std::string& p) { return p.empty() ? 0.0f : VelocityOf(p[static_cast<size_t>(i)]); };
                // In a fill the last four steps replace the written snare and swell: 0.45, 0.63,
                // 0.81, 0.99.
                const float snare = fill && i >= 12 ? 0.45f + 0.18f * static_cast<float>(i - 12) : hit(s.snare);
                if (float v = hit(s.kick); v > 0) {
                    Layer l = Drum(Wave::Sine, 160, 0.22f, 0.13f);
                    l.freqEnd = 42;
                    l.glide = 0.07f;
                    play(l, at, 0.75f * v, 0.0f, seed++);
                }
                if (snare > 0) {
                    Layer n = Drum(Wave::Noise, 1, 0.16f, 0.06f, FilterMode::Bandpass, 2200);
                    n.q = 0.7f;
                    play(n, at, 0.55f * snare, 0.1f, seed++);
                    play(Drum(Wave::Triangle, 185, 0.08f, 0.04f), at, 0.3f * snare, 0.1f, seed++);
                }
                // Closed and open hats are separate patterns, and both may sound on one step.
                for (int open = 0; open < 2; ++open)
                    if (float v = hit(open ? s.openHat : s.hat); v > 0)
                        play(Drum(Wave::Noise, 1, open ? 0.2f : 0.05f, open ? 0.12f : 0.02f, FilterMode::Highpass, 7500),
                             at, 0.22f * v, 0.35f, seed++);
            }
        }
        barIndex += bars;
    }
    // Notes were added bar by bar and part by part, with the lead up to two bars ahead, so they
    // are not yet in time order. The stable sort leaves notes with equal starts in the order they
    // were added.
    std::stable_sort(out.begin(), out.end(), [](const MusicNote& a, const MusicNote& b) { return a.first < b.first; });
    return out;
}

size_t NoteFrames(const Layer& l) {
    // A layer with a note list lasts one step per entry; `length` counts only without one.
    const float span = l.notes.empty() ? l.length : l.step * static_cast<float>(l.notes.size());
    return FramesOf(span + l.release);
}

}  // namespace wk::content
