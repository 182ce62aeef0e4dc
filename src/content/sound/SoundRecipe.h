#pragma once
// The description of one synthesised sound, read from a set in
// assets/sounds/*.txt. A sound is a sum of layers; each layer is a tone or
// noise with its own pitch glide or note run, envelope, filter sweep and
// colour:
//
//   Select_Begin
//   Level -20.0
//   Layer1 [#Wave:Square, #Freq:988.0, #Length:0.06, #Decay:0.03]
//   Layer2 [#Wave:Sine, #Note:E6, #Start:0.05, #Length:0.12]
//   Select_End
#include <cstdint>
#include <string>
#include <vector>

#include "content/sound/Dsp.h"
#include "game/data/DicEntry.h"

namespace wk::content {

struct Layer {
    Wave wave = Wave::Sine;
    float width = 0.5f;          // pulse duty cycle
    float freq = 440;            // Hz at the start ("Freq" or "Note")
    float freqEnd = 0;           // Hz glided to; 0 keeps the pitch
    float glide = 0;             // seconds of the glide; 0 is the whole length
    std::vector<float> notes;    // "Notes": one tone per step instead of Freq; 0 rests
    float step = 0.1f;           // seconds between notes
    float legato = 0.9f;         // part of a step a note sounds
    float start = 0, length = 0.2f;
    float attack = 0.005f, decay = 0, release = 0.02f;  // decay: time constant, 0 holds
    float gain = 0;              // dB
    float vibrato = 0, vibratoDepth = 0;  // Hz, semitones
    float tremolo = 0, tremoloDepth = 0;  // Hz, 0..1
    float modRatio = 0, modIndex = 0, modDecay = 0;  // FM
    FilterMode filter = FilterMode::None;
    float cutoff = 2000, cutoffEnd = 0, q = 0.707f;
    float drive = 0;             // soft saturation 0..1
    float detune = 0;            // cents of a second, detuned oscillator
    float noiseMix = 0;          // 0..1 of noise blended into a tone
    int repeat = 1;
    float every = 0;             // seconds between repeats
    float repeatPitch = 0;       // semitones added per repeat
    float repeatGain = 0;        // dB added per repeat
};

struct SoundRecipe {
    std::string name;    // "Effects/KartCollision1"
    std::string file;    // where it was read, for messages
    std::string kind = "Layers";  // "Layers" or "Speech"; voices and music have their own files
    float level = -18;   // target loudness (dB, gated RMS)
    float peak = -1.5f;  // ceiling (dBFS)
    float length = 0;    // seconds; 0 is up to the end of the last layer
    bool loop = false;   // seamless loop of `length` seconds
    float crossfade = 0.08f;
    float echo = 0, echoFeedback = 0.35f, echoMix = 0.3f;  // echo delay in seconds
    float pitch = 1;     // factor on every frequency (variants)
    uint32_t seed = 1;
    std::vector<Layer> layers;
    game::DictPtr source;  // the set itself, for the speech reader
};

// Reads numbers and names out of a description dictionary. Every failure
// is a DataError naming the file, the sound and the key.
class RecipeReader {
public:
    RecipeReader(std::string file, std::string sound) : file_(std::move(file)), sound_(std::move(sound)) {}

    float Number(const game::Dict& d, const std::string& key, float fallback) const;
    int Integer(const game::Dict& d, const std::string& key, int fallback) const;
    bool Boolean(const game::Dict& d, const std::string& key, bool fallback) const;
    std::string Text(const game::Dict& d, const std::string& key, const std::string& fallback) const;
    // A frequency given as Hz or as a note name ("A4").
    float Frequency(const game::Dict& d, const std::string& key, float fallback) const;
    // A list of numbers; notes ("C5") become Hz and "." a rest (0).
    std::vector<float> Numbers(const game::Dict& d, const std::string& key) const;
    std::vector<std::string> Words(const game::Dict& d, const std::string& key) const;
    // The dictionary under key, or nullptr when absent.
    game::DictPtr Table(const game::Dict& d, const std::string& key) const;
    [[noreturn]] void Fail(const std::string& key, const std::string& what) const;

    Layer ReadLayer(const game::Dict& d, const std::string& key) const;
    Wave ReadWave(const std::string& text, const std::string& key) const;

private:
    std::string file_, sound_;
};

// One set of a sounds file; `folder` is the file's name ("Effects").
SoundRecipe ReadRecipe(const std::string& file, const std::string& folder, const std::string& name,
                       const game::DictPtr& set);

}  // namespace wk::content
