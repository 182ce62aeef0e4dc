#pragma once
// Output through OpenAL Soft. The listener stays at the origin and every
// source is placed relative to it; OpenAL's own distance model and Doppler
// are off, since VoiceParams already carry them.
#include <map>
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
    struct Slot {
        unsigned source = 0;
        VoiceId voice = 0;  // 0 when free
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    OpenAlAudioDevice() = default;
    Slot* Find(VoiceId voice);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Apply(unsigned source, const VoiceParams& params);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::string name_;
    std::vector<Slot> slots_;
    std::map<uint64_t, Buffer> buffers_;
    VoiceId next_ = 1;
};

}  // namespace wk
