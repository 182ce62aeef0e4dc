#pragma once
// Plays a tune's score as an endless loop, a piece at a time: each note
// starts its voice when the playhead reaches it and is dropped once it has
// rung out, so that only the voices sounding now are held, not samples. Notes still ringing at the
// end of the tune sound on over its start, as does the lead's echo: the
// loop joins as the tune would go on. The mix is raw, before its levels
// are set (see MusicStream).
#include <cstdint>
#include <vector>

#include "content/sound/LayerVoice.h"
#include "content/sound/Music.h"

namespace wk::content {

class MusicRenderer {
public:
    explicit MusicRenderer(const MusicRecipe& music);

    // Frames of one pass through the tune.
    static size_t LoopFrames(const MusicRecipe& music);
    size_t LoopFrames() const { return loopFrames_; }
    // Moves the playhead to `frame` of the loop, with every note that rings
    // there and the lead's echo of the seconds before.
    void Seek(size_t frame);
    // The next `frames` frames, interleaved stereo.
    void Render(size_t frames, float* stereo);

private:
    struct Held {
        size_t note;
        int64_t start;  // frame on the endless timeline
        LayerVoice voice;
        int64_t End() const { return start + static_cast<int64_t>(voice.Frames()); }
    };
    void Start(size_t note, int64_t start);
    // Where the next note starts on the endless timeline; false for a tune without notes.
    bool NextStart(int64_t* start);
    void Mix(int64_t from, size_t frames, float* stereo, float* lead);
    void Echo(size_t frames, float* lead);

    std::vector<MusicNote> notes_;
    size_t loopFrames_;
    size_t longest_ = 0;     // frames of the longest note
    int64_t pos_ = 0;        // playhead on the endless timeline (pass * loop + frame)
    size_t next_ = 0;        // next note to start...
    int64_t nextPass_ = 0;   // ...in this pass
    std::vector<Held> held_;
    // The lead's echo: a delay line of the dry lead and of the echo itself.
    size_t delay_ = 0;
    float feedback_ = 0.3f, echoMix_ = 0.25f;
    std::vector<float> dryLine_, wetLine_;
    size_t lineAt_ = 0;
    size_t echoWarm_ = 0;    // frames of lead heard before a seek, for the echo
    float leadLeft_, leadRight_;
    std::vector<float> lead_, mono_;
};

}  // namespace wk::content
