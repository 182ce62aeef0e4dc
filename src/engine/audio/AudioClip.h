#pragma once
// A sound in memory: 16-bit PCM, mono or interleaved stereo. Devices upload
// it on first play and keep their copy for as long as the clip lives.
#include <cstdint>
#include <vector>

#include "engine/core/Asset.h"

namespace wk {

class AudioClip : public Asset {
public:
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);
    AssetKind Kind() const override { return AssetKind::AudioClip; }

    const std::vector<int16_t>& samples() const { return samples_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
    // Seconds at pitch 1.
    float length() const;
    // Unique for the life of the process; devices key their uploads by it.
    uint64_t id() const { return id_; }

private:
    std::vector<int16_t> samples_;
    int channels_;
    int sampleRate_;
    uint64_t id_;
};

}  // namespace wk
