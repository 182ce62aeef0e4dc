#pragma once
// A tune's samples made as they are played: a thread of the stream's own
// keeps about a second ready ahead of the reader, finished as the whole
// loop measures (offset out, gain, a limiter under the ceiling), and never
// holds more. Reading where the last read ended goes on; reading anywhere
// else starts the tune there. Without threads (the web) each read makes
// its own samples.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "content/sound/Music.h"
#include "content/sound/MusicLevels.h"
#include "engine/audio/AudioClip.h"

namespace wk::content {

class MusicStream : public PcmSource {
public:
    // `levels` is called once, before the first samples are made.
    MusicStream(MusicRecipe music, std::function<MusicLevels()> levels);
    ~MusicStream() override;

    // Samples of one pass through the tune (interleaved stereo).
    size_t SampleCount() const { return loopFrames_ * 2; }
    bool Read(size_t first, size_t count, int16_t* out) const override;

    class Maker;

private:
    void Run() const;

    MusicRecipe music_;
    std::function<MusicLevels()> levels_;
    size_t loopFrames_;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    mutable std::unique_ptr<Maker> maker_;  // on the stream's thread only, once started
    mutable std::thread thread_;
    mutable std::vector<int16_t> ready_;    // samples from readyAt_ on
    mutable size_t readyAt_ = 0;            // sample of the loop
    mutable bool seek_ = true;
    mutable size_t seekTo_ = 0;             // frame of the loop
    mutable uint64_t generation_ = 0;       // of the last seek asked for
    mutable bool stop_ = false;
};

}  // namespace wk::content
