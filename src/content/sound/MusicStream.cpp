#include "content/sound/MusicStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "content/sound/Dsp.h"
#include "content/sound/MusicRenderer.h"
#include "content/sound/Synth.h"

namespace wk::content {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
constexpr size_t kAheadFrames = kSampleRate;  // kept ready: a second
constexpr size_t kBlockFrames = 4096;         // made at a time
constexpr std::chrono::seconds kIdle{3};      // unread this long, a tune lets go of its notes
}  // namespace

// Renders, takes out the offset, applies the gain and limits the peaks as
// Finish does: a frame's gain falls to keep it under the ceiling, recovers
// over 80 ms and starts falling 3 ms ahead of a peak (a look-ahead of
// kLookAhead frames).
class MusicStream::Maker {
public:
    Maker(const MusicRecipe& music, const MusicLevels& levels)
        : renderer_(music), levels_(levels), ceiling_(DbToGain(kMusicCeilingDb)) {}

    void Seek(size_t frame) {
        renderer_.Seek(frame);
        values_.clear();
        limits_.clear();
        lastLimit_ = 1;
        limitedAt_ = -1;
        Fill(kLookAhead + 1);
    }

    void Make(size_t frames, int16_t* out) {
        Fill(frames + kLookAhead + 1);
        for (size_t f = 0; f < frames; ++f) {
            float g = 1;
            if (static_cast<int64_t>(f) <= limitedAt_)
                for (size_t n = 0; n <= kLookAhead; ++n) g = std::min(g, limits_[f + n] + static_cast<float>(n) * kAttack);
            for (size_t c = 0; c < 2; ++c) {
                const float v = std::clamp(values_[f * 2 + c] * g, -ceiling_, ceiling_);
                out[f * 2 + c] = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
            }
        }
        values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        limits_.erase(limits_.begin(), limits_.begin() + static_cast<std::ptrdiff_t>(frames));
        limitedAt_ -= static_cast<int64_t>(frames);
    }

private:
    static constexpr size_t kLookAhead = 133;  // frames for the gain to fall from 1 to 0
    static constexpr float kAttack = 1.0f / (0.003f * kSampleRate), kRelease = 1.0f / (0.08f * kSampleRate);

    // Makes frames until `frames` wait, with each one's gain after recovery.
    void Fill(size_t frames) {
        while (limits_.size() < frames) {
            raw_.resize(kBlockFrames * 2);
            renderer_.Render(kBlockFrames, raw_.data());
            for (size_t f = 0; f < kBlockFrames; ++f) {
                float a = 0;
                for (size_t c = 0; c < 2; ++c) {
                    const float v = (raw_[f * 2 + c] - levels_.mean[c]) * levels_.gain;
                    values_.push_back(v);
                    a = std::max(a, std::fabs(v));
                }
                const float limit = std::min(a > ceiling_ ? ceiling_ / a : 1.0f, lastLimit_ + kRelease);
                lastLimit_ = limit;
                if (limit < 1) limitedAt_ = static_cast<int64_t>(limits_.size());
                limits_.push_back(limit);
            }
        }
    }

    MusicRenderer renderer_;
    MusicLevels levels_;
    float ceiling_;
    std::vector<float> raw_, values_, limits_;
    float lastLimit_ = 1;
    int64_t limitedAt_ = -1;  // last frame of limits_ below 1
};

MusicStream::MusicStream(MusicRecipe music, MusicLevelsCache cache, std::string name, uint64_t key)
    : music_(std::move(music)),
      cache_(std::move(cache)),
      name_(std::move(name)),
      key_(key),
      loopFrames_(MusicRenderer::LoopFrames(music_)) {
    // Without threads the levels are had now, while the scene loads, rather
    // than while the tune plays.
    if (!kThreads) Levels();
}

// Called unlocked, on the stream's thread (or the reader's, without threads).
const MusicLevels& MusicStream::Levels() const {
    if (levels_) return *levels_;
    if ((levels_ = cache_.Load(name_, key_))) return *levels_;
    if (kThreads) {
        std::lock_guard<std::mutex> lock(mutex_);
        measuring_ = true;
        changed_.notify_all();
    }
    const MusicLevels measured = MeasureMusic(music_);
    cache_.Store(name_, key_, measured);
    if (kThreads) {
        std::lock_guard<std::mutex> lock(mutex_);
        measuring_ = false;
    }
    levels_ = measured;
    return *levels_;
}

MusicStream::~MusicStream() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void MusicStream::Run() const {
    std::unique_lock<std::mutex> lock(mutex_);
    std::vector<int16_t> block(kBlockFrames * 2);
    while (!stop_) {
        if (seek_) {
            const size_t to = seekTo_;
            seek_ = false;
            lock.unlock();
            if (!maker_) maker_ = std::make_unique<Maker>(music_, Levels());
            maker_->Seek(to);
            lock.lock();
            continue;
        }
        if (ready_.size() >= kAheadFrames * 2) {
            // A tune nobody reads for a while lets go of its notes; it
            // starts again where it was when it is read on.
            const uint64_t reads = reads_;
            if (!changed_.wait_for(lock, kIdle, [&] { return stop_ || seek_ || reads_ != reads; })) {
                maker_.reset();
                ready_.clear();
                ready_.shrink_to_fit();
                readyAt_ -= readyAt_ % 2;
                seekTo_ = readyAt_ / 2;
                seek_ = true;
                changed_.wait(lock, [&] { return stop_ || waiting_; });
            }
            continue;
        }
        const uint64_t generation = generation_;
        lock.unlock();
        maker_->Make(kBlockFrames, block.data());
        lock.lock();
        if (generation == generation_ && !seek_) {
            ready_.insert(ready_.end(), block.begin(), block.end());
            changed_.notify_all();
        }
    }
}

bool MusicStream::Read(size_t first, size_t count, int16_t* out, bool live) const {
    const size_t loop = loopFrames_ * 2;
    std::unique_lock<std::mutex> lock(mutex_);
    if (kThreads && !thread_.joinable()) thread_ = std::thread([this] { Run(); });
    std::vector<int16_t> block;
    for (size_t done = 0; done < count;) {
        const size_t at = (first + done) % loop;
        size_t skip = (at + loop - readyAt_) % loop;
        if (skip > ready_.size()) {
            // Not where the samples go on from: the tune starts again there.
            ready_.clear();
            readyAt_ = at - at % 2;
            skip = at % 2;
            seekTo_ = at / 2;
            seek_ = true;
            ++generation_;
            changed_.notify_all();
        }
        if (kThreads) {
            waiting_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return ready_.size() > skip || stop_ || (live && measuring_); });
            waiting_ = false;
            if (ready_.size() <= skip) return false;  // stopping, or the levels are being measured
        } else {
            if (!maker_) maker_ = std::make_unique<Maker>(music_, Levels());
            if (seek_) maker_->Seek(seekTo_);
            seek_ = false;
            block.resize(kBlockFrames * 2);
            while (ready_.size() <= skip) {
                maker_->Make(kBlockFrames, block.data());
                ready_.insert(ready_.end(), block.begin(), block.end());
            }
        }
        const size_t n = std::min(count - done, ready_.size() - skip);
        std::copy_n(ready_.data() + skip, n, out + done);
        ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(skip + n));
        readyAt_ = (readyAt_ + skip + n) % loop;
        done += n;
        ++reads_;
        if (kThreads) changed_.notify_all();
    }
    return true;
}

}  // namespace wk::content
