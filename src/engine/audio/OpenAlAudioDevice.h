#pragma once
// Output through OpenAL Soft. The listener stays at the origin and every
// source is placed relative to it; OpenAL's own distance model and Doppler
// are off, since VoiceParams already carry them. Long clips (the music) are
// streamed: a voice queues a few short buffers and refills them at each
// Commit, so OpenAL holds no second copy of the whole clip.
#include <map>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace wk {

class OpenAlAudioDevice : public AudioDevice {
public:
    // nullptr when no output device can be opened.
    static std::unique_ptr<OpenAlAudioDevice> Open();
    ~OpenAlAudioDevice() override;

    std::string Name() const override { return name_; }
    int MaxVoices() const override { return static_cast<int>(slots_.size()); }
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params, float offset) override;
    void UpdateVoice(VoiceId voice, const VoiceParams& params) override;
    void StopVoice(VoiceId voice) override;
    void Commit() override;

private:
    static constexpr int kStreamBuffers = 4;
    struct Slot {
        unsigned source = 0;
        VoiceId voice = 0;  // 0 when free
        std::shared_ptr<const AudioClip> clip;
        bool streamed = false;
        bool loop = false;
        size_t nextFrame = 0;  // of the clip, for the next streamed buffer
        bool ended = false;    // every frame of a streamed clip is queued
        unsigned streamBuffers[kStreamBuffers] = {};
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    OpenAlAudioDevice() = default;
    Slot* Find(VoiceId voice);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& params);
    // Streaming: queues the next piece of the clip into `buffer`; false at its end.
    bool FillStream(Slot& slot, unsigned buffer);
    void StartStream(Slot& slot, float offset);
    void RefillStream(Slot& slot);
    void StopSource(Slot& slot);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string name_;
    std::vector<Slot> slots_;
    std::map<uint64_t, Buffer> buffers_;
    VoiceId next_ = 1;
    std::vector<int16_t> pieceSamples_;  // one streamed piece on its way to OpenAL
};

}  // namespace wk
