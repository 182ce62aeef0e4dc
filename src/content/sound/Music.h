#pragma once
// Looping tunes made from a short description: tempo, key, a form of
// sections, and per section the chords of its bars, a lead rhythm and the
// bass and drum patterns. The melody is written by a seeded composer that
// states a two-bar motif and follows it through the section's chords, so
// that it repeats with variation and lands on the tonic at the end.
//
//   MenuMusic_Begin
//   Tempo 92.0
//   Root F3
//   Scale Major
//   Form [A, A, B, A]
//   A [#Chords:[1, 6, 4, 5, 1, 6, 2, 5], #Lead:x-x-x.x.x---x.x.x-x-x.x.x-------, #Bass:x-----x.x-------, ...]
//   MenuMusic_End
#include <map>
#include <string>
#include <vector>

#include "content/sound/SoundRecipe.h"

namespace wk::content {

struct MusicSection {
    std::vector<int> chords;  // scale degrees 1..7, one per bar
    std::string lead;         // 32 steps (two bars): x note, - hold, . rest
    std::string bass;         // 16 steps per bar: x root, o octave, 5 fifth, - hold, . rest
    std::string kick, snare, hat, openHat;  // 16 steps: x hit, o soft
    bool pad = false, arp = false;
    int leadOctave = 0;
};

struct MusicRecipe {
    std::string name, file;
    float tempo = 120;
    int root = 53;              // MIDI note of the tonic in the bass register
    std::vector<int> scale;     // semitones of the seven degrees
    std::vector<std::string> form;
    std::map<std::string, MusicSection> sections;
    float swing = 0;            // delay of the off sixteenths, part of a step
    Wave leadWave = Wave::Square, bassWave = Wave::Saw;
    float leadCutoff = 2600, echo = 0.5f;  // echo in beats; 0 none
    float level = -19;
    uint32_t seed = 1;

    int Bars() const;
    float Seconds() const;
};

MusicRecipe ReadMusic(const std::string& file, const std::string& name, const game::DictPtr& set);

// One note of a tune: a layer rendered mono from `first` (a frame at
// kSampleRate into the tune), placed at `gain` and `pan` (-1 left .. 1
// right), or sent to the lead's echo bus.
struct MusicNote {
    Layer layer;
    uint32_t seed;
    size_t first;
    float gain, pan;
    bool lead;
};

// The tune's notes in the order they start. MusicRenderer plays them.
std::vector<MusicNote> ScoreMusic(const MusicRecipe& music);
// Frames a layer's render of one note lasts (its release included).
size_t NoteFrames(const Layer& layer);

}  // namespace wk::content
