#pragma once
// A tune's samples made as they are played: a thread of the stream's own
// keeps about a second ready ahead of the reader, finished as the whole
// loop measures (offset out, gain, a limiter under the ceiling), and never
// holds more. Reading where the last read ended goes on; reading anywhere
// else starts the tune there. A tune left unread for a few seconds lets go
// of all but its levels. Without threads (the web) the levels are had when
// the stream is made and each read makes its own samples.
#include <condition_variable>
#include <string>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "content/sound/Music.h"
#include "content/sound/MusicLevels.h"
#include "engine/audio/AudioClip.h"

namespace wk::content {

class MusicStream : public PcmSource {
public:
    // The levels are read from `cache` (under `name` and `key`), or measured
    // and kept there before the first samples are made. While they are
    // measured, a live read gives silence rather than wait.
    MusicStream(MusicRecipe music, MusicLevelsCache cache, std::string name, uint64_t key);
    ~MusicStream() override;

    // Samples of one pass through the tune (interleaved stereo).
    size_t SampleCount() const { return loopFrames_ * 2; }
    bool Read(size_t first, size_t count, int16_t* out, bool live) const override;

    class Maker;

private:
    void Run() const;

    const MusicLevels& Levels() const;

    MusicRecipe music_;
    MusicLevelsCache cache_;
    std::string name_;
    uint64_t key_;
    mutable std::optional<MusicLevels> levels_;
    mutable bool measuring_ = false;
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
    mutable uint64_t reads_ = 0;
    mutable bool waiting_ = false;          // a reader waits for samples
    mutable bool stop_ = false;
};

}  // namespace wk::content
