#include "engine/audio/AudioClip.h"

#include <atomic>
#include <stdexcept>

namespace wk {

namespace {
std::atomic<uint64_t> gNextClipId{1};
}

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), id_(gNextClipId++) {
    if (channels_ != 1 && channels_ != 2) throw std::invalid_argument("AudioClip: 1 or 2 channels");
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: sample rate must be positive");
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

float AudioClip::length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }

}  // namespace wk
