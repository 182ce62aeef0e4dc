#pragma once
// A synthesised voice: a pitched source (the animal's pitch, wave, growl
// and breath) shaped by vowel formants, saying a few syllables. Each
// driver has one voice and says "Cheer", "Hit" and "Use" with it; pace
// notes are spoken by a plain voice.
#include <string>
#include <vector>

#include "content/sound/SoundRecipe.h"

namespace wk::content {

struct VoiceTone {
    float pitch = 140;     // Hz of the voice's rest pitch
    float formant = 1;     // factor on the vowel formants (small animals > 1)
    Wave wave = Wave::Saw;
    float growl = 0;       // 0..1 roughness (a subharmonic rattle)
    float breath = 0.1f;   // 0..1 of noise in the source
    float vibrato = 5, vibratoDepth = 0.2f;  // Hz, semitones
    float squeak = 0;      // upward flick at each syllable's onset, octaves
    float brightness = 4000;  // Hz, low-pass on the result
};

struct Syllable {
    std::string vowel = "a";  // a e i o u
    float pitchStart = 1, pitchEnd = 1;  // factors on the rest pitch
    float length = 0.2f;
    float burst = 0;          // 0..1 noise consonant at the onset
};

struct Utterance {
    std::vector<Syllable> syllables;
    float gap = 0.04f;        // seconds between syllables
    float growl = -1;         // overrides the tone's when >= 0
};

// The voice keys of a set (Pitch, Formant, Wave, Growl, Breath, Vibrato,
// VibratoDepth, Squeak, Brightness).
VoiceTone ReadVoiceTone(const RecipeReader& read, const game::Dict& d);
// [#Vowels:[o, a], #Pitches:[1.0, 1.3, 1.3, 1.1], #Lengths:[0.2, 0.3], #Gap:0.05, #Burst:0.4, #Growl:0.5]:
// two pitches (start, end) per syllable. Missing keys keep `fallback`'s.
Utterance ReadUtterance(const RecipeReader& read, const game::Dict& d, const std::string& key,
                        const Utterance& fallback);

// Mono samples at kSampleRate.
std::vector<float> RenderUtterance(const VoiceTone& tone, const Utterance& words, uint32_t seed);

}  // namespace wk::content
