#pragma once
// A sound: 16-bit PCM, mono or interleaved stereo, held in memory or read
// on demand from a source (long music is made as it plays rather than
// held). Devices upload short clips on first play and keep their copy for
// as long as the clip lives; long ones they stream.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"

namespace wk {

// Samples kept elsewhere (a file), read a piece at a time.
class PcmSource {
public:
    virtual ~PcmSource() = default;
    // Samples [first, first + count) into out; false when they cannot be
    // read. A `live` reader (a device filling its queue) cannot wait long:
    // a source that would have to may answer false at once.
    virtual bool Read(size_t first, size_t count, int16_t* out, bool live) const = 0;
};

class AudioClip : public Asset {
public:
    AudioClip(std::vector<int16_t> samples, int channels, int sampleRate);
    // `sampleCount` samples (frames times channels) read from `source`.
    AudioClip(std::shared_ptr<const PcmSource> source, size_t sampleCount, int channels, int sampleRate);
    AssetKind Kind() const override { return AssetKind::AudioClip; }

    // The samples in memory; empty for a streamed clip (see ReadSamples).
    const std::vector<int16_t>& samples() const { return samples_; }
    bool streamed() const { return source_ != nullptr; }
    size_t sampleCount() const { return sampleCount_; }
    // Samples [first, first + count), from memory or the source; silence
    // where they cannot be had (see PcmSource::Read for `live`).
    void ReadSamples(size_t first, size_t count, int16_t* out, bool live = false) const;
    std::vector<int16_t> CopySamples() const;

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return channels_ > 0 ? sampleCount_ / static_cast<size_t>(channels_) : 0; }
    // Seconds at pitch 1.
    float length() const;
    // Unique for the life of the process; devices key their uploads by it.
    uint64_t id() const { return id_; }

private:
    std::vector<int16_t> samples_;
    std::shared_ptr<const PcmSource> source_;
    size_t sampleCount_ = 0;
    int channels_;
    int sampleRate_;
    uint64_t id_;
};

}  // namespace wk
