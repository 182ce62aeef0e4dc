/*
 * Holds 16-bit PCM either in samples_ or behind a PcmSource, with source_ deciding which path a
 * read takes. Both constructors validate the format and then trim to whole frames, so sampleCount_
 * is a multiple of channels_ and frames() divides exactly. ReadSamples serves both kinds, and
 * CopySamples uses it to pull a streamed clip into memory.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace wk {

namespace {
std::atomic<uint64_t> gNextClipId{1};

void CheckFormat(int channels, int sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: 1 or 2 channels");
    if (sampleRate <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
}
}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), id_(gNextClipId++) {
    CheckFormat(channels_, sampleRate_);
    // Drops a trailing partial frame: 7 stereo samples become 6. CheckFormat must run first, since
    // zero channels would divide by zero.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
    sampleCount_ = samples_.size();
}

AudioClip::AudioClip(std::shared_ptr<const PcmSource> source, size_t sampleCount, int channels, int sampleRate)
    : source_(std::move(source)), channels_(channels), sampleRate_(sampleRate), id_(gNextClipId++) {
    CheckFormat(channels_, sampleRate_);
    if (!source_) throw std::invalid_argument("AudioClip: no source");
    sampleCount_ = sampleCount - sampleCount % static_cast<size_t>(channels_);
}

void AudioClip::ReadSamples(size_t first, size_t count, int16_t* out, bool live) const {
    const size_t have = first < sampleCount_ ? std::min(count, sampleCount_ - first) : 0;
    bool ok = true;
    if (have > 0) {
        if (source_) ok = source_->Read(first, have, out, live);
        else std::copy_n(samples_.data() + first, have, out);
    }
    // A failed read silences the whole block, even samples already written. Otherwise only the
    // tail is zeroed: with 10 samples, first 8 and count 5, two are read and three cleared.
    std::fill(out + (ok ? have : 0), out + count, int16_t{0});
}

std::vector<int16_t> AudioClip::CopySamples() const {
    if (!source_) return samples_;
    std::vector<int16_t> all(sampleCount_);
    ReadSamples(0, all.size(), all.data());
    return all;
}

float AudioClip::length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

}  // namespace wk
